// The main window, the clock-line dialog and the transfer window in every
// language block: every caption whole on its control. The screenshots go to
// <build>/tests/ui/screenshots/<offset>_<window>.png for a look by eye.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <cmath>
#include <filesystem>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "clocks_window_fixture.h"
#include "shell/captions.h"
#include "ui/frm_com.h"
#include "ui/frm_taal.h"
#include "ui/qt_language.h"
#include "ui/week_chart.h"
#include "clocks/week_layout.h"
#include "platform/text_ids.h"
#include "ui/value_box_widget.h"

namespace vendolar::testing {
namespace {

// The controls whose one-line caption does not fit their width.
std::vector<std::string> CutCaptions(QWidget& window) {
  std::vector<std::string> cut;
  auto check = [&](QWidget* w, const QString& text, int needed) {
    if (!w->isVisibleTo(&window) || text.isEmpty()) return;
    if (needed > w->width()) cut.push_back(w->objectName().toStdString() + " \"" + text.toStdString() + "\"");
  };
  for (auto* b : window.findChildren<QAbstractButton*>()) {
    if (b->objectName().isEmpty() || b->inherits("QToolButton")) continue;
    check(b, b->text(), b->sizeHint().width());
  }
  for (auto* l : window.findChildren<QLabel*>()) {
    if (l->objectName().isEmpty() || l->wordWrap() || !l->pixmap().isNull()) continue;
    check(l, l->text(), l->sizeHint().width());
  }
  return cut;
}

// The legend entries below the week that are shortened, overlap the next
// one, run past the area or whose icon is not where the entry starts.
std::vector<std::string> CutLegend(QWidget& window, const CodeTables& codes) {
  std::vector<std::string> cut;
  auto* area = window.findChild<WeekArea*>(QStringLiteral("WeekArea"));
  if (!area) return {"no week area"};
  QFont font;
  font.setPixelSize(9);
  const QFontMetricsF metrics(font);
  const auto texts = LegendTexts(codes);
  const auto legend = area->LegendLayout();
  for (std::size_t i = 1; i <= 9; ++i) {
    const QString text = QString::fromStdString(texts[i - 1]).trimmed();
    const double end = legend[i].left + 13 + legend[i].textWidth;
    if (metrics.horizontalAdvance(text) > legend[i].textWidth + 1) cut.push_back("shortened: " + text.toStdString());
    if (i < 9 && end > legend[i + 1].left) cut.push_back("overlaps the next: " + text.toStdString());
    if (end > WeekArea::kModelWidth) cut.push_back("past the area: " + text.toStdString());
    auto* icon = area->findChild<QLabel*>(ControlObjectName("ImgLegende", static_cast<int>(i)));
    if (!icon || std::abs(icon->x() - legend[i].left * area->Scale()) > 1.5)
      cut.push_back("icon elsewhere: " + text.toStdString());
  }
  return cut;
}

void Save(QWidget& window, std::int32_t offset, const char* name) {
  const QString dir = QStringLiteral(VENDOLAR_SCREENSHOT_DIR);
  QDir().mkpath(dir);
  window.grab().save(dir + QStringLiteral("/%1_%2.png").arg(offset).arg(QString::fromLatin1(name)));
}

class LanguageWindows : public ClockWindowTest {
 protected:
  ~LanguageWindows() override {
    state_.project.SystemSettings.LanguageOffset = 0;
    ApplyQtLanguage(0);
  }
  // The first clock line: relay 1 of the first table, switched on.
  void RelayOnInFirstLine() {
    ClockLine& line = L(0);
    line.Table = 0;
    line.FunctionType = 1;
    line.FunctionNumber = 1;
    line.Level = 255;
  }
  // The texts and Qt's own words of the block at `offset`.
  void UseBlock(std::int32_t offset) {
    state_.project.SystemSettings.LanguageOffset = offset;
    SetLanguageTables(state_.codes, texts_);
    ApplyQtLanguage(offset);
  }
};

TEST_F(LanguageWindows, EveryCaptionIsWholeInEveryBlock) {
  RelayOnInFirstLine();
  for (const std::int32_t offset : {0, 5000, 10000, 20000, 30000, 40000, 50000, 60000}) {
    SCOPED_TRACE(offset);
    UseBlock(offset);
    SetLanguage(*window_, texts_);
    QApplication::processEvents();
    EXPECT_EQ(CutCaptions(*window_), std::vector<std::string>{});
    // The icons follow the texts once the area has painted them; the check
    // below tells what a wait that ran out left.
    static_cast<void>(QTest::qWaitFor([&] { return CutLegend(*window_, state_.codes).empty(); }, kEventPatienceMs));
    EXPECT_EQ(CutLegend(*window_, state_.codes), std::vector<std::string>{});
    Save(*window_, offset, "main");

    state_.clocks.SelectedClock = 1;
    FrmClkEdit edit(state_, texts_, clock_);
    edit.Form_Load();
    edit.show();
    QApplication::processEvents();
    EXPECT_EQ(CutCaptions(edit), std::vector<std::string>{});
    Save(edit, offset, "clockline");
    edit.hide();

    FrmCom com(state_, texts_);
    com.show();
    QApplication::processEvents();
    EXPECT_EQ(CutCaptions(com), std::vector<std::string>{});
    Save(com, offset, "transfer");
    com.hide();
    EXPECT_TRUE(ui_.boxes.empty()) << ui_.boxes.front().text;
  }
}

// The room a line edit has for its text: its contents less the frame, the
// text margins and the 2 pixels it keeps on each side of the text.
int TextRoom(const QLineEdit& edit) {
  QStyleOptionFrame option;
  option.initFrom(&edit);
  option.rect = edit.contentsRect();
  option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  option.features = QStyleOptionFrame::None;
  const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
  return contents.width() - edit.textMargins().left() - edit.textMargins().right() - 2 * 2;
}

// Every word the clock-line dialog's level box shows for a level (on, off
// and uncoupled for a relay, on and off, up and down) stands whole in it in
// every block: the Spanish "Encendido" was shown as "ncendido".
TEST_F(LanguageWindows, EveryLevelWordFitsTheLevelBoxInEveryBlock) {
  RelayOnInFirstLine();
  for (const std::int32_t offset : {0, 5000, 10000, 20000, 30000, 40000, 50000, 60000}) {
    SCOPED_TRACE(offset);
    UseBlock(offset);
    state_.clocks.SelectedClock = 1;
    FrmClkEdit edit(state_, texts_, clock_);
    ASSERT_TRUE(edit.Form_Load());
    edit.show();
    QApplication::processEvents();
    const QLineEdit* box = Find<ValueBoxWidget>(edit, "TxtLvl")->LineEdit();
    ASSERT_TRUE(box->isVisible());
    QString shown = box->text();
    shown.remove(QChar(0x2066)).remove(QChar(0x2069));  // Hebrew isolates it
    EXPECT_EQ(shown.toStdString(), texts_.LoadText(kTextRelayOn)) << "the box shows a level word";
    const int room = TextRoom(*box);
    for (const int id : {kTextUncoupled, kTextRelayOn, kTextRelayOff, kTextOn, kTextOff, kTextUp, kTextDown}) {
      const QString word = QString::fromStdString(texts_.LoadText(id));
      EXPECT_LE(box->fontMetrics().horizontalAdvance(word), room) << word.toStdString();
    }
    edit.hide();
  }
  EXPECT_TRUE(ui_.boxes.empty());
}

// Times, dates and the week's day labels read left to right in Hebrew too:
// the clock-line dialog's time and date boxes show what they show in
// English ("14:07", not "07:14"), and the day labels are drawn as in English
// (not ":Monday").
TEST_F(LanguageWindows, HebrewShowsTimesDatesAndDayLabelsAsEnglishDoes) {
  ClockLine line = WorkdayLine(14, 7);  // once, Monday 14 December 2026
  line.Table = 0;
  line.RepeatUnit = 0;
  L(0) = line;
  window_->ScrWeeks_Change();
  auto* area = Find<WeekArea>(*window_, "WeekArea");
  auto dayLabels = [&] {
    const double s = area->Scale();
    return area->grab().toImage().copy(QRectF(0, 55 * s, (kPicLeft - 3) * s, 7 * 70 * s).toRect());
  };
  auto boxTexts = [&] {
    std::pair<QString, QString> texts;
    state_.clocks.SelectedClock = 1;
    WhenModalOf<FrmClkEdit>([&](FrmClkEdit* d) {
      texts = {Find<QTimeEdit>(*d, "TimePic")->findChild<QLineEdit*>()->text(),
               Find<QDateEdit>(*d, "DatePic")->findChild<QLineEdit*>()->text()};
      d->reject();
    });
    QTest::mouseClick(Find<QPushButton>(*window_, "CmdEdit"), Qt::LeftButton);
    return texts;
  };
  const QImage english = dayLabels();
  const auto [englishTime, englishDate] = boxTexts();
  EXPECT_EQ(englishTime.toStdString(), "14:07");

  state_.project.SystemSettings.LanguageOffset = 5000;
  window_->Form_Activate();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
  const auto [time, date] = boxTexts();
  EXPECT_EQ(time.toStdString(), "14:07");
  EXPECT_EQ(date.toStdString(), englishDate.toStdString());
  EXPECT_TRUE(dayLabels() == english) << "the day labels are drawn otherwise in Hebrew";
}

// Hebrew lays the windows out right to left; the week keeps its time axis
// from left to right.
TEST_F(LanguageWindows, HebrewRunsRightToLeftButTheWeekDoesNot) {
  state_.project.SystemSettings.LanguageOffset = 5000;
  window_->Form_Activate();  // the next activation after a project brought Hebrew
  QApplication::processEvents();
  EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
  EXPECT_EQ(window_->layoutDirection(), Qt::RightToLeft);
  EXPECT_EQ(pic()->layoutDirection(), Qt::LeftToRight);
  auto* file = window_->findChild<QMenu*>(QStringLiteral("mmuFile"));
  ASSERT_NE(file, nullptr);
  const QRect fileItem = window_->menuBar()->actionGeometry(file->menuAction());
  EXPECT_GT(fileItem.center().x(), window_->menuBar()->width() / 2) << "the first menu stands on the right";
  // Qt's own texts come in Hebrew: the file dialog's buttons too.
  EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "Cancel");
  QFileDialog dialog(window_.get());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.show();
  QApplication::processEvents();
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr);
  ASSERT_NE(buttons->button(QDialogButtonBox::Cancel), nullptr);
  EXPECT_NE(buttons->button(QDialogButtonBox::Cancel)->text().toStdString(), "Cancel");
  EXPECT_EQ(dialog.layoutDirection(), Qt::RightToLeft);
  Save(dialog, 5000, "filedialog");
  dialog.reject();
}

// Every menu title and command carries an access key in every block, one
// letter per menu, added where the string table's text has none.
TEST_F(LanguageWindows, EveryMenuEntryHasItsOwnAccessKeyInEveryBlock) {
  for (const std::int32_t offset : {0, 5000, 10000, 20000, 30000, 40000, 50000, 60000}) {
    SCOPED_TRACE(offset);
    state_.project.SystemSettings.LanguageOffset = offset;
    SetLanguage(*window_, texts_);
    std::vector<QWidget*> menus{window_->menuBar()};
    for (QMenu* m : window_->findChildren<QMenu*>()) menus.push_back(m);
    for (QWidget* menu : menus) {
      std::set<QChar> keys;
      for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        const QChar key = AccessKeyOf(a->text());
        EXPECT_FALSE(key.isNull()) << a->text().toStdString();
        EXPECT_TRUE(keys.insert(key).second) << "twice in " << menu->objectName().toStdString() << ": "
                                             << a->text().toStdString();
        EXPECT_EQ(LabelTextFromCaption(a->text()).size(), a->text().size() - 1) << a->text().toStdString();
      }
    }
  }
  // The string table keeps its texts.
  state_.project.SystemSettings.LanguageOffset = 30000;
  EXPECT_EQ(texts_.LoadText(610), "Bearbeiten");

  // Alt+E opens the edit menu in English, Alt+B in German.
  for (const auto& [offset, key] : {std::pair{0, Qt::Key_E}, std::pair{30000, Qt::Key_B}}) {
    state_.project.SystemSettings.LanguageOffset = offset;
    SetLanguage(*window_, texts_);
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    // The menu bar opens the menu as it handles the key.
    QTest::keyClick(window_.get(), key, Qt::AltModifier);
    auto* opened = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(opened, nullptr) << offset;
    opened->close();
    EXPECT_EQ(opened->objectName().toStdString(), "mmuEdit");
  }
}

// The language chosen at the first start is in force the moment it is
// chosen: Qt's own buttons speak it, and Hebrew lays the windows out right
// to left.
TEST(LanguageChoice, QtsOwnTextsAndTheDirectionFollowAtOnce) {
  const struct {
    int button;
    const char* cancel;
    Qt::LayoutDirection direction;
  } cases[] = {{3, "Abbrechen", Qt::LeftToRight}, {7, "ביטול", Qt::RightToLeft}, {0, "Cancel", Qt::LeftToRight}};
  for (const auto& c : cases) {
    AppState state;
    FrmTaal window(state);
    window.Form_Load();
    testing::WhenModalOf<FrmTaal>([&](FrmTaal* w) {
      QTest::mouseClick(Find<QPushButton>(*w, QStringLiteral("CmdTaal_%1").arg(c.button).toUtf8().constData()),
                        Qt::LeftButton);
    });
    window.exec();
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().toStdString(), c.cancel) << c.button;
    EXPECT_EQ(QApplication::layoutDirection(), c.direction) << c.button;
    QWidget fresh;
    EXPECT_EQ(fresh.layoutDirection(), c.direction) << c.button;
  }
}

// A project that brings its own language: the main window's captions, Qt's
// own texts and the direction follow as soon as it is loaded, before the
// window is activated again.
TEST_F(LanguageWindows, AProjectsOwnLanguageTakesEffectAtOnce) {
  const struct {
    std::int32_t offset;
    const char* file;
    const char* cancel;
    Qt::LayoutDirection direction;
  } cases[] = {{30000, "Datei", "Abbrechen", Qt::LeftToRight}, {5000, "קובץ", "ביטול", Qt::RightToLeft}};
  const KeepWorkingDirectory keep;
  for (const auto& c : cases) {
    auto project = DemoProject();
    project.SetI32("SystemSettings", 0, "LanguageOffset", c.offset);
    const auto path = dir_.Path() / ("house" + std::to_string(c.offset) + ".nbt");
    project.Save(path);
    ui_.AnswerOpen(path);
    Find<QAction>(*window_, "mmuFileOpenNBT")->trigger();
    ASSERT_EQ(state_.project.SystemSettings.LanguageOffset, c.offset);
    EXPECT_EQ(LabelTextFromCaption(window_->findChild<QMenu*>(QStringLiteral("mmuFile"))->title()).toStdString(),
              c.file);
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().toStdString(), c.cancel);
    EXPECT_EQ(window_->layoutDirection(), c.direction);
  }
}

}  // namespace
}  // namespace vendolar::testing

