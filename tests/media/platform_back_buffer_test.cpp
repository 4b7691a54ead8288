// The back buffer's drawing state and its BMP writer.
#include <gtest/gtest.h>

#include <filesystem>

#include "bmp_reader.h"
#include "platform/compositor/back_buffer.h"
#include "platform/compositor/bmp_writer.h"
#include "scratch_dir.h"

namespace {

using tovra::platform::BackBuffer;
using tovra::platform::rgb565;
using tovra::platform::compositor::writeBmp;

TEST(BackBufferTest, CreateRejectsSizesThatAreNotPositive) {
    BackBuffer buffer;
    EXPECT_FALSE(buffer.create(0, 10));
    EXPECT_FALSE(buffer.create(10, -1));
    EXPECT_FALSE(buffer.valid());
    EXPECT_TRUE(buffer.create(8, 6));
    EXPECT_TRUE(buffer.valid());
    EXPECT_EQ(buffer.strideBytes(), 16);
    EXPECT_EQ(buffer.clip().x2, 8);
    EXPECT_EQ(buffer.clip().y2, 6);
}

TEST(BackBufferTest, BlendAlphaIsClampedToAByte) {
    BackBuffer buffer;
    ASSERT_TRUE(buffer.create(4, 4));
    EXPECT_EQ(buffer.blendAlpha(), 255);
    const std::pair<int, int> cases[] = {{300, 255}, {256, 255}, {255, 255}, {128, 128},
                                         {0, 0},     {-5, 0},    {-1000, 0}, {1, 1}};
    for (const auto& [given, kept] : cases) {
        buffer.setBlendAlpha(given);
        EXPECT_EQ(buffer.blendAlpha(), kept) << given;
    }
    // A new buffer starts opaque again.
    ASSERT_TRUE(buffer.create(4, 4));
    EXPECT_EQ(buffer.blendAlpha(), 255);
}

TEST(BackBufferTest, BmpKeepsPositionsAndWidensColours) {
    tovra::test::ScratchDir scratch;
    BackBuffer buffer;
    ASSERT_TRUE(buffer.create(5, 3));
    buffer.fill(rgb565(0, 0, 255));
    buffer.pixels()[0] = rgb565(255, 0, 0);          // top left
    buffer.pixels()[5 * 3 - 1] = rgb565(0, 255, 0);  // bottom right
    buffer.pixels()[5 * 1 + 2] = rgb565(8, 4, 16);   // middle
    const std::string path = scratch.file("whole.bmp");
    ASSERT_TRUE(writeBmp(buffer, 0, 0, 5, 3, path));
    const auto whole = tovra::test::readBmp(path);
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->width, 5);
    ASSERT_EQ(whole->height, 3);
    EXPECT_EQ(whole->at(0, 0), 0xFF0000u);
    EXPECT_EQ(whole->at(4, 2), 0x00FF00u);
    EXPECT_EQ(whole->at(2, 1), 0x080410u);
    EXPECT_EQ(whole->at(1, 0), 0x0000FFu);

    // A rectangle starts at its own top-left corner; its rows are padded.
    ASSERT_TRUE(writeBmp(buffer, 2, 1, 5, 3, path));
    const auto part = tovra::test::readBmp(path);
    ASSERT_TRUE(part);
    ASSERT_EQ(part->width, 3);
    ASSERT_EQ(part->height, 2);
    EXPECT_EQ(part->at(0, 0), 0x080410u);
    EXPECT_EQ(part->at(2, 1), 0x00FF00u);
}

TEST(BackBufferTest, BmpOutsideTheBufferWritesNothing) {
    tovra::test::ScratchDir scratch;
    BackBuffer buffer;
    const std::string path = scratch.file("never.bmp");
    EXPECT_FALSE(writeBmp(buffer, 0, 0, 1, 1, path));  // no buffer yet
    ASSERT_TRUE(buffer.create(10, 10));
    EXPECT_FALSE(writeBmp(buffer, 3, 3, 3, 5, path));
    EXPECT_FALSE(writeBmp(buffer, 0, 0, 11, 10, path));
    EXPECT_FALSE(writeBmp(buffer, -1, 0, 5, 5, path));
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
