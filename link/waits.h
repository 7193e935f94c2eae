#pragma once
// The waits of a transfer: every pause and time-out of the link goes
// through them, and every one of them sleeps in the kernel, never spinning:
// a pause or a wait for a byte sleeps whole, in one poll on the port and the
// stop's wake-up descriptor, until a byte, a stop or its deadline; the waits
// with nothing to poll (carrier, output queue) sleep computed intervals.
//
// The line is drained only where it must be quiet: every wait but
// WaitTillSend, and the header pauses, first let what was written leave
// the line (the last stop bit), so an answer's time-out and a pause start
// when the bytes are out.
// WaitTillSend only waits for the driver's queue to empty, which costs no
// adapter latency. No wait on the line is without a deadline or deaf to a
// stop: a queue that stands still is a fault of the port, its bytes are
// discarded. A drain has the queued bytes' time and one stuck-output
// allowance (kStuckOutputAllowance, 5 s) in all, the driver's queue and
// what the device itself holds together.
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
  // Every wait answers CommunicationProblem when the port is closed or no
  // longer answers: a fault of the port is never a pause's normal end.
  // Pauses `ms`: Ok, or StoppedByUser.
  virtual LinkResult Wait(int ms) = 0;
  // Until a byte is waiting (it is not read): Ok, NoAnswer or StoppedByUser.
  virtual LinkResult WaitTillReceive(int ms) = 0;
  // Until the port reports a carrier: Ok, NoCarrier or StoppedByUser.
  virtual LinkResult WaitTillCD(int ms) = 0;
  // Until the driver's output queue is empty: Ok, TooLong (the block-
  // sequence timer has run out), StoppedByUser, or CommunicationProblem when
  // the port is closed or its output stands still for seconds.
  virtual LinkResult WaitTillSend() = 0;
  // The block-sequence timer: armed afresh (65,535 ms, elapsed flag
  // cleared), or disabled with its flag kept.
  virtual void ArmSequenceTimer() = 0;
  virtual void DisableSequenceTimer() = 0;
  // The pause after a data byte of a long block: the byte's own time on
  // the line and at least 50 microseconds more, so that gap is on the line
  // before the next byte. A stop does not take the gaps from the rest of
  // the block in progress (its result is seen by the wait after the
  // block): after it, the pause also lets the queue empty, as the skipped
  // wait before the next byte would have, while the line moves; on a line
  // that stands still the pauses end at once.
  virtual void BytePause() = 0;
  // The pause after a long block's block number and after its count: the
  // byte leaves the line first, as in Wait, then `ms` (scaled as every
  // pause). A byte reaches the line up to a USB frame after write()
  // returns, so only a drain makes the pause one on the line; it costs the
  // adapter's latency, twice a block. A pause that has begun keeps its
  // length after a stop; a drain that fails (a fault of the port, or a stop
  // while the line stands still) ends it at once. Either way the next wait
  // that counts reports it.
  virtual void HeaderPause(int ms) = 0;
  // Lets what was written leave the line, before the port is closed: Ok;
  // CommunicationProblem when the port is closed or gone, or the queue and
  // the device did not let the bytes go within their time and one stuck-
  // output allowance (what was left is discarded); StoppedByUser when a
  // stop ended it (the same).
  // Waits that do not own a line (a recording of another's) forward it;
  // by default nothing is waited for.
  virtual LinkResult Drain() { return LinkResult::Ok; }
  // A stop was asked: a write the port refused was ended by the stop and
  // is no fault. Waits that forward to others forward it.
  virtual bool Stopped() { return false; }
};

// Where the waits take the time from and how they sleep when they have no
// port to wait on. The program uses the monotonic clock and ppoll(2); a
// test's model of the line supplies its own time.
class WaitTime {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  virtual ~WaitTime() = default;
  virtual TimePoint Now() = 0;
  // Sleeps until `until`, or until `wakeFd` (when >= 0) polls readable.
  virtual void SleepUntil(TimePoint until, int wakeFd) = 0;
};

// The monotonic clock, sleeping in ppoll(2) to the nanosecond.
class SystemWaitTime : public WaitTime {
 public:
  TimePoint Now() override;
  void SleepUntil(TimePoint until, int wakeFd) override;
};

// The waits over a SerialPort with poll(2). RequestStop may be called from
// any thread (or a signal handler): the wait in progress wakes at once, and
// so do the port's waits for room in its queue and for its drain (the
// waits hand the port their wake-up descriptor). The observer's
// StopRequested is read whenever a wait wakes, and at least every 20 ms by
// the waits that sleep in intervals (carrier, output queue); a stop found
// there is taken through RequestStop, so the port's waits hear it as well.
// The port and `time` (may be null: the system's) must outlive the waits.
class PollWaits : public Waits {
 public:
  explicit PollWaits(SerialPort& port, LinkObserver* observer = nullptr, WaitTime* time = nullptr);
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
  void HeaderPause(int ms) override;
  LinkResult Drain() override { return Quiet(); }
  bool Stopped() override;

  void RequestStop();
  // Clears the stop request; each transfer starts with it.
  void ClearStop();
  bool StopComm() const { return stop_.load(); }

  // Every time-out and pause is multiplied by `scale` (1 in the program;
  // tests shorten the protocol's seconds-long time-outs with it).
  void SetTimeScale(double scale) { scale_ = scale > 0 ? scale : 1.0; }
  double TimeScale() const { return scale_; }

 private:
  using TimePoint = WaitTime::TimePoint;
  TimePoint DeadlineAfter(int ms);
  // Lets what was written leave the line: the driver's queue is watched
  // until it is empty, then the port drains what the device still holds
  // with the rest of the time. CommunicationProblem when the port is
  // closed or no longer answers, or when the queue and the device have not
  // let the bytes go in their time and one stuck-output allowance; after a
  // stop the queue is given only as long as it keeps moving
  // (StoppedByUser). Bytes left are discarded.
  LinkResult Quiet();
  // The queued bytes' time on the line at the port's rate.
  std::chrono::nanoseconds QueueTime(int count) const;
  // How long a queue may keep its count before, after a stop, it counts as
  // a line that stands still: two bytes' time, at least the poll interval.
  std::chrono::nanoseconds StandStill() const;
  // The next sleep while watching a queue of `count` bytes, after `slice`;
  // `moved`: the queue changed since the last look.
  std::chrono::nanoseconds NextSlice(std::chrono::nanoseconds slice, int count, bool moved) const;
  bool SequenceTimerElapsed();

  SerialPort& port_;
  LinkObserver* observer_;
  SystemWaitTime systemTime_;
  WaitTime& time_;
  int wakeFd_ = -1;
  std::atomic<bool> stop_{false};
  double scale_ = 1.0;
  bool seqArmed_ = false;
  bool seqElapsed_ = false;
  // A byte pause after a stop found the line standing still: the rest of
  // the block goes without its gaps.
  bool lineStill_ = false;
  TimePoint seqDeadline_{};
};

}  // namespace vendolar
