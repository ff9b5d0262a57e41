// Run-time options of the sanitized build, built into each of its programs:
// the first report stops a program with a failing exit status however it is
// started (by ctest, by a test that forks it, by hand), and the leak checker
// reads the project's suppressions. ASAN_OPTIONS, UBSAN_OPTIONS and
// LSAN_OPTIONS still override any of them.

// The sanitizer runtime calls these before anything of the program runs, so
// they are not instrumented themselves and are kept although nothing calls them.
#define KARDOLAN_SANITIZER_HOOK                                                                  \
    extern "C" __attribute__((no_sanitize("address", "undefined"), visibility("default"), used))

KARDOLAN_SANITIZER_HOOK const char *__asan_default_options()
{
    return "halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1";
}

KARDOLAN_SANITIZER_HOOK const char *__ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

KARDOLAN_SANITIZER_HOOK const char *__lsan_default_options()
{
    return "suppressions=" KARDOLAN_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
