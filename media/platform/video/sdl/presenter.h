// The window on the display, and the frames shown in it.
#pragma once

#include <memory>
#include <string>

#include "platform/common/settings.h"
#include "platform/video/presenter.h"

namespace tovra::platform::video::sdl {

// Null, with the reason in error, when SDL cannot start on a display, make
// the window or show frames on it the way chosen. With fullScreenKeys,
// Alt+Return and F11 switch between the window and full screen.
std::unique_ptr<Presenter> openWindowPresenter(const common::WindowSettings& settings, common::RendererChoice renderer,
                                               bool fullScreenKeys, std::string& error);

}  // namespace tovra::platform::video::sdl
