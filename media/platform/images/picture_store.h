// The pictures behind graphics handles, and the colour key that loads
// attach to them.
#pragma once

#include "platform/compositor/bitmap565.h"

namespace tovra::platform::images {

// The key (each component masked to 8 bits) that every later load attaches
// to its picture, until the next call changes it.
void setColourKey(int red, int green, int blue);

// A new graphics handle for a picture file (path in code page 932), or -1
// when it cannot be read or decoded.
int loadFile(const char* cp932Path);
// The same for a picture file held in memory.
int loadMemory(const void* data, int size);

// The picture of a live graphics handle, else null.
const compositor::Bitmap565* findBitmap(int handle);

}  // namespace tovra::platform::images
