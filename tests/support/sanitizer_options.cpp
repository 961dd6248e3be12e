// Defaults for the sanitizers, so that a program behaves the same under CTest and when started by hand.

extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=64:malloc_context_size=12:handle_abort=1";
}

extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1";
}

// The system's software GL driver now and then leaves a block of its own unfreed when a game exits (every frame of its
// stack is the driver's). It is not the game's to free, and it would fail a game that ended well.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n";
}
