/*
 * Connects the program's text and layout logic to Qt widgets. It converts frame and screen sizes
 * to twips so the logic's CenterForm can place a window, then converts the result back to pixels.
 * It finds controls by names built from a control name and an index, and sets their captions,
 * using "&" as the access-key marker and "&&" as a literal ampersand. Menu entries without a key
 * get one that no sibling entry uses. ActivationCaptions captions a window again only when the
 * language block's offset differs from the one its current captions came from.
 */
#include "ui/window_support.h"

#include "ui/qt_language.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QScreen>
#include <cmath>

#include "platform/texts.h"
#include "shell/captions.h"
#include "shell/startup.h"

namespace vendolar {

double TwipsPerPixel(const QWidget& window) {
  const QScreen* screen = window.screen();
  double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
  // A screen reporting no usable resolution falls back to 96 dpi, which keeps the division below
  // finite; 96 dpi gives 1440 / 96 = 15 twips per pixel.
  if (dpi <= 0) dpi = 96.0;
  return 1440.0 / dpi;
}

void CenterWindow(QWidget& window) {
  const QScreen* screen = window.screen();
  if (!screen) return;
  const double tpp = TwipsPerPixel(window);
  const QRect screenRect = screen->geometry();
  const QRect frame = window.frameGeometry();
  const FormPosition pos = CenterForm(static_cast<float>(frame.width() * tpp),
                                      static_cast<float>(frame.height() * tpp),
                                      static_cast<float>(screenRect.width() * tpp),
                                      static_cast<float>(screenRect.height() * tpp));
  // Back to pixels: at 15 twips per pixel a left of 3000 twips becomes 200, which is then offset
  // from the screen's own top-left.
  const int x = static_cast<int>(std::lround(pos.left / tpp));
  const int y = static_cast<int>(std::lround(pos.top / tpp));
  window.move(screenRect.topLeft() + QPoint(x, y));
}

QString ControlObjectName(const std::string& control, int index) {
  QString name = ToQ(control);
  // A negative index means a plain control; control "Cmd" with index 3 becomes "Cmd_3".
  if (index >= 0) name += QLatin1Char('_') + QString::number(index);
  return name;
}

QString LabelTextFromCaption(const QString& caption) {
  QString out;
  out.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&')) {
      // "A && B" becomes "A & B" and "&File" becomes "File"; a lone trailing "&" is dropped.
      if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
        out += QLatin1Char('&');
        ++i;
      }
      continue;
    }
    out += caption[i];
  }
  return out;
}

QChar AccessKeyOf(const QString& caption) {
  // Stopping one short of the end means a trailing "&" yields no key, and skipping "&&" pairs
  // makes "A && &B" give 'b'.
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) continue;
    if (caption[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return caption[i + 1].toLower();
  }
  return {};
}

namespace {

// The menu bar or menu that shows `entry` among its entries.
QWidget* MenuShowing(const QAction& entry) {
  for (QObject* o : entry.associatedObjects())
    if (qobject_cast<QMenu*>(o) || qobject_cast<QMenuBar*>(o)) return static_cast<QWidget*>(o);
  return nullptr;
}

}  // namespace

QString WithAccessKey(const QAction& entry, const QString& caption) {
  if (!AccessKeyOf(caption).isNull()) return caption;
  const QWidget* menu = MenuShowing(entry);
  if (!menu) return caption;
  QSet<QChar> used;
  for (const QAction* other : menu->actions()) {
    if (other == &entry) continue;
    const QChar key = AccessKeyOf(other->text());
    if (!key.isNull()) used.insert(key);
  }
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&')) {
      // The caption has no key at this point, so any "&" here starts an "&&" pair, and the skip
      // keeps an "&" from being placed inside that pair.
      ++i;  // "&&", a plain "&"
      continue;
    }
    // Keys compare in lower case: with 'f' taken, "Find" becomes "F&ind"; if every letter is
    // taken, the caption stays as it is.
    if (caption[i].isLetter() && !used.contains(caption[i].toLower()))
      return caption.left(i) + QLatin1Char('&') + caption.mid(i);
  }
  return caption;
}

bool SetControlCaption(QObject& root, const std::string& control, int index, const std::string& text) {
  const QString name = ControlObjectName(control, index);
  const QString caption = ToQ(text);
  // A menu's title and its own entry share the name; the menu carries it.
  // Menu titles and commands get an access key in every language.
  if (auto* menu = root.findChild<QMenu*>(name)) {
    menu->setTitle(WithAccessKey(*menu->menuAction(), caption));
    return true;
  }
  if (auto* action = root.findChild<QAction*>(name)) {
    action->setText(WithAccessKey(*action, caption));
    return true;
  }
  // Only the first object bearing the name is examined; if it is none of the types below, the
  // result is false.
  QObject* obj = root.findChild<QObject*>(name);
  if (auto* group = qobject_cast<QGroupBox*>(obj)) {
    group->setTitle(caption);
    return true;
  }
  if (auto* button = qobject_cast<QAbstractButton*>(obj)) {
    button->setText(caption);
    return true;
  }
  if (auto* label = qobject_cast<QLabel*>(obj)) {
    // A label with a buddy keeps its "&" so it can show the key; other labels get the markers
    // removed.
    label->setText(label->buddy() ? caption : LabelTextFromCaption(caption));
    return true;
  }
  return false;
}

void ActivationCaptions::Activated() {
  // Shown() clears the recorded offset, so the first activation of each showing always captions
  // the window.
  if (captionedOffset_ && *captionedOffset_ == texts_.Offset()) return;
  captionedOffset_ = texts_.Offset();
  ApplyQtLanguage(texts_.Offset());
  SetLanguage(window_, texts_);
}

}  // namespace vendolar
