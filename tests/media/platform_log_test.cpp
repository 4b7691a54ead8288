// What the libraries beneath write on stderr while the platform turns it
// into the log: the lines reach the log and not the stream, and nothing is
// turned where the log is the stream itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/log/log.h"
#include "platform/log/standard_error.h"
#include "scratch_dir.h"

namespace {

namespace log = tovra::platform::log;

// As a library writes: straight to the descriptor, the last line unended.
void writeAsALibrary() {
    const char text[] = "ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default\nAL lib: (EE) no device";
    ASSERT_EQ(write(STDERR_FILENO, text, std::strlen(text)), static_cast<ssize_t>(std::strlen(text)));
}

std::string contents(const std::string& path) {
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

TEST(StandardErrorToLog, TheLinesGoToTheLogAndNotToTheStream) {
    const tovra::test::ScratchDir scratch;
    const std::string path = scratch.file("log.txt");
    log::open(path);
    testing::internal::CaptureStderr();
    {
        const log::StandardErrorToLog turned;
        writeAsALibrary();
    }
    std::fputs("after\n", stderr);
    const std::string stream = testing::internal::GetCapturedStderr();
    log::close();
    EXPECT_EQ(stream, "after\n");
    const std::string logged = contents(path);
    EXPECT_NE(logged.find("ms: ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default\n"), std::string::npos)
        << logged;
    EXPECT_NE(logged.find("ms: AL lib: (EE) no device\n"), std::string::npos) << logged;
}

// A library that floods stderr (mpg123 over a damaged MP3 writes a line a
// frame) fills the log with a bounded part of it, and never waits.
TEST(StandardErrorToLog, AFloodIsKeptUpToTheBoundAndSaidToBeCut) {
    const tovra::test::ScratchDir scratch;
    const std::string path = scratch.file("log.txt");
    log::open(path);
    testing::internal::CaptureStderr();
    {
        const log::StandardErrorToLog turned;
        for (int line = 0; line < 100'000; ++line) std::fprintf(stderr, "decoder: bad frame %d\n", line);
    }
    const std::string stream = testing::internal::GetCapturedStderr();
    log::close();
    EXPECT_EQ(stream, "");
    const std::string logged = contents(path);
    EXPECT_NE(logged.find("ms: decoder: bad frame 0\n"), std::string::npos);
    EXPECT_EQ(logged.find("bad frame 99999"), std::string::npos);
    EXPECT_LT(logged.size(), 256u * 1024);
    EXPECT_NE(logged.find("(the libraries wrote more on stderr than the 65536 bytes kept)"), std::string::npos)
        << logged.substr(logged.size() - std::min<std::size_t>(logged.size(), 300));
}

TEST(StandardErrorToLog, ALogOnTheStreamLeavesItAlone) {
    log::open("stderr");
    testing::internal::CaptureStderr();
    {
        const log::StandardErrorToLog turned;
        writeAsALibrary();
    }
    const std::string stream = testing::internal::GetCapturedStderr();
    log::close();
    EXPECT_EQ(stream.rfind("ALSA lib pcm.c:2666", 0), 0u) << stream;
    EXPECT_EQ(stream.find("tovra_media"), std::string::npos) << "written once, as the library wrote it:\n" << stream;
}

}  // namespace
