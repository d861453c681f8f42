/*
 * Works out what the labels of a series' data points say and where they go, then draws them with
 * their markers and connector lines. drawMarkerAndLabelInContext drives the pass: for a visible
 * point it gets a text or a delegate's view, follows the connector away from the anchor, asks for
 * a box and draws. labelPlacementAt collects the kind's traits, hooks and value from the series
 * and hands them to KRPlaceLabel, which works from its arguments alone. The inner and centre flags
 * set there later steer KRLabelRotationShift. isCustomView_ is shared state that changes the
 * metrics, so it has to be settled before a label is placed.
 */
#include "engine/series/KRSeriesLabels.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/axes/KRAxis.h"
#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRChartDelegate.h"
#include "engine/core/KRChartHost.h"
#include "engine/core/KRConnectorLineStyle.h"
#include "engine/core/KRDataMarkerLabelStyle.h"
#include "engine/core/KRDataMarkerView.h"
#include "engine/core/KRFormatting.h"
#include "engine/core/KRGeometry.h"
#include "engine/series/KRSeries.h"
#include "platform/foundation/Formatter.h"
#include "platform/graphics/Context.h"
#include "platform/text/Font.h"
#include "platform/text/TextDrawing.h"
#include "platform/ui/View.h"

namespace kr {

namespace {

// Stands for "no value" in the label functions; callers test with isnan or isfinite, since NaN
// never compares equal to itself.
constexpr double kLabelNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// ---- Placement ------------------------------------------------------------------------------

KRLabelMetrics KRLabelMetrics::of(const KRChartDataMarker& marker, bool customView) {
  KRLabelMetrics metrics;
  const auto& style = marker.labelStyle();
  const auto& connector = marker.connectorLineStyle();
  metrics.connectorHeight = connector ? connector->connectorHeight() : 0.0;
  if (!style) return metrics;
  metrics.position = style->labelPosition();
  metrics.angle = style->angle();
  // Padding and connector are alternatives: the style's padding counts only when the connector has
  // no height.
  if (metrics.connectorHeight <= 0) metrics.padding = style->labelPadding();
  // A custom view is placed by its bare frame, without the style's margins or border.
  if (!customView) {
    // Opposite margins are averaged, so a top of 4 and a bottom of 8 reserve 6 on either side of
    // the label.
    metrics.marginVertical = (style->margin().top + style->margin().bottom) / 2;
    metrics.marginHorizontal = (style->margin().left + style->margin().right) / 2;
    metrics.halfBorder = style->borderWidth() / 2.0;
  }
  return metrics;
}

// Returns the label's box in layer coordinates, with y growing downwards. Only the Auto position
// reaches the fitting steps at the end; Center, Inner and Outer return early and may lie partly
// outside the layer.
KRLabelPlacement KRPlaceLabel(plat::cg::Point anchor, plat::cg::Size size,
                              const KRLabelMetrics& metrics, const KRLabelKindAnswers& kind,
                              plat::cg::Size layer) {
  const double cx = anchor.x;
  const double cy = anchor.y;
  const double w = size.width;
  const double h = size.height;
  const double b = metrics.halfBorder;
  const double mV = metrics.marginVertical;
  const double mH = metrics.marginHorizontal;
  const double pad = metrics.padding;
  const KRSeriesKindTraits& traits = kind.traits;

  const double centredX = cx - w / 2;
  const double centredY = cy - h / 2;
  // These four origins leave border, margin and padding between anchor and box. With cy 100, h 20,
  // b 1, mV 2 and pad 5, above is 72, so the box ends at 92, and below is 108.
  const double above = cy - h - b - mV - pad;
  const double below = cy + b + mV + pad;
  const double left = cx - w - b - mH - pad;
  const double right = cx + b + mH + pad;

  KRLabelPlacement placement;
  double x = cx;
  double y = cy;
  const auto done = [&] {
    placement.box = {x, y, w, h};
    return placement;
  };
  // A line kind's label goes away from its point (above, or right when
  // transposed) on the outer side of a peak and the inner side of a valley.
  const auto placeBeside = [&](bool outer) {
    // Equality covers both cases at once: outer at a peak and inner at a valley are "away", the
    // two mixed cases are not. An outer label at a valley therefore goes below its point, or left
    // when transposed.
    const bool away = outer == kind.top;
    placement.inner = !away;
    if (!kind.transposed) {
      x = centredX;
      y = away ? above : below;
    } else {
      y = centredY;
      x = away ? right : left;
    }
  };
  // The hook's point is used as the top left corner of the box, not its centre. For a negative
  // value the outer side lies towards the inner direction, so the flag follows the sign;
  // placeInnerHook mirrors this.
  const auto placeOuterHook = [&] {
    x = kind.outerOrigin.x;
    y = kind.outerOrigin.y;
    placement.inner = kind.value < 0;
  };
  const auto placeInnerHook = [&] {
    x = kind.innerOrigin.x;
    y = kind.innerOrigin.y;
    placement.inner = kind.value >= 0;
  };

  switch (metrics.position) {
    case KRDataMarkerLabelPosition::Center:
      x = centredX;
      y = centredY;
      placement.centre = true;
      return done();
    case KRDataMarkerLabelPosition::Inner:
      if (traits.lineFamily) {
        placeBeside(false);
      } else {
        placeInnerHook();
      }
      return done();
    case KRDataMarkerLabelPosition::Auto:
      break;
    default:  // Outer, and any value outside the enumeration.
      if (traits.lineFamily) {
        placeBeside(true);
      } else {
        placeOuterHook();
      }
      return done();
  }

  // The order of these tests decides for a kind with several traits set: stacked wins over
  // centred, and centred over line.
  if (traits.stackedAutoLabel) {
    placeInnerHook();
  } else if (traits.centredAutoLabel) {
    x = centredX;
    y = centredY;
    placement.centre = true;
  } else if (traits.lineFamily) {
    placeBeside(true);
  } else {
    placeOuterHook();
  }
  if (traits.pie) return done();

  // This test is stricter than the clamp below, as it adds half the padding and the growth through
  // rotation. With y 4, b 1, mV 2, pad 6 and no rotation, 4 - 1 - 2 - 3 is -2, so the label moves
  // inside although the clamp would have accepted it.
  if (traits.column || traits.bar) {
    const plat::cg::Size rotated = KRRotatedSize(w, h, metrics.angle);
    const double dh = static_cast<float>(rotated.height - h);
    const double dw = static_cast<float>((rotated.width - w) / 2);
    // Only the axis along which the column or bar grows is tested: vertical here, horizontal when
    // transposed. The inner position still passes through the clamps that follow.
    if (!kind.transposed &&
        (y - b - mV - pad / 2 - dh < 0 || y + h + b + mV + pad / 2 + dh > layer.height)) {
      placeInnerHook();
    }
    if (kind.transposed &&
        (x - b - mH - pad / 2 - dw < 0 || x + w + b + mH + pad / 2 + dw > layer.width)) {
      placeInnerHook();
    }
  }
  // The top edge is tested first, so a label too tall for the layer is aligned to the top. Setting
  // inner makes a later rotation shift push the label down into the layer instead of up out of it.
  if (y - b - mV < 0) {
    y = pad + b + mV;
    if (metrics.connectorHeight <= 0) y += traits.scatterHeight / 2;
    placement.inner = true;
  } else if (y + h + b + mV > layer.height) {
    // With a layer height of 200, h 20, b 1, mV 2 and pad 5, a y of 190 would reach 213, so y
    // becomes 172 and the padding ends exactly at 200.
    y = layer.height - h - b - mV - pad;
  }
  // Horizontal clamping leaves the inner flag alone; a label wider than the layer is aligned to
  // the left.
  if (x - b - mH < 0) {
    x = pad + b + mH;
  } else if (x + w + b + mH > layer.width) {
    x = layer.width - w - b - mH - pad;
  }
  return done();
}

// Rotation about the centre makes the box grow or shrink evenly on both sides; shifting by half
// the difference keeps the edge facing the point where it was. If 40 by 20 turns into 20 by 40, dy
// is 10, and an outer label moves up by 10 so that its bottom edge stays put.
plat::cg::Point KRLabelRotationShift(plat::cg::Size size, int angle,
                                     const KRLabelPlacement& placement) {
  const plat::cg::Size rotated = KRRotatedSize(size.width, size.height, angle);
  const double dx = static_cast<float>((rotated.width - size.width) / 2);
  const double dy = static_cast<float>((rotated.height - size.height) / 2);
  // Inner is tested before centre because a centred automatic label clamped at the top carries
  // both flags and must still shift down.
  if (placement.inner) return {-dx, dy};
  if (placement.centre) return {0, 0};
  return {dx, -dy};
}

// ---- Data-marker labels ---------------------------------------------------------------------

double KRSeries::calculateDataMarkerLabelPositionAtIndex(std::int64_t index) const {
  // An index out of range yields NaN, which makes the drawing loop skip the point.
  if (index < 0 || static_cast<std::size_t>(index) >= yValues_.size()) return kLabelNaN;
  return yValues_[static_cast<std::size_t>(index)];
}

// Adds up positive values only and skips NaN: for -5, 10 and 30 the total is 40. With no positive
// value the total is 0.
float KRSeries::sumOfYValues() const {
  float sum = 0;
  for (double y : yValues_) {
    if (std::isnan(y)) continue;
    const auto value = static_cast<float>(y);
    if (value > 0) sum += value;
  }
  return sum;
}

// Outside percentage mode the total is ignored. The share is rounded to two decimals by scaling,
// adding a half and flooring: 1 of 3 gives 3333.33, then 3333, then 33.33. A zero total leaves an
// infinite or NaN share, returned as NaN.
double KRSeries::labelContentAtValueWithTotalValue(double value, double total) const {
  if (dataMarker_->labelContent() != KRDataMarkerLabelContent::Percentage) return value;
  const float share =
      std::floor(static_cast<float>(value) / static_cast<float>(total) * 100.0f * 100.0f + 0.5f) /
      100.0f;
  return std::isfinite(share) ? share : kLabelNaN;
}

std::string KRSeries::formattedDataMarkerLabel(const std::string& text) const {
  if (dataMarker_->labelContent() == KRDataMarkerLabelContent::Percentage) return text + "%";
  return text;
}

// The percent sign is added after formatting, so a formatter sees the bare number, such as 33.33.
std::string KRSeries::dataMarkerLabelText(double value, double total) const {
  const double content = labelContentAtValueWithTotalValue(value, total);
  if (!std::isfinite(content)) return {};
  const auto& style = dataMarker_->labelStyle();
  const auto& formatter = style ? style->labelFormatter() : nullptr;
  return formattedDataMarkerLabel(formatter
                                      ? formatter->stringFromNumber(content).value_or(std::string())
                                      : KRUnformattedLabelText(plat::ns::Value::number(content)));
}

// Returns fill first, then border. Either both are null, when the style has no colours and the
// palette is off, or neither is left to the style: a missing border becomes clear, and a missing
// fill becomes the point's colour with the palette, otherwise clear.
std::pair<plat::cg::ColorRef, plat::cg::ColorRef> KRSeries::dataMarkerLabelBackground(
    const plat::cg::ColorRef& pointColor) const {
  const auto& style = dataMarker_->labelStyle();
  plat::cg::ColorRef fill = style ? style->backgroundColor() : nullptr;
  plat::cg::ColorRef border = style ? style->borderColor() : nullptr;
  const bool palette = dataMarker_->useSeriesPalette();
  if (fill || border || palette) {
    if (!fill) fill = palette ? pointColor : plat::cg::Color::clearColor();
    if (!border) border = plat::cg::Color::clearColor();
  }
  return {fill, border};
}

// Asks the delegate once per pass what it implements, rather than once per point. The flags are
// set only after a delegate was found, so a true flag lets the helpers below use chart and
// delegate without checking them. The locked chart stays alive as long as the returned struct
// does.
KRSeries::DataMarkerLabelCallbacks KRSeries::dataMarkerLabelCallbacks() const {
  DataMarkerLabelCallbacks callbacks;
  callbacks.chart = chart_.lock();
  callbacks.delegate = callbacks.chart ? callbacks.chart->delegate() : nullptr;
  const auto& delegate = callbacks.delegate;
  if (!delegate) return callbacks;
  callbacks.view =
      delegate->respondsTo(KRChartDelegate::kChartViewForDataMarkerLabelAtDataPointIndexInSeries);
  callbacks.textInSeries = delegate->respondsTo(
      KRChartDelegate::kChartFormattedDataMarkerLabelForLabelDataPointAtIndexInSeries);
  callbacks.text =
      delegate->respondsTo(KRChartDelegate::kChartFormattedDataMarkerLabelForLabelDataPointAtIndex);
  return callbacks;
}

std::shared_ptr<plat::ui::View> KRSeries::dataMarkerLabelView(
    const DataMarkerLabelCallbacks& callbacks, const std::string& text, std::int64_t index) {
  if (!callbacks.view) return nullptr;
  return callbacks.delegate->chartViewForDataMarkerLabelAtDataPointIndexInSeries(
      callbacks.chart->hostChart(), text, index, *this);
}

// The variant that receives the series takes precedence; the other is asked only if the delegate
// lacks the first. With neither, the text passes through unchanged.
std::string KRSeries::dataMarkerLabelDelegateText(const DataMarkerLabelCallbacks& callbacks,
                                                  std::string text, std::int64_t index) {
  if (callbacks.textInSeries) {
    return callbacks.delegate->chartFormattedDataMarkerLabelForLabelDataPointAtIndexInSeries(
        callbacks.chart->hostChart(), text, index, *this);
  }
  if (callbacks.text) {
    return callbacks.delegate->chartFormattedDataMarkerLabelForLabelDataPointAtIndex(
        callbacks.chart->hostChart(), text, index);
  }
  return text;
}

// The angle is in radians and, as y grows downwards, a positive sine leads down. Without a
// connector the height is 0 and the point itself comes back.
plat::cg::Point KRSeries::calculateConnectorLinePositionWithCenterXCenterYIndexSizeAndAngle(
    double x, double y, std::int64_t index, plat::cg::Size size, float angle) {
  (void)index;
  (void)size;
  const auto& connector = dataMarker_->connectorLineStyle();
  const double height = connector ? connector->connectorHeight() : 0.0;
  return {x + height * std::cos(angle), y + height * std::sin(angle)};
}

plat::cg::Point KRSeries::setConnectorLineAutoPositionWithXY(double x, double y) const {
  const double width = layerFrame_.size.width;
  const double height = layerFrame_.size.height;
  // The upper bounds are raised to at least 0 because std::clamp requires that the low bound does
  // not exceed the high one.
  return {std::clamp(x, 0.0, std::max(width, 0.0)), std::clamp(y, 0.0, std::max(height, 0.0))};
}

plat::cg::Point KRSeries::calculateDataMarkerInnerPositionWithCenterXCenterYLabelIndexLabelSize(
    double x, double y, std::int64_t index, plat::cg::Size size) {
  (void)index;
  (void)size;
  return {x, y};
}

plat::cg::Point KRSeries::calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(
    double x, double y, std::int64_t index, plat::cg::Size size) {
  (void)index;
  (void)size;
  return {x, y};
}

// Decides by neighbours, with NaN counting as missing. An inner point is compared with the
// neighbours' mean, so it need not be a maximum: in 1, 4, 5 the 4 exceeds 3 and counts as top. A
// tie is not top, except beside one missing inner neighbour. A lone point is not top either, so
// its outer label goes below.
bool KRSeries::isTopWithLabelIndex(std::int64_t index) const {
  const auto count = static_cast<std::int64_t>(yValues_.size());
  if (count < 2 || index < 0 || index >= count) return false;
  const auto at = [this](std::int64_t i) { return yValues_[static_cast<std::size_t>(i)]; };
  const double y = at(index);
  if (index == 0) {
    const double next = at(1);
    return std::isnan(next) || y > next;
  }
  if (index == count - 1) {
    const double previous = at(index - 1);
    return std::isnan(previous) || y > previous;
  }
  const double previous = at(index - 1);
  const double next = at(index + 1);
  const bool previousMissing = std::isnan(previous);
  const bool nextMissing = std::isnan(next);
  if (previousMissing && nextMissing) return true;
  if (previousMissing) return y >= next;
  if (nextMissing) return y >= previous;
  return y > (previous + next) / 2;
}

// Both hooks are called for every label, whichever the position ends up using. An index outside
// the values leaves kind.value at its default.
KRLabelPlacement KRSeries::labelPlacementAt(double x, double y, std::int64_t index,
                                            plat::cg::Size size) {
  KRLabelKindAnswers kind;
  kind.traits = kindTraits();
  kind.transposed = isActualTransposed();
  kind.top = isTopWithLabelIndex(index);
  if (index >= 0 && static_cast<std::size_t>(index) < yValues_.size()) {
    kind.value = yValues_[static_cast<std::size_t>(index)];
  }
  kind.innerOrigin =
      calculateDataMarkerInnerPositionWithCenterXCenterYLabelIndexLabelSize(x, y, index, size);
  kind.outerOrigin =
      calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(x, y, index, size);
  return KRPlaceLabel({x, y}, size, KRLabelMetrics::of(*dataMarker_, isCustomView_), kind,
                      layerFrame_.size);
}

plat::cg::Rect KRSeries::alignLabelPositionWithCenterXCenterYLabelIndexLabelSize(
    double x, double y, std::int64_t index, plat::cg::Size size) {
  return labelPlacementAt(x, y, index, size).box;
}

// Moves the origin to the label's centre, rotates, and moves it back, so the caller can go on
// drawing at the unrotated box's coordinates. Only one part of the shift applies: dx when
// transposed, dy otherwise. The context stays transformed, so the caller must save and restore it.
void KRSeries::
    rotateDataMarkerLabelWithContextHorizontalDifferenceVerticalDifferenceLabelRectAndLabelSize(
        plat::cg::Context& context, double dx, double dy, const plat::cg::Rect& labelRect,
        plat::cg::Size labelSize) {
  const auto& style = dataMarker_->labelStyle();
  const int angle = style ? style->angle() : 0;
  const double centreX = labelRect.origin.x + labelSize.width / 2;
  const double centreY = labelRect.origin.y + labelSize.height / 2;
  if (isActualTransposed()) {
    context.translateCTM(centreX + dx, centreY);
  } else {
    context.translateCTM(centreX, centreY + dy);
  }
  context.rotateCTM(KRDegreesToRadians(angle));
  context.translateCTM(-centreX, -centreY);
}

void KRSeries::drawMarkerInContextWithCenterXAndCenterYForIndex(plat::cg::Context& context,
                                                                double x, double y,
                                                                std::int64_t index) {
  (void)index;
  dataMarker_->drawMarkerInContextWithCenterXAndCenterY(context, x, y);
}

void KRSeries::drawLabelInContextWithCenterXAndCenterYForIndex(const std::string& text,
                                                               plat::cg::Context& context, double x,
                                                               double y, std::int64_t index) {
  (void)index;
  dataMarker_->drawLabelInContextWithXAndY(text, context, x, y);
}

void KRSeries::drawConnectorLineInContextWithX1Y1X2Y2LineColorForIndex(
    plat::cg::Context& context, double x1, double y1, double x2, double y2,
    const plat::cg::ColorRef& lineColor, std::int64_t index) {
  (void)index;
  dataMarker_->drawConnectorLineInContextWithX1Y1X2Y2LineColor(context, x1, y1, x2, y2, lineColor);
}

// Within a point the order is connector, marker, label, so the marker covers the start of the
// line. Delegate calls in the loop run foreign code that may change the series, which is why the
// bounds are read again on each round.
void KRSeries::drawMarkerAndLabelInContext(plat::cg::Context& context) {
  // Keeps the series alive to the end of the pass, even if a delegate call drops the last other
  // reference.
  auto self = weak_from_this().lock();
  KRCurrentContextScope currentContext(context);
  // Clears what the previous pass left behind: the custom view flag and the label views, which
  // would otherwise pile up.
  isCustomView_ = false;
  removeDataMarkerViewsFromSuperView();

  const auto marker = dataMarker_;
  const auto style = marker->labelStyle();
  const auto connector = marker->connectorLineStyle();
  const bool percentage = marker->labelContent() == KRDataMarkerLabelContent::Percentage;
  const double total = percentage ? sumOfYValues() : 0.0;
  const auto font = style ? style->font() : nullptr;

  const DataMarkerLabelCallbacks callbacks = dataMarkerLabelCallbacks();

  // A series without axes (an accumulation series) has no visible window to
  // test against: all its points count as visible.
  const auto xAxis = actualXAxis();
  const auto yAxis = actualYAxis();
  const bool testsX = xAxis && xAxis->visibleRange().has_value();
  const bool testsY = yAxis && yAxis->visibleRange().has_value();
  const KRDoubleRange xVisible = testsX ? *xAxis->visibleRange() : KRDoubleRange();
  const KRDoubleRange yVisible = testsY ? *yAxis->visibleRange() : KRDoubleRange();
  // A missing axis counts as not zoomed. The result only decides whether connector ends are held
  // inside the layer.
  const bool notZoomed =
      (!xAxis || xAxis->zoomFactor() >= 1) && (!yAxis || yAxis->zoomFactor() >= 1);

  const KRSeriesKindTraits traits = kindTraits();
  const bool indexed = isIndexed();
  const double connectorHeight = connector ? connector->connectorHeight() : 0.0;
  const auto labelPosition = style ? style->labelPosition() : KRDataMarkerLabelPosition::Auto;
  const int labelAngle = style ? style->angle() : 0;
  const double offsetX = style ? style->offsetX() : 0.0;
  const double offsetY = style ? style->offsetY() : 0.0;

  for (std::size_t i = 0; i < xValues_.size() && i < yValues_.size(); ++i) {
    const auto index = static_cast<std::int64_t>(i);
    const double yValue = yValues_[i];
    if (std::isnan(yValue)) continue;
    // An indexed series is tested against the visible range by position, not by its stored x
    // value.
    const double x = indexed ? static_cast<double>(i) : xValues_[i];
    const double yPosition = calculateDataMarkerLabelPositionAtIndex(index);
    if (!std::isfinite(x) || std::isnan(yPosition)) continue;
    if (testsX && !xVisible.inside(x)) continue;
    // The test uses the label's position value, which a kind may place elsewhere than at the raw y
    // value.
    if (testsY && !yVisible.inside(yPosition)) continue;

    double anchorX = 0;
    double anchorY = 0;
    positionsAtIndexWithXAndY(index, anchorX, anchorY);
    if (!std::isfinite(anchorX) || !std::isfinite(anchorY)) continue;

    // A share that is not finite (a zero total) gets no text, hence no label.
    std::string text = dataMarkerLabelText(yValue, total);
    const std::shared_ptr<plat::ui::View> labelView = dataMarkerLabelView(callbacks, text, index);
    if (labelView) {
      isCustomView_ = true;
    } else {
      text = dataMarkerLabelDelegateText(callbacks, std::move(text), index);
    }
    // The delegate may have reloaded the series meanwhile.
    if (i >= xValues_.size() || i >= yValues_.size()) break;
    // An empty text ends the work on this point before the marker is drawn, so the marker is left
    // out as well.
    if (text.empty()) continue;

    const plat::cg::Size size =
        labelView ? labelView->frame().size : plat::text::measureText(text, font.get());

    plat::cg::ColorRef pointColor;
    KRLabelPlacement placement;
    if (marker->showLabel()) {
      pointColor = colorForSegmentIndex(index);
      if (enableDataPointSelection_ && index == selectedDataPointIndex_) {
        pointColor = selectedDataPointColor_;
      }
      double centreX = anchorX;
      double centreY = anchorY;
      if (connectorHeight > 0) {
        plat::cg::ColorRef lineColor = connector->lineColor();
        if (!lineColor) {
          lineColor = marker->useSeriesPalette() ? pointColor : plat::cg::Color::clearColor();
        }
        // Turns degrees into radians with the sense reversed, so that positive angles run
        // counterclockwise on screen. For 90 this gives 0.75 * 6.28 = 4.71, whose sine is about
        // -1: the connector points straight up.
        const float angle = (connector->connectorRotationAngle() / -360.0f + 1.0f) * 6.28f;
        const bool clampEnds = labelPosition == KRDataMarkerLabelPosition::Auto && notZoomed;
        plat::cg::Point end = calculateConnectorLinePositionWithCenterXCenterYIndexSizeAndAngle(
            anchorX, anchorY, index, size, angle);
        if (clampEnds && !traits.bubble) end = setConnectorLineAutoPositionWithXY(end.x, end.y);
        // Here end is where the line starts. With the connector hook above, a height of 20
        // pointing up from y 100 puts end at 80 and the far end at 60. The far end is clamped
        // separately, for bubbles too.
        if (traits.scatterOrBubble) {
          plat::cg::Point farEnd(end.x + connectorHeight * std::cos(angle),
                                 end.y + connectorHeight * std::sin(angle));
          if (clampEnds) farEnd = setConnectorLineAutoPositionWithXY(farEnd.x, farEnd.y);
          drawConnectorLineInContextWithX1Y1X2Y2LineColorForIndex(context, end.x, end.y, farEnd.x,
                                                                  farEnd.y, lineColor, index);
          centreX = farEnd.x;
          centreY = farEnd.y;
        } else {
          drawConnectorLineInContextWithX1Y1X2Y2LineColorForIndex(context, anchorX, anchorY, end.x,
                                                                  end.y, lineColor, index);
          centreX = end.x;
          centreY = end.y;
        }
      }
      // The style's offsets move the label only; the connector has already been drawn to the point
      // without them.
      placement = labelPlacementAt(centreX + offsetX, centreY + offsetY, index, size);
    }

    if (marker->showMarker()) {
      drawMarkerInContextWithCenterXAndCenterYForIndex(context, anchorX, anchorY, index);
    }

    if (!marker->showLabel()) continue;
    const plat::cg::Rect& box = placement.box;
    // A delegate's view is positioned as a subview and draws itself, so background, text and
    // rotation are skipped.
    if (labelView) {
      labelView->setFrame(box);
      markerRenderingView_->addSubview(labelView);
      continue;
    }
    // Confines the rotation to this label; without the matching restore the next point would be
    // drawn in rotated coordinates.
    context.save();
    const auto [fill, border] = dataMarkerLabelBackground(pointColor);
    if (labelAngle != 0) {
      const plat::cg::Point shift = KRLabelRotationShift(size, labelAngle, placement);
      rotateDataMarkerLabelWithContextHorizontalDifferenceVerticalDifferenceLabelRectAndLabelSize(
          context, shift.x, shift.y, box, size);
    }
    // The background goes first so that the text lies on top, and both use the same box under the
    // same rotation.
    marker->drawLabelBackgroundInContextInRectColorBorderColor(context, box, fill, border);
    drawLabelInContextWithCenterXAndCenterYForIndex(text, context, box.origin.x, box.origin.y,
                                                    index);
    context.restore();
  }
}

// Makes the context current for as long as the scope object lives. Only a pointer is pushed, so
// the context must outlive the scope.
KRCurrentContextScope::KRCurrentContextScope(plat::cg::Context& context) {
  plat::cg::Context::push(&context);
}

// Popping in the destructor keeps push and pop paired on every way out, including an exception.
KRCurrentContextScope::~KRCurrentContextScope() {
  plat::cg::Context::pop();
}

}  // namespace kr
