/*
 * Checks how axis labels are placed, hidden on collision, wrapped into rows and measured as a
 * band. A probe layout enters the work midway: it is given either finished boxes, to test
 * collisions, or bare sizes, to test placement and plot offsets. The remaining tests get their
 * layout from the engine's factory and run the whole measuring. Labels live on the axis while
 * their sizes and boxes live in the layout, matched by index, so both must be filled together and
 * in the same order.
 */
#include "engine/axes/KRAxisLabelLayout.h"

#include <gtest/gtest.h>

#include "engine/axes/KRAxisLabel.h"
#include "engine/axes/KRAxisStyles.h"
#include "engine/axes/KRNumericalAxis.h"
#include "platform/text/TextDrawing.h"
#include "tests/engine/axes/KRAxisTestSupport.h"

namespace kr {
namespace {

using plat::cg::Rect;
using plat::cg::Size;
using Rows = std::vector<std::vector<std::size_t>>;

// A horizontal layout whose label boxes the test places directly.
class HorizontalProbe : public KRHorizontalLabelLayout {
 public:
  // Sets the axis by hand because the engine's factory returns its own layout classes, not this
  // probe.
  static std::shared_ptr<HorizontalProbe> make(const std::shared_ptr<KRAxis>& axis) {
    auto probe = std::make_shared<HorizontalProbe>();
    probe->axis_ = axis;
    return probe;
  }
  // One label per rectangle (desired = computed = the rectangle's size), all in
  // the first row.
  void place(KRAxis& axis, const std::vector<Rect>& rects) {
    // The axis' labels start afresh here, but the sizes and boxes below are appended to. Fill a
    // probe once and make a new one for the next arrangement, or the indices no longer match.
    axis.visibleLabels().clear();
    rectsByRowsAndCols_.assign(1, {});
    for (std::size_t i = 0; i < rects.size(); ++i) {
      auto label = std::make_shared<KRAxisLabel>(static_cast<double>(i), "x");
      label->setVisible(true);
      axis.visibleLabels().push_back(label);
      desiredSizes_.push_back(rects[i].size);
      labelsRect_.push_back(rects[i]);
      // Rows hold label indices, not boxes, so index i has to mean the same label in the axis and
      // in the layout's arrays.
      rectsByRowsAndCols_.front().push_back(i);
    }
  }
  // Gives the sizes but no boxes, as the placement or plot offset calculation called next works
  // from positions and sizes. The rule of filling a probe once holds here too.
  void setSizes(KRAxis& axis, const std::vector<std::pair<double, Size>>& labels) {
    axis.visibleLabels().clear();
    for (const auto& [position, size] : labels) {
      auto label = std::make_shared<KRAxisLabel>(position, "x");
      label->setVisible(true);
      axis.visibleLabels().push_back(label);
      desiredSizes_.push_back(size);
    }
  }
};

// Reads the flags in label order, so that one comparison covers the whole axis.
std::vector<bool> visibility(const KRAxis& axis) {
  std::vector<bool> result;
  for (const auto& label : axis.visibleLabels())
    result.push_back(label->isVisible());
  return result;
}

// Labels 0 to 3: 1 collides with 0, 2 does not collide with 0, 3 (the last)
// collides with 2 (and with 1).
const std::vector<Rect> kFourLabels = {Rect(0, 0, 20, 10), Rect(10, 0, 20, 10), Rect(40, 0, 20, 10),
                                       Rect(25, 0, 20, 10)};

// One pair of edge settings and the visibility expected for the labels 0 to 3.
struct HideCase {
  KRAxisEdgeLabelsVisibilityMode visibilityMode;
  KRAxisEdgeLabelsDrawingMode drawingMode;
  std::vector<bool> visible;
};

TEST(KRAxisLabelLayoutTest, HideActionKeepsTheLastLabelOnlyWhenEdgesAreShown) {
  // Along x the boxes are 0 to 20, 10 to 30, 40 to 60 and 25 to 45. By default 1 yields to 0 and 3
  // yields to 2. When the last label must stay, 2 yields to 3 instead.
  const HideCase cases[] = {
      {KRAxisEdgeLabelsVisibilityMode::Default,
       KRAxisEdgeLabelsDrawingMode::Center,
       {true, false, true, false}},
      {KRAxisEdgeLabelsVisibilityMode::AlwaysVisible,
       KRAxisEdgeLabelsDrawingMode::Center,
       {true, false, false, true}},
      // The walk back hides 2 and 1 (both collide with 3) and stops at 0.
      {KRAxisEdgeLabelsVisibilityMode::AlwaysVisible,
       KRAxisEdgeLabelsDrawingMode::Shift,
       {true, false, false, true}},
  };
  for (const auto& c : cases) {
    // A new axis for each case, since the layout writes the visible flags onto the axis' labels.
    const auto axis = KRNumericalAxis::make();
    axis->setEdgeLabelsVisibilityMode(c.visibilityMode);
    axis->setEdgeLabelsDrawingMode(c.drawingMode);
    const auto layout = HorizontalProbe::make(axis);
    layout->place(*axis, kFourLabels);
    layout->layoutElements();
    EXPECT_EQ(visibility(*axis), c.visible)
        << static_cast<int>(c.visibilityMode) << " " << static_cast<int>(c.drawingMode);
  }
}

TEST(KRAxisLabelLayoutTest, WalkBackStopsAtTheFirstLabelThatMakesRoom) {
  const auto axis = KRNumericalAxis::make();
  axis->setEdgeLabelsVisibilityMode(KRAxisEdgeLabelsVisibilityMode::AlwaysVisible);
  axis->setEdgeLabelsDrawingMode(KRAxisEdgeLabelsDrawingMode::Fit);
  const auto layout = HorizontalProbe::make(axis);
  // 3 collides with 2 only; 1 is far from both.
  layout->place(
      *axis, {Rect(0, 0, 10, 10), Rect(30, 0, 10, 10), Rect(60, 0, 10, 10), Rect(65, 0, 10, 10)});
  layout->layoutElements();
  // The last box, 65 to 75, hides 2 at 60 to 70. The walk then meets 1 at 30 to 40, which leaves
  // room, and ends there.
  EXPECT_EQ(visibility(*axis), (std::vector<bool>{true, true, false, true}));
}

TEST(KRAxisLabelLayoutTest, VisibleWhenNotZoomedKeepsTheLastLabelOnlyUnzoomed) {
  for (const float zoom : {1.0f, 0.5f}) {
    const auto axis = KRNumericalAxis::make();
    axis->setEdgeLabelsVisibilityMode(KRAxisEdgeLabelsVisibilityMode::VisibleWhenNotZoomed);
    axis->setZoomFactor(zoom);
    const auto layout = HorizontalProbe::make(axis);
    layout->place(*axis, kFourLabels);
    layout->layoutElements();
    // At zoom 1 the last label stays although it collides with 2. At 0.5 it loses that protection
    // and is hidden as in the default mode.
    EXPECT_EQ(visibility(*axis).back(), zoom == 1.0f) << zoom;
  }
}

TEST(KRAxisLabelLayoutTest, MultipleRowsAndTheirExtent) {
  const auto axis = KRNumericalAxis::make();
  axis->setLabelsIntersectAction(KRAxisLabelsIntersectAction::MultipleRows);
  const auto layout = HorizontalProbe::make(axis);
  // Each label touches its neighbours only.
  layout->place(*axis, {Rect(0, 0, 20, 10), Rect(20, 0, 20, 12), Rect(40, 0, 20, 10),
                        Rect(60, 0, 20, 12), Rect(80, 0, 20, 10)});
  // The extent is the sum of the tallest label in each row: 10 for the first and 12 for the
  // second.
  EXPECT_FLOAT_EQ(layout->layoutElements(), 10 + 12);
  // Label 1 touches 0 at x = 20 and moves down. Label 2 touches 1 but not 0, which ends 20 points
  // before it, so it goes back to the first row, and so on in turn.
  EXPECT_EQ(layout->rectsByRowsAndCols(), (Rows{{0, 2, 4}, {1, 3}}));
  EXPECT_EQ(visibility(*axis), (std::vector<bool>(5, true)));
}

TEST(KRAxisLabelLayoutTest, NoneActionLeavesEveryLabel) {
  const auto axis = KRNumericalAxis::make();
  axis->setLabelsIntersectAction(KRAxisLabelsIntersectAction::None);
  const auto layout = HorizontalProbe::make(axis);
  layout->place(*axis, kFourLabels);
  // Overlapping labels stay in one row, so the extent is the height of a single label.
  EXPECT_FLOAT_EQ(layout->layoutElements(), 10);
  EXPECT_EQ(visibility(*axis), (std::vector<bool>(4, true)));
}

TEST(KRAxisLabelLayoutTest, ShiftAndHideEdgeModes) {
  const auto axis = KRNumericalAxis::make();
  axis->setVisibleRange(KRDoubleRange(0, 100));
  axis->setEdgeLabelsDrawingMode(KRAxisEdgeLabelsDrawingMode::Shift);
  auto layout = HorizontalProbe::make(axis);
  layout->setSizes(*axis, {{0, Size(24, 10)}, {50, Size(30, 10)}, {100, Size(40, 10)}});
  // 300 points for 0 to 100 make 3 points per unit. The middle label is centred at 150 and starts
  // at 135. The last is centred at 300, would reach 320, and is moved back by 20 to start at 260.
  layout->calculateLabelsBoundsForAvailableSize(300);
  EXPECT_EQ(layout->labelsRect()[0], Rect(0, 0, 24, 10));    // from -12
  EXPECT_EQ(layout->labelsRect()[1], Rect(135, 0, 30, 10));  // centred
  EXPECT_EQ(layout->labelsRect()[2], Rect(260, 0, 40, 10));  // from 280

  axis->setEdgeLabelsDrawingMode(KRAxisEdgeLabelsDrawingMode::Hide);
  layout = HorizontalProbe::make(axis);
  layout->setSizes(*axis, {{0, Size(24, 10)}, {50, Size(30, 10)}, {100, Size(40, 10)}});
  layout->calculateLabelsBoundsForAvailableSize(300);
  // Hiding an edge label also empties its box, so it takes no room, besides clearing the visible
  // flag checked below.
  EXPECT_EQ(layout->labelsRect()[0], Rect());
  EXPECT_EQ(layout->labelsRect()[2], Rect());
  EXPECT_EQ(visibility(*axis), (std::vector<bool>{false, true, false}));

  // One label is both the first and the last.
  axis->setEdgeLabelsDrawingMode(KRAxisEdgeLabelsDrawingMode::Shift);
  layout = HorizontalProbe::make(axis);
  layout->setSizes(*axis, {{100, Size(40, 10)}});
  layout->calculateLabelsBoundsForAvailableSize(300);
  // As the first label it would need no move, since it starts at 280. The rule for the last label
  // has to apply as well to bring it back inside.
  EXPECT_EQ(layout->labelsRect()[0], Rect(260, 0, 40, 10));
}

TEST(KRAxisLabelLayoutTest, FitModeTakesRoomForTheEdgeLabels) {
  const auto axis = KRNumericalAxis::make();
  axis->setVisibleRange(KRDoubleRange(0, 100));
  axis->setEdgeLabelsDrawingMode(KRAxisEdgeLabelsDrawingMode::Fit);
  const auto layout = HorizontalProbe::make(axis);
  layout->setSizes(*axis, {{0, Size(40, 10)}, {50, Size(30, 10)}, {80, Size(60, 10)}});
  layout->calculateActualPlotOffset(Size(300, 50));
  // The first label, 40 wide and centred on the start, reaches 20 over it. The last is centred at
  // 240 and ends at 270, inside the 300, so it asks for nothing.
  EXPECT_EQ(axis->actualPlotOffset(), 20);

  // A last label reaching over the end asks for half its width, also when it
  // sits exactly at the end.
  axis->setVisibleRange(KRDoubleRange(0, 80));
  layout->calculateActualPlotOffset(Size(300, 50));
  // The larger of the two needs wins: half of 60 at the end against half of 40 at the start.
  EXPECT_EQ(axis->actualPlotOffset(), 30);
  axis->setVisibleRange(KRDoubleRange(0, 160));  // the last label well inside
  layout->calculateActualPlotOffset(Size(300, 50));
  // The offset falls from 30 back to 20, so it is worked out anew on each call and does not just
  // grow.
  EXPECT_EQ(axis->actualPlotOffset(), 20);

  // A plot offset that is already larger stands.
  axis->setPlotOffset(45);
  layout->calculateActualPlotOffset(Size(300, 50));
  EXPECT_EQ(axis->actualPlotOffset(), 45);

  // Other modes take the plot offset as set.
  axis->setEdgeLabelsDrawingMode(KRAxisEdgeLabelsDrawingMode::Center);
  axis->setPlotOffset(5);
  layout->calculateActualPlotOffset(Size(300, 50));
  // The first label still reaches 20 over the start, but outside the Fit mode that does not raise
  // the offset.
  EXPECT_EQ(axis->actualPlotOffset(), 5);
}

TEST(KRAxisLabelLayoutTest, TouchingBoxesCollideUnlessRotatedApart) {
  const auto axis = KRNumericalAxis::make();
  const auto layout = HorizontalProbe::make(axis);
  layout->place(*axis, {Rect(0, 0, 20, 10), Rect(20, 0, 20, 10)});
  // The boxes share the edge at x = 20 without overlapping, and that already counts as a
  // collision.
  EXPECT_TRUE(layout->rectAtIndexIntersectsWithRectAtIndex(layout->labelsRect()[0], 0,
                                                           layout->labelsRect()[1], 1));
  // Turned by 90 degrees about their centres, the boxes are 10 wide and apart.
  axis->setLabelRotationAngle(90);
  // The centres stay at 10 and 30, so the turned boxes cover 5 to 15 and 25 to 35. The stored
  // boxes are unchanged: the angle is taken from the axis when they are compared.
  EXPECT_FALSE(layout->rectAtIndexIntersectsWithRectAtIndex(layout->labelsRect()[0], 0,
                                                            layout->labelsRect()[1], 1));
}

TEST(KRAxisLabelLayoutTest, MeasuredBandAndRotatedSizes) {
  const auto axis =
      testing::FixedRangeAxis::make(KRDoubleRange(0, 100), KRAxisOrientation::Horizontal);
  // This fills the axis' visible labels, which the layout made below needs before it can measure
  // anything.
  axis->computeDesiredSize(Size(320, 100));
  ASSERT_FALSE(axis->visibleLabels().empty());
  auto layout = KRAxisLabelLayout::axisLayoutWithAxis(axis);
  const Size band = layout->measure(Size(320, 100));
  const Size text = plat::text::measureText("100", axis->labelStyle()->font().get());
  const double boxHeight = text.height + 2;  // margin 1 above and below
  // With a single row, the band is the label box plus 2 more points. The comparison is made in
  // float, as the sizes need not agree to the last digit of a double.
  EXPECT_FLOAT_EQ(static_cast<float>(band.height), static_cast<float>(boxHeight + 2));
  EXPECT_EQ(band.width, 320);
  EXPECT_TRUE(axis->visibleLabels().front()->isVisible());
  // Labels are centred on their values along the rendered length.
  const Rect& r = layout->labelsRect()[1];  // the label at 20
  EXPECT_NEAR(r.origin.x + r.size.width / 2, 320 * 0.2, 1e-3);

  axis->setLabelExtent(50);
  layout = KRAxisLabelLayout::axisLayoutWithAxis(axis);
  // A label extent that is set replaces the measured height, whatever the text needs.
  EXPECT_EQ(layout->measure(Size(320, 100)).height, 50);

  axis->setLabelRotationAngle(-90);
  layout = KRAxisLabelLayout::axisLayoutWithAxis(axis);
  layout->measure(Size(320, 100));
  const Size desired = layout->desiredSizes().back();
  const Size computed = layout->computedSizes().back();
  // The desired size is that of the unturned label and the computed size is the box around the
  // turned one. A quarter turn swaps width and height, up to rounding.
  EXPECT_NEAR(computed.width, desired.height, 1e-3);
  EXPECT_NEAR(computed.height, desired.width, 1e-3);
}

TEST(KRAxisLabelLayoutTest, VerticalLabelsRunUpwardsAndColumnsAddUp) {
  const auto axis =
      testing::FixedRangeAxis::make(KRDoubleRange(0, 100), KRAxisOrientation::Vertical);
  axis->computeDesiredSize(Size(100, 500));
  auto layout = KRAxisLabelLayout::axisLayoutWithAxis(axis);
  // The factory picks the layout class by the axis' orientation.
  ASSERT_TRUE(dynamic_cast<KRVerticalLabelLayout*>(layout.get()));
  const Size band = layout->measure(Size(100, 500));
  EXPECT_EQ(band.height, 500);
  double widest = 0;
  for (const Size& s : layout->computedSizes())
    widest = std::max(widest, s.width);
  // The labels stand in one column, so the widest one sets the width of the band, with the same 2
  // points added as for a horizontal axis.
  EXPECT_FLOAT_EQ(static_cast<float>(band.width), static_cast<float>(widest + 2));
  // The first label (0) sits at the bottom, centred on its value.
  const Rect& first = layout->labelsRect().front();
  // Screen y grows downwards, so the lowest value lies at y = 500. The label is centred there, and
  // half of it reaches below the axis.
  EXPECT_NEAR(first.origin.y + first.size.height / 2, 500, 1e-3);
}

TEST(KRAxisLabelLayoutTest, NoAxisOrNoLabelsMeasuresAnEmptyBand) {
  EXPECT_FALSE(KRAxisLabelLayout::axisLayoutWithAxis(nullptr));
  const auto axis = KRNumericalAxis::make();
  axis->setPlotOffset(12);
  // The two offsets differ on purpose: had the measuring gone on to work out the plot offset, the
  // 3 would have been replaced by at least the 12 that was set.
  axis->setActualPlotOffset(3);
  const auto layout = KRAxisLabelLayout::axisLayoutWithAxis(axis);
  // An axis without labels still takes its full length, but no height.
  EXPECT_EQ(layout->measure(Size(320, 100)), Size(320, 0));
  EXPECT_EQ(axis->actualPlotOffset(), 3);  // untouched
}

}  // namespace
}  // namespace kr
