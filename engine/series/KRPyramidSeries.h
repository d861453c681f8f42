#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/KRDrawing.h"
#include "engine/series/KRTriangularSeries.h"

namespace kr {

// How a pyramid sizes its bands: heights proportional to the values, or areas.
enum class KRPyramidMode : int {
  Linear = 0,
  Surface = 1,
};

// Stacks its data points as horizontal bands of a triangle whose apex is at the
// top of the plot, the first point topmost: one KRPyramidSegment per point. In
// the linear mode a band's height is proportional to the point's absolute
// value, in the surface mode its area; gapRatio of the height is left empty
// between the bands.
//
// Bad input: a missing value gives an empty band that takes no height (in the
// surface layout it counts as 0); a total of 0 gives every band height 0.
class KRPyramidSeries : public KRTriangularSeries {
 public:
  KRShapeDrawFunction legendGlyph() const override { return KRDrawTriangle; }
  static constexpr std::string_view kPyramidModeKey = "pyramidMode";

  std::string className() const override { return "KRPyramidSeries"; }

  KRPyramidMode pyramidMode() const { return pyramidMode_; }
  void setPyramidMode(KRPyramidMode mode);

  void createSegments() override;
  // Build the bands of the two modes.
  void calculateLinearSegmentsWithSumValuesCount(double sum, std::int64_t count);
  void calculateSurfaceSegmentsWithSumValuesCountGapHeight(double sum, std::int64_t count,
                                                           double gap);
  // The height of a band that starts p below the apex and covers the area s
  // (a triangle of height T having area T²): the larger root of
  // h² + 2ph - s = 0, NaN when there is none.
  static double getSurfaceHeightWithYValueAndSurface(double p, double s);
  // The roots of ax² + bx + c = 0 (both 0 first); false when there is none.
  static bool solveQuadraticEquationWithABValueCValueRoot1AndRoot2(double a, double b, double c,
                                                                   double& root1, double& root2);

  // "pyramidMode" and "gapRatio" lay the existing bands out again; the rest
  // goes to the base.
  void notifyObserverForKey(std::string_view key) override;

 private:
  struct Band {
    double yPosition = 0;
    double height = 0;
  };
  // Band positions of point i for the current mode and gap (0 for points
  // without a value).
  std::vector<Band> linearBands(double sum, std::int64_t count) const;
  std::vector<Band> surfaceBands(double sum, std::int64_t count, double gap) const;
  double gapHeight(std::int64_t count) const;
  // Fills a new band for point i.
  void appendBand(std::int64_t i, const Band& band, double yValue);

  KRPyramidMode pyramidMode_ = KRPyramidMode::Linear;
};

}  // namespace kr
