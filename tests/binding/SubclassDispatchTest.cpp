// Outside subclasses of the subclassable proxies: the engine reaches their overrides, and the
// binding's members called from an override run the engine's own code.
#if __has_include("binding/generated/AxesProxies.h") && \
                  __has_include("binding/generated/BehaviorsProxies.h")

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "binding/NativeMessaging.h"
#include "binding/generated/AxesProxies.h"
#include "binding/generated/BehaviorsProxies.h"
#include "binding/generated/ChartProxies.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/axes/KRRangeAxisBase.h"
#include "engine/behaviors/KRChartBehavior.h"
#include "engine/chart/KRChart.h"

namespace iOS = Kestrune::KrChart::iOS;

namespace {

// Doubles the engine's coefficient, asking the engine through its own proxy member.
class CustomRangeAxisBase : public iOS::KRRangeAxisBase {
 public:
  CustomRangeAxisBase() : KRRangeAxisBase(iOS::SubclassTag{}) {}
  std::string className() const override { return "Kestrune_KrChart_XForms_iOS_CustomAxis"; }
  double CoefficientForValue(double value) override {
    ++calls;
    return 2 * KRRangeAxisBase::CoefficientForValue(value);
  }
  int calls = 0;
};

class CountingBehavior : public iOS::KRChartBehavior {
 public:
  CountingBehavior() : KRChartBehavior(iOS::SubclassTag{}) {}
  void TouchesBeganWithEvent(const std::vector<std::shared_ptr<plat::ui::Touch>>& touches,
                             const std::shared_ptr<plat::ui::Event>&) override {
    updates += 1 + static_cast<int>(touches.size());
  }
  int updates = 0;
};

TEST(SubclassDispatch, TheEngineReachesTheOverrideAndTheOverrideReachesTheEngine) {
  auto axis = std::make_shared<CustomRangeAxisBase>();
  EXPECT_TRUE(axis->NativeSuperDispatch());
  auto* engine = iOS::detail::NativeOf<kr::KRRangeAxisBase>(*axis);
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->className(), "Kestrune_KrChart_XForms_iOS_CustomAxis");

  // A plain range axis gives the engine's own answer.
  auto plain = std::make_shared<iOS::KRRangeAxisBase>();
  const double expected =
      iOS::detail::NativeOf<kr::KRRangeAxisBase>(*plain)->coefficientForValue(0.5);

  // The engine calls the override once; the override's call of its base member goes to the
  // engine's implementation and does not come back.
  EXPECT_DOUBLE_EQ(engine->coefficientForValue(0.5), 2 * expected);
  EXPECT_EQ(axis->calls, 1);
  // So does a call of the proxy member from outside.
  EXPECT_DOUBLE_EQ(axis->CoefficientForValue(0.5), 2 * expected);
  EXPECT_EQ(axis->calls, 2);
  // Identity: the engine object comes back as this very instance.
  auto chart = std::make_shared<iOS::KRChart>();
  chart->SetSecondaryAxis(axis);
  EXPECT_EQ(chart->SecondaryAxis(), axis);
}

TEST(SubclassDispatch, ATrampolineOutlivingItsProxyRunsTheEngineDefault) {
  auto axis = std::make_shared<CustomRangeAxisBase>();
  auto engine = std::shared_ptr<kr::KRAxis>(iOS::detail::Access::Handle(*axis).object,
                                            iOS::detail::NativeOf<kr::KRRangeAxisBase>(*axis));
  const double doubled = engine->coefficientForValue(0.25);
  axis.reset();
  EXPECT_DOUBLE_EQ(engine->coefficientForValue(0.25) * 2, doubled);
}

TEST(SubclassDispatch, ABehaviourKeepsItsChartWithoutACycle) {
  std::weak_ptr<iOS::KRChart> watchChart;
  std::weak_ptr<CountingBehavior> watchBehavior;
  {
    auto chart = std::make_shared<iOS::KRChart>();
    auto behavior = std::make_shared<CountingBehavior>();
    chart->AddChartBehavior(behavior);
    // The engine's behaviour knows its chart as a host: the proxy answers the chart.
    EXPECT_EQ(behavior->Chart(), chart);
    iOS::detail::NativeOf<kr::KRChartBehavior>(*behavior)->touchesBegan({}, nullptr);
    EXPECT_EQ(behavior->updates, 1);
    watchChart = chart;
    watchBehavior = behavior;
  }
  EXPECT_TRUE(watchChart.expired());
  EXPECT_TRUE(watchBehavior.expired());
}

}  // namespace

#endif
