#include "platform/fonts/font.h"

#include FT_GLYPH_H
#include FT_OUTLINE_H

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/compositor/glyph_draw.h"
#include "platform/log/load_failure.h"
#include "text/cp932.h"

namespace tovra::platform::fonts {

// Shared by the loader and every font it made, and kept alive by each, so
// that it goes only after the last of them.
class FreeTypeLibrary {
public:
    // Null when FreeType cannot start.
    static std::shared_ptr<FreeTypeLibrary> start() {
        FT_Library handle = nullptr;
        return FT_Init_FreeType(&handle) == 0 ? std::shared_ptr<FreeTypeLibrary>(new FreeTypeLibrary(handle)) : nullptr;
    }
    ~FreeTypeLibrary() { FT_Done_FreeType(library_); }
    FT_Library get() const { return library_; }

private:
    explicit FreeTypeLibrary(FT_Library library) : library_(library) {}
    FT_Library library_;
};

namespace {

// A font handle's object: the font itself outlives the handle while a draw
// holds it.
struct FontHandle : handles::HandleObject {
    std::shared_ptr<Font> font;
};

// Emboldening per thickness 0..9 in thousandths of the pixel size, added to
// (or, below 4, taken from) the outline's width; -1 leaves the face's own
// regular weight. At 16 pixels, 0 takes 0.6 pixels off and 9 adds 1.2.
constexpr int kEmboldeningPerMille[10] = {-40, -30, -20, -10, 0, 15, 30, 45, 60, 75};

// Code page 932 characters that reach highest or lowest: '|', '(', 'g',
// 'j', 'y', "漢" and "（".
constexpr std::uint16_t kExtentSamples[] = {0x7C, 0x28, 0x67, 0x6A, 0x79, 0x8ABF, 0x8169};

struct GlyphHolder {
    FT_Glyph glyph = nullptr;
    ~GlyphHolder() { FT_Done_Glyph(glyph); }
};

// The glyph's shape as coverage: monochrome bits become 0 or 255. Rows are
// padded with empty coverage to whole eights of pixels, the compositor's
// vector width, so that a glyph composes without a slow tail.
GlyphImage rasterise(GlyphHolder& shape, FT_Render_Mode mode) {
    if (FT_Glyph_To_Bitmap(&shape.glyph, mode, nullptr, 1) != 0) return {};
    const auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(shape.glyph);
    const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
    GlyphImage image;
    image.left = bitmapGlyph->left;
    image.top = bitmapGlyph->top;
    const int width = static_cast<int>(bitmap.width);
    image.width = (width + 7) / 8 * 8;
    image.height = static_cast<int>(bitmap.rows);
    image.coverage.resize(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        const int sourceRow = bitmap.pitch >= 0 ? y : image.height - 1 - y;
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(sourceRow) * std::abs(bitmap.pitch);
        std::uint8_t* out = image.coverage.data() + static_cast<std::size_t>(y) * image.width;
        for (int x = 0; x < width; ++x) {
            out[x] =
                bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((source[x >> 3] >> (7 - (x & 7))) & 1) * 255 : source[x];
        }
    }
    return image;
}

}  // namespace

Font::Font(std::shared_ptr<FreeTypeLibrary> library) : library_(std::move(library)) { file_.descriptor.value = -1; }

Font::~Font() {
    if (stroker_) FT_Stroker_Done(stroker_);
    if (face_) FT_Done_Face(face_);
    closeFile(&file_);
}

unsigned long Font::readFile(FT_Stream file, unsigned long offset, unsigned char* buffer, unsigned long count) {
    // A count of 0 asks whether the offset can be reached.
    if (count == 0) return offset <= file->size ? 0 : 1;
    unsigned long done = 0;
    while (done < count) {
        const ssize_t got = ::pread(static_cast<int>(file->descriptor.value), buffer + done, count - done,
                                    static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<unsigned long>(got);
    }
    return done;
}

void Font::closeFile(FT_Stream file) {
    if (file->descriptor.value >= 0) ::close(static_cast<int>(file->descriptor.value));
    file->descriptor.value = -1;
}

std::unique_ptr<Font> Font::open(std::shared_ptr<FreeTypeLibrary> library, const FontFile& file, int size,
                                 int thickness, int type) {
    if (!library || size <= 0) return nullptr;
    std::unique_ptr<Font> font(new Font(std::move(library)));
    // Read as FreeType asks, rather than mapped whole as FT_New_Face maps
    // it: every page a glyph touches in a mapping stays resident with its
    // neighbours, some megabytes of a large Japanese face, where reads keep
    // only the tables it holds on to.
    const int descriptor = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info;
    if (descriptor < 0) return nullptr;
    font->file_.descriptor.value = descriptor;
    if (::fstat(descriptor, &info) != 0) return nullptr;
    font->file_.size = static_cast<unsigned long>(info.st_size);
    font->file_.read = readFile;
    font->file_.close = closeFile;
    FT_Open_Args arguments{};
    arguments.flags = FT_OPEN_STREAM;
    arguments.stream = &font->file_;
    if (FT_Open_Face(font->library_->get(), &arguments, file.index, &font->face_) != 0) return nullptr;
    FT_Face face = font->face_;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) return nullptr;

    // Bit 0 asks for an outline, bit 1 for smoothing. FreeType's smoothing
    // is analytic coverage with 256 levels, finer than rendering at 4 or 8
    // times the size and reducing, so both smoothing grades use it.
    font->smoothed_ = (type & 0x02) != 0;
    if (type & 0x01) {
        if (FT_Stroker_New(font->library_->get(), &font->stroker_) != 0) return nullptr;
        FT_Stroker_Set(font->stroker_, 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    }
    if (thickness >= 0) {
        font->emboldening_ = static_cast<FT_Pos>(size) * 64 * kEmboldeningPerMille[std::min(thickness, 9)] / 1000;
    }
    const FT_UInt fffd = FT_Get_Char_Index(face, 0xFFFD);
    font->replacement_ = fffd ? fffd : FT_Get_Char_Index(face, '?');

    // The baseline splits the size in the face's ratio of ascender to
    // descender, moved where need be so that the tallest and deepest
    // characters of Japanese and Latin text fit in the size's rows from y:
    // the proportional IPA face's Latin descenders reach below its em box.
    const long ascender = face->ascender, descender = face->descender;
    const int byMetrics =
        ascender - descender > 0
            ? static_cast<int>((2 * size * ascender + (ascender - descender)) / (2 * (ascender - descender)))
            : size;
    int above = 0, below = 0;
    for (std::uint16_t code : kExtentSamples) {
        const GlyphImage& fill = font->glyph(code).fill;
        if (fill.height == 0) continue;
        above = std::max(above, fill.top);
        below = std::max(below, fill.height - fill.top);
    }
    // When nothing fits them all, the tops stay inside.
    font->baseline_ = std::clamp(byMetrics, above, std::max(above, size - below));
    return font;
}

Glyph Font::render(FT_UInt index, FT_Int32 hinting) const {
    Glyph glyph;
    if (FT_Load_Glyph(face_, index, FT_LOAD_NO_BITMAP | hinting) != 0) return glyph;
    FT_GlyphSlot slot = face_->glyph;
    glyph.advance = static_cast<int>((slot->advance.x + std::max<FT_Pos>(emboldening_, 0) + 32) >> 6);
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return glyph;
    const bool visible = slot->outline.n_contours > 0;
    if (emboldening_ != 0) FT_Outline_Embolden(&slot->outline, emboldening_);

    GlyphHolder shape;
    if (FT_Get_Glyph(slot, &shape.glyph) != 0) return glyph;
    const FT_Render_Mode mode = smoothed_ ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;
    if (stroker_) {
        // The outside border only: the glyph grown by a pixel, which the
        // fill then covers but for the ring around it.
        GlyphHolder border;
        if (FT_Glyph_Copy(shape.glyph, &border.glyph) == 0 &&
            FT_Glyph_StrokeBorder(&border.glyph, stroker_, 0, 1) == 0) {
            glyph.outline = rasterise(border, mode);
        }
    }
    glyph.fill = rasterise(shape, mode);
    // The IPA faces' full hinting flattens some thin strokes ('_' at 12 and
    // 16 pixels) to nothing; such a glyph is hinted lightly instead.
    const bool flattened = std::none_of(glyph.fill.coverage.begin(), glyph.fill.coverage.end(),
                                        [](std::uint8_t coverage) { return coverage != 0; });
    if (visible && flattened && hinting == FT_LOAD_TARGET_NORMAL) return render(index, FT_LOAD_TARGET_LIGHT);
    return glyph;
}

const Glyph& Font::glyph(std::uint16_t code) {
    if (const auto found = glyphs_.find(code); found != glyphs_.end()) return found->second;
    const char32_t codePoint = text::toUnicode(code);
    const FT_UInt index = codePoint ? FT_Get_Char_Index(face_, codePoint) : replacement_;
    return glyphs_.emplace(code, render(index, smoothed_ ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO)).first->second;
}

std::int64_t Font::layOut(const char* text, std::size_t length) {
    placed_.clear();
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::int64_t pen = 0;
    for (std::size_t at = 0; at < length && bytes[at] != 0;) {
        const text::Cp932Character character = text::characterAt(bytes, length, at);
        const Glyph& shape = glyph(character.code);
        placed_.push_back({&shape, pen});
        pen += shape.advance;
        at += static_cast<std::size_t>(character.length);
    }
    return pen;
}

int Font::width(const char* text, std::size_t length) {
    std::string_view measured(text, length);
    measured = measured.substr(0, measured.find('\0'));
    // The empty text's width, 0, is what the memo holds from the start.
    if (measured != measuredText_) {
        measuredText_.assign(measured);
        measuredWidth_ = static_cast<int>(std::min<std::int64_t>(layOut(measured.data(), measured.size()), INT_MAX));
    }
    return measuredWidth_;
}

void Font::paint(compositor::BackBuffer& target, int x, int y, std::string_view text, std::uint16_t colour,
                 std::optional<std::uint16_t> outlineColour) {
    layOut(text.data(), text.size());
    const std::int64_t baseline = std::int64_t{y} + baseline_;
    const auto paint = [&](const GlyphImage& image, std::int64_t pen, std::uint16_t paintColour) {
        compositor::drawCoverage(target, x + pen + image.left, baseline - image.top,
                                 {image.coverage.data(), image.width, image.height}, paintColour);
    };
    // Every outline before any fill, so that no outline covers the
    // neighbouring glyph.
    if (outlineColour && stroker_) {
        for (const PlacedGlyph& placed : placed_) paint(placed.glyph->outline, placed.pen, *outlineColour);
    }
    for (const PlacedGlyph& placed : placed_) paint(placed.glyph->fill, placed.pen, colour);
}

compositor::ClipRect Font::extent(int x, int y, std::string_view text, bool outlined) {
    layOut(text.data(), text.size());
    const std::int64_t baseline = std::int64_t{y} + baseline_;
    std::int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    // Where paint() puts each glyph image.
    const auto include = [&](const GlyphImage& image, std::int64_t pen) {
        if (image.width == 0 || image.height == 0) return;
        const std::int64_t imageLeft = x + pen + image.left, imageTop = baseline - image.top;
        left = std::min(left, imageLeft);
        top = std::min(top, imageTop);
        right = std::max(right, imageLeft + image.width);
        bottom = std::max(bottom, imageTop + image.height);
    };
    for (const PlacedGlyph& placed : placed_) {
        include(placed.glyph->fill, placed.pen);
        if (outlined && stroker_) include(placed.glyph->outline, placed.pen);
    }
    if (left >= right) return {};
    const auto clamped = [](std::int64_t value) {
        return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
    };
    return {clamped(left), clamped(top), clamped(right), clamped(bottom)};
}

FontLoader::FontLoader(handles::HandleTable& handles) : handles_(handles) {}

int FontLoader::load(const char* cp932Face, int size, int thickness, int type) {
    const std::string what = "font " + log::quoted(cp932Face) + " at size " + std::to_string(size);
    return log::loggedLoad(what, [&](std::string& failure) {
        if (size <= 0) {
            failure = "the size is not a positive number of pixels";
            return -1;
        }
        const std::optional<FontFile> file = matchFace(text::toUtf8(cp932Face, std::strlen(cp932Face)));
        if (!file) {
            failure = "no font with Japanese characters is installed";
            return -1;
        }
        if (!freeType_) freeType_ = FreeTypeLibrary::start();
        std::unique_ptr<Font> font = Font::open(freeType_, *file, size, thickness, type);
        if (!font) {
            failure = "\"" + file->path + "\" does not open as a font of that size";
            return -1;
        }
        auto object = std::make_unique<FontHandle>();
        object->font = std::move(font);
        const int handle = handles_.add(handles::HandleKind::Font, std::move(object));
        if (handle == -1) failure = "no handle left";
        return handle;
    });
}

std::shared_ptr<Font> FontLoader::find(int handle) const {
    const FontHandle* object = handles_.get<FontHandle>(handle, handles::HandleKind::Font);
    return object ? object->font : nullptr;
}

}  // namespace tovra::platform::fonts
