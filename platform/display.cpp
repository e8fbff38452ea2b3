/*
 * Draws a picture of kLogicalWidth by kLogicalHeight through an SDL renderer and fits it into a
 * window or an off-screen surface. Open builds either a render-target texture (hardware) or a byte
 * buffer with an upload texture (software). A hardware frame runs BeginScene, draws, BeginPresent,
 * draws over the picture, EndPresent; the scale and offset in Impl tell the same draw calls which
 * of the two spaces they are in. A lost device is latched in one flag that refuses further frames
 * until TakeLost or a new Open clears it. g_current lets the input mapping find the open display.
 */
#include "platform/display.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/startup_mark.h"
#include "platform/window_internal.h"

namespace platform {

namespace {

SDL_Window* SdlWindowFor(WindowHandle handle) {
  return handle ? internal::SdlWindowOf(handle) : nullptr;
}

// Both overrides are read only while Open runs, so a change reaches a device at its next Open.
// Zero formats means no override.
bool g_treatSoftwareAsAccelerated = false;
uint32_t g_formatsOverride = 0;
Display* g_current = nullptr;  // the open display, for mapping input coordinates
// Whether a device opened in this process drew on a graphics card. Until one did, the software
// path shows its buffer through SDL's own software renderer: on a machine whose OpenGL is a CPU
// rasteriser that costs a third of the CPU and memory, and it never loads the OpenGL driver.
bool g_seenGraphicsCard = false;

// The OpenGL renderer string of an OpenGL device (its context is current right after it was
// made), or empty for any other kind of device.
std::string GlRendererOf(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  // Only six characters are compared, so the OpenGL ES drivers, whose names begin the same way,
  // pass too.
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
      std::strncmp(info.name, "opengl", 6) != 0 || !SDL_GL_GetCurrentContext())
    return {};
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  // Looked up at run time, so this code links against no OpenGL library; a failed lookup ends in
  // an empty string.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
  return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

Uint32 SdlFormat(TextureFormat format) {
  switch (format) {
    case TextureFormat::kArgb4444:
      return SDL_PIXELFORMAT_ARGB4444;
    case TextureFormat::kRgb565:
      return SDL_PIXELFORMAT_RGB565;
    case TextureFormat::kArgb8888:
    default:
      return SDL_PIXELFORMAT_ARGB8888;
  }
}

// SDL makes the window anew when a renderer needs a kind of window it is not (OpenGL), and
// the new one takes the place the window had when it was first made: on a desktop without a
// window manager, a window grown to cover the screen would then hang off its edge.
SDL_Renderer* CreateRendererInPlace(SDL_Window* window, Uint32 flags) {
  // Size and position are read before and after, and put back only where they differ. This happens
  // even when no renderer could be made, so the caller can try again with other flags on an
  // unmoved window.
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &w, &h);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
  int nx = 0, ny = 0, nw = 0, nh = 0;
  SDL_GetWindowPosition(window, &nx, &ny);
  SDL_GetWindowSize(window, &nw, &nh);
  if (nw != w || nh != h) SDL_SetWindowSize(window, w, h);
  if (nx != x || ny != y) SDL_SetWindowPosition(window, x, y);
  return renderer;
}

// diffuse is 0xAARRGGBB and each cast keeps the low byte of the shifted value: 0x80FF4000 gives
// alpha 128, red 255, green 64, blue 0.
SDL_Vertex ToSdl(const DisplayVertex& v, float scaleX, float scaleY, float offsetX, float offsetY) {
  SDL_Vertex out;
  out.position.x = v.x * scaleX + offsetX;
  out.position.y = v.y * scaleY + offsetY;
  out.color.a = static_cast<Uint8>(v.diffuse >> 24);
  out.color.r = static_cast<Uint8>(v.diffuse >> 16);
  out.color.g = static_cast<Uint8>(v.diffuse >> 8);
  out.color.b = static_cast<Uint8>(v.diffuse);
  out.tex_coord.x = v.u;
  out.tex_coord.y = v.v;
  return out;
}

}  // namespace

// The size is kept because CopyQuad needs it to turn texture coordinates into texels. The SDL
// texture dies with its renderer, but this record lives until DestroyTexture or ForgetTexture is
// called.
struct DisplayTexture {
  SDL_Texture* texture = nullptr;
  TextureFormat format = TextureFormat::kArgb8888;
  int width = 0;
  int height = 0;
};

// After a successful Open exactly one of target and upload is set, and the public methods tell the
// hardware path from the software path by that.
struct Display::Impl {
  DisplayConfig config;
  SDL_Window* window = nullptr;      // null for the off-screen device
  SDL_Surface* offscreen = nullptr;  // the off-screen device's output
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* target = nullptr;  // hardware back buffer
  SDL_Texture* upload = nullptr;  // software path: the buffer is uploaded into it
  std::vector<uint8_t> software;  // software back buffer
  bool accelerated = false;
  std::string glRenderer;  // the OpenGL renderer string, when the device is OpenGL
  // TextureFormat values combined as bits; zero while closed.
  uint32_t formats = 0;
  int maxTextureWidth = 0;
  int maxTextureHeight = 0;
  bool lost = false;
  // True while SDL holds this object's address for EventWatch.
  bool watching = false;
  bool vsync = false;
  // The transform of vertices drawn over the presented picture (none inside the back buffer).
  float scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
  int textures = 0;

  // SDL calls a watch when an event is added to the queue, so a reset is noted before the program
  // polls for it. The return value of a watch has no effect.
  static int EventWatch(void* data, SDL_Event* event) {
    auto* self = static_cast<Impl*>(data);
    if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET)
      self->lost = true;
    return 0;
  }

  // SDL queues draws and runs them later, but a texture's scale mode takes effect at once (or
  // is read when the queue runs): a texture drawn filtered and unfiltered in one frame would
  // show every draw with the last mode. The draws queued so far run before the mode changes.
  void SetScaleMode(SDL_Texture* t, bool linear) {
    const SDL_ScaleMode mode = linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    SDL_ScaleMode current;
    // Leaving early when the mode already fits keeps the queued draws batched; a flush costs time.
    if (SDL_GetTextureScaleMode(t, &current) == 0 && current == mode) return;
    SDL_RenderFlush(renderer);
    SDL_SetTextureScaleMode(t, mode);
  }

  // Expects the corner order IsUprightQuad has checked: v[0] and v[1] share one x, v[0] and v[2]
  // share one y. So v[0] to v[2] spans x and u, and v[0] to v[1] spans y and v.
  int32_t CopyQuad(DisplayTexture* texture, const DisplayVertex* v, bool blend, bool linear) {
    SDL_Texture* t = texture->texture;
    SDL_SetTextureBlendMode(t, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SetScaleMode(t, linear);
    // One vertex speaks for the quad, since IsUprightQuad found all four colours equal.
    const uint32_t c = v[0].diffuse;
    SDL_SetTextureColorMod(t, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
    SDL_SetTextureAlphaMod(t, c >> 24);
    float u0 = v[0].u, u1 = v[2].u, t0 = v[0].v, t1 = v[1].v;
    float x0 = v[0].x, x1 = v[2].x, y0 = v[0].y, y1 = v[1].y;
    int flip = SDL_FLIP_NONE;
    // SDL wants a destination with positive size, so a mirrored quad is put in ascending order and
    // the mirroring moves into the flip flags.
    if (x1 < x0) {
      std::swap(x0, x1);
      flip |= SDL_FLIP_HORIZONTAL;
    }
    if (y1 < y0) {
      std::swap(y0, y1);
      flip |= SDL_FLIP_VERTICAL;
    }
    // Toggled rather than set, because mirroring both the position and the texture cancels out: x
    // from 50 to 10 with u from 1 to 0 sets the flag and clears it again, which is a plain copy.
    if (u1 < u0) {
      std::swap(u0, u1);
      flip ^= SDL_FLIP_HORIZONTAL;
    }
    if (t1 < t0) {
      std::swap(t0, t1);
      flip ^= SDL_FLIP_VERTICAL;
    }
    // Rounding absorbs float error: on a texture 256 wide, u from 0.125 to 0.5 gives texels 32 to
    // 128, and a product of 31.9999 still starts at 32 where truncation would take 31.
    const int sx0 = static_cast<int>(std::lround(u0 * texture->width));
    const int sx1 = static_cast<int>(std::lround(u1 * texture->width));
    const int sy0 = static_cast<int>(std::lround(t0 * texture->height));
    const int sy1 = static_cast<int>(std::lround(t1 * texture->height));
    // A source that rounds to no texel draws nothing and counts as success: on a width of 64, u
    // from 0.5 to 0.501 gives 32 and 32.
    if (sx1 <= sx0 || sy1 <= sy0) return 0;
    SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
    SDL_FRect dst{x0 * scaleX + offsetX, y0 * scaleY + offsetY, (x1 - x0) * scaleX,
                  (y1 - y0) * scaleY};
    int rc = SDL_RenderCopyExF(renderer, t, &src, &dst, 0.0, nullptr,
                               static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    return rc == 0 ? 0 : kDisplayFailed;
  }

  // Common end of strips and fans: indices holds three entries for each triangle, and colours go
  // per vertex.
  int32_t Draw(DisplayTexture* texture, const DisplayVertex* vertices, int count,
               const std::vector<int>& indices, bool blend, bool linear) {
    if (!renderer) return kDisplayNotOpen;
    // Too few vertices for a triangle is success with nothing drawn; a closed display has been
    // reported before this.
    if (count < 3) return 0;
    std::vector<SDL_Vertex> sdl(count);
    for (int i = 0; i < count; ++i) sdl[i] = ToSdl(vertices[i], scaleX, scaleY, offsetX, offsetY);
    SDL_Texture* t = texture ? texture->texture : nullptr;
    SDL_BlendMode mode = blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    // With a texture SDL takes the blend mode from the texture, without one from the renderer's
    // draw state.
    if (t) {
      SDL_SetTextureBlendMode(t, mode);
      SetScaleMode(t, linear);
    } else {
      SDL_SetRenderDrawBlendMode(renderer, mode);
    }
    int rc = SDL_RenderGeometry(renderer, t, sdl.data(), count, indices.data(),
                                static_cast<int>(indices.size()));
    return rc == 0 ? 0 : kDisplayFailed;
  }
};

Display::Display() : impl_(std::make_unique<Impl>()) {}

// The event watch points into impl_, so it has to be removed before impl_ is freed.
Display::~Display() {
  Close();
}

// May be called on an open display: the old device goes first, and its SDL textures with it. Each
// failure closes again, so the display is either fully set up or not open.
int32_t Display::Open(WindowHandle window, const DisplayConfig& config) {
  Close();
  Impl& d = *impl_;
  d.config = config;
  d.window = SdlWindowFor(window);
  if (d.window) {
    Uint32 flags = config.hardware ? SDL_RENDERER_TARGETTEXTURE : 0;
    // SDL allows one renderer for each window, so an existing one is taken over, and Close will
    // destroy it like one made here.
    d.renderer = SDL_GetRenderer(d.window);
    // Without an existing renderer the software path tries SDL's software renderer first as long
    // as no card was seen, then whatever SDL picks, then the software renderer as the last resort.
    // The hardware path has only the middle attempt.
    if (!d.renderer && !config.hardware && !g_seenGraphicsCard)
      d.renderer = CreateRendererInPlace(d.window, SDL_RENDERER_SOFTWARE);
    if (!d.renderer) d.renderer = CreateRendererInPlace(d.window, flags);
    // A device that cannot draw into a texture is no drawing device; any renderer can show the
    // software path's buffer.
    if (!d.renderer && config.hardware) {
      Close();
      return kDisplayFailed;
    }
    if (!d.renderer) d.renderer = CreateRendererInPlace(d.window, SDL_RENDERER_SOFTWARE);
  } else {
    // Windowed output has the picture's own size; full-screen output takes the configured size,
    // raised to at least 1 so that SDL is never asked for an empty surface.
    int w = config.fullScreen ? std::max(config.displayWidth, 1) : kLogicalWidth;
    int h = config.fullScreen ? std::max(config.displayHeight, 1) : kLogicalHeight;
    d.offscreen = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (d.offscreen) d.renderer = SDL_CreateSoftwareRenderer(d.offscreen);
  }
  if (!d.renderer) {
    Close();
    return kDisplayFailed;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(d.renderer, &info) != 0) {
    Close();
    return kDisplayFailed;
  }
  // SDL's OpenGL device calls itself accelerated whatever draws behind it; a CPU rasteriser
  // under OpenGL is no graphics card.
  d.glRenderer = GlRendererOf(d.renderer);
  // An OpenGL context drawn by llvmpipe carries SDL's accelerated flag and still ends up false
  // here, unless the switch forces true.
  d.accelerated = ((info.flags & SDL_RENDERER_ACCELERATED) != 0 &&
                   !IsSoftwareRasteriser(d.glRenderer.c_str())) ||
                  g_treatSoftwareAsAccelerated;
  // The forced switch and off-screen devices are left out, so neither changes which renderer later
  // Opens try first. Once set, the flag stays for the life of the process.
  if (d.window && d.accelerated && !g_treatSoftwareAsAccelerated) g_seenGraphicsCard = true;
  // A renderer that states no limit reports 0.
  d.maxTextureWidth = info.max_texture_width > 0 ? info.max_texture_width : 16384;
  d.maxTextureHeight = info.max_texture_height > 0 ? info.max_texture_height : 16384;
  // SDL converts any format into one the device takes; a device that names the format holds
  // it without conversion. Every renderer takes ARGB 8888.
  d.formats = static_cast<uint32_t>(TextureFormat::kArgb8888);
  for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
    if (info.texture_formats[i] == SDL_PIXELFORMAT_ARGB4444)
      d.formats |= static_cast<uint32_t>(TextureFormat::kArgb4444);
    if (info.texture_formats[i] == SDL_PIXELFORMAT_RGB565)
      d.formats |= static_cast<uint32_t>(TextureFormat::kRgb565);
  }
  // Replaces the whole set, ARGB 8888 included.
  if (g_formatsOverride) d.formats = g_formatsOverride;

  if (config.hardware) {
    // Checked even though the flag was requested above: a renderer taken over from the window, or
    // the off-screen one, was not created with these flags.
    if (!(info.flags & SDL_RENDERER_TARGETTEXTURE)) {
      Close();
      return kDisplayFailed;
    }
    d.target = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                 kLogicalWidth, kLogicalHeight);
    if (!d.target) {
      Close();
      return kDisplayFailed;
    }
    // Draws leave alpha values in the back buffer; without blending they cannot let the cleared
    // output show through when the picture is presented.
    SDL_SetTextureBlendMode(d.target, SDL_BLENDMODE_NONE);
    // A new target texture has undefined contents, so it starts as opaque black. The output is
    // made the target again afterwards.
    SDL_SetRenderTarget(d.renderer, d.target);
    SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
    SDL_RenderClear(d.renderer);
    SDL_SetRenderTarget(d.renderer, nullptr);
  } else {
    d.upload = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 kLogicalWidth, kLogicalHeight);
    if (!d.upload) {
      Close();
      return kDisplayFailed;
    }
    SDL_SetTextureBlendMode(d.upload, SDL_BLENDMODE_NONE);
    // Rows are packed with four bytes a pixel and no padding, which is the pitch SoftwarePitch
    // reports.
    d.software.assign(static_cast<size_t>(kLogicalWidth) * 4 * kLogicalHeight, 0);
  }
  // Cleared before the watch is registered, so that a reset arriving from then on is not wiped
  // out.
  d.lost = false;
  if (SDL_WasInit(SDL_INIT_EVENTS)) {
    SDL_AddEventWatch(&Impl::EventWatch, &d);
    d.watching = true;
  }
  // With several displays the one opened last receives the coordinate mapping.
  g_current = this;
  return 0;
}

// The order matters: the watch goes first because it can write to d, textures go before the
// renderer that owns them, and the renderer before the surface it draws into. Pointers are nulled,
// so a repeated call finds nothing to release. config, lost and the size limits keep their last
// values.
void Display::Close() {
  Impl& d = *impl_;
  if (g_current == this) g_current = nullptr;
  if (d.watching) SDL_DelEventWatch(&Impl::EventWatch, &d);
  d.watching = false;
  if (d.target) SDL_DestroyTexture(d.target);
  if (d.upload) SDL_DestroyTexture(d.upload);
  d.target = d.upload = nullptr;
  if (d.renderer) SDL_DestroyRenderer(d.renderer);
  d.renderer = nullptr;
  if (d.offscreen) SDL_FreeSurface(d.offscreen);
  d.offscreen = nullptr;
  d.window = nullptr;
  d.software.clear();
  // clear alone would keep the buffer's memory allocated.
  d.software.shrink_to_fit();
  d.glRenderer.clear();
  d.formats = 0;
  d.accelerated = false;
  d.vsync = false;
  d.scaleX = d.scaleY = 1;
  d.offsetX = d.offsetY = 0;
}

bool Display::IsOpen() const {
  return impl_->renderer != nullptr;
}
bool Display::IsHardware() const {
  return impl_->target != nullptr;
}
bool Display::IsAccelerated() const {
  return impl_->accelerated;
}
uint32_t Display::TextureFormats() const {
  return impl_->formats;
}
int Display::MaxTextureWidth() const {
  return impl_->maxTextureWidth;
}
int Display::MaxTextureHeight() const {
  return impl_->maxTextureHeight;
}
const DisplayConfig& Display::Config() const {
  return impl_->config;
}

// Both strings are emptied first, so a part that cannot be found comes back empty. Renderer
// "opengl" with the OpenGL string "llvmpipe" gives "opengl (llvmpipe)".
void Display::GetIdentity(std::string* device, std::string* system) const {
  device->clear();
  system->clear();
  SDL_RendererInfo info;
  if (impl_->renderer && SDL_GetRendererInfo(impl_->renderer, &info) == 0 && info.name)
    *device = info.name;
  if (!impl_->glRenderer.empty()) *device += " (" + impl_->glRenderer + ")";
  if (const char* driver = SDL_GetCurrentVideoDriver()) *system = driver;
}

// Asks for the monitor the window is on now, so the answer can change when the window moves. It is
// -1 off screen and when SDL does not know the rate, which it reports as 0.
int Display::RefreshRate() const {
  if (!impl_->window) return -1;
  int index = SDL_GetWindowDisplayIndex(impl_->window);
  SDL_DisplayMode mode;
  if (index < 0 || SDL_GetCurrentDisplayMode(index, &mode) != 0 || mode.refresh_rate <= 0)
    return -1;
  return mode.refresh_rate;
}

void Display::MarkLost() {
  impl_->lost = true;
}

// Ignored off screen, and a repeated request does not reach SDL.
void Display::SetVSync(bool on) {
  if (impl_->renderer && impl_->window && on != impl_->vsync) {
    SDL_RenderSetVSync(impl_->renderer, on ? 1 : 0);
    impl_->vsync = on;
  }
}

// Reads and clears in one step, so a loss is handed out once. Until then BeginScene and
// BeginPresent keep returning kDisplayLost.
bool Display::TakeLost() {
  bool lost = impl_->lost;
  impl_->lost = false;
  return lost;
}

// The caller owns the record and gives it back through DestroyTexture or ForgetTexture. Access is
// streaming because LockTexture needs it.
DisplayTexture* Display::CreateTexture(TextureFormat format, int width, int height) {
  if (!impl_->renderer || width <= 0 || height <= 0) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(impl_->renderer, SdlFormat(format),
                                     SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!t) return nullptr;
  auto* texture = new DisplayTexture;
  texture->texture = t;
  texture->format = format;
  texture->width = width;
  texture->height = height;
  ++impl_->textures;
  return texture;
}

void Display::DestroyTexture(DisplayTexture* texture) {
  if (!texture) return;
  // A texture outliving its device was destroyed with the device already.
  if (impl_->renderer && texture->texture) SDL_DestroyTexture(texture->texture);
  --impl_->textures;
  delete texture;
}

// Frees the record alone; the SDL texture stays with its renderer, which destroys its remaining
// textures when it goes.
void Display::ForgetTexture(DisplayTexture* texture) {
  delete texture;
}

// The memory is for writing: SDL does not promise that it holds the old picture, so the caller
// must fill all of it. pitch can exceed the width in bytes, so rows have to be stepped by it.
bool Display::LockTexture(DisplayTexture* texture, uint8_t** pixels, int* pitch) {
  if (!impl_->renderer || !texture) return false;
  void* p = nullptr;
  if (SDL_LockTexture(texture->texture, nullptr, &p, pitch) != 0) return false;
  *pixels = static_cast<uint8_t*>(p);
  return true;
}

bool Display::UnlockTexture(DisplayTexture* texture) {
  if (!impl_->renderer || !texture) return false;
  SDL_UnlockTexture(texture->texture);
  return true;
}

// Needs the hardware back buffer; the software path gets kDisplayNotOpen, as its frames are
// written through SoftwarePixels.
int32_t Display::BeginScene(bool clear, uint32_t colour) {
  Impl& d = *impl_;
  if (!d.renderer || !d.target) return kDisplayNotOpen;
  if (d.lost) return kDisplayLost;
  // A BeginPresent that was never followed by EndPresent would otherwise leave its window scaling
  // on the vertices of this scene.
  d.scaleX = d.scaleY = 1;
  d.offsetX = d.offsetY = 0;
  if (SDL_SetRenderTarget(d.renderer, d.target) != 0) return kDisplayLost;
  if (clear) {
    SDL_SetRenderDrawColor(d.renderer, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF,
                           colour >> 24);
    SDL_RenderClear(d.renderer);
  }
  return 0;
}

// Empty because BeginPresent unbinds the back buffer itself; draws made before that still land in
// it.
void Display::EndScene() {}

namespace {

// A strip of four vertices that is an upright rectangle with texture coordinates along its axes:
// the common case of an image drawn without rotation, copied with exact texel placement.
bool IsUprightQuad(const DisplayVertex* v) {
  // Compared exactly: a slightly rotated quad fails and goes through the triangle path. Equal
  // colours are required because CopyQuad has one colour for the whole copy. Mirrored quads pass,
  // since the extents need only differ from zero.
  return v[0].x == v[1].x && v[2].x == v[3].x && v[0].y == v[2].y && v[1].y == v[3].y &&
         v[0].u == v[1].u && v[2].u == v[3].u && v[0].v == v[2].v && v[1].v == v[3].v &&
         v[0].diffuse == v[1].diffuse && v[0].diffuse == v[2].diffuse &&
         v[0].diffuse == v[3].diffuse && v[0].x != v[2].x && v[0].y != v[1].y;
}

}  // namespace

int32_t Display::DrawStrip(DisplayTexture* texture, const DisplayVertex* vertices, int count,
                           bool blend, bool linear) {
  if (texture && count == 4 && impl_->renderer && IsUprightQuad(vertices))
    return impl_->CopyQuad(texture, vertices, blend, linear);
  std::vector<int> indices;
  // Each vertex from the third on closes a triangle with the two before it: five vertices give 0 1
  // 2, 1 2 3 and 2 3 4. Below three the list stays empty and Draw returns without drawing.
  for (int i = 2; i < count; ++i) {
    indices.push_back(i - 2);
    indices.push_back(i - 1);
    indices.push_back(i);
  }
  return impl_->Draw(texture, vertices, count, indices, blend, linear);
}

int32_t Display::DrawFan(DisplayTexture* texture, const DisplayVertex* vertices, int count,
                         bool blend, bool linear) {
  std::vector<int> indices;
  // Every triangle shares vertex 0: five vertices give 0 1 2, 0 2 3 and 0 3 4.
  for (int i = 2; i < count; ++i) {
    indices.push_back(0);
    indices.push_back(i - 1);
    indices.push_back(i);
  }
  return impl_->Draw(texture, vertices, count, indices, blend, linear);
}

// Works in pixels of the current render target, without the presentation scale and offset. Right
// and bottom are exclusive: left 10 and right 30 fill 20 columns. A null rect fills everything, an
// empty or inverted one nothing.
int32_t Display::ClearRect(const DisplayRect* rect, uint32_t colour) {
  Impl& d = *impl_;
  if (!d.renderer) return kDisplayNotOpen;
  // Without blending the colour's alpha is written as it stands instead of being mixed with what
  // is there.
  SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(d.renderer, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF,
                         colour >> 24);
  if (!rect) return SDL_RenderFillRect(d.renderer, nullptr) == 0 ? 0 : kDisplayFailed;
  if (rect->right <= rect->left || rect->bottom <= rect->top) return 0;
  SDL_Rect r{rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top};
  return SDL_RenderFillRect(d.renderer, &r) == 0 ? 0 : kDisplayFailed;
}

// Null on the hardware path and while closed. The pointer is good until the next Open or Close.
uint8_t* Display::SoftwarePixels() {
  return impl_->software.empty() ? nullptr : impl_->software.data();
}

int Display::SoftwarePitch() const {
  return impl_->software.empty() ? 0 : kLogicalWidth * 4;
}

void Display::GetOutputSize(int* width, int* height) const {
  *width = *height = 0;
  SDL_Renderer* r = impl_->renderer;
  if (!r) return;
  // While the back buffer is the target SDL reports its size instead of the window's.
  SDL_Texture* target = SDL_GetRenderTarget(r);
  // The target is bound again afterwards, so a call in the middle of a scene does not send later
  // draws to the window.
  if (target) SDL_SetRenderTarget(r, nullptr);
  SDL_GetRendererOutputSize(r, width, height);
  if (target) SDL_SetRenderTarget(r, target);
}

// Computed anew at each call, so a resized window is followed without any notice.
DisplayRect Display::OutputPicture() const {
  int w = 0, h = 0;
  GetOutputSize(&w, &h);
  return FitPicture(w, h, impl_->config);
}

// Puts the picture on the output and switches the draw calls to it: until EndPresent, vertices
// still use picture coordinates but land on top of the scaled picture.
int32_t Display::BeginPresent() {
  Impl& d = *impl_;
  if (!d.renderer) return kDisplayNotOpen;
  if (d.lost) return kDisplayLost;
  SDL_Texture* source = d.target ? d.target : d.upload;
  // The software buffer is only read here, so the same contents can be presented again.
  if (!d.target && SDL_UpdateTexture(d.upload, nullptr, d.software.data(), SoftwarePitch()) != 0)
    return kDisplayLost;
  if (SDL_SetRenderTarget(d.renderer, nullptr) != 0) return kDisplayLost;
  DisplayRect out = OutputPicture();
  int ow = out.right - out.left, oh = out.bottom - out.top;
  // SDL leaves the output undefined after a present, so all of it is cleared, which also blackens
  // the borders around the picture.
  SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
  SDL_RenderClear(d.renderer);
  // At the picture's own size nearest sampling copies pixels exactly; any other size is smoothed.
  SDL_SetTextureScaleMode(source, ow == kLogicalWidth && oh == kLogicalHeight
                                      ? SDL_ScaleModeNearest
                                      : SDL_ScaleModeLinear);
  SDL_Rect dst{out.left, out.top, ow, oh};
  if (SDL_RenderCopy(d.renderer, source, nullptr, &dst) != 0) return kDisplayLost;
  // A picture shown at twice kLogicalWidth from column 100 gives scaleX 2 and offsetX 100, so a
  // vertex at x 10 lands at 120.
  d.scaleX = static_cast<float>(ow) / kLogicalWidth;
  d.scaleY = static_cast<float>(oh) / kLogicalHeight;
  d.offsetX = static_cast<float>(out.left);
  d.offsetY = static_cast<float>(out.top);
  return 0;
}

int32_t Display::EndPresent() {
  Impl& d = *impl_;
  if (!d.renderer) return kDisplayNotOpen;
  SDL_RenderPresent(d.renderer);
  // Off-screen frames are not counted as shown.
  if (d.window) MarkStartupPoint(kFirstFrameShown);
  d.scaleX = d.scaleY = 1;
  d.offsetX = d.offsetY = 0;
  // A loss noted during the frame is reported here, after the present has been issued.
  return d.lost ? kDisplayLost : 0;
}

// Shows the stored picture again; whatever was drawn between BeginPresent and EndPresent is not
// kept and so does not return.
int32_t Display::Repaint() {
  int32_t rc = BeginPresent();
  if (rc < 0) return rc;
  return EndPresent();
}

// pixels must hold kLogicalHeight rows, pitch bytes apart, with at least kLogicalWidth * 4 bytes
// in each.
bool Display::ReadBackBuffer(uint8_t* pixels, int pitch) {
  Impl& d = *impl_;
  if (!d.renderer) return false;
  if (!d.target) {
    // Copied row by row because the caller's pitch may differ from the buffer's.
    for (int y = 0; y < kLogicalHeight; ++y)
      std::memcpy(pixels + static_cast<size_t>(y) * pitch,
                  d.software.data() + static_cast<size_t>(y) * SoftwarePitch(), kLogicalWidth * 4);
    return true;
  }
  // The previous target is restored, so a read in the middle of a scene does not redirect later
  // draws.
  SDL_Texture* previous = SDL_GetRenderTarget(d.renderer);
  SDL_SetRenderTarget(d.renderer, d.target);
  bool ok = SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
  SDL_SetRenderTarget(d.renderer, previous);
  return ok;
}

// Width and height are in output pixels. A present leaves the output undefined, so the read
// belongs between BeginPresent and EndPresent.
bool Display::ReadWindow(uint8_t* pixels, int pitch, int width, int height) {
  Impl& d = *impl_;
  if (!d.renderer) return false;
  SDL_Texture* previous = SDL_GetRenderTarget(d.renderer);
  SDL_SetRenderTarget(d.renderer, nullptr);
  SDL_Rect r{0, 0, width, height};
  bool ok = SDL_RenderReadPixels(d.renderer, &r, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
  SDL_SetRenderTarget(d.renderer, previous);
  return ok;
}

// Turns a window position into picture coordinates, the reverse of BeginPresent's scaling. With no
// open display the values stay as they are. Nothing is clamped, so a point over the borders can
// give a result outside the picture.
void WindowToPicture(WindowHandle window, int* x, int* y) {
  if (!g_current || !g_current->IsOpen()) return;
  DisplayRect out = g_current->OutputPicture();
  int ow = out.right - out.left, oh = out.bottom - out.top;
  if (ow <= 0 || oh <= 0) return;
  // Window coordinates are in the window's points; a high-density output has more pixels.
  int64_t px = *x, py = *y;
  SDL_Window* sdl = SdlWindowFor(window);
  if (sdl) {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(sdl, &ww, &wh);
    g_current->GetOutputSize(&pw, &ph);
    // With a window 800 points wide and an output of 1600 pixels, x 400 becomes 800. The 64-bit
    // values leave room for the product before the division.
    if (ww > 0 && wh > 0 && (ww != pw || wh != ph)) {
      px = px * pw / ww;
      py = py * ph / wh;
    }
  }
  // A picture from column 100 at twice kLogicalWidth turns output column 120 into x 10.
  px = (px - out.left) * kLogicalWidth / ow;
  py = (py - out.top) * kLogicalHeight / oh;
  *x = static_cast<int>(px);
  *y = static_cast<int>(py);
}

// Looks for a known word anywhere in the string, since drivers add versions and other details
// around it. The string is lowered first, so entries in the table must be lower case. Null and
// empty strings give false.
bool IsSoftwareRasteriser(const char* glRenderer) {
  if (!glRenderer) return false;
  std::string name(glRenderer);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Mesa's CPU drivers, Google's and Microsoft's CPU renderers, and Apple's.
  static const char* const kSoftware[] = {
      "llvmpipe",    "softpipe",    "swrast",       "software rasterizer",
      "swiftshader", "gdi generic", "basic render", "software renderer",
      "lavapipe"};
  for (const char* word : kSoftware)
    if (name.find(word) != std::string::npos) return true;
  return false;
}

void SetTreatSoftwareDeviceAsAccelerated(bool on) {
  g_treatSoftwareAsAccelerated = on;
}

void SetTextureFormatsOverride(uint32_t formats) {
  g_formatsOverride = formats;
}

void SimulateDisplayLost() {
  // A device with an event queue learns it from the queue, as from a real reset.
  if (g_current && g_current->impl_->watching) {
    // SDL_PushEvent runs the event watches itself, so EventWatch has set the flag by the time it
    // returns; the event also stays queued for the program's own loop.
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_RENDER_TARGETS_RESET;
    SDL_PushEvent(&event);
    return;
  }
  if (g_current) g_current->MarkLost();
}

}  // namespace platform
