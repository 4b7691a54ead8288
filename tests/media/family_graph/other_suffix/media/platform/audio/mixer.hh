// A header by another suffix is read as any other.
#pragma once
#include "platform/core/library.h"
