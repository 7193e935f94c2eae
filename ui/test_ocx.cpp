/*
 * Wraps the test control in a Qt object. The control talks through the object's own serial port.
 * The object acts as the control's host by running its timer and watching its port, and it
 * re-emits the control's events as Qt signals.
 */
#include "ui/test_ocx.h"

#include <QFrame>
#include <QLabel>
#include <QSocketNotifier>
#include <QTimer>

#include "ui/clock_pictures.h"
#include "ui/window_support.h"

namespace vendolar {

TestOcx::TestOcx(QObject* parent)
    : QObject(parent), control_(port_, [this](int number) { return PortNamesDevice(ports_, number); }) {
  setObjectName(QStringLiteral("TestOcx"));
  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("DcuTimer"));
  timer_->setInterval(kDcuTickMs);
  connect(timer_, &QTimer::timeout, this, [this] { control_.DcuTimer_Timer(); });
  control_.SetEvents(this);
  control_.SetHost(this);
}

TestOcx::~TestOcx() {
  // Host and events are detached before EndComm runs, so ending the connection no longer reaches
  // this object's timer, watch or signals.
  control_.SetHost(nullptr);
  control_.SetEvents(nullptr);
  control_.EndComm();
}

void TestOcx::SetPortMap(const PortMap& ports) {
  ports_ = ports;
  port_.SetPortMap(ports);
}

void TestOcx::ErrMsg(std::int16_t err, const std::string& msg) { emit ErrMsgRaised(err, ToQ(msg)); }

void TestOcx::TimerRunning(bool running) {
  if (running)
    timer_->start();
  else
    timer_->stop();
}

void TestOcx::PortDescriptor(int descriptor) {
  // Any earlier watch is dropped first, and a negative descriptor leaves the port unwatched; each
  // read-ready notice hands the port to the control.
  watch_.reset();
  if (descriptor < 0) return;
  watch_ = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
  connect(watch_.get(), &QSocketNotifier::activated, this, [this] { control_.DcuComm_OnComm(); });
}

QFrame* CreateTestOcxFace(QWidget* parent) {
  // 640 by 612 twips at 15 twips a pixel.
  constexpr int kWidth = 43;
  constexpr int kHeight = 41;
  auto* frame = new QFrame(parent);
  frame->setObjectName(QStringLiteral("Frame1"));
  frame->setFrameShape(QFrame::Box);
  frame->setFixedSize(kWidth, kHeight);
  auto* image = new QLabel(frame);
  image->setObjectName(QStringLiteral("Image1"));
  image->setGeometry(1, 1, kWidth - 2, kHeight - 2);
  image->setAlignment(Qt::AlignCenter);
  // The 43 by 41 frame, less its one-pixel border, leaves the label 41 by 39, room for the
  // 32-pixel icon centred.
  image->setPixmap(ProgramIcon().pixmap(32, 32));
  return frame;
}

}  // namespace vendolar
