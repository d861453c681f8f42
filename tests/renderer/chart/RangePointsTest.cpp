// Range points of a shown model chart (range area, range column): the engine holds each point's
// high and low as the items give them, so its labels, tooltips and trackball name them right.
// High and low swapped draw the same band, so the checks read what the engine holds and where
// it puts the high value's label.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "binding/generated/ChartProxies.h"
#include "binding/generated/SeriesProxies.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/series/KRRangeSeries.h"
#include "model/chart/ChartDataMarker.h"
#include "model/chart/ChartDataPoint.h"
#include "model/control/KrChart.h"
#include "model/series/MultiValueSeries.h"
#include "platform/forms/Binding.h"
#include "platform/forms/Collections.h"
#include "platform/forms/Label.h"
#include "platform/forms/Services.h"
#include "platform/graphics/Image.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "renderer/chart/KrChartRenderer.h"
#include "renderer/core/ChartContext.h"
#include "tests/renderer/chart/ShownChartSupport.h"

namespace Kestrune::KrChart::XForms::iOS {
namespace range_points_test {

using test::EngineOf;

enum class RangeKind { Column, Area };

std::string KindName(const ::testing::TestParamInfo<RangeKind>& info) {
  return info.param == RangeKind::Column ? "RangeColumn" : "RangeArea";
}

// Two points far apart from their middle: x 0 with high 9 and low 2, x 1 with high 7 and low 4.
std::shared_ptr<test::PointItems> Ranges() {
  auto items = std::make_shared<test::PointItems>();
  items->Add(std::make_shared<ChartDataPoint>(xf::Object::From(0.0), 9.0, 2.0));
  items->Add(std::make_shared<ChartDataPoint>(xf::Object::From(1.0), 7.0, 4.0));
  return items;
}

class RangePoints : public test::ShownLineChart, public ::testing::WithParamInterface<RangeKind> {
 protected:
  RangePoints() {
    chart->Series()->Clear();
    if (GetParam() == RangeKind::Column)
      range = std::make_shared<RangeColumnSeries>();
    else
      range = std::make_shared<RangeAreaSeries>();
    range->SetItemsSource(ranges);
    // Labels from a template, so that the engine hands each label over as a view it places.
    auto marker = std::make_shared<ChartDataMarker>();
    marker->SetShowLabel(true);
    marker->SetLabelTemplate(std::make_shared<xf::DataTemplate>([] {
      auto label = std::make_shared<xf::Label>();
      label->SetBinding(xf::Label::TextProperty, xf::Binding("High"));
      return label;
    }));
    range->SetDataMarker(marker);
    chart->Series()->Add(range);
  }

  std::shared_ptr<proxy::KRSeries> Peer() const {
    return renderer->Context()->PeerAs<proxy::KRSeries>(range.get());
  }
  std::shared_ptr<kr::KRRangeSeries> Engine() const {
    auto peer = Peer();
    return peer ? EngineOf<kr::KRRangeSeries>(*peer) : nullptr;
  }
  void Snapshot() {
    auto image = window->snapshot();
    const auto dir = std::filesystem::path(KR_TEST_OUTPUT_DIR) / "renderer";
    std::filesystem::create_directories(dir);
    if (image)
      image->writePng((dir / ("range_points_" + KindName({GetParam(), 0}) + ".png")).string());
  }

  std::shared_ptr<RangeSeries> range;
  std::shared_ptr<test::PointItems> ranges = Ranges();
};

// catches: high and low swapped on the first load (and for a point added later).
TEST_P(RangePoints, TheEngineHoldsHighAndLowAsTheItemsGiveThem) {
  Show();
  Snapshot();
  auto engine = Engine();
  ASSERT_TRUE(engine);
  ASSERT_EQ(engine->dataPoints().size(), 2u);
  const double highs[] = {9, 7}, lows[] = {2, 4};
  for (std::size_t i = 0; i < 2; ++i) {
    const auto& point = engine->dataPoints()[i];
    EXPECT_EQ(point->high().doubleValue(), highs[i]) << i;
    EXPECT_EQ(point->low().doubleValue(), lows[i]) << i;
  }
  // The tooltip (and the trackball) name them so.
  EXPECT_EQ(engine->tooltipLabelAtDataPointLabelFormatter(*engine->dataPoints()[0], nullptr),
            std::optional<std::string>("High : 9\rLow : 2"));

  // A point added while shown reaches the engine the same way.
  ranges->Add(std::make_shared<ChartDataPoint>(xf::Object::From(2.0), 8.0, 3.0));
  loop->runUntilIdle();
  ASSERT_EQ(engine->dataPoints().size(), 3u);
  EXPECT_EQ(engine->dataPoints()[2]->high().doubleValue(), 8);
  EXPECT_EQ(engine->dataPoints()[2]->low().doubleValue(), 3);
}

// catches: high and low swapped on the first load, which puts the high value's label at the low
// end of the band.
TEST_P(RangePoints, TheHighLabelSitsAtTheTopOfTheBand) {
  Show();
  auto engine = Engine();
  ASSERT_TRUE(engine);
  // The engine's high mark is the upper end.
  double highX = 0, highY = 0, lowX = 0, lowY = 0;
  engine->positionsAtIndexWithXAndHigh(0, highX, highY);
  engine->positionsAtIndexWithXAndLow(0, lowX, lowY);
  EXPECT_LT(highY, lowY);

  // The engine asks for a point's high label first, then its low label, and places each view.
  auto markers =
      std::any_cast<std::shared_ptr<plat::ui::View>>(Peer()->ValueForKey("markerRenderingView"));
  ASSERT_TRUE(markers);
  ASSERT_EQ(markers->subviews().size(), 4u);
  for (std::size_t point = 0; point < 2; ++point) {
    const plat::cg::Rect high = markers->subviews()[2 * point]->frame();
    const plat::cg::Rect low = markers->subviews()[2 * point + 1]->frame();
    // The whole high label lies above the low label's middle: nearer the top of the plot.
    EXPECT_LT(high.origin.y + high.size.height, low.origin.y + low.size.height / 2) << point;
  }
  // The first high label lies above the mark of the low value.
  EXPECT_LT(markers->subviews()[0]->frame().origin.y, lowY);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RangePoints, ::testing::Values(RangeKind::Column, RangeKind::Area),
                         KindName);

}  // namespace range_points_test
}  // namespace Kestrune::KrChart::XForms::iOS
