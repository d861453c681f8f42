#pragma once

#include <memory>
#include <string>

#include "engine/core/KRDateTimeIntervalType.h"
#include "engine/core/KRSeriesDataType.h"
#include "platform/foundation/Date.h"

namespace plat::ns {
class Calendar;
class Formatter;
class Value;
}  // namespace plat::ns

namespace kr {

// The label text of an x value as a series of the given data type shows it:
//  - String: the value's own text;
//  - Number: the formatter's text when it is a number formatter, else "#.##";
//  - Date (the value is a date, or a number of seconds since 1970): the
//    formatter's text when it is a date formatter, else "MM/dd/yyyy" in the
//    default time zone;
//  - Other: the value's description.
// A formatter that answers no text gives the empty string.
// (The series-level form, taking a point index and a series, reads the series'
// data type and x value and calls this.)
std::string KRXValueLabelText(KRSeriesDataType type, const plat::ns::Value& xValue,
                              const std::shared_ptr<plat::ns::Formatter>& formatter);

// The text of a label value that no formatter writes: its string value (a number as the
// shortest text that reads back as it), except that negative zero reads "0".
std::string KRUnformattedLabelText(const plat::ns::Value& value);

// The date moved by the value in the interval's unit:
//  - days, hours, minutes, months, years: the value's whole part (truncated
//    toward zero) added through the calendar;
//  - seconds and milliseconds: the value added as seconds (a caller stepping in
//    milliseconds converts to seconds first);
//  - auto or any other type: the same instant.
// When the move cannot be made (a non-finite value, a result beyond the dates
// the calendar handles, an invalid date) the date is answered unchanged.
plat::ns::Date KRDateByAddingInterval(plat::ns::Date date, KRDateTimeIntervalType type,
                                      const plat::ns::Calendar& calendar, float value);

}  // namespace kr
