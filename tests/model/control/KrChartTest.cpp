/*
 * Checks the chart control as the owner of a graph: its collections and their index-based mirrors,
 * the binding contexts it hands down, its measuring, its events, its calls to the platform, and
 * who keeps whom alive. Items added to a collection reach the mirror through change notifications,
 * and the mirror can hold more than the collection after a clear. The ownership tests build graphs
 * inside an inner scope, keep weak pointers, and look after the scope ends at what was freed.
 * Platform and hook calls are read from the lists a RecordingServices gathers.
 */
#include "model/control/KrChart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "model/chart/ChartLegend.h"
#include "model/chart/RangeAxisBase.h"
#include "model/series/CartesianSeries.h"
#include "model/series/ChartZoomPanBehavior.h"
#include "model/series/TechnicalIndicator.h"
#include "tests/support/RecordingPlatformService.h"

namespace {

using namespace Kestrune::KrChart::XForms;
using kr_test::Recorded;
using Names = std::vector<std::string>;

// Returns bare addresses, so the comparisons are about identity and order, not about equal
// content. The pointers are not owning; the mirror or the test has to keep the items alive
// meanwhile.
template <class Mirror>
std::vector<xf::RefObject*> Items(const Mirror& mirror) {
  std::vector<xf::RefObject*> items;
  for (const auto& item : mirror->Items())
    items.push_back(item.get());
  return items;
}

TEST(KrChartTest, ANewChart) {
  auto chart = std::make_shared<KrChart>();
  EXPECT_EQ(Recorded(chart->PendingChanges()),
            (Names{"<marker>", "ColorModel", "Series", "ChartBehaviors", "TechnicalIndicators",
                   "Title"}));
  // A color model made on its own records no Palette and has the value None. The extra last entry
  // comes from the chart, which sets Metro after the model's constructor is done.
  EXPECT_EQ(Recorded(chart->ColorModel()->PendingChanges()),
            (Names{"<marker>", "CustomColors", "Palette"}));
  EXPECT_EQ(chart->ColorModel()->Palette(), ChartColorPalette::Metro);
  EXPECT_NE(chart->Title(), nullptr);
  EXPECT_EQ(chart->Legend(), nullptr);
  EXPECT_EQ(chart->PrimaryAxis(), nullptr);
  EXPECT_TRUE(chart->SideBySideSeriesPlacement());
  EXPECT_EQ(chart->Series()->Count(), 0);
  EXPECT_EQ(chart->SeriesMirror()->Count(), 0);
  // The collection refers back to its chart from construction on, without an assignment by the
  // application.
  EXPECT_EQ(chart->Series()->Owner(), chart.get());
}

TEST(KrChartTest, MirrorsFollowTheCollectionsByIndexAndKeepWhatAClearRemoved) {
  auto chart = std::make_shared<KrChart>();
  auto a = std::make_shared<LineSeries>(), b = std::make_shared<LineSeries>(),
       c = std::make_shared<LineSeries>();
  for (const auto& s : {a, b, c})
    chart->Series()->Add(s);
  EXPECT_EQ(Items(chart->SeriesMirror()), (std::vector<xf::RefObject*>{a.get(), b.get(), c.get()}));
  // Takes c from index 2 to index 0, so a, b, c becomes c, a, b. The mirror has to repeat the move
  // by index to end in the same order.
  chart->Series()->Move(2, 0);
  EXPECT_EQ(Items(chart->SeriesMirror()), (std::vector<xf::RefObject*>{c.get(), a.get(), b.get()}));
  chart->Series()->Clear();
  // The collection is empty now, but its mirror deliberately differs: a clear is not passed on,
  // and the three series stay there.
  EXPECT_EQ(chart->SeriesMirror()->Count(), 3);

  auto replacement = std::make_shared<ChartSeriesCollection>();
  replacement->Add(b);
  auto old = chart->Series();
  // A new collection rebuilds the mirror from its own items. The three left over from the clear
  // go, and b alone remains.
  chart->SetSeries(replacement);
  EXPECT_EQ(Items(chart->SeriesMirror()), (std::vector<xf::RefObject*>{b.get()}));
  // The old collection still names the chart as owner although the chart stopped following it, so
  // Owner does not prove that a collection is the current one.
  EXPECT_EQ(old->Owner(), chart.get());
  old->Add(a);  // no longer followed
  EXPECT_EQ(chart->SeriesMirror()->Count(), 1);

  auto sma = std::make_shared<SMAIndicator>();
  chart->TechnicalIndicators()->Add(sma);
  // Replacing an item by index must replace the mirror entry at the same index, not add a second
  // one behind it.
  chart->TechnicalIndicators()->Set(0, std::make_shared<EMAIndicator>());
  EXPECT_NE(chart->TechnicalIndicatorsMirror()->At(0), sma);

  chart->SetSeries(nullptr);
  chart->SetTechnicalIndicators(nullptr);
  chart->SetChartBehaviors(nullptr);
  chart->SetBindingContext(xf::Object::From(1));  // null collections are skipped
  chart->Dispose();
}

TEST(KrChartTest, BindingContextsReachChildrenAndItemsWithoutOne) {
  auto chart = std::make_shared<KrChart>();
  chart->SetBindingContext(xf::Object::From(std::string("vm")));
  auto plain = std::make_shared<ColumnSeries>();
  auto own = std::make_shared<ColumnSeries>();
  own->SetBindingContext(xf::Object::From(std::string("own")));
  // On joining, an item takes the chart's context if it has none. So plain gets "vm", while own
  // keeps the context it was given beforehand.
  chart->Series()->Add(plain);
  chart->Series()->Add(own);
  EXPECT_EQ(plain->BindingContext().ToString(), "vm");
  EXPECT_EQ(own->BindingContext().ToString(), "own");
  auto axis = std::make_shared<NumericalAxis>();
  chart->SetSecondaryAxis(axis);
  EXPECT_EQ(axis->BindingContext().ToString(), "vm");
  // The axis passes the context on to its own label style, so the value travels two levels down.
  EXPECT_EQ(axis->LabelStyle()->BindingContext().ToString(), "vm");
  // A later change of the chart's context is pushed to the items regardless, so own loses "own"
  // and gets "next". The exception for items with a context applies when they join.
  chart->SetBindingContext(xf::Object::From(std::string("next")));
  EXPECT_EQ(own->BindingContext().ToString(), "next");
  EXPECT_EQ(chart->Title()->BindingContext().ToString(), "next");
}

// The chart asks for nothing along the direction in which its parent stacks or scrolls, and for
// the offered size across it. With 320 by 200 offered, a vertical stack yields 320 by 0 and a
// horizontal one 0 by 200.
TEST(KrChartTest, MeasureDependsOnTheParent) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<xf::Layout>()> parent;
    xf::Size expected;
  };
  const Case cases[] = {
      {"vertical stack", [] { return std::make_shared<xf::StackLayout>(); }, {320, 0}},
      {"horizontal stack",
       [] {
         auto s = std::make_shared<xf::StackLayout>();
         s->SetOrientation(xf::StackOrientation::Horizontal);
         return s;
       },
       {0, 200}},
      {"vertical scroll", [] { return std::make_shared<xf::ScrollView>(); }, {320, 0}},
      {"horizontal scroll",
       [] {
         auto s = std::make_shared<xf::ScrollView>();
         s->SetOrientation(xf::ScrollOrientation::Horizontal);
         return s;
       },
       {0, 200}},
      {"no parent", [] { return std::shared_ptr<xf::Layout>(); }, {320, 200}},
  };
  for (const auto& c : cases) {
    auto chart = std::make_shared<KrChart>();
    auto parent = c.parent();
    // The chart must have its parent before it is measured, since the result depends on the
    // parent's kind and orientation. An empty pointer stands for a chart without a parent.
    if (parent) parent->Add(chart);
    const auto size = chart->Measure(320, 200);
    EXPECT_EQ(size.Request, c.expected) << c.name;
    EXPECT_EQ(size.Minimum, c.expected) << c.name;
  }
  auto chart = std::make_shared<KrChart>();
  chart->SetWidthRequest(100);
  chart->SetHeightRequest(50);
  // Explicit size requests win over the offered size: the height is 50 although 200 is offered,
  // and an infinite width does not leak into the result. The NaN case below ends in the same 100
  // by 50.
  EXPECT_EQ(chart->Measure(std::numeric_limits<double>::infinity(), 200).Request,
            (xf::Size{100, 50}));
  EXPECT_EQ(chart->Measure(NAN, NAN).Request, (xf::Size{100, 50}));
}

TEST(KrChartTest, TenEventsRaisedByNameWithTheChartAsSender) {
  kr_test::RecordingServices services;
  auto chart = std::make_shared<KrChart>();
  Names raised;
  // The arguments come by mutable reference, so a handler answers through them. Setting Cancel
  // here must be visible to the code that raised the event.
  chart->ZoomStarting.Add([&](xf::RefObject& sender, ChartZoomStartEventArgs& e) {
    EXPECT_EQ(&sender, chart.get());
    e.Cancel = true;
    raised.push_back("ZoomStarting");
  });
  chart->SelectionChanged.Add(
      [&](xf::RefObject&, ChartSelectionEventArgs&) { raised.push_back("SelectionChanged"); });
  const xf::Type* type = xf::TypeRegistry::TypeOf(*chart);
  const char* raises[] = {"RaisePanStarting",           "RaiseZoomStarting",
                          "RaiseZoomChanging",          "RaiseZoomed",
                          "RaiseSelectionZoomStarting", "RaiseSelectionZoomChanging",
                          "RaiseSelectionZoomed",       "RaiseZoomReset",
                          "RaiseSelectionChanging",     "RaiseSelectionChanged"};
  // These names are looked up as strings at run time, so renaming or unregistering one would
  // compile and fail only here.
  for (const char* name : raises)
    EXPECT_NE(type->GetMethod(name, true), nullptr) << name;
  auto zoomArgs = std::make_shared<ChartZoomStartEventArgs>();
  // Raises the event by name with the arguments boxed in an object. The box refers to the same
  // arguments as zoomArgs, which is how the Cancel check below can see the handler's answer.
  type->GetMethod("RaiseZoomStarting", true)->Invoker(chart.get(), {xf::Object(zoomArgs)});
  chart->RaiseSelectionChanged(std::make_shared<ChartSelectionEventArgs>());
  chart->RaisePanStarting(std::make_shared<ChartPanEventArgs>());  // no handlers: nothing
  EXPECT_EQ(raised, (Names{"ZoomStarting", "SelectionChanged"}));
  EXPECT_TRUE(zoomArgs->Cancel);
  // Two events have handlers by now, but the chart has no native peer yet, and nothing was hooked.
  EXPECT_TRUE(services.hooks->calls.empty());

  SetPlatformId(xf::Device::Android);
  // With Android as the platform and a peer in place, the two events that already have handlers
  // get hooked. After that, a first handler on Zoomed hooks it at once, and removing that handler
  // unhooks it.
  chart->SetNativePeer(xf::Object::From(std::string("native")));
  auto key = chart->Zoomed.Add([](xf::RefObject&, ChartZoomEventArgs&) {});
  chart->Zoomed.Remove(key);
  EXPECT_EQ(services.hooks->calls, (Names{"HookChartZoomStarting", "HookChartSelectionChanged",
                                          "HookChartZoomed", "UnhookChartZoomed"}));
}

TEST(KrChartTest, PlatformOperationsAndDisposal) {
  kr_test::RecordingServices services;
  std::vector<std::string> log;
  auto chart = std::make_shared<KrChart>();
  // Not shown: the platform gets the chart itself, to draw off-screen.
  chart->SaveAsImage("first.jpg");
  EXPECT_EQ(services.platform->calls,
            (Names{"SaveChartAsImage(first.jpg,Kestrune::KrChart::XForms::KrChart)"}));
  // Drops the first call, so that the list compared next holds just the calls made from here on.
  services.platform->calls.clear();
  EXPECT_EQ(chart->GetNativeView().ToString(), "native view");
  auto axis = std::make_shared<NumericalAxis>();
  // Without a peer the conversion passes null, whereas saving an image passed the chart itself.
  // After the peer is set, the same kind of call passes the peer.
  chart->ConvertAxisValue(*axis, 2);
  chart->SetNativePeer(std::make_shared<kr_test::DisposablePeer>("chart", &log));
  chart->ConvertAxisPoint(*axis, 3, 4);
  chart->SaveAsImage("chart.jpg");
  EXPECT_EQ(services.platform->calls,
            (Names{"ConvertViewToNative()", "ConvertChartValue(null,2)",
                   "ConvertChartPoint(chart,3,4)", "SaveChartAsImage(chart.jpg,chart)"}));

  // The peers are attached in another order than the one expected in the log (colors comes after
  // behavior here), so the log reflects the order inside Dispose.
  chart->Title()->SetNativePeer(std::make_shared<kr_test::DisposablePeer>("title", &log));
  chart->SetPrimaryAxis(axis);
  axis->SetNativePeer(std::make_shared<kr_test::DisposablePeer>("axis", &log));
  auto series = std::make_shared<LineSeries>();
  series->SetNativePeer(std::make_shared<kr_test::DisposablePeer>("series", &log));
  chart->Series()->Add(series);
  auto behavior = std::make_shared<ChartZoomPanBehavior>();
  behavior->SetNativePeer(std::make_shared<kr_test::DisposablePeer>("behavior", &log));
  chart->ChartBehaviors()->Add(behavior);
  chart->ColorModel()->SetNativePeer(std::make_shared<kr_test::DisposablePeer>("colors", &log));
  auto secondary = std::make_shared<NumericalAxis>();
  secondary->SetNativePeer(std::make_shared<kr_test::DisposablePeer>("secondary", &log));
  chart->SetSecondaryAxis(secondary);
  auto legend = std::make_shared<ChartLegend>();
  legend->SetNativePeer(std::make_shared<kr_test::DisposablePeer>("legend", &log));
  chart->SetLegend(legend);
  auto indicator = std::make_shared<SMAIndicator>();
  indicator->SetNativePeer(std::make_shared<kr_test::DisposablePeer>("indicator", &log));
  chart->TechnicalIndicators()->Add(indicator);
  // The renderer calls Dispose by name; the chart's own peer is the renderer's to release.
  xf::TypeRegistry::TypeOf(*chart)->GetMethod("Dispose", true)->Invoker(chart.get(), {});
  // The collections come last: series, then indicators, then behaviors. "chart" is missing from
  // the log because the chart's own peer is not disposed.
  EXPECT_EQ(log, (Names{"title", "colors", "axis", "secondary", "legend", "series", "indicator",
                        "behavior"}));
  EXPECT_FALSE(chart->NativePeer().IsNull());
}

// Graphs that point back to themselves: what the application drops is freed (the sanitizer
// build's leak check sees the rest), while the references still answer as long as they live.
// A series names the chart as its holder while the collection or the mirror has it.
TEST(KrChartOwnershipTest, SeriesAreHeldWhileTheCollectionOrTheMirrorHasThem) {
  auto chart = std::make_shared<KrChart>();
  auto a = std::make_shared<LineSeries>(), b = std::make_shared<LineSeries>(),
       c = std::make_shared<LineSeries>(), d = std::make_shared<LineSeries>();
  for (const auto& s : {a, b, c})
    chart->Series()->Add(s);
  for (const auto& s : {a, b, c})
    EXPECT_EQ(s->Holder(), chart.get());
  // The removal reaches the mirror as well, so nothing in the chart has b any more and its holder
  // is reset.
  chart->Series()->Remove(b);
  EXPECT_EQ(b->Holder(), nullptr);
  // Replacing swaps both roles in one step: a leaves index 0 and loses its holder, d takes its
  // place and gains it.
  chart->Series()->Set(0, d);
  EXPECT_EQ(a->Holder(), nullptr);
  EXPECT_EQ(d->Holder(), chart.get());
  // A clear leaves the mirror as it was: what it keeps stays held.
  chart->Series()->Clear();
  EXPECT_EQ(d->Holder(), chart.get());
  EXPECT_EQ(c->Holder(), chart.get());
  // The collection is empty, so b joins at index 0, and the mirror inserts it at 0 too, ahead of d
  // and c left by the clear. Removing index 0 therefore takes b out of both and leaves d held; had
  // b been appended to the mirror, d would have gone instead.
  chart->Series()->Add(b);
  chart->Series()->RemoveAt(0);
  EXPECT_EQ(b->Holder(), nullptr);
  EXPECT_EQ(d->Holder(), chart.get());
}

TEST(KrChartOwnershipTest, GraphsThatReachBackToTheirHoldersAreFreedWhenDropped) {
  using Weak = std::vector<std::weak_ptr<xf::RefObject>>;
  // The function builds a graph and returns weak pointers to its objects. Its strong locals end
  // with the call, so anything still alive afterwards is kept by the graph itself.
  struct Graph {
    const char* name;
    std::function<Weak()> make;
  };
  const auto chartWithSeries = [] {
    auto chart = std::make_shared<KrChart>();
    chart->Series()->Add(std::make_shared<LineSeries>());
    return chart;
  };
  const Graph graphs[] = {
      {"a chart that is its own context",
       [&] {
         auto chart = chartWithSeries();
         // The chart hands this context on to its series, so both refer back to the chart. If
         // either reference owned it, the chart would not be freed.
         chart->SetBindingContext(xf::Object(chart));
         auto series = chart->Series()->At(0);
         EXPECT_TRUE(SameObject(series->BindingContext(), xf::Object(chart)));
         return Weak{chart, series};
       }},
      {"a page that is its own context",
       [&] {
         auto page = std::make_shared<xf::ContentPage>();
         auto chart = chartWithSeries();
         page->SetBindingContext(xf::Object(page));
         page->SetContent(chart);
         // Checked while the page is alive: the context has come from the page through the chart
         // to the series, and a reference that does not own must still answer.
         EXPECT_TRUE(SameObject(chart->Series()->At(0)->BindingContext(), xf::Object(page)));
         return Weak{page, chart, chart->Series()->At(0)};
       }},
      {"a page given its content before its own context",
       [&] {
         auto page = std::make_shared<xf::ContentPage>();
         auto chart = chartWithSeries();
         // The reverse order of the case above: the tree exists first, and the context is pushed
         // through it afterwards. Both orders have to end without an owning circle.
         page->SetContent(chart);
         page->SetBindingContext(xf::Object(page));
         return Weak{page, chart, chart->Series()->At(0)};
       }},
      {"a series whose context is its chart",
       [&] {
         auto chart = chartWithSeries();
         chart->Series()->At(0)->SetBindingContext(xf::Object(chart));
         return Weak{chart, chart->Series()->At(0)};
       }},
      {"a series given its chart as context before it joins",
       [&] {
         auto chart = std::make_shared<KrChart>();
         auto series = std::make_shared<LineSeries>();
         // The series belongs to no chart yet, so at this point it may own its context. Joining
         // the chart is what closes the circle, so the series has to give up that ownership then.
         series->SetBindingContext(xf::Object(chart));
         chart->Series()->Add(series);
         EXPECT_TRUE(SameObject(series->BindingContext(), xf::Object(chart)));
         return Weak{chart, series};
       }},
      {"a series whose items source lists it",
       [&] {
         auto series = std::make_shared<LineSeries>();
         auto items = std::make_shared<xf::ObservableCollection<std::shared_ptr<ChartSeries>>>();
         items->Add(series);
         // The list already contains the series at this moment, so the circle can be seen on
         // assignment. In the next case the item arrives later, and the series has to notice the
         // change in its source.
         series->SetItemsSource(items);
         EXPECT_EQ(series->ItemsSource(), items);
         return Weak{series, items};
       }},
      {"a series whose items source lists it later",
       [&] {
         auto series = std::make_shared<LineSeries>();
         auto items = std::make_shared<xf::ObservableCollection<std::shared_ptr<ChartSeries>>>();
         series->SetItemsSource(items);
         items->Add(series);
         return Weak{series, items};
       }},
      {"a series whose items source is its chart's series",
       [&] {
         auto chart = chartWithSeries();
         // The source is the very collection that holds the series, so the references run through
         // the chart's own collection and not through a separate list.
         chart->Series()->At(0)->SetItemsSource(chart->Series());
         return Weak{chart, chart->Series()->At(0), chart->Series()};
       }},
  };
  for (const auto& graph : graphs) {
    const Weak weak = graph.make();
    // The index in the message is the position in the list the function returned, for example 0
    // for the chart and 1 for its series in the first graph.
    for (std::size_t i = 0; i < weak.size(); ++i)
      EXPECT_TRUE(weak[i].expired()) << graph.name << ": object " << i;
  }

  // What the tree does not hold stays held: a context or items source only the series refers
  // to, and one that stops listing the series.
  auto series = std::make_shared<LineSeries>();
  // The reverse risk: a reference that does not own would lose an object nobody else keeps. Once
  // the block ends, the series is the sole owner of the page.
  std::weak_ptr<xf::RefObject> context;
  {
    auto model = std::make_shared<xf::ContentPage>();
    context = model;
    series->SetBindingContext(xf::Object(model));
  }
  EXPECT_FALSE(context.expired());
  std::weak_ptr<xf::RefObject> source;
  {
    auto items = std::make_shared<xf::ObservableCollection<std::shared_ptr<ChartSeries>>>();
    items->Add(series);
    series->SetItemsSource(items);
    // The list stops naming the series, so there is no circle left and the series has to own its
    // source again. Otherwise the list would be gone at the end of the block.
    items->Clear();
    source = items;
  }
  EXPECT_FALSE(source.expired());
  EXPECT_EQ(series->ItemsSource(), source.lock());

  // A series whose chart let it go (a new collection) holds its chart context again.
  std::weak_ptr<xf::RefObject> chart;
  {
    auto owner = std::make_shared<KrChart>();
    chart = owner;
    owner->Series()->Add(series);
    series->SetBindingContext(xf::Object(owner));
    // Letting the old collection go releases the series, which must take ownership of the chart
    // before the local pointer ends. This makes no circle, because the chart no longer holds the
    // series.
    owner->SetSeries(std::make_shared<ChartSeriesCollection>());
  }
  EXPECT_FALSE(chart.expired());
  EXPECT_TRUE(SameObject(series->BindingContext(), xf::Object(chart.lock())));
}

// One of the chart's three collections, seen through the operations an item can leave it by.
struct ItemKind {
  const char* name;
  // Items travel as ModelObject, so one loop can serve the three kinds; add turns them back into
  // the type its collection takes.
  std::function<std::shared_ptr<ModelObject>()> make;
  std::function<void(KrChart&, const std::shared_ptr<ModelObject>&)> add;
  std::function<void(KrChart&)> removeFirst, clear, replaceCollection;
};

// Builds the operations from the chart's getter and setter. The getter is called anew in each
// operation, so it acts on the collection the chart has at that time. The cast in add gives null
// for an item of another kind, so items must come from the same kind's make.
template <class Collection, class Item>
ItemKind KindOf(const char* name, std::shared_ptr<Collection> (KrChart::*get)() const,
                void (KrChart::*set)(std::shared_ptr<Collection>)) {
  return {name,
          [] { return std::make_shared<Item>(); },
          [get](KrChart& chart, const std::shared_ptr<ModelObject>& item) {
            (chart.*get)()->Add(std::dynamic_pointer_cast<Item>(item));
          },
          [get](KrChart& chart) { (chart.*get)()->RemoveAt(0); },
          [get](KrChart& chart) { (chart.*get)()->Clear(); },
          [set](KrChart& chart) { (chart.*set)(std::make_shared<Collection>()); }};
}

// An item that leaves the chart (removed, or in a collection the chart let go of) keeps the
// context it had there, whether the chart handed it on or the application set it, also once the
// chart is dropped. A clear leaves the item in the chart's mirror, so the chart still holds it
// and is freed when dropped, the item's reference to it notwithstanding. Either way a
// behaviour no longer names the chart.
TEST(KrChartOwnershipTest, AnItemThatLeavesKeepsItsContextWhileTheChartStaysFreeable) {
  const ItemKind kinds[] = {
      KindOf<ChartSeriesCollection, LineSeries>("series", &KrChart::Series, &KrChart::SetSeries),
      KindOf<TechnicalIndicatorCollection, SMAIndicator>("indicator", &KrChart::TechnicalIndicators,
                                                         &KrChart::SetTechnicalIndicators),
      KindOf<ChartBehaviorCollection, ChartZoomPanBehavior>("behaviour", &KrChart::ChartBehaviors,
                                                            &KrChart::SetChartBehaviors),
  };
  using Leave = std::function<void(KrChart&)> ItemKind::*;
  // The member pointer picks one of the three leaving operations of whichever kind is under test.
  // stillHeld says whether the mirror keeps the item afterwards, and so which outcome is expected.
  struct Way {
    const char* how;
    Leave leave;
    bool stillHeld;
  };
  const Way ways[] = {{"removed", &ItemKind::removeFirst, false},
                      {"cleared", &ItemKind::clear, true},
                      {"replaced", &ItemKind::replaceCollection, false}};
  for (const auto& kind : kinds) {
    for (const auto& way : ways) {
      // Three kinds, three ways and two sources of context make 18 combinations.
      for (const bool handedOn : {true, false}) {
        // Made outside the inner block, so the item outlives the chart and the model and can be
        // questioned after both locals are gone.
        const auto item = kind.make();
        std::weak_ptr<xf::RefObject> context, chartLife;
        {
          auto chart = std::make_shared<KrChart>();
          auto model = std::make_shared<xf::ContentPage>();
          kind.add(*chart, item);
          if (handedOn) {
            // Set after the item was added, so the context reaches it through the chart. In the
            // other branch the item refers to the chart itself, which could form a circle.
            chart->SetBindingContext(xf::Object(model));
          } else {
            item->SetBindingContext(xf::Object(chart));
          }
          // Weak pointers, so that watching the context and the chart does not itself keep them
          // alive past the block.
          context = handedOn ? std::weak_ptr<xf::RefObject>(model) : chart;
          chartLife = chart;
          (kind.*way.leave)(*chart);
          // The cast gives null for series and indicators, which skips the check for them. It runs
          // while the chart is still alive, so a null here comes from leaving and not from the
          // chart's end.
          if (auto behavior = std::dynamic_pointer_cast<ChartBehavior>(item)) {
            EXPECT_EQ(behavior->Chart(), nullptr) << kind.name << " " << way.how;
          }
        }
        const std::string name = std::string(kind.name) + " " + way.how +
                                 (handedOn ? ", context handed on" : ", the chart as context");
        // A cleared item is still in the mirror, so the chart has to be freed even though the item
        // lives on and may have it as context. The context is not read in this case.
        if (way.stillHeld) {
          EXPECT_TRUE(chartLife.expired()) << name;
        } else {
          EXPECT_FALSE(context.expired()) << name;
          // After a removal or a replacement the item alone keeps its context alive, whether that
          // is the page or the chart, and must still return the same object.
          EXPECT_TRUE(SameObject(item->BindingContext(), xf::Object(context.lock()))) << name;
        }
      }
    }
  }
}

}  // namespace
