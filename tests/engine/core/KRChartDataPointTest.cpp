/*
 * Checks a data point and the array that builds points from plain numbers. A point has eight
 * members, read back as values; one not yet set reads as nil, while storing nil through a setter
 * or a make function gives the null object, so the two kinds of absence stay apart. Depending on
 * kind and use, values sit in the point itself or in a separate block, and the tests make sure
 * that moving between the two, copying and assigning do not show in what is read. The array tests
 * then cover building, inserting, refused indexes and elements that are not points.
 */
#include "engine/core/KRChartDataPoint.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/KRChartMutableArray.h"

namespace kr {
namespace {

using plat::ns::Value;

// The eight members in a fixed order, for table checks.
std::vector<Value> members(const KRChartDataPoint& p) {
  return {p.xValue(), p.yValue(), p.size(), p.open(), p.high(), p.low(), p.close(), p.volume()};
}

TEST(KRChartDataPointTest, PlainPointHasNoMembersUntilSet) {
  KRChartDataPoint point;
  for (const Value& v : members(point))
    EXPECT_TRUE(v.isNil());
}

TEST(KRChartDataPointTest, SettersStoreTheNullObjectForNil) {
  KRChartDataPoint point;
  point.setVolume(Value());
  EXPECT_TRUE(point.volume().isNull());
  point.setXValue(Value::string("Jan"));
  EXPECT_EQ(point.xValue(), Value::string("Jan"));
  point.setXValue(Value());
  EXPECT_TRUE(point.xValue().isNull());
  // The null object itself is stored as given.
  point.setYValue(Value::null());
  EXPECT_TRUE(point.yValue().isNull());
}

TEST(KRChartDataPointTest, EveryMakeSetsAllEightMembers) {
  const Value x = Value::string("Q1");
  // Null, not nil, fills the gaps in the tables: the make functions set the members they take no
  // argument for, and the second case shows a nil argument ending the same way.
  const Value n = Value::null();
  auto v = [](double d) { return Value::number(d); };
  struct Case {
    const char* name;
    std::shared_ptr<KRChartDataPoint> point;
    std::vector<Value> expected;  // x, y, size, open, high, low, close, volume
  };
  const Case cases[] = {
      {"x y", KRChartDataPoint::makeWithXValueAndYValue(x, v(1)), {x, v(1), n, n, n, n, n, n}},
      {"x y absent",
       KRChartDataPoint::makeWithXValueAndYValue(x, Value()),
       {x, n, n, n, n, n, n, n}},
      {"x y size",
       KRChartDataPoint::makeWithXValueYValueAndSize(x, v(1), v(2)),
       {x, v(1), v(2), n, n, n, n, n}},
      {"x high low",
       KRChartDataPoint::makeWithXValueHighAndLow(x, v(5), v(3)),
       {x, n, n, n, v(5), v(3), n, n}},
      {"ohlc",
       KRChartDataPoint::makeWithXValueOpenHighLowAndClose(x, v(1), v(4), v(0), v(2)),
       {x, n, n, v(1), v(4), v(0), v(2), n}},
      {"ohlcv",
       KRChartDataPoint::makeWithXValueOpenHighLowCloseAndVolume(x, v(1), v(4), v(0), v(2), v(9)),
       {x, n, n, v(1), v(4), v(0), v(2), v(9)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(members(*c.point), c.expected);
  }
}

// A plain point keeps its further measures out of the point until one is set: setting one
// keeps the others as they read before, and a copy reads as the original.
TEST(KRChartDataPointTest, FurtherMeasuresReadTheSameWhereverTheyAreKept) {
  auto made = KRChartDataPoint::makeWithXValueAndYValue(Value::integer(1), Value::number(2));
  made->setHigh(Value::number(9));
  EXPECT_EQ(members(*made),
            (std::vector<Value>{Value::integer(1), Value::number(2), Value::null(), Value::null(),
                                Value::number(9), Value::null(), Value::null(), Value::null()}));
  KRChartDataPoint plain;
  plain.setLow(Value::number(3));
  // A default-built point starts from nil instead, and setting low must not turn its neighbours
  // into null.
  EXPECT_TRUE(plain.size().isNil());
  EXPECT_EQ(plain.low(), Value::number(3));

  KRChartDataPoint copy(*made);
  EXPECT_EQ(members(copy), members(*made));
  made->setHigh(Value::number(1));  // the copy keeps its own measures
  EXPECT_EQ(copy.high(), Value::number(9));
  // The target already holds a high of 9 from made; assignment has to replace that too, back to
  // the nil of plain.
  copy = plain;
  EXPECT_EQ(members(copy), members(plain));
  const auto bare = KRChartDataPoint::makeWithXValueAndYValue(Value::integer(1), Value());
  // Assigning from a point that has had no further measure set must drop the low of 3 taken over
  // from plain, otherwise the stale value would still be read.
  copy = *bare;
  EXPECT_EQ(members(copy), members(*bare));
}

// x and y read back as given, kind, integer flag and bits alike, whether the point keeps them in
// place (numbers, dates, null) or in its block (strings, objects), and through a copy.
TEST(KRChartDataPointTest, XAndYReadBackExactlyWhateverTheirKind) {
  auto object = KRChartDataPoint::makeWithXValueAndYValue(Value::number(1), Value::number(2));
  // Values that a careless store would alter: the sign of zero, the bits of a NaN, and 2^62 + 1,
  // which a double cannot hold exactly. The string and the object need ownership, unlike the
  // others.
  const Value values[] = {Value::null(),
                          Value::number(2.5),
                          Value::number(-0.0),
                          Value::number(std::numeric_limits<double>::quiet_NaN()),
                          Value::number(-std::numeric_limits<double>::infinity()),
                          Value::integer((1LL << 62) + 1),
                          Value::integer(std::numeric_limits<long long>::min()),
                          Value::date(1.5e9),
                          Value::string("Jan"),
                          Value::object(object)};
  // Plain equality will not do: a NaN differs from itself and -0.0 equals 0.0. Kind and integer
  // flag are compared first, then integers as integers and doubles by bit pattern; the rest falls
  // back to ==.
  auto same = [](const Value& a, const Value& b) {
    if (a.kind() != b.kind() || a.isIntegerNumber() != b.isIntegerNumber()) return false;
    if (a.isIntegerNumber()) return a.integerValue() == b.integerValue();
    if (a.isNumber() || a.isDate()) {
      return std::bit_cast<std::uint64_t>(a.doubleValue()) ==
             std::bit_cast<std::uint64_t>(b.doubleValue());
    }
    return a == b;
  };
  for (const Value& x : values) {
    for (const Value& y : values) {
      // The point starts with a string in x and the x value in y, so both setters overwrite
      // something, and x moves from the block to storage in place whenever the new value is a
      // plain one.
      auto point = KRChartDataPoint::makeWithXValueAndYValue(Value::string("before"), x);
      point->setXValue(x);
      point->setYValue(y);
      EXPECT_TRUE(same(point->xValue(), x)) << x.description() << " as x";
      EXPECT_TRUE(same(point->yValue(), y)) << y.description() << " as y";
      EXPECT_TRUE(point->size().isNull());
      const KRChartDataPoint copy(*point);
      EXPECT_TRUE(same(copy.xValue(), x) && same(copy.yValue(), y));
    }
  }
  // A string x stays the point's own while the caller's value goes.
  KRChartDataPoint plain;
  // The temporary string is gone after this statement, so the next line would read freed text if
  // the point had merely borrowed it.
  plain.setXValue(Value::string(std::string(40, 'a')));
  EXPECT_EQ(plain.xValue().stringRef(), std::string(40, 'a'));
  // The string brought the block into use; the members not set still read as nil and not null.
  EXPECT_TRUE(plain.yValue().isNil());
  EXPECT_TRUE(plain.volume().isNil());
}

TEST(KRChartDataPointTest, TravelsInsideAValue) {
  auto point = KRChartDataPoint::makeWithXValueAndYValue(Value::integer(1), Value::number(2));
  const Value held = Value::object(point);
  EXPECT_EQ(held.objectAs<KRChartDataPoint>(), point);
  EXPECT_EQ(held.description(), "KRChartDataPoint");
}

TEST(KRChartMutableArrayTest, AddBuildsPointsFromPlainNumbers) {
  KRChartMutableArray array;
  array.addXValueAndYValue(Value::string("Mon"), 3.5);
  array.addXValueYValueAndSize(Value::integer(2), 1, 7);
  array.addXValueHighAndLow(Value::date(0), 9, 4);
  array.addXValueOpenHighLowAndClose(Value::integer(4), 1, 2, 0.5, 1.5);
  array.addXValueOpenHighLowCloseAndVolume(Value::integer(5), 1, 2, 0.5, 1.5, 1000);
  ASSERT_EQ(array.count(), 5u);

  auto first = array.dataPointAtIndex(0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->xValue(), Value::string("Mon"));
  EXPECT_EQ(first->yValue(), Value::number(3.5));
  EXPECT_TRUE(first->size().isNull());
  EXPECT_TRUE(first->open().isNull());
  EXPECT_TRUE(first->volume().isNull());

  EXPECT_EQ(array.dataPointAtIndex(1)->size(), Value::number(7));
  EXPECT_TRUE(array.dataPointAtIndex(2)->xValue().isDate());
  EXPECT_EQ(array.dataPointAtIndex(2)->low(), Value::number(4));
  EXPECT_EQ(array.dataPointAtIndex(3)->close(), Value::number(1.5));
  EXPECT_EQ(array.dataPointAtIndex(4)->volume(), Value::number(1000));
  // Non-finite doubles are kept: they are missing values for the series.
  array.addXValueAndYValue(Value::integer(6), std::numeric_limits<double>::quiet_NaN());
  EXPECT_TRUE(plat::ns::isMissingNumber(array.dataPointAtIndex(5)->yValue()));
}

TEST(KRChartMutableArrayTest, InsertPlacesThePointAndRefusesIndexesBeyondTheEnd) {
  KRChartMutableArray array;
  array.addXValueAndYValue(Value::integer(0), 0);
  // The index is where the new point ends up, and the old ones from there on move back. Step by
  // step the x values are -1 0, then -1 0 1, then -1 9 0 1, then 7 -1 9 0 1, and last 8 at the
  // end.
  EXPECT_TRUE(array.insertAtIndexWithXValueAndYValue(0, Value::integer(-1), 5));
  EXPECT_TRUE(array.insertAtIndexWithXValueYValueAndSize(2, Value::integer(1), 1, 2));  // at end
  EXPECT_TRUE(array.insertAtIndexWithXValueHighAndLow(1, Value::integer(9), 3, 1));
  EXPECT_TRUE(array.insertAtIndexWithXValueOpenHighLowAndClose(0, Value::integer(7), 1, 2, 3, 4));
  EXPECT_TRUE(
      array.insertAtIndexWithXValueOpenHighLowCloseAndVolume(5, Value::integer(8), 1, 2, 3, 4, 5));
  ASSERT_EQ(array.count(), 6u);
  std::vector<long long> xs;
  for (std::size_t i = 0; i < array.count(); ++i) {
    xs.push_back(array.dataPointAtIndex(i)->xValue().integerValue());
  }
  EXPECT_EQ(xs, (std::vector<long long>{7, -1, 9, 0, 1, 8}));

  // Out of range (including a negative index from a 64-bit binding, wrapped).
  EXPECT_FALSE(array.insertAtIndexWithXValueAndYValue(7, Value::integer(1), 1));
  // -1 converted to an unsigned size is the largest index there is, so an upper bound check is
  // enough to turn it away.
  EXPECT_FALSE(array.insertAtIndexWithXValueHighAndLow(static_cast<std::size_t>(-1),
                                                       Value::integer(1), 1, 0));
  EXPECT_FALSE(array.insertAtIndexWithXValueOpenHighLowCloseAndVolume(100, Value(), 1, 2, 3, 4, 5));
  EXPECT_EQ(array.count(), 6u);
  EXPECT_FALSE(array.dataPointAtIndex(6));
  EXPECT_TRUE(array.objectAtIndex(6).isNil());
}

TEST(KRChartMutableArrayTest, IsAnArrayOfPoints) {
  auto array = std::make_shared<KRChartMutableArray>();
  array->addXValueAndYValue(Value::integer(1), 2);
  // The general call takes a value that is not a point, so a reader of this array has to expect an
  // empty pointer before the end. Compare the index with count to tell the two apart.
  array->addObject(Value::string("not a point"));
  const std::shared_ptr<plat::ns::Array> asArray = array;
  EXPECT_EQ(asArray->count(), 2u);
  EXPECT_TRUE(array->dataPointAtIndex(0));
  EXPECT_FALSE(array->dataPointAtIndex(1));  // present, but not a data point
  EXPECT_TRUE(array->removeObjectAtIndex(0));
  EXPECT_FALSE(array->removeObjectAtIndex(5));
  EXPECT_EQ(Value::object(array).objectAs<plat::ns::Array>(), asArray);
}

}  // namespace
}  // namespace kr
