#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/foundation/Formatter.h"
#include "platform/foundation/Locale.h"

namespace plat::ns {

// Writes numbers by a decimal pattern ("#.##", "#,##0.00") in the digits and symbols
// of a locale, rounding half to even.
//
// A negative format equal to the positive one (or none) writes negative numbers as
// the positive pattern behind the locale's minus sign: the same pattern is routinely
// given for both, and taken literally it would write -5 as "5".
//
// A number that rounds to zero under the pattern (-0.001 under "#.##", -0.0) is written
// as zero, without the minus sign or the negative format: a text never reads "-0".
//
// Non-finite numbers are written as the locale writes them: "NaN" always, infinity as
// "∞" in most locales and "INF" in en_US_POSIX, with the minus sign when negative.
// A pattern the number library rejects writes every number as the empty text.
class NumberFormatter final : public Formatter {
 public:
  // No pattern: the whole number nearest the value, ties to even ("2" for 2.5, "4"
  // for 3.5), without grouping.
  NumberFormatter();
  // The pattern for both signs.
  explicit NumberFormatter(std::string_view format);
  ~NumberFormatter() override;

  static std::shared_ptr<NumberFormatter> make(std::string_view format = {});

  // The empty format stands for "no pattern" (see the default constructor).
  const std::string& positiveFormat() const { return positive_; }
  void setPositiveFormat(std::string_view format);
  const std::string& negativeFormat() const { return negative_; }
  void setNegativeFormat(std::string_view format);

  // Until set, the current locale at construction.
  const Locale& locale() const { return locale_; }
  void setLocale(const Locale& locale);

  std::optional<std::string> stringFromNumber(double number) const override;

 private:
  struct Impl;
  // Marks the library's formatter for building again; build() builds it (under mutex_).
  void rebuild();
  void build() const;

  std::string positive_;
  std::string negative_;
  Locale locale_;
  mutable std::mutex mutex_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat::ns
