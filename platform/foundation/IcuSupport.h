#pragma once

// Private to the foundation sources: the bridges between our date, locale and zone
// types and ICU's. Public headers never include this file.

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/foundation/Date.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"

namespace plat::ns::icu_support {

inline double toMillis(Date date) {
  return date.secondsSince1970 * 1000.0;
}
inline Date fromMillis(double millis) {
  return Date(millis / 1000.0);
}

inline std::string toUtf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

inline icu::UnicodeString fromUtf8(std::string_view text) {
  return icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

// The ICU locale for ours. Date work always uses the Gregorian calendar whatever the
// locale prefers (the platform's calendar is Gregorian), so `gregorian` pins it.
inline icu::Locale toIcuLocale(const Locale& locale, bool gregorian) {
  icu::Locale result(locale.identifier().c_str());
  if (result.isBogus()) result = icu::Locale::getRoot();
  if (gregorian) {
    UErrorCode status = U_ZERO_ERROR;
    result.setKeywordValue("calendar", "gregorian", status);
  }
  return result;
}

// A fresh ICU zone for ours; the caller adopts it. A zone we hold was accepted by ICU
// when it was made, so this cannot come back unknown.
inline icu::TimeZone* createIcuTimeZone(const TimeZone& zone) {
  return icu::TimeZone::createTimeZone(fromUtf8(zone.identifier()));
}

// A Gregorian calendar for the zone (the process default when null) and locale, with
// the locale's week rules. Null only when ICU fails to make one.
inline std::unique_ptr<icu::GregorianCalendar> makeGregorian(
    const std::shared_ptr<const TimeZone>& zone, const Locale& locale) {
  const auto& actual = zone ? zone : TimeZone::defaultTimeZone();
  UErrorCode status = U_ZERO_ERROR;
  auto calendar = std::make_unique<icu::GregorianCalendar>(createIcuTimeZone(*actual),
                                                           toIcuLocale(locale, true), status);
  if (U_FAILURE(status)) return nullptr;
  return calendar;
}

}  // namespace plat::ns::icu_support
