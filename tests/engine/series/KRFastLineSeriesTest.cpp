#include "engine/series/KRFastLineSeries.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/chart/KRLegendIcon.h"
#include "engine/core/KRDrawing.h"
#include "engine/series/KRFastLineSegment.h"
#include "platform/foundation/Array.h"
#include "tests/engine/series/ColumnChartTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using plat::cg::Point;
using test_support::kNaN;
using Ys = std::vector<std::vector<double>>;
using FastLines = testing::RectangleChart<KRFastLineSeries>;

std::vector<double> keptX(const std::vector<double>& xs, const std::vector<double>& ys, double tx,
                          double ty) {
  std::vector<Point> kept;
  KRFastLineSegment::reduce(
      xs, ys, tx, ty, [](double x, double y) { return Point(x, y); }, kept);
  std::vector<double> out;
  for (const auto& p : kept)
    out.push_back(p.x);
  return out;
}

TEST(KRFastLineSeriesTest, ReductionComparesWithTheLastKeptPoint) {
  const std::vector<double> xs = {0, 0.5, 1, 1.5, 2, 2.2};
  const std::vector<double> flat(xs.size(), 3);
  EXPECT_EQ(keptX(xs, flat, 1, 1), (std::vector<double>{0, 1, 2}));
  // One pixel up is kept even closer than a pixel along x.
  EXPECT_EQ(keptX({0, 1, 1.5}, {3, 3, 4}, 1, 1), (std::vector<double>{0, 1, 1.5}));
  // Tenths of a pixel apart: one vertex per pixel covered.
  std::vector<double> tenths, level;
  for (int i = 0; i <= 50; ++i) {
    tenths.push_back(i * 0.1);
    level.push_back(0);
  }
  EXPECT_EQ(keptX(tenths, level, 1, 1), (std::vector<double>{0, 1, 2, 3, 4, 5}));
  // A zero threshold (an axis of no size) keeps every point.
  EXPECT_EQ(keptX(xs, flat, 0, 0).size(), xs.size());
}

TEST(KRFastLineSeriesTest, OneSegmentPerRunOfPresentValues) {
  FastLines f(Ys{{1, 2, kNaN, 3, kNaN, kNaN, 4, 5}});
  f.render("fast_line_runs");
  const auto& s = *f.series[0];
  EXPECT_EQ(KRLegendIcon::drawFunctionForSeriesKind(s), &KRDrawLineIcon);
  ASSERT_EQ(s.segments().size(), 3u);
  const std::vector<std::vector<double>> runs = {{1, 2}, {4}, {7, 8}};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto run = f.segment<KRFastLineSegment>(0, i);
    EXPECT_EQ(run->index(), static_cast<std::int64_t>(i));
    EXPECT_EQ(run->xValues(), runs[i]);
    EXPECT_EQ(run->color(), s.colorForSegmentIndex(0));
  }
}

TEST(KRFastLineSeriesTest, ZoomingInKeepsMorePoints) {
  std::vector<double> wave;
  for (int i = 0; i < 5000; ++i)
    wave.push_back(std::sin(i * 0.01) * 10);
  FastLines f(Ys{wave});
  f.render();
  const auto run = f.segment<KRFastLineSegment>(0, 0);
  const std::size_t whole = run->plottingPoints().size();
  // Bounded by the pixel steps along both axes, not by the 5000 points.
  EXPECT_LT(whole, 2500u);
  EXPECT_GT(whole, 100u);
  f.x->setZoomFactor(0.1f);
  f.render("fast_line_zoomed");
  // Same segment, more detail.
  EXPECT_EQ(f.segment<KRFastLineSegment>(0, 0), run);
  EXPECT_GT(run->plottingPoints().size(), whole);
}

TEST(KRFastLineSeriesTest, HitsTooltipsAndDashes) {
  FastLines f(Ys{{1, 5, kNaN, 2}}, true);
  f.render();
  auto& s = *f.series[0];
  const Point origin = s.layerFrame().origin;
  const Point p = s.transformVisiblePointForXValueAndYValue(1, 5);
  EXPECT_EQ(s.dataPointIndexAtPoint({p.x + 14 + origin.x, p.y + origin.y}), 1);
  // On the line between the category points 0 and 1.
  const Point on = s.transformVisiblePointForXValueAndYValue(0.6, 3.4);
  EXPECT_TRUE(s.isSeriesContainsPoint({on.x + origin.x, on.y + origin.y}));
  // Beside the gap nothing is drawn, so nothing is found.
  const Point gap = s.transformVisiblePointForXValueAndYValue(2, 3);
  EXPECT_FALSE(s.isSeriesContainsPoint({gap.x + origin.x, gap.y + origin.y}));
  const auto dashes = std::make_shared<plat::ns::Array>(
      std::vector<plat::ns::Value>{plat::ns::Value::number(3), plat::ns::Value::number(3)});
  s.setDashes(dashes);
  EXPECT_EQ(f.segment<KRFastLineSegment>(0, 0)->dashes(), dashes);
}

}  // namespace
}  // namespace kr
