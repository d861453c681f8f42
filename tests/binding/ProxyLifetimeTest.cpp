// What a proxy keeps alive and for how long: the kept slots and their disposal, a behaviour's
// chart, disposed proxies handed to setters that accept null, and the proxies of records the
// engine hands to a callback for the length of that call.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "binding/NativeMessaging.h"
#include "binding/generated/AxesProxies.h"
#include "binding/generated/BehaviorsProxies.h"
#include "binding/generated/ChartProxies.h"
#include "binding/generated/IndicatorsProxies.h"
#include "binding/generated/NavigatorProxies.h"
#include "binding/generated/SeriesProxies.h"
#include "binding/generated/SettingsProxies.h"
#include "engine/axes/KRAxis.h"
#include "engine/behaviors/KRChartTooltip.h"
#include "engine/behaviors/KRChartTooltipBehavior.h"
#include "engine/behaviors/KREventRecords.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/series/KRSeries.h"

namespace iOS = Kestrune::KrChart::iOS;

namespace {

// The engine object of a proxy, shared with it: the test can then drop the proxy and keep the
// engine object.
template <class E, class P>
std::shared_ptr<E> EngineOf(const std::shared_ptr<P>& proxy) {
  return std::shared_ptr<E>(iOS::detail::Access::Handle(*proxy).object,
                            iOS::detail::NativeOf<E>(*proxy));
}

class RangeDelegate : public iOS::KRChartDelegateBase<RangeDelegate> {
 public:
  void ChartDidActualRangeChangeInAxisRangeInfo(
      const std::shared_ptr<iOS::KRChart>&, const std::shared_ptr<iOS::KRAxis>&,
      const std::shared_ptr<iOS::KRAxisRangeInfo>& rangeInfo) override {
    // The record is live for the call: what is written here reaches the axis.
    liveDuringCall.push_back(rangeInfo->HasHandle() && !rangeInfo->ActualMaximum().isNil());
    rangeInfo->SetActualMaximum(plat::ns::Value::number(200));
    kept.push_back(rangeInfo);
  }
  std::vector<bool> liveDuringCall;
  std::vector<std::shared_ptr<iOS::KRAxisRangeInfo>> kept;
};

class NoCallbackDelegate : public iOS::KRChartDelegateBase<NoCallbackDelegate> {};

class StartEndDelegate : public iOS::KRRangeNavigatorDelegateBase<StartEndDelegate> {
 public:
  void RangeNavigatorDidChangeStartDateAndEndDate(
      const std::shared_ptr<iOS::KRDateTimeRangeNavigator>&, const plat::ns::Value&,
      const plat::ns::Value&) override {}
};

// One kept slot filled: the proxy holding it, a watch on what the slot holds (the test itself
// holds it nowhere), and the engine objects the slot's getter reads, kept alive by the test.
struct FilledSlot {
  std::shared_ptr<iOS::NSObject> holder;
  std::weak_ptr<void> watch;
  std::vector<std::shared_ptr<void>> engineObjects;
};

struct KeptSlotCase {
  const char* slot;
  std::function<FilledSlot()> fill;
};

std::vector<KeptSlotCase> KeptSlotCases() {
  return {
      {"KRChart.Delegate",
       [] {
         auto chart = std::make_shared<iOS::KRChart>();
         auto delegate = std::make_shared<NoCallbackDelegate>();
         chart->SetDelegate(delegate);
         return FilledSlot{chart, delegate, {}};
       }},
      {"KRChartTooltip.ChartBehavior",
       [] {
         auto tooltip = std::make_shared<iOS::KRChartTooltip>();
         auto behavior =
             EngineOf<kr::KRChartTooltipBehavior>(std::make_shared<iOS::KRChartTooltipBehavior>());
         EngineOf<kr::KRChartTooltip>(tooltip)->setChartBehavior(behavior);
         return FilledSlot{tooltip, tooltip->ChartBehavior(), {behavior}};
       }},
      {"KRChartTooltip.DataPoint",
       [] {
         auto tooltip = std::make_shared<iOS::KRChartTooltip>();
         auto point = EngineOf<kr::KRChartDataPoint>(std::make_shared<iOS::KRChartDataPoint>());
         EngineOf<kr::KRChartTooltip>(tooltip)->setDataPoint(point);
         return FilledSlot{tooltip, tooltip->DataPoint(), {point}};
       }},
      {"KRChartTooltip.Series",
       [] {
         auto tooltip = std::make_shared<iOS::KRChartTooltip>();
         auto series = EngineOf<kr::KRSeries>(std::make_shared<iOS::KRLineSeries>());
         EngineOf<kr::KRChartTooltip>(tooltip)->setSeries(series);
         return FilledSlot{tooltip, tooltip->Series(), {series}};
       }},
      {"KRChartBehavior.Chart",
       [] {
         auto behavior = std::make_shared<iOS::KRChartTrackballBehavior>();
         auto chart = std::make_shared<iOS::KRChart>();
         chart->AddChartBehavior(behavior);
         return FilledSlot{behavior, behavior->Chart(), {}};
       }},
      {"KRChartZoomInfo.Axis",
       [] {
         auto info = std::make_shared<iOS::KRChartZoomInfo>();
         auto axis = EngineOf<kr::KRAxis>(std::make_shared<iOS::KRNumericalAxis>());
         EngineOf<kr::KRChartZoomInfo>(info)->setAxis(axis);
         return FilledSlot{info, info->Axis(), {axis}};
       }},
      {"KRChartPanInfo.Axis",
       [] {
         auto info = std::make_shared<iOS::KRChartPanInfo>();
         auto axis = EngineOf<kr::KRAxis>(std::make_shared<iOS::KRNumericalAxis>());
         EngineOf<kr::KRChartPanInfo>(info)->setAxis(axis);
         return FilledSlot{info, info->Axis(), {axis}};
       }},
      {"KRChartResetZoomInfo.Axis",
       [] {
         auto info = std::make_shared<iOS::KRChartResetZoomInfo>();
         auto axis = EngineOf<kr::KRAxis>(std::make_shared<iOS::KRNumericalAxis>());
         EngineOf<kr::KRChartResetZoomInfo>(info)->setAxis(axis);
         return FilledSlot{info, info->Axis(), {axis}};
       }},
      {"KRChartSelectionInfo.SelectedSeries",
       [] {
         auto info = std::make_shared<iOS::KRChartSelectionChangingInfo>();
         auto series = EngineOf<kr::KRSeries>(std::make_shared<iOS::KRLineSeries>());
         EngineOf<kr::KRChartSelectionInfo>(info)->setSelectedSeries(series);
         return FilledSlot{info, info->SelectedSeries(), {series}};
       }},
      {"KRDateTimeRangeNavigator.Delegate",
       [] {
         auto navigator = std::make_shared<iOS::KRDateTimeRangeNavigator>();
         auto delegate = std::make_shared<StartEndDelegate>();
         navigator->SetDelegate(delegate);
         return FilledSlot{navigator, delegate, {}};
       }},
      {"KRRangeNavigatorScaleStyle.GridLineColor",
       [] {
         auto style = std::make_shared<iOS::KRRangeNavigatorScaleStyle>();
         auto color = iOS::UIColor::FromRGBA(1, 0, 0, 1);
         style->SetGridLineColor(color);
         return FilledSlot{style, color, {}};
       }},
      {"KRRangeNavigatorThumbStyle.LineColor",
       [] {
         auto style = std::make_shared<iOS::KRRangeNavigatorThumbStyle>();
         auto color = iOS::UIColor::FromRGBA(0, 1, 0, 1);
         style->SetLineColor(color);
         return FilledSlot{style, color, {}};
       }},
      {"KRRangeNavigatorTooltipStyle.TextColor",
       [] {
         auto style = std::make_shared<iOS::KRRangeNavigatorTooltipStyle>();
         auto color = iOS::UIColor::FromRGBA(0, 0, 1, 1);
         style->SetTextColor(color);
         return FilledSlot{style, color, {}};
       }},
  };
}

TEST(ProxyLifetime, AKeptSlotKeepsItsObjectUntilDisposalEmptiesIt) {
  for (const auto& c : KeptSlotCases()) {
    SCOPED_TRACE(c.slot);
    FilledSlot filled = c.fill();
    // Nothing but the slot holds the object now.
    ASSERT_FALSE(filled.watch.expired());
    filled.holder->Dispose();
    // Read nothing back through the disposed proxy: its getters empty a slot themselves.
    EXPECT_TRUE(filled.watch.expired());
  }
}

TEST(ProxyLifetime, ABehaviourKeepsTheChartItAnswered) {
  auto behavior = std::make_shared<iOS::KRChartZoomPanBehavior>();
  std::weak_ptr<iOS::KRChart> watch;
  {
    auto chart = std::make_shared<iOS::KRChart>();
    chart->AddChartBehavior(behavior);
    watch = chart;
    ASSERT_EQ(behavior->Chart(), chart);
  }
  // The engine knows its chart weakly; the behaviour's proxy keeps the one it answered.
  ASSERT_FALSE(watch.expired());
  EXPECT_EQ(behavior->Chart(), watch.lock());
}

// Every setter that accepts null, with the proxy it is handed.
struct NullableSlotCase {
  const char* setter;
  std::function<void(const std::shared_ptr<iOS::KRRangeAxisBase>&)> set;
  std::function<std::shared_ptr<iOS::KRAxis>()> get;
};

TEST(ProxyLifetime, ADisposedProxyIsRefusedWhereNullIsAccepted) {
  auto chart = std::make_shared<iOS::KRChart>();
  auto series = std::make_shared<iOS::KRLineSeries>();
  auto indicator = std::make_shared<iOS::KRSMAIndicator>();
  const std::vector<NullableSlotCase> cases = {
      {"KRChart.SetPrimaryAxis", [&](const auto& a) { chart->SetPrimaryAxis(a); },
       [&] { return chart->PrimaryAxis(); }},
      {"KRChart.SetSecondaryAxis", [&](const auto& a) { chart->SetSecondaryAxis(a); },
       [&] { return chart->SecondaryAxis(); }},
      {"KRSeries.SetXAxis", [&](const auto& a) { series->SetXAxis(a); },
       [&] { return series->XAxis(); }},
      {"KRSeries.SetYAxis", [&](const auto& a) { series->SetYAxis(a); },
       [&] { return series->YAxis(); }},
      {"KRTechnicalIndicator.SetXAxis", [&](const auto& a) { indicator->SetXAxis(a); },
       [&] { return indicator->XAxis(); }},
      {"KRTechnicalIndicator.SetYAxis", [&](const auto& a) { indicator->SetYAxis(a); },
       [&] { return indicator->YAxis(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setter);
    auto axis = std::make_shared<iOS::KRNumericalAxis>();
    c.set(axis);
    ASSERT_EQ(c.get(), axis);

    auto disposed = std::make_shared<iOS::KRNumericalAxis>();
    disposed->Dispose();
    EXPECT_THROW(c.set(disposed), iOS::ObjectDisposedException);
    EXPECT_EQ(c.get(), axis);  // the engine object still refers to the axis it had

    // Null stays "no axis of its own", and so does a stand-in that never wrapped an engine
    // object (the renderer's marker of an axis left unset).
    EXPECT_NO_THROW(c.set(nullptr));
    EXPECT_NE(c.get(), axis);
    c.set(axis);
    EXPECT_NO_THROW(
        c.set(std::make_shared<iOS::KRRangeAxisBase>(iOS::WrapTag{}, iOS::NativeHandle{})));
    EXPECT_NE(c.get(), axis);
  }
}

TEST(ProxyLifetime, ARecordMadeForOneCallbackAnswersNothingOnceTheCallReturns) {
  auto chart = std::make_shared<iOS::KRChart>();
  auto axis = std::make_shared<iOS::KRNumericalAxis>();
  chart->SetPrimaryAxis(axis);
  auto delegate = std::make_shared<RangeDelegate>();
  chart->SetDelegate(delegate);
  auto engineAxis = EngineOf<kr::KRAxis>(axis);

  engineAxis->computeDesiredSize(plat::cg::Size(320, 100));
  engineAxis->computeDesiredSize(plat::cg::Size(320, 100));
  ASSERT_EQ(delegate->kept.size(), 2u);
  EXPECT_EQ(delegate->liveDuringCall, (std::vector<bool>{true, true}));
  // What the delegate wrote during the call reached the axis.
  ASSERT_TRUE(engineAxis->actualRange());
  EXPECT_EQ(engineAxis->actualRange()->end(), 200);

  // The record lived on the engine's stack: the proxy the delegate kept outlives it, and now
  // stands for nothing rather than for whatever took its place.
  for (const auto& kept : delegate->kept) {
    EXPECT_FALSE(kept->HasHandle());
    EXPECT_TRUE(kept->ActualMaximum().isNil());
    EXPECT_TRUE(kept->VisibleMinimum().isNil());
  }
  // Each call had a proxy of its own, and the axis came as the chart's own proxy.
  EXPECT_NE(delegate->kept[0], delegate->kept[1]);
}

}  // namespace
