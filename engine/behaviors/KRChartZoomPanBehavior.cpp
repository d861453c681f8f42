/*
 * Turns pinches, drags, double taps and selection rectangles into the zoom factor and zoom
 * position of the chart's axes. The factor is the visible share of an axis, 1 being the whole, and
 * the position is where that share starts. A gesture handler stores the touch location and the
 * gesture state in members, then walks the axes; the step methods and the event methods read those
 * members, so they must be set first. Steps made by gestures ask the delegate before the change
 * and report to it afterwards. The event records are members filled anew for each event.
 */
#include "engine/behaviors/KRChartZoomPanBehavior.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/axes/KRAxis.h"
#include "engine/behaviors/KRBehaviorGestureBridge.h"
#include "engine/core/KRChartDelegate.h"
#include "engine/core/KRChartHost.h"
#include "engine/core/KRDrawing.h"
#include "engine/series/KRSeries.h"
#include "platform/foundation/Array.h"
#include "platform/graphics/Context.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

namespace kr {

namespace {

using plat::cg::Point;
using plat::cg::Rect;
using GestureState = plat::ui::GestureRecognizerState;

// The gesture state is kept as an int; willRaiseZoomRect also relies on the numeric order of the
// states.
constexpr int kZoomPanBegan = static_cast<int>(GestureState::Began);
constexpr int kZoomPanEnded = static_cast<int>(GestureState::Ended);

bool zoomPanIsHorizontal(const KRAxis& axis) {
  return axis.orientation() == KRAxisOrientation::Horizontal;
}

// The axes to walk: a copy, so that a delegate changing the chart's axes does
// not disturb the walk.
std::vector<std::shared_ptr<KRAxis>> zoomPanAxes(const KRChartHost& chart) {
  std::vector<std::shared_ptr<KRAxis>> axes;
  for (const auto& axis : chart.axes()) {
    // Empty entries are dropped here, so the loops over the result can use each axis without a
    // test.
    if (axis) axes.push_back(axis);
  }
  return axes;
}

bool zoomPanHasAutoScrolling(const KRAxis& axis) {
  const double delta = axis.autoScrollingDelta();
  // Zero counts as switched on; NaN and negative values mean that the axis does not scroll by
  // itself.
  return !std::isnan(delta) && delta >= 0;
}

bool zoomPanAnySeriesNeedsDeltaRefresh(const KRAxis& axis) {
  for (const auto& client : axis.registeredSeries()) {
    // Registered clients that are not a KRSeries fail the cast and are passed over.
    const auto series = std::dynamic_pointer_cast<KRSeries>(client);
    if (series && series->requiredAutoScrollingDeltaRefresh()) return true;
  }
  return false;
}

}  // namespace

// A maximum level of NaN stands for no limit. The event records are made once and reused, so a
// delegate that wants to keep values must copy them during the call.
KRChartZoomPanBehavior::KRChartZoomPanBehavior()
    : selectionRectBorderColor_(plat::cg::Color::grey(0, 0.5)),
      selectionRectFillColor_(plat::cg::Color::rgba(246.0 / 255, 246.0 / 255, 246.0 / 255, 0.5)),
      maximumZoomLevel_(std::numeric_limits<double>::quiet_NaN()),
      zoomChanging_(std::make_shared<KRChartZoomingInfo>()),
      zoomChanged_(std::make_shared<KRChartZoomInfo>()),
      resetZoomInfo_(std::make_shared<KRChartResetZoomInfo>()),
      panChanging_(std::make_shared<KRChartPanningInfo>()),
      panChanged_(std::make_shared<KRChartPanInfo>()),
      rectChanged_(std::make_shared<KRChartSelectionZoomInfo>()),
      rectChanging_(std::make_shared<KRChartSelectionZoomingInfo>()),
      bridge_(std::make_shared<KRBehaviorGestureBridge<KRChartZoomPanBehavior>>(this, true, true)),
      pinch_(std::make_shared<plat::ui::PinchGestureRecognizer>()),
      pan_(std::make_shared<plat::ui::PanGestureRecognizer>()) {
  using Bridge = KRBehaviorGestureBridge<KRChartZoomPanBehavior>;
  Bridge::bind(bridge_, *pinch_, &KRChartZoomPanBehavior::pinchWithGestureRecognizer);
  Bridge::bind(bridge_, *pan_, &KRChartZoomPanBehavior::panWithGestureRecognizer);
  // Pan and tap get the bridge as their delegate because gestureRecognizerShouldBegin judges the
  // pan, and gestureRecognizerShouldReceiveTouch watches the tap's touches to start a selection.
  pan_->setDelegate(bridge_);
  auto tap = std::make_shared<plat::ui::TapGestureRecognizer>();
  tap->setNumberOfTapsRequired(2);
  Bridge::bind(bridge_, *tap, &KRChartZoomPanBehavior::tapWithGestureRecognizer);
  tap->setDelegate(bridge_);
  setTapGestureRecognizer(std::move(tap));
}

KRChartZoomPanBehavior::~KRChartZoomPanBehavior() = default;

std::shared_ptr<KRChartKeyNotification> KRChartZoomPanBehavior::copy() const {
  // The new behavior has default settings, its own recognizers and no chart.
  return std::make_shared<KRChartZoomPanBehavior>();
}

void KRChartZoomPanBehavior::setChart(const std::shared_ptr<KRChartHost>& chart) {
  // The recognizers move before the base class takes the new chart, while chart() still answers
  // the old one.
  moveRecognizersToChart(chart, {pinch_, pan_, tapGestureRecognizer()});
  KRChartBehavior::setChart(chart);
}

// ---- Settings --------------------------------------------------------------------------------

void KRChartZoomPanBehavior::setZoomMode(KRChartZoomMode mode) {
  changeValue(zoomMode_, mode, kZoomModeKey);
}
void KRChartZoomPanBehavior::setEnableZooming(bool enable) {
  changeValue(enableZooming_, enable, kEnableZoomingKey);
}
void KRChartZoomPanBehavior::setEnablePanning(bool enable) {
  changeValue(enablePanning_, enable, kEnablePanningKey);
}
void KRChartZoomPanBehavior::setEnableDoubleTap(bool enable) {
  changeValue(enableDoubleTap_, enable, kEnableDoubleTapKey);
}
void KRChartZoomPanBehavior::setEnableSelectionZooming(bool enable) {
  changeValue(enableSelectionZooming_, enable, kEnableSelectionZoomingKey);
}
void KRChartZoomPanBehavior::setSelectionRectBorderWidth(double width) {
  changeFiniteValue(selectionRectBorderWidth_, width, kSelectionRectBorderWidthKey);
}
void KRChartZoomPanBehavior::setSelectionRectBorderColor(plat::cg::ColorRef color) {
  changeValue(selectionRectBorderColor_, std::move(color), kSelectionRectBorderColorKey);
}
void KRChartZoomPanBehavior::setSelectionRectFillColor(plat::cg::ColorRef color) {
  changeValue(selectionRectFillColor_, std::move(color), kSelectionRectFillColorKey);
}
void KRChartZoomPanBehavior::setSelectionRectBorderDashes(
    std::shared_ptr<const plat::ns::Array> dashes) {
  changeValue(selectionRectBorderDashes_, std::move(dashes), kSelectionRectBorderDashesKey);
}
void KRChartZoomPanBehavior::setMaximumZoomLevel(double level) {
  // The flag is set before the change is announced, so whoever hears of it finds flag and level in
  // step. NaN lifts the limit.
  isMaximumZoomLevel_ = !std::isnan(level);
  changeValue(maximumZoomLevel_, level, kMaximumZoomLevelKey);
}

void KRChartZoomPanBehavior::didChangeValueForKey(std::string_view key) {
  notifyObserverForKey(key);
}

void KRChartZoomPanBehavior::notifyObserverForKey(std::string_view key) {
  // These keys change how a rectangle already on screen looks, so it is drawn again. Other
  // settings are read at the next gesture or call and need no redraw.
  if (key == kSelectionRectBorderColorKey || key == kSelectionRectBorderWidthKey ||
      key == kSelectionRectFillColorKey || key == kSelectionRectBorderDashesKey) {
    redisplayAdornments();
  }
}

// ---- Utilities -------------------------------------------------------------------------------

double KRChartZoomPanBehavior::didChangeValueForCumulativeWithAxis(double delta,
                                                                   const KRAxis& axis) const {
  // The zoom level is the inverse of the factor and counts as at least 1. A factor of 0.5 is level
  // 2, so a delta of 0.5 gives 2.5.
  return std::max(1.0, 1.0 / axis.zoomFactor()) + delta;
}

double KRChartZoomPanBehavior::zoomMaxValueMinimumAndMaximum(double value, double minimum,
                                                             double maximum) {
  // NaN fails both comparisons and comes back unchanged, so callers have to test for it
  // themselves. The maximum is tested first and wins if the limits cross.
  if (value > maximum) return maximum;
  if (value < minimum) return minimum;
  return value;
}

bool KRChartZoomPanBehavior::zoomWithAxis(const KRAxis& axis) const {
  const auto series = axis.registeredSeries();
  // The first registered series decides for the whole axis; an axis without series counts as not
  // transposed. With transposed series the vertical axis carries X, so mode X zooms that one.
  const bool transposed = !series.empty() && series.front() && series.front()->isActualTransposed();
  const bool carriesX = zoomPanIsHorizontal(axis) != transposed;
  switch (zoomMode_) {
    case KRChartZoomMode::XY:
      return true;
    case KRChartZoomMode::X:
      return carriesX;
    case KRChartZoomMode::Y:
      return !carriesX;
  }
  return false;
}

double KRChartZoomPanBehavior::originOfLocation(Point location, const KRAxis& axis) const {
  // The result is a share of the axis length counted from its low end. With the plot at x 40, an
  // offset of 10 and a rendered width of 200, a touch at x 100 gives 0.25, or 0.75 on an inversed
  // axis.
  const auto chart = this->chart();
  const Rect plot = chart ? chart->seriesClipRect() : Rect{};
  const Rect rendered = axis.renderedRect();
  if (zoomPanIsHorizontal(axis)) {
    const double o = (location.x - axis.actualPlotOffset() - plot.origin.x) / rendered.size.width;
    return axis.isInversed() ? 1 - o : o;
  }
  const double h = (location.y - axis.actualPlotOffset() - plot.origin.y) / rendered.size.height;
  // Screen y grows downward while values grow upward, so here it is the axis that is not inversed
  // that needs the flip.
  return axis.isInversed() ? h : 1 - h;
}

// ---- Zoom steps ------------------------------------------------------------------------------

bool KRChartZoomPanBehavior::zoomWithCumulativeScaleOriginAndAxis(
    double scale, double origin, const std::shared_ptr<KRAxis>& axis) {
  // Cleared at the start of each step, so that tapZoomWithAxis can tell a step refused for its
  // numbers from others that return false. True comes back only when a zoom step was written to
  // the axis; a reset returns false too.
  refusedStep_ = false;
  if (!axis) return false;
  const float p0 = axis->zoomPosition();
  const float f0 = axis->zoomFactor();
  // Levels up to 1.01 count as fully zoomed out and reset the axis, so rounding cannot leave it a
  // hair short of its whole range.
  if (scale > 1.01) {
    const double e = zoomMaxValueMinimumAndMaximum(1 / scale, 0, 1);
    // Moves the start so that the value under the origin stays in place. From position 0.2 and
    // factor 0.5, a scale of 4 about origin 0.5 gives factor 0.25 and position 0.325; the point at
    // 0.45 is in the middle before and after.
    const double p = p0 + (f0 - e) * origin;
    // Cuts the window off at the end of the axis: position 0.8 with a wanted factor of 0.5 leaves
    // 0.2.
    const double g = e + p > 1 ? 1 - p : e;
    // The factor is tested as a float because that is how it is stored: a tiny double can round to
    // 0, and the next step divides by the factor.
    if (!std::isfinite(p) || !std::isfinite(g) || !(static_cast<float>(g) > 0)) {
      refusedStep_ = true;
      return false;
    }
    // zoomIn and zoomOut set this flag, so their zoom steps do not ask the delegate.
    if (!isRaisedCustomMethod_) {
      willRaiseZoomInAxisNewZoomPositionNewZoomFactor(axis, static_cast<float>(p),
                                                      static_cast<float>(g));
    }
    // Cancel is read after the event, since the delegate sets it there. A cancelled step leaves
    // the axis alone and sends no closing event.
    if (!zoomChanging_->isCancel() &&
        (static_cast<float>(p) != axis->zoomPosition() || axis->zoomFactor() != e)) {
      axis->setZoomPosition(static_cast<float>(p));
      axis->setZoomFactor(static_cast<float>(g));
      if (!isRaisedCustomMethod_) {
        didRaiseZoomInAxisPreviousZoomPositionPreviousZoomFactor(axis, p0, f0);
      }
      return true;
    }
    return false;
  }
  resetAxisWithEvents(axis, false);
  return false;
}

void KRChartZoomPanBehavior::resetAxisWithEvents(const std::shared_ptr<KRAxis>& axis,
                                                 bool raiseReset) {
  // The old values are taken before the axis changes because the closing events report them.
  const float p0 = axis->zoomPosition();
  const float f0 = axis->zoomFactor();
  willRaiseZoomInAxisNewZoomPositionNewZoomFactor(axis, 0, 1);
  // A cancel keeps the axis zoomed and holds back the reset event as well.
  if (zoomChanging_->isCancel()) return;
  axis->setZoomFactor(1);
  axis->setZoomPosition(0);
  didRaiseZoomInAxisPreviousZoomPositionPreviousZoomFactor(axis, p0, f0);
  if (raiseReset) didRaiseResetInAxisPreviousZoomPositionPreviousZoomFactor(axis, p0, f0);
}

void KRChartZoomPanBehavior::tapZoomWithAxis(const std::shared_ptr<KRAxis>& axis) {
  // Only an axis showing its whole range is zoomed in, which is why 1 can be passed below as the
  // previous factor.
  if (!axis || axis->zoomFactor() != 1 || axis->zoomPosition() != 0) return;
  const float p0 = axis->zoomPosition();
  zoomWithCumulativeScaleOriginAndAxis(kDoubleTapZoomLevel,
                                       originOfLocation(locationInChart_, *axis), axis);
  // Nothing is reported for a step that was refused or cancelled.
  if (refusedStep_ || zoomChanging_->isCancel()) return;
  didRaiseResetInAxisPreviousZoomPositionPreviousZoomFactor(axis, p0, 1);
}

void KRChartZoomPanBehavior::pinchZoomWithAxisScale(const std::shared_ptr<KRAxis>& axis,
                                                    double scale) {
  if (!axis) return;
  // The scale multiplies the present level: factor 0.5 is level 2, and a scale of 1.5 makes it 3,
  // or 2.5 under a limit of 2.5.
  double level = std::max(1.0, 1.0 / axis->zoomFactor()) * scale;
  if (isMaximumZoomLevel_) level = std::min(level, maximumZoomLevel_);
  // A level below 1, or NaN, leaves the axis as it is. From 1 to 1.01 the step goes on and resets
  // the axis.
  if (!(level >= 1)) return;
  zoomWithCumulativeScaleOriginAndAxis(level, originOfLocation(locationInChart_, *axis), axis);
}

void KRChartZoomPanBehavior::translateWithChartAxisTranslatePointAndCurrentScale(
    const std::shared_ptr<KRAxis>& shared, Point translation, double scale) {
  if (!shared) return;
  KRAxis& axis = *shared;
  const auto chart = this->chart();
  if (!chart) return;
  const Rect plot = chart->seriesClipRect();
  const float p0 = axis.zoomPosition();
  double candidate = 0;
  if (zoomPanIsHorizontal(axis)) {
    // The drag is taken as a share of the plot and divided by the zoom level, so the content keeps
    // pace with the finger. With a plot 400 wide at scale 2, a drag of 40 to the right shifts the
    // window by 0.05, from 0.3 to 0.25.
    const double d = translation.x / plot.size.width / scale;
    candidate = axis.isInversed() ? p0 + d : p0 - d;
  } else {
    const double d = translation.y / plot.size.height / scale;
    candidate = axis.isInversed() ? p0 - d : p0 + d;
  }
  if (!std::isfinite(candidate)) return;
  // The window may not run past the end: with factor 0.5 the position stops at 0.5. An axis that
  // is not zoomed has only 0 to go to, so it stays still.
  const float p = static_cast<float>(
      zoomMaxValueMinimumAndMaximum(candidate, 0, 1 - static_cast<double>(axis.zoomFactor())));
  // The delegate is asked before the test for movement, so it also hears of steps that are held at
  // a limit.
  willRaisePanInAxisNewZoomPosition(shared, p);
  if (p == p0 || panChanging_->isCancel()) {
    // At the end of the gesture the closing event goes out even if nothing moved or the step was
    // cancelled, so the delegate gets its Ended state.
    if (gestureState_ != kZoomPanEnded) return;
  } else {
    axis.setZoomPosition(p);
  }
  didRaisePanInAxisPreviousZoomPosition(shared, p0);
}

// ---- Gestures --------------------------------------------------------------------------------

std::shared_ptr<KRChartHost> KRChartZoomPanBehavior::beginGesture() {
  auto chart = this->chart();
  if (!chart) return nullptr;
  // The tooltip goes first, because moving the axes would leave it beside the wrong place.
  if (const auto tooltip = chart->tooltipView()) {
    tooltip->removeFromSuperview();
    chart->setTooltipView(nullptr);
  }
  return chart;
}

void KRChartZoomPanBehavior::tapWithGestureRecognizer(plat::ui::GestureRecognizer& recognizer) {
  const auto chart = beginGesture();
  if (!chart) return;
  locationInChart_ = recognizer.locationInView(&chart->hostView());
  // A tap outside the plot, or on a chart that is not Cartesian, changes nothing.
  if (chart->areaType() != KRChartAreaType::Cartesian ||
      !chart->seriesClipRect().containsRect(Rect(locationInChart_, {}))) {
    return;
  }
  gestureState_ = static_cast<int>(recognizer.state());
  if (!enableDoubleTap_ || !enableZooming_) return;
  const auto axes = zoomPanAxes(*chart);
  // Worked out for all axes before the loop changes any. Tested inside the loop, the first axis
  // zoomed in would make the next one reset.
  const bool anyZoomed = std::any_of(axes.begin(), axes.end(), [](const auto& axis) {
    return axis->zoomFactor() != 1 || axis->zoomPosition() != 0;
  });
  for (const auto& axis : axes) {
    // An axis outside the zoom mode takes the reset branch even when nothing was zoomed.
    if (zoomWithAxis(*axis) && !anyZoomed) {
      tapZoomWithAxis(axis);
    } else {
      resetAxisWithEvents(axis, true);
    }
    axis->setIsScrolling(false);
  }
}

void KRChartZoomPanBehavior::pinchWithGestureRecognizer(plat::ui::GestureRecognizer& recognizer) {
  const auto chart = beginGesture();
  if (!chart) return;
  auto* pinch = dynamic_cast<plat::ui::PinchGestureRecognizer*>(&recognizer);
  locationInChart_ = recognizer.locationInView(&chart->hostView());
  if (pinch && chart->areaType() == KRChartAreaType::Cartesian &&
      chart->seriesClipRect().containsRect(Rect(locationInChart_, {})) && enableZooming_) {
    const double scale = pinch->scale();
    for (const auto& axis : zoomPanAxes(*chart)) {
      if (!zoomWithAxis(*axis)) continue;
      // Set before the step because the events raised in it take their state from here.
      gestureState_ = static_cast<int>(recognizer.state());
      pinchZoomWithAxisScale(axis, scale);
      if (gestureState_ == kZoomPanEnded) axis->setIsScrolling(false);
    }
  }
  // Each callback must bring only the change since the last one, as the level is multiplied by it.
  // Without this, readings of 1.1 and 1.2 would zoom by 1.32 instead of 1.2. It also runs when the
  // pinch was ignored, so no scale is saved up.
  if (pinch) pinch->setScale(1);
}

void KRChartZoomPanBehavior::panWithGestureRecognizer(plat::ui::GestureRecognizer& recognizer) {
  const auto chart = beginGesture();
  if (!chart) return;
  auto* pan = dynamic_cast<plat::ui::PanGestureRecognizer*>(&recognizer);
  locationInChart_ = recognizer.locationInView(&chart->hostView());
  if (!pan || chart->areaType() != KRChartAreaType::Cartesian) return;
  gestureState_ = static_cast<int>(recognizer.state());
  const Rect plot = chart->seriesClipRect();

  // A selection drag let go outside the plot is finished here. The rectangle was cut to the plot
  // while dragging, so its last state can still be zoomed to. The selection ends in any case, even
  // if the rectangle has no area.
  if (gestureState_ == kZoomPanEnded && !plot.containsPoint(locationInChart_) && isSelection_ &&
      plot.containsRect(selectionRect_)) {
    if (enableZooming_ && enableSelectionZooming_ && selectionRect_.size.width > 0 &&
        selectionRect_.size.height > 0) {
      zoomInRect(selectionRect_);
    }
    selectionRect_ = Rect{};
    isSelection_ = false;
    redisplayAdornments();
    return;
  }
  // While a selection is being drawn, the drag shapes the rectangle and does not pan.
  if (enableSelectionZooming_ && isSelection_) {
    handleSelectionRectangleDrag(recognizer, plot);
    return;
  }

  const Point translation = pan->translationInView(&chart->hostView());
  if (enablePanning_) {
    for (const auto& axis : zoomPanAxes(*chart)) {
      if (!zoomPanHasAutoScrolling(*axis)) {
        axis->setIsScrolling(false);
        axis->setIsTouchDown(false);
      } else if (gestureState_ == kZoomPanEnded) {
        // On release, scrolling stops for an axis with a series that wants its delta refreshed,
        // and the series' flag is cleared so that it counts once. Without such a series the axis
        // keeps its scrolling state.
        for (const auto& client : axis->registeredSeries()) {
          const auto series = std::dynamic_pointer_cast<KRSeries>(client);
          if (series && series->requiredAutoScrollingDeltaRefresh()) {
            series->setRequiredAutoScrollingDeltaRefresh(false);
            axis->setIsScrolling(false);
          }
        }
        axis->setIsTouchDown(false);
      } else {
        axis->setIsScrolling(true);
        axis->setIsTouchDown(true);
      }
      // A factor above 1 counts as 1, so the scale is at least 1; a factor of 0.25 gives 4.
      const double factor = zoomMaxValueMinimumAndMaximum(axis->zoomFactor(), 0, 1);
      translateWithChartAxisTranslatePointAndCurrentScale(axis, translation,
                                                          std::max(1.0, 1.0 / factor));
    }
  }
  // The translation starts again from zero, so the next callback carries only the new movement and
  // none is applied twice.
  pan->setTranslation({0, 0}, &chart->hostView());
}

void KRChartZoomPanBehavior::handleSelectionRectangleDrag(plat::ui::GestureRecognizer& recognizer,
                                                          const Rect& plot) {
  if (gestureState_ == kZoomPanBegan) {
    // At the start the rectangle is still the empty one at the pressed point. A cancel given here
    // holds for the rest of the drag.
    willRaiseZoomRect(selectionRect_);
    return;
  }
  // With two fingers down the rectangle is left as it is.
  if (recognizer.numberOfTouches() == 2) return;
  if (gestureState_ == static_cast<int>(GestureState::Changed)) {
    Point first = startSelectionLocation_;
    Point second = locationInChart_;
    // The corners are sorted so that dragging up or left gives no negative size: a press at (200,
    // 150) with the finger at (120, 180) becomes (120, 150) to (200, 180).
    if (second.x < first.x) std::swap(first.x, second.x);
    if (second.y < first.y) std::swap(first.y, second.y);
    first.x = std::max(first.x, plot.minX());
    first.y = std::max(first.y, plot.minY());
    second.x = std::min(second.x, plot.maxX());
    second.y = std::min(second.y, plot.maxY());
    const Rect offered(first.x, first.y, second.x - first.x, second.y - first.y);
    willRaiseZoomRect(offered);
    // Tested after the event, since cancel is settled there. A refused rectangle leaves the
    // previous one on screen.
    if (plot.containsRect(offered) && !rectChanging_->isCancel()) {
      selectionRect_ = offered;
      didRaiseZoomRect(offered);
      redisplayAdornments();
    }
    return;
  }
  if (gestureState_ == kZoomPanEnded ||
      gestureState_ == static_cast<int>(GestureState::Cancelled)) {
    if (selectionRect_.size.width > 0 && selectionRect_.size.height > 0) {
      // zoomInRect takes the rectangle by reference, so it has to run before the rectangle is
      // cleared.
      if (plot.containsRect(selectionRect_)) zoomInRect(selectionRect_);
      selectionRect_ = Rect{};
      isSelection_ = false;
      redisplayAdornments();
    }
  }
}

bool KRChartZoomPanBehavior::gestureRecognizerShouldBegin(plat::ui::GestureRecognizer& recognizer) {
  // A selection drag goes through the pan recognizer, so it must begin even with panning off or
  // the axes at their limits.
  if (enableSelectionZooming_ && isSelection_) return true;
  if (&recognizer != pan_.get()) return true;
  if (!enablePanning_) return false;
  const auto chart = this->chart();
  if (!chart) return false;
  const Point v = pan_->velocityInView(&chart->hostView());
  // The faster direction decides; equal speeds count as vertical. A drag along the direction that
  // the zoom mode leaves out is refused.
  const bool horizontalDrag = std::abs(v.y) < std::abs(v.x);
  if (horizontalDrag ? zoomMode_ == KRChartZoomMode::Y : zoomMode_ == KRChartZoomMode::X) {
    return false;
  }
  for (const auto& axis : zoomPanAxes(*chart)) {
    if (zoomPanIsHorizontal(*axis) != horizontalDrag) continue;
    const float position = axis->zoomPosition();
    const float end = 1 - axis->zoomFactor();
    const double towardsStart = horizontalDrag ? v.x : -v.y;
    // One parallel axis already at its limit is enough to refuse the drag. An axis that is not
    // zoomed has both position and end at 0, so it refuses either way.
    if ((towardsStart > 0 && position == 0) || (towardsStart < 0 && position == end)) return false;
  }
  return true;
}

bool KRChartZoomPanBehavior::gestureRecognizerShouldReceiveTouch(
    plat::ui::GestureRecognizer& recognizer, plat::ui::Touch& touch) {
  const auto chart = this->chart();
  if (!chart || chart->areaType() != KRChartAreaType::Cartesian) return false;
  if (&recognizer == tapGestureRecognizer().get()) {
    // The second tap's touch arrives here when the finger goes down, before the double tap is
    // recognized. That lets a drag from this touch draw a selection rectangle starting at the
    // pressed point. A touch with another count drops a leftover selection.
    if (touch.tapCount() == 2) {
      isSelection_ = true;
      startSelectionLocation_ = touch.locationInView(&chart->hostView());
      selectionRect_ = Rect(startSelectionLocation_, {});
    } else {
      isSelection_ = false;
      selectionRect_ = Rect{};
      redisplayAdornments();
    }
  }
  return true;
}

// ---- Touches ---------------------------------------------------------------------------------

void KRChartZoomPanBehavior::touchesBegan(
    const std::vector<std::shared_ptr<plat::ui::Touch>>& touches, plat::ui::Event* event) {
  if (const auto chart = this->chart()) {
    for (const auto& axis : zoomPanAxes(*chart)) {
      // Marks self-scrolling axes as touched as soon as the finger lands, before a pan is
      // recognized.
      if (!zoomPanHasAutoScrolling(*axis)) continue;
      axis->setIsScrolling(true);
      axis->setIsTouchDown(true);
    }
  }
  KRChartBehavior::touchesBegan(touches, event);
}

// A finger lifted or cancelled: auto-scrolling axes stop tracking the touch.
void KRChartZoomPanBehavior::endAutoScrollTouch() {
  if (const auto chart = this->chart()) {
    for (const auto& axis : zoomPanAxes(*chart)) {
      if (!zoomPanHasAutoScrolling(*axis)) continue;
      axis->setIsTouchDown(false);
      // The series' flag is only read here; it is the end of a pan that clears it.
      if (zoomPanAnySeriesNeedsDeltaRefresh(*axis)) axis->setIsScrolling(false);
    }
  }
}

void KRChartZoomPanBehavior::touchesEnded(
    const std::vector<std::shared_ptr<plat::ui::Touch>>& touches, plat::ui::Event* event) {
  endAutoScrollTouch();
  KRChartBehavior::touchesEnded(touches, event);
}

void KRChartZoomPanBehavior::touchesCancelled(
    const std::vector<std::shared_ptr<plat::ui::Touch>>& touches, plat::ui::Event* event) {
  endAutoScrollTouch();
  KRChartBehavior::touchesCancelled(touches, event);
}

// ---- Programmatic zooming --------------------------------------------------------------------

void KRChartZoomPanBehavior::reset() {
  const auto chart = this->chart();
  if (!chart) return;
  for (const auto& axis : zoomPanAxes(*chart)) {
    // Resets the axes whatever the zoom mode and writes to them directly, without asking the
    // delegate.
    axis->setZoomFactor(1);
    axis->setZoomPosition(0);
  }
}

void KRChartZoomPanBehavior::zoomIn() {
  const auto chart = this->chart();
  if (!chart) return;
  for (const auto& axis : zoomPanAxes(*chart)) {
    if (!zoomWithAxis(*axis)) continue;
    // Set for the step alone and cleared straight after, so the next gesture raises its events
    // again. The origin of 0.5 keeps the middle of the window in place.
    isRaisedCustomMethod_ = true;
    zoomWithCumulativeScaleOriginAndAxis(
        didChangeValueForCumulativeWithAxis(kProgrammaticZoomStep, *axis), 0.5, axis);
    isRaisedCustomMethod_ = false;
  }
}

void KRChartZoomPanBehavior::zoomOut() {
  const auto chart = this->chart();
  if (!chart) return;
  for (const auto& axis : zoomPanAxes(*chart)) {
    // An axis that already shows its whole range has nothing to zoom out.
    if (!zoomWithAxis(*axis) || !(axis->zoomFactor() < 1)) continue;
    isRaisedCustomMethod_ = true;
    // A level brought down to 1.01 or less takes the reset path and ends at factor 1 and position
    // 0.
    zoomWithCumulativeScaleOriginAndAxis(
        didChangeValueForCumulativeWithAxis(-kProgrammaticZoomStep, *axis), 0.5, axis);
    isRaisedCustomMethod_ = false;
  }
}

void KRChartZoomPanBehavior::zoomInFactor(float factor) {
  const auto chart = this->chart();
  if (!chart || !std::isfinite(factor) || !(factor > 0)) return;
  for (const auto& axis : zoomPanAxes(*chart)) {
    // The value is the visible share, not a magnification: 0.5 shows half the range. The position
    // stays where it was.
    if (zoomWithAxis(*axis)) axis->setZoomFactor(factor);
  }
}

void KRChartZoomPanBehavior::zoomAxisToZoomPositionAndZoomFactor(
    const std::shared_ptr<KRAxis>& axis, float position, float factor) {
  if (!chart() || !axis || !zoomWithAxis(*axis)) return;
  if (!std::isfinite(position) || !std::isfinite(factor) || !(factor > 0)) return;
  // When both values are already in place, the axis is not written to at all.
  if (position == axis->zoomPosition() && factor == axis->zoomFactor()) return;
  axis->setZoomPosition(position);
  axis->setZoomFactor(factor);
}

void KRChartZoomPanBehavior::zoomAxisFromRangeStartToRangeEnd(const std::shared_ptr<KRAxis>& axis,
                                                              const plat::ns::Value& start,
                                                              const plat::ns::Value& end) {
  if (!chart() || !axis || !zoomWithAxis(*axis)) return;
  // A date reads as its seconds since 1970 through doubleValue as well.
  double from = start.doubleValue();
  double to = end.doubleValue();
  // The ends may come in either order.
  if (from > to) std::swap(from, to);
  const auto& range = axis->actualRange();
  if (!range) return;
  // On a range from 0 to 200, going from 50 to 100 gives position 0.25 and factor 0.25. Equal ends
  // give factor 0 and an empty range gives no finite number; both are dropped by the test below.
  const double position = (from - range->start()) / range->delta();
  const double factor = (to - from) / range->delta();
  if (!std::isfinite(position) || !std::isfinite(factor) || !(factor > 0)) return;
  axis->setZoomPosition(static_cast<float>(position));
  axis->setZoomFactor(static_cast<float>(factor));
}

void KRChartZoomPanBehavior::zoomInRect(const Rect& rect) {
  const auto chart = this->chart();
  if (!chart || rect.size.width < 0 || rect.size.height < 0) return;
  const Rect plot = chart->seriesClipRect();
  // Written as "not greater than zero" so that NaN sizes are turned away too.
  if (!(rect.size.width > 0) || !(rect.size.height > 0) || !(plot.size.width > 0) ||
      !(plot.size.height > 0) || !std::isfinite(rect.origin.x) || !std::isfinite(rect.origin.y)) {
    return;
  }
  for (const auto& axis : zoomPanAxes(*chart)) {
    if (!zoomWithAxis(*axis)) continue;
    const float f0 = axis->zoomFactor();
    const float p0 = axis->zoomPosition();
    const bool horizontal = zoomPanIsHorizontal(*axis);
    // The rectangle is a share of the visible part, not of the whole range, hence the old factor:
    // 0.5 with a rectangle 100 wide in a plot of 400 gives 0.125.
    float f = horizontal ? static_cast<float>(f0 * rect.size.width / plot.size.width)
                         : static_cast<float>(f0 * rect.size.height / plot.size.height);
    // A maximum level of 4 holds the factor at 0.25 or above.
    if (isMaximumZoomLevel_ && 1 / f > maximumZoomLevel_) {
      f = static_cast<float>(1 / maximumZoomLevel_);
    }
    // If the factor would stay the same, the axis is not moved to the rectangle either.
    if (f == f0 || !std::isfinite(f) || !(f > 0)) continue;
    double q = 0;
    if (horizontal) {
      // How far the rectangle's low end lies from the axis' low end, as a share of the plot. That
      // is the left edge normally and the right edge on an inversed axis; for vertical axes it is
      // the bottom and the top.
      q = axis->isInversed() ? 1 - (rect.maxX() - plot.minX()) / plot.size.width
                             : (rect.minX() - plot.minX()) / plot.size.width;
    } else {
      q = axis->isInversed() ? (rect.minY() - plot.minY()) / plot.size.height
                             : 1 - (rect.maxY() - plot.minY()) / plot.size.height;
    }
    axis->setZoomFactor(f);
    // Needs the factor and position from before the change: from position 0.2 and factor 0.5, a
    // share of 0.25 gives 0.325.
    axis->setZoomPosition(static_cast<float>(p0 + f0 * std::abs(q)));
  }
  // Sent once for the rectangle after the walk, not once per axis.
  didRaiseZoomRect(rect);
}

// ---- Drawing ---------------------------------------------------------------------------------

void KRChartZoomPanBehavior::drawInContext(plat::cg::Context& context) {
  KRChartBehavior::drawInContext(context);
  if (!chart() || selectionRect_.isEmpty()) return;
  context.save();
  context.setStrokeColor(selectionRectBorderColor_);
  context.setLineWidth(selectionRectBorderWidth_);
  context.setFillColor(selectionRectFillColor_);
  // A stroke lies half on each side of its line, so the clip leaves the inner half: a border width
  // of 2 shows as 1. The restore below lifts the clip and the dashes again.
  context.clipToRect(selectionRect_);
  context.fillRect(selectionRect_);
  context.beginPath();
  context.addRect(selectionRect_);
  if (selectionRectBorderDashes_) KRSetLineDash(context, selectionRectBorderDashes_);
  context.strokePath();
  context.restore();
}

// ---- Events ----------------------------------------------------------------------------------

void KRChartZoomPanBehavior::willRaiseZoomInAxisNewZoomPositionNewZoomFactor(
    const std::shared_ptr<KRAxis>& axis, float position, float factor) {
  const auto chart = this->chart();
  const auto delegate = chart ? chart->delegate() : nullptr;
  if (!delegate || !delegate->respondsTo(KRChartDelegate::kChartWillZoom)) return;
  auto& record = *zoomChanging_;
  record.setAxis(axis);
  record.setPreviousZoomFactor(axis->zoomFactor());
  record.setPreviousZoomPosition(axis->zoomPosition());
  record.setCurrentZoomFactor(factor);
  record.setCurrentZoomPosition(position);
  const bool began = gestureState_ == kZoomPanBegan;
  // The first event of a gesture starts uncancelled; later ones take over the cancel kept on the
  // axis. If that is set, the delegate is not asked again and the step stays cancelled.
  record.setCancel(began ? false : axis->cancelAxisZoom());
  record.setState(began ? KRChartEventState::Began : KRChartEventState::Changing);
  if (record.isCancel()) return;
  // A second reference keeps the record alive during the call, even if the delegate lets go of
  // this behavior.
  const auto keep = zoomChanging_;
  delegate->chartWillZoom(chart->hostChart(), record);
  // A cancel given at Began is stored on the axis and stops the whole gesture. One given later
  // stops just that step.
  axis->setCancelAxisZoom(record.state() == KRChartEventState::Began ? record.isCancel() : false);
}

void KRChartZoomPanBehavior::didRaiseZoomInAxisPreviousZoomPositionPreviousZoomFactor(
    const std::shared_ptr<KRAxis>& axis, float previousPosition, float previousFactor) {
  const auto chart = this->chart();
  const auto delegate = chart ? chart->delegate() : nullptr;
  if (!delegate || !delegate->respondsTo(KRChartDelegate::kChartDidZoom)) return;
  auto& record = *zoomChanged_;
  record.setAxis(axis);
  record.setPreviousZoomFactor(previousFactor);
  record.setPreviousZoomPosition(previousPosition);
  // The current values are read from the axis, so this must be called after the change, with the
  // old values passed in.
  record.setCurrentZoomFactor(axis->zoomFactor());
  record.setCurrentZoomPosition(axis->zoomPosition());
  record.setState(gestureState_ == kZoomPanEnded ? KRChartEventState::Ended
                                                 : KRChartEventState::Changed);
  const auto keep = zoomChanged_;
  delegate->chartDidZoom(chart->hostChart(), record);
}

void KRChartZoomPanBehavior::didRaiseResetInAxisPreviousZoomPositionPreviousZoomFactor(
    const std::shared_ptr<KRAxis>& axis, float previousPosition, float previousFactor) {
  const auto chart = this->chart();
  const auto delegate = chart ? chart->delegate() : nullptr;
  if (!delegate || !delegate->respondsTo(KRChartDelegate::kChartDidResetZoom)) return;
  resetZoomInfo_->setAxis(axis);
  resetZoomInfo_->setPreviousZoomFactor(previousFactor);
  resetZoomInfo_->setPreviousZoomPosition(previousPosition);
  const auto keep = resetZoomInfo_;
  delegate->chartDidResetZoom(chart->hostChart(), *resetZoomInfo_);
}

void KRChartZoomPanBehavior::willRaisePanInAxisNewZoomPosition(const std::shared_ptr<KRAxis>& axis,
                                                               float position) {
  const auto chart = this->chart();
  const auto delegate = chart ? chart->delegate() : nullptr;
  if (!delegate || !delegate->respondsTo(KRChartDelegate::kChartWillPan)) return;
  auto& record = *panChanging_;
  record.setAxis(axis);
  record.setPreviousZoomPosition(axis->zoomPosition());
  record.setCurrentZoomPosition(position);
  // Unlike zooming, a cancel of a pan is not carried over; the delegate is asked again at each
  // step.
  record.setCancel(false);
  record.setState(gestureState_ == kZoomPanBegan ? KRChartEventState::Began
                                                 : KRChartEventState::Changing);
  const auto keep = panChanging_;
  delegate->chartWillPan(chart->hostChart(), record);
}

void KRChartZoomPanBehavior::didRaisePanInAxisPreviousZoomPosition(
    const std::shared_ptr<KRAxis>& axis, float previous) {
  const auto chart = this->chart();
  const auto delegate = chart ? chart->delegate() : nullptr;
  if (!delegate || !delegate->respondsTo(KRChartDelegate::kChartDidPan)) return;
  auto& record = *panChanged_;
  record.setAxis(axis);
  record.setPreviousZoomPosition(previous);
  // After a cancelled last step the axis has not moved, so previous and current position are
  // equal.
  record.setCurrentZoomPosition(axis->zoomPosition());
  record.setState(gestureState_ == kZoomPanEnded ? KRChartEventState::Ended
                                                 : KRChartEventState::Changed);
  const auto keep = panChanged_;
  delegate->chartDidPan(chart->hostChart(), record);
}

void KRChartZoomPanBehavior::willRaiseZoomRect(const Rect& rect) {
  const auto chart = this->chart();
  const auto delegate = chart ? chart->delegate() : nullptr;
  if (!delegate || !delegate->respondsTo(KRChartDelegate::kChartWillSelectionZoom)) return;
  auto& record = *rectChanging_;
  record.setZoomRect(rect);
  // Cleared at Began alone, so a cancel given there makes the later calls return early and blocks
  // the whole drag.
  if (gestureState_ == kZoomPanBegan) record.setCancel(false);
  record.setState(gestureState_ > kZoomPanBegan ? KRChartEventState::Changing
                                                : KRChartEventState::Began);
  if (record.isCancel()) return;
  const auto keep = rectChanging_;
  delegate->chartWillSelectionZoom(chart->hostChart(), record);
  // Outside Began the delegate's cancel is dropped at once, before the drag handler reads it.
  if (record.state() != KRChartEventState::Began) record.setCancel(false);
}

void KRChartZoomPanBehavior::didRaiseZoomRect(const Rect& rect) {
  const auto chart = this->chart();
  const auto delegate = chart ? chart->delegate() : nullptr;
  if (!delegate || !delegate->respondsTo(KRChartDelegate::kChartDidSelectionZoom)) return;
  rectChanged_->setZoomRect(rect);
  // The state comes from the last gesture: drag steps report Changed, and the zoom at the end of
  // the drag reports Ended.
  rectChanged_->setState(gestureState_ == kZoomPanEnded ? KRChartEventState::Ended
                                                        : KRChartEventState::Changed);
  const auto keep = rectChanged_;
  delegate->chartDidSelectionZoom(chart->hostChart(), *rectChanged_);
}

}  // namespace kr
