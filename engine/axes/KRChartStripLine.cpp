#include "engine/axes/KRChartStripLine.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

#include "engine/axes/KRAxis.h"
#include "engine/axes/KRStripLineLabelStyle.h"
#include "engine/core/KRChart.h"
#include "engine/core/KRDrawing.h"
#include "engine/core/KRGeometry.h"
#include "platform/animation/Layer.h"
#include "platform/foundation/Array.h"
#include "platform/graphics/Context.h"
#include "platform/text/Font.h"
#include "platform/text/TextDrawing.h"

namespace kr {

namespace {

using plat::cg::Rect;

constexpr std::string_view kStripLineAppearanceKeys[] = {
    "backgroundColor",
    "borderWidth",
    "borderColor",
    "borderDashes",
    "cornerRadius",
    "KRLabelStyle.color",
    "KRLabelStyle.backgroundColor",
    "KRLabelStyle.font",
    "KRLabelStyle.margin",
    "KRLabelStyle.borderColor",
    "KRLabelStyle.borderWidth",
    "verticalAlignment",
    "horizontalAlignment",
    "text",
    "angle",
};

constexpr std::string_view kStripLineGeometryKeys[] = {
    "repeatEvery",
    "repeatUntil",
    "start",
    "width",
    "segmentStartValue",
    "segmentEndValue",
    "enableSegmentStripLine",
    "segmentAxisName",
    "visible",
    "widthType",
    "repeatEveryType",
    "isPixelWidth",
};

template <std::size_t N>
bool stripLineKeyIn(std::string_view key, const std::string_view (&group)[N]) {
  return std::find(std::begin(group), std::end(group), key) != std::end(group);
}

bool stripLineRectIsFinite(const Rect& rect) {
  return std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) &&
         std::isfinite(rect.size.width) && std::isfinite(rect.size.height);
}

// A segment limit as a double: a number or a date (its seconds), a string by
// its leading number; none for an absent or non-finite value.
std::optional<double> stripLineSegmentValue(const plat::ns::Value& value) {
  if (value.isNil() || value.isNull() || value.isObject()) return std::nullopt;
  const double v = value.doubleValue();
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation

KRChartStripLine::KRChartStripLine()
    : backgroundColor_(plat::cg::Color::rgba(0.86667, 0.86667, 0.86667, 0.9)),
      borderColor_(plat::cg::Color::clearColor()),
      labelStyle_(std::make_shared<KRStripLineLabelStyle>()) {}

KRChartStripLine::~KRChartStripLine() = default;

void KRChartStripLine::labelStyleObserve(const std::shared_ptr<KRChartStripLine>& self) {
  const auto observer = std::static_pointer_cast<plat::ns::Object>(self);
  setObserver(observer);
  labelStyle_->setObserver(observer);
}

std::shared_ptr<KRChartKeyNotification> KRChartStripLine::copy() const {
  return makeStripLine<KRChartStripLine>();
}

// ---------------------------------------------------------------------------
// Settings

void KRChartStripLine::setWidth(double width) {
  changeValue(width_, width, kWidthKey);
}

void KRChartStripLine::setIsPixelWidth(bool pixelWidth) {
  changeValue(isPixelWidth_, pixelWidth, kIsPixelWidthKey);
}

void KRChartStripLine::setRepeatEvery(double step) {
  changeValue(repeatEvery_, step, kRepeatEveryKey);
}

void KRChartStripLine::setVisible(bool visible) {
  changeValue(visible_, visible, kVisibleKey);
}

void KRChartStripLine::setBackgroundColor(plat::cg::ColorRef color) {
  changeValue(backgroundColor_, std::move(color), kBackgroundColorKey);
}

void KRChartStripLine::setBorderColor(plat::cg::ColorRef color) {
  changeValue(borderColor_, std::move(color), kBorderColorKey);
}

void KRChartStripLine::setBorderWidth(float width) {
  changeFiniteValue(borderWidth_, width, kBorderWidthKey);
}

void KRChartStripLine::setCornerRadius(float radius) {
  changeFiniteValue(cornerRadius_, radius, kCornerRadiusKey);
}

void KRChartStripLine::setBorderDashes(std::shared_ptr<const plat::ns::Array> dashes) {
  changeValue(borderDashes_, std::move(dashes), kBorderDashesKey);
}

void KRChartStripLine::setEnableSegmentStripLine(bool enable) {
  changeValue(enableSegmentStripLine_, enable, kEnableSegmentStripLineKey);
}

void KRChartStripLine::setSegmentStartValue(plat::ns::Value value) {
  changeValue(segmentStartValue_, std::move(value), kSegmentStartValueKey);
}

void KRChartStripLine::setSegmentEndValue(plat::ns::Value value) {
  changeValue(segmentEndValue_, std::move(value), kSegmentEndValueKey);
}

void KRChartStripLine::setSegmentAxisName(std::string name) {
  changeValue(segmentAxisName_, std::move(name), kSegmentAxisNameKey);
}

void KRChartStripLine::setText(std::string text) {
  changeValue(text_, std::move(text), kTextKey);
}

// ---------------------------------------------------------------------------
// Operations of the subclasses

double KRChartStripLine::convertStartToDouble() const {
  return std::numeric_limits<double>::quiet_NaN();
}

double KRChartStripLine::convertRepeatUntilToDouble() const {
  return std::numeric_limits<double>::quiet_NaN();
}

std::optional<plat::ns::Date> KRChartStripLine::addWidthDate(plat::ns::Date date,
                                                             double width) const {
  (void)date;
  (void)width;
  return std::nullopt;
}

std::optional<plat::ns::Date> KRChartStripLine::addRepeatEveryDate(plat::ns::Date date,
                                                                   double step) const {
  (void)date;
  (void)step;
  return std::nullopt;
}

// ---------------------------------------------------------------------------
// Change routing

void KRChartStripLine::notifyObserverForKey(std::string_view key) {
  if (stripLineKeyIn(key, kStripLineAppearanceKeys)) {
    setNeedsDisplay();
  } else if (stripLineKeyIn(key, kStripLineGeometryKeys)) {
    updateStripLine();
    setNeedsDisplay();
  }
}

void KRChartStripLine::setNeedsDisplay() {
  const auto axis = axis_.lock();
  if (!axis) return;
  const auto chart = axis->chart();
  if (!chart) return;
  if (const auto& layer = chart->stripLinesLayer()) layer->setNeedsDisplay();
}

// ---------------------------------------------------------------------------
// Bands

std::shared_ptr<KRAxis> KRChartStripLine::getSegmentAxis() const {
  const auto axis = axis_.lock();
  if (!axis) return nullptr;
  if (!segmentAxisName_.empty()) {
    if (const auto chart = axis->chart()) {
      for (const auto& candidate : chart->axes()) {
        if (candidate && candidate->name() == segmentAxisName_) return candidate;
      }
    }
  }
  return axis->associatedAxis();
}

void KRChartStripLine::swapWithStartAndEnd(double& start, double& end) {
  std::swap(start, end);
}

double KRChartStripLine::bandEndValue(double start, double width) const {
  double end = start + width;
  if (const auto date = addWidthDate(plat::ns::Date(start), width)) end = date->secondsSince1970;
  const auto axis = axis_.lock();
  if (axis && axis->visibleRange()) {
    const KRDoubleRange& visible = *axis->visibleRange();
    if (end > visible.end()) end = visible.end();
    // An end overflowing downwards stops at the visible start, so that the
    // mapping stays finite and meaningful.
    if (!std::isfinite(end)) end = visible.start();
  }
  return end;
}

void KRChartStripLine::calculateHorizontalStripLinePosition(double& x1, double& x2, double start,
                                                            double width) const {
  if (isPixelWidth_) {
    x2 = x1 + width;
  } else {
    const auto axis = axis_.lock();
    x2 = axis ? axis->pointForValue(bandEndValue(start, width)) : x1;
  }
  if (x2 < x1) swapWithStartAndEnd(x1, x2);
}

void KRChartStripLine::calculateVerticalStripLinePosition(double& y1, double& y2, double start,
                                                          double width) const {
  if (isPixelWidth_) {
    y2 = y1 - width;
  } else {
    const auto axis = axis_.lock();
    y2 = axis ? axis->pointForValue(bandEndValue(start, width)) : y1;
  }
  if (y2 < y1) swapWithStartAndEnd(y1, y2);
}

double KRChartStripLine::nextStart(double start, double step, bool forwards) const {
  const double signedStep = forwards ? step : -step;
  if (const auto date = addRepeatEveryDate(plat::ns::Date(start), signedStep)) {
    const double next = date->secondsSince1970;
    // A calendar step of less than a second counts as no step.
    if (!std::isfinite(next) || std::fabs(next - start) < 1) return start;
    return next;
  }
  const double next = start + signedStep;
  return std::isfinite(next) ? next : start;
}

void KRChartStripLine::updateStripLine() {
  stripRects_.clear();
  stripStartArray_.clear();
  const auto axis = axis_.lock();
  if (!axis || !axis->visibleRange() || !visible_) return;
  double start = convertStartToDouble();
  const double width = width_;
  // An infinite start or width has no place on the axis either.
  if (!std::isfinite(start) || !std::isfinite(width)) return;

  const double until = convertRepeatUntilToDouble();
  const double limit = std::isnan(until) ? axis->visibleRange()->end() : until;
  const float floatStep = std::fabs(static_cast<float>(repeatEvery_));
  const double step = std::isfinite(floatStep) ? floatStep : 0.0;
  const bool forwards = std::isnan(until) || !(until < start);

  const bool vertical = axis->isVertical();
  const auto segmentAxis = getSegmentAxis();
  double extent = 0;
  if (segmentAxis) {
    const Rect arrange = segmentAxis->arrangeRect();
    extent = vertical ? arrange.size.width : arrange.size.height;
  }
  double segmentFrom = 0;
  double segmentTo = 0;
  if (enableSegmentStripLine_) {
    const auto from = stripLineSegmentValue(segmentStartValue_);
    const auto to = stripLineSegmentValue(segmentEndValue_);
    // Limits that cannot be placed give no band at all.
    if (!from || !to || !segmentAxis) return;
    segmentFrom = segmentAxis->pointForValue(*from);
    segmentTo = segmentAxis->pointForValue(*to);
  }

  willUpdateBands();
  for (std::size_t made = 0; made < kMaxBands; ++made) {
    const double p1 = axis->pointForValue(start);
    Rect band;
    if (!vertical) {
      double x1 = p1;
      double x2 = p1;
      calculateHorizontalStripLinePosition(x1, x2, start, width);
      band = enableSegmentStripLine_ ? Rect(x1, segmentTo, x2 - x1, segmentFrom - segmentTo)
                                     : Rect(x1, 0, x2 - x1, extent);
    } else {
      double y1 = p1;
      double y2 = p1;
      calculateVerticalStripLinePosition(y1, y2, start, width);
      band = enableSegmentStripLine_ ? Rect(segmentFrom, y1, segmentTo - segmentFrom, y2 - y1)
                                     : Rect(0, y1, extent, y2 - y1);
    }
    // Segment limits given the wrong way round still bound the same band.
    band = band.standardized();
    if (stripLineRectIsFinite(band)) {
      stripRects_.push_back(band);
      stripStartArray_.push_back(start);
    }
    if (step == 0) break;
    const double next = nextStart(start, step, forwards);
    if (forwards ? !(next > start) : !(next < start)) break;
    start = next;
    if (forwards ? !(start < limit) : !(start > limit)) break;
  }
  didUpdateBands();
}

// ---------------------------------------------------------------------------
// Drawing

void KRChartStripLine::drawInContext(plat::cg::Context& context) {
  const auto axis = axis_.lock();
  if (!axis) return;
  const auto chart = axis->chart();
  if (!chart) return;
  switch (chart->areaType()) {
    case KRChartAreaType::Polar:
      drawPolarInContext(context);
      return;
    case KRChartAreaType::Accumulation:
      return;
    default:
      break;
  }
  const auto& layer = chart->stripLinesLayer();
  const Rect bounds = layer ? layer->bounds() : Rect();
  plat::cg::Context::push(&context);
  for (const Rect& band : stripRects_) {
    drawInRect(context, band);
    if (!text_.empty() && band.intersects(bounds)) drawLabelInRect(context, text_, band);
  }
  plat::cg::Context::pop();
}

void KRChartStripLine::drawPolarInContext(plat::cg::Context& context) {
  (void)context;
}

void KRChartStripLine::drawInRect(plat::cg::Context& context, const Rect& rect) const {
  if (!stripLineRectIsFinite(rect)) return;
  KRDrawRoundedRect(context, backgroundColor_, borderColor_, borderDashes_, rect, cornerRadius_,
                    borderWidth_);
}

void KRChartStripLine::drawLabelInRect(plat::cg::Context& context, const std::string& text,
                                       const Rect& band) const {
  if (!stripLineRectIsFinite(band)) return;
  const KRStripLineLabelStyle& style = *labelStyle_;
  const plat::cg::Size size = plat::text::measureText(text, style.font().get());
  const double tw = size.width;
  const double th = size.height;
  const auto& m = style.margin();
  const double b = style.borderWidth();

  double y = band.origin.y;
  switch (style.verticalAlignment()) {
    case KRStripLineLabelAlignment::Center:
      y = band.origin.y + band.size.height / 2 - th / 2 - m.top / 2 - m.bottom / 2;
      break;
    case KRStripLineLabelAlignment::End:
      y = band.origin.y + band.size.height - th - m.top - m.bottom - b / 2;
      break;
    case KRStripLineLabelAlignment::Start:
      y = band.origin.y + b / 2;
      break;
  }
  double x = band.origin.x;
  switch (style.horizontalAlignment()) {
    case KRStripLineLabelAlignment::Center:
      x = band.origin.x + band.size.width / 2 - tw / 2 - m.left / 2 - m.right / 2;
      break;
    case KRStripLineLabelAlignment::End:
      x = band.origin.x + band.size.width - tw - m.left - m.right - b / 2;
      break;
    case KRStripLineLabelAlignment::Start:
      x = band.origin.x + b / 2;
      break;
  }
  if (!std::isfinite(x) || !std::isfinite(y)) return;

  context.save();
  const float angle = style.angle();
  if (angle != 0) {
    const double cx = x + tw / 2 + m.left / 2 + m.right / 2;
    const double cy = y + th / 2 + m.top / 2 + m.bottom / 2;
    context.translateCTM(cx, cy);
    context.rotateCTM(KRDegreesToRadians(angle));
    context.translateCTM(-cx, -cy);
  }
  drawLabelBackground(context, Rect(x, y, tw, th));
  drawLabelAt(context, text, x, y);
  context.restore();
}

void KRChartStripLine::drawLabelBackground(plat::cg::Context& context, const Rect& rect) const {
  const KRStripLineLabelStyle& style = *labelStyle_;
  if (!style.backgroundColor() && !style.borderColor()) return;
  const auto& m = style.margin();
  const Rect box(rect.origin.x, rect.origin.y, rect.size.width + m.left + m.right,
                 rect.size.height + m.top + m.bottom);
  KRDrawRectangle(context, style.backgroundColor(), style.borderColor(), box, style.borderWidth());
}

void KRChartStripLine::drawLabelAt(plat::cg::Context& context, const std::string& text, double x,
                                   double y) const {
  const KRStripLineLabelStyle& style = *labelStyle_;
  const auto& m = style.margin();
  const plat::cg::ColorRef& color = style.color() ? style.color() : plat::cg::Color::blackColor();
  plat::text::drawText(context, text,
                       plat::cg::Point(x + m.left / 2 + m.right / 2, y + m.top / 2 + m.bottom / 2),
                       style.font().get(), color.get());
}

}  // namespace kr
