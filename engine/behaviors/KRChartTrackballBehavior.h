#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/behaviors/KRChartBehavior.h"
#include "engine/behaviors/KRChartPointInfo.h"
#include "engine/core/KRChartKeyNotification.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace plat::ns {
class Formatter;
}  // namespace plat::ns

namespace plat::ui {
class LongPressGestureRecognizer;
}  // namespace plat::ui

namespace kr {

class KRAxis;
class KRCartesianSeries;
class KRChartDataPoint;
class KRChartSegment;
class KRChartTrackballLabelStyle;
class KRChartTrackballLineStyle;
class KRChartTrackballMarkerStyle;
class KRLabelStyle;
template <class B>
class KRBehaviorGestureBridge;

// The side of a label box relative to the point it points to; any other value
// draws like Right.
enum class KRChartLabelPosition : std::int64_t { Top = 0, Left = 1, Bottom = 2, Right = 3 };

// Which trackball labels show: only the one nearest to the finger along the
// value direction, one per point, or all values in one box beside the line.
enum class KRChartTrackballLabelDisplayMode : std::int64_t {
  Nearest = 0,
  EachPoint = 1,
  Grouped = 2,
};

// Follows a long press across a cartesian chart: snaps to the nearest x that
// carries data, draws a line across the plot there, a marker on every point at
// that x, a label per point (or one grouped label) and, on axes that ask for
// it, a label on the x axis. The records of the points go to the chart's
// delegate before they are drawn; the view hooks let a subclass replace any
// label by a view of its own.
//
// The gathered records keep the anchors the gathering found; every drawing
// moves copies of them (markers, arrangement), so a redisplay draws the same
// picture.
class KRChartTrackballBehavior : public KRChartBehavior, public KRKeyObserver {
 public:
  static constexpr std::string_view kLabelDisplayModeKey = "labelDisplayMode";
  // Gap between a point and its label box.
  static constexpr double kArrowDistance = 5;
  static constexpr double kLabelNoseLength = 4;
  static constexpr double kAxisLabelNoseLength = 5;
  static constexpr double kLabelCornerRadius = 2;
  // Z position of the host views of custom labels.
  static constexpr double kCustomViewZPosition = 22;

  // Use make(): the styles report to the behaviour, which needs its own shared
  // pointer for that.
  KRChartTrackballBehavior();
  ~KRChartTrackballBehavior() override;
  static std::shared_ptr<KRChartTrackballBehavior> make();

  std::string className() const override { return "KRChartTrackballBehavior"; }
  std::shared_ptr<KRChartKeyNotification> copy() const override;

  // Installs the long-press recogniser on the chart view (or takes it off the
  // old one for null), then stores the chart.
  void setChart(const std::shared_ptr<KRChartHost>& chart) override;

  // ---- Settings ----
  const std::shared_ptr<KRChartTrackballLineStyle>& lineStyle() const { return lineStyle_; }
  const std::shared_ptr<KRChartTrackballMarkerStyle>& markerStyle() const { return markerStyle_; }
  const std::shared_ptr<KRChartTrackballLabelStyle>& labelStyle() const { return labelStyle_; }
  KRChartTrackballLabelDisplayMode labelDisplayMode() const { return labelDisplayMode_; }
  void setLabelDisplayMode(KRChartTrackballLabelDisplayMode mode);
  plat::cg::Point locationInChart() const { return locationInChart_; }
  void setLocationInChart(plat::cg::Point location) { locationInChart_ = location; }

  // ---- State ----
  bool isActive() const { return isActive_; }
  // The records of the last gathering; none before the first.
  const std::shared_ptr<KRChartPointInfo::List>& trackballPointsInfo() const {
    return trackballPointInfos_;
  }
  const std::shared_ptr<KRChartPointInfo::List>& axisPointInfos() const { return axisPointInfos_; }
  plat::cg::Point linePoint1() const { return linePoint1_; }
  plat::cg::Point linePoint2() const { return linePoint2_; }
  bool isTransportedSeries() const { return isTransportedSeries_; }
  // The visible records of the last drawing, with the places it gave them.
  const KRChartPointInfo::List& actualPointInfos() const { return actualPointInfos_; }

  // ---- Showing ----
  void longPressWithGestureRecognizer(plat::ui::GestureRecognizer& recognizer);
  // Gathers at the location and redraws, whatever the chart's kind.
  void show(plat::cg::Point location);
  // Removes the custom label views and redraws (nothing); the records stay.
  void hide();
  void didOrientationChanged() override;
  // The layout pass after data points changed: an active trackball gathers
  // again at its location.
  void didUpdateDataPoints() override;
  // Whatever the key, the adornment layer redraws; nothing is gathered.
  void notifyObserverForKey(std::string_view key) override;
  void didChangeValueForKey(std::string_view key) override;
  void removeTrackballViewsFromSuperView();

  // ---- Delegate events and view hooks ----
  virtual void didTrackballLabelsGenerate(std::shared_ptr<KRChartPointInfo::List> infos);
  virtual void didAxisTrackballLabelsGenerate(std::shared_ptr<KRChartPointInfo::List> infos);
  // Views replacing a label; none here.
  virtual std::shared_ptr<plat::ui::View> viewForTrackballLabel(const KRChartPointInfo& info);
  virtual std::shared_ptr<plat::ui::View> viewForGroupedTrackballLabel(
      const KRChartPointInfo::List& infos);
  virtual std::shared_ptr<plat::ui::View> viewForAxisLabelWithPointInfo(
      const KRAxis& axis, const KRChartPointInfo& info);
  void customViewAddedForPointInfo(const std::shared_ptr<KRChartPointInfo>& info);

  // ---- Gathering ----
  void updateTrackballInLocation(plat::cg::Point location);
  std::shared_ptr<KRChartPointInfo> addChartPointInfoAtIndexSeriesXYSeriesLabelData(
      int index, const std::shared_ptr<KRSeries>& series, double x, double y,
      const std::optional<std::string>& label, const std::shared_ptr<KRChartDataPoint>& data);
  // The lines of one grouped label of a financial or range-column point (and
  // of the indicators bound to a financial series), appended to the records.
  void addFinancialTrackballPointInfoInXPositionSeriesDataPointXValueAtIndex(
      double xPosition, const std::shared_ptr<KRCartesianSeries>& series,
      const std::shared_ptr<KRChartDataPoint>& data, double xValue, int index);
  // Up to two records (high, low) of a range-area point.
  void addRangeAreaTrackballPointInfoInXPositionSeriesDataPointXValueAtIndex(
      double xPosition, const std::shared_ptr<KRCartesianSeries>& series,
      const std::shared_ptr<KRChartDataPoint>& data, double xValue, int index);
  // The snapped position along the x direction; NaN when no record is left.
  double findLeastXValueAndGenerateAxisPointsInfo();
  void validateLabelsPositionForAllSeries(double snapped);

  // ---- Label rectangles and arrangement ----
  void calculateIndividualLabelRects();
  static plat::cg::Rect calculateGroupAllLabelRect(const KRChartPointInfo::List& infos);
  // The grouped box, or the zero rectangle when it is not to be drawn (the
  // connector is then left as it was).
  plat::cg::Rect calculateGroupAllLabelRectWithArray(plat::cg::Point& connector,
                                                     const KRChartPointInfo::List& infos);
  void arrangeSmartLabelsInPointsInfo(const KRChartPointInfo::List& infos);

  // ---- Drawing ----
  void drawInContext(plat::cg::Context& context) override;
  virtual void drawTrackballLineFromPointToPoint(plat::cg::Point from, plat::cg::Point to);
  virtual void drawMarkerInRectPointInfo(const plat::cg::Rect& rect, const KRChartPointInfo& info);
  virtual void drawTrackballLabelLabelRect(const std::shared_ptr<KRChartPointInfo>& info,
                                           const plat::cg::Rect& rect);
  virtual void drawTrackballGroupedLabelsWithPointsInfoConnectorPointAndRect(
      const KRChartPointInfo::List& infos, plat::cg::Point connector, const plat::cg::Rect& box);
  virtual void drawTrackballAxisLabelWithAxisLocationPointAndPointInfo(
      const std::string& text, const KRAxis& axis, plat::cg::Point anchor,
      const std::shared_ptr<KRChartPointInfo>& info);
  void drawTrackballMarkers();
  void drawTrackballAxisLabels();
  void drawLabelWithXAndYLabelStyle(const std::string& text, double x, double y,
                                    const KRLabelStyle& style);
  plat::cg::Rect contentFrameWithPointInfo(const KRChartPointInfo& info) const;
  // The background of a custom label, called from its host view's drawing.
  void drawRectWithPointInfo(const plat::cg::Rect& dirty, const KRChartPointInfo& info);

  // ---- Label boxes (also drawn by the tooltip and the range navigator) ----
  // A rounded box with a triangular nose from the edge on the side of
  // `position` toward the connector, into the current graphics context.
  static void drawLabelBackgroundConnectorPoint(const plat::cg::Rect& box,
                                                plat::cg::Point connector,
                                                const plat::cg::ColorRef& fill,
                                                const plat::cg::ColorRef& border, float borderWidth,
                                                std::int64_t position, float noseLength,
                                                float cornerRadius);
  // Where the nose meets the box edge (start, end) for a position.
  static std::pair<plat::cg::Point, plat::cg::Point> labelNoseBase(const plat::cg::Rect& box,
                                                                   plat::cg::Point connector,
                                                                   std::int64_t position,
                                                                   float noseLength,
                                                                   float cornerRadius);

  // The visibility test of a point against the plot (the right and bottom
  // edges count as inside).
  static bool plotShows(const plat::cg::Rect& plot, plat::cg::Point point);

  bool gestureRecognizerShouldBegin(plat::ui::GestureRecognizer&) { return true; }
  bool gestureRecognizerShouldReceiveTouch(plat::ui::GestureRecognizer&, plat::ui::Touch&) {
    return true;
  }

 private:
  // The point a grouped label describes.
  struct GroupedPoint {
    std::shared_ptr<KRCartesianSeries> series;
    std::shared_ptr<KRChartDataPoint> data;
    std::shared_ptr<KRChartSegment> segment;
    double xValue = 0;
    int index = 0;
  };
  std::shared_ptr<KRChartPointInfo> appendGroupedRecord(const GroupedPoint& point, double x,
                                                        double y, std::string text);
  void addIndicatorTrackballLines(const GroupedPoint& point, double xPosition);
  // Clears the group lists of the last records, which hold those records.
  void forgetGroups();
  void wireObservers();
  // The text of a value through the label style's formatter (its plain text
  // without one).
  std::string formattedValue(const plat::ns::Value& value) const;
  void gatherPointOfSeries(const std::shared_ptr<KRCartesianSeries>& series,
                           const std::shared_ptr<KRChartDataPoint>& point, const KRAxis& xAxis);
  void addCustomViews();
  // The label colours of a style: fill (or `fallback`), border; both none when
  // the style has neither, else a missing one is the clear colour.
  std::pair<plat::cg::ColorRef, plat::cg::ColorRef> labelColors(
      const KRLabelStyle& style, const plat::cg::ColorRef& fallback) const;
  // Places the host view of a custom label and hands it the nose settings.
  void placeHost(KRChartPointInfo& info, const plat::cg::Rect& frame, plat::cg::Point connector,
                 std::int64_t position, const plat::cg::ColorRef& fill);

  std::shared_ptr<KRChartTrackballLineStyle> lineStyle_;
  std::shared_ptr<KRChartTrackballMarkerStyle> markerStyle_;
  std::shared_ptr<KRChartTrackballLabelStyle> labelStyle_;
  KRChartTrackballLabelDisplayMode labelDisplayMode_ = KRChartTrackballLabelDisplayMode::EachPoint;
  plat::cg::Point locationInChart_;
  bool isActive_ = false;
  bool wired_ = false;

  plat::cg::Point linePoint1_;
  plat::cg::Point linePoint2_;
  bool isAnySideBySideSeries_ = false;
  bool isAnyContinuesSeries_ = false;
  bool isTransportedSeries_ = false;
  double noseLength_ = kLabelNoseLength;
  std::shared_ptr<KRChartPointInfo::List> trackballPointInfos_;
  std::shared_ptr<KRChartPointInfo::List> axisPointInfos_;
  KRChartPointInfo::List actualPointInfos_;
  std::vector<KRChartPointInfo::List> financialTrackballPointInfos_;
  // The group lists of the last gathering.
  std::vector<std::shared_ptr<KRChartPointInfo::List>> groupLists_;
  plat::cg::ColorRef actualBackgroundColor_;

  std::shared_ptr<KRBehaviorGestureBridge<KRChartTrackballBehavior>> bridge_;
  std::shared_ptr<plat::ui::LongPressGestureRecognizer> longPress_;
};

}  // namespace kr
