#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/axes/KRAxis.h"
#include "engine/axes/KRNumericalAxis.h"
#include "platform/graphics/Geometry.h"

namespace kr::testing {

// A horizontal and a vertical axis with fixed visible ranges placed as a
// chart's layout would: the horizontal one 100 points long, the vertical one
// 80 points, each the other's associated axis.
struct StripLineAxes {
  explicit StripLineAxes(KRDoubleRange xRange = {0, 10}, KRDoubleRange yRange = {0, 10},
                         std::shared_ptr<KRAxis> xAxis = nullptr) {
    x = xAxis ? std::move(xAxis) : KRNumericalAxis::make();
    y = KRNumericalAxis::make();
    x->setOrientation(KRAxisOrientation::Horizontal);
    y->setOrientation(KRAxisOrientation::Vertical);
    x->setActualRange(xRange);
    x->setVisibleRange(xRange);
    y->setActualRange(yRange);
    y->setVisibleRange(yRange);
    x->setArrangeRect(plat::cg::Rect(0, 80, 100, 20));
    y->setArrangeRect(plat::cg::Rect(0, 0, 30, 80));
    x->setAssociatedAxis(y);
    y->setAssociatedAxis(x);
  }

  std::shared_ptr<KRAxis> x;
  std::shared_ptr<KRAxis> y;
};

// Rectangles equal to within rounding of the mapping.
inline ::testing::AssertionResult rectNear(const plat::cg::Rect& a, const plat::cg::Rect& b) {
  const double d[] = {a.origin.x - b.origin.x, a.origin.y - b.origin.y, a.size.width - b.size.width,
                      a.size.height - b.size.height};
  for (const double v : d) {
    if (!(std::fabs(v) < 1e-6)) {
      return ::testing::AssertionFailure()
             << "(" << a.origin.x << ", " << a.origin.y << ", " << a.size.width << " x "
             << a.size.height << ") is not (" << b.origin.x << ", " << b.origin.y << ", "
             << b.size.width << " x " << b.size.height << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

// The band extents along the axis: (start, end) of each rectangle.
inline std::vector<std::pair<double, double>> bandSpans(const std::vector<plat::cg::Rect>& rects,
                                                        bool vertical) {
  std::vector<std::pair<double, double>> spans;
  for (const auto& r : rects) {
    if (vertical) {
      spans.emplace_back(r.origin.y, r.origin.y + r.size.height);
    } else {
      spans.emplace_back(r.origin.x, r.origin.x + r.size.width);
    }
  }
  return spans;
}

}  // namespace kr::testing
