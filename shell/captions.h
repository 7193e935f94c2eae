#pragma once
// Window captions by language. A window offers this small interface; the
// caption tables (data) decide what goes where, so the logic needs no Qt.
#include <string>

#include "platform/texts.h"

namespace vendolar {

class CaptionTarget {
 public:
  virtual ~CaptionTarget() = default;
  // The window's design name: "FrmKlokken", "FrmClkEdit", "FrmCom", ...
  virtual std::string WindowName() const = 0;
  virtual void SetTitle(const std::string& text) = 0;
  // A control by name; index -1 for a plain control, the element index for a
  // control array, the 1-based button index for the toolbar "Tlb".
  virtual void SetCaption(const std::string& control, int index, const std::string& text) = 0;
};

// Caption mode: captions `window` from the current language block. A window
// whose name is not in the caption tables is left unchanged.
void SetLanguage(CaptionTarget& window, const Texts& texts);

}  // namespace vendolar
