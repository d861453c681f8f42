/*
 * Converts colours, fonts, dates and point values between the forms types and the engine's. Dates
 * pass through seconds since 1970 held in a double, with the default time zone's offset subtracted
 * on the way to the engine and added on the way back. Point values go out by testing the held type
 * case by case, and come back by switching on the engine value's kind, where the requested type
 * matters only for numbers.
 */
#include "renderer/core/Conversions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "binding/UIColor.h"
#include "platform/forms/ValueTypes.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/TimeZone.h"
#include "platform/text/Font.h"

namespace Kestrune::KrChart::XForms::iOS {

namespace {

// 1970-01-01 00:00:00 in ticks since 0001-01-01.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
constexpr double kTicksPerSecond = static_cast<double>(xf::DateTime::TicksPerSecond);

// The subtraction is done on integers, so rounding enters only with the conversion to double.
// Dates before 1970 give negative seconds.
double SecondsOf(const xf::DateTime& date) {
  return static_cast<double>(date.Ticks() - kUnixEpochTicks) / kTicksPerSecond;
}

// The offset of a wall-clock time of the zone: the offset valid at the instant it names. Near
// a change the first guess may be an hour off, so the instant is found again with it.
int OffsetForWallClock(const plat::ns::TimeZone& zone, double wallSeconds) {
  // The first lookup reads the wall-clock time as if it were UTC. Example: a zone goes from +1 h
  // to +2 h at 01:00 UTC, and the wall clock shows 01:30 that day. The first lookup, at 01:30 UTC,
  // gives +2 h; the second, at 23:30 UTC the day before, gives the right +1 h.
  int offset = zone.secondsFromGMT(plat::ns::Date(wallSeconds));
  offset = zone.secondsFromGMT(plat::ns::Date(wallSeconds - offset));
  return offset;
}

// Truncates toward zero and clamps to T's range, because casting an out-of-range double to an
// integer is undefined. For int8_t, -3.7 gives -3 and 200 gives 127; NaN gives 0.
template <class T>
T Saturated(double v) {
  if (std::isnan(v)) return T(0);
  const double t = std::trunc(v);
  if (t <= static_cast<double>(std::numeric_limits<T>::lowest()))
    return std::numeric_limits<T>::lowest();
  // The test is >= because the largest 64-bit values round up as doubles: the int64_t maximum
  // becomes 2^63, which must not reach the cast below.
  if (t >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(t);
}

}  // namespace

std::shared_ptr<proxy::UIColor> ToUIColor(const xf::Color& color) {
  return proxy::UIColor::FromRGBA(static_cast<float>(color.R()), static_cast<float>(color.G()),
                                  static_cast<float>(color.B()), static_cast<float>(color.A()));
}

std::shared_ptr<const plat::text::Font> ToUIFont(const xf::Font& font) {
  const float size = static_cast<float>(font.FontSize());
  const auto& family = font.FontFamily();
  plat::text::FontRef result;
  if (family && !family->empty()) result = plat::text::Font::named(*family, size);
  // Reached with no result both when no family is set and when the named lookup finds nothing.
  if (!result) result = plat::text::Font::systemFont(size);
  const bool bold = xf::HasFlag(font.Attributes(), xf::FontAttributes::Bold);
  const bool italic = xf::HasFlag(font.Attributes(), xf::FontAttributes::Italic);
  if ((bold || italic) && result) {
    // When the font has no variant with these traits, the plain one is kept rather than returning
    // null.
    if (auto traited = result->withSymbolicTraits(bold, italic)) result = traited;
  }
  return result;
}

plat::ns::Date ToNSDate(const xf::DateTime& date) {
  double seconds = SecondsOf(date);
  // Unspecified dates take this path as well as local ones. With an offset of +2 h, 12:00 becomes
  // 10:00 UTC.
  if (date.Kind() != xf::DateTimeKind::Utc)
    seconds -= OffsetForWallClock(*plat::ns::TimeZone::defaultTimeZone(), seconds);
  return plat::ns::Date(seconds);
}

xf::DateTime ToDateTime(plat::ns::Date date) {
  double seconds = date.secondsSince1970;
  // NaN would fail the finite test below and get no offset, so it is first replaced by the start
  // of year 1.
  if (std::isnan(seconds)) seconds = -static_cast<double>(kUnixEpochTicks) / kTicksPerSecond;
  // Infinities skip the zone lookup and are caught by the range tests further down.
  if (std::isfinite(seconds))
    seconds += plat::ns::TimeZone::defaultTimeZone()->secondsFromGMT(plat::ns::Date(seconds));
  // Whole seconds and the fraction apart: a double holds no more than 2^53 ticks exactly.
  const double minSeconds = -static_cast<double>(kUnixEpochTicks) / kTicksPerSecond;
  const double maxSeconds =
      static_cast<double>(xf::DateTime::MaxTicks - kUnixEpochTicks) / kTicksPerSecond;
  // Holds ticks since 0001-01-01, not seconds, in each of the three branches.
  std::int64_t whole;
  if (!(seconds > minSeconds)) {
    whole = 0;
  } else if (!(seconds < maxSeconds)) {
    whole = xf::DateTime::MaxTicks;
  } else {
    // floor, unlike truncation, keeps the fraction non-negative for instants before 1970. For
    // -0.25 s the floor is -1 and the fraction 7,500,000 ticks, which together give 2,500,000
    // ticks before the epoch.
    const double floor = std::floor(seconds);
    const auto fraction =
        static_cast<std::int64_t>(std::llround((seconds - floor) * kTicksPerSecond));
    whole = static_cast<std::int64_t>(floor) * xf::DateTime::TicksPerSecond + fraction +
            kUnixEpochTicks;
    whole = std::clamp<std::int64_t>(whole, 0, xf::DateTime::MaxTicks);
  }
  return xf::DateTime(whole, xf::DateTimeKind::Local);
}

plat::ns::Date ToNSDateByComponents(const xf::DateTime& date) {
  plat::ns::Calendar calendar;
  plat::ns::DateComponents c;
  c.year = date.Year();
  c.month = date.Month();
  c.day = date.Day();
  c.hour = date.Hour();
  // Minute and second are cut from the tick count: 600,000,000 ticks make a minute and 10,000,000
  // a second. The remainder by 60 drops the larger units, and the integer division drops the
  // sub-second part.
  c.minute = static_cast<int>(date.Ticks() / 600'000'000 % 60);
  c.second = static_cast<int>(date.Ticks() / 10'000'000 % 60);
  // If the calendar yields no date, the ticks are cut to a whole second and marked Local, so that
  // ToNSDate applies the zone offset whatever the kind of the original date.
  if (auto result = calendar.dateFromComponents(c)) return *result;
  return ToNSDate(xf::DateTime(date.Ticks() - date.Ticks() % xf::DateTime::TicksPerSecond,
                               xf::DateTimeKind::Local));
}

std::shared_ptr<plat::ns::Array> ToNSNumberArray(const std::vector<double>* values) {
  auto array = std::make_shared<plat::ns::Array>();
  // A null pointer gives an empty array, so callers always get an object.
  if (!values) return array;
  for (double v : *values)
    array->addObject(plat::ns::Value::number(v));
  return array;
}

plat::ns::Value ToNativeXValue(const xf::Object& x) {
  if (x.IsNull()) return plat::ns::Value();
  // Numbers first: every point of a series goes through here, most with a number, and each
  // test costs a cast.
  if (auto* v = x.TryValue<double>()) return plat::ns::Value::number(*v);
  if (auto* d = x.TryValue<xf::DateTime>())
    return plat::ns::Value::date(ToNSDate(*d).secondsSince1970);
  if (auto* s = x.TryValue<std::string>()) return plat::ns::Value::string(*s);
  if (auto* v = x.TryValue<float>()) return plat::ns::Value::number(*v);
  if (auto* v = x.TryValue<int>()) return plat::ns::Value::integer(*v);
  if (auto* v = x.TryValue<long>()) return plat::ns::Value::integer(*v);
  if (auto* v = x.TryValue<long long>()) return plat::ns::Value::integer(*v);
  if (auto* v = x.TryValue<unsigned>()) return plat::ns::Value::integer(*v);
  if (auto* v = x.TryValue<short>()) return plat::ns::Value::integer(*v);
  if (auto* v = x.TryValue<unsigned short>()) return plat::ns::Value::integer(*v);
  if (auto* v = x.TryValue<signed char>()) return plat::ns::Value::integer(*v);
  if (auto* v = x.TryValue<unsigned char>()) return plat::ns::Value::integer(*v);
  // The unsigned long types travel as doubles, so values above 2^53 may be rounded: 2^53 + 1
  // arrives as 2^53.
  if (auto* v = x.TryValue<unsigned long>())
    return plat::ns::Value::number(static_cast<double>(*v));
  if (auto* v = x.TryValue<unsigned long long>())
    return plat::ns::Value::number(static_cast<double>(*v));
  if (auto* v = x.TryValue<bool>()) return plat::ns::Value::integer(*v ? 1 : 0);
  // The aliasing constructor shares ownership with the model's reference while pointing at its
  // engine-side base, so the object lives as long as the engine value holds it.
  if (auto* object = dynamic_cast<plat::ns::Object*>(x.Get()))
    return plat::ns::Value::object(std::shared_ptr<plat::ns::Object>(x.Ref(), object));
  return plat::ns::Value::string(x.ToString());
}

xf::Object ToManagedValue(const plat::ns::Value& value, std::type_index type) {
  switch (value.kind()) {
    case plat::ns::Value::Kind::String:
      return xf::Object::From(value.stringRef());
    case plat::ns::Value::Kind::Date:
      return xf::Object::From(ToDateTime(plat::ns::Date(value.doubleValue())));
    case plat::ns::Value::Kind::Number: {
      const double v = value.doubleValue();
      if (type == typeid(bool)) return xf::Object::From(v != 0 || std::isnan(v));
      if (type == typeid(std::int8_t)) return xf::Object::From(Saturated<std::int8_t>(v));
      if (type == typeid(std::uint8_t)) return xf::Object::From(Saturated<std::uint8_t>(v));
      if (type == typeid(std::int16_t)) return xf::Object::From(Saturated<std::int16_t>(v));
      if (type == typeid(std::uint16_t)) return xf::Object::From(Saturated<std::uint16_t>(v));
      if (type == typeid(std::int32_t)) return xf::Object::From(Saturated<std::int32_t>(v));
      if (type == typeid(std::uint32_t)) return xf::Object::From(Saturated<std::uint32_t>(v));
      if (type == typeid(std::int64_t)) {
        // Read as an integer directly, since going through the double would lose the low digits of
        // values beyond 2^53.
        if (value.isIntegerNumber())
          return xf::Object::From(static_cast<std::int64_t>(value.integerValue()));
        return xf::Object::From(Saturated<std::int64_t>(v));
      }
      if (type == typeid(std::uint64_t)) return xf::Object::From(Saturated<std::uint64_t>(v));
      if (type == typeid(float)) return xf::Object::From(value.floatValue());
      // Covers double itself and every type not listed above.
      return xf::Object::From(v);
    }
    case plat::ns::Value::Kind::Object:
      // Only an engine object that is also a RefObject can be held by a model value; any other
      // comes back as null.
      if (auto ref = std::dynamic_pointer_cast<xf::RefObject>(value.objectValue()))
        return xf::Object(ref);
      return nullptr;
    case plat::ns::Value::Kind::Nil:
    case plat::ns::Value::Kind::Null:
      return nullptr;
  }
  return nullptr;
}

}  // namespace Kestrune::KrChart::XForms::iOS
