// The gallery: every cartesian series kind, with markers and labels, plain and
// transposed, on a numerical, a category and a date-time x axis, and polar and
// radar series drawn as lines and as areas on a category and a numerical
// angular axis, rendered with their animations run to their end and laid out
// on contact sheets (build/test-output/series_gallery_*.png). Each chart is
// probed cheaply: both series' colours inside the plot area and nowhere
// outside it, a marker where the series reports each present point, x running
// the way the transposition says, the gap of the first series left open, and
// side-by-side slots apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/axes/KRCategoryAxis.h"
#include "engine/axes/KRDateTimeAxis.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRDataMarkerLabelStyle.h"
#include "engine/series/KRAreaSeries.h"
#include "engine/series/KRBarSeries.h"
#include "engine/series/KRBubbleSeries.h"
#include "engine/series/KRColumnSeries.h"
#include "engine/series/KRFastLineSeries.h"
#include "engine/series/KRFinancialSeries.h"
#include "engine/series/KRLineSeries.h"
#include "engine/series/KROHLCSeries.h"
#include "engine/series/KRPolarRadarSeriesBase.h"
#include "engine/series/KRPolarSeries.h"
#include "engine/series/KRRadarSeries.h"
#include "engine/series/KRRangeAreaSeries.h"
#include "engine/series/KRRangeColumnSeries.h"
#include "engine/series/KRScatterSeries.h"
#include "engine/series/KRSplineAreaSeries.h"
#include "engine/series/KRSplineSeries.h"
#include "engine/series/KRStackingAreaSeries.h"
#include "engine/series/KRStackingBarSeries.h"
#include "engine/series/KRStackingColumnSeries.h"
#include "engine/series/KRStepAreaSeries.h"
#include "engine/series/KRStepLineSeries.h"
#include "platform/foundation/Random.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/engine/series/SeriesGallerySupport.h"
#include "tests/engine/series/SeriesTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using plat::cg::Color;
using plat::cg::Point;
using plat::cg::Rect;
using plat::ns::Value;
using test_support::kNaN;
using testing::FakeDataSource;
using testing::GalleryRgb;
using testing::GallerySheet;

constexpr double kGalleryWidth = 420;
constexpr double kGalleryHeight = 300;

enum class GalleryAxis { Numerical, Category, DateTime };

// Two series of six points; the first has a gap at index 3. No two points
// share a position, so every marker can be probed.
const std::vector<double> kGalleryFirstY = {3, 7, 5, kNaN, 6, 9};
const std::vector<double> kGallerySecondY = {5, 4, 8, 6, 2, 7};
const std::vector<double> kGalleryFirstSize = {2, 5, 3, 4, 4, 6};
const std::vector<double> kGallerySecondSize = {3, 2, 6, 4, 5, 2};

// Series fills, and the marker colours drawn over them.
constexpr GalleryRgb kGalleryFill[2] = {{214, 60, 40}, {40, 150, 70}};
constexpr GalleryRgb kGalleryMarker[2] = {{20, 40, 200}, {230, 170, 0}};
// Bear figures of the financial kinds.
constexpr GalleryRgb kGalleryBear[2] = {{120, 30, 20}, {20, 80, 40}};
// Label text on a label background of a series colour.
constexpr GalleryRgb kGalleryText = {245, 245, 245};

plat::cg::ColorRef galleryColor(GalleryRgb c) {
  return Color::rgba(c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

// x of point i on each axis kind: 1..6; "Mon".."Sat"; the first day of the
// months January to June 2024 (UTC).
Value galleryX(GalleryAxis axis, std::size_t i) {
  static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const double monthStartDays[] = {0, 31, 60, 91, 121, 152};
  constexpr double kJanuary2024 = 1704067200;
  switch (axis) {
    case GalleryAxis::Numerical:
      return Value::number(static_cast<double>(i + 1));
    case GalleryAxis::Category:
      return Value::string(days[i]);
    case GalleryAxis::DateTime:
      break;
  }
  return Value::date(kJanuary2024 + monthStartDays[i] * 86400);
}

// What a kind's points carry besides x.
enum class GalleryValues { Y, Sized, HighLow, OpenHighLowClose };

struct GalleryKind {
  const char* name;
  std::function<std::shared_ptr<KRCartesianSeries>()> make;
  GalleryValues values = GalleryValues::Y;
  // The second series' fifth value is negated (stacks below 0).
  bool negativeSecond = false;
  // Points per series. A dense kind draws its generated waves without markers
  // or labels; the others draw the six gallery points.
  std::size_t points = 6;
};

constexpr std::size_t kGalleryDensePoints = 100000;

// x of point i of n on each axis kind, spread over the six gallery places:
// 1 to 6; one category a point; January to June 2024.
Value galleryDenseX(GalleryAxis axis, std::size_t i, std::size_t n) {
  const double t = static_cast<double>(i) / static_cast<double>(n - 1);
  constexpr double kJanuary2024 = 1704067200;
  switch (axis) {
    case GalleryAxis::Numerical:
      return Value::number(1 + 5 * t);
    case GalleryAxis::Category:
      return Value::string("P" + std::to_string(i + 1));
    case GalleryAxis::DateTime:
      break;
  }
  return Value::date(kJanuary2024 + t * 152 * 86400);
}

// The first index of the first dense series' gap, and its length.
constexpr std::size_t galleryDenseGapStart(std::size_t n) {
  return n / 2;
}
constexpr std::size_t galleryDenseGapLength(std::size_t n) {
  return n / 25;
}

// y of point i of n in series s: a slow wave with a fast ripple on it; the
// first series misses a stretch in its middle.
double galleryDenseY(int s, std::size_t i, std::size_t n) {
  if (s == 0 && i >= galleryDenseGapStart(n) &&
      i < galleryDenseGapStart(n) + galleryDenseGapLength(n)) {
    return kNaN;
  }
  const double t = static_cast<double>(i) / static_cast<double>(n - 1);
  const double wave = s == 0 ? 6 + 2.5 * std::sin(t * 4 * std::numbers::pi)
                             : 4 - 2 * std::cos(t * 3 * std::numbers::pi);
  return wave + 0.08 * std::sin(static_cast<double>(i) * 12.9898);
}

template <class S>
std::shared_ptr<KRCartesianSeries> makeLineKind() {
  auto series = std::make_shared<S>();
  series->setLineWidth(3);
  return series;
}

template <class S>
std::shared_ptr<KRCartesianSeries> makeColumnKind() {
  auto series = std::make_shared<S>();
  series->setBorderWidth(0);
  return series;
}

std::shared_ptr<KRCartesianSeries> makeScatterKind() {
  auto series = std::make_shared<KRScatterSeries>();
  series->setScatterWidth(18);
  series->setScatterHeight(18);
  series->setBorderWidth(0);
  series->setRandom(std::make_shared<plat::ns::Random>(7));
  return series;
}

std::shared_ptr<KRCartesianSeries> makeBubbleKind() {
  auto series = std::make_shared<KRBubbleSeries>();
  series->setMinimumRadius(8);
  series->setMaximumRadius(20);
  series->setBorderWidth(0);
  series->setRandom(std::make_shared<plat::ns::Random>(7));
  return series;
}

template <class S>
std::shared_ptr<KRCartesianSeries> makeKind() {
  return std::make_shared<S>();
}

template <class S>
std::shared_ptr<KRCartesianSeries> makeBorderlessKind() {
  auto series = std::make_shared<S>();
  series->setBorderWidth(0);
  return series;
}

const std::vector<GalleryKind>& galleryKinds() {
  using V = GalleryValues;
  static const std::vector<GalleryKind> kinds = {
      {"Line", makeLineKind<KRLineSeries>},
      {"Step line", makeLineKind<KRStepLineSeries>},
      {"Spline", makeLineKind<KRSplineSeries>},
      {"Fast line, 100,000 points", makeLineKind<KRFastLineSeries>, V::Y, false,
       kGalleryDensePoints},
      {"Area", makeKind<KRAreaSeries>},
      {"Spline area", makeKind<KRSplineAreaSeries>},
      {"Step area", makeKind<KRStepAreaSeries>},
      {"Column", makeColumnKind<KRColumnSeries>},
      {"Bar", makeColumnKind<KRBarSeries>},
      {"Stacked column", makeColumnKind<KRStackingColumnSeries>, V::Y, true},
      {"100 % stacked column", makeColumnKind<KRStackingColumn100Series>, V::Y, true},
      {"Stacked bar", makeColumnKind<KRStackingBarSeries>, V::Y, true},
      {"100 % stacked bar", makeColumnKind<KRStackingBar100Series>, V::Y, true},
      {"Stacked area", makeKind<KRStackingAreaSeries>, V::Y, true},
      {"100 % stacked area", makeKind<KRStackingArea100Series>, V::Y, true},
      {"Range area", makeKind<KRRangeAreaSeries>, V::HighLow},
      {"Range column", makeBorderlessKind<KRRangeColumnSeries>, V::HighLow},
      {"OHLC", makeLineKind<KROHLCSeries>, V::OpenHighLowClose},
      {"Candle", makeKind<KRCandleSeries>, V::OpenHighLowClose},
      {"Scatter", makeScatterKind},
      {"Bubble", makeBubbleKind, V::Sized},
  };
  return kinds;
}

// A point of the kind at x with the gallery value y (NaN: missing): a range
// of y +- 2; a figure around y, rising at even and falling at odd indexes.
std::shared_ptr<KRChartDataPoint> galleryPoint(const GalleryKind& kind, Value x, double y,
                                               double size, std::size_t i) {
  auto number = [](double v) { return std::isnan(v) ? Value::null() : Value::number(v); };
  switch (kind.values) {
    case GalleryValues::Sized:
      return KRChartDataPoint::makeWithXValueYValueAndSize(std::move(x), number(y),
                                                           Value::number(size));
    case GalleryValues::HighLow:
      return KRChartDataPoint::makeWithXValueHighAndLow(std::move(x), number(y + 2),
                                                        Value::number(y - 2));
    case GalleryValues::OpenHighLowClose: {
      const double step = i % 2 == 0 ? 1 : -1;
      return KRChartDataPoint::makeWithXValueOpenHighLowAndClose(
          std::move(x), Value::number(y - step), Value::number(y + 2), Value::number(y - 2),
          number(y + step));
    }
    case GalleryValues::Y:
      break;
  }
  return testing::point(std::move(x), number(y));
}

// A gallery chart in its own window, fed by a fake data source and rendered
// at the end of its animations.
class GalleryWindow {
 public:
  const std::shared_ptr<plat::cg::Image>& image() const { return image_; }

 protected:
  GalleryWindow() { chart_->setBackgroundColor(Color::whiteColor()); }

  // Series s of two: its colours, markers, labels and animation.
  static void style(KRSeries& series, int s) {
    series.setColor(galleryColor(kGalleryFill[s]));
    series.setAlpha(1);
    series.setLabel(std::string(s == 0 ? "First" : "Second"));
    series.setEnableAnimation(true);
    series.setAnimationDuration(0.5);
    auto& marker = *series.dataMarker();
    marker.setShowMarker(true);
    marker.setShowLabel(true);
    marker.setMarkerColor(galleryColor(kGalleryMarker[s]));
    marker.setMarkerWidth(8);
    marker.setMarkerHeight(8);
  }

  void add(std::shared_ptr<KRSeries> series,
           std::vector<std::shared_ptr<KRChartDataPoint>> points) {
    source_->seriesList.push_back(std::move(series));
    source_->points.push_back(std::move(points));
  }

  // Loads, runs the segment animations and then the markers' fade-in to their
  // end, and takes the picture.
  void render(plat::ns::RunLoop& loop) {
    window_->addSubview(chart_);
    window_->makeKeyAndVisible();
    chart_->setDataSource(source_);
    loop.runUntilIdle();
    loop.advance(4);
    loop.runUntilIdle();
    image_ = window_->snapshot();
  }

  // A layer point of the series in window points.
  Point inWindow(const KRSeries& series, Point p) const {
    const Rect frame = series.layerFrame();
    return chart_->convertPointToView({p.x + frame.origin.x, p.y + frame.origin.y}, nullptr);
  }
  // Where the series reports point i, in window points.
  Point positionInWindow(const KRSeries& series, std::int64_t i) const {
    double x = 0, y = 0;
    series.positionsAtIndexWithXAndY(i, x, y);
    return inWindow(series, {x, y});
  }

  std::shared_ptr<plat::ui::Window> window_ =
      std::make_shared<plat::ui::Window>(Rect(0, 0, kGalleryWidth, kGalleryHeight));
  std::shared_ptr<KRChart> chart_ = KRChart::make(Rect(0, 0, kGalleryWidth, kGalleryHeight));
  std::shared_ptr<FakeDataSource> source_ = std::make_shared<FakeDataSource>();
  std::shared_ptr<plat::cg::Image> image_;
};

// One cartesian chart of the gallery: two series of a kind.
class GalleryChart : public GalleryWindow {
 public:
  GalleryChart(plat::ns::RunLoop& loop, GalleryAxis axis, const GalleryKind& kind,
               bool transposed) {
    switch (axis) {
      case GalleryAxis::Numerical:
        chart_->setPrimaryAxis(KRNumericalAxis::make());
        break;
      case GalleryAxis::Category:
        chart_->setPrimaryAxis(KRCategoryAxis::make());
        break;
      case GalleryAxis::DateTime:
        chart_->setPrimaryAxis(KRDateTimeAxis::make());
        break;
    }
    // Long date labels at the ends of the axis stay inside the chart.
    chart_->primaryAxis()->setEdgeLabelsDrawingMode(KRAxisEdgeLabelsDrawingMode::Shift);
    chart_->setSecondaryAxis(KRNumericalAxis::make());
    const std::vector<double>* ys[2] = {&kGalleryFirstY, &kGallerySecondY};
    const std::vector<double>* sizes[2] = {&kGalleryFirstSize, &kGallerySecondSize};
    points_ = kind.points;
    for (int s = 0; s < 2; ++s) {
      auto series = kind.make();
      style(*series, s);
      if (dense()) {
        series->dataMarker()->setShowMarker(false);
        series->dataMarker()->setShowLabel(false);
      }
      series->setIsTransposed(transposed);
      if (auto* financial = dynamic_cast<KRFinancialSeries*>(series.get())) {
        // Bull in the series' colour, bear in a darker one of its own.
        series->setColor(nullptr);
        financial->setBullFillColor(galleryColor(kGalleryFill[s]));
        financial->setBearFillColor(galleryColor(kGalleryBear[s]));
        // Four labels a point: beyond their marks, clear of the markers.
        series->dataMarker()->labelStyle()->setLabelPosition(KRDataMarkerLabelPosition::Outer);
      }
      std::vector<std::shared_ptr<KRChartDataPoint>> points;
      if (dense()) {
        points.reserve(points_);
        for (std::size_t i = 0; i < points_; ++i) {
          const double y = galleryDenseY(s, i, points_);
          points.push_back(testing::point(galleryDenseX(axis, i, points_),
                                          std::isnan(y) ? Value::null() : Value::number(y)));
        }
      }
      for (std::size_t i = 0; !dense() && i < ys[s]->size(); ++i) {
        double y = (*ys[s])[i];
        if (kind.negativeSecond && s == 1 && i == 4) y = -y;
        points.push_back(galleryPoint(kind, galleryX(axis, i), y, (*sizes[s])[i], i));
      }
      series_.push_back(series);
      add(series, std::move(points));
    }
    render(loop);
  }

  const std::vector<std::shared_ptr<KRCartesianSeries>>& series() const { return series_; }
  std::size_t pointCount() const { return points_; }
  // Generated waves without markers and labels.
  bool dense() const { return points_ != 6; }
  // The present points on either side of the first series' gap.
  std::int64_t gapBefore() const {
    return dense() ? static_cast<std::int64_t>(galleryDenseGapStart(points_)) - 1 : 2;
  }
  std::int64_t gapAfter() const {
    return dense() ? static_cast<std::int64_t>(galleryDenseGapStart(points_) +
                                               galleryDenseGapLength(points_))
                   : 4;
  }
  // The plot area in window points.
  Rect plot() const { return chart_->convertRectToView(series_[0]->layerFrame(), nullptr); }
  Point pointInWindow(std::size_t s, std::int64_t i) const {
    return positionInWindow(*series_[s], i);
  }

 private:
  std::vector<std::shared_ptr<KRCartesianSeries>> series_;
  std::size_t points_ = 6;
};

// The probes every gallery chart passes.
void probeGalleryChart(const GalleryChart& g) {
  ASSERT_TRUE(g.image());
  const plat::cg::Image& image = *g.image();
  const Rect plot = g.plot();
  ASSERT_GT(plot.size.width, 200);
  ASSERT_GT(plot.size.height, 120);
  // Fills and markers inside the plot area, nothing of them outside.
  const auto tally = testing::galleryTally(
      image, {kGalleryFill[0], kGalleryFill[1], kGalleryMarker[0], kGalleryMarker[1]},
      [&](Point p) { return plot.containsPoint(p); });
  for (std::size_t s = 0; s < 2; ++s) {
    SCOPED_TRACE(s == 0 ? "first series" : "second series");
    const auto& series = *g.series()[s];
    EXPECT_GT(tally[s].in, 20);
    EXPECT_EQ(tally[s].out, 0);
    EXPECT_EQ(tally[2 + s].out, 0);
    const std::int64_t last = static_cast<std::int64_t>(g.pointCount()) - 1;
    // x runs to the right, or up the chart when the series is drawn
    // transposed.
    const Point first = g.pointInWindow(s, 0), end = g.pointInWindow(s, last);
    if (series.isActualTransposed()) {
      EXPECT_GT(first.y - end.y, plot.size.height / 2);
    } else {
      EXPECT_GT(end.x - first.x, plot.size.width / 2);
    }
    if (g.dense()) continue;
    EXPECT_GT(tally[2 + s].in, 20);
    // Markers where the series reports its present points (moved inside
    // the plot area where they sit on its edge: the marker layer clips
    // there). A label centred on its point covers the marker; its white
    // text shows there instead.
    const bool centredLabels = series.kindTraits().centredAutoLabel;
    for (std::int64_t i = 0; i < 6; ++i) {
      if (series.isYValueMissingAtIndex(i)) continue;
      const Point p = g.pointInWindow(s, i);
      const Point probe{std::clamp(p.x, plot.minX() + 2, plot.maxX() - 2),
                        std::clamp(p.y, plot.minY() + 2, plot.maxY() - 2)};
      EXPECT_TRUE(testing::galleryNear(image, probe, kGalleryMarker[s], 2) ||
                  (centredLabels && testing::galleryNear(image, probe, kGalleryText, 4)))
          << "point " << i;
    }
  }
  // The first series' gap: nothing of its colour across the plot area where
  // its missing points would be.
  const Point before = g.pointInWindow(0, g.gapBefore()), after = g.pointInWindow(0, g.gapAfter());
  const Point gap{(before.x + after.x) / 2, (before.y + after.y) / 2};
  const Rect strip = g.series()[0]->isActualTransposed()
                         ? Rect(plot.minX(), gap.y - 2, plot.size.width, 4)
                         : Rect(gap.x - 2, plot.minY(), 4, plot.size.height);
  EXPECT_EQ(testing::galleryCount(image, strip, kGalleryFill[0]), 0);
  // Side-by-side slots: the two series' rectangles of one x value lie apart
  // across the x direction.
  if (g.series()[0]->isSideBySide() && !g.series()[0]->isStacked()) {
    const Point a = g.pointInWindow(0, 0), b = g.pointInWindow(1, 0);
    if (g.series()[0]->isActualTransposed()) {
      EXPECT_GT(a.y - b.y, 8);
    } else {
      EXPECT_GT(b.x - a.x, 8);
    }
  }
}

class SeriesGalleryFixture : public ::testing::Test {
 protected:
  // Sheets at one pixel per point keep the files small and the test quick.
  void SetUp() override { plat::ui::Screen::main().setScale(1); }
  void TearDown() override { plat::ui::Screen::main().reset(); }

  plat::ns::ScopedVirtualRunLoop loop;
};

class KRSeriesGalleryTest : public SeriesGalleryFixture,
                            public ::testing::WithParamInterface<GalleryAxis> {};
using KRSeriesGalleryPolarTest = SeriesGalleryFixture;

TEST_P(KRSeriesGalleryTest, EveryKindPlainAndTransposed) {
  static const char* const names[] = {"numerical", "category", "datetime"};
  static const char* const titles[] = {"a numerical", "a category", "a date-time"};
  const int axis = static_cast<int>(GetParam());
  const char* name = names[axis];
  GallerySheet sheet(std::string("Cartesian series on ") + titles[axis] + " x axis", 2,
                     {kGalleryWidth, kGalleryHeight});
  for (const auto& kind : galleryKinds()) {
    for (bool transposed : {false, true}) {
      SCOPED_TRACE(std::string(kind.name) + (transposed ? ", transposed" : ""));
      GalleryChart chart(loop.loop(), GetParam(), kind, transposed);
      probeGalleryChart(chart);
      sheet.add(std::string(kind.name) + (transposed ? ", transposed" : ""), chart.image());
    }
  }
  EXPECT_TRUE(sheet.write(std::string(KR_TEST_OUTPUT_DIR) + "/series_gallery_" + name + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Axes, KRSeriesGalleryTest,
                         ::testing::Values(GalleryAxis::Numerical, GalleryAxis::Category,
                                           GalleryAxis::DateTime));

// Polar and radar charts: two series of eight points (a gap in the first) on
// a category or a numerical angular axis and a numerical radial axis, drawn
// as lines or areas.
const std::vector<double> kPolarFirstY = {6, 8, 5, kNaN, 7, 9, 4, 6};
const std::vector<double> kPolarSecondY = {3, 4, 6, 1, 3, 5, 2, 3};

class PolarGalleryChart : public GalleryWindow {
 public:
  PolarGalleryChart(plat::ns::RunLoop& loop, bool radar, bool categoryAngles,
                    KRPolarChartDrawType drawType) {
    static const char* const directions[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
    if (categoryAngles) {
      chart_->setPrimaryAxis(KRCategoryAxis::make());
    } else {
      // A full turn: the automatic range would end at the last x value and
      // put it on top of the first.
      auto angles = KRNumericalAxis::make();
      angles->setMinimum(Value::number(0));
      angles->setMaximum(Value::number(360));
      angles->setInterval(Value::number(45));
      chart_->setPrimaryAxis(angles);
    }
    chart_->setSecondaryAxis(KRNumericalAxis::make());
    const std::vector<double>* ys[2] = {&kPolarFirstY, &kPolarSecondY};
    for (int s = 0; s < 2; ++s) {
      std::shared_ptr<KRPolarRadarSeriesBase> series;
      if (radar) {
        series = std::make_shared<KRRadarSeries>();
      } else {
        series = std::make_shared<KRPolarSeries>();
      }
      style(*series, s);
      series->setDrawType(drawType);
      series->setLineWidth(3);
      std::vector<std::shared_ptr<KRChartDataPoint>> points;
      for (std::size_t i = 0; i < ys[s]->size(); ++i) {
        const double y = (*ys[s])[i];
        points.push_back(
            testing::point(categoryAngles ? Value::string(directions[i]) : Value::number(45.0 * i),
                           std::isnan(y) ? Value::null() : Value::number(y)));
      }
      series_.push_back(series);
      add(series, std::move(points));
    }
    render(loop);
  }

  const std::vector<std::shared_ptr<KRPolarRadarSeriesBase>>& series() const { return series_; }
  Point pointInWindow(std::size_t s, std::int64_t i) const {
    return positionInWindow(*series_[s], i);
  }
  Point centreInWindow() const { return inWindow(*series_[0], chart_->polarSeriesCenter()); }
  // The radial axis' length: the radius of the outermost ring.
  double radius() const { return chart_->secondaryAxis()->desiredSize().height; }

 private:
  std::vector<std::shared_ptr<KRPolarRadarSeriesBase>> series_;
};

void probePolarGalleryChart(const PolarGalleryChart& g, KRPolarChartDrawType drawType) {
  ASSERT_TRUE(g.image());
  const plat::cg::Image& image = *g.image();
  const Point centre = g.centreInWindow();
  const double radius = g.radius();
  ASSERT_GT(radius, 80);
  // Fills and markers within the outer ring (and the labels just beyond it),
  // nothing of them farther out.
  const auto tally = testing::galleryTally(
      image, {kGalleryFill[0], kGalleryFill[1], kGalleryMarker[0], kGalleryMarker[1]},
      [&](Point p) { return std::hypot(p.x - centre.x, p.y - centre.y) <= radius + 24; });
  for (std::size_t s = 0; s < 2; ++s) {
    SCOPED_TRACE(s == 0 ? "first series" : "second series");
    EXPECT_GT(tally[s].in, 20);
    EXPECT_EQ(tally[s].out, 0);
    EXPECT_GT(tally[2 + s].in, 20);
    EXPECT_EQ(tally[2 + s].out, 0);
    for (std::int64_t i = 0; i < 8; ++i) {
      if (g.series()[s]->isYValueMissingAtIndex(i)) continue;
      const Point p = g.pointInWindow(s, i);
      EXPECT_LE(std::hypot(p.x - centre.x, p.y - centre.y), radius + 1) << "point " << i;
      EXPECT_TRUE(testing::galleryNear(image, p, kGalleryMarker[s], 2)) << "point " << i;
    }
  }
  // Points run clockwise from straight up: the first above the centre, the
  // third (east) to its right.
  const Point north = g.pointInWindow(0, 0), east = g.pointInWindow(0, 2);
  EXPECT_NEAR(north.x, centre.x, 1);
  EXPECT_LT(north.y, centre.y - 20);
  EXPECT_GT(east.x, centre.x + 20);
  EXPECT_NEAR(east.y, centre.y, 1);
  // The first series' gap (south-east) is not bridged, by a line or a fill.
  const Point before = g.pointInWindow(0, 2), after = g.pointInWindow(0, 4);
  const Point gap{(before.x + after.x) / 2, (before.y + after.y) / 2};
  EXPECT_EQ(testing::galleryCount(image, Rect(gap.x - 3, gap.y - 3, 6, 6), kGalleryFill[0]), 0);
  // An area fills towards the centre; a line leaves the inside empty.
  const Point northEast = g.pointInWindow(0, 1);
  const Point inside{centre.x + (northEast.x - centre.x) * 0.8,
                     centre.y + (northEast.y - centre.y) * 0.8};
  EXPECT_EQ(testing::galleryNear(image, inside, kGalleryFill[0], 1),
            drawType == KRPolarChartDrawType::Area);
}

TEST_F(KRSeriesGalleryPolarTest, PolarAndRadarAsLinesAndAreas) {
  GallerySheet sheet("Polar and radar series", 2, {kGalleryWidth, kGalleryHeight});
  for (bool radar : {false, true}) {
    for (bool categoryAngles : {true, false}) {
      for (auto drawType : {KRPolarChartDrawType::Line, KRPolarChartDrawType::Area}) {
        const std::string caption = std::string(radar ? "Radar" : "Polar") +
                                    (drawType == KRPolarChartDrawType::Line ? " line" : " area") +
                                    (categoryAngles ? ", category angles" : ", numerical angles");
        SCOPED_TRACE(caption);
        PolarGalleryChart chart(loop.loop(), radar, categoryAngles, drawType);
        probePolarGalleryChart(chart, drawType);
        sheet.add(caption, chart.image());
      }
    }
  }
  EXPECT_TRUE(sheet.write(std::string(KR_TEST_OUTPUT_DIR) + "/series_gallery_polar.png"));
}

}  // namespace
}  // namespace kr
