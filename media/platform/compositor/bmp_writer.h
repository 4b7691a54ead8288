// The back buffer saved as a picture: dxlib_window_write_screen_image_bmp
// and the script's captures.
#pragma once

#include <string>

namespace tovra::platform::compositor {

class BackBuffer;

// A 24-bit BMP of the buffer's rectangle (x1, y1)-(x2, y2), x2 and y2
// exclusive. False without touching the file system unless
// 0 <= x1 < x2 <= width and 0 <= y1 < y2 <= height; false when writing
// fails (no partial file is left).
bool writeBmp(const BackBuffer& buffer, int x1, int y1, int x2, int y2, const std::string& path);

}  // namespace tovra::platform::compositor
