#include "game/CardDatabase.h"

#include <tinyxml2.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <utility>

#include "framework/Console.h"
#include "game/Card.h"
#include "game/Text.h"
#include "game/XmlScan.h"

namespace {

constexpr const char* databasePath = "xml/data.xml";
// A hero has six attributes and its children one. tinyxml2 looks each new
// attribute up among the element's earlier ones, so an element of many
// thousands would take minutes: such a file is refused before it is parsed.
constexpr std::size_t mostAttributes = 64;

// Like strtol in base 10, clamped to 32 bits: long is wider than int32 here,
// so an out-of-range value would otherwise wrap instead of sticking to a limit.
std::int32_t toInt32(const char* text) {
    long value = std::strtol(text, nullptr, 10);
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

// The rest of the file, read in one piece of its size; empty when it is not open.
std::string wholeFile(std::ifstream& file) {
    std::string text;
    if (!file.is_open()) {
        return text;
    }
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    if (size > 0) {
        text.resize(static_cast<std::size_t>(size));
        file.read(text.data(), size);
        text.resize(static_cast<std::size_t>(file.gcount()));
    }
    return text;
}

void fail(const String& fault) { Tovra::Console::writeLine(joined(databasePath, ": ", fault)); }

// A hero's attributes and child elements, in the order the file lists them.
constexpr const char* heroAttributes[] = {"name", "type", "hp", "ap", "dp", "agl"};
constexpr const char* heroChildren[] = {"image", "salute", "attack", "defense", "shield", "win", "lose"};
enum HeroAttribute { nameAttribute, typeAttribute, firstStat };
enum HeroChild { imageChild, firstTextChild };

// Where name stands among names, or -1. The one at expected is tried first:
// in a file in the usual order that is the only comparison.
template <std::size_t count>
int indexOf(const char* name, const char* const (&names)[count], int expected) {
    if (expected < static_cast<int>(count) && std::strcmp(name, names[expected]) == 0) {
        return expected;
    }
    for (int i = 0; i < static_cast<int>(count); ++i) {
        if (std::strcmp(name, names[i]) == 0) {
            return i;
        }
    }
    return -1;
}

// Collects everything one hero lacks, so that it is reported in one line.
// One pass over the hero's attributes and children finds each name's first.
class HeroReader {
public:
    HeroReader(const tinyxml2::XMLElement& hero, int position) : hero(hero), position(position) {
        int expected = 0;
        for (const tinyxml2::XMLAttribute* found = hero.FirstAttribute(); found != nullptr; found = found->Next()) {
            const int at = indexOf(found->Name(), heroAttributes, expected);
            if (at >= 0 && attributes[at] == nullptr) {
                attributes[at] = found->Value();
                expected = at + 1;
            }
        }
        expected = 0;
        for (const tinyxml2::XMLElement* child = hero.FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            const int at = indexOf(child->Name(), heroChildren, expected);
            if (at >= 0 && children[at] == nullptr) {
                children[at] = child;
                expected = at + 1;
            }
        }
    }

    // The attribute's value, or null (noted as missing).
    const char* attribute(int which) {
        if (attributes[which] == nullptr) {
            note(joined("no attribute \"", heroAttributes[which], "\""));
        }
        return attributes[which];
    }

    // The given attribute of the first child element of that kind, or null.
    const char* childAttribute(int which, const char* name) {
        const tinyxml2::XMLElement* child = children[which];
        if (child == nullptr) {
            note(joined("no \"", heroChildren[which], "\" element"));
            return nullptr;
        }
        const char* value = child->Attribute(name);
        if (value == nullptr) {
            note(joined("\"", heroChildren[which], "\" element without \"", name, "\""));
        }
        return value;
    }

    // One warning line: which hero, where, and what it lacks or holds wrongly.
    void warn(const String& fault) const {
        const char* name = attributes[nameAttribute];
        Tovra::Console::writeLine(joined(databasePath, ":", hero.GetLineNum(), ": warning: hero ", position,
                                         name != nullptr ? joined(" \"", name, "\"") : String(), ": ", fault));
    }

    void warnMissing() const {
        if (missing.length() > 0) {
            warn(joined(missing, "; defaults used"));
        }
    }

private:
    void note(const String& what) {
        if (missing.length() > 0) {
            missing += ", ";
        }
        missing += what;
    }

    const tinyxml2::XMLElement& hero;
    int position;
    const char* attributes[std::size(heroAttributes)] = {};
    const tinyxml2::XMLElement* children[std::size(heroChildren)] = {};
    String missing;
};

std::int32_t typeOf(const char* letter, const HeroReader& reader) {
    const char* letters[] = {"A", "B", "C"};
    for (std::int32_t type = 0; type < 3; ++type) {
        if (String(letter) == letters[type]) {
            return type;
        }
    }
    reader.warn(joined("type \"", letter, "\" is none of A, B, C; A used"));
    return 0;
}

void readHero(const tinyxml2::XMLElement& hero, int position) {
    HeroReader reader(hero, position);
    Card card;
    if (const char* name = reader.attribute(nameAttribute)) {
        card.name = name;
    }
    const char* type = reader.attribute(typeAttribute);
    std::int32_t* const stats[][2] = {
        {&card.hp, &card.baseHp}, {&card.ap, &card.baseAp}, {&card.dp, &card.baseDp}, {&card.agl, &card.baseAgl}};
    for (int i = 0; i < 4; ++i) {
        if (const char* value = reader.attribute(firstStat + i)) {
            *stats[i][0] = *stats[i][1] = toInt32(value);
        }
    }
    const char* file = reader.childAttribute(imageChild, "file");
    if (file != nullptr) {
        Tovra::Console::writeLine(file);
    }
    String* const texts[] = {&card.salute, &card.attack, &card.defense, &card.shield, &card.win, &card.lose};
    for (int i = 0; i < 6; ++i) {
        if (const char* text = reader.childAttribute(firstTextChild + i, "text")) {
            *texts[i] = text;
        }
    }
    reader.warnMissing();
    if (type != nullptr) {
        card.type = typeOf(type, reader);
    }
    cardTable.append(std::move(card));
    cardImages.append(Tovra::Image::Loader(file != nullptr ? file : "", {255, 255, 255}));
}

// Parses the file and appends its heroes to both tables. The document and
// the file's text are gone when it returns, before the pictures take memory.
bool readHeroes() {
    tinyxml2::XMLDocument document;
    // Only a regular file is read here; any other is left to tinyxml2,
    // which says why it cannot be read.
    std::error_code error;
    std::ifstream file;
    if (std::filesystem::is_regular_file(databasePath, error)) file.open(databasePath, std::ios::binary);
    std::string text = wholeFile(file);
    if (file.is_open() && mostAttributesInATag(text) > mostAttributes) {
        fail(joined("malformed card database: an element with more than ", static_cast<std::int32_t>(mostAttributes),
                    " attributes"));
        return false;
    }
    const tinyxml2::XMLError parsed =
        file.is_open() ? document.Parse(text.data(), text.size()) : document.LoadFile(databasePath);
    // The document holds its own copy of the text.
    std::string().swap(text);
    if (parsed != tinyxml2::XML_SUCCESS) {
        const tinyxml2::XMLError error = document.ErrorID();
        const bool unreadable = error == tinyxml2::XML_ERROR_FILE_NOT_FOUND ||
                                error == tinyxml2::XML_ERROR_FILE_COULD_NOT_BE_OPENED ||
                                error == tinyxml2::XML_ERROR_FILE_READ_ERROR;
        fail(joined(unreadable ? "cannot read the card database: " : "malformed card database: ", document.ErrorStr()));
        return false;
    }
    const tinyxml2::XMLElement* root = document.FirstChildElement("card");
    if (root == nullptr) {
        fail("no \"card\" root element");
        return false;
    }
    const tinyxml2::XMLElement* const firstHero = root->FirstChildElement("hero");
    // Room for every hero up front: the tables then grow once, without
    // moving cards that are already read.
    std::size_t heroes = 0;
    for (const tinyxml2::XMLElement* hero = firstHero; hero != nullptr; hero = hero->NextSiblingElement("hero")) {
        ++heroes;
    }
    cardTable.reserve(cardTable.size() + heroes);
    cardImages.reserve(cardImages.size() + heroes);
    int position = 0;
    for (const tinyxml2::XMLElement* hero = firstHero; hero != nullptr; hero = hero->NextSiblingElement("hero")) {
        ++cardCount;
        readHero(*hero, ++position);
    }
    if (position == 0) {
        fail("no \"hero\" in the \"card\" element");
        return false;
    }
    return true;
}

}  // namespace

bool loadCardDatabase() {
    Tovra::Console::writeLine("【Resource】");
    if (!readHeroes()) {
        return false;
    }
    // Only now that both tables are complete: an append may have moved the images.
    for (std::int32_t i = 0; i < cardCount; ++i) {
        cardTable[i].sprite.image = &cardImages[i];
        if (!cardImages[i].load()) {
            Tovra::Console::writeLine("error");
        }
    }
    return true;
}
