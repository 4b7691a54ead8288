// The headless driver's stand-in for the window: frames are neither shown
// nor paced (so that they are composed only as far as their pixels are
// read), and the window it stands for has a size that the script can
// change. Its events come through SDL's queue on
// SDL's dummy video driver, the way a window's do.
#pragma once

#include <memory>
#include <string>

#include "platform/common/settings.h"
#include "platform/video/presenter.h"

namespace tovra::platform::video::headless {

// Null, with the reason in error, when SDL's dummy driver does not start.
// With fullScreenKeys the full-screen switch's keys are kept from the
// program as a window keeps them, and switch nothing.
std::unique_ptr<Presenter> openHeadlessPresenter(const common::WindowSettings& settings, bool fullScreenKeys,
                                                 std::string& error);

}  // namespace tovra::platform::video::headless
