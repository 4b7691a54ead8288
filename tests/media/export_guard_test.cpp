// The exports' failure boundary: an export whose body throws returns its
// failure value and logs one line naming it, and the library goes on. What
// throws here is the allocator, made to fail once at the next allocation,
// which is what runs out first when memory does.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <new>
#include <sstream>
#include <string>

#include "tovra_media.h"
#include "window_fixture.h"

namespace {

// Set, the next allocation anywhere in the process throws, and only that one.
bool failNextAllocation = false;

void* allocate(std::size_t size) {
    if (failNextAllocation) {
        failNextAllocation = false;
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}

}  // namespace

// The whole process's allocator, the library's included: the executable's
// definitions come first in the dynamic linker's search.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

using tovra::test::WindowTest;

class ExportGuardTest : public WindowTest {
protected:
    std::string log() const {
        std::ifstream in(logPath_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void SetUp() override {
        WindowTest::SetUp();
        logPath_ = file("log.txt");
        setenv("TOVRA_MEDIA_LOG", logPath_.c_str(), 1);
        ASSERT_EQ(init(), 0);
        unsetenv("TOVRA_MEDIA_LOG");
        font_ = dxlib_font_load_default(16);
        ASSERT_GT(font_, 0);
    }

    std::string logPath_;
    int font_ = -1;
};

struct GuardCase {
    const char* exportName;
    int failure;
    std::function<int(int font)> call;
};

TEST_F(ExportGuardTest, AnExportThatThrowsGivesItsFailureValueAndOneLogLine) {
    const GuardCase cases[] = {
        {"dxlib_udp_open", -1, [](int) { return dxlib_udp_open(0); }},
        {"dxlib_font_get_width", -1, [](int font) { return dxlib_font_get_width("\x8a\xbf", 2, font); }},
        {"dxlib_font_draw", -1, [](int font) { return dxlib_font_draw(0, 0, "\x8e\x9a", 0, font); }},
        {"dxlib_file_open", -1, [](int) { return dxlib_file_open("any/file.txt"); }},
        {"dxlib_tcp_client_open", -1, [](int) { return dxlib_tcp_client_open(9, 127, 0, 0, 1); }},
    };
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.exportName);
        failNextAllocation = true;
        EXPECT_EQ(c.call(font_), c.failure);
        EXPECT_FALSE(failNextAllocation) << "nothing was allocated";
        const std::string line = std::string(c.exportName) + " failed: std::bad_alloc";
        const std::string text = log();
        EXPECT_NE(text.find(line), std::string::npos) << text;
        EXPECT_EQ(text.find(line, text.find(line) + 1), std::string::npos) << "one line only:\n" << text;
        // The same call goes through once memory is there again.
        EXPECT_NE(c.call(font_), c.failure);
    }
    EXPECT_EQ(dxlib_window_update(), 0);
    EXPECT_EQ(dxlib_window_render(), 0);
}

}  // namespace
