// The picture store over a real file layer and real files: which loads read
// their file again and which take the pixels they already have, counted by
// the file layer's opens.
#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "picture_writer.h"
#include "platform/files/file_identity.h"
#include "platform/files/file_layer.h"
#include "platform/handles/handle_table.h"
#include "platform/images/picture_store.h"
#include "scratch_dir.h"
#include "zip_writer.h"

namespace {

using tovra::test::Rgba;

constexpr Rgba kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};
constexpr std::uint16_t kRed565 = 0xF800, kGreen565 = 0x07E0, kBlue565 = 0x001F;

std::vector<unsigned char> pngOfColour(Rgba colour, int width = 2) {
    return tovra::test::encodePng(
        tovra::test::pngOf(width, 2, std::vector<Rgba>(static_cast<std::size_t>(width) * 2, colour)));
}

class PictureFilesTest : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::vector<unsigned char>& bytes) const {
        const std::string path = scratch_.file(name);
        EXPECT_TRUE(tovra::test::writeFile(path, bytes));
        return path;
    }
    // Until the files written so far are older than the store's settling
    // time: a file changed within it is read at every load.
    static void waitUntilSettled(const std::vector<std::string>& paths) {
        for (const std::string& path : paths) {
            for (;;) {
                struct stat info;
                ASSERT_EQ(::stat(path.c_str(), &info), 0) << path;
                if (tovra::platform::files::FileIdentity(info).settled(
                        tovra::platform::files::FolderListings::kRecentSeconds)) {
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
    }
    // The top-left pixel of a handle's picture, or 0 when there is none.
    std::uint16_t pixelOf(int handle) const {
        const auto bitmap = store_.findBitmap(handle);
        return bitmap ? bitmap->row(0)[0] : 0;
    }
    const void* pixelsOf(int handle) const { return store_.findBitmap(handle).get(); }

    tovra::test::ScratchDir scratch_;
    tovra::platform::handles::HandleTable handles_;
    tovra::platform::files::FileLayer files_{handles_};
    tovra::platform::images::PictureStore store_{handles_, files_};
};

struct Step {
    const char* name;
    std::function<int()> load;  // gives the handle
    std::uint64_t opens;        // the files the step opens
    std::uint16_t pixel;        // the handle's top-left pixel
};

// Each step in turn: its opens counted by the file layer, and its pixels.
TEST_F(PictureFilesTest, ASettledFileOnDiskIsReadOnceAndAChangedOneAgain) {
    const std::string red = write("red.png", pngOfColour(kRed));
    const std::string blue = write("blue.png", pngOfColour(kBlue));
    const std::string changing = write("changing.png", pngOfColour(kRed));
    ASSERT_NO_FATAL_FAILURE(waitUntilSettled({red, blue, changing}));
    int firstRed = -1, firstBlue = -1;
    const auto load = [&](const std::string& path, std::uint32_t key = 0) {
        return [this, path, key] {
            store_.setColourKey(key >> 16 & 0xFF, key >> 8 & 0xFF, key & 0xFF);
            return store_.loadFile(path.c_str());
        };
    };
    const std::vector<unsigned char> green = pngOfColour(kGreen);
    const Step steps[] = {
        {"first load", [&] { return firstRed = load(red)(); }, 1, kRed565},
        {"the same file again", load(red), 0, kRed565},
        {"and once more", load(red), 0, kRed565},
        {"written as Windows names it, in another case", load(scratch_.file("RED.PNG")), 0, kRed565},
        {"another key decodes it again", load(red, 0x0000FF), 1, kRed565},
        {"another file", [&] { return firstBlue = load(blue)(); }, 1, kBlue565},
        {"memory opens no file", [&] { return store_.loadMemory(green.data(), static_cast<int>(green.size())); }, 0,
         kGreen565},
        {"a settled file before its change", load(changing), 1, kRed565},
        {"after its change, the new pixels",
         [&] {
             EXPECT_TRUE(tovra::test::writeFile(changing, pngOfColour(kGreen, 3)));
             return load(changing)();
         },
         1, kGreen565},
        // Changed within the settling time, it might change again unseen.
        {"changed just now, read at every load", load(changing), 1, kGreen565},
        {"a file whose handles are all gone is read again",
         [&] {
             EXPECT_EQ(handles_.release(firstBlue), 0);
             return load(blue)();
         },
         1, kBlue565},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::uint64_t before = files_.opens();
        const int handle = step.load();
        ASSERT_GT(handle, 0);
        EXPECT_EQ(files_.opens() - before, step.opens);
        EXPECT_EQ(pixelOf(handle), step.pixel);
    }
    EXPECT_EQ(pixelsOf(firstRed), pixelsOf(store_.loadFile(red.c_str()))) << "one picture for the same file";
}

// What an archive holds has no file of its own on disk to tell it unchanged:
// each load reads the entry (and its pixels are shared by their bytes).
TEST_F(PictureFilesTest, AnArchiveEntryIsReadAtEveryLoad) {
    const std::vector<unsigned char> png = pngOfColour(kBlue);
    ASSERT_TRUE(tovra::test::writeZip(scratch_.file("pack.zip"), {{"blue.png", std::string(png.begin(), png.end())}}));
    const std::string entry = scratch_.file("pack/blue.png");
    const int first = store_.loadFile(entry.c_str());
    const std::uint64_t before = files_.opens();
    const int second = store_.loadFile(entry.c_str());
    EXPECT_EQ(files_.opens() - before, 1u);
    EXPECT_EQ(pixelOf(second), kBlue565);
    EXPECT_EQ(pixelsOf(first), pixelsOf(second));
}

}  // namespace
