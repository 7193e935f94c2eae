#pragma once
// The waits of a transfer: every pause and time-out of the link goes
// through them, and every one of them sleeps in the kernel (on the port, a
// wake-up descriptor, or a short poll slice), never spinning.
//
// Two timers: each wait runs its own (the short timer), and the block-
// sequence timer of 65,535 ms, which only WaitTillSend reads.
#include <atomic>
#include <chrono>
#include <cstdint>

#include "link/link_result.h"

namespace vendolar {

class LinkObserver;
class SerialPort;

class Waits {
 public:
  virtual ~Waits() = default;
  // Pauses `ms`: Ok, or StoppedByUser.
  virtual LinkResult Wait(int ms) = 0;
  // Until a byte is waiting (it is not read): Ok, NoAnswer or StoppedByUser.
  virtual LinkResult WaitTillReceive(int ms) = 0;
  // Until the port reports a carrier: Ok, NoCarrier or StoppedByUser.
  virtual LinkResult WaitTillCD(int ms) = 0;
  // Until the output has left the line: Ok, TooLong (the block-sequence
  // timer has run out), StoppedByUser, or CommunicationProblem when the
  // port is closed or its output stands still for seconds.
  virtual LinkResult WaitTillSend() = 0;
  // The block-sequence timer: armed afresh (65,535 ms, elapsed flag
  // cleared), or disabled with its flag kept.
  virtual void ArmSequenceTimer() = 0;
  virtual void DisableSequenceTimer() = 0;
  // A short busy-free pause between the data bytes of a long block.
  virtual void BytePause() = 0;
};

// The waits over a SerialPort with poll(2). RequestStop may be called from
// any thread (or a signal handler): the wait in progress wakes at once.
class PollWaits : public Waits {
 public:
  explicit PollWaits(SerialPort& port, LinkObserver* observer = nullptr);
  ~PollWaits() override;
  PollWaits(const PollWaits&) = delete;
  PollWaits& operator=(const PollWaits&) = delete;

  LinkResult Wait(int ms) override;
  LinkResult WaitTillReceive(int ms) override;
  LinkResult WaitTillCD(int ms) override;
  LinkResult WaitTillSend() override;
  void ArmSequenceTimer() override;
  void DisableSequenceTimer() override;
  void BytePause() override;

  void RequestStop();
  // Clears the stop request; each transfer starts with it.
  void ClearStop();
  bool StopComm() const { return stop_.load(); }

  // Every time-out and pause is multiplied by `scale` (1 in the program;
  // tests shorten the protocol's seconds-long time-outs with it).
  void SetTimeScale(double scale) { scale_ = scale > 0 ? scale : 1.0; }
  double TimeScale() const { return scale_; }

 private:
  using Steady = std::chrono::steady_clock;
  Steady::time_point DeadlineAfter(int ms) const;
  bool Stopped();
  // Sleeps until the deadline, a stop, or one poll slice; true when stopped.
  bool SleepSlice(Steady::time_point deadline);
  bool SequenceTimerElapsed();

  SerialPort& port_;
  LinkObserver* observer_;
  int wakeFd_ = -1;
  std::atomic<bool> stop_{false};
  double scale_ = 1.0;
  bool seqArmed_ = false;
  bool seqElapsed_ = false;
  Steady::time_point seqDeadline_{};
};

}  // namespace vendolar
