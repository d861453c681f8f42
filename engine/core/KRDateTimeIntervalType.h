#pragma once

namespace kr {

// The calendar unit of a date-time axis' interval and of a date-time strip
// line's width and repeat step.
enum class KRDateTimeIntervalType : int {
  Auto = 0,
  Days = 1,
  Hours = 2,
  Minutes = 3,
  Months = 4,
  Seconds = 5,
  Milliseconds = 6,
  Years = 7,
};

}  // namespace kr
