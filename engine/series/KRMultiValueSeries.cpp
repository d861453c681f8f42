/*
 * Keeps several y values per data point and draws markers and labels for the kinds labelKinds
 * names. values_ holds one list per kind, aligned by index with the points, and must change with
 * them: loading rebuilds the lists, while insertion and removal edit them after the base has
 * edited its own. updateRange takes the y extremes over all the lists. drawMarkerAndLabelInContext
 * walks points and kinds, settles a text or view, has the connector, marker and box worked out for
 * that mark, and then shows the label in the box.
 */
#include "engine/series/KRMultiValueSeries.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/axes/KRAxis.h"
#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartDelegate.h"
#include "engine/core/KRChartHost.h"
#include "engine/core/KRConnectorLineStyle.h"
#include "engine/core/KRDataMarkerView.h"
#include "engine/core/KRFormatting.h"
#include "engine/core/KRGeometry.h"
#include "platform/foundation/Check.h"
#include "platform/foundation/Formatter.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Context.h"
#include "platform/text/Font.h"
#include "platform/text/TextDrawing.h"

namespace kr {

namespace {

constexpr double kMultiValueNaN = std::numeric_limits<double>::quiet_NaN();

// Missing values become NaN instead of being left out, because a value's place in its list is the
// index of its point.
double multiValueReading(const plat::ns::Value& value) {
  return plat::ns::isMissingNumber(value) ? kMultiValueNaN : value.doubleValue();
}

}  // namespace

KRMultiValueSeries::~KRMultiValueSeries() = default;

// Starts over from the points whatever the lists held. With 2 points and 4 kinds, values_ has 4
// lists of 2, and values_[3][1] is the last kind of the second point.
void KRMultiValueSeries::readValueLists() {
  const std::size_t kinds = valueKindCount();
  values_.assign(kinds, {});
  const auto& points = dataPoints();
  for (std::size_t k = 0; k < kinds; ++k) {
    auto& list = values_[k];
    list.reserve(points.size());
    for (const auto& point : points)
      list.push_back(multiValueReading(valueOfPoint(*point, k)));
  }
}

void KRMultiValueSeries::generatePoints() {
  KRCartesianSeries::generatePoints();
  readValueLists();
  KR_DCHECK(valueListsMatchPoints());
}

void KRMultiValueSeries::generateDatePoints() {
  KRCartesianSeries::generateDatePoints();
  readValueLists();
  KR_DCHECK(valueListsMatchPoints());
}

bool KRMultiValueSeries::valueListsMatchPoints() const {
  if (!KRCartesianSeries::valueListsMatchPoints() || values_.size() != valueKindCount()) {
    return false;
  }
  return std::all_of(values_.begin(), values_.end(),
                     [this](const auto& list) { return list.size() == storedPointCount(); });
}

void KRMultiValueSeries::insertPointEntries(std::size_t at, const KRChartDataPoint& point) {
  KRCartesianSeries::insertPointEntries(at, point);
  if (values_.size() != valueKindCount()) values_.assign(valueKindCount(), {});
  for (std::size_t k = 0; k < values_.size(); ++k) {
    // The base has already counted the new point, so a list in step is one short: with 5 points
    // before, storedPointCount is 6 and the list holds 5. The reread covers every kind, including
    // those already edited in this loop, hence the return after it.
    auto& list = values_[k];
    // A list out of step (never loaded) is read again whole.
    if (list.size() + 1 != storedPointCount() || at > list.size()) {
      readValueLists();
      return;
    }
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at),
                multiValueReading(valueOfPoint(point, k)));
  }
  KR_DCHECK(valueListsMatchPoints());
}

void KRMultiValueSeries::erasePointEntries(std::size_t first, std::size_t count) {
  KRCartesianSeries::erasePointEntries(first, count);
  for (auto& list : values_) {
    // A list too short for the range is left whole, not cut in part: removing 3 from index 2 needs
    // 5 entries, so a list of 4 is skipped.
    if (first + count > list.size()) continue;
    const auto from = list.begin() + static_cast<std::ptrdiff_t>(first);
    list.erase(from, from + static_cast<std::ptrdiff_t>(count));
  }
}

void KRMultiValueSeries::updateRange() {
  minX_ = minY_ = KRDoubleRange::kUnsetEnd;
  maxX_ = maxY_ = KRDoubleRange::kUnsetStart;
  bool foundX = false;
  bool foundY = false;
  if (isIndexed()) {
    minX_ = 0;
    // Positions stand in for x, so 5 points give 0 to 4. With no points the end is -1 and foundX
    // stays false, which holds back the padding below.
    maxX_ = static_cast<double>(dataPointCount()) - 1;
    foundX = dataPointCount() > 0;
  } else {
    // The x extremes start from the first value, not from the seeds: x values all below 0
    // (dates before 1970) must not reach up to FLT_MIN.
    for (double x : xValues()) {
      if (!std::isfinite(x)) continue;
      if (!foundX || x < minX_) minX_ = x;
      if (!foundX || x > maxX_) maxX_ = x;
      foundX = true;
    }
  }
  // The loop below reads values_ directly, so the settling that valuesOfKind does for its callers
  // has to be done here.
  settleRemovedFront();
  for (const auto& list : values_) {
    for (double value : list) {
      // isPointCompleteAtIndex uses the same single-precision reading, so a value that counts as
      // missing there does not stretch the range here.
      const double y = KRSeriesFloatY(value);
      if (std::isnan(y)) continue;
      if (y < minY_) minY_ = y;
      if (y > maxY_) maxY_ = y;
      foundY = true;
    }
  }
  setRangesHoldValues(foundX, foundY);
  if (isSideBySide() && foundX) padSideBySideXRange();
  setXRange(KRDoubleRange(minX_, maxX_));
  setYRange(KRDoubleRange(minY_, maxY_));
}

// Hands out the live list, which a reload replaces, so a caller must not keep the reference across
// one. An unknown kind gets a shared empty list, which makes valueAt answer NaN and sumOfValues 0.
const std::vector<double>& KRMultiValueSeries::valuesOfKind(std::size_t kind) const {
  static const std::vector<double> none;
  settleRemovedFront();
  return kind < values_.size() ? values_[kind] : none;
}

double KRMultiValueSeries::valueAt(std::size_t kind, std::int64_t index) const {
  const auto& list = valuesOfKind(kind);
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return kMultiValueNaN;
  return list[static_cast<std::size_t>(index)];
}

// One missing kind fails the whole point: with 10, 12, NaN and 11, drawMarkerAndLabelInContext
// draws no label or marker for any of them.
bool KRMultiValueSeries::isPointCompleteAtIndex(std::int64_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= dataPointCount()) return false;
  for (std::size_t k = 0; k < valueKindCount(); ++k) {
    if (std::isnan(KRSeriesFloatY(valueAt(k, index)))) return false;
  }
  return true;
}

// Adds only what is above 0, so 3, -2, NaN and 5 give 8; the comparison is false for NaN, which
// drops missing values too.
float KRMultiValueSeries::sumOfValues(std::size_t kind) const {
  float sum = 0;
  for (double value : valuesOfKind(kind)) {
    const double y = KRSeriesFloatY(value);
    if (y > 0) sum += static_cast<float>(y);
  }
  return sum;
}

std::string KRMultiValueSeries::valueText(const plat::ns::Value& value,
                                          const std::shared_ptr<plat::ns::Formatter>& formatter) {
  if (formatter) {
    if (auto text = formatter->stringFromNumber(value.doubleValue())) return *text;
    return {};
  }
  return KRUnformattedLabelText(value);
}

// ---- Labels ---------------------------------------------------------------------------------

KRMultiValueSeries::LabelAllowance KRMultiValueSeries::labelAllowance() const {
  // Without a label style the fields stay as constructed. Margins count as half the sum of
  // opposite sides, so top 4 and bottom 6 give a vertical allowance of 5. Padding counts only
  // where no connector holds the label off its mark.
  LabelAllowance a;
  const auto& marker = dataMarker();
  const auto& style = marker->labelStyle();
  const auto& connector = marker->connectorLineStyle();
  if (style && (!connector || connector->connectorHeight() <= 0)) a.padding = style->labelPadding();
  if (style && !isCustomView()) {
    a.vertical = (style->margin().top + style->margin().bottom) / 2;
    a.horizontal = (style->margin().left + style->margin().right) / 2;
    a.border = style->borderWidth() / 2.0;
  }
  return a;
}

KRLabelPlacement KRMultiValueSeries::labelPlacementAt(double x, double y, std::int64_t index,
                                                      plat::cg::Size size) {
  (void)index;
  KRLabelPlacement placement;
  placement.box = {x, y, size.width, size.height};
  return placement;
}

plat::cg::Point KRMultiValueSeries::labelConnectorEnd(double x, double y, std::int64_t index,
                                                      std::size_t kind, float angle) const {
  (void)index;
  (void)kind;
  const auto& connector = dataMarker()->connectorLineStyle();
  const double h = connector ? connector->connectorHeight() : 0.0;
  // The angle is in radians. With a height of 10, angle 0 ends at (x + 10, y); without a connector
  // the end falls on the mark itself.
  return {x + h * std::cos(angle), y + h * std::sin(angle)};
}

void KRMultiValueSeries::drawMarkerAndLabelInContext(plat::cg::Context& context) {
  // Holds the series alive to the end of the draw, because the delegate calls below run outside
  // code that may let go of it.
  auto self = weak_from_this().lock();
  KRCurrentContextScope current(context);
  // Clearing comes before the early return, so label views of the last draw don't linger when an
  // axis has no visible range.
  setIsCustomView(false);
  removeDataMarkerViewsFromSuperView();

  const auto marker = dataMarker();
  const auto style = marker->labelStyle();
  const bool percentage = marker->labelContent() == KRDataMarkerLabelContent::Percentage;
  const auto formatter = style ? style->labelFormatter() : nullptr;
  const auto font = style ? style->font() : nullptr;

  auto chart = this->chart();
  auto delegate = chart ? chart->delegate() : nullptr;
  const bool asksView =
      delegate &&
      delegate->respondsTo(KRChartDelegate::kChartViewForDataMarkerLabelAtDataPointIndexInSeries);
  const bool asksSeriesText =
      delegate &&
      delegate->respondsTo(
          KRChartDelegate::kChartFormattedDataMarkerLabelForLabelDataPointAtIndexInSeries);
  const bool asksText =
      delegate &&
      delegate->respondsTo(KRChartDelegate::kChartFormattedDataMarkerLabelForLabelDataPointAtIndex);

  const auto xAxis = actualXAxis();
  const auto yAxis = actualYAxis();
  if (!xAxis || !yAxis || !xAxis->visibleRange() || !yAxis->visibleRange()) return;
  // Copied, so a delegate that changes an axis midway does not alter which points this draw takes.
  const KRDoubleRange xVisible = *xAxis->visibleRange();
  const KRDoubleRange yVisible = *yAxis->visibleRange();
  const auto kinds = labelKinds();

  for (std::int64_t i = 0; i < static_cast<std::int64_t>(dataPointCount()); ++i) {
    if (!isPointCompleteAtIndex(i)) continue;
    const double x = xAt(i);
    if (!std::isfinite(x) || !xVisible.inside(x)) continue;
    const auto point = dataPointAtIndex(i);
    if (!point) continue;
    for (const std::size_t kind : kinds) {
      const double value = valueAt(kind, i);
      if (!yVisible.inside(value)) continue;
      double markX = 0, markY = 0;
      labelMarkAtIndex(i, kind, markX, markY);
      if (!std::isfinite(markX) || !std::isfinite(markY)) continue;
      const plat::ns::Value& object = valueOfPoint(*point, kind);
      const double content =
          labelContentAtValueWithTotalValue(value, percentage ? sumOfValues(kind) : 0.0);
      std::string text;
      // Content that is not finite leaves the text empty without skipping the label: the delegate
      // may still supply one, and the connector and marker are still drawn.
      if (std::isfinite(content)) {
        // A formatter formats the percentage too.
        text = formattedDataMarkerLabel(
            formatter    ? valueText(plat::ns::Value::number(content), formatter)
            : percentage ? KRUnformattedLabelText(plat::ns::Value::number(content))
                         : valueText(object, nullptr));
      }
      std::shared_ptr<plat::ui::View> view;
      if (asksView) {
        view = delegate->chartViewForDataMarkerLabelAtDataPointIndexInSeries(chart->hostChart(),
                                                                             text, i, *this);
        // The first label of a point (open, or high) keeps the flag of the label before it.
        if (view) {
          // labelAllowance leaves out margins and border while this flag is set, so it is settled
          // before the label is placed.
          setIsCustomView(true);
        } else if (kind != kinds.front()) {
          setIsCustomView(false);
        }
      }
      if (!view) {
        if (asksSeriesText) {
          text = delegate->chartFormattedDataMarkerLabelForLabelDataPointAtIndexInSeries(
              chart->hostChart(), text, i, *this);
        } else if (asksText) {
          text = delegate->chartFormattedDataMarkerLabelForLabelDataPointAtIndex(chart->hostChart(),
                                                                                 text, i);
        }
      }
      // The delegate may have reloaded the series meanwhile.
      if (static_cast<std::size_t>(i) >= dataPointCount()) return;
      // Measured only now, since the delegate's text replaces the one formatted above.
      const plat::cg::Size size =
          view ? view->frame().size : plat::text::measureText(text, font.get());

      // This call also draws the connector and marker, so it runs even when no label follows. With
      // labels off it answers an empty box, and the next check stops there.
      const plat::cg::Rect box = drawLineAndMarkerLabelTypeInContextWithXYAndSizeSegmentIndex(
          text, static_cast<int>(kind), context, markX, markY, size, i);
      if (!marker->showLabel() || box.size.width <= 0) continue;
      if (view) {
        view->setFrame(box);
        markerRenderingView()->addSubview(view);
        continue;
      }
      drawDataMarkerLabelInContextWithRectAtIndex(text, context, box, i);
    }
  }
}

plat::cg::Rect KRMultiValueSeries::drawLineAndMarkerLabelTypeInContextWithXYAndSizeSegmentIndex(
    const std::string& /*text*/, int labelType, plat::cg::Context& context, double x, double y,
    plat::cg::Size size, std::int64_t index) {
  const auto marker = dataMarker();
  const auto style = marker->labelStyle();
  const auto connector = marker->connectorLineStyle();
  const auto position = style ? style->labelPosition() : KRDataMarkerLabelPosition::Auto;
  const double connectorHeight = connector ? connector->connectorHeight() : 0.0;
  // A label type from outside that names no value reaches the family hooks as a kind past the
  // last, which reads no value.
  const std::size_t kind =
      labelType < 0 ? std::numeric_limits<std::size_t>::max() : static_cast<std::size_t>(labelType);
  plat::cg::Rect box;
  // The connector is drawn even for an empty text, which itself draws nothing.
  if (marker->showLabel()) {
    const auto xAxis = actualXAxis();
    const auto yAxis = actualYAxis();
    const bool notZoomed = xAxis && yAxis && xAxis->zoomFactor() >= 1 && yAxis->zoomFactor() >= 1;
    const double layerWidth = layerFrame().size.width;
    const double layerHeight = layerFrame().size.height;
    const plat::cg::ColorRef pointColor = colorForSegmentIndex(index);
    double anchorX = x, anchorY = y;
    if (connectorHeight > 0) {
      plat::cg::ColorRef lineColor = connector->lineColor();
      // A connector without a colour of its own takes the point's under the series palette and is
      // otherwise clear, so it still holds the label away without showing.
      if (!lineColor) {
        lineColor = marker->useSeriesPalette() ? pointColor : plat::cg::Color::clearColor();
      }
      // Turns degrees into radians running the other way, for a y that grows downward: 90 gives
      // (-0.25 + 1) * 6.28 = 4.71, whose sine is about -1, so the connector points up. An angle of
      // 0 gives 6.28, about a full turn, and points right.
      const float angle = (connector->connectorRotationAngle() / -360.0f + 1.0f) * 6.28f;
      plat::cg::Point end = labelConnectorEnd(x, y, index, kind, angle);
      if (position == KRDataMarkerLabelPosition::Auto && notZoomed) {
        end = setConnectorLineAutoPositionWithXY(end.x, end.y);
      }
      drawConnectorLineInContextWithX1Y1X2Y2LineColorForIndex(context, x, y, end.x, end.y,
                                                              lineColor, index);
      anchorX = end.x;
      anchorY = end.y;
    }
    plat::cg::Point corner = setDataMarkerLabelPositionWithXYIndexLabelTypeLabelSize(
        anchorX, anchorY, index, labelType, size);
    // Only an automatic position is moved to fit; one chosen in the style is kept even at the
    // layer's edge. A layer without area gives nothing to fit into.
    if (position == KRDataMarkerLabelPosition::Auto && layerWidth > 0 && layerHeight > 0) {
      corner = fitLabelCorner(corner, anchorX, anchorY, index, kind, size);
    }
    // Added after the fit, so the style's offsets count in full.
    const double offsetX = style ? style->offsetX() : 0.0;
    const double offsetY = style ? style->offsetY() : 0.0;
    box = alignLabelPositionWithCenterXCenterYLabelIndexLabelSize(corner.x + offsetX,
                                                                  corner.y + offsetY, index, size);
  }
  // Drawn at the mark, not at the label's anchor, and after the connector, so the marker lies over
  // the connector's start.
  if (marker->showMarker()) {
    drawMarkerInContextWithCenterXAndCenterYForIndex(context, x, y, index);
  }
  return box;
}

void KRMultiValueSeries::drawDataMarkerLabelInContextWithRectAtIndex(const std::string& text,
                                                                     plat::cg::Context& context,
                                                                     const plat::cg::Rect& rect,
                                                                     std::int64_t index) {
  const auto marker = dataMarker();
  // Written as not greater than 0 so that a NaN width is turned away too.
  if (text.empty() || !marker->showLabel() || !(rect.size.width > 0)) return;
  const auto style = marker->labelStyle();
  const int labelAngle = style ? style->angle() : 0;
  context.save();
  plat::cg::ColorRef fill = style ? style->backgroundColor() : nullptr;
  plat::cg::ColorRef border = style ? style->borderColor() : nullptr;
  // With no colour set and no series palette both stay null. Otherwise gaps are filled: a border
  // alone gets a clear fill, or the point's colour under the palette.
  if (fill || border || marker->useSeriesPalette()) {
    if (!fill) {
      fill =
          marker->useSeriesPalette() ? colorForSegmentIndex(index) : plat::cg::Color::clearColor();
    }
    if (!border) border = plat::cg::Color::clearColor();
  }
  // The context turns before anything is painted, so background and text tilt together; the
  // restore below undoes it for the next label.
  if (labelAngle != 0) {
    const plat::cg::Point shift = rotationShift(rect.size, labelAngle);
    rotateDataMarkerLabelWithContextHorizontalDifferenceVerticalDifferenceLabelRectAndLabelSize(
        context, shift.x, shift.y, rect, rect.size);
  }
  marker->drawLabelBackgroundInContextInRectColorBorderColor(context, rect, fill, border);
  drawLabelInContextWithCenterXAndCenterYForIndex(text, context, rect.origin.x, rect.origin.y,
                                                  index);
  context.restore();
}

// Takes the position from the style, or Auto without one, and leaves the geometry to labelCorner.
// A negative label type becomes a kind for which valuesOfKind has only the empty list.
plat::cg::Point KRMultiValueSeries::setDataMarkerLabelPositionWithXYIndexLabelTypeLabelSize(
    double x, double y, std::int64_t index, int labelType, plat::cg::Size size) {
  const auto& style = dataMarker()->labelStyle();
  const auto position = style ? style->labelPosition() : KRDataMarkerLabelPosition::Auto;
  const std::size_t kind =
      labelType < 0 ? std::numeric_limits<std::size_t>::max() : static_cast<std::size_t>(labelType);
  return labelCorner(x, y, index, kind, size, position);
}

}  // namespace kr
