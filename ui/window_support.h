#pragma once
// Small helpers shared by the windows: text conversion, centring through the
// logic's CenterForm, and captions by control name.
#include <QString>
#include <QWidget>
#include <string>

class QObject;

namespace vendolar {

inline QString ToQ(const std::string& utf8) { return QString::fromStdString(utf8); }
inline std::string FromQ(const QString& s) { return s.toStdString(); }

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

// Sets the caption of the named control below root: menu titles, menu and
// toolbar actions, buttons, check and option buttons, group boxes and labels.
// Returns false when root holds no such control.
bool SetControlCaption(QObject& root, const std::string& control, int index, const std::string& text);

}  // namespace vendolar
