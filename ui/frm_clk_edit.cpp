/*
 * A modal dialog that edits one clock line: its table, time and date, function and level, and
 * repeat. The constructor lays out fixed controls and wires their signals. Form_Load then loads
 * line SelectedClock - 1, with loading_ muting the table, repeat and date handlers while the
 * controls are filled. ShowSetting derives which level, icon, repeat and date controls show from
 * the current choices, and it runs after each change. OK gathers a ClockLineChoice and applies it
 * to the model; reject calls CancelClockLineEdit at most once, and never after OK or a failed
 * load.
 */
#include "ui/frm_clk_edit.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTime>
#include <QTimeEdit>
#include <algorithm>

#include "clocks/clock_edit.h"
#include "platform/text_ids.h"
#include "project/function_types.h"
#include "texts/pick_lists.h"
#include "texts/preview.h"
#include "texts/value_box.h"
#include "texts/value_format.h"
#include "ui/clock_pictures.h"
#include "ui/qt_item_list.h"
#include "ui/value_box_widget.h"
#include "ui/window_support.h"

namespace vendolar {

namespace {

using namespace std::chrono;

QLabel* NamedLabel(QWidget* parent, const char* name, const char* design, int x, int y, int w = 130) {
  auto* l = new QLabel(ToQ(design), parent);
  l->setObjectName(ToQ(name));
  l->setGeometry(x, y, w, 22);
  return l;
}

// Only the calendar day is kept; the time of day is dropped.
QDate ToQDate(LocalMinutes t) {
  const year_month_day ymd{floor<days>(t)};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

// The result is midnight of that date.
LocalMinutes FromQDate(const QDate& d) {
  return local_days{year{d.year()} / month{static_cast<unsigned>(d.month())} / day{static_cast<unsigned>(d.day())}};
}

// The user's short date format, with the year in four digits.
QString ShortDateFormat() {
  QString format = QLocale().dateFormat(QLocale::ShortFormat);
  // A format without four y's gets them: "dd/MM/yy" becomes "dd/MM/yyyy".
  if (!format.contains(QStringLiteral("yyyy"))) format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
  return format;
}

// A repeat-unit name without its padding.
QString UnitName(const CodeTables& codes, int unit) {
  std::string s = codes.RepeatUnitNameAt(unit).value_or("");
  // Cuts the name at the first NUL, if there is one, then trims it, so padded names show bare.
  s = s.substr(0, s.find('\0'));
  return ToQ(s).trimmed();
}

}  // namespace

FrmClkEdit::FrmClkEdit(AppState& state, const Texts& texts, const Clock& clock, QWidget* parent)
    : QDialog(parent), state_(state), texts_(texts), clock_(clock) {
  setObjectName(QStringLiteral("FrmClkEdit"));
  setWindowTitle(QStringLiteral("Clockline add/edit"));
  setModal(true);
  setFixedSize(495, 380);

  NamedLabel(this, "LblTabel", "TABLE", 10, 12);
  // Button i stands for table i, as both ChosenTable and the load by line.Table assume.
  const char* tables[5] = {"Cont", "Work", "Wknd", "Simu", "Spec"};
  for (int i = 0; i < 5; ++i) {
    auto* opt = new QRadioButton(ToQ(tables[i]), this);
    opt->setObjectName(ControlObjectName("OptTabel", i));
    opt->setGeometry(145 + 64 * i, 12, 62, 22);
    // The filter moves tab focus to the checked button.
    opt->installEventFilter(this);
    connect(opt, &QRadioButton::toggled, this, [this](bool on) {
      // toggled also fires for the button being turned off; only the one turned on reacts.
      if (on) OptTabel_Click();
    });
    optTabel_[i] = opt;
  }

  NamedLabel(this, "LblTijd", "Time", 10, 47);
  timePic_ = new QTimeEdit(this);
  timePic_->setObjectName(QStringLiteral("TimePic"));
  // Times and dates read left to right in every language, as the week does.
  // A date-time box orders its sections by its direction when its format is
  // set, so the direction comes first.
  timePic_->setLayoutDirection(Qt::LeftToRight);
  timePic_->setDisplayFormat(QStringLiteral("HH:mm"));
  timePic_->setGeometry(145, 45, 80, 26);
  lblDate_ = NamedLabel(this, "LblDate", "Reference date", 230, 47, 128);
  lblDate_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  datePic_ = new QDateEdit(this);
  datePic_->setObjectName(QStringLiteral("DatePic"));
  datePic_->setCalendarPopup(true);
  datePic_->setLayoutDirection(Qt::LeftToRight);
  datePic_->setDisplayFormat(ShortDateFormat());
  datePic_->setGeometry(363, 45, 122, 26);
  // date_ - floor<days>(date_) is the time since midnight, so a loaded 14:30 stays 14:30 on the
  // new day. The time box is read separately on OK.
  connect(datePic_, &QDateEdit::dateChanged, this, [this](const QDate& d) {
    if (loading_ || !d.isValid()) return;
    // The user's date, at the loaded time of day.
    date_ = FromQDate(d) + (date_ - floor<days>(date_));
  });

  NamedLabel(this, "LblFnc", "Type Function:", 10, 82);
  cboFnc_ = new QComboBox(this);
  cboFnc_->setObjectName(QStringLiteral("CboFnc"));
  cboFnc_->setGeometry(145, 80, 340, 26);
  NamedLabel(this, "LblLd", "Name Function:", 10, 117);
  cboLd_ = new QComboBox(this);
  cboLd_->setObjectName(QStringLiteral("CboLd"));
  cboLd_->setGeometry(145, 115, 340, 26);
  fncList_ = std::make_unique<QtComboItemList>(cboFnc_, [this] { CboFnc_Change(); });
  ldList_ = std::make_unique<QtComboItemList>(cboLd_, [this] { CboLd_Change(); });
  txtPrv_ = new QPlainTextEdit(this);
  txtPrv_->setObjectName(QStringLiteral("TxtPrv"));
  txtPrv_->setReadOnly(true);
  txtPrv_->setFocusPolicy(Qt::NoFocus);
  txtPrv_->setGeometry(145, 150, 340, 70);

  // The level and repeat boxes are value boxes with their own up-down
  // buttons: the level in percent (kind 3), the repeat count (kind 10).
  const ValueBoxContext boxes{state_.project, texts_, FromQ(QLocale().decimalPoint())};
  lblLvl_ = NamedLabel(this, "LblLvl", "Niveau", 10, 237);
  txtLvl_ = new ValueBoxWidget(boxes, kValueLevel, this);
  txtLvl_->setObjectName(QStringLiteral("TxtLvl"));
  txtLvl_->SetLimits(0, 100);
  // Wide enough for the longest level word of every language
  // ("Disaccoppiato"), with room to spare for a larger font.
  txtLvl_->setGeometry(145, 235, 140, 26);
  connect(txtLvl_, &ValueBoxWidget::ValueChanged, this, [this] { ShowSetting(); });
  // A level the level table does not hold (from a foreign or received
  // table) shows as its nearest percentage; only the user's own typing or
  // stepping replaces it.
  connect(txtLvl_, &ValueBoxWidget::Edited, this, [this] { levelEdited_ = true; });

  lblRepeat_ = NamedLabel(this, "LblRepeat", "Repeat every", 10, 272);
  txtRepeat_ = new ValueBoxWidget(boxes, kValueCount, this);
  txtRepeat_->setObjectName(QStringLiteral("TxtRepeat"));
  txtRepeat_->SetLimits(1, 100);
  txtRepeat_->setGeometry(145, 270, 88, 26);
  // The repeat box reacts to each change of its text, so the controls follow the typing.
  connect(txtRepeat_->LineEdit(), &QLineEdit::textChanged, this, [this] { ShowSetting(); });
  cboRepeat_ = new QComboBox(this);
  cboRepeat_->setObjectName(QStringLiteral("CboRepeat"));
  cboRepeat_->setGeometry(241, 270, 170, 26);
  connect(cboRepeat_, &QComboBox::currentIndexChanged, this, [this] { CboRepeat_Click(); });

  // The chosen function's icon.
  vlag_ = new QLabel(this);
  vlag_->setObjectName(QStringLiteral("VLAG"));
  vlag_->setGeometry(450, 232, 32, 32);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("CmdOK"));
  ok->setGeometry(275, 335, 100, 32);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("CmdCancel"));
  cancel->setGeometry(385, 335, 100, 32);
  connect(ok, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
  connect(cancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
}

FrmClkEdit::~FrmClkEdit() = default;

bool FrmClkEdit::Form_Load() {
  ClockDoc& doc = state_.clocks;
  // done_ stays set until the load succeeds, so a reject before then cancels nothing.
  done_ = true;  // nothing loaded: closing frees nothing
  CenterWindow(*this);
  SetLanguage(*this, texts_);
  // SelectedClock counts from 1; zero, negatives and numbers past kClockLineCount load nothing.
  if (doc.SelectedClock <= 0 || doc.SelectedClock > static_cast<int>(kClockLineCount)) return false;
  NewLd = doc.SelectedClock - 1;
  // A copy of the line, read to fill the controls.
  const ClockLine line = doc.ClockLines[static_cast<std::size_t>(NewLd)];
  const BusyPointer busy(texts_.Ui());
  loading_ = true;

  cboRepeat_->clear();
  // A unit's number is its row, since ChosenUnit returns the current index.
  for (int unit = 0; unit <= kRepeatWeekendDays; ++unit) cboRepeat_->addItem(UnitName(state_.codes, unit));
  FillFunctionTypeLists(state_.codes, texts_, kClockEditorContext, fncList_.get());

  // A table the options cannot show leaves them all unset (OK keeps it).
  if (line.Table < kClockTableCount) optTabel_[line.Table]->setChecked(true);

  loadedLevel_ = line.Level;
  levelEdited_ = false;
  // The tag packs the function type times 256 plus the raw level: type 2 with level 50 gives 562.
  // CboLd_Change keeps the low byte when the type changes.
  txtLvl_->SetTag(line.FunctionType * 256 + line.Level);
  txtLvl_->SetText({});
  txtLvl_->SetLimits(0, 100);
  txtLvl_->Parse();
  // The stored count shows within 0..100; typed and stepped ones stay 1..100.
  txtRepeat_->SetTag(line.RepeatCount);
  txtRepeat_->SetText({});
  txtRepeat_->SetLimits(0, 100);
  txtRepeat_->Parse();
  txtRepeat_->SetLimits(1, 100);

  // A unit past kRepeatWeekendDays leaves no row chosen, so ChosenUnit gives nothing.
  cboRepeat_->setCurrentIndex(line.RepeatUnit <= kRepeatWeekendDays ? line.RepeatUnit : -1);

  date_ = ClockDateMinutes(doc, NewLd, clock_);
  const LocalMinutes now = NowMinutes(clock_);
  // Thirty weeks back to forty ahead, widened just enough to hold the
  // line's own date, within the years a line's two-digit year can name.
  const QDate firstNamed(1969, 1, 1), lastNamed(2068, 12, 31);
  // A line dated two years back, for example, moves the start to its own date; the clamp keeps
  // both ends within 1969 to 2068.
  const QDate first = std::min(ToQDate(now - weeks{30}), ToQDate(date_));
  const QDate last = std::max(ToQDate(now - weeks{30} + weeks{70}), ToQDate(date_));
  datePic_->setDateRange(std::clamp(first, firstNamed, lastNamed), std::clamp(last, firstNamed, lastNamed));
  datePic_->setDate(ToQDate(date_));
  const auto tod = (date_ - floor<days>(date_)).count();
  // Minutes since midnight: 870 gives 14:30.
  timePic_->setTime(QTime(static_cast<int>(tod / 60), static_cast<int>(tod % 60)));
  loading_ = false;

  int group = line.FunctionType;
  // Sensor functions and audio commands each sit under a single group entry.
  if (IsSensorFunction(group)) group = kSensorFunctionsGroup;
  if (IsAudioCommand(group)) group = kAudioGroup;
  // The group goes first, because its change refills the function list that the next line
  // searches.
  SelectByItemData(*fncList_, group);
  SelectByItemData(*ldList_, line.FunctionType * 256 + line.FunctionNumber);
  ShowSetting();
  // The table choice comes first; it stands on the chosen table.
  if (const auto table = ChosenTable()) optTabel_[*table]->setFocus(Qt::OtherFocusReason);
  // From here on, a reject cancels the edit.
  done_ = false;
  return true;
}

bool FrmClkEdit::eventFilter(QObject* watched, QEvent* event) {
  // Tab into the table choice lands on the chosen table, not on the first.
  if (event->type() == QEvent::FocusIn) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    const auto table = ChosenTable();
    // Focus is moved only when tab or backtab lands on a table button other than the checked one;
    // with no table checked, nothing moves.
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && table &&
        watched != optTabel_[*table] && std::find(std::begin(optTabel_), std::end(optTabel_), watched) != std::end(optTabel_))
      optTabel_[*table]->setFocus(reason);
  }
  return QDialog::eventFilter(watched, event);
}

std::optional<int> FrmClkEdit::ChosenTable() const {
  for (int i = 0; i < 5; ++i)
    if (optTabel_[i]->isChecked()) return i;
  return std::nullopt;
}

std::optional<int> FrmClkEdit::ChosenUnit() const {
  const int unit = cboRepeat_->currentIndex();
  return unit >= 0 ? std::optional<int>(unit) : std::nullopt;
}

std::optional<int> FrmClkEdit::ChosenItemType() const {
  if (fncList_->ListIndex() < 0 || ldList_->ListIndex() < 0) return std::nullopt;
  // Item data packs the type in bits 8 to 15 and the function number in the low byte. The result
  // is empty when either list has no row.
  return (ldList_->ItemData(ldList_->ListIndex()) >> 8) & 255;
}

void FrmClkEdit::ShowSetting() {
  const LevelVisibility level = LevelSetting(ChosenItemType(), txtLvl_->Tag());
  // LevelSetting may change the value for the chosen type; the tag is set only when it differs.
  if (level.levelBoxValue != txtLvl_->Tag()) txtLvl_->SetTag(level.levelBoxValue);
  for (QWidget* w : std::initializer_list<QWidget*>{lblLvl_, txtLvl_}) w->setVisible(level.levelShown);
  vlag_->setVisible(level.icon > 0);
  // The icon is drawn at the label's width and the screen's pixel ratio.
  if (level.icon > 0) vlag_->setPixmap(FunctionIconPixmap(level.icon, vlag_->width(), devicePixelRatioF()));

  const auto repeat = RepeatSetting(ChosenTable(), ChosenUnit(), FromQ(txtRepeat_->Text()));
  // Without a repeat setting, the repeat and date controls keep their current visibility.
  if (!repeat) return;
  cboRepeat_->setVisible(repeat->repeatUnitShown);
  lblRepeat_->setVisible(repeat->repeatUnitShown);
  txtRepeat_->setVisible(repeat->repeatCountShown);
  datePic_->setVisible(repeat->dateShown);
  lblDate_->setVisible(repeat->dateShown);
}

void FrmClkEdit::CboFnc_Change() {
  const int index = fncList_->ListIndex();
  // The group is the low byte of the chosen entry's data, or 0 when nothing is chosen.
  const int group = index >= 0 ? fncList_->ItemData(index) & 255 : 0;
  ldList_->Clear();
  txtPrv_->clear();
  FillFunctionList(state_.project, state_.codes, texts_, *ldList_, group, 2, false, false, 2, ExtraEntry::Nothing);
  ShowSetting();
}

void FrmClkEdit::CboLd_Change() {
  const int g = fncList_->ListIndex() >= 0 ? fncList_->ItemData(fncList_->ListIndex()) & 255 : 0;
  const int n = ldList_->ListIndex() >= 0 ? ldList_->ItemData(ldList_->ListIndex()) & 255 : 0;
  // The level stays; its type becomes the group's.
  txtLvl_->SetText({});
  txtLvl_->setEnabled(true);
  // Keeps the raw level in the low byte and puts the group above it.
  txtLvl_->SetTag((txtLvl_->Tag() & 255) | g * 256);
  txtLvl_->Parse();
  ShowSetting();
  // Line breaks come as CR LF and become single LF for the text box.
  txtPrv_->setPlainText(
      ToQ(GetFunctionPreview(state_.project, state_.codes, texts_, g, n, FromQ(QLocale().decimalPoint())))
          .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void FrmClkEdit::CboRepeat_Click() {
  if (loading_) return;
  ShowSetting();
}

void FrmClkEdit::OptTabel_Click() {
  if (loading_) return;
  ShowSetting();
}

void FrmClkEdit::CmdOK_Click() {
  // Both lists need a chosen row.
  if (!ChosenItemType()) {
    texts_.Ui().MsgBox(texts_.LoadText(kTextSelectAnItem), MsgButtons::Ok, MsgIcon::None);
    return;
  }
  // A value still being typed counts as left.
  if (txtLvl_->isVisible()) txtLvl_->Parse();
  if (txtRepeat_->isVisible()) txtRepeat_->Parse();
  ClockLineChoice choice;
  choice.table = ChosenTable();
  choice.repeatUnit = ChosenUnit();
  choice.repeatCount = txtRepeat_->Tag();
  choice.itemCode = ldList_->ItemData(ldList_->ListIndex());
  choice.levelBoxValue = txtLvl_->Tag();
  // Unless the user typed in or stepped the level box, the loaded raw level goes back unchanged,
  // even one the level table lacks.
  if (!levelEdited_) choice.keptLevel = loadedLevel_;
  choice.date = date_;
  choice.hour = timePic_->time().hour();
  choice.minute = timePic_->time().minute();
  // With no table button checked, the line's current table is used.
  const int table = choice.table.value_or(state_.clocks.ClockLines[static_cast<std::size_t>(NewLd)].Table);
  if (showTable_) showTable_(table);
  ApplyClockLineChoice(state_.clocks, NewLd, choice, clock_);
  // Set before accept, so no later reject cancels the line just written.
  done_ = true;
  accept();
}

void FrmClkEdit::CmdCancel_Click() { reject(); }

void FrmClkEdit::reject() {
  // The guard runs the cancel at most once, and not at all after OK or a failed load.
  if (!done_) {
    done_ = true;
    CancelClockLineEdit(state_.clocks, NewLd, Action);
  }
  QDialog::reject();
}

void FrmClkEdit::SetTitle(const std::string& text) { setWindowTitle(ToQ(text)); }

void FrmClkEdit::SetCaption(const std::string& control, int index, const std::string& text) {
  SetControlCaption(*this, control, index, text);
}

}  // namespace vendolar
