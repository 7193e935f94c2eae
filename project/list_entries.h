#pragma once
// The entries of the project lists: clearing one, and finding a free one.
#include <cstddef>

#include "platform/texts.h"
#include "platform/ui_services.h"
#include "project/code_tables.h"
#include "project/project.h"
#include "project/records.h"

namespace vendolar {

// ---- Clear routines ----------------------------------------------------------
// Each resets the fields the list's reset rule names and keeps the others.
// An index past the list changes nothing.
void ClearOutput(Project& project, std::size_t index);
void ClearInterface(Project& project, std::size_t index);
void ClearTransparent(Project& project, std::size_t index);
void ClearTimedFunction(Project& project, std::size_t index);
void ClearFan(Project& project, std::size_t index);
void ClearMotor(Project& project, std::size_t index);
void ClearLocalMood(Project& project, std::size_t index);
void ClearTimedLocalMood(Project& project, std::size_t index);
void ClearGeneralMood(Project& project, std::size_t index);
void ClearSensor(Project& project, std::size_t index);
void ClearAudioZone(Project& project, std::size_t index);
void ClearCondition(Project& project, std::size_t index);
void ClearMessage(Project& project, std::size_t index);
void ClearOutputModule(Project& project, std::size_t index);

// An input with no name, labels or functions.
void ResetInput(InputRec& input);
// The short-press function of an input is dropped; its flag bits stay.
void DropShortPress(InputRec& input);

// Clears one entry of the list that the function type names; a type with no
// list shows "ERROR: Can not remove item!" and changes nothing.
void RemoveItem(Project& project, UiServices& ui, int functionType, std::size_t index);

// ---- Free entries ------------------------------------------------------------

// What FindFreeItem does when a list is full (or the type has none).
enum class WhenFull { ShowMessage, Quiet };

// First free entry (from 0) of the list of the function type, or -1. When
// nothing is free (or the type has no list) and `whenFull` asks for it, the
// "No More ... Available!" box is shown.
int FindFreeItem(const Project& project, const CodeTables& codes, const Texts& texts, int functionType,
                 WhenFull whenFull = WhenFull::ShowMessage);

}  // namespace vendolar
