// The fixture of every suite that runs the real library headless through its
// exports: a scratch folder as the working directory, none of the library's
// driver variables from the environment but the headless one, and the
// platform taken down after each case. Suites that want the platform up for
// every case call init in a SetUp of their own.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bmp_reader.h"
#include "picture_writer.h"
#include "scratch_dir.h"
#include "tovra_media.h"

namespace tovra::test {

// The screen's pixel at (x, y), through the BMP writer.
inline int screenPixel(const std::string& scratchFile, int x, int y) {
    if (dxlib_window_write_screen_image_bmp(x, y, x + 1, y + 1, scratchFile.c_str()) != 0) return -1;
    const auto bitmap = readBmp(scratchFile);
    return bitmap ? toRgb565(bitmap->at(0, 0)) : -1;
}

// A PNG file of one opaque colour.
inline std::vector<unsigned char> solidPng(int width, int height, int red, int green, int blue) {
    return encodePng(
        pngOf(width, height, std::vector<Rgba>(static_cast<std::size_t>(width) * height, Rgba{red, green, blue})));
}

// A load that must fail, and the one line that the log must hold for it.
struct LoadFailure {
    const char* name;
    std::function<int()> load;
    std::string line;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ctest sets it; a suite started by hand stays headless all the same.
        setenv("TOVRA_MEDIA_HEADLESS", "1", 0);
        clearVariables();
        ASSERT_FALSE(scratch_.path().empty());
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(scratch_.path());
    }
    void TearDown() override {
        dxlib_callback_device_lost(nullptr);
        dxlib_window_exit();
        std::filesystem::current_path(previous_);
        clearVariables();
    }
    static void clearVariables() {
        for (const char* name : {"TOVRA_MEDIA_SCRIPT", "TOVRA_MEDIA_SEED", "TOVRA_MEDIA_RECORD", "TOVRA_MEDIA_RENDERER",
                                 "TOVRA_MEDIA_LOG", "TOVRA_MEDIA_AUDIO_CAPTURE", "TOVRA_MEDIA_FULLSCREEN_KEYS"})
            unsetenv(name);
    }

    static int init(int width = 800, int height = 600, int log = 0) {
        return dxlib_window_init(width, height, "test", -1, 1, 1, 0, log);
    }
    // Makes the next init read this script.
    std::string useScript(const std::string& text) {
        const std::string path = scratch_.file("script.txt");
        std::ofstream(path) << text;
        setenv("TOVRA_MEDIA_SCRIPT", path.c_str(), 1);
        return path;
    }
    std::string file(const std::string& name) const { return scratch_.file(name); }
    const std::filesystem::path& scratchFolder() const { return scratch_.path(); }

    // The log of an init, run and exit of its own, written through
    // TOVRA_MEDIA_LOG whatever init's log flag says. The platform is brought
    // down before, and is down after.
    std::string logOfRun(const std::function<void()>& run) {
        const std::string logPath = file("run.log");
        dxlib_window_exit();
        setenv("TOVRA_MEDIA_LOG", logPath.c_str(), 1);
        const bool up = init(64, 48) == 0;
        unsetenv("TOVRA_MEDIA_LOG");
        EXPECT_TRUE(up);
        if (up) run();
        dxlib_window_exit();
        std::stringstream text;
        text << std::ifstream(logPath).rdbuf();
        return text.str();
    }
    // Each load in a run of its own gives -1 and logs its line, and no other
    // failed load; tovra_media_last_error() then gives that line's words. The
    // platform is down afterwards.
    void expectEachLoadLogsItsLine(const std::vector<LoadFailure>& failures) {
        for (const LoadFailure& failure : failures) {
            SCOPED_TRACE(failure.name);
            int handle = 0;
            const std::string log = logOfRun([&] { handle = failure.load(); });
            EXPECT_EQ(handle, -1);
            EXPECT_NE(log.find(failure.line), std::string::npos) << log;
            EXPECT_EQ(log.find("not loaded", log.find("not loaded") + 1), std::string::npos) << "one line only:\n"
                                                                                             << log;
            EXPECT_EQ(tovra_media_last_error(), wordsOfLogLine(log, failure.line));
        }
    }
    // The words of the log's line that holds part, without its time.
    static std::string wordsOfLogLine(const std::string& log, const std::string& part) {
        const std::size_t at = log.find(part);
        if (at == std::string::npos) return "";
        const std::size_t start = log.find("ms: ", log.rfind('\n', at) + 1) + 4;
        return log.substr(start, log.find('\n', at) - start);
    }
    // A 2 by 2 picture loaded green from a file that is then made blue on
    // disk: only a rebuild from the file shows blue.
    int pictureChangedOnDisk() {
        const std::string path = file("picture.png");
        EXPECT_TRUE(writeFile(path, solidPng(2, 2, 0, 255, 0)));
        const int handle = dxlib_image_load(path.c_str(), 255, 0, 255);
        EXPECT_GT(handle, 0);
        EXPECT_TRUE(writeFile(path, solidPng(2, 2, 0, 0, 255)));
        return handle;
    }
    // The picture drawn at the top-left corner, read back from the screen.
    int drawnPixel(int handle) {
        EXPECT_EQ(dxlib_image_draw(0, 0, 2, 2, 0, 0, 2, 2, handle), 0);
        return screenPixel(file("pixel.bmp"), 0, 0);
    }

private:
    ScratchDir scratch_;
    std::filesystem::path previous_;
};

// The fixture of the suites that read files through the file exports: the
// platform up at 32 by 24, and the archive settings, which outlive
// dxlib_window_exit, back at their defaults for each case.
class FileExportTest : public WindowTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WindowTest::SetUp());
        ASSERT_EQ(init(32, 24), 0);
        dxlib_file_set_archive_flag(1);
        dxlib_file_set_archive_extention(nullptr);
        dxlib_file_set_password(nullptr);
    }
};

}  // namespace tovra::test
