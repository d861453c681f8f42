/*
 * Fixes how Array searches, edits, sorts and compares Value entries of mixed kinds. An edit at a
 * bad index answers false and changes nothing, a read there gives a nil value, and a failed search
 * gives kNotFound. Most results are checked through texts, which turns the content and its order
 * into one string.
 */
#include "platform/foundation/Array.h"

#include <gtest/gtest.h>

#include <limits>

namespace plat::ns {
namespace {

std::string texts(const Array& array) {
  // The comma depends on the text so far, so a first entry with an empty description would get no
  // separator after it.
  std::string out;
  for (const Value& v : array) {
    if (!out.empty()) out += ",";
    out += v.description();
  }
  return out;
}

TEST(ArrayTest, NotFoundIsTheLargestSignedInteger) {
  EXPECT_EQ(kNotFound, static_cast<std::size_t>(std::numeric_limits<long long>::max()));
  EXPECT_EQ(kNotFound, 9223372036854775807ull);
}

// Numbers match across kinds: integer 1 finds the double 1.0 at index 1 before the integer at 3. A
// date of 1 is no number, NaN finds itself although C++ == says otherwise, and nil differs from
// null.
TEST(ArrayTest, FindsByValueEquality) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Array array{Value::string("Jan"), Value::number(1.0), Value::number(nan),
                    Value::integer(1),    Value::date(1),     Value::null()};
  EXPECT_EQ(array.indexOfObject(Value::integer(1)), 1u);  // first of the equal ones
  EXPECT_EQ(array.indexOfObject(Value::string("Jan")), 0u);
  EXPECT_EQ(array.indexOfObject(Value::number(nan)), 2u);
  EXPECT_EQ(array.indexOfObject(Value::date(1.0)), 4u);
  EXPECT_EQ(array.indexOfObject(Value::null()), 5u);
  EXPECT_EQ(array.indexOfObject(Value::string("jan")), kNotFound);
  EXPECT_EQ(array.indexOfObject(Value()), kNotFound);
  EXPECT_TRUE(array.containsObject(Value::number(1)));
  EXPECT_EQ(Array().indexOfObject(Value::integer(1)), kNotFound);
}

TEST(ArrayTest, IndexedChangesInAndOutOfRange) {
  Array array{Value::integer(1), Value::integer(2)};
  EXPECT_TRUE(array.insertObjectAtIndex(Value::integer(0), 0));
  EXPECT_TRUE(array.insertObjectAtIndex(Value::integer(3), 3));  // at count: appends
  // The array holds four entries by now, so index 5 would leave a gap.
  EXPECT_FALSE(array.insertObjectAtIndex(Value::integer(9), 5));
  EXPECT_FALSE(array.insertObjectAtIndex(Value::integer(9), kNotFound));
  EXPECT_EQ(texts(array), "0,1,2,3");

  EXPECT_TRUE(array.replaceObjectAtIndexWithObject(1, Value::string("one")));
  // Unlike insertion, replacing and removing refuse an index equal to the count.
  EXPECT_FALSE(array.replaceObjectAtIndexWithObject(4, Value::integer(9)));
  EXPECT_TRUE(array.removeObjectAtIndex(0));
  EXPECT_FALSE(array.removeObjectAtIndex(3));
  // For the largest size_t, index + 1 wraps to 0, so a bounds check built on that sum would let it
  // through.
  EXPECT_FALSE(array.removeObjectAtIndex(std::numeric_limits<std::size_t>::max()));
  EXPECT_EQ(texts(array), "one,2,3");

  EXPECT_EQ(array.objectAtIndex(1).integerValue(), 2);
  EXPECT_TRUE(array.objectAtIndex(3).isNil());
  EXPECT_TRUE(array.objectAtIndex(kNotFound).isNil());
  EXPECT_EQ(array.firstObject().stringRef(), "one");
  EXPECT_EQ(array.lastObject().integerValue(), 3);

  EXPECT_TRUE(array.removeLastObject());
  EXPECT_EQ(texts(array), "one,2");
  array.removeAllObjects();
  EXPECT_EQ(array.count(), 0u);
  EXPECT_FALSE(array.removeLastObject());
  EXPECT_TRUE(array.firstObject().isNil());
  EXPECT_TRUE(array.lastObject().isNil());
}

// Both 1 and 1.0 equal the argument, hence the count of 2. The value compared must stay intact
// after entry 0 is gone, or 1.0 would be missed.
TEST(ArrayTest, RemoveObjectTakesEveryEqualValue) {
  Array array{Value::integer(1), Value::string("a"), Value::number(1.0), Value::null()};
  // The argument is an entry of the array itself.
  EXPECT_EQ(array.removeObject(array.objectAtIndex(0)), 2u);
  EXPECT_EQ(texts(array), "a,<null>");
  EXPECT_EQ(array.removeObject(Value::integer(7)), 0u);
}

TEST(ArrayTest, SortsAscendingByKindThenValue) {
  // An object's description is its class name, so the name given here labels the entry in the
  // sorted text.
  class Thing : public Object {
   public:
    explicit Thing(std::string name) : name_(std::move(name)) {}
    std::string className() const override { return name_; }

   private:
    std::string name_;
  };
  Array array{Value::string("b"),
              Value::object(std::make_shared<Thing>("first")),
              Value::number(2.5),
              Value::date(10),
              Value::null(),
              Value::integer(2),
              Value::string("a"),
              Value::number(std::numeric_limits<double>::quiet_NaN()),
              Value::object(std::make_shared<Thing>("second")),
              Value::date(-10),
              Value::number(2.0),
              Value()};
  // Kinds come in the order nil, null, numbers, dates, strings, objects, with NaN ahead of the
  // other numbers. The dates -10 and 10 print as ten seconds before and after the start of 1970.
  array.sortAscending();
  EXPECT_EQ(texts(array),
            "(null),<null>,nan,2,2,2.5,1969-12-31 23:59:50 +0000,1970-01-01 00:00:10 +0000,a,b,"
            "first,second");
  // Equal numbers keep their order: the integer 2 came before the double 2.0.
  EXPECT_TRUE(array.objectAtIndex(3).isIntegerNumber());
  EXPECT_FALSE(array.objectAtIndex(4).isIntegerNumber());
}

TEST(ArrayTest, IsAnObjectAValueCanHold) {
  auto array = std::make_shared<Array>(std::vector<Value>{Value::integer(1)});
  const Value held = Value::object(array);
  EXPECT_EQ(held.description(), "Array");
  EXPECT_EQ(held.objectAs<Array>(), array);
  // Held arrays compare by identity, not content.
  EXPECT_FALSE(held == Value::object(std::make_shared<Array>(*array)));
}

}  // namespace
}  // namespace plat::ns
