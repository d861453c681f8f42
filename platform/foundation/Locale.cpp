/*
 * Normalises locale identifiers and keeps the process' current locale in one slot guarded by a
 * mutex. The first current() fills an empty slot from the environment and keeps the answer, so
 * later changes to the variables go unseen until resetCurrent().
 */
#include "platform/foundation/Locale.h"

#include <cstdlib>
#include <mutex>
#include <optional>

namespace plat::ns {

namespace {

std::string normalise(std::string_view identifier) {
  // "en_US.UTF-8@euro" -> "en_US": the codeset and modifier say nothing about language.
  const auto cut = identifier.find_first_of(".@");
  if (cut != std::string_view::npos) identifier = identifier.substr(0, cut);
  std::string out(identifier);
  for (char& c : out) {
    if (c == '-') c = '_';
  }
  return out;
}

std::mutex& currentMutex() {
  static std::mutex m;
  return m;
}

std::optional<Locale>& currentSlot() {
  static std::optional<Locale> slot;
  return slot;
}

Locale fromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    const std::string id = normalise(value);
    // The first non-empty variable decides, even when it names no language: LC_ALL=C.UTF-8
    // normalises to "C" and gives en_US_POSIX, whatever LANG holds.
    if (id.empty() || id == "C" || id == "POSIX") break;
    return Locale(id);
  }
  return Locale(Locale::kPosixIdentifier);
}

}  // namespace

Locale::Locale(std::string_view identifier) : identifier_(normalise(identifier)) {
  // Without an underscore find() gives npos, and substr() then takes the whole identifier.
  languageCode_ = identifier_.substr(0, identifier_.find('_'));
}

Locale Locale::current() {
  std::lock_guard lock(currentMutex());
  auto& slot = currentSlot();
  if (!slot) slot = fromEnvironment();
  return *slot;
}

void Locale::setCurrent(const Locale& locale) {
  std::lock_guard lock(currentMutex());
  currentSlot() = locale;
}

void Locale::resetCurrent() {
  std::lock_guard lock(currentMutex());
  currentSlot().reset();
}

}  // namespace plat::ns
