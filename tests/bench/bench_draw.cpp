// Draw benchmark: one frame of the battle screen's kind (background, two
// cards in their frames, plates and icons, the message window's nine-slice
// panel at alpha 223 and twenty lines of Japanese text), drawn
//   - through the library's exports, headless (every draw composed as it is
//     made: TOVRA_MEDIA_FRAME_SKIP=0),
//   - through SDL's own software renderer onto an RGB565 surface, with the
//     same pictures as textures and every text line rendered once into a
//     texture,
//   - through pixman onto an RGB565 image, with premultiplied sources,
//     nearest-neighbour transforms and a solid mask for the opacity,
// and prints the time per frame of each, part by part, then the time of
// single draws of other kinds (stretched, shrunk, cut, at half opacity).
//
//   tovra_bench_draw [FRAMES_PER_BATCH] [CAPTURE_DIR]
//
// CAPTURE_DIR receives ours.bmp, sdl.bmp and pixman.bmp of one frame, to see
// that the three draw the same.
//
//   tovra_bench_draw --window SECONDS ours|sdl|floor
//
// The same frame in a real window on the display (window_bench.py runs it
// under Xvfb), 60 frames a second for SECONDS after a second of warming up,
// its background one pixel further along each frame so that every frame is
// presented whole: through the library, or through SDL's software renderer
// into the window's surface as SDL sends it to X11 (SDL_RENDER_DRIVER=
// software, SDL_FRAMEBUFFER_ACCELERATION=0), or by the floor: pixman
// straight into the window's 32-bit MIT-SHM image, put whole each frame. It
// prints the process's CPU time as a share of one core.
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <iconv.h>
#include <pixman.h>
#include <png.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tovra_media.h"

namespace {

// Draws one fixed scene through interchangeable renderers and measures what each costs. The scene
// is plain data: battleFrame returns Parts made of Draws and Texts, and a Renderer (Ours, Sdl or
// Pixman) plays them in order. By default main times the parts offscreen with timePerRun; with
// --window one of three loops draws the frame in a real window, and runInWindow measures CPU time.
// Sdl and Pixman take their text from a shared LineRasteriser, which must outlive them. Ours and
// Sdl cache prepared text by the address of the Text, so the scene must stay in place while they
// live.
constexpr int kWidth = 800, kHeight = 600;

// ---- The frame ----------------------------------------------------------------

struct PictureFile {
    const char* path;  // under the assets' image folder
    // The key is compared exactly, channel by channel, so a pixel one step off the key colour
    // stays visible.
    int keyRed, keyGreen, keyBlue;
};

// The values index kPictures and the renderers' own arrays, so their order must be that of the
// table below. kPictureCount stays last, as it sizes those arrays.
enum Picture { Background, Knight, Dragon, CardFrame, Plates, Icons, Panel, kPictureCount };

// The key applies to every picture, those meant to be opaque included: a single pixel of the key
// colour in one of them makes opaque() answer false and moves the picture from the copying path to
// the blending one, which changes what is timed.
constexpr PictureFile kPictures[kPictureCount] = {
    {"background[800x600].png", 255, 255, 255},
    {"cards/knight.png", 255, 255, 255},
    {"cards/dragon.png", 255, 255, 255},
    {"card_frame.png", 255, 255, 255},
    {"system_battle.png", 0, 0, 0},
    {"attr.png", 255, 255, 255},
    {"system_frame.png", 255, 255, 255},
};

// One picture draw: the source rectangle goes to the area from (x1, y1) up to, not including, (x2,
// y2). Where the two sizes differ the picture is scaled: a source 320 wide drawn from x 80 to 720
// is doubled.
struct Draw {
    Picture picture;
    int x1, y1, x2, y2, srcX, srcY, srcWidth, srcHeight;
    int alpha = 255;
};

// Ours and Sdl keep the converted or rendered form under this object's address, so a Text must not
// be moved or altered once it has been drawn.
struct Text {
    std::string utf8;
    int x, y;
    bool outlined;  // drawn with the outlined font and a black outline
};

// Within a part all draws come before all texts. Text that a picture has to cover therefore needs
// an earlier part of its own.
struct Part {
    const char* name;
    std::vector<Draw> draws;
    std::vector<Text> texts;
};

// The nine pieces of a panel, in the order the framework draws them.
std::vector<Draw> ninePieces(Picture picture, int x, int y, int cell, int columns, int rows, int alpha) {
    // columns and rows count the middle cells alone; the border adds one cell on each side. With
    // cell 16, 42 columns and 8 rows the panel is 44 * 16 = 704 by 10 * 16 = 160.
    const int w = cell, h = cell, n = columns, m = rows;
    const auto piece = [&](int dx, int dy, int dw, int dh, int sx, int sy) {
        return Draw{picture, dx, dy, dx + dw, dy + dh, sx, sy, w, h, alpha};
    };
    // The source is a grid of 3 by 3 cells. The corners keep their size, the edges stretch along
    // one axis and the centre along both: for the 704x160 panel one 16x16 cell is spread over
    // 672x128.
    return {
        piece(x, y, w, h, 0, 0),
        piece(x + (n + 1) * w, y, w, h, 2 * w, 0),
        piece(x, y + (m + 1) * h, w, h, 0, 2 * h),
        piece(x + (n + 1) * w, y + (m + 1) * h, w, h, 2 * w, 2 * h),
        piece(x, y + h, w, m * h, 0, h),
        piece(x + (n + 1) * w, y + h, w, m * h, 2 * w, h),
        piece(x + w, y, n * w, h, w, 0),
        piece(x + w, y + (m + 1) * h, n * w, h, w, 2 * h),
        piece(x + w, y + h, n * w, m * h, w, h),
    };
}

// The parts are in painting order, so later ones lie on top: the panel has to come before its
// message lines, and the cards before their frames. Moving a part changes the picture as well as
// the table.
std::vector<Part> battleFrame() {
    // A strip of 320x32 from row srcY, drawn unscaled. In the list below the strips from rows 32
    // and 64 go down first, and the one from row 0 is then drawn over each in the same place, so
    // these pixels are blended twice on purpose of the scene's data.
    const auto plate = [](int x, int y, int srcY) { return Draw{Plates, x, y, x + 320, y + 32, 0, srcY, 320, 32}; };
    const auto card = [](Picture picture, int x) { return Draw{picture, x, 80, x + 320, 320, 0, 0, 320, 240}; };
    const char* messages[] = {
        "聖騎士アルト「この剣に誓って、民を守り抜く！」", "炎竜ヴァルガ「小さき者よ、我が炎を受けてみよ」",
        "聖騎士アルト「退かぬ、媚びぬ、省みぬ！」",       "炎竜ヴァルガ「千年の眠りを妨げたのは貴様か」",
        "第一回戦、開始！　両者、位置について……",         "攻撃力と体力を見比べて、次の一手を考えよう。",
        "ＣＯＭ：フフフ、その程度の札で勝てるかな？",     "Ｅｎｔｅｒキーで結果の画面へ進みます。",
    };
    std::vector<Text> messageLines;
    // Lines are 16 pixels apart, the pixel size of the font: they start at 448 and the last one at
    // 448 + 7 * 16 = 560, inside the panel, which spans 416 to 576.
    for (int i = 0; i < 8; ++i) messageLines.push_back({messages[i], 80, 448 + 16 * i, true});
    return {
        {"background 800x600, opaque", {{Background, 0, 0, 800, 600, 0, 0, 800, 600}}, {}},
        {"plates and icons, keyed",
         {plate(48, 336, 32), plate(432, 336, 64), plate(48, 336, 0), plate(432, 336, 0), plate(48, 368, 96),
          plate(432, 368, 96), Draw{Icons, 104, 372, 128, 396, 24, 0, 24, 24},
          Draw{Icons, 488, 372, 512, 396, 48, 0, 24, 24}},
         {}},
        {"nine-slice panel 704x160, alpha 223", ninePieces(Panel, 48, 416, 16, 42, 8, 223), {}},
        {"8 message lines, outlined", {}, messageLines},
        {"two cards 320x240, opaque", {card(Knight, 48), card(Dragon, 432)}, {}},
        {"two card frames 320x240, keyed", {card(CardFrame, 48), card(CardFrame, 432)}, {}},
        {"12 label and status lines",
         {},
         {{"プレイヤー", 64, 32, false},
          {"聖騎士アルト", 80, 87, false},
          {"１２００", 244, 295, false},
          {"８５０", 140, 295, false},
          {"対戦相手(COM)", 448, 32, false},
          {"炎竜ヴァルガ", 464, 87, false},
          {"１８００", 628, 295, false},
          {"９５０", 524, 295, false},
          {"第一回戦", 360, 8, false},
          {"残り時間　９９秒", 330, 48, false},
          {"属性：光　対　炎", 48, 400, false},
          {"属性：炎　対　光", 432, 400, false}}},
    };
}

// Single draws of other kinds, timed on their own and kept out of the
// frame's total: they show which operations the compositor is best left to
// pixman for.
std::vector<Part> otherOperations() {
    // Each part holds exactly one draw, so the time printed per run is the time of that draw. The
    // cut background takes its source from the same offset it is drawn at and keeps its size, so
    // it measures a partial copy without scaling.
    return {
        {"card 320x240 doubled to 640x480, opaque", {{Knight, 80, 60, 720, 540, 0, 0, 320, 240}}, {}},
        {"card 320x240 shrunk to 224x168, opaque", {{Knight, 80, 60, 304, 228, 0, 0, 320, 240}}, {}},
        {"background 800x600 cut to 700x500, opaque", {{Background, 50, 50, 750, 550, 50, 50, 700, 500}}, {}},
        {"card 320x240 doubled, keyed", {{CardFrame, 80, 60, 720, 540, 0, 0, 320, 240}}, {}},
        {"card 320x240 at alpha 128, opaque", {{Knight, 80, 60, 400, 300, 0, 0, 320, 240, 128}}, {}},
    };
}

// ---- Shared helpers ---------------------------------------------------------

std::string convert(const std::string& text, const char* to) {
    iconv_t converter = iconv_open(to, "UTF-8");
    // Four bytes out for each byte in covers the worst case used here, ASCII to UTF-32; CP932
    // needs less.
    std::string out(text.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(text.data());
    char* outPointer = out.data();
    std::size_t inLeft = text.size(), outLeft = out.size();
    iconv(converter, &in, &inLeft, &outPointer, &outLeft);
    iconv_close(converter);
    // outLeft is the part iconv did not fill. Three kana are 9 bytes of UTF-8, so the buffer has
    // 40; as CP932 they take 6, outLeft is 34 and the string is cut to 6.
    out.resize(out.size() - outLeft);
    return out;
}

std::u32string utf32(const std::string& utf8) {
    // Naming the byte order keeps a byte order mark out of the result, which would otherwise be
    // taken for a first character. The bytes are copied unchanged below, so this relies on a
    // little-endian machine.
    const std::string bytes = convert(utf8, "UTF-32LE");
    std::u32string out(bytes.size() / 4, U'\0');
    std::memcpy(out.data(), bytes.data(), out.size() * 4);
    return out;
}

std::string assetPath(const char* file) { return std::string(TOVRA_ASSETS_DIR) + "/image/" + file; }

// 8-bit RGBA, straight alpha.
struct Rgba {
    int width = 0, height = 0;
    // Rows from the top without padding, four bytes a pixel: pixel (x, y) starts at (y * width +
    // x) * 4.
    std::vector<std::uint8_t> pixels;
};

Rgba readPng(const std::string& path) {
    png_image image{};
    // libpng's simplified interface checks this field, so it has to be set before the read begins.
    image.version = PNG_IMAGE_VERSION;
    Rgba out;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(1);
    }
    // Set between the begin and the finish of the read: it makes libpng convert whatever the file
    // holds to 8-bit RGBA, and PNG_IMAGE_SIZE below computes the buffer from it.
    image.format = PNG_FORMAT_RGBA;
    out.width = int(image.width);
    out.height = int(image.height);
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for rows without gaps, which the index arithmetic on Rgba relies on.
    png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr);
    return out;
}

// The picture with its key colour made transparent, as the library does.
Rgba keyed(Rgba picture, const PictureFile& file) {
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
        std::uint8_t* p = &picture.pixels[i];
        // Only the alpha changes. Other pixels keep the alpha the file gave them, so a picture can
        // be see-through without containing its key colour.
        if (p[0] == file.keyRed && p[1] == file.keyGreen && p[2] == file.keyBlue) p[3] = 0;
    }
    return picture;
}

bool opaque(const Rgba& picture) {
    // Starts at 3 to visit the alpha bytes alone. The answer must be taken after keyed(), since
    // keying is what makes holes in a picture without alpha.
    for (std::size_t i = 3; i < picture.pixels.size(); i += 4) {
        if (picture.pixels[i] != 255) return false;
    }
    return true;
}

// FreeType lines for the SDL and pixman renderers: glyphs with a one-pixel
// outline, as coverage.
class LineRasteriser {
public:
    LineRasteriser() {
        FcInit();
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("IPAPGothic"));
        // fontconfig expects both substitutions on a pattern before it is matched: the first
        // applies the user's configuration, the second fills in what is still unset.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcChar8* file = nullptr;
        FcPatternGetString(match, FC_FILE, 0, &file);
        FT_Init_FreeType(&library_);
        if (!file || FT_New_Face(library_, reinterpret_cast<const char*>(file), 0, &face_) != 0) {
            std::fprintf(stderr, "no IPAPGothic\n");
            std::exit(1);
        }
        // file points into match, so the patterns are released only after the face has been opened
        // from it.
        FcPatternDestroy(match);
        FcPatternDestroy(pattern);
        FT_Set_Pixel_Sizes(face_, 0, 16);
        FT_Stroker_New(library_, &stroker_);
        // The radius is in 26.6 fixed point, where 64 is one pixel. Round caps and joins keep the
        // outline from growing spikes at sharp corners.
        FT_Stroker_Set(stroker_, 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    }
    // The stroker and the face belong to the library, so they go before it.
    ~LineRasteriser() {
        FT_Stroker_Done(stroker_);
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }

    // The bitmap of one shape with its place: left is the distance from the pen to its first
    // column, top the height of its first row above the baseline. values holds width * height
    // bytes without padding, 0 for outside and 255 for fully covered. A character without ink,
    // such as a space, has width 0.
    struct Coverage {
        int left = 0, top = 0, width = 0, height = 0;
        std::vector<std::uint8_t> values;
    };
    // The advance is kept in whole pixels, so both renderers that use it place the following glyph
    // at the same column.
    struct Glyph {
        int advance = 0;
        Coverage fill, outline;
    };

    // Rasterises a character at its first use and keeps it. The reference stays good while others
    // are added, because a std::map does not move its entries; Pixman stores pointers to them.
    const Glyph& glyph(char32_t c) {
        auto found = glyphs_.find(c);
        if (found != glyphs_.end()) return found->second;
        Glyph glyph;
        // Embedded bitmaps are refused because the stroker needs a vector shape to widen.
        FT_Load_Char(face_, c, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT);
        // Rounds 26.6 fixed point to the nearest pixel: an advance of 8.5 is 544, and (544 + 32)
        // >> 6 gives 9.
        glyph.advance = int((face_->glyph->advance.x + 32) >> 6);
        FT_Glyph shape = nullptr, border = nullptr;
        FT_Get_Glyph(face_->glyph, &shape);
        // Stroking replaces the glyph it is given, so it works on a copy and the plain shape stays
        // for the fill.
        FT_Glyph_Copy(shape, &border);
        // The 0 asks for the outer border and the 1 frees the shape it replaces. Rendered, that
        // border is filled, so it is the whole letter grown by a pixel and not a ring; it
        // therefore has to be painted before the fill.
        FT_Glyph_StrokeBorder(&border, stroker_, 0, 1);
        glyph.fill = rasterise(shape);
        glyph.outline = rasterise(border);
        return glyphs_.emplace(c, std::move(glyph)).first->second;
    }

    // A whole line as white on transparent, outlined in black if asked: for
    // the SDL renderer's textures.
    Rgba line(const std::u32string& text, bool outlined) {
        // One pixel of margin on each side leaves room for the outline; the height of 18 is the 16
        // of the font plus the same margin. Six characters with an advance of 16 give a picture 98
        // wide.
        int width = 2;
        for (char32_t c : text) width += glyph(c).advance;
        Rgba out;
        out.width = width;
        out.height = 18;
        out.pixels.assign(std::size_t(out.width) * out.height * 4, 0);
        const auto paint = [&](const Coverage& coverage, int pen, std::uint8_t value) {
            for (int y = 0; y < coverage.height; ++y) {
                for (int x = 0; x < coverage.width; ++x) {
                    // The 1 is the margin. top counts upwards from the baseline while rows count
                    // downwards, hence the subtraction: a glyph with top 13 starts at row 1.
                    const int px = 1 + pen + coverage.left + x, py = 1 + kBaseline - coverage.top + y;
                    // Glyphs may reach beyond their advance or the line's height; what falls
                    // outside the picture is dropped.
                    if (px < 0 || py < 0 || px >= out.width || py >= out.height) continue;
                    const unsigned a = coverage.values[std::size_t(y) * coverage.width + x];
                    std::uint8_t* p = &out.pixels[(std::size_t(py) * out.width + px) * 4];
                    // Straight alpha: the colour over what is there.
                    const unsigned alpha = a + p[3] * (255 - a) / 255;
                    // Nothing there and nothing added: leaving the pixel as it is avoids a
                    // division by zero below.
                    if (alpha == 0) continue;
                    // Half-covered white over an opaque black outline: a = 128 and p[3] = 255 give
                    // alpha 128 + 127 = 255 and colour 255 * 128 / 255 = 128, an opaque grey.
                    // Dividing by the new alpha keeps the colour straight and not premultiplied.
                    const unsigned colour = (value * a + p[0] * p[3] * (255 - a) / 255) / alpha;
                    p[0] = p[1] = p[2] = std::uint8_t(colour);
                    p[3] = std::uint8_t(alpha);
                }
            }
        };
        int pen = 0;
        // All outlines go down before any fill. An outline reaches into its neighbour's cell, so
        // painting letter by letter would draw black over the edge of the letter before.
        if (outlined) {
            for (char32_t c : text) {
                paint(glyph(c).outline, pen, 0);
                pen += glyph(c).advance;
            }
        }
        pen = 0;
        for (char32_t c : text) {
            paint(glyph(c).fill, pen, 255);
            pen += glyph(c).advance;
        }
        return out;
    }

    // Rows from the top of a line to its baseline. Pixman::text uses it too, so text lands on the
    // same rows in both renderers.
    static constexpr int kBaseline = 13;

private:
    // Takes the glyph over: the caller must not use or free it afterwards.
    static Coverage rasterise(FT_Glyph& shape) {
        Coverage coverage;
        // On success the shape is replaced by its bitmap and the old one freed; on failure it
        // stays as it was and the coverage stays empty. Either way shape names the one object
        // left, which FT_Done_Glyph releases.
        if (FT_Glyph_To_Bitmap(&shape, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
            const auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(shape);
            coverage.left = bitmap->left;
            coverage.top = bitmap->top;
            coverage.width = int(bitmap->bitmap.width);
            coverage.height = int(bitmap->bitmap.rows);
            for (int y = 0; y < coverage.height; ++y) {
                // FreeType's rows can be longer than the glyph is wide, so the source steps by
                // pitch while only width bytes are kept.
                const unsigned char* row = bitmap->bitmap.buffer + y * bitmap->bitmap.pitch;
                coverage.values.insert(coverage.values.end(), row, row + coverage.width);
            }
        }
        FT_Done_Glyph(shape);
        return coverage;
    }

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    FT_Stroker stroker_ = nullptr;
    std::map<char32_t, Glyph> glyphs_;
};

void writeBmp565(const std::string& path, const std::uint16_t* pixels, int stride) {
    // The surface borrows the pixels: SDL takes a pointer to non-const, but saving only reads, and
    // freeing the surface leaves the memory to its owner. stride is in bytes.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint16_t*>(pixels), kWidth, kHeight, 16,
                                                              stride, SDL_PIXELFORMAT_RGB565);
    SDL_SaveBMP(surface, path.c_str());
    SDL_FreeSurface(surface);
}

// ---- Renderers ------------------------------------------------------------

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual const char* name() const = 0;
    virtual void draw(const Draw& draw) = 0;
    virtual void text(const Text& text) = 0;
    // Waits until the frame's commands have been carried out.
    virtual void finish() {}
    virtual void save(const std::string& path) = 0;

    // Only issues the drawing. A caller that measures or reads pixels has to call finish() itself,
    // as work may still be queued.
    void run(const Part& part) {
        for (const Draw& d : part.draws) draw(d);
        for (const Text& t : part.texts) text(t);
    }
};

// The library, through its exports.
class Ours : public Renderer {
public:
    explicit Ours(bool visible = false) {
        // The window is not resizable and logging is off. It is hidden unless the window benchmark
        // asks to see it, and the -1 sets no icon.
        if (dxlib_window_init(kWidth, kHeight, "bench", -1, 1, 0, visible ? 1 : 0, 0) != 0) {
            std::fprintf(stderr, "dxlib_window_init failed\n");
            std::exit(1);
        }
        for (int i = 0; i < kPictureCount; ++i) {
            const PictureFile& file = kPictures[i];
            handles_[i] = dxlib_image_load(assetPath(file.path).c_str(), file.keyRed, file.keyGreen, file.keyBlue);
        }
        // The library takes font names, like the text it draws, in code page 932.
        const std::string face = convert("MS Pゴシック", "CP932");
        plainFont_ = dxlib_font_load(face.c_str(), 16, -1, dxlib_font_type_antialias4_edge);
        outlinedFont_ = dxlib_font_load(face.c_str(), 16, -1, dxlib_font_type_antialias8_edge);
        white_ = dxlib_color(255, 255, 255);
        black_ = dxlib_color(0, 0, 0);
    }
    // Ends the session that the constructor started, so there should be one Ours at a time.
    ~Ours() override { dxlib_window_exit(); }

    const char* name() const override { return "ours"; }
    void draw(const Draw& d) override {
        // Must come before the draw, as the opacity is state of the library and not an argument of
        // the draw.
        setAlpha(d.alpha);
        dxlib_image_draw(d.x1, d.y1, d.x2, d.y2, d.srcX, d.srcY, d.srcWidth, d.srcHeight, handles_[d.picture]);
    }
    void text(const Text& t) override {
        setAlpha(255);
        std::string& bytes = cp932_[&t];
        // Converted at the first draw and then reused. The untimed warm-up run in main fills this,
        // so the conversion does not count as drawing time.
        if (bytes.empty()) bytes = convert(t.utf8, "CP932");
        if (t.outlined) {
            dxlib_font_draw_edge(t.x, t.y, bytes.c_str(), white_, outlinedFont_, black_);
        } else {
            dxlib_font_draw(t.x, t.y, bytes.c_str(), white_, plainFont_);
        }
    }
    void save(const std::string& path) override {
        dxlib_window_write_screen_image_bmp(0, 0, kWidth, kHeight, path.c_str());
    }

private:
    // As the framework does: only when the opacity changes.
    void setAlpha(int alpha) {
        if (alpha == alpha_) return;
        alpha_ = alpha;
        dxlib_blend_mode_alpha(alpha);
    }

    int handles_[kPictureCount] = {};
    // alpha_ mirrors the library's opacity and starts at 255, so the first call to set it is made
    // only when a draw asks for something else. Changing the blend mode elsewhere would leave this
    // copy stale.
    int plainFont_ = -1, outlinedFont_ = -1, white_ = 0, black_ = 0, alpha_ = 255;
    std::map<const Text*, std::string> cp932_;  // the game's texts are code page 932 already
};

// SDL's software renderer: onto an RGB565 surface, or into a window.
class Sdl : public Renderer {
public:
    // Passes a null window on, so the other constructor only stores the rasteriser. The textures
    // are made last because they belong to the renderer.
    explicit Sdl(LineRasteriser& lines) : Sdl(lines, nullptr) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 16, SDL_PIXELFORMAT_RGB565);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        makeTextures();
    }
    // Into the window, through the renderer SDL_RENDER_DRIVER names.
    Sdl(LineRasteriser& lines, SDL_Window* window) : lines_(lines) {
        if (window) {
            // Here surface_ stays null, so save(), which reads it, is for the offscreen form only.
            renderer_ = SDL_CreateRenderer(window, -1, 0);
            makeTextures();
        }
    }
    ~Sdl() override {
        // Textures go before the renderer that owns them, and the surface last, since the software
        // renderer draws into it.
        for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
        for (auto& [text, t] : lineTextures_) SDL_DestroyTexture(t);
        SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }

    SDL_Renderer* renderer() const { return renderer_; }
    const char* name() const override { return "SDL"; }
    void draw(const Draw& d) override {
        SDL_Texture* t = textures_[d.picture];
        // The opacity stays with the texture from one draw to the next, so it is set on each draw,
        // also back to 255.
        SDL_SetTextureAlphaMod(t, std::uint8_t(d.alpha));
        const SDL_Rect source{d.srcX, d.srcY, d.srcWidth, d.srcHeight};
        // The corners may come in either order; a swapped pair gives the same rectangle and is not
        // mirrored.
        const SDL_Rect target{std::min(d.x1, d.x2), std::min(d.y1, d.y2), std::abs(d.x2 - d.x1), std::abs(d.y2 - d.y1)};
        SDL_RenderCopy(renderer_, t, &source, &target);
    }
    void text(const Text& t) override {
        // A reference into the map, so the texture assigned below is stored there, and later draws
        // of the same Text only copy it.
        SDL_Texture*& line = lineTextures_[&t];
        if (!line) line = texture(lines_.line(utf32(t.utf8), t.outlined), false);
        int width = 0, height = 0;
        SDL_QueryTexture(line, nullptr, nullptr, &width, &height);
        // Takes back the one-pixel margin that LineRasteriser::line puts around the text, so the
        // letters themselves start at t.x.
        const SDL_Rect target{t.x - 1, t.y - 1, width, height};
        SDL_RenderCopy(renderer_, line, nullptr, &target);
    }
    // SDL collects draw commands and carries them out later; without this the timings would count
    // little more than queueing them.
    void finish() override { SDL_RenderFlush(renderer_); }
    void save(const std::string& path) override {
        // Draws still queued have not reached the surface yet and would be missing from the file.
        finish();
        writeBmp565(path, static_cast<const std::uint16_t*>(surface_->pixels), surface_->pitch);
    }

private:
    void makeTextures() {
        for (int i = 0; i < kPictureCount; ++i) {
            // Keyed first, judged after: the next line picks the texture's form by whether any
            // pixel is now transparent.
            const Rgba picture = keyed(readPng(assetPath(kPictures[i].path)), kPictures[i]);
            textures_[i] = texture(picture, opaque(picture));
        }
    }

    // Opaque pictures as RGB565 copied without blending, the others as
    // ARGB8888 blended: the fastest forms SDL offers for each.
    SDL_Texture* texture(const Rgba& picture, bool isOpaque) {
        // Borrows the picture's bytes without copying them. RGBA32 names the byte order R, G, B, A
        // in memory, whatever the machine's endianness.
        SDL_Surface* rgba =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(picture.pixels.data()), picture.width,
                                               picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_RGBA32);
        const Uint32 format = isOpaque ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_ARGB8888;
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(rgba, format, 0);
        SDL_Texture* t = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, picture.width, picture.height);
        SDL_UpdateTexture(t, nullptr, converted->pixels, converted->pitch);
        SDL_SetTextureBlendMode(t, isOpaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        // The texture has its own copy after the update, so both surfaces can go.
        SDL_FreeSurface(converted);
        SDL_FreeSurface(rgba);
        return t;
    }

    LineRasteriser& lines_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* textures_[kPictureCount] = {};
    std::map<const Text*, SDL_Texture*> lineTextures_;
};

// pixman onto an RGB565 image: what the compositor would do by pixman alone.
class Pixman : public Renderer {
public:
    explicit Pixman(LineRasteriser& lines) : lines_(lines), pixels_(std::size_t(kWidth) * kHeight) {
        // pixman takes its pixels as 32-bit words whatever the format and wants a stride that is a
        // multiple of four bytes: 800 * 2 = 1600. The image borrows pixels_, which therefore must
        // not be resized.
        target_ = pixman_image_create_bits(PIXMAN_r5g6b5, kWidth, kHeight, reinterpret_cast<uint32_t*>(pixels_.data()),
                                           kWidth * 2);
        makeSources();
    }
    // Into pixels of another format that someone else holds (a window's
    // 32-bit image).
    // Opaque pictures are then held at 32 bits as well, so that drawing
    // one is pixman's plain copy.
    Pixman(LineRasteriser& lines, std::uint32_t* x8r8g8b8, int strideBytes) : lines_(lines), wide_(true) {
        // The memory stays the caller's and must outlive this object. pixels_ is left empty, so
        // save() is for the RGB565 form only.
        target_ = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, x8r8g8b8, strideBytes);
        makeSources();
    }
    ~Pixman() override {
        // The images are reference counted, and this object holds the one reference to each.
        for (pixman_image_t* i : sources_) pixman_image_unref(i);
        for (auto& [alpha, mask] : masks_) pixman_image_unref(mask);
        for (auto& [c, glyph] : glyphs_) {
            pixman_image_unref(glyph.fill);
            pixman_image_unref(glyph.outline);
        }
        pixman_image_unref(white_);
        pixman_image_unref(black_);
        pixman_image_unref(target_);
    }

    const char* name() const override { return "pixman"; }
    // Used by the moving frame, whose shifted background leaves columns at the left uncovered that
    // would otherwise keep the last frame's pixels.
    void clear() {
        const pixman_color_t black{0, 0, 0, 0xFFFF};
        const pixman_box32_t all{0, 0, kWidth, kHeight};
        pixman_image_fill_boxes(PIXMAN_OP_SRC, target_, &black, 1, &all);
    }
    void draw(const Draw& d) override {
        pixman_image_t* source = sources_[d.picture];
        // As in Sdl::draw, corners in either order give the same rectangle.
        const int x = std::min(d.x1, d.x2), y = std::min(d.y1, d.y2);
        const int width = std::abs(d.x2 - d.x1), height = std::abs(d.y2 - d.y1);
        int srcX = d.srcX, srcY = d.srcY;
        if (width == d.srcWidth && height == d.srcHeight) {
            // Unscaled: no transform, so that pixman takes its plain paths.
            pixman_image_set_transform(source, nullptr);
        } else {
            // Destination pixel centre i + 1/2 samples the source at
            // srcX + (i + 1/2) * srcWidth / width.
            pixman_transform_t transform;
            // pixman's transform leads from the destination back to the source, so doubling needs
            // a factor of one half: 320 / 640 is 32768 in 16.16 fixed point. Destination pixel 3
            // then samples at 3.5 * 0.5 = 1.75, which lies in source pixel 1.
            pixman_transform_init_scale(&transform, pixman_int_to_fixed(d.srcWidth) / width,
                                        pixman_int_to_fixed(d.srcHeight) / height);
            transform.matrix[0][2] = pixman_int_to_fixed(d.srcX);
            transform.matrix[1][2] = pixman_int_to_fixed(d.srcY);
            pixman_image_set_transform(source, &transform);
            pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
            // The source's origin is already in the transform's translation; passed to the
            // composite call as well, it would count twice.
            srcX = srcY = 0;
        }
        // An opaque picture at full opacity can simply replace the target. With a mask that
        // operator would store the dimmed picture instead of mixing it with what lies beneath, so
        // a lower opacity needs OVER.
        const pixman_op_t op = opaque_[d.picture] && d.alpha == 255 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
        pixman_image_composite32(op, source, d.alpha == 255 ? nullptr : mask(d.alpha), target_, srcX, srcY, 0, 0, x, y,
                                 width, height);
    }
    void text(const Text& t) override {
        // Decoded and painted glyph by glyph at each call, where Sdl copies a finished line.
        // Compare the text rows of the table with that in mind.
        const std::u32string text = utf32(t.utf8);
        const int baseline = t.y + LineRasteriser::kBaseline;
        // The whole line's outline goes first, for the same reason as in LineRasteriser::line: it
        // would otherwise cover the edges of neighbouring letters.
        if (t.outlined) paintLine(text, t.x, baseline, true);
        paintLine(text, t.x, baseline, false);
    }
    void save(const std::string& path) override { writeBmp565(path, pixels_.data(), kWidth * 2); }

private:
    void makeSources() {
        for (int i = 0; i < kPictureCount; ++i) {
            const Rgba picture = keyed(readPng(assetPath(kPictures[i].path)), kPictures[i]);
            // Kept beside the source because draw() chooses its operator by it; it has to match
            // the format the image is given on the next line.
            opaque_[i] = opaque(picture);
            sources_[i] = image(picture, opaque_[i], wide_);
        }
        white_ = solid(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF);
        black_ = solid(0, 0, 0, 0xFFFF);
    }

    // The two images are owned here and released by the destructor. glyph points into the
    // rasteriser's cache, which must outlive this object.
    struct GlyphImages {
        pixman_image_t* fill;
        pixman_image_t* outline;
        const LineRasteriser::Glyph* glyph;
    };

    // Channels are 16 bits wide and, as pixman expects, already multiplied by the alpha.
    static pixman_image_t* solid(std::uint16_t r, std::uint16_t g, std::uint16_t b, std::uint16_t a) {
        const pixman_color_t colour{r, g, b, a};
        return pixman_image_create_solid_fill(&colour);
    }
    pixman_image_t* mask(int alpha) {
        pixman_image_t*& m = masks_[alpha];
        // Multiplying by 257 spreads 8 bits over 16 exactly: 255 becomes 65535 and 223 becomes
        // 57311. As a mask only the alpha counts, so the colour can be 0.
        if (!m) m = solid(0, 0, 0, std::uint16_t(alpha * 257));
        return m;
    }
    // A pixman image of that format, each pixel made from the picture's RGBA
    // bytes by pixel(), of the given integer type.
    template <class Pixel, class Make>
    static pixman_image_t* converted(const Rgba& picture, pixman_format_code_t format, Make pixel) {
        // Given no pixels, pixman allocates them itself, chooses the stride and frees them with
        // the image.
        pixman_image_t* i = pixman_image_create_bits(format, picture.width, picture.height, nullptr, 0);
        auto* out = reinterpret_cast<Pixel*>(pixman_image_get_data(i));
        // pixman's stride is in bytes and can include padding, while out counts pixels.
        const int stride = pixman_image_get_stride(i) / static_cast<int>(sizeof(Pixel));
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                out[y * stride + x] =
                    static_cast<Pixel>(pixel(&picture.pixels[(std::size_t(y) * picture.width + x) * 4]));
            }
        }
        return i;
    }
    static pixman_image_t* image(const Rgba& picture, bool isOpaque, bool wide) {
        if (isOpaque && wide) {
            return converted<std::uint32_t>(picture, PIXMAN_x8r8g8b8, [](const std::uint8_t* p) {
                return 0xFF000000u | p[0] << 16 | p[1] << 8 | p[2];
            });
        }
        if (isOpaque) {
            return converted<std::uint16_t>(picture, PIXMAN_r5g6b5, [](const std::uint8_t* p) {
                // Keeps the top 5, 6 and 5 bits: (255, 128, 8) becomes 0xF800 | 0x0400 | 0x0001 =
                // 0xFC01.
                return (p[0] & 0xF8) << 8 | (p[1] & 0xFC) << 3 | p[2] >> 3;
            });
        }
        return converted<std::uint32_t>(picture, PIXMAN_a8r8g8b8, [](const std::uint8_t* p) {
            const unsigned a = p[3];
            // Rounds to the nearest: 200 at alpha 128 is (25600 + 127) / 255 = 100. A keyed pixel
            // has alpha 0 and comes out as all zeros, which OVER leaves without effect.
            const auto pre = [&](unsigned c) { return (c * a + 127) / 255; };
            return a << 24 | pre(p[0]) << 16 | pre(p[1]) << 8 | pre(p[2]);
        });
    }
    static pixman_image_t* coverageImage(const LineRasteriser::Coverage& coverage) {
        // A space has no coverage but still gets an image of 1x1, so both pointers in GlyphImages
        // can be released alike. paintLine never draws it, as it tests the coverage's own width.
        const int width = std::max(coverage.width, 1), height = std::max(coverage.height, 1);
        pixman_image_t* i = pixman_image_create_bits(PIXMAN_a8, width, height, nullptr, 0);
        auto* out = reinterpret_cast<std::uint8_t*>(pixman_image_get_data(i));
        const int stride = pixman_image_get_stride(i);
        // Row by row, because the image's rows are padded to whole words while the coverage's are
        // not.
        for (int y = 0; y < coverage.height; ++y) {
            std::memcpy(out + y * stride, &coverage.values[std::size_t(y) * coverage.width], coverage.width);
        }
        return i;
    }
    const GlyphImages& images(char32_t c) {
        auto found = glyphs_.find(c);
        if (found != glyphs_.end()) return found->second;
        const LineRasteriser::Glyph& glyph = lines_.glyph(c);
        return glyphs_.emplace(c, GlyphImages{coverageImage(glyph.fill), coverageImage(glyph.outline), &glyph})
            .first->second;
    }
    // Each glyph through its coverage mask: pixman's solid-over-a8 path.
    void paintLine(const std::u32string& text, int x, int baseline, bool outline) {
        int pen = x;
        for (char32_t c : text) {
            const GlyphImages& glyph = images(c);
            const LineRasteriser::Coverage& coverage = outline ? glyph.glyph->outline : glyph.glyph->fill;
            // Skips characters without ink; the advance below lies outside this test, so a space
            // still moves the pen.
            if (coverage.width > 0) {
                pixman_image_composite32(PIXMAN_OP_OVER, outline ? black_ : white_,
                                         outline ? glyph.outline : glyph.fill, target_, 0, 0, 0, 0, pen + coverage.left,
                                         baseline - coverage.top, coverage.width, coverage.height);
            }
            pen += glyph.glyph->advance;
        }
    }

    LineRasteriser& lines_;
    bool wide_ = false;
    std::vector<std::uint16_t> pixels_;
    pixman_image_t* target_ = nullptr;
    pixman_image_t* sources_[kPictureCount] = {};
    bool opaque_[kPictureCount] = {};
    std::map<int, pixman_image_t*> masks_;
    std::map<char32_t, GlyphImages> glyphs_;
    pixman_image_t* white_ = nullptr;
    pixman_image_t* black_ = nullptr;
};

// ---- Timing -----------------------------------------------------------------

constexpr int kBatches = 15;

// Microseconds per run of fn: the best of several batches, so that batches
// disturbed by the machine do not count.
double timePerRun(int runs, const std::function<void()>& fn) {
    // Higher than any real time, so the first batch replaces it.
    double best = 1e30;
    for (int batch = 0; batch < kBatches; ++batch) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < runs; ++i) fn();
        const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
        // Divided by the runs, so results for different batch sizes compare. With 50 runs a batch,
        // one figure rests on 15 * 50 = 750 runs.
        best = std::min(best, spent.count() / runs);
    }
    return best;
}

// ---- In a window ------------------------------------------------------------

double secondsOf(clockid_t clock) {
    // Works for wall time and CPU time alike. The process clock adds up all threads, so a program
    // busy on several cores can exceed 100% of one.
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The frame with its background `offset` pixels to the right.
void drawMovingFrame(Renderer& renderer, const std::vector<Part>& frame, int offset) {
    for (const Part& part : frame) {
        // The draw is copied so that shifting it leaves the frame as it was; otherwise the offsets
        // would add up.
        for (Draw draw : part.draws) {
            if (draw.picture == Background) {
                draw.x1 += offset;
                draw.x2 += offset;
            }
            renderer.draw(draw);
        }
        // By reference, unlike the draws: a copy would have a new address and miss the renderers'
        // text caches.
        for (const Text& text : part.texts) renderer.text(text);
    }
}

// Frames at 60 a second until the seconds are over, each cleared to black
// and drawn with the background one pixel further than the last (back to
// the start every 32 frames); CPU measured after the first second. A frame
// is one call of drawFrame(offset), which also presents and paces.
int runInWindow(const char* name, double seconds, const std::function<bool(int)>& drawFrame) {
    // The first second is left out of the figures because glyphs, textures and converted text are
    // prepared during it.
    constexpr double kWarmUp = 1.0;
    double cpuAtStart = 0, wallAtStart = 0;
    int framesAtStart = 0, frame = 0;
    for (const double start = secondsOf(CLOCK_MONOTONIC);; ++frame) {
        const double now = secondsOf(CLOCK_MONOTONIC) - start;
        // framesAtStart at 0 means that measuring has not begun; the first frame after the warm-up
        // takes all three starting values together.
        if (framesAtStart == 0 && now >= kWarmUp) {
            cpuAtStart = secondsOf(CLOCK_PROCESS_CPUTIME_ID);
            wallAtStart = now;
            framesAtStart = frame;
        }
        if (now >= kWarmUp + seconds) {
            const double wall = now - wallAtStart;
            // The CPU time spent over the wall time passed: 0.5 s within 10 s prints as 5%.
            std::printf("window %s: CPU %.2f%% of a core, %.1f frames a second, over %.1f s\n", name,
                        100 * (secondsOf(CLOCK_PROCESS_CPUTIME_ID) - cpuAtStart) / wall, (frame - framesAtStart) / wall,
                        wall);
            return 0;
        }
        if (!drawFrame(frame % 32)) {
            std::fprintf(stderr, "the window closed\n");
            return 1;
        }
    }
}

int benchOursInWindow(const std::vector<Part>& frame, double seconds) {
    Ours ours(true);
    // Black, to match what the other two loops clear to.
    dxlib_window_background_color(0, 0, 0);
    return runInWindow("ours", seconds, [&](int offset) {
        if (dxlib_window_update() != 0) return false;
        dxlib_window_background_fill();
        drawMovingFrame(ours, frame, offset);
        // No sleep is needed here, unlike in the other two loops, as the library does its own
        // pacing.
        return dxlib_window_render() == 0;
    });
}

int benchSdlInWindow(const std::vector<Part>& frame, double seconds) {
    // Hints are read when the window and its renderer are created, so they must be set before
    // both.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
    LineRasteriser lines;
    int result = 1;
    // Declared in the condition so that the textures and renderer are gone by the end of this
    // statement, before the window is destroyed below.
    if (Sdl sdl(lines, window); window && sdl.renderer()) {
        // Paced as the library paces: to absolute deadlines 1/60 s apart.
        const double start = secondsOf(CLOCK_MONOTONIC);
        long presented = 0;
        result = runInWindow("SDL", seconds, [&](int offset) {
            for (SDL_Event event; SDL_PollEvent(&event);) {
                if (event.type == SDL_QUIT) return false;
            }
            // The clear shows in the columns at the left that the shifted background does not
            // reach.
            SDL_SetRenderDrawColor(sdl.renderer(), 0, 0, 0, 255);
            SDL_RenderClear(sdl.renderer());
            drawMovingFrame(sdl, frame, offset);
            SDL_RenderPresent(sdl.renderer());
            // Counted from the start and not from the last frame, so a late frame does not push
            // back those after it: the third is due at start + 0.05 s whatever happened before. A
            // deadline already past makes the sleep return at once.
            const double deadline = start + static_cast<double>(++presented) / 60;
            const timespec until{static_cast<time_t>(deadline),
                                 static_cast<long>((deadline - std::floor(deadline)) * 1e9)};
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
            return true;
        });
    } else {
        std::fprintf(stderr, "no window or renderer: %s\n", SDL_GetError());
    }
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return result;
}

// The floor of the moving frame: the same calls drawn by pixman straight
// into the window's 32-bit MIT-SHM image, which is then put to the window
// whole and waited for, as SDL puts a window surface: no 16-bit buffer, no
// row compare, no widening. Xlib alone, without SDL.
int benchFloorInWindow(const std::vector<Part>& frame, double seconds) {
    Display* display = XOpenDisplay(nullptr);
    if (!display || !XShmQueryExtension(display)) {
        std::fprintf(stderr, "no display with MIT-SHM\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    XVisualInfo visual{};
    if (!XMatchVisualInfo(display, screen, 24, TrueColor, &visual)) {
        std::fprintf(stderr, "no 24-bit TrueColor visual\n");
        return 1;
    }
    XSetWindowAttributes attributes{};
    // A window whose visual may differ from its parent's needs a colormap made for that visual and
    // a border pixel of its own, or the server refuses it with BadMatch. The border pixel is the 0
    // of the cleared structure.
    attributes.colormap = XCreateColormap(display, RootWindow(display, screen), visual.visual, AllocNone);
    // Without this mask the server sends no MapNotify, and the wait below would not end.
    attributes.event_mask = StructureNotifyMask;
    const Window window = XCreateWindow(display, RootWindow(display, screen), 0, 0, kWidth, kHeight, 0, 24, InputOutput,
                                        visual.visual, CWColormap | CWEventMask | CWBorderPixel, &attributes);
    XMapWindow(display, window);
    // Waits until the window is mapped: what is put into an unmapped window is lost.
    for (XEvent event; XNextEvent(display, &event), event.type != MapNotify;) {
    }
    XShmSegmentInfo segment{};
    // Created without pixels, just to learn the row length X wants; the segment is then sized from
    // it.
    XImage* image = XShmCreateImage(display, visual.visual, 24, ZPixmap, nullptr, &segment, kWidth, kHeight);
    segment.shmid =
        shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * image->height, IPC_CREAT | 0600);
    segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    segment.readOnly = False;
    XShmAttach(display, &segment);
    // Makes sure the server has attached before the segment is marked for removal on the next
    // line. Once marked, it goes away with its last user, even if this program is killed.
    XSync(display, False);
    shmctl(segment.shmid, IPC_RMID, nullptr);
    const GC gc = XCreateGC(display, window, 0, nullptr);
    int result = 1;
    {
        // The inner block ends the Pixman object, whose target lies in the shared memory, before
        // that memory is detached.
        LineRasteriser lines;
        Pixman pixman(lines, reinterpret_cast<std::uint32_t*>(image->data), image->bytes_per_line);
        const double start = secondsOf(CLOCK_MONOTONIC);
        long presented = 0;
        result = runInWindow("floor", seconds, [&](int offset) {
            // Events are read and dropped so that they do not pile up in the queue; this loop
            // never ends early because of one.
            while (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
            }
            pixman.clear();
            drawMovingFrame(pixman, frame, offset);
            XShmPutImage(display, window, gc, image, 0, 0, 0, 0, kWidth, kHeight, False);
            // Returns once the server has carried out the put, so the next frame is not drawn into
            // memory still being read. That is why the put asks for no completion event.
            XSync(display, False);
            const double deadline = start + static_cast<double>(++presented) / 60;
            const timespec until{static_cast<time_t>(deadline),
                                 static_cast<long>((deadline - std::floor(deadline)) * 1e9)};
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
            return true;
        });
    }
    // The server lets go of the segment first, then the image structure is freed, and only then is
    // the memory unmapped here. Destroying a shared image leaves its pixels alone, so shmdt is
    // still needed.
    XFreeGC(display, gc);
    XShmDetach(display, &segment);
    XDestroyImage(image);
    shmdt(segment.shmaddr);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--window") == 0) {
        // At least one second; text that is no number reads as 0 and becomes 1.
        const double seconds = std::max(1.0, std::atof(argv[2]));
        const std::string which = argv[3];
        if (which == "ours") return benchOursInWindow(battleFrame(), seconds);
        if (which == "sdl") return benchSdlInWindow(battleFrame(), seconds);
        if (which == "floor") return benchFloorInWindow(battleFrame(), seconds);
        std::fprintf(stderr, "usage: tovra_bench_draw --window SECONDS ours|sdl|floor\n");
        return 2;
    }
    // The first argument is the number of frames per batch. Text that is no number gives 0, raised
    // to 1, which also keeps timePerRun from dividing by zero.
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    const std::optional<std::string> captures = argc > 2 ? std::optional<std::string>(argv[2]) : std::nullopt;
    // The final 0 leaves a value the user has set in place, so the benchmark can be tried on a
    // real display. These must be set before Ours starts the library.
    setenv("TOVRA_MEDIA_HEADLESS", "1", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // The compositor's own cost: no frame is left uncomposed.
    setenv("TOVRA_MEDIA_FRAME_SKIP", "0", 1);

    const std::vector<Part> frame = battleFrame();
    const std::vector<Part> others = otherOperations();
    // Declared before its users and so destroyed after them. In the same way Sdl is gone before
    // Ours shuts the library down.
    LineRasteriser lines;
    Ours ours;  // brings SDL up for the others too
    Sdl sdl(lines);
    Pixman pixman(lines);
    // In the order of the table's columns; the totals below are indexed the same way.
    Renderer* renderers[] = {&ours, &sdl, &pixman};

    std::printf("One battle frame, %dx%d RGB565, best of %d batches of %d frames, microseconds per frame\n\n", kWidth,
                kHeight, kBatches, frames);
    std::printf("%-42s %10s %10s %10s\n", "part", "ours", "SDL", "pixman");
    const auto timeParts = [&](const std::vector<Part>& parts) {
        for (const Part& part : parts) {
            std::printf("%-42s", part.name);
            for (Renderer* renderer : renderers) {
                renderer->run(part);  // warm: glyphs rasterised, textures made
                renderer->finish();
                const double time = timePerRun(frames, [&] {
                    renderer->run(part);
                    // Inside the timed function, so that queued work counts.
                    renderer->finish();
                });
                std::printf(" %10.1f", time);
            }
            std::printf("\n");
        }
    };
    timeParts(frame);
    std::vector<double> totals(3, 0.0);
    for (int r = 0; r < 3; ++r) {
        Renderer& renderer = *renderers[r];
        // Timed on its own and not added up from the parts: here finish() runs once a frame and
        // not once a part, so the total can differ from the sum of the rows.
        totals[r] = timePerRun(frames, [&] {
            for (const Part& part : frame) renderer.run(part);
            renderer.finish();
        });
    }
    std::printf("%-42s %10.1f %10.1f %10.1f\n\n", "whole frame", totals[0], totals[1], totals[2]);
    std::printf("ours / SDL    = %.3f  (goal: at most 0.333)\n", totals[0] / totals[1]);
    std::printf("ours / pixman = %.3f\n\n", totals[0] / totals[2]);
    std::printf("Other draws, one at a time, microseconds per draw\n\n");
    timeParts(others);

    if (captures) {
        for (Renderer* renderer : renderers) {
            // Draws the frame afresh, because the last thing on each target is one of the single
            // draws timed above.
            for (const Part& part : frame) renderer->run(part);
            // The file takes its name from name(), capitals included: ours.bmp, SDL.bmp and
            // pixman.bmp.
            renderer->save(*captures + "/" + renderer->name() + ".bmp");
        }
    }
    return 0;
}
