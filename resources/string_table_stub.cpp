// Placeholder until the language files are compiled in.
#include "platform/string_table.h"

namespace vendolar {
const StringTable& BuiltInStringTable() {
  static const MapStringTable table;
  return table;
}
}  // namespace vendolar
