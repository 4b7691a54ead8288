// In a web browser SDL writes the title into the page's own title.
#include "platform/video/sdl/x11_title.h"

namespace tovra::platform::video::x11 {

void setLegacyTitle(SDL_Window*, const std::string&) {}

}  // namespace tovra::platform::video::x11
