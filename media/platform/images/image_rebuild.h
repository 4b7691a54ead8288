// Entry points of the image store that the window family calls.
#pragma once

namespace tovra::platform::images {

// Re-reads every picture that was loaded from a file into its existing handle.
void rebuildFromFiles();
// Sets the colour key, then decodes an in-memory image file into an existing
// picture handle. 0 or -1.
int restoreFromMemory(int handle, const void* data, int size, int red, int green, int blue);

}  // namespace tovra::platform::images
