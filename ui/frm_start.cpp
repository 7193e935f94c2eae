/*
 * Shows a frameless splash window with a drawn logo and right-aligned version and platform labels.
 * The constructor builds the fixed 420 by 260 layout with placeholder label texts. Form_Load then
 * centres the window and replaces those texts with the ones from the startup helpers, finding the
 * labels by object name.
 */
#include "ui/frm_start.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "shell/startup.h"
#include "ui/window_support.h"

namespace vendolar {

FrmStart::FrmStart(const SysInfo& sysInfo, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), sysInfo_(sysInfo) {
  setObjectName(QStringLiteral("frmStart"));
  setWindowTitle(ToQ(kAppTitle));
  setFixedSize(420, 260);

  auto* frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("fraMainFrame"));
  frame->setFrameShape(QFrame::Panel);
  frame->setFrameShadow(QFrame::Raised);
  frame->setLineWidth(2);
  frame->setGeometry(0, 0, 420, 260);

  auto* logo = new QLabel(frame);
  logo->setObjectName(QStringLiteral("ImgLogo"));
  logo->setGeometry(20, 20, 380, 150);
  logo->setPixmap(DrawLogo(380, 150));

  QFont arial(QStringLiteral("Arial"));
  arial.setPointSize(10);
  auto* version = new QLabel(QStringLiteral("Version"), frame);
  version->setObjectName(QStringLiteral("lblVersion"));
  version->setFont(arial);
  version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  version->setGeometry(20, 185, 380, 24);
  auto* platform = new QLabel(QStringLiteral("Platform"), frame);
  platform->setObjectName(QStringLiteral("lblPlatform"));
  platform->setFont(arial);
  platform->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  platform->setGeometry(20, 215, 380, 24);
}

void FrmStart::Form_Load() {
  CenterWindow(*this);
  // The labels are found by the object names the constructor gave them, so those names must stay
  // in step. The platform label keeps its placeholder when the platform text is empty.
  findChild<QLabel*>(QStringLiteral("lblVersion"))->setText(ToQ(SplashVersionText()));
  const std::string platform = SplashPlatformText(sysInfo_);
  if (!platform.empty()) findChild<QLabel*>(QStringLiteral("lblPlatform"))->setText(ToQ(platform));
}

QPixmap FrmStart::DrawLogo(int width, int height) {
  QPixmap pix(width, height);
  // Filled transparent so that only the face and the text cover the frame beneath the label.
  pix.fill(Qt::transparent);
  QPainter p(&pix);
  p.setRenderHint(QPainter::Antialiasing);

  // A clock face beside the program's name.
  const int d = height - 20;
  // The face is a circle of diameter height - 20 with a 10-pixel margin. At the 380 by 150 size
  // the constructor asks for, d is 130, and the name's text starts at x = 160 in a 37-pixel font.
  const QRectF face(10, 10, d, d);
  p.setPen(QPen(QColor(0x1f, 0x4e, 0x79), 5));
  p.setBrush(QColor(0xdc, 0xea, 0xf7));
  p.drawEllipse(face);
  const QPointF c = face.center();
  p.setPen(QPen(QColor(0x1f, 0x4e, 0x79), 3));
  // Twelve tick marks, one every 30 degrees, drawn from 6 to 14 pixels inside the rim; save and
  // restore undo each rotation.
  for (int h = 0; h < 12; ++h) {
    p.save();
    p.translate(c);
    p.rotate(30.0 * h);
    p.drawLine(QPointF(0, -d / 2.0 + 6), QPointF(0, -d / 2.0 + 14));
    p.restore();
  }
  p.setPen(QPen(QColor(0x1f, 0x4e, 0x79), 6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(c, c + QPointF(0, -d * 0.30));
  p.setPen(QPen(QColor(0xc8, 0x60, 0x20), 4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(c, c + QPointF(d * 0.36, 0));

  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(height / 4);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(0x1f, 0x4e, 0x79));
  const QRectF textRect(d + 30, 0, width - d - 30, height);
  p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Vendolar"));
  return pix;
}

}  // namespace vendolar
