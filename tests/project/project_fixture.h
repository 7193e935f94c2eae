#pragma once
// A fresh program state with a scripted user and a string table whose texts
// are their own ids, except the English texts the project code shows or
// stores (so names read as they do for a user).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "shell/app_state.h"
#include "platform/texts.h"
#include "support/fake_ui.h"
#include "support/id_table.h"
#include "support/temp_dir.h"

namespace vendolar::testing {

inline MapStringTable ProjectTestTable() {
  MapStringTable t = IdNamingTable();
  const std::pair<int, const char*> english[] = {
      {61, "Relay modules"},
      {62, "Dimmer modules"},
      {201, "Interface"},
      {212, "Not connected"},
      {220, "Touch panels"},
      {267, "Input 1 to 8"},
      {268, "Input 9 to 16"},
      {269, "Input 17 to 24"},
      {270, "Input 25 to 32"},
      {271, "Analog input 1 and 2"},
      {903, "Old version, use V2.32 or V2.15 for conversion"},
      {904, "No GALDRIN file!"},
      {909, "Select other communication port"},
      {910, "No More"},
      {911, "Available!"},
      {937, "Wrong version"},
      {1060, "None"},
      {1061, "Kitchen"},
      {1062, "Living"},
      {1063, "Bedroom"},
      {1064, "Garden"},
      {1066, "MOTOR interfaces"},
  };
  for (auto [id, text] : english) t.Set(id, text);
  return t;
}

class ProjectTest : public ::testing::Test {
 protected:
  ProjectTest() : table(ProjectTestTable()), texts(table, state.project.SystemSettings.LanguageOffset, ui) {
    state.project.EmptyName.Assign("");
    state.shell.AppName = "Vendolar";
    state.shell.IniBaudrate = 9600;
    state.shell.IniLanguage = 0;
    state.codes.ModuleTypeName[1] = "Remote control MASTER functions";
    state.codes.ModuleTypeName[11] = "Analog inputs";
    for (int m = 101; m <= 103; ++m) state.codes.ModuleTypeName[m] = "TAVERO OUTPUTS";
    state.codes.FunctionTypeName[11] = "Transparent function";
  }

  Project& p() { return state.project; }

  AppState state;
  MapStringTable table;
  FakeUi ui;
  Texts texts;
};

}  // namespace vendolar::testing
