#pragma once

#include <memory>
#include <string>

#include "engine/core/KRDrawing.h"
#include "engine/series/KRPieSeries.h"

namespace kr {

// A pie with a hole: every slice is a KRDoughnutSegment, a ring slice between
// the outer radius and doughnutCoefficient times it. Angles, explode and
// labels are the pie's; the ring's slices sweep open from the series' start
// angle while an "animationRatio" animation keeps their layers attached.
class KRDoughnutSeries : public KRPieSeries {
 public:
  KRShapeDrawFunction legendGlyph() const override { return KRDrawDoughnutIcon; }
  // The key is the series base's kDoughnutCoefficientKey.

  // doughnutCoefficient 0.4.
  KRDoughnutSeries() = default;

  std::string className() const override { return "KRDoughnutSeries"; }

  // The inner radius as a share of the outer one. Drawing clamps it into 0..1;
  // the hit test uses it as set. A non-finite value is refused.
  float doughnutCoefficient() const { return doughnutCoefficient_; }
  void setDoughnutCoefficient(float coefficient);

  std::shared_ptr<KRChartSegment> createSegmentInstance() override;
  // "animationRatio" from 0 to 1 over the segment's duration, ease-out.
  std::shared_ptr<plat::ca::Animation> animationForSegment(KRChartSegment& segment) override;
  // The slices' one layer only sweeps them out: linear over the series' duration, no scale.
  std::shared_ptr<plat::ca::Animation> animationForSegmentsLayer(plat::ca::Layer& layer) override;
  // Outer radius min(W, H) / 2 x the clamped circular coefficient, inner
  // radius that times the clamped doughnut coefficient, centre the series'.
  void calculateRadiusInnerRadiusAndCenterPointWithExplode(float& radius, float& innerRadius,
                                                           plat::cg::Point& centre,
                                                           bool explode) const override;
  bool hasRing() const override { return true; }

 private:
  float doughnutCoefficient_ = 0.4f;
};

}  // namespace kr
