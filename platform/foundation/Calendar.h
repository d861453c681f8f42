#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/foundation/Date.h"
#include "platform/foundation/Locale.h"

namespace plat::ns {

class TimeZone;

enum class CalendarUnit { Year, Quarter, Month, WeekOfYear, Weekday, Day, Hour, Minute, Second };

// Calendar fields of a date, each present or not. Read from a calendar every field is
// present; to build or to add, set only the fields that matter.
//
// year is the proleptic year: 1 BC is year 0, 2 BC year -1, so that reading a date and
// building it back gives the same date on either side of year 1. month 1 is January,
// weekday 1 is Sunday, quarter 1 is January to March.
struct DateComponents {
  std::optional<int> year;
  std::optional<int> quarter;
  std::optional<int> month;
  std::optional<int> day;
  std::optional<int> hour;
  std::optional<int> minute;
  std::optional<int> second;
  std::optional<int> weekday;
  std::optional<int> weekOfYear;

  bool operator==(const DateComponents&) const = default;
};

// A Gregorian calendar (with the Julian calendar before October 1582, as is usual) in
// a time zone, with the week rules of a locale. Its operations are const and may be
// called from several threads; the calendar serialises them.
class Calendar {
 public:
  // A calendar in the process' default time zone and current locale.
  Calendar();
  // Null zone: the process' default zone.
  Calendar(std::shared_ptr<const TimeZone> zone, const Locale& locale);
  ~Calendar();
  Calendar(const Calendar& other);
  Calendar& operator=(const Calendar& other);

  // A new calendar with the platform's current settings.
  static std::shared_ptr<Calendar> current();

  const std::shared_ptr<const TimeZone>& timeZone() const { return zone_; }
  // Null takes the process' default zone as it is now.
  void setTimeZone(std::shared_ptr<const TimeZone> zone);

  const Locale& locale() const { return locale_; }
  void setLocale(const Locale& locale);

  // From the locale: the weekday a week starts on (1 = Sunday) and how many days of
  // the new year the first week of the year needs.
  int firstWeekday() const;
  int minimumDaysInFirstWeek() const;

  // Every field of the date in this calendar's zone; no field at all for a date that
  // is not valid.
  DateComponents components(Date date) const;

  // The date of year, month, day, hour, minute and second; quarter, weekday and week
  // of year are not read. A missing field takes its lowest value (year 1, month 1,
  // day 1, 00:00:00). Fields out of their range roll over: day 32 of January is
  // 1 February, day 0 the last day of the month before, month 0 December of the year
  // before, month 13 January of the next, hour 24 midnight of the next day. No date
  // when the result would not be a valid date.
  std::optional<Date> dateFromComponents(const DateComponents& components) const;

  // The date moved by each field present, largest unit first: years, quarters (three
  // months each), months, weeks of year, days, hours, minutes, seconds (weekday is not
  // read). Years and months keep the day of the month where the new month has it and
  // take its last day otherwise; days keep the wall-clock time across a daylight
  // saving change; hours, minutes and seconds are elapsed time. No date when the date
  // given or the result is not valid.
  std::optional<Date> dateByAddingComponents(const DateComponents& components, Date date) const;
  std::optional<Date> dateByAddingUnit(CalendarUnit unit, int value, Date date) const;
  // The same with the value's whole part (truncated toward zero), for callers that
  // step by a fractional count; no date when the value is not finite or too large to
  // give a valid date.
  std::optional<Date> dateByAddingWholeUnits(CalendarUnit unit, double value, Date date) const;

  // The number of whole units from one date to the other, truncated toward zero
  // (negative when `to` is earlier). Hours, minutes and seconds count elapsed time.
  // Weekday has no difference and answers 0, as does any date that is not valid.
  std::int64_t difference(CalendarUnit unit, Date from, Date to) const;

 private:
  struct Impl;

  std::shared_ptr<const TimeZone> zone_;
  Locale locale_;
  mutable std::mutex mutex_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat::ns
