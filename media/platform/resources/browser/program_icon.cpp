// A page's icon is the page's own. The program's table of icons is found
// by its name in the dynamic symbol table, which a web browser's program
// does not have: it carries none.
#include "platform/resources/program_icon.h"

namespace tovra::platform::resources {

std::span<const unsigned char> findProgramIcon(int) { return {}; }

}  // namespace tovra::platform::resources
