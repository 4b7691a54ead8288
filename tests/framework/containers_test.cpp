/*
 * Checks what the framework's String and Array promise their callers. String is followed through
 * number formatting, byte lengths, copying and null input, and Array through removal and the
 * destruction of its elements. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Array.h"
#include "framework/String.h"

namespace {

TEST(StringTest, AssignsAndAppendsDecimalNumbers) {
    String text("hp ");
    text += 120;
    text += " / ";
    text += -7;
    EXPECT_EQ(text, "hp 120 / -7");
    text = 2048;
    EXPECT_EQ(text, "2048");
    EXPECT_EQ(text.length(), 4u);
}

TEST(StringTest, LengthCountsBytes) {
    const String text("勝者");
    // The count follows the compiler's execution character set: as UTF-8 the same literal would be
    // six bytes.
    EXPECT_EQ(text.length(), 4u);  // two double-byte characters
}

TEST(StringTest, CopiesAreIndependent) {
    String original("card");
    String copy = original;
    copy += "s";
    EXPECT_EQ(original, "card");
    EXPECT_EQ(copy, "cards");
    copy = original;
    EXPECT_EQ(copy, "card");
}

TEST(StringTest, NullTextIsEmpty) {
    String text(nullptr);
    EXPECT_EQ(text.length(), 0u);
    text = "x";
    text = static_cast<const char*>(nullptr);
    EXPECT_EQ(text, "");
    // The explicit length carries the append past the embedded zero; measured up to the terminator
    // the text would be two bytes.
    text.append("ab\0c", 4);
    EXPECT_EQ(text.length(), 4u);
    text.clear();
    EXPECT_EQ(text.length(), 0u);
}

TEST(ArrayTest, RemoveAllKeepsTheOrderOfTheOthers) {
    Array<int> values;
    for (int v : {3, 1, 3, 2, 3, 4}) {
        values.append(v);
    }
    values.removeAll(3);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[1], 2);
    EXPECT_EQ(values[2], 4);
    EXPECT_EQ(values.last(), 4);
}

// Notes its destruction by name.
struct Noted {
    std::vector<std::string>* log;
    std::string name;
    Noted(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
    Noted(const Noted& other) = default;
    ~Noted() { log->push_back(name); }
};

TEST(ArrayTest, ClearAndDestructionDestroyEveryElementFirstToLast) {
    std::vector<std::string> log;
    {
        Array<Noted> items;
        items.append(Noted(&log, "a"));
        items.append(Noted(&log, "b"));
        items.append(Noted(&log, "c"));
        log.clear();  // temporaries and moves while growing
        items.clear();
        EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_EQ(items.size(), 0u);
        items.append(Noted(&log, "d"));
        // Drops the entry of the temporary "d", so that what follows comes from the array's
        // destructor alone.
        log.clear();
    }
    EXPECT_EQ(log, std::vector<std::string>{"d"});
}

}  // namespace
