#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/behaviors/KRChartBehavior.h"
#include "engine/behaviors/KREventRecords.h"
#include "engine/core/KRChartKeyNotification.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace plat::ns {
class Array;
}  // namespace plat::ns

namespace plat::ui {
class PanGestureRecognizer;
class PinchGestureRecognizer;
}  // namespace plat::ui

namespace kr {

class KRAxis;
template <class B>
class KRBehaviorGestureBridge;

// Which axes zoom: the one that carries the x values, the other one, or both.
// Any other value lets no axis take part.
enum class KRChartZoomMode : std::int64_t { X = 0, Y = 1, XY = 2 };

// Zooms the axes of a cartesian chart by pinching and double tapping, moves the
// zoomed window by panning, zooms into a rectangle dragged after a double tap,
// and zooms programmatically. It never changes an axis range itself: it writes
// each axis' zoom factor (the width of the visible window as a fraction of the
// whole range) and zoom position (the start of the window), and the axis does
// the rest. Will and did events go to the chart's delegate around each change;
// a veto given at the start of a gesture sticks in the axis for the rest of it.
//
// A zoom step whose factor or position is not a finite number, or whose factor
// is not above 0 (a pinch with a broken scale, a rectangle without area, an
// axis without a range), changes nothing and raises no did-event.
class KRChartZoomPanBehavior : public KRChartBehavior, public KRKeyObserver {
 public:
  static constexpr std::string_view kZoomModeKey = "zoomMode";
  static constexpr std::string_view kEnableZoomingKey = "enableZooming";
  static constexpr std::string_view kEnablePanningKey = "enablePanning";
  static constexpr std::string_view kEnableDoubleTapKey = "enableDoubleTap";
  static constexpr std::string_view kEnableSelectionZoomingKey = "enableSelectionZooming";
  static constexpr std::string_view kSelectionRectBorderWidthKey = "selectionRectBorderWidth";
  static constexpr std::string_view kSelectionRectBorderColorKey = "selectionRectBorderColor";
  static constexpr std::string_view kSelectionRectFillColorKey = "selectionRectFillColor";
  static constexpr std::string_view kSelectionRectBorderDashesKey = "selectionRectBorderDashes";
  static constexpr std::string_view kMaximumZoomLevelKey = "maximumZoomLevel";

  // The zoom level a double tap zooms an unzoomed axis to (factor 0.4).
  static constexpr double kDoubleTapZoomLevel = 2.5;
  // The step of zoomIn and zoomOut, in zoom levels.
  static constexpr double kProgrammaticZoomStep = 0.25;

  KRChartZoomPanBehavior();
  ~KRChartZoomPanBehavior() override;

  std::string className() const override { return "KRChartZoomPanBehavior"; }
  std::shared_ptr<KRChartKeyNotification> copy() const override;

  // Installs the pinch, pan and double-tap recognisers on the chart view (or
  // takes them off the old one for null), then stores the chart.
  void setChart(const std::shared_ptr<KRChartHost>& chart) override;

  // ---- Settings (each compares, stores and reports its key) ----
  KRChartZoomMode zoomMode() const { return zoomMode_; }
  void setZoomMode(KRChartZoomMode mode);
  bool isEnableZooming() const { return enableZooming_; }
  void setEnableZooming(bool enable);
  bool isEnablePanning() const { return enablePanning_; }
  void setEnablePanning(bool enable);
  bool isEnableDoubleTap() const { return enableDoubleTap_; }
  void setEnableDoubleTap(bool enable);
  bool isEnableSelectionZooming() const { return enableSelectionZooming_; }
  void setEnableSelectionZooming(bool enable);
  // A non-finite width is refused.
  double selectionRectBorderWidth() const { return selectionRectBorderWidth_; }
  void setSelectionRectBorderWidth(double width);
  const plat::cg::ColorRef& selectionRectBorderColor() const { return selectionRectBorderColor_; }
  void setSelectionRectBorderColor(plat::cg::ColorRef color);
  const plat::cg::ColorRef& selectionRectFillColor() const { return selectionRectFillColor_; }
  void setSelectionRectFillColor(plat::cg::ColorRef color);
  // Dash lengths; none draws a solid border. Identity compare.
  const std::shared_ptr<const plat::ns::Array>& selectionRectBorderDashes() const {
    return selectionRectBorderDashes_;
  }
  void setSelectionRectBorderDashes(std::shared_ptr<const plat::ns::Array> dashes);
  // Not a number: no limit. A stored NaN never compares equal, so setting NaN
  // again reports again.
  double maximumZoomLevel() const { return maximumZoomLevel_; }
  void setMaximumZoomLevel(double level);

  // Only the selection-rectangle keys do anything: the adornment layer redraws.
  void notifyObserverForKey(std::string_view key) override;
  // The behaviour is its own observer.
  void didChangeValueForKey(std::string_view key) override;

  // ---- Touches ----
  void touchesBegan(const std::vector<std::shared_ptr<plat::ui::Touch>>& touches,
                    plat::ui::Event* event) override;
  void touchesEnded(const std::vector<std::shared_ptr<plat::ui::Touch>>& touches,
                    plat::ui::Event* event) override;
  void touchesCancelled(const std::vector<std::shared_ptr<plat::ui::Touch>>& touches,
                        plat::ui::Event* event) override;

  // ---- Gesture handlers (a subclass overrides these to take over a gesture) ----
  void tapWithGestureRecognizer(plat::ui::GestureRecognizer& recognizer) override;
  virtual void pinchWithGestureRecognizer(plat::ui::GestureRecognizer& recognizer);
  virtual void panWithGestureRecognizer(plat::ui::GestureRecognizer& recognizer);
  bool gestureRecognizerShouldBegin(plat::ui::GestureRecognizer& recognizer);
  bool gestureRecognizerShouldReceiveTouch(plat::ui::GestureRecognizer& recognizer,
                                           plat::ui::Touch& touch);

  // ---- Zoom steps ----
  void tapZoomWithAxis(const std::shared_ptr<KRAxis>& axis);
  void pinchZoomWithAxisScale(const std::shared_ptr<KRAxis>& axis, double scale);
  void translateWithChartAxisTranslatePointAndCurrentScale(const std::shared_ptr<KRAxis>& axis,
                                                           plat::cg::Point translation,
                                                           double scale);
  // One zoom step of the axis to the zoom level `scale` (1 / new factor) that
  // keeps the point at fraction `origin` of the window in place; a level at or
  // below 1.01 resets the axis. True when a zoom (not a reset) was applied.
  bool zoomWithCumulativeScaleOriginAndAxis(double scale, double origin,
                                            const std::shared_ptr<KRAxis>& axis);

  // ---- Programmatic zooming (nothing without a chart) ----
  // Every axis to factor 1, position 0; no events.
  void reset();
  void zoomIn();
  void zoomOut();
  // The factor on every axis taking part; no events.
  void zoomInFactor(float factor);
  void zoomAxisToZoomPositionAndZoomFactor(const std::shared_ptr<KRAxis>& axis, float position,
                                           float factor);
  // The window between two values (dates read as seconds), in either order.
  void zoomAxisFromRangeStartToRangeEnd(const std::shared_ptr<KRAxis>& axis,
                                        const plat::ns::Value& start, const plat::ns::Value& end);
  // Zooms every axis taking part into the rectangle (chart view points).
  void zoomInRect(const plat::cg::Rect& rect);

  // ---- Drawing ----
  // The selection rectangle, its border clipped to the rectangle.
  void drawInContext(plat::cg::Context& context) override;

  // ---- Events ----
  void willRaiseZoomRect(const plat::cg::Rect& rect);
  void didRaiseZoomRect(const plat::cg::Rect& rect);
  void willRaisePanInAxisNewZoomPosition(const std::shared_ptr<KRAxis>& axis, float position);
  void didRaisePanInAxisPreviousZoomPosition(const std::shared_ptr<KRAxis>& axis, float previous);
  void didRaiseResetInAxisPreviousZoomPositionPreviousZoomFactor(
      const std::shared_ptr<KRAxis>& axis, float previousPosition, float previousFactor);
  void willRaiseZoomInAxisNewZoomPositionNewZoomFactor(const std::shared_ptr<KRAxis>& axis,
                                                       float position, float factor);
  void didRaiseZoomInAxisPreviousZoomPositionPreviousZoomFactor(const std::shared_ptr<KRAxis>& axis,
                                                                float previousPosition,
                                                                float previousFactor);

  // ---- Utilities ----
  // max(1, 1 / zoomFactor) + delta: the axis' zoom level moved by delta.
  double didChangeValueForCumulativeWithAxis(double delta, const KRAxis& axis) const;
  // Whether the axis takes part in the zoom mode (the axis carrying the x
  // values is the one of mode X, also on a transposed chart).
  bool zoomWithAxis(const KRAxis& axis) const;
  static double zoomMaxValueMinimumAndMaximum(double value, double minimum, double maximum);

  // ---- State ----
  plat::cg::Point locationInChart() const { return locationInChart_; }
  int gestureState() const { return gestureState_; }
  bool isSelection() const { return isSelection_; }
  plat::cg::Point startSelectionLocation() const { return startSelectionLocation_; }
  const plat::cg::Rect& selectionRect() const { return selectionRect_; }
  const std::shared_ptr<plat::ui::PinchGestureRecognizer>& pinchGestureRecognizer() const {
    return pinch_;
  }
  const std::shared_ptr<plat::ui::PanGestureRecognizer>& panGestureRecognizer() const {
    return pan_;
  }
  // The reused event records.
  const KRChartZoomingInfo& zoomChanging() const { return *zoomChanging_; }
  const KRChartSelectionZoomingInfo& rectChanging() const { return *rectChanging_; }

 private:
  void endAutoScrollTouch();
  // The fraction (0 to 1 from the window's start) of the axis' visible window
  // at the location.
  double originOfLocation(plat::cg::Point location, const KRAxis& axis) const;
  // Every gesture handler begins so: the chart's tooltip goes.
  std::shared_ptr<KRChartHost> beginGesture();
  void resetAxisWithEvents(const std::shared_ptr<KRAxis>& axis, bool raiseReset);
  void handleSelectionRectangleDrag(plat::ui::GestureRecognizer& recognizer,
                                    const plat::cg::Rect& plot);

  KRChartZoomMode zoomMode_ = KRChartZoomMode::XY;
  bool enableZooming_ = true;
  bool enablePanning_ = true;
  bool enableDoubleTap_ = true;
  bool enableSelectionZooming_ = false;
  double selectionRectBorderWidth_ = 2;
  plat::cg::ColorRef selectionRectBorderColor_;
  plat::cg::ColorRef selectionRectFillColor_;
  std::shared_ptr<const plat::ns::Array> selectionRectBorderDashes_;
  double maximumZoomLevel_;
  bool isMaximumZoomLevel_ = false;
  bool isRaisedCustomMethod_ = false;
  // Set by a zoom step refused for a value that is not finite.
  bool refusedStep_ = false;

  plat::cg::Point locationInChart_;
  int gestureState_ = 0;
  bool isSelection_ = false;
  plat::cg::Point startSelectionLocation_;
  plat::cg::Rect selectionRect_;

  std::shared_ptr<KRChartZoomingInfo> zoomChanging_;
  std::shared_ptr<KRChartZoomInfo> zoomChanged_;
  std::shared_ptr<KRChartResetZoomInfo> resetZoomInfo_;
  std::shared_ptr<KRChartPanningInfo> panChanging_;
  std::shared_ptr<KRChartPanInfo> panChanged_;
  std::shared_ptr<KRChartSelectionZoomInfo> rectChanged_;
  std::shared_ptr<KRChartSelectionZoomingInfo> rectChanging_;

  std::shared_ptr<KRBehaviorGestureBridge<KRChartZoomPanBehavior>> bridge_;
  std::shared_ptr<plat::ui::PinchGestureRecognizer> pinch_;
  std::shared_ptr<plat::ui::PanGestureRecognizer> pan_;
};

}  // namespace kr
