// The indicator gallery: each of the ten indicators over one candle series, the
// averages and bands on the price axis, the oscillators on a y axis of their
// own on the opposite side, rendered into one contact sheet
// (build/test-output/indicator_gallery.png). Each chart is probed: the
// indicator's main line shows inside the plot area and nowhere outside it, and
// passes where the indicator maps its values.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRChart.h"
#include "engine/indicators/KRADIndicator.h"
#include "engine/indicators/KRATRIndicator.h"
#include "engine/indicators/KRBBIndicator.h"
#include "engine/indicators/KRMACDIndicator.h"
#include "engine/indicators/KRMomentumIndicator.h"
#include "engine/indicators/KRMovingAverageIndicators.h"
#include "engine/indicators/KRRSIIndicator.h"
#include "engine/indicators/KRStochasticIndicator.h"
#include "engine/series/KROHLCSeries.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Window.h"
#include "tests/engine/indicators/IndicatorTestSupport.h"
#include "tests/engine/series/SeriesGallerySupport.h"

namespace kr {
namespace {

using plat::cg::Color;
using plat::cg::Point;
using plat::cg::Rect;
using plat::ns::Value;
using testing::GalleryRgb;
using testing::GallerySheet;

// Window, chart and sheet cell share this size, so each snapshot fills its cell.
constexpr double kIndicatorGalleryWidth = 420;
constexpr double kIndicatorGalleryHeight = 300;
// Has to stay well above the longest period used below, 26 for the MACD, so that every indicator
// still yields the four or more points the test asks for.
constexpr int kIndicatorGalleryPoints = 60;
// The main line of every indicator, and the rising and falling candles under it.
constexpr GalleryRgb kIndicatorGalleryLine = {20, 60, 220};
// The probes find things by colour alone, so the rising candles need a colour clearly apart from
// the indicator line.
constexpr GalleryRgb kIndicatorGalleryBull = {110, 170, 100};
constexpr GalleryRgb kIndicatorGalleryBear = {210, 100, 90};

plat::cg::ColorRef indicatorGalleryColor(GalleryRgb c) {
  return Color::rgba(c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

// A swinging price walk: open at the previous close, high and low around both.
std::vector<std::shared_ptr<KRChartDataPoint>> indicatorGalleryPrices() {
  std::vector<std::shared_ptr<KRChartDataPoint>> points;
  double previous = 100;
  for (int i = 0; i < kIndicatorGalleryPoints; ++i) {
    // Two sines of different period make the price rise and fall unevenly, always between 89 and
    // 111. There is no randomness, so each run draws the same picture.
    const double close = 100 + 8 * std::sin(i / 6.0) + 3 * std::sin(i / 2.3);
    // Starting from the larger of open and close keeps the high above the body, and the low
    // mirrors this. At i = 0 both are 100, which gives 101.5 and 98.5.
    const double high = std::max(previous, close) + 1.5 + (i % 3) * 0.5;
    const double low = std::min(previous, close) - 1.5 - (i % 4) * 0.4;
    points.push_back(testing::pricePoint(Value::number(i), previous, high, low, close,
                                         1000 + 500 * std::sin(i / 3.0)));
    previous = close;
  }
  return points;
}

// One entry of the sheet. It holds a factory and not an indicator, so each chart gets an object of
// its own. Set ownAxis where the values do not share the scale of the prices.
struct IndicatorGalleryKind {
  const char* name;
  std::function<std::shared_ptr<KRTechnicalIndicator>()> make;
  bool ownAxis;
};

// Builds an indicator with the probed line colour and width, then runs the setup, which can
// therefore override both. The indicator type must be named at the call, because it cannot be
// deduced from a lambda.
template <class I>
std::shared_ptr<KRTechnicalIndicator> indicatorGalleryMake(const std::function<void(I&)>& setup) {
  auto indicator = std::make_shared<I>();
  indicator->setSignalLineColor(indicatorGalleryColor(kIndicatorGalleryLine));
  indicator->setLineWidth(2);
  setup(*indicator);
  return indicator;
}

const std::vector<IndicatorGalleryKind>& indicatorGalleryKinds() {
  // Only the three averages set their period. The figures in the other titles rest on the
  // indicators' own defaults, so a changed default needs a changed title.
  static const std::vector<IndicatorGalleryKind> kinds = {
      {"SMA (10)",
       [] { return indicatorGalleryMake<KRSMAIndicator>([](auto& i) { i.setPeriod(10); }); },
       false},
      {"EMA (10)",
       [] { return indicatorGalleryMake<KREMAIndicator>([](auto& i) { i.setPeriod(10); }); },
       false},
      {"TMA (10)",
       [] { return indicatorGalleryMake<KRTMAIndicator>([](auto& i) { i.setPeriod(10); }); },
       false},
      {"Bollinger bands (20, 2)", [] { return indicatorGalleryMake<KRBBIndicator>([](auto&) {}); },
       false},
      {"RSI (14) with 70 and 30", [] { return indicatorGalleryMake<KRRSIIndicator>([](auto&) {}); },
       true},
      {"Momentum (10) with 100",
       [] { return indicatorGalleryMake<KRMomentumIndicator>([](auto&) {}); }, true},
      {"Stochastic (12, 3, 5): %D blue, %K purple",
       [] {
         // The %K line gets another colour so that the probes count only the %D line, which keeps
         // the common blue.
         return indicatorGalleryMake<KRStochasticIndicator>(
             [](auto& i) { i.setPeriodLineColor(Color::rgba(0.6, 0.2, 0.7)); });
       },
       true},
      {"MACD (12, 26, 9): signal blue, histogram red",
       [] { return indicatorGalleryMake<KRMACDIndicator>([](auto&) {}); }, true},
      {"ATR (14)", [] { return indicatorGalleryMake<KRATRIndicator>([](auto&) {}); }, true},
      {"Accumulation/distribution",
       [] { return indicatorGalleryMake<KRADIndicator>([](auto&) {}); }, true},
  };
  return kinds;
}

TEST(KRIndicatorGalleryTest, EveryIndicatorOverItsPriceSeries) {
  plat::ns::ScopedVirtualRunLoop loop;
  GallerySheet sheet("Technical indicators over a candle series", 2,
                     {kIndicatorGalleryWidth, kIndicatorGalleryHeight});
  for (const auto& kind : indicatorGalleryKinds()) {
    SCOPED_TRACE(kind.name);
    auto window = std::make_shared<plat::ui::Window>(
        Rect(0, 0, kIndicatorGalleryWidth, kIndicatorGalleryHeight));
    auto chart = KRChart::make(Rect(0, 0, kIndicatorGalleryWidth, kIndicatorGalleryHeight));
    window->addSubview(chart);
    chart->setBackgroundColor(Color::whiteColor());
    chart->setPrimaryAxis(KRNumericalAxis::make());
    chart->setSecondaryAxis(KRNumericalAxis::make());

    auto prices = std::make_shared<KRCandleSeries>();
    prices->setSeriesName("prices");
    prices->setBullFillColor(indicatorGalleryColor(kIndicatorGalleryBull));
    prices->setBearFillColor(indicatorGalleryColor(kIndicatorGalleryBear));
    auto indicator = kind.make();
    // The same name as the candle series above; this is how the indicator finds the prices it
    // works on.
    indicator->setSeriesName("prices");
    if (kind.ownAxis) {
      auto axis = KRNumericalAxis::make();
      axis->setOpposedPosition(true);
      indicator->setYAxis(axis);
    }
    auto source = std::make_shared<testing::IndicatorDataSource>();
    // The source then denies having indicator points, either in bulk or one by one, so the values
    // must come from the price series.
    source->mode = testing::IndicatorDataSource::Mode::None;
    source->seriesList.push_back(prices);
    source->points.push_back(indicatorGalleryPrices());
    source->indicators.push_back(indicator);
    // An empty row keeps the point lists in step with the list of indicators.
    source->indicatorPoints.emplace_back();
    chart->setDataSource(source);
    // Runs the pending work to its end, so that the snapshot shows the finished chart.
    loop->runUntilIdle();

    auto image = window->snapshot();
    // A failed ASSERT leaves the whole test, so the remaining charts are skipped and the sheet is
    // not written.
    ASSERT_TRUE(image);
    sheet.add(kind.name, image);
    ASSERT_TRUE(indicator->isSeriesDataSource());
    ASSERT_FALSE(indicator->segments().empty());

    // The main line lies inside the plot area.
    const Rect plot = chart->seriesClipRect();
    // The negative inset widens the plot area by 2 on each side, which leaves room for the
    // thickness of a line that runs along the border. The tallies follow the order of the colours:
    // 0 is the indicator line, 1 the rising candles.
    const auto tally =
        testing::galleryTally(*image, {kIndicatorGalleryLine, kIndicatorGalleryBull},
                              [&](Point p) { return plot.insetBy(-2, -2).containsPoint(p); });
    EXPECT_GT(tally[0].in, 40);
    EXPECT_EQ(tally[0].out, 0);
    // The candles must show as well, or the indicator would be drawn over an empty chart.
    EXPECT_GT(tally[1].in, 40);

    // It passes where the indicator maps the main line's values (the MACD's
    // columns may cover one of them).
    const auto& xs = indicator->xPoints();
    const auto& ys = indicator->yPoints();
    ASSERT_GE(ys.size(), 4u);
    int near = 0;
    // Samples at a quarter, half and three quarters of the line: 60 points give 15, 30 and 45. The
    // check for at least 4 points makes the three indexes distinct and leaves 0 out.
    for (const std::size_t k : {ys.size() / 4, ys.size() / 2, ys.size() * 3 / 4}) {
      const Point p = indicator->transformVisiblePointForXValueAndYValue(xs[k], ys[k]);
      // The mapped point is relative to the indicator's layer, so the layer's origin is added to
      // get a position in the snapshot.
      const Point at{p.x + indicator->layerFrame().origin.x,
                     p.y + indicator->layerFrame().origin.y};
      near += testing::galleryNear(*image, at, kIndicatorGalleryLine, 2) ? 1 : 0;
    }
    EXPECT_GE(near, 2);
  }
  EXPECT_TRUE(sheet.write(std::string(KR_TEST_OUTPUT_DIR) + "/indicator_gallery.png"));
}

}  // namespace
}  // namespace kr
