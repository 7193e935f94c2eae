// The modem paths of the connection, against a scripted modem at the far
// end of the port double (in its virtual time).
#include <gtest/gtest.h>

#include <string>

#include "link/connect.h"
#include "link/link_constants.h"
#include "link/waits.h"
#include "project/project.h"
#include "sim/modem_peer.h"
#include "sim_fixture.h"
#include "support/uart_double.h"

namespace vendolar {
namespace {

class ModemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    project_.SystemSettings.Baudrate = 9600;
    project_.ModemSettings.ModemInit.Assign("  AT&F\rATS0=1  ");
    project_.ModemSettings.PhoneNumber.Assign(" 0123\n456 ");
    waits_.SetTimeScale(0.02);
  }
  LinkResult Connect(bool modem) { return ConnectCentral(session_, project_, 2, modem); }

  Project project_;
  testing::UartDouble port_;
  RecordingObserver observer_;
  PollWaits waits_{port_, &observer_, &port_};
  LinkConstants constants_ = DefaultLinkConstants();
  LinkSession session_{port_, waits_, observer_, constants_};
  sim::ModemPeer modem_{port_, std::string(constants_.A())};
};

TEST_F(ModemTest, NoCarrierAfterDialling) {
  modem_.answerDial = false;
  EXPECT_EQ(Connect(true), LinkResult::NoCarrier);
  // Control characters of the project's texts never reach the modem.
  EXPECT_EQ(modem_.commands, (std::vector<std::string>{"AT&FATS0=1", "ATDT0123456"}));
  EXPECT_EQ(port_.Settings(), "9600,n,8,1");
  // The texts are stored back trimmed, left-aligned.
  EXPECT_EQ(project_.ModemSettings.PhoneNumber.View().substr(0, 10), "0123\n456  ");
  const std::vector<ProgressLabel> labels = observer_.Labels();
  EXPECT_EQ(labels.back(), ProgressLabel::ModemCarrierWait);
}

// DEL and every control character are taken out of the modem texts, the
// printable characters (Windows-1252 letters too) kept in their order.
TEST_F(ModemTest, DeleteAndControlCharactersNeverReachTheModem) {
  modem_.answerDial = false;
  project_.ModemSettings.ModemInit.Assign(std::string("AT\x7F" "Z\x1B" "0\t\x01\x1F\xE9", 10));
  project_.ModemSettings.PhoneNumber.Assign(std::string("0\x7F" "1\x00" "2\x08" "3\x7F", 8));
  EXPECT_EQ(Connect(true), LinkResult::NoCarrier);
  EXPECT_EQ(modem_.commands, (std::vector<std::string>{"ATZ0\xE9", "ATDT0123"}));
}

TEST_F(ModemTest, NoCarrierAfterTheCallBackRequest) {
  project_.ModemSettings.CallBack.Assign("yes");
  port_.SetPeer(nullptr);  // a modem that never calls back
  port_.SetCarrier(true);
  port_.SetPeer([&](std::uint8_t b) {
    if (b == '\r') port_.SetCarrier(false);
  });
  EXPECT_EQ(Connect(true), LinkResult::NoCarrier);
  EXPECT_EQ(port_.Written(), std::string(constants_.A()) + "\r");
}

TEST_F(ModemTest, CarrierPresentSkipsDiallingButSendsTheCallBackRequest) {
  project_.ModemSettings.CallBack.Assign("  555 ");
  port_.SetCarrier(true);
  EXPECT_EQ(Connect(true), LinkResult::NoAnswer);  // nobody behind the modem
  EXPECT_TRUE(modem_.commands.empty());
  EXPECT_EQ(modem_.callBacks, 3);  // once per try
  // The call-back text itself never goes out.
  EXPECT_EQ(port_.Written().find("555"), std::string::npos);
  const std::string written = port_.Written();
  EXPECT_EQ(written.substr(0, 9), std::string(constants_.A()) + "\r");
  EXPECT_EQ(written.substr(9, 2), std::string("\xF0\x00", 2));
}

TEST_F(ModemTest, WithoutTheModemBoxNothingGoesToTheModem) {
  project_.ModemSettings.CallBack.Assign("555");
  EXPECT_EQ(Connect(false), LinkResult::NoAnswer);
  EXPECT_TRUE(modem_.commands.empty());
  EXPECT_EQ(modem_.callBacks, 0);
  EXPECT_EQ(port_.Written().substr(0, 2), std::string("\xF0\x00", 2));
  EXPECT_EQ(port_.OpenCount(), 4);  // opened for each try and for the fourth pass
}

TEST_F(ModemTest, DiallingThenTheCentralUnitAnswers) {
  // After the carrier, a central unit behind the modem: it answers the
  // wake-up in full.
  const std::string a(constants_.A());
  const std::string b(constants_.B());
  std::string seen;
  port_.SetPeer([&](std::uint8_t byte) {
    seen.push_back(static_cast<char>(byte));
    if (seen.find("ATDT") != std::string::npos && !port_.CarrierDetect()) port_.SetCarrier(true);
    if (seen.size() >= 10 + b.size() && seen.substr(seen.size() - 10) == std::string("\xF0\xFF", 2) + b) {
      const std::uint8_t challenge = 0x11;
      port_.PushInput(std::string("DCU") + std::string("\x88\x88\x29\x00\x00", 5) + static_cast<char>(challenge));
    }
    if (byte == ChallengeAnswer(0x11, constants_.HandshakeMask) &&
        seen.size() > 3 && static_cast<std::uint8_t>(seen[seen.size() - 2]) == 41)
      port_.PushInput("\xC0");
  });
  EXPECT_EQ(Connect(true), LinkResult::Ok);
  EXPECT_EQ(observer_.beeps, 1);
}

TEST_F(ModemTest, PortThatWillNotOpen) {
  port_.SetRefuseOpen(true);
  EXPECT_EQ(Connect(true), LinkResult::StoppedByUser);
  EXPECT_EQ(observer_.refused, 1);
  EXPECT_TRUE(port_.Written().empty());
}

}  // namespace
}  // namespace vendolar
