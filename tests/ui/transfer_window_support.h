#pragma once
// Helpers of the transfer window's tests.
//
// The transfer window's line against the simulated central unit: the
// counting port, the real waits at the tests' time scale and the waits
// played by the simulator's events (tests/link/sim_fixture.h), made once
// for one simulator and handed to every window opened on it, so that the
// port's counts and the simulator's are counts of the same line.
#include <QAbstractButton>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "shell/transfer_run.h"
#include "tests/link/sim_fixture.h"
#include "ui/frm_com.h"

namespace vendolar::testing {

// Runs `act` on the window's thread as soon as `ready` holds, checking at
// every turn of the event loop a transfer keeps running.
inline void WhenReady(QObject* context, std::function<bool()> ready, std::function<void()> act) {
  auto* timer = new QTimer(context);
  timer->setInterval(1);
  QObject::connect(timer, &QTimer::timeout, context, [timer, ready = std::move(ready), act = std::move(act)] {
    if (!ready()) return;
    timer->stop();
    timer->deleteLater();
    act();
  });
  timer->start();
}

class SimLine {
 public:
  // The port maps numbers as `ini` has [Ports] now, for a test that uses
  // it outside a window; a window's run gives it the window's reading.
  SimLine(const IniFile* ini, sim::CentralSim& sim)
      : port_(std::make_shared<CountingPort>(PortMap::Read(ini))), poll_(std::make_shared<PollWaits>(*port_)) {
    poll_->SetTimeScale(kTestTimeScale);
    waits_ = std::make_shared<SimWaits>(*poll_, *port_, sim);
    port_->beforeClose = [w = waits_.get()] { w->Settle(); };
  }

  // For ComLinkSetup::line.
  LinkLineFactory Factory() const {
    return [port = port_, poll = poll_, waits = waits_] { return LinkLine{port, poll, waits}; };
  }

  // A stop in a test never races a time-out: while the user is to stop a
  // transfer, its waits for an answer are the real ones, made so long that
  // only the stop ends them.
  void WaitForTheStop() {
    waits_->patience = 1000;
    waits_->byEvents = false;
  }
  void ByEvents() { waits_->byEvents = true; }

  CountingPort& Port() { return *port_; }
  SimWaits& Waits() { return *waits_; }

 private:
  std::shared_ptr<CountingPort> port_;
  std::shared_ptr<PollWaits> poll_;
  std::shared_ptr<SimWaits> waits_;
};

// Until the window's transfer (if one runs) has ended, on the window's own
// event loop: the end of a run is an event, whatever the time it takes.
inline void AwaitTransferEnd(FrmCom& w) {
  if (!w.Busy()) return;
  QEventLoop loop;
  QObject::connect(&w, &FrmCom::StateChanged, &loop, [&] {
    if (!w.Busy()) loop.quit();
  });
  loop.exec();
}

// A click on a button of the window, and the transfer it started run to
// its end.
inline void ClickAndAwait(FrmCom& w, QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton);
  AwaitTransferEnd(w);
}

}  // namespace vendolar::testing
