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

// The longest sleep between two looks at the observer's stop request.
constexpr std::chrono::milliseconds kSlice{25};
constexpr int kSequenceTimerMs = 65535;
// The longest time the output queue may stand still before WaitTillSend
// calls it a fault (not scaled: it is about the driver, not the protocol).
constexpr std::chrono::seconds kStuckOutput{5};

std::chrono::milliseconds Until(std::chrono::steady_clock::time_point deadline) {
  const auto left = deadline - std::chrono::steady_clock::now();
  if (left <= std::chrono::steady_clock::duration::zero()) return std::chrono::milliseconds(0);
  return std::min(kSlice, std::chrono::ceil<std::chrono::milliseconds>(left));
}

}  // namespace

PollWaits::PollWaits(SerialPort& port, LinkObserver* observer)
    : port_(port), observer_(observer), wakeFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

PollWaits::~PollWaits() {
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

void PollWaits::RequestStop() {
  stop_.store(true);
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

void PollWaits::ClearStop() {
  stop_.store(false);
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t n = ::read(wakeFd_, &count, sizeof count);
}

PollWaits::Steady::time_point PollWaits::DeadlineAfter(int ms) const {
  const double scaled = std::max(0.0, static_cast<double>(ms) * scale_);
  return Steady::now() + std::chrono::microseconds(static_cast<std::int64_t>(std::llround(scaled * 1000.0)));
}

bool PollWaits::Stopped() {
  if (!stop_.load() && observer_ && observer_->StopRequested()) stop_.store(true);
  return stop_.load();
}

bool PollWaits::SleepSlice(Steady::time_point deadline) {
  if (Stopped()) return true;
  const std::chrono::milliseconds slice = Until(deadline);
  if (slice.count() > 0) {
    pollfd p{wakeFd_, POLLIN, 0};
    ::poll(&p, 1, static_cast<int>(slice.count()));
  }
  return Stopped();
}

LinkResult PollWaits::Wait(int ms) {
  const auto deadline = DeadlineAfter(ms);
  do {
    if (SleepSlice(deadline)) return LinkResult::StoppedByUser;
  } while (Steady::now() < deadline);
  return LinkResult::Ok;
}

LinkResult PollWaits::WaitTillReceive(int ms) {
  const auto deadline = DeadlineAfter(ms);
  for (;;) {
    if (Stopped()) return LinkResult::StoppedByUser;
    const int count = port_.InBufferCount();
    if (count < 0) return LinkResult::CommunicationProblem;  // the port is not open
    if (count > 0) return LinkResult::Ok;
    const auto slice = Until(deadline);
    if (slice.count() == 0) {
      // A byte that arrived just as the time ran out counts as arrived.
      return port_.InBufferCount() > 0 ? LinkResult::Ok : LinkResult::NoAnswer;
    }
    port_.WaitInput(slice, wakeFd_);
  }
}

LinkResult PollWaits::WaitTillCD(int ms) {
  const auto deadline = DeadlineAfter(ms);
  for (;;) {
    if (Stopped()) return LinkResult::StoppedByUser;
    if (!port_.IsOpen()) return LinkResult::CommunicationProblem;
    if (port_.CarrierDetect()) return LinkResult::Ok;
    if (Steady::now() >= deadline) return LinkResult::NoCarrier;
    // A carrier raises no event on every driver: look again each slice.
    SleepSlice(deadline);
  }
}

bool PollWaits::SequenceTimerElapsed() {
  if (seqArmed_ && Steady::now() >= seqDeadline_) {
    seqArmed_ = false;
    seqElapsed_ = true;
  }
  return seqElapsed_;
}

LinkResult PollWaits::WaitTillSend() {
  int lastCount = -1;
  Steady::time_point lastMove = Steady::now();
  for (;;) {
    if (SequenceTimerElapsed()) return LinkResult::TooLong;
    if (Stopped()) return LinkResult::StoppedByUser;
    const int count = port_.OutBufferCount();
    if (count < 0) return LinkResult::CommunicationProblem;
    if (count != lastCount) {
      lastCount = count;
      lastMove = Steady::now();
    } else if (Steady::now() - lastMove > kStuckOutput) {
      // Without flow control a line always drains; a queue that has not
      // moved for seconds is a driver or device fault.
      return LinkResult::CommunicationProblem;
    }
    if (count == 0) {
      // The driver's queue is empty; the last byte may still be on the
      // line: a few hundred microseconds at most.
      port_.Drain();
      return LinkResult::Ok;
    }
    // Bytes still queued: a short sleep, woken early by a stop.
    pollfd p{wakeFd_, POLLIN, 0};
    ::poll(&p, 1, 1);
  }
}

void PollWaits::ArmSequenceTimer() {
  seqElapsed_ = false;
  seqArmed_ = true;
  seqDeadline_ = DeadlineAfter(kSequenceTimerMs);
}

void PollWaits::DisableSequenceTimer() { seqArmed_ = false; }

void PollWaits::BytePause() {
  // The receivers of long blocks need a short gap between bytes; a fixed
  // sleep of 50 microseconds stands in for the old busy count.
  timespec ts{0, 50'000};
  while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

}  // namespace vendolar
