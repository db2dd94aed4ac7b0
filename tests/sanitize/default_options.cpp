// The sanitizers' run-time options, built into every program of a sanitized
// build (QUILL_SANITIZE). A report ends the program with status 86, which no
// path of the saver uses, so a test that checks an exit status catches it;
// an environment variable of the same name still overrides any option.
extern "C" {

const char* __asan_default_options() {
  return "halt_on_error=1:exitcode=86:detect_leaks=1:check_initialization_order=1:"
         "strict_init_order=1";
}

// Leaks of the X, xcb, dbus and Mesa libraries the display tests load are
// theirs; every other leak is ours and fails.
const char* __lsan_default_options() {
  return "exitcode=86:print_suppressions=0:suppressions=" QUILL_LSAN_SUPPRESSIONS;
}

const char* __ubsan_default_options() {
  return "halt_on_error=1:exitcode=86:print_stacktrace=1";
}

}  // extern "C"

// Libraries stay loaded to the end of the program, so that a leak report
// can still name the library that made the allocation: the GL stack unloads
// Mesa's driver with the display, and its leaks would otherwise come from
// "<unknown module>", which no suppression can match.
extern "C" int dlclose(void*) { return 0; }
