#pragma once

#include <cstdint>

namespace kr {

// What kind of chart the first series makes: the chart's `areaType`.
enum class KRChartAreaType : std::int64_t {
  // Series on x and y axes; also the kind of a chart without series.
  Cartesian = 0,
  // Polar and radar series.
  Polar = 1,
  // Pie, doughnut, pyramid and funnel series: no axes.
  Accumulation = 2,
};

}  // namespace kr
