#include "ui/frm_clk_edit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>

#include "texts/value_box.h"
#include "ui/value_box_widget.h"
#include "ui/window_support.h"

namespace vendolar {

namespace {

QLabel* NamedLabel(QWidget* parent, const char* name, const char* design, int x, int y, int w = 130) {
  auto* l = new QLabel(ToQ(design), parent);
  l->setObjectName(ToQ(name));
  l->setGeometry(x, y, w, 22);
  return l;
}

}  // namespace

FrmClkEdit::FrmClkEdit(AppState& state, const Texts& texts, QWidget* parent)
    : QDialog(parent), state_(state), texts_(texts) {
  setObjectName(QStringLiteral("FrmClkEdit"));
  setWindowTitle(QStringLiteral("Clockline add/edit"));
  setModal(true);
  setFixedSize(495, 320);

  NamedLabel(this, "LblTabel", "TABLE", 10, 12);
  const char* tables[5] = {"Cont", "Work", "Wknd", "Simu", "Spec"};
  for (int i = 0; i < 5; ++i) {
    auto* opt = new QRadioButton(ToQ(tables[i]), this);
    opt->setObjectName(ControlObjectName("OptTabel", i));
    opt->setGeometry(145 + 64 * i, 12, 62, 22);
  }

  NamedLabel(this, "LblTijd", "Time", 10, 47);
  auto* time = new QTimeEdit(this);
  time->setObjectName(QStringLiteral("TimePic"));
  time->setDisplayFormat(QStringLiteral("HH:mm"));
  time->setGeometry(145, 45, 80, 26);
  auto* dateLabel = NamedLabel(this, "LblDate", "Reference date", 230, 47, 128);
  dateLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* date = new QDateEdit(this);
  date->setObjectName(QStringLiteral("DatePic"));
  date->setCalendarPopup(true);
  date->setGeometry(363, 45, 122, 26);

  NamedLabel(this, "LblFnc", "Type Function:", 10, 82);
  auto* fnc = new QComboBox(this);
  fnc->setObjectName(QStringLiteral("CboFnc"));
  fnc->setGeometry(145, 80, 340, 26);
  NamedLabel(this, "LblLd", "Name Function:", 10, 117);
  auto* ld = new QComboBox(this);
  ld->setObjectName(QStringLiteral("CboLd"));
  ld->setGeometry(145, 115, 340, 26);
  auto* prv = new QLineEdit(this);
  prv->setObjectName(QStringLiteral("TxtPrv"));
  prv->setReadOnly(true);
  prv->setGeometry(145, 150, 340, 26);

  // The level and repeat boxes are value boxes with their own up-down
  // buttons: the level in percent (kind 3), the repeat count (kind 10).
  const ValueBoxContext boxes{state_.project, texts_, FromQ(QLocale().decimalPoint())};
  NamedLabel(this, "LblLvl", "Niveau", 10, 192);
  auto* lvl = new ValueBoxWidget(boxes, 3, this);
  lvl->setObjectName(QStringLiteral("TxtLvl"));
  lvl->SetLimits(0, 100);
  lvl->setGeometry(145, 190, 88, 26);

  NamedLabel(this, "LblRepeat", "Repeat every", 10, 227);
  auto* repeat = new ValueBoxWidget(boxes, 10, this);
  repeat->setObjectName(QStringLiteral("TxtRepeat"));
  repeat->SetLimits(1, 100);
  repeat->setGeometry(145, 225, 88, 26);
  auto* unit = new QComboBox(this);
  unit->setObjectName(QStringLiteral("CboRepeat"));
  unit->setGeometry(241, 225, 170, 26);

  // The chosen function's icon.
  auto* vlag = new QLabel(this);
  vlag->setObjectName(QStringLiteral("VLAG"));
  vlag->setGeometry(465, 190, 11, 51);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("CmdOK"));
  ok->setGeometry(275, 275, 100, 32);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("CmdCancel"));
  cancel->setGeometry(385, 275, 100, 32);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmClkEdit::Form_Load() {
  CenterWindow(*this);
  SetLanguage(*this, texts_);
}

void FrmClkEdit::SetTitle(const std::string& text) { setWindowTitle(ToQ(text)); }

void FrmClkEdit::SetCaption(const std::string& control, int index, const std::string& text) {
  SetControlCaption(*this, control, index, text);
}

}  // namespace vendolar
