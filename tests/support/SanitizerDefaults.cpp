// The leak checker's defaults, built into every executable of a sanitized build, so that a test
// or the launcher run by hand checks exactly as it does under ctest. Options given in the
// environment (ASAN_OPTIONS, LSAN_OPTIONS) still come after these and win.
//
// intercept_tls_get_addr=0: the runtime's interceptor of __tls_get_addr guesses whether a dynamic
// thread-local block starts with an old glibc header from where the block sits in its page. When
// a block happens to sit at that offset (it depends on the libc build and the libraries loaded,
// so it strikes on one machine and never on another), the leak checker scans a bogus range and
// dies at exit with "Tracer caught signal 11". Without the interceptor, the leak checker takes
// the thread-local ranges from glibc itself, which is exact on every glibc we run on.

//
// The leak checker's defaults carry it: its parser reads the common options too, and a program
// that runs the Java VM keeps its own address-sanitizer defaults (support/JvmSanitizerOptions.h).

extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_options() {
    return "intercept_tls_get_addr=0";
}
