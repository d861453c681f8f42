/*
 * Tests the chart proxies from both sides: a value goes in through a proxy and is read from the
 * engine object behind it, or the other way round. The small data source and delegates below stand
 * in for a renderer's own classes and show which callbacks the engine can see. Much of the rest is
 * about lifetime: which side keeps an object alive, when the identity table forgets a proxy, and
 * what a disposed proxy answers. The last tests cover keys, appearance objects and the narrowing
 * of integers.
 */
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "binding/NativeMessaging.h"
#include "binding/generated/ChartProxies.h"
#include "engine/behaviors/KRChartTooltip.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRChartDataSource.h"
#include "engine/core/KRChartDelegate.h"
#include "platform/foundation/Coder.h"
#include "platform/graphics/Color.h"
#include "platform/ui/View.h"

namespace iOS = Kestrune::KrChart::iOS;

namespace {

// Answers the required members only: no series.
class EmptyDataSource : public iOS::KRChartDataSourceBase<EmptyDataSource> {
 public:
  // This name must reach the engine unchanged; a test below reads it back from the engine's data
  // source.
  std::string className() const override { return "Kestrune_KrChart_XForms_iOS_ChartDataSource"; }
  std::int64_t NumberOfSeriesInChart(const std::shared_ptr<iOS::KRChart>& chart) override {
    ++seriesCountQuestions;
    lastChart = chart;
    return 0;
  }
  std::int64_t ChartNumberOfDataPointsForSeriesAtIndex(const std::shared_ptr<iOS::KRChart>&,
                                                       std::int64_t) override {
    return 0;
  }
#if __has_include("binding/generated/SeriesProxies.h") && \
                  __has_include("binding/generated/SettingsProxies.h")
  // This override and the next are compiled only where both generated headers exist, as they deal
  // in the series and data point proxies.
  std::shared_ptr<iOS::KRSeries> ChartSeriesAtIndex(const std::shared_ptr<iOS::KRChart>&,
                                                    std::int64_t) override {
    return nullptr;
  }
  std::shared_ptr<iOS::KRChartDataPoint> ChartDataPointAtIndexForSeriesAtIndex(
      const std::shared_ptr<iOS::KRChart>&, std::int64_t, std::int64_t) override {
    return nullptr;
  }
#endif
  int seriesCountQuestions = 0;
  // A strong reference to the chart's proxy. It closes no cycle, because the chart does not keep
  // its data source alive.
  std::shared_ptr<iOS::KRChart> lastChart;
};

// Answers one optional text callback; every other callback stays invisible to the engine.
class LabelDelegate : public iOS::KRChartDelegateBase<LabelDelegate> {
 public:
  std::string ChartFormattedDataMarkerLabelForLabelDataPointAtIndex(
      const std::shared_ptr<iOS::KRChart>&, const std::string& label, std::int64_t index) override {
    return label + "#" + std::to_string(index);
  }
};

// A delegate written against the engine, with no proxy of its own.
class EngineDelegate : public kr::KRChartDelegate {};

// Reaches the engine object behind a proxy, so that a test can check or change it without the
// proxy's own getters and setters. The proxy is dereferenced and must not be null; the pointer
// returned gives no ownership.
template <class E, class P>
E* Engine(const std::shared_ptr<P>& proxy) {
  return iOS::detail::NativeOf<E>(*proxy);
}

TEST(ChartProxy, ConstructorsMakeTheirEngineObjects) {
  auto chart = std::make_shared<iOS::KRChart>();
  ASSERT_TRUE(chart->HasHandle());
  // False for a plain proxy of the engine's class. EmptyDataSource, which overrides callbacks,
  // answers true in a later test.
  EXPECT_FALSE(chart->NativeSuperDispatch());
  EXPECT_EQ(chart->className(), "KRChart");

  // The archive constructor makes the object as the plain one does.
  auto archived = std::make_shared<iOS::KRChart>(std::make_shared<plat::ns::Coder>());
  ASSERT_TRUE(archived->HasHandle());
  EXPECT_TRUE(archived->SideBySideSeriesPlacement());
  EXPECT_THROW(iOS::KRChart(std::shared_ptr<plat::ns::Coder>()), iOS::ArgumentNullException);

  iOS::KRChartTooltip withText(std::string("hello"));
  EXPECT_EQ(withText.Text(), "hello");
  auto view = std::make_shared<plat::ui::View>();
  iOS::KRChartTooltip withView(view);
  EXPECT_EQ(withView.CustomView(), view);
  try {
    // Braces are needed here: with parentheses the line would declare a function and construct
    // nothing.
    iOS::KRChartTooltip none{std::shared_ptr<plat::ui::View>()};
    FAIL() << "a null custom view was accepted";
  } catch (const iOS::ArgumentNullException& error) {
    EXPECT_EQ(error.ParamName(), "customView");
  }
}

TEST(ChartProxy, NullValuesAreRefusedBeforeTheEngineSeesThem) {
  auto tooltip = std::make_shared<iOS::KRChartTooltip>();
  auto red = iOS::UIColor::FromRGBA(1, 0, 0);
  tooltip->SetColor(red);
  try {
    tooltip->SetColor(nullptr);
    FAIL() << "a null colour was accepted";
  } catch (const iOS::ArgumentNullException& error) {
    EXPECT_EQ(error.ParamName(), "value");
  }
  // The refused null changed nothing: the engine still holds the red set before it.
  EXPECT_EQ(Engine<kr::KRChartTooltip>(tooltip)->color(), red->Handle());
  EXPECT_THROW(tooltip->SetCustomView(nullptr), iOS::ArgumentNullException);
  EXPECT_THROW(tooltip->GetTextColor(nullptr), iOS::ArgumentNullException);

  // The data source is tested too; the engine keeps the one it had.
  auto chart = std::make_shared<iOS::KRChart>();
  auto source = std::make_shared<EmptyDataSource>();
  chart->SetDataSource(source);
  EXPECT_THROW(chart->SetDataSource(nullptr), iOS::ArgumentNullException);
  EXPECT_EQ(chart->DataSource(), source);
}

TEST(ChartProxy, MembersOfADisposedProxyDoNothing) {
  auto tooltip = std::make_shared<iOS::KRChartTooltip>();
  tooltip->SetPointerLength(12);
  // Taken before disposal, as the address is the key for asking the identity table afterwards.
  const void* identity = tooltip->Handle();
  ASSERT_EQ(iOS::detail::LiveProxy(identity), tooltip);

  tooltip->Dispose();
  EXPECT_FALSE(tooltip->HasHandle());
  // With no engine object left to ask, getters answer the empty value of their type: 0, null or an
  // empty string.
  EXPECT_EQ(tooltip->PointerLength(), 0);
  EXPECT_EQ(tooltip->Color(), nullptr);
  EXPECT_EQ(tooltip->Text(), "");
  tooltip->SetPointerLength(3);  // sends nothing
  tooltip->Dispose();            // again: harmless
  // Its entry left the identity table with the engine object, so no later object at the same
  // address can be handed this proxy.
  EXPECT_EQ(iOS::detail::LiveProxy(identity), nullptr);
  // A null test still comes first.
  EXPECT_THROW(tooltip->SetColor(nullptr), iOS::ArgumentNullException);
}

TEST(ChartProxy, WrappingAndDroppingKeepsTheIdentityTableBounded) {
  // Compared with the size at the start and not with zero, since entries of other live objects may
  // be in the table. One entry left behind per round would add 10000.
  const std::size_t before = iOS::detail::IdentityTableSize();
  for (int i = 0; i < 10000; ++i) {
    auto engine = std::make_shared<kr::KRChartTooltip>();
    auto proxy = iOS::detail::Wrap<iOS::KRChartTooltip>(engine);
    ASSERT_EQ(iOS::detail::Wrap<iOS::KRChartTooltip>(engine), proxy);  // the live proxy again
  }
  EXPECT_EQ(iOS::detail::IdentityTableSize(), before);
}

TEST(ChartProxy, TheDataSourceIsTheRenderersOwnInstanceAndSeesOnlyItsOverrides) {
  auto chart = std::make_shared<iOS::KRChart>();
  auto source = std::make_shared<EmptyDataSource>();
  EXPECT_TRUE(source->NativeSuperDispatch());
  chart->SetDataSource(source);
  EXPECT_EQ(chart->DataSource(), source);

  auto* engine = Engine<kr::KRChart>(chart);
  auto engineSource = engine->dataSource();
  ASSERT_TRUE(engineSource);
  // The source does not override these two optional questions, so the engine must be told that it
  // does not answer them.
  EXPECT_FALSE(engineSource->respondsTo(kr::KRChartDataSource::kNumberOfIndicatorsInChart));
  EXPECT_FALSE(engineSource->respondsTo(kr::KRChartDataSource::kChartDataPointsForSeriesAtIndex));
  EXPECT_EQ(engineSource->className(), "Kestrune_KrChart_XForms_iOS_ChartDataSource");

  EXPECT_EQ(source->seriesCountQuestions, 1);  // a new data source reloads
  chart->ReloadData();
  EXPECT_EQ(source->seriesCountQuestions, 2);
  EXPECT_EQ(source->lastChart, chart);  // the engine's chart comes back as its proxy

  // The chart does not keep its data source: once the renderer lets go, it is gone.
  source.reset();
  // The local engineSource is still in scope here, and the proxy's getter answers null all the
  // same.
  EXPECT_EQ(chart->DataSource(), nullptr);
}

TEST(ChartProxy, OptionalMembersAnswerOnlyWhereOverridden) {
  auto delegate = std::make_shared<LabelDelegate>();
  auto chart = std::make_shared<iOS::KRChart>();
  chart->SetDelegate(delegate);
  auto engineDelegate = Engine<kr::KRChart>(chart)->delegate();
  ASSERT_TRUE(engineDelegate);
  // Goes through the engine's whole list of selectors, so both mistakes show: the overridden
  // callback hidden, or another one announced. The selector is printed with a failure.
  for (auto selector : kr::KRChartDelegate::allSelectors()) {
    EXPECT_EQ(
        engineDelegate->respondsTo(selector),
        selector == kr::KRChartDelegate::kChartFormattedDataMarkerLabelForLabelDataPointAtIndex)
        << selector;
  }
  // Called on the engine's side, so the label and index cross into the override and the text
  // crosses back: "7" and 2 give "7#2".
  EXPECT_EQ(engineDelegate->chartFormattedDataMarkerLabelForLabelDataPointAtIndex(
                *Engine<kr::KRChart>(chart), "7", 2),
            "7#2");
  // The base of a member the class does not override may not be called.
  auto plain = std::make_shared<iOS::KRChartDelegate>();
  EXPECT_THROW(plain->ChartFormattedDataMarkerLabelForLabelDataPointAtIndex(chart, "7", 2),
               iOS::BaseMustNotBeCalledException);
}

TEST(ChartProxy, TheDelegateIsKeptAndBoundTwice) {
  auto chart = std::make_shared<iOS::KRChart>();
  auto delegate = std::make_shared<LabelDelegate>();
  chart->SetDelegate(delegate);
  // Watches the delegate without owning it. After the reset below, the chart proxy's slot is what
  // keeps it alive, so the pointer expires once SetDelegate(nullptr) empties that slot.
  std::weak_ptr<LabelDelegate> watch = delegate;
  delegate.reset();
  // The engine holds its delegate weakly; the chart proxy keeps it alive.
  ASSERT_FALSE(watch.expired());
  EXPECT_EQ(chart->Delegate(), watch.lock());
  EXPECT_EQ(chart->DelegateObject(), watch.lock());

  // Null is accepted and clears the engine's delegate and the slot.
  chart->SetDelegate(nullptr);
  EXPECT_EQ(Engine<kr::KRChart>(chart)->delegate(), nullptr);
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(chart->Delegate(), nullptr);

  // A delegate written against the engine reads as a wrapper, and as no KRChartDelegate.
  auto engineDelegate = std::make_shared<EngineDelegate>();
  // Set on the engine directly, past the proxy's slot, so the getters have to answer from what the
  // engine holds.
  Engine<kr::KRChart>(chart)->setDelegate(engineDelegate);
  auto object = chart->DelegateObject();
  EXPECT_TRUE(std::dynamic_pointer_cast<iOS::KRChartDelegateWrapper>(object));
  EXPECT_EQ(chart->Delegate(), nullptr);

  // Anything that is no chart delegate cannot be one.
  EXPECT_THROW(chart->SetDelegateObject(std::make_shared<iOS::KRChart>()), xf::ArgumentException);

  // Disposal lets go of the engine object and empties the slot.
  chart->SetDelegate(std::make_shared<LabelDelegate>());
  chart->Dispose();
  EXPECT_EQ(chart->DelegateObject(), nullptr);
}

TEST(ChartProxy, MembersWithoutAnEngineMessageOfTheirName) {
  auto chart = std::make_shared<iOS::KRChart>();
  // Four different numbers, so that two swapped fields would show. The rectangle of nines passed
  // to GetChartClipRect differs from them, so an argument handed straight back would fail too.
  Engine<kr::KRChart>(chart)->setChartClipRect({1, 2, 3, 4});
  EXPECT_EQ(chart->GetChartClipRect({9, 9, 9, 9}), (plat::cg::Rect{1, 2, 3, 4}));
  EXPECT_EQ(chart->ChartClipRect(), (plat::cg::Rect{1, 2, 3, 4}));

  auto tooltip = std::make_shared<iOS::KRChartTooltip>();
  Engine<kr::KRChartTooltip>(tooltip)->setTextColor(plat::cg::Color::redColor());
  EXPECT_EQ(tooltip->GetTextColor(iOS::UIColor::FromWhite(0))->Handle(),
            plat::cg::Color::redColor());
}

TEST(ChartProxy, KeyValueKeys) {
  // The cast names the exact type, so a key that answered an empty std::any would throw here. An
  // unset view must come back as a null pointer of the view type.
  auto chart = std::make_shared<iOS::KRChart>();
  EXPECT_EQ(std::any_cast<std::shared_ptr<plat::ui::View>>(chart->ValueForKey("tooltipView")),
            nullptr);
  auto view = std::make_shared<plat::ui::View>();
  Engine<kr::KRChart>(chart)->setTooltipView(view);
  EXPECT_EQ(std::any_cast<std::shared_ptr<plat::ui::View>>(chart->ValueForKey("tooltipView")),
            view);
  EXPECT_THROW(chart->ValueForKey("legendView"), iOS::UndefinedKeyException);
  // The key can be read but not written, and a write raises the same exception as an unknown key.
  EXPECT_THROW(chart->SetValueForKey(std::any(true), "tooltipView"), iOS::UndefinedKeyException);
}

TEST(ChartProxy, AppearanceAnswersANewWrapperAroundOneAppearanceObject) {
  auto first = iOS::KRChart::Appearance();
  auto second = iOS::KRChart::Appearance();
  // The wrappers are made anew for each call, while the object they wrap is shared. Compare
  // handles, not wrappers, to tell whether two appearances are the same.
  EXPECT_NE(first, second);
  EXPECT_EQ(first->Handle(), second->Handle());
  EXPECT_EQ(first->className(), "Kestrune_KrChart_iOS_KRChart_KRChartAppearance");
  EXPECT_EQ(first->Handle()->className(), "KRChart");

  auto contained = iOS::KRChartTooltip::AppearanceWhenContainedIn({"KRChart"});
  EXPECT_NE(contained->Handle(), iOS::KRChartTooltip::Appearance()->Handle());
  EXPECT_EQ(contained->Handle()->containers(), std::vector<std::string>{"KRChart"});

  plat::ui::TraitCollection compact(plat::ui::UserInterfaceSizeClass::Compact,
                                    plat::ui::UserInterfaceSizeClass::Regular, 2);
  auto traits = iOS::KRChart::AppearanceForTraitCollection(compact);
  EXPECT_EQ(traits->Handle(), iOS::KRChart::AppearanceForTraitCollection(compact)->Handle());
  ASSERT_TRUE(traits->Handle()->traitCollection());
  EXPECT_EQ(*traits->Handle()->traitCollection(), compact);
  // A scale that is no number is no key of its own.
  plat::ui::TraitCollection nan(plat::ui::UserInterfaceSizeClass::Compact,
                                plat::ui::UserInterfaceSizeClass::Compact,
                                std::numeric_limits<double>::quiet_NaN());
  // NaN is unequal to itself, so a lookup by plain comparison would miss the first entry and make
  // a second object. Both calls must find the same one.
  EXPECT_EQ(iOS::KRChart::AppearanceForTraitCollection(nan)->Handle(),
            iOS::KRChart::AppearanceForTraitCollection(nan)->Handle());

  struct MyChart {
    // A function and not a constant, because a local class may not have static data members.
    static constexpr const char* RegisteredName() { return "MyChart"; }
  };
  EXPECT_EQ(iOS::KRChart::Appearance<MyChart>()->Handle()->className(), "MyChart");
}

TEST(ChartProxy, ThirtyTwoBitIntegersCrossSignExtendedAndComeBackAsTheirLowBits) {
  enum class Wide : std::int64_t { A = 0 };
  // The result takes the type it is assigned to, a 64-bit enumeration here and a plain integer
  // below. The sign must be carried along: -1 stays -1 and does not become 4294967295.
  Wide in = iOS::detail::In32(-1);
  EXPECT_EQ(static_cast<std::int64_t>(in), -1);
  std::int64_t plain = iOS::detail::In32(-1);
  EXPECT_EQ(plain, -1);
  // 4294967296 is 2 to the 32nd, so its low 32 bits are 0; one more leaves 1. In 0xFFFFFFFF the
  // low 32 bits are all set, which reads as -1.
  EXPECT_EQ(iOS::detail::Out32(std::int64_t{4294967296}), 0);
  EXPECT_EQ(iOS::detail::Out32(static_cast<Wide>(4294967297)), 1);
  EXPECT_EQ(iOS::detail::Out32(std::int64_t{0xFFFFFFFF}), -1);
  // The largest std::size_t has all its bits set, which reads as -1 once the value is signed.
  EXPECT_EQ(iOS::detail::Out64(std::numeric_limits<std::size_t>::max()), -1);
}

}  // namespace
