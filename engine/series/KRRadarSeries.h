#pragma once

#include <string>

#include "engine/series/KRPolarRadarSeriesBase.h"

namespace kr {

// A radar series: the chart draws polygons behind it.
class KRRadarSeries : public KRPolarRadarSeriesBase {
 public:
  ~KRRadarSeries() override;

  std::string className() const override { return "KRRadarSeries"; }
  KRPolarShape polarShape() const override { return KRPolarShape::Polygon; }
};

}  // namespace kr
