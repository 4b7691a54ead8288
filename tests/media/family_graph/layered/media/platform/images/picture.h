#pragma once
#include "platform/files/file_reader.h"
