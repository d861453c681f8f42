/*
 * Checks the contract between a chart and its delegate and data source. Callbacks are optional:
 * they go by selector names, the defaults exercised here have no effect or hand the label back,
 * and respondsTo says which ones a class really implements. The tests compare a plain delegate
 * with one that implements two callbacks, passing one zooming record through both, and then see
 * that the chart does not keep its delegate alive.
 */
#include "engine/core/KRChartDelegate.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/axes/KRNumericalAxis.h"
#include "engine/behaviors/KREventRecords.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRChartDataSource.h"
#include "platform/foundation/RunLoop.h"
#include "tests/engine/core/ChartTestSupport.h"

namespace kr {
namespace {

// Implements two callbacks and says so; the rest keep their defaults.
class LabelDelegate : public KRChartDelegate {
 public:
  // The answer is written by hand and has to match the overrides below; a callback added here
  // without its selector would report itself as not implemented.
  bool respondsTo(std::string_view selector) const override {
    return selector == kChartFormattedAxisLabelForLabelForValueAxis || selector == kChartWillZoom;
  }
  std::string chartFormattedAxisLabelForLabelForValueAxis(KRChart&, const std::string& label,
                                                          const plat::ns::Value&,
                                                          KRAxis&) override {
    return "<" + label + ">";
  }
  void chartWillZoom(KRChart&, KRChartZoomingInfo& info) override { info.setCancel(true); }
};

TEST(KRChartDelegateTest, TwentyDistinctOptionalSelectors) {
  const auto& selectors = KRChartDelegate::allSelectors();
  EXPECT_EQ(selectors.size(), 20u);
  // The set drops duplicates, so 20 here as well means that no selector is listed twice.
  std::set<std::string_view> distinct(selectors.begin(), selectors.end());
  EXPECT_EQ(distinct.size(), 20u);
  for (auto selector : selectors) {
    EXPECT_EQ(selector.substr(0, 6), "chart:") << selector;
    EXPECT_EQ(selector.back(), ':') << selector;
  }
  // The axis raises its callbacks under the same names.
  EXPECT_EQ(KRAxis::kFormattedAxisLabelSelector,
            KRChartDelegate::kChartFormattedAxisLabelForLabelForValueAxis);
  EXPECT_EQ(KRAxis::kDidActualRangeChangeSelector,
            KRChartDelegate::kChartDidActualRangeChangeInAxisRangeInfo);
}

TEST(KRChartDelegateTest, AnswersOnlyForWhatItImplementsAndDefaultsAreHarmless) {
  // Declared before the chart, so it is destroyed after it.
  plat::ns::ScopedVirtualRunLoop loop;
  auto chart = KRChart::make();
  auto axis = KRNumericalAxis::make();
  auto series = testing::TestSeries::make("s");

  KRChartDelegate plain;
  for (auto selector : KRChartDelegate::allSelectors()) {
    EXPECT_FALSE(plain.respondsTo(selector)) << selector;
  }
  EXPECT_EQ(
      plain.chartFormattedAxisLabelForLabelForValueAxis(*chart, "7", plat::ns::Value(), *axis),
      "7");
  EXPECT_EQ(
      plain.chartFormattedDataMarkerLabelForLabelDataPointAtIndexInSeries(*chart, "x", 0, *series),
      "x");
  EXPECT_EQ(plain.chartFormattedDataMarkerLabelForLabelDataPointAtIndex(*chart, "y", 0), "y");
  EXPECT_FALSE(plain.chartViewForDataMarkerLabelAtDataPointIndexInSeries(*chart, "", 0, *series));
  KRChartZoomingInfo zooming;
  plain.chartWillZoom(*chart, zooming);
  EXPECT_FALSE(zooming.isCancel());

  LabelDelegate custom;
  std::set<std::string_view> answered;
  for (auto selector : KRChartDelegate::allSelectors()) {
    if (custom.respondsTo(selector)) answered.insert(selector);
  }
  // Comparing whole sets also catches a selector answered by mistake, not just a missing one.
  EXPECT_EQ(answered, (std::set<std::string_view>{
                          KRChartDelegate::kChartFormattedAxisLabelForLabelForValueAxis,
                          KRChartDelegate::kChartWillZoom}));
  // The same record went through the plain delegate and stayed uncancelled; the custom one sets it
  // by reference.
  custom.chartWillZoom(*chart, zooming);
  EXPECT_TRUE(zooming.isCancel());
}

TEST(KRChartDelegateTest, TheChartHoldsItsDelegateAndDataSourceWeakly) {
  plat::ns::ScopedVirtualRunLoop loop;
  auto chart = KRChart::make();
  auto delegate = std::make_shared<LabelDelegate>();
  chart->setDelegate(delegate);
  EXPECT_EQ(chart->delegate(), delegate);
  // This was the last owning pointer in the test, so an empty delegate shows that the chart holds
  // no share in it.
  delegate.reset();
  EXPECT_FALSE(chart->delegate());

  // The data source's optional operations default to nothing.
  testing::TestDataSource source;
  EXPECT_FALSE(source.respondsTo(KRChartDataSource::kNumberOfIndicatorsInChart));
  // The qualified name skips virtual dispatch and runs the base default, even if the test source
  // overrides the call.
  EXPECT_FALSE(source.KRChartDataSource::chartDataPointsForSeriesAtIndex(*chart, 0));
  EXPECT_EQ(source.KRChartDataSource::numberOfIndicatorsInChart(*chart), 0);
}

}  // namespace
}  // namespace kr
