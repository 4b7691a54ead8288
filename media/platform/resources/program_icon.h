// The program's own icons, by resource id.
#pragma once

#include <span>

namespace tovra::platform::resources {

// The resource number that icon id 0 stands for.
constexpr int kDefaultIconId = 32512;

// The PNG bytes of the program's icon with that id (0: kDefaultIconId), or
// empty when the program carries none of that id.
std::span<const unsigned char> findProgramIcon(int id);

}  // namespace tovra::platform::resources
