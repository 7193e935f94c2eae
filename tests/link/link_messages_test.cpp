// The link's message when the port cannot be opened.
#include <gtest/gtest.h>

#include <cstdint>

#include "link/link_messages.h"
#include "platform/texts.h"
#include "support/fake_ui.h"
#include "support/id_table.h"

namespace vendolar {
namespace {

TEST(LinkMessages, SelectOtherPortWithAndWithoutTheSystemsReason) {
  MapStringTable table = testing::IdNamingTable();
  // The message text is looked up in this table, so the text set here is what each box must show.
  table.Set(909, "Select other communication port");
  const std::int32_t offset = 0;
  testing::FakeUi ui;
  const Texts texts(table, offset, ui);
  MsgSelectOtherPort(texts);
  // The system's reason follows the table text on a line of its own, as the second box's expected
  // text shows.
  MsgSelectOtherPort(texts, "/dev/ttyUSB9: No such file or directory");
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].text, "Select other communication port");
  EXPECT_EQ(ui.boxes[1].text, "Select other communication port\n/dev/ttyUSB9: No such file or directory");
  // Both boxes have the same buttons, icon and title, with or without a reason.
  for (const auto& box : ui.boxes) {
    EXPECT_EQ(box.buttons, MsgButtons::Ok);
    EXPECT_EQ(box.icon, MsgIcon::Critical);
    EXPECT_EQ(box.title, kDuvantorTitle);
  }
}

}  // namespace
}  // namespace vendolar
