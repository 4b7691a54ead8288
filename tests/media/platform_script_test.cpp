// The script player: verbs registered by the families, frame order, captures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/script/script.h"

namespace {

namespace script = tovra::platform::script;

// A verb that records its argument when it runs.
class ScriptTest : public ::testing::Test {
protected:
    // Registered before each test so that a script can use it. The function given here runs while
    // the script is parsed and checks the arguments; the action it returns runs later, in the
    // command's frame. Setting error and returning an empty action refuses the line.
    void SetUp() override {
        player.registerVerb("note", [this](const std::vector<std::string>& args, std::string& error) -> script::Action {
            if (args.size() != 1) {
                error = "note takes one word";
                return {};
            }
            // The word is copied into the action because args is only a reference from the parse,
            // while the action runs in a later frame.
            return [this, word = args[0]](script::Context&) { notes.push_back(word); };
        });
    }
    bool parse(const std::string& text) {
        std::istringstream in(text);
        return player.parse(in, "test.script", error);
    }

    // Test verbs drive nothing of the platform's.
    void runUpdate(long update) { player.runUpdate(update, context); }
    void runRender(long render) { player.runRender(render, context); }

    script::Player player;
    script::Context context;
    // Grows over a whole test and is never cleared, so each expectation lists everything run so
    // far.
    std::vector<std::string> notes;
    std::string error;
};

TEST_F(ScriptTest, CommandsRunInTheirFrameInTheOrderOfTheFile) {
    // Frames are out of order in the text, so c and d must wait for update 3 and then keep their
    // order in the file.
    ASSERT_TRUE(parse("3 note c\n1 note a\n3 note d\n2 note b\n")) << error;
    runUpdate(1);
    EXPECT_EQ(notes, (std::vector<std::string>{"a"}));
    runUpdate(2);
    runUpdate(3);
    runUpdate(4);
    EXPECT_EQ(notes, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(ScriptTest, CommentsAndBlankLinesAreSkipped) {
    // note takes exactly one word, so the parse succeeds only if the trailing comment is cut off
    // before the arguments are counted.
    ASSERT_TRUE(parse("# heading\n\n  \t \n1 note kept # the rest # is ignored\n   # indented comment\n")) << error;
    runUpdate(1);
    EXPECT_EQ(notes, (std::vector<std::string>{"kept"}));
}

TEST_F(ScriptTest, VerbsCountingRendersRunInTheirRenderAndNotInTheUpdateOfThatNumber) {
    player.registerVerb(
        "shot",
        [this](const std::vector<std::string>& args, std::string&) -> script::Action {
            return [this, word = args.at(0)](script::Context&) { notes.push_back(word); };
        },
        script::Counts::renders);
    // Frame 2 is used under both counts. The word "update" must never show up: render 2 may not
    // run it, and update 5 does not catch up on the skipped update 2.
    ASSERT_TRUE(parse("2 shot a\n2 shot b\n5 shot c\n2 note update\n")) << error;
    runRender(1);
    EXPECT_TRUE(notes.empty());
    runRender(2);
    EXPECT_EQ(notes, (std::vector<std::string>{"a", "b"}));
    runUpdate(5);
    EXPECT_EQ(notes, (std::vector<std::string>{"a", "b"}));
    runRender(5);
    EXPECT_EQ(notes, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(ScriptTest, FaultNamesTheLineAndLeavesThePlayerEmpty) {
    struct Case {
        std::string text, message;
    };
    const Case cases[] = {
        {"1 note a\n2 note\n", "test.script:2: note: note takes one word"},
        {"1 note a\n\n7 hop\n", "test.script:3: unknown verb 'hop'"},
        {"frame note a\n", "test.script:1: 'frame' is not a frame number (1 or more)"},
        {"0 note a\n", "test.script:1: '0' is not a frame number (1 or more)"},
        {"1.5 note a\n", "test.script:1: '1.5' is not a frame number (1 or more)"},
        {"4\n", "test.script:1: a verb is missing after the frame number"},
        {"1 capture\n", "test.script:1: capture: expected: capture PATH"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(parse(c.text)) << c.text;
        EXPECT_EQ(error, c.message);
        // The first two scripts hold a good command for frame 1 before their bad line; it would
        // run here if the player kept what it had read.
        runUpdate(1);
        EXPECT_TRUE(notes.empty());
    }
}

TEST_F(ScriptTest, FaultsQuoteAtMostTheFirstFortyBytesOfABadWord) {
    const std::string huge(10 * 1024 * 1024, '7');
    const std::string fortyOne(41, 'k'), forty(40, 'k');
    struct Case {
        std::string text, message;
    };
    // The cut falls after 40 bytes: 41 letters end in "...", exactly 40 are quoted whole. The
    // first word is all digits up to its final x, so only its end makes it no number.
    const Case cases[] = {
        {"7" + huge + "x note a\n",
         "test.script:1: '" + std::string(40, '7') + "...' is not a frame number (1 or more)"},
        {"1 " + fortyOne + "\n", "test.script:1: unknown verb '" + forty + "...'"},
        {"1 " + forty + "\n", "test.script:1: unknown verb '" + forty + "'"},
        {"1 key " + fortyOne + " down\n", "test.script:1: key: unknown key '" + forty + "...'"},
    };
    for (const Case& c : cases) {
        // The script is not streamed into the failure message here, since the first one is over
        // ten megabytes long.
        EXPECT_FALSE(parse(c.text));
        EXPECT_EQ(error, c.message);
    }
}

TEST_F(ScriptTest, UnreadableFileIsAFault) {
    EXPECT_FALSE(player.load("/nonexistent/folder/script.txt", error));
    EXPECT_EQ(error, "/nonexistent/folder/script.txt: cannot be read");
}

TEST_F(ScriptTest, RegisteringAVerbAgainReplacesIt) {
    player.registerVerb("note", [this](const std::vector<std::string>&, std::string&) -> script::Action {
        return [this](script::Context&) { notes.push_back("replaced"); };
    });
    // Three words would be refused by the fixture's note, so a successful parse shows that the
    // earlier check is gone too.
    ASSERT_TRUE(parse("1 note a b c\n")) << error;
    runUpdate(1);
    EXPECT_EQ(notes, (std::vector<std::string>{"replaced"}));
}

// The public header's list of verbs is their documentation: it names every
// verb of the families' tables, and no other.
TEST(ScriptVerbsTest, ThePublicHeaderListsExactlyTheVerbsOfTheTables) {
    const auto header = std::filesystem::path(__FILE__).parent_path() / "../../media/include/tovra_media.h";
    std::ifstream in(header);
    ASSERT_TRUE(in) << header;
    // The list's lines read " *   N VERB ...", with nothing but blanks
    // between the star and the N.
    std::set<std::string> documented;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string star, frame, verb;
        // A line such as " *   N key ..." yields "*", "N" and "key"; lines with fewer than three
        // words or another second word are passed over.
        if (words >> star >> frame >> verb && star == "*" && frame == "N" && line.find(" * ") == 0) {
            documented.insert(verb);
        }
    }
    std::set<std::string> tabled;
    for (const auto family : {script::inputVerbs(), script::windowVerbs()}) {
        // insert reports false for a name already present, so a verb listed twice, within a family
        // or across both, fails here by name.
        for (const script::Verb& verb : family) EXPECT_TRUE(tabled.insert(verb.name).second) << verb.name;
    }
    EXPECT_EQ(documented, tabled);
}

}  // namespace
