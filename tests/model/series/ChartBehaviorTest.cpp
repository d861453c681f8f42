/*
 * Checks the chart behaviours against a recording platform service, which logs native requests as
 * text so that a test can compare the whole call list in order. Renderer hooks are run by name
 * through the type registry, while application calls such as ZoomIn go straight to the object. The
 * two treat a missing native peer differently: a selection hook still asks with null, a
 * programmatic zoom asks for nothing. The later tests cover release order and the two-way link
 * between a behaviour and its chart.
 */
#include "model/series/ChartBehavior.h"

#include <gtest/gtest.h>

#include "model/chart/RangeAxisBase.h"
#include "model/control/KrChart.h"
#include "model/series/ChartTrackballBehavior.h"
#include "model/series/ChartZoomPanBehavior.h"
#include "tests/support/RecordingPlatformService.h"

namespace {

using namespace Kestrune::KrChart::XForms;
using kr_test::Recorded;
using Names = std::vector<std::string>;

// Calls a hook the way the renderer does: by name, through the type registry.
void CallHook(xf::RefObject& behavior, const char* name, std::vector<xf::Object> args) {
  const xf::MethodInfo* hook = xf::TypeRegistry::TypeOf(behavior)->GetMethod(name, true);
  // A fatal assertion returns from this helper alone, so the calling test runs on. It has to stand
  // before the Invoker line, which dereferences the result.
  ASSERT_NE(hook, nullptr) << name;
  hook->Invoker(&behavior, args);
}

xf::Object F(float v) {
  return xf::Object::From(v);
}

// An application's behaviour that keeps the pinch for itself.
class KeepsPinches : public ChartZoomPanBehavior {
 public:
  int pinches = 0;

 protected:
  // Counts the pinch and does not call the base method, which is what asks for the native pinch;
  // leaving that call out is how a subclass refuses the default.
  void OnPinchStarted(float, float, float) override { ++pinches; }
};

TEST(ChartBehaviorTest, HooksAskForTheNativeDefaultWithThePeerAsItIs) {
  kr_test::RecordingServices services;
  auto behavior = std::make_shared<ChartSelectionBehavior>();
  CallHook(*behavior, "OnTouchBegan", {F(1), F(2)});
  // The first touch ran without a peer and is expected in the log as null, so a hook does not wait
  // for attachment; from here on the peer is passed along.
  behavior->SetNativePeer(xf::Object::From(std::string("native")));
  CallHook(*behavior, "OnTouchMoved", {F(3), F(4)});
  CallHook(*behavior, "OnTouchEnded", {F(5), F(6)});
  CallHook(*behavior, "OnDoubleTap", {F(7), F(8)});
  auto args = std::make_shared<ChartSelectionChangingEventArgs>();
  CallHook(*behavior, "OnSelectionChanging", {xf::Object(args)});
  CallHook(*behavior, "OnSelectionChanged", {xf::Object(args)});
  EXPECT_EQ(
      services.platform->calls,
      (Names{"RequestNativeTouchBegan(null,1,2)", "RequestNativeTouchMoved(native,3,4)",
             "RequestNativeTouchEnded(native,5,6)", "RequestNativeDoubleTap(native,7,8)",
             "ContinueNativeSelectionChanging(native)", "ContinueNativeSelectionChanged(native)"}));
  EXPECT_EQ(args->PreviousSelectedIndex(), -1);
  EXPECT_EQ(args->SelectedDataPointIndex(), 0);
  EXPECT_FALSE(args->Cancel);
  // The renderer fills the read-only members by name.
  xf::TypeRegistry::TypeOf(*args)
      ->GetProperty("SelectedDataPointIndex")
      ->Setter(args.get(), xf::Object::From(4));
  EXPECT_EQ(args->SelectedDataPointIndex(), 4);
}

TEST(ChartBehaviorTest, ZoomPanHooksAndProgrammaticZoom) {
  kr_test::RecordingServices services;
  auto zoom = std::make_shared<ChartZoomPanBehavior>();
  auto axis = std::make_shared<NumericalAxis>();
  zoom->ZoomIn();
  zoom->ZoomToRange(*axis, 1, 2);
  EXPECT_TRUE(services.platform->calls.empty());  // not attached: nothing
  zoom->SetNativePeer(xf::Object::From(std::string("zp")));
  // What decides is the behaviour's own peer: it is set now, so the call goes out with null in the
  // axis place, where the same call before attachment was dropped.
  zoom->ZoomToRange(*axis, 1, 2);  // the axis has no peer of its own
  axis->SetNativePeer(xf::Object::From(std::string("ax")));
  zoom->ZoomAxis(*axis, 0.25f, 0.5f);
  zoom->ZoomToRect({1, 2, 3, 4});
  zoom->ZoomIn();
  zoom->ZoomOut();
  zoom->ZoomByCumulativeScale(*axis, 2.5f, 0.75f);
  zoom->ResetZoom();
  CallHook(*zoom, "OnPinchStarted", {F(1), F(2), F(1.5f)});
  CallHook(*zoom, "OnPanning", {F(1), F(2), F(3), F(4)});
  EXPECT_EQ(
      services.platform->calls,
      (Names{"ZoomToRange(zp,null,1,2)", "ZoomAxis(zp,ax,0.25,0.5)", "ZoomToRect(zp,1,2,3,4)",
             "ZoomIn(zp)", "ZoomOut(zp)", "ZoomByCumulativeScale(zp,ax,2.5,0.75)", "ResetZoom(zp)",
             "RequestNativePinchStarted(zp,1,2,1.5)", "RequestNativePanning(zp,1,2,3,4)"}));
  // NaN is unequal to itself, so EXPECT_EQ could not check this default.
  EXPECT_TRUE(std::isnan(zoom->MaximumZoomLevel()));
  EXPECT_EQ(zoom->ZoomMode(), ChartZoomMode::XY);

  // This object has no peer, yet the selection hooks log a request with null in that state, so the
  // empty log below is owed to the override.
  auto keeps = std::make_shared<KeepsPinches>();
  services.platform->calls.clear();
  CallHook(*keeps, "OnPinchStarted", {F(1), F(2), F(3)});
  EXPECT_EQ(keeps->pinches, 1);
  EXPECT_TRUE(services.platform->calls.empty());  // the native pinch is not accepted
}

TEST(ChartBehaviorTest, TrackballStylesContextsAndOperations) {
  kr_test::RecordingServices services;
  auto trackball = std::make_shared<ChartTrackballBehavior>();
  EXPECT_EQ(Recorded(trackball->PendingChanges()),
            (Names{"<marker>", "MarkerStyle", "LabelStyle", "LineStyle"}));
  EXPECT_EQ(trackball->LabelDisplayMode(), TrackballLabelDisplayMode::EachPoint);
  trackball->SetBindingContext(xf::Object::From(std::string("ctx")));
  auto line = std::make_shared<ChartLineStyle>();
  line->SetBindingContext(xf::Object::From(std::string("own")));
  trackball->SetLineStyle(line);
  auto marker = std::make_shared<ChartTrackballMarkerStyle>();
  marker->SetBindingContext(xf::Object::From(std::string("own")));
  trackball->SetMarkerStyle(marker);
  // The styles differ when assigned: the line style keeps the context it came with, while the
  // marker style's own context is replaced by the trackball's.
  EXPECT_EQ(line->BindingContext().ToString(), "own");
  EXPECT_EQ(marker->BindingContext().ToString(), "ctx");

  trackball->ShowTrackball(1, 2);
  EXPECT_TRUE(services.platform->calls.empty());
  std::vector<std::string> log;
  trackball->SetNativePeer(std::make_shared<kr_test::DisposablePeer>("tb", &log));
  trackball->ShowTrackball(1, 2);
  trackball->HideTrackball();
  EXPECT_EQ(services.platform->calls, (Names{"ShowTrackball(tb,1,2)", "HideTrackball(tb)"}));
  trackball->LabelStyle()->SetNativePeer(std::make_shared<kr_test::DisposablePeer>("label", &log));
  line->SetNativePeer(std::make_shared<kr_test::DisposablePeer>("line", &log));
  marker->SetNativePeer(std::make_shared<kr_test::DisposablePeer>("marker", &log));
  // Release order is not the order in which the peers were attached: the styles go first as
  // marker, label, line, and the trackball's own peer goes last.
  trackball->Dispose();
  EXPECT_EQ(log, (Names{"marker", "label", "line", "tb"}));
  log.clear();
  trackball->SetNativePeer(std::make_shared<kr_test::DisposablePeer>("tb", &log));
  // With the styles set to null, Dispose has to skip them and still release the peer attached anew
  // after the first Dispose.
  trackball->SetLineStyle(nullptr);
  trackball->SetLabelStyle(nullptr);
  trackball->SetMarkerStyle(nullptr);
  trackball->Dispose();
  EXPECT_EQ(log, (Names{"tb"}));

  auto tooltip = std::make_shared<ChartTooltipBehavior>();
  EXPECT_EQ(tooltip->Margin(), xf::Thickness(3));
  EXPECT_EQ(tooltip->BorderWidth(), 0.3);
  // Margin is assigned during construction and so counts as a pending change, while the border
  // width of 0.3 is not recorded.
  EXPECT_EQ(Recorded(tooltip->PendingChanges()), (Names{"<marker>", "Margin"}));
}

TEST(ChartBehaviorTest, TooltipMarginByPlatform) {
  for (const auto& [platform, margin] : {std::pair{1, 3.0}, std::pair{2, 5.5}, std::pair{3, 5.0},
                                         std::pair{4, 5.0}, std::pair{0, 5.0}}) {
    // The service has to exist before the tooltip is made, because the margin is chosen by
    // platform during construction. Platforms 1 and 2 have margins of their own; 0, 3 and 4 share
    // 5.
    kr_test::RecordingServices services(platform);
    EXPECT_EQ(std::make_shared<ChartTooltipBehavior>()->Margin(), xf::Thickness(margin))
        << platform;
  }
}

TEST(ChartBehaviorTest, ChartsOwnTheirBehavioursAndMovingOneDetachesIt) {
  auto first = std::make_shared<KrChart>();
  auto second = std::make_shared<KrChart>();
  auto behavior = std::make_shared<ChartZoomPanBehavior>();
  first->ChartBehaviors()->Add(behavior);
  EXPECT_EQ(behavior->Chart(), first);
  behavior->SetChart(first);  // the same chart: nothing moves
  EXPECT_EQ(first->ChartBehaviors()->Count(), 1);
  second->ChartBehaviors()->Add(behavior);  // takes it out of the first chart's collection
  EXPECT_EQ(behavior->Chart(), second);
  EXPECT_EQ(first->ChartBehaviors()->Count(), 0);
  second->ChartBehaviors()->RemoveAt(0);
  EXPECT_EQ(behavior->Chart(), nullptr);
  second->ChartBehaviors()->Add(behavior);
  second->ChartBehaviors()->Clear();
  EXPECT_EQ(behavior->Chart(), nullptr);
  EXPECT_EQ(second->ChartBehaviorsMirror()->Count(), 1);  // a reset is not mirrored
  second->ChartBehaviors()->Add(behavior);
  // The link works from this end too: dropping the chart takes the behaviour out of the chart's
  // collection.
  behavior->SetChart(nullptr);
  EXPECT_EQ(second->ChartBehaviors()->Count(), 0);

  // A new collection: the old one's behaviours lose the chart as a removal does, those the new
  // one holds too keep it; the old collection itself is the application's and stays as it is.
  auto kept = std::make_shared<ChartTrackballBehavior>();
  second->ChartBehaviors()->Add(behavior);
  second->ChartBehaviors()->Add(kept);
  auto old = second->ChartBehaviors();
  auto fresh = std::make_shared<ChartBehaviorCollection>();
  // The new collection belongs to no chart yet, so adding kept here does not take it out of the
  // old one; the count of 2 below depends on that.
  fresh->Add(kept);
  second->SetChartBehaviors(fresh);
  EXPECT_EQ(behavior->Chart(), nullptr);
  EXPECT_EQ(kept->Chart(), second);
  EXPECT_EQ(old->Count(), 2);
  second->SetChartBehaviors(nullptr);
  EXPECT_EQ(kept->Chart(), nullptr);
}

}  // namespace
