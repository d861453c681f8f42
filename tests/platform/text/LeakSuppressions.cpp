// Pango (1.50) matches a font both on a worker thread and, when the worker has not finished, on
// the thread that needs it; when both complete, one match is overwritten without being freed. It
// shows under load, is bounded by the number of distinct fonts, and is not ours to fix. Its stacks
// end inside fontconfig (built without frame pointers) when the fast unwinder records them, so
// fontconfig's frames are what the suppression can match.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libpangoft2-1.0.so\n"
         "leak:libfontconfig.so\n";
}
