/*
 * Shows a bubble for a tapped point or at a given place and takes it away again. A showing finds
 * the series and point, computes an anchor in host view coordinates, offers the bubble to the
 * delegate, then measures the content and fits the box beside the anchor into the chart. These
 * steps share the anchor, the side in use, the content size and flags about the series kind.
 * Drawing reads the same values later, so the frame has to be computed before the bubble draws. A
 * timer or a call to hide ends the showing, and removal clears the shared state.
 */
#include "engine/behaviors/KRChartTooltipBehavior.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <limits>
#include <numbers>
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
#include "engine/series/KRCircularSeries.h"
#include "engine/series/KRColumnSeriesBase.h"
#include "engine/series/KRPieSegment.h"
#include "engine/series/KRPieSeries.h"
#include "engine/series/KRScatterSeries.h"
#include "engine/series/KRSeries.h"
#include "engine/series/KRStackingSeries.h"
#include "engine/series/KRTriangularSegment.h"
#include "engine/series/KRTriangularSeries.h"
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

// The side of the anchor on which the box lies. The setting is a plain integer, so other values
// can arrive; the switches then leave the rectangle as it is.
constexpr std::int64_t kTooltipTop = 0;
constexpr std::int64_t kTooltipLeft = 1;
constexpr std::int64_t kTooltipBottom = 2;
constexpr std::int64_t kTooltipRight = 3;

bool tooltipIsSide(std::int64_t position) {
  return position == kTooltipLeft || position == kTooltipRight;
}

// Tells the default rectangle, used here for "none", from a real one. An empty rectangle at
// another origin does not count as zero.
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
  // Stops a hide that is still pending; there is no behaviour left to carry it out.
  if (timer_) timer_->invalidate();
}

// Starts from the default settings; neither the chart nor a shown bubble is carried over.
std::shared_ptr<KRChartKeyNotification> KRChartTooltipBehavior::copy() const {
  return std::make_shared<KRChartTooltipBehavior>();
}

void KRChartTooltipBehavior::setChart(const std::shared_ptr<KRChartHost>& chart) {
  // The bubble belongs to the chart it was shown on: once the behaviour leaves that chart no
  // timer of its own could take it away any more.
  if (const auto old = this->chart(); old && old != chart) removeSuperView();
  moveRecognizersToChart(chart, {tapGestureRecognizer()});
  // Stored last, because the removal above works on the chart that chart() still answers.
  KRChartBehavior::setChart(chart);
}

// ---- Settings --------------------------------------------------------------------------------

void KRChartTooltipBehavior::setDuration(double seconds) {
  // NaN is refused but infinity is let through: autoHideDuration takes it to mean that the bubble
  // stays.
  if (!std::isnan(seconds)) duration_ = seconds;
}
void KRChartTooltipBehavior::setPosition(std::int64_t position) {
  // The wished side and the side in use start out equal. Placement changes the second alone, and
  // tooltipFrame sets it back from the first.
  position_ = position;
  actualPosition_ = position;
}
void KRChartTooltipBehavior::setOffsetX(double offset) {
  // A value that is not finite would spread through the anchor into the frame, so the old offset
  // is kept.
  if (std::isfinite(offset)) offsetX_ = offset;
}
void KRChartTooltipBehavior::setOffsetY(double offset) {
  if (std::isfinite(offset)) offsetY_ = offset;
}
void KRChartTooltipBehavior::setMaximumWidth(double width) {
  // Zero is accepted and means no limit, see sizeOfContent.
  if (std::isfinite(width)) maximumWidth_ = width;
}
void KRChartTooltipBehavior::setFont(std::shared_ptr<const plat::text::Font> font) {
  font_ = std::move(font);
}
void KRChartTooltipBehavior::setBorderWidth(float width) {
  if (std::isfinite(width)) borderWidth_ = width;
}
void KRChartTooltipBehavior::setEdgeInsets(const plat::cg::EdgeInsets& insets) {
  // All four or none: one bad inset leaves the former set in place.
  if (std::isfinite(insets.top) && std::isfinite(insets.left) && std::isfinite(insets.bottom) &&
      std::isfinite(insets.right)) {
    edgeInsets_ = insets;
  }
}

void KRChartTooltipBehavior::setActualPreferredLocation(Point location) {
  // The offsets are added at the store, so the field already contains them. With offsetX_ 10 and
  // offsetY_ 0, a location of {50, 20} is kept as {60, 20}.
  actualPreferredLocation_ = {location.x + offsetX_, location.y + offsetY_};
}

// Null without a chart, without a bubble, or when the chart shows a view of another type. The
// placement code takes null to mean a box without a pointer.
std::shared_ptr<KRChartTooltip> KRChartTooltipBehavior::currentTooltip() const {
  const auto chart = this->chart();
  return chart ? std::dynamic_pointer_cast<KRChartTooltip>(chart->tooltipView()) : nullptr;
}

double KRChartTooltipBehavior::pointerRoom() const {
  const auto tooltip = currentTooltip();
  // Zero without a bubble, so the placement formulas can add the room without a test of their own.
  return tooltip ? tooltip->pointerLength() : 0;
}

// ---- Showing and hiding ----------------------------------------------------------------------

void KRChartTooltipBehavior::internalTapWithGestureRecognizer(
    plat::ui::GestureRecognizer& recognizer) {
  // When both recognisers ask for the same taps, the one that fires serves both behaviours. The
  // selection's plain tap is called, because its internal one would hand the tap back and show the
  // bubble twice.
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
  // A delegate may have taken the behaviour off the chart while this tap was under way.
  if (!chart) {
    removeSuperView();
    return;
  }
  show(recognizer.locationInView(&chart->hostView()), true);
}

void KRChartTooltipBehavior::show(Point location, bool animated) {
  if (!chart()) {
    removeSuperView();
    return;
  }
  locationInChart_ = location;
  // {-1, -1} stands for "no place asked for". computeAnchor, getBarRect and getRadiusOfSegment
  // test for it, so a caller's own location of {-1, -1} would be read the same way.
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
  // A ready bubble is used as it is; another kind of view is wrapped into one.
  if (!tooltip) tooltip = KRChartTooltip::makeWithCustomView(view);
  showTooltipView(tooltip, animated);
  // Placement has finished inside the call above. Without the reset, later geometry would still
  // ignore the bar and the marker of the data point.
  preferredLocation_ = {-1, -1};
}

void KRChartTooltipBehavior::showTooltipView(const std::shared_ptr<KRChartTooltip>& tooltip,
                                             bool animated) {
  // Takes the earlier bubble off at once, without delegate events, and clears the point and
  // message of that showing.
  removeSuperView();
  const auto chart = this->chart();
  if (!chart || !tooltip) return;
  const auto self = std::static_pointer_cast<KRChartTooltipBehavior>(shared_from_this());
  // From here on the bubble's setText also reaches actualMessage_, so a text changed by the
  // delegate is the one measured and drawn.
  tooltip->setChartBehavior(self);
  tooltip->setFrame(Rect{});
  // An accumulation chart accepts a location anywhere; the other kinds need it inside the plot
  // rectangle.
  const bool anywhere = chart->areaType() == KRChartAreaType::Accumulation;
  const bool inPlot = chart->seriesClipRect().containsRect(Rect(locationInChart_, {}));
  bool offersTooltips = false;
  const std::vector<std::shared_ptr<KRSeries>> visible = chart->visibleSeries();
  // Backwards, so that among overlapping series the last one in the list answers first.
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
      // Segments that run against the data are mirrored: with 5 points, segment 1 stands for point
      // 3.
      index = static_cast<std::int64_t>(series->dataPointCount()) - 1 - index;
    }
    const auto point = series->dataPointAtIndex(index);
    if (!point) continue;
    tooltip->setSeries(series);
    series_ = series;
    dataPointIndex_ = index;
    tooltip->setDataPoint(point);
    // Without a formatter of its own the label shows at most two decimals, 3.14159 as 3.14.
    const auto formatter = labelFormatter_ ? labelFormatter_
                                           : std::static_pointer_cast<plat::ns::Formatter>(
                                                 plat::ns::NumberFormatter::make("#.##"));
    const auto text = series->tooltipLabelAtDataPointLabelFormatter(*point, formatter);
    actualMessage_ = text;
    tooltip->setText(text);
    // A point without text yields no bubble, even one with a custom view, and the walk goes on to
    // the next series.
    if (!text || text->empty()) continue;
    plat::cg::ColorRef color = backgroundColor_;
    // The configured background wins. Otherwise a side-by-side series gives the colour of the
    // segment itself, and the others the colour they assign to the index.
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
    // The anchor has to be stored before the bubble is added, since adding computes the frame from
    // it.
    computeAnchor(*series, index);
    addTooltipViewInChartAnimated(tooltip, animated);
    return;
  }
  // No point was taken. This drops what the walk may have stored, such as the series and the
  // message.
  removeSuperView();
  // A bubble that brings its own text or view can still be shown at the preferred location, for
  // instance for a place outside the plot, where the walk stops at once.
  if (!offersTooltips && (tooltip->text() || tooltip->customView())) {
    tooltip->setFrame(Rect{});
    tooltip->setColor(backgroundColor_);
    // The removal above has cleared the message, and sizeOfContent measures this field rather than
    // the bubble's text.
    actualMessage_ = tooltip->text();
    setActualPreferredLocation(preferredLocation_);
    addTooltipViewInChartAnimated(tooltip, animated);
  }
}

void KRChartTooltipBehavior::computeAnchor(const KRSeries& series, std::int64_t index) {
  // A location given by the caller beats the data point.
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
  double y = point->yValue().doubleValue();
  // Cleared for each computed anchor, so that a range or financial point shown before does not
  // steer this placement.
  isHILOSeries_ = false;
  if (traits.cartesian) {
    if (series.isSideBySide()) {
      if (const auto slot = series.getSideBySideInfo()) {
        // Moves x from the category to the middle of the series' own slot: a slot from -0.4 to 0
        // shifts it by -0.2.
        x += slot->start() + (slot->end() - slot->start()) * 0.5;
      }
    }
    if (traits.range || traits.financial) {
      isHILOSeries_ = true;
      const auto xAxis = series.actualXAxis();
      // Such a point has several y values; the anchor takes the high one, or the low one when the
      // x axis is inversed.
      y = (xAxis && xAxis->isInversed() ? point->low() : point->high()).doubleValue();
    } else if (const auto* stack = series.stackingPart()) {
      // A stacked point ends at the running total, not at its own value.
      y = stack->stackedTopYValueAtIndex(index);
    }
    setActualPreferredLocation(transformVisiblePointForXValueYValueAndSeries(x, y, series));
  } else if (traits.polarRadar) {
    setActualPreferredLocation(getPositionInPolarSeriesXValueYvalue(series, x, y));
  } else if (traits.accumulation && !traits.pie) {
    setActualPreferredLocation(getPositionInTriangularSeries(series));
  } else {
    setActualPreferredLocation(getPositionInCircularSeriesWithSmartLabel(false));
  }
}

Point KRChartTooltipBehavior::getPositionInPolarSeriesXValueYvalue(const KRSeries& series, double x,
                                                                   double y) {
  const auto chart = this->chart();
  if (!chart) return locationInChart_;
  const Point p = chart->polarPointForXValueAndYValue(x, y);
  // The layer's origin is added to bring the point into the coordinates the other anchors use.
  const Point origin = series.layerFrame().origin;
  return {static_cast<float>(p.x + origin.x), static_cast<float>(p.y + origin.y)};
}

Point KRChartTooltipBehavior::getPositionInTriangularSeries(const KRSeries& series) const {
  const auto* triangular = dynamic_cast<const KRTriangularSeries*>(&series);
  // Looked up with the series' own index, not with dataPointIndex_, which showTooltipView may have
  // mirrored.
  const KRTriangularSegment* band =
      triangular ? triangular->bandAt(series.tooltipDataPointIndex()) : nullptr;
  if (!band) return locationInChart_;
  const Rect f = series.layerFrame();
  double x = f.minX() + f.size.width * 0.5;
  if (band->isExploded()) x += triangular->explodeOffset();
  // yPosition counts as a fraction of the height: 0.25 in a layer 200 high that starts at y 10
  // gives 60.
  const double y = f.minY() + f.size.height * band->yPosition();
  if (!std::isfinite(x) || !std::isfinite(y)) return locationInChart_;
  return {static_cast<float>(x), static_cast<float>(y)};
}

Point KRChartTooltipBehavior::getPositionInCircularSeriesWithSmartLabel(bool smartLabel) {
  // Answers two different points. Without smartLabel it is the one on the outer radius at the
  // slice's middle angle, and angle_ is stored in degrees on the way. With smartLabel it is a
  // point halfway along the radius at one edge of the slice, chosen from angle_, so the plain call
  // has to come first.
  const auto series = series_.lock();
  const auto* circular = dynamic_cast<const KRCircularSeries*>(series.get());
  const std::int64_t index = series ? series->tooltipDataPointIndex() : -1;
  const KRPieSegment* slice = circular ? circular->pieSegmentAt(index) : nullptr;
  if (!slice) return locationInChart_;
  const Rect f = series->layerFrame();
  double radius = std::min(f.size.width / 2, f.size.height / 2) * circular->circularCoefficient();
  Point centre = circular->center();
  const float mid = circular->LabelAngleInSegmentIndex(index);
  if (!smartLabel) {
    // Brought into the range from 0 up to 360, which the sector tests rely on: -30 degrees becomes
    // 330.
    angle_ = std::fmod(mid * 180 / std::numbers::pi_v<float>, 360.0f);
    if (angle_ < 0) angle_ += 360;
  }
  const float angle = smartLabel ? getAngleForSmartLabel() : mid;
  const auto* pie = dynamic_cast<const KRPieSeries*>(circular);
  if (pie && pie->hasRing()) {
    float outer = 0;
    float inner = 0;
    pie->calculateRadiusInnerRadiusAndCenterPointWithExplode(outer, inner, centre,
                                                             slice->isExploded());
    // In a ring, half way is counted from the hole: radii 40 and 100 give 70 for the smart label,
    // 100 otherwise.
    radius = smartLabel ? inner + (outer - inner) * 0.5 : outer;
  } else if (smartLabel) {
    radius *= 0.5;
  }
  // An exploded slice has moved out along its mid angle; so has the ring's.
  if (slice->isExploded() && !std::isnan(slice->angleOfSlice()) && series->dataPointCount() > 1) {
    centre.x += circular->explodeRadius() * std::cos(mid);
    centre.y += circular->explodeRadius() * std::sin(mid);
  }
  const double x = centre.x + std::cos(angle) * radius + f.minX();
  const double y = centre.y + std::sin(angle) * radius + f.minY();
  // An angle or radius that is not a number must not reach the frame; the tapped location stands
  // in.
  if (!std::isfinite(x) || !std::isfinite(y)) return locationInChart_;
  return {static_cast<float>(x), static_cast<float>(y)};
}

float KRChartTooltipBehavior::getAngleForSmartLabel() const {
  const auto series = series_.lock();
  const auto* circular = dynamic_cast<const KRCircularSeries*>(series.get());
  const KRPieSegment* slice =
      circular ? circular->pieSegmentAt(series->tooltipDataPointIndex()) : nullptr;
  if (!slice) return std::numeric_limits<float>::quiet_NaN();
  const float a = angle_;
  // Chooses the slice edge for the smart label by the middle angle in degrees: 300, 40 and 120
  // take the start angle, 90 and 200 the end angle.
  if (a > 255 || a <= 55 || (105 < a && a < 135)) return slice->startAngle();
  return slice->endAngle();
}

Point KRChartTooltipBehavior::transformVisiblePointForXValueYValueAndSeries(
    double x, double y, const KRSeries& series) const {
  const auto chart = this->chart();
  const auto xAxis = series.actualXAxis();
  const auto yAxis = series.actualYAxis();
  if (!chart || !xAxis || !yAxis) return locationInChart_;
  Point p{chart->pointForValueWithAxis(x, *xAxis), chart->pointForValueWithAxis(y, *yAxis)};
  // On a transposed series the x axis runs upright, so the coordinate found from x belongs in y.
  if (series.isActualTransposed()) std::swap(p.x, p.y);
  return p;
}

void KRChartTooltipBehavior::addTooltipViewInChartAnimated(
    const std::shared_ptr<KRChartTooltip>& tooltip, bool animated) {
  const auto chart = this->chart();
  if (!chart) return;
  // Stored twice: the first store lets viewForTooltip find the bubble through the chart, the
  // second keeps the view it answers.
  chart->setTooltipView(tooltip);
  chart->setTooltipView(viewForTooltip(tooltip));
  const auto view = chart->tooltipView();
  // The delegate has been asked by now. It can suppress the bubble by hiding it or by removing it
  // from the chart.
  if (!view || view->isHidden()) return;
  // Measured after the delegate's call, so that its changes count, and with the view stored in the
  // chart, where sizeOfContent looks for it.
  view->setFrame(tooltipFrame());
  view->layer()->setZPosition(kZPosition);
  chart->hostView().addSubview(view);
  // The did-show event comes from the completion of these animations.
  if (animated && !view->hasRunningAnimations()) {
    if (animation_ == KRChartTooltipAnimation::Pop) {
      popUpView(view);
    } else if (animation_ == KRChartTooltipAnimation::Fade) {
      fadeInView(view);
    }
  }
  // The time starts here, so the showing animation is part of it.
  autoHideDuration(animated, duration_);
}

void KRChartTooltipBehavior::popUpView(const std::shared_ptr<plat::ui::View>& view) {
  if (!view) return;
  const auto weak = std::weak_ptr<KRChartBehavior>(shared_from_this());
  // Starts at half size and half opacity and grows past full size to 1.1; animationDidShowStop
  // then settles the bubble back to its real size.
  view->setAlpha(0.5);
  view->setTransform(plat::cg::AffineTransform::scale(0.5, 0.5));
  // The first block uses the view by reference and must run within this call. The completion comes
  // later, so it owns the view, and it holds the behaviour weakly so that a running animation does
  // not keep it alive.
  plat::ui::View::animate(
      kPopDuration,
      [&view] {
        const double grown = static_cast<double>(1.1f);
        view->setTransform(plat::cg::AffineTransform::scale(grown, grown));
        view->setAlpha(1);
      },
      [weak, view](bool) {
        if (const auto self = weak.lock()) {
          static_cast<KRChartTooltipBehavior&>(*self).animationDidShowStop(view);
        }
      });
}

void KRChartTooltipBehavior::fadeInView(const std::shared_ptr<plat::ui::View>& view) {
  if (!view) return;
  const auto weak = std::weak_ptr<KRChartBehavior>(shared_from_this());
  // Shares its completion with the pop. The transform was not touched here, so the settling step
  // there has nothing to undo.
  view->setAlpha(0);
  plat::ui::View::animate(
      kFadeDuration, [&view] { view->setAlpha(1); },
      [weak, view](bool) {
        if (const auto self = weak.lock()) {
          static_cast<KRChartTooltipBehavior&>(*self).animationDidShowStop(view);
        }
      });
}

void KRChartTooltipBehavior::popDownView(const std::shared_ptr<plat::ui::View>& view) {
  if (!view) return;
  const auto weak = std::weak_ptr<KRChartBehavior>(shared_from_this());
  // Shrinks to the state popUpView starts from. The view stays in the chart until the completion
  // has reported the hide and removed it.
  plat::ui::View::animate(
      kPopDuration,
      [&view] {
        view->setTransform(plat::cg::AffineTransform::scale(0.5, 0.5));
        view->setAlpha(0.5);
      },
      [weak, view](bool) {
        if (const auto self = weak.lock()) {
          static_cast<KRChartTooltipBehavior&>(*self).animationDidHideStop(view);
        }
      });
}

void KRChartTooltipBehavior::fadeOutView(const std::shared_ptr<plat::ui::View>& view) {
  if (!view) return;
  const auto weak = std::weak_ptr<KRChartBehavior>(shared_from_this());
  // At alpha 0 the view is still the chart's bubble; animationDidHideStop takes it off.
  plat::ui::View::animate(
      kFadeDuration, [&view] { view->setAlpha(0); },
      [weak, view](bool) {
        if (const auto self = weak.lock()) {
          static_cast<KRChartTooltipBehavior&>(*self).animationDidHideStop(view);
        }
      });
}

std::shared_ptr<plat::ui::View> KRChartTooltipBehavior::viewForTooltip(
    const std::shared_ptr<KRChartTooltip>& tooltip) {
  const auto chart = this->chart();
  const auto delegate = chart ? chart->delegate() : nullptr;
  const auto current = currentTooltip();
  if (delegate && current && delegate->respondsTo(KRChartDelegate::kChartWillShowTooltip)) {
    // Another bubble takes over the point of the current one, but its colours only where it has
    // none of its own.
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
  // Ends the overshoot of the pop by going from 1.1 back to full size.
  plat::ui::View::animate(kPopDuration,
                          [&view] { view->setTransform(plat::cg::AffineTransform::identity()); });
  const auto delegate = chart->delegate();
  const auto tooltip = std::dynamic_pointer_cast<KRChartTooltip>(view);
  if (delegate && tooltip && delegate->respondsTo(KRChartDelegate::kChartDidShowTooltip)) {
    delegate->chartDidShowTooltip(chart->hostChart(), *tooltip);
  }
}

void KRChartTooltipBehavior::autoHideDuration(bool animated, double duration) {
  // A timer left from an earlier bubble would take the new one away too soon.
  if (timer_) timer_->invalidate();
  // Infinity leaves the bubble up until something else hides it.
  if (duration == std::numeric_limits<double>::infinity()) return;
  const auto weak = std::weak_ptr<KRChartBehavior>(shared_from_this());
  timer_ = plat::ns::Timer::scheduledTimer(
      duration,
      [weak](plat::ns::Timer& timer) {
        if (const auto self = weak.lock()) {
          // The flag travels with the timer, so the bubble leaves with animation if it came with
          // it.
          const bool flag = std::any_cast<bool>(timer.userInfo());
          static_cast<KRChartTooltipBehavior&>(*self).removeSuperViewAnimated(flag);
        }
      },
      std::any(animated));
}

void KRChartTooltipBehavior::hide(bool animated) {
  if (timer_) timer_->invalidate();
  // Dropped before the removal, because removeSuperViewAnimated prefers the flag stored in a timer
  // to its argument.
  timer_.reset();
  removeSuperViewAnimated(animated);
}

void KRChartTooltipBehavior::didOrientationChanged() {
  // The anchor was computed for the former layout, so the bubble goes at once.
  hide(false);
}

void KRChartTooltipBehavior::removeSuperViewAnimated(bool animated) {
  if (timer_) {
    // A pending timer's flag overrides the argument; hide avoids this by dropping the timer first.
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
      // Told before the animation starts, while the bubble is still in place.
      delegate->chartWillHideTooltip(chart->hostChart(), *tooltip);
    }
  }
  const bool animates =
      animation_ == KRChartTooltipAnimation::Pop || animation_ == KRChartTooltipAnimation::Fade;
  // A bubble whose showing animation is still running gets no second one and is removed directly
  // below.
  if (animated && view && !view->hasRunningAnimations() && animates) {
    if (animation_ == KRChartTooltipAnimation::Pop) {
      popDownView(view);
    } else {
      fadeOutView(view);
    }
    // The removal is left to animationDidHideStop.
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
  // Asked again after the delegate's call, which may have removed this bubble or shown another.
  if (this->chart() && this->chart()->tooltipView() == view) removeSuperView();
}

void KRChartTooltipBehavior::removeSuperView() {
  // Resets the state of the showing even without a chart. No delegate event is sent here; the
  // callers do that where it is wanted.
  if (timer_) timer_->invalidate();
  series_.reset();
  dataPointIndex_ = -1;
  setActualPreferredLocation({0, 0});
  actualMessage_.reset();
  size_ = {};
  const auto chart = this->chart();
  if (!chart) return;
  if (const auto view = chart->tooltipView()) {
    // The chart forgets the view first, so a completion that runs during the removal finds another
    // bubble, or none, and returns.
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
  // A view that is no tooltip keeps its own size, without insets.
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
        // On a cartesian series the hosted view is cut to the plot: 300 by 50 in a plot of 200 by
        // 100 becomes 200 by 50.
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
    // A text as wide as the chart is wrapped 20 points short of it: in a chart 320 wide, a width
    // of 400 becomes 300.
    if (width >= clipWidth) width = clipWidth - 20;
    // Applied after the chart's limit, so the smaller of the two holds.
    if (maximumWidth_ != 0 && width > maximumWidth_) width = maximumWidth_;
    measured =
        plat::text::measureText(*actualMessage_, font_.get(), width, tooltip->textAlignment());
  }
  // The insets are added to the measured size, and drawRect takes them off again for the text.
  return {measured.width + in.right + in.left, measured.height + in.bottom + in.top};
}

Rect KRChartTooltipBehavior::contentFrame() const {
  const double b = borderWidth_;
  // In the bubble's own coordinates. The box starts after the border, and after the pointer where
  // that lies to its left or above it. With border 1 and pointer 8, a box on the right starts at
  // {9, 1}, or at {13, 1} when the left edge was crossed.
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
  // The arrangement may have left another side in use at an earlier showing, so each frame starts
  // from the setting.
  actualPosition_ = position_;
  size_ = sizeOfContent();
  isLeftEdgeCross_ = false;
  const Point a = actualPreferredLocation_;
  const double w = size_.width;
  const double h = size_.height;
  Rect rect(a, size_);
  const auto current = series_.lock();
  // A pie-like series picks its side from the slice's angle and ignores the setting.
  isCircularSeries_ = current && current->kindTraits().pie;
  if (isCircularSeries_) {
    rect = getRectForCircularSeries(rect);
  } else if (position_ == kTooltipTop) {
    // Anchor {100, 80} and content 60 by 20 give {70, 60}. The pointer of 8 then lifts this to
    // {70, 52} with height 28, and a border of 1 makes the size 62 by 30.
    rect.origin = {a.x - w / 2, a.y - h};
  } else if (position_ == kTooltipLeft) {
    rect.origin = {a.x - w, a.y - h / 2};
  } else if (position_ == kTooltipBottom) {
    rect.origin = {a.x - w / 2, a.y};
  } else if (position_ == kTooltipRight) {
    rect.origin = {a.x, a.y - h / 2};
  }
  if (currentTooltip()) {
    const double p = pointerRoom();
    // The room for the pointer goes between box and anchor. Above and left, the origin has to move
    // away as well; below and right, growing is enough. The side in use is tested, as the circular
    // placement may have changed it.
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
    // These points have an extent around the anchor, which the box has to clear by their radius.
    isEllipticalSeries_ = traits.scatterOrBubble || (traits.cartesian && showsMarker);
    // Columns, bars, range columns and financial figures: every side-by-side kind.
    isColumnSeries_ = series->isSideBySide() && series->isActualTransposed();
    // Set for transposed side-by-side series, whose bars lie sideways; the box then goes to an
    // edge of the bar.
    if (isColumnSeries_) {
      isHILOSeries_ = false;
      const auto* columns = dynamic_cast<const KRColumnSeriesBase*>(series.get());
      if (columns && tooltipIsSide(actualPosition_)) {
        const auto where = columns->dataMarkerPosition();
        if ((where == KRColumnDataMarkerPosition::Bottom && actualPosition_ == kTooltipLeft) ||
            (where == KRColumnDataMarkerPosition::Top && actualPosition_ == kTooltipRight)) {
          // A marker shown at the end where the box goes takes over: the flag drops, and the box
          // clears the marker's radius instead of the bar's edge.
          isColumnSeries_ = !showsMarker;
        }
      }
      barRect_ = getBarRect();
      // A zero rectangle means that there is no bar to place against, so the box stays at the
      // anchor.
      if (isColumnSeries_ && !tooltipIsZeroRect(barRect_)) {
        rect = tooltipFrameForRectangleSegment(rect);
      }
    }
    if (isEllipticalSeries_ && !isColumnSeries_) {
      rect = rectAndCircularRadius(rect, getRadiusOfSegment());
    }
  }
  // Last, because it fits the finished size into the clip area.
  rect = arrangeContentInRect(rect);
  return rect.offsetBy(offsetX_, offsetY_);
}

Rect KRChartTooltipBehavior::getBarRect() const {
  // A location given by the caller has nothing to do with a bar; the zero rectangle tells the
  // callers so.
  if (preferredLocation_ != Point{-1, -1}) return {};
  const auto series = series_.lock();
  const auto chart = this->chart();
  if (!series || !chart) return {};
  if (!series->isSideBySide()) return {};
  const auto& segments = series->segments();
  if (dataPointIndex_ < 0 || dataPointIndex_ >= static_cast<std::int64_t>(segments.size()) ||
      !segments[static_cast<std::size_t>(dataPointIndex_)]) {
    return {};
  }
  Rect bounds = segments[static_cast<std::size_t>(dataPointIndex_)]->segmentBounds();
  if (tooltipIsZeroRect(bounds)) return bounds;
  const Rect plot = chart->seriesClipRect();
  // The segment's bounds count from the plot's origin. Standardizing turns a negative width or
  // height into a positive one, so that the edges read later are the real ones.
  bounds = bounds.offsetBy(plot.origin.x, plot.origin.y).standardized();
  // Cut to the visible part, so that the anchor does not sit on a hidden edge. A bar wholly
  // outside keeps its bounds.
  if (bounds.intersects(plot)) bounds = bounds.intersection(plot);
  return bounds;
}

Rect KRChartTooltipBehavior::tooltipFrameForRectangleSegment(Rect rect) {
  // Moves the anchor to the middle of the bar's edge on the side in use and sets the box against
  // it. The size must already include pointer and border. For a bar over x 10 to 90 and y 40 to
  // 60, the right side gives the anchor {90, 50}, and a box 68 by 22 starts at {90, 39}, without
  // offsets.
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
  // Beside the point the width counts, above and below it the height.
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
    // The larger extent wins: a scatter point 10 wide with a marker 16 wide gives 8.
    if (radius <= half) radius = half;
  }
  return radius;
}

Rect KRChartTooltipBehavior::rectAndCircularRadius(Rect rect, double radius) {
  // Moves the anchor away from the point by the radius and sets the box against it, along the axis
  // of the side in use; the other coordinate stays. A negative radius brings the anchor back
  // toward the point.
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
  // A bubble without a data point may use the whole host view.
  if (!series) return commonArrangeRectWithClipRect(q, chart->hostView().frame());
  if (isCircularSeries_) return arrangeSmartLabelForCircularSeries(q);
  if (isHILOSeries_ && series->isSideBySide()) return arrangeSmartLabelForHILOSerie(q);
  const Rect k =
      chart->areaType() == KRChartAreaType::Polar ? chart->seriesClipRect() : series->layerFrame();
  isLeftEdgeCross_ = false;
  const bool isBubble = currentTooltip() != nullptr;
  const double p = pointerRoom();
  const bool rectangle = isColumnSeries_;
  const bool marker = isEllipticalSeries_ && !isColumnSeries_;
  const double r = marker ? getRadiusOfSegment() : 0;
  bool undone = false;
  // The marker's radius is taken back before a side changes, because it was applied in the
  // direction of the old side. A box can cross an edge both ways, and the flag keeps this from
  // happening twice.
  const auto undoMarker = [&] {
    if (marker && !undone) {
      q = rectAndCircularRadius(q, -r);
      undone = true;
    }
  };
  // The side box a rectangle series makes of a top or bottom bubble.
  const auto sideBox = [&](double shift) {
    if (!isBubble || tooltipIsSide(position_)) return;
    // Moves the pointer's room from the height to the width: with pointer 8, a box 60 by 28
    // becomes 68 by 20, centred on the anchor's y. For a box on the left, the shift makes up for
    // the width it gained.
    q.origin.y = actualPreferredLocation_.y - (q.size.height - p) / 2;
    q.size.height -= p;
    q.size.width += p;
    q.origin.x += shift;
  };

  bool crossed = false;
  // Beyond the left edge: a bar's box changes to the right side, and another box starts at the
  // anchor, or at the edge if the anchor lies outside.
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
            // Tells contentFrame to start the box half a pointer further right.
            isLeftEdgeCross_ = true;
            q.size.width += p;
            q.origin.x += p / 2;
          }
        } else {
          q.origin.x = k.minX();
        }
      }
      // A box above or below keeps its side, as it has just been shifted along the edge.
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
        // The box ends near the anchor. With the anchor at 290, width 60 and pointer 8, the width
        // becomes 68 and the box runs from 218 to 286.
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
    // No room above, so the box goes below whatever side was wished.
    actualPosition_ = kTooltipBottom;
    if (rectangle) {
      q = tooltipFrameForRectangleSegment(q);
    } else if (!marker) {
      // One point under the anchor, or at the top of the area when the anchor lies above it.
      q.origin.y = k.minY() <= a.y ? a.y + 1 : k.minY();
    }
    // A box meant for a side has its pointer room in the width. Now that the pointer runs up or
    // down, the room moves to the height.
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
      // Ends at the anchor or at the bottom of the area, whichever is higher.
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
  // The box fits, but the anchor may still lie outside, which the common step checks.
  if (!crossed) return commonArrangeRectWithClipRect(q, k);

  if (marker) {
    // Applies the radius again, now in the direction of the side finally chosen. The box is then
    // centred on the marker, or starts or ends at it where centring would cross an edge.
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
  // The middle of a bar's edge can fall outside the layer. The coordinate along that edge is then
  // taken from the tapped location.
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

// Places the box of a range or financial point beside its bar instead of over it when an edge is
// crossed. A left crossing sends it right, a right crossing left, and a top crossing to whichever
// side has room.
Rect KRChartTooltipBehavior::arrangeSmartLabelForHILOSerie(Rect q) {
  const auto chart = this->chart();
  const auto series = series_.lock();
  if (!chart || !series) return q;
  const bool isBubble = currentTooltip() != nullptr;
  const Rect k = isBubble ? chart->seriesClipRect() : chart->hostView().frame();
  const Rect g = getBarRect();
  double p = pointerRoom();
  const bool rangeColumn = series->kindTraits().range;
  const bool financial = series->kindTraits().financial;
  const double m = k.minY() + 1;
  const double half = -g.size.height * 0.5;
  const double third = g.minX() + g.size.width / 3;
  const double border = 2 * borderWidth_;
  // Rebuilt from the content size. Content 60 by 20 with pointer 8 and border 1 gives a height of
  // 30 and, with the pointer counted twice, a width of 78.
  const double height = size_.height + (q.size.height >= size_.height ? p + border : 0);
  const double width = size_.width + (q.size.width >= size_.width ? 2 * p + border : 0);
  // The anchor sits at the box's bottom less the pointer, but no lower than
  // the middle of the bar's height above its bottom.
  const auto storeAnchor = [&](double ax, double boxY, double drop) {
    // The pointer room is read by reference, so a trim made in the branches below counts here. Box
    // y 100, height 30 and pointer 8 put the anchor at y 122; if the bar ends at 110 and is 40
    // high, it becomes 90.
    Point a{ax, boxY + height - p + drop};
    if (a.y >= g.maxY()) a.y = g.maxY() + half;
    setActualPreferredLocation(a);
  };
  double x = q.minX();
  double y = q.minY();
  bool crossed = false;
  if (q.minX() <= k.minX()) {
    crossed = true;
    if (rangeColumn) {
      x = g.maxX();
    } else {
      x = k.minX() + g.size.width / 1.5;
      p -= 6;
    }
    // Keeps the new box one point inside the top or bottom of the area; between them it moves down
    // a little.
    if (q.minY() <= k.minY()) {
      y = m;
    } else if (q.minY() + height + 1 >= k.maxY()) {
      y = k.maxY() - height - 1;
    } else {
      y = q.minY() + 15;
    }
    actualPosition_ = kTooltipRight;
    storeAnchor(x, y, 0);
    isLeftEdgeCross_ = true;
  } else if (k.maxX() <= q.maxX()) {
    crossed = true;
    double ax = g.minX();
    if (!rangeColumn) {
      ax = third;
      p -= 8;
    }
    if (q.minY() <= k.minY()) {
      y = m;
    } else if (q.minY() + height >= k.maxY()) {
      y = k.maxY() - height - 1;
    } else {
      y = q.minY() + 20;
    }
    actualPosition_ = kTooltipLeft;
    // The box ends at the anchor: an anchor x of 250 and a width of 78 start it at 172.
    x = ax - width;
    storeAnchor(ax, y, 0);
  }
  if (k.minY() > y) {
    crossed = true;
    double ax = rangeColumn ? g.maxX() : g.minX() + g.size.width / 1.5;
    actualPosition_ = kTooltipRight;
    isLeftEdgeCross_ = true;
    x = ax;
    // The right side of the bar is tried first. If the box would pass the area's right edge there,
    // it goes left and drops the left-edge shift.
    const bool left = ax + width > k.maxX();
    if (left) {
      ax = rangeColumn ? g.minX() : third;
      actualPosition_ = kTooltipLeft;
      isLeftEdgeCross_ = false;
      x = ax - width;
    }
    y = m;
    storeAnchor(left ? ax + p / 2 : ax, y, financial ? 8 : 0);
  }
  // Without a crossing the rectangle goes on unchanged, keeping the place tooltipFrame gave it.
  if (crossed) q = {x, y, width, height};
  return commonArrangeRectWithClipRect(q, k);
}

Rect KRChartTooltipBehavior::getRectForCircularSeries(Rect rect) {
  const auto series = series_.lock();
  const float a = angle_;
  const double w = size_.width;
  const double h = size_.height;
  const auto* circular = dynamic_cast<const KRCircularSeries*>(series.get());
  // A marker shown inside the slice needs no clearance; one elsewhere pushes the anchor out by its
  // radius.
  const bool movesOut = circular && circular->dataMarker() &&
                        circular->dataMarker()->showMarker() &&
                        circular->dataMarkerPosition() != KRCircularDataMarkerPosition::Inside;
  const double r = movesOut ? getRadiusOfSegment() : 0;
  // Stores the anchor moved out by the marker's radius and answers it.
  const auto moved = [&](double dx, double dy) {
    if (movesOut) {
      setActualPreferredLocation(
          {actualPreferredLocation_.x + dx, actualPreferredLocation_.y + dy});
    }
    return actualPreferredLocation_;
  };
  // Angles grow clockwise from the right, as y runs downward: 90 is the bottom, 180 the left, 270
  // the top. The sector sets the side, and steps within it slide the box along the anchor. A NaN
  // angle fails these comparisons and reaches the end.
  if (a >= 345 || a <= 55) {
    actualPosition_ = kTooltipRight;
    const Point p = moved(r, 0);
    // At 0 degrees the box is centred on the anchor; at 20 it starts one point above it and at 45
    // level with it, so it hangs down as the slice turns down.
    const double c = (15 < a && a <= 35) ? 1 : (35 < a && a <= 55) ? 0 : h / 2;
    const double e = (15 < a && a <= 35) ? 1 : 0;
    return {p.x, p.y - c, w, h + e};
  }
  if (55 < a && a <= 145) {
    actualPosition_ = kTooltipBottom;
    const Point p = moved(0, r);
    // From right to left along the bottom: at 60 degrees the box starts 2 before the anchor, at 90
    // it is centred, at 120 it ends at the anchor.
    if (a <= 75) return {p.x - 2, p.y, w + 2, h};
    if (a <= 105) return {p.x - w / 2, p.y, w, h};
    return {p.x - w, p.y - 1, w, h + 1};
  }
  if (145 < a && a <= 235) {
    actualPosition_ = kTooltipLeft;
    const Point p = moved(-r, 0);
    // Upwards along the left: the box hangs below the anchor at 150, is centred at 180 and stands
    // above it at 200.
    if (a <= 165) return {p.x - w, p.y - 2, w, h + 2};
    if (a <= 195) return {p.x - w, p.y - h / 2, w, h};
    if (a <= 215) return {p.x - w, p.y - h, w, h};
    return {p.x - w, p.y - (h - 2), w, h + 2};
  }
  if (235 < a && a <= 305) {
    actualPosition_ = kTooltipTop;
    const Point p = moved(0, -r);
    // Mirrors the bottom sector: the box ends at the anchor at 240, is centred at 270 and starts
    // just before it at 300.
    if (a <= 255) return {p.x - w, p.y - h, w, h};
    if (a <= 285) return {p.x - w / 2, p.y - h, w, h};
    return {p.x - 2, p.y - h, w + 2, h};
  }
  if (305 < a && a < 345) {
    actualPosition_ = kTooltipRight;
    const Point p = moved(r, 0);
    if (a > 325) return {p.x, p.y - (h - 2), w, h + 2};
    return {p.x - 1, p.y - h, w + 1, h};
  }
  // A slice that is not drawn has no angle: the box stays at the anchor.
  return rect;
}

Rect KRChartTooltipBehavior::arrangeSmartLabelForCircularSeries(Rect q) {
  const auto series = series_.lock();
  if (!series) return q;
  const Rect k = series->layerFrame();
  const double p = pointerRoom();
  const float a = angle_;
  // A point inside the slice, to which the box moves when its outer place crosses an edge. It
  // depends on angle_, set while the anchor was computed.
  const Point smart = getPositionInCircularSeriesWithSmartLabel(true);
  const bool wasTop = actualPosition_ == kTooltipTop;
  // Pointer room still to be added to the height. Some branches set it to 0 for a box that was
  // above or below its anchor, because tooltipFrame has already counted it there.
  double lift = p;
  bool crossed = false;
  if (k.minX() > q.minX()) {
    crossed = true;
    setActualPreferredLocation(smart);
    double d = 0;
    if (wasTop) {
      lift = 0;
      d = 5;
    } else if ((145 < a && a <= 165) || (195 < a && a <= 235)) {
      d = size_.width > 40 ? 5 : 0;
    } else if (105 < a && a <= 145) {
      lift = 0;
      d = 5;
    }
    // Above the smart point and to its right, away from the crossed left edge.
    q.origin = {smart.x + d, smart.y - (q.size.height + lift)};
    q.size.height += lift;
    actualPosition_ = kTooltipTop;
  } else if (k.maxX() <= q.maxX()) {
    crossed = true;
    setActualPreferredLocation(smart);
    double d = 0;
    double e = 0;
    if (wasTop) {
      d = 5;
      lift = 0;
    } else if (325 < a && a <= 345) {
      d = size_.width > 50 ? 3 : 0;
      e = 2;
    } else if (55 < a && a <= 75) {
      d = 4;
      lift = 0;
    } else if (285 <= a && a <= 325) {
      d = 5;
    }
    // Above the smart point and to its left, away from the crossed right edge.
    q.origin = {smart.x - size_.width - d, smart.y - q.size.height - lift + e};
    q.size.height += lift;
    actualPosition_ = kTooltipTop;
  }
  if (k.minY() > q.minY()) {
    // The horizontal step has stored the same point if it ran. The origin is set anew in both
    // coordinates, so the vertical crossing has the last word.
    if (!crossed) setActualPreferredLocation(smart);
    q.origin = {smart.x - q.size.width + (a > 280 ? 1 : 0), smart.y + lift};
    q.size.height += lift;
    actualPosition_ = kTooltipBottom;
  } else if (k.maxY() <= q.maxY()) {
    if (!crossed) setActualPreferredLocation(smart);
    q.origin = {smart.x - q.size.width - 2, smart.y - q.size.height - lift};
    q.size.height += lift;
    actualPosition_ = kTooltipTop;
  }
  return q;
}

Rect KRChartTooltipBehavior::commonArrangeRectWithClipRect(Rect q, const Rect& k) {
  Point a = actualPreferredLocation_;
  // Nothing to do while box and anchor are both inside; the side chosen before stays.
  if (k.containsRect(q) && k.containsPoint(a)) return q;
  if (!k.containsPoint(a)) {
    // An anchor at or past the right or left edge is nudged by half a point: 300 in an area ending
    // at 300 becomes 299.5, without offsets. One outside in y alone gives way to the tapped
    // location.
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
  // Starts over with the box centred above the anchor, whatever side was wished.
  q.origin = {a.x - q.size.width / 2, a.y - q.size.height};
  actualPosition_ = kTooltipTop;
  if (q.minX() < k.minX()) {
    setActualPreferredLocation({a.x + b, a.y});
    if (isBubble) {
      q.size.width += p;
      // A box made for the side of a bar has no pointer room in its height; it is added now that
      // the pointer runs up or down.
      if (sideRectangle) {
        q.size.height += p;
        q.origin.y -= p;
      }
    }
    // The box now starts at the area's left edge, and contentFrame has to leave half a pointer
    // before the content.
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
  // No room above, so the box hangs below the anchor.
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
  // Without a chart there are no coordinates to convert from, and an empty rectangle leaves
  // nothing to draw.
  if (!chart || !view || tooltipIsZeroRect(rect)) return;
  const Rect box = contentFrame();
  const auto series = series_.lock();
  if (series && series->enableDataPointSelection()) {
    // A selection can recolour the point while the bubble is up, so the colours are taken afresh
    // at each drawing.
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
  // tooltipFrame shifts the finished frame by the offsets, and the tip has to follow it.
  tip = {tip.x + offsetX_, tip.y + offsetY_};
  // The anchor is in host view coordinates, while the drawing uses the bubble's own.
  tip = view->convertPointFromView(tip, &chart->hostView());
  const bool hasText = actualMessage_ && !actualMessage_->empty();
  // Without content no empty box is drawn.
  if (view->customView() || hasText) {
    KRChartTrackballBehavior::drawLabelBackgroundConnectorPoint(
        box, tip, view->color(), borderColor_, borderWidth_, actualPosition_,
        static_cast<float>(view->pointerLength()), static_cast<float>(view->cornerRadius()));
  }
  // A custom view shows itself as a subview, so the message is not drawn beneath it.
  if (!view->customView() && hasText) {
    const auto& in = edgeInsets_;
    // size_ includes the insets: content 60 by 20 with insets of 5 leaves 50 by 10 for the text.
    const Rect textRect(box.origin.x + in.left, box.origin.y + in.top,
                        size_.width - in.left - in.right, size_.height - in.top - in.bottom);
    plat::text::drawText(*actualMessage_, textRect, font_.get(), view->textColor().get(),
                         view->textAlignment());
  }
}

}  // namespace kr
