#pragma once
// The program's state for one run: the project, the shell's settings, the
// clock document and the code tables. The program has one instance; every
// test makes its own. Not copyable: the texts refer into it.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "clocks/clock_doc.h"
#include "project/code_tables.h"
#include "project/project.h"

namespace vendolar {

// [Global] values of the settings file; those the project layer reads are
// its ProjectSettings.
struct ShellSettings : ProjectSettings {
  std::int16_t ComPort = 0;
};

struct AppState {
  AppState() = default;
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  Project project;
  ShellSettings shell;
  ClockDoc clocks;
  CodeTables codes;
};

}  // namespace vendolar
