/*
 * Checks the window's main loop from start-up to shut-down, and its recovery after a lost device.
 * A recording window notes its own passes in the platform double's log, so whole runs can be
 * compared as one list of names. The double's windowUpdate setting decides how many frames are
 * played, and it can call the registered restore callback from inside the message pump.
 * Window::running links the two: a failed restore clears it, and the loop ends once the current
 * frame is finished.
 */
#include "framework/Window.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "framework/Input.h"
#include "test_support.h"

namespace {

using dxlib_double::names;
using dxlib_double::note;

// Notes every pass among the platform calls; the restore passes report the
// results given to it.
class RecordingWindow : public Tovra::Window {
public:
    // False by default, so a test that sets nothing gets a restore that fails at its first pass.
    bool restoreResult = false;
    bool restoreChildrenResult = false;
    bool restoreLinkResult = false;

    bool restoreLink(std::uintptr_t) override {
        note("restoreLink");
        return restoreLinkResult;
    }
    bool restoreChildren(Array<Tovra::Module>&) override {
        note("restoreChildren");
        return restoreChildrenResult;
    }
    bool restore() override {
        note("restore");
        return restoreResult;
    }
    void drawLink(Tovra::DrawContext&, std::uintptr_t) override { note("drawLink"); }
    void drawChildren(Tovra::DrawContext&, Array<Tovra::Module>&) override { note("drawChildren"); }
    void draw(Tovra::DrawContext&) override { note("draw"); }
    void updateLink(Tovra::UpdateContext&, std::uintptr_t) override { note("updateLink"); }
    void updateChildren(Tovra::UpdateContext&, Array<Tovra::Module>&) override { note("updateChildren"); }
    void update(Tovra::UpdateContext&) override { note("update"); }
    void init() override { note("init"); }
    void exit() override { note("exit"); }
    void configure(Tovra::WindowSettings&) override { note("configure"); }
};

// Listed in the order the loop makes these calls. frame() includes them, and other tests pass the
// list to names() to leave them out.
const std::vector<std::string> inputReads = {"mouse_get_point",   "mouse_input_left", "mouse_input_middle",
                                             "mouse_input_right", "keyboard_get_all", "joypad_get_number"};

// The calls of one complete frame: the message pump, the input reads, then update and draw, each
// going from the window itself to its children and then its link, and the render call last.
std::vector<std::string> frame() {
    std::vector<std::string> calls = {"window_update"};
    calls.insert(calls.end(), inputReads.begin(), inputReads.end());
    const std::vector<std::string> passes = {"update",       "updateChildren", "updateLink",   "draw",
                                             "drawChildren", "drawLink",       "window_render"};
    calls.insert(calls.end(), passes.begin(), passes.end());
    return calls;
}

std::vector<std::string> concat(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

class WindowRunTest : public FrameworkTest {};

// quitAfter(2) lets two pumps succeed, so the third window_update belongs to the shut-down list:
// it ends the loop before any input is read or pass is run.
TEST_F(WindowRunTest, RunsStartUpFramesAndShutDownInOrder) {
    dxlib_double::quitAfter(2);
    RecordingWindow window;
    window.run();

    const std::vector<std::string> startUp = {"configure", "callback_device_lost", "window_init", "blend_mode_alpha",
                                              "init"};
    const std::vector<std::string> shutDown = {"window_update", "exit", "window_exit"};
    EXPECT_EQ(names(), concat({startUp, frame(), frame(), shutDown}));
    EXPECT_EQ(Tovra::Window::active, &window);
}

// The fixture sets lastBlendAlpha to 0, so the opaque value 255 counts as a change and goes out as
// a real call. The test above gives the full order; here the argument and the cached value matter
// too.
TEST_F(WindowRunTest, FirstBlendCallIsOpaqueAndComesBeforeInit) {
    dxlib_double::quitAfter(1);
    RecordingWindow window;
    window.run();

    const auto blends = dxlib_double::callsNamed("blend_mode_alpha");
    ASSERT_EQ(blends.size(), 1u);
    EXPECT_EQ(blends[0].args, std::vector<int>{255});
    EXPECT_EQ(Tovra::lastBlendAlpha, 255);
    const auto order = names();
    const auto blend = std::find(order.begin(), order.end(), "blend_mode_alpha");
    const auto init = std::find(order.begin(), order.end(), "init");
    EXPECT_LT(blend, init);
}

// With the cache already at 255 the start-up blend makes no platform call. quitAfter(0) ends the
// run at the first pump.
TEST_F(WindowRunTest, BlendCallIsSkippedWhenAlreadyOpaque) {
    Tovra::lastBlendAlpha = 255;
    dxlib_double::quitAfter(0);
    RecordingWindow window;
    window.run();
    EXPECT_TRUE(dxlib_double::callsNamed("blend_mode_alpha").empty());
}

TEST_F(WindowRunTest, AnyNonZeroUpdateLeavesTheLoopAtOnce) {
    for (int result : {-1, 1}) {
        dxlib_double::reset();
        // Pump calls are counted from 1, so the third one ends the loop after two rendered frames.
        // Both signs are tried because any value other than 0 means quit, not just a negative one.
        dxlib_double::settings.windowUpdate = [result](int call) { return call == 3 ? result : 0; };
        RecordingWindow window;
        window.run();

        const auto order = names();
        EXPECT_EQ(std::count(order.begin(), order.end(), "window_update"), 3) << result;
        EXPECT_EQ(std::count(order.begin(), order.end(), "window_render"), 2) << result;
        const std::vector<std::string> tail(order.end() - 3, order.end());
        EXPECT_EQ(tail, (std::vector<std::string>{"window_update", "exit", "window_exit"})) << result;
    }
}

// A window whose configure is the test's.
class ConfiguredWindow : public Tovra::Window {
public:
    // Has to be set before run(), since calling an empty std::function throws.
    std::function<void(Tovra::WindowSettings&)> adjust;
    void configure(Tovra::WindowSettings& settings) override { adjust(settings); }
};

// Every field of the settings reaches dxlib_window_init as configure left
// it; across the cases each flag takes a pattern of its own, so that no two
// flags can trade places unnoticed.
TEST_F(WindowRunTest, CreatesThePlatformWindowFromTheSettingsAsConfigured) {
    struct Case {
        std::function<void(Tovra::WindowSettings&)> adjust;
        std::vector<int> args;  // width, height, icon, windowed, resizable, visible, log
        std::string title;
    };
    // The first case changes nothing and so fixes the defaults. Down the four cases windowed reads
    // 1, 0, 1, 1, resizable 1, 1, 0, 1, visible 1, 0, 0, 1 and log 1, 1, 1, 0, so swapping two
    // columns fails at least one case.
    const Case cases[] = {
        {[](Tovra::WindowSettings&) {}, {640, 480, 0, 1, 1, 1, 1}, "Game"},
        {[](Tovra::WindowSettings& settings) {
             settings.windowed = false;
             settings.visible = false;
             settings.width = 320;
             settings.height = 200;
             settings.iconId = -1;
             settings.title = "設定";
         },
         {320, 200, -1, 0, 1, 0, 1},
         "設定"},
        {[](Tovra::WindowSettings& settings) {
             settings.resizable = false;
             settings.visible = false;
             settings.iconId = 7;
         },
         {640, 480, 7, 1, 0, 0, 1},
         "Game"},
        {[](Tovra::WindowSettings& settings) { settings.writeLog = false; }, {640, 480, 0, 1, 1, 1, 0}, "Game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        // The fixture's set-up runs once per test and not per case, so the log has to be emptied
        // here for the count of one window_init to hold.
        dxlib_double::reset();
        dxlib_double::quitAfter(0);
        ConfiguredWindow window;
        window.adjust = c.adjust;
        window.run();

        const auto inits = dxlib_double::callsNamed("window_init");
        ASSERT_EQ(inits.size(), 1u);
        EXPECT_EQ(inits[0].args, c.args);
        EXPECT_EQ(inits[0].text, c.title);
    }
}

// A failed window_init changes the result of run() and writes one message, but init, the frame and
// the shut-down still take place. Comparing the whole output also proves that the message appears
// only once.
TEST_F(WindowRunTest, FailedInitIsReportedOnceAndStartUpGoesOn) {
    dxlib_double::settings.windowInitResult = -1;
    dxlib_double::quitAfter(1);
    RecordingWindow window;
    testing::internal::CaptureStdout();
    const bool started = window.run();
    const std::string output = testing::internal::GetCapturedStdout();

    EXPECT_FALSE(started);
    EXPECT_EQ(output, utf8(u8"ウィンドウの初期化に失敗しました\n"));
    const auto order = names();
    EXPECT_EQ(std::count(order.begin(), order.end(), "init"), 1);
    EXPECT_EQ(std::count(order.begin(), order.end(), "window_render"), 1);
    EXPECT_EQ(order.back(), "window_exit");
}

TEST_F(WindowRunTest, SuccessfulInitWritesNothing) {
    dxlib_double::quitAfter(0);
    RecordingWindow window;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(window.run());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// A device restore happens inside the platform's message pump.
void restoreDeviceInFrame(int frame) {
    // The frame number is captured by value because the lambda is stored in the settings and runs
    // after this function has returned. Five pumps succeed and the sixth quits, which bounds the
    // run when the restore works.
    dxlib_double::settings.windowUpdate = [frame](int call) {
        if (call == frame) {
            dxlib_double::deviceLostCallback();
        }
        return call <= 5 ? 0 : -1;
    };
}

// Compares only the registered address; that callback_device_lost comes before window_init is held
// by the startUp lists of the full-order tests.
TEST_F(WindowRunTest, RegistersTheRestoreCallbackBeforeTheWindowExists) {
    dxlib_double::quitAfter(0);
    RecordingWindow window;
    window.run();
    EXPECT_EQ(dxlib_double::deviceLostCallback, &Tovra::Window::onDeviceRestore);
}

// restoreResult is false, so the first pass fails and running is cleared during the second pump.
// That frame still reads input, updates, draws and renders, and the loop then ends without a third
// window_update.
TEST_F(WindowRunTest, FailedDeviceRestoreEndsTheGameAfterTheCurrentFrame) {
    restoreDeviceInFrame(2);
    RecordingWindow window;
    window.run();

    const std::vector<std::string> startUp = {"configure", "callback_device_lost", "window_init", "blend_mode_alpha",
                                              "init"};
    auto restoredFrame = frame();
    // Position 1 is right after window_update: the callback runs inside the pump, so the images
    // and the window are restored before the frame reads any input.
    restoredFrame.insert(restoredFrame.begin() + 1, {"restore_image_from_file_all", "restore"});
    EXPECT_EQ(names(), concat({startUp, frame(), restoredFrame, {"exit", "window_exit"}}));
    EXPECT_FALSE(Tovra::Window::running);
}

struct RestoreCase {
    bool restore;
    bool restoreChildren;
    bool restoreLink;
    std::vector<std::string> passes;
    bool keepsRunning;
};

TEST_F(WindowRunTest, DeviceRestoreStopsAtTheFirstFailingPass) {
    const RestoreCase cases[] = {
        {false, true, true, {"restore"}, false},
        {true, false, true, {"restore", "restoreChildren"}, false},
        {true, true, false, {"restore", "restoreChildren", "restoreLink"}, false},
        {true, true, true, {"restore", "restoreChildren", "restoreLink"}, true},
    };
    for (const RestoreCase& c : cases) {
        dxlib_double::reset();
        // Resetting the double does not touch this static flag, and a case with a failing pass
        // leaves it false.
        Tovra::Window::running = true;
        restoreDeviceInFrame(2);
        RecordingWindow window;
        window.restoreResult = c.restore;
        window.restoreChildrenResult = c.restoreChildren;
        window.restoreLinkResult = c.restoreLink;
        window.run();

        // With the input reads left out, the frame's update directly follows the last restore
        // pass.
        const auto order = names(inputReads);
        const auto restoreStart = std::find(order.begin(), order.end(), "restore_image_from_file_all");
        ASSERT_NE(restoreStart, order.end());
        const std::vector<std::string> passes(restoreStart + 1, restoreStart + 1 + c.passes.size());
        EXPECT_EQ(passes, c.passes);
        // Finding update here proves that no further pass ran. In the first case, going on after
        // the failure would put restoreChildren in this place.
        EXPECT_EQ(*(restoreStart + 1 + c.passes.size()), "update");
        EXPECT_EQ(Tovra::Window::running, c.keepsRunning);
        // A window that rebuilt itself plays on until the platform quits.
        EXPECT_EQ(std::count(order.begin(), order.end(), "window_render"), c.keepsRunning ? 5 : 2);
    }
}

// A plain module answers false to all three passes, so a restore counts as successful only where
// an override says so.
TEST_F(WindowRunTest, ModuleDefaultsReportFailedRestore) {
    Tovra::Module module;
    EXPECT_FALSE(module.restore());
    EXPECT_FALSE(module.restoreChildren(module.children));
    EXPECT_FALSE(module.restoreLink(module.link));
}

TEST_F(WindowRunTest, InputIsSetUpBeforeInit) {
    dxlib_double::quitAfter(0);
    class KeyReadingWindow : public Tovra::Window {
    public:
        std::uint8_t returnKey = 0;
        void init() override { returnKey = Tovra::Key::Return; }
    } window;
    // The key code is static and may still be set from an earlier run. Zeroing it, and playing no
    // frames, means that the value seen in init can only come from the start-up of this run.
    Tovra::Key::Return = 0;
    window.run();
    EXPECT_EQ(window.returnKey, dxlib_key_return);
}

}  // namespace
