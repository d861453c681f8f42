/*
 * Decides which kind a model series is, and with it which engine series is made and which mapper
 * its property names go through. A static table, built on first use, ties each model class to a
 * cast test, a factory and a mapper function. A lookup takes the first row whose test passes and
 * remembers the answer per dynamic class and per thread. The test also accepts subclasses, so a
 * derived class must stand before its base. Remembered answers point into the table, which
 * therefore has to stay in place once built.
 */
#include "renderer/mapping/SeriesKinds.h"

#include <array>
#include <typeindex>
#include <unordered_map>

#include "binding/generated/SeriesProxies.h"
#include "model/series/AccumulationSeries.h"
#include "model/series/MultiValueSeries.h"
#include "renderer/mapping/SeriesMapping.h"

namespace Kestrune::KrChart::XForms::iOS {

namespace {

// The cast lets subclasses through: an application's class derived from LineSeries still counts as
// a line series, which comparing type ids for equality would refuse.
template <class M>
bool Accepts(const ChartSeries& series) {
  return dynamic_cast<const M*>(&series) != nullptr;
}

// Returning the base pointer gives the factories one signature whatever N is, so their addresses
// fit the same SeriesKind field.
template <class N>
std::shared_ptr<proxy::KRSeries> Make() {
  return std::make_shared<N>();
}

// The class name text, the type id and the cast test all come from the one Model token, so they
// cannot disagree. Mapper is stored as a function address and not called, so building the table
// builds no mapper.
#define KR_SERIES_KIND(Group, Model, Native, Mapper)                                  \
  SeriesKind {                                                                        \
#Group, #Model, typeid(Model), &Accepts < Model>, &Make < proxy::Native>, &Mapper \
  }

const auto& Kinds() {
  static const std::array kinds{
      KR_SERIES_KIND(PolarRadarSeriesBase, PolarSeries, KRPolarSeries, MapPolarSeriesProperty),
      KR_SERIES_KIND(PolarRadarSeriesBase, RadarSeries, KRRadarSeries, MapRadarSeriesProperty),
      KR_SERIES_KIND(StackingSeries, StackingColumn100Series, KRStackingColumn100Series,
                     MapStackingColumn100SeriesProperty),
      KR_SERIES_KIND(StackingSeries, StackingColumnSeries, KRStackingColumnSeries,
                     MapStackingColumnSeriesProperty),
      // Mapped by its base kind's mapper directly.
      KR_SERIES_KIND(StackingSeries, StackingBar100Series, KRStackingBar100Series,
                     MapStackingBarSeriesProperty),
      KR_SERIES_KIND(StackingSeries, StackingBarSeries, KRStackingBarSeries,
                     MapStackingBarSeriesProperty),
      KR_SERIES_KIND(StackingSeries, StackingArea100Series, KRStackingArea100Series,
                     MapStackingArea100SeriesProperty),
      KR_SERIES_KIND(StackingSeries, StackingAreaSeries, KRStackingAreaSeries,
                     MapStackingAreaSeriesProperty),
      KR_SERIES_KIND(XyDataSeries, LineSeries, KRLineSeries, MapLineSeriesProperty),
      KR_SERIES_KIND(XyDataSeries, SplineSeries, KRSplineSeries, MapSplineSeriesProperty),
      KR_SERIES_KIND(XyDataSeries, StepLineSeries, KRStepLineSeries, MapStepLineSeriesProperty),
      KR_SERIES_KIND(XyDataSeries, FastLineSeries, KRFastLineSeries, MapFastLineSeriesProperty),
      KR_SERIES_KIND(XyDataSeries, AreaSeries, KRAreaSeries, MapAreaSeriesProperty),
      KR_SERIES_KIND(XyDataSeries, SplineAreaSeries, KRSplineAreaSeries,
                     MapSplineAreaSeriesProperty),
      KR_SERIES_KIND(XyDataSeries, StepAreaSeries, KRStepAreaSeries, MapStepAreaSeriesProperty),
      KR_SERIES_KIND(XyDataSeries, ColumnSeries, KRColumnSeries, MapColumnSeriesProperty),
      KR_SERIES_KIND(XyDataSeries, BarSeries, KRBarSeries, MapBarSeriesProperty),
      KR_SERIES_KIND(XyDataSeries, BubbleSeries, KRBubbleSeries, MapBubbleSeriesProperty),
      KR_SERIES_KIND(XyDataSeries, ScatterSeries, KRScatterSeries, MapScatterSeriesProperty),
      KR_SERIES_KIND(RangeSeries, RangeAreaSeries, KRRangeAreaSeries, MapRangeAreaSeriesProperty),
      KR_SERIES_KIND(RangeSeries, RangeColumnSeries, KRRangeColumnSeries,
                     MapRangeColumnSeriesProperty),
      KR_SERIES_KIND(FinancialSeriesBase, CandleSeries, KRCandleSeries, MapCandleSeriesProperty),
      KR_SERIES_KIND(FinancialSeriesBase, OHLCSeries, KROHLCSeries, MapOHLCSeriesProperty),
      KR_SERIES_KIND(AccumulationSeries, DoughnutSeries, KRDoughnutSeries,
                     MapDoughnutSeriesProperty),
      KR_SERIES_KIND(AccumulationSeries, PieSeries, KRPieSeries, MapPieSeriesProperty),
      KR_SERIES_KIND(AccumulationSeries, FunnelSeries, KRFunnelSeries, MapFunnelSeriesProperty),
      KR_SERIES_KIND(AccumulationSeries, PyramidSeries, KRPyramidSeries, MapPyramidSeriesProperty),
  };
  return kinds;
}

#undef KR_SERIES_KIND

}  // namespace

// The span views static storage, so callers may keep it and the row addresses taken from it.
std::span<const SeriesKind> SeriesKindTable() {
  return Kinds();
}

const SeriesKind* FindSeriesKind(const ChartSeries& series) {
  // The table is fixed and a row accepts a series by its class alone: each class is looked up
  // once, not with a cast per row for every series of every attach.
  thread_local std::unordered_map<std::type_index, const SeriesKind*> chosen;
  // On a reference to a polymorphic object typeid gives the dynamic class, so a subclass gets an
  // entry of its own, pointing to its base kind's row.
  const std::type_index type(typeid(series));
  if (auto it = chosen.find(type); it != chosen.end()) return it->second;
  const SeriesKind* found = nullptr;
  for (const SeriesKind& kind : Kinds()) {
    if (kind.accepts(series)) {
      found = &kind;
      break;
    }
  }
  // A miss is stored too, as null, so a class without a kind is not tested against the whole table
  // again.
  chosen.emplace(type, found);
  return found;
}

bool IsBarConnectorSeries(const ChartSeries& series) {
  return dynamic_cast<const BarSeries*>(&series) || dynamic_cast<const StackingBarSeries*>(&series);
}

}  // namespace Kestrune::KrChart::XForms::iOS
