/*
 * Draws a week of clock lines and the area around it. WeekChart paints seven day pictures, hour
 * labels and the layout's markers in model units scaled to its width, and turns mouse and keys
 * into signals in model coordinates; it decides nothing itself. WeekArea fits the fixed model
 * rectangle into its own size, places the chart, the scroll bar, the project labels and the legend
 * icons, and paints the day labels and legend texts. The legend is measured again only when the
 * texts from the code tables change, and the icons move with it.
 */
#include "ui/week_chart.h"

#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <chrono>

#include "ui/clock_pictures.h"
#include "ui/window_support.h"

namespace vendolar {

namespace {

using main_window::kScrollBarGap;
using main_window::kScrollBarHeight;
// The legend's nine entries share the width of the day labels and the
// picture, so that the selection panel beside it keeps its room.
constexpr double kLegendFirst = 5;
constexpr double kLegendIcon = 13;  // the icon and the space after it
// Gaps between legend entries stay within these bounds; when even the smallest gap leaves too
// little room, the texts are shortened instead.
constexpr double kLegendMinGap = 4;
constexpr double kLegendMaxGap = 30;
// Measuring and painting the legend use this same size, so the measured widths fit what is drawn.
constexpr int kLegendFontPixels = 9;

// One mouse button as a code: 1 left, 2 right, 4 middle, 0 for any other button.
int ButtonCode(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

// The same codes combined for all held buttons: left and middle held give 5.
int ButtonsCode(Qt::MouseButtons b) {
  return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

// Sizes are in pixels, which become model units once the painter is scaled.
QFont PixelFont(int pixels, bool bold = false, const QString& family = {}) {
  QFont f;
  if (!family.isEmpty()) f.setFamily(family);
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

}  // namespace

// ---- The chart -----------------------------------------------------------------

WeekChart::WeekChart(const ClockDoc& doc, const WeekLayout& layout, QWidget* parent)
    : QFrame(parent), doc_(doc), layout_(layout) {
  setObjectName(QStringLiteral("Pic"));
  // Focus comes with a click on the week and with Tab, so that the keys
  // choose a line (Left, Right) and act on it (Return, Delete, the menu key).
  setFocusPolicy(Qt::StrongFocus);
  // paintEvent fills the whole rectangle white first, so Qt need not clear the background.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setGeometry(0, 0, kPicWidth, kPicHeight);
}

// The scale follows the width only and stays above 1e-3, so ToModel never divides by zero on a
// collapsed widget.
double WeekChart::Scale() const { return std::max(width() / double(kPicWidth), 1e-3); }

// At twice kPicWidth wide, a click at (100, 40) becomes the model point (50, 20).
QPointF WeekChart::ToModel(const QPointF& p) const { return p / Scale(); }
QPointF WeekChart::ToWidget(const QPointF& p) const { return p * Scale(); }

// Draws one marker with its top-left at the origin: the icon, a downward triangle in the line's
// colour (black without one), an upward triangle under it when selected, then the count text. A
// negative line draws nothing.
void PaintMarkerLook(QPainter& p, const MarkerLook& look) {
  if (look.line < 0) return;
  p.save();
  p.setClipRect(QRectF(0, 0, kMarkerWidth, kMarkerHeight));
  PaintFunctionIcon(p, look.icon, QRectF(0, 4, kMarkerWidth, kMarkerWidth));
  QPen pen(look.colour ? QColor(look.colour->r, look.colour->g, look.colour->b) : QColor(Qt::black), 2);
  pen.setJoinStyle(Qt::MiterJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // The upward triangle's tip at (5, 25) meets the downward triangle's tip.
  if (look.selected) p.drawPolygon(QPolygonF({QPointF(2, 30), QPointF(5, 25), QPointF(8, 30)}));
  p.drawPolygon(QPolygonF({QPointF(2, 20), QPointF(8, 20), QPointF(5, 25)}));
  if (!look.countText.empty()) {
    p.setPen(Qt::black);
    p.setFont(PixelFont(11, true, QStringLiteral("Arial")));
    p.drawText(QRectF(0, 32, kMarkerWidth + 20, kMarkerHeight - 32), Qt::AlignLeft | Qt::AlignTop,
               ToQ(look.countText));
  }
  p.restore();
}

void WeekChart::PaintMarker(QPainter& p, const Marker& m) const {
  if (!m.Visible) return;
  p.save();
  // Marker positions are model units; the translation lets the look be drawn at the origin.
  p.translate(m.Left(), m.Top);
  PaintMarkerLook(p, LookOf(doc_, m));
  p.restore();
}

void WeekChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Left to right in every language, so the hours run the same way as the week.
  p.setLayoutDirection(Qt::LeftToRight);
  p.fillRect(rect(), Qt::white);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.scale(Scale(), Scale());
  for (int row = 0; row < 7; ++row) {
    // An empty source rectangle takes the whole pixmap, stretched over the row's marker strip.
    if (dayPicture_) p.drawPixmap(QRectF(0, kRowHeight * row + kMarkerTopInRow, kPicWidth, kMarkerHeight),
                                  dayPicture_(row), QRectF());
  }
  // Hour labels: five per row, 40 wide, centred on the hours 0, 6, 12, 18, 24.
  p.setPen(QColor(60, 60, 60));
  p.setFont(PixelFont(10));
  for (int row = 0; row < 7; ++row)
    for (int k = 0; k < 5; ++k)
      p.drawText(QRectF(120 * k, kRowHeight * row + 55, 40, 14), Qt::AlignCenter, ToQ(HourLabelText(k)));
  p.setRenderHint(QPainter::Antialiasing);
  // Clamping keeps a count outside 0..kClockLineCount from indexing past Klok; every KlokR marker
  // is passed on.
  const int lines = std::clamp(linesInUse_, 0, static_cast<int>(kClockLineCount));
  for (int i = 0; i < lines; ++i) PaintMarker(p, layout_.Klok[static_cast<std::size_t>(i)]);
  for (const Marker& m : layout_.KlokR) PaintMarker(p, m);
  // The border and focus ring are drawn in widget pixels, one pixel wide at any scale.
  p.resetTransform();
  p.setPen(QColor(120, 120, 120));
  p.setBrush(Qt::NoBrush);
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  if (hasFocus()) {
    QPen focus(palette().highlight().color(), 1, Qt::DotLine);
    p.setPen(focus);
    p.drawRect(rect().adjusted(1, 1, -2, -2));
  }
}

void WeekChart::mousePressEvent(QMouseEvent* e) {
  // A click gives the chart focus so the keys then act on it.
  setFocus(Qt::MouseFocusReason);
  // Press and release report the one button that changed; a move reports all buttons held.
  emit Pressed(ButtonCode(e->button()), ToModel(e->position()));
}

void WeekChart::mouseMoveEvent(QMouseEvent* e) { emit Moved(ButtonsCode(e->buttons()), ToModel(e->position())); }

void WeekChart::mouseReleaseEvent(QMouseEvent* e) { emit Released(ButtonCode(e->button()), ToModel(e->position())); }

void WeekChart::mouseDoubleClickEvent(QMouseEvent* e) { emit DoubleClicked(ToModel(e->position())); }

void WeekChart::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    emit EditRequested();
    return;
  }
  // Delete and the arrows act only without modifiers; Return, Enter and the menu key take any.
  // Every other key goes to QFrame.
  if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::NoModifier) {
    emit DeleteRequested();
    return;
  }
  if ((e->key() == Qt::Key_Left || e->key() == Qt::Key_Right) && e->modifiers() == Qt::NoModifier) {
    // Right steps +1, Left steps -1.
    emit StepRequested(e->key() == Qt::Key_Right ? 1 : -1);
    return;
  }
  if (e->key() == Qt::Key_Menu) {
    emit MenuRequested();
    return;
  }
  QFrame::keyPressEvent(e);
}

// ---- The area around it -----------------------------------------------------------

WeekArea::WeekArea(const ClockDoc& doc, const CodeTables& codes, QWidget* parent)
    : QWidget(parent), doc_(doc), codes_(codes) {
  setObjectName(QStringLiteral("WeekArea"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// The smaller of the two ratios keeps the whole model rectangle visible, at least 0.05; the scroll
// bar's strip is taken off the height first, since it does not scale.
double WeekArea::Scale() const {
  const double sx = width() / double(kModelWidth);
  const double sy = (height() - kScrollBarGap - kScrollBarHeight) / double(kModelHeight);
  return std::max(std::min(sx, sy), 0.05);
}

// Scale 1: the model size plus the unscaled bar strip.
QSize WeekArea::sizeHint() const { return {kModelWidth, kModelHeight + kScrollBarGap + kScrollBarHeight}; }

QSize WeekArea::minimumSizeHint() const {
  // Half the model, but the bar strip stays whole because it is in pixels.
  return {kModelWidth / 2, kModelHeight / 2 + kScrollBarGap + kScrollBarHeight};
}

void WeekArea::resizeEvent(QResizeEvent*) { Place(); }

void WeekArea::Place() {
  const double s = Scale();
  auto r = [s](double x, double y, double w, double h) {
    // toAlignedRect takes the smallest whole-pixel rectangle covering the scaled one.
    return QRectF(x * s, y * s, w * s, h * s).toAlignedRect();
  };
  auto scaled = [&r](const QRect& model) { return r(model.x(), model.y(), model.width(), model.height()); };
  if (chart_) chart_->setGeometry(scaled(main_window::kChart));
  if (bar_) {
    const QRect pic = scaled(main_window::kChart);
    // The bar sits under the scaled model height plus the gap, as wide as the chart and at the
    // chart's x.
    bar_->setGeometry(pic.x(), static_cast<int>(kModelHeight * s) + kScrollBarGap, pic.width(), kScrollBarHeight);
  }
  if (projectCaption_) projectCaption_->setGeometry(scaled(main_window::kProjectCaption));
  if (projectName_) projectName_->setGeometry(scaled(main_window::kProjectName));
  PlaceLegendIcons();
}

void WeekArea::PlaceLegendIcons() {
  const double s = Scale();
  // LegendLayout may measure again and call back into this function; the inner call finds the
  // texts unchanged, so it goes only one level deep.
  const auto& legend = LegendLayout();
  for (int i = 1; i <= 9; ++i) {
    // Entries run 1..9 and slot 0 is unused; a missing label is skipped.
    QLabel* icon = legend_[static_cast<std::size_t>(i)];
    if (!icon) continue;
    const double side = main_window::kLegendIconSize * s;
    icon->setGeometry(QRectF(legend[static_cast<std::size_t>(i)].left * s, kLegendTop * s, side, side).toAlignedRect());
    // The pixmap is made at the label's own width (at least 4) and the device pixel ratio, so it
    // stays sharp at every scale.
    icon->setPixmap(FunctionIconPixmap(i, std::max(icon->width(), 4), devicePixelRatioF()));
  }
}

void WeekArea::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The day labels read left to right in every language, as the week does.
  p.setLayoutDirection(Qt::LeftToRight);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.scale(Scale(), Scale());
  p.setPen(Qt::black);
  // Day labels: the weekday as the user's locale names it, the date below.
  const QFontMetrics big(PixelFont(12));
  p.setFont(PixelFont(12));
  // WeekStart floored to whole days gives the calendar date of the first row.
  const auto monday = std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(doc_.WeekStart)};
  const QDate first(static_cast<int>(monday.year()), static_cast<int>(static_cast<unsigned>(monday.month())),
                    static_cast<int>(static_cast<unsigned>(monday.day())));
  for (int row = 0; row < 7; ++row) {
    const QDate date = first.addDays(row);
    // Qt numbers days 1 for Monday to 7 for Sunday; an invalid date falls back to row + 1.
    const QString name = QLocale().dayName(date.isValid() ? date.dayOfWeek() : row + 1) + QLatin1Char(':');
    const double y = kRowHeight * row + 60;
    p.drawText(QRectF(5, y, kPicLeft - 7, big.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
               big.elidedText(name, Qt::ElideRight, kPicLeft - 7));
    p.drawText(QRectF(5, y + big.height(), kPicLeft - 7, big.height()), Qt::AlignLeft | Qt::AlignTop,
               ToQ(RowDateText(doc_, row)));
  }
  // The legend below the week: the texts of the icons 1..9.
  const QFont font = PixelFont(kLegendFontPixels);
  p.setFont(font);
  const QFontMetricsF metrics(font);
  // Fetching the layout first makes sure legendTexts_ matches the current code tables before it is
  // read below.
  const auto& legend = LegendLayout();
  for (int i = 1; i <= 9; ++i) {
    const LegendEntry& e = legend[static_cast<std::size_t>(i)];
    const QString text = ToQ(legendTexts_[static_cast<std::size_t>(i - 1)]).trimmed();
    // The text starts after the icon and is cut to its measured width, so a shortened entry ends
    // in an ellipsis.
    p.drawText(QRectF(e.left + kLegendIcon, kLegendTextTop - 3, e.textWidth + 1, 14),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
               metrics.elidedText(text, Qt::ElideRight, e.textWidth + 1));
  }
}

const std::array<WeekArea::LegendEntry, 10>& WeekArea::LegendLayout() {
  if (MeasureLegend()) PlaceLegendIcons();  // the icons follow the texts
  return legendLayout_;
}

bool WeekArea::MeasureLegend() {
  auto texts = LegendTexts(codes_);
  // The texts are compared on every call; unchanged texts keep the layout and report false.
  if (legendMeasured_ && texts == legendTexts_) return false;
  legendTexts_ = std::move(texts);
  legendMeasured_ = true;
  const QFontMetricsF metrics(PixelFont(kLegendFontPixels));
  std::array<double, 10> widths{};
  double total = 0;
  for (int i = 1; i <= 9; ++i) {
    widths[static_cast<std::size_t>(i)] =
        std::ceil(metrics.horizontalAdvance(ToQ(legendTexts_[static_cast<std::size_t>(i - 1)]).trimmed()));
    total += kLegendIcon + widths[static_cast<std::size_t>(i)];
  }
  const double room = kModelWidth - kLegendFirst;
  // Nine entries have eight gaps between them: with 600 of room and 520 of icons and texts, the
  // gap is 10. With 580, the 2.5 left per gap is raised to 4.
  double gap = std::clamp((room - total) / 8, kLegendMinGap, kLegendMaxGap);
  if (total + 8 * gap > room) {
    // Too long for one line: every text gets an equal share, the longer
    // ones shortened.
    const double share = (room - 8 * kLegendMinGap) / 9 - kLegendIcon;
    for (int i = 1; i <= 9; ++i)
      widths[static_cast<std::size_t>(i)] = std::min(widths[static_cast<std::size_t>(i)], share);
    gap = kLegendMinGap;
  }
  double left = kLegendFirst;
  // Each entry starts where the previous icon, text and gap end.
  for (int i = 1; i <= 9; ++i) {
    legendLayout_[static_cast<std::size_t>(i)] = {left, widths[static_cast<std::size_t>(i)]};
    left += kLegendIcon + widths[static_cast<std::size_t>(i)] + gap;
  }
  return true;
}

void BackgroundPanel::mousePressEvent(QMouseEvent* e) {
  // onPress may be empty, and then the press is only swallowed.
  if (onPress) onPress();
  e->accept();  // not handed on to the panel around it
}

void WeekArea::mousePressEvent(QMouseEvent* e) {
  // Reached only for presses on the area itself, outside its child widgets.
  emit BackgroundPressed();
  e->accept();  // not handed on to the window's client area
}

}  // namespace vendolar
