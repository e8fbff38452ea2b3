#pragma once
// The images screen's grid, shared with its test: one row per image format, one column per way
// of drawing it.
#include "engine/base/rect.h"
#include "engine/base/transform2d.h"

enum ImagesRow {
  kRowJpeg,
  kRowPngRgb,
  kRowPngRgba,
  kRowPngMask,  // the grey PNG, written as alpha into a copy of the RGB picture
  kRowPngPalette,
  kRowPngPaletteTrns,
  kRowBmp,
  kRowTga,
  kImagesRowCount
};

enum ImagesColumn {
  kColumnOpaque,
  kColumnColourKey,  // the same file loaded with the magenta colour key
  kColumnAlpha,      // constant alpha kImagesConstantAlpha
  kColumnRotated,    // by kImagesAngle degrees about the cell's centre
  kColumnScaled,     // by kImagesScale about the cell's centre
  kColumnClipped,    // to ImagesClipRect, which a frame just outside shows
  kImagesColumnCount
};

constexpr int kImagesConstantAlpha = 128;
constexpr float kImagesAngle = 30;
constexpr float kImagesScale = 1.5f;

// The cell on the screen; its backdrop checkerboard starts at its top-left corner.
Rect ImagesCellRect(int row, int column);
// Maps picture coordinates (from its top-left corner) onto the screen.
Transform2D ImagesPictureTransform(int row, int column);
// The clip of the clipped column: the picture less 4 pixels at the left, top and bottom and 12
// at the right.
Rect ImagesClipRect(int row);
