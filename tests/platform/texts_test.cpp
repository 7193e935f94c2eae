/*
 * Tests Texts::LoadText, which reads the text at block offset plus id from a string table. The
 * table used here has texts that are their own ids, so offset 10000 and id 995 give "10995". A
 * missing text yields an empty string and one Ok box with no icon, titled kAppTitle, whose text
 * starts "Out Of Memory! " and ends in a digit. The offset lives in a caller's variable, and a
 * change to it is seen at the next call. A sum beyond the 32-bit range counts as missing rather
 * than wrapping.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/texts.h"
#include "support/fake_ui.h"
#include "support/id_table.h"

namespace vendolar {
namespace {

using testing::FakeUi;

TEST(LoadText, ReadsTheCurrentBlockAndReportsMissingTexts) {
  const MapStringTable table = testing::IdNamingTable();
  struct Case {
    std::int32_t offset;
    std::int32_t id;
    const char* expected;  // "" = missing: one box
  } cases[] = {
      {0, 995, "995"},
      {10000, 995, "10995"},
      {5000, 60, "5060"},
      {60000, 1076, "61076"},
      {10000, 919, ""},   // the Dutch block has no 919
      {0, 919, "919"},
      {0, 2, ""},         // no such id in any block
      {70000, 995, ""},   // an offset with no block
      {0, 1077, ""},
  };
  for (const auto& c : cases) {
    FakeUi ui;
    // A named variable, not a literal, because Texts reads the caller's offset at each call, as
    // the next test relies on.
    std::int32_t offset = c.offset;
    Texts texts(table, offset, ui);
    EXPECT_EQ(texts.LoadText(c.id), c.expected) << c.offset << "+" << c.id;
    const bool missing = std::string(c.expected).empty();
    // Exactly one box per missing text, and none for a text that loads.
    ASSERT_EQ(ui.boxes.size(), missing ? 1u : 0u) << c.offset << "+" << c.id;
    if (missing) {
      const auto& box = ui.boxes[0];
      EXPECT_EQ(box.text.rfind("Out Of Memory! ", 0), 0u) << box.text;
      EXPECT_GT(box.text.size(), std::string("Out Of Memory! ").size());
      EXPECT_TRUE(box.text.back() >= '0' && box.text.back() <= '9') << "ends with the error number";
      EXPECT_EQ(box.buttons, MsgButtons::Ok);
      EXPECT_EQ(box.icon, MsgIcon::None);
      EXPECT_EQ(box.title, kAppTitle);
    }
  }
}

TEST(LoadText, FollowsAnOffsetChangeAtTheNextCallAndReportsEachCall) {
  const MapStringTable table = testing::IdNamingTable();
  FakeUi ui;
  std::int32_t offset = 0;
  Texts texts(table, offset, ui);
  EXPECT_EQ(texts.LoadText(919), "919");
  offset = 10000;
  // Each failing call shows its own box, so these two misses leave two boxes.
  EXPECT_EQ(texts.LoadText(919), "");
  EXPECT_EQ(texts.LoadText(919), "");
  EXPECT_EQ(ui.boxes.size(), 2u);
  offset = 20000;
  EXPECT_EQ(texts.LoadText(919), "20919");
}

TEST(LoadText, SumOutsideThe32BitRangeIsMissingNotWrapped) {
  // A table holding the ids the sums would wrap to.
  MapStringTable table;
  // 5000 + INT32_MAX would wrap to INT32_MIN + 4999. Placing a text at that id makes a wrapped
  // lookup return "wrapped" instead of "".
  table.Set(std::numeric_limits<std::int32_t>::min() + 4999, "wrapped");
  table.Set(std::numeric_limits<std::int32_t>::max(), "top");
  FakeUi ui;
  std::int32_t offset = 5000;
  Texts texts(table, offset, ui);
  EXPECT_EQ(texts.LoadText(std::numeric_limits<std::int32_t>::max()), "");
  EXPECT_EQ(ui.boxes.size(), 1u);
  offset = 0;
  EXPECT_EQ(texts.LoadText(std::numeric_limits<std::int32_t>::max()), "top");
}

}  // namespace
}  // namespace vendolar
