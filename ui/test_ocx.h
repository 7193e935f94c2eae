#pragma once
// The test control on the main window (`TestOcx`): the control with its own
// serial port, its one-second timer and the watch on its port, and its
// events as Qt signals.
#include <QObject>
#include <QString>
#include <memory>

#include "platform/serial_port.h"
#include "testcontrol/dcu_events.h"
#include "testcontrol/duvantor.h"

class QFrame;
class QSocketNotifier;
class QTimer;
class QWidget;

namespace vendolar {

class TestOcx : public QObject, private DcuEvents, private DcuHost {
  Q_OBJECT

 public:
  explicit TestOcx(QObject* parent = nullptr);
  ~TestOcx() override;

  // The devices of the port numbers for the next InitComm, as the window
  // read [Ports] for it.
  void SetPortMap(const PortMap& ports);

  Duvantor& Control() { return control_; }
  // Why the control's port did not open, with the device, as the system
  // said it; empty after an open that worked.
  std::string LastOpenError() const { return port_.LastOpenError(); }

 signals:
  void ErrMsgRaised(int err, const QString& msg);
  void TpKeyRaised(int tp, int key, int state);
  void ReportRaised(int fnc, int nbr, int state);
  void RelayRaised(int nbr, int state);
  void DimmerRaised(int nbr, int state);
  void LocalMoodRaised(int nbr, int state);
  void TimedLocalMoodRaised(int nbr, int state);
  void GeneralMoodRaised(int nbr, int state);
  void TemperatureRaised(int sens, double state);
  void LightRaised(int sens, double state);
  void HumidityRaised(int sens, double state);
  void AudioRaised(int zone, int state);
  void TemperatureSetRaised(int sens, double state);
  void LightSetRaised(int sens, double state);
  void RegimeRaised(int state);
  void FlagRaised(int nbr, int state);
  void ProcesRaised(int nbr, int state);
  void ConditionRaised(int nbr, int state);

 private:
  // DcuEvents
  void ErrMsg(std::int16_t err, const std::string& msg) override;
  void TpKey(std::int16_t tp, std::int16_t key, std::int16_t state) override { emit TpKeyRaised(tp, key, state); }
  void Report(std::int16_t fnc, std::int16_t nbr, std::int16_t state) override { emit ReportRaised(fnc, nbr, state); }
  void Relay(std::int16_t nbr, std::int16_t state) override { emit RelayRaised(nbr, state); }
  void Dimmer(std::int16_t nbr, std::int16_t state) override { emit DimmerRaised(nbr, state); }
  void LocalMood(std::int16_t nbr, std::int16_t state) override { emit LocalMoodRaised(nbr, state); }
  void TimedLocalMood(std::int16_t nbr, std::int16_t state) override { emit TimedLocalMoodRaised(nbr, state); }
  void GeneralMood(std::int16_t nbr, std::int16_t state) override { emit GeneralMoodRaised(nbr, state); }
  void Temperature(std::int16_t sens, double state) override { emit TemperatureRaised(sens, state); }
  void Light(std::int16_t sens, double state) override { emit LightRaised(sens, state); }
  void Humidity(std::int16_t sens, double state) override { emit HumidityRaised(sens, state); }
  void Audio(std::int16_t zone, std::int16_t state) override { emit AudioRaised(zone, state); }
  void TemperatureSet(std::int16_t sens, double state) override { emit TemperatureSetRaised(sens, state); }
  void LightSet(std::int16_t sens, double state) override { emit LightSetRaised(sens, state); }
  void Regime(std::int16_t state) override { emit RegimeRaised(state); }
  void Flag(std::int16_t nbr, std::int16_t state) override { emit FlagRaised(nbr, state); }
  void Proces(std::int16_t nbr, std::int16_t state) override { emit ProcesRaised(nbr, state); }
  void Condition(std::int16_t nbr, std::int16_t state) override { emit ConditionRaised(nbr, state); }

  // DcuHost
  void TimerRunning(bool running) override;
  void PortDescriptor(int descriptor) override;

  PortMap ports_;
  TermiosPort port_;
  Duvantor control_;
  QTimer* timer_ = nullptr;
  std::unique_ptr<QSocketNotifier> watch_;
};

// The control's face where it sits on its window: a frame (`Frame1`)
// holding the control's icon (`Image1`), of the control's fixed size; it has
// no behaviour.
QFrame* CreateTestOcxFace(QWidget* parent);

}  // namespace vendolar
