#pragma once
// A value box on screen: a line edit with up and down buttons beside it.
// Leaving the line edit (or pressing Return) reads the typed text back
// through ParseValueBox; the buttons and the Up/Down keys step the value
// through StepValueBox. The raw value travels in the Tag, as in the logic.
#include <QWidget>
#include <cstdint>
#include <optional>

#include "texts/value_box.h"

class QLineEdit;
class QToolButton;

namespace vendolar {

class ValueBoxWidget : public QWidget {
  Q_OBJECT

 public:
  ValueBoxWidget(const ValueBoxContext& context, int valueKind, QWidget* parent = nullptr);

  // Limits in the units the box shows, for reading and for stepping (the
  // stepping limits follow the reading limits until set on their own).
  void SetLimits(double min, double max);
  void SetStepLimits(double min, double max);
  // The step size in place of the kind's own one; nothing restores it.
  void SetStep(std::optional<double> step) { step_ = step; }
  void SetValueKind(int valueKind) { kind_ = valueKind; }
  int ValueKind() const { return kind_; }

  // The Tag: for the kinds 1, 3, 8 and 9 FunctionType * 256 + raw value.
  std::int32_t Tag() const;
  // Writes the Tag only; call Parse() to show it (an empty text takes its
  // shown form from the Tag).
  void SetTag(std::int32_t tag);
  QString Text() const;
  void SetText(const QString& text);

  // ParseValueBox on the box as it stands; true when it had to correct it.
  bool Parse();
  // StepValueBox one step up or down.
  bool Step(bool up);

  QLineEdit* LineEdit() const { return edit_; }
  QToolButton* UpButton() const { return up_; }
  QToolButton* DownButton() const { return down_; }

 signals:
  // After every Parse and Step, with the result.
  void ValueChanged(bool corrected);
  // The user typed in the box or stepped it (buttons, Up and Down keys).
  void Edited();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ValueBox Box() const;
  void Show(const ValueBox& box);

  ValueBoxContext context_;
  int kind_;
  double min_ = 0, max_ = 100;
  std::optional<double> stepMin_, stepMax_;
  std::optional<double> step_;
  std::string tag_ = "0";
  QLineEdit* edit_;
  QToolButton* up_;
  QToolButton* down_;
};

}  // namespace vendolar
