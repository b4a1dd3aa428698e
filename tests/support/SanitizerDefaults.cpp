// Options of the sanitizer test run, built into the instrumented executable so
// they hold however it is started (CTest, a debugger, by hand).

#ifdef __SANITIZE_ADDRESS__
// The shared sanitizer runtime looks these up by name: they must stay
// visible although the tree builds with hidden symbols.
#define VANTOR_SANITIZER_HOOK extern "C" __attribute__ ((visibility ("default")))

VANTOR_SANITIZER_HOOK const char* __asan_default_options() { return "detect_leaks=1"; }
VANTOR_SANITIZER_HOOK const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

// The LV2 host library inside JUCE (lilv) keeps its plug-in class list for
// the life of the process.
VANTOR_SANITIZER_HOOK const char* __lsan_default_suppressions() { return "leak:lilv_\n"; }
#endif
