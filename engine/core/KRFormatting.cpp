#include "engine/core/KRFormatting.h"

#include <cmath>
#include <optional>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/foundation/Value.h"

namespace kr {

using plat::ns::Date;

namespace {

constexpr std::string_view kDefaultNumberFormat = "#.##";
constexpr std::string_view kDefaultDateFormat = "MM/dd/yyyy";

}  // namespace

std::string KRXValueLabelText(KRSeriesDataType type, const plat::ns::Value& xValue,
                              const std::shared_ptr<plat::ns::Formatter>& formatter) {
  std::optional<std::string> text;
  switch (type) {
    case KRSeriesDataType::String:
      return xValue.stringValue();
    case KRSeriesDataType::Number:
      if (dynamic_cast<const plat::ns::NumberFormatter*>(formatter.get())) {
        text = formatter->stringFromNumber(xValue.doubleValue());
      } else {
        text =
            plat::ns::NumberFormatter(kDefaultNumberFormat).stringFromNumber(xValue.doubleValue());
      }
      break;
    case KRSeriesDataType::Date: {
      const Date date(xValue.doubleValue());
      if (dynamic_cast<const plat::ns::DateFormatter*>(formatter.get())) {
        text = formatter->stringFromDate(date);
      } else {
        text = plat::ns::DateFormatter(kDefaultDateFormat).stringFromDate(date);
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
      return std::isfinite(value) ? date.byAddingSeconds(value) : date;
    case KRDateTimeIntervalType::Auto:
    default:
      return date;
  }
  return calendar.dateByAddingWholeUnits(*unit, value, date).value_or(date);
}

}  // namespace kr
