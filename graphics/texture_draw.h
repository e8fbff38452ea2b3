#pragma once
// Drawing on the hardware path: the shared screen quad, clipped polygons, and the fill and blend
// of screen rectangles.
#include <cstdint>
#include <vector>

#include "engine/base/rect.h"
#include "graphics/hresult.h"
#include "platform/display.h"

// One vertex of every quad and clipped polygon, in back-buffer pixels.
using ScreenVertex = platform::DisplayVertex;

// The screen quad, rewritten before each quad is drawn, in strip order: top-left, bottom-left,
// top-right, bottom-right.
ScreenVertex* ScreenQuad();

// corners: top-left, bottom-left, top-right, bottom-right, each x then y. Texture coordinates
// (u0, v0), (u0, v1), (u1, v0), (u1, v1) in that order.
void SetQuadVertices(const float corners[8], uint32_t diffuse, float u0, float v0, float u1,
                     float v1);
void SetRectVertices(float left, float top, float right, float bottom, uint32_t diffuse, float u0,
                     float v0, float u1, float v1);

// Cuts a convex polygon to the clip (left and top inclusive, right and bottom exclusive),
// interpolating positions, texture coordinates and the diffuse colour along cut edges.
std::vector<ScreenVertex> ClipPolygon(const Rect& clip, const std::vector<ScreenVertex>& polygon);
// Draws the clipped polygon as a fan with the device's current states; kHrPolygonClipped when
// fewer than 3 vertices remain.
HRESULT DrawClippedPolygon(const Rect* clip, const std::vector<ScreenVertex>& polygon,
                           platform::DisplayTexture* texture);

void HardwareFillScreenRect(const Rect* rect, uint32_t colour);
void HardwareBlendScreenRect(const Rect* rect, int alpha, uint32_t colour);
