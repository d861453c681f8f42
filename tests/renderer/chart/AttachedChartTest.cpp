// A model chart shown by the renderer with the renderer's own rows: selection through the data
// source, axes let go of and set again, indicators through the data source, hit tests with
// behaviours, and handlers that throw, edit collections or detach the renderer mid-event.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "binding/NativeMessaging.h"
#include "binding/generated/AxesProxies.h"
#include "binding/generated/BehaviorsProxies.h"
#include "binding/generated/ChartProxies.h"
#include "binding/generated/IndicatorsProxies.h"
#include "binding/generated/SeriesProxies.h"
#include "engine/behaviors/KREventRecords.h"
#include "engine/series/KRSeries.h"
#include "model/chart/ChartDataPoint.h"
#include "model/chart/RangeAxisBase.h"
#include "model/control/KrChart.h"
#include "model/series/AccumulationSeries.h"
#include "model/series/CartesianSeries.h"
#include "model/series/ChartBehavior.h"
#include "model/series/ChartTrackballBehavior.h"
#include "model/series/ChartZoomPanBehavior.h"
#include "model/series/ItemsSourceBinding.h"
#include "model/series/TechnicalIndicator.h"
#include "platform/forms/Collections.h"
#include "platform/forms/TypeRegistry.h"
#include "platform/formsui/DefaultRenderers.h"
#include "platform/formsui/Platform.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/TouchScript.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "renderer/chart/ChartDataSource.h"
#include "renderer/chart/ChartDelegate.h"
#include "renderer/chart/KrChartRenderer.h"
#include "renderer/core/ChartContext.h"
#include "tests/renderer/chart/ShownChartSupport.h"

namespace Kestrune::KrChart::XForms::iOS {
namespace {

using Renderers::KrChartRenderer;
using Items = test::PointItems;
using test::EngineOf;
using test::PricePoints;

std::shared_ptr<Items> Line(int count) {
  return test::LinePoints(count);
}

// An application's item with two numbers a series can take its values from.
class Reading : public xf::RefObject {
 public:
  Reading(double x, double a, double b) : X(x), A(a), B(b) {}
  double X, A, B;
};
const bool kReadingRegistered = [] {
  xf::TypeRegistry::Class<Reading>("Reading")
      .Field("X", &Reading::X)
      .Field("A", &Reading::A)
      .Field("B", &Reading::B);
  return true;
}();

class AttachedChart : public test::ShownLineChart {
 protected:
  std::shared_ptr<ChartContext> Ctx() const { return renderer->Context(); }
  std::shared_ptr<ChartDataSource> Source() const { return KrChartRenderer::DataSourceOf(*Ctx()); }
  template <class P>
  std::shared_ptr<P> PeerOf(const xf::RefObject* model) const {
    return Ctx()->PeerAs<P>(model);
  }
  plat::cg::Point InPlot(double fx, double fy) const {
    const plat::cg::Rect p = Native()->SeriesClipRect();
    return {p.origin.x + p.size.width * fx, p.origin.y + p.size.height * fy};
  }
  // The handlers on the model objects a renderer follows (the model's own included), to compare
  // before a chart is shown and after it is let go of.
  std::string Hooks() const {
    std::string out = std::to_string(chart->PropertyChanging().Count()) + " " +
                      std::to_string(chart->PropertyChanged().Count()) + " " +
                      std::to_string(chart->Series()->CollectionChanged().Count());
    for (const auto& s : chart->Series()->Items())
      out += " s" + std::to_string(s->PropertyChanged().Count()) +
             std::to_string(s->DataPointsChanged.HasHandlers()) +
             std::to_string(s->DataPointChanged.HasHandlers());
    for (const std::shared_ptr<ChartAxis>& axis :
         {std::shared_ptr<ChartAxis>(chart->PrimaryAxis()),
          std::shared_ptr<ChartAxis>(chart->SecondaryAxis())})
      if (axis)
        out += " a" + std::to_string(axis->PropertyChanged().Count()) +
               std::to_string(axis->PropertyChanging().Count());
    return out;
  }

  plat::ui::TouchScript script{window};
};

// --- Selection ---------------------------------------------------------------------------------

TEST_F(AttachedChart, SelectionGoesToTheDataSourcesChartAndSeries) {
  auto second = std::make_shared<LineSeries>();
  second->SetItemsSource(Line(3));
  chart->Series()->Add(second);
  Show();
  // A delegate made for another chart: pan and zoom events would go there, selections go to the
  // chart the engine chart's data source serves.
  auto other = std::make_shared<KrChart>();
  other->Series()->Add(std::make_shared<LineSeries>());
  auto delegate = std::make_shared<ChartDelegate>(other, Ctx());
  std::vector<std::string> seen;
  auto record = [&](const char* who) {
    return [&seen, who](xf::RefObject&, ChartSelectionEventArgs& a) {
      seen.push_back(std::string(who) + " " + std::to_string(a.SelectedDataPointIndex()) + " " +
                     (a.SelectedSeries().IsNull() ? "none" : "series"));
    };
  };
  chart->SelectionChanged.Add(record("shown"));
  other->SelectionChanged.Add(record("other"));

  auto engineSecond = PeerOf<proxy::KRSeries>(second.get());
  ASSERT_TRUE(engineSecond);
  auto did = std::make_shared<kr::KRChartSelectionInfo>();
  did->setSelectedSeries(EngineOf<kr::KRSeries>(*engineSecond));
  did->setSelectedDataPointIndex(2);
  delegate->ChartDidDataPointSelect(Native(),
                                    proxy::detail::Wrap<proxy::KRChartSelectionInfo>(did));
  EXPECT_EQ(second->SelectedDataPointIndex(), 2) << "the series at the engine's index";
  EXPECT_EQ(other->Series()->At(0)->SelectedDataPointIndex(), -1);

  // An engine series the chart does not show has no model series: nothing is written.
  auto stranger = std::make_shared<proxy::KRLineSeries>();
  did->setSelectedSeries(EngineOf<kr::KRSeries>(*stranger));
  did->setSelectedDataPointIndex(1);
  delegate->ChartDidDataPointSelect(Native(),
                                    proxy::detail::Wrap<proxy::KRChartSelectionInfo>(did));
  did->setSelectedSeries(nullptr);
  delegate->ChartDidDataPointSelect(Native(),
                                    proxy::detail::Wrap<proxy::KRChartSelectionInfo>(did));
  EXPECT_EQ(seen, (std::vector<std::string>{"shown 2 series", "shown 1 none", "shown 1 none"}));
  EXPECT_EQ(second->SelectedDataPointIndex(), 2);
}

// --- Axes let go of and set again ----------------------------------------------------------------

TEST_F(AttachedChart, AnAxisSetAgainAfterAnotherIsFollowedAgain) {
  auto a = std::make_shared<NumericalAxis>();
  auto b = std::make_shared<NumericalAxis>();
  series->SetXAxis(a);
  Show();
  auto engineSeries = PeerOf<proxy::KRCartesianSeries>(series.get());
  ASSERT_TRUE(engineSeries);
  ASSERT_TRUE(PeerOf<proxy::KRAxis>(a.get()));
  EXPECT_EQ(engineSeries->XAxis(), PeerOf<proxy::KRAxis>(a.get()));

  series->SetXAxis(b);
  EXPECT_EQ(Ctx()->Handlers().CountOn(*a), 0u) << "the axis let go of is not followed";
  a->SetIsInversed(true);  // while it is not shown
  series->SetXAxis(a);
  auto engineA = PeerOf<proxy::KRAxis>(a.get());
  ASSERT_TRUE(engineA);
  EXPECT_EQ(engineSeries->XAxis(), engineA);
  EXPECT_TRUE(engineA->IsInversed()) << "changes made meanwhile are replayed";
  EXPECT_GE(Ctx()->Handlers().CountOn(*a), 2u);
  a->SetIsInversed(false);
  EXPECT_FALSE(engineA->IsInversed()) << "later changes reach the engine axis";

  // The same for the chart's primary axis, through A, B and A again.
  std::shared_ptr<ChartAxis> primary = chart->PrimaryAxis();
  chart->SetPrimaryAxis(b);
  chart->SetPrimaryAxis(primary);
  primary->SetIsInversed(true);
  ASSERT_TRUE(Native()->PrimaryAxis());
  EXPECT_TRUE(Native()->PrimaryAxis()->IsInversed());
}

// catches: an engine axis proxy the application disposed answered again for its model axis, so
// that putting the axis into another slot throws after the model changed and the slot keeps its
// old engine axis.
TEST_F(AttachedChart, AnAxisWhoseEngineProxyWasDisposedGetsAFreshOneInItsNextSlot) {
  struct Case {
    const char* what;
    // Puts the chart's secondary axis into another slot; answers that slot's engine axis.
    std::function<std::shared_ptr<proxy::KRAxis>()> move;
  };
  const Case cases[] = {
      {"into a series' YAxis",
       [this]() -> std::shared_ptr<proxy::KRAxis> {
         series->SetYAxis(chart->SecondaryAxis());
         auto engine = PeerOf<proxy::KRCartesianSeries>(series.get());
         return engine ? engine->YAxis() : nullptr;
       }},
      {"swapped with the primary axis",
       [this] {
         std::shared_ptr<ChartAxis> primary = chart->PrimaryAxis();
         chart->SetPrimaryAxis(chart->SecondaryAxis());
         chart->SetSecondaryAxis(std::dynamic_pointer_cast<RangeAxisBase>(primary));
         return Native()->PrimaryAxis();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (renderer) renderer->Dispose();
    auto axis = std::make_shared<NumericalAxis>();
    axis->SetIsInversed(true);
    axis->SetZoomFactor(0.5);
    chart->SetPrimaryAxis(std::make_shared<NumericalAxis>());
    chart->SetSecondaryAxis(axis);
    series->SetYAxis(nullptr);
    Show();
    auto disposed = Native()->SecondaryAxis();
    ASSERT_TRUE(disposed);
    disposed->Dispose();

    std::shared_ptr<proxy::KRAxis> engine;
    EXPECT_NO_THROW(engine = c.move());
    EXPECT_TRUE(engine);
    if (!engine) continue;
    EXPECT_TRUE(engine->HasHandle()) << "a live engine axis in the slot";
    EXPECT_EQ(engine, PeerOf<proxy::KRAxis>(axis.get()));
    EXPECT_TRUE(engine->IsInversed());
    EXPECT_FLOAT_EQ(engine->ZoomFactor(), 0.5f);
    axis->SetIsInversed(false);
    EXPECT_FALSE(engine->IsInversed()) << "a later change reaches it";
    EXPECT_NO_THROW(c.move()) << "and the slot can be set again";
  }
}

TEST_F(AttachedChart, AChartShownAgainByAnotherRendererFollowsItsAxes) {
  const std::string unhooked = Hooks();
  Show();
  EXPECT_NE(Hooks(), unhooked);
  renderer->SetElement(nullptr);
  EXPECT_EQ(Hooks(), unhooked);
  renderer->Dispose();
  Show();
  chart->PrimaryAxis()->SetIsInversed(true);
  ASSERT_TRUE(Native()->PrimaryAxis());
  EXPECT_TRUE(Native()->PrimaryAxis()->IsInversed());
  EXPECT_EQ(Native()->PrimaryAxis(), PeerOf<proxy::KRAxis>(chart->PrimaryAxis().get()));
}

TEST_F(AttachedChart, AChartShownAgainAndAgainFollowsItsData) {
  auto prices = PricePoints(5);
  auto sma = std::make_shared<SMAIndicator>();
  sma->SetItemsSource(prices);
  sma->SetPeriod(2);
  chart->TechnicalIndicators()->Add(sma);
  series->SetObserveItemChanges(true);
  // A page popped and pushed again: a new renderer for the same model chart, each time.
  for (int shown = 0; shown < 3; ++shown) {
    Show();
    renderer->SetElement(nullptr);
    renderer->Dispose();
  }
  Show();
  auto engineYs = [&] {
    auto engine = EngineOf<kr::KRSeries>(*PeerOf<proxy::KRSeries>(series.get()));
    return engine ? engine->yValues() : std::vector<double>{};
  };
  auto modelYs = [&] {
    std::vector<double> ys;
    for (const auto& item : items->Items())
      ys.push_back(item->YValue());
    return ys;
  };
  ASSERT_EQ(engineYs(), modelYs());

  items->Add(std::make_shared<ChartDataPoint>(xf::Object::From(6.0), 70.0));
  loop->runUntilIdle();
  EXPECT_EQ(engineYs(), modelYs()) << "an append";
  items->RemoveAt(1);
  loop->runUntilIdle();
  EXPECT_EQ(engineYs(), modelYs()) << "a removal";
  items->Set(2, std::make_shared<ChartDataPoint>(xf::Object::From(3.0), 35.0));
  loop->runUntilIdle();
  EXPECT_EQ(engineYs(), modelYs()) << "a replacement";
  items->At(0)->SetYValue(15);
  loop->runUntilIdle();
  EXPECT_EQ(engineYs(), modelYs()) << "an item change";
  EXPECT_EQ(engineYs().size(), 6u);

  prices->Add(std::make_shared<ChartDataPoint>(xf::Object::From(5.0), 1.0, 2.0, 0.5, 1.5));
  EXPECT_EQ(Source()->ChartNumberOfDataPointsForIndicatorAtIndex(Native(), 0), 6)
      << "the indicator follows its items too";
}

TEST_F(AttachedChart, EveryChangeOfTheDataReachesTheEngineSeries) {
  auto hidden = std::make_shared<LineSeries>();
  hidden->SetItemsSource(Line(3));
  chart->Series()->Add(hidden);
  auto readings = std::make_shared<xf::ObservableCollection<std::shared_ptr<Reading>>>();
  for (int i = 0; i < 4; ++i)
    readings->Add(std::make_shared<Reading>(i, 10.0 * i, 5.0 * i + 1));
  auto chosen = std::make_shared<LineSeries>();
  chosen->SetXValuePath("X");
  chosen->SetYValuePath("A");
  chosen->SetItemsSource(readings);
  chart->Series()->Add(chosen);
  Show();
  auto engineYs = [&](const std::shared_ptr<ChartSeries>& s) {
    loop->runUntilIdle();
    auto peer = PeerOf<proxy::KRSeries>(s.get());
    auto engine = peer ? EngineOf<kr::KRSeries>(*peer) : nullptr;
    return engine ? engine->yValues() : std::vector<double>{-1};
  };
  auto ys = [](const std::shared_ptr<Items>& list) {
    std::vector<double> out;
    for (const auto& item : list->Items())
      out.push_back(item->YValue());
    return out;
  };

  // Inserts inside the list, at the front and in the middle, go where the model has them.
  items->Insert(0, std::make_shared<ChartDataPoint>(xf::Object::From(-1.0), 5.0));
  items->Insert(3, std::make_shared<ChartDataPoint>(xf::Object::From(1.5), 25.0));
  EXPECT_EQ(engineYs(series), ys(items)) << "inserts";

  // A data name other than the items source reloads the series with the new values.
  EXPECT_EQ(engineYs(chosen), (std::vector<double>{0, 10, 20, 30}));
  chosen->SetYValuePath("B");
  EXPECT_EQ(engineYs(chosen), (std::vector<double>{1, 6, 11, 16})) << "the y path";

  // A series hidden while its data is reloaded has its points when it shows again.
  hidden->SetIsVisible(false);
  auto more = Line(5);
  hidden->SetItemsSource(more);
  hidden->SetIsVisible(true);
  EXPECT_EQ(engineYs(hidden), ys(more)) << "hidden during the reload";

  // A series replaced in the collection is no longer followed; its successor is.
  auto successor = std::make_shared<LineSeries>();
  auto successorItems = Line(2);
  successor->SetItemsSource(successorItems);
  chart->Series()->Set(1, successor);
  EXPECT_FALSE(hidden->DataPointsChanged.HasHandlers());
  EXPECT_FALSE(Source()->HasCacheKey(hidden.get()));
  successorItems->Add(std::make_shared<ChartDataPoint>(xf::Object::From(2.0), 99.0));
  EXPECT_EQ(engineYs(successor), ys(successorItems)) << "the successor";
}

TEST_F(AttachedChart, ADeclaredTooltipBehaviourIsTheOnlyOne) {
  auto declared = std::make_shared<ChartTooltipBehavior>();
  chart->ChartBehaviors()->Add(declared);
  series->SetEnableTooltip(true);
  Show();
  std::vector<std::shared_ptr<proxy::KRChartTooltipBehavior>> tooltips;
  for (const auto& b : Native()->Behaviors())
    if (auto t = std::dynamic_pointer_cast<proxy::KRChartTooltipBehavior>(b)) tooltips.push_back(t);
  ASSERT_EQ(tooltips.size(), 1u);
  EXPECT_EQ(tooltips.front(), PeerOf<proxy::KRChartTooltipBehavior>(declared.get()));
}

// --- Indicators through the data source ----------------------------------------------------------

TEST_F(AttachedChart, IndicatorsGetTheirPointsAndFollowTheirItems) {
  auto prices = PricePoints(20);
  auto sma = std::make_shared<SMAIndicator>();
  sma->SetItemsSource(prices);
  sma->SetPeriod(3);
  auto bare = std::make_shared<SMAIndicator>();  // no items source
  chart->TechnicalIndicators()->Add(sma);
  chart->TechnicalIndicators()->Add(bare);
  Show();
  auto source = Source();
  auto native = Native();
  ASSERT_TRUE(source);
  EXPECT_EQ(source->NumberOfIndicatorsInChart(native), 2);
  auto engineSma = PeerOf<proxy::KRSMAIndicator>(sma.get());
  ASSERT_TRUE(engineSma) << "the engine asked for the indicator";
  EXPECT_EQ(engineSma->Period(), 3);
  EXPECT_EQ(source->CachedPointCount(sma.get()), 20);
  EXPECT_EQ(source->ChartNumberOfDataPointsForIndicatorAtIndex(native, 0), 20);
  auto point = source->ChartDataPointAtIndexForIndicatorAtIndex(native, 4, 0);
  ASSERT_TRUE(point);
  EXPECT_EQ(point->High().doubleValue(), 59);
  // No items source: no array and no points; indexes from outside answer nothing.
  EXPECT_FALSE(source->ChartDataPointsForIndicatorAtIndex(native, 1));
  EXPECT_EQ(source->ChartNumberOfDataPointsForIndicatorAtIndex(native, 1), 0);
  for (std::int64_t bad : {-1, 2, 99}) {
    auto none = source->ChartDataPointsForIndicatorAtIndex(native, bad);
    EXPECT_TRUE(!none || none->count() == 0) << bad;
    EXPECT_EQ(source->ChartNumberOfDataPointsForIndicatorAtIndex(native, bad), 0) << bad;
    EXPECT_FALSE(source->ChartDataPointAtIndexForIndicatorAtIndex(native, 0, bad)) << bad;
  }
  EXPECT_FALSE(source->ChartDataPointAtIndexForIndicatorAtIndex(native, 20, 0));

  // Single adds and removes edit the cache in place; a replacement and a reset reload.
  const auto reloads = source->ElementReloads();
  prices->Add(std::make_shared<ChartDataPoint>(xf::Object::From(20.0), 1.0, 2.0, 0.5, 1.5));
  EXPECT_EQ(source->CachedPointCount(sma.get()), 21);
  prices->RemoveAt(0);
  EXPECT_EQ(source->CachedPointCount(sma.get()), 20);
  EXPECT_EQ(source->ElementReloads(), reloads);
  prices->Set(0, std::make_shared<ChartDataPoint>(xf::Object::From(0.0), 1.0, 2.0, 0.5, 1.5));
  EXPECT_GT(source->ElementReloads(), reloads);
  // A data name reloads; another name reaches the indicator's mapper.
  const auto before = source->ElementReloads();
  sma->SetPeriod(5);
  EXPECT_EQ(engineSma->Period(), 5);
  EXPECT_EQ(source->ElementReloads(), before);
  sma->SetHigh("Low");
  EXPECT_GT(source->ElementReloads(), before);

  // Collection changes follow the indicators.
  chart->TechnicalIndicators()->Remove(bare);
  EXPECT_FALSE(source->HasCacheKey(bare.get()));
  EXPECT_FALSE(bare->DataPointsChanged.HasHandlers());
  EXPECT_EQ(source->NumberOfIndicatorsInChart(native), 1);
  chart->TechnicalIndicators()->Clear();
  EXPECT_FALSE(sma->DataPointsChanged.HasHandlers());
  EXPECT_FALSE(source->HasCacheKey(sma.get()));
  EXPECT_EQ(source->NumberOfIndicatorsInChart(native), 0);
  prices->Add(std::make_shared<ChartDataPoint>(xf::Object::From(30.0), 1.0, 2.0, 0.5, 1.5));
}

// --- Point events the model raises -------------------------------------------------------------

TEST_F(AttachedChart, PointEventsOfSeveralItemsOrOutsideTheCacheReloadOrEditInPlace) {
  Show();
  auto source = Source();
  ASSERT_EQ(source->CachedPointCount(series.get()), 6);
  auto point = [](double y) { return std::make_shared<ChartDataPoint>(xf::Object::From(y), y); };
  auto raise = [&](int action, std::vector<std::shared_ptr<ChartDataPoint>> added,
                   std::vector<std::shared_ptr<ChartDataPoint>> removed, int newIndex,
                   int oldIndex) {
    DataPointsChangedArgs args(action);
    args.NewPoints = std::move(added);
    args.OldPoints = std::move(removed);
    args.NewStartingIndex = newIndex;
    args.OldStartingIndex = oldIndex;
    series->DataPointsChanged.Raise(*series, args);
  };
  auto yAt = [&](int i) {
    auto p = source->ChartDataPointAtIndexForSeriesAtIndex(Native(), i, 0);
    return p ? p->YValue().doubleValue() : NAN;
  };

  // Several added points go in one after the other; a null among them is passed over.
  auto reloads = source->ElementReloads();
  raise(0, {point(101), nullptr, point(102), point(103)}, {}, 2, -1);
  EXPECT_EQ(source->CachedPointCount(series.get()), 9);
  EXPECT_EQ(yAt(2), 101);
  EXPECT_EQ(yAt(3), 102);
  EXPECT_EQ(yAt(4), 103);
  EXPECT_EQ(yAt(5), 30);
  EXPECT_EQ(source->ElementReloads(), reloads);
  // A move takes the point out and puts it in again.
  raise(3, {point(102)}, {point(102)}, 0, 3);
  EXPECT_EQ(yAt(0), 102);
  EXPECT_EQ(yAt(3), 101);
  EXPECT_EQ(yAt(4), 103);
  EXPECT_EQ(source->ElementReloads(), reloads);

  // Indexes outside the cache and changes of several points reload the series, which then asks
  // for the model's points again.
  struct Case {
    const char* what;
    int action;
    int added, removed, newIndex, oldIndex;
  };
  for (const Case& c :
       {Case{"add beyond the end", 0, 1, 0, 99, -1}, Case{"add before the start", 0, 1, 0, -5, -1},
        Case{"remove outside", 1, 0, 1, -1, 42}, Case{"remove several", 1, 0, 2, -1, 0},
        Case{"replace several", 2, 2, 2, 0, 0}, Case{"replace outside", 2, 1, 1, 50, 50},
        Case{"move outside", 3, 1, 1, 70, 0}}) {
    reloads = source->ElementReloads();
    std::vector<std::shared_ptr<ChartDataPoint>> added, removed;
    for (int i = 0; i < c.added; ++i)
      added.push_back(point(500));
    for (int i = 0; i < c.removed; ++i)
      removed.push_back(point(600));
    raise(c.action, added, removed, c.newIndex, c.oldIndex);
    EXPECT_GT(source->ElementReloads(), reloads) << c.what;
    EXPECT_EQ(source->CachedPointCount(series.get()), items->Count()) << c.what;
  }

  // A changed point outside the cache, or none, reloads the series as well; inside it, the
  // point is changed in place before the reload.
  for (int index : {-1, 6, 1000}) {
    reloads = source->ElementReloads();
    DataPointChangedArgs changed;
    changed.DataPoint = point(700);
    changed.Index = index;
    series->DataPointChanged.Raise(*series, changed);
    EXPECT_GT(source->ElementReloads(), reloads) << index;
    EXPECT_EQ(source->CachedPointCount(series.get()), 6) << index;
  }
  DataPointChangedArgs none;
  none.Index = 0;
  EXPECT_NO_THROW(series->DataPointChanged.Raise(*series, none));
  EXPECT_EQ(yAt(0), 10);
}

// --- Hit test with behaviours ----------------------------------------------------------------

TEST_F(AttachedChart, WithABehaviourTouchesInThePlotGoToTheEngineChart) {
  chart->ChartBehaviors()->Add(std::make_shared<ChartZoomPanBehavior>());
  series->SetEnableTooltip(true);
  Show();
  const plat::cg::Point inside = InPlot(0.5, 0.5);
  EXPECT_EQ(renderer->HitTest(inside, nullptr), renderer->Control());
  // Outside the plot (on the axis labels) the touch is the forms side's.
  const plat::cg::Rect plot = Native()->SeriesClipRect();
  const plat::cg::Point below{plot.origin.x + 10, plot.origin.y + plot.size.height + 5};
  EXPECT_NE(renderer->HitTest(below, nullptr), renderer->Control());
  // Points that are no points never reach the plot tests: they get the base answer, no view.
  EXPECT_EQ(renderer->HitTest({NAN, NAN}, nullptr), nullptr);
  EXPECT_EQ(renderer->HitTest({INFINITY, 5}, nullptr), nullptr);

  // A touch on a shown tooltip goes to the tooltip, not to the engine chart.
  std::shared_ptr<proxy::KRChartTooltipBehavior> tooltip;
  for (const auto& b : Native()->Behaviors())
    if (auto t = std::dynamic_pointer_cast<proxy::KRChartTooltipBehavior>(b)) tooltip = t;
  ASSERT_TRUE(tooltip);
  auto x = PeerOf<proxy::KRAxis>(chart->PrimaryAxis().get());
  auto y = PeerOf<proxy::KRAxis>(chart->SecondaryAxis().get());
  const plat::cg::Point onPoint{plot.origin.x + x->PointForValue(3),
                                plot.origin.y + y->PointForValue(40)};
  tooltip->ShowAnimated(onPoint, false);
  loop->runUntilIdle();
  auto view = std::any_cast<std::shared_ptr<plat::ui::View>>(Native()->ValueForKey("tooltipView"));
  ASSERT_TRUE(view);
  const plat::cg::Rect frame = view->frame();
  const plat::cg::Point onTooltip{frame.origin.x + frame.size.width / 2,
                                  frame.origin.y + frame.size.height / 2};
  if (plot.containsPoint(onTooltip)) {
    EXPECT_NE(renderer->HitTest(onTooltip, nullptr), renderer->Control());
  }
}

TEST_F(AttachedChart, APieThatExplodesOnTouchTakesTouchesInThePlotWithoutABehaviour) {
  // A pie keeps the plot rectangle of the chart it was before: a line chart here.
  Show();
  chart->Series()->Clear();
  auto pie = std::make_shared<PieSeries>();
  pie->SetItemsSource(Line(4));
  chart->Series()->Add(pie);
  loop->runUntilIdle();
  ASSERT_TRUE(std::dynamic_pointer_cast<proxy::KRPieSeries>(Native()->SeriesAtIndex(0)));
  const plat::cg::Point inside = InPlot(0.5, 0.5);
  EXPECT_EQ(renderer->HitTest(inside, nullptr), renderer->NativeView());
  pie->SetExplodeOnTouch(true);
  EXPECT_EQ(renderer->HitTest(inside, nullptr), renderer->Control());
}

// --- Hostile handlers --------------------------------------------------------------------------

// A model behaviour whose hooks run a test's code before asking for the engine's handling.
class ScriptedBehavior : public ChartBehavior {
 public:
  std::function<void()> onTouch;

 protected:
  void OnTouchBegan(float x, float y) override {
    if (onTouch) onTouch();
    ChartBehavior::OnTouchBegan(x, y);
  }
};

TEST_F(AttachedChart, HandlersThatThrowCountAsNotRun) {
  auto behavior = std::make_shared<ScriptedBehavior>();
  int thrown = 0;
  behavior->onTouch = [&] {
    ++thrown;
    throw std::runtime_error("hook");
  };
  chart->ChartBehaviors()->Add(behavior);
  chart->PrimaryAxis()->LabelCreated.Add([&](xf::RefObject&, ChartAxisLabel&) {
    ++thrown;
    throw std::runtime_error("label");
  });
  chart->PrimaryAxis()->ActualRangeChanged.Add([&](xf::RefObject&, ChartAxisRangeEventArgs&) {
    ++thrown;
    throw std::runtime_error("range");
  });
  EXPECT_NO_THROW(Show());
  ASSERT_TRUE(Native()->PrimaryAxis());
  const int duringLayout = thrown;
  EXPECT_GE(duringLayout, 2) << "range and label handlers ran while the engine laid out";
  script.tap(InPlot(0.5, 0.5));
  EXPECT_NO_THROW(loop->runUntilIdle());
  EXPECT_GT(thrown, duringLayout) << "the touch hook ran";
  // The chart goes on following the model.
  items->Add(std::make_shared<ChartDataPoint>(xf::Object::From(6.0), 70.0));
  EXPECT_EQ(Source()->CachedPointCount(series.get()), 7);
}

TEST_F(AttachedChart, HandlersThatEditTheCollectionsInTheirEventsLeaveTheEngineInStep) {
  Show();
  auto extra = std::make_shared<LineSeries>();
  extra->SetItemsSource(Line(2));
  // A handler that edits the collection inside its event: the collection refuses (there is
  // more than one handler), the caller hears of it, and the engine is in step with what the
  // collection holds.
  bool inside = false;
  chart->Series()->CollectionChanged().Add(
      [&](xf::RefObject&, const xf::NotifyCollectionChangedEventArgs& e) {
        if (inside || e.Action() != xf::NotifyCollectionChangedAction::Add) return;
        inside = true;
        chart->Series()->RemoveAt(0);
      });
  EXPECT_THROW(chart->Series()->Add(extra), xf::InvalidOperationException);
  loop->runUntilIdle();
  ASSERT_EQ(chart->Series()->Count(), 2);
  EXPECT_EQ(Source()->NumberOfSeriesInChart(Native()), 2);
  EXPECT_TRUE(extra->DataPointsChanged.HasHandlers());
  EXPECT_EQ(Native()->SeriesAtIndex(1), PeerOf<proxy::KRSeries>(extra.get()));

  auto extraItems = std::dynamic_pointer_cast<Items>(extra->ItemsSource());
  Source()->ChartDataPointsForSeriesAtIndex(Native(), 1);
  bool again = false;
  extraItems->CollectionChanged().Add(
      [&](xf::RefObject&, const xf::NotifyCollectionChangedEventArgs& e) {
        if (again || e.Action() != xf::NotifyCollectionChangedAction::Add) return;
        again = true;
        extraItems->Add(std::make_shared<ChartDataPoint>(xf::Object::From(9.0), 90.0));
      });
  EXPECT_THROW(extraItems->Add(std::make_shared<ChartDataPoint>(xf::Object::From(8.0), 80.0)),
               xf::InvalidOperationException);
  EXPECT_EQ(Source()->CachedPointCount(extra.get()), extraItems->Count());
  EXPECT_NO_THROW(loop->runUntilIdle());

  // A selection handler that empties the series collection while the engine selects.
  chart->SelectionChanged.Add(
      [&](xf::RefObject&, ChartSelectionEventArgs&) { chart->Series()->Clear(); });
  auto did = std::make_shared<kr::KRChartSelectionInfo>();
  did->setSelectedSeries(EngineOf<kr::KRSeries>(*PeerOf<proxy::KRSeries>(extra.get())));
  did->setSelectedDataPointIndex(1);
  auto delegate = std::dynamic_pointer_cast<ChartDelegate>(Native()->Delegate());
  ASSERT_TRUE(delegate);
  delegate->ChartDidDataPointSelect(Native(),
                                    proxy::detail::Wrap<proxy::KRChartSelectionInfo>(did));
  EXPECT_EQ(Source()->NumberOfSeriesInChart(Native()), 0);
  EXPECT_NO_THROW(loop->runUntilIdle());
}

TEST_F(AttachedChart, DetachingInsideACallbackLeavesNothingBehind) {
  // In a touch hook of a behaviour, which then asks for the engine's own handling.
  auto behavior = std::make_shared<ScriptedBehavior>();
  chart->ChartBehaviors()->Add(behavior);
  const std::string unhooked = Hooks();
  Show();
  int touched = 0;
  behavior->onTouch = [&] {
    ++touched;
    renderer->SetElement(nullptr);
  };
  script.tap(InPlot(0.5, 0.5));
  EXPECT_NO_THROW(loop->runUntilIdle());
  EXPECT_EQ(touched, 1);
  EXPECT_EQ(Hooks(), unhooked);
  EXPECT_TRUE(chart->NativePeer().IsNull());
  renderer->Dispose();

  // In an axis label handler, while the engine lays the chart out.
  behavior->onTouch = nullptr;
  Show();
  bool disposed = false;
  chart->PrimaryAxis()->LabelCreated.Add([&](xf::RefObject&, ChartAxisLabel&) {
    if (disposed) return;
    disposed = true;
    renderer->Dispose();
  });
  renderer->NativeView()->setFrame({0, 0, 300, 200});
  EXPECT_NO_THROW(loop->runUntilIdle());
  EXPECT_TRUE(disposed);
  EXPECT_EQ(Hooks(), unhooked);

  // In a handler of the series collection, before the data source hears of the change.
  bool armed = false;
  chart->Series()->CollectionChanged().Add(
      [&](xf::RefObject&, const xf::NotifyCollectionChangedEventArgs&) {
        if (armed) renderer->Dispose();
      });
  Show();
  armed = true;
  chart->Series()->Add(std::make_shared<LineSeries>());
  EXPECT_TRUE(renderer->IsDisposed());
  EXPECT_NO_THROW(loop->runUntilIdle());
  EXPECT_FALSE(series->DataPointsChanged.HasHandlers());
  items->Add(std::make_shared<ChartDataPoint>(xf::Object::From(6.0), 70.0));
}

TEST_F(AttachedChart, DetachingFromAChartEventMidGestureLeavesNothingBehind) {
  chart->ChartBehaviors()->Add(std::make_shared<ChartZoomPanBehavior>());
  const std::string unhooked = Hooks();
  Show();
  int raised = 0;
  chart->ZoomStarting.Add([&](xf::RefObject&, ChartZoomStartEventArgs&) {
    ++raised;
    renderer->Dispose();
  });
  script.pinch(InPlot(0.5, 0.5), 40, 160);
  EXPECT_NO_THROW(loop->runUntilIdle());
  EXPECT_GE(raised, 1);
  EXPECT_EQ(Hooks(), unhooked);

  // A pan whose handler lets the chart go and shows it again with a new renderer.
  Show();
  raised = 0;
  chart->PanStarting.Add([&](xf::RefObject&, ChartPanEventArgs&) {
    if (raised++) return;
    renderer->SetElement(nullptr);
  });
  chart->PrimaryAxis()->SetZoomFactor(0.5);
  loop->runUntilIdle();
  script.pan(InPlot(0.7, 0.5), InPlot(0.3, 0.5));
  EXPECT_NO_THROW(loop->runUntilIdle());
  EXPECT_GE(raised, 1);
  EXPECT_EQ(Hooks(), unhooked);
  renderer->Dispose();
  Show();
  script.pan(InPlot(0.7, 0.5), InPlot(0.3, 0.5));
  EXPECT_NO_THROW(loop->runUntilIdle());
}

// --- A zoom/pan behaviour taken away mid-pinch -------------------------------------------------

// catches: a zoom-and-pan helper taken out of the engine chart during a pinch (its behaviour
// removed, replaced or cleared, the collection replaced, the chart detached) leaving the engine
// axes at the zoom the pinch reached while the model axes stay at 1 and Zoomed never comes.
TEST_F(AttachedChart, AZoomBehaviourTakenAwayMidPinchHandsTheZoomReachedToTheModel) {
  struct Case {
    const char* what;
    std::function<void()> takeAway;
  };
  const Case cases[] = {
      {"removed", [this] { chart->ChartBehaviors()->RemoveAt(0); }},
      {"replaced",
       [this] { chart->ChartBehaviors()->Set(0, std::make_shared<ChartTrackballBehavior>()); }},
      {"cleared", [this] { chart->ChartBehaviors()->Clear(); }},
      {"collection replaced",
       [this] { chart->SetChartBehaviors(std::make_shared<ChartBehaviorCollection>()); }},
      {"chart detached", [this] { renderer->SetElement(nullptr); }},
  };
  std::vector<std::shared_ptr<ChartAxis>> zoomed;
  chart->Zoomed.Add([&](xf::RefObject&, ChartZoomEventArgs& a) {
    zoomed.push_back(a.Axis.As<std::shared_ptr<ChartAxis>>());
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (renderer) renderer->Dispose();
    chart->SetChartBehaviors(std::make_shared<ChartBehaviorCollection>());
    chart->ChartBehaviors()->Add(std::make_shared<ChartZoomPanBehavior>());
    for (const std::shared_ptr<ChartAxis>& axis :
         {std::shared_ptr<ChartAxis>(chart->PrimaryAxis()),
          std::shared_ptr<ChartAxis>(chart->SecondaryAxis())}) {
      axis->SetZoomFactor(1);
      axis->SetZoomPosition(0);
    }
    Show();
    std::shared_ptr<ChartAxis> axes[] = {chart->PrimaryAxis(), chart->SecondaryAxis()};
    auto engineOf = [&](const std::shared_ptr<ChartAxis>& axis) {
      return PeerOf<proxy::KRAxis>(axis.get());
    };

    // Two fingers down and spreading, still on the glass.
    const plat::cg::Point at = InPlot(0.5, 0.5);
    script.down(0, {at.x - 20, at.y}).down(1, {at.x + 20, at.y});
    for (int i = 1; i <= 4; ++i)
      script.wait(0.03).event({{0, plat::ui::TouchPhase::Moved, {at.x - 20 - 10.0 * i, at.y}, 1},
                               {1, plat::ui::TouchPhase::Moved, {at.x + 20 + 10.0 * i, at.y}, 1}});
    loop->runUntilIdle();
    // Read now: a detached chart's engine axes go with it.
    std::pair<float, float> reached[2];
    for (int i = 0; i < 2; ++i) {
      auto engine = engineOf(axes[i]);
      ASSERT_TRUE(engine);
      reached[i] = {engine->ZoomFactor(), engine->ZoomPosition()};
      ASSERT_LT(reached[i].first, 1);
      ASSERT_DOUBLE_EQ(axes[i]->ZoomFactor(), 1) << "nothing reaches the model mid-way";
    }
    zoomed.clear();

    c.takeAway();
    for (int i = 0; i < 2; ++i) {
      EXPECT_FLOAT_EQ(static_cast<float>(axes[i]->ZoomFactor()), reached[i].first);
      EXPECT_FLOAT_EQ(static_cast<float>(axes[i]->ZoomPosition()), reached[i].second);
      EXPECT_EQ(std::count(zoomed.begin(), zoomed.end(), axes[i]), 1) << "Zoomed once per axis";
    }
    EXPECT_EQ(zoomed.size(), 2u);

    // The fingers' lift ends nothing more.
    script.up(0).up(1);
    EXPECT_NO_THROW(loop->runUntilIdle());
    EXPECT_EQ(zoomed.size(), 2u);
  }
}

}  // namespace
}  // namespace Kestrune::KrChart::XForms::iOS
