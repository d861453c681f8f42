// Outside subclasses of the subclassable proxies: the engine reaches their overrides, and the
// binding's members called from an override run the engine's own code.
#if __has_include("binding/generated/AxesProxies.h") && \
                  __has_include("binding/generated/BehaviorsProxies.h")

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "binding/NativeMessaging.h"
#include "binding/generated/AxesProxies.h"
#include "binding/generated/BehaviorsProxies.h"
#include "binding/generated/ChartProxies.h"
#include "binding/generated/NavigatorProxies.h"
#include "engine/axes/KRAxisLabel.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/axes/KRRangeAxisBase.h"
#include "engine/behaviors/KRChartBehavior.h"
#include "engine/behaviors/KRChartSelectionBehavior.h"
#include "engine/behaviors/KRChartZoomPanBehavior.h"
#include "engine/behaviors/KREventRecords.h"
#include "engine/chart/KRChart.h"
#include "engine/navigator/KRDateTimeRangeNavigator.h"
#include "engine/navigator/KRRangeNavigatorDelegate.h"
#include "platform/ui/PanGestureRecognizer.h"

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

// Halves the engine's coefficient, and asks its own proxy for the position of the value while it
// runs: a member that is no override point, whose engine code calls this override again.
class PositionAskingAxis : public iOS::KRAxis {
 public:
  PositionAskingAxis() : KRAxis(iOS::SubclassTag{}) {}
  double CoefficientForValue(double value) override {
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    // Stops a runaway recursion where the test can see it, instead of in a stack overflow.
    if (depth < 50) innerPositions.push_back(PointForValue(value));
    const double half = KRAxis::CoefficientForValue(value) / 2;
    --depth;
    return half;
  }
  int depth = 0;
  int maxDepth = 0;
  std::vector<double> innerPositions;
};

// Places an axis on [0, 10] across 200 points.
void Place(kr::KRAxis& axis) {
  axis.setVisibleRange(kr::KRDoubleRange(0, 10));
  axis.setArrangeRect(plat::cg::Rect(0, 0, 200, 40));
}

TEST(SubclassDispatch, PointForValueIsTheEnginesPosition) {
  auto axis = std::make_shared<iOS::KRAxis>();
  auto* engine = iOS::detail::NativeOf<kr::KRAxis>(*axis);
  Place(*engine);
  // 2.5 is at a quarter of the way: 50 points, where its value for that coefficient is 25.
  EXPECT_DOUBLE_EQ(engine->pointForValue(2.5), 50);
  EXPECT_DOUBLE_EQ(axis->PointForValue(2.5), 50);
  EXPECT_DOUBLE_EQ(axis->ValueForPoint(plat::cg::Point(50, 0)), 2.5);
}

TEST(SubclassDispatch, AnOverrideAskingItsProxyForAPositionIsNotEnteredAgain) {
  auto axis = std::make_shared<PositionAskingAxis>();
  auto* engine = iOS::detail::NativeOf<kr::KRAxis>(*axis);
  Place(*engine);

  // The engine's own call and the proxy member from outside both reach the override once; the
  // position asked for inside it is the engine's (a quarter of 200), and the override's halved
  // coefficient gives the outer answer.
  EXPECT_DOUBLE_EQ(engine->pointForValue(2.5), 25);
  EXPECT_DOUBLE_EQ(axis->PointForValue(2.5), 25);
  EXPECT_EQ(axis->maxDepth, 1);
  EXPECT_EQ(axis->innerPositions, (std::vector<double>{50, 50}));
  // Once the override has returned, the engine reaches it again.
  EXPECT_DOUBLE_EQ(engine->coefficientForValue(5), 0.25);
  EXPECT_EQ(axis->innerPositions.size(), 3u);
}

// Measures through the engine's own measuring and counts the coefficients the engine asks for
// meanwhile: the engine's measuring places each label by its coefficient.
class MeasuringAxis : public iOS::KRRangeAxisBase {
 public:
  MeasuringAxis() : KRRangeAxisBase(iOS::SubclassTag{}) {}
  void ComputeDesiredSize(const plat::cg::Size& size) override {
    ++measures;
    const auto before = asked.size();
    KRRangeAxisBase::ComputeDesiredSize(size);
    askedWhileMeasuring += asked.size() - before;
  }
  double CoefficientForValue(double value) override {
    asked.push_back(value);
    return KRRangeAxisBase::CoefficientForValue(value);
  }
  int measures = 0;
  std::size_t askedWhileMeasuring = 0;
  std::vector<double> asked;
};

// catches: the superclass request not cleared once taken, so that the engine's measuring, run
// for the override's base call, skips the coefficient override it reaches from inside.
TEST(SubclassDispatch, AnOverrideReachedFromInsideAnotherOverridesBaseCallStillRuns) {
  auto axis = std::make_shared<MeasuringAxis>();
  auto* engine = iOS::detail::NativeOf<kr::KRRangeAxisBase>(*axis);
  ASSERT_NE(engine, nullptr);
  Place(*engine);
  engine->computeDesiredSize(plat::cg::Size(200, 40));
  EXPECT_EQ(axis->measures, 1);
  ASSERT_FALSE(engine->visibleLabels().empty());
  // Every label the engine placed was asked of the override, inside the measuring.
  EXPECT_GE(axis->askedWhileMeasuring, engine->visibleLabels().size());
  for (const auto& label : engine->visibleLabels())
    EXPECT_NE(std::count(axis->asked.begin(), axis->asked.end(), label->position()), 0)
        << "label at " << label->position();
  // Once the base call is over, the engine reaches the override directly again.
  const auto before = axis->asked.size();
  engine->coefficientForValue(5);
  EXPECT_EQ(axis->asked.size(), before + 1);
}

class CountingPan : public iOS::KRChartZoomPanBehavior {
 public:
  CountingPan() : KRChartZoomPanBehavior(iOS::SubclassTag{}) {}
  void PanWithGestureRecognizer(const std::shared_ptr<plat::ui::GestureRecognizer>& r) override {
    ++pans;
    KRChartZoomPanBehavior::PanWithGestureRecognizer(r);  // the engine's own pan
  }
  int pans = 0;
};

TEST(SubclassDispatch, APanOverrideCallingItsBaseRunsTheEnginesPanOnce) {
  auto chart = std::make_shared<iOS::KRChart>();
  auto behavior = std::make_shared<CountingPan>();
  chart->AddChartBehavior(behavior);
  auto recognizer = std::make_shared<plat::ui::PanGestureRecognizer>();

  // From the engine: the override, then the engine's pan.
  iOS::detail::NativeOf<kr::KRChartZoomPanBehavior>(*behavior)->panWithGestureRecognizer(
      *recognizer);
  EXPECT_EQ(behavior->pans, 1);
  // Through the proxy: the base member goes to the engine's pan, not back to the override.
  behavior->PanWithGestureRecognizer(recognizer);
  EXPECT_EQ(behavior->pans, 2);
}

class VetoingSelection : public iOS::KRChartSelectionBehavior {
 public:
  VetoingSelection() : KRChartSelectionBehavior(iOS::SubclassTag{}) {}
  void WillDataPointSelect(
      const std::shared_ptr<iOS::KRChartSelectionChangingInfo>& info) override {
    asked.push_back(info->SelectedDataPointIndex());
    info->SetCancel(true);
  }
  std::vector<int> asked;
};

TEST(SubclassDispatch, TheSelectionOverrideSeesAndVetoesTheEnginesRecord) {
  auto behavior = std::make_shared<VetoingSelection>();
  kr::KRChartSelectionChangingInfo record;
  record.setSelectedDataPointIndex(3);
  iOS::detail::NativeOf<kr::KRChartSelectionBehavior>(*behavior)->willDataPointSelect(record);
  EXPECT_EQ(behavior->asked, std::vector<int>{3});
  EXPECT_TRUE(record.isCancel());
}

class MajorLabelsOnly : public iOS::KRRangeNavigatorDelegateBase<MajorLabelsOnly> {
 public:
  void RangeNavigatorDidCreateMajorScaleLabels(
      const std::shared_ptr<iOS::KRDateTimeRangeNavigator>&,
      const std::vector<std::shared_ptr<iOS::KRRangeNavigatorLabel>>&) override {}
};

TEST(SubclassDispatch, TheNavigatorSeesOnlyTheDelegateCallbacksItsClassAnswers) {
  auto navigator = std::make_shared<iOS::KRDateTimeRangeNavigator>();
  auto delegate = std::make_shared<MajorLabelsOnly>();
  navigator->SetDelegate(delegate);
  auto engineDelegate = iOS::detail::NativeOf<kr::KRDateTimeRangeNavigator>(*navigator)->delegate();
  ASSERT_TRUE(engineDelegate);
  using D = kr::KRRangeNavigatorDelegate;
  EXPECT_TRUE(engineDelegate->respondsTo(D::kRangeNavigatorDidCreateMajorScaleLabels));
  EXPECT_FALSE(engineDelegate->respondsTo(D::kRangeNavigatorDidCreateMinorScaleLabels));
  EXPECT_FALSE(engineDelegate->respondsTo(D::kRangeNavigatorDidChangeStartDateAndEndDate));
}

}  // namespace

#endif
