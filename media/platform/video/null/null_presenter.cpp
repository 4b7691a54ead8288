// The headless driver's stand-in for the window: frames are composed as
// always but neither shown nor paced, and the window it stands for has a
// size that the script can change.
#include "platform/compositor/back_buffer.h"
#include "platform/video/presenter.h"

namespace tovra::platform {

namespace {

class HeadlessPresenter final : public Presenter {
public:
    explicit HeadlessPresenter(const WindowSettings& settings)
        : bufferWidth_(settings.width),
          bufferHeight_(settings.height),
          windowWidth_(settings.width),
          windowHeight_(settings.height) {}

    void setTitle(const std::string&) override {}
    void setVisible(bool) override {}
    void resize(int width, int height) override {
        windowWidth_ = width;
        windowHeight_ = height;
    }
    Viewport viewport() const override { return fitViewport(windowWidth_, windowHeight_, bufferWidth_, bufferHeight_); }
    // The changes are left untaken: nothing would be shown of them, and a
    // capture reads the buffer itself.
    bool present(BackBuffer&) override { return true; }
    bool resetDevice() override { return true; }
    std::string describe() const override { return "headless: frames are neither shown nor paced"; }
    bool windowGone() const override { return false; }
    bool displayLost() const override { return false; }

private:
    int bufferWidth_, bufferHeight_;
    int windowWidth_, windowHeight_;
};

}  // namespace

std::unique_ptr<Presenter> makeHeadlessPresenter(const WindowSettings& settings) {
    return std::make_unique<HeadlessPresenter>(settings);
}

}  // namespace tovra::platform
