#pragma once
// The main window's test button: switches the function of the selected
// clock line on the central unit at once, through the test control.
#include <cstdint>
#include <optional>

#include "clocks/clock_doc.h"
#include "project/project.h"
#include "shell/app_state.h"

namespace vendolar {

class Duvantor;
class UiServices;

struct TestCommandResult {
  std::int16_t init = 0;              // InitComm's result
  std::optional<std::int16_t> sent;  // SetFunction's result; none when nothing was sent
};

// The level the test sends for a line: a dimmer line's level as the central
// unit's percent (the project's LevelToPercent: 255 -> 100, 3 -> 105, a
// level of the level table -> its percent); any other type's level as it is.
std::int16_t TestLevel(const Project& project, const ClockLine& line);

// Opens the test control's port (`port`, `baudrate`), sends the function of
// `line` (null: nothing is sent) and closes the port again on every path.
// A port that cannot be opened is reported by one beep.
TestCommandResult TestClockLine(Duvantor& control, const ClockLine* line, const Project& project,
                                std::int16_t port, std::int32_t baudrate, UiServices& ui);

// CmdTest_Click over the program's state: the selected clock line
// (SelectedClock, 0 for none), the port ComPort and the project's
// SystemSettings.Baudrate.
TestCommandResult TestSelectedClock(const AppState& state, Duvantor& control, UiServices& ui);

}  // namespace vendolar
