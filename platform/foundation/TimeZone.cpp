/*
 * Looks up ICU time zones and answers offset questions through them, keeping the ICU types behind
 * Impl. Zone objects are made in named(), which utc() and system() also use, so an unknown zone is
 * not wrapped. One mutex guards the process default, which is filled from system() on first
 * request and emptied again by setting null.
 */
#include "platform/foundation/TimeZone.h"

#include <mutex>

#include "platform/foundation/IcuSupport.h"

namespace plat::ns {

struct TimeZone::Impl {
  std::unique_ptr<icu::TimeZone> zone;
};

namespace {

bool isUnknown(const icu::TimeZone& zone) {
  icu::UnicodeString id;
  zone.getID(id);
  return id == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID, -1, US_INV);
}

std::mutex& defaultMutex() {
  static std::mutex m;
  return m;
}

std::shared_ptr<const TimeZone>& defaultSlot() {
  static std::shared_ptr<const TimeZone> slot;
  return slot;
}

}  // namespace

TimeZone::TimeZone(std::string identifier, std::unique_ptr<Impl> impl)
    : identifier_(std::move(identifier)), impl_(std::move(impl)) {}

TimeZone::~TimeZone() = default;

std::shared_ptr<const TimeZone> TimeZone::named(std::string_view identifier) {
  // ICU answers an unknown name with its "Etc/Unknown" zone (UTC in disguise); we
  // answer no zone so that a mistyped name is not silently read as UTC.
  std::unique_ptr<icu::TimeZone> zone(
      icu::TimeZone::createTimeZone(icu_support::fromUtf8(identifier)));
  if (!zone || isUnknown(*zone)) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->zone = std::move(zone);
  // The constructor is private, so make_shared cannot reach it. The identifier is kept as the
  // caller spelled it, and equality compares that spelling.
  return std::shared_ptr<const TimeZone>(new TimeZone(std::string(identifier), std::move(impl)));
}

std::shared_ptr<const TimeZone> TimeZone::utc() {
  static const std::shared_ptr<const TimeZone> zone = named("UTC");
  return zone;
}

std::shared_ptr<const TimeZone> TimeZone::system() {
  std::unique_ptr<icu::TimeZone> host(icu::TimeZone::detectHostTimeZone());
  if (host && !isUnknown(*host)) {
    icu::UnicodeString id;
    host->getID(id);
    // Looking the host's zone up again by its ID gives it an identifier like any other zone.
    if (auto zone = named(icu_support::toUtf8(id))) return zone;
  }
  return utc();
}

std::shared_ptr<const TimeZone> TimeZone::defaultTimeZone() {
  std::lock_guard lock(defaultMutex());
  auto& slot = defaultSlot();
  // system() runs under the lock, which is fine because it does not take this mutex itself. The
  // result stays cached until the default is set again.
  if (!slot) slot = system();
  return slot;
}

void TimeZone::setDefaultTimeZone(std::shared_ptr<const TimeZone> zone) {
  std::lock_guard lock(defaultMutex());
  defaultSlot() = std::move(zone);
}

int TimeZone::secondsFromGMT(Date date) const {
  if (!date.isValid()) return 0;
  int32_t raw = 0, dst = 0;
  UErrorCode status = U_ZERO_ERROR;
  // The false says the time is a UTC instant, not local wall time. For New York in summer, raw is
  // -18000000 and dst 3600000, giving -14400 seconds.
  impl_->zone->getOffset(icu_support::toMillis(date), false, raw, dst, status);
  if (U_FAILURE(status)) return 0;
  return (raw + dst) / 1000;
}

bool TimeZone::isDaylightSavingTime(Date date) const {
  if (!date.isValid()) return false;
  int32_t raw = 0, dst = 0;
  UErrorCode status = U_ZERO_ERROR;
  impl_->zone->getOffset(icu_support::toMillis(date), false, raw, dst, status);
  return U_SUCCESS(status) && dst != 0;
}

}  // namespace plat::ns
