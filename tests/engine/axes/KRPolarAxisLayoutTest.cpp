/*
 * Measures a polar axis layout over a chart with one angular and one radial axis and checks the
 * resulting radius and rectangles. The layout first measures the angular axis, takes the largest
 * label box, subtracts it on both sides of the size and gives half of the smaller remainder to the
 * radial axis as its length. PolarLayoutFixture builds the parts, but a test has to add the axes
 * to the chart before it calls measure. Further tests cover inner padding, extra axes, a missing
 * axis and sizes that leave no room.
 */
#include "engine/axes/KRPolarAxisLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/axes/KRAxis.h"
#include "engine/axes/KRAxisLabel.h"
#include "engine/axes/KRAxisStyles.h"
#include "engine/chart/KRChart.h"
#include "tests/engine/axes/KRAxisTestSupport.h"
#include "tests/engine/axes/KRPolarTestSupport.h"
#include "tests/engine/core/ChartTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using plat::cg::Point;
using plat::cg::Rect;
using plat::cg::Size;
using plat::ns::Value;
using test_support::kInf;
using test_support::kNaN;
using testing::FixedRangeAxis;
using testing::LabelledAxis;

// The axes are built but not yet attached, so a test can choose which ones the layout finds and in
// what order. The size applies to the chart only; measure gets its own.
struct PolarLayoutFixture {
  explicit PolarLayoutFixture(Size size = Size(300, 300))
      : chart(KRChart::make(Rect(0, 0, size.width, size.height))),
        layout(KRPolarAxisLayout::make()),
        angular(LabelledAxis::make({"", "", "", ""})),
        radial(FixedRangeAxis::make(KRDoubleRange(0, 10), KRAxisOrientation::Vertical)) {
    layout->setChart(chart);
    // The radial axis is placed relative to this centre, which is (150, 150) for the default size.
    chart->setPolarSeriesCenter(Point(size.width / 2, size.height / 2));
    // Empty texts with a fixed box make the label size exactly 40 x 20, whatever the font.
    angular->setEmptyLabelBox(40, 20);
  }
  // Links both ways: the axis learns its chart, and the chart lists the axis. The order of the
  // calls matters, because the first horizontal axis becomes the primary one.
  void add(const std::shared_ptr<KRAxis>& axis) {
    axis->setChart(chart);
    chart->axes().push_back(axis);
  }
  std::shared_ptr<KRChart> chart;
  std::shared_ptr<KRPolarAxisLayout> layout;
  std::shared_ptr<LabelledAxis> angular;
  std::shared_ptr<FixedRangeAxis> radial;
};

TEST(KRPolarAxisLayoutTest, LayerSettingsAndChart) {
  PolarLayoutFixture f;
  EXPECT_EQ(f.layout->chart(), f.chart);
  EXPECT_EQ(f.layout->zPosition(), 10);
  // The layout is itself a layer and hands itself out as the one the axes use.
  EXPECT_EQ(f.layout->axisLayoutLayer().get(), f.layout.get());
  EXPECT_EQ(f.layout->frame(), Rect(0, 0, 300, 300));

  // The chart makes one of its own in its defaults.
  const auto chart = KRChart::make(Rect(0, 0, 200, 100));
  const auto own = std::dynamic_pointer_cast<KRPolarAxisLayout>(chart->polarAxisLayout());
  ASSERT_TRUE(own);
  EXPECT_EQ(own->chart(), chart);
  EXPECT_EQ(own->superlayer(), chart->layer());
}

TEST(KRPolarAxisLayoutTest, LabelBoxesLeaveRoomAroundTheCircle) {
  PolarLayoutFixture f;
  f.add(f.angular);
  f.add(f.radial);
  f.layout->measure(Size(300, 300));

  EXPECT_EQ(f.layout->primaryAxis(), f.angular);
  EXPECT_EQ(f.layout->secondaryAxis(), f.radial);
  EXPECT_EQ(f.layout->computeMaximumLable(), Size(40, 20));
  // The angular axis is measured for the whole size, the radial one for the
  // radius min(300 - 80, 300 - 40) / 2.
  EXPECT_EQ(f.angular->measuredAt, (std::vector<Size>{Size(300, 300)}));
  // The width leaves 220 and the height 260, so the width decides and the radius is 110.
  EXPECT_EQ(f.radial->desiredSize().height, 110);
  EXPECT_EQ(f.angular->arrangeRect(), Rect(0, 0, 300, 300));

  // The radial axis rises from the centre to the top of the circle, its line
  // (width 1) on the vertical through the centre.
  const double width = f.radial->desiredSize().width;
  ASSERT_GT(width, 0);
  EXPECT_EQ(f.layout->left(), width);
  // The right edge is the centre 150 plus half the line width. The top is 150 - 110 = 40, so the
  // rectangle ends at the height of the centre.
  EXPECT_EQ(f.radial->arrangeRect(), Rect(150.5 - width, 40, width, 110));
  EXPECT_EQ(f.radial->arrangeRect().maxX(), 150.5);
  EXPECT_EQ(f.layout->right(), 0);
  EXPECT_EQ(f.layout->top(), 0);
  EXPECT_EQ(f.layout->bottom(), 0);
}

TEST(KRPolarAxisLayoutTest, RadialLabelsInsideMoveTheAxisByItsPaddingUnlessItIsAFirstAxis) {
  // Labels inside give the radial axis an inner padding. The polar layout marks no first
  // axis: only an axis that a cartesian layout marked first takes its padding off.
  for (const bool first : {false, true}) {
    PolarLayoutFixture f;
    f.radial->labelStyle()->setLabelsPosition(KRAxisLabelsPosition::Inside);
    f.radial->setIsFirstAxis(first);
    f.angular->setIsFirstAxis(first);
    f.add(f.angular);
    f.add(f.radial);
    f.layout->measure(Size(300, 300));
    const double padding = f.radial->innerPadding();
    ASSERT_GT(padding, 0);
    EXPECT_EQ(f.radial->isFirstAxis(), first);
    EXPECT_EQ(f.angular->isFirstAxis(), first);
    const double width = f.radial->desiredSize().width;
    // Without the mark, the axis moves right by its padding and the left extent grows by the same
    // amount. With it, both are as they would be for labels outside.
    EXPECT_FLOAT_EQ(f.layout->left(), first ? width : width + padding);
    EXPECT_FLOAT_EQ(f.radial->arrangeRect().maxX(), first ? 150.5 : 150.5 + padding);
  }
}

TEST(KRPolarAxisLayoutTest, LabelBoxCountsEveryHorizontalAxisOnlyTheFirstIsPlaced) {
  PolarLayoutFixture f;
  auto wide = LabelledAxis::make({"", ""});
  wide->setEmptyLabelBox(70, 12);
  wide->updateLabels();  // a further axis is not measured: its labels stand
  f.add(f.angular);
  f.add(f.radial);
  f.add(wide);
  f.layout->measure(Size(300, 300));
  // Width and height are maximised separately: 70 comes from the further axis and 20 from the
  // angular one.
  EXPECT_EQ(f.layout->computeMaximumLable(), Size(70, 20));
  EXPECT_EQ(f.radial->desiredSize().height, 80);  // min(300 - 140, 300 - 40) / 2
  EXPECT_TRUE(wide->measuredAt.empty());
  EXPECT_EQ(wide->arrangeRect(), Rect());

  // The box of a real text adds its measured size.
  auto texts = LabelledAxis::make({"Long label text", "x"});
  // With tick size, border and margin at zero, the box is left with little but the measured text,
  // so the loose limits below fit one line.
  texts->majorTickStyle()->setLineSize(Value::number(0));
  texts->labelStyle()->setBorderWidth(0);
  texts->labelStyle()->setMargin({});
  // A second fixture keeps the 70 and 40 wide boxes of the first out of this maximum.
  PolarLayoutFixture g;
  g.add(texts);
  g.add(g.radial);
  g.layout->measure(Size(300, 300));
  const Size box = g.layout->computeMaximumLable();
  EXPECT_GT(box.width, 40);
  EXPECT_GT(box.height, 5);
  EXPECT_LT(box.height, 30);
}

TEST(KRPolarAxisLayoutTest, WithoutEitherKindOfAxisNothingIsPlaced) {
  for (const bool keepRadial : {false, true}) {
    SCOPED_TRACE(keepRadial);
    PolarLayoutFixture f;
    // The branches have different pointer types, so one is converted to the base pointer to give
    // the expression a common type.
    f.add(keepRadial ? std::shared_ptr<KRAxis>(f.radial) : f.angular);
    f.layout->measure(Size(300, 300));
    // The layout needs both kinds. With one alone it leaves even that axis unassigned and
    // unmeasured.
    EXPECT_FALSE(f.layout->primaryAxis());
    EXPECT_FALSE(f.layout->secondaryAxis());
    EXPECT_TRUE(f.angular->measuredAt.empty());
    EXPECT_EQ(f.radial->desiredSize(), Size());
    EXPECT_EQ(f.radial->arrangeRect(), Rect());
  }
}

TEST(KRPolarAxisLayoutTest, NoRoomGivesARadiusOfZeroNeverANegativeOne) {
  // In the first case the width leaves 300 - 2 * 200 = -100, which would give a radius of -50 if
  // it were not limited to 0.
  const struct {
    const char* name;
    Size size;
    double boxWidth;
  } cases[] = {
      {"labels wider than the chart", Size(300, 300), 200},
      {"tiny chart", Size(10, 10), 40},
      {"zero size", Size(0, 0), 40},
      {"not finite", Size(kNaN, kInf), 40},
      {"negative", Size(-50, -50), 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PolarLayoutFixture f;
    f.angular->setEmptyLabelBox(c.boxWidth, 20);
    f.add(f.angular);
    f.add(f.radial);
    // Only the measured size is unusual. The chart keeps its default 300 x 300, so the centre
    // stays finite.
    f.layout->measure(c.size);
    const Rect r = f.radial->arrangeRect();
    EXPECT_EQ(f.radial->desiredSize().height, 0);
    EXPECT_EQ(r.size.height, 0);
    EXPECT_TRUE(std::isfinite(r.origin.x) && std::isfinite(r.origin.y));
    EXPECT_EQ(f.radial->renderedRect().size.height, 0);
    // The angular axis receives the whole area rather than the radius, so its rectangle needs its
    // own check against negative, NaN and infinite sizes.
    const Rect a = f.angular->arrangeRect();
    EXPECT_TRUE(a.size.width >= 0 && a.size.height >= 0 && std::isfinite(a.size.width) &&
                std::isfinite(a.size.height));
  }
}

}  // namespace
}  // namespace kr
