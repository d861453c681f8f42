#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/KRChartDataPoint.h"
#include "engine/series/KRLineSeries.h"
#include "tests/engine/series/ColumnChartTestSupport.h"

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

}  // namespace
}  // namespace kr
