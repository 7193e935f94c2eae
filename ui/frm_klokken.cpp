#include "ui/frm_klokken.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>

#include "shell/open_project.h"
#include "shell/load_duties.h"
#include "shell/settings.h"
#include "shell/startup.h"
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
  programEnd_ = [] { QCoreApplication::exit(0); };
  BuildMenus();
  BuildToolbar();
  BuildCentral();
  globalTimer_ = new QTimer(this);
  globalTimer_->setObjectName(QStringLiteral("GlobalTimer"));
  globalTimer_->setInterval(500);
  adjustSize();
}

FrmKlokken::~FrmKlokken() = default;

void FrmKlokken::BuildMenus() {
  QMenuBar* bar = menuBar();

  QMenu* file = NamedMenu(bar, "mmuFile", "&File");
  connect(NamedAction(file, "mmuFileOpenNBT", "Read GALDRIN file"), &QAction::triggered, this,
          [this] { mmuFileOpenNBT_Click(); });
  file->addSeparator()->setObjectName(QStringLiteral("mmuSep2"));
  connect(NamedAction(file, "mmuFileNew", "&New"), &QAction::triggered, this, [this] { mmuFileNew_Click(); });
  connect(NamedAction(file, "mmuFileOpenCLK", "&Open..."), &QAction::triggered, this,
          [this] { mmuFileOpenCLK_Click(); });
  connect(NamedAction(file, "mmuFileSave", "&Save"), &QAction::triggered, this, [this] { mmuFileSave_Click(); });
  connect(NamedAction(file, "mmuFileSaveAs", "Save &as..."), &QAction::triggered, this,
          [this] { mmuFileSaveAs_Click(); });
  file->addSeparator()->setObjectName(QStringLiteral("mmuSep1"));
  connect(NamedAction(file, "mmuClose", "&Close"), &QAction::triggered, this, [this] { mmuClose_Click(); });
  bar->addMenu(file);

  QMenu* edit = NamedMenu(bar, "mmuEdit", "&Edit");
  QMenu* editNew = NamedMenu(edit, "mmuEditNew", "&New");
  const char* tables[5] = {"Continue table", "Workday table", "Weekend table", "Simulation table", "Special table"};
  for (int i = 0; i < 5; ++i) {
    QAction* a = editNew->addAction(ToQ(tables[i]));
    a->setObjectName(ControlObjectName("mmuNieuw", i));
    connect(a, &QAction::triggered, this, [this, i] { mmuNieuw_Click(i); });
  }
  edit->addMenu(editNew);
  connect(NamedAction(edit, "mmuEditProp", "&Edit"), &QAction::triggered, this, [this] { mmuEditProp_Click(); });
  connect(NamedAction(edit, "mmuDelete", "&Delete"), &QAction::triggered, this, [this] { mmuDelete_Click(); });
  bar->addMenu(edit);

  // The communication menu keeps its design caption in every language.
  QMenu* com = NamedMenu(bar, "mmuCom", "&Communication");
  connect(NamedAction(com, "mmuComGet", "&Receive"), &QAction::triggered, this, [this] { mmuComGet_Click(); });
  connect(NamedAction(com, "mmuComSend", "&Transmit..."), &QAction::triggered, this,
          [this] { mmuComSend_Click(); });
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
  tlb->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (int n = 1; n <= 12; ++n) {
    QAction* a = nullptr;
    if (!kToolbarKeys[n]) {
      a = tlb->addSeparator();
    } else {
      a = tlb->addAction(ToQ(kToolbarDesign[n]));
      const QString key = ToQ(kToolbarKeys[n]);
      a->setData(key);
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
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("FrmKlokkenClient"));
  central->setFixedSize(900, 600);

  auto* galdrinCaption = new QLabel(central);
  galdrinCaption->setObjectName(ControlObjectName("LblGaldrin", 0));
  galdrinCaption->setGeometry(80, 8, 120, 20);
  auto* galdrinName = new QLabel(central);
  galdrinName->setObjectName(ControlObjectName("LblGaldrin", 1));
  galdrinName->setGeometry(200, 8, 400, 20);

  // The week picture: seven day rows 70 pixels apart, 20 pixels per hour.
  auto* pic = new QFrame(central);
  pic->setObjectName(QStringLiteral("Pic"));
  pic->setGeometry(80, 40, 520, 504);
  pic->setFrameShape(QFrame::Box);
  pic->setAutoFillBackground(true);

  // The picture strip: two cells, workday and weekend day. Never shown.
  picClip_ = new QLabel(central);
  picClip_->setObjectName(QStringLiteral("PicClip"));
  picClip_->setPixmap(DrawPictureStrip());
  picClip_->hide();

  for (int d = 0; d < 7; ++d) {
    imgDay_[d] = new QLabel(pic);
    imgDay_[d]->setObjectName(ControlObjectName("ImgDay", d));
    imgDay_[d]->setGeometry(0, kDayRowHeight * d + 15, kDayCellWidth, kDayCellHeight);
  }

  // Legend icons below the week.
  for (int i = 1; i <= 9; ++i) {
    auto* icon = new QLabel(central);
    icon->setObjectName(ControlObjectName("ImgLegende", i));
    icon->setGeometry(90 * i - 80, 545, 12, 12);
  }

  scrWeeks_ = new QScrollBar(Qt::Horizontal, central);
  scrWeeks_->setObjectName(QStringLiteral("ScrWeeks"));
  scrWeeks_->setGeometry(80, 572, 520, 18);
  scrWeeks_->setRange(0, 260);  // up to five years ahead
  scrWeeks_->setPageStep(4);
  connect(scrWeeks_, &QScrollBar::valueChanged, this, [this] { ScrWeeks_Change(); });

  // The selection: one tab per line at the spot, an info box per tab.
  auto* tabs = new QTabBar(central);
  tabs->setObjectName(QStringLiteral("TabClk"));
  tabs->setGeometry(615, 40, 275, 26);
  for (int k = 0; k < 10; ++k) {
    auto* box = new QFrame(central);
    box->setObjectName(ControlObjectName("PicFnc", k));
    box->setGeometry(615, 66, 275, 110);
    box->setFrameShape(QFrame::Box);
    box->hide();
    auto* img = new QLabel(box);
    img->setObjectName(ControlObjectName("ImgFnc", k));
    img->setGeometry(6, 6, 11, 51);
    auto* a = new QLabel(box);
    a->setObjectName(ControlObjectName("LblFunctieA", k));
    a->setGeometry(24, 6, 245, 40);
    a->setWordWrap(true);
    auto* b = new QLabel(box);
    b->setObjectName(ControlObjectName("LblFunctieB", k));
    b->setGeometry(24, 50, 245, 54);
    b->setWordWrap(true);
  }

  const struct {
    const char* name;
    const char* design;
    void (FrmKlokken::*handler)();
  } buttons[] = {{"CmdAdd", "Action Add", &FrmKlokken::CmdAdd_Click},
                 {"CmdEdit", "Action Edit", &FrmKlokken::CmdEdit_Click},
                 {"CmdDelete", "Action Delete", &FrmKlokken::CmdDelete_Click},
                 {"CmdTest", "Action Test On-Line", &FrmKlokken::CmdTest_Click}};
  int top = 200;
  for (const auto& b : buttons) {
    auto* button = new QPushButton(ToQ(b.design), central);
    button->setObjectName(ToQ(b.name));
    button->setGeometry(615, top, 275, 32);
    button->setAutoDefault(true);  // Return presses the focused button, as in a dialog
    auto handler = b.handler;
    connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    top += 42;
  }

  setCentralWidget(central);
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
}

void FrmKlokken::SetDayPictures() {
  const std::array<int, 7> cells = DayPictureCells(state_.project.SystemSettings.WorkdayFlags);
  for (int d = 0; d < 7; ++d) SetDayPicture(d, cells[static_cast<std::size_t>(d)], kDayRowHeight * d + 15, 0);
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

void FrmKlokken::Form_Load() {
  CenterWindow(*this);
  const BusyPointer busy(ui_);
  // The configuration program itself would offer no open-project command;
  // this program always does.
  if (state_.shell.AppName == "GALDRIN") {
    findChild<QAction*>(QStringLiteral("mmuFileOpenNBT"))->setVisible(false);
    findChild<QAction*>(QStringLiteral("mmuSep2"))->setVisible(false);
  }
  FrmKlokkenLoadDuties(state_, texts_, *this, clock_.Now());
  SetDayPictures();
}

void FrmKlokken::Form_Activate() {
  captions_.Activated();
}

void FrmKlokken::Form_Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  // Both sections in one write; a failure is told once, naming the file and
  // the reason. A file too large to be ours was told about at the start and
  // is left alone.
  if (const IniWriteResult r = WriteAllSettings(state_, ini_); !r && !ini_.TooLarge())
    ui_.MsgBox(SettingsWriteFailedText(ini_, r), MsgButtons::Ok, MsgIcon::Critical, 0, kAppTitle);
  if (programEnd_) programEnd_();
}

bool FrmKlokken::event(QEvent* e) {
  if (e->type() == QEvent::Show) captions_.Shown();
  if (e->type() == QEvent::WindowActivate) Form_Activate();
  return QMainWindow::event(e);
}

void FrmKlokken::closeEvent(QCloseEvent* e) {
  Form_Unload();
  e->accept();
}

void FrmKlokken::SetTitle(const std::string& text) { setWindowTitle(ToQ(text)); }

void FrmKlokken::SetCaption(const std::string& control, int index, const std::string& text) {
  SetControlCaption(*this, control, index, text);
}

void FrmKlokken::mmuFileOpenNBT_Click() {
  SetBusy(true);
  OpenProjectCommand(state_, texts_);
  // Also after a cancelled dialog or a failed load: pointer and day pictures.
  SetBusy(false);
  SetDayPictures();
}

// The clock editor and the transfer window fill these commands.
void FrmKlokken::mmuFileNew_Click() {}
void FrmKlokken::mmuFileOpenCLK_Click() {}
void FrmKlokken::mmuComGet_Click() {}
void FrmKlokken::ScrWeeks_Change() {}
void FrmKlokken::mmuFileSave_Click() {}
void FrmKlokken::mmuFileSaveAs_Click() {}
void FrmKlokken::mmuNieuw_Click(int) {}
void FrmKlokken::mmuEditProp_Click() {}
void FrmKlokken::mmuDelete_Click() {}
void FrmKlokken::mmuComSend_Click() {}
void FrmKlokken::mnuHelpAbout_Click() {}
void FrmKlokken::CmdTest_Click() {}

void FrmKlokken::mmuClose_Click() { close(); }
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

}  // namespace vendolar
