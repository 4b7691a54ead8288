#include "platform/compositor/draw_list.h"

#include <algorithm>

namespace tovra::platform::compositor {

bool DrawList::Frame::operator==(const Frame& other) const {
    const auto same = [&](const Call& a, const Call& b) {
        const bool sameSource = !a.source.owner_before(b.source) && !b.source.owner_before(a.source);
        return a.kind == b.kind && a.alpha == b.alpha && a.outlined == b.outlined && a.colour == b.colour &&
               (!a.outlined || a.outlineColour == b.outlineColour) && a.clip == b.clip && a.placement == b.placement &&
               sameSource && textOf(a) == other.textOf(b);
    };
    return covered == other.covered &&
           std::equal(calls.begin(), calls.end(), other.calls.begin(), other.calls.end(), same);
}

void DrawList::Frame::clear() {
    calls.clear();
    text.clear();
    covered = false;
}

void DrawList::Frame::letSourcesGo() {
    for (Call& call : calls) {
        call.picture.reset();
        call.font.reset();
    }
}

void DrawList::fill(std::uint16_t colour) {
    Call call;
    call.kind = Call::Kind::fill;
    call.colour = colour;
    add(std::move(call));
}

void DrawList::drawPicture(std::shared_ptr<const Bitmap565> picture, const Placement& placement) {
    Call call;
    call.kind = Call::Kind::picture;
    call.placement = placement;
    call.source = picture;
    call.picture = std::move(picture);
    add(std::move(call));
}

void DrawList::drawText(std::shared_ptr<TextPainter> font, int x, int y, std::string_view text, std::uint16_t colour,
                        std::optional<std::uint16_t> outlineColour) {
    Call call;
    call.kind = Call::Kind::text;
    call.placement.x1 = x;
    call.placement.y1 = y;
    call.colour = colour;
    call.outlined = outlineColour.has_value();
    call.outlineColour = outlineColour.value_or(0);
    call.source = font;
    call.font = std::move(font);
    add(std::move(call), text);
}

// Whether the call leaves no pixel of what was there before: a fill (which
// ignores the drawing area), or an opaque picture at full opacity over the
// whole unclipped buffer, sampled from within the picture everywhere.
bool DrawList::covers(const Call& call) const {
    if (call.kind == Call::Kind::fill) return true;
    if (call.kind != Call::Kind::picture || call.alpha != 255 || call.picture->alphaRow(0)) return false;
    const ClipRect whole{0, 0, target_.width(), target_.height()};
    const Placement& p = call.placement;
    const Bitmap565& picture = *call.picture;
    return call.clip == whole && std::min(p.x1, p.x2) <= 0 && std::max(p.x1, p.x2) >= whole.x2 &&
           std::min(p.y1, p.y2) <= 0 && std::max(p.y1, p.y2) >= whole.y2 && p.srcX >= 0 && p.srcY >= 0 &&
           std::int64_t{p.srcX} + p.srcWidth <= picture.width() &&
           std::int64_t{p.srcY} + p.srcHeight <= picture.height();
}

void DrawList::add(Call call, std::string_view text) {
    call.alpha = static_cast<std::uint8_t>(target_.blendAlpha());
    call.clip = target_.clip();
    if (keeping_ && !overlong_ &&
        (current_.calls.size() >= kMaxCalls || current_.text.size() + text.size() > kMaxTextBytes)) {
        composePending();
        overlong_ = true;
    }
    if (!keeping_ || overlong_) {
        // Drawn in the live state, which is the call's.
        run(call, text);
        return;
    }
    call.textStart = current_.text.size();
    call.textLength = text.size();
    current_.text.append(text);
    current_.covered = current_.covered || covers(call);
    current_.calls.push_back(std::move(call));
}

void DrawList::run(const Call& call, std::string_view text) {
    target_.setClip(call.clip);
    target_.setBlendAlpha(call.alpha);
    switch (call.kind) {
        case Call::Kind::fill:
            target_.fill(call.colour);
            break;
        case Call::Kind::picture:
            drawBitmap(target_, *call.picture, call.placement);
            break;
        case Call::Kind::text:
            call.font->paint(target_, call.placement.x1, call.placement.y1, text, call.colour,
                             call.outlined ? std::optional<std::uint16_t>(call.outlineColour) : std::nullopt);
            break;
    }
}

void DrawList::compose(const Frame& frame, std::size_t from) {
    if (from >= frame.calls.size()) return;
    // The calls' drawing state in place of the live one, which stays the
    // program's.
    const ClipRect liveClip = target_.clip();
    const int liveAlpha = target_.blendAlpha();
    for (std::size_t at = from; at < frame.calls.size(); ++at) run(frame.calls[at], frame.textOf(frame.calls[at]));
    target_.setClip(liveClip);
    target_.setBlendAlpha(liveAlpha);
}

void DrawList::composePending() {
    if (lastWaiting_) {
        // A frame that covers the buffer needs nothing of the one before.
        if (!current_.covered) compose(last_, 0);
        last_.letSourcesGo();
        lastWaiting_ = false;
    }
    compose(current_, composedCalls_);
    composedCalls_ = current_.calls.size();
}

const BackBuffer& DrawList::composed() {
    composePending();
    return target_;
}

void DrawList::endFrame(bool shown) {
    if (!keeping_) return;
    // A frame without calls leaves the buffer as it was, which is the last
    // frame's still.
    const bool repeated = !overlong_ && composedCalls_ == 0 &&
                          (current_.calls.empty() || (lastKnown_ && current_.covered && current_ == last_));
    if (repeated) {
        current_.clear();
        if (shown) composePending();
        return;
    }
    // Unseen, a frame that covers the buffer waits for a read (or for the
    // next such frame, which makes it needless); any other draws over the
    // last one and is composed now.
    if (shown || overlong_ || composedCalls_ > 0 || !current_.covered) {
        composePending();
    } else {
        lastWaiting_ = true;
    }
    std::swap(last_, current_);
    if (!lastWaiting_) last_.letSourcesGo();
    lastKnown_ = !overlong_;
    current_.clear();
    composedCalls_ = 0;
    overlong_ = false;
}

}  // namespace tovra::platform::compositor
