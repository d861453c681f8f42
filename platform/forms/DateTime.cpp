/*
 * Converts between calendar fields and a single tick count, which is what a date stores besides
 * its kind. Construction checks the fields, counts days and adds the time of day; reading a year,
 * month or day divides the ticks back into days and reverses the calendar arithmetic. Both
 * directions count years from March within 400-year eras, so they must be changed together.
 */
#include "platform/forms/DateTime.h"

#include <cmath>
#include <cstdio>

#include "platform/forms/Object.h"

namespace xf {

namespace {
// Days from 0001-01-01 in the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // January and February belong to the previous March-based year, which puts the leap day last.
  // For 2020-02-29, y is 2019, era 5, yoe 19, doy 365 and doe 7304, giving day 737483.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 306;  // 0000-03-01 based, shifted below
}
// Works out to 0, so a date built during static initialization, before this line runs, sees the
// same value.
const int64_t kEpochDays = DaysFromCivil(1, 1, 1);

struct Civil {
  int year, month, day;
};
Civil CivilFromDays(int64_t days) {
  int64_t z = days + kEpochDays + 306;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365: doe 7304 gives (7304 - 5) / 365 = 19.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

// The month must be 1 to 12, as it indexes the table; the constructor tests it before calling.
int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}
}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
  if (ticks < 0 || ticks > MaxTicks) throw ArgumentException("DateTime ticks out of range");
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59 || millisecond < 0 || millisecond > 999) {
    throw ArgumentException(
        "Year, Month, Day or time parameters describe an unrepresentable "
        "DateTime.");
  }
  const int64_t days = DaysFromCivil(year, month, day) - kEpochDays;
  // For example, 0001-01-02 00:00:01 is one day plus one second, 864010000000 ticks.
  ticks_ = days * TicksPerDay + ((hour * 60LL + minute) * 60 + second) * TicksPerSecond +
           millisecond * TicksPerMillisecond;
}

int DateTime::Year() const {
  return CivilFromDays(ticks_ / TicksPerDay).year;
}
int DateTime::Month() const {
  return CivilFromDays(ticks_ / TicksPerDay).month;
}
int DateTime::Day() const {
  return CivilFromDays(ticks_ / TicksPerDay).day;
}

DateTime DateTime::AddSeconds(double seconds) const {
  // Rounds to whole milliseconds: 1.2346 seconds adds 1235 ms.
  const double ticks = std::round(seconds * 1000.0) * TicksPerMillisecond;
  // Refuses NaN and infinity before the integer cast. The sum is a double and inexact near
  // MaxTicks, so the constructor checks the exact total again.
  if (!std::isfinite(ticks) || ticks_ + ticks < 0 || ticks_ + ticks > MaxTicks) {
    throw ArgumentException(
        "The added or subtracted value results in an unrepresentable DateTime.");
  }
  return DateTime(ticks_ + static_cast<int64_t>(ticks), kind_);
}

std::string DateTime::ToString() const {
  const Civil c = CivilFromDays(ticks_ / TicksPerDay);
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", c.year, c.month,
                c.day, Hour(), Minute(), Second(), static_cast<long long>(ticks_ % TicksPerSecond));
  return buffer;
}

}  // namespace xf
