/*
 * Checks how strip lines measured in calendar units become bands along an axis 100 points wide.
 * Tests typically configure a line, add it to an axis, then read stripRects() for the geometry in
 * points or stripStartArray() for the start values in seconds. Adding the line computes its bands,
 * and setters called on an attached line compute them again, so the order of calls within a test
 * matters. Start values are compared exactly, non-zero widths with a tolerance.
 */
#include "engine/axes/KRChartDateTimeStripLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "engine/axes/KRChartNumericalStripLine.h"
#include "engine/axes/KRDateTimeAxis.h"
#include "engine/axes/KRNumericalAxis.h"
#include "platform/foundation/Date.h"
#include "tests/engine/axes/KRStripLineTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using plat::ns::Date;
using testing::StripLineAxes;
using Type = KRDateTimeIntervalType;

// Midnight UTC (the tests run in UTC).
constexpr double kStripJan1 = 1704067200;  // 2024-01-01
constexpr double kStripDay = 86400;
constexpr double kStripJan15 = kStripJan1 + 14 * kStripDay;
// January's 31 days plus 14 make 45; February's 29 more make the 74 days of March 15.
constexpr double kStripFeb15 = kStripJan1 + 45 * kStripDay;
constexpr double kStripMar15 = kStripJan1 + 74 * kStripDay;  // 2024 is a leap year
constexpr double kStripApr1 = kStripJan1 + 91 * kStripDay;

// Only the x axis holds dates. The 0..10 range belongs to the cross axis and has no effect on
// where a band starts or how wide it is.
StripLineAxes stripDateAxes(double start, double end) {
  return StripLineAxes(KRDoubleRange(start, end), KRDoubleRange(0, 10), KRDateTimeAxis::make());
}

// The line comes back without an axis, so it has no bands until the caller adds it to one. The
// default step of 0 means a single band, and the repeat limit stays unset.
std::shared_ptr<KRChartDateTimeStripLine> stripDateLine(double start, double width, Type widthType,
                                                        double every = 0,
                                                        Type everyType = Type::Auto) {
  auto l = KRChartDateTimeStripLine::make();
  l->setStart(Date(start));
  l->setWidth(width);
  l->setWidthType(widthType);
  l->setRepeatEvery(every);
  l->setRepeatEveryType(everyType);
  return l;
}

// The widths of the bands in seconds, from the axis' scale.
double stripSecondsWide(const plat::cg::Rect& band, double rangeSeconds) {
  // The axis is 100 points wide, so the width in points is also a percentage: 10 points of a
  // ten-day range are 86400 seconds.
  return band.size.width / 100 * rangeSeconds;
}

TEST(KRChartDateTimeStripLineTest, Defaults) {
  const auto l = KRChartDateTimeStripLine::make();
  EXPECT_FALSE(l->start());
  EXPECT_FALSE(l->repeatUntil());
  EXPECT_EQ(l->widthType(), Type::Auto);
  EXPECT_EQ(l->repeatEveryType(), Type::Auto);
  // An unset date converts to NaN, which the band computation treats as having no start.
  EXPECT_TRUE(std::isnan(l->convertStartToDouble()));
  EXPECT_TRUE(std::isnan(l->convertRepeatUntilToDouble()));
  l->setStart(Date(kStripJan1));
  l->setRepeatUntil(Date(kStripApr1));
  EXPECT_EQ(l->convertStartToDouble(), kStripJan1);
  EXPECT_EQ(l->convertRepeatUntilToDouble(), kStripApr1);
  // The cast succeeds only if copy() creates the date-time class and not just its base.
  EXPECT_TRUE(std::dynamic_pointer_cast<KRChartDateTimeStripLine>(l->copy()));
}

TEST(KRChartDateTimeStripLineTest, WidthInCalendarUnits) {
  {
    // 1.5 days is one day: calendar units add whole units.
    auto axes = stripDateAxes(kStripJan1, kStripJan1 + 10 * kStripDay);
    const auto l = stripDateLine(kStripJan1 + 2 * kStripDay, 1.5, Type::Days);
    axes.x->addStripLine(l);
    ASSERT_EQ(l->stripRects().size(), 1u);
    // One day of ten covers 10 points; keeping the fraction would give 15.
    EXPECT_NEAR(stripSecondsWide(l->stripRects()[0], 10 * kStripDay), kStripDay, 1e-3);
  }
  {
    // 500 milliseconds are half a second.
    auto axes = stripDateAxes(kStripJan1, kStripJan1 + 10);
    const auto l = stripDateLine(kStripJan1 + 2, 500, Type::Milliseconds);
    axes.x->addStripLine(l);
    ASSERT_EQ(l->stripRects().size(), 1u);
    EXPECT_NEAR(l->stripRects()[0].size.width, 5, 1e-6);
  }
  {
    // A month's length depends on where it starts: from January 1 it must reach February 1, which
    // is 31 of the 91 visible days.
    auto axes = stripDateAxes(kStripJan1, kStripApr1);
    const auto l = stripDateLine(kStripJan1, 1, Type::Months);
    axes.x->addStripLine(l);
    ASSERT_EQ(l->stripRects().size(), 1u);
    EXPECT_NEAR(stripSecondsWide(l->stripRects()[0], kStripApr1 - kStripJan1), 31 * kStripDay,
                1e-3);
  }
}

TEST(KRChartDateTimeStripLineTest, RepeatsOnCalendarSteps) {
  // The steps are 31 and then 29 days long, so no fixed number of seconds could give these starts.
  // The next one, April 15, lies past the visible end of April 1.
  auto axes = stripDateAxes(kStripJan1, kStripApr1);
  const auto l = stripDateLine(kStripJan15, 1, Type::Days, 1, Type::Months);
  axes.x->addStripLine(l);
  // The same day of each month, up to the visible end.
  EXPECT_EQ(l->stripStartArray(), (std::vector<double>{kStripJan15, kStripFeb15, kStripMar15}));

  // Downwards to a limit before the start.
  l->setStart(Date(kStripMar15));
  // The step is still +1 month; a limit below the start is what turns the walk round. It stops
  // after January 15 because December 15 is below the limit, and the starts are listed in walking
  // order.
  l->setRepeatUntil(Date(kStripJan1));
  EXPECT_EQ(l->stripStartArray(), (std::vector<double>{kStripMar15, kStripFeb15, kStripJan15}));

  // A negative step counts by its size.
  l->setRepeatUntil(std::nullopt);
  // With the limit cleared, the walk runs up to the visible end again. A limit left at January 1
  // would lie before this start and send the walk downwards.
  l->setStart(Date(kStripJan15));
  l->setRepeatEvery(-1);
  EXPECT_EQ(l->stripStartArray(), (std::vector<double>{kStripJan15, kStripFeb15, kStripMar15}));
}

// A step that cannot advance the date must neither loop for ever nor lose the first band. Half a
// day holds no whole day, so it adds nothing. As a step, 500 milliseconds also yield one band,
// although the same amount works as a width.
TEST(KRChartDateTimeStripLineTest, StepsThatDoNotMoveMakeOneBand) {
  struct Case {
    const char* name;
    double every;
    Type type;
  };
  const Case cases[] = {
      {"half a day", 0.5, Type::Days},
      {"half a second", 500, Type::Milliseconds},
      {"zero", 0, Type::Months},
      {"not a number", test_support::kNaN, Type::Days},
      {"infinite", test_support::kInf, Type::Seconds},
      {"beyond a float", 1e300, Type::Seconds},
  };
  for (const auto& c : cases) {
    auto axes = stripDateAxes(kStripJan1, kStripApr1);
    const auto l = stripDateLine(kStripJan15, 1, Type::Days, c.every, c.type);
    axes.x->addStripLine(l);
    EXPECT_EQ(l->stripRects().size(), 1u) << c.name;
  }
}

TEST(KRChartDateTimeStripLineTest, DatesTheCalendarCannotMove) {
  // Beyond the calendar's span no step can be made: one band of no width.
  const double far = 2 * Date::kLimitSeconds;
  // The whole visible range lies beyond the limit, so both the width and the step fail to move the
  // date.
  auto axes = stripDateAxes(far, far + 100 * kStripDay);
  const auto l = stripDateLine(far, 1, Type::Days, 1, Type::Days);
  axes.x->addStripLine(l);
  ASSERT_EQ(l->stripRects().size(), 1u);
  EXPECT_EQ(l->stripRects()[0].size.width, 0);

  // Seconds still move there; a long walk is capped.
  const auto s = stripDateLine(far, 1, Type::Seconds, 1, Type::Seconds);
  // The 100 visible days hold 8,640,000 one-second steps, so only the cap ends this walk early.
  axes.x->addStripLine(s);
  EXPECT_EQ(s->stripRects().size(), KRChartStripLine::kMaxBands);
}

TEST(KRChartDateTimeStripLineTest, AutoUnits) {
  const auto l = KRChartDateTimeStripLine::make();
  // Months is the fallback when no date-time axis with a range can suggest a unit. An explicit
  // type is returned unchanged, even without an axis.
  EXPECT_EQ(l->calculateAutoIntervalTypeInAxis(nullptr, Type::Auto), Type::Months);
  EXPECT_EQ(l->calculateAutoIntervalTypeInAxis(nullptr, Type::Hours), Type::Hours);
  EXPECT_EQ(l->calculateAutoIntervalTypeInAxis(KRNumericalAxis::make(), Type::Auto), Type::Months);

  const auto axis = KRDateTimeAxis::make();
  EXPECT_EQ(l->calculateAutoIntervalTypeInAxis(axis, Type::Auto), Type::Months);  // no range
  axis->setActualRange(KRDoubleRange(kStripJan1, kStripJan1 + 10 * 3600));
  EXPECT_EQ(l->calculateAutoIntervalTypeInAxis(axis, Type::Auto), Type::Hours);
  axis->setActualRange(KRDoubleRange(kStripJan1, kStripJan1 + 5 * 366 * kStripDay));
  EXPECT_EQ(l->calculateAutoIntervalTypeInAxis(axis, Type::Auto), Type::Years);
  // The axis' own choice is left alone.
  EXPECT_EQ(axis->actualIntervalType(), Type::Auto);

  // With Auto width on ten hours of axis, the width counts in hours.
  auto axes = stripDateAxes(kStripJan1, kStripJan1 + 10 * 3600);
  // The Auto unit is chosen from the actual range, while the bands are placed by the visible
  // range, so both are set to the same ten hours.
  axes.x->setActualRange(KRDoubleRange(kStripJan1, kStripJan1 + 10 * 3600));
  const auto a = stripDateLine(kStripJan1 + 3600, 2, Type::Auto);
  axes.x->addStripLine(a);
  ASSERT_EQ(a->stripRects().size(), 1u);
  // Two hours of ten are 20 of the 100 points.
  EXPECT_NEAR(a->stripRects()[0].size.width, 20, 1e-6);
}

TEST(KRChartDateTimeStripLineTest, MixedKinds) {
  // A numerical strip line on a date-time axis counts in plain seconds.
  auto axes = stripDateAxes(kStripJan1, kStripJan1 + 100);
  const auto n = KRChartNumericalStripLine::make();
  n->setStart(kStripJan1 + 10);
  n->setWidth(5);
  n->setRepeatEvery(40);
  axes.x->addStripLine(n);
  // The next start, 130 seconds in, would lie past the visible end at 100.
  EXPECT_EQ(n->stripStartArray(),
            (std::vector<double>{kStripJan1 + 10, kStripJan1 + 50, kStripJan1 + 90}));
  EXPECT_NEAR(n->stripRects()[0].size.width, 5, 1e-6);

  // A date-time strip line on a numerical axis steps by its calendar over the
  // seconds the axis holds.
  StripLineAxes plain(KRDoubleRange(kStripJan1, kStripApr1));
  const auto d = stripDateLine(kStripJan15, 1, Type::Days, 1, Type::Months);
  plain.x->addStripLine(d);
  EXPECT_EQ(d->stripStartArray(), (std::vector<double>{kStripJan15, kStripFeb15, kStripMar15}));
}

TEST(KRChartDateTimeStripLineTest, SettersCompareDatesByValue) {
  const auto axis = KRDateTimeAxis::make();
  axis->setVisibleRange(KRDoubleRange(kStripJan1, kStripApr1));
  // Without a visible range and a rectangle the axis could not place a band. No cross axis is
  // needed for the start values checked here.
  axis->setArrangeRect(plat::cg::Rect(0, 0, 100, 20));
  const auto l = stripDateLine(kStripJan15, 1, Type::Days);
  axis->addStripLine(l);
  ASSERT_EQ(l->stripRects().size(), 1u);
  // An equal date stores nothing; a new one recomputes at once.
  l->setStart(Date(kStripJan15));
  EXPECT_EQ(l->stripStartArray(), (std::vector<double>{kStripJan15}));
  l->setStart(Date(kStripFeb15));
  EXPECT_EQ(l->stripStartArray(), (std::vector<double>{kStripFeb15}));
  l->setStart(std::nullopt);
  EXPECT_TRUE(l->stripRects().empty());
  l->setStart(Date(test_support::kNaN));
  // A date that holds NaN is present but behaves like an unset one: no bands, and no leftovers
  // from the previous start.
  EXPECT_TRUE(l->stripRects().empty());
}

}  // namespace
}  // namespace kr
