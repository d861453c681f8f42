/*
 * Checks how a Cartesian axis turns its styles into offsets, measured sizes and finally pixels.
 * The first tests drive an axis or its renderer directly with hand-picked sizes and compare
 * numbers. The others put a chart in a window through one of two fixtures, take a snapshot and
 * look at pixels or at the labels and ticks the layout produced. Probe points are placed relative
 * to the plot rectangle the chart reports after that layout, so the order is fixed: configure the
 * axes, render, then read rectangles, labels and tick positions.
 */
#include "engine/axes/KRCartesianAxisRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/axes/KRAxisLabel.h"
#include "engine/axes/KRAxisLabelLayout.h"
#include "engine/axes/KRAxisStyles.h"
#include "engine/axes/KRCartesianAxisElementsRenderer.h"
#include "engine/axes/KRCartesianAxisLabelsRenderer.h"
#include "engine/axes/KRCartesianAxisLayoutRenderer.h"
#include "engine/axes/KRCategoryAxis.h"
#include "engine/axes/KRDateTimeAxis.h"
#include "engine/axes/KRLogarithmicAxis.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRChartDataPoint.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/text/Font.h"
#include "platform/text/TextDrawing.h"
#include "platform/ui/Window.h"
#include "tests/engine/core/ChartTestSupport.h"

namespace kr {
namespace {

using plat::cg::Color;
using plat::cg::Point;
using plat::cg::Rect;
using plat::cg::Size;
using plat::ns::Value;

// ---------------------------------------------------------------------------
// Offsets and measuring

struct OffsetCase {
  // Streamed into each expectation, since a failure inside the loop would not tell which row it
  // came from.
  const char* name;
  KRAxisOrientation orientation;
  bool opposed;
  KRAxisLabelsPosition labels;
  KRAxisTickPosition ticks;
  // Expected positions across the axis, counted from the left of a vertical axis' box and from the
  // top of a horizontal one's. A left or top axis therefore has its line at the far end (50), a
  // right or bottom one at 0.
  float line;
  float majorTicks;
  float labelsOffset;
};

// The parts add up to the desired size: 14 + 30 + 5 + 1 = 50. On the left with everything outside,
// the line is at 50 and the ticks start at 50 - 5 - 1 = 44. Labels inside pull the line back by
// their 30, to 20, and the ticks to 14; the labels then sit past title, tick and line, 14 + 5 + 1
// = 20. Ticks inside pull the line back by 5 only, to 45. At the bottom the ticks start below the
// line, at 0 + 1.
TEST(KRCartesianAxisRendererTest, OffsetsAcrossTheAxis) {
  // Title band 14, labels 30, desired 50, tick length 5, line width 1.
  const OffsetCase cases[] = {
      {"left outside", KRAxisOrientation::Vertical, false, KRAxisLabelsPosition::Outside,
       KRAxisTickPosition::Outside, 50, 44, 6},
      {"left labels inside", KRAxisOrientation::Vertical, false, KRAxisLabelsPosition::Inside,
       KRAxisTickPosition::Outside, 20, 14, 20},
      {"left ticks inside", KRAxisOrientation::Vertical, false, KRAxisLabelsPosition::Outside,
       KRAxisTickPosition::Inside, 45, 45, 6},
      {"bottom outside", KRAxisOrientation::Horizontal, false, KRAxisLabelsPosition::Outside,
       KRAxisTickPosition::Outside, 0, 1, 6},
      {"bottom ticks inside", KRAxisOrientation::Horizontal, false, KRAxisLabelsPosition::Outside,
       KRAxisTickPosition::Inside, 5, 0, 6},
      {"bottom labels inside", KRAxisOrientation::Horizontal, false, KRAxisLabelsPosition::Inside,
       KRAxisTickPosition::Outside, 30, 31, 20},
      {"top outside", KRAxisOrientation::Horizontal, true, KRAxisLabelsPosition::Outside,
       KRAxisTickPosition::Outside, 50, 44, 6},
      {"right outside", KRAxisOrientation::Vertical, true, KRAxisLabelsPosition::Outside,
       KRAxisTickPosition::Outside, 0, 1, 6},
  };
  for (const auto& c : cases) {
    const auto axis = KRNumericalAxis::make();
    axis->setOrientation(c.orientation);
    axis->setOpposedPosition(c.opposed);
    axis->labelStyle()->setLabelsPosition(c.labels);
    axis->majorTickStyle()->setTickPosition(c.ticks);
    auto& renderer = *axis->cartesianAxisRenderer();
    // Passing the four sizes by hand skips measuring, so the results depend on no font. The call
    // returns nothing to compare; it leaves its results in the elements renderer and the labels
    // renderer, which are read below.
    renderer.updateOffsetsWithTitleSizeLabelsSizeAxisDesiredSizeTickSize(14, 30, 50, 5);
    // Exact comparison works here because the inputs and results are small whole numbers, which
    // float holds without rounding.
    EXPECT_EQ(renderer.elementsRenderer()->axisLinePosition(), c.line) << c.name;
    EXPECT_EQ(renderer.elementsRenderer()->majorTickOffset(), c.majorTicks) << c.name;
    EXPECT_EQ(renderer.labelsRenderer()->offset(), c.labelsOffset) << c.name;
  }
}

// The minor offset is written only while the axis has minor ticks per interval, so the first
// update leaves the initial 0. The update has to be repeated after each style change, as the
// offsets are not recomputed on reading.
TEST(KRCartesianAxisRendererTest, MinorTickOffsetOnlyWithMinorTicks) {
  const auto axis = KRNumericalAxis::make();
  axis->setOrientation(KRAxisOrientation::Vertical);
  auto& renderer = *axis->cartesianAxisRenderer();
  renderer.updateOffsetsWithTitleSizeLabelsSizeAxisDesiredSizeTickSize(14, 30, 50, 5);
  EXPECT_EQ(renderer.elementsRenderer()->minorTickOffset(), 0);  // kept
  axis->setMinorTicksPerInterval(1);
  renderer.updateOffsetsWithTitleSizeLabelsSizeAxisDesiredSizeTickSize(14, 30, 50, 5);
  // A minor tick is 2.5 long against the major 5. Placed outside it is moved by the difference, so
  // that it still ends at the axis line: 44 + 2.5 + 2.5 = 49, where the line's 1 begins.
  EXPECT_EQ(renderer.elementsRenderer()->minorTickOffset(), 46.5f);  // (5 - 2.5) + 44
  axis->minorTickStyle()->setTickPosition(KRAxisTickPosition::Inside);
  renderer.updateOffsetsWithTitleSizeLabelsSizeAxisDesiredSizeTickSize(14, 30, 50, 5);
  EXPECT_EQ(renderer.elementsRenderer()->minorTickOffset(), 50);  // 5 + 44 + 1
}

// Follows one axis through several measures; each computeDesiredSize replaces the sizes of the one
// before, so settings made between them show up only after the next call.
TEST(KRCartesianAxisRendererTest, MeasuredExtentAndInnerPadding) {
  const auto axis = KRNumericalAxis::make();
  axis->setOrientation(KRAxisOrientation::Vertical);
  // A fixed extent for the labels keeps the expected width free of font metrics.
  axis->setLabelExtent(30);
  axis->computeDesiredSize(Size(300, 200));
  EXPECT_EQ(axis->desiredSize(), Size(36, 200));  // labels 30 + tick 5 + line 1
  EXPECT_EQ(axis->innerPadding(), 0);

  axis->title()->setText("Title");
  axis->computeDesiredSize(Size(300, 200));
  const Size text = plat::text::measureText("Title", axis->title()->font().get());
  // Across a vertical axis the title counts with its text height, not its width, because it runs
  // along the axis. The 2 comes on top of the measured text.
  EXPECT_DOUBLE_EQ(axis->desiredSize().width, 36 + text.height + 2);

  axis->labelStyle()->setLabelsPosition(KRAxisLabelsPosition::Inside);
  axis->majorTickStyle()->setTickPosition(KRAxisTickPosition::Inside);
  axis->setIsFirstAxis(true);
  axis->computeDesiredSize(Size(300, 200));
  // Labels (30) and ticks (5) that lie inside the plot count as inner padding; the line's 1 does
  // not. The desired size still includes them, and the computed size is what remains after the
  // padding is taken off.
  EXPECT_EQ(axis->innerPadding(), 35);
  EXPECT_DOUBLE_EQ(axis->computedSize().width, axis->desiredSize().width - 35);

  // An empty title takes no band.
  axis->title()->setText("");
  axis->computeDesiredSize(Size(300, 200));
  // Labels and ticks are still inside here, and the width is again 30 + 5 + 1: the placement moves
  // the parts without changing the desired size.
  EXPECT_EQ(axis->desiredSize().width, 36);
}

// ---------------------------------------------------------------------------
// Rendering

std::vector<std::string> labelTextsOf(const KRAxis& axis) {
  // Keeps the order of the visible labels, so front and back of the result are the two ends of the
  // axis. Labels that are in the list but marked invisible are included.
  std::vector<std::string> texts;
  for (const auto& label : axis.visibleLabels())
    texts.push_back(label->formattedLabel());
  return texts;
}

// Pixels are compared as 32-bit values with alpha in the top byte, then red, green and blue.
constexpr std::uint32_t kBlack = 0xff000000;

// Whether a pixel is dark (text or a black line).
bool isDark(std::uint32_t pixel) {
  const int r = (pixel >> 16) & 0xff;
  const int g = (pixel >> 8) & 0xff;
  const int b = pixel & 0xff;
  // The pixel must be more than half opaque and its channels must sum to less than 384. A grey of
  // 0x40 sums to 192 and is dark; a light grey of 0xd0 sums to 624 and is not, so pale grid lines
  // do not count as text.
  return (pixel >> 24) > 0x80 && r + g + b < 3 * 0x80;
}

// Samples the centre of each one-unit cell, hence the 0.5, and stops at the first dark one. It
// cannot tell text from a black line or tick, so callers trim these off the rectangle they pass. A
// rectangle of zero or negative size has no samples and gives false.
bool anyDarkIn(const plat::cg::Image& image, const Rect& rect) {
  for (double y = rect.origin.y; y < rect.origin.y + rect.size.height; y += 1) {
    for (double x = rect.origin.x; x < rect.origin.x + rect.size.width; x += 1) {
      if (isDark(image.pixelAtPoint(Point(x + 0.5, y + 0.5)))) return true;
    }
  }
  return false;
}

// A chart with a horizontal and a vertical numerical axis of fixed ranges,
// black lines and labels, in a window.
struct AxisChart {
  // The chart fills the window from its origin, so chart and window coordinates are the same.
  AxisChart() : window(std::make_shared<plat::ui::Window>(Rect(0, 0, 320, 240))) {
    chart = KRChart::make(Rect(0, 0, 320, 240));
    chart->setBackgroundColor(Color::whiteColor());
    layout = std::dynamic_pointer_cast<KRCartesianAxisLayoutRenderer>(chart->cartesianAxisLayout());
    x = KRNumericalAxis::make();
    y = KRNumericalAxis::make();
    for (const auto& axis : {x, y}) {
      // Fixed ranges let the tests place probes by value without any series in the chart.
      axis->setMinimum(Value::number(0));
      axis->setMaximum(Value::number(100));
      axis->labelStyle()->setColor(Color::blackColor());
      axis->axisLineStyle()->setLineColor(Color::blackColor());
      // Two units wide, so that a probe one unit away from the plot edge falls within the line and
      // not on its antialiased border.
      axis->axisLineStyle()->setLineWidth(Value::number(2));
      axis->majorTickStyle()->setLineColor(Color::blackColor());
    }
    chart->setPrimaryAxis(x);
    chart->setSecondaryAxis(y);
    window->addSubview(chart);
    window->makeKeyAndVisible();
  }

  std::shared_ptr<plat::cg::Image> render(const std::string& name) {
    // Tests change the axes after the constructor has already shown the window, so a new layout is
    // requested before the snapshot.
    chart->setNeedsLayout();
    auto image = window->snapshot();
    // A null image is passed on to the caller, which asserts on it. The output directory is a
    // macro the build has to define.
    if (image) image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/" + name + ".png");
    return image;
  }

  // An axis' arrange rectangle in window coordinates.
  Rect arrangeInWindow(const KRAxis& axis) const {
    // The arrange rectangle is relative to the chart's clip rectangle, so its origin is added.
    const Rect clip = chart->chartClipRect();
    return axis.arrangeRect().offsetBy(clip.origin.x, clip.origin.y);
  }

  // Declared first so that it is constructed before the window and chart and destroyed after them.
  plat::ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<plat::ui::Window> window;
  std::shared_ptr<KRChart> chart;
  std::shared_ptr<KRCartesianAxisLayoutRenderer> layout;
  std::shared_ptr<KRNumericalAxis> x;
  std::shared_ptr<KRNumericalAxis> y;
};

// Both axes have their labels outside, so lines, ticks and text must lie beyond the plot's left
// and bottom edges, with nothing but grid lines within it.
TEST(KRCartesianAxisRendererTest, RendersOutsideLabels) {
  AxisChart f;
  f.x->title()->setText("Horizontal");
  f.y->title()->setText("Vertical");
  const auto image = f.render("axes_outside_labels");
  ASSERT_TRUE(image);
  const Rect plot = f.chart->seriesClipRect();
  // The probes below assume a plot of reasonable size; in a collapsed one they would hit unrelated
  // pixels.
  ASSERT_GT(plot.size.width, 100);
  ASSERT_GT(plot.size.height, 100);

  // The vertical axis line runs along the plot's left edge, outside it.
  EXPECT_EQ(image->pixelAtPoint(Point(plot.origin.x - 1, plot.origin.y + plot.size.height / 2)),
            kBlack);
  // The horizontal axis line along the bottom edge.
  EXPECT_EQ(image->pixelAtPoint(Point(plot.origin.x + plot.size.width / 2, plot.maxY() + 1)),
            kBlack);
  // Labels left of the vertical axis and below the horizontal one.
  const Rect yBox = f.arrangeInWindow(*f.y);
  // The 8 taken off the right removes the tick (5) and the line (2) next to the plot, which are
  // black too and would satisfy the check without any label.
  EXPECT_TRUE(
      anyDarkIn(*image, Rect(yBox.origin.x, plot.origin.y, yBox.size.width - 8, plot.size.height)));
  const Rect xBox = f.arrangeInWindow(*f.x);
  // Starts 8 below the top of the box for the same reason: line and ticks come first there, then
  // the labels.
  EXPECT_TRUE(anyDarkIn(*image, Rect(plot.origin.x, xBox.origin.y + 8, plot.size.width, 12)));
  // Grid lines in the plot at the labels' values (light grey, not white).
  const double gridY = plot.origin.y + f.y->pointForValue(50);
  // 50 is the middle of the range, and its line is probed halfway across the plot.
  EXPECT_NE(image->pixelAtPoint(Point(plot.origin.x + plot.size.width / 2, gridY)), 0xffffffffu);
  // Nothing drawn in the middle of an empty grid cell.
  EXPECT_EQ(image->pixelAtPoint(Point(plot.origin.x + f.x->pointForValue(10),
                                      plot.origin.y + f.y->pointForValue(10))),
            0xffffffffu);
}

// With labels and ticks turned inwards, they take room in the plot while the axis lines keep their
// place at its edges.
TEST(KRCartesianAxisRendererTest, RendersInsideLabelsAndTicks) {
  AxisChart f;
  for (const auto& axis : {f.x, f.y}) {
    axis->labelStyle()->setLabelsPosition(KRAxisLabelsPosition::Inside);
    axis->majorTickStyle()->setTickPosition(KRAxisTickPosition::Inside);
  }
  const auto image = f.render("axes_inside_labels");
  ASSERT_TRUE(image);
  const Rect plot = f.chart->seriesClipRect();
  // More than 5 means the padding covers the labels and not just the tick.
  EXPECT_GT(f.y->innerPadding(), 5);
  EXPECT_GT(f.x->innerPadding(), 5);
  // The labels lie inside the plot, next to the axis lines.
  EXPECT_TRUE(
      anyDarkIn(*image, Rect(plot.origin.x + 8, plot.origin.y + 20, 20, plot.size.height - 40)));
  // Both rectangles keep 8 away from their own axis line, past the 5 long ticks. The one for the
  // horizontal axis also begins 40 from the left, clear of the vertical axis' labels, and ends 20
  // before the right edge.
  EXPECT_TRUE(
      anyDarkIn(*image, Rect(plot.origin.x + 40, plot.maxY() - 20, plot.size.width - 60, 12)));
  // The axis lines stay on the plot edges.
  EXPECT_EQ(image->pixelAtPoint(Point(plot.origin.x - 1, plot.origin.y + plot.size.height / 2)),
            kBlack);
}

TEST(KRCartesianAxisRendererTest, RendersRotatedLabelsInRows) {
  AxisChart f;
  // An interval of 5 over 0 to 100 makes 21 labels, too many for one row in a chart 320 wide, so
  // rotation and row breaking are exercised together. The two axes turn in opposite directions.
  f.x->setInterval(Value::number(5));
  f.x->setLabelRotationAngle(45);
  f.x->setLabelsIntersectAction(KRAxisLabelsIntersectAction::MultipleRows);
  f.y->setLabelRotationAngle(-30);
  const auto image = f.render("axes_rotated_labels");
  ASSERT_TRUE(image);
  const Rect plot = f.chart->seriesClipRect();
  // Turned labels need more room below the plot than a row of plain ones.
  EXPECT_GT(f.x->desiredSize().height, 30);
  const Rect xBox = f.arrangeInWindow(*f.x);
  // Skips the top 10 of the box, where line and ticks are.
  EXPECT_TRUE(anyDarkIn(
      *image, Rect(plot.origin.x, xBox.origin.y + 10, plot.size.width, xBox.size.height - 10)));
}

TEST(KRCartesianAxisRendererTest, RendersEachEdgeLabelMode) {
  for (const auto mode : {KRAxisEdgeLabelsDrawingMode::Center, KRAxisEdgeLabelsDrawingMode::Shift,
                          KRAxisEdgeLabelsDrawingMode::Fit, KRAxisEdgeLabelsDrawingMode::Hide}) {
    // A new chart for each mode, so no plot offset or label visibility carries over from the
    // previous one.
    AxisChart f;
    f.x->title()->setText("Edge labels");
    f.x->setMaximum(Value::number(1000000));
    // Gives the five labels 0, 250000, 500000, 750000 and 1000000; the last is wide enough to
    // reach past the end of the axis when centred on its tick.
    f.x->setInterval(Value::number(250000));
    f.x->setEdgeLabelsDrawingMode(mode);
    f.y->setEdgeLabelsDrawingMode(mode);
    // The mode's number keeps the image files apart.
    const std::string name = "axes_edge_mode_" + std::to_string(static_cast<int>(mode));
    const auto image = f.render(name);
    ASSERT_TRUE(image) << name;
    const auto& labels = f.x->visibleLabels();
    // Must hold before front and back are read below. It is the same count in each mode: hiding
    // marks a label invisible and leaves it in the list.
    ASSERT_EQ(labels.size(), 5u) << name;
    switch (mode) {
      case KRAxisEdgeLabelsDrawingMode::Fit:
        // Fit makes room for the edge labels by insetting the axis, which shows as a positive plot
        // offset.
        EXPECT_GT(f.x->actualPlotOffset(), 0) << name;
        break;
      case KRAxisEdgeLabelsDrawingMode::Hide:
        EXPECT_FALSE(labels.front()->isVisible()) << name;
        EXPECT_FALSE(labels.back()->isVisible()) << name;
        break;
      default:
        // Center and Shift leave the plot at full length; at most the label itself moves.
        EXPECT_EQ(f.x->actualPlotOffset(), 0) << name;
        EXPECT_TRUE(labels.back()->isVisible()) << name;
        break;
    }
  }
}

// Opposed axes swap sides: the horizontal one goes to the top, the vertical one to the right.
TEST(KRCartesianAxisRendererTest, RendersOpposedAxesWithTitles) {
  AxisChart f;
  f.x->setOpposedPosition(true);
  f.y->setOpposedPosition(true);
  f.x->title()->setText("Top");
  f.y->title()->setText("Right");
  // As bytes this is ff, e6 (0.9 x 255 = 229.5, rounded up) and 99 (0.6 x 255 = 153), the value
  // looked for below.
  f.y->title()->setBackgroundColor(Color::rgba(1, 0.9, 0.6));
  const auto image = f.render("axes_opposed");
  ASSERT_TRUE(image);
  const Rect plot = f.chart->seriesClipRect();
  const Rect clip = f.chart->chartClipRect();
  EXPECT_EQ(plot.origin.x, clip.origin.x);  // nothing on the left
  EXPECT_GT(plot.origin.y, clip.origin.y);  // the top axis takes room
  EXPECT_EQ(image->pixelAtPoint(Point(plot.maxX() + 1, plot.origin.y + plot.size.height / 2)),
            kBlack);
  // The right title's background lies at the outer edge, centred on the axis.
  const Rect yBox = f.arrangeInWindow(*f.y);
  EXPECT_EQ(image->pixelAtPoint(Point(yBox.maxX() - 2, yBox.midY())), 0xffffe699u);
  // Near the top of the same column the chart's white shows: the background covers the title's own
  // area, not the whole length of the axis.
  EXPECT_EQ(image->pixelAtPoint(Point(yBox.maxX() - 2, yBox.origin.y + 3)), 0xffffffffu);
}

// Feeds values that invite division by zero: a zoom factor of 0 on one axis, and on the other a
// range of zero length with an interval near the smallest a double can hold. The snapshot must
// still succeed.
TEST(KRCartesianAxisRendererTest, DegenerateAxesDrawNothingNonFinite) {
  AxisChart f;
  f.x->setZoomFactor(0);
  f.y->setMinimum(Value::number(5));
  f.y->setMaximum(Value::number(5));
  f.y->setInterval(Value::number(1e-300));
  const auto image = f.render("axes_degenerate");
  ASSERT_TRUE(image);
  // A window of zero size has no labels at all.
  EXPECT_TRUE(f.x->visibleLabels().empty());
  for (const double p : f.y->majorTickPositions())
    EXPECT_TRUE(std::isfinite(p));
}

// A window with a chart of the two axes given, styled like AxisChart's.
struct KindsChart {
  // Takes any kind of axis. Ranges and line widths are left to the caller, and the axis lines keep
  // their default width, unlike the 2 used in AxisChart.
  KindsChart(const std::shared_ptr<KRAxis>& xAxis, const std::shared_ptr<KRAxis>& yAxis)
      : window(std::make_shared<plat::ui::Window>(Rect(0, 0, 360, 240))),
        chart(KRChart::make(Rect(0, 0, 360, 240))),
        x(xAxis),
        y(yAxis) {
    chart->setBackgroundColor(Color::whiteColor());
    for (const auto& axis : {x, y}) {
      axis->labelStyle()->setColor(Color::blackColor());
      axis->axisLineStyle()->setLineColor(Color::blackColor());
      axis->majorTickStyle()->setLineColor(Color::blackColor());
    }
    chart->setPrimaryAxis(x);
    chart->setSecondaryAxis(y);
    window->addSubview(chart);
    window->makeKeyAndVisible();
  }
  std::shared_ptr<plat::cg::Image> render(const std::string& name) {
    // No layout is requested here, so axes and data are set up before the one call each test
    // makes.
    auto image = window->snapshot();
    if (image) image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/" + name + ".png");
    return image;
  }
  plat::ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<plat::ui::Window> window;
  std::shared_ptr<KRChart> chart;
  std::shared_ptr<KRAxis> x;
  std::shared_ptr<KRAxis> y;
};

// An axis whose coefficient override has the axis measured again at a size of its own, as an
// application's subclass may (one at a time: the inner measure asks for coefficients too).
class RemeasuringAxis : public KRNumericalAxis {
 public:
  // The size is stored after construction, through the same makeAxis helper that builds the
  // object; the caller has it before the axis joins a chart.
  static std::shared_ptr<RemeasuringAxis> make(Size size) {
    auto axis = makeAxis<RemeasuringAxis>();
    axis->size_ = size;
    return axis;
  }
  // Measures the whole axis again, at size_, in the middle of whatever layout or drawing asked for
  // the coefficient, and only then computes the result from the changed state. Nested requests
  // find inside_ set and go straight to the base class; without that the two calls would recurse
  // without end.
  double coefficientForValue(double value) const override {
    if (!inside_) {
      inside_ = true;
      // Measuring changes the axis while this method is const, hence the cast and the mutable
      // fields. The object itself is created non-const.
      const_cast<RemeasuringAxis*>(this)->computeDesiredSize(size_);
      inside_ = false;
      ++remeasures;
    }
    return KRNumericalAxis::coefficientForValue(value);
  }
  // Counts finished outer measures, so a test can tell that the override really ran.
  mutable int remeasures = 0;

 private:
  Size size_;
  mutable bool inside_ = false;
};

TEST(KRCartesianAxisRendererTest, AnAxisMeasuredAgainFromItsCoefficientIsLaidOutAndDrawn) {
  // Smaller than, as large as and larger than the chart's own measure: fewer, as many and more
  // labels and ticks than the measure or the drawing that was interrupted.
  for (const Size inner : {Size(40, 40), Size(360, 240), Size(4000, 4000)}) {
    const auto x = RemeasuringAxis::make(inner);
    const auto y = RemeasuringAxis::make(inner);
    x->setEdgeLabelsDrawingMode(KRAxisEdgeLabelsDrawingMode::Fit);
    y->setEdgeLabelsDrawingMode(KRAxisEdgeLabelsDrawingMode::Shift);
    for (const auto& axis : {x, y}) {
      axis->setMinimum(Value::number(0));
      axis->setMaximum(Value::number(100));
      axis->setMinorTicksPerInterval(1);
    }
    KindsChart f(x, y);
    ASSERT_TRUE(f.render("axes_remeasured"));
    for (const auto& axis : {x, y}) {
      // Without this the test could pass with no interruption having taken place.
      EXPECT_GT(axis->remeasures, 0);
      // The layout drawn is the one made over the labels the axis has now.
      const auto layout = axis->cartesianAxisRenderer()->labelsRenderer()->labelLayout();
      ASSERT_TRUE(layout);
      // One rectangle per label. A layout kept from before the last measure would have the count
      // of an older label list.
      EXPECT_EQ(layout->labelsRect().size(), axis->visibleLabels().size()) << inner.width;
    }
  }
}

TEST(KRCartesianAxisRendererTest, RendersCategoryAndLogarithmicAxes) {
  const auto category = KRCategoryAxis::make();
  category->setLabelPlacement(KRCategoryLabelPlacement::BetweenTicks);
  category->setLabelsIntersectAction(KRAxisLabelsIntersectAction::MultipleRows);
  // A large font for seven month names in a chart 360 wide makes them collide, which is what
  // triggers the second row.
  category->labelStyle()->setFont(plat::text::Font::systemFont(15));
  const auto log = KRLogarithmicAxis::make();
  log->setMinorTicksPerInterval(8);
  log->minorTickStyle()->setLineColor(Color::blackColor());
  KindsChart f(category, log);
  const auto source = std::make_shared<testing::TestDataSource>();
  // A series whose ranges are as given whenever the chart updates them.
  class RangedSeries : public testing::TestSeries {
   public:
    // Ranges set once from outside would be lost at the next update, so they are set in the
    // override. 0 to 6 are the indexes of the seven points, 3 and 450 the smallest and largest of
    // the values below.
    void updateRange() override {
      setXRange(KRDoubleRange(0, 6));
      setYRange(KRDoubleRange(3, 450));
    }
  };
  auto series = std::make_shared<RangedSeries>();
  series->traits.cartesian = true;
  source->series.push_back(series);
  // Points are looked up by the series' index in the source, here 0.
  auto& points = source->points[0];
  const char* names[] = {"January", "February", "March", "April", "May", "June", "July"};
  const double values[] = {3, 40, 450, 12, 7, 90, 300};
  for (std::size_t i = 0; i < 7; ++i) {
    points.push_back(KRChartDataPoint::makeWithXValueAndYValue(Value::string(names[i]),
                                                               Value::number(values[i])));
  }
  f.chart->setDataSource(source);
  const auto image = f.render("axes_category_logarithmic");
  ASSERT_TRUE(image);
  EXPECT_EQ(labelTextsOf(*category).front(), "January");
  // The range 3 to 450 is widened to whole powers of ten: 1 is the one below 3 and 1000 the one
  // above 450.
  EXPECT_EQ(labelTextsOf(*log), (std::vector<std::string>{"1", "10", "100", "1000"}));
  // Long month names do not fit side by side: a second row.
  const auto layout = category->cartesianAxisRenderer()->labelsRenderer()->labelLayout();
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->rectsByRowsAndCols().size(), 2u);
  const Rect plot = f.chart->seriesClipRect();
  // The tick between January and February lies on a category boundary.
  const double boundary = plot.origin.x + category->pointForValue(0.5);
  // Three below the plot is past the axis line and still within the 5 long tick.
  EXPECT_EQ(image->pixelAtPoint(Point(boundary, plot.maxY() + 3)), kBlack);
}

TEST(KRCartesianAxisRendererTest, RendersADateTimeAxis) {
  plat::ns::DateComponents c;
  c.year = 2021;
  c.month = 1;
  c.day = 1;
  const double start = plat::ns::Calendar().dateFromComponents(c)->secondsSince1970;
  const auto dates = KRDateTimeAxis::make();
  dates->setMinimum(Value::date(start));
  // 90 days are January (31), February (28) and March (31) of 2021, so the range ends on 1 April.
  // With no interval set, the axis has to choose months by itself.
  dates->setMaximum(Value::date(start + 90 * 86400.0));
  dates->setLabelRotationAngle(-45);
  dates->setMinorTicksPerInterval(1);
  dates->minorTickStyle()->setLineColor(Color::blackColor());
  const auto values = KRNumericalAxis::make();
  values->setMinimum(Value::number(-50));
  values->setMaximum(Value::number(50));
  // Keeps the labels at both ends of the range, which the checks for -50 and 50 rely on.
  values->setEdgeLabelsVisibilityMode(KRAxisEdgeLabelsVisibilityMode::AlwaysVisible);
  KindsChart f(dates, values);
  const auto image = f.render("axes_date_time");
  ASSERT_TRUE(image);
  EXPECT_EQ(dates->actualIntervalType(), KRDateTimeIntervalType::Months);
  EXPECT_EQ(labelTextsOf(*dates).front(), "01/01/2021");
  EXPECT_FALSE(dates->minorTickPositions().empty());
  EXPECT_EQ(labelTextsOf(*values).front(), "-50");
  EXPECT_EQ(labelTextsOf(*values).back(), "50");
}

}  // namespace
}  // namespace kr
