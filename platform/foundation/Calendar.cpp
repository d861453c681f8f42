/*
 * Turns dates into calendar fields and back, and does calendar arithmetic, on top of an ICU
 * Gregorian calendar. The ICU object is scratch space: each conversion sets its time or fields
 * before reading it, so only the zone and the week rules carry over between calls. The mutex keeps
 * that sequence whole, since two threads would otherwise overwrite each other's time. Fields that
 * reach too far are refused by estimate before ICU sees them. When a date is moved, years down to
 * days go through ICU, while hours and smaller are added as plain seconds.
 */
#include "platform/foundation/Calendar.h"

#include <cmath>
#include <limits>

#include "platform/foundation/IcuSupport.h"
#include "platform/foundation/TimeZone.h"

namespace plat::ns {

struct Calendar::Impl {
  // Null only when ICU could not make a calendar; every operation then answers "none".
  std::unique_ptr<icu::GregorianCalendar> calendar;
};

namespace {

// Longest lengths of each unit in seconds: an upper bound of how far a field can move
// a date.
constexpr double kYear = 366 * 86400.0;
constexpr double kMonth = 31 * 86400.0;
constexpr double kWeek = 7 * 86400.0;
constexpr double kDay = 86400.0;

// Fields that could carry a date this far from 1970 are refused before ICU sees them.
// ICU computes in 32-bit day numbers and misbehaves well before its own limits are
// reached; this bound keeps every intermediate value small (about 1.3 million years)
// while allowing any field that can still produce a valid date.
constexpr double kFieldReachLimit = 4 * Date::kLimitSeconds;

// Signs are dropped so that opposite fields add up instead of cancelling: a huge positive month
// and a huge negative day must not pass as a small move. Converting to double first keeps the
// lowest int from overflowing.
double reach(const std::optional<int>& field, double unitSeconds) {
  return field ? std::fabs(static_cast<double>(*field)) * unitSeconds : 0.0;
}

// Splits a date into whole milliseconds for ICU and the fraction below a millisecond,
// which ICU would drop and we put back afterwards.
struct SplitMillis {
  double whole;
  double fraction;
};
SplitMillis split(Date date) {
  const double millis = icu_support::toMillis(date);
  // Floor, not truncation, keeps the fraction at 0 or above and below 1 before 1970 too: -0.25 ms
  // splits into -1 and 0.75.
  const double whole = std::floor(millis);
  return {whole, millis - whole};
}

std::optional<Date> validOrNone(Date date) {
  if (!date.isValid()) return std::nullopt;
  return date;
}

}  // namespace

Calendar::Calendar() : Calendar(nullptr, Locale::current()) {}

Calendar::Calendar(std::shared_ptr<const TimeZone> zone, const Locale& locale)
    : zone_(zone ? std::move(zone) : TimeZone::defaultTimeZone()),
      locale_(locale),
      impl_(std::make_unique<Impl>()) {
  // Reads zone_ and not the parameter, which may have been moved from and may also have been null.
  impl_->calendar = icu_support::makeGregorian(zone_, locale_);
}

// Defined here because Impl is incomplete in the header, where the unique_ptr could not delete it.
Calendar::~Calendar() = default;

Calendar::Calendar(const Calendar& other)
    : zone_(other.zone_), locale_(other.locale_), impl_(std::make_unique<Impl>()) {
  std::lock_guard lock(other.mutex_);
  if (other.impl_->calendar) impl_->calendar.reset(other.impl_->calendar->clone());
}

Calendar& Calendar::operator=(const Calendar& other) {
  if (this == &other) return *this;
  // Both mutexes are taken together, so two threads assigning a pair of calendars to each other
  // cannot deadlock. The self check comes first because locking one mutex twice is undefined.
  std::scoped_lock lock(mutex_, other.mutex_);
  zone_ = other.zone_;
  locale_ = other.locale_;
  impl_->calendar.reset(other.impl_->calendar ? other.impl_->calendar->clone() : nullptr);
  return *this;
}

std::shared_ptr<Calendar> Calendar::current() {
  return std::make_shared<Calendar>();
}

void Calendar::setTimeZone(std::shared_ptr<const TimeZone> zone) {
  std::lock_guard lock(mutex_);
  zone_ = zone ? std::move(zone) : TimeZone::defaultTimeZone();
  if (impl_->calendar) impl_->calendar->adoptTimeZone(icu_support::createIcuTimeZone(*zone_));
}

void Calendar::setLocale(const Locale& locale) {
  std::lock_guard lock(mutex_);
  locale_ = locale;
  // The week rules come from the locale, so the calendar is made again.
  impl_->calendar = icu_support::makeGregorian(zone_, locale_);
}

int Calendar::firstWeekday() const {
  std::lock_guard lock(mutex_);
  if (!impl_->calendar) return 1;
  UErrorCode status = U_ZERO_ERROR;
  const int day = impl_->calendar->getFirstDayOfWeek(status);
  return U_SUCCESS(status) ? day : 1;
}

int Calendar::minimumDaysInFirstWeek() const {
  std::lock_guard lock(mutex_);
  if (!impl_->calendar) return 1;
  return impl_->calendar->getMinimalDaysInFirstWeek();
}

DateComponents Calendar::components(Date date) const {
  if (!date.isValid()) return {};
  std::lock_guard lock(mutex_);
  auto* calendar = impl_->calendar.get();
  if (!calendar) return {};
  UErrorCode status = U_ZERO_ERROR;
  calendar->setTime(split(date).whole, status);
  DateComponents c;
  // ICU calls do nothing once status holds a failure, so one check after the last read covers them
  // all.
  c.year = calendar->get(UCAL_EXTENDED_YEAR, status);
  c.month = calendar->get(UCAL_MONTH, status) + 1;
  c.day = calendar->get(UCAL_DATE, status);
  c.hour = calendar->get(UCAL_HOUR_OF_DAY, status);
  c.minute = calendar->get(UCAL_MINUTE, status);
  c.second = calendar->get(UCAL_SECOND, status);
  c.weekday = calendar->get(UCAL_DAY_OF_WEEK, status);
  c.weekOfYear = calendar->get(UCAL_WEEK_OF_YEAR, status);
  if (U_FAILURE(status)) return {};
  // Integer division groups the months in threes: May gives 4 / 3 + 1 = 2.
  c.quarter = (*c.month - 1) / 3 + 1;
  return c;
}

std::optional<Date> Calendar::dateFromComponents(const DateComponents& c) const {
  const int year = c.year.value_or(1);
  // The year is measured from 1970, where the time scale starts. The check has to come before the
  // month is reduced by 1 below, which would overflow for the lowest int.
  const double fieldReach = std::fabs(static_cast<double>(year) - 1970) * kYear +
                            reach(c.month, kMonth) + reach(c.day, kDay) + reach(c.hour, 3600) +
                            reach(c.minute, 60) + reach(c.second, 1);
  if (fieldReach > kFieldReachLimit) return std::nullopt;

  std::lock_guard lock(mutex_);
  auto* calendar = impl_->calendar.get();
  if (!calendar) return std::nullopt;
  // Fields left over from an earlier call would otherwise compete with the ones set here.
  calendar->clear();
  calendar->set(UCAL_EXTENDED_YEAR, year);
  // ICU counts months from 0, so month 13 is set as 12, one past December, and rolls over into the
  // next January.
  calendar->set(UCAL_MONTH, c.month.value_or(1) - 1);
  calendar->set(UCAL_DATE, c.day.value_or(1));
  calendar->set(UCAL_HOUR_OF_DAY, c.hour.value_or(0));
  calendar->set(UCAL_MINUTE, c.minute.value_or(0));
  calendar->set(UCAL_SECOND, c.second.value_or(0));
  calendar->set(UCAL_MILLISECOND, 0);
  UErrorCode status = U_ZERO_ERROR;
  const double millis = calendar->getTime(status);
  if (U_FAILURE(status)) return std::nullopt;
  return validOrNone(icu_support::fromMillis(millis));
}

std::optional<Date> Calendar::dateByAddingComponents(const DateComponents& c, Date date) const {
  if (!date.isValid()) return std::nullopt;
  const double fieldReach = reach(c.year, kYear) + reach(c.quarter, 3 * kMonth) +
                            reach(c.month, kMonth) + reach(c.weekOfYear, kWeek) +
                            reach(c.day, kDay) + reach(c.hour, 3600) + reach(c.minute, 60) +
                            reach(c.second, 1);
  if (std::fabs(date.secondsSince1970) + fieldReach > kFieldReachLimit) return std::nullopt;

  // Within the reach limit every sum below fits an int.
  const int months = c.quarter.value_or(0) * 3 + c.month.value_or(0);
  // Done in double because one million hours are 3.6 billion seconds, more than an int holds.
  const double elapsed = static_cast<double>(c.hour.value_or(0)) * 3600 +
                         static_cast<double>(c.minute.value_or(0)) * 60 + c.second.value_or(0);

  const SplitMillis start = split(date);
  double millis = start.whole;
  // Without a net move of a day or more ICU is skipped and the milliseconds stay as they are. One
  // quarter and minus three months cancel out in the same way.
  if (c.year.value_or(0) != 0 || months != 0 || c.weekOfYear.value_or(0) != 0 ||
      c.day.value_or(0) != 0) {
    std::lock_guard lock(mutex_);
    auto* calendar = impl_->calendar.get();
    if (!calendar) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(millis, status);
    // The order decides the result, because ICU pins the day to the length of the month: 29
    // February 2024 plus one year is 28 February 2025, and one month more is 28 March. Adding the
    // month first would end on 29 March.
    if (c.year) calendar->add(UCAL_EXTENDED_YEAR, *c.year, status);
    if (months != 0) calendar->add(UCAL_MONTH, months, status);
    if (c.weekOfYear) calendar->add(UCAL_WEEK_OF_YEAR, *c.weekOfYear, status);
    if (c.day) calendar->add(UCAL_DATE, *c.day, status);
    millis = calendar->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
  }
  // Hours and smaller are elapsed time, added in double so that no fraction is lost.
  const Date result = icu_support::fromMillis(millis + start.fraction).byAddingSeconds(elapsed);
  return validOrNone(result);
}

std::optional<Date> Calendar::dateByAddingUnit(CalendarUnit unit, int value, Date date) const {
  DateComponents c;
  switch (unit) {
    case CalendarUnit::Year:
      c.year = value;
      break;
    case CalendarUnit::Quarter:
      c.quarter = value;
      break;
    case CalendarUnit::Month:
      c.month = value;
      break;
    case CalendarUnit::WeekOfYear:
      c.weekOfYear = value;
      break;
    case CalendarUnit::Weekday:
      break;
    case CalendarUnit::Day:
      c.day = value;
      break;
    case CalendarUnit::Hour:
      c.hour = value;
      break;
    case CalendarUnit::Minute:
      c.minute = value;
      break;
    case CalendarUnit::Second:
      c.second = value;
      break;
  }
  return dateByAddingComponents(c, date);
}

std::optional<Date> Calendar::dateByAddingWholeUnits(CalendarUnit unit, double value,
                                                     Date date) const {
  // 2.9 becomes 2 and -2.9 becomes -2. The test below is a negated <= so that NaN, which fails
  // every comparison, is refused before the cast to int.
  const double whole = std::trunc(value);
  // Beyond an int no unit, not even a second, can still reach a valid date.
  if (!(std::fabs(whole) <= static_cast<double>(std::numeric_limits<int>::max())))
    return std::nullopt;
  return dateByAddingUnit(unit, static_cast<int>(whole), date);
}

std::int64_t Calendar::difference(CalendarUnit unit, Date from, Date to) const {
  if (!from.isValid() || !to.isValid()) return 0;
  const double seconds = to.secondsSince(from);
  UCalendarDateFields field;
  switch (unit) {
    case CalendarUnit::Second:
      return static_cast<std::int64_t>(std::trunc(seconds));
    case CalendarUnit::Minute:
      return static_cast<std::int64_t>(std::trunc(seconds / 60));
    case CalendarUnit::Hour:
      return static_cast<std::int64_t>(std::trunc(seconds / 3600));
    case CalendarUnit::Weekday:
      return 0;
    case CalendarUnit::Day:
      // Days and larger units are counted by ICU in the calendar's zone, so noon to noon across a
      // spring clock change is one day although only 23 hours have passed.
      field = UCAL_DATE;
      break;
    case CalendarUnit::WeekOfYear:
      field = UCAL_WEEK_OF_YEAR;
      break;
    case CalendarUnit::Month:
    case CalendarUnit::Quarter:
      field = UCAL_MONTH;
      break;
    case CalendarUnit::Year:
      field = UCAL_EXTENDED_YEAR;
      break;
    default:
      return 0;
  }
  std::lock_guard lock(mutex_);
  auto* calendar = impl_->calendar.get();
  if (!calendar) return 0;
  UErrorCode status = U_ZERO_ERROR;
  calendar->setTime(icu_support::toMillis(from), status);
  const std::int64_t count = calendar->fieldDifference(icu_support::toMillis(to), field, status);
  if (U_FAILURE(status)) return 0;
  // A quarter is three whole months, and the division truncates toward zero: 7 months give 2, -7
  // give -2.
  return unit == CalendarUnit::Quarter ? count / 3 : count;
}

}  // namespace plat::ns
