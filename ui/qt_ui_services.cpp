#include "ui/qt_ui_services.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

#include "ui/window_support.h"

namespace vendolar {

namespace {

struct BoxButton {
  QMessageBox::StandardButton qt;
  MsgResult result;
};

std::vector<BoxButton> ButtonsOf(MsgButtons buttons) {
  using B = QMessageBox;
  switch (buttons) {
    case MsgButtons::Ok:
      return {{B::Ok, MsgResult::Ok}};
    case MsgButtons::OkCancel:
      return {{B::Ok, MsgResult::Ok}, {B::Cancel, MsgResult::Cancel}};
    case MsgButtons::YesNo:
      return {{B::Yes, MsgResult::Yes}, {B::No, MsgResult::No}};
    case MsgButtons::YesNoCancel:
      return {{B::Yes, MsgResult::Yes}, {B::No, MsgResult::No}, {B::Cancel, MsgResult::Cancel}};
    case MsgButtons::RetryCancel:
      return {{B::Retry, MsgResult::Retry}, {B::Cancel, MsgResult::Cancel}};
    case MsgButtons::AbortRetryIgnore:
      return {{B::Abort, MsgResult::Abort}, {B::Retry, MsgResult::Retry}, {B::Ignore, MsgResult::Ignore}};
  }
  return {{B::Ok, MsgResult::Ok}};
}

QMessageBox::Icon IconOf(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::None:
      return QMessageBox::NoIcon;
    case MsgIcon::Critical:
      return QMessageBox::Critical;
    case MsgIcon::Question:
      return QMessageBox::Question;
    case MsgIcon::Exclamation:
      return QMessageBox::Warning;
    case MsgIcon::Information:
      return QMessageBox::Information;
  }
  return QMessageBox::NoIcon;
}

// Each filter as Qt takes it.
QStringList QtFilterStrings(const std::vector<QtFileFilter>& filters) {
  QStringList parts;
  for (const auto& f : filters) {
    QStringList blind;
    for (const auto& p : f.patterns) blind << CaseBlindPattern(p);
    // Qt reads the patterns from the last pair of brackets; the user still
    // sees the label as written.
    parts << f.label + QLatin1String(" (") + blind.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return parts;
}

// The extension a filter gives a name typed without one: "clk" for
// "*.clk", none for "*.*" or any other pattern with wildcards in it.
QString DefaultSuffixOf(const QtFileFilter& filter) {
  if (filter.patterns.isEmpty()) return {};
  const QString& p = filter.patterns.front();
  if (!p.startsWith(QLatin1String("*."))) return {};
  const QString suffix = p.mid(2);
  for (QChar c : suffix)
    if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('[') || c == QLatin1Char('.')) return {};
  return suffix;
}

}  // namespace

QString BoxText(const std::string& text, Qt::LayoutDirection direction) {
  const QString in = ToQ(text);
  QStringList paragraphs{QString()};
  for (qsizetype i = 0; i < in.size(); ++i) {
    const QChar c = in[i];
    if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
      paragraphs.back() += c;
      continue;
    }
    // CR LF and LF CR are one break each, so are a lone CR and a lone LF.
    if (i + 1 < in.size() && (in[i + 1] == QLatin1Char('\r') || in[i + 1] == QLatin1Char('\n')) && in[i + 1] != c) ++i;
    paragraphs << QString();
  }
  if (direction == Qt::RightToLeft) {
    // Qt lays a paragraph out in the direction of its first letter, also
    // one inside an isolate: a path or port at the start would turn the
    // sentence around. A mark of the right-to-left direction in front of
    // every paragraph that holds right-to-left words keeps them in order;
    // a paragraph of left-to-right text only keeps its own direction.
    for (QString& p : paragraphs) {
      const bool rightToLeftWords = std::any_of(p.cbegin(), p.cend(), [](QChar c) {
        return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
      });
      if (rightToLeftWords) p.prepend(QChar(0x200F));
    }
  }
  return paragraphs.join(QLatin1Char('\n'));
}

std::vector<QtFileFilter> ParseFileFilter(const std::string& filter) {
  const QStringList fields = ToQ(filter).split(QLatin1Char('|'));
  std::vector<QtFileFilter> out;
  for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
    QtFileFilter f;
    f.label = fields[i].trimmed();
    for (const QString& p : fields[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      const QString t = p.trimmed();
      if (!t.isEmpty()) f.patterns << t;
    }
    if (f.patterns.isEmpty()) continue;
    out.push_back(f);
  }
  return out;
}

QString CaseBlindPattern(const QString& pattern) {
  QString out;
  bool inClass = false;
  for (QChar c : pattern) {
    if (c == QLatin1Char('[')) inClass = true;
    if (c == QLatin1Char(']')) inClass = false;
    const QChar lo = c.toLower();
    const QChar up = c.toUpper();
    if (!inClass && lo != up) {
      out += QLatin1Char('[') + lo + up + QLatin1Char(']');
    } else {
      out += c;
    }
  }
  return out;
}

QtUiServices::~QtUiServices() {
  if (busy_) QApplication::restoreOverrideCursor();
}

QWidget* QtUiServices::DialogParent() const {
  if (parent_) return parent_;
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}

MsgResult QtUiServices::MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                               int defaultButton, const std::string& title) {
  QMessageBox box(DialogParent());
  box.setWindowTitle(ToQ(title));
  // Texts may quote file names and other outside input: never read as markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(BoxText(text, box.layoutDirection()));
  box.setIcon(IconOf(icon));
  const std::vector<BoxButton> list = ButtonsOf(buttons);
  for (const auto& b : list) box.addButton(b.qt);
  const int def = (defaultButton >= 0 && defaultButton < static_cast<int>(list.size())) ? defaultButton : 0;
  box.setDefaultButton(list[static_cast<std::size_t>(def)].qt);
  // Esc answers Cancel where there is one; a box with only OK answers OK.
  for (const auto& b : list)
    if (b.result == MsgResult::Cancel) box.setEscapeButton(b.qt);
  if (list.size() == 1) box.setEscapeButton(list.front().qt);

  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  for (const auto& b : list)
    if (clicked && clicked == box.button(b.qt)) return b.result;
  // Closed without a button: the escape answer, else the last button.
  for (const auto& b : list)
    if (b.result == MsgResult::Cancel) return b.result;
  return list.back().result;
}

FileDialogResult QtUiServices::FileDialog(const FileDialogRequest& request, bool save) {
  QFileDialog dialog(DialogParent());
  // Qt's own dialog, so that filters match case-blind on every platform.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  // The labels already name their patterns; the case-blind forms stay hidden.
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  dialog.setWindowTitle(ToQ(request.title));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const std::vector<QtFileFilter> filters = ParseFileFilter(request.filter);
  const QStringList qtFilters = QtFilterStrings(filters);
  if (!filters.empty()) dialog.setNameFilters(qtFilters);
  if (save && !filters.empty()) {
    // A name saved without an extension gets the chosen filter's.
    dialog.setDefaultSuffix(DefaultSuffixOf(filters.front()));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &filters, &qtFilters](const QString& f) {
      const qsizetype i = qtFilters.indexOf(f);
      dialog.setDefaultSuffix(i >= 0 ? DefaultSuffixOf(filters[static_cast<std::size_t>(i)]) : QString());
    });
  }
  if (!request.initialDir.empty())
    dialog.setDirectory(QFile::decodeName(QByteArray::fromStdString(request.initialDir.native())));
  if (!request.defaultName.empty()) dialog.selectFile(ToQ(request.defaultName));

  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty() || files.front().isEmpty()) return {};
  return {std::filesystem::path(QFile::encodeName(files.front()).toStdString())};
}

FileDialogResult QtUiServices::OpenFileDialog(const FileDialogRequest& request) {
  return FileDialog(request, false);
}

FileDialogResult QtUiServices::SaveFileDialog(const FileDialogRequest& request) {
  return FileDialog(request, true);
}

void QtUiServices::Beep() { QApplication::beep(); }

void QtUiServices::SetBusy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  if (busy)
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  else
    QApplication::restoreOverrideCursor();
}

int QtUiServices::PopupMenu(const std::vector<std::string>& items) {
  QMenu menu(DialogParent());
  std::vector<QAction*> actions;
  for (const auto& item : items) actions.push_back(menu.addAction(ToQ(item)));
  QAction* chosen = menu.exec(QCursor::pos());
  for (std::size_t i = 0; i < actions.size(); ++i)
    if (actions[i] == chosen) return static_cast<int>(i);
  return -1;
}

}  // namespace vendolar
