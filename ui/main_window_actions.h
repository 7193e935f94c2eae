#pragma once
// The main window's operations that the start-action dialog calls.

namespace vendolar {

class MainWindowActions {
 public:
  virtual ~MainWindowActions() = default;
  virtual void mmuFileOpenCLK_Click() = 0;  // open a clock file
  virtual void mmuComGet_Click() = 0;       // receive the clock lines from the central unit
  virtual void mmuFileNew_Click() = 0;      // a new, empty clock table
};

}  // namespace vendolar
