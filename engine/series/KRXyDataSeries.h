#pragma once

#include <string>

#include "engine/series/KRCartesianSeries.h"

namespace kr {

// The base of the single-y cartesian kinds (line, area, column, bar, scatter,
// bubble): a cartesian series with nothing of its own.
class KRXyDataSeries : public KRCartesianSeries {
 public:
  std::string className() const override { return "KRXyDataSeries"; }
};

}  // namespace kr
