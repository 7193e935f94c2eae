#pragma once
// A scripted modem on the in-memory port: it answers AT commands line by
// line with "OK", raises the carrier when a dial command comes (unless told
// not to), and answers the call-back request by dropping the line and
// calling back.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/serial_port.h"

namespace vendolar::sim {

class ModemPeer {
 public:
  ModemPeer(MemoryPort& port, std::string callBackRequest) : port_(port), callBack_(std::move(callBackRequest)) {
    port_.SetOnOutput([this](std::string_view bytes) { Take(bytes); });
  }
  bool answerDial = true;
  std::vector<std::string> commands;  // each line, its CR and LF taken off
  int callBacks = 0;

 private:
  void Take(std::string_view bytes) {
    for (char c : bytes) {
      if (c != '\r') {
        if (c != '\n') line_.push_back(c);
        continue;
      }
      // In data mode the line also holds what went before: the request
      // is recognised by its end.
      if (line_.size() >= callBack_.size() && line_.ends_with(callBack_)) {
        ++callBacks;
        port_.SetCarrier(false);
        port_.SetCarrier(true);
      } else if (line_.rfind("AT", 0) == 0) {
        commands.push_back(line_);
        if (line_.rfind("ATDT", 0) == 0) {
          if (answerDial) port_.SetCarrier(true);
        } else {
          port_.PushInput("OK\r\n");
        }
      }
      line_.clear();
    }
  }

  MemoryPort& port_;
  std::string callBack_;
  std::string line_;
};

}  // namespace vendolar::sim
