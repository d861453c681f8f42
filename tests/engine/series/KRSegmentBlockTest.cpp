// Segments made together in one block: each answers for itself as a segment made alone does,
// the block lives while any of its segments is held, and the plain line series makes its
// segments this way.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/chart/KRChart.h"
#include "engine/core/KRChartColorModel.h"
#include "engine/core/KRLargeStorage.h"
#include "engine/series/KRLineSegment.h"
#include "engine/series/KRLineSeries.h"
#include "engine/series/KRSegmentBlock.h"
#include "platform/animation/Animation.h"
#include "platform/foundation/Array.h"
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

// The segments of a block share copies of their settings; each still reads back what was set on
// it alone, whatever its neighbours were given, for a few distinct values and for more of them
// than the block looks through, and a block outlives none of them.
TEST(KRSegmentBlockTest, EachSegmentOfABlockReadsItsOwnSettings) {
  constexpr std::size_t kCount = 100;
  auto block = KRSegmentArray<KRLineSegment>::make(kCount);
  std::vector<std::shared_ptr<KRLineSegment>> list;
  for (std::size_t i = 0; i < kCount; ++i) {
    list.push_back(
        std::static_pointer_cast<KRLineSegment>(KRSegmentArray<KRLineSegment>::share(block, i)));
  }
  block.reset();
  auto series = std::make_shared<KRLineSeries>();
  auto other = std::make_shared<KRLineSeries>();
  const auto red = plat::cg::Color::rgba(1, 0, 0);
  const std::shared_ptr<const plat::ns::Array> dashes =
      std::make_shared<const plat::ns::Array>(plat::ns::Array{plat::ns::Value::number(2)});
  // Every segment set up alike first, as a series does.
  for (auto& segment : list) {
    segment->setSeries(series);
    segment->setColor(red);
    segment->setAlpha(1);
    segment->setSegmentBounds({0, 0, 200, 100});
  }
  // Then some set apart: by the index modulo a few values, or one value per segment.
  std::vector<plat::cg::ColorRef> own;
  for (std::size_t i = 0; i < kCount; ++i) {
    own.push_back(plat::cg::Color::rgba(0, 0, static_cast<double>(i) / kCount));
    if (i % 3 == 0) list[i]->setColor(own[i]);
    if (i % 4 == 1) list[i]->setAlpha(0.5f);
    if (i % 5 == 2) list[i]->setEmpty(true);
    if (i % 6 == 3) list[i]->setEnableAnimation(true);
    if (i % 7 == 4) list[i]->setSegmentBounds({1, 2, 3, static_cast<double>(i)});
    if (i % 8 == 5) list[i]->setAnimationDuration(static_cast<double>(i));
    if (i % 9 == 6) list[i]->setDashes(dashes);
    if (i % 10 == 7) list[i]->setSeries(other);
  }
  // One segment set back to the shared settings reads as its neighbours do.
  list[0]->setColor(red);
  for (std::size_t i = 0; i < kCount; ++i) {
    SCOPED_TRACE(i);
    const auto& s = *list[i];
    EXPECT_EQ(s.color(), i % 3 == 0 && i != 0 ? own[i] : red);
    EXPECT_EQ(s.alpha(), i % 4 == 1 ? 0.5f : 1.0f);
    EXPECT_EQ(s.isEmpty(), i % 5 == 2);
    EXPECT_EQ(s.enableAnimation(), i % 6 == 3);
    EXPECT_EQ(s.segmentBounds(), i % 7 == 4 ? plat::cg::Rect(1, 2, 3, static_cast<double>(i))
                                            : plat::cg::Rect(0, 0, 200, 100));
    EXPECT_EQ(s.animationDuration(), i % 8 == 5 ? static_cast<double>(i) : 0);
    EXPECT_EQ(s.dashes(), i % 9 == 6 ? dashes : nullptr);
    EXPECT_EQ(s.series(), i % 10 == 7 ? other : series);
  }
  // The series gone, its segments hold none; the block goes with the last segment.
  other.reset();
  EXPECT_EQ(list[7]->series(), nullptr);
  std::weak_ptr<KRChartSegment> last = list.back();
  list.pop_back();
  list.clear();
  EXPECT_TRUE(last.expired());
}

TEST(KRSegmentBlockTest, RecolouringEverySegmentAgainAndAgainKeepsTheNumberOfCopies) {
  constexpr std::size_t kCount = 200;
  auto block = KRSegmentArray<KRLineSegment>::make(kCount);
  std::vector<std::shared_ptr<KRChartSegment>> list;
  for (std::size_t i = 0; i < kCount; ++i)
    list.push_back(KRSegmentArray<KRLineSegment>::share(block, i));
  std::size_t afterFirst = 0;
  for (int round = 0; round < 20; ++round) {
    for (std::size_t i = 0; i < kCount; ++i) {
      list[i]->setColor(plat::cg::Color::rgba(static_cast<double>(round) / 20,
                                              static_cast<double>(i) / kCount, 0));
    }
    if (round == 0) afterFirst = block->settingsCopyCount();
  }
  EXPECT_LE(block->settingsCopyCount(), afterFirst + 2);
  EXPECT_EQ(list[5]->color()->green(), 5.0 / kCount);
}

// A segment whose constructor sets something keeps it when made into a block.
TEST(KRSegmentBlockTest, SettingsFromTheConstructorSurviveTheBlock) {
  struct Painted : KRChartSegment {
    Painted() { setColorQuietly(plat::cg::Color::blueColor()); }
  };
  auto block = KRSegmentArray<Painted>::make(3);
  (*block)[1].setColor(plat::cg::Color::redColor());
  EXPECT_EQ((*block)[0].color(), plat::cg::Color::blueColor());
  EXPECT_EQ((*block)[1].color(), plat::cg::Color::redColor());
  EXPECT_EQ((*block)[2].color(), plat::cg::Color::blueColor());
}

// A segment made alone keeps its own settings, NaN given twice being no change.
TEST(KRSegmentBlockTest, SegmentMadeAloneKeepsItsOwnSettings) {
  auto a = std::make_shared<KRLineSegment>();
  auto b = std::make_shared<KRLineSegment>();
  EXPECT_EQ(a->color(), nullptr);
  EXPECT_EQ(a->segmentBounds(), plat::cg::Rect());
  a->setColor(plat::cg::Color::blueColor());
  a->setAnimationDuration(std::nan(""));
  a->setAnimationDuration(std::nan(""));
  a->setSegmentBounds({5, 5, 5, 5});
  EXPECT_EQ(a->color(), plat::cg::Color::blueColor());
  EXPECT_TRUE(std::isnan(a->animationDuration()));
  EXPECT_EQ(a->segmentBounds(), plat::cg::Rect(5, 5, 5, 5));
  EXPECT_EQ(b->color(), nullptr);
  EXPECT_EQ(b->segmentBounds(), plat::cg::Rect());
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
