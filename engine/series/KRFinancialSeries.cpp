/*
 * Holds what OHLC bars and candles share: the values of a point, the bull and bear colours, the
 * slot settings, the tooltip text and the placement of the value labels. Setters drop an unchanged
 * value, store a new one and announce its key. For a label, labelCorner picks the side of the
 * mark, fitLabelCorner pushes the box into the layer and records a vertical push in isTop_ or
 * isBottom_, and rotationShift turns that record into an offset and clears it.
 */
#include "engine/series/KRFinancialSeries.h"

#include <cmath>

#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartHost.h"
#include "engine/core/KRGeometry.h"

namespace kr {

KRFinancialSeries::KRFinancialSeries()
    : bullFillColor_(plat::cg::Color::rgba(0.565, 0.659, 0.306, 1)),
      bearFillColor_(plat::cg::Color::rgba(0.757, 0.322, 0.267, 1)) {}

KRFinancialSeries::~KRFinancialSeries() = default;

const plat::ns::Value& KRFinancialSeries::valueOfPoint(const KRChartDataPoint& point,
                                                       std::size_t kind) const {
  switch (kind) {
    case kHigh:
      return point.high();
    case kLow:
      return point.low();
    case kOpen:
      return point.open();
    default:
      return point.close();
  }
}

void KRFinancialSeries::setBullFillColor(plat::cg::ColorRef color) {
  if (color == bullFillColor_) return;
  bullFillColor_ = std::move(color);
  // A series outside a chart still stores and announces the colour; only the chart's refresh flag
  // is skipped.
  if (auto owner = chart()) owner->setRequiredSeriesRefresh(true);
  notifyObserverForKey(kBullFillColorKey);
}

void KRFinancialSeries::setBearFillColor(plat::cg::ColorRef color) {
  if (color == bearFillColor_) return;
  bearFillColor_ = std::move(color);
  if (auto owner = chart()) owner->setRequiredSeriesRefresh(true);
  notifyObserverForKey(kBearFillColorKey);
}

void KRFinancialSeries::setWidth(float width) {
  // NaN equals nothing, itself included, so the comparison alone would let it be stored and
  // announced. Zero and negative widths pass.
  if (!std::isfinite(width) || width == width_) return;
  willChangeValueForKey(kWidthKey);
  width_ = width;
  didChangeValueForKey(kWidthKey);
}

void KRFinancialSeries::setSpacing(float spacing) {
  if (!std::isfinite(spacing) || spacing == spacing_) return;
  willChangeValueForKey(kSpacingKey);
  spacing_ = spacing;
  didChangeValueForKey(kSpacingKey);
}

void KRFinancialSeries::setSeriesName(std::string name) {
  if (name == seriesName_) return;
  seriesName_ = std::move(name);
  notifyObserverForKey(kSeriesNameKey);
}

KRDoubleRange KRFinancialSeries::computeSideBySideInfo() {
  // Kept so that getSideBySideInfo answers the slot this segment pass used; setWidth and
  // setSpacing do not touch it themselves.
  sbs_ = sbsInfoAndSegmentWidth(spacing_, width_);
  return *sbs_;
}

bool KRFinancialSeries::isBearAtIndex(std::int64_t index) const {
  if (index <= 0 || !isPointCompleteAtIndex(index - 1)) return false;
  // Both closes are narrowed to float, so a difference too small for a float counts as equal and
  // gives bull. Closes of 10 then 9 give bear; a missing current close reads as NaN, compares
  // false and gives bull.
  const double previous = static_cast<float>(valueAt(kClose, index - 1));
  const double close = static_cast<float>(valueAt(kClose, index));
  return previous > close;
}

plat::cg::ColorRef KRFinancialSeries::getInteriorColorIndex(const plat::cg::ColorRef& color,
                                                            std::int64_t index) const {
  if (enableDataPointSelection() && selectedDataPointIndex() == index) {
    return selectedDataPointColor();
  }
  // The parameter hides the method of the same name, hence this->. Once the series has its own
  // colour, the passed one is ignored and colorForSegmentIndex decides.
  if (color && !this->color()) return color;
  return colorForSegmentIndex(index);
}

std::optional<std::string> KRFinancialSeries::tooltipLabelAtDataPointLabelFormatter(
    const KRChartDataPoint& point, const std::shared_ptr<plat::ns::Formatter>& formatter) const {
  for (const auto* value : {&point.open(), &point.high(), &point.low(), &point.close()}) {
    if (plat::ns::isMissingNumber(*value)) return std::nullopt;
  }
  return " Open\t: " + valueText(point.open(), formatter) +
         "\n High \t: " + valueText(point.high(), formatter) +
         "\n Low \t: " + valueText(point.low(), formatter) +
         "\n Close\t: " + valueText(point.close(), formatter);
}

// ---- Labels ---------------------------------------------------------------------------------

namespace {

enum class FinancialSide { Centre, Above, Below, Left, Right };

FinancialSide financialOpposite(FinancialSide side) {
  switch (side) {
    case FinancialSide::Above:
      return FinancialSide::Below;
    case FinancialSide::Below:
      return FinancialSide::Above;
    case FinancialSide::Left:
      return FinancialSide::Right;
    case FinancialSide::Right:
      return FinancialSide::Left;
    default:
      return FinancialSide::Centre;
  }
}

}  // namespace

std::vector<std::size_t> KRFinancialSeries::labelKinds() const {
  return {kOpen, kClose, kHigh, kLow};
}

plat::cg::Point KRFinancialSeries::labelCorner(double x, double y, std::int64_t index,
                                               std::size_t kind, plat::cg::Size size,
                                               KRDataMarkerLabelPosition position) {
  const LabelAllowance a = labelAllowance();
  // Compares the point's own open and close, unlike isBearAtIndex, so a figure coloured bear can
  // be bull here. After a close of 15, a candle with open 10 and close 12 is bear by colour but
  // bull for its labels: untransposed, its close label goes below the mark when inner and above it
  // when outer.
  const bool bull = valueAt(kOpen, index) <= valueAt(kClose, index);
  const bool rising = valueAt(kHigh, index) > valueAt(kLow, index);
  const bool transposed = isActualTransposed();
  const bool candle = drawsCandles();
  // The inner side by label, kind and orientation; the outer side is its
  // opposite.
  FinancialSide inner = FinancialSide::Centre;
  switch (kind) {
    case kOpen:
      if (candle) {
        inner = transposed ? (bull ? FinancialSide::Right : FinancialSide::Left)
                           : (bull ? FinancialSide::Above : FinancialSide::Below);
      } else {
        // The ticks of a bar lie on fixed sides of its centre line, so the inner side does not
        // depend on bull.
        inner = transposed ? FinancialSide::Above : FinancialSide::Right;
      }
      break;
    case kClose:
      if (candle) {
        inner = transposed ? (bull ? FinancialSide::Left : FinancialSide::Right)
                           : (bull ? FinancialSide::Below : FinancialSide::Above);
      } else {
        inner = transposed ? FinancialSide::Below : FinancialSide::Left;
      }
      break;
    case kHigh:
      inner = transposed ? (rising ? FinancialSide::Left : FinancialSide::Right)
                         : (rising ? FinancialSide::Below : FinancialSide::Above);
      break;
    case kLow:
      inner = transposed ? (rising ? FinancialSide::Right : FinancialSide::Left)
                         : (rising ? FinancialSide::Above : FinancialSide::Below);
      break;
    default:
      return {x, y};
  }
  FinancialSide side = FinancialSide::Centre;
  if (position == KRDataMarkerLabelPosition::Inner) side = inner;
  if (position == KRDataMarkerLabelPosition::Outer) side = financialOpposite(inner);
  // Starts centred on the mark: a 40 by 10 box at (100, 50) gets (80, 45). A side then replaces
  // one coordinate and the other stays centred.
  plat::cg::Point corner{x - size.width / 2, y - size.height / 2};
  switch (side) {
    case FinancialSide::Above:
      corner.y = labelAbove(y, size, a);
      break;
    case FinancialSide::Below:
      corner.y = labelBelow(y, a);
      break;
    case FinancialSide::Left:
      corner.x = labelLeftOf(x, size, a);
      break;
    case FinancialSide::Right:
      corner.x = labelRightOf(x, a);
      break;
    default:
      break;
  }
  return corner;
}

plat::cg::Point KRFinancialSeries::fitLabelCorner(plat::cg::Point corner, double x, double y,
                                                  std::int64_t index, std::size_t kind,
                                                  plat::cg::Size size) {
  (void)x;
  (void)y;
  (void)index;
  (void)kind;
  const LabelAllowance a = labelAllowance();
  const double width = layerFrame().size.width;
  const double height = layerFrame().size.height;
  // The top test comes first, so a box too tall for the layer is held at the top edge. The flags
  // are only set here and last until rotationShift runs.
  if (corner.y - a.border - a.vertical < 0) {
    corner.y = a.vertical + a.border;
    isTop_ = true;
  } else if (corner.y + size.height + a.border + a.vertical > height) {
    // In a layer 100 high, a box 20 high with border 1 and vertical allowance 2 at y 85 would
    // reach 108, so it moves to 77.
    corner.y = height - size.height - a.border - a.vertical;
    isBottom_ = true;
  }
  if (corner.x - a.border - a.horizontal < 0) {
    corner.x = a.horizontal + a.border;
  } else if (corner.x + size.width + a.border + a.horizontal > width) {
    corner.x = width - size.width - a.border - a.horizontal;
  }
  return corner;
}

plat::cg::Point KRFinancialSeries::rotationShift(plat::cg::Size size, int angle) {
  const auto& style = dataMarker()->labelStyle();
  const double padding = style ? style->labelPadding() : 0.0;
  // Half the height the box gains by rotation. A box 20 high that becomes 50 high gives 15; with a
  // padding of 5 the label moves 20 down after a push from the top, or 20 up after one from the
  // bottom.
  const double d =
      static_cast<float>((KRRotatedSize(size.width, size.height, angle).height - size.height) / 2);
  double vertical = 0;
  if (isTop_) vertical = d + padding;
  if (isBottom_) vertical = -d - padding;
  // Without this reset the next label would be shifted too, even if it was not pushed.
  isTop_ = isBottom_ = false;
  return {0, vertical};
}

void KRFinancialSeries::notifyObserverForKey(std::string_view key) {
  if (key == kWidthKey || key == kSpacingKey) {
    relaySideBySideSlots();
    setRequiredSeriesRefresh(true);
    needsDisplay();
    return;
  }
  KRMultiValueSeries::notifyObserverForKey(key);
}

}  // namespace kr
