// The headless driver's stand-in for the window: frames are neither shown
// nor paced (so that they are composed only as far as their pixels are
// read), and the window it stands for has a size that the script can
// change. Its events come through SDL's queue on
// SDL's dummy video driver, the way a window's do.
//
// Shown, it stands for a window that is seen: every frame is composed and
// presented as a window's is, its changed rows copied into an image in
// memory that holds what such a window would show; still unpaced. Tests
// that follow a window's path without a display read that image.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/common/settings.h"
#include "platform/video/presenter.h"

namespace tovra::platform::video::headless {

// Null, with the reason in error, when SDL's dummy driver does not start.
// With fullScreenKeys the full-screen switch's keys are kept from the
// program as a window keeps them, and switch nothing.
std::unique_ptr<Presenter> openHeadlessPresenter(const common::WindowSettings& settings, bool fullScreenKeys,
                                                 bool shown, std::string& error);

// What a headless presenter that shows its frames has been shown, row by
// row as the back buffer's pixels; null for any other presenter.
const std::vector<std::uint16_t>* shownPixels(const Presenter& presenter);

}  // namespace tovra::platform::video::headless
