/*
 * Draws the program's own pictures with QPainter: the function icons, the toolbar images and the
 * program icon. Each drawing routine opens a Grid, which saves the painter, scales a 16-unit
 * square into the target rectangle and restores the painter when it goes out of scope. All
 * coordinates and pen widths below are therefore in grid units. FunctionIconPixmap and the icon
 * builders paint into transparent pixmaps, with one pixmap per size for the QIcon ones.
 */
#include "ui/clock_pictures.h"

#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

#include "clocks/week_layout.h"

namespace vendolar {

namespace {

// Every picture is drawn on a 16 x 16 grid scaled into its rectangle.
class Grid {
 public:
  // The scale comes from the shorter side and the square is centred: a 32 x 20 rectangle gives s =
  // 1.25, with offsets of 6 on x and 0 on y.
  Grid(QPainter& p, const QRectF& r) : p_(p) {
    p_.save();
    p_.setRenderHint(QPainter::Antialiasing);
    const qreal s = std::min(r.width(), r.height()) / 16.0;
    p_.translate(r.x() + (r.width() - 16 * s) / 2, r.y() + (r.height() - 16 * s) / 2);
    p_.scale(s, s);
  }
  ~Grid() { p_.restore(); }
  // Copying is deleted so that each save is matched by exactly one restore.
  Grid(const Grid&) = delete;
  Grid& operator=(const Grid&) = delete;

 private:
  QPainter& p_;
};

// Every outline uses round joins and caps; the width is in grid units, so it scales with the
// picture.
QPen Outline(const QColor& c, qreal w = 1.2) {
  QPen pen(c, w);
  pen.setJoinStyle(Qt::RoundJoin);
  pen.setCapStyle(Qt::RoundCap);
  return pen;
}

// Draws the glass circle over a grey base, shared by the on and off icons, which differ only in
// the glass colour and the rays.
void Bulb(QPainter& p, const QColor& glass) {
  p.setPen(Outline(Qt::black));
  p.setBrush(glass);
  p.drawEllipse(QRectF(3, 1, 10, 10));
  p.setBrush(QColor(120, 120, 120));
  p.drawRect(QRectF(5.5, 11, 5, 3.5));
}

QColor TableQColor(int table) {
  const auto c = TableColour(static_cast<std::uint8_t>(table));
  // A table number without a colour falls back to black.
  return c ? QColor(c->r, c->g, c->b) : QColor(Qt::black);
}

}  // namespace

void PaintFunctionIcon(QPainter& p, int icon, const QRectF& r) {
  // Other numbers return before the Grid is made, leaving the painter untouched.
  if (icon < 1 || icon > kFunctionIconCount) return;
  Grid grid(p, r);
  switch (icon) {
    case 1:  // switched on: a lit bulb with rays
      Bulb(p, QColor(255, 221, 0));
      p.setPen(Outline(QColor(230, 140, 0), 1.0));
      p.drawLine(QPointF(0.5, 3), QPointF(2, 4));
      p.drawLine(QPointF(15.5, 3), QPointF(14, 4));
      break;
    case 2:  // switched off: a dark bulb
      Bulb(p, QColor(90, 90, 90));
      break;
    case 3: {  // buzzer: a bell
      QPainterPath bell;
      bell.moveTo(2, 12);
      bell.cubicTo(4, 10, 3, 2, 8, 2);
      bell.cubicTo(13, 2, 12, 10, 14, 12);
      bell.closeSubpath();
      p.setPen(Outline(Qt::black));
      p.setBrush(QColor(205, 150, 60));
      p.drawPath(bell);
      p.drawEllipse(QRectF(6.5, 12.5, 3, 3));
      break;
    }
    case 4:  // message: an envelope
      p.setPen(Outline(Qt::black));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(1.5, 4, 13, 9));
      p.drawPolyline(QPolygonF({QPointF(1.5, 4), QPointF(8, 9.5), QPointF(14.5, 4)}));
      break;
    case 5:  // audio: a note
      p.setPen(Outline(QColor(110, 0, 160), 1.6));
      p.setBrush(QColor(110, 0, 160));
      p.drawEllipse(QRectF(3, 10.5, 5, 4));
      p.drawLine(QPointF(7.8, 12), QPointF(7.8, 2));
      p.drawLine(QPointF(7.8, 2), QPointF(12.5, 4.5));
      break;
    case 6:  // sensor: a thermometer
      p.setPen(Outline(Qt::black));
      p.setBrush(Qt::white);
      p.drawRoundedRect(QRectF(6, 1, 4, 10), 2, 2);
      p.setBrush(QColor(0, 150, 140));
      p.drawEllipse(QRectF(4.5, 9.5, 7, 6));
      break;
    case 7: {  // day: a sun
      p.setPen(Outline(QColor(230, 120, 0), 1.2));
      for (int k = 0; k < 8; ++k) {
        // Eight rays at 45-degree steps, each running from radius 5 to 7.3 around the centre (8,
        // 8), clear of the disc of radius 3.5.
        const double a = k * M_PI / 4;
        p.drawLine(QPointF(8 + 5 * std::cos(a), 8 + 5 * std::sin(a)), QPointF(8 + 7.3 * std::cos(a), 8 + 7.3 * std::sin(a)));
      }
      p.setBrush(QColor(255, 200, 0));
      p.drawEllipse(QRectF(4.5, 4.5, 7, 7));
      break;
    }
    case 8: {  // night: a crescent moon
      QPainterPath moon;
      moon.addEllipse(QRectF(2, 2, 12, 12));
      QPainterPath bite;
      bite.addEllipse(QRectF(5.5, 0.5, 11, 11));
      p.setPen(Outline(QColor(20, 30, 110)));
      p.setBrush(QColor(40, 60, 170));
      // The crescent is the full disc minus a second disc shifted up and to the right.
      p.drawPath(moon.subtracted(bite));
      break;
    }
    case 9:  // frost protection: a snowflake
      p.setPen(Outline(QColor(0, 120, 215), 1.5));
      for (int k = 0; k < 3; ++k) {
        // Three lines through the centre at 60-degree steps, the first one vertical, give the six
        // arms.
        const double a = k * M_PI / 3 + M_PI / 2;
        p.drawLine(QPointF(8 - 7 * std::cos(a), 8 - 7 * std::sin(a)), QPointF(8 + 7 * std::cos(a), 8 + 7 * std::sin(a)));
      }
      break;
    default: break;
  }
}

QPixmap FunctionIconPixmap(int icon, int size, qreal devicePixelRatio) {
  // The pixel size is rounded up from the logical size: size 32 at ratio 1.5 gives 48 pixels,
  // while painting still uses a 0..32 rectangle.
  QPixmap pm(static_cast<int>(std::ceil(size * devicePixelRatio)), static_cast<int>(std::ceil(size * devicePixelRatio)));
  pm.setDevicePixelRatio(devicePixelRatio);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  PaintFunctionIcon(p, icon, QRectF(0, 0, size, size));
  return pm;
}

QIcon ToolbarIcon(const QString& key) {
  QIcon result;
  // Builds one pixmap per size for the icon to pick from; a key that matches no branch leaves
  // every pixmap blank.
  for (int size : {16, 24, 32, 48}) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // The Grid is made after the painter, so it is destroyed first and restores the painter before
    // the painter ends.
    Grid grid(p, QRectF(0, 0, size, size));
    p.setPen(Outline(Qt::black));
    if (key == QLatin1String("NEW")) {
      p.setBrush(Qt::white);
      p.drawPolygon(QPolygonF({QPointF(3, 1), QPointF(10, 1), QPointF(13, 4), QPointF(13, 15), QPointF(3, 15)}));
      p.drawPolyline(QPolygonF({QPointF(10, 1), QPointF(10, 4), QPointF(13, 4)}));
    } else if (key == QLatin1String("RCV") || key == QLatin1String("SEND")) {
      p.setBrush(QColor(200, 200, 200));
      p.drawRect(QRectF(1.5, 10, 13, 4.5));  // the central unit
      p.setPen(Outline(QColor(0, 110, 0), 2));
      const bool down = key == QLatin1String("RCV");
      const qreal tip = down ? 1.5 : 8.5, tail = down ? 8.5 : 1.5;
      // Receive: the arrow leaves the unit upwards; send: it comes down into it.
      p.drawLine(QPointF(8, tail), QPointF(8, tip));
      // The arrowhead's two wings lie 3 units from the tip, towards the tail.
      p.drawPolyline(QPolygonF({QPointF(5, tip + (down ? 3 : -3)), QPointF(8, tip), QPointF(11, tip + (down ? 3 : -3))}));
    } else if (key == QLatin1String("OPEN")) {
      p.setBrush(QColor(240, 200, 80));
      p.drawPolygon(QPolygonF({QPointF(1, 3), QPointF(6, 3), QPointF(7.5, 5), QPointF(15, 5), QPointF(15, 14), QPointF(1, 14)}));
    } else if (key == QLatin1String("SAVE")) {
      p.setBrush(QColor(40, 80, 160));
      p.drawRect(QRectF(1.5, 1.5, 13, 13));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(4, 1.5, 8, 5));
      p.drawRect(QRectF(4, 9, 8, 5.5));
    } else if (key == QLatin1String("PRINT")) {  // redraws the week: a round arrow
      p.setPen(Outline(QColor(0, 90, 170), 1.8));
      p.setBrush(Qt::NoBrush);
      // Angles are in sixteenths of a degree: the arc starts at 60 degrees and sweeps 280, leaving
      // a gap where the head sits.
      p.drawArc(QRectF(2.5, 2.5, 11, 11), 60 * 16, 280 * 16);
      p.drawPolyline(QPolygonF({QPointF(9, 1), QPointF(11.5, 3.2), QPointF(9, 5.5)}));
    } else {
      // The table buttons: the marker's triangle in the table's colour.
      static const char* tables[] = {"LST_CONT", "LST_WORKD", "LST_WKEND", "LST_SIMU", "LST_SPEC"};
      // The key's position in the list is the table number passed to TableQColor.
      for (int t = 0; t < 5; ++t) {
        if (key != QLatin1String(tables[t])) continue;
        p.setPen(Outline(Qt::black, 0.8));
        p.setBrush(TableQColor(t));
        p.drawPolygon(QPolygonF({QPointF(2, 3), QPointF(14, 3), QPointF(8, 13)}));
      }
    }
    result.addPixmap(pm);
  }
  return result;
}

QIcon ProgramIcon() {
  QIcon result;
  for (int size : {16, 32, 48, 64}) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    Grid grid(p, QRectF(0, 0, size, size));
    p.setPen(Outline(QColor(20, 40, 90), 1.2));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setPen(Outline(QColor(20, 40, 90), 1.4));
    p.drawLine(QPointF(8, 8), QPointF(8, 3.5));
    p.drawLine(QPointF(8, 8), QPointF(11.5, 8));
    p.setPen(Outline(Qt::red, 0.8));
    p.setBrush(Qt::red);
    p.drawPolygon(QPolygonF({QPointF(5, 11), QPointF(11, 11), QPointF(8, 14.5)}));
    result.addPixmap(pm);
  }
  return result;
}

}  // namespace vendolar
