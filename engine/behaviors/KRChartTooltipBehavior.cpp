#include "engine/behaviors/KRChartTooltipBehavior.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/axes/KRAxis.h"
#include "engine/behaviors/KRBehaviorGestureBridge.h"
#include "engine/behaviors/KRChartTooltip.h"
#include "engine/behaviors/KRChartTrackballBehavior.h"
#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartDelegate.h"
#include "engine/core/KRChartHost.h"
#include "engine/core/KRDrawing.h"
#include "engine/series/KRBubbleSegment.h"
#include "engine/series/KRChartSegment.h"
#include "engine/series/KRColumnSeriesBase.h"
#include "engine/series/KRScatterSeries.h"
#include "engine/series/KRSeries.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Context.h"
#include "platform/text/Font.h"
#include "platform/text/TextDrawing.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace kr {

namespace {

using plat::cg::Point;
using plat::cg::Rect;
using plat::cg::Size;

constexpr std::int64_t kTooltipTop = 0;
constexpr std::int64_t kTooltipLeft = 1;
constexpr std::int64_t kTooltipBottom = 2;
constexpr std::int64_t kTooltipRight = 3;

bool tooltipIsSide(std::int64_t position) {
  return position == kTooltipLeft || position == kTooltipRight;
}

bool tooltipIsZeroRect(const Rect& rect) {
  return rect.origin.x == 0 && rect.origin.y == 0 && rect.size.width == 0 && rect.size.height == 0;
}

// The x position of point i as the axes read it: a date's seconds, the index
// for categories and indexed series, else the number.
double tooltipXPosition(const KRSeries& series, const KRChartDataPoint& point, std::int64_t index) {
  const auto& x = point.xValue();
  if (x.isString() || series.isIndexed()) return static_cast<double>(index);
  return x.doubleValue();
}

}  // namespace

KRChartTooltipBehavior::KRChartTooltipBehavior()
    : font_(plat::text::Font::named("Helvetica neue", 13)),
      borderColor_(plat::cg::Color::blackColor()),
      bridge_(
          std::make_shared<KRBehaviorGestureBridge<KRChartTooltipBehavior>>(this, false, false)) {
  auto tap = std::make_shared<plat::ui::TapGestureRecognizer>();
  KRBehaviorGestureBridge<KRChartTooltipBehavior>::bind(
      bridge_, *tap, &KRChartTooltipBehavior::internalTapWithGestureRecognizer);
  setTapGestureRecognizer(std::move(tap));
}

KRChartTooltipBehavior::~KRChartTooltipBehavior() {
  if (timer_) timer_->invalidate();
}

std::shared_ptr<KRChartKeyNotification> KRChartTooltipBehavior::copy() const {
  return std::make_shared<KRChartTooltipBehavior>();
}

void KRChartTooltipBehavior::setChart(const std::shared_ptr<KRChartHost>& chart) {
  moveRecognizersToChart(chart, {tapGestureRecognizer()});
  KRChartBehavior::setChart(chart);
}

// ---- Settings --------------------------------------------------------------------------------

void KRChartTooltipBehavior::setDuration(double seconds) {
  if (!std::isnan(seconds)) duration_ = seconds;
}
void KRChartTooltipBehavior::setPosition(std::int64_t position) {
  position_ = position;
  actualPosition_ = position;
}
void KRChartTooltipBehavior::setOffsetX(double offset) {
  if (std::isfinite(offset)) offsetX_ = offset;
}
void KRChartTooltipBehavior::setOffsetY(double offset) {
  if (std::isfinite(offset)) offsetY_ = offset;
}
void KRChartTooltipBehavior::setMaximumWidth(double width) {
  if (std::isfinite(width)) maximumWidth_ = width;
}
void KRChartTooltipBehavior::setFont(std::shared_ptr<const plat::text::Font> font) {
  font_ = std::move(font);
}
void KRChartTooltipBehavior::setBorderWidth(float width) {
  if (std::isfinite(width)) borderWidth_ = width;
}
void KRChartTooltipBehavior::setEdgeInsets(const plat::cg::EdgeInsets& insets) {
  if (std::isfinite(insets.top) && std::isfinite(insets.left) && std::isfinite(insets.bottom) &&
      std::isfinite(insets.right)) {
    edgeInsets_ = insets;
  }
}

void KRChartTooltipBehavior::setActualPreferredLocation(Point location) {
  actualPreferredLocation_ = {location.x + offsetX_, location.y + offsetY_};
}

std::shared_ptr<KRChartTooltip> KRChartTooltipBehavior::currentTooltip() const {
  const auto chart = this->chart();
  return chart ? std::dynamic_pointer_cast<KRChartTooltip>(chart->tooltipView()) : nullptr;
}

double KRChartTooltipBehavior::pointerRoom() const {
  const auto tooltip = currentTooltip();
  return tooltip ? tooltip->pointerLength() : 0;
}

// ---- Showing and hiding ----------------------------------------------------------------------

void KRChartTooltipBehavior::internalTapWithGestureRecognizer(
    plat::ui::GestureRecognizer& recognizer) {
  if (const auto chart = this->chart()) {
    const auto selection = chart->selectionBehavior();
    const auto* own = tapGestureRecognizer().get();
    const auto* other = selection ? selection->tapGestureRecognizer().get() : nullptr;
    if (own && other && own->numberOfTapsRequired() == other->numberOfTapsRequired() &&
        own->numberOfTouchesRequired() == other->numberOfTouchesRequired()) {
      selection->tapWithGestureRecognizer(recognizer);
    }
  }
  tapWithGestureRecognizer(recognizer);
}

void KRChartTooltipBehavior::tapWithGestureRecognizer(plat::ui::GestureRecognizer& recognizer) {
  const auto chart = this->chart();
  show(recognizer.locationInView(&chart->hostView()), true);
}

void KRChartTooltipBehavior::show(Point location, bool animated) {
  if (!chart()) {
    removeSuperView();
    return;
  }
  locationInChart_ = location;
  preferredLocation_ = {-1, -1};
  showTooltipView(std::make_shared<KRChartTooltip>(), animated);
}

void KRChartTooltipBehavior::showWithView(Point location,
                                          const std::shared_ptr<plat::ui::View>& view,
                                          bool animated) {
  if (!chart()) {
    removeSuperView();
    return;
  }
  preferredLocation_ = location;
  locationInChart_ = location;
  auto tooltip = std::dynamic_pointer_cast<KRChartTooltip>(view);
  if (!tooltip) tooltip = KRChartTooltip::makeWithCustomView(view);
  showTooltipView(tooltip, animated);
  preferredLocation_ = {-1, -1};
}

void KRChartTooltipBehavior::showTooltipView(const std::shared_ptr<KRChartTooltip>& tooltip,
                                             bool animated) {
  removeSuperView();
  const auto chart = this->chart();
  if (!chart || !tooltip) return;
  const auto self = std::static_pointer_cast<KRChartTooltipBehavior>(shared_from_this());
  tooltip->setChartBehavior(self);
  tooltip->setFrame(Rect{});
  const bool anywhere = chart->areaType() == KRChartAreaType::Accumulation;
  const bool inPlot = chart->seriesClipRect().containsRect(Rect(locationInChart_, {}));
  bool offersTooltips = false;
  const std::vector<std::shared_ptr<KRSeries>> visible = chart->visibleSeries();
  for (auto it = visible.rbegin(); it != visible.rend(); ++it) {
    if (!inPlot && !anywhere) break;
    const auto& series = *it;
    if (!series || !series->enableTooltip() || !series->isVisible()) {
      offersTooltips = false;
      continue;
    }
    offersTooltips = true;
    if (!series->isSeriesContainsPoint(locationInChart_)) continue;
    std::int64_t index = series->tooltipDataPointIndex();
    if (series->kindTraits().reversedSegments) {
      index = static_cast<std::int64_t>(series->dataPointCount()) - 1 - index;
    }
    const auto point = series->dataPointAtIndex(index);
    if (!point) continue;
    tooltip->setSeries(series);
    series_ = series;
    dataPointIndex_ = index;
    tooltip->setDataPoint(point);
    const auto formatter = labelFormatter_ ? labelFormatter_
                                           : std::static_pointer_cast<plat::ns::Formatter>(
                                                 plat::ns::NumberFormatter::make("#.##"));
    const auto text = series->tooltipLabelAtDataPointLabelFormatter(*point, formatter);
    actualMessage_ = text;
    tooltip->setText(text);
    if (!text || text->empty()) continue;
    plat::cg::ColorRef color = backgroundColor_;
    if (!color) {
      const auto& segments = series->segments();
      if (series->isSideBySide() && index < static_cast<std::int64_t>(segments.size()) &&
          segments[static_cast<std::size_t>(index)]) {
        color = segments[static_cast<std::size_t>(index)]->color();
      } else {
        color = series->colorForSegmentIndex(index);
      }
    }
    tooltip->setColor(color);
    tooltip->setTextColor(textColor_ ? textColor_ : KRContrastTextColor(color));
    computeAnchor(*series, index);
    addTooltipViewInChartAnimated(tooltip, animated);
    return;
  }
  removeSuperView();
  if (!offersTooltips && (tooltip->text() || tooltip->customView())) {
    tooltip->setFrame(Rect{});
    tooltip->setColor(backgroundColor_);
    actualMessage_ = tooltip->text();
    setActualPreferredLocation(preferredLocation_);
    addTooltipViewInChartAnimated(tooltip, animated);
  }
}

void KRChartTooltipBehavior::computeAnchor(const KRSeries& series, std::int64_t index) {
  if (preferredLocation_ != Point{-1, -1}) {
    setActualPreferredLocation(preferredLocation_);
    return;
  }
  const auto chart = this->chart();
  const auto point = series.dataPointAtIndex(index);
  if (!chart || !point) {
    setActualPreferredLocation(locationInChart_);
    return;
  }
  const KRSeriesKindTraits traits = series.kindTraits();
  double x = tooltipXPosition(series, *point, index);
  const double y = point->yValue().doubleValue();
  if (traits.cartesian) {
    if (series.isSideBySide()) {
      if (const auto slot = series.getSideBySideInfo()) {
        x += slot->start() + (slot->end() - slot->start()) * 0.5;
      }
    }
    setActualPreferredLocation(transformVisiblePointForXValueYValueAndSeries(x, y, series));
  } else if (traits.polarRadar) {
    const Point p = chart->polarPointForXValueAndYValue(x, y);
    const Point origin = series.layerFrame().origin;
    setActualPreferredLocation(
        {static_cast<float>(p.x + origin.x), static_cast<float>(p.y + origin.y)});
  } else {
    // The circular and triangular anchors come with those kinds.
    setActualPreferredLocation(locationInChart_);
  }
}

Point KRChartTooltipBehavior::transformVisiblePointForXValueYValueAndSeries(
    double x, double y, const KRSeries& series) const {
  const auto chart = this->chart();
  const auto xAxis = series.actualXAxis();
  const auto yAxis = series.actualYAxis();
  if (!chart || !xAxis || !yAxis) return locationInChart_;
  Point p{chart->pointForValueWithAxis(x, *xAxis), chart->pointForValueWithAxis(y, *yAxis)};
  if (series.isActualTransposed()) std::swap(p.x, p.y);
  return p;
}

void KRChartTooltipBehavior::addTooltipViewInChartAnimated(
    const std::shared_ptr<KRChartTooltip>& tooltip, bool animated) {
  const auto chart = this->chart();
  if (!chart) return;
  chart->setTooltipView(tooltip);
  chart->setTooltipView(viewForTooltip(tooltip));
  const auto view = chart->tooltipView();
  if (!view || view->isHidden()) return;
  view->setFrame(tooltipFrame());
  view->layer()->setZPosition(kZPosition);
  chart->hostView().addSubview(view);
  if (animated && !view->hasRunningAnimations()) {
    const auto weak = std::weak_ptr<KRChartBehavior>(shared_from_this());
    const auto done = [weak, view](bool) {
      if (const auto self = weak.lock()) {
        static_cast<KRChartTooltipBehavior&>(*self).animationDidShowStop(view);
      }
    };
    if (animation_ == KRChartTooltipAnimation::Pop) {
      view->setAlpha(0.5);
      view->setTransform(plat::cg::AffineTransform::scale(0.5, 0.5));
      plat::ui::View::animate(
          kPopDuration,
          [&view] {
            const double grown = static_cast<double>(1.1f);
            view->setTransform(plat::cg::AffineTransform::scale(grown, grown));
            view->setAlpha(1);
          },
          done);
    } else if (animation_ == KRChartTooltipAnimation::Fade) {
      view->setAlpha(0);
      plat::ui::View::animate(
          kFadeDuration, [&view] { view->setAlpha(1); }, done);
    }
  }
  autoHideDuration(animated, duration_);
}

std::shared_ptr<plat::ui::View> KRChartTooltipBehavior::viewForTooltip(
    const std::shared_ptr<KRChartTooltip>& tooltip) {
  const auto chart = this->chart();
  const auto delegate = chart ? chart->delegate() : nullptr;
  const auto current = currentTooltip();
  if (delegate && current && delegate->respondsTo(KRChartDelegate::kChartWillShowTooltip)) {
    if (tooltip != current) {
      tooltip->setSeries(current->series());
      tooltip->setDataPoint(current->dataPoint());
      if (!tooltip->textColor()) tooltip->setTextColor(current->textColor());
      if (!tooltip->color()) tooltip->setColor(current->color());
    }
    delegate->chartWillShowTooltip(chart->hostChart(), *tooltip);
  }
  return tooltip;
}

void KRChartTooltipBehavior::animationDidShowStop(const std::shared_ptr<plat::ui::View>& view) {
  const auto chart = this->chart();
  // A bubble replaced or removed meanwhile reports nothing.
  if (!chart || chart->tooltipView() != view) return;
  plat::ui::View::animate(kPopDuration,
                          [&view] { view->setTransform(plat::cg::AffineTransform::identity()); });
  const auto delegate = chart->delegate();
  const auto tooltip = std::dynamic_pointer_cast<KRChartTooltip>(view);
  if (delegate && tooltip && delegate->respondsTo(KRChartDelegate::kChartDidShowTooltip)) {
    delegate->chartDidShowTooltip(chart->hostChart(), *tooltip);
  }
}

void KRChartTooltipBehavior::autoHideDuration(bool animated, double duration) {
  if (timer_) timer_->invalidate();
  if (duration == std::numeric_limits<double>::infinity()) return;
  const auto weak = std::weak_ptr<KRChartBehavior>(shared_from_this());
  timer_ = plat::ns::Timer::scheduledTimer(
      duration,
      [weak](plat::ns::Timer& timer) {
        if (const auto self = weak.lock()) {
          const bool flag = std::any_cast<bool>(timer.userInfo());
          static_cast<KRChartTooltipBehavior&>(*self).removeSuperViewAnimated(flag);
        }
      },
      std::any(animated));
}

void KRChartTooltipBehavior::hide(bool animated) {
  if (timer_) timer_->invalidate();
  timer_.reset();
  removeSuperViewAnimated(animated);
}

void KRChartTooltipBehavior::didOrientationChanged() {
  hide(false);
}

void KRChartTooltipBehavior::removeSuperViewAnimated(bool animated) {
  if (timer_) {
    if (const bool* flag = std::any_cast<bool>(&timer_->userInfo())) animated = *flag;
    timer_->invalidate();
    timer_.reset();
  }
  const auto chart = this->chart();
  const auto view = chart ? chart->tooltipView() : nullptr;
  const auto tooltip = std::dynamic_pointer_cast<KRChartTooltip>(view);
  if (chart && tooltip) {
    const auto delegate = chart->delegate();
    if (delegate && delegate->respondsTo(KRChartDelegate::kChartWillHideTooltip)) {
      delegate->chartWillHideTooltip(chart->hostChart(), *tooltip);
    }
  }
  const bool animates =
      animation_ == KRChartTooltipAnimation::Pop || animation_ == KRChartTooltipAnimation::Fade;
  if (animated && view && !view->hasRunningAnimations() && animates) {
    const auto weak = std::weak_ptr<KRChartBehavior>(shared_from_this());
    const auto done = [weak, view](bool) {
      if (const auto self = weak.lock()) {
        static_cast<KRChartTooltipBehavior&>(*self).animationDidHideStop(view);
      }
    };
    if (animation_ == KRChartTooltipAnimation::Pop) {
      plat::ui::View::animate(
          kPopDuration,
          [&view] {
            view->setTransform(plat::cg::AffineTransform::scale(0.5, 0.5));
            view->setAlpha(0.5);
          },
          done);
    } else {
      plat::ui::View::animate(
          kFadeDuration, [&view] { view->setAlpha(0); }, done);
    }
    return;
  }
  removeSuperView();
}

void KRChartTooltipBehavior::animationDidHideStop(const std::shared_ptr<plat::ui::View>& view) {
  const auto chart = this->chart();
  // The hide of a bubble that a newer one replaced must not take the newer one.
  if (!chart || chart->tooltipView() != view) return;
  const auto delegate = chart->delegate();
  const auto tooltip = std::dynamic_pointer_cast<KRChartTooltip>(view);
  if (delegate && tooltip && delegate->respondsTo(KRChartDelegate::kChartDidHideTooltip)) {
    delegate->chartDidHideTooltip(chart->hostChart(), *tooltip);
  }
  if (this->chart() && this->chart()->tooltipView() == view) removeSuperView();
}

void KRChartTooltipBehavior::removeSuperView() {
  if (timer_) timer_->invalidate();
  series_.reset();
  dataPointIndex_ = -1;
  setActualPreferredLocation({0, 0});
  actualMessage_.reset();
  size_ = {};
  const auto chart = this->chart();
  if (!chart) return;
  if (const auto view = chart->tooltipView()) {
    chart->setTooltipView(nullptr);
    view->removeFromSuperview();
  }
}

// ---- Placement -------------------------------------------------------------------------------

Size KRChartTooltipBehavior::sizeOfContent() {
  const auto chart = this->chart();
  const auto view = chart ? chart->tooltipView() : nullptr;
  if (!view) return {};
  const auto tooltip = std::dynamic_pointer_cast<KRChartTooltip>(view);
  if (!tooltip) return view->frame().size;
  const auto& in = edgeInsets_;
  tooltip->setClipsToBounds(true);
  if (const auto& custom = tooltip->customView()) {
    custom->setClipsToBounds(true);
    Size size = custom->frame().size;
    const auto series = series_.lock();
    if (series && series->kindTraits().cartesian) {
      const Rect plot = chart->seriesClipRect();
      if (size.width > plot.size.width || size.height > plot.size.height) {
        size = {std::min(size.width, plot.size.width), std::min(size.height, plot.size.height)};
        custom->setFrame(Rect({0, 0}, size));
      }
    }
    return {size.width + in.left + in.right, size.height + in.bottom + in.top};
  }
  Size measured;
  if (actualMessage_ && !actualMessage_->empty()) {
    double width = plat::text::measureText(*actualMessage_, font_.get()).width + in.right + in.left;
    const double clipWidth = chart->chartClipRect().size.width;
    if (width >= clipWidth) width = clipWidth - 20;
    if (maximumWidth_ != 0 && width > maximumWidth_) width = maximumWidth_;
    measured =
        plat::text::measureText(*actualMessage_, font_.get(), width, tooltip->textAlignment());
  }
  return {measured.width + in.right + in.left, measured.height + in.bottom + in.top};
}

Rect KRChartTooltipBehavior::contentFrame() const {
  const double b = borderWidth_;
  Point origin{b, b};
  if (currentTooltip()) {
    const double p = pointerRoom();
    if (actualPosition_ == kTooltipRight) origin.x += p;
    if (actualPosition_ == kTooltipBottom) origin.y += p;
    if (isLeftEdgeCross_) origin.x += p / 2;
  }
  return {origin, size_};
}

Rect KRChartTooltipBehavior::tooltipFrame() {
  actualPosition_ = position_;
  size_ = sizeOfContent();
  isLeftEdgeCross_ = false;
  const Point a = actualPreferredLocation_;
  const double w = size_.width;
  const double h = size_.height;
  Rect rect(a, size_);
  switch (position_) {
    case kTooltipTop:
      rect.origin = {a.x - w / 2, a.y - h};
      break;
    case kTooltipLeft:
      rect.origin = {a.x - w, a.y - h / 2};
      break;
    case kTooltipBottom:
      rect.origin = {a.x - w / 2, a.y};
      break;
    case kTooltipRight:
      rect.origin = {a.x, a.y - h / 2};
      break;
    default:
      break;
  }
  if (currentTooltip()) {
    const double p = pointerRoom();
    switch (actualPosition_) {
      case kTooltipTop:
        rect.origin.y -= p;
        rect.size.height += p;
        break;
      case kTooltipLeft:
        rect.origin.x -= p;
        rect.size.width += p;
        break;
      case kTooltipBottom:
        rect.size.height += p;
        break;
      case kTooltipRight:
        rect.size.width += p;
        break;
      default:
        break;
    }
  }
  const float border = 2 * borderWidth_;
  rect.size.height = static_cast<float>(rect.size.height + border);
  rect.size.width = static_cast<float>(rect.size.width + border);

  isEllipticalSeries_ = false;
  isColumnSeries_ = false;
  if (const auto series = series_.lock()) {
    const KRSeriesKindTraits traits = series->kindTraits();
    const bool showsMarker = series->dataMarker() && series->dataMarker()->showMarker();
    isEllipticalSeries_ = traits.scatterOrBubble || (traits.cartesian && showsMarker);
    isColumnSeries_ = (traits.column || traits.bar) && series->isActualTransposed();
    if (isColumnSeries_) {
      const auto* columns = dynamic_cast<const KRColumnSeriesBase*>(series.get());
      if (columns && tooltipIsSide(actualPosition_)) {
        const auto where = columns->dataMarkerPosition();
        if ((where == KRColumnDataMarkerPosition::Bottom && actualPosition_ == kTooltipLeft) ||
            (where == KRColumnDataMarkerPosition::Top && actualPosition_ == kTooltipRight)) {
          isColumnSeries_ = !showsMarker;
        }
      }
      barRect_ = getBarRect();
      if (isColumnSeries_ && !tooltipIsZeroRect(barRect_)) {
        rect = tooltipFrameForRectangleSegment(rect);
      }
    }
    if (isEllipticalSeries_ && !isColumnSeries_) {
      rect = rectAndCircularRadius(rect, getRadiusOfSegment());
    }
  }
  rect = arrangeContentInRect(rect);
  return rect.offsetBy(offsetX_, offsetY_);
}

Rect KRChartTooltipBehavior::getBarRect() const {
  if (preferredLocation_ != Point{-1, -1}) return {};
  const auto series = series_.lock();
  const auto chart = this->chart();
  if (!series || !chart) return {};
  const KRSeriesKindTraits traits = series->kindTraits();
  if (!traits.column && !traits.bar) return {};
  const auto& segments = series->segments();
  if (dataPointIndex_ < 0 || dataPointIndex_ >= static_cast<std::int64_t>(segments.size()) ||
      !segments[static_cast<std::size_t>(dataPointIndex_)]) {
    return {};
  }
  Rect bounds = segments[static_cast<std::size_t>(dataPointIndex_)]->segmentBounds();
  if (tooltipIsZeroRect(bounds)) return bounds;
  const Rect plot = chart->seriesClipRect();
  bounds = bounds.offsetBy(plot.origin.x, plot.origin.y).standardized();
  if (bounds.intersects(plot)) bounds = bounds.intersection(plot);
  return bounds;
}

Rect KRChartTooltipBehavior::tooltipFrameForRectangleSegment(Rect rect) {
  const Rect& bar = barRect_;
  const double w = rect.size.width;
  const double h = rect.size.height;
  switch (actualPosition_) {
    case kTooltipTop:
      setActualPreferredLocation({bar.midX(), bar.minY()});
      rect.origin = {actualPreferredLocation_.x - w / 2, actualPreferredLocation_.y - h};
      break;
    case kTooltipLeft:
      setActualPreferredLocation({bar.minX(), bar.midY()});
      rect.origin = {actualPreferredLocation_.x - w, actualPreferredLocation_.y - h / 2};
      break;
    case kTooltipBottom:
      setActualPreferredLocation({bar.midX(), bar.maxY()});
      rect.origin = {actualPreferredLocation_.x - w / 2, actualPreferredLocation_.y};
      break;
    case kTooltipRight:
      setActualPreferredLocation({bar.maxX(), bar.midY()});
      rect.origin = {actualPreferredLocation_.x, actualPreferredLocation_.y - h / 2};
      break;
    default:
      break;
  }
  return rect;
}

double KRChartTooltipBehavior::getRadiusOfSegment() const {
  if (preferredLocation_ != Point{-1, -1}) return 0;
  const auto series = series_.lock();
  if (!series) return 0;
  const bool side = tooltipIsSide(actualPosition_);
  double radius = 0;
  const KRSeriesKindTraits traits = series->kindTraits();
  const auto& segments = series->segments();
  if (traits.bubble) {
    if (dataPointIndex_ >= 0 && dataPointIndex_ < static_cast<std::int64_t>(segments.size())) {
      if (const auto* bubble =
              dynamic_cast<const KRBubbleSegment*>(segments[dataPointIndex_].get())) {
        radius = bubble->segmentRadius();
      }
    }
  } else if (const auto* scatter = dynamic_cast<const KRScatterSeries*>(series.get())) {
    radius = (side ? scatter->scatterWidth() : scatter->scatterHeight()) / 2;
  }
  const auto& marker = series->dataMarker();
  if (marker && marker->showMarker()) {
    const double half = (side ? marker->markerWidth() : marker->markerHeight()) / 2.0;
    if (radius <= half) radius = half;
  }
  return radius;
}

Rect KRChartTooltipBehavior::rectAndCircularRadius(Rect rect, double radius) {
  Point a = actualPreferredLocation_;
  switch (actualPosition_) {
    case kTooltipTop:
      a.y -= radius;
      setActualPreferredLocation(a);
      rect.origin.y = actualPreferredLocation_.y - rect.size.height;
      break;
    case kTooltipLeft:
      a.x -= radius;
      setActualPreferredLocation(a);
      rect.origin.x = actualPreferredLocation_.x - rect.size.width;
      break;
    case kTooltipBottom:
      a.y += radius;
      setActualPreferredLocation(a);
      rect.origin.y = actualPreferredLocation_.y;
      break;
    case kTooltipRight:
      a.x += radius;
      setActualPreferredLocation(a);
      rect.origin.x = actualPreferredLocation_.x;
      break;
    default:
      break;
  }
  return rect;
}

Rect KRChartTooltipBehavior::arrangeContentInRect(Rect q) {
  const auto chart = this->chart();
  if (!chart) return q;
  const auto series = series_.lock();
  if (!series) return commonArrangeRectWithClipRect(q, chart->hostView().frame());
  const Rect k =
      chart->areaType() == KRChartAreaType::Polar ? chart->seriesClipRect() : series->layerFrame();
  isLeftEdgeCross_ = false;
  const bool isBubble = currentTooltip() != nullptr;
  const double p = pointerRoom();
  const bool rectangle = isColumnSeries_;
  const bool marker = isEllipticalSeries_ && !isColumnSeries_;
  const double r = marker ? getRadiusOfSegment() : 0;
  bool undone = false;
  const auto undoMarker = [&] {
    if (marker && !undone) {
      q = rectAndCircularRadius(q, -r);
      undone = true;
    }
  };
  // The side box a rectangle series makes of a top or bottom bubble.
  const auto sideBox = [&](double shift) {
    if (!isBubble || tooltipIsSide(position_)) return;
    q.origin.y = actualPreferredLocation_.y - (q.size.height - p) / 2;
    q.size.height -= p;
    q.size.width += p;
    q.origin.x += shift;
  };

  bool crossed = false;
  if (k.minX() > q.minX()) {
    crossed = true;
    undoMarker();
    const Point a = actualPreferredLocation_;
    if (rectangle) {
      actualPosition_ = kTooltipRight;
      q = tooltipFrameForRectangleSegment(q);
      sideBox(0);
    } else {
      if (!marker) {
        if (k.minX() <= a.x) {
          q.origin.x = a.x;
          if (isBubble) {
            isLeftEdgeCross_ = true;
            q.size.width += p;
            q.origin.x += p / 2;
          }
        } else {
          q.origin.x = k.minX();
        }
      }
      if (tooltipIsSide(position_)) actualPosition_ = kTooltipRight;
    }
  } else if (k.maxX() <= q.maxX()) {
    crossed = true;
    undoMarker();
    const Point a = actualPreferredLocation_;
    if (rectangle) {
      actualPosition_ = kTooltipLeft;
      q = tooltipFrameForRectangleSegment(q);
      sideBox(-p);
    } else {
      if (!marker) {
        if (k.maxX() >= a.x) {
          q.origin.x = a.x;
          if (isBubble && !tooltipIsSide(position_)) {
            q.size.width += p;
            q.origin.x -= p / 2;
          }
        } else {
          q.origin.x = k.maxX();
        }
        q.origin.x -= q.size.width;
      }
      if (tooltipIsSide(position_)) actualPosition_ = kTooltipLeft;
    }
  }
  if (k.minY() > q.minY()) {
    crossed = true;
    undoMarker();
    const Point a = actualPreferredLocation_;
    actualPosition_ = kTooltipBottom;
    if (rectangle) {
      q = tooltipFrameForRectangleSegment(q);
    } else if (!marker) {
      q.origin.y = k.minY() <= a.y ? a.y + 1 : k.minY();
    }
    if (tooltipIsSide(position_)) {
      q.origin.x = a.x;
      if (isBubble) {
        q.size.height += p;
        q.size.width -= p;
        if (k.minX() > a.x - p / 2) q.origin.x = k.minX();
      }
    }
  } else if (k.maxY() <= q.maxY()) {
    crossed = true;
    undoMarker();
    const Point a = actualPreferredLocation_;
    actualPosition_ = kTooltipTop;
    if (rectangle) {
      q = tooltipFrameForRectangleSegment(q);
    } else if (!marker) {
      q.origin.y = std::min(k.maxY(), a.y) - q.size.height;
    }
    if (tooltipIsSide(position_)) {
      q.origin.x = a.x;
      if (isBubble) {
        q.size.height += p;
        q.size.width -= p;
        // Beyond the right edge the box ends there instead of starting at the anchor.
        if (a.x + p / 2 > k.maxX()) q.origin.x = k.maxX() - q.size.width;
      }
    }
  }
  if (!crossed) return commonArrangeRectWithClipRect(q, k);

  if (marker) {
    q = rectAndCircularRadius(q, r);
    const Point a = actualPreferredLocation_;
    if (actualPosition_ == kTooltipTop) {
      q.origin = {a.x - q.size.width / 2, a.y - q.size.height};
      if (q.minX() < k.minX()) {
        q.origin.x = a.x + 1;
        isLeftEdgeCross_ = true;
        q.size.width += p;
      } else if (q.maxX() > k.maxX()) {
        q.origin.x = a.x - q.size.width;
        q.size.width += p;
        q.origin.x -= p;
      }
    } else if (actualPosition_ == kTooltipBottom) {
      q.origin = {a.x - q.size.width / 2, a.y};
      if (q.minX() < k.minX()) {
        q.origin.x = a.x;
        isLeftEdgeCross_ = true;
        q.size.width += p / 2;
      } else if (q.maxX() > k.maxX()) {
        q.origin.x = a.x - q.size.width;
        q.size.width += p / 2;
        q.origin.x -= p / 2;
      }
      q.size.height += p;
    }
  }
  if (rectangle && !series->layerFrame().containsPoint(actualPreferredLocation_)) {
    const Point a = actualPreferredLocation_;
    if (tooltipIsSide(actualPosition_)) {
      setActualPreferredLocation({a.x, locationInChart_.y});
    } else {
      setActualPreferredLocation({locationInChart_.x, a.y});
      q.origin.x = actualPreferredLocation_.x - q.size.width / 2;
      if (actualPosition_ == kTooltipTop) q.origin.y = actualPreferredLocation_.y - q.size.height;
    }
  }
  return commonArrangeRectWithClipRect(q, k);
}

Rect KRChartTooltipBehavior::commonArrangeRectWithClipRect(Rect q, const Rect& k) {
  Point a = actualPreferredLocation_;
  if (k.containsRect(q) && k.containsPoint(a)) return q;
  if (!k.containsPoint(a)) {
    if (a.x >= k.maxX() - 0.5) {
      setActualPreferredLocation({a.x - 0.5, a.y});
    } else if (a.x <= k.minX() + 0.5) {
      setActualPreferredLocation({a.x + 0.5, a.y});
    } else {
      setActualPreferredLocation(locationInChart_);
    }
    a = actualPreferredLocation_;
  }
  const bool isBubble = currentTooltip() != nullptr;
  const double p = pointerRoom();
  const double b = borderWidth_;
  const bool sideRectangle = isColumnSeries_ && tooltipIsSide(position_);
  q.origin = {a.x - q.size.width / 2, a.y - q.size.height};
  actualPosition_ = kTooltipTop;
  if (q.minX() < k.minX()) {
    setActualPreferredLocation({a.x + b, a.y});
    if (isBubble) {
      q.size.width += p;
      if (sideRectangle) {
        q.size.height += p;
        q.origin.y -= p;
      }
    }
    isLeftEdgeCross_ = true;
    q.origin.x = k.minX() + b;
  } else if (q.maxX() > k.maxX()) {
    setActualPreferredLocation({a.x - b, a.y});
    q.origin.x = k.maxX() - b - q.size.width;
    if (isBubble) {
      if (sideRectangle) {
        q.size.height += p;
        q.origin.y -= p;
      }
      q.size.width += p / 2;
      q.origin.x -= p / 2;
    }
  }
  if (q.minY() < k.minY()) {
    q.origin.y = actualPreferredLocation_.y;
    if (isBubble) q.size.height += p / 2;
    actualPosition_ = kTooltipBottom;
  }
  return q;
}

// ---- Drawing ---------------------------------------------------------------------------------

void KRChartTooltipBehavior::drawRect(const Rect& rect) {
  const auto chart = this->chart();
  const auto view = currentTooltip();
  if (!chart || !view || tooltipIsZeroRect(rect)) return;
  const Rect box = contentFrame();
  const auto series = series_.lock();
  if (series && series->enableDataPointSelection()) {
    view->setColor(backgroundColor_ ? backgroundColor_
                                    : series->colorForSegmentIndex(dataPointIndex_));
    view->setTextColor(textColor_ ? textColor_ : KRContrastTextColor(view->color()));
  }
  // The tip sits one point toward the box; computed afresh at each drawing, so
  // that a redisplay leaves the pointer where it is.
  Point tip = actualPreferredLocation_;
  switch (actualPosition_) {
    case kTooltipTop:
      tip.y -= 1;
      break;
    case kTooltipLeft:
      tip.x -= 1;
      break;
    case kTooltipBottom:
      tip.y += 1;
      break;
    case kTooltipRight:
      tip.x += 1;
      break;
    default:
      break;
  }
  tip = {tip.x + offsetX_, tip.y + offsetY_};
  tip = view->convertPointFromView(tip, &chart->hostView());
  const bool hasText = actualMessage_ && !actualMessage_->empty();
  if (view->customView() || hasText) {
    KRChartTrackballBehavior::drawLabelBackgroundConnectorPoint(
        box, tip, view->color(), borderColor_, borderWidth_, actualPosition_,
        static_cast<float>(view->pointerLength()), static_cast<float>(view->cornerRadius()));
  }
  if (!view->customView() && hasText) {
    const auto& in = edgeInsets_;
    const Rect textRect(box.origin.x + in.left, box.origin.y + in.top,
                        size_.width - in.left - in.right, size_.height - in.top - in.bottom);
    plat::text::drawText(*actualMessage_, textRect, font_.get(), view->textColor().get(),
                         view->textAlignment());
  }
}

}  // namespace kr
