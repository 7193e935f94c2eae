#include "ui/test_ocx.h"

#include <QSocketNotifier>
#include <QTimer>

#include "ui/window_support.h"

namespace vendolar {

TestOcx::TestOcx(const IniFile& ini, QObject* parent)
    : QObject(parent), port_(&ini), control_(port_, [&ini](int number) { return PortNamesDevice(&ini, number); }) {
  setObjectName(QStringLiteral("TestOcx"));
  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("DcuTimer"));
  timer_->setInterval(kDcuTickMs);
  connect(timer_, &QTimer::timeout, this, [this] { control_.DcuTimer_Timer(); });
  control_.SetEvents(this);
  control_.SetHost(this);
}

TestOcx::~TestOcx() {
  control_.SetHost(nullptr);
  control_.SetEvents(nullptr);
  control_.EndComm();
}

void TestOcx::ErrMsg(std::int16_t err, const std::string& msg) { emit ErrMsgRaised(err, ToQ(msg)); }

void TestOcx::TimerRunning(bool running) {
  if (running)
    timer_->start();
  else
    timer_->stop();
}

void TestOcx::PortDescriptor(int descriptor) {
  watch_.reset();
  if (descriptor < 0) return;
  watch_ = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
  connect(watch_.get(), &QSocketNotifier::activated, this, [this] { control_.DcuComm_OnComm(); });
}

}  // namespace vendolar
