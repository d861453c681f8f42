#include <gtest/gtest.h>

#include <cstdlib>

// Pango (1.50) matches a font both on a worker thread and, when the worker has not finished, on
// the thread that needs it; when both complete, one match is overwritten without being freed. It
// shows under load, is bounded by the number of distinct fonts, and is not ours to fix. Its stacks
// end inside fontconfig (built without frame pointers) when the fast unwinder records them, so
// fontconfig's frames are what the suppression can match. Every binary that draws text meets it.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libpangoft2-1.0.so\n"
         "leak:libfontconfig.so\n";
}

// Every test binary runs with the same fonts, time zone and locale, whether it is
// started by ctest or by hand.
int main(int argc, char** argv) {
  setenv("FONTCONFIG_FILE", KR_FONTS_CONF, 1);
  setenv("TZ", "UTC", 1);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
