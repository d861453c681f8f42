// Labels measure and draw through Pango, whose font matching can leak one match under load
// (inside fontconfig, not ours; bounded by the number of distinct fonts). The same suppression
// as the text tests'; it has to be linked into each test program that draws text.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libpangoft2-1.0.so\n"
         "leak:libfontconfig.so\n";
}
