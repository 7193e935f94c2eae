/*
 * Builds a modal dialog with three action buttons and a cancel button, and passes the chosen
 * action to the main window through the MainWindowActions interface. Each action hides the dialog
 * and runs the main window's operation to its end. Only after that does it close the dialog as
 * accepted, so exec returns after the operation has finished. Form_Load centres the dialog and
 * applies the language texts before it is shown, and SetTitle and SetCaption can change the
 * captions later.
 */
#include "ui/frm_select_clk_act.h"

#include <QGroupBox>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "ui/window_support.h"

namespace vendolar {

namespace {

// A command button whose caption breaks onto a second line when it is wider
// than the button, as the longer translations of the action texts are.
class WrappingButton : public QPushButton {
 public:
  WrappingButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

 protected:
  // The caption is taken out of the style option so that the style draws only the button's face.
  // The caption is then drawn again inside the contents rectangle, narrowed by 4 pixels on each
  // side, wrapped at word breaks and with the & mnemonic underlined. The pen follows the enabled
  // state, so a disabled button shows greyed text.
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).adjusted(4, 0, -4, 0);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, caption);
  }
};

}  // namespace

FrmSelectClkAct::FrmSelectClkAct(const Texts& texts, MainWindowActions& mainWindow, QWidget* parent)
    : QDialog(parent), texts_(texts), main_(mainWindow) {
  setObjectName(QStringLiteral("FrmSelectClkAct"));
  setWindowTitle(QStringLiteral("DUVANTOR Domotic System"));
  setModal(true);

  // Buttons of 3675 x 615 twips at left 240, tops 360, 1080 and 1800 twips.
  auto* frame = new QGroupBox(QStringLiteral("&Select action: "), this);
  frame->setObjectName(QStringLiteral("fraSelectA"));
  frame->setGeometry(8, 8, 277, 177);

  QPushButton* openF = new WrappingButton(QStringLiteral("Read Clocks from file"), frame);
  openF->setObjectName(QStringLiteral("cmdOpenF"));
  openF->setGeometry(16, 24, 245, 41);
  QPushButton* load = new WrappingButton(QStringLiteral("Get Clocks from memory of DCU-central"), frame);
  // Named with the same index that CmdLoad_Click receives, as CmdNew is below.
  load->setObjectName(ControlObjectName("CmdLoad", 0));
  load->setGeometry(16, 72, 245, 41);
  QPushButton* fresh = new WrappingButton(QStringLiteral("Start with empty table"), frame);
  fresh->setObjectName(ControlObjectName("CmdNew", 1));
  fresh->setGeometry(16, 120, 245, 41);

  auto* cancel = new QPushButton(QStringLiteral("CANCEL"), this);
  cancel->setObjectName(QStringLiteral("CmdCancel"));
  cancel->setGeometry(8, 193, 277, 33);

  // Return presses the button that has the focus, CANCEL included; cmdOpenF
  // has it when the dialog opens and is pressed when no button has it.
  for (QPushButton* button : {openF, load, fresh, cancel}) button->setAutoDefault(true);
  openF->setDefault(true);
  openF->setFocus();

  connect(openF, &QPushButton::clicked, this, [this] { cmdOpenF_Click(); });
  connect(load, &QPushButton::clicked, this, [this] { CmdLoad_Click(0); });
  connect(fresh, &QPushButton::clicked, this, [this] { CmdNew_Click(1); });
  connect(cancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });

  setFixedSize(293, 234);
}

void FrmSelectClkAct::Form_Load() {
  CenterWindow(*this);
  SetLanguage(*this, texts_);
}

void FrmSelectClkAct::cmdOpenF_Click() {
  // Hidden first, so the dialog is off screen while the main window's operation runs; done follows
  // only when that call returns.
  hide();
  main_.mmuFileOpenCLK_Click();
  done(QDialog::Accepted);
}

void FrmSelectClkAct::CmdLoad_Click(std::int16_t) {
  hide();
  main_.mmuComGet_Click();
  done(QDialog::Accepted);
}

void FrmSelectClkAct::CmdNew_Click(std::int16_t) {
  hide();
  main_.mmuFileNew_Click();
  done(QDialog::Accepted);
}

// Calls the base reject directly, because reject() is overridden to call this handler and calling
// it here would recurse without end.
void FrmSelectClkAct::CmdCancel_Click() { QDialog::reject(); }

void FrmSelectClkAct::reject() { CmdCancel_Click(); }

void FrmSelectClkAct::SetTitle(const std::string& text) { setWindowTitle(ToQ(text)); }

void FrmSelectClkAct::SetCaption(const std::string& control, int index, const std::string& text) {
  SetControlCaption(*this, control, index, text);
}

}  // namespace vendolar
