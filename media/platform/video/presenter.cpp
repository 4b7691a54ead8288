/*
 * Holds the program's one presenter slot, empty until a caller fills it through the returned
 * reference.
 */
#include "platform/video/presenter.h"

namespace tovra::platform {

std::unique_ptr<Presenter>& presenter() {
    static std::unique_ptr<Presenter> running;
    return running;
}

}  // namespace tovra::platform
