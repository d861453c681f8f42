#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace xf {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

// A point in time as 100-nanosecond ticks since 0001-01-01 00:00:00, with a kind. Equality and
// order look at the ticks only, as the host's dates do.
class DateTime {
 public:
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerDay = 864'000'000'000;
  static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

  constexpr DateTime() = default;
  // Throws ArgumentException for ticks outside 0001-01-01 .. 9999-12-31.
  explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  // Throws ArgumentException for a field out of its range (month 13, February 30, ...).
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
           int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);

  static DateTime MinValue() { return DateTime(); }
  static DateTime MaxValue() { return DateTime(MaxTicks); }

  int64_t Ticks() const { return ticks_; }
  DateTimeKind Kind() const { return kind_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(ticks_ / (TicksPerSecond * 3600) % 24); }
  int Minute() const { return static_cast<int>(ticks_ / (TicksPerSecond * 60) % 60); }
  int Second() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
  int Millisecond() const { return static_cast<int>(ticks_ / TicksPerMillisecond % 1000); }

  DateTime AddTicks(int64_t ticks) const { return DateTime(ticks_ + ticks, kind_); }
  DateTime AddSeconds(double seconds) const;
  DateTime AddDays(double days) const { return AddSeconds(days * 86400.0); }

  friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_; }
  friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
    return a.ticks_ <=> b.ticks_;
  }
  // ISO 8601, e.g. "2020-01-31T13:45:00.0000000".
  std::string ToString() const;

 private:
  int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace xf
