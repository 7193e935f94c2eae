#include "ui/frm_klokken.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "clocks/clock_edit.h"
#include "clocks/clock_file.h"
#include "platform/serial_port.h"
#include "platform/text_ids.h"
#include "shell/load_duties.h"
#include "shell/open_project.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/status_texts.h"
#include "shell/test_command.h"
#include "texts/function_texts.h"
#include "ui/clock_pictures.h"
#include "ui/frm_clk_edit.h"
#include "ui/frm_com.h"
#include "ui/main_window_layout.h"
#include "ui/test_ocx.h"
#include "ui/week_chart.h"
#include "ui/window_support.h"

namespace vendolar {

namespace {

// Toolbar buttons 1..12 by their keys; button 7 is a separator.
constexpr const char* kToolbarKeys[13] = {nullptr,    "NEW",       "RCV",       "SEND",     "OPEN",
                                          "SAVE",     "PRINT",     nullptr,     "LST_CONT", "LST_WORKD",
                                          "LST_WKEND", "LST_SIMU", "LST_SPEC"};
constexpr const char* kToolbarDesign[13] = {nullptr, "New",  "Receive", "Send", "Open", "Save", "Print",
                                            nullptr, "Cont", "Work",    "Wknd", "Simu", "Spec"};

QAction* NamedAction(QMenu* menu, const char* name, const char* design) {
  QAction* a = menu->addAction(ToQ(design));
  a->setObjectName(ToQ(name));
  return a;
}

// The desktop's standard shortcut; where the platform defines none (Save As
// on some desktops), the common one.
QAction* NamedAction(QMenu* menu, const char* name, const char* design, QKeySequence::StandardKey key) {
  QAction* a = NamedAction(menu, name, design);
  QList<QKeySequence> keys = QKeySequence::keyBindings(key);
  if (keys.isEmpty() && key == QKeySequence::SaveAs) keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)};
  if (keys.isEmpty() && key == QKeySequence::Close) keys = {QKeySequence(Qt::CTRL | Qt::Key_W)};
  a->setShortcuts(keys);
  return a;
}

// A menu or button caption without its access-key markers.
QString PlainCaption(const QString& caption) { return LabelTextFromCaption(caption); }

QMenu* NamedMenu(QWidget* parent, const char* name, const char* design) {
  auto* m = new QMenu(ToQ(design), parent);
  m->setObjectName(ToQ(name));
  return m;
}

}  // namespace

FrmKlokken::FrmKlokken(AppState& state, IniFile& ini, const Texts& texts, UiServices& ui, const Clock& clock,
                       QWidget* parent)
    : QMainWindow(parent), state_(state), ini_(ini), texts_(texts), captions_(*this, texts), ui_(ui), clock_(clock) {
  setObjectName(QStringLiteral("FrmKlokken"));
  setWindowTitle(ToQ(kAppTitle));
  setWindowIcon(ProgramIcon());
  programEnd_ = [] { QCoreApplication::exit(0); };
  BuildMenus();
  BuildToolbar();
  BuildCentral();
  testOcx_ = new TestOcx(this);
  BuildStatusLine();
  globalTimer_ = new QTimer(this);
  globalTimer_->setObjectName(QStringLiteral("GlobalTimer"));
  globalTimer_->setInterval(500);
  connect(globalTimer_, &QTimer::timeout, this, [this] { GlobalTimer_Timer(); });
  adjustSize();
}

FrmKlokken::~FrmKlokken() = default;

void FrmKlokken::BuildMenus() {
  QMenuBar* bar = menuBar();

  QMenu* file = NamedMenu(bar, "mmuFile", "&File");
  connect(NamedAction(file, "mmuFileOpenNBT", "Read GALDRIN file"), &QAction::triggered, this,
          [this] { mmuFileOpenNBT_Click(); });
  file->addSeparator()->setObjectName(QStringLiteral("mmuSep2"));
  connect(NamedAction(file, "mmuFileNew", "&New", QKeySequence::New), &QAction::triggered, this,
          [this] { mmuFileNew_Click(); });
  connect(NamedAction(file, "mmuFileOpenCLK", "&Open...", QKeySequence::Open), &QAction::triggered, this,
          [this] { mmuFileOpenCLK_Click(); });
  connect(NamedAction(file, "mmuFileSave", "&Save", QKeySequence::Save), &QAction::triggered, this,
          [this] { mmuFileSave_Click(); });
  connect(NamedAction(file, "mmuFileSaveAs", "Save &as...", QKeySequence::SaveAs), &QAction::triggered, this,
          [this] { mmuFileSaveAs_Click(); });
  file->addSeparator()->setObjectName(QStringLiteral("mmuSep1"));
  connect(NamedAction(file, "mmuClose", "&Close", QKeySequence::Close), &QAction::triggered, this,
          [this] { mmuClose_Click(); });
  bar->addMenu(file);

  QMenu* edit = NamedMenu(bar, "mmuEdit", "&Edit");
  mmuEdit_ = edit;
  QMenu* editNew = NamedMenu(edit, "mmuEditNew", "&New");
  const char* tables[5] = {"Continue table", "Workday table", "Weekend table", "Simulation table", "Special table"};
  for (int i = 0; i < 5; ++i) {
    QAction* a = editNew->addAction(ToQ(tables[i]));
    a->setObjectName(ControlObjectName("mmuNieuw", i));
    connect(a, &QAction::triggered, this, [this, i] { mmuNieuw_Click(i); });
  }
  edit->addMenu(editNew);
  connect(NamedAction(edit, "mmuEditProp", "&Edit"), &QAction::triggered, this, [this] { mmuEditProp_Click(); });
  connect(NamedAction(edit, "mmuDelete", "&Delete", QKeySequence::Delete), &QAction::triggered, this,
          [this] { mmuDelete_Click(); });
  bar->addMenu(edit);

  // The communication menu keeps its design caption in every language.
  QMenu* com = NamedMenu(bar, "mmuCom", "&Communication");
  connect(NamedAction(com, "mmuComGet", "&Receive"), &QAction::triggered, this, [this] { mmuComGet_Click(); });
  connect(NamedAction(com, "mmuComSend", "&Transmit..."), &QAction::triggered, this,
          [this] { mmuComSend_Click(); });
  connect(NamedAction(com, "mmuComAll", "&Installation..."), &QAction::triggered, this,
          [this] { mmuComAll_Click(); });
  bar->addMenu(com);

  QMenu* help = NamedMenu(bar, "mnuhelp", "&Help");
  NamedAction(help, "mnuHelpIndex", "&Index");
  connect(NamedAction(help, "mnuHelpAbout", "&Info..."), &QAction::triggered, this,
          [this] { mnuHelpAbout_Click(); });
  bar->addMenu(help);
}

void FrmKlokken::BuildToolbar() {
  auto* tlb = new QToolBar(this);
  tlb->setObjectName(QStringLiteral("Tlb"));
  tlb->setMovable(false);
  tlb->setFloatable(false);
  tlb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  tlb->setIconSize(QSize(24, 24));
  for (int n = 1; n <= 12; ++n) {
    QAction* a = nullptr;
    if (!kToolbarKeys[n]) {
      a = tlb->addSeparator();
    } else {
      a = tlb->addAction(ToQ(kToolbarDesign[n]));
      const QString key = ToQ(kToolbarKeys[n]);
      a->setData(key);
      a->setIcon(ToolbarIcon(key));
      connect(a, &QAction::triggered, this, [this, key] { Tlb_ButtonClick(key); });
    }
    a->setObjectName(ControlObjectName("Tlb", n));
    tlb_[n] = a;
  }
  // Buttons 8..12 choose which clock tables the week shows; all are shown.
  for (int n = 8; n <= 12; ++n) {
    tlb_[n]->setCheckable(true);
    tlb_[n]->setChecked(true);
  }
  addToolBar(Qt::TopToolBarArea, tlb);
}

void FrmKlokken::BuildCentral() {
  auto* central = new BackgroundPanel(this);
  central->setObjectName(QStringLiteral("FrmKlokkenClient"));
  central->onPress = [this] { Form_MouseDown(); };
  auto* row = new QHBoxLayout(central);
  row->setContentsMargins(main_window::kCentralMargins);
  row->setSpacing(main_window::kCentralSpacing);

  area_ = new WeekArea(state_.clocks, state_.codes, central);
  // The week reads left to right in every language: the time axis, the day
  // labels and the week scroll bar keep their places under a right-to-left
  // layout.
  area_->setLayoutDirection(Qt::LeftToRight);
  connect(area_, &WeekArea::BackgroundPressed, this, [this] { Form_MouseDown(); });
  row->addWidget(area_, 1);

  lblGaldrin_[0] = new QLabel(area_);
  lblGaldrin_[0]->setObjectName(ControlObjectName("LblGaldrin", 0));
  lblGaldrin_[1] = new QLabel(area_);
  lblGaldrin_[1]->setObjectName(ControlObjectName("LblGaldrin", 1));
  area_->SetProjectLabels(lblGaldrin_[0], lblGaldrin_[1]);

  // The week picture: seven day rows 70 pixels apart, 20 pixels per hour.
  pic_ = new WeekChart(state_.clocks, layout_, area_);
  pic_->setGeometry(main_window::kChart);
  pic_->SetDayPictureSource([this](int row) { return imgDay_[row]->pixmap(); });
  area_->SetChart(pic_);
  connect(pic_, &WeekChart::Pressed, this, [this](int b, QPointF p) { Pic_MouseDown(b, p.x(), p.y()); });
  connect(pic_, &WeekChart::Moved, this, [this](int b, QPointF p) { Pic_MouseMove(b, p.x(), p.y()); });
  connect(pic_, &WeekChart::Released, this, [this](int b, QPointF p) { Pic_MouseUp(b, p.x(), p.y()); });
  connect(pic_, &WeekChart::DoubleClicked, this, [this](QPointF) { Pic_DblClick(); });
  connect(pic_, &WeekChart::EditRequested, this, [this] { mmuEditProp_Click(); });
  connect(pic_, &WeekChart::DeleteRequested, this, [this] { mmuDelete_Click(); });
  connect(pic_, &WeekChart::StepRequested, this, [this](int direction) { Pic_KeyStep(direction); });
  connect(pic_, &WeekChart::MenuRequested, this, [this] { PopupEditMenu(); });

  // The picture strip: two cells, workday and weekend day. Never shown.
  picClip_ = new QLabel(area_);
  picClip_->setObjectName(QStringLiteral("PicClip"));
  picClip_->setPixmap(DrawPictureStrip());
  picClip_->hide();

  // ImgDay(d) holds row d's day picture; the chart paints it behind the
  // markers (a child widget would cover them), so the holder stays hidden.
  for (int d = 0; d < 7; ++d) {
    imgDay_[d] = new QLabel(pic_);
    imgDay_[d]->setObjectName(ControlObjectName("ImgDay", d));
    imgDay_[d]->setGeometry(0, kRowHeight * d + kMarkerTopInRow, kDayCellWidth, kDayCellHeight);
    imgDay_[d]->hide();
  }

  // Legend icons below the week.
  std::array<QLabel*, 10> legend{};
  for (int i = 1; i <= 9; ++i) {
    auto* icon = new QLabel(area_);
    icon->setObjectName(ControlObjectName("ImgLegende", i));
    icon->resize(main_window::kLegendIconSize, main_window::kLegendIconSize);  // the week area places it
    icon->setPixmap(FunctionIconPixmap(i, 12));
    legend[static_cast<std::size_t>(i)] = icon;
  }
  area_->SetLegendIcons(legend);

  scrWeeks_ = new QScrollBar(Qt::Horizontal, area_);
  scrWeeks_->setObjectName(QStringLiteral("ScrWeeks"));
  scrWeeks_->setGeometry(kPicLeft, main_window::kWeekAreaHeight + main_window::kScrollBarGap, kPicWidth,
                         main_window::kScrollBarHeight);
  scrWeeks_->setRange(0, kMaxWeekOffset);  // ten years ahead
  scrWeeks_->setPageStep(4);
  connect(scrWeeks_, &QScrollBar::valueChanged, this, [this] { ScrWeeks_Change(); });
  area_->SetScrollBar(scrWeeks_);

  auto* side = new QVBoxLayout;
  side->setContentsMargins(0, 0, 0, 0);
  side->addWidget(BuildSelectionPanel());
  side->addStretch(1);
  row->addLayout(side);
  setCentralWidget(central);
}

QWidget* FrmKlokken::BuildSelectionPanel() {
  auto* panel = new BackgroundPanel;
  panel->setObjectName(QStringLiteral("SelectionPanel"));
  panel->onPress = [this] { Form_MouseDown(); };
  panel->setFixedWidth(main_window::kPanelWidth);
  // The selection: one tab per line at the spot, an info box per tab.
  tabClk_ = new QTabBar(panel);
  tabClk_->setObjectName(QStringLiteral("TabClk"));
  tabClk_->setGeometry(main_window::kTabs);
  tabClk_->setExpanding(false);
  tabClk_->setUsesScrollButtons(true);
  connect(tabClk_, &QTabBar::currentChanged, this, [this] { TabClk_Click(); });
  for (int k = 0; k < 10; ++k) {
    auto* box = new QFrame(panel);
    box->setObjectName(ControlObjectName("PicFnc", k));
    box->setGeometry(main_window::kInfoBox);
    box->setFrameShape(QFrame::Box);
    box->setAutoFillBackground(true);
    box->hide();
    auto* img = new QLabel(box);
    img->setObjectName(ControlObjectName("ImgFnc", k));
    img->setGeometry(main_window::kInfoIcon);
    auto* a = new QLabel(box);
    a->setObjectName(ControlObjectName("LblFunctieA", k));
    a->setGeometry(main_window::kInfoTextA);
    a->setWordWrap(true);
    auto* b = new QLabel(box);
    b->setObjectName(ControlObjectName("LblFunctieB", k));
    b->setGeometry(main_window::kInfoTextB);
    b->setWordWrap(true);
    picFnc_[k] = box;
    imgFnc_[k] = img;
    lblFunctieA_[k] = a;
    lblFunctieB_[k] = b;
  }

  const struct {
    const char* name;
    const char* design;
    void (FrmKlokken::*handler)();
  } buttons[] = {{"CmdAdd", "Action Add", &FrmKlokken::CmdAdd_Click},
                 {"CmdEdit", "Action Edit", &FrmKlokken::CmdEdit_Click},
                 {"CmdDelete", "Action Delete", &FrmKlokken::CmdDelete_Click},
                 {"CmdTest", "Action Test On-Line", &FrmKlokken::CmdTest_Click}};
  QRect place = main_window::kFirstCommand;
  for (const auto& b : buttons) {
    auto* button = new QPushButton(ToQ(b.design), panel);
    button->setObjectName(ToQ(b.name));
    button->setGeometry(place);
    button->setAutoDefault(true);  // Return presses the focused button, as in a dialog
    auto handler = b.handler;
    connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    place.translate(0, main_window::kCommandStep);
  }
  // The test control's face, below the buttons.
  QFrame* face = CreateTestOcxFace(panel);
  face->move(place.topLeft());
  panel->setFixedSize(main_window::kPanelWidth, place.top() + face->height() + main_window::kPanelFoot);
  return panel;
}

QPixmap FrmKlokken::DrawPictureStrip() {
  QPixmap strip(2 * kDayCellWidth, kDayCellHeight);
  strip.fill(Qt::white);
  QPainter p(&strip);
  const QColor fills[2] = {QColor(0xdc, 0xea, 0xf7), QColor(0xf7, 0xe3, 0xc8)};
  const QColor lines[2] = {QColor(0x7a, 0x9c, 0xc4), QColor(0xc8, 0x93, 0x50)};
  for (int cell = 0; cell < 2; ++cell) {
    const int x0 = cell * kDayCellWidth;
    p.fillRect(x0, 0, kDayCellWidth, kDayCellHeight, fills[cell]);
    // Hour lines from 00:00 at x 20 to 24:00 at x 500; every sixth stronger.
    for (int h = 0; h <= 24; ++h) {
      QPen pen(lines[cell]);
      pen.setWidth(h % 6 == 0 ? 2 : 1);
      p.setPen(pen);
      const int x = x0 + 20 + 20 * h;
      const int y0 = h % 6 == 0 ? 0 : kDayCellHeight / 3;
      p.drawLine(x, y0, x, kDayCellHeight - 1);
    }
    p.setPen(lines[cell]);
    p.drawLine(x0 + 20, kDayCellHeight - 1, x0 + 500, kDayCellHeight - 1);
  }
  return strip;
}

QPixmap FrmKlokken::PicClipCell(int cell) const {
  const QPixmap strip = picClip_->pixmap();
  return strip.copy(cell * kDayCellWidth, 0, kDayCellWidth, kDayCellHeight);
}

void FrmKlokken::SetDayPicture(int day, int cell, int top, int left) {
  if (day < 0 || day > 6 || cell < 0 || cell > 1) return;
  QLabel* img = imgDay_[day];
  img->setPixmap(PicClipCell(cell));
  img->setProperty("pictureCell", cell);
  img->move(left, top);
  img->lower();
  if (pic_) pic_->update();
}

void FrmKlokken::SetDayPictures() {
  const std::array<int, 7> cells = DayPictureCells(state_.project.SystemSettings.WorkdayFlags);
  for (int d = 0; d < 7; ++d) SetDayPicture(d, cells[static_cast<std::size_t>(d)], kRowHeight * d + kMarkerTopInRow, 0);
}

void FrmKlokken::SetBusy(bool busy) {
  if (busy)
    setCursor(Qt::WaitCursor);
  else
    unsetCursor();
}

bool FrmKlokken::TableShown(int table) const {
  if (table < 0 || table > 4) return false;
  return tlb_[table + 8]->isChecked();
}

void FrmKlokken::FitToScreen() {
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  // The frame is known once the window was shown; until then allow for a
  // title bar and borders.
  const QSize frame = isVisible() ? frameGeometry().size() - size() : QSize(16, 40);
  const QSize room = screen->availableGeometry().size() - frame;
  const QSize wanted = sizeHint().expandedTo(minimumSizeHint());
  // The size hint shows the week at its own size (one picture pixel a
  // pixel): no smaller unless the screen is.
  setMinimumSize(wanted.boundedTo(room));
  resize(wanted.boundedTo(room));
}

void FrmKlokken::Form_Load() {
  FitToScreen();
  CenterWindow(*this);
  const BusyPointer busy(ui_);
  FrmKlokkenLoadDuties(state_, texts_, *this, clock_.Now());
  InitWeekLayout(state_.clocks, layout_, clock_);
  for (int n = 8; n <= 12; ++n) tlb_[n]->setChecked(true);
  SetDayPictures();
  SetSelected(0, 0);
  imgFnc_[0]->setPixmap(FunctionIconPixmap(1, 16, devicePixelRatioF()));
  EnableProjectCommands();
  globalTimer_->start();
}

void FrmKlokken::Form_Activate() {
  captions_.Activated();
  // The table buttons carry the table's full name, as the new-line menu says it.
  for (int t = 0; t < 5; ++t) {
    if (auto* entry = findChild<QAction*>(ControlObjectName("mmuNieuw", t)))
      tlb_[t + 8]->setToolTip(PlainCaption(entry->text()));
  }
}

bool FrmKlokken::Form_QueryUnload() {
  if (!state_.clocks.ClocksChanged) return false;
  switch (AskSaveClockFile(state_.clocks, texts_)) {
    case MsgResult::Yes:
      mmuFileSave_Click();
      return state_.clocks.ClocksChanged;
    case MsgResult::Cancel: return true;
    default: return false;
  }
}

void FrmKlokken::Form_Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  globalTimer_->stop();
  // Both sections in one write; a failure is told once, naming the file and
  // the reason. A file too large to be ours was told about at the start and
  // is left alone.
  if (const IniWriteResult r = WriteAllSettings(state_, ini_); !r && !ini_.TooLarge())
    ui_.MsgBox(SettingsWriteFailedText(ini_, r), MsgButtons::Ok, MsgIcon::Critical, 0, kAppTitle);
  if (programEnd_) programEnd_();
}

void FrmKlokken::Form_MouseDown() { ui_.Beep(); }

bool FrmKlokken::event(QEvent* e) {
  if (e->type() == QEvent::Show) captions_.Shown();
  if (e->type() == QEvent::WindowActivate) Form_Activate();
  return QMainWindow::event(e);
}

void FrmKlokken::closeEvent(QCloseEvent* e) {
  if (!unloaded_ && Form_QueryUnload()) {
    e->ignore();
    return;
  }
  Form_Unload();
  e->accept();
}

void FrmKlokken::SetTitle(const std::string& text) { setWindowTitle(ToQ(text)); }

void FrmKlokken::SetCaption(const std::string& control, int index, const std::string& text) {
  SetControlCaption(*this, control, index, text);
}

QPoint FrmKlokken::PicPointInWindow(double x, double y) const {
  return pic_->mapTo(this, pic_->ToWidget(QPointF(x, y)).toPoint());
}

// ---- The week ------------------------------------------------------------------

void FrmKlokken::PaintChart() {
  pic_->SetLinesInUse(state_.project.MaxClockLines);
  pic_->update();
}

void FrmKlokken::ScrWeeks_Change() {
  const BusyPointer busy(ui_);
  layout_.WeekOffset = scrWeeks_->value();
  for (int t = 0; t < 5; ++t) layout_.TableShown[static_cast<std::size_t>(t)] = TableShown(t);
  // No yield to the message loop: the whole redraw takes well under 2 ms,
  // and events handled in the middle of a command (at start-up, between
  // showing the main window and the start-action dialog) would change which
  // window the window system activates.
  RedrawWeek(state_.clocks, layout_, state_.project, clock_);
  PaintChart();
  area_->update();
}

void FrmKlokken::ShowWeekOf(int line) {
  {
    const QSignalBlocker quiet(scrWeeks_);
    scrWeeks_->setValue(WeekOffsetForLine(state_.clocks, line, clock_));
  }
  ScrWeeks_Change();
}

// ---- Selection -------------------------------------------------------------------

void FrmKlokken::SetSelected(int newCount, int newIndex) {
  vendolar::SetSelected(state_.clocks, layout_, spot_, state_.project, clock_, newCount, newIndex);
  ShowSpot(newCount > 0 ? newIndex : 0);
  PaintChart();
}

void FrmKlokken::ShowInfoBox(int k, int line) {
  const ClockLine& l = state_.clocks.ClockLines[static_cast<std::size_t>(line)];
  lblFunctieA_[k]->setText(ToQ(GetFunctionText(state_.project, state_.codes, texts_, l.FunctionType,
                                               l.FunctionNumber, kDisplayWithCodeAndNumber, false)));
  lblFunctieB_[k]->setText(
      ToQ(InfoText(state_.clocks, state_.project, state_.codes, texts_, clock_, line)).trimmed());
  imgFnc_[k]->setPixmap(FunctionIconPixmap(ClockIcon(l.FunctionType, l.Level), 16, devicePixelRatioF()));
  picFnc_[k]->show();
}

void FrmKlokken::ShowSpot(int tab) {
  {
    const QSignalBlocker quiet(tabClk_);
    while (tabClk_->count() > 0) tabClk_->removeTab(0);
    for (int k = 0; k < kMaxClocksAtSpot; ++k) {
      const int entry = spot_.TabClocks[static_cast<std::size_t>(k)];
      if (k < spot_.ClocksAtSpot && entry > 0) {
        tabClk_->addTab(QString::number(k + 1));
        ShowInfoBox(k, entry - 1);
      } else {
        picFnc_[k]->hide();
      }
    }
    if (tab >= 1 && tab <= tabClk_->count()) tabClk_->setCurrentIndex(tab - 1);
  }
  const int t = tabClk_->currentIndex() + 1;
  // Boxes are coloured for the tab now selected; the one highlighted before
  // goes back to the plain look.
  for (int k = 0; k < kMaxClocksAtSpot; ++k) {
    const bool current = k == t - 1 && picFnc_[k]->isVisibleTo(picFnc_[k]->parentWidget());
    QPalette pal = picFnc_[k]->palette();
    pal.setColor(QPalette::Window, current ? QColor(0, 0, 128) : palette().color(QPalette::ToolTipBase));
    pal.setColor(QPalette::WindowText, current ? QColor(255, 255, 255) : QColor(0, 0, 0));
    picFnc_[k]->setPalette(pal);
    if (current) picFnc_[k]->raise();
  }
}

void FrmKlokken::TabClk_Click() {
  const int t = tabClk_->currentIndex() + 1;
  if (t < 1) return;
  SelectTab(state_.clocks, layout_, spot_, state_.project, clock_, t);
  ShowSpot(t);
  PaintChart();
}

// ---- The mouse on the week ----------------------------------------------------------

void FrmKlokken::Pic_MouseDown(int button, double x, double y) {
  const int found = PressAt(state_.clocks, layout_, spot_, state_.project, clock_, button, x, y);
  if (found <= 0) return;
  ShowSpot(1);
  PaintChart();
  if (button == 2) PopupEditMenu();
}

void FrmKlokken::Pic_MouseMove(int button, double x, double y) {
  if (DragTo(state_.clocks, layout_, state_.project, clock_, button, x, y)) PaintChart();
}

void FrmKlokken::Pic_MouseUp(int, double x, double y) {
  const bool dragging = state_.clocks.DragClock > 0;
  ReleaseAt(state_.clocks, layout_, spot_, state_.project, clock_, x, y);
  if (dragging && spot_.ClocksAtSpot > 0) ShowSpot(1);
  PaintChart();
}

void FrmKlokken::Pic_KeyStep(int direction) {
  const int tab = StepSelection(state_.clocks, layout_, spot_, state_.project, clock_, direction);
  if (tab <= 0) return;
  ShowSpot(tab);
  PaintChart();
}

void FrmKlokken::Pic_DblClick() {
  if (state_.clocks.SelectedClock != 0) EditSequence();
}

void FrmKlokken::PopupEditMenu() {
  // The edit menu: its new-line entries, then Edit and Delete.
  std::vector<QAction*> actions;
  std::vector<std::string> items;
  const QString newTitle = PlainCaption(findChild<QMenu*>(QStringLiteral("mmuEditNew"))->title());
  for (int t = 0; t < 5; ++t) {
    QAction* a = findChild<QAction*>(ControlObjectName("mmuNieuw", t));
    actions.push_back(a);
    items.push_back(FromQ(newTitle + QStringLiteral(": ") + PlainCaption(a->text())));
  }
  for (const char* name : {"mmuEditProp", "mmuDelete"}) {
    QAction* a = findChild<QAction*>(QLatin1String(name));
    actions.push_back(a);
    items.push_back(FromQ(PlainCaption(a->text())));
  }
  const int chosen = ui_.PopupMenu(items);
  if (chosen >= 0 && chosen < static_cast<int>(actions.size())) actions[static_cast<std::size_t>(chosen)]->trigger();
}

// ---- Commands ----------------------------------------------------------------------

void FrmKlokken::mmuFileOpenNBT_Click() {
  SetBusy(true);
  OpenProjectCommand(state_, texts_);
  ApplyLanguage();
  // Also after a cancelled dialog or a failed load: pointer and day pictures.
  SetBusy(false);
  SetDayPictures();
  EnableProjectCommands();
}

bool FrmKlokken::SaveQuestion() {
  if (!state_.clocks.ClocksChanged) return true;
  switch (AskSaveClockFile(state_.clocks, texts_)) {
    case MsgResult::Yes:
      mmuFileSave_Click();
      return !state_.clocks.ClocksChanged;
    case MsgResult::Cancel: return false;
    default: return true;
  }
}

void FrmKlokken::mmuFileNew_Click() {
  if (!SaveQuestion()) return;
  StartNewClockTable(state_.clocks, state_.project);
  ScrWeeks_Change();
  SetSelected(0, 0);
}

void FrmKlokken::mmuFileOpenCLK_Click() {
  if (!SaveQuestion()) return;
  const ClockFileResult r = OpenClocks(state_.clocks, state_.project, state_.codes, texts_);
  ScrWeeks_Change();
  if (r.status != ClockFileStatus::Cancelled) SetSelected(0, 0);
}

void FrmKlokken::mmuFileSave_Click() { SaveClocks(state_.clocks, state_.project, texts_); }

void FrmKlokken::mmuFileSaveAs_Click() { SaveClocksAs(state_.clocks, state_.project, texts_); }

void FrmKlokken::mmuClose_Click() { close(); }

void FrmKlokken::ShowClockEdit(int action) {
  FrmClkEdit dialog(state_, texts_, clock_, this);
  dialog.Action = action;
  dialog.SetShowTable([this](int table) {
    if (table >= 0 && table <= 4) tlb_[table + 8]->setChecked(true);
  });
  if (dialog.Form_Load()) dialog.exec();
}

void FrmKlokken::mmuNieuw_Click(int index) {
  ClockDoc& doc = state_.clocks;
  const NewLineResult r = NewClockLine(doc, state_.project, index, clock_);
  if (r.line < 0) {
    ui_.MsgBox(r.refusal, MsgButtons::Ok, MsgIcon::None, 0, kAppTitle);
    return;
  }
  doc.SelectedClock = static_cast<std::int16_t>(r.line + 1);
  ShowClockEdit(kEditNew);
  if (!doc.ClockLines[static_cast<std::size_t>(r.line)].IsFree()) {
    ShowWeekOf(r.line);
    // The lines at the new line's marker (looked for at its top-left corner,
    // which lies just within its hit area), the new line first. A marker
    // the redraw did not place (a workday line dated before the shown week)
    // still stands where an earlier line left it: nothing is looked for
    // there, so the new line is selected on its own.
    const Marker& m = layout_.Klok[static_cast<std::size_t>(r.line)];
    const int found =
        m.Visible ? CheckCoord(doc, layout_, state_.project, clock_, m.Left(), m.Top, spot_.TabClocks) : 0;
    spot_.ClocksAtSpot = PutLineFirst(spot_.TabClocks, found, r.line);
    SetSelected(spot_.ClocksAtSpot, 1);
  }
  doc.ClocksChanged = true;
}

void FrmKlokken::EditSequence() {
  ClockDoc& doc = state_.clocks;
  ShowClockEdit(kEditExisting);
  if (doc.SelectedClock > 0) ShowWeekOf(doc.SelectedClock - 1);
  SetSelected(spot_.ClocksAtSpot, 1);
  doc.ClocksChanged = true;
}

void FrmKlokken::mmuEditProp_Click() {
  if (state_.clocks.SelectedClock != 0) EditSequence();
}

void FrmKlokken::mmuDelete_Click() {
  ClockDoc& doc = state_.clocks;
  if (doc.SelectedClock <= 0) return;
  const int line = doc.SelectedClock - 1;
  const std::string question =
      DeleteQuestion(doc, state_.project, state_.codes, texts_, line, FromQ(QLocale().decimalPoint()));
  if (ui_.MsgBox(question, MsgButtons::YesNo, MsgIcon::None, 1, kAppTitle) != MsgResult::Yes) return;
  DeleteClockLine(doc, line);
  ScrWeeks_Change();
  SetSelected(0, 0);
}

void FrmKlokken::mnuHelpAbout_Click() {
  const std::string version = std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
                              std::to_string(kVersionRevision);
  ui_.MsgBox("Vendolar\nVersion " + version + "\n\nProgramming the clocks of the central unit.", MsgButtons::Ok,
             MsgIcon::Information, 0, kAppTitle);
}

void FrmKlokken::GlobalTimer_Timer() {
  tlb_[5]->setEnabled(state_.clocks.ClocksChanged);
  EnableProjectCommands();
  const QString caption = QStringLiteral("Vendolar - ") + QFile::decodeName(state_.clocks.ClkPath.string().c_str());
  if (windowTitle() != caption) setWindowTitle(caption);
  // Once per language block: a text missing from the block is told once.
  if (galdrinOffset_ != texts_.Offset()) {
    galdrinOffset_ = texts_.Offset();
    lblGaldrin_[0]->setText(ToQ(texts_.LoadText(kTextProjectFile)) + QLatin1Char(':'));
  }
  lblGaldrin_[1]->setText(QFile::decodeName(state_.project.NbtPath.filename().string().c_str()));
}

// The transfer window and the on-line test fill these commands.
// Receive and send: the transfer window in their mode (RunTransfer). A
// receive replaces the lines: changed ones are offered for saving first, as
// New and Open do.
void FrmKlokken::mmuComGet_Click() {
  if (!SaveQuestion()) return;
  RunTransfer("CLKRCV");
}

void FrmKlokken::mmuComSend_Click() { RunTransfer("CLKTRANS"); }

ComLinkSetup FrmKlokken::LinkSetup() const {
  return linkSetup_ ? *linkSetup_ : ProgramLinkSetup(ini_, clock_);
}
// Switches the selected line's function on the central unit at once, over
// the test control's own port; the port is closed again on every path.
void FrmKlokken::CmdTest_Click() {
  testReplies_.clear();
  // [Ports] as it is on disk now, for the open and for the message of one
  // that failed.
  ini_.Reload();
  const PortMap ports = PortMap::Read(&ini_);
  testOcx_->SetPortMap(ports);
  const TestCommandResult r = TestSelectedClock(state_, testOcx_->Control(), ui_);
  const int port = state_.shell.ComPort;
  const std::string reason =
      r.init == 0 ? std::string()
                  : TestOpenFailureReason(r.init, testOcx_->LastOpenError(), ports.Device(port),
                                          state_.project.SystemSettings.Baudrate);
  ShowStatus(TestStatusText(texts_, r, port, reason, testReplies_));
}

void FrmKlokken::CmdAdd_Click() { mmuNieuw_Click(1); }
void FrmKlokken::CmdEdit_Click() { mmuEditProp_Click(); }
void FrmKlokken::CmdDelete_Click() { mmuDelete_Click(); }

void FrmKlokken::Tlb_ButtonClick(const QString& key) {
  if (key == QLatin1String("NEW"))
    mmuFileNew_Click();
  else if (key == QLatin1String("OPEN"))
    mmuFileOpenCLK_Click();
  else if (key == QLatin1String("SAVE"))
    mmuFileSave_Click();
  else if (key == QLatin1String("RCV"))
    mmuComGet_Click();
  else if (key == QLatin1String("SEND"))
    mmuComSend_Click();
  else
    ScrWeeks_Change();
}

// ---- The transfer commands and the status line --------------------------------

void FrmKlokken::BuildStatusLine() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("StatusBar"));
  // A widget of the bar, not a message: a menu's status tip hides it only
  // while the pointer is on the menu.
  statusText_ = new QLabel(bar);
  statusText_->setObjectName(QStringLiteral("StatusText"));
  bar->addWidget(statusText_, 1);
  // What the central unit says while the test control's port is open (the
  // test button opens and closes it within one press): an acknowledgement
  // or a state report.
  connect(testOcx_, &TestOcx::ErrMsgRaised, this, [this](int err, const QString&) {
    if (err == 0 && testOcx_->Control().PortOpen()) testReplies_.push_back({TestReply::Kind::Acknowledged});
  });
  connect(testOcx_, &TestOcx::ReportRaised, this, [this](int fnc, int nbr, int state) {
    if (testOcx_->Control().PortOpen()) testReplies_.push_back({TestReply::Kind::Report, fnc, nbr, state});
  });
}

QString FrmKlokken::StatusText() const { return statusText_->text(); }

void FrmKlokken::ShowStatus(const std::string& text) { statusText_->setText(ToQ(text)); }

void FrmKlokken::EnableProjectCommands() {
  findChild<QAction*>(QStringLiteral("mmuComAll"))->setEnabled(!state_.project.NbtPath.empty());
}

// Receive, send and the installation: the transfer window in its mode; the
// week redrawn afterwards whatever came of it (a send frees one-time lines
// that are past), and the outcome on the status line.
void FrmKlokken::RunTransfer(const std::string& mode) {
  TransferReport report;
  ShowTransferWindow(state_, texts_, LinkSetup(), mode, this, &report);
  ScrWeeks_Change();
  ShowStatus(TransferStatusText(texts_, report));
}

void FrmKlokken::mmuComAll_Click() {
  if (state_.project.NbtPath.empty()) return;
  RunTransfer("ALL");
}

}  // namespace vendolar
