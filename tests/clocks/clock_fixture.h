#pragma once
// A fresh clock document, project and code tables, a scripted user, texts
// that name their own id (English where the clock code shows them) and a
// clock fixed at Thursday 17 December 2026 12:00 (Monday of that week: 14
// December). Clock files are built here from the documented byte layout.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "clocks/clock_dates.h"
#include "clocks/clock_doc.h"
#include "clocks/week_layout.h"
#include "platform/system.h"
#include "platform/texts.h"
#include "project/code_tables.h"
#include "project/levels.h"
#include "project/project.h"
#include "support/fake_ui.h"
#include "support/id_table.h"
#include "support/temp_dir.h"

namespace vendolar::testing {

class FixedClock : public Clock {
 public:
  explicit FixedClock(std::chrono::local_seconds now) : now_(now) {}
  std::chrono::local_seconds Now() const override { return now_; }
  std::chrono::steady_clock::time_point Monotonic() const override { return {}; }
  void Set(std::chrono::local_seconds now) { now_ = now; }

 private:
  std::chrono::local_seconds now_;
};

inline std::chrono::local_seconds At(int y, unsigned m, unsigned d, int hour = 0, int minute = 0) {
  using namespace std::chrono;
  return local_days{year{y} / month{m} / day{d}} + hours{hour} + minutes{minute};
}

inline LocalMinutes AtMinutes(int y, unsigned m, unsigned d, int hour = 0, int minute = 0) {
  return std::chrono::floor<std::chrono::minutes>(At(y, m, d, hour, minute));
}

// A line of function type 1 (relay) at level 255 unless changed.
inline ClockLine Line(int day, int month, int year2, int hour, int minute, int table = 0, int unit = 0,
                      int count = 0, int type = 1, int level = 255, int number = 0) {
  ClockLine l;
  l.Day = static_cast<std::uint8_t>(day);
  l.Month = static_cast<std::uint8_t>(month);
  l.Year = static_cast<std::uint8_t>(year2);
  l.Hour = static_cast<std::uint8_t>(hour);
  l.Minute = static_cast<std::uint8_t>(minute);
  l.Table = static_cast<std::uint8_t>(table);
  l.RepeatUnit = static_cast<std::uint8_t>(unit);
  l.RepeatCount = static_cast<std::uint8_t>(count);
  l.FunctionType = static_cast<std::uint8_t>(type);
  l.FunctionNumber = static_cast<std::uint8_t>(number);
  l.Level = static_cast<std::uint8_t>(level);
  return l;
}

// The clock file's bytes as documented: "DCU", version, system type, then
// per line Minute, Hour, Day, Month, Year, Table, RepeatUnit, RepeatCount,
// FunctionType, FunctionNumber, Level, NextInTable, TableHead, then "DCU".
inline std::vector<std::uint8_t> ClkFile(std::uint8_t version, std::uint8_t systemType,
                                         const std::vector<std::array<std::uint8_t, 13>>& lines) {
  std::vector<std::uint8_t> out{'D', 'C', 'U', version, systemType};
  for (std::size_t i = 0; i < 100; ++i) {
    std::array<std::uint8_t, 13> rec{};
    if (i < lines.size()) rec = lines[i];
    out.insert(out.end(), rec.begin(), rec.end());
  }
  out.insert(out.end(), {'D', 'C', 'U'});
  return out;
}

inline void WriteBytes(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline MapStringTable ClockTestTable() {
  MapStringTable t = IdNamingTable();
  const std::pair<int, const char*> english[] = {
      {401, "Uncoupled"}, {402, "On"}, {403, "Off"}, {404, "On"}, {405, "Off"},
      {957, "File is from an earlier Galdrin version and will be converted!"},
      {958, "(The file will no longer be usable by earlier Galdrin version!)"},
  };
  for (auto [id, text] : english) t.Set(id, text);
  return t;
}

class ClockTest : public ::testing::Test {
 protected:
  ClockTest() : table(ClockTestTable()), texts(table, project->SystemSettings.LanguageOffset, ui) {
    project->EmptyName.Assign("");
    InitLevelTable(*project);
    project->SystemSettings.WorkdayFlags = {1, 1, 1, 1, 1, 0, 0};
    project->MaxClockLines = 100;
    const char* units[] = {"Once", "Minut(s)", "Hour(s)", "Day(s)", "Week(s)", "Month(s)", "Workday(s)",
                           "Weekendday(s)"};
    for (int u = 0; u < 8; ++u) {
      std::string name = units[u];
      name.resize(50, ' ');
      codes.RepeatUnitName[static_cast<std::size_t>(u)] = name;
    }
    InitWeekLayout(doc, layout, clock);
  }

  ClockLine& L(int i) { return doc.ClockLines[static_cast<std::size_t>(i)]; }
  void Redraw() { RedrawWeek(doc, layout, *project, clock); }

  // Visible repeat markers of line i, in marker order.
  std::vector<const Marker*> RepeatMarkersOf(int i) const {
    std::vector<const Marker*> out;
    for (const Marker& m : layout.KlokR)
      if (m.Visible && m.ClkIndex == -2 - i) out.push_back(&m);
    return out;
  }
  int VisibleRepeatMarkers() const {
    int n = 0;
    for (const Marker& m : layout.KlokR) n += m.Visible ? 1 : 0;
    return n;
  }

  FixedClock clock{At(2026, 12, 17, 12, 0)};
  std::unique_ptr<Project> project = std::make_unique<Project>();
  CodeTables codes;
  ClockDoc doc;
  WeekLayout layout;
  MapStringTable table;
  FakeUi ui;
  Texts texts;
};

}  // namespace vendolar::testing
