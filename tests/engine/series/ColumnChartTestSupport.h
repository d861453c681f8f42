#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/axes/KRCategoryAxis.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRChart.h"
#include "engine/series/KRColumnSeriesBase.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Window.h"
#include "tests/engine/series/SeriesTestSupport.h"

namespace kr::testing {

// A chart in a 320 x 240 window under the virtual clock, with a numerical (or
// category) x axis and a numerical y axis, and one series of kind S per list
// of y values (x = 1, 2, 3, ..., or "A", "B", ... on a category axis; NaN
// stands for the null object).
template <class S>
struct RectangleChart {
  plat::ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<plat::ui::Window> window =
      std::make_shared<plat::ui::Window>(plat::cg::Rect(0, 0, 320, 240));
  std::shared_ptr<KRChart> chart = KRChart::make({0, 0, 320, 240});
  std::shared_ptr<FakeDataSource> source = std::make_shared<FakeDataSource>();
  std::shared_ptr<KRAxis> x;
  std::shared_ptr<KRNumericalAxis> y = KRNumericalAxis::make();
  std::vector<std::shared_ptr<S>> series;

  explicit RectangleChart(const std::vector<std::vector<double>>& ys, bool categoryX = false,
                          bool load = true) {
    std::vector<std::vector<std::shared_ptr<KRChartDataPoint>>> lists;
    for (const auto& list : ys) {
      std::vector<std::shared_ptr<KRChartDataPoint>> points;
      for (std::size_t i = 0; i < list.size(); ++i) {
        points.push_back(point(xValueAt(i, categoryX), std::isnan(list[i])
                                                           ? plat::ns::Value::null()
                                                           : plat::ns::Value::number(list[i])));
      }
      lists.push_back(std::move(points));
    }
    setUp(std::move(lists), categoryX, load);
  }

  // One series of kind S per list of points (a kind with several values per
  // point: range, financial).
  RectangleChart(std::in_place_t, std::vector<std::vector<std::shared_ptr<KRChartDataPoint>>> lists,
                 bool categoryX = false, bool load = true) {
    setUp(std::move(lists), categoryX, load);
  }

  // x of point i: 1, 2, 3, ...; or "A", "B", ... on a category axis.
  static plat::ns::Value xValueAt(std::size_t i, bool categoryX) {
    return categoryX ? plat::ns::Value::string(std::string(1, static_cast<char>('A' + i)))
                     : plat::ns::Value::number(static_cast<double>(i + 1));
  }

  void setUp(std::vector<std::vector<std::shared_ptr<KRChartDataPoint>>> lists, bool categoryX,
             bool load) {
    if (categoryX) {
      x = KRCategoryAxis::make();
    } else {
      x = KRNumericalAxis::make();
    }
    chart->setBackgroundColor(plat::cg::Color::whiteColor());
    chart->setPrimaryAxis(x);
    chart->setSecondaryAxis(y);
    for (auto& points : lists) {
      auto s = std::make_shared<S>();
      series.push_back(s);
      source->seriesList.push_back(s);
      source->points.push_back(std::move(points));
    }
    window->addSubview(chart);
    window->makeKeyAndVisible();
    if (load) chart->setDataSource(source);
  }

  // Lays out and draws; writes the picture when named.
  std::shared_ptr<plat::cg::Image> render(const std::string& name = {}) {
    auto image = window->snapshot();
    if (image && !name.empty()) {
      image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/" + name + ".png");
    }
    return image;
  }

  template <class Segment>
  std::shared_ptr<Segment> segment(std::size_t s, std::size_t i) const {
    const auto& list = series.at(s)->segments();
    return i < list.size() ? std::dynamic_pointer_cast<Segment>(list[i]) : nullptr;
  }
};

}  // namespace kr::testing
