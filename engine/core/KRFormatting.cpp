/*
 * Turns chart values into label text and moves dates by an axis interval. For label text, the
 * series data type picks the path, and a caller's formatter is used only when its own type fits
 * that data; otherwise a default formatter takes over. Those defaults are the only state kept
 * here, one cached per thread. Date stepping goes through the given calendar, except for seconds
 * and milliseconds, which are added directly.
 */
#include "engine/core/KRFormatting.h"

#include <cmath>
#include <optional>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/Value.h"

namespace kr {

using plat::ns::Date;

namespace {

constexpr std::string_view kDefaultNumberFormat = "#.##";
constexpr std::string_view kDefaultDateFormat = "MM/dd/yyyy";

// Making a formatter costs tens of microseconds, so the default ones are kept per
// thread and made again only when the settings they were made with change.
const plat::ns::NumberFormatter& defaultNumberFormatter() {
  thread_local std::unique_ptr<plat::ns::NumberFormatter> formatter;
  thread_local std::string localeId;
  const plat::ns::Locale locale = plat::ns::Locale::current();
  // The pattern is constant, so a changed locale identifier is the only reason to rebuild. The
  // returned reference lasts until a later call on this thread rebuilds the formatter, so callers
  // use it at once and don't keep it.
  if (!formatter || localeId != locale.identifier()) {
    formatter = std::make_unique<plat::ns::NumberFormatter>(kDefaultNumberFormat);
    localeId = locale.identifier();
  }
  return *formatter;
}

const plat::ns::DateFormatter& defaultDateFormatter() {
  thread_local std::unique_ptr<plat::ns::DateFormatter> formatter;
  thread_local std::string localeId;
  thread_local std::shared_ptr<const plat::ns::TimeZone> zone;
  const plat::ns::Locale locale = plat::ns::Locale::current();
  std::shared_ptr<const plat::ns::TimeZone> currentZone = plat::ns::TimeZone::defaultTimeZone();
  // Zones are compared by pointer, not by content. Holding the shared pointer in the cache keeps
  // the old zone alive, so a new zone can't reuse its address and pass for it.
  if (!formatter || localeId != locale.identifier() || zone != currentZone) {
    formatter = std::make_unique<plat::ns::DateFormatter>(kDefaultDateFormat);
    localeId = locale.identifier();
    zone = std::move(currentZone);
  }
  return *formatter;
}

}  // namespace

std::string KRUnformattedLabelText(const plat::ns::Value& value) {
  // Both zeros equal 0, so -0.0 takes this path; NaN compares unequal and goes on to its string
  // value.
  if (value.isNumber() && value.doubleValue() == 0) return "0";
  return value.stringValue();
}

std::string KRXValueLabelText(KRSeriesDataType type, const plat::ns::Value& xValue,
                              const std::shared_ptr<plat::ns::Formatter>& formatter) {
  std::optional<std::string> text;
  switch (type) {
    case KRSeriesDataType::String:
      return xValue.stringValue();
    case KRSeriesDataType::Number:
      // The cast gives null for a missing formatter as well as for one of another kind, so both
      // cases reach the default.
      if (dynamic_cast<const plat::ns::NumberFormatter*>(formatter.get())) {
        text = formatter->stringFromNumber(xValue.doubleValue());
      } else {
        text = defaultNumberFormatter().stringFromNumber(xValue.doubleValue());
      }
      break;
    case KRSeriesDataType::Date: {
      const Date date(xValue.doubleValue());
      if (dynamic_cast<const plat::ns::DateFormatter*>(formatter.get())) {
        text = formatter->stringFromDate(date);
      } else {
        text = defaultDateFormatter().stringFromDate(date);
      }
      break;
    }
    case KRSeriesDataType::Other:
    default:
      return xValue.description();
  }
  return text.value_or(std::string());
}

Date KRDateByAddingInterval(Date date, KRDateTimeIntervalType type,
                            const plat::ns::Calendar& calendar, float value) {
  using plat::ns::CalendarUnit;
  std::optional<CalendarUnit> unit;
  switch (type) {
    case KRDateTimeIntervalType::Days:
      unit = CalendarUnit::Day;
      break;
    case KRDateTimeIntervalType::Hours:
      unit = CalendarUnit::Hour;
      break;
    case KRDateTimeIntervalType::Minutes:
      unit = CalendarUnit::Minute;
      break;
    case KRDateTimeIntervalType::Months:
      unit = CalendarUnit::Month;
      break;
    case KRDateTimeIntervalType::Years:
      unit = CalendarUnit::Year;
      break;
    case KRDateTimeIntervalType::Seconds:
    case KRDateTimeIntervalType::Milliseconds:
      // Fractions count here: 0.5 moves the date half a second, while 0.5 days moves nothing. A
      // step of 1500 milliseconds has to arrive as 1.5.
      return std::isfinite(value) ? date.byAddingSeconds(value) : date;
    case KRDateTimeIntervalType::Auto:
    default:
      return date;
  }
  // Every case that breaks out of the switch has set the unit, which makes the dereference valid;
  // a new case must set it or return.
  return calendar.dateByAddingWholeUnits(*unit, value, date).value_or(date);
}

}  // namespace kr
