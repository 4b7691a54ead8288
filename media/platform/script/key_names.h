// The words the key verb takes for keys: the names of the dxlib_key_NAME
// exports without "key_", or a code.
#pragma once

#include <string>

namespace tovra::platform::script {

// A key's name, or a code such as 0x1C or 28; -1 for anything else.
int keyCode(const std::string& word);
// The word the key verb takes for that key code: the key's name, or the
// code in hex where no key is named.
std::string keyWord(int code);

}  // namespace tovra::platform::script
