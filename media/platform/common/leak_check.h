// A system library's state that it makes once for the process and never
// frees, kept out of LeakSanitizer's report in the sanitizer builds.
//
// Why here and not as a suppression: the sanitizers' fast unwinder stops
// inside a library built without frame pointers, so a leak it makes shows
// as one unnamed frame of that library, and only a suppression of the whole
// library would match it, hiding a leak of ours through it as well. The
// slow unwinder that would name its functions makes the GL tests take
// minutes. Allocations made in the scope of this object alone are left out.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define TOVRA_LEAKS_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define TOVRA_LEAKS_CHECKED 1
#endif
#endif

#ifdef TOVRA_LEAKS_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace tovra::platform::common {

class OneTimeLibraryState {
public:
#ifdef TOVRA_LEAKS_CHECKED
    OneTimeLibraryState() { __lsan_disable(); }
    ~OneTimeLibraryState() { __lsan_enable(); }
#else
    // Not trivial, so that a scope holding one reads as used.
    OneTimeLibraryState() {}
    ~OneTimeLibraryState() {}
#endif
    OneTimeLibraryState(const OneTimeLibraryState&) = delete;
    OneTimeLibraryState& operator=(const OneTimeLibraryState&) = delete;
};

}  // namespace tovra::platform::common
