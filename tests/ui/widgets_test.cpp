// Item-list adapters and the value-box widget on real Qt widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "texts/pick_lists.h"
#include "texts/texts_fixture.h"
#include "ui/qt_language.h"
#include "ui/qt_item_list.h"
#include "ui/value_box_widget.h"

namespace vendolar {
namespace {

// Creates one QApplication before the first test and destroys it after the last, because every
// widget built in these tests needs a live application object.
class QtApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // QApplication keeps the argc and argv it is given for its whole life, so they are statics
    // that outlive app_.
    static int argc = 1;
    static char name[] = "test_ui_widgets";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  // Resetting here ends the application when gtest tears down its environments, not later during
  // static destruction.
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};

// Registering during static initialisation makes gtest run SetUp before any test; gtest takes
// ownership of the environment, and the constant exists only for this side effect.
[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

using testing::EnglishState;

// ---- Item lists ---------------------------------------------------------------

TEST(QtItemLists, AFilledComboBoxHasNoSelectionAndRaisesNoClick) {
  EnglishState s;
  QComboBox combo;
  int clicks = 0;
  QtComboItemList list(&combo, [&] { ++clicks; });
  QSignalSpy changed(&combo, &QComboBox::currentIndexChanged);
  // The spy checks that filling emits no raw currentIndexChanged either, not just that the wrapped
  // click callback stays silent.
  FillFunctionTypeLists(s.state.codes, s.texts, kClockEditorContext, &list);
  EXPECT_EQ(combo.count(), 16);
  EXPECT_EQ(combo.currentIndex(), -1);
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(combo.itemText(0), "Relays");
  EXPECT_EQ(combo.itemData(10).toInt(), 65);
  // With 16 entries, NewIndex reports 15, the last position.
  EXPECT_EQ(list.NewIndex(), 15);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(changed.count(), 0);

  // Refilling after a selection leaves none either.
  list.SetListIndex(3);
  // SetListIndex(3) raised one click; refilling then clears the selection without raising a second
  // one.
  FillFunctionTypeLists(s.state.codes, s.texts, kClockEditorContext, &list);
  EXPECT_EQ(combo.currentIndex(), -1);
  EXPECT_EQ(clicks, 1);
}

// The data 600 sits at indices 2 and 4, so the click fires at each match, giving {2, 4}, and the
// last match, 4, is returned; no match returns -1 and leaves index and clicks alone.
TEST(QtItemLists, SelectByItemDataRaisesTheClickOncePerMatch) {
  QComboBox combo;
  std::vector<int> seen;
  QtComboItemList list(&combo, [&] { seen.push_back(combo.currentIndex()); });
  for (int data : {-1, 257, 600, 9, 600, 65}) list.AddItem("entry " + std::to_string(data), data);
  EXPECT_EQ(SelectByItemData(list, 600), 4);
  EXPECT_EQ(seen, (std::vector<int>{2, 4}));
  EXPECT_EQ(combo.currentIndex(), 4);
  seen.clear();
  EXPECT_EQ(SelectByItemData(list, 1234), -1);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(combo.currentIndex(), 4);
  // In group form, 24 selects index 5 even though no entry holds 24 as plain data.
  EXPECT_EQ(SelectByItemData(list, 24, std::nullopt, SubFunctions::AsGroup), 5);
  EXPECT_EQ(seen, std::vector<int>{5});
}

// A keyboard step on the combo and a mouse click on a list row each count as the user's choice and
// raise exactly one click.
TEST(QtItemLists, AUsersChoiceRaisesTheClick) {
  QComboBox combo;
  int clicks = 0;
  QtComboItemList list(&combo, [&] { ++clicks; });
  list.AddItem("a", 1);
  list.AddItem("b", 2);
  combo.show();
  QTest::keyClick(&combo, Qt::Key_Down);
  EXPECT_EQ(clicks, 1);
  EXPECT_NE(list.ListIndex(), -1);

  QListWidget box;
  int boxClicks = 0;
  QtListItemList boxList(&box, [&] { ++boxClicks; });
  boxList.AddItem("first", 10);
  boxList.AddItem("second", 20);
  box.show();
  // The click point comes from the laid-out view, so the window must be on screen first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  EXPECT_EQ(boxList.ListIndex(), -1);
  QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, box.visualItemRect(box.item(1)).center());
  EXPECT_EQ(boxClicks, 1);
  EXPECT_EQ(boxList.ListIndex(), 1);
  EXPECT_EQ(boxList.ItemData(boxList.ListIndex()), 20);
}

TEST(QtItemLists, ListBoxFilledFromTheProject) {
  EnglishState s;
  auto& relays = s.Module(1, 111, 0);
  EnglishState::Channel(relays, 0, "Hall", 0, 2);
  EnglishState::Channel(relays, 4, "Kitchen", 0, 2);
  QListWidget box;
  int clicks = 0;
  QtListItemList list(&box, [&] { ++clicks; });
  // Two channels give three rows: a leading row with data -1, then one row per channel in channel
  // order.
  FillFunctionList(s.state.project, s.state.codes, s.texts, list, 1, 0, false, false, 1, ExtraEntry::None);
  EXPECT_EQ(box.count(), 3);
  EXPECT_EQ(box.item(2)->text(), "Kitchen");
  EXPECT_EQ(list.ItemData(0), -1);
  EXPECT_EQ(list.ItemData(2), 261);
  EXPECT_TRUE(box.selectedItems().isEmpty());
  EXPECT_EQ(SelectByItemData(list, 261), 2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(box.selectedItems().size(), 1);
  // Clearing the selection through SetListIndex(-1) raises no click, so clicks stays at 1.
  list.SetListIndex(-1);
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(clicks, 1);
}

TEST(QtItemLists, GridRowsCarryTheirCodes) {
  EnglishState s;
  auto& relays = s.Module(1, 111, 0);
  EnglishState::Channel(relays, 1, "Porch", 0, 2);
  EnglishState::Channel(relays, 2, "Hall", 0, 1);
  QTableWidget table;
  int clicks = 0;
  QtGridItemList grid(&table, [&] { ++clicks; });
  FillFunctionList(s.state.project, s.state.codes, s.texts, grid, 1, 1, true, true);
  ASSERT_EQ(table.rowCount(), 2);
  EXPECT_EQ(table.columnCount(), 4);
  EXPECT_EQ(table.item(1, 0)->text(), "REL");
  EXPECT_EQ(table.item(1, 3)->text(), "Hall");
  // ItemText joins a row's four cells with tabs.
  EXPECT_EQ(grid.ItemText(0), "REL\t» \tLight\tPorch");
  EXPECT_EQ(grid.ItemData(1), 259);
  EXPECT_EQ(grid.ListIndex(), -1);
  EXPECT_EQ(SelectByItemData(grid, 258), 0);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(grid.ListIndex(), 0);
  EXPECT_EQ(table.selectionModel()->selectedRows().size(), 1);
  // Clear empties the rows and drops the selection without raising a click.
  grid.Clear();
  EXPECT_EQ(grid.ListCount(), 0);
  EXPECT_EQ(grid.ListIndex(), -1);
  EXPECT_EQ(clicks, 1);
}

TEST(QtItemLists, FocusAloneSelectsNothing) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* edit = new QLineEdit(&window);
  auto* box = new QListWidget(&window);
  auto* table = new QTableWidget(&window);
  layout->addWidget(edit);
  layout->addWidget(box);
  layout->addWidget(table);
  int clicks = 0;
  QtListItemList boxList(box, [&] { ++clicks; });
  QtGridItemList grid(table, [&] { ++clicks; });
  for (int i = 0; i < 3; ++i) {
    boxList.AddItem("entry " + std::to_string(i), i);
    grid.AddItem("cell\t" + std::to_string(i), i);
  }
  window.show();
  // Tab only moves focus inside the active window, so activation is awaited before the key
  // presses.
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Tab);
  // These are asserts because the later checks only mean something once focus has really reached
  // each view.
  ASSERT_EQ(QApplication::focusWidget(), box);
  QTest::keyClick(box, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), table);
  EXPECT_EQ(boxList.ListIndex(), -1);
  EXPECT_EQ(grid.ListIndex(), -1);
  EXPECT_EQ(clicks, 0);
}

// ---- Value-box widget -----------------------------------------------------

class ValueBoxWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    // The "," is the decimal separator used when decimals are shown; other exists so focus can
    // leave the box.
    box = new ValueBoxWidget({s.project, s.texts, ","}, 3, &window);
    other = new QLineEdit(&window);
    layout->addWidget(box);
    layout->addWidget(other);
    window.show();
    QApplication::setActiveWindow(&window);
    // Setting focus later only sends focus events once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  // s is constructed first and destroyed last; window goes before it and takes box and other, its
  // Qt children, with it.
  EnglishState s;
  QWidget window;
  ValueBoxWidget* box = nullptr;
  QLineEdit* other = nullptr;
};

TEST_F(ValueBoxWidgetTest, ParsesWhenTheUserLeavesTheBox) {
  box->SetLimits(0, 100);
  box->SetTag(2 * 256);
  box->Parse();
  EXPECT_EQ(box->Text(), "Off");
  QSignalSpy changed(box, &ValueBoxWidget::ValueChanged);

  box->LineEdit()->setFocus();
  box->LineEdit()->selectAll();
  QTest::keyClicks(box->LineEdit(), "50");
  EXPECT_EQ(box->Text(), "50");  // nothing is read while typing
  // Moving focus away is what makes the box parse; the typed 50 becomes "50 %" with tag 639 and
  // one ValueChanged whose argument is false.
  other->setFocus();
  EXPECT_EQ(box->Text(), "50 %");
  EXPECT_EQ(box->Tag(), 639);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_FALSE(changed.at(0).at(0).toBool());

  box->LineEdit()->setFocus();
  box->LineEdit()->selectAll();
  QTest::keyClicks(box->LineEdit(), "110");
  // Return also parses; 110 lies outside 0..100 and reads as "Uncoupled" with tag 515.
  QTest::keyClick(box->LineEdit(), Qt::Key_Return);
  EXPECT_EQ(box->Text(), "Uncoupled");
  EXPECT_EQ(box->Tag(), 515);
}

TEST_F(ValueBoxWidgetTest, StepsWithItsButtonsAndArrowKeys) {
  box->SetLimits(0, 100);
  box->SetTag(2 * 256 + 127);
  box->Parse();
  EXPECT_EQ(box->Text(), "50 %");
  // Each step is 5 %: 50 → 55, then two steps down → 45, stored as 2 * 256 + 114.
  QTest::mouseClick(box->UpButton(), Qt::LeftButton);
  EXPECT_EQ(box->Text(), "55 %");
  QTest::mouseClick(box->DownButton(), Qt::LeftButton);
  QTest::mouseClick(box->DownButton(), Qt::LeftButton);
  EXPECT_EQ(box->Text(), "45 %");
  EXPECT_EQ(box->Tag(), 2 * 256 + 114);

  box->LineEdit()->setFocus();
  // The Up arrow in the line edit steps just like the up button: 45 → 50.
  QTest::keyClick(box->LineEdit(), Qt::Key_Up);
  EXPECT_EQ(box->Text(), "50 %");

  // A count box reads with 0..100 but steps within 1..100.
  box->SetValueKind(10);
  // At the lower step limit of 1, stepping down stays at 1.
  box->SetStepLimits(1, 100);
  box->SetTag(1);
  box->SetText("");
  box->Parse();
  EXPECT_EQ(box->Text(), "1");
  QTest::mouseClick(box->DownButton(), Qt::LeftButton);
  EXPECT_EQ(box->Text(), "1");
  QTest::mouseClick(box->UpButton(), Qt::LeftButton);
  EXPECT_EQ(box->Text(), "2");

  // Shown decimals take the regional separator.
  box->SetValueKind(6);
  // Input "2.5" is read with a dot and shown with the box's "," separator.
  box->SetText("2.5");
  box->Parse();
  EXPECT_EQ(box->Text(), "2,5 s");
}

}  // namespace
}  // namespace vendolar

namespace vendolar {
namespace {

// Qt's own texts and the layout direction follow the language block.
TEST(QtLanguage, StandardTextsAndDirectionFollowTheBlock) {
  // A null cancel text only requires that the result differs from the English word.
  const struct {
    std::int32_t offset;
    const char* cancel;
    Qt::LayoutDirection direction;
  } cases[] = {
      {30000, "Abbrechen", Qt::LeftToRight},
      {10000, "Annuleren", Qt::LeftToRight},
      {5000, nullptr, Qt::RightToLeft},  // Hebrew: not the English word
      {0, "Cancel", Qt::LeftToRight},
  };
  // Ending with offset 0 leaves the application English and left-to-right for the tests that
  // follow.
  for (const auto& c : cases) {
    ApplyQtLanguage(c.offset);
    // Translating in Qt's own QPlatformTheme context shows which qtbase translation
    // ApplyQtLanguage installed.
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    if (c.cancel)
      EXPECT_EQ(cancel.toStdString(), c.cancel) << c.offset;
    else
      EXPECT_NE(cancel.toStdString(), "Cancel") << c.offset;
    EXPECT_EQ(QApplication::layoutDirection(), c.direction) << c.offset;
  }
  EXPECT_EQ(QtTranslationName(60000), "qtbase_pt_BR");
  // Offset 0 gives an empty translation name.
  EXPECT_EQ(QtTranslationName(0), "");
}

}  // namespace
}  // namespace vendolar
