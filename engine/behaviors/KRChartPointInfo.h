#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/KRChartKeyNotification.h"
#include "engine/core/KRDoubleRange.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace plat::ui {
class View;
}  // namespace plat::ui

namespace kr {

class KRChartDataPoint;
class KRChartSegment;
class KRChartTrackballLabelStyle;
class KRChartTrackballMarkerStyle;
class KRChartTrackballView;
class KRSeries;

// One trackball record: a labelled point, a line of a grouped (financial,
// range-column or indicator) label, or an axis label. The trackball hands its
// records to the chart's delegate before drawing them, so the label, colour,
// place and visibility can be changed there.
class KRChartPointInfo : public KRChartKeyNotification {
 public:
  static constexpr std::string_view kVisibleKey = "KRChartPointInfo.visible";
  static constexpr std::string_view kXKey = "KRChartPointInfo.x";
  static constexpr std::string_view kYKey = "KRChartPointInfo.y";
  static constexpr std::string_view kColorKey = "KRChartPointInfo.color";
  static constexpr std::string_view kLabelKey = "KRChartPointInfo.label";

  using List = std::vector<std::shared_ptr<KRChartPointInfo>>;

  // Visible, not grouped, with a label style of its own.
  KRChartPointInfo();
  ~KRChartPointInfo() override;
  std::string className() const override { return "KRChartPointInfo"; }
  // A record sharing every object with this one; the grouped list is not copied.
  std::shared_ptr<KRChartKeyNotification> copy() const override { return copyInfo(); }
  std::shared_ptr<KRChartPointInfo> copyInfo() const;

  // Reported setters: visible, x, y, color (identity), label.
  bool isVisible() const { return visible_; }
  void setVisible(bool visible);
  double x() const { return x_; }
  void setX(double x);
  double y() const { return y_; }
  void setY(double y);
  plat::cg::Point point() const { return {x_, y_}; }
  const plat::cg::ColorRef& color() const { return color_; }
  void setColor(plat::cg::ColorRef color);
  const std::optional<std::string>& label() const { return label_; }
  void setLabel(std::optional<std::string> label);

  // Plain stores.
  bool isFinancialSeries() const { return isFinancialSeries_; }
  void setIsFinancialSeries(bool value) { isFinancialSeries_ = value; }
  int index() const { return index_; }
  void setIndex(int index) { index_ = index; }
  int groupedIndex() const { return groupedIndex_; }
  void setGroupedIndex(int index) { groupedIndex_ = index; }
  const std::shared_ptr<KRChartTrackballLabelStyle>& labelStyle() const { return labelStyle_; }
  void setLabelStyle(std::shared_ptr<KRChartTrackballLabelStyle> style);
  const std::shared_ptr<KRChartTrackballMarkerStyle>& markerStyle() const { return markerStyle_; }
  void setMarkerStyle(std::shared_ptr<KRChartTrackballMarkerStyle> style);
  const std::shared_ptr<KRSeries>& series() const { return series_; }
  void setSeries(std::shared_ptr<KRSeries> series) { series_ = std::move(series); }
  const std::shared_ptr<KRChartDataPoint>& data() const { return data_; }
  void setData(std::shared_ptr<KRChartDataPoint> data) { data_ = std::move(data); }
  double xValue() const { return xValue_; }
  void setXValue(double value) { xValue_ = value; }
  const std::optional<KRDoubleRange>& sbsInfo() const { return sbsInfo_; }
  void setSbsInfo(std::optional<KRDoubleRange> info) { sbsInfo_ = info; }
  const std::shared_ptr<KRChartSegment>& segment() const { return segment_; }
  void setSegment(std::shared_ptr<KRChartSegment> segment) { segment_ = std::move(segment); }
  double sbsEnd() const { return sbsEnd_; }
  void setSbsEnd(double value) { sbsEnd_ = value; }
  const std::shared_ptr<KRChartTrackballView>& view() const { return view_; }
  void setView(std::shared_ptr<KRChartTrackballView> view);
  // The records of the point's grouped label, shared by the group's records
  // until the trackball gathers again (the list holds them, so it is let go
  // then).
  const std::shared_ptr<List>& groupedInfo() const { return groupedInfo_; }
  void setGroupedInfo(std::shared_ptr<List> info) { groupedInfo_ = std::move(info); }
  const std::shared_ptr<plat::ui::View>& customView() const { return customView_; }
  void setCustomView(std::shared_ptr<plat::ui::View> view);
  const plat::cg::Rect& labelBackgroundRect() const { return labelBackgroundRect_; }
  void setLabelBackgroundRect(const plat::cg::Rect& rect) { labelBackgroundRect_ = rect; }
  const plat::cg::Rect& labelGroupBackgroundRect() const { return labelGroupBackgroundRect_; }
  void setLabelGroupBackgroundRect(const plat::cg::Rect& rect) { labelGroupBackgroundRect_ = rect; }

  // The label rectangle the arrangement works on: the group's for a grouped
  // record, else its own.
  const plat::cg::Rect& arrangedRect() const {
    return isFinancialSeries_ ? labelGroupBackgroundRect_ : labelBackgroundRect_;
  }
  void setArrangedRect(const plat::cg::Rect& rect) {
    (isFinancialSeries_ ? labelGroupBackgroundRect_ : labelBackgroundRect_) = rect;
  }

 private:
  bool visible_ = true;
  bool isFinancialSeries_ = false;
  int index_ = 0;
  int groupedIndex_ = 0;
  std::shared_ptr<KRChartTrackballLabelStyle> labelStyle_;
  std::shared_ptr<KRChartTrackballMarkerStyle> markerStyle_;
  std::shared_ptr<KRSeries> series_;
  double x_ = 0;
  double y_ = 0;
  plat::cg::ColorRef color_;
  std::shared_ptr<KRChartDataPoint> data_;
  std::optional<std::string> label_;
  double xValue_ = 0;
  std::optional<KRDoubleRange> sbsInfo_;
  std::shared_ptr<KRChartSegment> segment_;
  double sbsEnd_ = 0;
  std::shared_ptr<KRChartTrackballView> view_;
  std::shared_ptr<List> groupedInfo_;
  std::shared_ptr<plat::ui::View> customView_;
  plat::cg::Rect labelBackgroundRect_;
  plat::cg::Rect labelGroupBackgroundRect_;
};

}  // namespace kr
