// The loading and releasing that every scene does on entering and leaving.
#pragma once

#include <cstdint>

#include "framework/Color.h"
#include "framework/font/Font.h"
#include "framework/font/TextLine.h"
#include "framework/image/Frame.h"
#include "framework/image/Loader.h"
#include "framework/image/Sprite.h"

constexpr Tovra::Color white{255, 255, 255};

// Names the picture only while it is not loaded (a loaded picture keeps its
// file), then loads it once more. A failure is reported by the loader.
void loadImage(Tovra::Image::Loader& image, const char* fileName, Tovra::Color keyColor = white);

// Describes the font and loads it; a failure leaves handle -1.
void loadFont(Tovra::Font::FontSpec& font, const char* face, std::int32_t size, std::int32_t thicknessIndex,
              std::int32_t typeIndex);
// Gives the handle back; the field keeps its value until the next load.
void freeFont(const Tovra::Font::FontSpec& font);

// The whole source rectangle onto the destination rectangle.
void placeSprite(Tovra::Image::Sprite& sprite, Tovra::Image::Loader* image, std::int32_t x, std::int32_t y,
                 std::int32_t width, std::int32_t height, std::int32_t srcX, std::int32_t srcY, std::int32_t srcWidth,
                 std::int32_t srcHeight);

// The side of a panel's cells, in the picture and on the screen.
constexpr std::int32_t panelCellSize = 16;

// A panel of panelCellSize cells from the system frame picture, at opacity
// 223; srcX 0 is the normal style, 48 the highlighted one.
void bindPanel(Tovra::Image::Frame& panel, Tovra::Image::Loader& image, std::int32_t srcX = 0);
void drawPanel(Tovra::Image::Frame& panel, std::int32_t srcX, std::int32_t x, std::int32_t y, std::int32_t columns,
               std::int32_t rows);

// Draws text with the line's font and outline at (x, y).
void drawText(Tovra::Font::TextLine& line, const String& text, std::int32_t x, std::int32_t y,
              Tovra::Color color = white, std::int32_t align = 0);
