// Every indicator kind's mapping rows, set before the chart is shown and changed while it is
// shown, read back from the engine indicator of the kind's own engine class.
#include <string>

#include "binding/generated/AxesProxies.h"
#include "binding/generated/IndicatorsProxies.h"
#include "model/chart/RangeAxisBase.h"
#include "model/series/TechnicalIndicator.h"
#include "tests/renderer/mapping/MappingRowTables.h"

namespace Kestrune::KrChart::XForms::iOS::test {
namespace indicator_row_tables {

// The fixture for the tables below. It takes the window, renderer and run loop from the shown
// chart tests and adds one check. A test may call that check several times: showing a chart hides
// the one before it, and the base's tear-down hides the last.
class IndicatorRowTables : public ShownChartTest {
 protected:
  // M is the model class and N the engine class. The row macros expand to MapRow<M, N>, so the
  // calling scope must have aliases with exactly these names. Each call makes its own indicator
  // and chart, so no value carries over from one kind to the next.
  template <class M, class N>
  void Check(const std::string& engineClass, const MappingRowList<M, N>& rows) {
    SCOPED_TRACE(engineClass);
    auto indicator = std::make_shared<M>();
    auto chart = std::make_shared<KrChart>();
    // The indicator joins the chart inside the show callback, after CheckRows has set the first
    // values, so these reach the engine by the replay at attach. The peer is looked up through a
    // callback because CheckRows asks for it again after each change, to see that the engine
    // object was kept.
    CheckRows<M, N>(
        *indicator, rows,
        [&] {
          chart->TechnicalIndicators()->Add(indicator);
          Show(chart);
        },
        [&] { return PeerOf<N>(*indicator); });
    // A fatal failure inside CheckRows ends only CheckRows, so the peer is fetched and checked
    // again before it is used here.
    auto native = PeerOf<proxy::NSObject>(*indicator);
    ASSERT_TRUE(native);
    // The cast to N would also accept a class derived from N; the name pins the exact engine
    // class.
    EXPECT_EQ(native->className(), engineClass);
  }
};

TEST_F(IndicatorRowTables, SharedIndicatorRows) {
  using M = EMAIndicator;
  using N = proxy::KREMAIndicator;
  // The rows change in the order listed. After the third, IsVisible, the first three must read
  // "Costs", false and true, while the duration still reads 0.75, the width 2.5 and the period 9.
  Check<M, N>("KREMAIndicator",
              {KR_MAP_ROW(SeriesName, "Sales", "Costs", SeriesName, std::string("Sales"),
                          std::string("Costs")),
               KR_MAP_ROW(EnableAnimation, true, false, EnableAnimation, true, false),
               KR_MAP_ROW(IsVisible, false, true, Visible, false, true),
               KR_MAP_ROW(AnimationDuration, 0.75, 1.25, AnimationDuration, 0.75, 1.25),
               // Exact in single precision: either crossing gives the same engine width.
               KR_MAP_ROW(StrokeWidth, 2.5, 3.25, LineWidth, 2.5, 3.25),
               KR_COLOR_MAP_ROW(SignalLineColor, SignalLineColor, 1, 2),
               KR_MAP_ROW(Period, 9, 11, Period, 9, 11)});
}

TEST_F(IndicatorRowTables, IndicatorAxesAreTheEngineCounterparts) {
  using M = SMAIndicator;
  using N = proxy::KRSMAIndicator;
  auto x1 = std::make_shared<CategoryAxis>();
  auto x2 = std::make_shared<NumericalAxis>();
  auto y1 = std::make_shared<NumericalAxis>();
  auto y2 = std::make_shared<NumericalAxis>();
  // The casts give both axes of a slot one pointer type, as AxisSlotRows deduces a single type per
  // slot and x1 and x2 differ in class. The expected engine axis is the model axis' own peer,
  // looked up at check time.
  Check<M, N>(
      "KRSMAIndicator",
      AxisSlotRows<M, N>(std::shared_ptr<ChartAxis>(x1), std::shared_ptr<ChartAxis>(x2),
                         std::shared_ptr<RangeAxisBase>(y1), std::shared_ptr<RangeAxisBase>(y2)));
}

TEST_F(IndicatorRowTables, SignalAndPeriodKinds) {
  {
    using M = ADIndicator;
    using N = proxy::KRADIndicator;
    Check<M, N>("KRADIndicator", {KR_COLOR_MAP_ROW(SignalLineColor, SignalLineColor, 3, 4)});
  }
  {
    using M = ATRIndicator;
    using N = proxy::KRATRIndicator;
    Check<M, N>("KRATRIndicator", {KR_COLOR_MAP_ROW(SignalLineColor, SignalLineColor, 5, 6),
                                   KR_MAP_ROW(Period, 9, 11, Period, 9, 11)});
  }
  {
    using M = SMAIndicator;
    using N = proxy::KRSMAIndicator;
    Check<M, N>("KRSMAIndicator", {KR_COLOR_MAP_ROW(SignalLineColor, SignalLineColor, 7, 8),
                                   KR_MAP_ROW(Period, 9, 11, Period, 9, 11)});
  }
  {
    using M = TMAIndicator;
    using N = proxy::KRTMAIndicator;
    Check<M, N>("KRTMAIndicator", {KR_COLOR_MAP_ROW(SignalLineColor, SignalLineColor, 9, 10),
                                   KR_MAP_ROW(Period, 9, 11, Period, 9, 11)});
  }
}

TEST_F(IndicatorRowTables, BandAndOscillatorKinds) {
  {
    using M = BBIndicator;
    using N = proxy::KRBBIndicator;
    // The three colours use shades of their own, so a line mapped onto another line's property
    // shows up: shade 11 is (0.75, 0.5, 0.125), shade 13 (0.25, 0.75, 0.125) and shade 15 (0.75,
    // 0.75, 0.125).
    Check<M, N>("KRBBIndicator",
                {KR_COLOR_MAP_ROW(SignalLineColor, SignalLineColor, 11, 12),
                 KR_COLOR_MAP_ROW(UpperLineColor, UpperLineColor, 13, 14),
                 KR_COLOR_MAP_ROW(LowerLineColor, LowerLineColor, 15, 16),
                 KR_MAP_ROW(Period, 9, 11, Period, 9, 11),
                 KR_MAP_ROW(StandardDeviations, 3, 4, StandardDeviations, 3.0, 4.0)});
  }
  {
    using M = MACDIndicator;
    using N = proxy::KRMACDIndicator;
    // The model's lower line is the MACD line.
    Check<M, N>("KRMACDIndicator",
                {KR_MAP_ROW(LongPeriod, 30, 28, LongPeriod, 30, 28),
                 KR_MAP_ROW(ShortPeriod, 8, 10, ShortPeriod, 8, 10),
                 KR_MAP_ROW(Trigger, 6, 7, Trigger, 6, 7),
                 KR_COLOR_MAP_ROW(SignalLineColor, SignalLineColor, 17, 18),
                 KR_COLOR_MAP_ROW(HistogramColor, HistogramColor, 19, 20),
                 KR_COLOR_MAP_ROW(LowerLineColor, MacdLineColor, 21, 22),
                 KR_MAP_ROW(MacdType, MacdType::Line, MacdType::Histogram, MacdType, 1, 2)});
  }
  {
    using M = MomentumIndicator;
    using N = proxy::KRMomentumIndicator;
    // The model's upper line is the centre line at 100.
    Check<M, N>("KRMomentumIndicator", {KR_COLOR_MAP_ROW(SignalLineColor, SignalLineColor, 23, 24),
                                        KR_COLOR_MAP_ROW(UpperLineColor, CenterLineColor, 25, 26),
                                        KR_MAP_ROW(Period, 9, 11, Period, 9, 11)});
  }
  {
    using M = RSIIndicator;
    using N = proxy::KRRSIIndicator;
    Check<M, N>("KRRSIIndicator", {KR_COLOR_MAP_ROW(SignalLineColor, SignalLineColor, 27, 28),
                                   KR_COLOR_MAP_ROW(UpperLineColor, UpperLineColor, 29, 30),
                                   KR_COLOR_MAP_ROW(LowerLineColor, LowerLineColor, 31, 32),
                                   KR_MAP_ROW(Period, 9, 11, Period, 9, 11)});
  }
  {
    using M = StochasticIndicator;
    using N = proxy::KRStochasticIndicator;
    // The three periods share no number, so a mix-up between them cannot pass. Once KPeriod has
    // changed, Period must read 11 and KPeriod 6, while DPeriod still reads 4.
    Check<M, N>("KRStochasticIndicator",
                {KR_COLOR_MAP_ROW(SignalLineColor, SignalLineColor, 33, 34),
                 KR_COLOR_MAP_ROW(UpperLineColor, UpperLineColor, 35, 36),
                 KR_COLOR_MAP_ROW(LowerLineColor, LowerLineColor, 37, 38),
                 KR_COLOR_MAP_ROW(PeriodLineColor, PeriodLineColor, 39, 40),
                 KR_MAP_ROW(Period, 9, 11, Period, 9, 11), KR_MAP_ROW(KPeriod, 5, 6, KPeriod, 5, 6),
                 KR_MAP_ROW(DPeriod, 4, 2, DPeriod, 4, 2)});
  }
}

}  // namespace indicator_row_tables
}  // namespace Kestrune::KrChart::XForms::iOS::test
