#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/behaviors/KRChartBehavior.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace plat::ns {
class Formatter;
class Timer;
}  // namespace plat::ns

namespace plat::text {
class Font;
}  // namespace plat::text

namespace plat::ui {
class View;
}  // namespace plat::ui

namespace kr {

class KRChartTooltip;
template <class B>
class KRBehaviorGestureBridge;

// How the bubble appears and goes; any value other than Pop and Fade animates
// nothing.
enum class KRChartTooltipAnimation : std::int64_t { Pop = 0, Fade = 1, None = 2 };

// Shows a bubble with the values of the tapped data point, on the topmost
// visible series that offers tooltips, pops or fades it in, and hides it
// again after `duration`. The delegate hears of it before and after showing
// and hiding (the "did" callbacks at the end of the animations). A chart keeps
// at most one tooltip behaviour; a series that switches tooltips on adds one.
//
// The settings are plain stores read at the next show.
class KRChartTooltipBehavior : public KRChartBehavior {
 public:
  static constexpr double kDefaultDuration = 2;
  static constexpr double kZPosition = 21;
  // The show and hide animations (the pop's short steps run at single precision).
  static constexpr double kPopDuration = static_cast<double>(0.1f);
  static constexpr double kFadeDuration = 0.5;

  KRChartTooltipBehavior();
  ~KRChartTooltipBehavior() override;

  std::string className() const override { return "KRChartTooltipBehavior"; }
  std::shared_ptr<KRChartKeyNotification> copy() const override;
  bool isTooltipBehavior() const override { return true; }

  // Installs the one-tap recogniser on the chart view (or takes it off the
  // old one for null), then stores the chart.
  void setChart(const std::shared_ptr<KRChartHost>& chart) override;

  // ---- Settings ----
  KRChartTooltipAnimation animation() const { return animation_; }
  void setAnimation(KRChartTooltipAnimation animation) { animation_ = animation; }
  // Seconds until the bubble hides itself; +infinity keeps it. NaN is refused;
  // a duration that is not above 0 hides the bubble at the next turn.
  double duration() const { return duration_; }
  void setDuration(double seconds);
  std::int64_t position() const { return position_; }
  // Also sets actualPosition.
  void setPosition(std::int64_t position);
  double offsetX() const { return offsetX_; }
  void setOffsetX(double offset);
  double offsetY() const { return offsetY_; }
  void setOffsetY(double offset);
  // 0: no limit.
  double maximumWidth() const { return maximumWidth_; }
  void setMaximumWidth(double width);
  // None: a "#.##" number formatter made at each show.
  const std::shared_ptr<plat::ns::Formatter>& labelFormatter() const { return labelFormatter_; }
  void setLabelFormatter(std::shared_ptr<plat::ns::Formatter> formatter) {
    labelFormatter_ = std::move(formatter);
  }
  // None: the contrast colour of the bubble.
  const plat::cg::ColorRef& textColor() const { return textColor_; }
  void setTextColor(plat::cg::ColorRef color) { textColor_ = std::move(color); }
  const std::shared_ptr<const plat::text::Font>& font() const { return font_; }
  void setFont(std::shared_ptr<const plat::text::Font> font);
  // None: the colour of the data point.
  const plat::cg::ColorRef& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(plat::cg::ColorRef color) { backgroundColor_ = std::move(color); }
  const plat::cg::ColorRef& borderColor() const { return borderColor_; }
  void setBorderColor(plat::cg::ColorRef color) { borderColor_ = std::move(color); }
  float borderWidth() const { return borderWidth_; }
  void setBorderWidth(float width);
  const plat::cg::EdgeInsets& edgeInsets() const { return edgeInsets_; }
  void setEdgeInsets(const plat::cg::EdgeInsets& insets);
  // (-1, -1): none; a fixed anchor used instead of the data point.
  plat::cg::Point preferredLocation() const { return preferredLocation_; }
  void setPreferredLocation(plat::cg::Point location) { preferredLocation_ = location; }

  // ---- Working state ----
  std::int64_t actualPosition() const { return actualPosition_; }
  void setActualPosition(std::int64_t position) { actualPosition_ = position; }
  const std::optional<std::string>& actualMessage() const { return actualMessage_; }
  void setActualMessage(std::optional<std::string> message) { actualMessage_ = std::move(message); }
  // The anchor in chart view points; the setter adds (offsetX, offsetY).
  plat::cg::Point actualPreferredLocation() const { return actualPreferredLocation_; }
  void setActualPreferredLocation(plat::cg::Point location);
  std::int64_t dataPointIndex() const { return dataPointIndex_; }
  plat::cg::Size size() const { return size_; }
  std::shared_ptr<KRSeries> series() const { return series_.lock(); }
  plat::cg::Point locationInChart() const { return locationInChart_; }
  bool isLeftEdgeCross() const { return isLeftEdgeCross_; }

  // ---- Showing and hiding ----
  // The recogniser's action: the selection's tap first when its recogniser is
  // configured alike, then this behaviour's.
  void internalTapWithGestureRecognizer(plat::ui::GestureRecognizer& recognizer);
  // Shows the bubble at the tap, animated.
  void tapWithGestureRecognizer(plat::ui::GestureRecognizer& recognizer) override;
  void show(plat::cg::Point location, bool animated);
  // Anchors the bubble at the point; a plain view is shown inside a new bubble.
  void showWithView(plat::cg::Point location, const std::shared_ptr<plat::ui::View>& view,
                    bool animated);
  void showTooltipView(const std::shared_ptr<KRChartTooltip>& tooltip, bool animated);
  // Stops the timer and hides, with the hide animation when asked.
  void hide(bool animated);
  // The view to show; raises will-show. A subclass supplies its own view here.
  virtual std::shared_ptr<plat::ui::View> viewForTooltip(
      const std::shared_ptr<KRChartTooltip>& tooltip);
  void didOrientationChanged() override;
  // Draws the bubble of the chart's tooltip view (called by the view).
  void drawRect(const plat::cg::Rect& rect);
  // Hides with will-hide and, when animated, the hide animation and did-hide.
  void removeSuperViewAnimated(bool animated);
  // The show and hide animations of the bubble view: pop up (from half size and half opacity to
  // full, over 0.1 s) or fade in (over 0.5 s), ending in the did-show callback; pop down or fade
  // out, ending in the did-hide callback and the removal. Nothing for no view.
  virtual void popUpView(const std::shared_ptr<plat::ui::View>& view);
  virtual void popDownView(const std::shared_ptr<plat::ui::View>& view);
  virtual void fadeInView(const std::shared_ptr<plat::ui::View>& view);
  virtual void fadeOutView(const std::shared_ptr<plat::ui::View>& view);
  // Removes the bubble at once, without callbacks, and clears the state.
  void removeSuperView();

  // ---- Placement ----
  plat::cg::Size sizeOfContent();
  // The box inside the tooltip view.
  plat::cg::Rect contentFrame() const;
  // The tooltip view's frame in the chart view.
  plat::cg::Rect tooltipFrame();
  plat::cg::Rect arrangeContentInRect(plat::cg::Rect rect);
  plat::cg::Rect commonArrangeRectWithClipRect(plat::cg::Rect rect, const plat::cg::Rect& clip);
  plat::cg::Rect rectAndCircularRadius(plat::cg::Rect rect, double radius);
  plat::cg::Rect tooltipFrameForRectangleSegment(plat::cg::Rect rect);
  plat::cg::Point transformVisiblePointForXValueYValueAndSeries(double x, double y,
                                                                const KRSeries& series) const;
  plat::cg::Rect getBarRect() const;
  double getRadiusOfSegment() const;
  // High/low series (range column, financial): the box beside the bar at the
  // plot's edges.
  plat::cg::Rect arrangeSmartLabelForHILOSerie(plat::cg::Rect rect);
  // Circular series: the box above or below the slice's smart-label point at
  // the layer's edges.
  plat::cg::Rect arrangeSmartLabelForCircularSeries(plat::cg::Rect rect);
  // The box of a circular series on the side its label angle faces.
  plat::cg::Rect getRectForCircularSeries(plat::cg::Rect rect);
  // The middle of the band of a pyramid or funnel point (moved with an exploded
  // band), in chart view points.
  plat::cg::Point getPositionInTriangularSeries(const KRSeries& series) const;
  // A polar or radar point (x, y in data units) in chart view points: the chart's polar point
  // moved by the series' layer origin, at single precision. The touch location without a chart.
  virtual plat::cg::Point getPositionInPolarSeriesXValueYvalue(const KRSeries& series, double x,
                                                               double y);
  // On the slice's mid angle at its rim, or, for a smart label, at half the
  // radius (the middle of a doughnut's ring) on its start or end angle; sets
  // the label angle without a smart label. The touch location when the slice
  // is not drawn.
  plat::cg::Point getPositionInCircularSeriesWithSmartLabel(bool smartLabel);
  // The start or end angle of the slice (radians), by the label angle.
  float getAngleForSmartLabel() const;
  // The label angle of the current slice, degrees in [0, 360); NaN for none.
  float angle() const { return angle_; }
  bool isCircularSeries() const { return isCircularSeries_; }
  bool isHILOSeries() const { return isHILOSeries_; }

  bool gestureRecognizerShouldBegin(plat::ui::GestureRecognizer&) { return true; }
  bool gestureRecognizerShouldReceiveTouch(plat::ui::GestureRecognizer&, plat::ui::Touch&) {
    return true;
  }

 private:
  void addTooltipViewInChartAnimated(const std::shared_ptr<KRChartTooltip>& tooltip, bool animated);
  void autoHideDuration(bool animated, double duration);
  void computeAnchor(const KRSeries& series, std::int64_t index);
  void animationDidShowStop(const std::shared_ptr<plat::ui::View>& view);
  void animationDidHideStop(const std::shared_ptr<plat::ui::View>& view);
  // The chart's tooltip view when it is a bubble.
  std::shared_ptr<KRChartTooltip> currentTooltip() const;
  double pointerRoom() const;

  KRChartTooltipAnimation animation_ = KRChartTooltipAnimation::Pop;
  double duration_ = kDefaultDuration;
  std::int64_t position_ = 0;
  double offsetX_ = 0;
  double offsetY_ = 0;
  double maximumWidth_ = 0;
  std::shared_ptr<plat::ns::Formatter> labelFormatter_;
  plat::cg::ColorRef textColor_;
  std::shared_ptr<const plat::text::Font> font_;
  plat::cg::ColorRef backgroundColor_;
  plat::cg::ColorRef borderColor_;
  float borderWidth_ = 0.3f;
  plat::cg::EdgeInsets edgeInsets_{3, 3, 3, 3};
  plat::cg::Point preferredLocation_{-1, -1};

  std::int64_t actualPosition_ = 0;
  std::optional<std::string> actualMessage_;
  plat::cg::Point actualPreferredLocation_;
  std::int64_t dataPointIndex_ = -1;
  plat::cg::Size size_;
  std::weak_ptr<KRSeries> series_;
  std::shared_ptr<plat::ns::Timer> timer_;
  plat::cg::Point locationInChart_;
  bool isEllipticalSeries_ = false;
  bool isColumnSeries_ = false;
  bool isCircularSeries_ = false;
  bool isHILOSeries_ = false;
  float angle_ = 0;
  plat::cg::Rect barRect_;
  bool isLeftEdgeCross_ = false;

  std::shared_ptr<KRBehaviorGestureBridge<KRChartTooltipBehavior>> bridge_;
};

}  // namespace kr
