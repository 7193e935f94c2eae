#include "ui/frm_com.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "link/clock_image.h"
#include "link/link_messages.h"
#include "platform/ini_file.h"
#include "platform/serial_devices.h"
#include "platform/serial_port.h"
#include "platform/text_ids.h"
#include "project/module_groups.h"
#include "shell/settings.h"
#include "texts/function_texts.h"
#include "ui/window_support.h"

namespace vendolar {

namespace {

QCheckBox* NamedCheck(QWidget* parent, const char* name, const char* design, int x, int y, int w, bool checked) {
  auto* c = new QCheckBox(ToQ(design), parent);
  c->setObjectName(ToQ(name));
  c->setGeometry(x, y, w, 24);
  c->setChecked(checked);
  return c;
}

// The row of buttons at the foot: OK, Receive, Cancel, as designed.
constexpr int kButtonsTop = 245;
constexpr int kButtonLeft[] = {10, 130, 250};
constexpr int kButtonWidth = 110;
constexpr int kButtonGap = 10;

QPushButton* NamedButton(QWidget* parent, const char* name, const char* design, int x, int y) {
  auto* b = new QPushButton(ToQ(design), parent);
  b->setObjectName(ToQ(name));
  b->setGeometry(x, y, kButtonWidth, 32);
  return b;
}

constexpr int kPortEntries = 8;
// Port numbers above the eight of the list are those [Ports] maps; no
// number above this one is looked at.
constexpr int kLastPortNumber = 255;
// The device path of a port-list entry, beside its number (Qt::UserRole;
// none for a device no number maps yet).
constexpr int kDeviceRole = Qt::UserRole + 1;

bool SameDevice(const std::filesystem::path& a, const std::filesystem::path& b) {
  return a.lexically_normal() == b.lexically_normal();
}

// The text as the closed list can show it: elided in its middle to the
// width of the list's text field.
QString FitToPortList(const QComboBox& box, const QString& text) {
  QStyleOptionComboBox option;
  option.initFrom(&box);
  const QRect field = box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box);
  return box.fontMetrics().elidedText(text, Qt::ElideMiddle, std::max(field.width() - 6, 40));
}

}  // namespace

FrmCom::FrmCom(AppState& state, const Texts& texts, QWidget* parent)
    : QDialog(parent), state_(state), texts_(texts), captions_(*this, texts) {
  setObjectName(QStringLiteral("FrmCom"));
  setWindowTitle(QStringLiteral("Communication"));
  setModal(true);
  setFixedSize(640, 290);

  // Group boxes show "&&" as a single "&".
  fraCom_ = new QGroupBox(QStringLiteral("Select Baudrate && Port:"), this);
  fraCom_->setObjectName(QStringLiteral("FraCom"));
  fraCom_->setGeometry(10, 10, 330, 150);
  cboPort_ = new QComboBox(fraCom_);
  cboPort_->setObjectName(QStringLiteral("cboPort"));
  // The port list takes the frame's width for device names; a longer name
  // is elided in its middle (see FillPortList).
  cboPort_->setGeometry(10, 26, 310, 26);
  cboBaudrate_ = new QComboBox(fraCom_);
  cboBaudrate_->setObjectName(QStringLiteral("cboBaudrate"));
  cboBaudrate_->setGeometry(10, 58, 110, 26);
  chkModem_ = NamedCheck(fraCom_, "ChkModem", "Connected with modem", 10, 92, 310, false);
  chkTimeSet_ = NamedCheck(fraCom_, "ChkTimeSet", "Update time in DCU central with time from PC", 10, 120, 315, false);
  chkTimeSet_->hide();

  fraTables_ = new QGroupBox(QStringLiteral("Tables to send:"), this);
  fraTables_->setObjectName(QStringLiteral("FraTables"));
  fraTables_->setGeometry(350, 10, 280, 220);
  chkClocks_ = NamedCheck(fraTables_, "ChkClocks", "Clocks", 10, 28, 260, false);
  chkAll_ = NamedCheck(fraTables_, "ChkAll", "Central unit", 10, 56, 260, true);
  chkPellon_ = NamedCheck(fraTables_, "ChkPellon", "Displays:", 10, 84, 260, true);
  lstDisp_ = new QListWidget(fraTables_);
  lstDisp_->setObjectName(QStringLiteral("LstDisp"));
  lstDisp_->setSelectionMode(QAbstractItemView::MultiSelection);
  lstDisp_->setGeometry(10, 112, 260, 98);

  // The progress label has room for two lines: a modem step's text is
  // wider than the label in some languages and wraps. A text of one line
  // stands right above the progress bar.
  lblProgress_ = new QLabel(QStringLiteral("Progress:"), this);
  lblProgress_->setObjectName(QStringLiteral("lblProgress"));
  lblProgress_->setWordWrap(true);
  lblProgress_->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  const int progressHeight = std::max(22, 2 * lblProgress_->fontMetrics().lineSpacing());
  lblProgress_->setGeometry(10, 164, 330, progressHeight);
  panProgress_ = new QProgressBar(this);
  panProgress_->setObjectName(QStringLiteral("PanProgress"));
  panProgress_->setRange(0, 100);
  panProgress_->setValue(0);
  // The percentage is drawn in the text's colour over the fill as beside it:
  // laid out right to left, the style draws the part beside the fill in the
  // fill's text colour, white on white until the fill reaches the middle.
  QPalette barColours = panProgress_->palette();
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    barColours.setColor(group, QPalette::HighlightedText, barColours.color(group, QPalette::Text));
  panProgress_->setPalette(barColours);
  panProgress_->setGeometry(10, std::max(196, 168 + progressHeight), 330, 22);

  cmdSendOK_ = NamedButton(this, "cmdSendOK", "OK", kButtonLeft[0], kButtonsTop);
  cmdSendOK_->setDefault(true);
  cmdRcv_ = NamedButton(this, "CmdRcv", "Receive", kButtonLeft[1], kButtonsTop);
  cmdSendCancel_ = NamedButton(this, "cmdSendCancel", "Cancel", kButtonLeft[2], kButtonsTop);
  connect(cmdSendOK_, &QPushButton::clicked, this, &FrmCom::cmdSendOK_Click);
  connect(cmdRcv_, &QPushButton::clicked, this, &FrmCom::CmdRcv_Click);
  connect(cmdSendCancel_, &QPushButton::clicked, this, &FrmCom::cmdSendCancel_Click);

  // comtimer1 times the window's own pauses (the beeps of a failure); the
  // link's time-outs and its block-sequence timer run inside its waits,
  // which sleep on the port on the transfer's thread.
  comtimer1_ = new QTimer(this);
  comtimer1_->setObjectName(QStringLiteral("comtimer1"));
  comtimer1_->setSingleShot(true);
  connect(comtimer1_, &QTimer::timeout, this, &FrmCom::NextFailureBeep);
  progressFrame_ = new QTimer(this);
  progressFrame_->setSingleShot(true);
  connect(progressFrame_, &QTimer::timeout, this, &FrmCom::ShowLatestProgress);

  SetLink(ComLinkSetup{});
}

// A run under way is stopped and waited for while the window is whole (its
// last reports still reach it; the events they post die with it).
FrmCom::~FrmCom() {
  if (run_ && run_->Running()) {
    run_->RequestStop();
    run_->Finish();
  }
}

void FrmCom::SetLink(const ComLinkSetup& setup) {
  if (Busy()) return;
  setup_ = setup;
  run_.reset();
  run_ = std::make_unique<TransferRun>(setup_, *this);
}

bool FrmCom::Busy() const { return comState_ == ComState::Running || comState_ == ComState::Stopping; }
bool FrmCom::StopComm() const { return run_->StopRequested(); }
bool FrmCom::PortOpen() const { return run_->PortOpen(); }

void FrmCom::Form_Load() {
  CenterWindow(*this);
  SetLanguage(*this, texts_);

  // The lists are filled before their handlers are connected, and left with
  // nothing selected, so only the presets below write the settings back.
  cboPort_->disconnect(this);
  cboBaudrate_->disconnect(this);
  FillPortList();
  cboBaudrate_->clear();
  for (int i = 0; i < 4; ++i) {
    const std::int32_t rate = 2400 << i;
    cboBaudrate_->addItem(QString::number(rate), rate);
  }
  cboBaudrate_->setCurrentIndex(-1);
  connect(cboPort_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) cboPort_Change();
  });
  connect(cboBaudrate_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) cboBaudrate_Change();
  });
  cboPort_->setCurrentIndex(cboPort_->findData(static_cast<int>(state_.shell.ComPort)));
  cboBaudrate_->setCurrentIndex(cboBaudrate_->findData(state_.project.SystemSettings.Baudrate));

  chkModem_->setChecked(state_.project.ModemSettings.UseModem != 0);
  chkTimeSet_->setChecked(state_.clocks.TimeSet != 0);
  chkTimeSet_->show();
  chkAll_->setEnabled(false);
  chkPellon_->setEnabled(false);
  chkClocks_->setEnabled(true);
}

void FrmCom::Form_Activate() { captions_.Activated(); }

void FrmCom::SetUpMode() {
  const auto set = [](QCheckBox* box, bool enabled, bool checked) {
    box->setEnabled(enabled);
    box->setChecked(checked);
  };
  if (mode_ == "ALL") {
    set(chkAll_, true, true);
    set(chkPellon_, true, true);
    lstDisp_->setEnabled(true);
    set(chkClocks_, false, false);
  } else if (mode_ == "CLKRCV" || mode_ == "CLKTRANS") {
    set(chkAll_, false, false);
    set(chkPellon_, false, false);
    lstDisp_->setEnabled(false);
    set(chkClocks_, true, true);
    if (mode_ == "CLKRCV") {
      cmdSendOK_->hide();
      cmdRcv_->setFocus();
    } else {
      cmdRcv_->hide();
    }
  }

  lstDisp_->clear();
  const Project& project = state_.project;
  for (int i : TouchScreenInterfaces(project)) {
    auto* item = new QListWidgetItem(
        ToQ(GetModuleText(project, state_.codes, kGroupTouchPanels, i, kDisplayWithCodeAndNumber, false)), lstDisp_);
    item->setData(Qt::UserRole, i);
  }
  if (lstDisp_->count() > 0) {
    lstDisp_->selectAll();
  } else {
    chkPellon_->setChecked(false);
    chkPellon_->setEnabled(false);
  }
}

void FrmCom::FillPortList() {
  // [Ports] and [Link] as they are on disk now: an edit made while the
  // program runs counts, and the list shows the devices the run opens.
  settings_ = ReadLinkSettings(setup_);
  devices_ = ListSerialDevices(setup_.deviceRoot);
  cboPort_->clear();
  std::vector<std::filesystem::path> mapped;
  const auto addNumber = [&](int n, const std::filesystem::path& device) {
    cboPort_->addItem(QString());
    SetPortEntry(cboPort_->count() - 1, n, device);
    mapped.push_back(device);
  };
  for (int n = 1; n <= kPortEntries; ++n) addNumber(n, settings_.ports.Device(n));
  for (const auto& [n, device] : settings_.ports.Entries())
    if (n > kPortEntries && n <= kLastPortNumber) addNumber(n, device);
  // A device is chosen by mapping a number to it, which needs the settings
  // file.
  if (setup_.ini)
    for (const SerialDevice& d : devices_) {
      if (std::any_of(mapped.begin(), mapped.end(), [&](const auto& m) { return SameDevice(m, d.name); })) continue;
      cboPort_->addItem(QString());
      SetPortEntry(cboPort_->count() - 1, 0, d.name);
    }
  cboPort_->setCurrentIndex(-1);
}

void FrmCom::SetPortEntry(int index, int number, const std::filesystem::path& device) {
  // The device the number opens, for a person to recognise the adapter; a
  // stable name with the device it leads to.
  SerialDevice shown{device, device};
  for (const SerialDevice& d : devices_)
    if (SameDevice(d.name, device)) shown = d;
  std::string text = SerialDeviceLabel(shown);
  if (number > 0) text = "COM" + std::to_string(number) + " (" + text + ")";
  // Isolated in a right-to-left language, so that a path keeps its order.
  const QString full = ToQ(texts_.Isolated(text));
  cboPort_->setItemText(index, FitToPortList(*cboPort_, full));
  cboPort_->setItemData(index, full, Qt::ToolTipRole);
  cboPort_->setItemData(index, number > 0 ? QVariant(number) : QVariant(), Qt::UserRole);
  cboPort_->setItemData(index, ToQ(device.string()), kDeviceRole);
  if (index == cboPort_->currentIndex()) cboPort_->setToolTip(full);
}

void FrmCom::cboPort_Change() {
  const int index = cboPort_->currentIndex();
  if (index < 0) return;
  cboPort_->setToolTip(cboPort_->itemData(index, Qt::ToolTipRole).toString());
  if (const QVariant number = cboPort_->itemData(index, Qt::UserRole); number.isValid()) {
    state_.shell.ComPort = static_cast<std::int16_t>(number.toInt());
    return;
  }

  // A device no number maps yet: the lowest free number from 9 up, as the
  // settings file has it now.
  const std::filesystem::path device(FromQ(cboPort_->itemData(index, kDeviceRole).toString()));
  if (const std::string problem = SerialDeviceProblem(device); !problem.empty()) {
    {
      const QSignalBlocker quiet(cboPort_);
      cboPort_->removeItem(index);
    }
    SelectPortInForce();
    MsgSelectOtherPort(texts_, problem);
    return;
  }
  setup_.ini->Reload();
  const PortMap onDisk = PortMap::Read(setup_.ini);
  int number = kPortEntries + 1;
  while (number <= kLastPortNumber && !onDisk.Mapped(number).empty()) ++number;
  if (number > kLastPortNumber) {
    SelectPortInForce();
    MsgSelectOtherPort(texts_, FillText(texts_.LoadText(kTextPortNumbersTaken),
                                        {texts_.Isolated(device.string()), std::to_string(kLastPortNumber)}));
    return;
  }
  if (const IniWriteResult written = setup_.ini->WriteString("Ports", "COM" + std::to_string(number), device.string());
      !written) {
    SelectPortInForce();
    texts_.Ui().MsgBox(SettingsWriteFailedText(*setup_.ini, written), MsgButtons::Ok, MsgIcon::Critical, 0,
                       kAppTitle);
    return;
  }
  settings_.ports.Map(number, device);
  SetPortEntry(index, number, device);
  state_.shell.ComPort = static_cast<std::int16_t>(number);
}

void FrmCom::SelectPortInForce() {
  // The port in force selected, without choosing anew (a refused choice
  // goes back to it; a refilled list shows it).
  const QSignalBlocker quiet(cboPort_);
  cboPort_->setCurrentIndex(cboPort_->findData(static_cast<int>(state_.shell.ComPort)));
  cboPort_->setToolTip(cboPort_->currentIndex() < 0 ? QString() : cboPort_->currentData(Qt::ToolTipRole).toString());
}

void FrmCom::cboBaudrate_Change() {
  if (cboBaudrate_->currentIndex() < 0) return;
  const std::int32_t rate = cboBaudrate_->currentData().toInt();
  state_.project.SystemSettings.Baudrate = rate;
  state_.shell.IniBaudrate = rate;
}

void FrmCom::cmdSendOK_Click() { Run(TransferDirection::Send); }
void FrmCom::CmdRcv_Click() { Run(TransferDirection::Receive); }

void FrmCom::cmdSendCancel_Click() {
  if (!Busy()) {
    QDialog::reject();
    return;
  }
  Stop();
}

void FrmCom::reject() { cmdSendCancel_Click(); }  // Escape

void FrmCom::closeEvent(QCloseEvent* e) {
  if (Busy()) {
    e->ignore();
    Stop();
    return;
  }
  QDialog::closeEvent(e);
}

void FrmCom::Stop() {
  UpdateState(ComState::Stopping);
  run_->RequestStop();
}

TransferChoices FrmCom::Choices() const {
  TransferChoices c;
  c.clocks = chkClocks_->isChecked();
  c.timeSet = chkTimeSet_->isChecked();
  c.useModem = chkModem_->isChecked();
  return c;
}

AllTransferChoice FrmCom::AllChoice() const {
  AllTransferChoice c;
  c.centralTables = chkAll_->isChecked();
  c.displays = chkPellon_->isChecked();
  if (c.displays)
    for (int row = 0; row < lstDisp_->count(); ++row)
      if (const QListWidgetItem* item = lstDisp_->item(row); item->isSelected())
        c.touchScreens.push_back(item->data(Qt::UserRole).toInt());
  return c;
}

bool FrmCom::ConfirmLongBlockCommands(const AllTransferChoice& all) {
  const std::string question = LongBlockCollisionQuestion(texts_, all.touchScreens);
  if (question.empty()) return true;
  return texts_.Ui().MsgBox(question, MsgButtons::YesNo, MsgIcon::Exclamation, 1, kDuvantorTitle) == MsgResult::Yes;
}

bool FrmCom::ReportBuild(const AllTransferBuild& build) {
  const std::vector<std::string> warnings = CentralBuildWarnings(build.tables);
  if (!warnings.empty()) {
    std::string text;
    for (const std::string& w : warnings) text += (text.empty() ? "" : "\n") + w;
    texts_.Ui().MsgBox(text);
  }
  const std::string stop = AllTransferBuildStopText(texts_, build);
  if (stop.empty()) return true;
  texts_.Ui().MsgBox(stop, MsgButtons::Ok, MsgIcon::Critical, 0, kDuvantorTitle);
  return false;
}

void FrmCom::ShowProgress(int percent, const std::string& suffix) {
  panProgress_->setValue(percent);
  lblProgress_->setText(LabelTextFromCaption(ToQ(texts_.LoadText(kTextProgress) + suffix)));
}

void FrmCom::UpdateState(ComState state) {
  comState_ = state;
  const auto enable = [](std::initializer_list<QWidget*> widgets, bool enabled) {
    for (QWidget* w : widgets) w->setEnabled(enabled);
  };
  switch (state) {
    case ComState::Idle:  // as the mode set the window up
      break;
    case ComState::Running:
    case ComState::Stopping:
      // Only Cancel (and the to-do boxes the run enables as it goes).
      enable({cmdSendOK_, cmdRcv_, fraCom_, fraTables_, chkAll_, chkPellon_, chkClocks_}, false);
      cmdSendOK_->setDefault(false);
      cmdSendCancel_->setDefault(true);
      break;
    case ComState::Failed:
      // What is left to do stays as the run left it, no longer to be changed.
      enable({chkAll_, chkPellon_}, false);
      enable({chkClocks_, cmdSendOK_, cmdRcv_, fraCom_, fraTables_}, true);
      cmdSendCancel_->setDefault(false);
      cmdSendOK_->setDefault(true);
      if (cmdSendOK_->isVisible()) cmdSendOK_->setFocus();
      break;
    case ComState::Done:
      cmdSendOK_->setEnabled(true);
      cmdSendOK_->setDefault(true);
      cmdSendCancel_->setDefault(false);
      break;
  }
  emit StateChanged(state);
}

void FrmCom::Run(TransferDirection direction) {
  if (Busy()) return;
  if (comState_ == ComState::Failed) {
    // A retry goes by the settings file as it is now (the user may have
    // mended it after the failure), the list showing what it opens.
    {
      const QSignalBlocker quiet(cboPort_);
      FillPortList();
    }
    SelectPortInForce();
  }
  outcome_ = TransferOutcome::Cancelled;
  direction_ = direction;
  choices_ = Choices();
  before_ = AllChoice();
  if (direction == TransferDirection::Send && !ConfirmLongBlockCommands(before_)) return;
  UpdateState(ComState::Running);
  state_.project.ModemSettings.UseModem = chkModem_->isChecked() ? 1 : 0;
  lblProgress_->setText(LabelTextFromCaption(ToQ(texts_.LoadText(kTextProgress) + ": " + texts_.LoadText(kTextCreatingTables))));
  panProgress_->setRange(0, 100);
  panProgress_->setValue(0);
  AllTransferBuild build;
  {
    // The hourglass stands while the images are built.
    BusyPointer busy(texts_.Ui());
    if (direction == TransferDirection::Send)
      build = run_->PrepareSend(state_, texts_, FromQ(QLocale::system().decimalPoint()), choices_, before_);
    else
      run_->PrepareReceive();
  }
  if (direction == TransferDirection::Send && !ReportBuild(build)) {
    run_->Abandon();
    ShowProgress(0, ": 0%");
    UpdateState(ComState::Failed);
    return;
  }
  {
    // The run's first report shows, whatever the last run's was.
    const std::lock_guard lock(progressMutex_);
    reported_ = {};
    progressPending_ = false;
  }
  progressFrame_->stop();
  // The line work runs on the run's thread; the window goes on with its
  // own event loop and moves on when the run reports its end.
  run_->Start(direction, state_.project, state_.shell.ComPort, settings_, choices_, before_);
}

void FrmCom::RunEnded(LinkResult result) {
  QMetaObject::invokeMethod(this, [this, result] { Ended(result); }, Qt::QueuedConnection);
}

void FrmCom::Ended(LinkResult result) {
  // The run's last report shows now, before what the end shows: no frame
  // timer may bring it back afterwards.
  progressFrame_->stop();
  ShowLatestProgress();
  const AllTransferChoice after = run_->Finish();
  const bool send = direction_ == TransferDirection::Send;
  if (result != LinkResult::Ok) {
    RecordAttempt(send, result, choices_, before_, after);
    comtimer1_->stop();
    if (result == LinkResult::StoppedByUser) {
      EndFailed();
      return;
    }
    failure_ = result;
    beepsLeft_ = kFailureBeeps;
    NextFailureBeep();
    return;
  }
  ShowProgress(100, ": 100%");
  if (!send) {
    FinishReceive(run_->Store(), state_.clocks, state_.project, choices_);
    outcome_ = TransferOutcome::Received;
  } else {
    outcome_ = TransferOutcome::Sent;
  }
  RecordAttempt(send, result, choices_, before_, after);
  UpdateState(ComState::Done);
  accept();
}

void FrmCom::RecordAttempt(bool send, LinkResult result, const TransferChoices& choices,
                           const AllTransferChoice& before, const AllTransferChoice& after) {
  TransferReport& r = report_;
  r.send = send;
  r.installation = mode_ == "ALL";
  r.clocks = choices.clocks;
  r.port = state_.shell.ComPort;
  r.failure = result;
  r.connected = run_->Connected();
  // What went in this run, taken off the to-do list (also by a run that
  // failed later on).
  if (before.centralTables && !after.centralTables) r.tables += kLastTableNumber;  // tables 0..21 but 18
  if (before.displays && before.touchScreens.size() > after.touchScreens.size())
    r.touchScreens += static_cast<int>(before.touchScreens.size() - after.touchScreens.size());
  if (result == LinkResult::Ok) {
    r.kind = TransferReport::Kind::Done;
    // The clock lines in use within the image: those the central unit acts on.
    r.clockLines = 0;
    const int lines = ClockImageLines(state_.project);
    for (int i = 0; i < lines; ++i) r.clockLines += state_.clocks.ClockLines[static_cast<std::size_t>(i)].IsFree() ? 0 : 1;
  } else if (result == LinkResult::StoppedByUser && run_->PortWasRefused()) {
    r.kind = TransferReport::Kind::PortRefused;
    r.reason = run_->LastOpenError();
  } else if (result == LinkResult::StoppedByUser) {
    r.kind = TransferReport::Kind::Stopped;
  } else {
    r.kind = TransferReport::Kind::Failed;
  }
}

void FrmCom::NextFailureBeep() {
  if (failure_ == LinkResult::Ok) return;
  if (beepsLeft_ > 0) {
    --beepsLeft_;
    texts_.Ui().Beep();
    comtimer1_->start(static_cast<int>(std::lround(kFailureBeepPauseMs * setup_.timeScale)));
    return;
  }
  // The last beep's pause is over.
  const LinkResult result = std::exchange(failure_, LinkResult::Ok);
  texts_.Ui().MsgBox(TransferFailureText(texts_, result), MsgButtons::Ok, MsgIcon::Critical, 0, kDuvantorTitle);
  cmdSendOK_->setText(ToQ(texts_.LoadText(kTextRetry)));
  FitButtons();
  EndFailed();
}

void FrmCom::EndFailed() {
  ShowProgress(0, ": 0%");
  run_->ClosePort();
  UpdateState(ComState::Failed);
}

void FrmCom::Progress(int percent, ProgressLabel label) {
  // The link reports twice a block, and once a byte when it receives; most
  // reports repeat the last. One post at a time carries whatever is latest
  // when the window's thread gets to it.
  {
    const std::lock_guard lock(progressMutex_);
    const ProgressReport report{percent, label};
    if (report == reported_) return;
    reported_ = report;
    if (std::exchange(progressPending_, true)) return;
  }
  QMetaObject::invokeMethod(this, [this] { ShowLatestProgress(); }, Qt::QueuedConnection);
}

void FrmCom::ShowLatestProgress() {
  // At most once a frame: within one, the frame's end shows the latest.
  if (progressFrame_->isActive()) return;
  ProgressReport latest;
  {
    const std::lock_guard lock(progressMutex_);
    if (!std::exchange(progressPending_, false)) return;
    latest = reported_;
  }
  ShowReport(latest.percent, latest.label);
  const QScreen* shown = screen();
  const double hz = shown && shown->refreshRate() > 1.0 ? shown->refreshRate() : 60.0;
  progressFrame_->start(std::max(1, static_cast<int>(std::lround(1000.0 / hz))));
}

void FrmCom::ShowReport(int percent, ProgressLabel label) {
  switch (label) {
    case ProgressLabel::Percent:
      ShowProgress(percent, ": " + std::to_string(percent) + "%");
      break;
    case ProgressLabel::ModemInit:
      ShowProgress(percent, ": " + texts_.LoadText(kTextModemInit));
      break;
    case ProgressLabel::ModemCarrierWait:
      ShowProgress(percent, ": " + texts_.LoadText(kTextModemCarrierWait));
      break;
    case ProgressLabel::ModemCallbackWait:
      ShowProgress(percent, ": " + texts_.LoadText(kTextModemCallbackWait));
      break;
  }
}

void FrmCom::AllTransferStepDone(AllTransferStep step, int interfaceIndex) {
  QMetaObject::invokeMethod(
      this,
      [this, step, interfaceIndex] {
        switch (step) {
          case AllTransferStep::TablesStarted:
            chkAll_->setEnabled(true);
            break;
          case AllTransferStep::TablesDone:
            chkAll_->setChecked(false);
            chkAll_->setEnabled(false);
            break;
          case AllTransferStep::ImagesStarted:
            chkPellon_->setEnabled(true);
            break;
          case AllTransferStep::ImageDone:
            for (int row = 0; row < lstDisp_->count(); ++row)
              if (QListWidgetItem* item = lstDisp_->item(row); item->data(Qt::UserRole).toInt() == interfaceIndex)
                item->setSelected(false);
            break;
          case AllTransferStep::ImagesDone:
            chkPellon_->setChecked(false);
            chkPellon_->setEnabled(false);
            break;
        }
      },
      Qt::QueuedConnection);
}

void FrmCom::PortRefused() {
  // The reason as the port gave it, read on the run's thread; the message
  // comes before the run's end.
  QMetaObject::invokeMethod(
      this, [this, reason = run_->LastOpenError()] { MsgSelectOtherPort(texts_, reason); }, Qt::QueuedConnection);
}

void FrmCom::Beep() {
  QMetaObject::invokeMethod(this, [this] { texts_.Ui().Beep(); }, Qt::QueuedConnection);
}

bool FrmCom::event(QEvent* e) {
  if (e->type() == QEvent::Show) {
    captions_.Shown();
    SetUpMode();
    FitButtons();
  }
  if (e->type() == QEvent::WindowActivate) Form_Activate();
  // A caption changed while the window shows (the window has no layout of
  // its own, so the change of a button's size comes here).
  if (e->type() == QEvent::LayoutRequest) FitButtons();
  return QDialog::event(e);
}

void FrmCom::FitButtons() {
  // Each button as wide as its caption needs and never narrower than
  // designed; one that grows moves those after it to the right.
  int right = 0;
  QPushButton* const row[] = {cmdSendOK_, cmdRcv_, cmdSendCancel_};
  for (std::size_t i = 0; i < std::size(row); ++i) {
    QPushButton* b = row[i];
    if (b->isHidden()) continue;
    const int x = std::max(kButtonLeft[i], right + kButtonGap);
    const int width = std::max(kButtonWidth, b->sizeHint().width());
    b->setGeometry(x, kButtonsTop, width, b->height());
    right = x + width;
  }
}

void FrmCom::SetTitle(const std::string& text) { setWindowTitle(ToQ(text)); }

void FrmCom::SetCaption(const std::string& control, int index, const std::string& text) {
  SetControlCaption(*this, control, index, text);
}

TransferOutcome ShowTransferWindow(AppState& state, const Texts& texts, const ComLinkSetup& setup,
                                   const std::string& mode, QWidget* parent, TransferReport* report) {
  FrmCom window(state, texts, parent);
  window.SetLink(setup);
  window.SetMode(mode);
  window.Form_Load();
  window.exec();
  if (report) *report = window.Report();
  return window.Outcome();
}

}  // namespace vendolar
