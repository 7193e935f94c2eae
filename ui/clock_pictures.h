#pragma once
// The program's own pictures, drawn with QPainter: the nine function icons
// of the clock lines, the toolbar's images and the program icon.
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QRectF>
#include <QString>

namespace vendolar {

inline constexpr int kFunctionIconCount = 9;

// Function icon 1..9 (on, off, buzzer, message, audio, sensor, day, night,
// frost protection) drawn into `r`; other numbers draw nothing.
void PaintFunctionIcon(QPainter& p, int icon, const QRectF& r);
// The same as a square picture of `size` pixels (transparent around it).
QPixmap FunctionIconPixmap(int icon, int size, qreal devicePixelRatio = 1.0);

// The image of the toolbar button with this key ("NEW", "RCV", ...).
QIcon ToolbarIcon(const QString& key);
QIcon ProgramIcon();

}  // namespace vendolar
