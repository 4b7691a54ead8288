/*
 * Scans XML text once, from one '<' to the next, and keeps the highest '=' count found in a tag.
 * Markup that is no tag is jumped over whole, so that '<' or '=' inside it counts for nothing.
 */
#include "game/XmlScan.h"

#include <algorithm>
#include <utility>

namespace {

// What ends each kind of markup that is no tag, by how it begins. End tags
// are counted as start tags: tinyxml2 reads attributes in them too.
constexpr std::pair<std::string_view, std::string_view> skippedMarkup[] = {
    {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}, {"<!", ">"}};

}  // namespace

std::size_t mostAttributesInATag(std::string_view xml) {
    std::size_t most = 0;
    std::size_t at = xml.find('<');
    while (at != std::string_view::npos) {
        const std::string_view rest = xml.substr(at);
        // The first match wins, so "<!" must stay last in the table: it also begins comments and
        // CDATA.
        const auto skipped = std::find_if(std::begin(skippedMarkup), std::end(skippedMarkup),
                                          [&](const auto& markup) { return rest.starts_with(markup.first); });
        if (skipped != std::end(skippedMarkup)) {
            // The search starts behind the opener, so the dashes of "<!-->" cannot serve as its
            // end too.
            const std::size_t end = xml.find(skipped->second, at + skipped->first.size());
            if (end == std::string_view::npos) break;
            at = xml.find('<', end + skipped->second.size());
            continue;
        }
        std::size_t attributes = 0;
        char quote = 0;
        // A '>' inside quotes does not end the tag: <a b="x>y" c='1'> counts 2.
        for (++at; at < xml.size() && (quote || xml[at] != '>'); ++at) {
            const char c = xml[at];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '=') {
                ++attributes;
            }
        }
        most = std::max(most, attributes);
        at = xml.find('<', at);
    }
    return most;
}
