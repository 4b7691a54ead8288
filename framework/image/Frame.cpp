#include "framework/image/Frame.h"

namespace Tovra::Image {

namespace {

// A piece by its place in the 3 by 3 grid: 0 the first cell, 1 the middle
// run, 2 the last cell, across and down.
struct Piece {
    int column;
    int row;
};

// Later pieces cover earlier ones where they meet: corners, then the left and
// right edges, the top and bottom edges, the centre.
constexpr Piece pieces[] = {{0, 0}, {2, 0}, {0, 2}, {2, 2}, {0, 1}, {2, 1}, {1, 0}, {1, 2}, {1, 1}};

// Where a piece starts along one axis, and how far it reaches, for a panel of
// middleCells cells of size cell between its two end cells.
int pieceOffset(int place, int cell, int middleCells) {
    return place == 0 ? 0 : place == 1 ? cell : (middleCells + 1) * cell;
}

int pieceExtent(int place, int cell, int middleCells) { return place == 1 ? middleCells * cell : cell; }

}  // namespace

Frame::~Frame() = default;

bool Frame::draw() {
    piece.image = image;
    piece.alpha = alpha;
    piece.srcWidth = cellWidth;
    piece.srcHeight = cellHeight;
    for (const Piece& place : pieces) {
        piece.x = x + pieceOffset(place.column, cellWidth, columns);
        piece.y = y + pieceOffset(place.row, cellHeight, rows);
        piece.width = pieceExtent(place.column, cellWidth, columns);
        piece.height = pieceExtent(place.row, cellHeight, rows);
        piece.srcX = srcX + place.column * cellWidth;
        piece.srcY = srcY + place.row * cellHeight;
        piece.draw();
    }
    return true;
}

}  // namespace Tovra::Image
