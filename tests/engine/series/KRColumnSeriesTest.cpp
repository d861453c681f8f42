/*
 * Drives a column series through a chart fixture and checks the slots, segments, ranges, hits,
 * colours, animation and label positions that come out. A test gives one list of y values for each
 * series, whose points get the x values 1, 2, 3 and so on, then renders and reads the results back
 * from the series and its segments. Settings that must be in place for the first layout are made
 * before the test itself calls setDataSource, while later changes need another render before slots
 * and segments show them. Segment edges are in the coordinates of the series' layer, so touches
 * and pixel reads add the origin of layerFrame first.
 */
#include "engine/series/KRColumnSeries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <memory>
#include <string>
#include <vector>

#include "engine/chart/KRLegendIcon.h"
#include "engine/core/KRAnimationLayer.h"
#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRChartLegend.h"
#include "engine/core/KRConnectorLineStyle.h"
#include "engine/core/KRDataMarkerLabelStyle.h"
#include "engine/core/KRDrawing.h"
#include "engine/series/KRChartSegmentAnimationLayer.h"
#include "engine/series/KRColumnSegment.h"
#include "tests/engine/series/ColumnChartTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using plat::cg::Color;
using plat::cg::Point;
using plat::cg::Rect;
using test_support::kNaN;
using ColumnChart = testing::RectangleChart<KRColumnSeries>;

// Records the keys the series handles.
class RecordingColumnSeries : public KRColumnSeries {
 public:
  std::vector<std::string> keys;
  void notifyObserverForKey(std::string_view key) override {
    // The key is stored before the base class handles it, so keys keeps the order in which the
    // notifications arrived.
    keys.emplace_back(key);
    // Without forwarding, the series would lose its own reaction to the key, such as recolouring
    // segments or setting refresh flags, which later tests check.
    KRColumnSeries::notifyObserverForKey(key);
  }
};

// Matches opaque white exactly, alpha included. A pixel that fails this test has had something
// drawn over the white background.
bool isWhiteColumnPixel(std::uint32_t pixel) {
  return pixel == 0xFFFFFFFF;
}

TEST(KRColumnSeriesTest, Defaults) {
  auto series = std::make_shared<KRColumnSeries>();
  EXPECT_FLOAT_EQ(series->width(), 0.8f);
  EXPECT_EQ(series->spacing(), 0);
  EXPECT_EQ(series->borderWidth(), 2);
  EXPECT_EQ(series->borderColor(), Color::clearColor());
  EXPECT_EQ(series->dataMarkerPosition(), KRColumnDataMarkerPosition::Top);
  EXPECT_TRUE(series->isSideBySide());
  EXPECT_FALSE(series->isActualTransposed());
  EXPECT_TRUE(series->kindTraits().column);
  EXPECT_TRUE(series->kindTraits().cartesian);
  // The slot comes out of the chart's layout, so a series that was never laid out has none.
  EXPECT_FALSE(series->getSideBySideInfo());
  EXPECT_EQ(series->dataMarker()->connectorLineStyle()->connectorRotationAngle(), 90);
  EXPECT_TRUE(std::dynamic_pointer_cast<KRColumnSegment>(series->createSegmentInstance()));
  // Compares function pointers: the legend icon is chosen by the kind of the series, and a column
  // gets the plain rectangle.
  EXPECT_EQ(KRLegendIcon::drawFunctionForSeriesKind(*series), &KRDrawRectangle);
}

// The values are 5, missing and 8. A missing value must not shift the ones after it, so the third
// point is still found at index 2.
TEST(KRColumnSeriesTest, OneColumnPerPointFromTheBaselineInsideItsSlot) {
  ColumnChart f({{5, kNaN, 8}});
  f.render("column_geometry");
  const auto& s = *f.series[0];
  ASSERT_EQ(s.segments().size(), 3u);
  ASSERT_TRUE(s.getSideBySideInfo());
  // Slots are offsets from the x value, not positions. One series with the default width 0.8 gets
  // the whole width, centred on 0, which is -0.4 to 0.4.
  EXPECT_NEAR(s.getSideBySideInfo()->start(), -0.4, 1e-6);
  EXPECT_NEAR(s.getSideBySideInfo()->end(), 0.4, 1e-6);
  const auto first = f.segment<KRColumnSegment>(0, 0);
  // The first point has x value 1, so its column runs from 1 - 0.4 = 0.6 to 1 + 0.4 = 1.4.
  EXPECT_NEAR(first->x1(), 0.6, 1e-6);
  EXPECT_NEAR(first->x2(), 1.4, 1e-6);
  // y1 holds the value end and y2 the baseline end of the column.
  EXPECT_EQ(first->y1(), 5);
  EXPECT_EQ(first->y2(), 0);
  EXPECT_EQ(first->borderWidth(), 2);
  EXPECT_EQ(first->index(), 0);
  EXPECT_EQ(first->color(), s.colorForSegmentIndex(0));
  // A missing value keeps its index with an empty segment.
  EXPECT_TRUE(f.segment<KRColumnSegment>(0, 1)->isEmpty());
  EXPECT_EQ(f.segment<KRColumnSegment>(0, 2)->index(), 2);
  // The drawn column stands on the y axis' 0 and reaches the value.
  const Point top = s.transformVisiblePointForXValueAndYValue(first->x1(), 5);
  EXPECT_DOUBLE_EQ(first->left(), top.x);
  EXPECT_DOUBLE_EQ(first->top(), top.y);
  EXPECT_DOUBLE_EQ(first->bottom(), f.y->pointForValue(0));
  // Layer y grows downwards, so the upper edge has the smaller coordinate.
  EXPECT_LT(first->top(), first->bottom());
}

// Three series with width 0.8 each get a third of it, about 0.2667, in series order from -0.4 to
// 0.4. Spacing then shrinks each slot about its own middle.
TEST(KRColumnSeriesTest, SideBySideSlotsOfThreeSeries) {
  struct Case {
    float spacing;
    double slots[3][2];
  };
  const double third = 0.8 / 3;
  // For spacing 0.5 a quarter of the slot, about 0.0667, goes from each side: the first slot, -0.4
  // to -0.1333, becomes -0.3333 to -0.2.
  const Case cases[] = {
      {0, {{-0.4, -0.4 + third}, {-0.4 + third, 0.4 - third}, {0.4 - third, 0.4}}},
      // Spacing 0.5 keeps the middle half of each slot.
      {0.5,
       {{-0.4 + third / 4, -0.4 + 3 * third / 4},
        {-0.4 + 5 * third / 4, -0.4 + 7 * third / 4},
        {0.4 - 3 * third / 4, 0.4 - third / 4}}},
      // Outside 0..1 the spacing is clamped: 2 leaves a zero-width slot in the
      // middle, -1 the whole slot.
      {2, {{-0.4 + third / 2, -0.4 + third / 2}, {0, 0}, {0.4 - third / 2, 0.4 - third / 2}}},
      {-1, {{-0.4, -0.4 + third}, {-0.4 + third, 0.4 - third}, {0.4 - third, 0.4}}},
  };
  for (const Case& c : cases) {
    ColumnChart f({{1, 2}, {3, 4}, {5, 6}}, false, false);
    // Every series needs the same spacing here, because a series' spacing narrows its own slot and
    // not those of its neighbours.
    for (const auto& s : f.series)
      s->setSpacing(c.spacing);
    f.chart->setDataSource(f.source);
    f.render();
    for (int k = 0; k < 3; ++k) {
      const auto slot = f.series[k]->getSideBySideInfo();
      ASSERT_TRUE(slot);
      EXPECT_NEAR(slot->start(), c.slots[k][0], 1e-6) << c.spacing << " series " << k;
      EXPECT_NEAR(slot->end(), c.slots[k][1], 1e-6) << c.spacing << " series " << k;
      // The point at index 1 has x value 2, so its column starts at 2 plus the slot's start, for
      // instance 1.6 for the first series with spacing 0.
      EXPECT_NEAR(f.segment<KRColumnSegment>(k, 1)->x1(), 2 + c.slots[k][0], 1e-6);
    }
  }
}

TEST(KRColumnSeriesTest, TwoSeriesShareTheSpaceOfOneXValue) {
  ColumnChart f({{1, 2}, {3, 4}});
  f.render("column_two_series");
  // Each of the two series gets 0.4 of the 0.8, so the first slot ends at 0 exactly where the
  // second one starts.
  EXPECT_NEAR(f.series[0]->getSideBySideInfo()->end(), 0, 1e-6);
  EXPECT_NEAR(f.series[1]->getSideBySideInfo()->start(), 0, 1e-6);
  // Switching side-by-side placement off puts every series in the full slot.
  f.chart->setSideBySideSeriesPlacement(false);
  // The slots are worked out again by this render; the checks below read the new ones.
  f.render();
  for (const auto& s : f.series) {
    EXPECT_NEAR(s->getSideBySideInfo()->start(), -0.4, 1e-6);
    EXPECT_NEAR(s->getSideBySideInfo()->end(), 0.4, 1e-6);
  }
}

TEST(KRColumnSeriesTest, ASpacingChangeReLaysEverySlotWithoutMovingTheOthers) {
  ColumnChart f({{1, 2}, {3, 4}, {5, 6}});
  f.render();
  // The slots are copied by value, since the render after the change may replace what the series
  // holds.
  const auto before0 = *f.series[0]->getSideBySideInfo();
  const auto before2 = *f.series[2]->getSideBySideInfo();
  const auto oldSegment = f.segment<KRColumnSegment>(1, 0);
  f.series[1]->setSpacing(0.5);
  f.render();
  // The comparison is exact, without a tolerance: the neighbours' slots must not drift at all when
  // only series 1 changes.
  EXPECT_EQ(*f.series[0]->getSideBySideInfo(), before0);
  EXPECT_EQ(*f.series[2]->getSideBySideInfo(), before2);
  const double third = 0.8 / 3;
  EXPECT_NEAR(f.series[1]->getSideBySideInfo()->start(), -0.4 + 5 * third / 4, 1e-6);
  EXPECT_NEAR(f.series[1]->getSideBySideInfo()->end(), -0.4 + 7 * third / 4, 1e-6);
  // A new slot means new segment objects. A border change, by contrast, keeps the segments and
  // updates them in place.
  EXPECT_NE(f.segment<KRColumnSegment>(1, 0), oldSegment);
  // A width change does the same.
  f.series[0]->setWidth(0.4f);
  f.render();
  EXPECT_NEAR(f.series[0]->getSideBySideInfo()->start(), -0.4, 1e-6);
  // A series' share follows from its own width: 0.4 / 3 is about 0.1333, so this slot runs from
  // -0.4 to about -0.2667. The group still starts at -0.4, because the other series keep width
  // 0.8.
  EXPECT_NEAR(f.series[0]->getSideBySideInfo()->end(), -0.4 + 0.4 / 3, 1e-6);
  // The next slot begins where the narrower one ends, at about -0.2667. Its spacing of 0.5 then
  // takes off a quarter of its own third, 0.0667, which gives a start of -0.2.
  EXPECT_NEAR(f.series[1]->getSideBySideInfo()->start(), -0.4 + 0.4 / 3 + third / 4, 1e-6);
}

TEST(KRColumnSeriesTest, WidthsOutsideZeroToOne) {
  {
    // Wider than the x distance: neighbouring columns overlap, still drawn.
    ColumnChart f({{1, 2, 3}});
    f.series[0]->setWidth(1.5f);
    f.render("column_wide");
    EXPECT_NEAR(f.series[0]->getSideBySideInfo()->start(), -0.75, 1e-6);
    // With width 1.5 the first column ends at 1.75 while the second already starts at 1.25.
    EXPECT_GT(f.segment<KRColumnSegment>(0, 0)->x2(), f.segment<KRColumnSegment>(0, 1)->x1());
  }
  {
    // A negative width counts as 0: no area, never hit.
    ColumnChart f({{1, 2, 3}});
    f.series[0]->setWidth(-0.5f);
    f.render();
    EXPECT_EQ(f.series[0]->getSideBySideInfo()->delta(), 0);
    const auto c = f.segment<KRColumnSegment>(0, 1);
    // The point lies on the column's edge at half its height, so it would be a hit if the column
    // had any width.
    const Point inside(c->left() + f.series[0]->layerFrame().origin.x,
                       (c->top() + c->bottom()) / 2 + f.series[0]->layerFrame().origin.y);
    // A miss is reported as the number of points plus one, here 3 + 1 = 4, and not as a negative
    // index.
    EXPECT_EQ(f.series[0]->dataPointIndexAtPoint(inside), 4);
  }
  // A non-finite width or spacing is refused.
  auto series = std::make_shared<RecordingColumnSeries>();
  series->setWidth(test_support::kNaNf);
  series->setSpacing(test_support::kInff);
  EXPECT_FLOAT_EQ(series->width(), 0.8f);
  EXPECT_EQ(series->spacing(), 0);
  // The refusal comes before the notification, so no key is sent and nothing is refreshed for a
  // value that was not taken.
  EXPECT_TRUE(series->keys.empty());
}

TEST(KRColumnSeriesTest, RangesStandOnTheBaseline) {
  struct Case {
    std::vector<double> ys;
    double start;
    double end;
  };
  // The range is stretched to take in the baseline: 5, 3, 8 starts at 0 and not at 3. Values that
  // are all negative end at FLT_MIN, the smallest normal positive float, instead of at 0, and the
  // test compares that exactly.
  for (const Case& c : {Case{{5, 3, 8}, 0, 8}, Case{{-2, 4}, -2, 4},
                        Case{{-5, -1}, -5, static_cast<double>(FLT_MIN)}}) {
    ColumnChart f({c.ys});
    f.render();
    ASSERT_TRUE(f.series[0]->yRange());
    EXPECT_EQ(f.series[0]->yRange()->start(), c.start);
    EXPECT_EQ(f.series[0]->yRange()->end(), c.end);
  }
  // x values 1, 2, 3: padded by half the minimum distance.
  ColumnChart f({{1, 2, 3}});
  f.render();
  // The minimum distance is 1, so the range 1 to 3 grows by 0.5 on each side and the outer columns
  // have room.
  EXPECT_EQ(f.series[0]->xRange()->start(), 0.5);
  EXPECT_EQ(f.series[0]->xRange()->end(), 3.5);
}

TEST(KRColumnSeriesTest, HitTestsFindTheColumnUnderTheTouch) {
  ColumnChart f({{4, kNaN, 6}});
  f.render();
  auto& s = *f.series[0];
  const Point origin = s.layerFrame().origin;
  // Index 1 is left out because its value is missing and its segment is empty.
  for (std::size_t i : {0u, 2u}) {
    const auto c = f.segment<KRColumnSegment>(0, i);
    const Point centre((c->left() + c->right()) / 2 + origin.x,
                       (c->top() + c->bottom()) / 2 + origin.y);
    EXPECT_EQ(s.dataPointIndexAtPoint(centre), static_cast<std::int64_t>(i));
  }
  // Between columns, and where the missing point stands: no point (count + 1).
  const auto first = f.segment<KRColumnSegment>(0, 0);
  // x value 1.5 falls in the gap: the first column ends at 1.4 and the second slot would start at
  // 1.6.
  const double between = s.transformVisiblePointForXValueAndYValue(1.5, 1).x + origin.x;
  // The touch is 5 above the baseline, so it misses because of its x position and not because of
  // its height.
  EXPECT_EQ(s.dataPointIndexAtPoint({between, first->bottom() - 5 + origin.y}), 4);
  const double missing = s.transformVisiblePointForXValueAndYValue(2, 1).x + origin.x;
  EXPECT_EQ(s.dataPointIndexAtPoint({missing, first->bottom() - 5 + origin.y}), 4);
}

TEST(KRColumnSeriesTest, BadInputHasADefinedOutcome) {
  {
    // The written-out vector type fixes the meaning of the braces as one series without points;
    // bare braces could be read in more than one way.
    ColumnChart f(std::vector<std::vector<double>>{{}});
    f.render();
    EXPECT_TRUE(f.series[0]->segments().empty());
    // With no points the miss value is 0 + 1 = 1.
    EXPECT_EQ(f.series[0]->dataPointIndexAtPoint({100, 100}), 1);
  }
  {
    ColumnChart f(std::vector<std::vector<double>>{{7}});
    f.render("column_single_point");
    ASSERT_EQ(f.series[0]->segments().size(), 1u);
    EXPECT_NEAR(f.segment<KRColumnSegment>(0, 0)->x1(), 0.6, 1e-6);  // minimum distance 1
    EXPECT_EQ(f.series[0]->yRange()->start(), 0);
  }
  {
    ColumnChart f({{kNaN, kNaN}});
    const auto image = f.render();
    for (const auto& segment : f.series[0]->segments())
      EXPECT_TRUE(segment->isEmpty());
    // Missing values contribute nothing, not even the baseline, so the range stays unset instead
    // of becoming 0 to 0.
    EXPECT_TRUE(f.series[0]->yRange()->isUnset());
    EXPECT_EQ(f.series[0]->dataPointIndexAtPoint({160, 120}), 3);
  }
  {
    // An x value of another kind than the first point's is a missing point.
    ColumnChart f({{1, 2}}, false, false);
    f.source->points[0][1] =
        testing::point(plat::ns::Value::string("b"), plat::ns::Value::number(2));
    f.chart->setDataSource(f.source);
    f.render();
    ASSERT_EQ(f.series[0]->segments().size(), 2u);
    EXPECT_FALSE(f.segment<KRColumnSegment>(0, 0)->isEmpty());
    EXPECT_TRUE(f.segment<KRColumnSegment>(0, 1)->isEmpty());
  }
}

TEST(KRColumnSeriesTest, BorderChangesRecolourTheSegmentsInPlace) {
  ColumnChart f({{1, 2}}, false, false);
  auto series = std::make_shared<RecordingColumnSeries>();
  // The recording series takes the place of the fixture's own before the chart gets the source.
  // From here on the checks read this object and not f.series.
  f.source->seriesList[0] = series;
  f.chart->setDataSource(f.source);
  f.render();
  const auto segment = std::dynamic_pointer_cast<KRColumnSegment>(series->segments().at(0));
  // Drops the keys sent during setup, so that only the changes below are counted.
  series->keys.clear();
  series->setBorderColor(Color::clearColor());  // the same object: nothing
  // 2 is already the default width, and setting an equal value sends no key.
  series->setBorderWidth(2);
  EXPECT_TRUE(series->keys.empty());
  series->setBorderColor(Color::blackColor());
  series->setBorderWidth(3);
  EXPECT_EQ(series->keys, (std::vector<std::string>{"borderColor", "borderWidth"}));
  EXPECT_TRUE(f.chart->requiredSeriesRefresh());
  // The existing segment has the new values before any render, as the series passes them on when
  // it handles the key.
  EXPECT_EQ(segment->borderColor(), Color::blackColor());
  EXPECT_EQ(segment->borderWidth(), 3);
  f.render();
  EXPECT_EQ(series->segments().at(0), segment);  // not recreated
}

// The layers of the tree that the next display pass draws.
void collectLayersToDraw(const std::shared_ptr<plat::ca::Layer>& layer,
                         std::vector<const plat::ca::Layer*>& out) {
  // Walks depth first, a layer before its sublayers. The result follows the tree's order, so
  // callers that compare it must sort.
  if (layer->needsDisplay()) out.push_back(layer.get());
  for (const auto& sublayer : layer->sublayers())
    collectLayersToDraw(sublayer, out);
}

TEST(KRColumnSeriesTest, AColourChangeRedrawsOnlyItsOwnSeries) {
  ColumnChart f({{1, 2, 3}, {2, 3, 4}, {3, 4, 5}});
  f.render();
  const auto layersToDraw = [&] {
    std::vector<const plat::ca::Layer*> layers;
    collectLayersToDraw(f.window->layer(), layers);
    return layers;
  };
  // Lets pending work finish first. A layer still waiting to be drawn from the first render would
  // otherwise be counted as a result of the colour change.
  f.loop->runUntilIdle();
  ASSERT_TRUE(layersToDraw().empty());
  const auto& changed = *f.series[1];
  // The series' own drawing surface and its marker surface are the two layers that may be redrawn.
  const std::vector<const plat::ca::Layer*> own = {changed.seriesRenderingSurface().get(),
                                                   changed.markerRenderingSurface().get()};
  f.series[1]->setColor(Color::redColor());
  auto layers = layersToDraw();
  // Vectors are compared element by element, so both lists are sorted by address to make the order
  // in the tree irrelevant.
  std::sort(layers.begin(), layers.end());
  auto expected = own;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(layers, expected);
  // A segment held from before reads the new colour before the frame; the frame draws it.
  EXPECT_EQ(f.segment<KRColumnSegment>(1, 0)->color(), Color::redColor());
  const auto image = f.render();
  for (const auto& segment : f.series[1]->segments())
    EXPECT_EQ(segment->color(), Color::redColor());
  EXPECT_NE(f.segment<KRColumnSegment>(0, 0)->color(), Color::redColor());
  const auto c = f.segment<KRColumnSegment>(1, 2);
  const Point origin = f.series[1]->layerFrame().origin;
  ASSERT_TRUE(image);
  // Reads the middle of the last column of the changed series. Pixels are alpha, red, green, blue
  // from the high byte down, so this is opaque red.
  EXPECT_EQ(image->pixelAtPoint(
                {(c->left() + c->right()) / 2 + origin.x, (c->top() + c->bottom()) / 2 + origin.y}),
            0xFFFF0000u);

  // A visible legend shows the colour too: it is refreshed with the chart's layout.
  f.chart->legend()->setVisible(true);
  f.render();
  // The flag has to be clear before the next change, or the check after it would prove nothing.
  ASSERT_FALSE(f.chart->requiredLegendRefresh());
  f.series[1]->setColor(Color::blueColor());
  EXPECT_TRUE(f.chart->requiredLegendRefresh());
  // With the legend visible, more layers than the series' own two have to be drawn.
  EXPECT_GT(layersToDraw().size(), own.size());
}

TEST(KRColumnSeriesTest, TheSelectedPointTakesTheSelectionColour) {
  ColumnChart f({{1, 2, 3}}, false, false);
  f.series[0]->setEnableDataPointSelection(true);
  // The selection is made before the data source is set, so the first segments must already pick
  // up the selection colour.
  f.series[0]->setSelectedDataPointIndex(2);
  f.chart->setDataSource(f.source);
  f.render();
  EXPECT_EQ(f.segment<KRColumnSegment>(0, 2)->color(), f.series[0]->selectedDataPointColor());
  EXPECT_NE(f.segment<KRColumnSegment>(0, 1)->color(), f.series[0]->selectedDataPointColor());
}

TEST(KRColumnSeriesTest, GrowAnimationRunsToItsEnd) {
  ColumnChart f({{4, -3, 6}}, false, false);
  // Animation has to be enabled before the first render, since that render starts the growth.
  f.series[0]->setEnableAnimation(true);
  f.series[0]->setAnimationDuration(1);
  f.series[0]->dataMarker()->setShowMarker(true);
  f.series[0]->dataMarker()->setMarkerColor(Color::blueColor());
  f.chart->setDataSource(f.source);
  const auto startImage = f.render("column_animation_start");
  const auto c = f.segment<KRColumnSegment>(0, 0);
  // Markers wait for the segment animations to stop.
  double markerX = 0;
  double markerY = 0;
  // Fills both coordinates in the series' layer; the layer's origin is then added to find the
  // marker in the rendered image. The same pixel is read again at the end.
  f.series[0]->positionsAtIndexWithXAndY(2, markerX, markerY);
  const Point marker(markerX + f.series[0]->layerFrame().origin.x,
                     markerY + f.series[0]->layerFrame().origin.y);
  ASSERT_TRUE(startImage);
  EXPECT_NE(startImage->pixelAtPoint(marker), 0xFF0000FFu);
  // The columns grow together in the series' one layer, which scales along y about the
  // baseline: the baseline stays where it is while everything else moves out of it.
  const auto layer = f.series[0]->segmentsAnimationLayer();
  ASSERT_TRUE(layer);
  // The segments have no animation layers of their own; one shared layer moves them all.
  EXPECT_FALSE(c->actualAnimationLayer());
  EXPECT_TRUE(f.series[0]->needToAnimateSeries());
  const double baseline = f.y->pointForValue(0);
  // Maps a y inside the layer to where it currently appears in the parent: the distance from the
  // anchor point times the y scale, added to the layer's position. At scale 0 every y lands on the
  // position, which therefore has to be the baseline.
  const auto place = [&](double y) {
    const auto g = layer->presentation();
    return g.position.y +
           g.transform.d * (y - g.bounds.origin.y - g.anchorPoint.y * g.bounds.size.height);
  };
  EXPECT_NEAR(place(baseline), baseline, 1e-3);
  EXPECT_NEAR(layer->presentation().transform.d, 0, 1e-9);
  // Half of the 1 second duration. The easing curve is symmetric, so the scale is 0.5 there as
  // well.
  plat::ns::RunLoop::main().advance(0.5);
  f.render("column_animation_middle");
  // Halfway (ease-in-ease-out) the columns are half grown, still on the baseline: the negative
  // column's bottom edge has moved half way down.
  EXPECT_NEAR(layer->presentation().transform.d, 0.5, 1e-3);
  EXPECT_NEAR(place(baseline), baseline, 1e-3);
  const auto negative = f.segment<KRColumnSegment>(0, 1);
  // At scale 0.5 an edge lies midway between the baseline and its final place.
  EXPECT_NEAR(place(negative->bottom()), (baseline + negative->bottom()) / 2, 1e-3);
  // Together with the first step this makes 1.1 seconds, just past the duration, and draining the
  // loop lets the end of the animation be handled.
  plat::ns::RunLoop::main().advance(0.6);
  plat::ns::RunLoop::main().runUntilIdle();
  const auto image = f.render("column_animation_end");
  // The layer's last frame, the columns at rest, stays until the series draws again.
  EXPECT_FALSE(layer->hasAnimations());
  for (const auto& segment : f.series[0]->segments()) {
    EXPECT_FALSE(segment->actualAnimationLayer());
    EXPECT_FALSE(segment->enableAnimation());
  }
  EXPECT_FALSE(f.series[0]->needToAnimateSeries());
  // Once the markers have faded in they show at the value ends.
  plat::ns::RunLoop::main().advance(2);
  plat::ns::RunLoop::main().runUntilIdle();
  const auto markerImage = f.render("column_animation_markers");
  ASSERT_TRUE(markerImage);
  EXPECT_EQ(markerImage->pixelAtPoint(marker), 0xFF0000FFu);
  // Drawn statically at the end: the first column's middle is coloured.
  const Point origin = f.series[0]->layerFrame().origin;
  ASSERT_TRUE(image);
  EXPECT_FALSE(isWhiteColumnPixel(image->pixelAtPoint(
      {(c->left() + c->right()) / 2 + origin.x, (c->top() + c->bottom()) / 2 + origin.y})));
}

TEST(KRColumnSeriesTest, GrowAnimationOfATransposedColumnIsSideways) {
  ColumnChart f({{4}}, false, false);
  f.series[0]->setIsTransposed(true);
  f.series[0]->setEnableAnimation(true);
  f.chart->setDataSource(f.source);
  f.render();
  // The series' one layer scales along x about the baseline, which stays where it is.
  const auto layer = f.series[0]->segmentsAnimationLayer();
  ASSERT_TRUE(layer);
  EXPECT_FALSE(f.segment<KRColumnSegment>(0, 0)->actualAnimationLayer());
  const auto g = layer->presentation();
  const double baseline = f.y->pointForValue(0);
  // In the transform a scales x and d scales y. Only x starts at 0, so the column has its full
  // thickness from the start and grows in length.
  EXPECT_NEAR(g.transform.a, 0, 1e-9);
  EXPECT_NEAR(g.transform.d, 1, 1e-9);
  // For a transposed series the y axis runs sideways, so pointForValue gives an x coordinate here.
  EXPECT_NEAR(g.position.x, baseline, 1e-3);
  // Without animation on the segment there is none to give.
  KRColumnSegment plain;
  EXPECT_FALSE(f.series[0]->animationForSegment(plain));
}

TEST(KRColumnSeriesTest, LabelAnchorsAtTopCentreAndBottom) {
  ColumnChart f({{10, -4}});
  f.render();
  auto& s = *f.series[0];
  const double baseline = f.y->pointForValue(0);
  const double top = s.transformVisiblePointForXValueAndYValue(1, 10).y;
  const double centreX = s.transformVisiblePointForXValueAndYValue(1, 10).x;
  struct Case {
    KRColumnDataMarkerPosition position;
    double anchorY;
    double labelValue;
  };
  // The first value is 10, so the label shows 10 at the top, half of it, 5, at the centre and 0 at
  // the baseline. The centre anchor is the mean of the other two.
  for (const Case& c : {Case{KRColumnDataMarkerPosition::Top, top, 10},
                        Case{KRColumnDataMarkerPosition::Center, (top + baseline) / 2, 5},
                        Case{KRColumnDataMarkerPosition::Bottom, baseline, 0}}) {
    // No render follows: the anchor and the label value are worked out from the current position
    // on each call.
    s.setDataMarkerPosition(c.position);
    double x = 0;
    double y = 0;
    s.positionsAtIndexWithXAndY(0, x, y);
    EXPECT_NEAR(x, centreX, 1e-9);
    EXPECT_NEAR(y, c.anchorY, 1e-9);
    EXPECT_EQ(s.calculateDataMarkerLabelPositionAtIndex(0), c.labelValue);
  }
  double x = 0;
  double y = 0;
  // An index past the two points sets both outputs to NaN, which overwrites the zeros they start
  // with.
  s.positionsAtIndexWithXAndY(5, x, y);
  EXPECT_TRUE(std::isnan(x) && std::isnan(y));
  EXPECT_TRUE(std::isnan(s.calculateDataMarkerLabelPositionAtIndex(-1)));
}

TEST(KRColumnSeriesTest, LabelSidesFollowTheSignAndThePosition) {
  ColumnChart f({{10, -4}});
  f.render();
  auto& s = *f.series[0];
  const auto style = s.dataMarker()->labelStyle();
  const double pad = style->labelPadding();
  // The gap between anchor and label is half the border, the mean of the top and bottom margins,
  // and the padding.
  const double g =
      style->borderWidth() / 2.0 + (style->margin().top + style->margin().bottom) / 2 + pad;
  const plat::cg::Size size(20, 10);
  // Top: the outer label of a positive column above the anchor, inner below.
  EXPECT_EQ(
      s.calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(100, 50, 0, size),
      Point(90, 50 - 10 - g));
  EXPECT_EQ(
      s.calculateDataMarkerInnerPositionWithCenterXCenterYLabelIndexLabelSize(100, 50, 0, size),
      Point(90, 50 + g));
  // A negative column swaps the sides.
  EXPECT_EQ(
      s.calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(100, 50, 1, size),
      Point(90, 50 + g));
  // Bottom: the outer label of a positive column lies below the baseline.
  s.setDataMarkerPosition(KRColumnDataMarkerPosition::Bottom);
  EXPECT_EQ(
      s.calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(100, 50, 0, size),
      Point(90, 50 + g));
  EXPECT_EQ(
      s.calculateDataMarkerInnerPositionWithCenterXCenterYLabelIndexLabelSize(100, 50, 0, size),
      Point(90, 50 - 10 - g));
  // The negative sign and the Bottom position each swap the sides, so together they cancel out and
  // the outer label is above again.
  EXPECT_EQ(
      s.calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(100, 50, 1, size),
      Point(90, 50 - 10 - g));
  // Transposed: left and right of the anchor, vertically centred.
  s.setDataMarkerPosition(KRColumnDataMarkerPosition::Top);
  s.setIsTransposed(true);
  // Sideways the gap uses the left and right margins instead of top and bottom.
  const double gh =
      style->borderWidth() / 2.0 + (style->margin().left + style->margin().right) / 2 + pad;
  // Beside the anchor the label is centred vertically: 50 - 10 / 2 = 45. For the negative value
  // below, the label's width of 20 is also taken off, so that its right edge ends at the gap.
  EXPECT_EQ(
      s.calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(100, 50, 0, size),
      Point(100 + gh, 45));
  EXPECT_EQ(
      s.calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(100, 50, 1, size),
      Point(100 - 20 - gh, 45));
}

TEST(KRColumnSeriesTest, ConnectorEndFollowsTheValueDirection) {
  ColumnChart f({{10, -4}});
  f.render();
  auto& s = *f.series[0];
  s.dataMarker()->connectorLineStyle()->setConnectorHeight(10);
  // The angle the label pass hands over for the default rotation of 90 degrees.
  const float down = (90 / -360.0f + 1.0f) * 6.28f;
  // Top, automatic label: up from a positive value, down from a negative one.
  Point end =
      s.calculateConnectorLinePositionWithCenterXCenterYIndexSizeAndAngle(50, 50, 0, {}, down);
  EXPECT_NEAR(end.y, 40, 1e-2);
  end = s.calculateConnectorLinePositionWithCenterXCenterYIndexSizeAndAngle(50, 50, 1, {}, down);
  EXPECT_NEAR(end.y, 60, 1e-2);
  s.setDataMarkerPosition(KRColumnDataMarkerPosition::Bottom);
  end = s.calculateConnectorLinePositionWithCenterXCenterYIndexSizeAndAngle(50, 50, 0, {}, down);
  EXPECT_NEAR(end.y, 60, 1e-2);
  // The cosine of 4.71 is about -0.0024, so the end is about 0.024 off to the side, which the
  // tolerance of 0.05 allows.
  EXPECT_NEAR(end.x, 50, 0.05);  // 6.28 is not quite 2 pi
}

TEST(KRColumnSeriesTest, RendersColumnsWithMarkersAndLabels) {
  for (bool transposed : {false, true}) {
    ColumnChart f({{4, 7, -3, 5}, {6, 2, 3, kNaN}}, false, false);
    for (const auto& s : f.series) {
      s->setIsTransposed(transposed);
      s->dataMarker()->setShowMarker(true);
      s->dataMarker()->setShowLabel(true);
      s->setBorderColor(Color::blackColor());
      s->setBorderWidth(1);
    }
    // Puts the labels of the second series in the middle of its columns, while the first series
    // keeps them at the value end.
    f.series[1]->setDataMarkerPosition(KRColumnDataMarkerPosition::Center);
    f.chart->setDataSource(f.source);
    const auto image = f.render(transposed ? "column_chart_transposed" : "column_chart");
    ASSERT_TRUE(image);
    // Each column's middle shows its colour; the series' colours differ.
    const Point origin = f.series[0]->layerFrame().origin;
    const auto c0 = f.segment<KRColumnSegment>(0, 1);
    const auto c1 = f.segment<KRColumnSegment>(1, 0);
    // The sample is a quarter of the height below the top edge, away from the exact middle.
    const std::uint32_t p0 = image->pixelAtPoint(
        {(c0->left() + c0->right()) / 2 + origin.x, (c0->top() * 3 + c0->bottom()) / 4 + origin.y});
    // This series has its marker and label at the centre, so the sample is moved a quarter in from
    // both the left and the top edge.
    const std::uint32_t p1 = image->pixelAtPoint({(c1->left() * 3 + c1->right()) / 4 + origin.x,
                                                  (c1->top() * 3 + c1->bottom()) / 4 + origin.y});
    EXPECT_FALSE(isWhiteColumnPixel(p0));
    EXPECT_FALSE(isWhiteColumnPixel(p1));
    EXPECT_NE(p0, p1);
    if (transposed) {
      EXPECT_NE(c0->left(), c0->right());
      // A transposed column is longer sideways than it is high. The absolute values make the check
      // independent of which edge has the larger coordinate.
      EXPECT_LT(std::abs(c0->top() - c0->bottom()), std::abs(c0->left() - c0->right()));
    } else {
      EXPECT_LT(std::abs(c0->left() - c0->right()), std::abs(c0->top() - c0->bottom()));
    }
  }
}

}  // namespace
}  // namespace kr

namespace kr {
namespace {

TEST(KRColumnSeriesTest, InsertedAndRemovedPointsRebuildTheColumns) {
  ColumnChart f({{1, 2, 3}});
  f.render();
  // The source is changed first and the chart is told afterwards; the index passed to the chart
  // names the point's place in the changed list.
  f.source->points[0].insert(
      f.source->points[0].begin() + 1,
      testing::point(plat::ns::Value::number(1.5), plat::ns::Value::number(9)));
  f.chart->insertDataPointAtIndexInSeriesAtIndex(1, 0);
  f.render();
  ASSERT_EQ(f.series[0]->segments().size(), 4u);
  EXPECT_EQ(f.segment<KRColumnSegment>(0, 1)->y1(), 9);
  // The points after the insertion move up by one, so the segment of the former last point now has
  // index 3.
  EXPECT_EQ(f.segment<KRColumnSegment>(0, 3)->index(), 3);
  f.source->points[0].erase(f.source->points[0].begin());
  f.chart->removeDataPointAtIndexInSeriesAtIndex(0, 0);
  f.render();
  ASSERT_EQ(f.series[0]->segments().size(), 3u);
  // With the first point gone, the inserted one with value 9 moves to the front.
  EXPECT_EQ(f.segment<KRColumnSegment>(0, 0)->y1(), 9);
  // Out-of-range indexes change nothing.
  f.chart->removeDataPointAtIndexInSeriesAtIndex(7, 0);
  f.chart->insertDataPointAtIndexInSeriesAtIndex(-1, 0);
  f.render();
  EXPECT_EQ(f.series[0]->segments().size(), 3u);
}

TEST(KRColumnSeriesTest, DataMarkerPositionChangeRefreshesMarkersAndSeries) {
  auto series = std::make_shared<RecordingColumnSeries>();
  series->setDataMarkerPosition(KRColumnDataMarkerPosition::Top);  // unchanged: nothing
  EXPECT_TRUE(series->keys.empty());
  series->setDataMarkerPosition(KRColumnDataMarkerPosition::Center);
  // One change sends exactly one key, although it marks both the markers and the series for
  // refresh.
  EXPECT_EQ(series->keys, std::vector<std::string>{"dataMarkerPosition"});
  EXPECT_TRUE(series->requiredMarkerRefresh());
  EXPECT_TRUE(series->requiredSeriesRefresh());
  // Without a chart a width change still asks for new segments once there
  // are points; none here.
  series->setWidth(0.5f);
  EXPECT_EQ(series->keys.back(), "width");
}

TEST(KRColumnSeriesTest, ATransposedColumnIsHitWhereItIsDrawn) {
  ColumnChart f({{3, 6}}, false, false);
  f.series[0]->setIsTransposed(true);
  f.chart->setDataSource(f.source);
  f.render("column_transposed_hit");
  const auto c = f.segment<KRColumnSegment>(0, 1);
  const Point origin = f.series[0]->layerFrame().origin;
  // The touch is a quarter of the length in from the left edge and at half the thickness, well
  // inside the column of the second point.
  EXPECT_EQ(f.series[0]->dataPointIndexAtPoint({(c->left() * 3 + c->right()) / 4 + origin.x,
                                                (c->top() + c->bottom()) / 2 + origin.y}),
            1);
  // Taking the larger of left and right finds the far edge whichever way the column runs. 3 beyond
  // it is a miss, reported as 2 points + 1 = 3.
  EXPECT_EQ(f.series[0]->dataPointIndexAtPoint({std::max(c->left(), c->right()) + 3 + origin.x,
                                                (c->top() + c->bottom()) / 2 + origin.y}),
            3);
}

}  // namespace
}  // namespace kr
