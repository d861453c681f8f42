#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/chart/KRChart.h"
#include "engine/chart/KRLegendItem.h"
#include "engine/chart/KRLegendView.h"
#include "engine/core/KRChartLegend.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/engine/core/ChartTestSupport.h"

namespace kr::testing {

// A cartesian test series with a legend text, a colour and an icon.
inline std::shared_ptr<TestSeries> makeLegendSeries(
    const std::string& label, plat::cg::ColorRef color,
    KRLegendIconType icon = KRLegendIconType::Circle) {
  auto series = TestSeries::make(label);
  series->setLabel(label);
  series->setColor(std::move(color));
  series->setLegendIcon(icon);
  return series;
}

inline std::string legendOutputPath(const std::string& name) {
  return std::string(KR_TEST_OUTPUT_DIR) + "/" + name;
}

// A 300 x 450 chart with a legend view, in a white window, under a virtual
// clock. Series come from a data source, so the chart builds its legend items
// itself; measuring tests set the items and clip rectangles directly instead.
class LegendChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ui::Screen::main().reset();
    window = std::make_shared<plat::ui::Window>(plat::cg::Rect(0, 0, 300, 450));
    window->setBackgroundColor(plat::cg::Color::whiteColor());
    chart = KRChart::make(plat::cg::Rect(0, 0, 300, 450));
    legendView = KRLegendView::make();
    chart->setLegendView(legendView);
  }

  KRChartLegend& legend() { return *chart->legend(); }

  // Puts the chart in the window with these series (two points each) and lays
  // everything out.
  void showSeries(const std::vector<std::shared_ptr<KRSeries>>& series) {
    source->series = series;
    for (std::size_t i = 0; i < series.size(); ++i)
      source->setPoints(static_cast<std::int64_t>(i), {{0, 1}, {1, 2}});
    if (chart->dataSource() == source) {
      chart->reloadData();
    } else {
      chart->setDataSource(source);
    }
    if (!chart->superview()) window->addSubview(chart);
    settle();
  }

  void settle() { ASSERT_TRUE(loop->runUntilIdle()); }

  // Legend items set directly (for measuring without a layout pass).
  void setItems(const std::vector<std::pair<std::shared_ptr<KRSeries>, std::string>>& items) {
    std::vector<std::shared_ptr<KRLegendItem>> list;
    for (const auto& [series, label] : items)
      list.push_back(std::make_shared<KRLegendItem>(series, label));
    chart->setLegendItems(std::move(list));
  }

  std::shared_ptr<plat::cg::Image> snapshot(const std::string& name) {
    auto image = window->snapshot();
    if (image) image->writePng(legendOutputPath(name));
    return image;
  }

  plat::ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<plat::ui::Window> window;
  std::shared_ptr<KRChart> chart;
  std::shared_ptr<KRLegendView> legendView;
  std::shared_ptr<TestDataSource> source = std::make_shared<TestDataSource>();
};

}  // namespace kr::testing
