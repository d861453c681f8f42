/*
 * Checks both builds of KR_DCHECK: without NDEBUG a false condition aborts with its own source
 * text in the message, and with NDEBUG the condition is not evaluated.
 */
#include "platform/foundation/Check.h"

#include <gtest/gtest.h>

namespace {

#ifndef NDEBUG

TEST(CheckDeathTest, FailedCheckNamesTheConditionAndAborts) {
  const int size = 3;
  EXPECT_DEATH(KR_DCHECK(size == 4), "internal check failed: size == 4");
}

TEST(CheckTest, PassingCheckEvaluatesItsConditionOnce) {
  int evaluations = 0;
  KR_DCHECK(++evaluations == 1);
  EXPECT_EQ(evaluations, 1);
}

#else

TEST(CheckTest, ReleaseBuildNeverEvaluatesTheCondition) {
  int evaluations = 0;
  // The condition would be false if evaluated, so the unchanged counter shows that it was skipped.
  KR_DCHECK(++evaluations == 5);
  EXPECT_EQ(evaluations, 0);
}

#endif

}  // namespace
