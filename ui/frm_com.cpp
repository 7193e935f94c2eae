#include "ui/frm_com.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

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

QPushButton* NamedButton(QWidget* parent, const char* name, const char* design, int x, int y) {
  auto* b = new QPushButton(ToQ(design), parent);
  b->setObjectName(ToQ(name));
  b->setGeometry(x, y, 110, 32);
  return b;
}

}  // namespace

FrmCom::FrmCom(AppState& state, const Texts& texts, QWidget* parent)
    : QDialog(parent), state_(state), texts_(texts), captions_(*this, texts) {
  setObjectName(QStringLiteral("FrmCom"));
  setWindowTitle(QStringLiteral("Communication"));
  setModal(true);
  setFixedSize(640, 290);

  // Group boxes show "&&" as a single "&".
  auto* fraCom = new QGroupBox(QStringLiteral("Select Baudrate && Port:"), this);
  fraCom->setObjectName(QStringLiteral("FraCom"));
  fraCom->setGeometry(10, 10, 330, 150);
  auto* port = new QComboBox(fraCom);
  port->setObjectName(QStringLiteral("cboPort"));
  port->setGeometry(10, 28, 140, 26);
  auto* baud = new QComboBox(fraCom);
  baud->setObjectName(QStringLiteral("cboBaudrate"));
  baud->setGeometry(160, 28, 140, 26);
  NamedCheck(fraCom, "ChkModem", "Connected with modem", 10, 64, 310, false);
  NamedCheck(fraCom, "ChkTimeSet", "Update time in DCU central with time from PC", 10, 94, 315, false)->hide();

  auto* fraTables = new QGroupBox(QStringLiteral("Tables to send:"), this);
  fraTables->setObjectName(QStringLiteral("FraTables"));
  fraTables->setGeometry(350, 10, 280, 220);
  NamedCheck(fraTables, "ChkClocks", "Clocks", 10, 28, 260, false);
  NamedCheck(fraTables, "ChkAll", "Central unit", 10, 56, 260, true);
  NamedCheck(fraTables, "ChkPellon", "Displays:", 10, 84, 260, true);
  auto* displays = new QListWidget(fraTables);
  displays->setObjectName(QStringLiteral("LstDisp"));
  displays->setSelectionMode(QAbstractItemView::MultiSelection);
  displays->setGeometry(10, 112, 260, 98);

  auto* progress = new QLabel(QStringLiteral("Progress:"), this);
  progress->setObjectName(QStringLiteral("lblProgress"));
  progress->setGeometry(10, 168, 330, 22);
  auto* bar = new QProgressBar(this);
  bar->setObjectName(QStringLiteral("PanProgress"));
  bar->setRange(0, 100);
  bar->setValue(0);
  bar->setGeometry(10, 196, 330, 22);

  auto* ok = NamedButton(this, "cmdSendOK", "OK", 10, 245);
  ok->setDefault(true);
  NamedButton(this, "CmdRcv", "Receive", 130, 245);
  auto* cancel = NamedButton(this, "cmdSendCancel", "Cancel", 250, 245);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  for (const char* name : {"comtimer1", "comtimer2"}) {
    auto* t = new QTimer(this);
    t->setObjectName(ToQ(name));
    t->setSingleShot(true);
  }
}

void FrmCom::Form_Load() {
  CenterWindow(*this);
  SetLanguage(*this, texts_);
}

void FrmCom::Form_Activate() {
  captions_.Activated();
}

bool FrmCom::event(QEvent* e) {
  if (e->type() == QEvent::Show) captions_.Shown();
  if (e->type() == QEvent::WindowActivate) Form_Activate();
  return QDialog::event(e);
}

void FrmCom::SetTitle(const std::string& text) { setWindowTitle(ToQ(text)); }

void FrmCom::SetCaption(const std::string& control, int index, const std::string& text) {
  SetControlCaption(*this, control, index, text);
}

}  // namespace vendolar
