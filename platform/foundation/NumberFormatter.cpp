#include "platform/foundation/NumberFormatter.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/numberformatter.h>

#include <optional>

#include "platform/foundation/IcuSupport.h"

namespace plat::ns {

struct NumberFormatter::Impl {
  // The pattern's formatter, showing no minus sign on a number that rounds to zero. Empty when
  // the pattern was rejected: every number then writes as "".
  std::optional<icu::number::LocalizedNumberFormatter> writer;
  // The settings changed since format was built: it is built again when a number is written.
  // Many formatters are made and never used (every data marker has one), and setting up the
  // library's formatter costs far more than the rest of making one.
  bool stale = true;
};

namespace {

// What "no pattern" writes: a whole number with at least one digit, no grouping.
constexpr std::string_view kWholeNumberPattern = "0";

}  // namespace

NumberFormatter::NumberFormatter() : NumberFormatter(std::string_view()) {}

NumberFormatter::NumberFormatter(std::string_view format)
    : positive_(format),
      negative_(format),
      locale_(Locale::current()),
      impl_(std::make_unique<Impl>()) {
  rebuild();
}

NumberFormatter::~NumberFormatter() = default;

std::shared_ptr<NumberFormatter> NumberFormatter::make(std::string_view format) {
  return std::make_shared<NumberFormatter>(format);
}

void NumberFormatter::setPositiveFormat(std::string_view format) {
  std::lock_guard lock(mutex_);
  if (positive_ == format) return;
  positive_ = format;
  rebuild();
}

void NumberFormatter::setNegativeFormat(std::string_view format) {
  std::lock_guard lock(mutex_);
  if (negative_ == format) return;
  negative_ = format;
  rebuild();
}

void NumberFormatter::setLocale(const Locale& locale) {
  std::lock_guard lock(mutex_);
  if (locale_ == locale) return;
  locale_ = locale;
  rebuild();
}

void NumberFormatter::rebuild() {
  impl_->writer.reset();
  impl_->stale = true;
}

void NumberFormatter::build() const {
  impl_->stale = false;
  std::string pattern = positive_.empty() ? std::string(kWholeNumberPattern) : positive_;
  // A negative subpattern equal to the positive one would have no minus sign; leaving
  // it out makes the library put the locale's minus sign before the positive pattern.
  if (!negative_.empty() && negative_ != positive_) pattern += ";" + negative_;

  UErrorCode status = U_ZERO_ERROR;
  auto* symbols = new icu::DecimalFormatSymbols(icu_support::toIcuLocale(locale_, false), status);
  if (U_FAILURE(status)) {
    delete symbols;
    return;
  }
  // The format adopts the symbols even when it fails.
  auto format =
      std::make_unique<icu::DecimalFormat>(icu_support::fromUtf8(pattern), symbols, status);
  if (U_FAILURE(status)) return;
  format->setRoundingMode(icu::DecimalFormat::kRoundHalfEven);
  // -0.001 under "#.##", or -0.0, writes "0": a zero has no sign to show.
  const icu::number::LocalizedNumberFormatter* own = format->toNumberFormatter(status);
  if (U_FAILURE(status) || !own) return;
  impl_->writer.emplace(own->sign(UNUM_SIGN_NEGATIVE));
}

std::optional<std::string> NumberFormatter::stringFromNumber(double number) const {
  std::lock_guard lock(mutex_);
  if (impl_->stale) build();
  if (!impl_->writer) return std::string();
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString text = impl_->writer->formatDouble(number, status).toString(status);
  if (U_FAILURE(status)) return std::string();
  return icu_support::toUtf8(text);
}

}  // namespace plat::ns
