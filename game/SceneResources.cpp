/*
 * Fills in the framework's picture, font, sprite, panel and text objects for the scenes, and loads
 * or draws some of them. The helpers keep no state of their own: what they set stays in the object
 * passed, so one panel or line can serve many draws by being set anew each time.
 */
#include "game/SceneResources.h"

#include "tovra_media.h"

void loadImage(Tovra::Image::Loader& image, const char* fileName, Tovra::Color keyColor) {
    if (image.loadCount <= 0) {
        image.fileName = fileName;
        image.keyColor = keyColor;
    }
    image.load();
}

void loadFont(Tovra::Font::FontSpec& font, const char* face, std::int32_t size, std::int32_t thicknessIndex,
              std::int32_t typeIndex) {
    font.face = face;
    font.size = size;
    font.thicknessIndex = thicknessIndex;
    font.typeIndex = typeIndex;
    font.load();
}

void freeFont(const Tovra::Font::FontSpec& font) { dxlib_font_free(font.handle); }

void placeSprite(Tovra::Image::Sprite& sprite, Tovra::Image::Loader* image, std::int32_t x, std::int32_t y,
                 std::int32_t width, std::int32_t height, std::int32_t srcX, std::int32_t srcY, std::int32_t srcWidth,
                 std::int32_t srcHeight) {
    sprite.image = image;
    sprite.x = x;
    sprite.y = y;
    sprite.width = width;
    sprite.height = height;
    sprite.srcX = srcX;
    sprite.srcY = srcY;
    sprite.srcWidth = srcWidth;
    sprite.srcHeight = srcHeight;
}

// Only a pointer to the image is kept, so the image must outlive the panel's draws. Position and
// size are left to the caller or to drawPanel.
void bindPanel(Tovra::Image::Frame& panel, Tovra::Image::Loader& image, std::int32_t srcX) {
    panel.image = &image;
    panel.srcX = srcX;
    panel.srcY = 0;
    panel.cellWidth = panelCellSize;
    panel.cellHeight = panelCellSize;
    panel.alpha = 223;
}

void drawPanel(Tovra::Image::Frame& panel, std::int32_t srcX, std::int32_t x, std::int32_t y, std::int32_t columns,
               std::int32_t rows) {
    panel.srcX = srcX;
    panel.x = x;
    panel.y = y;
    panel.columns = columns;
    panel.rows = rows;
    panel.draw();
}

// Font and edge are not set here, so the caller must have set them on the line; the other fields
// keep these values afterwards.
void drawText(Tovra::Font::TextLine& line, const String& text, std::int32_t x, std::int32_t y, Tovra::Color color,
              std::int32_t align) {
    line.text = text;
    line.x = x;
    line.y = y;
    line.color = color;
    line.align = align;
    line.draw();
}
