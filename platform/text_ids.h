#pragma once
// Base ids of the program's own texts (beyond the string table's original
// ones), translated in all eight language blocks.
namespace vendolar {

// "The file could not be saved:"; the file and the system's reason follow
// on lines of their own.
inline constexpr int kTextFileNotSaved = 2100;

}  // namespace vendolar
