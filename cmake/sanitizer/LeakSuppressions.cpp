// Leak reports the sanitizer build of the tests ignores.
//
// The software OpenGL renderer behind the host's glx layer allocates a
// framebuffer the first time a context is made current and never frees it
// (there is no call that would); it is not memory of ours. Only leaks whose
// allocation stack runs through that library are ignored. The hook is looked up
// by the sanitizer runtime, so it keeps default visibility.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libOSMesa.so\n";
}
