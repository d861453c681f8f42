/*
 * Holds the marker and label settings of a series and draws single markers, labels and connectors
 * where the caller says. Changes travel two ways: the setters here report under the marker's own
 * keys, while changes in the two observed styles arrive in notifyObserverForKey, which passes them
 * to the series as either a marker redraw or a wider update. Drawing a label takes two calls that
 * share state: the background call stores its fill, and the text call that follows may derive its
 * colour from it. The connector methods save and restore the context around their stroke settings.
 */
#include "engine/core/KRChartDataMarker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <vector>

#include "engine/core/KRConnectorLineStyle.h"
#include "engine/core/KRDataMarkerLabelStyle.h"
#include "engine/core/KRDrawing.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/graphics/Context.h"
#include "platform/text/TextDrawing.h"

namespace kr {

namespace {

// Style keys that only need the marker layer redrawn.
constexpr std::array<std::string_view, 12> kMarkerOnlyStyleKeys = {
    KRLabelStyle::kColorKey,
    KRLabelStyle::kFontKey,
    KRLabelStyle::kMarginKey,
    KRDataMarkerLabelStyle::kOffsetXKey,
    KRDataMarkerLabelStyle::kOffsetYKey,
    KRDataMarkerLabelStyle::kLabelPaddingKey,
    KRLabelStyle::kBorderColorKey,
    KRLabelStyle::kBorderWidthKey,
    KRDataMarkerLabelStyle::kLabelPositionKey,
    KRConnectorLineStyle::kDashesKey,
    KRConnectorLineStyle::kConnectorHeightKey,
    KRConnectorLineStyle::kConnectorRotationAngleKey,
};

}  // namespace

// Works on a finished shared pointer because the marker hands itself to both styles as their
// observer, which a constructor could not do. The fields are assigned directly rather than through
// the setters, so setting these defaults reports no marker keys.
std::shared_ptr<KRChartDataMarker> KRChartDataMarker::make(
    std::weak_ptr<KRDataMarkerOwner> series) {
  auto marker = std::make_shared<KRChartDataMarker>();
  marker->series_ = std::move(series);
  marker->showLabel_ = false;
  marker->showMarker_ = false;
  marker->labelStyle_ = std::make_shared<KRDataMarkerLabelStyle>();
  marker->labelStyle_->setObserver(marker);
  auto formatter = plat::ns::NumberFormatter::make(kDefaultLabelFormat);
  // The marker already observes the style here, so a report of this change would go on to the
  // series if that can be locked.
  marker->labelStyle_->setLabelFormatter(std::move(formatter));
  marker->markerType_ = KRDataMarkerType::Ellipse;
  marker->markerBorderColor_ = plat::cg::Color::clearColor();
  marker->markerColor_ = plat::cg::Color::blueColor();
  marker->markerBorderWidth_ = 1;
  marker->markerHeight_ = 7;
  marker->markerWidth_ = 7;
  marker->labelContent_ = KRDataMarkerLabelContent::YValue;
  marker->connectorLineStyle_ = std::make_shared<KRConnectorLineStyle>();
  marker->connectorLineStyle_->setObserver(marker);
  marker->useSeriesPalette_ = true;
  return marker;
}

std::shared_ptr<KRChartKeyNotification> KRChartDataMarker::copy() const {
  return std::make_shared<KRChartDataMarker>();
}

void KRChartDataMarker::setShowMarker(bool show) {
  changeValue(showMarker_, show, kShowMarkerKey);
}

void KRChartDataMarker::setShowLabel(bool show) {
  changeValue(showLabel_, show, kShowLabelKey);
}

void KRChartDataMarker::setUseSeriesPalette(bool use) {
  changeValue(useSeriesPalette_, use, kUseSeriesPaletteKey);
}

void KRChartDataMarker::setLabelStyle(std::shared_ptr<KRDataMarkerLabelStyle> style) {
  changeValue(labelStyle_, std::move(style), kLabelStyleKey);
}

void KRChartDataMarker::setMarkerType(KRDataMarkerType type) {
  changeValue(markerType_, type, kMarkerTypeKey);
}

void KRChartDataMarker::setLabelContent(KRDataMarkerLabelContent content) {
  changeValue(labelContent_, content, kLabelContentKey);
}

void KRChartDataMarker::setConnectorLineStyle(std::shared_ptr<KRConnectorLineStyle> style) {
  changeValue(connectorLineStyle_, std::move(style), kConnectorLineStyleKey);
}

void KRChartDataMarker::setMarkerHeight(float height) {
  changeFiniteValue(markerHeight_, height, kMarkerHeightKey);
}

void KRChartDataMarker::setMarkerWidth(float width) {
  changeFiniteValue(markerWidth_, width, kMarkerWidthKey);
}

void KRChartDataMarker::setMarkerColor(plat::cg::ColorRef color) {
  changeValue(markerColor_, std::move(color), kMarkerColorKey);
}

void KRChartDataMarker::setMarkerBorderColor(plat::cg::ColorRef color) {
  changeValue(markerBorderColor_, std::move(color), kMarkerBorderColorKey);
}

void KRChartDataMarker::setMarkerBorderWidth(float width) {
  changeFiniteValue(markerBorderWidth_, width, kMarkerBorderWidthKey);
}

void KRChartDataMarker::notifyObserverForKey(std::string_view key) {
  // The series is held weakly; once it is gone, or if none was set, style changes end here.
  auto series = series_.lock();
  if (!series) return;
  // The search compares the text of the keys, so a key need not come from the same constant. A key
  // that is not in the list counts as the wider change, which means a new style key triggers the
  // full update until it is added there.
  const bool markerOnly = std::find(kMarkerOnlyStyleKeys.begin(), kMarkerOnlyStyleKeys.end(),
                                    key) != kMarkerOnlyStyleKeys.end();
  series->dataMarkerStyleDidChange(markerOnly);
}

void KRChartDataMarker::drawMarkerInContextWithCenterXAndCenterY(plat::cg::Context& context,
                                                                 double x, double y) const {
  // A 7 x 7 marker at (100, 50) gets the rectangle with origin (96.5, 46.5). Dividing by 2.0 keeps
  // the halves in double precision.
  const plat::cg::Rect rect(x - markerWidth_ / 2.0, y - markerHeight_ / 2.0, markerWidth_,
                            markerHeight_);
  drawMarkerInContextInRect(context, rect);
}

void KRChartDataMarker::drawMarkerInContextInRect(plat::cg::Context& context,
                                                  const plat::cg::Rect& rect) const {
  // By KRDataMarkerType value.
  using Shape = void (*)(plat::cg::Context&, const plat::cg::ColorRef&, const plat::cg::ColorRef&,
                         const plat::cg::Rect&, float);
  // The order has to follow the enum's numbering, since the type is used directly as the index:
  // Square is 8 and finds KRDrawRectangle there. A new shape needs its entry at the matching
  // position.
  static constexpr Shape kShapes[] = {
      &KRDrawEllipse,  &KRDrawCross,          &KRDrawDiamond,
      &KRDrawHexagon,  &KRDrawHorizontalLine, &KRDrawInvertedTriangle,
      &KRDrawPentagon, &KRDrawPlus,           &KRDrawRectangle,
      &KRDrawTriangle, &KRDrawVerticalLine,
  };
  // The type can hold a number outside the enum, so it is checked against the table at both ends
  // before it is used as an index.
  const int type = static_cast<int>(markerType());
  const Shape shape =
      type >= 0 && type < static_cast<int>(std::size(kShapes)) ? kShapes[type] : nullptr;
  if (!shape) return;
  // A point whose position or size came out as NaN or infinite is skipped instead of being passed
  // on to the shape functions.
  if (!std::isfinite(rect.origin.x) || !std::isfinite(rect.origin.y) ||
      !std::isfinite(rect.size.width) || !std::isfinite(rect.size.height)) {
    return;
  }
  shape(context, markerColor_, markerBorderColor_, rect, markerBorderWidth_);
}

void KRChartDataMarker::drawLabelInContextWithXAndY(const std::string& text,
                                                    plat::cg::Context& context, double x,
                                                    double y) const {
  plat::cg::EdgeInsets margin;
  plat::text::FontRef font;
  plat::cg::ColorRef color;
  if (labelStyle_) {
    margin = labelStyle_->margin();
    font = labelStyle_->font();
    color = labelStyle_->color();
  }
  // This relies on the background of the same label having been drawn just before; otherwise the
  // contrast is taken against the fill of an earlier label, or against none.
  if (!color) color = KRContrastTextColor(actualBackgroundColor_);
  // Equal margins cancel out. With left 5 and right 3 the text moves right by 1, while the
  // background drawn for the same rectangle starts 4 to its left and ends 4 to its right. Text as
  // wide as the rectangle then has exactly 5 free on the left and 3 on the right, so this shift
  // and the growth of the background must be changed together.
  const plat::cg::Point topLeft(x + (margin.left - margin.right) / 2,
                                y + (margin.top - margin.bottom) / 2);
  plat::text::drawText(context, text, topLeft, font.get(), color.get());
}

void KRChartDataMarker::drawLabelBackgroundInContextInRectColorBorderColor(
    plat::cg::Context& context, const plat::cg::Rect& rect, const plat::cg::ColorRef& fill,
    const plat::cg::ColorRef& border) {
  // Stored even when it is null, so a label without a fill does not inherit the contrast colour of
  // the one before.
  actualBackgroundColor_ = fill;
  plat::cg::EdgeInsets margin;
  float borderWidth = 0;
  if (labelStyle_) {
    margin = labelStyle_->margin();
    borderWidth = labelStyle_->borderWidth();
  }
  // Grows evenly on both sides by half the summed margins: left 5 and right 3 move the origin by
  // -4 and widen the rectangle by 8. The uneven part of the margin is made up by the text's
  // position.
  const plat::cg::Rect grown(rect.origin.x - (margin.left + margin.right) / 2,
                             rect.origin.y - (margin.top + margin.bottom) / 2,
                             rect.size.width + margin.left + margin.right,
                             rect.size.height + margin.top + margin.bottom);
  KRDrawRectangle(context, fill, border, grown, borderWidth);
}

// Changes the context's stroke state and leaves it changed, so callers wrap it in save and
// restore.
void KRChartDataMarker::applyConnectorStroke(plat::cg::Context& context,
                                             const plat::cg::ColorRef& color) const {
  context.setStrokeColor(color);
  // An absent width strokes with width 0 (the thinnest line the context draws).
  const float width = connectorLineStyle_ ? connectorLineStyle_->lineWidth().floatValue() : 0.0f;
  context.setLineWidth(width);
  // Without dashes the context's current dash setting stays in force.
  if (connectorLineStyle_ && connectorLineStyle_->dashes()) {
    KRSetLineDash(context, connectorLineStyle_->dashes());
  }
}

void KRChartDataMarker::drawConnectorLineInContextWithX1Y1X2Y2LineColor(
    plat::cg::Context& context, double x1, double y1, double x2, double y2,
    const plat::cg::ColorRef& color) const {
  // Keeps the colour, width and dashes of this connector from leaking into whatever is drawn next.
  context.save();
  applyConnectorStroke(context, color);
  context.beginPath();
  context.moveTo(x1, y1);
  context.lineTo(x2, y2);
  context.strokePath();
  context.restore();
}

void KRChartDataMarker::drawConnectorLineInContextWithXPointsAndYPointsLineColorLineTypeAndCount(
    plat::cg::Context& context, std::span<const double> xPoints, std::span<const double> yPoints,
    const plat::cg::ColorRef& color, KRConnectorLineType lineType, std::size_t count) const {
  // The lists hold count + 1 points; only what both hold takes part.
  const std::size_t available = std::min(xPoints.size(), yPoints.size());
  // Also protects the subtraction below: with empty lists, `available - 1` would wrap around to a
  // huge unsigned number.
  if (available < 2 || count < 1) return;
  // `last` is the index of the end point, not a number of points: a count of 5 with only 4 points
  // available ends at index 3.
  const std::size_t last = std::min(count, available - 1);
  context.save();
  applyConnectorStroke(context, color);
  context.beginPath();
  context.moveTo(xPoints[0], yPoints[0]);
  if (lineType == KRConnectorLineType::Line) {
    for (std::size_t i = 1; i <= last; ++i)
      context.lineTo(xPoints[i], yPoints[i]);
  } else {
    // Points between 1 and `last` have no influence on the curve. When `last` is 1, control point
    // and end point coincide and the curve becomes a straight line.
    context.quadCurveTo({xPoints[1], yPoints[1]}, {xPoints[last], yPoints[last]});
  }
  context.strokePath();
  context.restore();
}

}  // namespace kr
