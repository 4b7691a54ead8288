// The archive key's one copy, looked at in the memory that holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "platform/files/archive_key.h"

namespace {

using tovra::platform::files::ArchiveKey;

// Storage of our own for a key, so that its bytes can be read after the key
// is replaced or gone.
class KeyStorage {
public:
    // Placement new builds the key inside bytes_, which is declared before key_ and so is already
    // zeroed; bytes the key never writes then read as zero in allZero().
    KeyStorage() : key_(new (bytes_) ArchiveKey) {}
    ~KeyStorage() { destroy(); }
    KeyStorage(const KeyStorage&) = delete;
    KeyStorage& operator=(const KeyStorage&) = delete;

    ArchiveKey& key() { return *key_; }
    // Ends the key's life but keeps its storage readable. Clearing key_ makes the destructor's
    // later call do nothing, and key() must not be used afterwards.
    void destroy() {
        if (key_) std::destroy_at(key_);
        key_ = nullptr;
    }
    bool holds(std::string_view text) const {
        // std::search returns the end when nothing matches; an empty text would count as found.
        return std::search(bytes_, bytes_ + sizeof bytes_, text.begin(), text.end()) != bytes_ + sizeof bytes_;
    }
    bool allZero() const {
        return std::all_of(bytes_, bytes_ + sizeof bytes_, [](unsigned char byte) { return byte == 0; });
    }

private:
    alignas(ArchiveKey) unsigned char bytes_[sizeof(ArchiveKey)] = {};
    ArchiveKey* key_;
};

TEST(ArchiveKeyTest, KeepsAtMostTwelveBytes) {
    KeyStorage storage;
    storage.key().set("abcdefghijklmnopqrst");
    ASSERT_NE(storage.key().text(), nullptr);
    EXPECT_STREQ(storage.key().text(), "abcdefghijkl");
    // "m" is the thirteenth letter, the first one cut off, so it must not remain anywhere in the
    // object.
    EXPECT_FALSE(storage.holds("m"));
    storage.key().set("short");
    EXPECT_STREQ(storage.key().text(), "short");
}

TEST(ArchiveKeyTest, NullAndEmptyAreNoKey) {
    KeyStorage storage;
    EXPECT_EQ(storage.key().text(), nullptr);
    storage.key().set("abc");
    storage.key().set(nullptr);
    EXPECT_EQ(storage.key().text(), nullptr);
    storage.key().set("abc");
    storage.key().set("");
    EXPECT_EQ(storage.key().text(), nullptr);
}

TEST(ArchiveKeyTest, AReplacedKeyLeavesNothingBehind) {
    KeyStorage storage;
    storage.key().set("Zq7-longer-one");
    // Two letters cover only the start of the longer key, so its remainder stays visible unless
    // set() clears it.
    storage.key().set("ab");
    EXPECT_FALSE(storage.holds("Zq7"));
    EXPECT_FALSE(storage.holds("longer"));
    storage.key().set(nullptr);
    EXPECT_TRUE(storage.allZero());
}

TEST(ArchiveKeyTest, IsWipedWhenItGoes) {
    KeyStorage storage;
    storage.key().set("Zq7-secret");
    // Shows that the text lies within the object itself; otherwise the zero check after destroy()
    // would prove nothing.
    ASSERT_TRUE(storage.holds("Zq7-secret"));
    storage.destroy();
    EXPECT_TRUE(storage.allZero());
}

}  // namespace
