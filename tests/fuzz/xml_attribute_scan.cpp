// The scan that judges a card database's attributes before tinyxml2 parses
// it, against tinyxml2 itself: for any document that tinyxml2 reads, no
// element holds more attributes than the scan counted for the document's
// fullest tag, or the limit could be passed by a document the scan misjudges.
#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/XmlScan.h"

namespace {

std::size_t mostAttributesRead(const tinyxml2::XMLNode* node) {
    std::size_t most = 0;
    for (const tinyxml2::XMLNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        if (const tinyxml2::XMLElement* element = child->ToElement()) {
            std::size_t attributes = 0;
            for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a; a = a->Next()) ++attributes;
            most = std::max(most, attributes);
        }
        most = std::max(most, mostAttributesRead(child));
    }
    return most;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Small documents keep tinyxml2's own look-up quick.
    if (size > 16 * 1024) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t scanned = mostAttributesInATag(text);
    tinyxml2::XMLDocument document;
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return 0;
    if (mostAttributesRead(&document) > scanned) std::abort();
    return 0;
}
