// Area segments on a fixed linear transform: the polygon of a plain run and of
// a stacked band, direct drawing (fill, border, one-point runs, non-finite
// geometry) and the animated fill and border paths.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/chart/KRChart.h"
#include "engine/series/KRAreaSegment.h"
#include "engine/series/KRAreaSeries.h"
#include "engine/series/KRChartSegmentAnimationLayer.h"
#include "platform/animation/ShapeLayer.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Path.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using plat::cg::Point;
using test_support::kNaN;

// Layer x = 20 + 40 x, layer y = 180 - 10 y; stacking when asked.
class LinearAreaSegmentSeries : public KRAreaSeries {
 public:
  bool stacked = false;
  bool nanTransform = false;
  Point transformVisiblePointForXValueAndYValue(double x, double y) const override {
    if (nanTransform) return {kNaN, kNaN};
    return {20 + 40 * x, 180 - 10 * y};
  }
  bool isStacked() const override { return stacked; }
};

// A band over fixed bottom values, as the stacked area kind fills them.
class BandAreaSegment : public KRAreaSegment {
 public:
  using KRAreaSegment::KRAreaSegment;
  std::vector<double> bottoms;
  double getYBottomValueAtIndex(std::size_t i) const override {
    return i < bottoms.size() ? bottoms[i] : 0;
  }
};

struct AreaSegmentFixture {
  AreaSegmentFixture() {
    series->setColor(plat::cg::Color::rgba(1, 0, 0));
    series->setLayerFrame({0, 0, 200, 200});
  }
  template <class S = KRAreaSegment>
  std::shared_ptr<S> segment(std::vector<double> xs, std::vector<double> ys) {
    auto s = std::make_shared<S>(std::move(xs), std::move(ys));
    s->setSeries(series);
    s->setColor(plat::cg::Color::rgba(1, 0, 0));
    s->setAlpha(1);
    return s;
  }
  std::shared_ptr<plat::cg::BitmapContext> draw(KRAreaSegment& s) {
    auto bitmap = std::make_shared<plat::cg::BitmapContext>(plat::cg::Size(200, 200));
    bitmap->context().setFillColor(plat::cg::Color::whiteColor());
    bitmap->context().fillRect({0, 0, 200, 200});
    s.drawSegmentInContext(bitmap->context());
    return bitmap;
  }
  std::shared_ptr<LinearAreaSegmentSeries> series = std::make_shared<LinearAreaSegmentSeries>();
};

bool areaSegmentIsRed(std::uint32_t argb) {
  const auto r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
  return r > 200 && g < 80 && b < 80;
}
bool areaSegmentIsBlue(std::uint32_t argb) {
  const auto r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
  return b > 200 && r < 80 && g < 80;
}
constexpr std::uint32_t kAreaSegmentWhite = 0xffffffffu;

TEST(KRAreaSegmentTest, PlainRunPolygonRunsFromTheBaselineAlongThePointsAndBack) {
  AreaSegmentFixture f;
  auto s = f.segment({0, 1, 2}, {4, 6, 5});
  s->computeVisiblePoints();
  const std::vector<Point> expected = {{20, 180}, {20, 140}, {60, 120}, {100, 130}, {100, 180}};
  EXPECT_EQ(s->visiblePoints(), expected);

  // Rebuilt at every draw: a new transform moves the polygon without a rebuild.
  f.draw(*s);
  EXPECT_EQ(s->visiblePoints(), expected);
  EXPECT_EQ(s->getYBottomValueAtIndex(1), 0);
}

TEST(KRAreaSegmentTest, StackedBandPolygonReturnsAlongItsBottom) {
  AreaSegmentFixture f;
  f.series->stacked = true;
  auto s = f.segment<BandAreaSegment>({0, 1, 2}, {2, 3, 1});
  s->bottoms = {1, 1, 2};
  s->computeVisiblePoints();
  // (0, 1), (0, 3), (1, 4), (2, 3), (2, 2), (1, 1), (0, 1) in data units.
  const std::vector<Point> expected = {{20, 170},  {20, 150}, {60, 140}, {100, 150},
                                       {100, 160}, {60, 170}, {20, 170}};
  EXPECT_EQ(s->visiblePoints(), expected);

  // The band is filled between its edges, and nothing below it.
  auto bitmap = f.draw(*s);
  EXPECT_TRUE(areaSegmentIsRed(bitmap->pixelAtPoint({60, 155})));
  EXPECT_EQ(bitmap->pixelAtPoint({60, 176}), kAreaSegmentWhite);
}

TEST(KRAreaSegmentTest, DrawsFillAndTopBorderOnly) {
  AreaSegmentFixture f;
  f.series->setBorderColor(plat::cg::Color::rgba(0, 0, 1));
  f.series->setBorderWidth(4);
  auto s = f.segment({0, 1, 2}, {4, 6, 5});
  auto bitmap = f.draw(*s);
  EXPECT_TRUE(areaSegmentIsRed(bitmap->pixelAtPoint({60, 160})));     // inside the fill
  EXPECT_TRUE(areaSegmentIsBlue(bitmap->pixelAtPoint({60, 120.5})));  // top edge
  EXPECT_EQ(bitmap->pixelAtPoint({60, 190}), kAreaSegmentWhite);      // below the baseline
  EXPECT_EQ(bitmap->pixelAtPoint({10, 160}), kAreaSegmentWhite);      // left of the run
  // The baseline and the vertical ends carry no border.
  EXPECT_FALSE(areaSegmentIsBlue(bitmap->pixelAtPoint({60, 179})));
  EXPECT_FALSE(areaSegmentIsBlue(bitmap->pixelAtPoint({20.5, 165})));

  // Width 0: no border at all; the default clear colour strokes invisibly.
  f.series->setBorderWidth(0);
  bitmap = f.draw(*s);
  EXPECT_TRUE(areaSegmentIsRed(bitmap->pixelAtPoint({60, 121.5})));
  f.series->setBorderWidth(4);
  f.series->setBorderColor(plat::cg::Color::clearColor());
  bitmap = f.draw(*s);
  EXPECT_FALSE(areaSegmentIsBlue(bitmap->pixelAtPoint({60, 120.5})));
}

TEST(KRAreaSegmentTest, DegenerateRunsDrawNothing) {
  AreaSegmentFixture f;
  // One point: kept, computed, never filled.
  auto one = f.segment({1}, {6});
  auto bitmap = f.draw(*one);
  EXPECT_EQ(one->visiblePoints().size(), 3u);
  EXPECT_EQ(bitmap->pixelAtPoint({60, 160}), kAreaSegmentWhite);
  // No points, no series, a non-finite transform: nothing, no crash.
  auto none = f.segment({}, {});
  f.draw(*none);
  EXPECT_TRUE(none->visiblePoints().empty());
  auto orphan =
      std::make_shared<KRAreaSegment>(std::vector<double>{0, 1}, std::vector<double>{1, 2});
  f.draw(*orphan);
  EXPECT_TRUE(orphan->visiblePoints().empty());
  f.series->nanTransform = true;
  auto bad = f.segment({0, 1}, {1, 2});
  bitmap = f.draw(*bad);
  EXPECT_EQ(bitmap->pixelAtPoint({40, 170}), kAreaSegmentWhite);
  EXPECT_FALSE(bad->pathForSegment());
}

TEST(KRAreaSegmentTest, AnimatedPathIsTheFillWithABorderLayerOnTop) {
  AreaSegmentFixture f;
  f.series->setBorderColor(plat::cg::Color::rgba(0, 0, 1));
  f.series->setBorderWidth(4);
  auto s = f.segment({0, 1, 2}, {4, 6, 5});
  s->computeVisiblePoints();
  // Off while the segment does not animate through its layer.
  EXPECT_FALSE(s->pathForSegment());

  s->setEnableAnimation(true);
  auto layer = s->animationLayer();
  layer->setBounds({0, 0, 200, 200});
  auto path = s->pathForSegment();
  ASSERT_TRUE(path);
  EXPECT_TRUE(path->containsPoint({60, 160}));
  EXPECT_FALSE(path->containsPoint({60, 190}));
  ASSERT_EQ(layer->sublayers().size(), 1u);
  auto border = std::dynamic_pointer_cast<plat::ca::ShapeLayer>(layer->sublayers()[0]);
  ASSERT_TRUE(border);
  EXPECT_EQ(border->lineWidth(), 4);
  ASSERT_TRUE(border->path());
  EXPECT_EQ(border->path()->boundingBox(), plat::cg::Rect(20, 120, 80, 20));
  // Asking again replaces the border layer rather than piling one on another.
  s->pathForSegment();
  EXPECT_EQ(layer->sublayers().size(), 1u);

  // A stacked band's border lies half its width inside the band.
  f.series->stacked = true;
  s->computeVisiblePoints();
  s->pathForSegment();
  border = std::dynamic_pointer_cast<plat::ca::ShapeLayer>(layer->sublayers()[0]);
  EXPECT_EQ(border->path()->boundingBox(), plat::cg::Rect(20, 122, 80, 20));
}

}  // namespace
}  // namespace kr
