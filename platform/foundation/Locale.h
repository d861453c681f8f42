#pragma once

#include <string>
#include <string_view>

namespace plat::ns {

// A locale names a language and, optionally, a region and variant ("en_US", "de",
// "en_US_POSIX"). It is an immutable value; formatters and bundles read its
// identifier and language code.
class Locale {
 public:
  // "en_US_POSIX": the fixed locale tests pin and the fallback for an unusable setting.
  static constexpr std::string_view kPosixIdentifier = "en_US_POSIX";

  // An identifier as written ("en_US", "de-CH" and "en_US.UTF-8" are accepted;
  // a hyphen becomes an underscore and any ".codeset" or "@modifier" is dropped).
  // An empty identifier names the root locale: language code "".
  Locale() = default;
  explicit Locale(std::string_view identifier);

  const std::string& identifier() const { return identifier_; }

  // The part before the first underscore: "en_US" -> "en", "de" -> "de".
  const std::string& languageCode() const { return languageCode_; }

  bool operator==(const Locale& other) const { return identifier_ == other.identifier_; }

  // The process' current locale. Until set, it comes from the platform setting
  // (LC_ALL, LC_MESSAGES, LANG, in that order); "C", "POSIX" or nothing give
  // en_US_POSIX. Engine code reads it through here, never the environment.
  static Locale current();
  static void setCurrent(const Locale& locale);

  // Forgets a set locale so the next current() reads the platform setting again.
  static void resetCurrent();

 private:
  std::string identifier_;
  std::string languageCode_;
};

}  // namespace plat::ns
