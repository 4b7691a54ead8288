#include "handle_table.h"

#include "platform/files/file_reader.h"
