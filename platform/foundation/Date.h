#pragma once

#include <cmath>
#include <compare>

namespace plat::ns {

// An instant, as seconds since 1970-01-01 00:00:00 UTC. A plain value: dates are
// compared by value and copied freely.
//
// Calendars and date formatters work on dates within about 316,000 years of 1970
// (kLimitSeconds either way). Outside that span, and for NaN or infinite seconds, a
// date is not valid: a calendar gives it no components and no arithmetic, and a
// formatter gives it empty text. Plain second arithmetic on the value is unchecked.
struct Date {
  static constexpr double kLimitSeconds = 1e13;

  double secondsSince1970 = 0;

  constexpr Date() = default;
  constexpr explicit Date(double seconds) : secondsSince1970(seconds) {}

  bool isValid() const {
    return std::isfinite(secondsSince1970) && std::fabs(secondsSince1970) <= kLimitSeconds;
  }

  constexpr Date byAddingSeconds(double seconds) const { return Date(secondsSince1970 + seconds); }
  constexpr double secondsSince(Date other) const {
    return secondsSince1970 - other.secondsSince1970;
  }

  constexpr auto operator<=>(const Date&) const = default;
};

}  // namespace plat::ns
