// Sanitizer options built into every fuzz target, so that they hold however
// it is started; ASAN_OPTIONS and UBSAN_OPTIONS given at run time still win.
//
// The invariant checks copy every bank (over 1 MB) each run. In ASan's default
// 256 MB quarantine that memory is not reused for hundreds of runs, and each
// run pays page faults for fresh memory; 32 MB still keeps the frees of the
// last runs poisoned, which is where a use after free would show.

extern "C" const char* __asan_default_options() { return "quarantine_size_mb=32:detect_leaks=1"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
