#pragma once
// A scripted modem at the far end of the port double: it answers AT
// commands line by line with "OK", raises the carrier when a dial command
// comes (unless told not to), and answers the call-back request by dropping
// the line and calling back. It takes each byte when its stop bit has
// passed.
#include <string>
#include <cstdint>
#include <utility>
#include <vector>

#include "support/uart_double.h"

namespace vendolar::sim {

class ModemPeer {
 public:
  ModemPeer(testing::UartDouble& port, std::string callBackRequest)
      : port_(port), callBack_(std::move(callBackRequest)) {
    port_.SetPeer([this](std::uint8_t b) { Take(static_cast<char>(b)); });
  }
  bool answerDial = true;
  std::vector<std::string> commands;  // each line, its CR and LF taken off
  int callBacks = 0;

 private:
  void Take(char c) {
    if (c != '\r') {
      if (c != '\n') line_.push_back(c);
      return;
    }
    // In data mode the line also holds what went before: the request is
    // recognised by its end.
    if (line_.size() >= callBack_.size() && line_.ends_with(callBack_)) {
      ++callBacks;
      port_.SetCarrier(false);
      port_.SetCarrier(true);
    } else if (line_.rfind("AT", 0) == 0) {
      commands.push_back(line_);
      if (line_.rfind("ATDT", 0) == 0) {
        if (answerDial) port_.SetCarrier(true);
      } else {
        port_.Reply("OK\r\n");
      }
    }
    line_.clear();
  }

  testing::UartDouble& port_;
  std::string callBack_;
  std::string line_;
};

}  // namespace vendolar::sim
