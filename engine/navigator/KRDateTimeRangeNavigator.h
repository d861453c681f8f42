#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/KRChartKeyNotification.h"
#include "engine/navigator/KRRangeNavigatorTypes.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Object.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/View.h"

namespace plat::ns {
class Calendar;
class DateFormatter;
class Timer;
struct DateComponents;
enum class CalendarUnit;
}  // namespace plat::ns

namespace plat::text {
class Font;
}  // namespace plat::text

namespace plat::ui {
class GestureRecognizer;
class TapGestureRecognizer;
class Touch;
}  // namespace plat::ui

namespace kr {

class KRRangeNavigatorDelegate;
class KRRangeNavigatorGridLineLayer;
class KRRangeNavigatorLabelLayer;
class KRRangeNavigatorScaleStyle;
class KRRangeNavigatorThumbLayer;
class KRRangeNavigatorThumbStyle;
class KRRangeNavigatorTooltipLayer;
class KRRangeNavigatorTooltipStyle;

// A view with which the user picks a date range (the view range) inside a date
// span (minimum to maximum): two thumbs over a content view (by default a chart
// without axes), an upper and a lower date scale, grid lines and two date
// tooltips. Internally the range is held as seconds after the minimum; track
// positions are points from the left edge of the content container.
//
// Setters report a key to the navigator's own dispatch (notifyObserverForKey),
// which lays out again, redraws everything or redraws one layer. The scales
// are computed only in the layout pass; range changes, style changes and
// touches only redraw. The delegate hears of range changes made by touches,
// at once or 0.5 s after the last move (enableDeferredUpdate), and of every
// set of scale labels before it is drawn.
//
// Create it with make(): its styles and layers refer back to it weakly.
class KRDateTimeRangeNavigator : public plat::ui::View,
                                 public plat::ns::Object,
                                 public KRKeyObserver {
 public:
  // Keys of the navigator's own setters.
  static constexpr std::string_view kMinimumKey = "minimum";
  static constexpr std::string_view kMaximumKey = "maximum";
  static constexpr std::string_view kViewRangeStartKey = "viewRangeStart";
  static constexpr std::string_view kViewRangeEndKey = "viewRangeEnd";
  static constexpr std::string_view kIntervalsKey = "intervals";
  static constexpr std::string_view kContentKey = "content";
  static constexpr std::string_view kOverlayColorKey = "overlayColor";
  static constexpr std::string_view kTooltipKey = "tooltip";
  static constexpr std::string_view kAllowSnappingKey = "allowSnapping";
  static constexpr std::string_view kThumbLayerKey = "thumbLayer";
  static constexpr std::string_view kScaleStyleKey = "scaleStyle";
  static constexpr std::string_view kThumbStyleKey = "thumbStyle";
  static constexpr std::string_view kCalendarKey = "calendar";
  static constexpr std::string_view kLocaleKey = "locale";
  // Announced under the property names by observers from outside.
  static constexpr std::string_view kTooltipDisplayModeKey = "tooltipDisplayMode";
  static constexpr std::string_view kShowTooltipKey = "showTooltip";

  // The two scales, as the scale computation names them.
  static constexpr std::string_view kUpperPosition = "upper";
  static constexpr std::string_view kLowerPosition = "lower";

  // The frame a navigator without one takes at its first layout.
  static constexpr double kDefaultX = 0;
  static constexpr double kDefaultY = 20;
  static constexpr double kDefaultWidth = 320;
  static constexpr double kDefaultHeight = 100;
  // Seconds after the last thumb move until the delegate hears of it, and
  // seconds the tooltips stay after a tap away from the thumbs.
  static constexpr double kDeferredUpdateDelay = 0.5;
  static constexpr double kTooltipDelay = 1.0;
  static constexpr double kSecondsPerDay = 86400;

  // Strings looked up in the application's bundle for the week labels.
  static constexpr std::string_view kWeekStringKey = "KRDateTimeRangeNavigator-Week";
  static constexpr std::string_view kWStringKey = "KRDateTimeRangeNavigator-W";

  static std::shared_ptr<KRDateTimeRangeNavigator> make(const plat::cg::Rect& frame = {});

  // Use make(); public only for make_shared.
  explicit KRDateTimeRangeNavigator(const plat::cg::Rect& frame);
  ~KRDateTimeRangeNavigator() override;

  std::string className() const override { return "KRDateTimeRangeNavigator"; }

  // ---- Dates ------------------------------------------------------------------------------
  // Every date setter ignores none, a date that is not valid (NaN, infinite,
  // beyond Date::kLimitSeconds) and the date already stored.
  plat::ns::Date minimum() const { return minimum_; }
  // A minimum equal to the maximum moves the maximum one calendar year later;
  // view range dates before the new minimum move to it.
  void setMinimum(std::optional<plat::ns::Date> minimum);
  plat::ns::Date maximum() const { return maximum_; }
  // The view range end becomes the new maximum; a start after it moves to it.
  void setMaximum(std::optional<plat::ns::Date> maximum);
  plat::ns::Date viewRangeStart() const { return viewRangeStart_; }
  // A date outside the span is replaced by the minimum.
  void setViewRangeStart(std::optional<plat::ns::Date> date);
  plat::ns::Date viewRangeEnd() const { return viewRangeEnd_; }
  // A date outside the span is replaced by the maximum.
  void setViewRangeEnd(std::optional<plat::ns::Date> date);

  // ---- Settings ---------------------------------------------------------------------------
  // Held strongly (see KRRangeNavigatorDelegate for the cycle an owning
  // delegate makes). The accessors may be used from any thread.
  std::shared_ptr<KRRangeNavigatorDelegate> delegate() const;
  void setDelegate(std::shared_ptr<KRRangeNavigatorDelegate> delegate);
  // KRRangeNavigatorIntervalType values the scales may show.
  const std::vector<int>& intervals() const { return intervals_; }
  void setIntervals(std::vector<int> intervals);
  const std::shared_ptr<plat::ui::View>& content() const { return content_; }
  void setContent(std::shared_ptr<plat::ui::View> content);
  const plat::cg::ColorRef& overlayColor() const { return overlayColor_; }
  void setOverlayColor(plat::cg::ColorRef color);
  bool showTooltip() const { return showTooltip_; }
  void setShowTooltip(bool show);
  // A KRRangeNavigatorTooltipDisplayMode.
  int tooltipDisplayMode() const { return tooltipDisplayMode_; }
  void setTooltipDisplayMode(int mode);
  bool enableDeferredUpdate() const { return enableDeferredUpdate_; }
  void setEnableDeferredUpdate(bool enable) { enableDeferredUpdate_ = enable; }
  bool allowSnapping() const { return allowSnapping_; }
  void setAllowSnapping(bool allow);
  // Takes effect at the next layout; insets that are not finite are refused.
  const plat::cg::EdgeInsets& edgeInsets() const { return edgeInsets_; }
  void setEdgeInsets(const plat::cg::EdgeInsets& insets);

  const std::shared_ptr<KRRangeNavigatorTooltipStyle>& leftTooltipStyle() const {
    return leftTooltipStyle_;
  }
  void setLeftTooltipStyle(std::shared_ptr<KRRangeNavigatorTooltipStyle> style);
  const std::shared_ptr<KRRangeNavigatorTooltipStyle>& rightTooltipStyle() const {
    return rightTooltipStyle_;
  }
  void setRightTooltipStyle(std::shared_ptr<KRRangeNavigatorTooltipStyle> style);
  const std::shared_ptr<KRRangeNavigatorThumbStyle>& leftThumbStyle() const {
    return leftThumbStyle_;
  }
  void setLeftThumbStyle(std::shared_ptr<KRRangeNavigatorThumbStyle> style);
  const std::shared_ptr<KRRangeNavigatorThumbStyle>& rightThumbStyle() const {
    return rightThumbStyle_;
  }
  void setRightThumbStyle(std::shared_ptr<KRRangeNavigatorThumbStyle> style);
  // The upper scale's style.
  const std::shared_ptr<KRRangeNavigatorScaleStyle>& majorScaleStyle() const {
    return majorScaleStyle_;
  }
  void setMajorScaleStyle(std::shared_ptr<KRRangeNavigatorScaleStyle> style);
  // The lower scale's style.
  const std::shared_ptr<KRRangeNavigatorScaleStyle>& minorScaleStyle() const {
    return minorScaleStyle_;
  }
  void setMinorScaleStyle(std::shared_ptr<KRRangeNavigatorScaleStyle> style);

  const std::shared_ptr<KRRangeNavigatorTooltipLayer>& tooltipLayer() const {
    return tooltipLayer_;
  }
  void setTooltipLayer(std::shared_ptr<KRRangeNavigatorTooltipLayer> layer);
  const std::shared_ptr<KRRangeNavigatorThumbLayer>& thumbLayer() const { return thumbLayer_; }
  void setThumbLayer(std::shared_ptr<KRRangeNavigatorThumbLayer> layer);
  const std::shared_ptr<plat::ui::TapGestureRecognizer>& tapGestureRecognizer() const {
    return tapGestureRecognizer_;
  }
  // Stores only: the new recogniser is not attached, the old one not detached.
  void setTapGestureRecognizer(std::shared_ptr<plat::ui::TapGestureRecognizer> recognizer) {
    tapGestureRecognizer_ = std::move(recognizer);
  }

  // All calendar arithmetic uses it; its time zone also applies to the label
  // texts and to the tooltip styles' own formatters. None is refused.
  const std::shared_ptr<const plat::ns::Calendar>& calendar() const { return calendar_; }
  void setCalendar(std::shared_ptr<const plat::ns::Calendar> calendar);
  const std::optional<plat::ns::Locale>& locale() const { return locale_; }
  void setLocale(const plat::ns::Locale& locale);

  // Where the view range starts and how much of the track it covers, as
  // shares of the track; updated at every thumb redraw.
  double zoomFactor() const { return zoomFactor_; }
  double zoomPosition() const { return zoomPosition_; }

  // ---- Change dispatch --------------------------------------------------------------------
  void notifyObserverForKey(std::string_view key) override;
  void willChangeValueForKey(std::string_view key);
  void didChangeValueForKey(std::string_view key);

  // ---- Layout -----------------------------------------------------------------------------
  void layoutSublayersOfLayer(plat::ca::Layer& layer) override;
  void addSublayers();
  void measureContentMargin();
  void measureFrames();
  void setSliderValues();

  // ---- Redraw requests --------------------------------------------------------------------
  void needsDisplay();
  void needsDisplayThumb();
  void needsDisplayLabels();
  void needsDisplayTooltip();

  // ---- Mapping ----------------------------------------------------------------------------
  // Seconds after the minimum to a track position and back. A span or a track
  // of no length maps everything to the track start (the minimum).
  double valueForSeconds(double seconds) const;
  double secondsForValue(double value) const;
  // The date that many seconds after the given date.
  static plat::ns::Date dateForMinutesForDate(double seconds, plat::ns::Date date);

  // ---- Scales -----------------------------------------------------------------------------
  void measureIntervals();
  void measureMinMaxInSeconds();
  void setCustomInterval();
  void setYearIntervalInterval(std::string_view position, int level);
  void setQuarterIntervalInterval(std::string_view position, int level);
  void setMonthIntervalInterval(std::string_view position, int level);
  void setWeekIntervalInterval(std::string_view position, int level);
  void setDayIntervalInterval(std::string_view position, int level);
  void setHourIntervalInterval(std::string_view position, int level);
  // Whether the type's shortest labels fit the lower scale.
  bool canSetInterval(int intervalType);
  bool isOverFlowForArrayWithlabelPosition(double width, const KRRangeNavigatorLabelList& labels,
                                           std::string_view position) const;
  double labelWidthForTextWithStyle(const std::string& text,
                                    const KRRangeNavigatorScaleStyle& style) const;
  static plat::cg::Size sizeForTextForFont(const std::string& text, const plat::text::Font* font);
  void setLabelPropertiesIntervalFormat(std::string_view position, int intervalType,
                                        std::string_view format);
  std::vector<plat::ns::Date> calculateLabelPositions();
  std::vector<plat::ns::Date> calculateCommonLabelsPositionDateComponentsCalanderUnitLimit(
      const plat::ns::DateComponents& start, const plat::ns::DateComponents& step,
      plat::ns::CalendarUnit unit, std::int64_t limit);
  std::vector<plat::ns::Date> calculateQuarterLabelsPosition();
  KRRangeNavigatorLabelList labelTextFromDatesWithFormat(const std::vector<plat::ns::Date>& dates,
                                                         std::string_view format);
  void measureLabels();
  static double maxHeightForLabelsWithStyle(const KRRangeNavigatorLabelList& labels,
                                            const KRRangeNavigatorScaleStyle& style);
  std::vector<double> positionsForDate(const std::vector<plat::ns::Date>& dates) const;

  // ---- Touches ----------------------------------------------------------------------------
  void touchesBegan(const std::vector<std::shared_ptr<plat::ui::Touch>>& touches,
                    plat::ui::Event* event) override;
  void touchesMoved(const std::vector<std::shared_ptr<plat::ui::Touch>>& touches,
                    plat::ui::Event* event) override;
  void touchesEnded(const std::vector<std::shared_ptr<plat::ui::Touch>>& touches,
                    plat::ui::Event* event) override;
  void touchesCancelled(const std::vector<std::shared_ptr<plat::ui::Touch>>& touches,
                        plat::ui::Event* event) override;
  void internalTapGestureEvent(plat::ui::GestureRecognizer& recognizer);
  void touchesEndUtilityWithEvent(const std::vector<std::shared_ptr<plat::ui::Touch>>& touches,
                                  plat::ui::Event* event);
  void touchEnd(plat::cg::Point point);
  void stopTimer();
  void stopTimerTooltip();
  void updateTooltipDisplayMode();
  void snapThumbLayer();
  double snapThumbTo(double seconds) const;

  // ---- Internal state the layers, the touch handling and tests read ------------------------
  const plat::cg::Rect& clipRect() const { return clipRect_; }
  void setClipRect(const plat::cg::Rect& rect) { clipRect_ = rect; }
  int weekformat() const { return weekformat_; }
  void setWeekformat(int format) { weekformat_ = format; }
  double marginLeft() const { return marginLeft_; }
  void setMarginLeft(double margin) { marginLeft_ = margin; }
  double marginRight() const { return marginRight_; }
  void setMarginRight(double margin) { marginRight_ = margin; }
  double marginDX() const { return marginDX_; }
  void setMarginDX(double margin) { marginDX_ = margin; }
  double marginTop() const { return marginTop_; }
  void setMarginTop(double margin) { marginTop_ = margin; }
  double marginBottom() const { return marginBottom_; }
  const std::shared_ptr<plat::ui::View>& contentContainer() const { return contentContainer_; }
  void setContentContainer(std::shared_ptr<plat::ui::View> view) {
    contentContainer_ = std::move(view);
  }
  double leftThumbPosition() const { return leftThumbPosition_; }
  void setLeftThumbPosition(double position) { leftThumbPosition_ = position; }
  double rightThumbPosition() const { return rightThumbPosition_; }
  void setRightThumbPosition(double position) { rightThumbPosition_ = position; }
  bool isTouchMoved() const { return isTouchMoved_; }
  void setIsTouchMoved(bool moved) { isTouchMoved_ = moved; }
  const std::vector<double>& lowerLabelPositions() const { return lowerLabelPositions_; }
  void setLowerLabelPositions(std::vector<double> positions) {
    lowerLabelPositions_ = std::move(positions);
  }
  const std::vector<double>& upperLabelPositions() const { return upperLabelPositions_; }
  void setUpperLabelPositions(std::vector<double> positions) {
    upperLabelPositions_ = std::move(positions);
  }
  const plat::cg::Rect& leftThumbRect() const { return leftThumbRect_; }
  void setLeftThumbRect(const plat::cg::Rect& rect) { leftThumbRect_ = rect; }
  const plat::cg::Rect& rightThumbRect() const { return rightThumbRect_; }
  void setRightThumbRect(const plat::cg::Rect& rect) { rightThumbRect_ = rect; }

  std::int64_t totalYears() const { return totalYears_; }
  std::int64_t totalMonths() const { return totalMonths_; }
  std::int64_t totalWeeks() const { return totalWeeks_; }
  std::int64_t totalDays() const { return totalDays_; }
  std::int64_t totalHours() const { return totalHours_; }
  std::int64_t totalSeconds() const { return totalSeconds_; }
  double startValue() const { return startValue_; }
  double endValue() const { return endValue_; }
  double minimumValue() const { return minimumValue_; }
  double maximumValue() const { return maximumValue_; }
  double useableTrackLength() const { return useableTrackLength_; }
  double gridLineHeight() const { return gridLineHeight_; }
  bool isTooltipVisible() const { return isTooltipVisible_; }
  bool isLeftThumbHighlighted() const { return isLeftThumbHighlighted_; }
  bool isRightThumbHighlighted() const { return isRightThumbHighlighted_; }
  const plat::cg::Point& previousTouchPoint() const { return previousTouchPoint_; }
  int intervalType() const { return intervalType_; }
  const std::vector<plat::ns::Date>& upperLabelValuesInDate() const {
    return upperLabelValuesInDate_;
  }
  const std::vector<plat::ns::Date>& lowerLabelValuesInDate() const {
    return lowerLabelValuesInDate_;
  }
  const KRRangeNavigatorLabelList& upperLabelTextContainer() const {
    return upperLabelTextContainer_;
  }
  const KRRangeNavigatorLabelList& lowerLabelTextContainer() const {
    return lowerLabelTextContainer_;
  }
  const std::shared_ptr<plat::ns::DateFormatter>& labelTextFormatter() const {
    return labelTextFormatter_;
  }
  const std::string& localisedWeekFormat() const { return localisedWeekFormat_; }
  const std::string& localisedWFormat() const { return localisedWFormat_; }
  const std::shared_ptr<KRRangeNavigatorLabelLayer>& lowerLabelLayer() const {
    return lowerLabelLayer_;
  }
  const std::shared_ptr<KRRangeNavigatorLabelLayer>& upperLabelLayer() const {
    return upperLabelLayer_;
  }
  const std::shared_ptr<KRRangeNavigatorGridLineLayer>& gridLineLayer() const {
    return gridLineLayer_;
  }
  const std::shared_ptr<plat::ns::Timer>& timer() const { return timer_; }
  const std::shared_ptr<plat::ns::Timer>& timerTooltip() const { return timerTooltip_; }

 private:
  void setDefaultProperties();
  void setInternalProperties();
  void loadLocalisedWeekWords();
  std::shared_ptr<KRDateTimeRangeNavigator> self();
  // The calendar's time zone on the label formatter and on the tooltip
  // styles' own formatters.
  void applyCalendarTimeZone();
  void raiseDidChange();
  // Which scale a tap at y selects from.
  const std::vector<double>& tapPositionsForY(double y) const;
  // The label positions snapping uses.
  const std::vector<double>& snapPositions() const;
  // The end of a touch whose last point lies outside the clip rectangle.
  void finishTouchOutside();
  // One type on one scale at one format level; the six setters share it.
  void setIntervalTypeOnScale(int type, std::string_view position, int level);
  const KRRangeNavigatorScaleStyle& scaleStyleFor(std::string_view position) const;
  plat::ns::Date addingCalendarYear(plat::ns::Date date) const;
  // Brings the view range inside the span; a range left without width (outside the span, or
  // squeezed to one date) becomes the whole span.
  void keepViewRangeInSpan();

  // Dates and values.
  plat::ns::Date minimum_;
  plat::ns::Date maximum_;
  plat::ns::Date viewRangeStart_;
  plat::ns::Date viewRangeEnd_;
  double startValue_ = 0;
  double endValue_ = 0;
  double minimumValue_ = 0;
  double maximumValue_ = 0;
  std::int64_t totalYears_ = 0;
  std::int64_t totalMonths_ = 0;
  std::int64_t totalWeeks_ = 0;
  std::int64_t totalDays_ = 0;
  std::int64_t totalHours_ = 0;
  std::int64_t totalSeconds_ = 0;

  // Settings.
  mutable std::mutex delegateMutex_;
  std::shared_ptr<KRRangeNavigatorDelegate> delegate_;
  std::vector<int> intervals_;
  std::shared_ptr<plat::ui::View> content_;
  plat::cg::ColorRef overlayColor_;
  bool showTooltip_ = true;
  int tooltipDisplayMode_ = KRRangeNavigatorTooltipDisplayModeOnTouch;
  bool enableDeferredUpdate_ = true;
  bool allowSnapping_ = false;
  plat::cg::EdgeInsets edgeInsets_;
  std::shared_ptr<KRRangeNavigatorTooltipStyle> leftTooltipStyle_;
  std::shared_ptr<KRRangeNavigatorTooltipStyle> rightTooltipStyle_;
  std::shared_ptr<KRRangeNavigatorThumbStyle> leftThumbStyle_;
  std::shared_ptr<KRRangeNavigatorThumbStyle> rightThumbStyle_;
  std::shared_ptr<KRRangeNavigatorScaleStyle> majorScaleStyle_;
  std::shared_ptr<KRRangeNavigatorScaleStyle> minorScaleStyle_;
  std::shared_ptr<KRRangeNavigatorTooltipLayer> tooltipLayer_;
  std::shared_ptr<KRRangeNavigatorThumbLayer> thumbLayer_;
  std::shared_ptr<plat::ui::TapGestureRecognizer> tapGestureRecognizer_;
  std::shared_ptr<const plat::ns::Calendar> calendar_;
  std::optional<plat::ns::Locale> locale_;
  double zoomFactor_ = 0;
  double zoomPosition_ = 0;

  // Layout and drawing state.
  bool isLeftThumbHighlighted_ = false;
  bool isRightThumbHighlighted_ = false;
  bool isTooltipVisible_ = false;
  bool isRequiredLayoutRefresh_ = true;
  bool isTouchMoved_ = false;
  double gridLineHeight_ = 0;
  double useableTrackLength_ = 0;
  double marginTop_ = 0;
  double marginBottom_ = 0;
  double marginLeft_ = 0;
  double marginRight_ = 0;
  double marginDX_ = 0;
  double leftThumbPosition_ = 0;
  double rightThumbPosition_ = 0;
  plat::cg::Point previousTouchPoint_;
  // The view range in seconds when the current touch began, to tell whether
  // a touch that ends outside the clip rectangle changed it.
  double touchStartValue_ = 0;
  double touchEndValue_ = 0;
  std::shared_ptr<plat::ns::Timer> timer_;
  std::shared_ptr<plat::ns::Timer> timerTooltip_;
  std::string localisedWeekFormat_;
  std::string localisedWFormat_;
  std::vector<plat::ns::Date> intervalArray_;
  KRRangeNavigatorLabelList labelTextContainer_;
  std::vector<plat::ns::Date> lowerLabelValuesInDate_;
  std::vector<plat::ns::Date> upperLabelValuesInDate_;
  KRRangeNavigatorLabelList lowerLabelTextContainer_;
  KRRangeNavigatorLabelList upperLabelTextContainer_;
  std::vector<double> lowerLabelPositions_;
  std::vector<double> upperLabelPositions_;
  std::shared_ptr<plat::ns::DateFormatter> labelTextFormatter_;
  std::shared_ptr<KRRangeNavigatorLabelLayer> lowerLabelLayer_;
  std::shared_ptr<KRRangeNavigatorLabelLayer> upperLabelLayer_;
  std::shared_ptr<KRRangeNavigatorGridLineLayer> gridLineLayer_;
  int intervalType_ = KRRangeNavigatorIntervalTypeYear;
  int weekformat_ = 1;
  std::shared_ptr<plat::ui::View> contentContainer_;
  plat::cg::Rect clipRect_;
  plat::cg::Rect leftThumbRect_;
  plat::cg::Rect rightThumbRect_;
};

}  // namespace kr
