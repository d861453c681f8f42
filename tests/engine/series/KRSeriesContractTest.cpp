// The contract every series kind keeps, run over each kind: a missing y value is
// a gap, a hidden series draws nothing, the series' alpha reaches its segments
// and the picture, a hit test at a present point finds that point, and an insert
// out of range changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/axes/KRCategoryAxis.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/series/KRAreaSeries.h"
#include "engine/series/KRBarSeries.h"
#include "engine/series/KRBubbleSeries.h"
#include "engine/series/KRChartSegment.h"
#include "engine/series/KRColumnSeries.h"
#include "engine/series/KRLineSeries.h"
#include "engine/series/KRPolarSeries.h"
#include "engine/series/KRRadarSeries.h"
#include "engine/series/KRScatterSeries.h"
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

using plat::cg::Point;
using plat::cg::Rect;
using plat::ns::Value;
using test_support::kNaN;
using testing::GalleryRgb;

// How each kind is made and fed. `polar` kinds stand on a category angular axis,
// the others on a numerical x axis; `sized` kinds take a size with each point.
template <class S>
struct KindOf {
  static std::shared_ptr<S> make() { return std::make_shared<S>(); }
  static constexpr bool polar = false;
  static constexpr bool sized = false;
};

template <class S>
struct LineKind : KindOf<S> {
  static std::shared_ptr<S> make() {
    auto series = std::make_shared<S>();
    series->setLineWidth(3);
    return series;
  }
};

template <class S>
struct ColumnKind : KindOf<S> {
  static std::shared_ptr<S> make() {
    auto series = std::make_shared<S>();
    series->setBorderWidth(0);
    return series;
  }
};

struct ScatterKind : KindOf<KRScatterSeries> {
  static std::shared_ptr<KRScatterSeries> make() {
    auto series = std::make_shared<KRScatterSeries>();
    series->setScatterWidth(14);
    series->setScatterHeight(14);
    series->setBorderWidth(0);
    series->setRandom(std::make_shared<plat::ns::Random>(3));
    return series;
  }
};

struct BubbleKind : KindOf<KRBubbleSeries> {
  static std::shared_ptr<KRBubbleSeries> make() {
    auto series = std::make_shared<KRBubbleSeries>();
    series->setMinimumRadius(6);
    series->setMaximumRadius(12);
    series->setBorderWidth(0);
    series->setRandom(std::make_shared<plat::ns::Random>(3));
    return series;
  }
  static constexpr bool sized = true;
};

template <class S>
struct PolarKind : LineKind<S> {
  static constexpr bool polar = true;
};

constexpr double kWidth = 320;
constexpr double kHeight = 240;
constexpr GalleryRgb kFill = {214, 60, 40};
// Seven points with the fourth missing. Values differ enough that neighbours are apart.
const std::vector<double> kY = {3, 7, 5, kNaN, 6, 9, 4};
constexpr std::int64_t kGap = 3;

template <class Kind>
class KRSeriesContractTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::ui::Screen::main().setScale(1); }
  void TearDown() override { plat::ui::Screen::main().reset(); }

  // One series of the kind in a laid-out chart.
  void load(float alpha = 1, bool visible = true) {
    static const char* const names[] = {"A", "B", "C", "D", "E", "F", "G"};
    if (Kind::polar) {
      chart->setPrimaryAxis(KRCategoryAxis::make());
    } else {
      chart->setPrimaryAxis(KRNumericalAxis::make());
    }
    chart->setSecondaryAxis(KRNumericalAxis::make());
    chart->setBackgroundColor(plat::cg::Color::whiteColor());
    series->setColor(plat::cg::Color::rgba(kFill.r / 255.0, kFill.g / 255.0, kFill.b / 255.0));
    series->setAlpha(alpha);
    series->setVisible(visible);
    std::vector<std::shared_ptr<KRChartDataPoint>> points;
    for (std::size_t i = 0; i < kY.size(); ++i) {
      Value x = Kind::polar ? Value::string(names[i]) : Value::number(static_cast<double>(i + 1));
      Value y = std::isnan(kY[i]) ? Value::null() : Value::number(kY[i]);
      points.push_back(Kind::sized ? KRChartDataPoint::makeWithXValueYValueAndSize(
                                         std::move(x), std::move(y), Value::number(2 + i % 3))
                                   : testing::point(std::move(x), std::move(y)));
    }
    source->seriesList.push_back(series);
    source->points.push_back(std::move(points));
    window->addSubview(chart);
    window->makeKeyAndVisible();
    chart->setDataSource(source);
    loop.loop().runUntilIdle();
  }

  std::shared_ptr<plat::cg::Image> snapshot() {
    loop.loop().runUntilIdle();
    return window->snapshot();
  }

  // Where the series puts point i, in chart (and window) points.
  Point position(std::int64_t i) const {
    double x = 0, y = 0;
    series->positionsAtIndexWithXAndY(i, x, y);
    const Rect frame = series->layerFrame();
    return {x + frame.origin.x, y + frame.origin.y};
  }

  plat::ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<plat::ui::Window> window =
      std::make_shared<plat::ui::Window>(Rect(0, 0, kWidth, kHeight));
  std::shared_ptr<KRChart> chart = KRChart::make(Rect(0, 0, kWidth, kHeight));
  std::shared_ptr<testing::FakeDataSource> source = std::make_shared<testing::FakeDataSource>();
  std::shared_ptr<KRSeries> series = Kind::make();
};

// A new series kind joins the suite by adding its entry here.
using SeriesKinds =
    ::testing::Types<LineKind<KRLineSeries>, LineKind<KRStepLineSeries>, KindOf<KRAreaSeries>,
                     ColumnKind<KRColumnSeries>, ColumnKind<KRBarSeries>, ScatterKind, BubbleKind,
                     PolarKind<KRPolarSeries>, PolarKind<KRRadarSeries>>;
TYPED_TEST_SUITE(KRSeriesContractTest, SeriesKinds);

TYPED_TEST(KRSeriesContractTest, AMissingValueIsAGap) {
  this->load();
  ASSERT_FALSE(this->series->segments().empty());
  const auto image = this->snapshot();
  ASSERT_TRUE(image);
  // Something of the series is drawn, but nothing where the neighbours of the
  // missing point would be joined across it.
  EXPECT_GT(testing::galleryCount(*image, Rect(0, 0, kWidth, kHeight), kFill), 20);
  const Point before = this->position(kGap - 1), after = this->position(kGap + 1);
  const Point mid{(before.x + after.x) / 2, (before.y + after.y) / 2};
  Rect probe(mid.x - 3, mid.y - 3, 6, 6);
  // On a cartesian chart nothing crosses the missing x at all.
  const Rect plot = this->chart->seriesClipRect();
  if (!TypeParam::polar) {
    probe = this->series->isActualTransposed() ? Rect(plot.minX(), mid.y - 2, plot.size.width, 4)
                                               : Rect(mid.x - 2, plot.minY(), 4, plot.size.height);
  }
  EXPECT_EQ(testing::galleryCount(*image, probe, kFill), 0);
}

TYPED_TEST(KRSeriesContractTest, AHiddenSeriesDrawsNothing) {
  this->load(1, false);
  const auto image = this->snapshot();
  ASSERT_TRUE(image);
  EXPECT_EQ(testing::galleryCount(*image, Rect(0, 0, kWidth, kHeight), kFill), 0);
  EXPECT_EQ(this->series->layerFrame(), Rect());
  // Shown again, it draws.
  this->series->setVisible(true);
  const auto shown = this->snapshot();
  ASSERT_TRUE(shown);
  EXPECT_GT(testing::galleryCount(*shown, Rect(0, 0, kWidth, kHeight), kFill), 20);
}

TYPED_TEST(KRSeriesContractTest, AlphaReachesTheSegmentsAndThePicture) {
  this->load(0.5f);
  ASSERT_FALSE(this->series->segments().empty());
  for (const auto& segment : this->series->segments()) {
    EXPECT_EQ(segment->alpha(), 0.5f) << segment->index();
  }
  const auto image = this->snapshot();
  ASSERT_TRUE(image);
  // Half of the fill over white, and never the fill at full strength.
  const GalleryRgb half = {(kFill.r + 255) / 2, (kFill.g + 255) / 2, (kFill.b + 255) / 2};
  const Rect all(0, 0, kWidth, kHeight);
  EXPECT_GT(testing::galleryCount(*image, all, half), 20);
  EXPECT_EQ(testing::galleryCount(*image, all, kFill), 0);
}

TYPED_TEST(KRSeriesContractTest, AHitTestFindsAPresentPoint) {
  this->load();
  // Some kinds place their shapes when they draw.
  ASSERT_TRUE(this->snapshot());
  const auto count = static_cast<std::int64_t>(kY.size());
  // A touch lands near the point, not on it: the shape may only start at the point (a
  // column's top edge) and the far edges of the plot area are outside it.
  const double offsets[] = {0, -2, 2};
  for (std::int64_t i = 0; i < count; ++i) {
    if (i == kGap) continue;
    SCOPED_TRACE(i);
    const Point p = this->position(i);
    std::optional<Point> hit;
    for (const double dx : offsets) {
      for (const double dy : offsets) {
        const Point touch(p.x + dx, p.y + dy);
        const std::int64_t index = this->series->dataPointIndexAtPoint(touch);
        if (index == count + 1) continue;
        EXPECT_EQ(index, i) << touch.x << ", " << touch.y;
        if (!hit) hit = touch;
      }
    }
    ASSERT_TRUE(hit);
    EXPECT_TRUE(this->series->isSeriesContainsPoint(*hit));
    EXPECT_EQ(this->series->tooltipDataPointIndex(), i);
  }
  // Far from every point nothing is hit.
  EXPECT_EQ(this->series->dataPointIndexAtPoint(Point(-500, -500)), count + 1);
  EXPECT_FALSE(this->series->isSeriesContainsPoint(Point(-500, -500)));
}

TYPED_TEST(KRSeriesContractTest, AnInsertOutOfRangeChangesNothing) {
  this->load();
  auto& series = *this->series;
  const auto count = static_cast<std::int64_t>(series.dataPoints().size());
  const auto segments = series.segments();
  const auto xs = series.xValues();
  series.setNeedToCreateSegments(false);
  series.setNeedToUpdateRange(false);
  for (const std::int64_t index : {count + 1, count + 100, std::int64_t{-1}, INT64_MIN}) {
    SCOPED_TRACE(index);
    EXPECT_FALSE(series.insertDataPointAtIndex(index));
    this->chart->insertDataPointAtIndexInSeriesAtIndex(index, 0);
    EXPECT_EQ(static_cast<std::int64_t>(series.dataPoints().size()), count);
    EXPECT_EQ(series.xValues(), xs);
    EXPECT_FALSE(series.needToCreateSegments());
    EXPECT_FALSE(series.needToUpdateRange());
  }
  this->loop.loop().runUntilIdle();
  EXPECT_EQ(series.segments(), segments);
}

}  // namespace
}  // namespace kr
