/*
 * Maps technical indicators to their engine objects through static tables that pair a model
 * property with a small setter function. RegisterRows enters the kinds and property names in the
 * core's tables; a name dispatched from there reaches MapIndicatorOfKind, which picks the kind
 * from the model's class, tries that class's rows and then the base rows. The rest deals with
 * axes: when an indicator gives one up, its handlers are removed unless the chart, a series or an
 * indicator slot still holds that same axis object.
 */
#include "renderer/mapping/IndicatorMapping.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "binding/UIColor.h"
#include "binding/generated/AxesProxies.h"
#include "binding/generated/IndicatorsProxies.h"
#include "model/control/KrChart.h"
#include "model/series/CartesianSeries.h"
#include "model/series/TechnicalIndicator.h"
#include "renderer/core/ChartContext.h"
#include "renderer/core/Conversions.h"
#include "renderer/core/NullHandleProxies.h"
#include "renderer/core/RendererConstants.h"
#include "renderer/mapping/Mapping.h"
#include "renderer/mapping/NativeCounterparts.h"

namespace Kestrune::KrChart::XForms::iOS {

namespace indicator_mapping {

using Ctx = ChartContext;
using Native = proxy::KRTechnicalIndicator;

// A colour left at the platform's default is drawn in the renderer's indicator colour, not in
// the engine's own default.
std::shared_ptr<proxy::UIColor> IndicatorLineColor(const xf::Color& color) {
  // The test is for the platform's default colour alone; another colour, a transparent one
  // included, goes through as it is.
  return ToUIColor(color.IsDefault() ? RendererConstants::RendererColorB : color);
}

// What a binding stored under an axis property, whatever the property's declared type (reading
// a category axis back as a range axis would fail).
ChartAxis* StoredAxis(const xf::BindableObject& owner, const xf::BindableProperty& property) {
  // The pointer is borrowed from the model and is good only while something there still holds the
  // axis. An empty property or a value that is no axis gives null.
  return dynamic_cast<ChartAxis*>(owner.GetValue(property).Get());
}

// The indicator's y axis as the model types it: a range axis. Anything else counts as none.
RangeAxisBase* YAxisOf(const TechnicalIndicator& indicator) {
  return dynamic_cast<RangeAxisBase*>(StoredAxis(indicator, TechnicalIndicator::YAxisProperty));
}

// --- Rows ---------------------------------------------------------------------------------

template <class M, class N>
struct IndicatorRow {
  // Borrowed, so the property object must outlive the table; the tables here point at the model
  // classes' static properties.
  const xf::BindableProperty* property;
  // A plain function pointer: row lambdas cannot capture, and what they need comes in through the
  // arguments.
  void (*map)(Ctx&, M&, N&);
};

// Runs the first row whose property has the given name. True means that a row was found, not that
// the engine was changed: a row may still ignore an unsuitable value, as the MACD type row does.
template <class M, class N, size_t K>
bool MapIndicatorRows(const std::array<IndicatorRow<M, N>, K>& rows, Ctx& ctx,
                      std::string_view name, M& model, N& native) {
  for (const auto& row : rows)
    if (row.property->PropertyName() == name) {
      row.map(ctx, model, native);
      return true;
    }
  return false;
}

using BaseRow = IndicatorRow<TechnicalIndicator, Native>;
// Rows shared by the indicator classes. Like the class tables below, the array is built on the
// first call and then reused, so references and pointers into it stay good.
const auto& BaseRows() {
  static const std::array rows{
      BaseRow{&TechnicalIndicator::SeriesNameProperty,
              [](Ctx&, TechnicalIndicator& m, Native& n) { n.SetSeriesName(m.SeriesName()); }},
      BaseRow{&TechnicalIndicator::EnableAnimationProperty,
              [](Ctx&, TechnicalIndicator& m, Native& n) {
                n.SetEnableAnimation(m.EnableAnimation());
              }},
      BaseRow{&TechnicalIndicator::IsVisibleProperty,
              [](Ctx&, TechnicalIndicator& m, Native& n) { n.SetVisible(m.IsVisible()); }},
      // No axis, or one of no kind: an axis reference that holds nothing, so the indicator
      // falls back to its series' or the chart's axis.
      BaseRow{&TechnicalIndicator::XAxisProperty,
              [](Ctx& c, TechnicalIndicator& m, Native& n) {
                auto axis = GetOrCreateNativeCounterpart(
                    c, StoredAxis(m, TechnicalIndicator::XAxisProperty));
                n.SetXAxis(axis ? axis : std::make_shared<CustomAxis>());
              }},
      BaseRow{&TechnicalIndicator::YAxisProperty,
              [](Ctx& c, TechnicalIndicator& m, Native& n) {
                // Two filters apply: YAxisOf drops a model axis that is not a range axis, and the
                // cast drops an engine axis that is not one. A category axis stored as the y axis
                // therefore ends up as the empty reference, while the x row takes whatever kind of
                // axis is stored.
                auto axis = std::dynamic_pointer_cast<proxy::KRRangeAxisBase>(
                    GetOrCreateNativeCounterpart(c, YAxisOf(m)));
                n.SetYAxis(axis ? axis : std::make_shared<CustomRangeAxisBase>());
              }},
      BaseRow{&TechnicalIndicator::AnimationDurationProperty,
              [](Ctx&, TechnicalIndicator& m, Native& n) {
                n.SetAnimationDuration(m.AnimationDuration());
              }},
      // Through single precision, as a series' stroke width: beyond its range the width is
      // infinite, which the engine refuses.
      IndicatorRow<TechnicalIndicator, Native>{
          &TechnicalIndicator::StrokeWidthProperty,
          [](Ctx&, TechnicalIndicator& m, Native& n) {
            // The range is tested before the cast because converting a double beyond float's range
            // is undefined in C++. A width of 2.5 stays 2.5, 0.1 becomes about 0.1000000015, and
            // 1e39, above float's maximum of about 3.4e38, becomes infinity. NaN fails both
            // comparisons and stays NaN.
            const double width = m.StrokeWidth();
            constexpr double max = std::numeric_limits<float>::max();
            n.SetLineWidth(width > max    ? std::numeric_limits<double>::infinity()
                           : width < -max ? -std::numeric_limits<double>::infinity()
                                          : static_cast<double>(static_cast<float>(width)));
          }},
  };
  return rows;
}

// Builds a row from naming rules: the engine class is the model class with KR in front, and Prop
// names both the getter and, with Property added, the property. The setter is given separately
// because it can differ: KR_COLOR_ROW(MACDIndicator, LowerLineColor, SetMacdLineColor) reads
// LowerLineColor() and calls SetMacdLineColor().
#define KR_COLOR_ROW(Model, Prop, Setter)                                                   \
  IndicatorRow<Model, proxy::KR##Model> {                                                   \
    &Model::Prop##Property,                                                                 \
        [](Ctx&, Model& m, proxy::KR##Model& n) { n.Setter(IndicatorLineColor(m.Prop())); } \
  }
// Same naming rules as KR_COLOR_ROW. The number is converted to 32 bits and passed on without a
// range check.
#define KR_INT_ROW(Model, Prop, Setter)                                                            \
  IndicatorRow<Model, proxy::KR##Model> {                                                          \
    &Model::Prop##Property,                                                                        \
        [](Ctx&, Model& m, proxy::KR##Model& n) { n.Setter(static_cast<std::int32_t>(m.Prop())); } \
  }

// The name matters: KR_INDICATOR_KIND(AD) forms it by adding Rows to the short kind name, and the
// tables below follow the same pattern.
const auto& ADRows() {
  static const std::array rows{KR_COLOR_ROW(ADIndicator, SignalLineColor, SetSignalLineColor)};
  return rows;
}

const auto& ATRRows() {
  static const std::array rows{KR_COLOR_ROW(ATRIndicator, SignalLineColor, SetSignalLineColor),
                               KR_INT_ROW(ATRIndicator, Period, SetPeriod)};
  return rows;
}

const auto& BBRows() {
  static const std::array rows{
      KR_COLOR_ROW(BBIndicator, SignalLineColor, SetSignalLineColor),
      KR_COLOR_ROW(BBIndicator, UpperLineColor, SetUpperLineColor),
      KR_COLOR_ROW(BBIndicator, LowerLineColor, SetLowerLineColor),
      KR_INT_ROW(BBIndicator, Period, SetPeriod),
      IndicatorRow<BBIndicator, proxy::KRBBIndicator>{
          &BBIndicator::StandardDeviationsProperty,
          [](Ctx&, BBIndicator& m, proxy::KRBBIndicator& n) {
            n.SetStandardDeviations(static_cast<double>(m.StandardDeviations()));
          }},
  };
  return rows;
}

const auto& EMARows() {
  static const std::array rows{KR_COLOR_ROW(EMAIndicator, SignalLineColor, SetSignalLineColor),
                               KR_INT_ROW(EMAIndicator, Period, SetPeriod)};
  return rows;
}

const auto& MACDRows() {
  // There is no Period row here, so that name finds nothing for a MACD indicator; the two periods
  // and the trigger have names of their own.
  static const std::array rows{
      KR_INT_ROW(MACDIndicator, LongPeriod, SetLongPeriod),
      KR_INT_ROW(MACDIndicator, ShortPeriod, SetShortPeriod),
      KR_INT_ROW(MACDIndicator, Trigger, SetTrigger),
      KR_COLOR_ROW(MACDIndicator, SignalLineColor, SetSignalLineColor),
      KR_COLOR_ROW(MACDIndicator, HistogramColor, SetHistogramColor),
      // The model's lower line is the MACD line.
      KR_COLOR_ROW(MACDIndicator, LowerLineColor, SetMacdLineColor),
      IndicatorRow<MACDIndicator, proxy::KRMACDIndicator>{
          &MACDIndicator::MacdTypeProperty,
          [](Ctx&, MACDIndicator& m, proxy::KRMACDIndicator& n) {
            // Values outside 0 to 2 leave the engine's type as it was, though the name still
            // counts as handled.
            const int type = static_cast<int>(m.MacdType());
            if (type >= 0 && type <= 2) n.SetMacdType(type);
          }},
  };
  return rows;
}

const auto& MomentumRows() {
  static const std::array rows{
      KR_COLOR_ROW(MomentumIndicator, SignalLineColor, SetSignalLineColor),
      // The model's upper line is the centre line at 100.
      KR_COLOR_ROW(MomentumIndicator, UpperLineColor, SetCenterLineColor),
      KR_INT_ROW(MomentumIndicator, Period, SetPeriod),
  };
  return rows;
}

const auto& RSIRows() {
  static const std::array rows{
      KR_COLOR_ROW(RSIIndicator, SignalLineColor, SetSignalLineColor),
      KR_COLOR_ROW(RSIIndicator, UpperLineColor, SetUpperLineColor),
      KR_COLOR_ROW(RSIIndicator, LowerLineColor, SetLowerLineColor),
      KR_INT_ROW(RSIIndicator, Period, SetPeriod),
  };
  return rows;
}

const auto& SMARows() {
  static const std::array rows{KR_COLOR_ROW(SMAIndicator, SignalLineColor, SetSignalLineColor),
                               KR_INT_ROW(SMAIndicator, Period, SetPeriod)};
  return rows;
}

const auto& StochasticRows() {
  static const std::array rows{
      KR_COLOR_ROW(StochasticIndicator, SignalLineColor, SetSignalLineColor),
      KR_COLOR_ROW(StochasticIndicator, UpperLineColor, SetUpperLineColor),
      KR_COLOR_ROW(StochasticIndicator, LowerLineColor, SetLowerLineColor),
      KR_COLOR_ROW(StochasticIndicator, PeriodLineColor, SetPeriodLineColor),
      KR_INT_ROW(StochasticIndicator, Period, SetPeriod),
      KR_INT_ROW(StochasticIndicator, KPeriod, SetKPeriod),
      KR_INT_ROW(StochasticIndicator, DPeriod, SetDPeriod),
  };
  return rows;
}

const auto& TMARows() {
  static const std::array rows{KR_COLOR_ROW(TMAIndicator, SignalLineColor, SetSignalLineColor),
                               KR_INT_ROW(TMAIndicator, Period, SetPeriod)};
  return rows;
}

#undef KR_COLOR_ROW
#undef KR_INT_ROW

// A class mapper: its own rows, then the base's.
template <class M, class N, class RowsFn>
bool MapWith(RowsFn rows, Ctx& ctx, std::string_view name, TechnicalIndicator& indicator,
             Native& native) {
  // Both objects must be of the expected classes. On a mismatch nothing is mapped, not even a base
  // property.
  auto* m = dynamic_cast<M*>(&indicator);
  auto* n = dynamic_cast<N*>(&native);
  if (!m || !n) return false;
  // The base rows are searched only when the class has no row for the name, so a class row would
  // win over a base row of the same name.
  return MapIndicatorRows(rows(), ctx, name, *m, *n) ||
         MapIndicatorBaseProperty(ctx, name, indicator, native);
}

// Ties together what belongs to one kind: its name, a class test, makers for the model and engine
// objects, and the mapping function. For AD that is "ADIndicator", ADIndicator,
// proxy::KRADIndicator and ADRows, so these names must exist before the macro is used.
#define KR_INDICATOR_KIND(Short)                                                             \
  IndicatorKind {                                                                            \
#Short "Indicator",                                                                        \
        [](const TechnicalIndicator& i) {                                                      \
          return dynamic_cast<const Short##Indicator*>(&i) != nullptr;                         \
        },                                                                                     \
        []() -> std::shared_ptr<TechnicalIndicator> {                                          \
          return std::make_shared<Short##Indicator>();                                         \
        },                                                                                     \
        []() -> std::shared_ptr<Native> { return std::make_shared<proxy::KR##Short##Indicator>(); }, \
        [](Ctx& ctx, std::string_view name, TechnicalIndicator& i, Native& n) {                \
          return MapWith<Short##Indicator, proxy::KR##Short##Indicator>(&Short##Rows, ctx, name, \
                                                                         i, n);                \
        } \
  }

// FindIndicatorKind takes the first entry that accepts the model, and the class test accepts
// subclasses too. A kind derived from another kind would have to stand before it, or the parent's
// entry would claim it.
const auto& IndicatorKindList() {
  static const std::array kinds{
      KR_INDICATOR_KIND(AD),  KR_INDICATOR_KIND(ATR),  KR_INDICATOR_KIND(BB),
      KR_INDICATOR_KIND(EMA), KR_INDICATOR_KIND(MACD), KR_INDICATOR_KIND(Momentum),
      KR_INDICATOR_KIND(RSI), KR_INDICATOR_KIND(SMA),  KR_INDICATOR_KIND(Stochastic),
      KR_INDICATOR_KIND(TMA),
  };
  return kinds;
}

#undef KR_INDICATOR_KIND

// --- Axes an indicator lets go of -------------------------------------------------------------

// Whether the chart, a series, another indicator or the indicator's other slot still uses the
// axis: one engine axis serves them all, so its handlers stay while one of them holds it.
struct Slots {
  // Slots the indicator is giving up. They still hold the axis while the check runs, so they must
  // be left out or the axis would seem in use.
  bool x, y;
};
bool AxisUsedElsewhere(Ctx& ctx, const ChartAxis* axis, const TechnicalIndicator& indicator,
                       Slots released) {
  auto chart = ctx.Chart();
  // Without a chart there are no other users to find, so the axis counts as unused.
  if (!axis || !chart) return false;
  // Uses are found by comparing object addresses, so two separate axes with equal settings do not
  // count as one.
  if (StoredAxis(*chart, KrChart::PrimaryAxisProperty) == axis ||
      StoredAxis(*chart, KrChart::SecondaryAxisProperty) == axis)
    return true;
  if (auto series = chart->Series())
    for (const auto& s : series->Items()) {
      auto* cartesian = dynamic_cast<const CartesianSeries*>(s.get());
      if (cartesian && (StoredAxis(*cartesian, CartesianSeries::XAxisProperty) == axis ||
                        StoredAxis(*cartesian, CartesianSeries::YAxisProperty) == axis))
        return true;
    }
  if (auto indicators = chart->TechnicalIndicators())
    for (const auto& other : indicators->Items()) {
      if (!other) continue;
      // Released slots are skipped for this indicator alone. Suppose axis A is both its x and y
      // axis and x is changing: x is passed over, y still matches A, and the handlers stay. With
      // both slots released, only a different holder can keep them.
      const bool self = other.get() == &indicator;
      if ((!(self && released.x) &&
           StoredAxis(*other, TechnicalIndicator::XAxisProperty) == axis) ||
          (!(self && released.y) && StoredAxis(*other, TechnicalIndicator::YAxisProperty) == axis))
        return true;
    }
  return false;
}

void ReleaseAxis(Ctx& ctx, ChartAxis* axis, const TechnicalIndicator& indicator, Slots released) {
  if (axis && !AxisUsedElsewhere(ctx, axis, indicator, released)) UnhookAxis(ctx, axis);
}

// The core creates and dispatches through its tables; the kind and every name of these mappers
// lead here.
void RegisterRows() {
  // One entry on the base class serves the kinds in the table, since the concrete class is looked
  // up when the object is made. An indicator of no known kind gets null.
  IndicatorKinds().Add<TechnicalIndicator>(
      [](Ctx&, TechnicalIndicator& indicator) -> std::shared_ptr<proxy::NSObject> {
        const IndicatorKind* kind = FindIndicatorKind(indicator);
        return kind ? kind->make() : nullptr;
      });
  // Names are collected once: Period, for example, occurs in several tables, but a single row is
  // enough because the class is resolved at mapping time.
  std::vector<std::string_view> names;
  auto collect = [&](const auto& rows) {
    for (const auto& row : rows) {
      // The registered rows keep this view, so the property's name must outlive them.
      std::string_view name = row.property->PropertyName();
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
  };
  // A new kind needs its table here as well as an entry in IndicatorKindList(); a name missing
  // from this list gets no row in IndicatorRows().
  collect(BaseRows());
  collect(ADRows());
  collect(ATRRows());
  collect(BBRows());
  collect(EMARows());
  collect(MACDRows());
  collect(MomentumRows());
  collect(RSIRows());
  collect(SMARows());
  collect(StochasticRows());
  collect(TMARows());
  for (std::string_view name : names)
    IndicatorRows().Add<TechnicalIndicator, Native>(
        name, [name](Ctx& ctx, TechnicalIndicator& indicator, Native& native) {
          // The result is dropped on purpose of the shared rows: a name the indicator's class does
          // not have, such as KPeriod on an RSI indicator, changes nothing.
          MapIndicatorOfKind(ctx, name, indicator, native);
        });
  // The chart mapping subscribes an indicator's property-changing handler and lets go of it.
  Hooks().indicatorPropertyChanging = &OnIndicatorPropertyChanging;
  Hooks().releaseIndicatorAxes = &ReleaseIndicatorAxes;
}

}  // namespace indicator_mapping

using indicator_mapping::Ctx;
using indicator_mapping::Native;

void RegisterIndicatorRows() {
  indicator_mapping::RegisterRows();
}

// The span views a static array, so it stays good after the call.
std::span<const IndicatorKind> IndicatorKindTable() {
  return indicator_mapping::IndicatorKindList();
}

// Returns a pointer into the static table, which the caller must not free, or null when no entry
// accepts the indicator.
const IndicatorKind* FindIndicatorKind(const TechnicalIndicator& indicator) {
  for (const IndicatorKind& kind : indicator_mapping::IndicatorKindList())
    if (kind.accepts(indicator)) return &kind;
  return nullptr;
}

bool MapIndicatorBaseProperty(Ctx& ctx, std::string_view name, TechnicalIndicator& indicator,
                              Native& native) {
  return indicator_mapping::MapIndicatorRows(indicator_mapping::BaseRows(), ctx, name, indicator,
                                             native);
}

// The kind is chosen from the model alone; an engine object of another class makes the kind's map
// return false.
bool MapIndicatorOfKind(Ctx& ctx, std::string_view name, TechnicalIndicator& indicator,
                        Native& native) {
  const IndicatorKind* kind = FindIndicatorKind(indicator);
  return kind && kind->map(ctx, name, indicator, native);
}

void OnIndicatorPropertyChanging(Ctx& ctx, xf::RefObject& sender,
                                 const xf::PropertyChangingEventArgs& e) {
  auto* indicator = dynamic_cast<TechnicalIndicator*>(&sender);
  if (!indicator) return;
  const std::string& name = e.PropertyName();
  // The slot still holds the outgoing axis here. It is read through StoredAxis, so an axis that
  // YAxisOf would count as none is released as well. The flags name the one slot being changed;
  // the other still counts as a use.
  if (name == TechnicalIndicator::XAxisProperty.PropertyName())
    indicator_mapping::ReleaseAxis(
        ctx, indicator_mapping::StoredAxis(*indicator, TechnicalIndicator::XAxisProperty),
        *indicator, {true, false});
  else if (name == TechnicalIndicator::YAxisProperty.PropertyName())
    indicator_mapping::ReleaseAxis(
        ctx, indicator_mapping::StoredAxis(*indicator, TechnicalIndicator::YAxisProperty),
        *indicator, {false, true});
}

void ReleaseIndicatorAxes(Ctx& ctx, TechnicalIndicator& indicator) {
  auto* x = indicator_mapping::StoredAxis(indicator, TechnicalIndicator::XAxisProperty);
  auto* y = indicator_mapping::StoredAxis(indicator, TechnicalIndicator::YAxisProperty);
  // Both slots are marked released in both calls, otherwise an axis shared by x and y would be
  // kept by the indicator that is letting it go.
  indicator_mapping::ReleaseAxis(ctx, x, indicator, {true, true});
  // A shared axis was dealt with by the call above and is not released twice.
  if (y != x) indicator_mapping::ReleaseAxis(ctx, y, indicator, {true, true});
}

}  // namespace Kestrune::KrChart::XForms::iOS
