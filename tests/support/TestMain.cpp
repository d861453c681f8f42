#include <gtest/gtest.h>

#include <cstdlib>

// Every test binary runs with the same fonts, time zone and locale, whether it is
// started by ctest or by hand.
int main(int argc, char** argv) {
  setenv("FONTCONFIG_FILE", KR_FONTS_CONF, 1);
  setenv("TZ", "UTC", 1);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
