// The card database: value rules, document layout, the resource listing and
// the faults that stop the game.
#include <gtest/gtest.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>

#include "framework/Window.h"
#include "game/Card.h"
#include "game/CardDatabase.h"
#include "game/GameWindow.h"
#include "game_harness.h"

namespace {

// Feeds hand-written XML documents to loadCardDatabase and checks what it leaves behind: the
// globals cardCount, cardTable and cardImages, and the text printed on the console. A test builds
// its document as a string, hands it to a GameSession and usually goes through load(), which
// starts the platform, captures the console and checks the return value. The parameterised suites
// cover single values, type letters and fatal faults, while the plain tests cover whole documents,
// limits and speed. Because the results are globals, they have to be read after the load and while
// the test's session is still in scope.
constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int32Min = std::numeric_limits<std::int32_t>::min();

// All seven child elements are here, each with its attribute, so a hero built on them draws no
// warning about missing parts and a test can vary the attributes alone.
const char* const children =
    "<image file=\"image/attr.png\"/><salute text=\"s\"/><attack text=\"a\"/><defense text=\"d\"/>"
    "<shield text=\"h\"/><win text=\"w\"/><lose text=\"l\"/>";

// The whole hero stays on one line, so its line number in a warning depends only on what precedes
// it.
std::string heroWith(const std::string& attributes) { return "<hero " + attributes + ">" + children + "</hero>\n"; }

// Loads the document and gives the console output of the load.
std::string load(GameSession& session, bool expected = true) {
    // The platform starts before the capture, so nothing it prints at start-up ends up in the
    // returned text, which several tests compare as a whole.
    session.startPlatform();
    session.beginCapture();
    // An ASSERT macro cannot stand here, since it returns without a value and this function
    // returns a string. A wrong result is therefore recorded and the caller goes on, which is why
    // callers assert the card count themselves.
    EXPECT_EQ(loadCardDatabase(), expected);
    return session.endCapture();
}

struct ValueCase {
    // Becomes part of the test's name through the lambda at the instantiation, so it must be
    // unique in the suite and made of ASCII letters and digits.
    const char* label;
    const char* attributes;
    // A pointer to member lets one test body read whichever field the case is about; base names
    // the second field that must receive the same number.
    std::int32_t Card::*field;
    std::int32_t Card::*base;
    std::int32_t expected;
};

// ctest lists a case by its label rather than by the bytes of the struct.
void PrintTo(const ValueCase& value, std::ostream* out) { *out << value.label; }

class CardDatabaseValues : public testing::TestWithParam<ValueCase> {};

TEST_P(CardDatabaseValues, ConvertLikeStrtolClampedTo32Bits) {
    const ValueCase& value = GetParam();
    // The composed string is destroyed when this declaration ends, so the session's constructor
    // has to be finished with the pointer by then.
    GameSession session(database(heroWith(std::string("name=\"V\" type=\"A\" ") + value.attributes)).c_str());
    load(session);
    // Stops the test here when no card was loaded, because indexing an empty table below would be
    // undefined.
    ASSERT_EQ(cardCount, 1);
    EXPECT_EQ(cardTable[0].*value.field, value.expected);
    EXPECT_EQ(cardTable[0].*value.base, value.expected);
}

// The limits are approached from both sides. 2147483648 is one above the 32-bit maximum and comes
// out as 2147483647, and the long row of nines exceeds even 64 bits yet ends at the same value.
// -2147483648 is the exact minimum and passes unchanged, while -2147483649 is raised to it.
INSTANTIATE_TEST_SUITE_P(
    Rules, CardDatabaseValues,
    testing::Values(
        ValueCase{"DigitsThenLetters", "hp=\"12abc\" ap=\"1\" dp=\"1\" agl=\"1\"", &Card::hp, &Card::baseHp, 12},
        ValueCase{"NoDigits", "hp=\"1\" ap=\"1\" dp=\"none\" agl=\"1\"", &Card::dp, &Card::baseDp, 0},
        ValueCase{"MinusThree", "hp=\"1\" ap=\"-3\" dp=\"1\" agl=\"1\"", &Card::ap, &Card::baseAp, -3},
        ValueCase{"LeadingBlanksAndPlus", "hp=\"1\" ap=\"1\" dp=\"1\" agl=\"  +42\"", &Card::agl, &Card::baseAgl, 42},
        ValueCase{"AboveInt32", "hp=\"2147483648\" ap=\"1\" dp=\"1\" agl=\"1\"", &Card::hp, &Card::baseHp, int32Max},
        ValueCase{"BelowInt32", "hp=\"1\" ap=\"-2147483649\" dp=\"1\" agl=\"1\"", &Card::ap, &Card::baseAp, int32Min},
        ValueCase{"BeyondLong", "hp=\"1\" ap=\"1\" dp=\"99999999999999999999999\" agl=\"1\"", &Card::dp, &Card::baseDp,
                  int32Max},
        ValueCase{"Int32Limit", "hp=\"1\" ap=\"1\" dp=\"1\" agl=\"-2147483648\"", &Card::agl, &Card::baseAgl,
                  int32Min}),
    [](const testing::TestParamInfo<ValueCase>& info) { return info.param.label; });

struct TypeCase {
    const char* label;
    const char* letter;
    std::int32_t expected;
    // Needed beside the expected value: a real "A" and a rejected letter both give 0, and only the
    // warning tells them apart.
    bool warned;
};

void PrintTo(const TypeCase& type, std::ostream* out) { *out << type.label; }

class CardDatabaseTypes : public testing::TestWithParam<TypeCase> {};

TEST_P(CardDatabaseTypes, ExactLettersOnly) {
    const TypeCase& type = GetParam();
    GameSession session(
        database(heroWith(std::string("name=\"T\" hp=\"1\" ap=\"1\" dp=\"1\" agl=\"1\" type=\"") + type.letter + "\""))
            .c_str());
    const std::string console = load(session);
    ASSERT_EQ(cardCount, 1);
    EXPECT_EQ(cardTable[0].type, type.expected);
    const std::string warning =
        std::string("xml/data.xml:3: warning: hero 1 \"T\": type \"") + type.letter + "\" is none of A, B, C; A used\n";
    // Compares both ways, so a warning for a valid letter fails the test just as a missing one
    // does.
    EXPECT_EQ(console.find(warning) != std::string::npos, type.warned) << console;
}

// Type letters are matched more strictly than numbers are read: " C" with its blank is refused and
// becomes 0, whereas "  +42" is accepted as 42 in the value cases.
INSTANTIATE_TEST_SUITE_P(Letters, CardDatabaseTypes,
                         testing::Values(TypeCase{"A", "A", 0, false}, TypeCase{"B", "B", 1, false},
                                         TypeCase{"C", "C", 2, false}, TypeCase{"LowerCase", "b", 0, true},
                                         TypeCase{"Blanks", " C", 0, true}, TypeCase{"Other", "D", 0, true}),
                         [](const testing::TestParamInfo<TypeCase>& info) { return info.param.label; });

TEST(CardDatabase, OnlyHeroesBecomeCardsInDocumentOrder) {
    // Only hero elements directly inside the first card element count. The note ahead of the root,
    // the deck, comment and hero2 siblings and the whole second card element must be passed over
    // without ending the search, which leaves three cards.
    GameSession session(("<?xml version=\"1.0\"?>\n<note/>\n<card>\n<deck/>\n" + hero("First") +
                         "<comment text=\"x\"/>\n<!-- between -->\n" + hero("Second") + "<hero2/>\n" + hero("Third") +
                         "</card>\n<card>\n" + hero("Ignored") + "</card>\n")
                            .c_str());
    load(session);
    ASSERT_EQ(cardCount, 3);
    ASSERT_EQ(cardTable.size(), 3u);
    ASSERT_EQ(cardImages.size(), 3u);
    EXPECT_EQ(cardTable[0].name, "First");
    EXPECT_EQ(cardTable[1].name, "Second");
    EXPECT_EQ(cardTable[2].name, "Third");
}

TEST(CardDatabase, AttributeOrderDoesNotMatter) {
    GameSession session(database(heroWith("name=\"N\" type=\"B\" hp=\"7\" ap=\"8\" dp=\"9\" agl=\"10\"") +
                                 heroWith("agl=\"10\" dp=\"9\" ap=\"8\" hp=\"7\" type=\"B\" name=\"N\""))
                            .c_str());
    load(session);
    ASSERT_EQ(cardCount, 2);
    for (std::int32_t Card::*field : {&Card::type, &Card::hp, &Card::ap, &Card::dp, &Card::agl, &Card::baseAgl}) {
        EXPECT_EQ(cardTable[0].*field, cardTable[1].*field);
    }
    EXPECT_EQ(cardTable[0].name, cardTable[1].name);
    // The comparisons above would also hold if both heroes had kept the same defaults; this pins
    // one real value from the document.
    EXPECT_EQ(cardTable[1].dp, 9);
}

TEST(CardDatabase, TheFirstChildOfEachNameCountsInAnyOrder) {
    // The salute nested in the note comes before the direct one, so a search through all
    // descendants would wrongly yield "nested". The second image must not show in the listing
    // either.
    GameSession session(database("<hero name=\"N\" type=\"C\" hp=\"1\" ap=\"2\" dp=\"3\" agl=\"4\">"
                                 "<lose text=\"lose 1\"/><win text=\"win 1\"/><note><salute text=\"nested\"/></note>"
                                 "<shield text=\"shield 1\"/><lose text=\"lose 2\"/><defense text=\"defense 1\"/>"
                                 "<attack/><attack text=\"attack 2\"/><salute text=\"salute 1\"/>"
                                 "<image file=\"image/attr.png\"/><image file=\"image/card_frame.png\"/>"
                                 "<salute text=\"salute 2\"/><Win text=\"case\"/></hero>\n")
                            .c_str());
    const std::string console = load(session);
    // The first "attack" has no text: that is reported, and the second one is not used.
    EXPECT_EQ(console, utf8(u8"【Resource】\nimage/attr.png\n"
                            u8"xml/data.xml:3: warning: hero 1 \"N\": \"attack\" element without \"text\"; "
                            u8"defaults used\n"));
    ASSERT_EQ(cardCount, 1);
    const Card& card = cardTable[0];
    EXPECT_EQ(card.salute, "salute 1");
    EXPECT_EQ(card.attack, "");
    EXPECT_EQ(card.defense, "defense 1");
    EXPECT_EQ(card.shield, "shield 1");
    EXPECT_EQ(card.win, "win 1");
    EXPECT_EQ(card.lose, "lose 1");
    EXPECT_EQ(card.type, 2);
    EXPECT_EQ(card.agl, 4);
    EXPECT_EQ(cardImages[0].fileName, "image/attr.png");
}

TEST(CardDatabase, TextsAndNamesAreKeptByteForByte) {
    // The fixture is written in code page 932, as these literals are compiled.
    GameSession session(database(hero("炎の騎士", "A", 100, 10, "image/attr.png", "参る！ &amp; 「構え」")).c_str());
    load(session);
    ASSERT_EQ(cardCount, 1);
    // In code page 932 the second byte of 構, used in the salute below, is 0x5C, the code of a
    // backslash. Handling the text as ASCII anywhere on the way would damage it, while &amp; still
    // has to be resolved to a plain ampersand.
    EXPECT_EQ(cardTable[0].name, "炎の騎士");
    EXPECT_EQ(cardTable[0].salute, "参る！ & 「構え」");
    EXPECT_EQ(cardTable[0].win, "wi");
}

TEST(CardDatabase, TwoHeroesNamingOnePictureGetTwoImages) {
    GameSession session(
        database(hero("One", "A", 1, 1, "image/attr.png") + hero("Two", "A", 1, 1, "image/attr.png")).c_str());
    const std::string console = load(session);
    EXPECT_EQ(console, utf8(u8"【Resource】\nimage/attr.png\nimage/attr.png\n"));
    ASSERT_EQ(cardImages.size(), 2u);
    EXPECT_EQ(cardImages[0].loadCount, 1);
    EXPECT_EQ(cardImages[1].loadCount, 1);
    EXPECT_NE(cardImages[0].handle, -1);
    EXPECT_NE(cardImages[1].handle, -1);
    EXPECT_NE(cardImages[0].handle, cardImages[1].handle);
    // Sprites hold addresses of elements in cardImages, so that container must not move its
    // elements once a sprite has been linked.
    EXPECT_EQ(cardTable[0].sprite.image, &cardImages[0]);
    EXPECT_EQ(cardTable[1].sprite.image, &cardImages[1]);
}

TEST(CardDatabase, AMissingPictureIsReportedOnOneLineAndTheCardStays) {
    GameSession session(database(hero("One", "A", 1, 1, "image/attr.png") +
                                 hero("Two", "A", 1, 1, "image/no_such_picture.png") +
                                 hero("Three", "A", 1, 1, "image/card_frame.png"))
                            .c_str());
    const std::string console = load(session);
    // The failure is not reported beside the missing file's name but once, after the listing has
    // run through every picture, and the third picture is still loaded.
    EXPECT_EQ(console, utf8(u8"【Resource】\nimage/attr.png\nimage/no_such_picture.png\nimage/card_frame.png\n"
                            u8"image file errorerror\n"));
    ASSERT_EQ(cardCount, 3);
    EXPECT_EQ(cardImages[1].handle, -1);
    EXPECT_EQ(cardImages[1].loadCount, 0);
    EXPECT_EQ(cardImages[2].loadCount, 1);
    EXPECT_EQ(cardTable[1].name, "Two");
}

TEST(CardDatabase, AHeroLackingPartsKeepsDefaultsWithOneWarning) {
    GameSession session(database(hero("Full") + "<hero name=\"Thin\" type=\"B\" ap=\"3\" dp=\"4\">\n"
                                                "  <image/>\n  <salute text=\"hi\"/>\n  <attack/>\n</hero>\n")
                            .c_str());
    const std::string console = load(session);
    // One warning gathers all gaps of a hero: attributes first, then children in a fixed order.
    // The unnamed picture adds no line to the listing but still causes the image error at the end.
    EXPECT_EQ(console, utf8(u8"【Resource】\nimage/attr.png\n"
                            u8"xml/data.xml:12: warning: hero 2 \"Thin\": no attribute \"hp\", no attribute \"agl\", "
                            u8"\"image\" element without \"file\", \"attack\" element without \"text\", "
                            u8"no \"defense\" element, no \"shield\" element, no \"win\" element, no \"lose\" element; "
                            u8"defaults used\n"
                            u8"image file errorerror\n"));
    ASSERT_EQ(cardCount, 2);
    const Card& thin = cardTable[1];
    EXPECT_EQ(thin.type, 1);
    // Absent numbers fall back to 100, in the base field too, while ap keeps the 3 it was given.
    // The sprite likewise keeps its default size.
    EXPECT_EQ(thin.hp, 100);
    EXPECT_EQ(thin.baseHp, 100);
    EXPECT_EQ(thin.ap, 3);
    EXPECT_EQ(thin.agl, 100);
    EXPECT_EQ(thin.salute, "hi");
    EXPECT_EQ(thin.attack, "");
    EXPECT_EQ(thin.lose, "");
    EXPECT_EQ(thin.sprite.srcWidth, 320);
    EXPECT_EQ(thin.sprite.height, 240);
}

struct FaultCase {
    const char* label;
    const char* document;  // null: no file at all
    const char* message;   // the start of the console line after the listing header
};

void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.label; }

class CardDatabaseFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(CardDatabaseFaults, StopTheGameWithAMessage) {
    const FaultCase& fault = GetParam();
    // A null document means that no file is written, which the Missing case relies on.
    GameSession session(fault.document);
    const std::string console = load(session, false);
    const std::string header = utf8(u8"【Resource】\n");
    // Has to hold before going on: once the header matches, the text is long enough for the substr
    // and back calls below.
    ASSERT_EQ(console.substr(0, header.size()), header);
    EXPECT_EQ(console.substr(header.size(), std::string(fault.message).size()), fault.message) << console;
    EXPECT_EQ(console.back(), '\n');
    // The first line break after the header must be the last character, which proves that exactly
    // one message line follows.
    EXPECT_EQ(console.find('\n', header.size()), console.size() - 1) << "one message line";
    // A refused document must leave no half-filled tables behind.
    EXPECT_EQ(cardCount, 0);
    EXPECT_EQ(cardImages.size(), 0u);
}

// The messages are prefixes, so a case spells out only as much of the parser's wording as it
// depends on. In TooManyAttributes the names a0 to f9 make 60 and g0 to g4 make 5, so the hero
// holds 65, one above the limit.
INSTANTIATE_TEST_SUITE_P(
    Documents, CardDatabaseFaults,
    testing::Values(
        FaultCase{"Missing", nullptr,
                  "xml/data.xml: cannot read the card database: Error=XML_ERROR_FILE_NOT_FOUND ErrorID=3 (0x3) "
                  "Line number=0: filename=xml/data.xml"},
        FaultCase{"Empty", "", "xml/data.xml: malformed card database: Error=XML_ERROR_EMPTY_DOCUMENT"},
        FaultCase{"Unclosed", "<?xml version=\"1.0\"?>\n<card>\n<hero name=\"a\">\n</card>\n",
                  "xml/data.xml: malformed card database: Error=XML_ERROR_MISMATCHED_ELEMENT ErrorID=14 (0xe) "
                  "Line number=3: XMLElement name=hero"},
        FaultCase{"BadAttribute", "<card>\n\n<hero name=a/>\n</card>\n",
                  "xml/data.xml: malformed card database: Error=XML_ERROR_PARSING_ATTRIBUTE ErrorID=7 (0x7) "
                  "Line number=3"},
        FaultCase{"NoCardRoot", "<?xml version=\"1.0\"?>\n<deck><hero name=\"a\"/></deck>\n",
                  "xml/data.xml: no \"card\" root element"},
        FaultCase{"NoHero", "<card>\n<villain name=\"a\"/>\n</card>\n",
                  "xml/data.xml: no \"hero\" in the \"card\" element"},
        FaultCase{"TooManyAttributes",
                  "<card><!-- a=1 b=2 --><hero a0='' a1='' a2='' a3='' a4='' a5='' a6='' a7='' a8='' a9='' b0='' "
                  "b1='' b2='' b3='' b4='' b5='' b6='' b7='' b8='' b9='' c0='' c1='' c2='' c3='' c4='' c5='' c6='' "
                  "c7='' c8='' c9='' d0='' d1='' d2='' d3='' d4='' d5='' d6='' d7='' d8='' d9='' e0='' e1='' e2='' "
                  "e3='' e4='' e5='' e6='' e7='' e8='' e9='' f0='' f1='' f2='' f3='' f4='' f5='' f6='' f7='' f8='' "
                  "f9='' g0='' g1='' g2='' g3='' g4=''/></card>",
                  "xml/data.xml: malformed card database: an element with more than 64 attributes"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.label; });

TEST(CardDatabase, AnUnreadableFileStopsTheGameWithAMessage) {
    // No file is written, so the path is free for the directory created next.
    GameSession session(nullptr);
    // A directory in the file's place opens but cannot be read.
    std::filesystem::create_directories("xml/data.xml");
    const std::string console = load(session, false);
    EXPECT_EQ(console, utf8(u8"【Resource】\nxml/data.xml: cannot read the card database: "
                            u8"Error=XML_ERROR_FILE_READ_ERROR ErrorID=5 (0x5) Line number=0\n"));
    EXPECT_EQ(cardCount, 0);
}

TEST(CardDatabase, SixtyFourAttributesAreStillRead) {
    std::string attributes = "name=\"Wide\" type=\"B\" hp=\"1\" ap=\"2\" dp=\"3\" agl=\"4\"";
    // Six named attributes and x6 to x63, another 58, make exactly 64. Each extra value contains =
    // and >, which must count neither as a further attribute nor as the end of the tag: counting
    // those signs as well would give 122 and refuse the file.
    for (int extra = 6; extra < 64; ++extra) attributes += " x" + std::to_string(extra) + "=\"a=b>c\"";
    GameSession session(database(heroWith(attributes)).c_str());
    load(session);
    ASSERT_EQ(cardCount, 1);
    EXPECT_EQ(cardTable[0].agl, 4);
}

// (<chrono> does not build with the game's code page 932 strings.)
double monotonicSeconds() {
    timespec now{};
    // The monotonic clock does not jump when the system time is set. Its zero point is arbitrary,
    // so only the difference of two readings means anything.
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Databases of 1.5 MB shaped to find a cost that grows faster than the
// file: each loads or is refused within a second (the time is printed; the
// check allows ten, for a loaded machine).
TEST(CardDatabase, AnyShapeOfALargeFileLoadsOrIsRefusedQuickly) {
    struct Shape {
        const char* name;
        std::string document;
    };
    std::string attributes, heroes, nested, value(1500 * 1000, 'v');
    // Starting at 100,000 keeps each number at six digits, so each attribute is unique and 15
    // bytes long, 1.5 MB in total.
    for (int index = 100'000; index < 200'000; ++index) attributes += " attr" + std::to_string(index) + "=\"v\"";
    for (int index = 0; index < 100'000; ++index) heroes += "<hero/>";
    // The opened elements are never closed, so the hero's end tag meets an open <a> and the
    // document is malformed as well as deep.
    for (int depth = 0; depth < 10'000; ++depth) nested += "<a>";
    const Shape shapes[] = {
        {"100,000 attributes", "<card><hero" + attributes + "/></card>"},
        {"100,000 children", "<card>" + heroes + "</card>"},
        {"10,000 levels", "<card><hero name=\"deep\">" + nested + "</hero></card>"},
        {"a 1.5 MB attribute value", "<card>" + heroWith("name=\"" + value + "\"") + "</card>"},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        // Declared inside the loop, so one shape's session has ended before the next begins.
        GameSession session(shape.document.c_str());
        session.startPlatform();
        session.beginCapture();
        const double start = monotonicSeconds();
        // Called directly instead of through load(), because either result is acceptable here and
        // the platform's start must stay out of the measured time.
        const bool loaded = loadCardDatabase();
        const double seconds = monotonicSeconds() - start;
        // The capture ends before the timing is printed, so that line reaches the test's real
        // output.
        session.endCapture();
        std::printf("%s (%zu bytes): %s in %.3f s\n", shape.name, shape.document.size(), loaded ? "loaded" : "refused",
                    seconds);
        EXPECT_LT(seconds, 10);
    }
}

TEST(CardDatabase, AFaultStopsTheGameBeforeTheFirstFrame) {
    // A card element without heroes is one of the fatal faults. Here it goes through the full game
    // start, to show that the failed load clears the running flag, sets exit status 1 and leaves
    // no scene current or pending.
    GameSession session("<card/>");
    session.startGame();
    EXPECT_FALSE(Tovra::Window::running);
    EXPECT_EQ(GameWindow::instance().exitStatus(), 1);
    EXPECT_EQ(GameWindow::instance().scenes.current, nullptr);
    EXPECT_EQ(GameWindow::instance().scenes.pending, false);
}

}  // namespace
