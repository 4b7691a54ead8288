// Loads that say why they failed: the exports report a failure by their
// result alone, and the log gets one line with the reason.
#pragma once

#include <exception>
#include <new>
#include <string>
#include <type_traits>

#include "platform/log/log.h"

namespace tovra::platform::log {

// Runs a step of a load, turning what it throws (memory that cannot be had)
// into its failed result, with the reason in failure.
template <class Result, class Step>
Result withoutThrowing(Result failed, std::string& failure, Step step) {
    try {
        return step();
    } catch (const std::bad_alloc&) {
        failure = "too large for memory";
    } catch (const std::exception& fault) {
        failure = fault.what();
    }
    return failed;
}

// Runs load(failure), which gives a handle, or -1 with the reason in
// failure; a failure is logged as the line of what (the file, or "picture
// from memory"): a text, or a function that gives it, called only on a
// failure, for loads that come by the thousand.
template <class What, class Load>
int loggedLoad(const What& what, Load load) {
    std::string failure;
    const int handle = withoutThrowing(-1, failure, [&] { return load(failure); });
    if (handle == -1) {
        if constexpr (std::is_invocable_v<const What&>) {
            writeLoadFailure(what(), failure);
        } else {
            writeLoadFailure(what, failure);
        }
    }
    return handle;
}

}  // namespace tovra::platform::log
