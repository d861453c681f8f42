// Behaviour helpers under scripted touches and gestures: the model's hooks hear every input,
// and the engine handles it only when a hook asks (through the platform bridge).
#include "renderer/chart/ChartBehaviorHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/behaviors/KREventRecords.h"
#include "engine/series/KRSeries.h"
#include "model/series/ChartZoomPanBehavior.h"
#include "platform/ui/Touch.h"
#include "renderer/chart/ChartSelectionBehaviorHelper.h"
#include "renderer/chart/ChartTooltipBehaviorHelper.h"
#include "renderer/chart/ChartZoomPanBehaviorHelper.h"
#include "tests/renderer/chart/EventTestSupport.h"

namespace kr_events_test {
namespace {

// A helper that notes every touch it hands to the engine (and hands it on).
template <class Helper>
class EngineTouchProbe : public Helper {
 public:
  using Helper::Helper;
  // Holds one entry for each call of RunEngineTouch, in call order, so comparing the whole vector
  // also catches an extra or misplaced touch.
  std::vector<std::string> engine;

 protected:
  using typename Helper::Phase;
  void RunEngineTouch(Phase phase, const typename Helper::Touches& touches,
                      const typename Helper::EventPtr& event) override {
    // The phase's numeric value is the index here, so these names must stay in the order of the
    // Phase enumerators. A reordered enum would mislabel entries, and a fifth phase would read
    // past the array.
    static const char* const names[] = {"began", "moved", "ended", "cancelled"};
    engine.push_back(names[static_cast<int>(phase)]);
    // The note is taken before the touch is passed on, so an entry stands even if the engine's
    // handling does nothing visible with it.
    Helper::RunEngineTouch(phase, touches, event);
  }
};

// A zoom-and-pan behaviour whose hooks log and ask for the engine only when told.
class ScriptedZoomPan : public model::ChartZoomPanBehavior {
 public:
  // Entries appear in the order in which the hooks ran. Pinching and panning steps that follow one
  // another directly share a single entry, while the other hooks add one entry per call.
  std::vector<std::string> log;
  // Each flag decides whether its hook calls the base class version, which is how a hook asks for
  // the engine. The hook logs in either case, so a test can tell "was not called" from "was called
  // and did not ask".
  bool acceptPinch = true, askPinching = true, askPan = true, askTouch = true, askDoubleTap = true;
  bool throwInPinching = false;
  // When set, only this call of the pinching hook (counting from 0) asks for the engine.
  int askPinchingOnCall = -1;
  int pinchingCalls = 0;

 protected:
  void OnTouchBegan(float x, float y) override {
    log.push_back("began");
    if (askTouch) ChartZoomPanBehavior::OnTouchBegan(x, y);
  }
  void OnTouchEnded(float x, float y) override {
    log.push_back("ended");
    if (askTouch) ChartZoomPanBehavior::OnTouchEnded(x, y);
  }
  void OnDoubleTap(float x, float y) override {
    log.push_back("doubleTap");
    if (askDoubleTap) ChartZoomPanBehavior::OnDoubleTap(x, y);
  }
  void OnPinchStarted(float x, float y, float scale) override {
    log.push_back("pinchStarted");
    if (acceptPinch) ChartZoomPanBehavior::OnPinchStarted(x, y, scale);
  }
  void OnPinching(float x, float y, float scale) override {
    // The number of steps in a gesture is of no interest to the tests, so a run of them collapses
    // to one entry. Another hook in between starts a new run: pinching, ended, pinching gives
    // three entries.
    if (log.empty() || log.back() != "pinching") log.push_back("pinching");
    // Counts each call, whether it asks or not, and is never reset here. A test that uses
    // askPinchingOnCall must set it back to 0 before its gesture.
    const int call = pinchingCalls++;
    // A call number of 0 or more takes precedence over askPinching. With askPinchingOnCall at 1,
    // call 0 does not ask, call 1 does, and call 2 and later ones do not.
    if (askPinchingOnCall >= 0 ? call == askPinchingOnCall : askPinching)
      ChartZoomPanBehavior::OnPinching(x, y, scale);
    // Thrown after the base call, so with askPinching left on the hook has already asked by the
    // time it fails. The test can then show that such a request does not count.
    if (throwInPinching) throw std::runtime_error("hook failed");
  }
  void OnPinchEnded(float x, float y, float scale) override {
    log.push_back("pinchEnded");
    ChartZoomPanBehavior::OnPinchEnded(x, y, scale);
  }
  void OnPanning(float x, float y, float tx, float ty) override {
    if (log.empty() || log.back() != "panning") log.push_back("panning");
    if (askPan) ChartZoomPanBehavior::OnPanning(x, y, tx, ty);
  }
};

class ZoomPanHelperTest : public ::testing::Test {
 protected:
  // Ties the model and engine sides together: the behaviour joins the model chart, the helper
  // learns its behaviour and context, the behaviour gets the helper as its peer, and the engine
  // chart takes the helper. The loop then runs until idle so that pending work is done before a
  // test sends input.
  ZoomPanHelperTest() {
    f.chart->ChartBehaviors()->Add(behavior);
    helper->SetBehavior(behavior);
    helper->SetContext(f.context);
    behavior->SetNativePeer(helper);
    f.native->AddChartBehavior(helper);
    // The engine's zoom steps announce themselves through the delegate.
    f.chart->ZoomChanging.Add(
        [this](xf::RefObject&, model::ChartZoomDeltaEventArgs&) { ++engineZooms; });
    f.loop->runUntilIdle();
  }

  // Two fingers down at the middle and spreading, then the system cancels both.
  void SpreadThenCancel() {
    const auto c = f.at(0.5, 0.5);
    // The fingers start 60 apart and each moves out by 10 per step, so after four steps they stand
    // at 70 either side of the centre, 140 apart. Both are still down when the cancels come, so no
    // ordinary touch end is involved.
    f.script.down(0, {c.x - 30, c.y}).down(1, {c.x + 30, c.y});
    for (int i = 1; i <= 4; ++i) {
      f.script.wait(0.03).event({{0, plat::ui::TouchPhase::Moved, {c.x - 30 - 10.0 * i, c.y}, 1},
                                 {1, plat::ui::TouchPhase::Moved, {c.x + 30 + 10.0 * i, c.y}, 1}});
    }
    f.script.cancel(0).cancel(1);
    f.loop->runUntilIdle();
  }
  // Breaks the link from the behaviour to its helper before the members are destroyed.
  ~ZoomPanHelperTest() override { behavior->SetNativePeer(nullptr); }

  // Declared first because the constructor body and the tests reach the chart through it. Members
  // are destroyed in reverse order, so the chart goes after the helper and the behaviour.
  EventChart f;
  std::shared_ptr<ScriptedZoomPan> behavior = std::make_shared<ScriptedZoomPan>();
  std::shared_ptr<rend::ChartZoomPanBehaviorHelper> helper =
      std::make_shared<rend::ChartZoomPanBehaviorHelper>();
  int engineZooms = 0;
};

TEST_F(ZoomPanHelperTest, APinchReachesTheHooksAndTheEngineOnlyWhenAsked) {
  f.script.pinch(f.at(0.5, 0.5), 60, 180, 8, 0.3);
  f.loop->runUntilIdle();
  // The fingers' own end arrives among the pinch's last steps; the pinch hooks keep their order.
  std::vector<std::string> pinch;
  // Keeps the pinch hooks' entries and drops repeats, because a touch "ended" may fall between two
  // pinching steps. A log of pinchStarted, pinching, ended, pinching, pinchEnded reduces to the
  // three expected names.
  for (const auto& entry : behavior->log)
    if (entry.starts_with("pinch") && (pinch.empty() || pinch.back() != entry))
      pinch.push_back(entry);
  EXPECT_EQ(pinch, (std::vector<std::string>{"pinchStarted", "pinching", "pinchEnded"}));
  EXPECT_EQ(behavior->log.front(), "began");
  EXPECT_GT(engineZooms, 0);
  EXPECT_LT(f.engineX->ZoomFactor(), 1);

  // A start hook that does not accept hides the whole pinch from the engine.
  behavior->log.clear();
  behavior->acceptPinch = false;
  // The first pinch has already zoomed the axis, so the refused one is compared with this value
  // and not with 1.
  const float factor = f.engineX->ZoomFactor();
  engineZooms = 0;
  f.script.pinch(f.at(0.5, 0.5), 60, 180, 8, 0.3);
  f.loop->runUntilIdle();
  // Comparing the full log shows that a refused start silences the later pinch hooks as well:
  // neither pinching nor pinchEnded appears, while the touch hooks are still called.
  EXPECT_EQ(behavior->log, (std::vector<std::string>{"began", "pinchStarted", "ended"}));
  EXPECT_EQ(engineZooms, 0);
  EXPECT_FLOAT_EQ(f.engineX->ZoomFactor(), factor);
  EXPECT_FALSE(helper->PinchAccepted());
}

TEST_F(ZoomPanHelperTest, OneRequestOfThePinchingHookHoldsForTheRestOfThePinch) {
  f.script.pinch(f.at(0.5, 0.5), 60, 180, 8, 0.3);
  f.loop->runUntilIdle();
  const float everyStep = f.engineX->ZoomFactor();
  // Makes sure the reference pinch zooms far enough for the closing comparison to mean something.
  // A pinch in which hardly any step reached the engine would stay near 1, well outside the 0.02
  // tolerance.
  ASSERT_LT(everyStep, 0.5f);
  // Puts both axes back to their full range so that the second pinch starts where the first one
  // did and the two results can be compared.
  for (const auto& engine : {f.engineX, f.engineY}) {
    engine->SetZoomFactor(1);
    engine->SetZoomPosition(0);
  }
  // Asked once, at the first step after the start: every later step still zooms.
  behavior->pinchingCalls = 0;
  behavior->askPinchingOnCall = 1;
  f.script.pinch(f.at(0.5, 0.5), 60, 180, 8, 0.3);
  f.loop->runUntilIdle();
  // The first call did not ask, so a small difference from the reference is allowed.
  EXPECT_NEAR(f.engineX->ZoomFactor(), everyStep, 0.02);
  EXPECT_FALSE(helper->PinchingRequested()) << "cleared at the end";
}

TEST_F(ZoomPanHelperTest, AFailingPinchingHookIsNotARequestAndTheFlagsClearAtTheEnd) {
  // The hook still asks on each call, since askPinching is on, and then throws. No zoom may
  // result, and the exception must not keep the end of the pinch from clearing both flags.
  behavior->throwInPinching = true;
  f.script.pinch(f.at(0.5, 0.5), 60, 180, 8, 0.3);
  f.loop->runUntilIdle();
  EXPECT_EQ(engineZooms, 0);
  EXPECT_FLOAT_EQ(f.engineX->ZoomFactor(), 1);
  EXPECT_FALSE(helper->PinchAccepted());
  EXPECT_FALSE(helper->PinchingRequested());
}

TEST_F(ZoomPanHelperTest, ACancelledPinchRunsTheEndPath) {
  SpreadThenCancel();
  ASSERT_FALSE(behavior->log.empty());
  // The cancel must reach the pinch-ended hook just as lifted fingers do. Otherwise the accepted
  // and requested flags would carry over into the next pinch.
  EXPECT_NE(std::find(behavior->log.begin(), behavior->log.end(), "pinchEnded"),
            behavior->log.end());
  EXPECT_FALSE(helper->PinchAccepted());
  EXPECT_FALSE(helper->PinchingRequested());
}

TEST_F(ZoomPanHelperTest, APinchLeavesItsZoomInTheModelAxesAndRaisesZoomedOnceAtItsEnd) {
  std::vector<std::string> zoomed;
  // The event's values are compared with the engine while the event is being raised, so an event
  // sent before the last zoom step would fail here. An axis that is neither of the two is noted as
  // "?" and breaks the later comparison.
  f.chart->Zoomed.Add([&](xf::RefObject&, model::ChartZoomEventArgs& a) {
    auto axis = a.Axis.As<std::shared_ptr<model::ChartAxis>>();
    auto engine = axis == f.xAxis ? f.engineX : f.engineY;
    EXPECT_FLOAT_EQ(a.CurrentZoomFactor, engine->ZoomFactor());
    EXPECT_FLOAT_EQ(a.CurrentZoomPosition, engine->ZoomPosition());
    zoomed.push_back(axis == f.xAxis ? "x" : axis == f.yAxis ? "y" : "?");
  });
  auto expectModelFollows = [&](const char* what) {
    for (const auto& [axis, engine] :
         {std::pair{f.xAxis, f.engineX}, std::pair{f.yAxis, f.engineY}}) {
      EXPECT_LT(engine->ZoomFactor(), 1) << what;
      EXPECT_FLOAT_EQ(static_cast<float>(axis->ZoomFactor()), engine->ZoomFactor()) << what;
      EXPECT_FLOAT_EQ(static_cast<float>(axis->ZoomPosition()), engine->ZoomPosition()) << what;
    }
    // The order in which the axes report does not matter, so the names are sorted first.
    // Duplicates are kept: an axis that reported twice would give x, x, y and fail.
    std::sort(zoomed.begin(), zoomed.end());
    EXPECT_EQ(zoomed, (std::vector<std::string>{"x", "y"})) << what;
    // Emptied so that the next check sees just the events of its own pinch.
    zoomed.clear();
  };
  f.script.pinch(f.at(0.4, 0.6), 60, 180, 8, 0.3);
  f.loop->runUntilIdle();
  expectModelFollows("an ended pinch");

  // Cancelled by the system mid-way: the zoom reached so far is the model's too.
  const float before = f.engineX->ZoomFactor();
  SpreadThenCancel();
  // The axis was already zoomed by the first pinch, so being below 1 proves nothing here. The
  // factor has to drop further.
  EXPECT_LT(f.engineX->ZoomFactor(), before);
  expectModelFollows("a cancelled pinch");

  // A pinch the engine never followed raises nothing.
  behavior->acceptPinch = false;
  f.script.pinch(f.at(0.5, 0.5), 60, 180, 8, 0.3);
  f.loop->runUntilIdle();
  EXPECT_TRUE(zoomed.empty());
}

TEST_F(ZoomPanHelperTest, APanEndsWithTheTouchEndHookAndMovesOnlyWhenAsked) {
  helper->ZoomInFactor(0.5f);  // panning needs a zoomed axis
  const double position = f.engineX->ZoomPosition();
  // The hook is called but does not ask, so the position must stay where the zoom above left it.
  behavior->askPan = false;
  f.script.pan(f.at(0.6, 0.5), f.at(0.3, 0.5), 6, 0.3);
  f.loop->runUntilIdle();
  EXPECT_FLOAT_EQ(f.engineX->ZoomPosition(), position);
  // Guards the index below: with fewer than two entries, size() - 2 would wrap around to a huge
  // unsigned number.
  ASSERT_GE(behavior->log.size(), 2u);
  EXPECT_EQ(behavior->log[behavior->log.size() - 2], "panning");
  EXPECT_EQ(behavior->log.back(), "ended");
  EXPECT_FALSE(helper->TouchEndedRequested());

  behavior->askPan = true;
  f.script.pan(f.at(0.6, 0.5), f.at(0.3, 0.5), 6, 0.3);
  f.loop->runUntilIdle();
  EXPECT_NE(f.engineX->ZoomPosition(), position);
  // The engine moved the axis itself, so this shows that the new position was also written back to
  // the model.
  EXPECT_DOUBLE_EQ(f.xAxis->ZoomPosition(), f.engineX->ZoomPosition());
}

TEST_F(ZoomPanHelperTest, ADoubleTapZoomsOnlyWhenTheDoubleTapHookAsks) {
  behavior->askDoubleTap = false;
  f.script.doubleTap(f.at(0.5, 0.5));
  f.loop->runUntilIdle();
  EXPECT_EQ(engineZooms, 0);
  EXPECT_NE(std::find(behavior->log.begin(), behavior->log.end(), "doubleTap"),
            behavior->log.end());
  behavior->askDoubleTap = true;
  // The pause keeps these taps apart from the previous pair, so they form a double tap of their
  // own.
  f.script.wait(1).doubleTap(f.at(0.5, 0.5));
  f.loop->runUntilIdle();
  EXPECT_GT(engineZooms, 0);
}

// A plain behaviour whose hooks log; the touch-ended hook asks for the engine.
class LoggingBehavior : public model::ChartSelectionBehavior {
 public:
  std::vector<std::string> log;
  // Also decides whether a second tap gets as far as the double-tap hook, which is reached when
  // the touch-ended hook asks.
  bool askEnded = true;
  bool askMoved = false;

 protected:
  void OnTouchBegan(float, float) override { log.push_back("began"); }
  void OnTouchMoved(float x, float y) override {
    log.push_back("moved");
    // Names ChartBehavior directly, so the request skips whatever the selection class in between
    // might do in its own hook.
    if (askMoved) ChartBehavior::OnTouchMoved(x, y);
  }
  void OnTouchEnded(float x, float y) override {
    log.push_back("ended");
    if (askEnded) ChartBehavior::OnTouchEnded(x, y);
  }
  void OnDoubleTap(float, float) override { log.push_back("doubleTap"); }
};

TEST(BehaviorHelperTest, TouchesReachTheHooksAndTheEngineOnlyWhenAsked) {
  EventChart f;
  auto behavior = std::make_shared<LoggingBehavior>();
  auto helper = std::make_shared<EngineTouchProbe<rend::ChartBehaviorHelper>>();
  helper->SetBehavior(behavior);
  behavior->SetNativePeer(helper);
  using Touches = std::vector<std::shared_ptr<plat::ui::Touch>>;
  // The x coordinate is not a number, and the hooks are still expected to be called. The tap count
  // is what tells a single tap from a double one.
  auto touch = [](int taps) {
    return Touches{std::make_shared<plat::ui::Touch>(0, plat::cg::Point{NAN, 5}, 0, taps)};
  };
  helper->TouchesBeganWithEvent(touch(1), nullptr);  // the hook does not ask
  helper->TouchesMovedWithEvent(touch(1), nullptr);  // nor here
  EXPECT_TRUE(helper->engine.empty());
  behavior->askMoved = true;
  helper->TouchesMovedWithEvent(touch(1), nullptr);
  helper->TouchesEndedWithEvent(touch(1), nullptr);
  EXPECT_EQ(helper->engine, (std::vector<std::string>{"moved", "ended"}));
  // A second tap asks the double-tap hook, which does not ask: the engine hears nothing.
  helper->TouchesEndedWithEvent(touch(2), nullptr);
  behavior->askEnded = false;
  // With the touch-ended hook no longer asking, a second tap logs "ended" alone. The previous
  // call, where it did ask, logged "ended" and then "doubleTap".
  helper->TouchesEndedWithEvent(touch(2), nullptr);
  helper->TouchesBeganWithEvent({}, nullptr);  // no touch: nothing at all
  helper->TouchesBeganWithEvent({nullptr}, nullptr);
  EXPECT_EQ(behavior->log, (std::vector<std::string>{"began", "moved", "moved", "ended", "ended",
                                                     "doubleTap", "ended"}));
  EXPECT_EQ(helper->engine, (std::vector<std::string>{"moved", "ended"}));
  EXPECT_FALSE(helper->TouchEndedRequested());
  EXPECT_FALSE(helper->DoubleTapRequested());
  behavior->SetNativePeer(nullptr);
}

TEST(TooltipHelperTest, WithoutAModelBehaviourEveryTouchGoesStraightToTheEngine) {
  EventChart f;
  // The helper is given the chart but no behaviour, so there are no hooks to ask and its touches
  // go on unconditionally.
  auto helper = std::make_shared<EngineTouchProbe<rend::ChartTooltipBehaviorHelper>>(f.chart);
  f.native->AddChartBehavior(helper);
  EXPECT_EQ(helper->FormsChart(), f.chart);
  f.script.tap(f.at(0.5, 0.5));
  f.script.down(0, f.at(0.4, 0.4)).cancel(0);
  f.loop->runUntilIdle();
  // The tooltip's tap recogniser takes the tap, which cancels its touch.
  EXPECT_EQ(helper->engine, (std::vector<std::string>{"began", "cancelled", "began", "cancelled"}));
  // A touch the engine hands over without its event still reaches the engine's handling.
  using Touches = std::vector<std::shared_ptr<plat::ui::Touch>>;
  helper->TouchesMovedWithEvent(Touches{std::make_shared<plat::ui::Touch>(0, f.at(0.5, 0.5), 0, 1)},
                                nullptr);
  EXPECT_EQ(helper->engine,
            (std::vector<std::string>{"began", "cancelled", "began", "cancelled", "moved"}));
}

// A selection behaviour whose changing hook vetoes as told, then lets the engine go on.
class VetoingSelection : public model::ChartSelectionBehavior {
 public:
  bool veto = false;

 protected:
  void OnSelectionChanging(const std::shared_ptr<model::ChartSelectionEventArgs>& args) override {
    // The answer has to be in the arguments before the base call, because the engine goes on to
    // select from within it.
    args->Cancel = veto;
    ChartSelectionBehavior::OnSelectionChanging(args);
  }
};

TEST(SelectionHelperTest, TheModelsVetoIsTheOneTheEngineSelectsWith) {
  EventChart f;
  auto behavior = std::make_shared<VetoingSelection>();
  f.chart->ChartBehaviors()->Add(behavior);
  auto helper = std::make_shared<rend::ChartSelectionBehaviorHelper>();
  helper->SetBehavior(behavior);
  helper->SetContext(f.context);
  behavior->SetNativePeer(helper);
  f.native->AddChartBehavior(helper);
  auto engineSeries = EventChart::EngineOf<kr::KRSeries>(*f.source->series);
  auto record = std::make_shared<kr::KRChartSelectionChangingInfo>();
  record->setSelectedSeries(engineSeries);
  record->setSelectedDataPointIndex(3);
  record->setPreviousSelectedIndex(-1);
  // The wrapper refers to the same record, so what the helper writes through it can be read back
  // from the record below.
  auto wrapped = proxy::detail::Wrap<proxy::KRChartSelectionChangingInfo>(record);
  // The veto runs first, while nothing is selected and the index is still -1. In the other order,
  // point 3 would already be selected when the veto is checked.
  for (bool veto : {true, false}) {
    behavior->veto = veto;
    // The record starts with the opposite answer, so a match afterwards proves that the model's
    // answer was written. With a veto, it goes from false to true and the index stays -1; without
    // one, it goes from true to false and point 3 is selected.
    record->setCancel(!veto);
    helper->WillDataPointSelect(wrapped);
    EXPECT_EQ(record->isCancel(), veto);
    EXPECT_EQ(engineSeries->selectedDataPointIndex(), veto ? -1 : 3) << veto;
  }
  behavior->SetNativePeer(nullptr);
}

}  // namespace
}  // namespace kr_events_test
