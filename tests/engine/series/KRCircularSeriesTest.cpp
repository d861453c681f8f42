// The circular base and the pie's label pass: the centre of partial arcs, the
// label beside its anchor, the outside-extended columns and connectors, the
// three label modes, smart labels (bounded, non-overlapping), the ordered
// mode against the chart's clip rectangle, and passes that leave no state
// behind.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRChartDelegate.h"
#include "engine/core/KRChartTitle.h"
#include "engine/core/KRConnectorLineStyle.h"
#include "engine/core/KRDataMarkerLabelStyle.h"
#include "engine/series/KRDoughnutSeries.h"
#include "engine/series/KRPieSegment.h"
#include "engine/series/KRPieSeries.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/text/Font.h"
#include "platform/text/TextDrawing.h"
#include "tests/engine/series/AccumulationTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using plat::cg::Point;
using plat::cg::Rect;
using plat::cg::Size;
using test_support::kNaN;

constexpr double kCirclePi = std::numbers::pi;

TEST(KRCircularSeriesCentreTest, PartialArcsAreCentredInTheLayer) {
  // A 400 x 300 layer: r = 150 x 0.8 = 120.
  const double r = 150 * static_cast<double>(0.8f);
  struct Case {
    std::int64_t start, end;
    Point centre;
  };
  const Point S30(200 + r * std::cos(kCirclePi / 6), 150 + r * std::sin(kCirclePi / 6));
  const std::vector<Case> cases = {
      {0, 360, {200, 150}},
      {180, 360, {200, 150 + r / 2}},
      {0, 180, {200, 150 - r / 2}},
      {-60, 60, {200 - r / 2, 150}},
      {0, 60, {200 - r / 2, 150 - r * std::sin(kCirclePi / 3) / 2}},
      // Equal ends: the one-quadrant rule with both ends at one point.
      {30, 30, {400 - (200 + S30.x) / 2, 300 - (150 + S30.y) / 2}},
      // Over 90 and 180: the box spans from the leftmost point to the start.
      {10,
       200,
       {200 - (200 - r + 200 + r * std::cos(kCirclePi / 18)) / 2 + 200,
        150 - (150 + r + 150 + r * std::sin(kCirclePi * 200 / 180)) / 2 + 150}},
      {0, 3600, {200, 150}},
      {720, 0, {200, 150}},
  };
  KRPieSeries series;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.end));
    series.setStartAngle(c.start);
    series.setEndAngle(c.end);
    const Point centre = series.getActualCenter({400, 300});
    EXPECT_NEAR(centre.x, c.centre.x, 1e-6);
    EXPECT_NEAR(centre.y, c.centre.y, 1e-6);
  }
}

TEST(KRCircularSeriesCentreTest, HelpersAnswerTheirRules) {
  EXPECT_EQ(KRCircularSeries::validateCoefficientValue(1.5f), 1);
  EXPECT_EQ(KRCircularSeries::validateCoefficientValue(-0.5f), 0);
  EXPECT_EQ(KRCircularSeries::validateCoefficientValue(static_cast<float>(kNaN)), 0);
  EXPECT_EQ(KRCircularSeries::validateCoefficientValue(0.25f), 0.25f);
  const Point a(10, 40), b(30, 20);
  EXPECT_EQ(KRCircularSeries::getMinMaxValueAndPoint2Degree(a, b, 0), 10);
  EXPECT_EQ(KRCircularSeries::getMinMaxValueAndPoint2Degree(a, b, 90), 20);
  EXPECT_EQ(KRCircularSeries::getMinMaxValueAndPoint2Degree(a, b, 180), 30);
  EXPECT_EQ(KRCircularSeries::getMinMaxValueAndPoint2Degree(a, b, 270), 40);
  EXPECT_EQ(KRCircularSeries::getMinMaxValueAndPoint2Degree(a, b, 45), 0);
  const std::vector<Rect> placed = {{0, 0, 10, 10}, {50, 50, 10, 10}};
  EXPECT_TRUE(KRCircularSeries::IsIntersectwithCurrentRectAndBounds({5, 5, 10, 10}, placed));
  EXPECT_FALSE(KRCircularSeries::IsIntersectwithCurrentRectAndBounds({10, 0, 10, 10}, placed));
  EXPECT_TRUE(KRCircularSeries::IsIntersectwithCurrentRectAndBounds({65, 65, -10, -10}, placed));
}

class KRCircularSeriesTest : public testing::AccumulationChartTest {
 protected:
  static const KRPieSegment& slice(const KRSeries& series, std::size_t k) {
    return dynamic_cast<const KRPieSegment&>(*series.segments().at(k));
  }
  static Size textSize(const KRSeries& series, const std::string& text) {
    return plat::text::measureText(text, series.dataMarker()->labelStyle()->font().get());
  }
};

TEST_F(KRCircularSeriesTest, InsideLabelsAreCentredAtHalfTheRadius) {
  auto series = load<KRPieSeries>({1, 1, 2}, [](KRPieSeries& s) {
    s.dataMarker()->setShowLabel(true);
    s.dataMarker()->setShowMarker(true);
  });
  ASSERT_EQ(series->labels.size(), 3u);
  ASSERT_EQ(series->markers.size(), 3u);
  const double half = slice(*series, 0).radius() / 2;
  for (std::size_t k = 0; k < 3; ++k) {
    const double mid = slice(*series, k).angleOfSlice();
    const Point p(series->center().x + half * std::cos(mid),
                  series->center().y + half * std::sin(mid));
    EXPECT_NEAR(series->markers[k].x, p.x, 1e-3) << k;
    EXPECT_NEAR(series->markers[k].y, p.y, 1e-3) << k;
    const Size size = textSize(*series, series->labels[k].text);
    EXPECT_NEAR(series->labels[k].origin.x + size.width / 2, p.x, 1e-3) << k;
    EXPECT_NEAR(series->labels[k].origin.y + size.height / 2, p.y, 1e-3) << k;
  }
  EXPECT_EQ(series->labels[2].text, "2");
  EXPECT_EQ(series->formattedYValues(), (std::vector<std::string>{"1", "1", "2"}));
}

TEST_F(KRCircularSeriesTest, LabelBesideItsAnchorFacesTowardOrAwayFromTheCentre) {
  // Slice 0 spans 0..π: its mid angle points straight down.
  auto series = load<KRPieSeries>({1, 1});
  ASSERT_GT(series->layerFrame().size.height / 2, 150 - 40);
  const Size size{20, 10};
  // Default style: border 1 (half of it counts), margins 3 left and right and
  // 2 top and bottom, padding 3 along the mid angle.
  const double ay = series->layerFrame().size.height / 2 + 40;
  const Point inner = series->calculateDataMarkerInnerPositionWithCenterXCenterYLabelIndexLabelSize(
      100, ay, 0, size);
  EXPECT_NEAR(inner.x, 100 + 0.5 + 3, 1e-6);
  EXPECT_NEAR(inner.y, ay - 10 - 0.5 - 2 - 3, 1e-6);
  const Point outer = series->calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(
      100, ay, 0, size);
  EXPECT_NEAR(outer.x, 100 - 20 - 0.5 - 3, 1e-6);
  EXPECT_NEAR(outer.y, ay + 0.5 + 2 + 3, 1e-6);
  // With a connector outside the circle the label is centred on the anchor's
  // height, beside it.
  series->setDataMarkerPosition(KRCircularDataMarkerPosition::Outside);
  series->dataMarker()->connectorLineStyle()->setConnectorHeight(5);
  const Point beside =
      series->calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(300, ay, 0,
                                                                                    size);
  EXPECT_NEAR(beside.x, 300 + 0.5 + 3, 1e-9);
  EXPECT_NEAR(beside.y, ay - 5, 1e-9);
}

TEST_F(KRCircularSeriesTest, MarkersWithoutLabelsSitOnTheCircle) {
  auto series = load<KRPieSeries>({1, 3}, [](KRPieSeries& s) {
    s.dataMarker()->setShowMarker(true);
    s.setDataMarkerPosition(KRCircularDataMarkerPosition::Outside);
  });
  ASSERT_EQ(series->markers.size(), 2u);
  EXPECT_TRUE(series->labels.empty());
  EXPECT_TRUE(series->connectors.empty());
  const double r = slice(*series, 0).radius();
  EXPECT_NEAR(std::hypot(series->markers[1].x - series->center().x,
                         series->markers[1].y - series->center().y),
              r, 1e-3);
}

TEST_F(KRCircularSeriesTest, OutsideLabelsHangOnAConnectorFromTheRim) {
  auto series = load<KRPieSeries>({1, 1}, [](KRPieSeries& s) {
    s.dataMarker()->setShowLabel(true);
    s.setDataMarkerPosition(KRCircularDataMarkerPosition::Outside);
    s.dataMarker()->connectorLineStyle()->setConnectorHeight(10);
  });
  ASSERT_EQ(series->connectors.size(), 2u);
  const double r = slice(*series, 0).radius();
  // Slice 1 spans π..2π: its mid angle points straight up.
  const auto [from, to] = series->connectors[1];
  EXPECT_NEAR(from.x, series->center().x, 1e-3);
  EXPECT_NEAR(from.y, series->center().y - r, 1e-3);
  EXPECT_NEAR(to.y, from.y - 10, 1e-3);
  const Size size = textSize(*series, "1");
  EXPECT_NEAR(series->labels[1].origin.y + size.height / 2, to.y, 1e-3);
}

TEST_F(KRCircularSeriesTest, DoughnutInsideLabelsSitInTheMiddleOfTheRing) {
  auto series = load<KRDoughnutSeries>(
      {1, 1}, [](KRDoughnutSeries& s) { s.dataMarker()->setShowMarker(true); });
  ASSERT_EQ(series->markers.size(), 2u);
  const auto& ring = slice(*series, 0);
  const double middle = (ring.radius() + ring.innerRadius()) / 2;
  EXPECT_NEAR(std::hypot(series->markers[0].x - series->center().x,
                         series->markers[0].y - series->center().y),
              middle, 1e-3);
}

TEST_F(KRCircularSeriesTest, OutsideExtendedLabelsStandInTwoColumns) {
  auto series = load<KRPieSeries>({1, 1, 1, 1}, [](KRPieSeries& s) {
    s.dataMarker()->setShowLabel(true);
    s.setDataMarkerPosition(KRCircularDataMarkerPosition::OutsideExtended);
  });
  // The pass measures the columns afresh each time.
  EXPECT_TRUE(std::isnan(series->labelExtendLeft()));
  EXPECT_TRUE(std::isnan(series->labelExtendRight()));
  ASSERT_EQ(series->labels.size(), 4u);
  // Slices 1 and 2 (mid angles 3π/4 and 5π/4) are on the left, 0 and 3 on
  // the right: labels left of the circle and right of it.
  const double r = slice(*series, 0).radius();
  const double cx = series->center().x;
  EXPECT_LT(series->labels[1].origin.x, cx - r);
  EXPECT_LT(series->labels[2].origin.x, cx - r);
  EXPECT_GT(series->labels[0].origin.x, cx + r * 0.7);
  EXPECT_GT(series->labels[3].origin.x, cx + r * 0.7);

  // The connector of one label, asked directly: anchor, the leg out of the
  // circle (5 % of the radius), then the column end.
  series->setLabelExtendLeft(kNaN);
  const double W = series->layerFrame().size.width;
  const float mid = series->LabelAngleInSegmentIndex(1);
  float x = static_cast<float>(cx + r * std::cos(mid));
  float y = static_cast<float>(series->center().y + r * std::sin(mid));
  const Point anchor(x, y);
  plat::cg::BitmapContext bitmap({10, 10});
  const Size size = textSize(*series, "1");
  const auto points =
      series->drawConnectorLineInContextConnectorAngleIndexRadiusLabelSizeExplodedAndGetXAndY(
          bitmap.context(), mid, 0, static_cast<float>(r), size, false, x, y);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0], anchor);
  EXPECT_NEAR(points[1].x, anchor.x + 0.05 * r * std::cos(mid), 1e-3);
  EXPECT_NEAR(points[1].y, anchor.y + 0.05 * r * std::sin(mid), 1e-3);
  // The left column ends 1.5 radii left of the middle at the nearest.
  EXPECT_NEAR(series->labelExtendLeft(), W / 2 - 1.5 * r, 1e-3);
  EXPECT_NEAR(series->labelExtendRight(), W / 2 + 1.5 * r, 1e-3);
  EXPECT_NEAR(points[2].x, x, 1e-3);
  EXPECT_NEAR(points[2].y, y, 1e-3);
  EXPECT_NEAR(y, points[1].y, 1e-3);
}

TEST_F(KRCircularSeriesTest, SmartLabelsNeverOverlapAndTheSearchEnds) {
  for (auto mode : {KRCircularDataMarkerPosition::Inside, KRCircularDataMarkerPosition::Outside}) {
    SCOPED_TRACE(static_cast<int>(mode));
    source->seriesList.clear();
    source->points.clear();
    // Far more labels than fit around the circle: some searches run the whole
    // turn and keep their label where it started.
    std::vector<double> values(400, 1.0);
    values[0] = 300;
    auto series = load<KRPieSeries>(values, [&](KRPieSeries& s) {
      s.dataMarker()->setShowLabel(true);
      s.setDataMarkerPosition(mode);
      s.setEnableSmartLabels(true);
    });
    EXPECT_EQ(series->labels.size(), values.size());
    EXPECT_EQ(series->bounds().size(), values.size());
    // The first labels placed are free of each other.
    const auto& placed = series->bounds();
    for (std::size_t a = 0; a < 8; ++a) {
      for (std::size_t b = a + 1; b < 8; ++b)
        EXPECT_FALSE(placed[a].intersects(placed[b])) << a << ", " << b;
    }
  }
}

// Records the point indices the label callbacks are asked with.
class IndexDelegate : public KRChartDelegate {
 public:
  std::vector<std::int64_t> indices;
  bool respondsTo(std::string_view selector) const override {
    return selector == kChartFormattedDataMarkerLabelForLabelDataPointAtIndexInSeries;
  }
  std::string chartFormattedDataMarkerLabelForLabelDataPointAtIndexInSeries(
      KRChart&, const std::string& label, std::int64_t index, KRSeries&) override {
    indices.push_back(index);
    return "#" + label;
  }
};

TEST_F(KRCircularSeriesTest, OrderedModeVisitsTheColumnsTopToBottomWithOwnIndices) {
  auto delegate = std::make_shared<IndexDelegate>();
  chart->setDelegate(delegate);
  auto series = load<KRPieSeries>({1, 1, 1, 1, kNaN}, [](KRPieSeries& s) {
    s.dataMarker()->setShowLabel(true);
    s.setDataMarkerPosition(KRCircularDataMarkerPosition::OutsideExtended);
    s.setEnableSmartLabels(true);
  });
  // The left column from the top (y grows down): slice 2 (mid angle 5π/4,
  // above the centre), then 1 (3π/4); then the right column: 3, then 0.
  const std::vector<std::int64_t> order = {2, 1, 3, 0};
  EXPECT_EQ(series->calculateOrderedIndexWithRadius(100), order);
  EXPECT_EQ(delegate->indices, order);
  ASSERT_EQ(series->labels.size(), 4u);
  EXPECT_EQ(series->labels[0].text, "#1");
  // After the pass: no outside-extended rectangles left over.
  EXPECT_TRUE(series->rectCollection().empty());
}

TEST_F(KRCircularSeriesTest, LabelRectanglesAreTestedAgainstTheClipInChartPoints) {
  // A title above the plot moves the layer down: a label at the top of the
  // layer lies inside the chart's clip rectangle once both are in chart-view
  // points.
  chart->title()->setText("Shares");
  auto series = load<KRPieSeries>({1, 1});
  const Rect clip = chart->chartClipRect();
  ASSERT_GT(clip.origin.y, 10);
  ASSERT_EQ(series->layerFrame().origin.y, clip.origin.y);
  EXPECT_TRUE(series->isLabelRectInsideChartClip({10, 2, 30, 12}));
  EXPECT_FALSE(series->isLabelRectInsideChartClip({10, -4, 30, 12}));
  EXPECT_FALSE(
      series->isLabelRectInsideChartClip({10, series->layerFrame().size.height - 6, 30, 12}));
}

TEST_F(KRCircularSeriesTest, RepeatedPassesPlaceLabelsAlike) {
  // The last point is missing: its skipped label must not leave placed
  // rectangles behind for the next pass.
  auto series = load<KRPieSeries>({5, 1, 1, 1, 1, kNaN}, [](KRPieSeries& s) {
    s.dataMarker()->setShowLabel(true);
    s.setDataMarkerPosition(KRCircularDataMarkerPosition::OutsideExtended);
    s.setEnableSmartLabels(true);
  });
  const auto first = series->labels;
  ASSERT_FALSE(first.empty());
  for (int pass = 0; pass < 3; ++pass) {
    series->clearRecords();
    redrawLabels(*series);
    ASSERT_EQ(series->labels.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i)
      EXPECT_EQ(series->labels[i].origin, first[i].origin) << pass << ", " << i;
  }
}

}  // namespace
}  // namespace kr
