// Items that reach the engine along two ways at once: a candle series and an indicator bound to
// one price list (an edit of the series makes the engine reload every indicator, and then the
// indicator's own point event arrives), and a series or indicator listed twice in its
// collection. The engine must hold what the items hold after every edit.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "binding/generated/ChartProxies.h"
#include "binding/generated/IndicatorsProxies.h"
#include "binding/generated/SeriesProxies.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/indicators/KRTechnicalIndicator.h"
#include "engine/series/KRSeries.h"
#include "model/chart/ChartDataPoint.h"
#include "model/control/KrChart.h"
#include "model/series/CartesianSeries.h"
#include "model/series/MultiValueSeries.h"
#include "model/series/TechnicalIndicator.h"
#include "renderer/core/ChartContext.h"
#include "tests/renderer/chart/ShownChartSupport.h"

namespace Kestrune::KrChart::XForms::iOS {
namespace shared_items_test {

using test::EngineOf;
using test::PointItems;
using test::PricePoints;

// A price point whose four values all differ from every other point's, so a point applied
// twice, dropped or put at the wrong place shows in the values, not only in the count.
std::shared_ptr<ChartDataPoint> Price(double x, double base) {
  return std::make_shared<ChartDataPoint>(xf::Object::From(x), base, base + 7, base - 6,
                                          base + 2.5);
}

class SharedItems : public test::ShownLineChart {
 protected:
  std::shared_ptr<ChartContext> Ctx() const { return renderer->Context(); }

  std::shared_ptr<kr::KRSeries> EngineSeries(const xf::RefObject* model) const {
    auto peer = Ctx()->PeerAs<proxy::KRSeries>(model);
    return peer ? EngineOf<kr::KRSeries>(*peer) : nullptr;
  }
  std::shared_ptr<kr::KRTechnicalIndicator> EngineIndicator(const xf::RefObject* model) const {
    auto peer = Ctx()->PeerAs<proxy::KRTechnicalIndicator>(model);
    return peer ? EngineOf<kr::KRTechnicalIndicator>(*peer) : nullptr;
  }

  // The engine points against the items, in order: x and close of each.
  static ::testing::AssertionResult SamePoints(
      const std::vector<std::shared_ptr<kr::KRChartDataPoint>>& engine, const PointItems& items) {
    if (engine.size() != static_cast<size_t>(items.Count()))
      return ::testing::AssertionFailure()
             << "the engine holds " << engine.size() << " points for " << items.Count() << " items";
    for (int i = 0; i < items.Count(); ++i) {
      const auto& e = engine[static_cast<size_t>(i)];
      const auto& m = items.Items()[static_cast<size_t>(i)];
      const double x = e ? e->xValue().doubleValue() : NAN;
      const double close = e ? e->close().doubleValue() : NAN;
      if (x != m->XValue().As<double>() || close != m->Close())
        return ::testing::AssertionFailure()
               << "point " << i << " is (" << x << ", " << close << "), the item ("
               << m->XValue().As<double>() << ", " << m->Close() << ")";
    }
    return ::testing::AssertionSuccess();
  }
};

// --- A candle series and an indicator over one price list -------------------------------------

// Which element's items handler hears the edit first: the one given the list first.
enum class First { Series, Indicator };

class SharedPrices : public SharedItems, public ::testing::WithParamInterface<First> {
 protected:
  SharedPrices() {
    chart->Series()->Clear();
    if (GetParam() == First::Series) {
      candle->SetItemsSource(prices);
      sma->SetItemsSource(prices);
    } else {
      sma->SetItemsSource(prices);
      candle->SetItemsSource(prices);
    }
    sma->SetPeriod(4);
    candle->SetObserveItemChanges(true);
    chart->Series()->Add(candle);
    chart->TechnicalIndicators()->Add(sma);
  }

  ::testing::AssertionResult EngineFollows() {
    loop->runUntilIdle();
    auto engineCandle = EngineSeries(candle.get());
    auto engineSma = EngineIndicator(sma.get());
    if (!engineCandle || !engineSma) return ::testing::AssertionFailure() << "not in the engine";
    if (auto r = SamePoints(engineCandle->dataPoints(), *prices); !r) return r << " (candle)";
    if (auto r = SamePoints(engineSma->dataPoints(), *prices); !r) return r << " (indicator)";
    return ::testing::AssertionSuccess();
  }

  std::shared_ptr<PointItems> prices = PricePoints(20);
  std::shared_ptr<CandleSeries> candle = std::make_shared<CandleSeries>();
  std::shared_ptr<SMAIndicator> sma = std::make_shared<SMAIndicator>();
};

// Catches: an indicator that shares its price list with a financial series getting every point
// edit twice (once by the engine's reload of the indicators after the series' edit, once by its
// own point event): 22 points for 21 items after an append, 18 for 19 after a removal.
TEST_P(SharedPrices, TheIndicatorHoldsItsItemsAfterEveryEdit) {
  Show();
  ASSERT_TRUE(EngineFollows());

  prices->Add(Price(100, 300));
  EXPECT_TRUE(EngineFollows()) << "append";
  prices->Insert(3, Price(101, 310));
  EXPECT_TRUE(EngineFollows()) << "insert";
  prices->RemoveAt(5);
  EXPECT_TRUE(EngineFollows()) << "remove";
  prices->RemoveAt(0);
  EXPECT_TRUE(EngineFollows()) << "remove the first";
  prices->Set(4, Price(102, 320));
  EXPECT_TRUE(EngineFollows()) << "replace";
  prices->Move(2, 9);
  EXPECT_TRUE(EngineFollows()) << "move forwards";
  prices->Move(12, 1);
  EXPECT_TRUE(EngineFollows()) << "move backwards";
  // An edit of one item's values, after the edits above.
  prices->Items()[6]->SetClose(999);
  EXPECT_TRUE(EngineFollows()) << "item change";
}

// Catches the same fault in a price list that streams: each tick appends one price and drops the
// oldest. The indicator's line must be the one a chart shown afresh computes from the final list.
TEST_P(SharedPrices, AStreamingPriceListKeepsTheIndicatorsLineRight) {
  Show();
  for (int tick = 0; tick < 1000; ++tick) {
    prices->Add(Price(20.0 + tick, 80.0 + std::fmod(tick * 7.3, 41.0)));
    prices->RemoveAt(0);
  }
  ASSERT_TRUE(EngineFollows());
  auto streamed = EngineIndicator(sma.get());
  ASSERT_TRUE(streamed);
  const std::vector<double> line = streamed->yPoints();

  // The same indicator over a copy of the final list, on a chart of its own.
  auto copy = std::make_shared<PointItems>();
  for (const auto& p : prices->Items())
    copy->Add(
        std::make_shared<ChartDataPoint>(p->XValue(), p->Open(), p->High(), p->Low(), p->Close()));
  auto freshChart = std::make_shared<KrChart>();
  freshChart->SetPrimaryAxis(std::make_shared<NumericalAxis>());
  freshChart->SetSecondaryAxis(std::make_shared<NumericalAxis>());
  auto freshCandle = std::make_shared<CandleSeries>();
  freshCandle->SetItemsSource(copy);
  auto freshSma = std::make_shared<SMAIndicator>();
  freshSma->SetItemsSource(copy);
  freshSma->SetPeriod(4);
  freshChart->Series()->Add(freshCandle);
  freshChart->TechnicalIndicators()->Add(freshSma);
  auto freshRenderer = std::dynamic_pointer_cast<Renderers::KrChartRenderer>(
      xf::Platform::CreateRenderer(*freshChart));
  ASSERT_TRUE(freshRenderer);
  freshRenderer->NativeView()->setFrame({0, 0, 320, 240});
  window->addSubview(freshRenderer->NativeView());
  loop->runUntilIdle();
  auto freshPeer = freshRenderer->Context()->PeerAs<proxy::KRTechnicalIndicator>(freshSma.get());
  auto fresh = freshPeer ? EngineOf<kr::KRTechnicalIndicator>(*freshPeer) : nullptr;
  ASSERT_TRUE(fresh);
  const std::vector<double> expected = fresh->yPoints();
  ASSERT_GT(expected.size(), 10u);
  ASSERT_EQ(line.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    if (std::isnan(expected[i]))
      EXPECT_TRUE(std::isnan(line[i])) << "value " << i;
    else
      EXPECT_DOUBLE_EQ(line[i], expected[i]) << "value " << i;
  }
  freshRenderer->Dispose();
}

INSTANTIATE_TEST_SUITE_P(SharedItems, SharedPrices,
                         ::testing::Values(First::Series, First::Indicator),
                         [](const ::testing::TestParamInfo<First>& info) {
                           return std::string(info.param == First::Series ? "SeriesHearsFirst"
                                                                          : "IndicatorHearsFirst");
                         });

// --- An element listed twice ------------------------------------------------------------------

// Catches: removing or replacing one copy of a series listed twice dropping its point cache and
// item handlers, so the engine keeps showing the copy left with stale points.
TEST_F(SharedItems, ASeriesListedTwiceFollowsItsItemsWhileOneCopyIsLeft) {
  auto other = std::make_shared<LineSeries>();
  other->SetItemsSource(test::LinePoints(3));
  series->SetObserveItemChanges(true);
  chart->Series()->Add(series);  // [series, series]
  Show();
  ASSERT_EQ(EngineSeries(series.get())->dataPoints().size(), 6u);

  chart->Series()->RemoveAt(1);  // one copy left
  loop->runUntilIdle();
  items->Add(std::make_shared<ChartDataPoint>(xf::Object::From(6.0), 70));
  loop->runUntilIdle();
  ASSERT_TRUE(EngineSeries(series.get()));
  EXPECT_TRUE(SamePoints(EngineSeries(series.get())->dataPoints(), *items)) << "after a remove";

  chart->Series()->Add(series);    // listed twice again
  chart->Series()->Set(0, other);  // [other, series]: one copy replaced
  loop->runUntilIdle();
  items->RemoveAt(0);
  items->Items()[2]->SetYValue(-5);
  loop->runUntilIdle();
  ASSERT_TRUE(EngineSeries(series.get()));
  auto engine = EngineSeries(series.get())->dataPoints();
  ASSERT_EQ(engine.size(), 6u) << "after a replace";
  EXPECT_EQ(engine[0]->xValue().doubleValue(), 1.0);
  EXPECT_EQ(engine[2]->yValue().doubleValue(), -5.0);

  // The last copy gone, the series no longer follows its items (and nothing breaks).
  chart->Series()->Remove(series);
  loop->runUntilIdle();
  EXPECT_NO_THROW(items->Add(std::make_shared<ChartDataPoint>(xf::Object::From(9.0), 1)));
  auto engineChart = EngineOf<kr::KRChart>(*Native());
  ASSERT_TRUE(engineChart);
  EXPECT_EQ(engineChart->series().size(), 1u);
}

// Catches the same fault for an indicator listed twice.
TEST_F(SharedItems, AnIndicatorListedTwiceFollowsItsItemsWhileOneCopyIsLeft) {
  auto prices = PricePoints(10);
  auto sma = std::make_shared<SMAIndicator>();
  sma->SetItemsSource(prices);
  auto ema = std::make_shared<EMAIndicator>();
  ema->SetItemsSource(PricePoints(5));
  chart->TechnicalIndicators()->Add(sma);
  chart->TechnicalIndicators()->Add(sma);
  Show();

  chart->TechnicalIndicators()->RemoveAt(0);
  loop->runUntilIdle();
  prices->Add(Price(10, 90));
  loop->runUntilIdle();
  ASSERT_TRUE(EngineIndicator(sma.get()));
  EXPECT_TRUE(SamePoints(EngineIndicator(sma.get())->dataPoints(), *prices)) << "after a remove";

  chart->TechnicalIndicators()->Add(sma);
  chart->TechnicalIndicators()->Set(1, ema);  // [sma, ema]
  loop->runUntilIdle();
  prices->RemoveAt(0);
  prices->Items()[3]->SetClose(-7);
  loop->runUntilIdle();
  ASSERT_TRUE(EngineIndicator(sma.get()));
  EXPECT_TRUE(SamePoints(EngineIndicator(sma.get())->dataPoints(), *prices)) << "after a replace";
}

}  // namespace shared_items_test
}  // namespace Kestrune::KrChart::XForms::iOS
