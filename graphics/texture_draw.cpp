/*
 * Cuts polygons to a clip rectangle and hands them, or plain quads, to the device in the display
 * state. Quads go through one shared vertex array, g_quad, so its contents last only until the
 * next setter call and must be drawn or copied before that. Clipping works on copies in vectors,
 * one boundary after another, and leaves the shared quad as it is. The fill and blend functions
 * take colours with red in the low byte and swap them to ARGB for the device.
 */
#include "graphics/texture_draw.h"

#include "graphics/display_state.h"

namespace {

ScreenVertex g_quad[4] = {
    {0.0f, 0.0f, 0xFFFFFFFF, 0.0f, 0.0f},
    {0.0f, 480.0f, 0xFFFFFFFF, 0.0f, 1.0f},
    {512.0f, 0.0f, 0xFFFFFFFF, 1.0f, 0.0f},
    {512.0f, 480.0f, 0xFFFFFFFF, 1.0f, 1.0f},
};

// Each of the four bytes is mixed on its own, so no carry passes between channels. The result is
// truncated: 0 and 255 at t 0.5 give 127.
uint32_t LerpDiffuse(uint32_t a, uint32_t b, float t) {
  if (a == b) return a;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    float ca = static_cast<float>((a >> shift) & 0xFF),
          cb = static_cast<float>((b >> shift) & 0xFF);
    out |= (static_cast<uint32_t>(static_cast<int>(ca + (cb - ca) * t)) & 0xFF) << shift;
  }
  return out;
}

ScreenVertex Cross(const ScreenVertex& a, const ScreenVertex& b, float t) {
  ScreenVertex v;
  v.x = a.x + (b.x - a.x) * t;
  v.y = a.y + (b.y - a.y) * t;
  v.u = a.u + (b.u - a.u) * t;
  v.v = a.v + (b.v - a.v) * t;
  v.diffuse = LerpDiffuse(a.diffuse, b.diffuse, t);
  return v;
}

// One boundary: axis 0 is x, 1 is y; keepAbove: inside is coordinate >= c, else coordinate < c.
std::vector<ScreenVertex> ClipPass(const std::vector<ScreenVertex>& in, int axis, float c,
                                   bool keepAbove) {
  std::vector<ScreenVertex> out;
  // in.back() below needs a vertex, and fewer than two make no edge.
  if (in.size() < 2) return out;
  auto coord = [axis](const ScreenVertex& v) { return axis == 0 ? v.x : v.y; };
  auto inside = [&](const ScreenVertex& v) { return keepAbove ? coord(v) >= c : coord(v) < c; };
  // Starting from the last vertex makes the closing edge the first one tested.
  const ScreenVertex* a = &in.back();
  for (const ScreenVertex& b : in) {
    const bool ia = inside(*a), ib = inside(b);
    if (ia != ib) {
      // The ends lie on different sides, so the divisor is not 0. With c 0, a at -10 and b at 30,
      // t is 10 / 40 = 0.25.
      float t = (c - coord(*a)) / (coord(b) - coord(*a));
      out.push_back(Cross(*a, b, t));
    }
    // The crossing goes in before b, which keeps the outline's order.
    if (ib) out.push_back(b);
    a = &b;
  }
  return out;
}

}  // namespace

ScreenVertex* ScreenQuad() {
  return g_quad;
}

void SetQuadVertices(const float corners[8], uint32_t diffuse, float u0, float v0, float u1,
                     float v1) {
  // The device's pixel (x, y) spans x to x + 1, so corners map to corners without the half-pixel
  // shift that centre-sampled rasterisers need.
  const float uv[4][2] = {{u0, v0}, {u0, v1}, {u1, v0}, {u1, v1}};
  for (int i = 0; i < 4; ++i) {
    g_quad[i].x = corners[2 * i];
    g_quad[i].y = corners[2 * i + 1];
    g_quad[i].u = uv[i][0];
    g_quad[i].v = uv[i][1];
    g_quad[i].diffuse = diffuse;
  }
}

void SetRectVertices(float left, float top, float right, float bottom, uint32_t diffuse, float u0,
                     float v0, float u1, float v1) {
  const float corners[8] = {left, top, left, bottom, right, top, right, bottom};
  SetQuadVertices(corners, diffuse, u0, v0, u1, v1);
}

std::vector<ScreenVertex> ClipPolygon(const Rect& clip, const std::vector<ScreenVertex>& polygon) {
  std::vector<ScreenVertex> p = ClipPass(polygon, 0, static_cast<float>(clip.left), true);
  p = ClipPass(p, 1, static_cast<float>(clip.top), true);
  p = ClipPass(p, 0, static_cast<float>(clip.right), false);
  return ClipPass(p, 1, static_cast<float>(clip.bottom), false);
}

HRESULT DrawClippedPolygon(const Rect* clip, const std::vector<ScreenVertex>& polygon,
                           platform::DisplayTexture* texture) {
  const DisplayState& ds = GetDisplayState();
  std::vector<ScreenVertex> p = clip ? ClipPolygon(*clip, polygon) : polygon;
  // Tested before the device, so a polygon cut away entirely gives the same result with or without
  // one.
  if (p.size() <= 2) return kHrPolygonClipped;
  if (!ds.device) return kHrNoDevice;
  return ds.device->DrawFan(texture, p.data(), static_cast<int>(p.size()), ds.blendEnabled,
                            ds.linearFiltering);
}

void HardwareFillScreenRect(const Rect* rect, uint32_t colour) {
  const DisplayState& ds = GetDisplayState();
  if (!ds.device) return;
  // Red and blue change places and alpha becomes 255: 0x00112233 turns into 0xFF332211.
  const uint32_t argb =
      0xFF000000 | ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
  // The back buffer is the logical 800 by 600 picture even when the display is scaled, so the
  // rectangle needs no mapping and the side bars are never touched.
  if (!rect) {
    ds.device->ClearRect(nullptr, argb);
    return;
  }
  platform::DisplayRect r{rect->left, rect->top, rect->right, rect->bottom};
  ds.device->ClearRect(&r, argb);
}

void HardwareBlendScreenRect(const Rect* rect, int alpha, uint32_t colour) {
  DisplayState& ds = GetDisplayState();
  if (!ds.device) return;
  const Rect r = rect ? *rect : Rect{0, 0, 800, 600};
  if (r.right <= r.left || r.bottom <= r.top) return;
  // alpha is shifted unmasked and must lie in 0 to 255; 128 with black gives 0x80000000.
  uint32_t diffuse = static_cast<uint32_t>(alpha) << 24;
  if (colour & 0xFFFFFF)
    diffuse |= ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
  SetRectVertices(static_cast<float>(r.left), static_cast<float>(r.top),
                  static_cast<float>(r.right), static_cast<float>(r.bottom), diffuse, 0, 0, 0, 0);
  // Blending is on here whatever ds.blendEnabled says, as alpha would have no effect without it.
  ds.device->DrawStrip(nullptr, g_quad, 4, true, false);
}
