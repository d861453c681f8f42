// Label templates of a shown chart: data-marker labels, trackball labels and tooltips built from
// forms label templates bound to the items behind the points.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "binding/generated/AxesProxies.h"
#include "binding/generated/BehaviorsProxies.h"
#include "binding/generated/ChartProxies.h"
#include "binding/generated/SeriesProxies.h"
#include "model/chart/ChartDataMarker.h"
#include "model/chart/ChartDataPoint.h"
#include "model/chart/RangeAxisBase.h"
#include "model/control/KrChart.h"
#include "model/series/CartesianSeries.h"
#include "model/series/ChartTrackballBehavior.h"
#include "platform/forms/Binding.h"
#include "platform/forms/Collections.h"
#include "platform/forms/Label.h"
#include "platform/forms/Services.h"
#include "platform/formsui/DefaultRenderers.h"
#include "platform/formsui/Platform.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "renderer/chart/ChartDelegate.h"
#include "renderer/chart/ChartPlatformBridge.h"
#include "renderer/chart/ChartTooltipBehaviorHelper.h"
#include "renderer/chart/ChartTrackballBehaviorHelper.h"
#include "renderer/chart/KrChartRenderer.h"
#include "renderer/core/ChartContext.h"
#include "tests/renderer/chart/ShownChartSupport.h"

namespace Kestrune::KrChart::XForms::iOS {
namespace {

using Renderers::KrChartRenderer;

// A template of labels showing the item's y value; remembers the last label it made.
struct LabelTemplate {
  // The factory below, handed to a marker, series or axis as its label template.
  std::shared_ptr<xf::DataTemplate> dataTemplate;
  // Counts the labels made. The count sits behind a shared pointer so that the factory's copy of
  // the pointer and the test's see the same number.
  std::shared_ptr<int> made = std::make_shared<int>(0);
  // Weak on purpose: the template must not keep a label alive, or the tests could not tell that
  // dropping a native view frees its label.
  std::shared_ptr<std::weak_ptr<xf::Label>> last = std::make_shared<std::weak_ptr<xf::Label>>();

  // The path names the item property the text is bound to. The default shows y, so item 2 reads
  // "30"; the trackball test passes "XValue" for its axis label.
  explicit LabelTemplate(const std::string& path = "YValue") {
    // The two shared pointers are captured by value instead of through this, so the factory stays
    // valid however long the chart holds the template.
    dataTemplate = std::make_shared<xf::DataTemplate>([made = made, last = last, path] {
      auto label = std::make_shared<xf::Label>();
      label->SetBinding(xf::Label::TextProperty, xf::Binding(path));
      ++*made;
      *last = label;
      return label;
    });
  }
};

// The text a template view shows: the platform label somewhere under it.
std::string ShownText(const std::shared_ptr<plat::ui::View>& view) {
  // "(none)" doubles as the not-found mark of the recursion, so a null view and a tree without a
  // label give the same answer.
  if (!view) return "(none)";
  if (auto label = std::dynamic_pointer_cast<plat::ui::Label>(view)) return label->text();
  // Depth first in subview order. The first branch that has a label decides, and labels after it
  // are not looked at.
  for (const auto& sub : view->subviews()) {
    auto text = ShownText(sub);
    if (text != "(none)") return text;
  }
  return "(none)";
}

// Adds lookups from model objects to their engine peers. EngineSeries and PointOf go through the
// renderer, so they can be called only after Show has created it.
class TemplateViews : public test::ShownLineChart {
 protected:
  std::shared_ptr<proxy::KRSeries> EngineSeries() const {
    return renderer->Context()->PeerAs<proxy::KRSeries>(series.get());
  }
  // Where the point of an item is drawn, in the engine chart's coordinates.
  plat::cg::Point PointOf(int index) const {
    // The index serves as the x value, and 10 * (index + 1) as the y value, which mirrors
    // LinePoints: index 3 stands for the point at x 3, y 40. Other items would need another
    // formula.
    auto x = renderer->Context()->PeerAs<proxy::KRAxis>(chart->PrimaryAxis().get());
    auto y = renderer->Context()->PeerAs<proxy::KRAxis>(chart->SecondaryAxis().get());
    // The axes answer relative to the plot area, so its origin is added to reach chart
    // coordinates.
    const plat::cg::Rect plot = Native()->SeriesClipRect();
    return {plot.origin.x + x->PointForValue(index),
            plot.origin.y + y->PointForValue(10.0 * (index + 1))};
  }
  // The picture is only written out for people to look at; no test compares it. A window that
  // gives no image is passed over without failing the test.
  void Snapshot(const std::string& file) {
    auto image = window->snapshot();
    const auto dir = std::filesystem::path(KR_TEST_OUTPUT_DIR) / "renderer";
    std::filesystem::create_directories(dir);
    if (image) image->writePng((dir / file).string());
  }
};

// Covers the whole life of a marker label: the engine's requests while drawing, touches, size,
// release, and the requests that must give no view.
TEST_F(TemplateViews, DataMarkerLabelsAreSizedLabelsOfTheirItemsAndGoWithTheirViews) {
  LabelTemplate labels;
  auto marker = std::make_shared<ChartDataMarker>();
  marker->SetShowLabel(true);
  marker->SetLabelTemplate(labels.dataTemplate);
  series->SetDataMarker(marker);
  Show();
  Snapshot("template_marker_labels.png");
  // A lower bound, one for each of the six points, so that the engine may ask for the same label
  // more than once.
  EXPECT_GE(*labels.made, 6) << "the engine asked for a view of every label";

  // Without a behaviour a touch in the plot stays with the forms side, unless it lands on a
  // label's view.
  auto markers = std::any_cast<std::shared_ptr<plat::ui::View>>(
      EngineSeries()->ValueForKey("markerRenderingView"));
  // The frames below are read through this view, so a missing or empty one ends the test here.
  ASSERT_TRUE(markers);
  ASSERT_FALSE(markers->subviews().empty());
  const plat::cg::Rect firstLabel = markers->subviews().front()->frame();
  // A label's frame is relative to the marker view, so both origins are added up. The extra 1
  // moves the point off the corner and into the label.
  const plat::cg::Point onLabel{markers->frame().origin.x + firstLabel.origin.x + 1,
                                markers->frame().origin.y + firstLabel.origin.y + 1};
  auto hit = renderer->HitTest(onLabel, nullptr);
  // Neither the renderer's outer view nor the engine chart may take the touch, which leaves a view
  // further down.
  EXPECT_TRUE(hit && hit != renderer->NativeView() && hit != renderer->Control());
  EXPECT_EQ(renderer->HitTest(PointOf(0), nullptr), renderer->NativeView());

  // From here on the delegate is called by hand, as the engine would call it, so that the test
  // owns the returned view and can decide when it goes.
  auto delegate = std::dynamic_pointer_cast<ChartDelegate>(Native()->Delegate());
  ASSERT_TRUE(delegate);
  // Index 2 is the third item, whose y is 30. The call makes a fresh label, so the template's last
  // label is the one inside this view.
  auto view = delegate->ChartViewForDataMarkerLabelAtDataPointIndexInSeries(Native(), "", 2,
                                                                            EngineSeries());
  ASSERT_TRUE(view);
  EXPECT_EQ(ShownText(view), "30");
  // Taken after the request above, because each label made replaces the one remembered. The lock
  // also holds the label alive until it is reset below.
  auto label = labels.last->lock();
  ASSERT_TRUE(label);
  // Sized as the label asks, and laid out at the origin.
  EXPECT_GT(view->frame().size.width, 0);
  EXPECT_GT(view->frame().size.height, 0);
  // The forms label and the native view must agree on the size, or text would be laid out for a
  // different box than the one shown.
  EXPECT_DOUBLE_EQ(label->Bounds().Width, view->frame().size.width);
  EXPECT_DOUBLE_EQ(label->Bounds().Height, view->frame().size.height);
  // The view the engine lets go of takes its label and renderer with it.
  view.reset();
  // The test's own strong reference has to go as well, otherwise the label could not expire
  // whatever the view did.
  label.reset();
  EXPECT_TRUE(labels.last->expired());

  // A layout template: its children's renderers go with the view too.
  std::weak_ptr<xf::Label> child;
  // The template is replaced while the chart is shown, and the next request must already use the
  // new one: index 1 gives "20" from inside a stack.
  marker->SetLabelTemplate(std::make_shared<xf::DataTemplate>([&child] {
    auto stack = std::make_shared<xf::StackLayout>();
    auto label = std::make_shared<xf::Label>();
    label->SetBinding(xf::Label::TextProperty, xf::Binding("YValue"));
    stack->Add(label);
    child = label;
    return stack;
  }));
  auto stacked = delegate->ChartViewForDataMarkerLabelAtDataPointIndexInSeries(Native(), "", 1,
                                                                               EngineSeries());
  ASSERT_TRUE(stacked);
  // The run loop is not run between the request and the check, so layout is forced here.
  stacked->layoutIfNeeded();
  EXPECT_EQ(ShownText(stacked), "20");
  // The factory's local pointers are gone by now, so a child still alive is held through the
  // stacked view. That makes the expiry after the reset meaningful.
  EXPECT_FALSE(child.expired());
  stacked.reset();
  EXPECT_TRUE(child.expired());

  // Points without an item, and series the chart does not hold, keep the engine's own label.
  for (std::int64_t index : {-1, 6, 1000})
    EXPECT_FALSE(delegate->ChartViewForDataMarkerLabelAtDataPointIndexInSeries(Native(), "", index,
                                                                               EngineSeries()))
        << index;
  EXPECT_FALSE(delegate->ChartViewForDataMarkerLabelAtDataPointIndexInSeries(
      Native(), "", 0, std::make_shared<proxy::KRLineSeries>()));
  EXPECT_FALSE(
      delegate->ChartViewForDataMarkerLabelAtDataPointIndexInSeries(Native(), "", 0, nullptr));
}

// An empty result is how the delegate leaves a label to the engine. Three different causes must
// all end that way.
TEST_F(TemplateViews, TemplatesThatGiveNoViewOrThrowKeepTheEngineLabel) {
  auto marker = std::make_shared<ChartDataMarker>();
  marker->SetShowLabel(true);
  series->SetDataMarker(marker);
  Show();
  auto delegate = std::dynamic_pointer_cast<ChartDelegate>(Native()->Delegate());
  ASSERT_TRUE(delegate);
  // Asks for point 0 anew each time, so each check sees the template set just before it.
  auto ask = [&] {
    return delegate->ChartViewForDataMarkerLabelAtDataPointIndexInSeries(Native(), "", 0,
                                                                         EngineSeries());
  };
  EXPECT_FALSE(ask()) << "no template";
  // A data point is an object a template can return, but it cannot be turned into a native view.
  marker->SetLabelTemplate(std::make_shared<xf::DataTemplate>(
      [] { return std::make_shared<ChartDataPoint>(xf::Object::From(1.0), 1.0); }));
  EXPECT_FALSE(ask()) << "content that is no view";
  // The return type is spelled out because a body that only throws would be deduced as void. The
  // exception must stop inside the delegate; if it came through, the test would fail.
  marker->SetLabelTemplate(std::make_shared<xf::DataTemplate>(
      []() -> std::shared_ptr<xf::RefObject> { throw std::runtime_error("template"); }));
  EXPECT_FALSE(ask()) << "a template that throws";
}

// Templates and behaviour are set before Show, then the trackball is placed on point 3 (x 3, y
// 40). Every text expected below follows from that item.
TEST_F(TemplateViews, TrackballLabelsOfSeriesAndAxesComeFromTheirTemplates) {
  LabelTemplate seriesLabels;
  LabelTemplate axisLabels("XValue");
  series->SetTrackballLabelTemplate(seriesLabels.dataTemplate);
  chart->PrimaryAxis()->SetTrackballLabelTemplate(axisLabels.dataTemplate);
  auto trackball = std::make_shared<ChartTrackballBehavior>();
  chart->ChartBehaviors()->Add(trackball);
  Show();
  // The renderer's counterpart of the model behaviour, found through the context just as series
  // and axes are.
  auto helper = renderer->Context()->PeerAs<ChartTrackballBehaviorHelper>(trackball.get());
  ASSERT_TRUE(helper);

  // Goes through the bridge, with the helper boxed as an object, instead of calling the helper
  // directly.
  ChartPlatformBridge().ShowTrackball(xf::Object(helper), PointOf(3).x, PointOf(3).y);
  loop->runUntilIdle();
  Snapshot("template_trackball.png");
  std::vector<std::string> shown;
  // Collects the texts of the labels in place; records that are null are left out.
  for (const auto& info : helper->TrackballPointsInfo()) {
    if (!info) continue;
    auto view = std::any_cast<std::shared_ptr<plat::ui::View>>(info->ValueForKey("view"));
    shown.push_back(ShownText(view));
  }
  // One series under the trackball gives exactly one label, so a duplicate or a missing one fails
  // as well as a wrong text.
  EXPECT_EQ(shown, (std::vector<std::string>{"40"}));

  // A grouped label shows the first record's view; no records, no view.
  auto infos = helper->TrackballPointsInfo();
  ASSERT_FALSE(infos.empty());
  // The null second record must do no harm, since the first one supplies the view.
  EXPECT_EQ(ShownText(helper->ViewForGroupedTrackballLabel({infos.front(), nullptr})), "40");
  EXPECT_FALSE(helper->ViewForGroupedTrackballLabel({}));
  EXPECT_FALSE(helper->ViewForTrackballLabel(nullptr));
  // The axis label is bound to the item too.
  auto engineX = renderer->Context()->PeerAs<proxy::KRAxis>(chart->PrimaryAxis().get());
  // The x value 3.0 reads "3", which tells the axis template apart from the series template's
  // "40".
  EXPECT_EQ(ShownText(helper->ViewForAxisLabelWithPointInfo(engineX, infos.front())), "3");
  EXPECT_FALSE(helper->ViewForAxisLabelWithPointInfo(nullptr, infos.front()));

  // A touch on the label goes to the label's view, not to the engine chart; one beside it
  // goes to the engine chart.
  auto label = std::any_cast<std::shared_ptr<plat::ui::View>>(infos.front()->ValueForKey("view"));
  ASSERT_TRUE(label);
  // The label's frame is used directly as chart coordinates, with no offset added, unlike the
  // marker labels above.
  const plat::cg::Rect frame = label->frame();
  const plat::cg::Point onLabel{frame.origin.x + 2, frame.origin.y + 2};
  const plat::cg::Point beside{frame.origin.x - 2, frame.origin.y - 2};
  // Both points must lie in the plot. Otherwise the different hits could come from leaving the
  // plot instead of from the label's edge.
  ASSERT_TRUE(Native()->SeriesClipRect().containsPoint(onLabel));
  ASSERT_TRUE(Native()->SeriesClipRect().containsPoint(beside));
  auto hit = renderer->HitTest(onLabel, nullptr);
  EXPECT_TRUE(hit && hit != renderer->Control() && hit != renderer->NativeView());
  // With a trackball present the plot's touches belong to the engine chart. Without a behaviour,
  // as in the marker test, they stay with the renderer's outer view.
  EXPECT_EQ(renderer->HitTest(beside, nullptr), renderer->Control());
}

TEST_F(TemplateViews, ATooltipTemplateFillsTheEngineTooltip) {
  LabelTemplate tips;
  series->SetTooltipTemplate(tips.dataTemplate);
  series->SetEnableTooltip(true);
  Show();
  // The test adds no tooltip behaviour itself, so the helper is looked for among the engine
  // chart's behaviours.
  std::shared_ptr<ChartTooltipBehaviorHelper> helper;
  for (const auto& behavior : Native()->Behaviors())
    if (auto h = std::dynamic_pointer_cast<ChartTooltipBehaviorHelper>(behavior)) helper = h;
  ASSERT_TRUE(helper) << "a series asking for tooltips gets the renderer's tooltip helper";
  // Point 4 has y 50, the text expected in the tooltip.
  helper->ShowAnimated(PointOf(4), false);
  loop->runUntilIdle();
  Snapshot("template_tooltip.png");
  auto tooltip =
      std::any_cast<std::shared_ptr<plat::ui::View>>(Native()->ValueForKey("tooltipView"));
  ASSERT_TRUE(tooltip);
  // Exact, unlike the marker count: showing one tooltip must build its template once.
  EXPECT_EQ(*tips.made, 1);
  EXPECT_EQ(ShownText(tooltip), "50");
}

}  // namespace
}  // namespace Kestrune::KrChart::XForms::iOS

namespace Kestrune::KrChart::XForms::iOS {
namespace {

// Converts a bare label without calling Show, so no chart renderer takes part.
TEST_F(TemplateViews, AViewsRendererIsReusedAndSizedAgain) {
  auto label = std::make_shared<xf::Label>();
  label->SetText("a");
  auto first = KrChartRenderer::ConvertViewToNative(*label, chart.get());
  ASSERT_TRUE(first);
  // This local hides the fixture's renderer, which stays null here. The fixture's destructor
  // therefore disposes nothing, and the test has to dispose this one itself.
  auto renderer = xf::Platform::GetRenderer(*label);
  ASSERT_TRUE(renderer) << "the view keeps its renderer";
  // Copied before the second conversion: both calls return the same view, so its old width could
  // not be read afterwards.
  const double narrow = first->frame().size.width;
  EXPECT_GT(narrow, 0);
  label->SetText("a much longer text");
  auto second = KrChartRenderer::ConvertViewToNative(*label, chart.get());
  // Same view and same renderer, yet measured again: the longer text must widen the frame.
  EXPECT_EQ(second, first);
  EXPECT_EQ(xf::Platform::GetRenderer(*label), renderer);
  EXPECT_GT(second->frame().size.width, narrow);
  EXPECT_EQ(second->frame().origin.x, 0);
  EXPECT_DOUBLE_EQ(label->Bounds().Width, second->frame().size.width);

  // The model's own request for a native view gets the same view, boxed.
  const xf::Object boxed = ChartPlatformBridge().ConvertViewToNative(label);
  // Gives a pointer into the box, or null if something other than a native view was boxed.
  auto* native = boxed.TryValue<std::shared_ptr<plat::ui::View>>();
  ASSERT_TRUE(native);
  EXPECT_EQ(*native, first);
  EXPECT_TRUE(ChartPlatformBridge().ConvertViewToNative(nullptr).IsNull());
  renderer->Dispose();  // the view and its renderer hold each other until then
}

}  // namespace
}  // namespace Kestrune::KrChart::XForms::iOS
