/*
 * Records draw calls with the drawing state they were made at, and decides at the end of a frame
 * how much of them has to reach the pixels. Calls pass through add() into current_; endFrame()
 * compares that with last_, then drops the frame, leaves it waiting, composes one rectangle of it
 * or composes it whole. compose() replays recorded calls through run(), and composedCalls_
 * remembers how far a read in mid-frame has got. A frame has to be measured before its sources are
 * let go or it is composed in part.
 */
#include "platform/compositor/draw_list.h"

#include <algorithm>

namespace tovra::platform::compositor {

namespace {

bool isEmpty(const ClipRect& area) { return area.x1 >= area.x2 || area.y1 >= area.y2; }

// Areas that do not meet give a reversed rectangle, x 0..10 with 20..30 giving 20..10, so callers
// test the result with isEmpty().
ClipRect intersection(const ClipRect& a, const ClipRect& b) {
    return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

// An empty side is left out, or a default {0, 0, 0, 0} would stretch the result to the buffer's
// corner.
ClipRect unite(const ClipRect& a, const ClipRect& b) {
    if (isEmpty(a)) return b;
    if (isEmpty(b)) return a;
    return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

}  // namespace

bool DrawList::create(int width, int height, std::uint16_t background) {
    current_.clear();
    last_.clear();
    composedCalls_ = 0;
    overlong_ = lastKnown_ = lastWaiting_ = false;
    if (!target_.create(width, height)) return false;
    clip_ = whole();
    blendAlpha_ = 255;
    background_ = background;
    return true;
}

void DrawList::setClip(int x1, int y1, int x2, int y2) {
    const auto clampX = [&](int x) { return std::clamp(x, 0, target_.width()); };
    const auto clampY = [&](int y) { return std::clamp(y, 0, target_.height()); };
    // Corners may come in either order: on 640x480, (700, 500, -10, 20) becomes {0, 20, 640, 480}.
    clip_ = {clampX(std::min(x1, x2)), clampY(std::min(y1, y2)), clampX(std::max(x1, x2)), clampY(std::max(y1, y2))};
}

bool DrawList::sameCall(const Frame& frame, const Call& call, const Frame& otherFrame, const Call& other) {
    // Neither owner ordered before the other means the same owner. This still works once picture
    // and font were reset, which a comparison of those pointers would not. The text is compared by
    // content, as equal strings may start at different offsets in the two frames.
    const bool sameSource = !call.source.owner_before(other.source) && !other.source.owner_before(call.source);
    return call.kind == other.kind && call.alpha == other.alpha && call.outlined == other.outlined &&
           call.colour == other.colour && (!call.outlined || call.outlineColour == other.outlineColour) &&
           call.clip == other.clip && call.placement == other.placement && sameSource &&
           frame.textOf(call) == otherFrame.textOf(other);
}

bool DrawList::Frame::operator==(const Frame& other) const {
    return covered == other.covered &&
           std::equal(calls.begin(), calls.end(), other.calls.begin(), other.calls.end(),
                      [&](const Call& a, const Call& b) { return sameCall(*this, a, other, b); });
}

void DrawList::Frame::clear() {
    calls.clear();
    text.clear();
    covered = false;
    coverAt = 0;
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
    // Taken before the move below, which leaves the parameter null.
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

// Where an opaque picture at full opacity, sampled from within the picture
// everywhere, sets every pixel whatever lay beneath: its destination inside
// its drawing area and the buffer. Empty for any other call.
ClipRect DrawList::opaqueArea(const Call& call) const {
    // A null alphaRow(0) speaks for the whole picture, since the alpha plane exists for all rows
    // or for none. A released picture gives an empty area too, so coverage has to be asked while
    // the call holds its source.
    if (call.kind != Call::Kind::picture || call.alpha != 255 || !call.picture || call.picture->alphaRow(0)) return {};
    const Placement& p = call.placement;
    const Bitmap565& picture = *call.picture;
    if (p.srcX < 0 || p.srcY < 0 || std::int64_t{p.srcX} + p.srcWidth > picture.width() ||
        std::int64_t{p.srcY} + p.srcHeight > picture.height()) {
        return {};
    }
    const ClipRect destination{std::min(p.x1, p.x2), std::min(p.y1, p.y2), std::max(p.x1, p.x2), std::max(p.y1, p.y2)};
    const ClipRect area = intersection(intersection(call.clip, destination), whole());
    return isEmpty(area) ? ClipRect{} : area;
}

// Whether the call leaves no pixel of what was there before: a fill (which
// ignores the drawing area), or an opaque picture over the whole buffer.
bool DrawList::covers(const Call& call) const { return call.kind == Call::Kind::fill || opaqueArea(call) == whole(); }

void DrawList::add(Call call, std::string_view text) {
    frameBegun_ = true;
    call.alpha = static_cast<std::uint8_t>(blendAlpha_);
    call.clip = clip_;
    if (keeping_ && !overlong_ &&
        (current_.calls.size() >= kMaxCalls || current_.text.size() + text.size() > kMaxTextBytes)) {
        // The recorded calls go into the buffer first, because the new call is drawn directly and
        // has to land on top of them.
        composePending();
        overlong_ = true;
    }
    if (!keeping_ || overlong_) {
        run(call, text, whole());
        return;
    }
    // An offset rather than a pointer, since appending may move the string's storage.
    call.textStart = current_.text.size();
    call.textLength = text.size();
    current_.text.append(text);
    if (covers(call)) {
        current_.covered = true;
        current_.coverAt = current_.calls.size();
    }
    current_.calls.push_back(std::move(call));
}

void DrawList::measure(Frame& frame) const {
    for (Call& call : frame.calls) {
        // A measured call may have lost its font already, and is not asked again.
        if (call.area) continue;
        ClipRect drawn = whole();
        if (call.kind == Call::Kind::picture) {
            const Placement& p = call.placement;
            drawn = intersection(
                call.clip, {std::min(p.x1, p.x2), std::min(p.y1, p.y2), std::max(p.x1, p.x2), std::max(p.y1, p.y2)});
        } else if (call.kind == Call::Kind::text) {
            drawn = intersection(
                call.clip, call.font->extent(call.placement.x1, call.placement.y1, frame.textOf(call), call.outlined));
        }
        call.area = isEmpty(drawn) ? ClipRect{} : drawn;
    }
}

void DrawList::release(Frame& frame) const {
    // Has to come before the resets: a text's extent is asked of its font, and markChanges() reads
    // the areas later.
    measure(frame);
    for (Call& call : frame.calls) {
        call.picture.reset();
        call.font.reset();
    }
}

// Both frames must be measured. Calls shared at the start and the end are set aside: with A B C D
// before and A X Y C D now, prefix is 1 and suffix 2, so B, X and Y differ. The old calls count as
// well, because what they drew has to be replaced.
ClipRect DrawList::markChanges() {
    const std::vector<Call>& before = last_.calls;
    const std::vector<Call>& now = current_.calls;
    const std::size_t shorter = std::min(before.size(), now.size());
    std::size_t prefix = 0, suffix = 0;
    while (prefix < shorter && sameCall(last_, before[prefix], current_, now[prefix])) ++prefix;
    // Bounded by what the prefix left, so no call is matched twice: A A against A gives prefix 1,
    // suffix 0, and the second A differs.
    while (suffix < shorter - prefix &&
           sameCall(last_, before[before.size() - 1 - suffix], current_, now[now.size() - 1 - suffix])) {
        ++suffix;
    }
    ClipRect changed{};
    const auto differs = [&](const ClipRect& area) {
        changed = unite(changed, area);
        if (!isEmpty(area)) target_.markChanged(area.y1, area.y2);
    };
    for (std::size_t at = prefix; at < before.size() - suffix; ++at) differs(*before[at].area);
    for (std::size_t at = prefix; at < now.size() - suffix; ++at) differs(*now[at].area);
    return changed;
}

void DrawList::run(const Call& call, std::string_view text, const ClipRect& within) {
    target_.setClip(intersection(call.clip, within));
    target_.setBlendAlpha(call.alpha);
    switch (call.kind) {
        case Call::Kind::fill:
            target_.fill(call.colour, within);
            break;
        case Call::Kind::picture:
            drawBitmap(target_, *call.picture, call.placement, scratch_);
            break;
        case Call::Kind::text:
            call.font->paint(target_, call.placement.x1, call.placement.y1, text, call.colour,
                             call.outlined ? std::optional<std::uint16_t>(call.outlineColour) : std::nullopt);
            break;
    }
}

// Fills four strips around the hidden part: above, below, left and right. On 640x480 with a
// picture at {100, 50, 300, 250}, these are rows 0..50, rows 250..480, and columns 0..100 and
// 300..640 of rows 50..250. The gap is right only if the later calls are composed in the same
// pass.
void DrawList::fillUnhidden(const Frame& frame, std::size_t at, const ClipRect& within) {
    ClipRect hidden{};
    for (std::size_t later = at + 1; later < frame.calls.size(); ++later) {
        const ClipRect area = intersection(opaqueArea(frame.calls[later]), within);
        const auto size = [](const ClipRect& r) { return isEmpty(r) ? 0 : std::int64_t{r.x2 - r.x1} * (r.y2 - r.y1); };
        if (size(area) > size(hidden)) hidden = area;
    }
    const std::uint16_t colour = frame.calls[at].colour;
    if (isEmpty(hidden)) {
        target_.fill(colour, within);
        return;
    }
    target_.fill(colour, {within.x1, within.y1, within.x2, hidden.y1});
    target_.fill(colour, {within.x1, hidden.y2, within.x2, within.y2});
    target_.fill(colour, {within.x1, hidden.y1, hidden.x1, hidden.y2});
    target_.fill(colour, {hidden.x2, hidden.y1, within.x2, hidden.y2});
}

void DrawList::compose(const Frame& frame, std::size_t from, const ClipRect& within) {
    // What comes before the last covering call is hidden by it.
    if (frame.covered) from = std::max(from, frame.coverAt);
    if (from >= frame.calls.size() || isEmpty(within)) return;
    const bool everywhere = within == whole();
    for (std::size_t at = from; at < frame.calls.size(); ++at) {
        const Call& call = frame.calls[at];
        // The area is read only for a partial rectangle, so a whole compose works on a frame not
        // yet measured.
        if (!everywhere && isEmpty(intersection(*call.area, within))) continue;
        if (call.kind == Call::Kind::fill) {
            fillUnhidden(frame, at, within);
        } else {
            run(call, frame.textOf(call), within);
        }
    }
}

void DrawList::composeWaitingLast(bool covered) {
    if (!lastWaiting_) return;
    if (!covered) compose(last_, 0, whole());
    // Released even when not composed, as its calls are still compared with later frames.
    release(last_);
    lastWaiting_ = false;
}

void DrawList::composePending() {
    // A frame that covers the buffer needs nothing of the one before.
    composeWaitingLast(current_.covered);
    // Starting at composedCalls_ keeps a second read from blending translucent calls twice.
    compose(current_, composedCalls_, whole());
    composedCalls_ = current_.calls.size();
}

const BackBuffer& DrawList::composed() {
    composePending();
    return target_;
}

const BackBuffer* DrawList::lastFrame() {
    if (frameBegun_ && (!keeping_ || overlong_ || composedCalls_ > 0)) return nullptr;
    composeWaitingLast(false);
    return &target_;
}

void DrawList::finishFrame(bool waiting) {
    std::swap(last_, current_);
    lastWaiting_ = waiting;
    if (!waiting) release(last_);
    // An overlong frame recorded only part of its calls, so the next one must not be compared with
    // it.
    lastKnown_ = !overlong_;
    current_.clear();
    composedCalls_ = 0;
    overlong_ = false;
}

void DrawList::endFrame(bool shown) {
    frameBegun_ = false;
    if (!keeping_) return;
    const bool untouched = !overlong_ && composedCalls_ == 0;
    // A frame without calls leaves the buffer as it was, which is the last
    // frame's still.
    if (untouched && (current_.calls.empty() || (lastKnown_ && current_.covered && current_ == last_))) {
        // Cleared before composing: the repeated frame's covered flag would otherwise make
        // composePending() drop a waiting last frame whose pixels are needed now. last_ stays as
        // the frame to compare with.
        current_.clear();
        if (shown) composePending();
        return;
    }
    if (untouched && current_.covered && !shown) {
        // Composed when read, or never when another covering frame comes
        // first.
        finishFrame(true);
        return;
    }
    // Composing in part relies on the buffer holding exactly the last frame's pixels, so that
    // frame must not be waiting and nothing of this one may have been composed.
    if (untouched && current_.covered && lastKnown_ && last_.covered && !lastWaiting_) {
        measure(current_);
        compose(current_, 0, intersection(markChanges(), whole()));
        composedCalls_ = current_.calls.size();
    } else {
        composePending();
    }
    finishFrame(false);
}

}  // namespace tovra::platform::compositor
