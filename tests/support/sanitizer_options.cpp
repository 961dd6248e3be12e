// Defaults for the sanitizers, so that a program behaves the same under CTest and when started by hand.

extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=64:malloc_context_size=12:handle_abort=1";
}

extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1";
}
