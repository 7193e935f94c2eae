/*
 * Models a serial line in virtual time. Output hands each byte to Schedule, which appends it to
 * line_ after the bytes before it and queues an event that hands the byte to the peer at its stop
 * bit. Reply queues events that append the far end's bytes to input_. Time moves only inside
 * RunNextEvent, AdvanceTo, WaitInput, SleepUntil and Drain, which run the events of the
 * time-ordered events_ map in order. UartCentral makes itself the line's peer and answers each
 * byte through Reply, walking a byte-by-byte state machine.
 */
#include "support/uart_double.h"

#include <poll.h>

#include <algorithm>

namespace vendolar::testing {

// Virtual time starts at epoch_, an hour past the clock's zero, and both directions of the line
// are free from that moment.
UartDouble::UartDouble(Duration adapterLatency)
    : latency_(adapterLatency),
      epoch_(TimePoint{} + std::chrono::hours(1)),
      now_(epoch_),
      lineFree_(epoch_),
      peerFree_(epoch_) {
  // Sets the character time before any write; without it byteTime_ would stay zero and every byte
  // would take no time.
  SetSettings("9600,n,8,1");
}

// A text that cannot be parsed, or a rate IsSupportedBaudRate refuses, leaves the earlier settings
// and character time in place.
bool UartDouble::SetSettings(std::string_view text) {
  const std::optional<PortSettings> s = ParsePortSettings(text);
  if (!s || !IsSupportedBaudRate(s->baud)) return false;
  byteTime_ = CharacterTime(*s);
  settings_ = std::string(text);
  return true;
}

bool UartDouble::Open() {
  if (refuseOpen_) return false;
  // Only a change from closed to open is counted, so opening an open port succeeds without
  // counting again.
  if (!open_) ++openCount_;
  open_ = true;
  return true;
}

void UartDouble::Close() { open_ = false; }

// A closed or faulted port refuses the whole write and counts it. When a later byte's wait for
// room fails, the write's earlier bytes stay queued and the call returns false.
bool UartDouble::Output(std::string_view bytes) {
  if (!open_ || fault_) {
    ++refusedWrites_;
    return false;
  }
  ++writes_;
  lastWrite_ = now_;
  // The adapter takes the whole write with one USB frame.
  Duration delay{};
  // One delay is drawn for the whole write, from 0 to maxDelay_ inclusive in nanoseconds. For
  // example, a 1 ms maximum draws modulo 1,000,001.
  if (maxDelay_ > Duration::zero()) delay = Duration(static_cast<Duration::rep>(delays_() % (maxDelay_.count() + 1)));
  for (const char c : bytes) {
    if (!WaitForRoom()) return false;
    if (hold_)
      held_.push_back(c);
    else
      Schedule(static_cast<std::uint8_t>(c), delay);
  }
  // An empty write leaves undrained_ alone, so a following Drain returns at once.
  if (!bytes.empty()) undrained_ = true;
  return true;
}

bool UartDouble::WaitForRoom() {
  if (room_ == 0) return true;
  const TimePoint deadline = now_ + std::chrono::seconds(1);
  // OutBufferCount also counts held bytes, so on a held line the count never falls and the loop
  // ends at the wake descriptor or the deadline. For example, with room 4 and four bytes not yet
  // started, one character time of sleep starts the first byte and leaves 3.
  while (OutBufferCount() >= static_cast<int>(room_)) {
    if (Readable(wakeFd_)) return false;
    if (now_ >= deadline) {
      ClearOutput();  // a second without room: the queue's bytes go
      return false;
    }
    // The queue moves a byte a character time (when it moves at all).
    SleepUntil(std::min(deadline, now_ + byteTime_), wakeFd_);
  }
  return true;
}

void UartDouble::Schedule(std::uint8_t b, Duration delay) {
  // The throttle is added even when the line is busy, so it shows as a gap before every byte. For
  // example, with the line free at now+2 ms, a delay of 1 ms and a throttle of 0.5 ms, the byte
  // starts at now+2.5 ms.
  const TimePoint start = std::max(now_ + delay, lineFree_) + throttle_;
  const TimePoint end = start + byteTime_;
  line_.push_back({b, start, end});
  lineFree_ = end;
  const std::size_t index = line_.size() - 1;
  // The index and end are captured together. A slot that ClearOutput emptied and a later byte
  // refilled has a different end, so that later byte is not handed over early.
  At(end, [this, b, index, end] {
    // A byte that ClearOutput took back never reaches the far end.
    if (index < line_.size() && line_[index].end == end && peer_) peer_(b);
  });
}

void UartDouble::HoldOutput(bool hold) {
  hold_ = hold;
  if (hold) return;
  // Released bytes are scheduled with no transmit delay. held_ is cleared after the move, so the
  // moved-from string is empty for certain.
  const std::string held = std::move(held_);
  held_.clear();
  for (const char c : held) Schedule(static_cast<std::uint8_t>(c));
}

void UartDouble::PushInput(std::string_view bytes) {
  // Input pushed while the port is closed or faulted is dropped.
  if (!open_ || fault_) return;
  for (const char c : bytes) input_.push_back(static_cast<std::uint8_t>(c));
}

std::optional<std::uint8_t> UartDouble::Input() {
  if (!open_ || fault_ || input_.empty()) return std::nullopt;
  const std::uint8_t b = input_.front();
  input_.pop_front();
  return b;
}

int UartDouble::InBufferCount() const {
  // -1 stands for a missing device, as opposed to an empty buffer.
  if (!open_ || fault_) return -1;
  return static_cast<int>(input_.size());
}

int UartDouble::OutBufferCount() const {
  if (!open_ || fault_) return -1;
  int n = 0;
  // Counting from the back is valid because starts increase along line_: each byte starts no
  // earlier than lineFree_, the previous byte's end.
  for (auto it = line_.rbegin(); it != line_.rend() && it->start > now_; ++it) ++n;
  return n + static_cast<int>(held_.size());
}

void UartDouble::ClearInput() { input_.clear(); }

void UartDouble::ClearOutput() {
  held_.clear();
  // Clearing undrained_ makes the next Drain return true without waiting.
  undrained_ = false;
  // Bytes not yet started never reach the line (their events find them gone).
  while (!line_.empty() && line_.back().start > now_) {
    line_.pop_back();
  }
  // The line becomes free at now, or at the end of the byte still in flight.
  lineFree_ = line_.empty() ? now_ : std::max(now_, line_.back().end);
}

bool UartDouble::Readable(int fd) const {
  if (fd < 0) return false;
  // A zero timeout makes the poll a check that never blocks.
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

std::optional<UartDouble::TimePoint> UartDouble::NextEventBy(TimePoint until) const {
  if (events_.empty() || events_.begin()->first > until) return std::nullopt;
  return events_.begin()->first;
}

void UartDouble::RunNextEvent() {
  auto it = events_.begin();
  // An event whose time has passed runs without moving time backwards.
  now_ = std::max(now_, it->first);
  // The action is moved out and erased before it runs, so it may add events (a peer calling Reply)
  // without leaving a stale iterator.
  std::function<void()> action = std::move(it->second);
  events_.erase(it);
  action();
}

void UartDouble::AdvanceTo(TimePoint to) {
  while (NextEventBy(to)) RunNextEvent();
  now_ = std::max(now_, to);
}

PortWake UartDouble::WaitInput(std::chrono::milliseconds timeout, int wakeFd) {
  const TimePoint deadline = now_ + timeout;
  bool slept = false;
  for (;;) {
    if (open_ && !fault_ && !input_.empty()) break;
    if (Readable(wakeFd)) {
      sleeps_ += slept ? 1 : 0;
      return PortWake::WakeFd;
    }
    // The wait counts as a sleep only when its deadline lies ahead of now. A zero timeout that
    // times out therefore adds nothing to sleeps_.
    slept = slept || deadline > now_;
    if (!NextEventBy(deadline)) {
      now_ = std::max(now_, deadline);
      sleeps_ += slept ? 1 : 0;
      return PortWake::Timeout;
    }
    RunNextEvent();
  }
  sleeps_ += slept ? 1 : 0;
  return PortWake::Input;
}

void UartDouble::SleepUntil(TimePoint until, int wakeFd) {
  // A wake seen during the events stops time at that event's time, not at `until`.
  if (until <= now_ || Readable(wakeFd)) return;
  ++sleeps_;
  while (NextEventBy(until)) {
    RunNextEvent();
    if (Readable(wakeFd)) return;
  }
  now_ = until;
}

bool UartDouble::Drain(Duration allowance) {
  ++drainCalls_;
  // undrained_ is cleared before waiting, so after a failed drain the next Drain returns true at
  // once unless more bytes are written.
  if (!open_ || fault_ || !undrained_) return true;
  undrained_ = false;
  ++drains_;
  // A held line: the waits never drain one (they discard its queue first);
  // if they did, the drain would sleep until it is let go.
  while (!held_.empty() && !events_.empty()) RunNextEvent();
  if (!held_.empty()) {
    ++foreverDrains_;
    now_ += std::chrono::hours(24);
    return true;
  }
  // A negative allowance counts as zero.
  const TimePoint deadline = now_ + std::max(allowance, Duration::zero());
  // The drain ends when the last byte's stop bit has passed plus the adapter's latency.
  const TimePoint out = lineFree_ + latency_;
  if (!deviceHold_ && out <= deadline) {
    AdvanceTo(out);
    return true;
  }
  SleepUntil(deadline, wakeFd_);
  ++failedDrains_;
  return false;
}

void UartDouble::Reply(std::string_view bytes, Duration delay) {
  TimePoint start = std::max(now_ + delay, peerFree_);
  for (const char c : bytes) {
    const TimePoint end = start + byteTime_;
    // With character time T and a free line, two bytes sent with delay d become readable at
    // now+d+T+latency and now+d+2T+latency. They are dropped if the port is closed or faulted by
    // then.
    At(end + latency_, [this, c] {
      if (open_ && !fault_) input_.push_back(static_cast<std::uint8_t>(c));
    });
    start = end;
  }
  peerFree_ = start;
}

// Events with equal times keep their insertion order, since the multimap inserts at the end of the
// equal range.
void UartDouble::At(TimePoint at, std::function<void()> action) { events_.emplace(at, std::move(action)); }

std::string UartDouble::Written() const {
  std::string s;
  s.reserve(line_.size());
  for (const LineByte& b : line_) s.push_back(static_cast<char>(b.value));
  return s + held_;
}

std::vector<UartDouble::Duration> UartDouble::Gaps() const {
  std::vector<Duration> gaps;
  // Bytes sent back to back give a gap of zero, while a throttle or transmit delay shows as a
  // positive gap.
  for (std::size_t i = 1; i < line_.size(); ++i) gaps.push_back(line_[i].start - line_[i - 1].end);
  return gaps;
}

// ---------------------------------------------------------------------------

UartCentral::UartCentral(UartDouble& line, Options options) : line_(line), options_(std::move(options)) {
  // The lambda captures this and replaces any earlier peer, so the central must outlive the line's
  // pending events.
  line_.SetPeer([this](std::uint8_t b) { OnByte(b); });
}

void UartCentral::OnByte(std::uint8_t b) {
  if (options_.silent) return;
  switch (state_) {
    case State::Wake: {
      recent_.push_back(static_cast<char>(b));
      // recent_ keeps a sliding window of the last wake.size() bytes, so the wake string is found
      // anywhere in the byte stream.
      const std::string wake = std::string("\xF0\xFF", 2) + options_.idConstantB;
      if (recent_.size() > wake.size()) recent_.erase(0, recent_.size() - wake.size());
      if (recent_ == wake) {
        Reply("DCU");
        recent_.clear();
        state_ = State::Exchange;
      }
      return;
    }
    case State::Exchange:
      recent_.push_back(static_cast<char>(b));
      // After any three bytes it sends a six-byte answer built from id and challenge.
      if (recent_.size() == 3) {
        const char reply[] = {static_cast<char>(options_.id), static_cast<char>(options_.id), 41, 0, 0,
                              static_cast<char>(options_.challenge)};
        Reply(std::string_view(reply, sizeof reply));
        recent_.clear();
        state_ = State::Answer;
      }
      return;
    case State::Answer:
      Reply("\xC0");
      state_ = State::Command;
      return;
    case State::Command:
      if (b == 0x60) {
        ++endBytes_;
        Reply("\x60");
        return;
      }
      // A byte in 0xA0 to 0xBF opens a short table and one in 0x40 to 0x7F a long one; the end
      // byte is handled before this test. Other bytes are ignored without an answer.
      if ((b & 0xE0) == 0xA0 || (b & 0xC0) == 0x40) {
        long_ = (b & 0xC0) == 0x40;
        table_ = {b, {}};
        Reply(std::string(1, static_cast<char>(b)));
        state_ = State::Header;
      }
      return;
    case State::Header:
      // The checksum sums the header, the long count, and the data, and is compared modulo 256.
      sum_ = b;
      if (long_) {
        state_ = State::LongCount;
        return;
      }
      // A short block's length is the header's low nibble. For example, 0x05 gives 5 data bytes,
      // and 0 goes straight to the checksum.
      count_ = left_ = b & 15u;
      state_ = left_ ? State::Data : State::Checksum;
      return;
    case State::LongCount:
      sum_ += b;
      count_ = left_ = b;
      state_ = left_ ? State::Data : State::Checksum;
      return;
    case State::Data:
      sum_ += b;
      table_.data.push_back(b);
      if (--left_ == 0) state_ = State::Checksum;
      return;
    case State::Checksum: {
      const bool good = (sum_ & 0xFF) == b;
      // A bad block's data is removed and the state returns to Header, ready for the block to be
      // sent again.
      if (!good) table_.data.resize(table_.data.size() - count_);
      Reply(good ? "\xC0" : "\xE0");
      // A full block (15 short, 255 long) expects another block. For example, 20 bytes arrive as
      // 15 and then 5, and the table is stored after the second block.
      const bool last = good && count_ < (long_ ? 255u : 15u);
      if (last) tables_.push_back(std::move(table_));
      state_ = last ? State::Command : State::Header;
      return;
    }
  }
}

}  // namespace vendolar::testing
