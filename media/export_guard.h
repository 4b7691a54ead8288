// The exports' one failure boundary. Every dxlib_* function runs its body
// through guarded(): whatever the platform throws beneath it (memory that
// runs out, above all) becomes the export's failure value and one log line
// naming the export, and never crosses into the C caller.
#pragma once

#include <exception>

#include "platform/log/log.h"

namespace tovra::media {

template <class Result, class Body>
Result guarded(const char* exportName, Result failure, Body&& body) noexcept {
    try {
        return body();
    } catch (const std::exception& fault) {
        platform::log::writeExportFailure(exportName, fault.what());
    } catch (...) {
        platform::log::writeExportFailure(exportName, "an exception of unknown type");
    }
    return failure;
}

}  // namespace tovra::media
