#pragma once
// The display device in the role the engine's renderer was designed against: a device that draws
// textured triangles into a persistent 800 by 600 back buffer (the hardware path), or a plain
// 32-bit buffer that the program fills itself and that is uploaded at present (the software
// path). Both present the 800 by 600 picture into the window, scaled into the picture rectangle.
//
// It stands on SDL_Renderer. A window that has no SDL window behind it (the headless backend)
// gets an off-screen device of the same kind, so that frames can be drawn and read back in tests.
//
// Results are HRESULT-style 32-bit codes: 0 for success, negative for failure.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

struct WindowObject;
using WindowHandle = WindowObject*;

// Failures the display reports besides success (0).
constexpr int32_t kDisplayFailed = static_cast<int32_t>(0x80004005);       // the device refused
constexpr int32_t kDisplayOutOfMemory = static_cast<int32_t>(0x8007000E);  // allocation failed
constexpr int32_t kDisplayLost = static_cast<int32_t>(0x887601C2);     // device or target was reset
constexpr int32_t kDisplayNotOpen = static_cast<int32_t>(0x88760082);  // no device

constexpr int kLogicalWidth = 800;
constexpr int kLogicalHeight = 600;

// Texture formats a device may offer for tiles. Bits of Display::TextureFormats().
enum class TextureFormat : uint32_t {
  kArgb4444 = 1,
  kArgb8888 = 2,
  kRgb565 = 4,
};

struct DisplayRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct DisplayConfig {
  bool fullScreen = false;
  bool hardware = true;  // a drawing device with a back buffer; false: the program's own buffer
  // The display the engine asked for (800 by 600, or the scaled display size) and where the
  // 800 by 600 picture lies on it. That display is fitted into the real window keeping its
  // aspect ratio.
  int displayWidth = kLogicalWidth;
  int displayHeight = kLogicalHeight;
  DisplayRect picture{0, 0, kLogicalWidth, kLogicalHeight};
};

// One vertex of a textured triangle, in back-buffer pixels; pixel (x, y) covers the square from
// (x, y) to (x + 1, y + 1). diffuse is 0xAARRGGBB and modulates the texel.
struct DisplayVertex {
  float x = 0;
  float y = 0;
  uint32_t diffuse = 0xFFFFFFFF;
  float u = 0;
  float v = 0;
};

struct DisplayTexture;  // a texture of the open device

class Display {
 public:
  Display();
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // Builds the device on the window. Whatever was open is closed first.
  int32_t Open(WindowHandle window, const DisplayConfig& config);
  void Close();  // every texture made by the device must have been destroyed before
  bool IsOpen() const;
  bool IsHardware() const;
  bool IsAccelerated() const;       // the device draws on a graphics card
  uint32_t TextureFormats() const;  // bits of TextureFormat
  int MaxTextureWidth() const;
  int MaxTextureHeight() const;
  int RefreshRate() const;  // Hz, or -1 when unknown
  void SetVSync(bool on);   // presents wait for the vertical blank
  const DisplayConfig& Config() const;
  // The device's name and the video system's, for the crash report.
  void GetIdentity(std::string* device, std::string* system) const;

  // True once when the device or its back buffer was reset since the last call (or since Open):
  // the textures and the back buffer are gone and the display must be built again.
  bool TakeLost();
  void MarkLost();  // the system dropped the device or its back buffer

  // Hardware path. Textures are write-only: a lock hands out the whole texture, whose contents
  // are undefined until written.
  DisplayTexture* CreateTexture(TextureFormat format, int width, int height);
  void DestroyTexture(DisplayTexture* texture);
  // Frees the handle of a texture whose device is gone (the device took the texture with it).
  static void ForgetTexture(DisplayTexture* texture);
  bool LockTexture(DisplayTexture* texture, uint8_t** pixels, int* pitch);
  bool UnlockTexture(DisplayTexture* texture);

  // Starts drawing into the back buffer; with clear it becomes 0xAARRGGBB colour.
  int32_t BeginScene(bool clear, uint32_t colour);
  void EndScene();
  // A triangle strip or fan, textured when texture is given. blend: source alpha over the
  // destination, else the destination is replaced. linear: bilinear texture filtering, else
  // nearest.
  int32_t DrawStrip(DisplayTexture* texture, const DisplayVertex* vertices, int count, bool blend,
                    bool linear);
  int32_t DrawFan(DisplayTexture* texture, const DisplayVertex* vertices, int count, bool blend,
                  bool linear);
  // Fills the rectangle of the back buffer (null: all of it) with 0xAARRGGBB, no blending.
  int32_t ClearRect(const DisplayRect* rect, uint32_t colour);

  // Software path: the program's 32-bit B, G, R, X back buffer, 800 by 600, top row first.
  uint8_t* SoftwarePixels();
  int SoftwarePitch() const;

  // Presenting: BeginPresent puts the back buffer into the picture rectangle of the window;
  // between BeginPresent and EndPresent triangles are drawn over the shown picture (vertices in
  // 800 by 600 coordinates, not into the back buffer: the software cursor); EndPresent shows it.
  int32_t BeginPresent();
  int32_t EndPresent();
  // Shows the back buffer again without anything drawn over it.
  int32_t Repaint();

  // Copies the 800 by 600 back buffer into pixels (B, G, R, A bytes, top row first).
  bool ReadBackBuffer(uint8_t* pixels, int pitch);
  // Copies the presented window picture (its output size) for tests; false when not open.
  bool ReadWindow(uint8_t* pixels, int pitch, int width, int height);
  void GetOutputSize(int* width, int* height) const;

  // Where the 800 by 600 picture lies in the window's pixels now.
  DisplayRect OutputPicture() const;

 private:
  friend void SimulateDisplayLost();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Where the picture lands in an output of outputWidth by outputHeight pixels: the display the
// engine asked for is fitted into the output keeping its aspect ratio (bars on two sides), and
// the picture rectangle is mapped with it.
DisplayRect FitPicture(int outputWidth, int outputHeight, const DisplayConfig& config);

// Maps a point in window coordinates back into the 800 by 600 picture of the open display (the
// one place where input coordinates are scaled). Without an open display the point stays.
void WindowToPicture(WindowHandle window, int* x, int* y);

// Whether an OpenGL renderer string names a rasteriser that draws on the CPU (Mesa's llvmpipe,
// softpipe and swrast and the like): such a device is not accelerated, whatever it reports.
bool IsSoftwareRasteriser(const char* glRenderer);

// Tests: lets a device without acceleration count as accelerated (SDL's software renderer
// under the dummy video driver).
void SetTreatSoftwareDeviceAsAccelerated(bool on);
// Tests: pretends that the device offers only these TextureFormat bits (0: what it offers).
void SetTextureFormatsOverride(uint32_t formats);
// Tests: marks the open device as reset, as the system does when it drops render targets.
void SimulateDisplayLost();

}  // namespace platform
