/*
 * Tests how locale identifiers are reduced to a common form, with encoding and modifier dropped
 * and a hyphen turned into an underscore, and how the current locale falls back to the
 * environment.
 */
#include "platform/foundation/Locale.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace plat::ns {
namespace {

TEST(LocaleTest, IdentifierAndLanguageCode) {
  struct Case {
    const char* input;
    const char* identifier;
    const char* language;
  };
  for (const Case& c : {Case{"en_US", "en_US", "en"}, Case{"de", "de", "de"},
                        Case{"en_US_POSIX", "en_US_POSIX", "en"}, Case{"de-CH", "de_CH", "de"},
                        Case{"fr_FR.UTF-8@euro", "fr_FR", "fr"}, Case{"", "", ""}}) {
    const Locale locale(c.input);
    EXPECT_EQ(locale.identifier(), c.identifier) << c.input;
    EXPECT_EQ(locale.languageCode(), c.language) << c.input;
  }
  EXPECT_EQ(Locale("de-CH"), Locale("de_CH"));
  EXPECT_FALSE(Locale("de") == Locale("de_CH"));
}

TEST(LocaleTest, CurrentIsSettableAndDefaultsFromPlatformSetting) {
  Locale::setCurrent(Locale("de_DE"));
  EXPECT_EQ(Locale::current().identifier(), "de_DE");

  // The test runner's setting is the C locale, which reads as the fixed POSIX locale.
  const char* saved = std::getenv("LC_ALL");
  // The text is copied because a later setenv() may invalidate the pointer that getenv() returned.
  const std::string savedValue = saved ? saved : "";
  setenv("LC_ALL", "C.UTF-8", 1);
  // Without the reset, current() would keep returning de_DE, which was set explicitly above.
  Locale::resetCurrent();
  EXPECT_EQ(Locale::current().identifier(), "en_US_POSIX");

  setenv("LC_ALL", "pt_BR.UTF-8", 1);
  Locale::resetCurrent();
  EXPECT_EQ(Locale::current().identifier(), "pt_BR");
  EXPECT_EQ(Locale::current().languageCode(), "pt");

  // An unset variable and an empty one are different states, so each is put back as it was.
  if (saved) {
    setenv("LC_ALL", savedValue.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
  Locale::setCurrent(Locale(Locale::kPosixIdentifier));
}

}  // namespace
}  // namespace plat::ns
