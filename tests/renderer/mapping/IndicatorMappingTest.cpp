/*
 * Tests how technical indicators and their axes are mapped to engine indicators, without showing a
 * chart. Creating an engine indicator applies what the model already holds, so the tests set
 * properties first and create second. Later changes are passed on by calling
 * DispatchIndicatorPropertyChange with the property's name after the setter. For axes,
 * HookIndicator and UnhookIndicator frame the indicator's life, and handler counts show whether an
 * axis is still followed or has been let go.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "binding/generated/AxesProxies.h"
#include "binding/generated/IndicatorsProxies.h"
#include "model/chart/RangeAxisBase.h"
#include "model/series/TechnicalIndicator.h"
#include "renderer/chart/ChartPropertyMapping.h"
#include "renderer/core/RendererConstants.h"
#include "renderer/mapping/IndicatorMapping.h"
#include "renderer/mapping/NativeCounterparts.h"
#include "tests/renderer/mapping/MappingTestSupport.h"

namespace Kestrune::KrChart::XForms::iOS::test {
namespace {

namespace RC = RendererConstants;

class IndicatorMapping : public MappingTest {
 protected:
  // Gives null both when no engine indicator is made and when the one made is of another class
  // than N.
  template <class N>
  std::shared_ptr<N> Create(TechnicalIndicator& indicator) {
    return std::dynamic_pointer_cast<N>(CreateNativeIndicator(*ctx_, indicator));
  }
};

const xf::Color kRed(1, 0, 0, 1);
const std::array<double, 4> kRedRgba{1, 0, 0, 1};

// Puts a model colour into the same red, green, blue, alpha order that Rgba gives for engine
// colours, so that the two can be compared.
std::array<double, 4> RgbaOf(const xf::Color& c) {
  return {c.R(), c.G(), c.B(), c.A()};
}

TEST_F(IndicatorMapping, EveryKindMakesItsEngineIndicatorAndNoRowIsHiddenByAnEarlierOne) {
  // Ties the kind table to the ten cases below: a kind added to the table fails here until the
  // count is raised, and a case should be added with it.
  ASSERT_EQ(IndicatorKindTable().size(), 10u);
  // Each model class with the engine class it must get, written here rather than read from the
  // kind table.
  const std::vector<std::pair<std::shared_ptr<TechnicalIndicator>, std::string>> cases{
      {std::make_shared<ADIndicator>(), "KRADIndicator"},
      {std::make_shared<ATRIndicator>(), "KRATRIndicator"},
      {std::make_shared<BBIndicator>(), "KRBBIndicator"},
      {std::make_shared<EMAIndicator>(), "KREMAIndicator"},
      {std::make_shared<MACDIndicator>(), "KRMACDIndicator"},
      {std::make_shared<MomentumIndicator>(), "KRMomentumIndicator"},
      {std::make_shared<RSIIndicator>(), "KRRSIIndicator"},
      {std::make_shared<SMAIndicator>(), "KRSMAIndicator"},
      {std::make_shared<StochasticIndicator>(), "KRStochasticIndicator"},
      {std::make_shared<TMAIndicator>(), "KRTMAIndicator"},
  };
  for (const auto& [model, engineClass] : cases) {
    SCOPED_TRACE(engineClass);
    const IndicatorKind* kind = FindIndicatorKind(*model);
    ASSERT_NE(kind, nullptr);
    // typeid looks at the object's real class. If a row for a base class came before the row of a
    // class derived from it, the lookup would stop at the base row and makeModel would give the
    // wrong class.
    EXPECT_EQ(typeid(*kind->makeModel()), typeid(*model)) << "no row is hidden by an earlier one";
    auto made = CreateNativeIndicator(*ctx_, *model);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->className(), engineClass);
    // Creation also records the engine object as the model's peer, and it must be the very object
    // returned.
    EXPECT_EQ(model->NativePeer().Get(), made.get());
  }
  // A class with no row of its own is served by the row of its base, here SMAIndicator. Because
  // derived classes match too, the order of the rows matters.
  class MySMA : public SMAIndicator {};
  auto mine = std::make_shared<MySMA>();
  auto made = Create<proxy::KRSMAIndicator>(*mine);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->className(), "KRSMAIndicator");

  auto bare = std::make_shared<TechnicalIndicator>();
  // A leftover peer is planted so that the last check proves something: when no kind matches,
  // creation must clear the peer and not merely return null.
  bare->SetNativePeer(xf::Object::From(1));
  EXPECT_EQ(CreateNativeIndicator(*ctx_, *bare), nullptr);
  EXPECT_TRUE(bare->NativePeer().IsNull());
}

TEST_F(IndicatorMapping, ClassPropertiesReachTheirEngineLines) {
  auto momentum = std::make_shared<MomentumIndicator>();
  momentum->SetUpperLineColor(kRed);
  momentum->SetPeriod(7);
  auto m = Create<proxy::KRMomentumIndicator>(*momentum);
  EXPECT_EQ(Rgba(m->CenterLineColor()), kRedRgba) << "the upper line is the centre line";
  EXPECT_EQ(m->Period(), 7);

  auto macd = std::make_shared<MACDIndicator>();
  macd->SetLowerLineColor(kRed);
  macd->SetHistogramColor(xf::Color(0, 0, 1, 1));
  macd->SetShortPeriod(3);
  macd->SetLongPeriod(9);
  macd->SetTrigger(4);
  // Histogram is number 2 for the engine, the top of the accepted range 0 to 2.
  macd->SetMacdType(MacdType::Histogram);
  auto n = Create<proxy::KRMACDIndicator>(*macd);
  EXPECT_EQ(Rgba(n->MacdLineColor()), kRedRgba) << "the lower line is the MACD line";
  EXPECT_EQ(Rgba(n->HistogramColor()), (std::array<double, 4>{0, 0, 1, 1}));
  EXPECT_EQ(n->ShortPeriod(), 3);
  EXPECT_EQ(n->LongPeriod(), 9);
  EXPECT_EQ(n->Trigger(), 4);
  EXPECT_EQ(n->MacdType(), 2);
  macd->SetMacdType(static_cast<MacdType>(5));
  EXPECT_EQ(n->MacdType(), 2) << "outside 0 to 2 changes nothing";

  auto bands = std::make_shared<BBIndicator>();
  bands->SetStandardDeviations(3);
  bands->SetUpperLineColor(kRed);
  bands->SetLowerLineColor(kRed);
  auto b = Create<proxy::KRBBIndicator>(*bands);
  EXPECT_EQ(b->StandardDeviations(), 3.0);
  EXPECT_EQ(Rgba(b->UpperLineColor()), kRedRgba);
  EXPECT_EQ(Rgba(b->LowerLineColor()), kRedRgba);

  auto stochastic = std::make_shared<StochasticIndicator>();
  stochastic->SetPeriodLineColor(kRed);
  stochastic->SetKPeriod(6);
  stochastic->SetDPeriod(2);
  auto s = Create<proxy::KRStochasticIndicator>(*stochastic);
  EXPECT_EQ(Rgba(s->PeriodLineColor()), kRedRgba);
  EXPECT_EQ(s->KPeriod(), 6);
  EXPECT_EQ(s->DPeriod(), 2);

  // The platform's default colour is the renderer's indicator colour, not the engine's own.
  auto sma = std::make_shared<SMAIndicator>();
  // Red is stored first so that setting the default colour afterwards is a real change of value
  // and not a property left untouched.
  sma->SetSignalLineColor(kRed);
  sma->SetSignalLineColor(xf::Color::Default());
  auto a = Create<proxy::KRSMAIndicator>(*sma);
  EXPECT_EQ(Rgba(a->SignalLineColor()), RgbaOf(RC::RendererColorB));
  // Later changes arrive through the dispatch.
  sma->SetSignalLineColor(kRed);
  // The engine indicator was created before this change, so the new colour has to be passed on by
  // name.
  DispatchIndicatorPropertyChange(*ctx_, *sma, "SignalLineColor");
  EXPECT_EQ(Rgba(a->SignalLineColor()), kRedRgba);
  // The mapping does not clamp: the negative period arrives at the engine as it is.
  sma->SetPeriod(-3);
  DispatchIndicatorPropertyChange(*ctx_, *sma, "Period");
  EXPECT_EQ(a->Period(), -3) << "the engine applies its own limits";
}

TEST_F(IndicatorMapping, BaseProperties) {
  auto indicator = std::make_shared<RSIIndicator>();
  indicator->SetSeriesName("");
  indicator->SetEnableAnimation(true);
  indicator->SetIsVisible(false);
  // The duration stays a double, so 0.3 compares exactly. The stroke width goes through a float,
  // and 1.1 comes out as about 1.10000002, which is why the check compares with 1.1f widened
  // again.
  indicator->SetAnimationDuration(0.3);
  indicator->SetStrokeWidth(1.1);
  auto n = Create<proxy::KRRSIIndicator>(*indicator);
  EXPECT_EQ(n->SeriesName(), "");
  EXPECT_TRUE(n->EnableAnimation());
  EXPECT_FALSE(n->Visible());
  EXPECT_EQ(n->AnimationDuration(), 0.3) << "unchanged";
  EXPECT_EQ(n->LineWidth(), static_cast<double>(1.1f)) << "through single precision";
  // NaN, infinity and values beyond the float range, which ends near 3.4e38, must be dropped. The
  // width from creation stays in place through all four.
  for (double width : {kNaN, kInf, 1e300, -1e300}) {
    indicator->SetStrokeWidth(width);
    DispatchIndicatorPropertyChange(*ctx_, *indicator, "StrokeWidth");
    EXPECT_EQ(n->LineWidth(), static_cast<double>(1.1f)) << width;
  }
  // False means that the name was not handled as a property of this kind, and it is the expected
  // answer for both names.
  EXPECT_FALSE(MapIndicatorOfKind(*ctx_, "ItemsSource", *indicator, *n)) << "a data name";
  EXPECT_FALSE(MapIndicatorOfKind(*ctx_, "Volume", *indicator, *n));
}

TEST_F(IndicatorMapping, AxesAreTheCounterpartsOrNoneAndReleasedAxesAreUnhooked) {
  auto x = std::make_shared<CategoryAxis>();
  auto y = std::make_shared<NumericalAxis>();
  auto indicator = std::make_shared<EMAIndicator>();
  indicator->SetXAxis(x);
  indicator->SetYAxis(y);
  // Hooked before any axis is replaced, so that the indicator's own changes are seen and the old
  // axis can be released.
  HookIndicator(*ctx_, *indicator);  // as the chart does for its indicators
  auto n = Create<proxy::KREMAIndicator>(*indicator);
  // An assertion, because two nulls would pass the comparison that follows.
  ASSERT_NE(n->XAxis(), nullptr);
  EXPECT_EQ(n->XAxis(), GetOrCreateNativeCounterpart(*ctx_, x.get()));
  EXPECT_EQ(n->YAxis(), GetOrCreateNativeCounterpart(*ctx_, y.get()));
  // Shows that the axis is being followed at this point; without it, the zero counts after the
  // release would prove nothing.
  EXPECT_GT(ctx_->Handlers().CountOn(*x), 0u);

  // Set to none: the engine indicator has no axis of its own, and the old axis is let go of
  // before the change.
  indicator->SetXAxis(nullptr);
  DispatchIndicatorPropertyChange(*ctx_, *indicator, "XAxis");
  EXPECT_EQ(n->XAxis(), nullptr);
  EXPECT_EQ(ctx_->Handlers().CountOn(*x), 0u);
  // The axis' label style is hooked along with the axis and has to be released with it.
  EXPECT_EQ(ctx_->Handlers().CountOn(*x->LabelStyle()), 0u);

  // An axis of no kind has no counterpart: none.
  auto bare = std::make_shared<RangeAxisBase>();
  // Replacing y also has to release it, even though the new axis gets no engine object.
  indicator->SetYAxis(bare);
  DispatchIndicatorPropertyChange(*ctx_, *indicator, "YAxis");
  EXPECT_EQ(n->YAxis(), nullptr);
  EXPECT_EQ(ctx_->Handlers().CountOn(*y), 0u);

  // A category axis stored as the y axis (through a binding) is no range axis: none, and no
  // engine axis is made for it.
  auto category = std::make_shared<CategoryAxis>();
  // SetValue takes an untyped object, so it can store an axis that is not a range axis. The
  // mapping therefore has to check the type itself.
  indicator->SetValue(TechnicalIndicator::YAxisProperty, xf::Object(category));
  DispatchIndicatorPropertyChange(*ctx_, *indicator, "YAxis");
  EXPECT_EQ(n->YAxis(), nullptr);
  // The null peer shows that the type was checked before any counterpart was created.
  EXPECT_TRUE(category->NativePeer().IsNull());

  // Releasing the indicator releases both of its axes.
  auto x2 = std::make_shared<NumericalAxis>();
  auto y2 = std::make_shared<NumericalAxis>();
  indicator->SetXAxis(x2);
  indicator->SetYAxis(y2);
  DispatchIndicatorPropertyChange(*ctx_, *indicator, "XAxis");
  DispatchIndicatorPropertyChange(*ctx_, *indicator, "YAxis");
  EXPECT_GT(ctx_->Handlers().CountOn(*x2), 0u);
  EXPECT_GT(ctx_->Handlers().CountOn(*y2), 0u);
  // One call has to clear the handlers on both axes and on the indicator itself. The counts above
  // zero just before it show that there was something to clear.
  UnhookIndicator(*ctx_, *indicator);
  EXPECT_EQ(ctx_->Handlers().CountOn(*x2), 0u);
  EXPECT_EQ(ctx_->Handlers().CountOn(*y2), 0u);
  EXPECT_EQ(ctx_->Handlers().CountOn(*indicator), 0u);
}

}  // namespace
}  // namespace Kestrune::KrChart::XForms::iOS::test
