// Segments made together in one block: each answers for itself as a segment made alone does,
// the block lives while any of its segments is held, and the plain line series makes its
// segments this way.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/chart/KRChart.h"
#include "engine/core/KRChartColorModel.h"
#include "engine/core/KRLargeStorage.h"
#include "engine/series/KRLineSegment.h"
#include "engine/series/KRLineSeries.h"
#include "engine/series/KRSegmentBlock.h"
#include "platform/animation/Animation.h"
#include "platform/graphics/Color.h"
#include "tests/engine/series/SeriesTestSupport.h"

namespace kr {
namespace {

using testing::FakeDataSource;
using testing::point;

int gLiveCounted = 0;

class CountedSegment : public KRChartSegment {
 public:
  CountedSegment() { ++gLiveCounted; }
  ~CountedSegment() override { --gLiveCounted; }
};

TEST(KRSegmentBlockTest, BlockLivesWhileAnySegmentIsHeld) {
  gLiveCounted = 0;
  std::shared_ptr<KRChartSegment> kept;
  std::weak_ptr<KRChartSegment> weakKept;
  {
    auto block = KRSegmentArray<CountedSegment>::make(3);
    EXPECT_EQ(gLiveCounted, 3);
    std::vector<std::shared_ptr<KRChartSegment>> list;
    for (std::size_t i = 0; i < block->size(); ++i)
      list.push_back(KRSegmentArray<CountedSegment>::share(block, i));
    // Each segment knows itself through the block, const or not.
    EXPECT_EQ(list[1]->weak_from_this().lock(), list[1]);
    EXPECT_EQ(list[1]->shared_from_this().get(), list[1].get());
    const KRChartSegment& constant = *list[2];
    EXPECT_EQ(constant.shared_from_this().get(), list[2].get());
    kept = list[2];
    weakKept = list[0]->weak_from_this();
  }
  EXPECT_EQ(gLiveCounted, 3);
  EXPECT_FALSE(weakKept.expired());
  kept.reset();
  EXPECT_EQ(gLiveCounted, 0);
  EXPECT_TRUE(weakKept.expired());
}

TEST(KRSegmentBlockTest, SegmentMadeAloneStillAnswersForItself) {
  auto alone = std::make_shared<KRLineSegment>();
  EXPECT_EQ(alone->weak_from_this().lock(), alone);
  EXPECT_EQ(alone->shared_from_this(), alone);
  KRLineSegment unowned;
  EXPECT_TRUE(unowned.weak_from_this().expired());
  EXPECT_THROW(unowned.shared_from_this(), std::bad_weak_ptr);
}

TEST(KRSegmentBlockTest, LargeStorageOfEverySizeIsUsable) {
  for (std::size_t bytes : {std::size_t{2}, std::size_t{4096}, std::size_t{9} << 20}) {
    auto* storage = static_cast<unsigned char*>(KRAcquireLargeStorage(bytes));
    ASSERT_NE(storage, nullptr);
    storage[0] = 1;
    storage[bytes - 1] = 2;
    EXPECT_EQ(storage[0] + storage[bytes - 1], 3);
    KRReleaseLargeStorage(storage, bytes);
  }
  KRReleaseLargeStorage(nullptr, 0);
  // Advice on memory about to be filled leaves it as usable as before, whatever its size.
  KRAdviseLargeFill(nullptr, std::size_t{64} << 20);
  for (std::size_t count : {std::size_t{3}, std::size_t{3} << 20}) {
    std::vector<double> values;
    values.reserve(count);
    KRAdviseLargeFill(values.data(), values.capacity() * sizeof(double));
    for (std::size_t i = 0; i < count; ++i)
      values.push_back(static_cast<double>(i));
    EXPECT_EQ(values.back(), static_cast<double>(count - 1));
  }
}

struct LineChart {
  LineChart() {
    series->setColor(plat::cg::Color::rgba(1, 0, 0));
    source->seriesList = {series};
    std::vector<std::shared_ptr<KRChartDataPoint>> points;
    for (int i = 0; i < 5; ++i)
      points.push_back(point(i, i % 2));
    source->points = {std::move(points)};
    chart->setDataSource(source);
    chart->reloadData();
    series->setLayerFrame({0, 0, 200, 200});
    series->segments().clear();
    series->createSegments();
  }
  std::shared_ptr<KRChart> chart = KRChart::make(plat::cg::Rect(0, 0, 200, 200));
  std::shared_ptr<FakeDataSource> source = std::make_shared<FakeDataSource>();
  std::shared_ptr<KRLineSeries> series = std::make_shared<KRLineSeries>();
};

TEST(KRSegmentBlockTest, LineSegmentsOfABlockOutliveARebuildAndStopTheirOwnAnimation) {
  LineChart f;
  ASSERT_EQ(f.series->segments().size(), 4u);
  auto kept = std::dynamic_pointer_cast<KRLineSegment>(f.series->segments()[3]);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->weak_from_this().lock(), kept);
  EXPECT_EQ(kept->index(), 3);
  EXPECT_EQ(kept->y2(), 0);

  // The stop of the segment's own animation reaches it through the block's owner.
  kept->setEnableAnimation(true);
  auto animation = kept->actualSegmentAnimation();
  ASSERT_TRUE(animation);
  ASSERT_TRUE(kept->enableAnimation());
  animation->delegate()->animationDidStop(*animation, true);
  EXPECT_FALSE(kept->enableAnimation());
  EXPECT_FALSE(kept->actualAnimationLayer());

  // A rebuild drops the block's other segments; the one held stays whole.
  f.series->segments().clear();
  f.series->createSegments();
  EXPECT_NE(f.series->segments()[3], kept);
  EXPECT_EQ(kept->x1(), 3);
  EXPECT_EQ(kept->weak_from_this().lock(), kept);
  EXPECT_EQ(kept->series(), f.series);
}

// The colour of each segment is the one its index asks for, whether one colour serves all of
// them (asked once) or the series' palette, or a selected point, sets some apart.
TEST(KRSegmentBlockTest, LineSegmentsTakeTheColourOfTheirIndex) {
  auto colours = [](const KRSeries& series) {
    std::vector<plat::cg::ColorRef> list;
    for (const auto& segment : series.segments())
      list.push_back(segment->color());
    return list;
  };
  {
    LineChart f;  // the series' own colour
    EXPECT_EQ(colours(*f.series), std::vector<plat::cg::ColorRef>(4, f.series->color()));
  }
  {
    LineChart f;  // the chart's model, by the series' place in the chart
    f.series->setColor(nullptr);
    f.series->segments().clear();
    f.series->createSegments();
    const auto expected = f.series->colorForSegmentIndex(2);
    ASSERT_TRUE(expected);
    EXPECT_EQ(colours(*f.series), std::vector<plat::cg::ColorRef>(4, expected));
  }
  {
    LineChart f;  // the series' palette cycles by index
    f.series->setColor(nullptr);
    f.series->colorModel()->setPalette(KRChartColorPalette::Metro);
    f.series->segments().clear();
    f.series->createSegments();
    const auto list = colours(*f.series);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_NE(list[0], list[1]);
    for (std::size_t i = 0; i < list.size(); ++i)
      EXPECT_EQ(list[i], f.series->colorModel()->colorForIndex(static_cast<std::int64_t>(i)));
  }
  {
    LineChart f;  // a selected point's segment takes the selection colour
    f.series->setEnableDataPointSelection(true);
    f.series->setSelectedDataPointColor(plat::cg::Color::blueColor());
    f.series->setSelectedDataPointIndex(2);
    f.series->segments().clear();
    f.series->createSegments();
    const auto list = colours(*f.series);
    ASSERT_EQ(list.size(), 4u);
    for (std::size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i], f.series->colorForSegmentIndex(static_cast<std::int64_t>(i))) << i;
    }
  }
}

}  // namespace
}  // namespace kr
