/*
 * Keeps the settings that bands share and draws the markers, labels and connectors over them. A
 * changed setting is announced by its key, and explosion keys are written straight into the
 * existing bands. Drawing the bands ends any pending animation and asks the marker surface to
 * redraw. The label pass then works from each band's stored position, height and exploded flag, so
 * those must be set before it runs.
 */
#include "engine/series/KRTriangularSeries.h"

#include <algorithm>
#include <cmath>

#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRChartDelegate.h"
#include "engine/core/KRChartHost.h"
#include "engine/core/KRConnectorLineStyle.h"
#include "engine/core/KRDataMarkerLabelStyle.h"
#include "engine/core/KRDataMarkerView.h"
#include "engine/series/KRTriangularSegment.h"
#include "platform/foundation/Formatter.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Context.h"
#include "platform/text/Font.h"
#include "platform/text/TextDrawing.h"

namespace kr {

KRTriangularSeries::KRTriangularSeries() : borderColor_(plat::cg::Color::clearColor()) {}

KRTriangularSeries::~KRTriangularSeries() = default;

void KRTriangularSeries::setBorderWidth(double width) {
  if (!std::isfinite(width) || borderWidth_ == width) return;
  willChangeValueForKey(kBorderWidthKey);
  borderWidth_ = width;
  didChangeValueForKey(kBorderWidthKey);
}

void KRTriangularSeries::setBorderColor(plat::cg::ColorRef color) {
  if (borderColor_ == color) return;
  willChangeValueForKey(kBorderColorKey);
  borderColor_ = std::move(color);
  didChangeValueForKey(kBorderColorKey);
}

// NaN never equals itself, so without the second test setting NaN twice would announce a change
// each time.
void KRTriangularSeries::setGapRatio(double ratio) {
  // NaN is a value of its own here (read as 0); only an equal number is no change.
  if (gapRatio_ == ratio || (std::isnan(gapRatio_) && std::isnan(ratio))) return;
  willChangeValueForKey(kGapRatioKey);
  gapRatio_ = ratio;
  didChangeValueForKey(kGapRatioKey);
}

void KRTriangularSeries::setExplodeOffset(double offset) {
  if (!std::isfinite(offset) || explodeOffset_ == offset) return;
  willChangeValueForKey(kExplodeOffsetKey);
  explodeOffset_ = offset;
  didChangeValueForKey(kExplodeOffsetKey);
}

// Values 3, NaN and -2 with a count of 3 give 5. A count beyond the data stops at its end.
double KRTriangularSeries::calculateYSumValuesWithCount(std::int64_t count) const {
  double sum = 0;
  const auto& ys = yValues();
  for (std::int64_t i = 0; i < count && static_cast<std::size_t>(i) < ys.size(); ++i) {
    const double y = ys[static_cast<std::size_t>(i)];
    if (!std::isnan(y)) sum += std::abs(y);
  }
  return sum;
}

double KRTriangularSeries::actualGapRatio() const {
  return std::isfinite(gapRatio_) ? gapRatio_ : 0.0;
}

// Also null when the segment there is not a triangular band, so callers must check the result.
KRTriangularSegment* KRTriangularSeries::bandAt(std::int64_t position) const {
  const auto& list = segments();
  if (position < 0 || static_cast<std::size_t>(position) >= list.size()) return nullptr;
  return dynamic_cast<KRTriangularSegment*>(list[static_cast<std::size_t>(position)].get());
}

void KRTriangularSeries::notifyObserverForKey(std::string_view key) {
  // Rewriting each flag clears the band exploded before, and an index outside the range leaves
  // none exploded. This key is finished here and does not reach the base.
  if (key == kExplodeIndexKey) {
    for (std::size_t k = 0; k < segments().size(); ++k) {
      if (auto* band = bandAt(static_cast<std::int64_t>(k))) {
        band->setExploded(static_cast<std::int64_t>(k) == explodeIndex());
      }
    }
    setRequiredSeriesRefresh(true);
    needsDisplay();
    return;
  }
  if (key == kExplodeAllKey) {
    // As on a pie: the bands follow at once, not only when next created.
    for (std::size_t k = 0; k < segments().size(); ++k) {
      if (auto* band = bandAt(static_cast<std::int64_t>(k))) band->setExploded(explodeAll());
    }
  }
  KRAccumulationSeries::notifyObserverForKey(key);
}

void KRTriangularSeries::drawInContext(plat::cg::Context& context) {
  KRAccumulationSeries::drawInContext(context);
  // Without this return every draw would ask for another redraw of the markers.
  if (!needToAnimateSeries() && !needToStopMarkerAnimation()) return;
  for (const auto& segment : segments())
    segment->setEnableAnimation(false);
  setNeedToAnimateSeries(false);
  setNeedToStopMarkerAnimation(false);
  markerRenderingSurface()->setNeedsDisplay();
}

// For a 40 by 20 label at (100, 50) the box starts at (80, 40) when centred, otherwise at (80,
// 50).
KRLabelPlacement KRTriangularSeries::labelPlacementAt(double x, double y, std::int64_t index,
                                                      plat::cg::Size size) {
  (void)index;
  const auto& style = dataMarker()->labelStyle();
  const auto position = style ? style->labelPosition() : KRDataMarkerLabelPosition::Auto;
  const bool centred =
      position == KRDataMarkerLabelPosition::Auto || position == KRDataMarkerLabelPosition::Center;
  KRLabelPlacement placement;
  placement.box = {x - size.width / 2, centred ? y - size.height / 2 : y, size.width, size.height};
  placement.centre = centred;
  return placement;
}

void KRTriangularSeries::drawMarkerAndLabelInContext(plat::cg::Context& context) {
  // Holds the series for the whole pass, as the delegate calls below could drop its last other
  // owner.
  auto self = weak_from_this().lock();
  setIsCustomView(false);
  // Custom views are added again for each band below, so those of the previous pass have to go
  // first.
  removeDataMarkerViewsFromSuperView();
  const auto marker = dataMarker();
  const auto style = marker->labelStyle();
  const auto connector = marker->connectorLineStyle();
  const double total =
      marker->labelContent() == KRDataMarkerLabelContent::Percentage ? sumOfYValues() : 0.0;
  const auto font = style ? style->font() : nullptr;
  const double connectorHeight = connector ? connector->connectorHeight() : 0.0;
  // Padding sets the label off from the band's edge only when no connector does so.
  const double pad = (connectorHeight <= 0 && style) ? style->labelPadding() : 0.0;
  const double b = style ? style->borderWidth() : 0.0;
  const plat::cg::EdgeInsets margin = style ? style->margin() : plat::cg::EdgeInsets();
  const auto labelPosition = style ? style->labelPosition() : KRDataMarkerLabelPosition::Auto;
  const int labelAngle = style ? style->angle() : 0;
  const double offsetX = style ? style->offsetX() : 0.0;
  const double offsetY = style ? style->offsetY() : 0.0;
  const auto W = static_cast<float>(layerFrame().size.width);
  const auto H = static_cast<float>(layerFrame().size.height);

  const DataMarkerLabelCallbacks callbacks = dataMarkerLabelCallbacks();

  KRCurrentContextScope current(context);
  for (std::size_t k = 0; k < segments().size(); ++k) {
    const auto i = static_cast<std::int64_t>(k);
    // Hold the band: the delegate may rebuild the series meanwhile.
    const auto held = segments()[k];
    auto* band = dynamic_cast<KRTriangularSegment*>(held.get());
    // An empty or zero band gets neither marker nor label.
    if (!band || band->isEmpty() || band->yValue() == 0) continue;

    std::string text = dataMarkerLabelText(band->yValue(), total);
    // A custom view takes precedence: the delegate is asked for a text only when there is none.
    const std::shared_ptr<plat::ui::View> view = dataMarkerLabelView(callbacks, text, i);
    if (view) {
      setIsCustomView(true);
    } else {
      text = dataMarkerLabelDelegateText(callbacks, std::move(text), i);
    }
    // An empty text drops the whole band from this pass, its marker and custom view included.
    if (text.empty()) continue;
    const plat::cg::Size size =
        view ? view->frame().size : plat::text::measureText(text, font.get());

    // Shares become layer points: position 0.25 and height 0.5 on a height of 200 give top 50,
    // bottom 150 and middle 100.
    const auto top = static_cast<float>(band->yPosition() * H);
    const auto bottom = static_cast<float>((band->yPosition() + band->height()) * H);
    const float middle = (top + bottom) / 2;
    float x = W / 2;
    if (band->isExploded()) x += static_cast<float>(explodeOffset_);
    double anchorX = x;
    double anchorY = middle;
    // Boxes for these two positions start at y rather than being centred on it. With top 50,
    // bottom 150, border 1, padding 3 and a 20-point label, Outer starts at 54 and Inner at 126,
    // ending at 146. With a connector the anchor is where the line starts, so the label height is
    // not taken off.
    if (labelPosition == KRDataMarkerLabelPosition::Outer) {
      anchorY = top + b + pad;
    } else if (labelPosition == KRDataMarkerLabelPosition::Inner) {
      anchorY = bottom - b - pad;
      if (connectorHeight == 0) anchorY -= size.height;
    }

    if (marker->showLabel() && connectorHeight > 0) {
      // Colours belong to data points, so the band position is mapped first; a funnel counts its
      // points from the end.
      plat::cg::ColorRef pointColor = colorForSegmentIndex(pointIndexAtPosition(i));
      if (enableDataPointSelection() && selectedDataPointIndex() == i) {
        pointColor = selectedDataPointColor();
      }
      plat::cg::ColorRef lineColor = connector->lineColor();
      // The connector's own colour wins, then the point's colour if the palette is used, else the
      // line is clear.
      if (!lineColor) {
        lineColor = marker->useSeriesPalette() ? pointColor : plat::cg::Color::clearColor();
      }
      // Degrees become radians measured the other way round: 90 gives 0.75 * 6.28 = 4.71.
      const float angle = (1.0f - connector->connectorRotationAngle() / 360.0f) * 6.28f;
      plat::cg::Point end = calculateConnectorLinePositionWithCenterXCenterYIndexSizeAndAngle(
          anchorX, anchorY, i, size, angle);
      if (labelPosition == KRDataMarkerLabelPosition::Auto) {
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow.
        end.x = std::clamp(end.x, 0.0, std::max(static_cast<double>(W), 0.0));
        // The test looks at the text alone, but the correction leaves room for border and margins
        // too. Height 20, border 2 and margins of 4 give 15, so an end at y 5 moves to 15, and one
        // at 195 on a height of 200 moves to 185.
        const double halfBox = size.height / 2 + b / 2 + margin.top / 2 + margin.bottom / 2;
        if (end.y - size.height / 2 < 0) {
          end.y = halfBox;
        } else if (end.y + size.height / 2 > H) {
          end.y = H - halfBox;
        }
      }
      drawConnectorLineInContextWithX1Y1X2Y2LineColorForIndex(context, anchorX, anchorY, end.x,
                                                              end.y, lineColor, i);
      // From here on the label hangs on the connector's far end instead of the band.
      anchorX = end.x;
      anchorY = end.y;
    }

    plat::cg::Rect box;
    if (marker->showLabel()) {
      // The style's offsets move the label box only; the connector and marker stay put.
      box = alignLabelPositionWithCenterXCenterYLabelIndexLabelSize(anchorX + offsetX,
                                                                    anchorY + offsetY, i, size);
    }
    // The marker sits at the band's middle whatever the label position or connector.
    if (marker->showMarker())
      drawMarkerInContextWithCenterXAndCenterYForIndex(context, x, middle, i);
    if (!marker->showLabel()) continue;
    // A view draws itself, so background, rotation and text are skipped.
    if (view) {
      view->setFrame(box);
      markerRenderingView()->addSubview(view);
      continue;
    }
    const auto [fill, edge] = dataMarkerLabelBackground(band->color());
    // The saved state confines the rotation to this label; the restore after the text must stay
    // paired with it, or later bands would be drawn rotated.
    if (labelAngle != 0) {
      context.save();
      rotateDataMarkerLabelWithContextHorizontalDifferenceVerticalDifferenceLabelRectAndLabelSize(
          context, 0, 0, box, size);
    }
    // Without colours it fills nothing, but the text then takes its default colour.
    marker->drawLabelBackgroundInContextInRectColorBorderColor(context, box, fill, edge);
    drawLabelInContextWithCenterXAndCenterYForIndex(text, context, box.origin.x, box.origin.y, i);
    if (labelAngle != 0) context.restore();
  }
}

}  // namespace kr
