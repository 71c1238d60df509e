// Under the sanitizers the JVM tests run as the JVM needs (see CMakeLists.txt): its own SIGSEGV
// handlers, libjvm's allocations at exit suppressed, thread-local storage unscanned, a small
// quarantine. The options of the environment come after these and win.
extern "C" {

const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1:quarantine_size_mb=16"; }
const char* __lsan_default_options() { return "use_tls=0"; }
const char* __lsan_default_suppressions() { return "leak:libjvm.so\n"; }
}
