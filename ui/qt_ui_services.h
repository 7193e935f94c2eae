#pragma once
// The program's UiServices over Qt: message boxes, file dialogs, the beep,
// the application-wide hourglass pointer and pop-up menus.
#include <QString>
#include <QStringList>

#include "platform/ui_services.h"

class QWidget;

namespace vendolar {

// One entry of a "Label (*.ext) |*.ext|..." filter, in Qt's terms.
struct QtFileFilter {
  QString label;         // as the user sees it, e.g. "Klok bestanden (*.clk)"
  QStringList patterns;  // e.g. {"*.clk"}
};

// Splits a filter of the "Label |patterns|Label |patterns" form. Patterns
// are separated by ";" inside their field; empty fields are skipped.
std::vector<QtFileFilter> ParseFileFilter(const std::string& filter);

// A pattern that matches its letters in either case: "*.clk" -> "*.[cC][lL][kK]".
QString CaseBlindPattern(const QString& pattern);

// A message as its box shows it. Each line break of the text, written CR LF,
// LF CR, CR or LF, is one break. In a right-to-left language each paragraph
// of right-to-left words is laid out right to left, whatever it starts with.
QString BoxText(const std::string& text, Qt::LayoutDirection direction);

class QtUiServices : public UiServices {
 public:
  // Dialogs are parented to the active window (or parent when given).
  explicit QtUiServices(QWidget* parent = nullptr) : parent_(parent) {}
  ~QtUiServices() override;

  using UiServices::MsgBox;
  MsgResult MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon, int defaultButton,
                   const std::string& title) override;
  FileDialogResult OpenFileDialog(const FileDialogRequest& request) override;
  FileDialogResult SaveFileDialog(const FileDialogRequest& request) override;
  void Beep() override;
  // Balanced: repeated calls with the same value change nothing.
  void SetBusy(bool busy) override;
  int PopupMenu(const std::vector<std::string>& items) override;

  bool Busy() const { return busy_; }

 private:
  FileDialogResult FileDialog(const FileDialogRequest& request, bool save);
  QWidget* DialogParent() const;

  QWidget* parent_;
  bool busy_ = false;
};

}  // namespace vendolar
