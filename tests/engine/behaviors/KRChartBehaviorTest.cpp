/*
 * Checks how a chart drives the behaviours added to it: registration, the forwarding of touch
 * phases, drawing through the adornment layer, change notification and the explode tap, and then
 * the records handed to delegates. The fixture places a chart in a logging parent view inside a
 * window. Behaviours, parent view and stub series append to one shared list of strings, so a
 * single comparison also proves the order across objects. That list belongs to the fixture and is
 * passed around as a raw pointer, so it has to outlive whatever writes to it.
 */
#include "engine/behaviors/KRChartBehavior.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/axes/KRNumericalAxis.h"
#include "engine/behaviors/KREventRecords.h"
#include "engine/chart/KRAdornmentLayer.h"
#include "engine/chart/KRChart.h"
#include "engine/series/KRChartSegment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/Context.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TouchScript.h"
#include "platform/ui/Window.h"
#include "tests/engine/core/ChartTestSupport.h"
#include "tests/engine/core/KeyRecorder.h"

namespace kr {
namespace {

using plat::cg::Point;
using plat::cg::Rect;
using TouchList = std::vector<std::shared_ptr<plat::ui::Touch>>;

// A behaviour that logs the touches and drawing the chart hands it.
class LogBehavior : public KRChartBehavior {
 public:
  // Keeps the pointer without owning it; the list must live as long as this behaviour can still be
  // called.
  LogBehavior(std::string name, std::vector<std::string>* log)
      : name_(std::move(name)), log_(log) {}
  void touchesBegan(const TouchList&, plat::ui::Event*) override { add("began"); }
  void touchesMoved(const TouchList&, plat::ui::Event*) override { add("moved"); }
  void touchesEnded(const TouchList&, plat::ui::Event*) override { add("ended"); }
  void touchesCancelled(const TouchList&, plat::ui::Event*) override { add("cancelled"); }
  void drawInContext(plat::cg::Context& context) override {
    // Compares the passed context with the current one by address, which shows whether the caller
    // made it current before drawing.
    add(plat::cg::Context::current() == &context ? "draw current" : "draw not current");
  }
  // Goes through changeValue so that the observer test has a plain property whose changes it can
  // count.
  void setFlag(bool flag) { changeValue(flag_, flag, "flag"); }

 private:
  void add(const std::string& what) { log_->push_back(name_ + " " + what); }
  std::string name_;
  std::vector<std::string>* log_;
  bool flag_ = false;
};

// A view that logs the touches that reach it through the responder chain.
class LogView : public plat::ui::View {
 public:
  // Does not own the list, which must outlive the view.
  explicit LogView(std::vector<std::string>* log) : log_(log) {}
  void touchesBegan(const TouchList&, plat::ui::Event*) override { log_->push_back("view began"); }
  void touchesMoved(const TouchList&, plat::ui::Event*) override { log_->push_back("view moved"); }
  void touchesEnded(const TouchList&, plat::ui::Event*) override { log_->push_back("view ended"); }
  void touchesCancelled(const TouchList&, plat::ui::Event*) override {
    log_->push_back("view cancelled");
  }

 private:
  std::vector<std::string>* log_;
};

// A series whose hit test answers a fixed index and logs that it was asked.
class HitSeries : public testing::TestSeries {
 public:
  std::int64_t dataPointIndexAtPoint(Point) override {
    // The log is optional, so a series without one can still be hit tested.
    if (log) log->push_back("hit " + name);
    return hit;
  }
  // -1 means no point was hit, and is the answer until a test sets another.
  std::int64_t hit = -1;
};

// Parent and chart both fill the 300 x 450 window from its origin, so one touch point means the
// same place in all three.
class KRChartBehaviorTest : public ::testing::Test {
 protected:
  KRChartBehaviorTest() {
    window->addSubview(parent);
    parent->setFrame({0, 0, 300, 450});
    parent->addSubview(chart);
    chart->setFrame({0, 0, 300, 450});
  }

  std::shared_ptr<LogBehavior> behavior(std::string name) {
    return std::make_shared<LogBehavior>(std::move(name), &log);
  }

  plat::ns::ScopedVirtualRunLoop loop;
  // Declared before the parent view, which holds a raw pointer to it, so that it is destroyed
  // later.
  std::vector<std::string> log;
  std::shared_ptr<plat::ui::Window> window =
      std::make_shared<plat::ui::Window>(Rect(0, 0, 300, 450));
  std::shared_ptr<LogView> parent = std::make_shared<LogView>(&log);
  std::shared_ptr<KRChart> chart = KRChart::make();
};

TEST_F(KRChartBehaviorTest, RegistryKeepsEachBehaviourOnceAndHandsItTheChart) {
  auto a = behavior("a");
  auto b = behavior("b");
  EXPECT_FALSE(a->chart());
  EXPECT_FALSE(a->adornmentLayer());

  // A null behaviour is ignored, as the list below holds just a and b.
  chart->addChartBehavior(nullptr);
  chart->addChartBehavior(a);
  chart->addChartBehavior(b);
  // Adding a again neither duplicates it nor moves it behind b.
  chart->addChartBehavior(a);
  EXPECT_EQ(chart->behaviors(), (std::vector<std::shared_ptr<KRChartBehavior>>{a, b}));
  EXPECT_EQ(a->chart(), chart);
  EXPECT_EQ(a->adornmentLayer(), chart->adornmentLayer());
  // Adding behaviours asks for a redraw, as they may have something to draw.
  EXPECT_TRUE(chart->adornmentLayer()->needsDisplay());

  // Removing a behaviour that was never added leaves the list as it is.
  chart->removeChartBehavior(behavior("stranger"));
  EXPECT_EQ(chart->behaviors().size(), 2u);
  chart->removeChartBehavior(a);
  EXPECT_EQ(chart->behaviors(), (std::vector<std::shared_ptr<KRChartBehavior>>{b}));
  EXPECT_FALSE(a->chart());

  chart->clearChartBehaviors();
  EXPECT_TRUE(chart->behaviors().empty());
  EXPECT_FALSE(b->chart());

  // A list set as a whole is stored as given, without handing out the chart.
  chart->setBehaviors({a, nullptr, b});
  // The null entry is dropped, so two of the three remain, in their given order.
  EXPECT_EQ(chart->behaviors(), (std::vector<std::shared_ptr<KRChartBehavior>>{a, b}));
  EXPECT_FALSE(a->chart());
  EXPECT_FALSE(chart->selectionBehavior());
  EXPECT_FALSE(chart->tooltipBehavior());
}

TEST_F(KRChartBehaviorTest, EveryTouchPhaseReachesTheBehavioursInOrderFirst) {
  chart->addChartBehavior(behavior("a"));
  chart->addChartBehavior(behavior("b"));
  // Adding the behaviours queued a draw. It has to run and be cleared here, or its lines would mix
  // with those of the touches.
  loop->runUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"a draw current", "b draw current"}));
  log.clear();
  plat::ui::TouchScript script(window);
  script.down(0, {100, 200}).move(0, {120, 210}).up(0);
  script.down(0, {100, 200}).cancel(0);
  // In each phase a comes before b, and the parent view follows through the responder chain. The
  // first gesture ends and the second is cancelled, which covers all four phases.
  EXPECT_EQ(log, (std::vector<std::string>{"a began", "b began", "view began", "a moved", "b moved",
                                           "view moved", "a ended", "b ended", "view ended",
                                           "a began", "b began", "view began", "a cancelled",
                                           "b cancelled", "view cancelled"}));
}

TEST_F(KRChartBehaviorTest, AdornmentLayerDrawsEachBehaviourInOrderWithItsContextCurrent) {
  chart->addChartBehavior(behavior("trackball"));
  chart->addChartBehavior(behavior("zoom"));
  plat::cg::BitmapContext bitmap({10, 10});
  chart->adornmentLayer()->drawInContext(bitmap.context());
  EXPECT_EQ(log, (std::vector<std::string>{"trackball draw current", "zoom draw current"}));
  // The layer puts back the earlier state when it is done; none was current before, so the result
  // is null.
  EXPECT_EQ(plat::cg::Context::current(), nullptr);

  // A layer whose chart is gone draws nothing.
  auto layer = chart->adornmentLayer();
  log.clear();
  // The window holds the parent and the parent holds the chart, so all three references must go
  // before the chart can. The layer survives through the local pointer.
  window.reset();
  parent.reset();
  chart.reset();
  layer->drawInContext(bitmap.context());
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(layer->zPosition(), 11);
}

TEST_F(KRChartBehaviorTest, ChangesReachTheObserverOnlyThroughDidChange) {
  auto b = behavior("b");
  auto recorder = testing::observe(*b);
  b->setFlag(true);
  // The second call sets the same value and must not notify, so the recorder holds "flag" once.
  b->setFlag(true);
  EXPECT_EQ(recorder->takeKeys(), (std::vector<std::string>{"flag"}));
  b->setTapGestureRecognizer(std::make_shared<plat::ui::TapGestureRecognizer>());
  // takeKeys emptied the recorder above, so this shows that setting the recogniser reports no key,
  // although the new value is stored.
  EXPECT_TRUE(recorder->takeKeys().empty());
  EXPECT_TRUE(b->tapGestureRecognizer());
  EXPECT_TRUE(std::dynamic_pointer_cast<KRChartBehavior>(b->copy()));
}

TEST_F(KRChartBehaviorTest, ExplodeTapSearchesVisibleSeriesFromTheTop) {
  auto bottom = std::make_shared<HitSeries>();
  bottom->name = "bottom";
  bottom->log = &log;
  bottom->traits.accumulation = true;
  bottom->hit = 0;
  auto top = std::make_shared<HitSeries>();
  top->name = "top";
  top->log = &log;
  top->traits.accumulation = true;
  top->hit = 5;  // beyond its points: no hit
  // No data source is used here, so the list, the link back to the chart and the visible series
  // are set by hand, in that order.
  chart->setSeries({bottom, top});
  bottom->setChart(chart);
  top->setChart(chart);
  chart->updateVisibleSeries();

  chart->addExplodeGesture();
  // A second call must not attach another recogniser, or one tap would be handled twice.
  chart->addExplodeGesture();
  EXPECT_EQ(chart->gestureRecognizers().size(), 1u);
  // Without points nothing is hit; both are asked, the top one first.
  chart->internalTapWithGestureRecognizer(*chart->tapGestureRecognizer());
  EXPECT_EQ(log, (std::vector<std::string>{"hit top", "hit bottom"}));

  chart->removeExplodeGesture();
  EXPECT_TRUE(chart->gestureRecognizers().empty());
  // Removing the gesture when none is attached has to be accepted.
  chart->removeExplodeGesture();
}

TEST(KREventRecordsTest, WillRecordsStartUncancelledAndObjectFieldsAreWeak) {
  KRChartZoomingInfo zooming;
  KRChartPanningInfo panning;
  KRChartSelectionZoomingInfo selectionZooming;
  KRChartSelectionChangingInfo selectionChanging;
  EXPECT_FALSE(zooming.isCancel());
  EXPECT_FALSE(panning.isCancel());
  EXPECT_FALSE(selectionZooming.isCancel());
  EXPECT_FALSE(selectionChanging.isCancel());
  zooming.setCancel(true);
  EXPECT_TRUE(zooming.isCancel());

  {
    // The block ends the life of these objects. The records hold them weakly, so the same getters
    // must return null after it.
    auto axis = KRNumericalAxis::make();
    auto series = testing::TestSeries::make("s");
    auto segment = std::make_shared<KRChartSegment>();
    zooming.setAxis(axis);
    selectionChanging.setSelectedSeries(series);
    selectionChanging.setSelectedSegment(segment);
    EXPECT_EQ(zooming.axis(), axis);
    EXPECT_EQ(selectionChanging.selectedSeries(), series);
  }
  EXPECT_FALSE(zooming.axis());
  EXPECT_FALSE(selectionChanging.selectedSeries());
  EXPECT_FALSE(selectionChanging.selectedSegment());

  KRChartSelectionZoomInfo zoomRect;
  zoomRect.setZoomRect({1, 2, 3, 4});
  zoomRect.setState(KRChartEventState::Ended);
  EXPECT_EQ(zoomRect.zoomRect(), Rect(1, 2, 3, 4));
  // Fixes the integer behind Ended, which logging code sees when it casts a state to int: this one
  // would be written as "s3".
  EXPECT_EQ(static_cast<int>(zoomRect.state()), 3);
}

}  // namespace
}  // namespace kr
