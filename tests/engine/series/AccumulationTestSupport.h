#pragma once

// An accumulation chart in a window for the pie, doughnut, pyramid and funnel
// tests: one series of a kind loaded from plain values, laid out and drawn
// under the virtual clock, whose label-pass drawing calls are recorded.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/chart/KRChart.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/series/KRSeries.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Window.h"
#include "tests/engine/series/SeriesTestSupport.h"

namespace kr::testing {

// A series kind whose markers, label texts and straight connectors are
// recorded as the label pass draws them, and whose change keys are kept.
template <class S>
class RecordingSeries : public S {
 public:
  struct Label {
    std::string text;
    plat::cg::Point origin;
  };
  std::vector<Label> labels;
  std::vector<plat::cg::Point> markers;
  std::vector<std::pair<plat::cg::Point, plat::cg::Point>> connectors;
  std::vector<std::string> keys;

  void clearRecords() {
    labels.clear();
    markers.clear();
    connectors.clear();
  }
  void drawLabelInContextWithCenterXAndCenterYForIndex(const std::string& text,
                                                       plat::cg::Context& context, double x,
                                                       double y, std::int64_t index) override {
    labels.push_back({text, {x, y}});
    S::drawLabelInContextWithCenterXAndCenterYForIndex(text, context, x, y, index);
  }
  void drawMarkerInContextWithCenterXAndCenterYForIndex(plat::cg::Context& context, double x,
                                                        double y, std::int64_t index) override {
    markers.emplace_back(x, y);
    S::drawMarkerInContextWithCenterXAndCenterYForIndex(context, x, y, index);
  }
  void drawConnectorLineInContextWithX1Y1X2Y2LineColorForIndex(plat::cg::Context& context,
                                                               double x1, double y1, double x2,
                                                               double y2,
                                                               const plat::cg::ColorRef& color,
                                                               std::int64_t index) override {
    connectors.push_back({{x1, y1}, {x2, y2}});
    S::drawConnectorLineInContextWithX1Y1X2Y2LineColorForIndex(context, x1, y1, x2, y2, color,
                                                               index);
  }
  void notifyObserverForKey(std::string_view key) override {
    keys.emplace_back(key);
    S::notifyObserverForKey(key);
  }
};

// Points ("P0", y0), ("P1", y1), ...; NaN stands for the null object.
inline std::vector<std::shared_ptr<KRChartDataPoint>> accumulationPoints(
    const std::vector<double>& ys) {
  std::vector<std::shared_ptr<KRChartDataPoint>> list;
  for (std::size_t i = 0; i < ys.size(); ++i) {
    list.push_back(
        point(plat::ns::Value::string("P" + std::to_string(i)),
              std::isnan(ys[i]) ? plat::ns::Value::null() : plat::ns::Value::number(ys[i])));
  }
  return list;
}

class AccumulationChartTest : public ::testing::Test {
 protected:
  static constexpr double kWidth = 400;
  static constexpr double kHeight = 300;

  AccumulationChartTest() {
    chart->setBackgroundColor(plat::cg::Color::whiteColor());
    window->addSubview(chart);
    window->makeKeyAndVisible();
  }

  // Loads a recording series of the kind with the values, configured before
  // it loads, and runs the layout and drawing.
  template <class S>
  std::shared_ptr<RecordingSeries<S>> load(const std::vector<double>& ys,
                                           const std::function<void(S&)>& configure = {}) {
    auto series = std::make_shared<RecordingSeries<S>>();
    if (configure) configure(*series);
    source->seriesList.push_back(series);
    source->points.push_back(accumulationPoints(ys));
    chart->setDataSource(source);
    chart->reloadData();
    settle();
    return series;
  }

  // Runs what is due: layout, display, animations at their current time.
  void settle() { loop.loop().runUntilIdle(); }
  // Draws the series' markers and labels again.
  void redrawLabels(KRSeries& series) {
    series.markerRenderingSurface()->setNeedsDisplay();
    settle();
  }
  std::shared_ptr<plat::cg::Image> snapshot() { return window->snapshot(); }

  plat::ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<plat::ui::Window> window =
      std::make_shared<plat::ui::Window>(plat::cg::Rect(0, 0, kWidth, kHeight));
  std::shared_ptr<KRChart> chart = KRChart::make(plat::cg::Rect(0, 0, kWidth, kHeight));
  std::shared_ptr<FakeDataSource> source = std::make_shared<FakeDataSource>();
};

}  // namespace kr::testing
