// The program's icons by resource id. This test program carries icons 999
// and 32512 (tests/media/extra.cmake), as the game carries its icon 999.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/resources/program_icon.h"
#include "platform/video/sdl/window_icon.h"

namespace {

namespace resources = tovra::platform::resources;

// Reads the whole file unchanged. A file that can't be opened gives an empty vector, which would
// equal the result for an absent icon, so callers assert that the expected bytes aren't empty
// before comparing.
std::vector<unsigned char> fileBytes(const char* name) {
    std::ifstream in(std::string(TOVRA_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies the found bytes into a vector so that EXPECT_EQ compares contents; an id without an icon
// gives an empty one.
std::vector<unsigned char> icon(int id) {
    const auto bytes = resources::findProgramIcon(id);
    return {bytes.begin(), bytes.end()};
}

TEST(ProgramIconTest, FindsTheIconWithThatIdCompiledIntoTheProgram) {
    const std::vector<unsigned char> expected = fileBytes("icon_2x2.png");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(icon(999), expected);
}

TEST(ProgramIconTest, IdZeroStandsFor32512) {
    const std::vector<unsigned char> expected = fileBytes("icon_1x1.png");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(icon(0), expected);
    EXPECT_EQ(icon(resources::kDefaultIconId), expected);
}

TEST(ProgramIconTest, IdsThatTheProgramDoesNotCarryGiveNoIcon) {
    // 998, 1000 and 32511 are neighbours of the carried ids, so a nearest match would show up
    // here.
    for (const int id : {1, 998, 1000, -1, 32511}) {
        EXPECT_TRUE(resources::findProgramIcon(id).empty()) << id;
        EXPECT_EQ(tovra::platform::video::sdl::loadProgramIcon(id), nullptr) << id;
    }
}

TEST(ProgramIconTest, DecodesTheIconWithItsAlpha) {
    const tovra::platform::video::sdl::SurfacePtr surface = tovra::platform::video::sdl::loadProgramIcon(999);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->w, 2);
    ASSERT_EQ(surface->h, 2);
    // Rows are pitch bytes apart, which may be more than 4 * w, so pixel (1, 1) starts at pitch +
    // 4. The bytes are taken in memory order, which ties the surface to red, green, blue, alpha.
    const auto pixel = [&](int x, int y) {
        const auto* row = static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch;
        const unsigned char* p = row + 4 * x;
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(1, 0), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_EQ(pixel(0, 1), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(pixel(1, 1)[3], 0);
}

}  // namespace
