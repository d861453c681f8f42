/*
 * Supplies what high-low series share: reading the two values, tooltip text, and placing two
 * labels per point. Marks come from the virtual position methods, which subclasses override; here
 * they answer NaN. For each label, labelCorner picks a side of the mark, fitLabelCorner pulls the
 * box back into the layer, and rotationShift corrects for the label's angle. The first two leave
 * their choice in labelInner_ and labelCentre_, which rotationShift reads and clears, so it has to
 * run once after each placement.
 */
#include "engine/series/KRRangeSeries.h"

#include <cmath>

#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRConnectorLineStyle.h"
#include "engine/core/KRGeometry.h"

namespace kr {

KRRangeSeries::~KRRangeSeries() = default;

const plat::ns::Value& KRRangeSeries::valueOfPoint(const KRChartDataPoint& point,
                                                   std::size_t kind) const {
  return kind == kHigh ? point.high() : point.low();
}

void KRRangeSeries::positionsAtIndexWithXAndHigh(std::int64_t index, double& x, double& y) const {
  (void)index;
  x = y = std::nan("");
}

void KRRangeSeries::positionsAtIndexWithXAndLow(std::int64_t index, double& x, double& y) const {
  (void)index;
  x = y = std::nan("");
}

void KRRangeSeries::labelMarkAtIndex(std::int64_t index, std::size_t kind, double& x,
                                     double& y) const {
  if (kind == kHigh) {
    // Virtual calls, so a subclass that overrides the two position methods gets its labels placed
    // without overriding this one.
    positionsAtIndexWithXAndHigh(index, x, y);
  } else {
    positionsAtIndexWithXAndLow(index, x, y);
  }
}

plat::cg::Point KRRangeSeries::labelConnectorEnd(double x, double y, std::int64_t index,
                                                 std::size_t kind, float angle) const {
  return calculateConnectorLinePositionWithCenterXCenterYIndexLabelTypeSizeAndAngle(
      x, y, index, kind == kHigh ? static_cast<int>(kHigh) : static_cast<int>(kLow), {}, angle);
}

plat::cg::Point
KRRangeSeries::calculateConnectorLinePositionWithCenterXCenterYIndexLabelTypeSizeAndAngle(
    double x, double y, std::int64_t index, int labelType, plat::cg::Size size, float angle) const {
  (void)size;
  const std::size_t kind = labelType == static_cast<int>(kHigh) ? kHigh : kLow;
  const auto& marker = dataMarker();
  const auto& connector = marker->connectorLineStyle();
  const auto& style = marker->labelStyle();
  // Without a connector style the length is 0 and the far end falls on the mark itself.
  const double h = connector ? connector->connectorHeight() : 0.0;
  const bool inner = style && style->labelPosition() == KRDataMarkerLabelPosition::Inner;
  const bool ordered = valueAt(kHigh, index) >= valueAt(kLow, index);
  // The high label's connector points away from the range, the low label's
  // too; an inner label's into it; a reversed range swaps them.
  double sign = (kind == kHigh) != inner ? 1.0 : -1.0;
  // With high 8, low 3, length 10 and an angle of -90 degrees, the outer high connector ends at y
  // - 10 and the low one at y + 10. Swapping the values swaps the two ends.
  if (!ordered) sign = -sign;
  // Only the component along the value axis is mirrored: x when transposed, y otherwise.
  if (isActualTransposed()) return {x + sign * h * std::cos(angle), y + h * std::sin(angle)};
  return {x + h * std::cos(angle), y + sign * h * std::sin(angle)};
}

plat::cg::Point KRRangeSeries::labelCorner(double x, double y, std::int64_t index, std::size_t kind,
                                           plat::cg::Size size,
                                           KRDataMarkerLabelPosition position) {
  const LabelAllowance a = labelAllowance();
  const double high = valueAt(kHigh, index);
  const double low = valueAt(kLow, index);
  const bool isHigh = kind == kHigh;
  const bool transposed = isActualTransposed();
  // Starts centred on the mark: a 40 by 20 label at (100, 50) gets corner (80, 40). Later only the
  // coordinate along the value axis is replaced, so the other stays centred.
  plat::cg::Point corner{x - size.width / 2, y - size.height / 2};
  if (position == KRDataMarkerLabelPosition::Center) {
    labelCentre_ = true;
    return corner;
  }
  // Whether the label goes beyond the mark (above, or right when
  // transposed).
  bool beyond = false;
  if (position == KRDataMarkerLabelPosition::Inner) {
    // With high 8 and low 3 the high label goes below its mark and the low label above, both into
    // the range. Equal values are split by orientation: upright puts the high label above,
    // transposed puts it to the left.
    beyond =
        isHigh ? !(transposed ? high >= low : high > low) : (transposed ? high >= low : high > low);
    labelInner_ = isHigh ? high > low : high <= low;
  } else {
    // With high 8 and low 3 the high label goes above and the low label below; equal values are
    // treated like a reversed range.
    beyond = isHigh ? high > low : !(high > low);
    // True when the label lies below or left of its mark, which tells rotationShift to push it
    // further that way.
    labelInner_ = isHigh ? high <= low : high > low;
  }
  if (transposed) {
    corner.x = beyond ? labelRightOf(x, a) : labelLeftOf(x, size, a);
  } else {
    corner.y = beyond ? labelAbove(y, size, a) : labelBelow(y, a);
  }
  return corner;
}

plat::cg::Point KRRangeSeries::fitLabelCorner(plat::cg::Point corner, double x, double y,
                                              std::int64_t index, std::size_t kind,
                                              plat::cg::Size size) {
  const LabelAllowance a = labelAllowance();
  const double width = layerFrame().size.width;
  const double height = layerFrame().size.height;
  const auto& style = dataMarker()->labelStyle();
  const int angle = style ? style->angle() : 0;
  // Half the height that rotation adds, since the box turns about its middle: a label 20 high
  // whose rotated box is 40 high grows by 10 at the top and at the bottom.
  const double growth =
      static_cast<float>((KRRotatedSize(size.width, size.height, angle).height - size.height) / 2);
  // A label that would leave the layer goes inside its range first.
  if (corner.y - a.border - a.vertical - a.padding / 2 - growth < 0 ||
      corner.y + size.height + a.border + a.vertical + a.padding / 2 + growth > height) {
    // Calling labelCorner again also rewrites labelInner_, so the flag matches the new side.
    corner = labelCorner(x, y, index, kind, size, KRDataMarkerLabelPosition::Inner);
  }
  // The inner position may still stick out, so the box is then clamped. The top edge is tested
  // first and wins when the label is too tall for the layer.
  if (corner.y - a.border - a.vertical < 0) {
    corner.y = a.vertical + a.border + a.padding;
    labelInner_ = true;
  } else if (corner.y + size.height + a.border + a.vertical > height) {
    corner.y = height - size.height - a.border - a.vertical - a.padding;
    labelInner_ = true;
  }
  if (corner.x - a.border - a.horizontal < 0) {
    corner.x = a.horizontal + a.border + a.padding;
  } else if (corner.x + size.width + a.border + a.horizontal > width) {
    // In a layer 300 wide, a label of 40 with border 1, horizontal 2 and padding 3 is moved to x
    // 254.
    corner.x = width - size.width - a.border - a.horizontal - a.padding;
  }
  return corner;
}

plat::cg::Point KRRangeSeries::rotationShift(plat::cg::Size size, int angle) {
  const plat::cg::Size rotated = KRRotatedSize(size.width, size.height, angle);
  const double dh = static_cast<float>((rotated.width - size.width) / 2);
  const double dv = static_cast<float>((rotated.height - size.height) / 2);
  // If a 40 by 20 label has a rotated box of 20 by 40, dh is -10 and dv is 10: the shift is (-10,
  // -10), or (10, 10) when labelInner_ is set.
  plat::cg::Point shift{dh, -dv};
  if (labelInner_) shift = {-dh, dv};
  // Comes last so that it overrides the side: a centred label turns about its mark and needs no
  // shift.
  if (labelCentre_) shift = {0, 0};
  // labelCorner sets labelCentre_ but does not clear it, so without this reset one centred label
  // would cancel the shift of the labels after it.
  labelInner_ = labelCentre_ = false;
  return shift;
}

std::optional<std::string> KRRangeSeries::tooltipLabelAtDataPointLabelFormatter(
    const KRChartDataPoint& point, const std::shared_ptr<plat::ns::Formatter>& formatter) const {
  if (plat::ns::isMissingNumber(point.high()) || plat::ns::isMissingNumber(point.low())) {
    return std::nullopt;
  }
  return "High : " + valueText(point.high(), formatter) +
         "\rLow : " + valueText(point.low(), formatter);
}

}  // namespace kr
