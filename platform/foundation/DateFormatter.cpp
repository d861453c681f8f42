/*
 * Turns dates into text through an ICU formatter and calendar kept ready between calls. The
 * constructor and a changed locale make both through rebuild(), while a new pattern or zone is
 * normally applied to the existing ones. The setters and stringFromDate() share one mutex, because
 * formatting sets the time on the shared calendar and so changes state although the method is
 * const.
 */
#include "platform/foundation/DateFormatter.h"

#include <unicode/smpdtfmt.h>

#include "platform/foundation/IcuSupport.h"

namespace plat::ns {

struct DateFormatter::Impl {
  // Both null when ICU could not make them: every date then writes as "".
  std::unique_ptr<icu::SimpleDateFormat> format;
  // Formatting through our own calendar spares the library a calendar copy per call.
  std::unique_ptr<icu::GregorianCalendar> calendar;
};

DateFormatter::DateFormatter() : DateFormatter(std::string_view()) {}

DateFormatter::DateFormatter(std::string_view format)
    : format_(format),
      locale_(Locale::current()),
      zone_(TimeZone::defaultTimeZone()),
      impl_(std::make_unique<Impl>()) {
  rebuild();
}

// Defined here because unique_ptr can delete Impl only where the type is complete.
DateFormatter::~DateFormatter() = default;

std::shared_ptr<DateFormatter> DateFormatter::make(std::string_view format) {
  return std::make_shared<DateFormatter>(format);
}

void DateFormatter::setDateFormat(std::string_view format) {
  std::lock_guard lock(mutex_);
  if (format_ == format) return;
  format_ = format;
  // A new pattern is cheap to apply; only a new locale needs a new formatter.
  if (impl_->format)
    impl_->format->applyPattern(icu_support::fromUtf8(format_));
  else
    rebuild();
}

void DateFormatter::setLocale(const Locale& locale) {
  std::lock_guard lock(mutex_);
  if (locale_ == locale) return;
  locale_ = locale;
  rebuild();
}

void DateFormatter::setTimeZone(std::shared_ptr<const TimeZone> zone) {
  std::lock_guard lock(mutex_);
  zone_ = zone ? std::move(zone) : TimeZone::defaultTimeZone();
  // With no formatter, storing the zone is enough: the next rebuild() reads zone_.
  if (!impl_->format) return;
  // Each adopt call takes ownership of its zone, so the calendar and the formatter each need their
  // own.
  impl_->calendar->adoptTimeZone(icu_support::createIcuTimeZone(*zone_));
  impl_->format->adoptTimeZone(icu_support::createIcuTimeZone(*zone_));
}

void DateFormatter::rebuild() {
  // Dropped first, so that an early return below leaves no formatter and dates write as empty
  // text.
  impl_->format.reset();
  impl_->calendar = icu_support::makeGregorian(zone_, locale_);
  if (!impl_->calendar) return;
  UErrorCode status = U_ZERO_ERROR;
  auto format = std::make_unique<icu::SimpleDateFormat>(
      icu_support::fromUtf8(format_), icu_support::toIcuLocale(locale_, true), status);
  if (U_FAILURE(status)) return;
  format->adoptTimeZone(icu_support::createIcuTimeZone(*zone_));
  impl_->format = std::move(format);
}

std::optional<std::string> DateFormatter::stringFromDate(Date date) const {
  // Empty text, not nullopt: nullopt means a kind of value the formatter does not handle.
  if (!date.isValid()) return std::string();
  std::lock_guard lock(mutex_);
  if (!impl_->format) return std::string();
  UErrorCode status = U_ZERO_ERROR;
  impl_->calendar->setTime(icu_support::toMillis(date), status);
  icu::UnicodeString text;
  impl_->format->format(*impl_->calendar, text, nullptr, status);
  if (U_FAILURE(status)) return std::string();
  return icu_support::toUtf8(text);
}

}  // namespace plat::ns
