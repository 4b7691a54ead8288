#include "platform/video/headless/presenter.h"

#include "platform/video/sdl/video_system.h"

namespace tovra::platform::video::headless {

namespace {

class HeadlessPresenter final : public Presenter {
public:
    HeadlessPresenter(const common::WindowSettings& settings, bool fullScreenKeys)
        : system_("dummy", fullScreenKeys),
          bufferWidth_(settings.width),
          bufferHeight_(settings.height),
          windowWidth_(settings.width),
          windowHeight_(settings.height) {}

    bool start(std::string& error) {
        if (!system_.start(error)) return false;
        system_.windowMade();
        return true;
    }

    void setTitle(const std::string&) override {}
    void setVisible(bool) override {}
    void resize(int width, int height) override {
        windowWidth_ = width;
        windowHeight_ = height;
    }
    Viewport viewport() const override { return fitViewport(windowWidth_, windowHeight_, bufferWidth_, bufferHeight_); }
    void pointerSpace(int& width, int& height) const override {
        width = windowWidth_;
        height = windowHeight_;
    }
    void warpPointer(int, int) override {}
    void showCursor(bool visible) override { system_.showCursor(visible); }
    std::uint32_t windowId() const override { return 0; }

    void listen(EventListener listener) override { system_.listen(std::move(listener)); }
    PumpResult pumpEvents() override { return system_.pumpEvents(); }

    // The changes are left untaken: nothing would be shown of them, and a
    // capture reads the buffer itself.
    bool showsFrames() const override { return false; }
    bool present(compositor::BackBuffer&) override { return true; }
    void refresh(const std::function<const compositor::BackBuffer*()>&) override {}
    bool resetDevice() override { return true; }
    std::string describe() const override { return "headless: frames are neither shown nor paced"; }
    bool windowGone() const override { return false; }
    bool displayLost() const override { return false; }

private:
    sdl::VideoSystem system_;
    int bufferWidth_, bufferHeight_;
    int windowWidth_, windowHeight_;
};

}  // namespace

std::unique_ptr<Presenter> openHeadlessPresenter(const common::WindowSettings& settings, bool fullScreenKeys,
                                                 std::string& error) {
    auto presenter = std::make_unique<HeadlessPresenter>(settings, fullScreenKeys);
    if (!presenter->start(error)) return nullptr;
    return presenter;
}

}  // namespace tovra::platform::video::headless
