#pragma once
// The week chart: one widget that paints the week picture as the clock
// model lays it out (day pictures, hour labels, the markers of the line and
// repeat occurrences) and hands its mouse and keys on in the picture's own
// pixel coordinates. It keeps the picture's 520 x 504 pixels as its
// coordinate model and scales them to the space it gets, so painting, hit
// testing and dragging share one model.
//
// WeekArea holds the chart together with what the window prints around it
// (the day labels on its left, the legend below it), the project label and
// the week scroll bar, scaled alike.
#include <QPointF>
#include <QFrame>
#include <QWidget>
#include <array>
#include <string>
#include <functional>

#include "clocks/clock_doc.h"
#include "clocks/week_layout.h"
#include "project/code_tables.h"
#include "ui/main_window_layout.h"

class QLabel;
class QScrollBar;

namespace vendolar {

class WeekChart : public QFrame {
  Q_OBJECT
 public:
  WeekChart(const ClockDoc& doc, const WeekLayout& layout, QWidget* parent = nullptr);

  // Widget pixels per picture pixel.
  double Scale() const;
  // A widget point in picture pixels, and back.
  QPointF ToModel(const QPointF& widgetPoint) const;
  QPointF ToWidget(const QPointF& modelPoint) const;

  // The day pictures are painted from these (row 0 = Monday).
  void SetDayPictureSource(std::function<QPixmap(int row)> source) { dayPicture_ = std::move(source); }
  // Lines 0..linesInUse-1 have line markers that can be shown.
  void SetLinesInUse(int n) { linesInUse_ = n; }

  QSize sizeHint() const override { return {kPicWidth, kPicHeight}; }

 signals:
  // Mouse events in picture pixels; button 1 left, 2 right, 4 middle.
  void Pressed(int button, QPointF p);
  void Moved(int buttons, QPointF p);
  void Released(int button, QPointF p);
  void DoubleClicked(QPointF p);
  void EditRequested();
  void DeleteRequested();
  // Left (-1) and Right (1): the previous or next marker of the week.
  void StepRequested(int direction);
  // The menu key.
  void MenuRequested();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void PaintMarker(QPainter& p, const Marker& m) const;

  const ClockDoc& doc_;
  const WeekLayout& layout_;
  std::function<QPixmap(int)> dayPicture_;
  int linesInUse_ = 0;
};

// Paints one marker (11 x 51 picture pixels at the painter's origin).
void PaintMarkerLook(QPainter& p, const MarkerLook& look);

// A plain panel that reports presses on its own background.
class BackgroundPanel : public QWidget {
 public:
  using QWidget::QWidget;
  std::function<void()> onPress;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
};

class WeekArea : public QWidget {
  Q_OBJECT
 public:
  // The area's coordinate model: the window's pixels left of the selection
  // panel; the picture lies at (kPicLeft, kPicTop).
  static constexpr int kModelWidth = main_window::kWeekAreaWidth;
  static constexpr int kModelHeight = main_window::kWeekAreaHeight;

  WeekArea(const ClockDoc& doc, const CodeTables& codes, QWidget* parent = nullptr);

  void SetChart(WeekChart* chart) { chart_ = chart; }
  void SetScrollBar(QScrollBar* bar) { bar_ = bar; }
  void SetLegendIcons(const std::array<QLabel*, 10>& icons) { legend_ = icons; }
  void SetProjectLabels(QLabel* caption, QLabel* name) {
    projectCaption_ = caption;
    projectName_ = name;
  }
  double Scale() const;
  // The legend in the area's model: where entry i (1..9) starts (its icon;
  // its text follows 13 further on) and how wide its text may be. The
  // entries are packed by the widths of their texts in the language in
  // force, so that long names stay whole; texts that cannot all fit are
  // shortened with an ellipsis.
  struct LegendEntry {
    double left = 0;
    double textWidth = 0;
  };
  // The layout for the texts in force, measured again (and the icons moved)
  // when they have changed.
  const std::array<LegendEntry, 10>& LegendLayout();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // A press on the area's own background.
  void BackgroundPressed();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  void Place();
  void PlaceLegendIcons();
  // Measures the legend again when its texts are not those it was measured
  // for (another language); true when it did.
  bool MeasureLegend();

  const ClockDoc& doc_;
  const CodeTables& codes_;
  WeekChart* chart_ = nullptr;
  QScrollBar* bar_ = nullptr;
  QLabel* projectCaption_ = nullptr;
  QLabel* projectName_ = nullptr;
  std::array<QLabel*, 10> legend_{};
  std::array<std::string, 9> legendTexts_{};  // the texts the layout was measured for
  std::array<LegendEntry, 10> legendLayout_{};
  bool legendMeasured_ = false;
};

}  // namespace vendolar
