// Segments that are dropped while they animate (a reload, a series removed from the data source,
// a hide and show) take their animation layers with them: the picture after the change equals a
// fresh render of the new state, and the layer tree does not grow with repeated reloads.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRChart.h"
#include "engine/series/KRColumnSeries.h"
#include "engine/series/KRLineSeries.h"
#include "platform/animation/Layer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/engine/series/SeriesTestSupport.h"
#include "tests/support/PixelProbes.h"

namespace kr {
namespace {

using plat::cg::Rect;

constexpr double kDropChartWidth = 200;
constexpr double kDropChartHeight = 150;

std::size_t treeLayerCount(const plat::ca::Layer& layer) {
  std::size_t count = 1;
  for (const auto& sublayer : layer.sublayers())
    if (sublayer) count += treeLayerCount(*sublayer);
  return count;
}

std::vector<std::shared_ptr<KRChartDataPoint>> points(const std::vector<double>& ys) {
  std::vector<std::shared_ptr<KRChartDataPoint>> list;
  for (std::size_t i = 0; i < ys.size(); ++i)
    list.push_back(testing::point(static_cast<double>(i), ys[i]));
  return list;
}

// One chart in its own window, fed by a data source the test edits.
struct ChartFixture {
  std::shared_ptr<plat::ui::Window> window =
      std::make_shared<plat::ui::Window>(Rect(0, 0, kDropChartWidth, kDropChartHeight));
  std::shared_ptr<KRChart> chart = KRChart::make(Rect(0, 0, kDropChartWidth, kDropChartHeight));
  std::shared_ptr<testing::FakeDataSource> source = std::make_shared<testing::FakeDataSource>();

  ChartFixture() {
    chart->setPrimaryAxis(KRNumericalAxis::make());
    chart->setSecondaryAxis(KRNumericalAxis::make());
    window->addSubview(chart);
  }
  void add(const std::shared_ptr<KRSeries>& series, const std::vector<double>& ys) {
    series->setColor(plat::cg::Color::rgba(0.8, 0.1, 0.1));
    source->seriesList.push_back(series);
    source->points.push_back(points(ys));
  }
};

template <class S>
std::shared_ptr<KRSeries> animated() {
  auto series = std::make_shared<S>();
  series->setEnableAnimation(true);
  series->setAnimationDuration(1);
  return series;
}

template <class S>
std::shared_ptr<KRSeries> still() {
  return std::make_shared<S>();
}

class KRSeriesAnimationDropTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::ui::Screen::main().setScale(1); }
  void TearDown() override { plat::ui::Screen::main().reset(); }

  // The picture of a fresh chart showing the series (made without animation) with the values.
  std::shared_ptr<plat::cg::Image> freshPicture(
      const std::vector<std::pair<std::function<std::shared_ptr<KRSeries>()>, std::vector<double>>>&
          content) {
    ChartFixture fresh;
    for (const auto& [make, ys] : content)
      fresh.add(make(), ys);
    fresh.chart->setDataSource(fresh.source);
    loop->runUntilIdle();
    return fresh.window->snapshot();
  }

  void expectSamePicture(ChartFixture& changed, const plat::cg::Image& fresh,
                         const std::string& name) {
    // Well past every animation's end.
    loop->advance(3);
    loop->runUntilIdle();
    auto picture = changed.window->snapshot();
    ASSERT_TRUE(picture);
    picture->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/animation_drop_" + name + ".png");
    // The fresh chart's snapshot draws its stale layers straight in: an edge on a clip of the
    // plot is cut once there and twice when composited, a few levels apart. A layer left behind
    // differs by its colour.
    EXPECT_EQ(test_support::differingPixels(*picture, fresh, 24), 0) << name;
  }

  plat::ns::ScopedVirtualRunLoop loop;
};

// A reload halfway through the entry animation, with values of another scale: the old segments'
// layers (a second line at the old scale, columns grown too tall) must not stay behind.
TEST_F(KRSeriesAnimationDropTest, ReloadMidAnimationShowsOnlyTheNewValues) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<KRSeries>()> animatedSeries;
    std::function<std::shared_ptr<KRSeries>()> stillSeries;
  };
  const Case cases[] = {
      {"line", animated<KRLineSeries>, still<KRLineSeries>},
      {"column", animated<KRColumnSeries>, still<KRColumnSeries>},
  };
  const std::vector<double> before = {10, 80, 30, 60};
  const std::vector<double> after = {1, 4, 2, 3};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChartFixture fixture;
    fixture.add(c.animatedSeries(), before);
    fixture.chart->setDataSource(fixture.source);
    loop->runUntilIdle();
    loop->advance(0.5);
    ASSERT_TRUE(fixture.window->snapshot());
    fixture.source->points[0] = points(after);
    fixture.chart->reloadData();
    loop->runUntilIdle();
    loop->advance(0.4);
    ASSERT_TRUE(fixture.window->snapshot());
    expectSamePicture(fixture, *freshPicture({{c.stillSeries, after}}),
                      std::string(c.name) + "_reload");
  }
}

// A series the data source no longer lists leaves with its layers; when it comes back, it shows
// only what it draws then.
TEST_F(KRSeriesAnimationDropTest, SeriesRemovedAndRestoredMidAnimation) {
  ChartFixture fixture;
  auto line = animated<KRLineSeries>();
  fixture.add(line, {10, 80, 30, 60});
  fixture.chart->setDataSource(fixture.source);
  loop->runUntilIdle();
  loop->advance(0.5);
  ASSERT_TRUE(fixture.window->snapshot());

  const auto kept = fixture.source->seriesList;
  fixture.source->seriesList.clear();
  fixture.chart->reloadData();
  loop->runUntilIdle();
  fixture.source->seriesList = kept;
  fixture.source->points[0] = points({1, 4, 2, 3});
  fixture.chart->reloadData();
  loop->runUntilIdle();
  loop->advance(0.3);
  expectSamePicture(fixture, *freshPicture({{still<KRLineSeries>, {1, 4, 2, 3}}}), "restored");
}

// Hiding and showing a series while it animates, then editing its values, leaves one picture of
// the series.
TEST_F(KRSeriesAnimationDropTest, HideAndShowMidAnimation) {
  ChartFixture fixture;
  auto line = animated<KRLineSeries>();
  fixture.add(line, {10, 80, 30, 60});
  fixture.chart->setDataSource(fixture.source);
  loop->runUntilIdle();
  loop->advance(0.5);
  ASSERT_TRUE(fixture.window->snapshot());
  line->setVisible(false);
  loop->runUntilIdle();
  line->setVisible(true);
  loop->runUntilIdle();
  fixture.source->points[0] = points({1, 4, 2, 3});
  fixture.chart->reloadData();
  loop->runUntilIdle();
  expectSamePicture(fixture, *freshPicture({{still<KRLineSeries>, {1, 4, 2, 3}}}), "hide_show");
}

TEST_F(KRSeriesAnimationDropTest, LayerCountStaysFlatOverRepeatedReloads) {
  ChartFixture fixture;
  fixture.add(animated<KRLineSeries>(), {10, 80, 30, 60, 20, 70, 40, 50, 90, 5, 15, 25});
  fixture.add(animated<KRColumnSeries>(), {3, 6, 2, 8, 4, 7, 1, 9, 5, 6, 2, 3});
  fixture.chart->setDataSource(fixture.source);
  loop->runUntilIdle();
  loop->advance(0.2);
  const std::size_t first = treeLayerCount(*fixture.window->layer());
  for (int i = 0; i < 100; ++i) {
    fixture.chart->reloadData();
    loop->runUntilIdle();
    loop->advance(0.1);
  }
  EXPECT_EQ(treeLayerCount(*fixture.window->layer()), first);
  loop->advance(3);
  loop->runUntilIdle();
  fixture.chart->reloadData();
  loop->runUntilIdle();
  EXPECT_LE(treeLayerCount(*fixture.window->layer()), first);
}

}  // namespace
}  // namespace kr
