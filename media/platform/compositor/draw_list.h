// The draw calls of the frame being drawn, kept rather than composed at once.
// A game draws its whole screen again every frame, and most frames draw
// exactly what the one before drew: the same calls with the same arguments,
// the same pictures and fonts, the same drawing state. Such a frame is not
// composed at all; the back buffer holds its pixels already.
//
// A frame covers the buffer when one of its calls leaves nothing of what lay
// beneath: a fill, or an opaque picture over all of it at full opacity,
// unclipped. Only such frames are ever left uncomposed, or composed in part;
// a frame that draws on top of the last without covering it is composed
// whole every time. A covering frame is composed at its end, unless it
// repeats the last frame's calls; when it differs from a covering last
// frame, only the rectangle where the differing calls draw (in one frame or
// the other) is composed again, since everywhere else the same calls draw
// the same pixels; the rows the differing calls reach are all that can
// differ from the frame before, and the back buffer is told so rather than
// left to compare them. Everything before a frame's last covering call is
// hidden by it and never composed, and neither is the part of that call's
// fill that a later opaque picture hides. A covering frame that nobody sees
// (the window hidden, headless) is composed only once its pixels are read,
// and not at all when a covering frame follows it first. Pixels are read
// through composed(), which brings the buffer up to every call made so far.
//
// The draw list owns the back buffer and the program's drawing state (the
// drawing area, the blend opacity, the background colour): everything
// outside the compositor reads the buffer, and changes what is drawn only
// through the list, so that no write reaches the buffer behind the calls it
// compares.
//
// Until they are composed the calls hold their pictures and fonts, so that
// a picture released or restored after a draw still composes as it was
// drawn; afterwards only the identity of each (its shared owner), so that
// the last frame keeps no released picture alive, and a new picture or font
// is never mistaken for an old one that stood at the same address.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/compositor/back_buffer.h"
#include "platform/compositor/bitmap565.h"
#include "platform/compositor/picture_draw.h"

namespace tovra::platform::compositor {

// What draws text (a font): the same painter drawing the same text with the
// same arguments draws the same pixels.
class TextPainter {
public:
    virtual ~TextPainter() = default;
    // The text with its top-left at (x, y), at the target's blend alpha and
    // inside its drawing area; outlined first when an outline colour is
    // given and the painter draws outlines.
    virtual void paint(BackBuffer& target, int x, int y, std::string_view text, std::uint16_t colour,
                       std::optional<std::uint16_t> outlineColour) = 0;
    // A rectangle that holds every pixel paint() may draw for the text,
    // outlined or not; empty when it draws none.
    virtual ClipRect extent(int x, int y, std::string_view text, bool outlined) = 0;
};

class DrawList {
public:
    // A frame of more calls than this, or of more text, is composed as it is
    // drawn from then on, and the next frame is composed whatever it draws.
    static constexpr std::size_t kMaxCalls = 8192;
    static constexpr std::size_t kMaxTextBytes = 1 << 20;

    DrawList() = default;
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;

    // A buffer of that size cleared to black, the drawing area the whole of
    // it, opaque, with the background colour given, and no last frame.
    // False when a side is not positive.
    bool create(int width, int height, std::uint16_t background);
    // The buffer as far as it is composed: its size, and whether there is one.
    const BackBuffer& screen() const { return target_; }

    // Off (before the first call), every call is composed as it is made, as
    // though no frame ever repeated another. On by default.
    void setKeeping(bool keeping) { keeping_ = keeping; }

    // The drawing state the next calls are made at. The area is ordered and
    // clamped to the buffer; the opacity clamped to 0..255 (255: normal).
    void setClip(int x1, int y1, int x2, int y2);
    void setBlendAlpha(int alpha) { blendAlpha_ = std::clamp(alpha, 0, 255); }
    const ClipRect& clip() const { return clip_; }
    int blendAlpha() const { return blendAlpha_; }
    // The colour of dxlib_window_background_fill.
    void setBackgroundColour(std::uint16_t colour) { background_ = colour; }
    std::uint16_t backgroundColour() const { return background_; }

    // The calls, each at the drawing state as it stands when it is made.
    void fill(std::uint16_t colour);
    void drawPicture(std::shared_ptr<const Bitmap565> picture, const Placement& placement);
    void drawText(std::shared_ptr<TextPainter> font, int x, int y, std::string_view text, std::uint16_t colour,
                  std::optional<std::uint16_t> outlineColour);

    // The back buffer with every call made so far composed into it.
    const BackBuffer& composed();
    // Ends the frame: composed now as far as it differs from the last when
    // it is seen (shown), else left for a read.
    void endFrame(bool shown);
    // The back buffer holding the last frame ended, composed where it still
    // waits; null once calls of the frame in the making have gone into the
    // buffer (composed by a read, in an overlong frame, or as they were made
    // with frames not kept), which then holds neither frame.
    const BackBuffer* lastFrame();
    // The next frame is composed whole whatever it draws (the display device
    // was rebuilt).
    void forgetLastFrame() { lastKnown_ = false; }
    // For the window, after endFrame: the rows that differ from the frame it
    // took last (BackBuffer::takeChangedRows).
    const std::vector<RowSpan>& takeChangedRows() { return target_.takeChangedRows(); }

private:
    struct Call {
        enum class Kind : std::uint8_t { fill, picture, text };
        Kind kind = Kind::fill;
        std::uint8_t alpha = 255;
        bool outlined = false;
        std::uint16_t colour = 0, outlineColour = 0;
        ClipRect clip;
        Placement placement;  // a picture's; a text's top-left in x1, y1
        // Held until the call is composed; the source stays known by its
        // owner after that.
        std::shared_ptr<const Bitmap565> picture;
        std::shared_ptr<TextPainter> font;
        std::weak_ptr<const void> source;
        std::size_t textStart = 0, textLength = 0;  // in the frame's text
        std::optional<ClipRect> area;               // where it may draw, once measured
    };
    struct Frame {
        std::vector<Call> calls;
        std::string text;         // the text calls' bytes, one after another
        bool covered = false;     // a call covers the whole buffer ...
        std::size_t coverAt = 0;  // ... and this is the last that does
        std::string_view textOf(const Call& call) const { return {text.data() + call.textStart, call.textLength}; }
        bool operator==(const Frame& other) const;
        void clear();
    };

    static bool sameCall(const Frame& frame, const Call& call, const Frame& otherFrame, const Call& other);
    // Records the call, or composes it at once when calls are not kept (or
    // no longer, in an overlong frame).
    void add(Call call, std::string_view text = {});
    ClipRect opaqueArea(const Call& call) const;
    bool covers(const Call& call) const;
    // Where each call of the frame may draw, while it holds its sources.
    void measure(Frame& frame) const;
    // Once the frame is composed: its sources measured and let go.
    void release(Frame& frame) const;
    // The rectangle where the current frame's calls differ from the last's;
    // the rows each differing call may draw are marked changed in the
    // target, so that they are shown without comparing them with the frame
    // shown last.
    ClipRect markChanges();
    // One call, in its own drawing state, within an area of the buffer.
    void run(const Call& call, std::string_view text, const ClipRect& within);
    // The frame's fill at that call, within an area, but for the largest
    // part of it that one later opaque picture hides: drawn there anyway,
    // with whatever it draws over the fill.
    void fillUnhidden(const Frame& frame, std::size_t at, const ClipRect& within);
    // The frame's calls from that one on, within an area.
    void compose(const Frame& frame, std::size_t from, const ClipRect& within);
    // Brings the buffer up to every call: the last frame if it waits, then
    // this frame's calls not yet composed.
    void composePending();
    // The last frame composed into the buffer if it waits, unless the frame
    // in the making covers it anyway.
    void composeWaitingLast(bool covered);
    // Makes the current frame the last one.
    void finishFrame(bool waiting);
    ClipRect whole() const { return {0, 0, target_.width(), target_.height()}; }

    BackBuffer target_;
    ClipRect clip_;
    int blendAlpha_ = 255;
    std::uint16_t background_ = 0;
    ScratchRow scratch_;  // the stretched pictures' rows
    bool keeping_ = true;
    Frame current_, last_;
    std::size_t composedCalls_ = 0;  // of current_, composed already by a read
    bool overlong_ = false;          // current_ went past the bounds
    bool lastKnown_ = false;         // last_ holds the calls of the frame before
    bool lastWaiting_ = false;       // last_ is still to be composed into the buffer
    bool frameBegun_ = false;        // a call made since the last endFrame
};

}  // namespace tovra::platform::compositor
