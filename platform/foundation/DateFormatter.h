#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/foundation/Formatter.h"
#include "platform/foundation/Locale.h"

namespace plat::ns {

class TimeZone;

// Writes dates by a date pattern ("MM/dd/yyyy", "QQQ yyyy", "EEE, dd", "hha") in the
// words of a locale, on the Gregorian calendar, in a time zone.
//
// Defined results for what cannot be written: no pattern, a pattern the date library
// rejects, and a date that is not valid (NaN, infinite, or beyond Date::kLimitSeconds)
// all give the empty text.
class DateFormatter final : public Formatter {
 public:
  // No pattern: every date gives the empty text.
  DateFormatter();
  explicit DateFormatter(std::string_view format);
  ~DateFormatter() override;

  static std::shared_ptr<DateFormatter> make(std::string_view format = {});

  const std::string& dateFormat() const { return format_; }
  void setDateFormat(std::string_view format);

  // Until set, the current locale at construction.
  const Locale& locale() const { return locale_; }
  void setLocale(const Locale& locale);

  // Until set, the process' default zone at construction; null sets that default again.
  const std::shared_ptr<const TimeZone>& timeZone() const { return zone_; }
  void setTimeZone(std::shared_ptr<const TimeZone> zone);

  std::optional<std::string> stringFromDate(Date date) const override;

 private:
  struct Impl;
  void rebuild();

  std::string format_;
  Locale locale_;
  std::shared_ptr<const TimeZone> zone_;
  mutable std::mutex mutex_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat::ns
