// The one handle table behind every kind of object.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <vector>

#include "platform/handles/handle_table.h"

namespace {

namespace handles = tovra::platform::handles;

// Counts its destructions, so the tests see when the table frees it.
struct Counted : handles::HandleObject {
    explicit Counted(int& destroyed) : destroyed(destroyed) {}
    ~Counted() override { ++destroyed; }
    int& destroyed;
};

// The kinds the tests loop over; the clear test also takes its expected number of destructions
// from the length of this array.
constexpr handles::HandleKind kKinds[] = {handles::HandleKind::Graphics,      handles::HandleKind::Font,
                                          handles::HandleKind::Sound,         handles::HandleKind::File,
                                          handles::HandleKind::TcpConnection, handles::HandleKind::UdpSocket};

class HandleTableTest : public ::testing::Test {
protected:
    int add(handles::HandleKind kind) { return table.add(kind, std::make_unique<Counted>(destroyed)); }
    handles::HandleTable table;
    int destroyed = 0;
};

TEST_F(HandleTableTest, HandlesArePositiveDistinctAndCarryTheirKind) {
    std::set<int> handles;
    for (int round = 0; round < 50; ++round) {
        for (const handles::HandleKind kind : kKinds) {
            const int handle = add(kind);
            ASSERT_GT(handle, 0);
            // insert().second is false for a repeated value. Nothing is released here, so all 300
            // handles, 50 rounds of six kinds, are live together and must differ.
            EXPECT_TRUE(handles.insert(handle).second);
            EXPECT_NE(table.find(handle, kind), nullptr);
            for (const handles::HandleKind other : kKinds) {
                if (other != kind) {
                    // The handle is live, but a lookup under another kind must still give null, so
                    // an object is never handed out as the wrong type.
                    EXPECT_EQ(table.find(handle, other), nullptr);
                }
            }
        }
    }
}

TEST_F(HandleTableTest, ReleaseFreesAnyKindOnce) {
    for (const handles::HandleKind kind : kKinds) {
        const int handle = add(kind);
        // The counter runs on through the loop, so each kind is measured from its own starting
        // value.
        const int before = destroyed;
        EXPECT_EQ(table.release(handle), 0);
        EXPECT_EQ(destroyed, before + 1);
        EXPECT_EQ(table.find(handle, kind), nullptr);
        // The second release must fail and leave the counter alone, which shows that the object is
        // not freed twice.
        EXPECT_EQ(table.release(handle), -1);
        EXPECT_EQ(destroyed, before + 1);
    }
}

TEST_F(HandleTableTest, ReleasedHandleStaysInvalidAfterItsSlotIsReused) {
    const int first = add(handles::HandleKind::Graphics);
    ASSERT_EQ(table.release(first), 0);
    // Enough adds and releases to come back to the first slot many times.
    for (int i = 0; i < 1000; ++i) {
        // Each round releases what it added, so at most one object is live and slots become free
        // again. A handle made from the slot number alone would sooner or later equal first, and
        // the stale handle would then reach a newer object.
        const int handle = add(handles::HandleKind::Graphics);
        ASSERT_NE(handle, first);
        EXPECT_EQ(table.find(first, handles::HandleKind::Graphics), nullptr);
        EXPECT_EQ(table.release(first), -1);
        ASSERT_EQ(table.release(handle), 0);
    }
}

TEST_F(HandleTableTest, HandlesThatWereNeverIssuedAreInvalid) {
    const int handle = add(handles::HandleKind::Font);
    // Besides zero, negative and very large values, this tries neighbours of the one live handle:
    // the next number, and the same number with bit 16 flipped. The counter staying at 0 below
    // shows that none of them freed the real object.
    for (const int bogus : {-1, 0, 1, handle + 1, handle ^ 0x10000, 0x7FFFFFFE, 0x7FFFFFFD, INT32_MIN}) {
        EXPECT_EQ(table.release(bogus), -1) << bogus;
    }
    EXPECT_EQ(destroyed, 0);
}

TEST_F(HandleTableTest, AddRefusesAnEmptyObject) { EXPECT_EQ(table.add(handles::HandleKind::Sound, nullptr), -1); }

TEST_F(HandleTableTest, ForEachVisitsTheLiveHandlesOfOneKind) {
    const int a = add(handles::HandleKind::Graphics);
    add(handles::HandleKind::Font);
    const int b = add(handles::HandleKind::Graphics);
    const int c = add(handles::HandleKind::Graphics);
    // Leaves a gap between a and c: the visit must skip the released handle as well as the Font,
    // and report the rest in the order expected below.
    table.release(b);
    std::vector<int> seen;
    table.forEach(handles::HandleKind::Graphics, [&](int handle, handles::HandleObject&) { seen.push_back(handle); });
    EXPECT_EQ(seen, (std::vector<int>{a, c}));
}

TEST_F(HandleTableTest, ClearFreesEverythingAndOldHandlesStayInvalid) {
    std::vector<int> handles;
    for (const handles::HandleKind kind : kKinds) handles.push_back(add(kind));
    table.clear();
    EXPECT_EQ(destroyed, static_cast<int>(std::size(kKinds)));
    // These handles were live until clear(), so releasing them now must fail just as after a
    // single release.
    for (const int handle : handles) EXPECT_EQ(table.release(handle), -1);
    // New handles after a clear never repeat the old ones.
    for (const handles::HandleKind kind : kKinds) {
        const int handle = add(kind);
        // Clearing must not restart the numbering, or a handle kept from before would name a new
        // object.
        for (const int old : handles) EXPECT_NE(handle, old);
    }
}

TEST_F(HandleTableTest, FullTableReportsMinusOne) {
    // Exactly kMaxSlots adds must succeed, so the limit is reached only by the next one, which
    // returns -1. After clear() the slots can be used again.
    for (int i = 0; i < handles::HandleTable::kMaxSlots; ++i) ASSERT_GT(add(handles::HandleKind::File), 0);
    EXPECT_EQ(add(handles::HandleKind::File), -1);
    table.clear();
    EXPECT_GT(add(handles::HandleKind::File), 0);
}

// A destructor that releases another handle must not disturb the table.
struct ReleasesAnother : handles::HandleObject {
    ReleasesAnother(handles::HandleTable& table, int other) : table(table), other(other) {}
    // Runs while the table is still inside release() of the outer handle, so release() is entered
    // a second time before the first call returns.
    ~ReleasesAnother() override { table.release(other); }
    handles::HandleTable& table;
    int other;
};

TEST_F(HandleTableTest, ObjectMayReleaseAnotherHandleWhenDestroyed) {
    const int inner = add(handles::HandleKind::Font);
    const int outer = table.add(handles::HandleKind::Graphics, std::make_unique<ReleasesAnother>(table, inner));
    EXPECT_EQ(table.release(outer), 0);
    // Only Counted raises this counter, so the 1 is the inner object, freed by the outer one's
    // destructor; releasing inner again therefore fails.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(table.release(inner), -1);
}

}  // namespace
