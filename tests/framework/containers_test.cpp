/*
 * Checks the framework's String and Array through their contents, their storage addresses and the
 * special member calls their elements see. String is tested for number formatting, byte lengths,
 * independent copies and moves that hand over the buffer. Array is tested with plain values and
 * with two probe types, one counting copies and one logging destructions. Both probes write to
 * state outside the array, so a test clears it before the step it measures.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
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
    // The expected 4 depends on how narrow literals are encoded: two bytes per character in code
    // page 932, whereas UTF-8 would give three each, 6 in all.
    const String text("勝者");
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

TEST(StringTest, AMoveTakesTheBytesOverWithoutCopyingThem) {
    String original("a line longer than any string kept inside the object");
    // Comparing addresses needs text this long, since characters stored inside the object would
    // change address with it.
    const char* bytes = original.data();
    String moved(std::move(original));
    EXPECT_EQ(moved.data(), bytes);
    String assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.data(), bytes);
    EXPECT_EQ(assigned, "a line longer than any string kept inside the object");
    // Arrays move their elements when they grow only if a move cannot throw.
    static_assert(std::is_nothrow_move_constructible_v<String>);
}

TEST(StringTest, NullTextIsEmpty) {
    String text(nullptr);
    EXPECT_EQ(text.length(), 0u);
    text = "x";
    text = static_cast<const char*>(nullptr);
    EXPECT_EQ(text, "");
    // The explicit length carries the append past the zero byte; a scan for a terminator would
    // stop at 2.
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

// Counts how it is copied and moved.
struct Counted {
    static inline int copies = 0;
    int value;
    explicit Counted(int value) : value(value) {}
    Counted(const Counted& other) : value(other.value) { ++copies; }
    // The declared copy constructor suppresses the implicit move, so without this line temporaries
    // would be copied and counted.
    Counted(Counted&& other) noexcept = default;
};

TEST(ArrayTest, AppendedTemporariesAndGrowthMoveWithoutCopying) {
    Counted::copies = 0;
    Array<Counted> items;
    for (int v = 0; v < 1000; ++v) {
        items.append(Counted(v));
    }
    EXPECT_EQ(Counted::copies, 0);
    const Counted kept(1000);
    // A named const object has to be copied, once; if this append grows the array, the 1000
    // earlier elements must still move.
    items.append(kept);
    EXPECT_EQ(Counted::copies, 1);
    ASSERT_EQ(items.size(), 1001u);
    for (int v = 0; v <= 1000; ++v) {
        EXPECT_EQ(items[v].value, v);
    }
}

TEST(ArrayTest, ReservedRoomKeepsTheElementsInPlace) {
    Array<std::string> items;
    items.append("first");
    // The argument is a total, not an addition: 1 + 500 covers all the appends below.
    items.reserve(items.size() + 500);
    EXPECT_EQ(items.size(), 1u);
    const std::string* first = &items[0];
    for (int v = 0; v < 500; ++v) {
        items.append(std::to_string(v));
    }
    EXPECT_EQ(&items[0], first);
    EXPECT_EQ(items[0], "first");
    EXPECT_EQ(items.last(), "499");
    items.reserve(1);  // never shrinks
    EXPECT_EQ(&items[0], first);
    EXPECT_EQ(items.size(), 501u);
}

// Notes its destruction by name.
struct Noted {
    std::vector<std::string>* log;
    std::string name;
    Noted(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
    // This declaration leaves no move constructor, so moving copies the name and the destroyed
    // source still logs it.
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
        // Drops the temporary's entry, leaving only what the array's destructor logs at the
        // closing brace.
        log.clear();
    }
    EXPECT_EQ(log, std::vector<std::string>{"d"});
}

}  // namespace
