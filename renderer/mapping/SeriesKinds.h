#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <typeindex>

#include "renderer/mapping/MapperChain.h"

namespace Kestrune::KrChart::iOS {
class KRSeries;
}

namespace Kestrune::KrChart::XForms::iOS {

using SeriesMapper = MapperChain<ChartSeries>;

// One kind of series: the model class (a subclass counts as its kind), the engine series made
// for it with its plain initialiser, and the class mapper its names go through.
struct SeriesKind {
  std::string_view group;       // the model base class whose group the row belongs to
  std::string_view modelClass;  // as registered with the type registry
  std::type_index type;
  bool (*accepts)(const ChartSeries& series);
  std::shared_ptr<proxy::KRSeries> (*make)();
  const SeriesMapper& (*mapper)();
};

// The kinds in the order they are tested: the polar group, then the stacking group (its base
// derives from the x-y base) with each 100 % kind before its base kind, the plain x-y kinds,
// the range and financial kinds (candle before OHLC) and the accumulation kinds (doughnut
// before pie). The first row that accepts a series is its kind; bare bases (XyDataSeries,
// StackingSeries, ...) match none and get no engine series.
std::span<const SeriesKind> SeriesKindTable();
const SeriesKind* FindSeriesKind(const ChartSeries& series);

// Whether the series' data-marker connector lines leave the point sideways (a bar series).
bool IsBarConnectorSeries(const ChartSeries& series);

}  // namespace Kestrune::KrChart::XForms::iOS
