/*
 * Checks the chart renderer from registration to disposal, and the data source that caches points
 * for the engine. RendererTest registers rows for the probe classes, and its tests build a model
 * with MakeChart, let the platform create the renderer, and compare model peers with the engine
 * chart. Creating the renderer already attaches it, so later edits of the model are expected to
 * show in the engine without a further call. DataSourceTest keeps one attached chart per test and
 * edits its items and series, reading the cache after each edit. Renderers are disposed or
 * detached before the test ends, so that no handlers stay on the model.
 */
#include <gtest/gtest.h>

#include "binding/generated/AxesProxies.h"
#include "binding/generated/ChartProxies.h"
#include "binding/generated/SeriesProxies.h"
#include "model/chart/ChartStripLine.h"
#include "model/chart/RangeAxisBase.h"
#include "model/control/KrChart.h"
#include "model/series/CartesianSeries.h"
#include "model/series/ChartZoomPanBehavior.h"
#include "model/series/TechnicalIndicator.h"
#include "platform/forms/Collections.h"
#include "platform/formsui/Platform.h"
#include "platform/ui/View.h"
#include "renderer/chart/ChartDataSource.h"
#include "renderer/chart/KrChartRenderer.h"
#include "renderer/core/ChartContext.h"
#include "renderer/mapping/Mapping.h"
#include "renderer/mapping/NativeCounterparts.h"

namespace Kestrune::KrChart::XForms::iOS::Renderers {
namespace {

// The tests' own classes, so that their rows win over the renderer's for the model's classes.
class ProbeChart : public KrChart {};
class ProbeLineSeries : public LineSeries {};

using PointList = xf::ObservableCollection<std::shared_ptr<ChartDataPoint>>;

// Point i has x = i and y = 10 * i, so Points(4) holds the y values 0, 10, 20 and 30, and a value
// tells which point it came from.
std::shared_ptr<PointList> Points(int count) {
  auto list = std::make_shared<PointList>();
  for (int i = 0; i < count; ++i)
    list->Add(std::make_shared<ChartDataPoint>(xf::Object::From(double(i)), i * 10.0));
  return list;
}

class RendererTest : public ::testing::Test {
 protected:
  // Runs once per test suite, and DataSourceTest inherits it, so a full run of the program
  // registers these rows twice.
  static void SetUpTestSuite() {
    KrChartRenderer::Init();
    // This row is what gives a probe chart its engine axis, both on attach and when the axis is
    // replaced later. A null axis leaves the engine's axis as it is.
    ChartRows().Add<ProbeChart, proxy::KRChart>(
        "PrimaryAxis", [](ChartContext& ctx, ProbeChart& chart, proxy::KRChart& native) {
          if (auto axis = GetOrCreateNativeCounterpart(ctx, chart.PrimaryAxis().get()))
            native.SetPrimaryAxis(axis);
        });
    // The factory only picks the engine class for a probe series; the points come through the data
    // source.
    SeriesKinds().Add<ProbeLineSeries>(
        [](ChartContext&, ProbeLineSeries&) { return std::make_shared<proxy::KRLineSeries>(); });
  }

  std::shared_ptr<ProbeChart> MakeChart(std::shared_ptr<PointList> items) {
    auto chart = std::make_shared<ProbeChart>();
    chart->SetPrimaryAxis(std::make_shared<NumericalAxis>());
    auto series = std::make_shared<ProbeLineSeries>();
    series->SetItemsSource(items);
    chart->Series()->Add(series);
    return chart;
  }

  // Every handler the renderer could have left on the model.
  static bool ModelHasRendererHandlers(KrChart& chart, const ChartDataSource* = nullptr) {
    if (chart.PropertyChanging().HasHandlers()) return true;
    // A chart without a primary axis is skipped here rather than counted as having handlers.
    if (auto axis = chart.PrimaryAxis();
        axis && (axis->PropertyChanged().HasHandlers() || axis->PropertyChanging().HasHandlers()))
      return true;
    for (const auto& s : chart.Series()->Items())
      if (s->DataPointsChanged.HasHandlers() || s->DataPointChanged.HasHandlers() ||
          s->PropertyChanged().HasHandlers())
        return true;
    return false;
  }
};

// The suite links the renderer as a program does, as a plain static library: the initialiser alone
// must bring in every helper's rows and hooks.
TEST_F(RendererTest, InitRegistersEveryHelpersRowsWithAPlainLink) {
  // A linker takes from a static library only the object files something refers to, so rows added
  // by a file's own static objects could vanish unnoticed. One kind or property name is asked for
  // per table, so a failure points at the helper that was left out.
  LineSeries line;
  NumericalAxis axis;
  SMAIndicator indicator;
  ChartZoomPanBehavior zoom;
  ChartNumericalStripLine stripLine;
  EXPECT_TRUE(SeriesKinds().Accepts(line));
  EXPECT_TRUE(SeriesRows().Knows("Color"));
  EXPECT_TRUE(AxisKinds().Accepts(axis));
  EXPECT_TRUE(AxisRows().Knows("IsInversed"));
  EXPECT_TRUE(IndicatorKinds().Accepts(indicator));
  EXPECT_TRUE(IndicatorRows().Knows("MacdType"));
  EXPECT_TRUE(BehaviorKinds().Accepts(zoom));
  EXPECT_TRUE(StripLineKinds().Accepts(stripLine));
  EXPECT_TRUE(StripLineRows().Knows("FillColor"));
  EXPECT_TRUE(ChartRows().Knows("SideBySideSeriesPlacement"));
  EXPECT_TRUE(StyleRows().Knows("LabelFormat"));
  EXPECT_TRUE(DataMarkerRows().Knows("ShowLabel"));
  EXPECT_TRUE(LegendRows().Knows("DockPosition"));
  EXPECT_TRUE(TitleRows().Knows("Text"));
  // A hook is a slot that a helper fills during registration; an empty one tests as false.
  EXPECT_TRUE(Hooks().createDelegate);
  EXPECT_TRUE(Hooks().unhookBehavior);
  EXPECT_TRUE(Hooks().releaseAxisStyle);
  EXPECT_TRUE(Hooks().indicatorPropertyChanging);
  EXPECT_TRUE(Hooks().unhookStripLineChildren);
}

TEST_F(RendererTest, AttachBuildsTheEngineChartAndDetachLeavesNothing) {
  auto items = Points(3);
  auto chart = MakeChart(items);
  auto series = chart->Series()->At(0);
  // The stale peer is no engine series, so the PeerAs check further down passes only if attaching
  // replaced it.
  series->SetNativePeer(xf::Object::From(1));  // a peer of an earlier attachment
  auto renderer = std::dynamic_pointer_cast<KrChartRenderer>(xf::Platform::CreateRenderer(*chart));
  ASSERT_TRUE(renderer);
  auto native = renderer->NativeChart();
  ASSERT_TRUE(native);
  EXPECT_EQ(chart->NativePeer().Get(), native.get());
  EXPECT_TRUE(renderer->Control());
  auto axis = std::dynamic_pointer_cast<proxy::KRNumericalAxis>(native->PrimaryAxis());
  // The axis can only come from the PrimaryAxis row, as the test never creates an engine axis
  // itself.
  ASSERT_TRUE(axis) << "the replay made the primary axis";
  EXPECT_EQ(chart->PrimaryAxis()->NativePeer().Get(), axis.get());
  // The lookup has to work in both directions: model to engine through the peer, engine to model
  // through the renderer.
  EXPECT_EQ(renderer->FindModelForNative(axis.get()), chart->PrimaryAxis());
  auto source = KrChartRenderer::DataSourceOf(*renderer->Context());
  ASSERT_TRUE(source);
  EXPECT_EQ(native->DataSource(), source);
  EXPECT_TRUE(chart->PropertyChanging().HasHandlers());
  EXPECT_TRUE(std::dynamic_pointer_cast<proxy::KRLineSeries>(
      renderer->Context()->PeerAs<proxy::KRSeries>(series.get())));

  // Clearing the element is the detach. The local pointer keeps the engine chart's proxy alive, so
  // its handle can still be examined afterwards.
  renderer->SetElement(nullptr);
  EXPECT_FALSE(ModelHasRendererHandlers(*chart));
  EXPECT_TRUE(chart->NativePeer().IsNull());
  EXPECT_FALSE(renderer->Control());
  EXPECT_FALSE(native->HasHandle()) << "the old engine chart was disposed";
}

TEST_F(RendererTest, DisposeTakesEveryHandlerOffAndRepeatsHarmlessly) {
  auto chart = MakeChart(Points(2));
  auto renderer = std::dynamic_pointer_cast<KrChartRenderer>(xf::Platform::CreateRenderer(*chart));
  ASSERT_TRUE(renderer);
  // The context is held here so that its handler count can be read after the renderer is disposed.
  auto ctx = renderer->Context();
  // Without this check the count of zero below would also pass if no handler had ever been added.
  EXPECT_GT(ctx->Handlers().Count(), 0u);
  renderer->Dispose();
  EXPECT_EQ(ctx->Handlers().Count(), 0u);
  EXPECT_FALSE(ModelHasRendererHandlers(*chart));
  EXPECT_TRUE(chart->NativePeer().IsNull());
  // The second call passes simply by returning, with nothing left to release.
  renderer->Dispose();
}

TEST_F(RendererTest, ChangesAfterAttachReachTheMapper) {
  auto chart = MakeChart(Points(1));
  auto renderer = std::dynamic_pointer_cast<KrChartRenderer>(xf::Platform::CreateRenderer(*chart));
  auto replacement = std::make_shared<NumericalAxis>();
  // Nothing but the property change tells the renderer about the new axis, so a peer on it proves
  // that the change went through the mapper.
  chart->SetPrimaryAxis(replacement);
  ASSERT_TRUE(replacement->NativePeer().Ref());
  EXPECT_EQ(renderer->NativeChart()->PrimaryAxis().get(), replacement->NativePeer().Get());
  // Zoom state copies back to the model axis.
  auto engineAxis = std::dynamic_pointer_cast<proxy::KRAxis>(replacement->NativePeer().Ref());
  // Both 0.5 and 0.25 are exact as float, so they compare equal after widening to double; a value
  // such as 0.1f would not.
  engineAxis->SetZoomFactor(0.5f);
  engineAxis->SetZoomPosition(0.25f);
  KrChartRenderer::CopyAxisZoomToModel(*renderer->Context(), *renderer->NativeChart(), *chart);
  EXPECT_DOUBLE_EQ(replacement->ZoomFactor(), 0.5);
  EXPECT_DOUBLE_EQ(replacement->ZoomPosition(), 0.25);
  renderer->Dispose();
}

TEST_F(RendererTest, HitTestKeepsTouchesOutsideThePlotAndFarFromBehavioursOnTheFormsSide) {
  auto chart = MakeChart(Points(3));
  auto renderer = std::dynamic_pointer_cast<KrChartRenderer>(xf::Platform::CreateRenderer(*chart));
  auto view = renderer->NativeView();
  // The plot area has a size only after layout, so the view and then the control inside it are
  // laid out before the plot is read.
  view->setFrame(plat::cg::Rect{{0, 0}, {300, 200}});
  view->layoutIfNeeded();
  renderer->Control()->layoutIfNeeded();
  const plat::cg::Rect plot = renderer->NativeChart()->SeriesClipRect();
  // With an empty plot there is no inside point to try, and this part of the test is skipped.
  if (plot.size.width > 0 && plot.size.height > 0) {
    plat::cg::Point inside{plot.origin.x + plot.size.width / 2,
                           plot.origin.y + plot.size.height / 2};
    // No behaviours and no exploding first series: the touch stays with the forms side.
    EXPECT_EQ(renderer->HitTest(inside, nullptr), view);
  }
  // Points that are no points go to the base answer (no view), never further.
  EXPECT_EQ(renderer->HitTest({std::nan(""), 1}, nullptr), nullptr);
  renderer->Dispose();
}

class DataSourceTest : public RendererTest {
 protected:
  // Leaves the cache filled with four points before each test. The raw series pointer stays valid
  // only as long as the chart's collection, or someone else, holds the series.
  void SetUp() override {
    items = Points(4);
    chart = MakeChart(items);
    renderer = std::dynamic_pointer_cast<KrChartRenderer>(xf::Platform::CreateRenderer(*chart));
    source = KrChartRenderer::DataSourceOf(*renderer->Context());
    series = chart->Series()->At(0).get();
    // The engine asks for the series' points when it lays out.
    source->ChartDataPointsForSeriesAtIndex(renderer->NativeChart(), 0);
  }
  void TearDown() override { renderer->Dispose(); }
  std::shared_ptr<PointList> items;
  std::shared_ptr<ProbeChart> chart;
  std::shared_ptr<KrChartRenderer> renderer;
  std::shared_ptr<ChartDataSource> source;
  ChartSeries* series = nullptr;
};

TEST_F(DataSourceTest, SingleChangesEditTheCacheWithoutReloading) {
  ASSERT_EQ(source->CachedPointCount(series), 4);
  // Only the difference from this count matters, since attaching may already have reloaded.
  const auto reloads = source->ElementReloads();
  items->Add(std::make_shared<ChartDataPoint>(xf::Object::From(9.0), 90));
  EXPECT_EQ(source->CachedPointCount(series), 5);
  auto last = source->ChartDataPointAtIndexForSeriesAtIndex(renderer->NativeChart(), 4, 0);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->YValue().doubleValue(), 90);
  // Drops the point with y = 0, leaving 10, 20, 30, 90.
  items->RemoveAt(0);
  EXPECT_EQ(source->CachedPointCount(series), 4);
  EXPECT_EQ(source->ElementReloads(), reloads) << "single adds and removes reload nothing";
  // Taking 10 from the front and putting it at index 2 gives 20, 30, 10, 90, so index 2 must now
  // answer 10.
  items->Move(0, 2);
  EXPECT_EQ(source->CachedPointCount(series), 4);
  EXPECT_EQ(source->ChartDataPointAtIndexForSeriesAtIndex(renderer->NativeChart(), 2, 0)
                ->YValue()
                .doubleValue(),
            10);
  EXPECT_EQ(source->ElementReloads(), reloads);
  // Replaces the 20 at the front. Unlike the edits above, this one must raise the reload count.
  items->Set(0, std::make_shared<ChartDataPoint>(xf::Object::From(7.0), 70));
  EXPECT_GT(source->ElementReloads(), reloads) << "a replacement reloads the series";
  // Out of range questions answer nothing.
  EXPECT_FALSE(source->ChartDataPointAtIndexForSeriesAtIndex(renderer->NativeChart(), 99, 0));
  // The chart has one series, so series index 5 is out of range even though point 0 exists.
  EXPECT_FALSE(source->ChartDataPointAtIndexForSeriesAtIndex(renderer->NativeChart(), 0, 5));
  EXPECT_EQ(source->ChartNumberOfDataPointsForSeriesAtIndex(renderer->NativeChart(), -1), 0);
}

TEST_F(DataSourceTest, CollectionChangesFollowTheSeries) {
  auto added = std::make_shared<ProbeLineSeries>();
  chart->Series()->Add(added);
  // The cache key and the item handlers must come and go together: a key left behind would outlive
  // its series, and a handler left behind would keep reporting its points.
  EXPECT_TRUE(source->HasCacheKey(added.get()));
  EXPECT_TRUE(added->DataPointsChanged.HasHandlers());
  chart->Series()->Remove(added);
  EXPECT_FALSE(source->HasCacheKey(added.get()));
  EXPECT_FALSE(added->DataPointsChanged.HasHandlers());
  // Holds the series across Clear, which may release the collection's reference, so that its
  // handlers can still be examined.
  auto kept = chart->Series()->At(0);
  chart->Series()->Clear();
  EXPECT_FALSE(kept->DataPointsChanged.HasHandlers());
  EXPECT_FALSE(source->HasCacheKey(kept.get()));
}

TEST_F(DataSourceTest, ASeriesWithoutItemsHasAnEmptyCachedArray) {
  auto empty = std::make_shared<ProbeLineSeries>();
  chart->Series()->Add(empty);
  // Index 1 is the new series, as MakeChart put its own at 0. The engine must get an empty array
  // here, not null, and the count must agree with it.
  auto array = source->ChartDataPointsForSeriesAtIndex(renderer->NativeChart(), 1);
  ASSERT_TRUE(array);
  EXPECT_EQ(source->CachedPointCount(empty.get()), 0);
  EXPECT_EQ(source->ChartNumberOfDataPointsForSeriesAtIndex(renderer->NativeChart(), 1), 0);
}

}  // namespace
}  // namespace Kestrune::KrChart::XForms::iOS::Renderers
