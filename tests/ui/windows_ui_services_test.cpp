// The Qt UiServices driven like a user would: message boxes answered by
// clicks and keys, file dialogs that filter case-blind, the hourglass and
// the pop-up menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <fstream>
#include <set>

#include "platform/string_table.h"
#include "platform/text_ids.h"
#include "platform/texts.h"
#include "ui/qt_ui_services.h"
#include "windows_test_support.h"

namespace vendolar {
namespace {

// ---------------------------------------------------------------------------
// Filters

TEST(FileFilter, SplitsLabelsAndPatterns) {
  // Each case is a filter string in "label|patterns|label|patterns" form and the label and pattern
  // list expected for each pair. The first case shows that the blank before each bar is dropped
  // from the label.
  struct Case {
    const char* filter;
    std::vector<std::pair<const char*, QStringList>> expected;
  };
  // The second case shows that a trailing bar adds no entry, and the third that patterns separated
  // by ";" become separate list items.
  const Case cases[] = {
      {"Galdrin bestanden (*.nbt) |*.nbt|Alle bestanden (*.*) |*.*",
       {{"Galdrin bestanden (*.nbt)", {"*.nbt"}}, {"Alle bestanden (*.*)", {"*.*"}}}},
      {"Klok bestanden (*.clk) |*.clk|", {{"Klok bestanden (*.clk)", {"*.clk"}}}},
      {"Both |*.clk;*.nbt", {{"Both", {"*.clk", "*.nbt"}}}},
      // A label without its pattern field is dropped, so is an empty filter.
      {"Lonely label", {}},
      {"", {}},
  };
  // The size is asserted before the entries are compared, so a wrong count never indexes past the
  // expected list.
  for (const Case& c : cases) {
    const std::vector<QtFileFilter> got = ParseFileFilter(c.filter);
    ASSERT_EQ(got.size(), c.expected.size()) << c.filter;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].label.toStdString(), c.expected[i].first) << c.filter;
      EXPECT_EQ(got[i].patterns, c.expected[i].second) << c.filter;
    }
  }
}

// Each case lists names the converted pattern must match and names it must not.
TEST(FileFilter, CaseBlindPatternsMatchEitherCase) {
  struct Case {
    const char* pattern;
    std::vector<const char*> match;
    std::vector<const char*> noMatch;
  };
  const Case cases[] = {
      {"*.clk", {"a.clk", "B.CLK", "c.Clk"}, {"d.txt", "clk", "e.clkx"}},
      {"*.nbt", {"Villa.NBT", "x.nbt"}, {"x.nbx"}},
      {"*.*", {"a.b", "A.B"}, {}},
      {"file[0-9].clk", {"FILE1.CLK", "file2.clk"}, {"filex.clk"}},
  };
  for (const Case& c : cases) {
    const QString blind = CaseBlindPattern(QString::fromUtf8(c.pattern));
    // wildcardToRegularExpression gives an anchored expression that is case-sensitive by default,
    // so only the converted pattern can make "B.CLK" match "*.clk". Because it is anchored,
    // "e.clkx" fails. The bracket case checks that an existing character class such as [0-9]
    // survives the conversion.
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(blind));
    for (const char* name : c.match) EXPECT_TRUE(re.match(QString::fromUtf8(name)).hasMatch()) << c.pattern << " " << name;
    for (const char* name : c.noMatch)
      EXPECT_FALSE(re.match(QString::fromUtf8(name)).hasMatch()) << c.pattern << " " << name;
  }
}

// ---------------------------------------------------------------------------
// Message boxes

struct BoxCase {
  // Shown in the test list through PrintTo.
  const char* name;
  MsgButtons buttons;
  MsgIcon icon;
  // Zero-based position of the default among the box's buttons: 1 under YesNo is No, and 2 under
  // AbortRetryIgnore is Ignore.
  int defaultButton;
  // The Qt button that the box must mark as its default for that position.
  QMessageBox::StandardButton defaultQt;
  QMessageBox::Icon iconQt;
  // How the user answers: a button to click, or a key.
  QMessageBox::StandardButton click;
  // A nonzero key is pressed instead of clicking; zero means click is used.
  int key;
  MsgResult expected;
};
// Cases print as their names, so each one is told apart in the test list.
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class MessageBoxTest : public ::testing::TestWithParam<BoxCase> {};

// Each case opens a real box through MsgBox and answers it by mouse or by key.
TEST_P(MessageBoxTest, ShowsWhatWasAskedAndReturnsTheAnswer) {
  const BoxCase& c = GetParam();
  QtUiServices ui;
  bool seen = false;
  testing::WhenModalOf<QMessageBox>([&](QMessageBox* box) {
    seen = true;
    EXPECT_EQ(box->windowTitle().toStdString(), "Some title");
    EXPECT_EQ(box->text().toStdString(), "First line\nSecond <b>line</b>");
    // The message holds "<b>", so rich text would hide the tags; the box must show them literally.
    EXPECT_EQ(box->textFormat(), Qt::PlainText) << "outside text is never read as markup";
    EXPECT_EQ(box->icon(), c.iconQt);
    EXPECT_EQ(box->defaultButton(), box->button(c.defaultQt));
    if (c.key) {
      // The key is sent only once the box is the active window, to the widget holding focus or to
      // the box itself, the way a user's key press would arrive.
      ASSERT_TRUE(QTest::qWaitForWindowActive(box));
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus ? focus : box, static_cast<Qt::Key>(c.key));
    } else {
      QTest::mouseClick(box->button(c.click), Qt::LeftButton);
    }
  });
  // The CR LF in the message must reach the box as a single LF, as the expectation above checks.
  const MsgResult r = ui.MsgBox("First line\r\nSecond <b>line</b>", c.buttons, c.icon, c.defaultButton, "Some title");
  // seen proves that the callback ran on this box rather than MsgBox returning without showing
  // one.
  EXPECT_TRUE(seen);
  EXPECT_EQ(r, c.expected);
}

using B = QMessageBox;
// Escape on a lone Ok answers Ok, and Escape on OkCancel or YesNoCancel answers Cancel. Return on
// YesNo with the default at position 1 answers No.
INSTANTIATE_TEST_SUITE_P(
    Answers, MessageBoxTest,
    ::testing::Values(
        BoxCase{"OkClicked", MsgButtons::Ok, MsgIcon::None, 0, B::Ok, B::NoIcon, B::Ok, 0, MsgResult::Ok},
        BoxCase{"OkByEsc", MsgButtons::Ok, MsgIcon::Information, 0, B::Ok, B::Information, B::NoButton,
                Qt::Key_Escape, MsgResult::Ok},
        BoxCase{"CancelClicked", MsgButtons::OkCancel, MsgIcon::None, 0, B::Ok, B::NoIcon, B::Cancel, 0,
                MsgResult::Cancel},
        BoxCase{"CancelByEsc", MsgButtons::OkCancel, MsgIcon::Exclamation, 0, B::Ok, B::Warning, B::NoButton,
                Qt::Key_Escape, MsgResult::Cancel},
        BoxCase{"EnterTakesTheDefault", MsgButtons::YesNo, MsgIcon::Question, 1, B::No, B::Question, B::NoButton,
                Qt::Key_Return, MsgResult::No},
        BoxCase{"YesClicked", MsgButtons::YesNo, MsgIcon::Question, 1, B::No, B::Question, B::Yes, 0,
                MsgResult::Yes},
        BoxCase{"YesNoCancelCancel", MsgButtons::YesNoCancel, MsgIcon::Critical, 0, B::Yes, B::Critical, B::NoButton,
                Qt::Key_Escape, MsgResult::Cancel},
        BoxCase{"Retry", MsgButtons::RetryCancel, MsgIcon::Critical, 0, B::Retry, B::Critical, B::Retry, 0,
                MsgResult::Retry},
        BoxCase{"Ignore", MsgButtons::AbortRetryIgnore, MsgIcon::Critical, 2, B::Ignore, B::Critical, B::Ignore, 0,
                MsgResult::Ignore}));

// Each line break of a message is one line of the box, however the text
// writes it: CR LF, LF CR (as some of the string table's texts do), CR, LF.
TEST(MessageBoxText, EveryWayOfWritingALineBreakIsOneBreak) {
  // Each CR LF or LF CR pair counts as one break, and a lone CR or LF as one. For example
  // "a\r\n\n\rb" is CR LF then LF CR, which gives two breaks, "a\n\nb". "a\r\n\rb" is CR LF then a
  // lone CR, which also gives two breaks.
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"a\r\nb", "a\nb"},           {"a\n\rb", "a\nb"},           {"a\rb", "a\nb"},
      {"a\nb", "a\nb"},             {"a\r\n\r\nb", "a\n\nb"},     {"a\n\r\n\rb", "a\n\nb"},
      {"a\n\nb", "a\n\nb"},         {"a\r\rb", "a\n\nb"},         {"a\r\n\n\rb", "a\n\nb"},
      {"a\n\r\r\nb", "a\n\nb"},     {"a\n\r\nb", "a\n\nb"},       {"a\r\n\rb", "a\n\nb"},
      {"a\n\r", "a\n"},             {"\n\ra", "\na"},             {"no break", "no break"},
  };
  // BoxText is called with a left-to-right direction here, so only line breaks change in its
  // output.
  for (const auto& c : cases)
    EXPECT_EQ(BoxText(c.text, Qt::LeftToRight).toStdString(), c.shown) << ::testing::PrintToString(c.text);

  // The box itself, with a text that breaks its lines LF CR.
  QtUiServices ui;
  QString shown;
  // The callback reads the text the real box holds and closes it with Ok, so the MsgBox call below
  // returns.
  testing::WhenModalOf<QMessageBox>([&](QMessageBox* box) {
    shown = box->text();
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
  ui.MsgBox("Error saving the file\n\rdisk full", MsgButtons::Ok, MsgIcon::Critical, 0, "t");
  EXPECT_EQ(shown.toStdString(), "Error saving the file\ndisk full");
}

// In Hebrew every paragraph of Hebrew words is laid out right to left, also
// one that starts with an isolated path or number (Qt takes a paragraph's
// direction from its first letter, inside an isolate or not); a paragraph
// of left-to-right text only keeps its own direction.
TEST(MessageBoxText, HebrewParagraphsRunRightToLeft) {
  // The test stops here if the built-in string table has no text under that id.
  const std::string portsTaken = BuiltInStringTable().Find(5000 + kTextPortNumbersTaken).value_or("");
  ASSERT_FALSE(portsTaken.empty());
  // Paths and numbers are wrapped in U+2066 and U+2069 (left-to-right isolate and its end). The
  // second line starts with an isolated number followed by Hebrew letters, and the third line,
  // after an LF CR break, is a path alone.
  const std::string text = FillText(portsTaken, {"\u2066/dev/ttyUSB7\u2069", "99"}) + "\r\n" +
                           "\u2066" "42" "\u2069 \u05E9\u05D5\u05E8\u05D5\u05EA\n\r/dev/ttyUSB7";
  const auto directions = [](const QString& shown) {
    // Each block's textDirection comes from the bidirectional algorithm over that block's text,
    // which is the direction the box's label would use.
    QTextDocument doc;  // as the box's label lays its text out
    doc.setPlainText(shown);
    std::vector<Qt::LayoutDirection> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) out.push_back(b.textDirection());
    return out;
  };
  // Expected directions: the two lines with Hebrew words run right to left, and the path-only line
  // keeps left to right.
  const std::vector<Qt::LayoutDirection> hebrew{Qt::RightToLeft, Qt::RightToLeft, Qt::LeftToRight};
  EXPECT_EQ(directions(BoxText(text, Qt::RightToLeft)), hebrew);
  // A left-to-right language's box gets no marks.
  EXPECT_FALSE(BoxText(text, Qt::LeftToRight).contains(QChar(0x200F)));

  // The box of a right-to-left language (the application's direction as
  // the Hebrew block sets it, left to right again after the test).
  struct RightToLeftApplication {
    // The guard's destructor sets the direction back even when an assertion ends the test early,
    // so later tests are not laid out right to left.
    RightToLeftApplication() { QApplication::setLayoutDirection(Qt::RightToLeft); }
    ~RightToLeftApplication() { QApplication::setLayoutDirection(Qt::LeftToRight); }
  } rightToLeft;
  QtUiServices ui;
  QString shown;
  testing::WhenModalOf<QMessageBox>([&](QMessageBox* box) {
    shown = box->text();
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
  // The same text goes through the real box under the right-to-left application, and its shown
  // text must give the same three directions.
  ui.MsgBox(text, MsgButtons::Ok, MsgIcon::Critical, 0, "t");
  EXPECT_EQ(directions(shown), hebrew) << shown.toStdString();
}

// ---------------------------------------------------------------------------
// File dialogs

class FileDialogTest : public ::testing::Test {
 protected:
  // Five files are created in the temporary folder: three clock files whose extensions differ in
  // case, a .txt and an upper-case .NBT. Each temporary ofstream closes its file at the end of its
  // statement.
  FileDialogTest() {
    for (const char* name : {"a.clk", "B.CLK", "c.Clk", "d.txt", "Villa.NBT"})
      std::ofstream(dir_.Path() / name) << "x";
  }

  // The names the dialog lists in its folder once it has read at least
  // `atLeast` of them (the folder is read in the background).
  static std::set<std::string> Listed(QFileDialog* dialog, int atLeast) {
    // Without a file-system model a failure is recorded and the empty set is returned, so the
    // caller fails rather than crashing.
    auto* model = dialog->findChild<QFileSystemModel*>();
    EXPECT_NE(model, nullptr);
    std::set<std::string> names;
    if (!model) return names;
    const QModelIndex root = model->index(dialog->directory().absolutePath());
    // The folder is read by the model's own thread, so this waits up to kEventPatienceMs until
    // atLeast rows exist. After a timeout it still collects whatever is listed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(root) >= atLeast; }, testing::kEventPatienceMs));
    for (int r = 0; r < model->rowCount(root); ++r) {
      const QModelIndex i = model->index(r, 0, root);
      // Subfolders are skipped; only file names are collected.
      if (!model->isDir(i)) names.insert(model->fileName(i).toStdString());
    }
    return names;
  }

  testing::TempDir dir_;
};

// All three clock files must be listed whatever the case of their extension, with d.txt and
// Villa.NBT filtered out, and the name typed by the user must come back as the path.
TEST_F(FileDialogTest, OpenListsMatchingFilesInEitherCaseAndReturnsTheTypedChoice) {
  QtUiServices ui;
  std::set<std::string> listed;
  std::string filterShown;
  testing::WhenModalOf<QFileDialog>([&](QFileDialog* d) {
    // Three is the number of clock files expected, so the wait ends as soon as all of them are
    // read.
    listed = Listed(d, 3);
    if (auto* types = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
      filterShown = types->currentText().toStdString();
    auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("B.CLK"));
    QTest::keyClick(edit, Qt::Key_Return);
  });
  // The fields are the title, the filter string, the starting folder and an empty default name.
  const FileDialogResult r = ui.OpenFileDialog(
      {"Open", "Klok bestanden (*.clk) |*.clk|Alle bestanden (*.*) |*.*", dir_.Path(), ""});
  EXPECT_EQ(listed, (std::set<std::string>{"a.clk", "B.CLK", "c.Clk"}));
  EXPECT_EQ(filterShown, "Klok bestanden (*.clk)");
  ASSERT_TRUE(r.path.has_value());
  // The returned path is the starting folder joined with the name exactly as typed.
  EXPECT_EQ(*r.path, dir_.Path() / "B.CLK");

}

TEST_F(FileDialogTest, CancelGivesNoPathAndNoError) {
  QtUiServices ui;
  testing::WhenModalOf<QFileDialog>([](QFileDialog* d) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    QWidget* focus = QApplication::focusWidget();
    // Escape goes to the focused widget of the now active dialog, as a user's key press would.
    QTest::keyClick(focus ? focus : d, Qt::Key_Escape);
  });
  const FileDialogResult r =
      ui.OpenFileDialog({"Open", "Galdrin bestanden (*.nbt) |*.nbt|Alle bestanden (*.*) |*.*", dir_.Path(), ""});
  // Cancelling must give a result that reports Cancelled rather than an error.
  EXPECT_TRUE(r.Cancelled());
}

TEST_F(FileDialogTest, OpenRefusesAFileThatDoesNotExist) {
  QtUiServices ui;
  bool stillOpen = false;
  bool warned = false;
  testing::WhenModalOf<QFileDialog>([&](QFileDialog* d) {
    auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("missing.clk"));
    // The dialog warns and stays open.
    testing::WhenModalOf<QMessageBox>([&](QMessageBox* box) {
      // The warning is registered before Return is pressed because it opens while the key press is
      // still being handled, and this timer runs in the warning's own event loop.
      warned = true;
      // The warning is closed through its first button, whichever that is.
      QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
    });
    QTest::keyClick(edit, Qt::Key_Return);
    // Waits until the warning has been answered before reading the dialog's state.
    EXPECT_TRUE(QTest::qWaitFor([&] { return warned; }, testing::kEventPatienceMs));
    stillOpen = d->isVisible();
    // The dialog is still open after the warning, so it is rejected here to make OpenFileDialog
    // return, which gives the cancelled result checked below.
    d->reject();
  });
  const FileDialogResult r = ui.OpenFileDialog({"Open", "Klok bestanden (*.clk) |*.clk", dir_.Path(), ""});
  EXPECT_TRUE(warned);
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(r.Cancelled());
}

TEST_F(FileDialogTest, SaveOffersTheDefaultNameAndReturnsIt) {
  QtUiServices ui;
  std::string offered;
  testing::WhenModalOf<QFileDialog>([&](QFileDialog* d) {
    auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    // The default name must already fill the file-name edit; Return then accepts it unchanged.
    offered = edit->text().toStdString();
    QTest::keyClick(edit, Qt::Key_Return);
  });
  const FileDialogResult r =
      ui.SaveFileDialog({"Save", "Klok bestanden (*.clk) |*.clk|All files (*.*) |*.*", dir_.Path(), "New.clk"});
  EXPECT_EQ(offered, "New.clk");
  ASSERT_TRUE(r.path.has_value());
  EXPECT_EQ(*r.path, dir_.Path() / "New.clk");
}

// a.clk already exists, so saving under that name must ask first. Yes gives the path; No leaves
// the dialog open and, once it is rejected, gives no path.
TEST_F(FileDialogTest, SaveAsksBeforeOverwriting) {
  struct Case {
    QMessageBox::StandardButton answer;
    bool chosen;
  };
  for (const Case& c : {Case{QMessageBox::Yes, true}, Case{QMessageBox::No, false}}) {
    QtUiServices ui;
    bool asked = false;
    testing::WhenModalOf<QFileDialog>([&](QFileDialog* d) {
      auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(edit, nullptr);
      // The question box is registered before Return because it opens inside the dialog's handling
      // of that key.
      testing::WhenModalOf<QMessageBox>([&](QMessageBox* box) {
        asked = true;
        QTest::mouseClick(box->button(c.answer), Qt::LeftButton);
      });
      QTest::keyClick(edit, Qt::Key_Return);
      EXPECT_TRUE(QTest::qWaitFor([&] { return asked; }, testing::kEventPatienceMs));
      // After Yes the dialog has already closed; after No it is still visible and must be rejected
      // so SaveFileDialog returns.
      if (d->isVisible()) d->reject();
    });
    const FileDialogResult r =
        ui.SaveFileDialog({"Save", "Klok bestanden (*.clk) |*.clk", dir_.Path(), "a.clk"});
    EXPECT_TRUE(asked);
    EXPECT_EQ(r.path.has_value(), c.chosen);
    if (c.chosen) EXPECT_EQ(*r.path, dir_.Path() / "a.clk");
  }
}

// A name typed without an extension gets the one of the filter chosen:
// ".clk" under the clock files, nothing under "All files".
TEST_F(FileDialogTest, SaveAddsTheChosenFiltersExtension) {
  // Filter 0 is the clock filter and 1 is "All files". "test1" under 0 becomes "test1.clk",
  // "test2" under 1 stays as typed, and "plan.old" under 0 already has an extension and keeps it.
  const struct {
    int filter;
    const char* typed;
    const char* saved;
  } cases[] = {{0, "test1", "test1.clk"}, {1, "test2", "test2"}, {0, "plan.old", "plan.old"}};
  for (const auto& c : cases) {
    QtUiServices ui;
    testing::WhenModalOf<QFileDialog>([&](QFileDialog* d) {
      auto* types = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      ASSERT_NE(types, nullptr);
      // With two filters, a single Down key moves the combo from 0 to 1; the combo needs focus for
      // the key to reach it.
      if (c.filter != types->currentIndex()) {
        types->setFocus();
        QTest::keyClick(types, Qt::Key_Down);
      }
      // Confirms that the key really changed the filter before anything is typed.
      ASSERT_EQ(types->currentIndex(), c.filter);
      auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(edit, nullptr);
      // Any pre-filled name is cleared, so the edit holds only the typed text.
      edit->clear();
      QTest::keyClicks(edit, QString::fromLatin1(c.typed));
      QTest::keyClick(edit, Qt::Key_Return);
      // A dialog that Return did not close is rejected, so the call returns and the path assertion
      // below fails instead of the test hanging.
      if (d->isVisible()) d->reject();
    });
    const FileDialogResult r =
        ui.SaveFileDialog({"Save", "Klok bestanden (*.clk) |*.clk|All files (*.*) |*.*", dir_.Path(), ""});
    ASSERT_TRUE(r.path.has_value()) << c.typed;
    EXPECT_EQ(*r.path, dir_.Path() / c.saved);
  }
}

// ---------------------------------------------------------------------------
// Hourglass and pop-up menu

TEST(Hourglass, RepeatedCallsStayBalanced) {
  // The argument passed to SetBusy, and whether the wait cursor must be showing after that call.
  struct Step {
    bool busy;
    bool hourglass;
  };
  // Two busy calls in a row followed by a single not-busy call must clear the cursor, and a second
  // not-busy call must leave it cleared; repeated calls therefore do not stack override cursors.
  const std::vector<Step> steps = {{true, true}, {true, true}, {false, false}, {false, false}, {true, true},
                                   {false, false}};
  QtUiServices ui;
  for (const Step& s : steps) {
    ui.SetBusy(s.busy);
    // overrideCursor is null when no override cursor is set.
    const QCursor* c = QApplication::overrideCursor();
    if (s.hourglass) {
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(c->shape(), Qt::WaitCursor);
    } else {
      EXPECT_EQ(c, nullptr);
    }
  }
}

// The services are destroyed while busy; the override cursor must be gone afterwards.
TEST(Hourglass, EndsWithTheServices) {
  {
    QtUiServices ui;
    ui.SetBusy(true);
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(PopupMenu, ReturnsTheChosenIndexOrMinusOne) {
  struct Case {
    std::vector<int> keys;
    int expected;
  };
  // The first Down highlights the first item and each further Down moves one item on, so Down,
  // Down, Return chooses index 1 and Down, Return chooses index 0. Escape chooses nothing and
  // gives -1.
  const Case cases[] = {
      {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, 1},
      {{Qt::Key_Down, Qt::Key_Return}, 0},
      {{Qt::Key_Escape}, -1},
  };
  for (const Case& c : cases) {
    QtUiServices ui;
    std::vector<std::string> shown;
    testing::WhenPopup([&](QWidget* w) {
      auto* menu = qobject_cast<QMenu*>(w);
      ASSERT_NE(menu, nullptr);
      for (QAction* a : menu->actions()) shown.push_back(a->text().toStdString());
      // Keys go straight to the menu, whose own event loop is running inside PopupMenu.
      for (int k : c.keys) QTest::keyClick(menu, static_cast<Qt::Key>(k));
    });
    EXPECT_EQ(ui.PopupMenu({"Edit", "Delete", "New"}), c.expected);
    // The menu must show the items in the order they were given.
    EXPECT_EQ(shown, (std::vector<std::string>{"Edit", "Delete", "New"}));
  }
}

}  // namespace
}  // namespace vendolar
