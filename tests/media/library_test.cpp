// The library's questions about itself: its version at run time, and the
// reason of the calling thread's last failure.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>

#include "tovra_media.h"
#include "window_fixture.h"

namespace {

// ---- Version -----------------------------------------------------------------

TEST(VersionTest, TheLibraryIsTheVersionItsHeaderStates) {
    EXPECT_EQ(tovra_media_version(), TOVRA_MEDIA_VERSION);
    EXPECT_EQ(tovra_media_version(),
              TOVRA_MEDIA_VERSION_MAJOR * 1000000 + TOVRA_MEDIA_VERSION_MINOR * 1000 + TOVRA_MEDIA_VERSION_PATCH);
}

struct AtLeastCase {
    const char* name;
    int major, minor, patch;
    bool atLeast;
};
void PrintTo(const AtLeastCase& test, std::ostream* out) { *out << test.name; }

class VersionAtLeastTest : public ::testing::TestWithParam<AtLeastCase> {};

TEST_P(VersionAtLeastTest, ComparesAsVersionsDo) {
    const AtLeastCase& test = GetParam();
    EXPECT_EQ(TOVRA_MEDIA_VERSION_ATLEAST(test.major, test.minor, test.patch), test.atLeast);
    EXPECT_EQ(tovra_media_version() >= TOVRA_MEDIA_VERSION_NUMBER(test.major, test.minor, test.patch), test.atLeast);
}

constexpr int kMajor = TOVRA_MEDIA_VERSION_MAJOR;
constexpr int kMinor = TOVRA_MEDIA_VERSION_MINOR;
constexpr int kPatch = TOVRA_MEDIA_VERSION_PATCH;

INSTANTIATE_TEST_SUITE_P(Cases, VersionAtLeastTest,
                         ::testing::Values(AtLeastCase{"Itself", kMajor, kMinor, kPatch, true},
                                           AtLeastCase{"NextPatch", kMajor, kMinor, kPatch + 1, false},
                                           AtLeastCase{"NextMinor", kMajor, kMinor + 1, 0, false},
                                           AtLeastCase{"NextMajor", kMajor + 1, 0, 0, false},
                                           // Large minor and patch numbers stay below the next major.
                                           AtLeastCase{"EveryEarlierMajor", kMajor - 1, 999, 999, true},
                                           AtLeastCase{"ZeroZeroZero", 0, 0, 0, true}),
                         [](const ::testing::TestParamInfo<AtLeastCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- Last error ----------------------------------------------------------------

class LastErrorTest : public tovra::test::WindowTest {
protected:
    // The reason the calling thread's next failed open gives, opened afresh.
    static std::string reasonOfFailedOpen(const std::string& path) {
        EXPECT_EQ(dxlib_file_open(path.c_str()), 0) << path;
        return tovra_media_last_error();
    }
};

TEST_F(LastErrorTest, IsEmptyInAThreadWhereNothingFailed) {
    ASSERT_EQ(dxlib_file_open(file("missing.bin").c_str()), 0);
    std::string seen = "unread";
    std::thread([&] { seen = tovra_media_last_error(); }).join();
    EXPECT_EQ(seen, "");
}

TEST_F(LastErrorTest, HoldsTheWordsOfTheLogLineOfTheFailure) {
    std::string reason;
    const std::string log = logOfRun([&] { reason = reasonOfFailedOpen(file("missing.bin")); });
    EXPECT_NE(reason.find("missing.bin"), std::string::npos) << reason;
    EXPECT_EQ(reason, wordsOfLogLine(log, "missing.bin")) << log;
}

// Before init and after exit no log is open; the reason is kept all the same.
TEST_F(LastErrorTest, HoldsItsReasonWithoutALog) {
    const std::string reason = reasonOfFailedOpen(file("before.bin"));
    EXPECT_NE(reason.find("before.bin"), std::string::npos) << reason;
    EXPECT_NE(reason.find("not opened"), std::string::npos) << reason;
}

// The threads call one after the other, as the library's functions are for
// one thread at a time.
TEST_F(LastErrorTest, EachThreadKeepsItsOwn) {
    ASSERT_EQ(dxlib_file_size(file("mine.bin").c_str()), -1);
    const std::string mine = tovra_media_last_error();
    std::string theirs;
    std::thread([&] { theirs = reasonOfFailedOpen(file("theirs.bin")); }).join();
    EXPECT_NE(theirs.find("theirs.bin"), std::string::npos) << theirs;
    EXPECT_EQ(tovra_media_last_error(), mine);
    EXPECT_NE(mine.find("mine.bin"), std::string::npos) << mine;
}

// As with SDL_GetError, a success clears nothing: the reason is of the last
// failure, read when a call has reported one.
TEST_F(LastErrorTest, ALaterFailureReplacesItAndASuccessLeavesIt) {
    reasonOfFailedOpen(file("first.bin"));
    const std::string second = reasonOfFailedOpen(file("second.bin"));
    EXPECT_EQ(second.find("first.bin"), std::string::npos) << second;
    EXPECT_NE(second.find("second.bin"), std::string::npos) << second;
    ASSERT_TRUE(tovra::test::writeFile(file("present.bin"), {1, 2, 3}));
    const int handle = dxlib_file_open(file("present.bin").c_str());
    ASSERT_GT(handle, 0);
    EXPECT_EQ(dxlib_file_close(handle), 0);
    EXPECT_EQ(tovra_media_last_error(), second);
}

TEST_F(LastErrorTest, ALongReasonIsCutTo511Bytes) {
    const std::string path = file(std::string(200, 'a') + "/" + std::string(200, 'b') + "/" + std::string(200, 'c'));
    const std::string reason = reasonOfFailedOpen(path);
    EXPECT_EQ(reason.size(), 511u);
    EXPECT_EQ(reason.rfind("file \"" + path.substr(0, 100), 0), 0u) << reason;
}

TEST_F(LastErrorTest, AFailedStartSaysWhy) {
    setenv("TOVRA_MEDIA_SEED", "not a number", 1);
    EXPECT_EQ(init(32, 24), -1);
    const std::string reason = tovra_media_last_error();
    EXPECT_NE(reason.find("start failed"), std::string::npos) << reason;
    EXPECT_NE(reason.find("TOVRA_MEDIA_SEED"), std::string::npos) << reason;
}

}  // namespace
