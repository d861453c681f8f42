/*
 * Feeds a logarithmic axis an exponent range, or fixed bounds, and reads back ranges,
 * coefficients, labels and minor ticks. Most tests start from measuredAxis, which sets the base
 * and then computes the exponent range, so logRange and visibleRange are already filled when the
 * checks begin. Tests of bounds and of missing values call computeDesiredSize instead, which runs
 * the axis' own measuring pass. logRange holds exponents, while visibleRange and the label
 * positions hold plain values.
 */
#include "engine/axes/KRLogarithmicAxis.h"

#include <gtest/gtest.h>

#include "tests/support/NonFinite.h"

#include <cmath>
#include <limits>

#include "engine/axes/KRAxisLabel.h"
#include "tests/engine/axes/KRAxisTestSupport.h"

namespace kr {
namespace {

using plat::cg::Size;
using plat::ns::Value;
using testing::labelPositions;
using testing::labelTexts;

using test_support::kInf;
using test_support::kNaN;

// A logarithmic axis measured without a chart.
class FixedLogAxis : public KRLogarithmicAxis {
 public:
  static std::shared_ptr<FixedLogAxis> make() {
    auto axis = makeAxis<FixedLogAxis>();
    axis->setOrientation(KRAxisOrientation::Vertical);
    return axis;
  }
};

// The range of the bound values is read through the chart; these axes have no
// chart, so the fixture feeds the exponent range directly.
std::shared_ptr<FixedLogAxis> measuredAxis(KRDoubleRange values, double base = 10) {
  auto axis = FixedLogAxis::make();
  // The base has to be set before the range is computed, because the exponents are taken in that
  // base: {1, 64} gives 0 to 6 in base 2.
  axis->setLogarithmicBase(base);
  const auto range = axis->calculateLogRangeWithActualRange(values);
  // The call also stores its result in the axis, which is where the tests read it; here only the
  // presence of a range is checked.
  EXPECT_TRUE(range);
  return axis;
}

TEST(KRLogarithmicAxisTest, WholeExponentsAroundTheData) {
  auto axis = measuredAxis({3, 450});
  // 3 lies between 10^0 and 10^1 and 450 between 10^2 and 10^3, so the exponents widen to 0 and 3.
  EXPECT_EQ(axis->logRange(), KRDoubleRange(0, 3));
  EXPECT_EQ(*axis->visibleRange(), KRDoubleRange(1, 1000));
  axis = measuredAxis({1, 64}, 2);
  EXPECT_EQ(axis->logRange(), KRDoubleRange(0, 6));
  EXPECT_EQ(*axis->visibleRange(), KRDoubleRange(1, 64));
  // An end at or below 0 gives the base as the upper exponent.
  axis = measuredAxis({-5, 0});
  EXPECT_EQ(axis->logRange(), KRDoubleRange(0, 10));
}

TEST(KRLogarithmicAxisTest, BaseAtOrBelowOneOrNotFiniteIsTen) {
  const auto axis = KRLogarithmicAxis::make();
  EXPECT_TRUE(axis->isLogarithmicAxis());
  for (const double base : {0.5, 1.0, -3.0, kNaN, kInf}) {
    // A valid base goes in first, so a setter that merely ignored the bad value would leave 2 and
    // fail.
    axis->setLogarithmicBase(2);
    axis->setLogarithmicBase(base);
    EXPECT_EQ(axis->logarithmicBase(), 10) << base;
  }
}

TEST(KRLogarithmicAxisTest, MappingInExponentSpace) {
  const auto axis = measuredAxis({3, 450});
  // The exponents run from 0 to 3 and 10 has the exponent 1, hence 1/3. The way back takes 2/3 of
  // 3, which is 2, and gives 10^2 = 100.
  EXPECT_DOUBLE_EQ(axis->coefficientForValue(10), 1.0 / 3);
  EXPECT_EQ(axis->coefficientForValue(0), axis->coefficientForValue(1));
  EXPECT_EQ(axis->coefficientForValue(-4), 0);
  EXPECT_EQ(axis->coefficientForValue(kNaN), kInf);
  EXPECT_NEAR(axis->valueForCoefficient(2.0 / 3), 100, 1e-9);
  // Inversion mirrors the coefficient, 1 - 1/3 = 2/3, and turns the infinity that stands for NaN
  // negative.
  axis->setIsInversed(true);
  EXPECT_EQ(axis->coefficientForValue(kNaN), -kInf);
  EXPECT_DOUBLE_EQ(axis->coefficientForValue(10), 2.0 / 3);
}

TEST(KRLogarithmicAxisTest, PipelineLabelsAndIntervalWithFixedBounds) {
  // Both bounds set: the exponent range is theirs.
  const auto axis = FixedLogAxis::make();
  axis->setMinimum(Value::number(20));
  axis->setMaximum(Value::number(5000));
  axis->computeDesiredSize(Size(100, 500));
  // These are log10(20) and log10(5000): fixed bounds are not widened to whole exponents.
  EXPECT_NEAR(axis->logRange().start(), 1.30103, 1e-5);
  EXPECT_NEAR(axis->logRange().end(), 3.69897, 1e-5);
  EXPECT_NEAR(axis->actualRange()->start(), 20, 1e-9);
  EXPECT_NEAR(axis->actualRange()->end(), 5000, 1e-9);
}

TEST(KRLogarithmicAxisTest, NoValuesGiveNoLabels) {
  const auto axis = KRLogarithmicAxis::make();
  axis->setOrientation(KRAxisOrientation::Vertical);
  axis->computeDesiredSize(Size(100, 500));
  EXPECT_EQ(*axis->actualRange(), KRDoubleRange(0, 1));
  EXPECT_FALSE(axis->hasLogRange());
  EXPECT_TRUE(axis->visibleLabels().empty());

  // A bound alone without values reads the data's exponents as [0, 1].
  axis->setMinimum(Value::number(100));
  axis->computeDesiredSize(Size(100, 500));
  // The minimum 100 has the exponent 2, above the data's upper exponent 1, so the range comes out
  // in order as 1 to 2.
  EXPECT_EQ(axis->logRange(), KRDoubleRange(1, 2));
  EXPECT_NEAR(axis->actualRange()->end(), 100, 1e-9);
}

TEST(KRLogarithmicAxisTest, LabelsAndMinorTicksAtPowers) {
  const auto axis = measuredAxis({3, 450});
  axis->setVisibleInterval(1);
  axis->setMinorTicksPerInterval(8);
  axis->updateLabels();
  EXPECT_EQ(labelPositions(*axis), (std::vector<double>{1, 10, 100, 1000}));
  EXPECT_EQ(labelTexts(*axis), (std::vector<std::string>{"1", "10", "100", "1000"}));
  // Between 10 and 100: 20, 30, ..., 90; none below the first label.
  const auto& minor = axis->minorTickPositions();
  // Three gaps between four labels hold eight ticks each. Index 8 therefore opens the second gap
  // at 20 and index 15 closes it at 90.
  ASSERT_EQ(minor.size(), 24u);
  EXPECT_NEAR(minor[0], 2, 1e-9);
  EXPECT_NEAR(minor[8], 20, 1e-9);
  EXPECT_NEAR(minor[15], 90, 1e-9);
}

TEST(KRLogarithmicAxisTest, NiceIntervalOfTheExponentSpan) {
  const auto axis = measuredAxis({3, 450});
  EXPECT_EQ(axis->calculateActualIntervalWithRangeAndSize({1, 1000}, Size(100, 500)), 1);
  axis->setInterval(Value::number(2));
  // An interval set on the axis wins over the computed one and counts in exponents.
  EXPECT_EQ(axis->calculateActualIntervalWithRangeAndSize({1, 1000}, Size(100, 500)), 2);
}

TEST(KRLogarithmicAxisTest, AutoScrollingStartsAtTheExponentOfTheWindow) {
  const auto axis = measuredAxis({3, 450});
  axis->setActualRange(KRDoubleRange(1, 1000));
  axis->setAutoScrollingDelta(900);
  // The delta is taken in values from the end of the range: 1000 - 900 = 100, whose exponent is 2.
  EXPECT_NEAR(axis->calculateAutoScrollingDelta(), 2, 1e-12);
}

}  // namespace
}  // namespace kr
