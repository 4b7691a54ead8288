/*
 * Gives the browser's network calls their shared failure: a log line and -1.
 */
#include "platform/net/browser/network.h"

#include "platform/log/log.h"

namespace tovra::platform::net {

int Network::unavailable() {
    log::write("network: not available in a web browser");
    return -1;
}

}  // namespace tovra::platform::net
