#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/KRChartDataPoint.h"
#include "engine/series/KRBubbleSeries.h"
#include "engine/series/KRColumnSeries.h"
#include "engine/series/KRLineSeries.h"
#include "engine/series/KROHLCSeries.h"
#include "engine/series/KRRangeColumnSeries.h"
#include "tests/engine/series/ColumnChartTestSupport.h"
#include "tests/support/PixelProbes.h"

namespace kr {
namespace {

using Ys = std::vector<std::vector<double>>;

// Removals from the front are settled when the lists are next read: whatever is read between
// or after them (points, readings, counts, a removal further in, an insertion, a layout) sees
// exactly the points that are left, and a removed point is let go at once.
TEST(KRSeriesFrontRemovalTest, ListsReadAsIfEveryRemovalHadBeenDoneAtOnce) {
  testing::RectangleChart<KRLineSeries> f(Ys{{10, 11, 12, 13, 14, 15, 16, 17}});
  f.render();
  auto& s = *f.series[0];
  const std::weak_ptr<KRChartDataPoint> first = s.dataPointAtIndex(0);
  auto& source = f.source->points[0];

  source.erase(source.begin());
  ASSERT_TRUE(s.removeDataPointAtIndex(0));
  EXPECT_TRUE(first.expired());
  source.erase(source.begin());
  ASSERT_TRUE(s.removeDataPointAtIndex(0));
  EXPECT_EQ(s.dataPointAtIndex(0)->yValue(), plat::ns::Value::number(12));
  EXPECT_EQ(s.xPositionAtIndex(5), 8);
  EXPECT_TRUE(std::isnan(s.xPositionAtIndex(6)));
  EXPECT_FALSE(s.isYValueMissingAtIndex(5));
  EXPECT_TRUE(s.isYValueMissingAtIndex(6));
  EXPECT_EQ(s.dataPointCount(), 6u);
  EXPECT_FALSE(s.removeDataPointAtIndex(6));
  EXPECT_EQ(s.yValues(), (std::vector<double>{12, 13, 14, 15, 16, 17}));
  EXPECT_EQ(s.xValues(), (std::vector<double>{3, 4, 5, 6, 7, 8}));

  source.erase(source.begin());
  ASSERT_TRUE(s.removeDataPointAtIndex(0));
  source.erase(source.begin() + 2);  // 15, further in
  ASSERT_TRUE(s.removeDataPointAtIndex(2));
  EXPECT_EQ(s.yValues(), (std::vector<double>{13, 14, 16, 17}));

  source.erase(source.begin());
  ASSERT_TRUE(s.removeDataPointAtIndex(0));
  source.insert(source.begin(), testing::point(1, 99));
  ASSERT_TRUE(s.insertDataPointAtIndex(0));
  EXPECT_EQ(s.dataPointAtIndex(1)->yValue(), plat::ns::Value::number(14));
  EXPECT_EQ(s.yValues(), (std::vector<double>{99, 14, 16, 17}));
  EXPECT_TRUE(s.valueListsMatchPoints());

  while (s.dataPointCount() > 1) {
    source.erase(source.begin());
    ASSERT_TRUE(s.removeDataPointAtIndex(0));
  }
  f.render();
  EXPECT_EQ(s.dataPoints().size(), 1u);
  EXPECT_EQ(s.yValues(), (std::vector<double>{17}));
  EXPECT_EQ(s.segments().size(), 1u);  // a one-point line: one empty segment
}

// A kind that counts the entries its lists move when entries are inserted or erased: those
// behind the inserted or erased ones.
template <class S>
class CountingMoves : public S {
 public:
  std::int64_t moved = 0;

 protected:
  void insertPointEntries(std::size_t at, const KRChartDataPoint& point) override {
    moved += static_cast<std::int64_t>(this->storedPointCount() - 1 - at);
    S::insertPointEntries(at, point);
  }
  void erasePointEntries(std::size_t first, std::size_t count) override {
    moved += static_cast<std::int64_t>(this->storedPointCount() - first);
    S::erasePointEntries(first, count);
  }
};

struct RemovalKind {
  const char* name;
  std::function<std::shared_ptr<KRSeries>()> make;
  std::function<std::int64_t(const KRSeries&)> moved;
};

template <class S>
RemovalKind removalKind(const char* name) {
  return {name, [] { return std::make_shared<CountingMoves<S>>(); },
          [](const KRSeries& s) { return dynamic_cast<const CountingMoves<S>&>(s).moved; }};
}

// Points with every value a kind reads, none alike: y, size, open, high, low and close.
std::vector<std::shared_ptr<KRChartDataPoint>> allValuePoints(int first, int count) {
  using plat::ns::Value;
  std::vector<std::shared_ptr<KRChartDataPoint>> list;
  for (int i = first; i < first + count; ++i) {
    const double y = 40 + 30 * std::sin(i / 7.0);
    auto p = KRChartDataPoint::makeWithXValueOpenHighLowAndClose(
        Value::number(i), Value::number(y - 4 + (i % 3) * 4), Value::number(y + 9),
        Value::number(y - 9), Value::number(y + 4 - (i % 3) * 4));
    p->setYValue(Value::number(y));
    p->setSize(Value::number(1 + i % 6));
    list.push_back(std::move(p));
  }
  return list;
}

// The kinds that keep lists of their own beside the series' (sizes; lows and highs; open, high,
// low and close) take part in the deferred erasing: removing points one by one from the front,
// with points appended at the end in between as a live chart does, moves their entries once
// however many go, and the chart afterwards reads and draws as one loaded with the points that
// are left.
TEST(KRSeriesFrontRemovalTest, KindsWithListsOfTheirOwnEraseTheFrontOnce) {
  constexpr int kCount = 600;
  constexpr int kRemoved = 400;
  constexpr int kLeft = kCount - kRemoved + kRemoved / 2;
  for (const auto& kind :
       {removalKind<KRBubbleSeries>("bubble"), removalKind<KRRangeColumnSeries>("range column"),
        removalKind<KROHLCSeries>("ohlc"), removalKind<KRCandleSeries>("candle"),
        removalKind<KRColumnSeries>("column")}) {
    SCOPED_TRACE(kind.name);
    testing::RectangleChart<KRSeries> edited(std::in_place, {}, false, false);
    auto series = kind.make();
    edited.source->seriesList.push_back(series);
    edited.source->points.push_back(allValuePoints(0, kCount));
    edited.chart->setDataSource(edited.source);
    edited.render();

    auto& source = edited.source->points[0];
    for (int i = 0; i < kRemoved; ++i) {
      source.erase(source.begin());
      edited.chart->removeDataPointAtIndexInSeriesAtIndex(0, 0);
      // Single points read in between read past the removed ones.
      ASSERT_EQ(series->dataPointAtIndex(0), source.front());
      ASSERT_EQ(series->xPositionAtIndex(0), source.front()->xValue().doubleValue());
      if (i % 2 == 1) continue;
      source.push_back(allValuePoints(kCount + i / 2, 1)[0]);
      edited.chart->insertDataPointAtIndexInSeriesAtIndex(
          static_cast<std::int64_t>(source.size()) - 1, 0);
    }
    const auto picture = edited.render();
    // One erasure of the front moves the points left behind it once.
    EXPECT_LE(kind.moved(*series), kLeft);

    testing::RectangleChart<KRSeries> loaded(std::in_place, {}, false, false);
    auto fresh = kind.make();
    loaded.source->seriesList.push_back(fresh);
    loaded.source->points.push_back(allValuePoints(kRemoved, kLeft));
    loaded.chart->setDataSource(loaded.source);
    const auto expected = loaded.render();
    EXPECT_EQ(series->xValues(), fresh->xValues());
    EXPECT_EQ(series->yValues(), fresh->yValues());
    EXPECT_EQ(series->segments().size(), fresh->segments().size());
    if (auto* bubble = dynamic_cast<KRBubbleSeries*>(series.get())) {
      EXPECT_EQ(bubble->sizeValues(), dynamic_cast<KRBubbleSeries&>(*fresh).sizeValues());
    }
    for (const double x : {20.0, 160.0, 300.0}) {
      const plat::cg::Point at(x, 120);
      EXPECT_EQ(series->dataPointIndexAtPoint(at), fresh->dataPointIndexAtPoint(at));
    }
    ASSERT_TRUE(picture && expected);
    EXPECT_EQ(test_support::differingPixels(*picture, *expected), 0);
  }
}

}  // namespace
}  // namespace kr
