#pragma once

#include <cstddef>
#include <string_view>

// The most attributes that any tag of an XML text may hold, judged without
// parsing it: the '=' signs between the tag's name and its end that stand
// outside quoted values. Comments, CDATA sections, declarations and
// processing instructions are passed over as tinyxml2 passes them, so the
// count is never below what tinyxml2 would read from a tag.
std::size_t mostAttributesInATag(std::string_view xml);
