// The software GL driver keeps a few small allocations for good, made from its generated code, whose
// stacks cannot be walked back to a library to suppress; leak checking stays on in the other suites.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
