#pragma once
// Small helpers shared by the windows: text conversion, centring through the
// logic's CenterForm, captions by control name and captions again on
// activation.
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QAction;
class QObject;

namespace vendolar {

class CaptionTarget;
class Texts;

// The program's texts are UTF-8 in std::string; these two are the only
// crossings to and from QString. File paths are not texts: they cross with
// QFile::encodeName and QFile::decodeName.
inline QString ToQ(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
inline std::string FromQ(const QString& s) { return s.toUtf8().toStdString(); }

// Twips per pixel follow the screen's logical resolution (15 at 96 dpi).
double TwipsPerPixel(const QWidget& window);

// Places the window in the middle of its screen: sizes go to twips, the
// logic's CenterForm computes left and top, and the result comes back in
// pixels. Width and height are left as they are.
void CenterWindow(QWidget& window);

// The object name of a control: "Name" for a plain control, "Name_i" for
// element i of a control array or toolbar button i of "Tlb".
QString ControlObjectName(const std::string& control, int index);

// A caption as a plain label shows it: "&&" becomes "&", a single "&" (an
// access-key marker) disappears.
QString LabelTextFromCaption(const QString& caption);

// The access key of a caption (the character after a single "&"), in lower
// case; none when the caption has none.
QChar AccessKeyOf(const QString& caption);

// A menu entry's caption with an access key: one it has is kept; otherwise
// "&" goes before its first letter that no other entry of the same menu (or
// menu bar) uses as its key. An entry outside any menu keeps the caption.
QString WithAccessKey(const QAction& entry, const QString& caption);

// Sets the caption of the named control below root: menu titles, menu and
// toolbar actions, buttons, check and option buttons, group boxes and labels.
// Returns false when root holds no such control.
bool SetControlCaption(QObject& root, const std::string& control, int index, const std::string& text);

// Captions a window again when it is activated: at the first activation of
// each showing, and at a later one only when the language block has changed
// since. Qt also reports an activation when a message box of the window's own
// closes; captioning only then keeps such a box (a missing text) from
// bringing itself back, and keeps a caption the window set while shown (a
// button's "Retry") until the window is shown again.
class ActivationCaptions {
 public:
  ActivationCaptions(CaptionTarget& window, const Texts& texts) : window_(window), texts_(texts) {}

  // The window is shown: its next activation captions it.
  void Shown() { captionedOffset_.reset(); }
  // The window is activated: captions from the block in force unless this
  // showing's captions already come from it.
  void Activated();

 private:
  CaptionTarget& window_;
  const Texts& texts_;
  std::optional<std::int32_t> captionedOffset_;  // language block of this showing's captions
};

}  // namespace vendolar
