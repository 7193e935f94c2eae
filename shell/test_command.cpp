/*
 * Sends the selected clock line's function to the central unit through the test control, opening
 * and closing the port around that one command.
 */
#include "shell/test_command.h"

#include "platform/ui_services.h"
#include "project/function_types.h"
#include "project/levels.h"
#include "testcontrol/duvantor.h"

namespace vendolar {

std::int16_t TestLevel(const Project& project, const ClockLine& line) {
  // Only dimmer lines are converted; the level of every other function type goes out unchanged.
  if (line.FunctionType == kTypeDimmer) return LevelToPercent(project, line.Level);
  return line.Level;
}

TestCommandResult TestClockLine(Duvantor& control, const ClockLine* line, const Project& project,
                                std::int16_t port, std::int32_t baudrate, UiServices& ui) {
  // The port is closed again however the command ends.
  struct Close {
    Duvantor& control;
    ~Close() { control.EndComm(); }
  } close{control};

  TestCommandResult result;
  result.init = control.InitComm(port, baudrate);
  // A nonzero InitComm leaves sent empty, so the status reads as a port not opened rather than a
  // failed send.
  if (result.init != 0) {
    ui.Beep();
    return result;
  }
  if (line)
    result.sent = control.SetFunction(line->FunctionType, line->FunctionNumber, TestLevel(project, *line));
  return result;
}

TestCommandResult TestSelectedClock(const AppState& state, Duvantor& control, UiServices& ui) {
  const int selected = state.clocks.SelectedClock;
  const ClockLine* line = nullptr;
  // SelectedClock is 1-based, so 3 picks ClockLines[2]; 0 or a value past kClockLineCount leaves
  // line null, and the port is then opened and closed with nothing sent.
  if (selected >= 1 && selected <= static_cast<int>(kClockLineCount))
    line = &state.clocks.ClockLines[static_cast<std::size_t>(selected - 1)];
  return TestClockLine(control, line, state.project, state.shell.ComPort,
                       state.project.SystemSettings.Baudrate, ui);
}

}  // namespace vendolar
