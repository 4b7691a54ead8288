// What the library logs during a run of its own, through TOVRA_MEDIA_LOG.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tovra_media.h"

namespace tovra::test {

// The log of an init, run, and exit, written to logPath whatever init's log
// flag says. The platform is brought down before, and is down after.
inline std::string logOfRun(const std::string& logPath, const std::function<void()>& run) {
    dxlib_window_exit();
    setenv("TOVRA_MEDIA_LOG", logPath.c_str(), 1);
    const bool up = dxlib_window_init(64, 48, "log test", -1, 1, 0, 0, 0) == 0;
    unsetenv("TOVRA_MEDIA_LOG");
    EXPECT_TRUE(up);
    if (up) run();
    dxlib_window_exit();
    std::ifstream file(logPath);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A load that must fail, and the one line that the log must hold for it.
struct LoadFailure {
    const char* name;
    std::function<int()> load;
    std::string line;
};

// Each load in a run of its own gives -1 and logs its line, and no other
// failed load. The platform is down afterwards.
inline void expectEachLoadLogsItsLine(const std::string& logPath, const std::vector<LoadFailure>& failures) {
    for (const LoadFailure& failure : failures) {
        SCOPED_TRACE(failure.name);
        int handle = 0;
        const std::string log = logOfRun(logPath, [&] { handle = failure.load(); });
        EXPECT_EQ(handle, -1);
        EXPECT_NE(log.find(failure.line), std::string::npos) << log;
        EXPECT_EQ(log.find("not loaded", log.find("not loaded") + 1), std::string::npos) << "one line only:\n" << log;
    }
}

}  // namespace tovra::test
