/*
 * Keeps a window's sizes as plain numbers and leaves the cursor, the listeners and the event
 * pumping to an SDL video system opened on the dummy driver. The factory constructs the presenter,
 * then starts it, and hands it out only if that succeeds. When frames are shown, present() copies
 * rows from the draw list into an image that shownPixels() exposes, and resetDevice() makes the
 * next copy a whole one.
 */
#include "platform/video/headless/presenter.h"

#include <algorithm>

#include "platform/compositor/draw_list.h"
#include "platform/video/sdl/video_system.h"

namespace tovra::platform::video::headless {

namespace {

class HeadlessPresenter final : public Presenter {
public:
    HeadlessPresenter(const common::WindowSettings& settings, bool fullScreenKeys, bool shown)
        : system_("dummy", fullScreenKeys),
          shows_(shown),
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
    // Computed afresh on each call, so a resize() needs no further update.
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

    // Unless shown, the changes are left untaken: nothing would be shown of
    // them, and a capture reads the buffer itself.
    bool showsFrames() const override { return shows_; }
    bool present(compositor::DrawList& frame) override {
        if (!shows_) return true;
        const compositor::BackBuffer& buffer = frame.screen();
        // Taken even when the whole frame is due, since the full copy below covers these rows too.
        const std::vector<compositor::RowSpan>& changed = frame.takeChangedRows();
        const std::size_t width = static_cast<std::size_t>(buffer.width());
        // The image is empty before the first shown frame, so that frame allocates it; a 640 by
        // 480 buffer gives 307200 pixels.
        if (shown_.size() != width * buffer.height()) {
            shown_.assign(width * buffer.height(), 0);
            wholeFrameDue_ = true;
        }
        // As a window after its device was rebuilt: the whole frame, changed
        // or not.
        const compositor::RowSpan all{0, buffer.height()};
        // A span's last row is exclusive: {2, 5} at width 640 copies pixels 1280 to 3199, three
        // rows. The conditional yields a temporary vector, a copy of the changed rows or the
        // single full span, which lives until the loop ends.
        for (const compositor::RowSpan& span : wholeFrameDue_ ? std::vector<compositor::RowSpan>{all} : changed) {
            std::copy(buffer.pixels() + span.first * width, buffer.pixels() + span.last * width,
                      shown_.begin() + static_cast<std::ptrdiff_t>(span.first * width));
        }
        wholeFrameDue_ = false;
        return true;
    }
    // Nothing headless is ever hidden or covered.
    void refresh(compositor::DrawList&) override {}
    // The image keeps its old pixels until the next present() overwrites them.
    bool resetDevice() override {
        wholeFrameDue_ = true;
        return true;
    }
    std::string describe() const override {
        return shows_ ? "headless: frames shown into memory, not paced"
                      : "headless: frames are neither shown nor paced";
    }
    // The pointer is to the member itself: it dies with the presenter, and later frames change
    // what it points to.
    const std::vector<std::uint16_t>* shown() const { return shows_ ? &shown_ : nullptr; }
    bool windowGone() const override { return false; }
    bool displayLost() const override { return false; }

private:
    sdl::VideoSystem system_;
    bool shows_;
    std::vector<std::uint16_t> shown_;
    bool wholeFrameDue_ = true;
    int bufferWidth_, bufferHeight_;
    int windowWidth_, windowHeight_;
};

}  // namespace

std::unique_ptr<Presenter> openHeadlessPresenter(const common::WindowSettings& settings, bool fullScreenKeys,
                                                 bool shown, std::string& error) {
    auto presenter = std::make_unique<HeadlessPresenter>(settings, fullScreenKeys, shown);
    if (!presenter->start(error)) return nullptr;
    return presenter;
}

const std::vector<std::uint16_t>* shownPixels(const Presenter& presenter) {
    // The pointer form of the cast gives null for another kind of presenter instead of throwing.
    const auto* headless = dynamic_cast<const HeadlessPresenter*>(&presenter);
    return headless ? headless->shown() : nullptr;
}

}  // namespace tovra::platform::video::headless
