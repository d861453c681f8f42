// Funnel series and bands: the reversed layout and its insets, the neck (and
// its 0/0 case), zero-size plots, touch positions counted from the top,
// colours staying with their points; and the triangular label pass shared
// with the pyramid: anchors by label position, connectors, exploded labels,
// bands without labels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRChartDelegate.h"
#include "engine/core/KRConnectorLineStyle.h"
#include "engine/core/KRDataMarkerLabelStyle.h"
#include "engine/series/KRFunnelSegment.h"
#include "engine/series/KRFunnelSeries.h"
#include "engine/series/KRPyramidSeries.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/text/Font.h"
#include "platform/text/TextDrawing.h"
#include "platform/ui/TouchScript.h"
#include "tests/engine/series/AccumulationTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using plat::cg::Point;
using plat::cg::Size;
using test_support::kNaN;

// The cast to a reference throws when the segment is of another kind, and at() throws when k is
// past the end, so a wrong layout fails the test instead of reading stray memory.
const KRFunnelSegment& funnelBand(const KRSeries& series, std::size_t k) {
  return dynamic_cast<const KRFunnelSegment&>(*series.segments().at(k));
}

class KRFunnelSeriesTest : public testing::AccumulationChartTest {};

TEST_F(KRFunnelSeriesTest, LastPointIsTheTopBandAndInsetsGrowWithDepth) {
  auto series = load<KRFunnelSeries>({1, 2, 3});
  struct Expected {
    double x, top, bottom, topInset, bottomInset;
  };
  // Heights are shares of the sum 6, taken from the last point down: 3/6 ends at 0.5, 2/6 more at
  // 5/6, 1/6 more at 1. An inset is half the depth at that edge, so 5/6 gives 5/12, and the bottom
  // edge reaches 0.5, where both sides would meet.
  const std::vector<Expected> expected = {
      {2, 0, 0.5, 0, 0.25},
      {1, 0.5, 5.0 / 6, 0.25, 5.0 / 12},
      {0, 5.0 / 6, 1, 5.0 / 12, 0.5},
  };
  for (std::size_t k = 0; k < expected.size(); ++k) {
    const auto& band = funnelBand(*series, k);
    // The index counts bands from the top, while the x value below names the data point, here 2 -
    // k. The two must not be mixed.
    EXPECT_EQ(band.index(), static_cast<std::int64_t>(k));
    EXPECT_EQ(band.xValue(), expected[k].x);
    EXPECT_NEAR(band.yPosition(), expected[k].top, 1e-9);
    EXPECT_NEAR(band.yPosition() + band.height(), expected[k].bottom, 1e-9);
    EXPECT_NEAR(band.topHalfWidth(), expected[k].topInset, 1e-9);
    EXPECT_NEAR(band.bottomHalfWidth(), expected[k].bottomInset, 1e-9);
    // Colours stay with their points.
    EXPECT_EQ(band.color(), series->colorForLegendIcon(static_cast<std::int64_t>(2 - k)));
  }
}

TEST_F(KRFunnelSeriesTest, NeckKeepsEveryBandAtLeastTheMinimumWidth) {
  auto series = load<KRFunnelSeries>({1, 1, 1, 1, 1});
  const double W = series->layerFrame().size.width;
  const double H = series->layerFrame().size.height;
  const double e = KRFunnelSegment::neckInset(40, W);
  for (std::size_t k = 0; k < 5; ++k) {
    const auto& band = funnelBand(*series, k);
    EXPECT_GE(band.bottomRightPoint().x - band.bottomLeftpoint().x, 40 - 1e-9) << k;
    EXPECT_GE(band.topRightPoint().x - band.topLeftPoint().x, 40 - 1e-9) << k;
  }
  // The bottom band (insets 0.4 and 0.5) bends into the neck at 2e of the
  // height.
  const auto& bottom = funnelBand(*series, 4);
  // The inset grows by half the depth, so inset e is reached at depth 2e. A width of 40 centred in
  // a plot 400 wide leaves 0.45 on either side, which is depth 0.9. Note that leftFunnelPoint has
  // the larger x of the two bend points, unlike the corner points, where left is smaller.
  EXPECT_NEAR(bottom.leftFunnelPoint().y, 2 * e * H, 1e-9);
  EXPECT_NEAR(bottom.leftFunnelPoint().x, W * (1 - e), 1e-9);
  EXPECT_NEAR(bottom.rightFunnelPoint().x, W * e, 1e-9);
  // A tap outside the drawn bend but inside the band's four corners hits it.
  const Point origin = series->layerFrame().origin;
  const double y = bottom.bottomLeftpoint().y - 2;
  const double x = (bottom.bottomLeftpoint().x + bottom.rightFunnelPoint().x) / 2 - 2;
  ASSERT_LT(x, bottom.rightFunnelPoint().x);
  // The layer's origin is added because the hit test takes chart coordinates while the band's
  // points are relative to the layer. The answer 4 is the position from the top; that band belongs
  // to data point 0.
  EXPECT_EQ(series->dataPointIndexAtPoint({origin.x + x + 6, origin.y + y}), 4);
}

TEST(KRFunnelSegmentTest, BandOfNoHeightOrAZeroPlotGivesNoNaN) {
  auto series = std::make_shared<KRFunnelSeries>();
  // The band is set up by hand, with no chart or data behind it, to reach a state that is awkward
  // to get from real values.
  auto band = std::make_shared<KRFunnelSegment>();
  band->setSeries(series);
  band->setYPosition(0.5);
  band->setTopHalfWidth(0.25);
  band->setBottomHalfWidth(0.25);
  // Equal insets over no height make the slope of the band's side 0/0, and a bend point worked out
  // from that slope would be NaN.
  band->setHeight(0);
  plat::cg::BitmapContext bitmap({400, 300});
  series->setLayerFrame({0, 0, 400, 300});
  band->drawSegmentInContext(bitmap.context());
  EXPECT_TRUE(std::isfinite(band->leftFunnelPoint().y));
  // The expected bend uses the slope of the whole funnel, 2e of the height 300, and so does not
  // depend on the band's own position of 0.5.
  EXPECT_NEAR(band->leftFunnelPoint().y, 2 * KRFunnelSegment::neckInset(40, 400) * 300, 1e-9);
  // A plot of no width draws no band (and computes nothing).
  auto empty = std::make_shared<KRFunnelSeries>();
  // This series is never given a layer frame. Drawing has to stop before the corner points are
  // computed, which is why they still equal a default Point below.
  auto other = std::make_shared<KRFunnelSegment>();
  other->setSeries(empty);
  other->setHeight(0.5);
  other->drawSegmentInContext(bitmap.context());
  EXPECT_EQ(other->topRightPoint(), Point());
}

TEST_F(KRFunnelSeriesTest, TouchPositionsCountFromTheTop) {
  auto series =
      load<KRFunnelSeries>({1, 2, 3}, [](KRFunnelSeries& s) { s.setExplodeOnTouch(true); });
  const Point origin = series->layerFrame().origin;
  const plat::cg::Size size = series->layerFrame().size;
  plat::ui::TouchScript touches(window);
  // The top band covers depths 0 to 0.5, so 0.2 is well inside it, and the middle of the width
  // lies within the funnel at that depth.
  touches.tap({origin.x + size.width / 2, origin.y + size.height * 0.2});
  settle();
  EXPECT_EQ(series->explodeIndex(), 0);
  EXPECT_TRUE(funnelBand(*series, 0).isExploded());
  EXPECT_EQ(funnelBand(*series, 0).xValue(), 2);
  // Created again, the top band stays exploded.
  series->reloadData();
  settle();
  // The bands are looked up again after the reload, since a reference taken earlier could belong
  // to a segment that has been replaced.
  EXPECT_TRUE(funnelBand(*series, 0).isExploded());
  EXPECT_FALSE(funnelBand(*series, 2).isExploded());
}

TEST_F(KRFunnelSeriesTest, SelectedPositionCountsFromTheTop) {
  auto series = load<KRFunnelSeries>(
      {1, 2, 3}, [](KRFunnelSeries& s) { s.setEnableDataPointSelection(true); });
  series->setSelectedDataPointIndex(0);
  // The flag has the bands built anew in the next layout, so the colours checked below come from
  // that build and not from bands made before the selection.
  series->setNeedToCreateSegments(true);
  chart->needsLayoutAndDisplay();
  settle();
  // The top band (position 0, the last point) takes the selected colour.
  EXPECT_EQ(funnelBand(*series, 0).color(), series->selectedDataPointColor());
  // Band 2 is where the colour would land if index 0 were read as a data point.
  EXPECT_NE(funnelBand(*series, 2).color(), series->selectedDataPointColor());

  // Any index the application sets outside the points selects no band (and is never mirrored
  // by a subtraction that overflows).
  for (const std::int64_t outside : {std::numeric_limits<std::int64_t>::min(), std::int64_t{-2},
                                     std::int64_t{3}, std::numeric_limits<std::int64_t>::max()}) {
    // With three points, mirroring is 2 - index. For the smallest 64-bit value that subtraction
    // overflows, which is undefined for signed integers; 3 would give -1 and -2 would give 4, so
    // neither may be used to pick a band.
    series->setSelectedDataPointIndex(outside);
    series->setNeedToCreateSegments(true);
    chart->needsLayoutAndDisplay();
    settle();
    for (std::int64_t band = 0; band < 3; ++band)
      EXPECT_NE(funnelBand(*series, band).color(), series->selectedDataPointColor()) << outside;
  }
}

TEST_F(KRFunnelSeriesTest, GapChangeRelaysTheExistingBandsAndSkipsEmptyOnes) {
  auto series = load<KRFunnelSeries>({1, kNaN, 1});
  // Kept for its address: the same pointer after the gap change shows that the band was laid out
  // again in place.
  const auto* top = series->segments()[0].get();
  series->setGapRatio(0.2);
  EXPECT_EQ(series->segments()[0].get(), top);
  // The two present points share what the gap leaves: (1 - 0.2) * 1/2 = 0.4.
  EXPECT_NEAR(funnelBand(*series, 0).height(), 0.4, 1e-9);
  EXPECT_TRUE(funnelBand(*series, 1).isEmpty());
  // The gap counts the data points: 0.2 / 2.
  EXPECT_NEAR(funnelBand(*series, 2).yPosition(), 0.5, 1e-9);
  // Band 2 starts at 0.4 + 0.1 = 0.5, so its inset is 0.25. The inset follows the depth with the
  // gap included, which keeps the sides of separated bands on one slope.
  EXPECT_NEAR(funnelBand(*series, 2).topHalfWidth(), 0.25, 1e-9);
}

class KRTriangularLabelTest : public testing::AccumulationChartTest {
 protected:
  // Measures with the series' own label font, so the expected positions hold whichever font is
  // installed.
  static Size textSize(const KRSeries& series, const std::string& text) {
    return plat::text::measureText(text, series.dataMarker()->labelStyle()->font().get());
  }
};

TEST_F(KRTriangularLabelTest, LabelsAnchorOnTheBandByPosition) {
  struct Case {
    KRDataMarkerLabelPosition position;
    // Expected label top edge from the band's top and bottom and the label height.
    double (*top)(double bandTop, double bandBottom, double height);
  };
  // Outer and Inner keep the border width of 1 plus a margin of 3 from the band's edge. Changing
  // the border width set below means changing these numbers too.
  const std::vector<Case> cases = {
      {KRDataMarkerLabelPosition::Auto,
       [](double t, double b, double h) { return (t + b) / 2 - h / 2; }},
      {KRDataMarkerLabelPosition::Outer, [](double t, double, double) { return t + 1 + 3; }},
      {KRDataMarkerLabelPosition::Inner, [](double, double b, double h) { return b - 4 - h; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.position));
    // The cases share one source, so the previous series and its points are taken out before the
    // next load.
    source->seriesList.clear();
    source->points.clear();
    auto series = load<KRPyramidSeries>({1, 3}, [&](KRPyramidSeries& s) {
      s.dataMarker()->setShowLabel(true);
      s.dataMarker()->setShowMarker(true);
      s.dataMarker()->labelStyle()->setLabelPosition(c.position);
      s.dataMarker()->labelStyle()->setBorderWidth(1);
    });
    // Stops here on a wrong count, because the checks below index element 1 directly.
    ASSERT_EQ(series->labels.size(), 2u);
    ASSERT_EQ(series->markers.size(), 2u);
    const double H = series->layerFrame().size.height;
    const double W = series->layerFrame().size.width;
    const Size size = textSize(*series, "3");
    const auto* band = series->bandAt(1);
    const double top = band->yPosition() * H;
    const double bottom = (band->yPosition() + band->height()) * H;
    EXPECT_NEAR(series->labels[1].origin.y, c.top(top, bottom, size.height), 1e-3);
    EXPECT_NEAR(series->labels[1].origin.x, W / 2 - size.width / 2, 1e-3);
    // The marker sits at the band's centre, whatever the label does.
    EXPECT_NEAR(series->markers[1].x, W / 2, 1e-3);
    EXPECT_NEAR(series->markers[1].y, (top + bottom) / 2, 1e-3);
  }
}

TEST_F(KRTriangularLabelTest, ConnectorRisesStraightUpAndExplodedLabelsMoveRight) {
  auto series = load<KRFunnelSeries>({2, 2}, [](KRFunnelSeries& s) {
    s.dataMarker()->setShowLabel(true);
    s.dataMarker()->connectorLineStyle()->setConnectorHeight(20);
    s.setExplodeIndex(1);
  });
  ASSERT_EQ(series->connectors.size(), 2u);
  const double W = series->layerFrame().size.width;
  for (std::size_t k = 0; k < 2; ++k) {
    const auto [from, to] = series->connectors[k];
    // The angle is taken as 4.71 radians: very nearly straight up.
    EXPECT_NEAR(to.x, from.x, 0.1) << k;
    // At 4.71 radians the sine falls short of -1 by about 0.000003, which costs 0.00006 of the 20
    // points. The cosine is about -0.0024, a sideways drift of 0.05, hence the looser 0.1 for x.
    EXPECT_NEAR(from.y - to.y, 20, 1e-3) << k;
    const Size size = textSize(*series, "2");
    EXPECT_NEAR(series->labels[k].origin.y + size.height / 2, to.y, 1e-3) << k;
  }
  EXPECT_NEAR(series->connectors[0].first.x, W / 2, 1e-3);
  // The test sets just the explode index, so the 40 points are the series' own default offset. The
  // connector's start moves with the exploded band.
  EXPECT_NEAR(series->connectors[1].first.x, W / 2 + 40, 1e-3);
}

// Answers an empty text for point 0.
class SilencingDelegate : public KRChartDelegate {
 public:
  // Answering true for this selector alone keeps the chart from calling the other optional
  // delegate methods.
  bool respondsTo(std::string_view selector) const override {
    return selector == kChartFormattedDataMarkerLabelForLabelDataPointAtIndex;
  }
  std::string chartFormattedDataMarkerLabelForLabelDataPointAtIndex(KRChart&,
                                                                    const std::string& label,
                                                                    std::int64_t index) override {
    return index == 0 ? std::string() : label;
  }
};

// Point 0 is silenced by the delegate, and points 1 and 3 have no band to label. That leaves the
// 4, and the marker count shows that an empty text takes the marker away as well.
TEST_F(KRTriangularLabelTest, BandsOfZeroOrSilencedTextGetNoMarkerOrLabel) {
  const auto delegate = std::make_shared<SilencingDelegate>();
  chart->setDelegate(delegate);
  auto series = load<KRPyramidSeries>({5, 0, 4, kNaN}, [](KRPyramidSeries& s) {
    s.dataMarker()->setShowLabel(true);
    s.dataMarker()->setShowMarker(true);
  });
  ASSERT_EQ(series->labels.size(), 1u);
  EXPECT_EQ(series->labels[0].text, "4");
  EXPECT_EQ(series->markers.size(), 1u);
}

}  // namespace
}  // namespace kr
