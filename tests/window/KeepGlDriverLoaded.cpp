// Mesa keeps a one-time allocation in its driver's globals. Closing the last GL window unloads the
// driver, and the leak checker of the sanitizer build then reports that allocation as ours. Holding
// the software driver loaded for the whole test run keeps it reachable. No driver there: no effect.
#include <dlfcn.h>
#include <initializer_list>

namespace {

struct KeepGlDriverLoaded {
    KeepGlDriverLoaded() {
        for (const char* driver : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib64/dri/swrast_dri.so"}) {
            if (dlopen(driver, RTLD_NOW | RTLD_NODELETE)) {
                return;
            }
        }
    }
} keepGlDriverLoaded;

} // namespace
