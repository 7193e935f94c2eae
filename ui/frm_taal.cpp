#include "ui/frm_taal.h"

#include <QGroupBox>
#include <QPushButton>

#include "shell/settings.h"
#include "ui/qt_language.h"
#include "ui/window_support.h"

namespace vendolar {

FrmTaal::FrmTaal(AppState& state, QWidget* parent) : QDialog(parent), state_(state) {
  setObjectName(QStringLiteral("FrmTaal"));
  setWindowTitle(QStringLiteral("DUVANTOR Domotic System"));
  setModal(true);

  // Buttons of 2655 x 495 twips at left 240, tops 360 + 600 i (15 twips a pixel).
  auto* frame = new QGroupBox(QStringLiteral("&Select Language: "), this);
  frame->setObjectName(QStringLiteral("fraSelectA"));
  frame->setGeometry(8, 8, 209, 24 + 40 * kButtons + 8);
  for (int i = 0; i < kButtons; ++i) {
    auto* button = new QPushButton(frame);
    button->setObjectName(ControlObjectName("CmdTaal", i));
    button->setGeometry(16, 24 + 40 * i, 177, 33);
    // Return presses the button that has the focus; the first one (English)
    // has it when the window opens and is pressed when no button has it.
    button->setAutoDefault(true);
    if (i == 0) {
      button->setDefault(true);
      button->setFocus();
    }
    const auto index = static_cast<std::int16_t>(i);
    connect(button, &QPushButton::clicked, this, [this, index] { CmdTaal_Click(index); });
  }
  setFixedSize(225, frame->geometry().bottom() + 10);
}

void FrmTaal::Form_Load() {
  CenterWindow(*this);
  for (int i = 0; i < kButtons; ++i)
    if (auto* b = findChild<QPushButton*>(ControlObjectName("CmdTaal", i)))
      b->setText(ToQ(LanguageButtonCaption(i)));
}

void FrmTaal::CmdTaal_Click(std::int16_t index) {
  CmdTaalClick(state_, index);
  // In force at once: Qt's own texts and the layout direction of every
  // window from here on follow the choice.
  ApplyQtLanguage(state_.project.SystemSettings.LanguageOffset);
  accept();
}

}  // namespace vendolar
