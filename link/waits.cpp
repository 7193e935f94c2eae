#include "link/waits.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>

#include "link/link_observer.h"
#include "platform/serial_port.h"

namespace vendolar {

namespace {

// The longest sleep of the waits that look at a state with no event (the
// carrier, the output queue), so a stop the observer reports is seen within
// this time.
constexpr std::chrono::milliseconds kPollInterval{20};
constexpr int kSequenceTimerMs = 65535;
// The gap after each data byte of a long block, beyond the byte's own time.
constexpr std::chrono::microseconds kLongBlockGap{50};
// The character time assumed when the port cannot tell (9600 baud, 8n1).
constexpr std::chrono::nanoseconds kDefaultByteTime{1'041'667};

}  // namespace

SystemWaitTime::TimePoint SystemWaitTime::Now() { return std::chrono::steady_clock::now(); }

void SystemWaitTime::SleepUntil(TimePoint until, int wakeFd) {
  for (;;) {
    const auto left = until - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    const timespec ts{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
    pollfd p{wakeFd, POLLIN, 0};
    const int r = ::ppoll(wakeFd >= 0 ? &p : nullptr, wakeFd >= 0 ? 1 : 0, &ts, nullptr);
    if (r < 0 && errno == EINTR) continue;
    return;
  }
}

PollWaits::PollWaits(SerialPort& port, LinkObserver* observer, WaitTime* time)
    : port_(port),
      observer_(observer),
      time_(time ? *time : systemTime_),
      wakeFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  port_.SetWakeFd(wakeFd_);
}

PollWaits::~PollWaits() {
  port_.SetWakeFd(-1);
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

void PollWaits::RequestStop() {
  stop_.store(true);
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

void PollWaits::ClearStop() {
  stop_.store(false);
  lineStill_ = false;
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t n = ::read(wakeFd_, &count, sizeof count);
}

PollWaits::TimePoint PollWaits::DeadlineAfter(int ms) {
  const double scaled = std::max(0.0, static_cast<double>(ms) * scale_);
  return time_.Now() + std::chrono::microseconds(static_cast<std::int64_t>(std::llround(scaled * 1000.0)));
}

bool PollWaits::Stopped() {
  // A stop the observer reports goes the way of every other, so the port's
  // own waits (room in its queue, its drain) hear it too.
  if (!stop_.load() && observer_ && observer_->StopRequested()) RequestStop();
  return stop_.load();
}

std::chrono::nanoseconds PollWaits::QueueTime(int count) const {
  std::chrono::nanoseconds byteTime = port_.ByteTime();
  if (byteTime <= std::chrono::nanoseconds::zero()) byteTime = kDefaultByteTime;
  return byteTime * std::max(count, 0);
}

std::chrono::nanoseconds PollWaits::StandStill() const {
  return std::max<std::chrono::nanoseconds>(kPollInterval, QueueTime(2));
}

std::chrono::nanoseconds PollWaits::NextSlice(std::chrono::nanoseconds slice, int count, bool moved) const {
  // A queue that moves is looked at again when its bytes should be out; one
  // that stood still since the last look gets twice the sleep, up to the
  // poll interval, so a stalled line costs a few hundred wake-ups over the
  // stuck-output allowance, not one a byte time.
  if (moved || slice <= std::chrono::nanoseconds::zero()) return QueueTime(count);
  return std::min<std::chrono::nanoseconds>(std::max(slice * 2, QueueTime(count)), kPollInterval);
}

LinkResult PollWaits::Quiet() {
  int count = port_.OutBufferCount();
  if (count < 0) return LinkResult::CommunicationProblem;  // closed, or the device is gone
  TimePoint now = time_.Now();
  // One allowance for the whole drain: the device's own drain gets what the
  // queue left of it.
  const TimePoint deadline = now + QueueTime(count) + kStuckOutputAllowance;
  // Once stopped, a queue is let go on only while it moves: a byte leaves
  // it at least every two bytes' time.
  const auto still = StandStill();
  int lastCount = count;
  TimePoint lastMove = now;
  std::chrono::nanoseconds slice = QueueTime(count);
  while (count > 0) {
    const bool stopped = Stopped();
    if (now >= deadline || (stopped && now - lastMove >= still)) {
      port_.ClearOutput();
      return stopped ? LinkResult::StoppedByUser : LinkResult::CommunicationProblem;
    }
    // The queued bytes need their time on the line: sleep that long,
    // looking at least every poll interval; a stop wakes it (once stopped,
    // its descriptor stays readable and the sleep is on the time alone).
    TimePoint until = std::min(now + std::min<std::chrono::nanoseconds>(slice, kPollInterval), deadline);
    if (stopped) until = std::min(until, lastMove + still);
    time_.SleepUntil(until, stopped ? -1 : wakeFd_);
    now = time_.Now();
    count = port_.OutBufferCount();
    if (count < 0) return LinkResult::CommunicationProblem;
    slice = NextSlice(slice, count, count != lastCount);
    if (count != lastCount) {
      lastCount = count;
      lastMove = now;
    }
  }
  // Only what the device itself holds is left: the last byte's stop bit,
  // a USB adapter's latency. A device that does not let it go by the
  // deadline, or a stop meanwhile, ends the drain with its bytes gone.
  const auto left = std::max<std::chrono::nanoseconds>(deadline - time_.Now(), std::chrono::nanoseconds::zero());
  if (!port_.Drain(left)) return Stopped() ? LinkResult::StoppedByUser : LinkResult::CommunicationProblem;
  return LinkResult::Ok;
}

LinkResult PollWaits::Wait(int ms) {
  if (const LinkResult q = Quiet(); q != LinkResult::Ok) return q;
  const TimePoint deadline = DeadlineAfter(ms);
  for (;;) {
    if (Stopped()) return LinkResult::StoppedByUser;
    if (time_.Now() >= deadline) return LinkResult::Ok;
    time_.SleepUntil(deadline, wakeFd_);
  }
}

LinkResult PollWaits::WaitTillReceive(int ms) {
  if (const LinkResult q = Quiet(); q != LinkResult::Ok) return q;
  const TimePoint deadline = DeadlineAfter(ms);
  for (;;) {
    if (Stopped()) return LinkResult::StoppedByUser;
    const int count = port_.InBufferCount();
    if (count < 0) return LinkResult::CommunicationProblem;
    // A byte that arrived just as the time ran out counts as arrived.
    if (count > 0) return LinkResult::Ok;
    const auto left = deadline - time_.Now();
    if (left <= TimePoint::duration::zero()) return LinkResult::NoAnswer;
    port_.WaitInput(std::chrono::ceil<std::chrono::milliseconds>(left), wakeFd_);
  }
}

LinkResult PollWaits::WaitTillCD(int ms) {
  if (const LinkResult q = Quiet(); q != LinkResult::Ok) return q;
  const TimePoint deadline = DeadlineAfter(ms);
  for (;;) {
    if (Stopped()) return LinkResult::StoppedByUser;
    if (!port_.IsOpen()) return LinkResult::CommunicationProblem;
    if (port_.CarrierDetect()) return LinkResult::Ok;
    const TimePoint now = time_.Now();
    if (now >= deadline) return LinkResult::NoCarrier;
    // A carrier raises no event on every driver: look again each interval.
    time_.SleepUntil(std::min(deadline, now + kPollInterval), wakeFd_);
  }
}

bool PollWaits::SequenceTimerElapsed() {
  if (seqArmed_ && time_.Now() >= seqDeadline_) {
    seqArmed_ = false;
    seqElapsed_ = true;
  }
  return seqElapsed_;
}

LinkResult PollWaits::WaitTillSend() {
  int lastCount = -1;
  TimePoint lastMove = time_.Now();
  std::chrono::nanoseconds slice{};
  for (;;) {
    if (SequenceTimerElapsed()) return LinkResult::TooLong;
    if (Stopped()) return LinkResult::StoppedByUser;
    const int count = port_.OutBufferCount();
    if (count < 0) return LinkResult::CommunicationProblem;
    if (count == 0) return LinkResult::Ok;
    const TimePoint now = time_.Now();
    slice = NextSlice(slice, count, count != lastCount);
    if (count != lastCount) {
      lastCount = count;
      lastMove = now;
    } else if (now - lastMove > kStuckOutputAllowance) {
      // Without flow control a line always drains; a queue that has not
      // moved for seconds is a driver or device fault. Its bytes go.
      port_.ClearOutput();
      return LinkResult::CommunicationProblem;
    }
    // The queued bytes need their time on the line: sleep that long (a stop
    // wakes it), looking at least every poll interval.
    time_.SleepUntil(now + std::min<std::chrono::nanoseconds>(slice, kPollInterval), wakeFd_);
  }
}

void PollWaits::ArmSequenceTimer() {
  seqElapsed_ = false;
  seqArmed_ = true;
  seqDeadline_ = DeadlineAfter(kSequenceTimerMs);
}

void PollWaits::DisableSequenceTimer() { seqArmed_ = false; }

void PollWaits::BytePause() {
  // The byte just handed over takes its time on the line; the receivers of
  // long blocks need a gap after it before the next one. A stop ends it.
  const std::chrono::nanoseconds byteTime = std::max(port_.ByteTime(), std::chrono::nanoseconds::zero());
  const TimePoint written = time_.Now();
  const TimePoint until = written + byteTime + kLongBlockGap;
  if (!Stopped()) time_.SleepUntil(until, wakeFd_);
  if (!Stopped() || lineStill_) return;
  // Stopped: the rest of the block in progress still goes out with its
  // gaps, or the unit's receiver would take it for a broken one. The pause
  // sleeps its time on the clock alone, then lets the queue empty as the
  // wait before the next byte would have, while the line moves. A queue
  // that has not moved for two bytes' time (at least the poll interval)
  // is a line that stands still: the pauses after this one end at once.
  time_.SleepUntil(until, -1);
  const auto still = StandStill();
  int lastCount = port_.OutBufferCount();
  TimePoint lastMove = written;
  while (lastCount > 0) {
    const TimePoint now = time_.Now();
    if (now - lastMove >= still) {
      lineStill_ = true;
      return;
    }
    time_.SleepUntil(std::min(now + std::max(QueueTime(1), std::chrono::nanoseconds(1)), lastMove + still), -1);
    const int count = port_.OutBufferCount();
    if (count != lastCount) lastMove = time_.Now();
    lastCount = count;
  }
}

void PollWaits::HeaderPause(int ms) {
  // The pause is on the line: it starts once the byte has left. It sleeps
  // on the clock alone, so a stop does not shorten it; a drain that failed
  // leaves it out, for the next wait that counts to report.
  if (Quiet() == LinkResult::Ok) time_.SleepUntil(DeadlineAfter(ms), -1);
}

}  // namespace vendolar
