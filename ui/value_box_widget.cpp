/*
 * Shows one ValueBox on screen. The line edit holds the shown text and tag_ holds the raw value as
 * text; Box() joins the two for ParseValueBox and StepValueBox. Parse and Step both read the box,
 * let the logic rewrite it, show the result again and signal whether it was corrected. Typing, the
 * buttons and the Up/Down keys signal Edited, and stepping does so before the step is taken.
 */
#include "ui/value_box_widget.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <charconv>

#include "ui/window_support.h"

namespace vendolar {

ValueBoxWidget::ValueBoxWidget(const ValueBoxContext& context, int valueKind, QWidget* parent)
    : QWidget(parent), context_(context), kind_(valueKind) {
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("ValueText"));
  up_ = new QToolButton(this);
  up_->setObjectName(QStringLiteral("StepUp"));
  up_->setArrowType(Qt::UpArrow);
  down_ = new QToolButton(this);
  down_->setObjectName(QStringLiteral("StepDown"));
  down_->setArrowType(Qt::DownArrow);
  // Holding a button steps again and again through auto-repeat; at 11 pixels each, the two buttons
  // stack beside the text.
  for (QToolButton* b : {up_, down_}) {
    b->setFocusPolicy(Qt::NoFocus);  // stepping leaves the focus in the text
    b->setAutoRepeat(true);
    b->setFixedHeight(11);
  }

  auto* buttons = new QVBoxLayout;
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(0);
  buttons->addWidget(up_);
  buttons->addWidget(down_);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(edit_);
  layout->addLayout(buttons);
  // Focus given to the widget goes to the line edit, where the event filter sees it leave.
  setFocusProxy(edit_);

  // The filter sees the edit's focus-out and Up/Down keys before the edit handles them.
  edit_->installEventFilter(this);
  connect(edit_, &QLineEdit::returnPressed, this, [this] { Parse(); });
  connect(edit_, &QLineEdit::textEdited, this, [this] { emit Edited(); });
  connect(up_, &QToolButton::clicked, this, [this] {
    emit Edited();
    Step(true);
  });
  connect(down_, &QToolButton::clicked, this, [this] {
    emit Edited();
    Step(false);
  });
}

void ValueBoxWidget::SetLimits(double min, double max) {
  min_ = min;
  max_ = max;
}

void ValueBoxWidget::SetStepLimits(double min, double max) {
  stepMin_ = min;
  stepMax_ = max;
}

std::int32_t ValueBoxWidget::Tag() const {
  std::int32_t value = 0;
  // A tag that is not a number, or does not fit in 32 bits, reads as 0; from_chars stops at the
  // first non-digit, so "12x" reads as 12.
  const auto r = std::from_chars(tag_.data(), tag_.data() + tag_.size(), value);
  return r.ec == std::errc() ? value : 0;
}

void ValueBoxWidget::SetTag(std::int32_t tag) { tag_ = std::to_string(tag); }

namespace {

// The box's text without the marks that isolate a number in a
// right-to-left block (U+2066 to U+2069).
QString WithoutIsolates(QString text) {
  // Text() drops these marks so that the logic reads the number without the isolates Show puts
  // around it.
  text.removeIf([](QChar c) { return c.unicode() >= 0x2066 && c.unicode() <= 0x2069; });
  return text;
}

}  // namespace

QString ValueBoxWidget::Text() const { return WithoutIsolates(edit_->text()); }

void ValueBoxWidget::SetText(const QString& text) { edit_->setText(text); }

ValueBox ValueBoxWidget::Box() const { return {FromQ(Text()), tag_}; }

void ValueBoxWidget::Show(const ValueBox& box) {
  tag_ = box.Tag;
  // "50 %" keeps its order in a right-to-left block.
  edit_->setText(ToQ(context_.texts.Isolated(box.Text)));
}

bool ValueBoxWidget::Parse() {
  ValueBox box = Box();
  // The box goes back on screen from the logic's result even when nothing had to be corrected, so
  // the text always takes the logic's form.
  const bool corrected = ParseValueBox(context_, box, kind_, min_, max_).corrected;
  Show(box);
  emit ValueChanged(corrected);
  return corrected;
}

bool ValueBoxWidget::Step(bool up) {
  ValueBox box = Box();
  // The step limits are used when set, else the reading limits: after SetLimits(0, 100) alone
  // StepValueBox gets 0 and 100; after SetStepLimits(10, 90) it gets 10 and 90. An empty step_
  // leaves the kind's own step.
  const bool corrected =
      StepValueBox(context_, up, box, kind_, stepMin_.value_or(min_), stepMax_.value_or(max_), step_).corrected;
  Show(box);
  emit ValueChanged(corrected);
  return corrected;
}

bool ValueBoxWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_) {
    if (event->type() == QEvent::FocusOut) {
      // Leaving the box, not the window losing its activation or a menu
      // popping up over it.
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // Every other reason for losing focus (Tab, a click elsewhere) reads the typed text back.
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) Parse();
    } else if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Up || key == Qt::Key_Down) {
        emit Edited();
        Step(key == Qt::Key_Up);
        // Returning true keeps the key from the line edit, which would otherwise act on it itself.
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vendolar
