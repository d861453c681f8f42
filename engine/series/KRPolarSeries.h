#pragma once

#include <string>

#include "engine/series/KRPolarRadarSeriesBase.h"

namespace kr {

// A polar series: the chart draws circles behind it.
class KRPolarSeries : public KRPolarRadarSeriesBase {
 public:
  ~KRPolarSeries() override;

  std::string className() const override { return "KRPolarSeries"; }
  KRPolarShape polarShape() const override { return KRPolarShape::Circle; }
};

}  // namespace kr
