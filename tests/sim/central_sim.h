#pragma once
// A simulated central unit on a pseudo-terminal, for the link's tests and
// for trying the transfer window by hand; it also holds the on-line test
// dialogue (frames 02 LEN body checksum), answering SET and GET and sending
// key and sensor frames on demand. It reads every frame with its own
// code, checks checksums, order and time limits (what it finds wrong goes
// into Violations()), stores the tables it receives, answers as the central
// unit does, paces its bytes at the baud rate when asked, traces every byte
// both ways, and has a knob for every failure the link must survive.
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vendolar::sim {

inline constexpr int kTableCount = 22;
inline constexpr std::size_t kTableLimit = 20001;

struct Knobs {
  // The handshake constants (the same settings the program reads).
  std::string idConstantA;
  std::string idConstantB;
  std::uint8_t handshakeMask = 0;

  // Wake-up and identification.
  bool silent = false;               // never answers a wake-up
  int wrongReplyTimes = 0;           // the first N wake-ups get `wrongReply`
  std::string wrongReply = "DCV";
  std::uint8_t systemType = 0;       // gives the identification pair
  std::optional<std::uint8_t> idByte;  // another identification byte
  std::uint8_t version = 41;
  std::uint8_t version2 = 0;
  std::uint8_t spare = 0;
  std::optional<std::uint8_t> challenge;   // fixed challenge (else varies)
  std::optional<std::uint8_t> finalByte;   // final byte instead of C0/E0

  // Table commands.
  int echoMissing = 0;  // the first N table commands are not echoed
  int echoWrong = 0;    // the first N are echoed wrongly
  int echoLate = 0;     // the first N are echoed after `echoLateMs`
  int echoLateMs = 0;
  // The late echo and the slow acceptance (slowAck*) wait for ReleaseLate()
  // instead of their time: a test releases them once the PC's wait for them
  // has run out, whatever the machine's speed.
  bool lateOnRelease = false;

  // Blocks the PC sends (index counted from 0 within a table).
  int refuseBlock = -1;                   // this block is refused ...
  int refuseTimes = 0;                    // ... this many times
  bool refuseSilently = false;            // by not answering instead of E0
  std::optional<std::uint8_t> lateAnswer;  // after the last refusal, this byte ...
  int lateAnswerDelayMs = 0;              // ... after this pause
  int slowAckBlock = -1;                  // this block's acceptance comes ...
  int slowAckDelayMs = 0;                 // ... after this pause (once)
  bool closingBlockSilent = false;        // no answer to the closing empty block
  std::optional<std::uint8_t> closingBlockAck;  // another answer to it

  // Long blocks (the touch screens' images).
  int refuseImage = -1;    // this image (counted from 0 over the simulator's
                           // life) has its first block refused every time

  // Blocks the simulator sends.
  int badChecksumBlock = -1;  // this block goes with a wrong checksum
  bool oversize = false;      // sends more than 20,001 bytes
  int silentAfterBytes = -1;  // stops sending after this many data bytes

  // The end byte.
  bool endSilent = false;
  std::optional<std::uint8_t> endReply;

  // Pacing: bytes take 10 bit times each way (0: no pacing).
  int baud = 0;

  // The on-line test dialogue (frames 02 LEN body checksum), for the
  // replies and the frames sent on demand.
  std::vector<std::uint8_t> testGarbage;     // sent before each frame
  int testBadChecksums = 0;                  // the next N frames go with a wrong checksum
  int testSplitPauseMs = 0;                  // each frame stops after 3 bytes this long ...
  bool testSplitHold = false;                // ... or until ReleaseSplit()
  std::optional<std::uint8_t> testCommand;   // the replies carry this command instead
  bool testSilent = false;                   // test frames get no answer
};

// A test frame the simulator received whole, with its checksum right.
struct TestFrame {
  std::vector<std::uint8_t> bytes;  // the whole frame, 02 to checksum
};

struct TraceByte {
  bool fromPc;
  std::uint8_t byte;
};

class CentralSim {
 public:
  explicit CentralSim(Knobs knobs);
  ~CentralSim();
  CentralSim(const CentralSim&) = delete;
  CentralSim& operator=(const CentralSim&) = delete;

  // Opens the pseudo-terminal and starts answering. False when no
  // pseudo-terminal could be opened.
  bool Start();
  void Stop();
  // The device the program opens.
  const std::string& Path() const { return path_; }

  void SetKnobs(const Knobs& knobs);
  // A table as stored (what a send left, or what a receive will send).
  std::vector<std::uint8_t> Table(int number) const;
  void SetTable(int number, std::vector<std::uint8_t> bytes);
  // How often a table was completely received.
  int TablesReceived(int number) const;
  // How often table `number` went whole to the PC (its last block accepted).
  int TablesGiven(int number) const;
  // The image a touch screen (interface index 0..31, from the long-block
  // command) last received whole, and how often it received one.
  std::vector<std::uint8_t> Image(int touchScreen) const;
  int ImagesReceived(int touchScreen) const;
  // Every table and image received whole, in order: a memory table as its
  // number, an image as 100 + the touch screen's index.
  std::vector<int> Received() const;
  std::vector<TraceByte> Trace() const;
  std::vector<std::uint8_t> BytesFromPc() const;
  void ClearTrace();
  std::vector<std::string> Violations() const;
  int WakeUps() const { return wakeUps_.load(); }
  int Connections() const { return connections_.load(); }
  int BlocksSeen() const { return blocksSeen_.load(); }
  int EndBytes() const { return endBytes_.load(); }

  // The on-line test dialogue. A SET stores its value in the state map and
  // is answered 02 03 00 05; a GET is answered 02 06 08 type number value
  // from the map (0 for a function never set).
  void SetState(std::uint8_t type, std::uint8_t number, std::uint8_t value);
  std::uint8_t State(std::uint8_t type, std::uint8_t number) const;
  std::vector<TestFrame> TestFrames() const;
  // Frames on demand, with the test knobs applied: a key press on an
  // interface, a sensor value, any body. They are queued and go out from
  // the simulator's thread, in order, between two exchanges.
  void SendKey(std::uint8_t interface, std::uint8_t key, std::uint8_t state);
  void SendSensor(std::uint8_t kind, std::uint8_t sensor, std::uint8_t raw);
  void SendTestFrame(std::vector<std::uint8_t> body);
  // Lets a frame held by testSplitHold go on (or the next one through).
  void ReleaseSplit();

  // Where the simulator stands, for a test that plays the PC's time-outs
  // by events: `waiting` when it sits reading the next byte from the PC or
  // holds a late answer (then `holding` too) and so sends nothing of its
  // own; the bytes it has read from the PC and written to it so far.
  struct LineState {
    bool waiting = false;
    bool holding = false;
    long fromPc = 0;
    long toPc = 0;
  };
  LineState Line() const;
  // Lets a late answer held by lateOnRelease go out.
  void ReleaseLate();

 private:
  struct Stopping {};
  struct FrameTimeout {};
  struct Kicked {};  // frames on demand are waiting

  void Run();
  std::uint8_t ReadByte(int timeoutMs);  // -1: no limit; throws FrameTimeout
  void WriteByte(std::uint8_t b);
  void WriteBytes(const std::vector<std::uint8_t>& bytes);
  void Pause(int ms);
  void LatePause(int ms);
  void SetWaiting(bool waiting, bool holding = false);
  void Violation(std::string what);
  Knobs K() const;

  void WakeUp(bool first);
  void Handshake();
  void TakeTable(std::uint8_t command);
  void TakeShortBlocks(std::uint8_t command);
  void TakeLongBlocks(int touchScreen);
  void CheckOrder(std::uint8_t command);
  void GiveTable(std::uint8_t command);
  bool EchoCommand(std::uint8_t command);
  void TakeTestFrame();
  void WriteTestFrame(std::vector<std::uint8_t> body, bool reply);
  void SendPendingFrames();

  mutable std::mutex mu_;
  Knobs knobs_;
  std::array<std::vector<std::uint8_t>, kTableCount> tables_{};
  std::array<int, kTableCount> received_{};
  std::array<int, kTableCount> given_{};
  std::vector<std::vector<std::uint8_t>> longImages_;
  std::map<int, std::vector<std::uint8_t>> screenImages_;
  std::map<int, int> screenReceived_;
  std::vector<int> receivedOrder_;
  std::vector<TraceByte> trace_;
  std::vector<std::string> violations_;
  std::map<std::pair<std::uint8_t, std::uint8_t>, std::uint8_t> states_;
  std::vector<TestFrame> testFrames_;
  std::deque<std::vector<std::uint8_t>> pendingFrames_;

  int master_ = -1;
  int slave_ = -1;
  int stopFd_ = -1;
  int releaseFd_ = -1;
  int kickFd_ = -1;
  int lateFd_ = -1;
  LineState line_;  // under mu_
  std::string path_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> wakeUps_{0};
  std::atomic<int> connections_{0};
  std::atomic<int> blocksSeen_{0};
  std::atomic<int> endBytes_{0};

  // Simulator-thread state.
  bool sawA_ = false;
  bool connected_ = false;
  int commandsSeen_ = 0;
  // The order of one connection's transfer: memory tables in ascending
  // order, then the images, then the clock table.
  int lastTable_ = -1;
  bool sawImage_ = false;
  bool sawClock_ = false;
  int imagesSeen_ = 0;
  int replies_ = 0;
  unsigned seed_ = 12345;
  std::int64_t inFreeNs_ = 0;
  std::int64_t outFreeNs_ = 0;
};

// The identification byte of a system type, as the central unit has it.
std::uint8_t SimIdByte(std::uint8_t systemType);

}  // namespace vendolar::sim
