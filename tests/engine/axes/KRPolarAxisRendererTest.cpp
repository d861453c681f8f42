#include "engine/axes/KRPolarAxisRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/axes/KRAxisStyles.h"
#include "engine/axes/KRNumericalAxis.h"
#include "platform/text/TextDrawing.h"
#include "tests/engine/axes/KRPolarTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using plat::cg::Point;
using plat::cg::Rect;
using plat::cg::Size;
using plat::ns::Value;
using test_support::anyPixelNear;
using test_support::kNaN;
using test_support::pixelBox;
using testing::FixedRangeAxis;
using testing::LabelledAxis;
using testing::PolarChartFixture;
using testing::polarIsDark;
using testing::polarIsRed;

TEST(KRPolarAxisRendererTest, LabelSitsOnTheSideItsDirectionPointsTo) {
  // -1: the text ends before the anchor (left or above), 0: centred on it,
  // +1: it starts after the anchor (right or below).
  const struct {
    double degrees;
    int across;
    int down;
  } cases[] = {
      {0, 0, -1},    {45, 1, -1},  {90, 1, 0},    {135, 1, 1},  {180, 0, 1},
      {225, -1, 1},  {270, -1, 0}, {315, -1, -1}, {360, 0, -1}, {359.9, -1, -1},
      {-45, -1, -1}, {405, 1, -1}, {kNaN, 0, -1},
  };
  const Point p(100, 100);
  const Size text(20, 10);
  const plat::cg::EdgeInsets margin(1, 2, 3, 4);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    const Point o = KRPolarAxisRenderer::labelOriginForAngle(c.degrees, p, text, 2, margin);
    const Rect box(o.x, o.y, text.width, text.height);
    const auto side = [](double start, double end, double anchor) {
      if (end < anchor) return -1;
      if (start > anchor) return 1;
      return start + (end - start) / 2 == anchor ? 0 : 99;
    };
    EXPECT_EQ(side(box.minX(), box.maxX(), p.x), c.across);
    EXPECT_EQ(side(box.minY(), box.maxY(), p.y), c.down);
  }
  // The gap to the anchor is the border and the margin on that side.
  EXPECT_EQ(KRPolarAxisRenderer::labelOriginForAngle(0, p, text, 2, margin).y, 100 - 10 - 2 - 3);
  EXPECT_EQ(KRPolarAxisRenderer::labelOriginForAngle(90, p, text, 2, margin).x, 100 + 2 + 2);
  EXPECT_EQ(KRPolarAxisRenderer::labelOriginForAngle(180, p, text, 2, margin).y, 100 + 2 + 1);
  EXPECT_EQ(KRPolarAxisRenderer::labelOriginForAngle(270, p, text, 2, margin).x, 100 - 20 - 2 - 4);
  EXPECT_EQ(KRPolarAxisRenderer::labelOriginForAngle(45, p, text, 2, margin),
            Point(100 + 1 + 2, 100 - 10 - 1 - 3));
}

TEST(KRPolarAxisRendererTest, TicksPointOutwardsAndLabelsLieBeyondThem) {
  PolarChartFixture f;
  f.y->setVisible(false);  // keeps its own line and labels out of the probes
  f.x->setShowMajorGridLines(false);
  f.y->setShowMajorGridLines(false);
  f.y->setShowMinorGridLines(false);
  const auto image = f.render("polar_angular_axis");
  ASSERT_TRUE(image);
  const double r = f.radius();
  ASSERT_GT(r, 50);
  const auto& renderer = *f.x->polarAxisRenderer();
  EXPECT_EQ(renderer.radius(), static_cast<float>(r + 5));
  EXPECT_EQ(renderer.totalSpokes(), 5u);
  EXPECT_EQ(renderer.center(), f.center());
  EXPECT_EQ(renderer.range(), KRDoubleRange(0, 100));

  const Point c = f.center();
  // Labels 0, 25, 50, 75 at 0, 90, 180 and 270 degrees: a red tick from the
  // circle outwards, nothing inwards, the text beyond the tick's end.
  const struct {
    double degrees;
    Rect textArea;  // where the text must show, beyond the tick
  } spokes[] = {
      {0, Rect(c.x - 10, c.y - r - 5 - 16, 20, 15)},
      {90, Rect(c.x + r + 6, c.y - 8, 16, 16)},
      {180, Rect(c.x - 10, c.y + r + 6, 20, 15)},
      {270, Rect(c.x - r - 5 - 16, c.y - 8, 15, 16)},
  };
  for (const auto& s : spokes) {
    SCOPED_TRACE(s.degrees);
    EXPECT_TRUE(anyPixelNear(*image, f.at(r + 2.5, s.degrees), 1, polarIsRed));
    EXPECT_FALSE(anyPixelNear(*image, f.at(r - 4, s.degrees), 1, polarIsRed));
    EXPECT_FALSE(pixelBox(*image, s.textArea, polarIsDark).isEmpty());
  }
  // No text inside the circle.
  EXPECT_TRUE(pixelBox(*image, Rect(c.x - r + 5, c.y - r + 5, 2 * r - 10, 2 * r - 10), polarIsDark)
                  .isEmpty());
}

TEST(KRPolarAxisRendererTest, AFullTurnLabelOfAValueAxisIsLeftOut) {
  // The text at the top of the circle. A value axis' last label at a full
  // turn would cover the label at 0 and is left out (inversed, the labels run
  // backwards and the last one is the start value). A category axis draws
  // every label, even the last one of an inversed axis at a full turn.
  const struct {
    const char* name;
    bool category;
    bool inversed;
    const char* topText;
  } cases[] = {
      {"numbers", false, false, "0"},
      {"numbers inversed", false, true, "100"},
      {"categories inversed", true, true, "A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<KRAxis> angular;
    if (c.category) angular = LabelledAxis::make({"A", "B", "C", "D"});
    PolarChartFixture f(false, Size(300, 300), angular);
    f.x->setIsInversed(c.inversed);
    f.y->setVisible(false);
    const auto image = f.render(std::string("polar_full_turn_") + (c.category ? "c" : "n") +
                                (c.inversed ? "i" : ""));
    ASSERT_TRUE(image);
    const Point top = f.at(f.radius() + 5, 0);
    const Rect drawn = pixelBox(*image, Rect(top.x - 40, top.y - 25, 80, 25), polarIsDark);
    const double width = plat::text::measureText(c.topText, f.x->labelStyle()->font().get()).width;
    EXPECT_NEAR(drawn.size.width, width, 2.5);
    EXPECT_NEAR(drawn.midX(), top.x, 1.5);
  }
}

TEST(KRPolarAxisRendererTest, DegenerateAxesDrawNothingNonFinite) {
  const struct {
    const char* name;
    Size size;
    KRDoubleRange range;
    float zoom;
  } cases[] = {
      {"no labels", Size(300, 300), KRDoubleRange(0, 100), 0},
      {"no room", Size(40, 40), KRDoubleRange(0, 100), 1},
      {"not a number range", Size(300, 300), KRDoubleRange(kNaN, kNaN), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto angular = FixedRangeAxis::make(c.range, KRAxisOrientation::Horizontal);
    PolarChartFixture f(false, c.size, angular);
    f.x->setZoomFactor(c.zoom);
    const auto image = f.render(std::string("polar_degenerate_") + std::to_string(&c - cases));
    ASSERT_TRUE(image);
    const auto& renderer = *f.x->polarAxisRenderer();
    EXPECT_TRUE(std::isfinite(renderer.radius()));
    EXPECT_TRUE(std::isfinite(renderer.destPoint().x) && std::isfinite(renderer.destPoint().y));
    EXPECT_GE(f.radius(), 0);
    for (const auto& label : f.x->visibleLabels())
      EXPECT_TRUE(std::isfinite(label->angle()));
  }
}

TEST(KRPolarAxisRendererTest, AnInvisibleAxisOrACartesianChartDrawsNoAngularAxis) {
  for (const bool cartesian : {false, true}) {
    SCOPED_TRACE(cartesian);
    PolarChartFixture f;
    f.y->setVisible(false);
    f.x->setVisible(cartesian);
    f.chart->setPolarSeriesCenter(f.center());
    f.layout->measure(f.size);
    if (cartesian) f.chart->setAreaType(KRChartAreaType::Cartesian);
    plat::cg::BitmapContext bitmap(f.size, 1.0, plat::cg::Image::Background::White);
    // An invisible axis draws nothing itself; the polar layout draws nothing
    // in a chart that is not polar.
    if (!cartesian) f.x->drawInContext(bitmap.context());
    f.layout->drawInContext(bitmap.context());
    const Rect all(0, 0, 300, 300);
    EXPECT_TRUE(pixelBox(*bitmap.image(), all, polarIsRed).isEmpty());
    EXPECT_TRUE(pixelBox(*bitmap.image(), all, polarIsDark).isEmpty());
  }
}

}  // namespace
}  // namespace kr
