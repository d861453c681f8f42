#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/foundation/Date.h"

namespace plat::ns {

// A time zone of the tz database ("UTC", "America/New_York") or a fixed offset
// ("GMT+05:30"). Immutable and shared; calendars and date formatters hold one.
class TimeZone {
 public:
  // The zone with that identifier, or null when the identifier names no zone.
  static std::shared_ptr<const TimeZone> named(std::string_view identifier);

  static std::shared_ptr<const TimeZone> utc();

  // The zone the host is set to (the TZ variable, else the system setting); UTC
  // when the host names no zone we know.
  static std::shared_ptr<const TimeZone> system();

  // The process' default zone, which new calendars and date formatters take. Until
  // set it is the system zone; setting null goes back to the system zone.
  static std::shared_ptr<const TimeZone> defaultTimeZone();
  static void setDefaultTimeZone(std::shared_ptr<const TimeZone> zone);

  ~TimeZone();
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;

  const std::string& identifier() const { return identifier_; }

  // Offset from UTC at that instant, daylight saving included; 0 for a date that is
  // not valid.
  int secondsFromGMT(Date date) const;

  bool isDaylightSavingTime(Date date) const;

  // Two zones are equal when they have the same identifier.
  bool operator==(const TimeZone& other) const { return identifier_ == other.identifier_; }

 private:
  struct Impl;
  TimeZone(std::string identifier, std::unique_ptr<Impl> impl);

  std::string identifier_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat::ns
