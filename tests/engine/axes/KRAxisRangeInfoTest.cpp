/*
 * Checks a record that answers an axis's actual and visible range, taking a bound from the axis
 * until a delegate's value replaces it. The tests give an axis known ranges, write loosely typed
 * values into the record and read the ranges back. They cover reversed bounds, values that give no
 * finite number, and a record whose axis has expired or was never given.
 */
#include "engine/axes/KRAxisRangeInfo.h"

#include <gtest/gtest.h>

#include "tests/support/NonFinite.h"

#include <limits>

#include "engine/axes/KRNumericalAxis.h"
#include "platform/foundation/Array.h"

namespace kr {
namespace {

using plat::ns::Value;

using test_support::kNaN;

std::shared_ptr<KRNumericalAxis> axisWithRanges() {
  auto axis = KRNumericalAxis::make();
  axis->setActualRange(KRDoubleRange(0, 100));
  axis->setVisibleRange(KRDoubleRange(10, 90));
  return axis;
}

TEST(KRAxisRangeInfoTest, BoundsTheDelegateSetsReplaceTheAxisOwn) {
  const auto axis = axisWithRanges();
  KRAxisRangeInfo info(axis);
  EXPECT_EQ(info.axis(), axis);
  EXPECT_EQ(info.getActualRange(), KRDoubleRange(0, 100));
  EXPECT_EQ(info.getVisibleRange(), KRDoubleRange(10, 90));

  info.setActualMaximum(Value::number(200));
  info.setVisibleMinimum(Value::number(40));
  info.setVisibleMaximum(Value::number(20));  // wrong order: swapped
  // The actual minimum was not set, so its 0 still comes from the axis.
  EXPECT_EQ(info.getActualRange(), KRDoubleRange(0, 200));
  EXPECT_EQ(info.getVisibleRange(), KRDoubleRange(20, 40));

  info.setActualMinimum(Value::date(-50));
  info.setActualMaximum(Value::string("12abc"));  // read by its leading number
  EXPECT_EQ(info.getActualRange(), KRDoubleRange(-50, 12));
}

TEST(KRAxisRangeInfoTest, UnreadableBoundsAreIgnored) {
  const auto axis = axisWithRanges();
  KRAxisRangeInfo info(axis);
  for (const Value& bound :
       {Value::null(), Value::number(kNaN), Value::number(std::numeric_limits<double>::infinity()),
        Value::object(std::make_shared<plat::ns::Array>()), Value::string("1e999")}) {
    // One record serves the whole loop, so a bound stored by mistake would also spoil the checks
    // of the values after it.
    info.setActualMinimum(bound);
    info.setVisibleMaximum(bound);
    EXPECT_EQ(info.getActualRange(), KRDoubleRange(0, 100)) << bound.description();
    EXPECT_EQ(info.getVisibleRange(), KRDoubleRange(10, 90)) << bound.description();
  }
}

TEST(KRAxisRangeInfoTest, AnAxisThatIsGoneReadsZeroBounds) {
  std::weak_ptr<KRAxis> gone;
  {
    const auto axis = axisWithRanges();
    // A weak pointer does not keep the axis alive, so it has expired once the inner block ends.
    gone = axis;
  }
  KRAxisRangeInfo info(gone);
  EXPECT_FALSE(info.axis());
  EXPECT_EQ(info.getActualRange(), KRDoubleRange(0, 0));
  // The minimum was never set and there is no axis to ask, so it reads 0 and the range is 0 to 5.
  info.setVisibleMaximum(Value::number(5));
  EXPECT_EQ(info.getVisibleRange(), KRDoubleRange(0, 5));
}

TEST(KRAxisRangeInfoTest, ARecordWithoutAnAxisReadsItsOwnBounds) {
  KRAxisRangeInfo info;
  EXPECT_FALSE(info.axis());
  EXPECT_EQ(info.getActualRange(), KRDoubleRange(0, 0));
  info.setActualMinimum(Value::number(-3));
  info.setActualMaximum(Value::number(7));
  EXPECT_EQ(info.getActualRange(), KRDoubleRange(-3, 7));
}

}  // namespace
}  // namespace kr
