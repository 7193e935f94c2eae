#pragma once
// FrmCom: the transfer window (port and baud rate, modem, what to transfer,
// progress). The link adds the transfer itself.
#include <QDialog>
#include <cstdint>

#include "shell/app_state.h"
#include "shell/captions.h"
#include "platform/texts.h"
#include "ui/window_support.h"

class QTimer;

namespace vendolar {

class FrmCom : public QDialog, public CaptionTarget {
  Q_OBJECT
 public:
  FrmCom(AppState& state, const Texts& texts, QWidget* parent = nullptr);

  // The load handler: centring and captions.
  void Form_Load();
  // Activation: captions again, from the language block in force now (once
  // per showing unless the block changed).
  void Form_Activate();

  std::string WindowName() const override { return "FrmCom"; }
  void SetTitle(const std::string& text) override;
  void SetCaption(const std::string& control, int index, const std::string& text) override;

 protected:
  bool event(QEvent* e) override;

 private:
  [[maybe_unused]] AppState& state_;  // read and written by the handlers to come
  const Texts& texts_;
  ActivationCaptions captions_;
};

}  // namespace vendolar
