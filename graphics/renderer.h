#pragma once
// The one display device of the program: puts the logical 800 by 600 picture on the screen in a
// window or in full screen, through the drawing device (the hardware path) or through the
// program's own 32-bit buffer (the software path), and owns every image and bitmap font.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/base/rect.h"
#include "engine/base/string.h"
#include "graphics/display_state.h"
#include "graphics/hresult.h"
#include "platform/display.h"

class Image;
class Font;
class Transform2D;
struct ImageInfo;

namespace platform {
struct WindowObject;
using WindowHandle = WindowObject*;
}  // namespace platform

// The web page named by the two display error messages.
extern const char kDisplayHelpAddress[];

// What the renderer needs from the program above it, handed in by its owner: the title of its
// error boxes, a redraw of the whole scene once the display was rebuilt, and the maker of the
// bitmap fonts it registers (the font class lives in the user interface library). Without a
// font maker no font loads.
struct RendererHooks {
  std::function<String()> title;
  std::function<void()> requestRedraw;
  std::function<Font*(int id, const char* metricsPath)> loadFontFile;
  std::function<Font*(int id, int textResourceId, void* module)> loadFontResource;
  std::function<void(Font*)> freeFont;
};

class Renderer {
 public:
  Renderer();
  virtual ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void SetHooks(RendererHooks hooks) { hooks_ = std::move(hooks); }

  // Display set-up.
  HRESULT InitDisplay(platform::WindowHandle window, bool fullScreen, bool useDesktopDepth);
  bool EnsureDevice();
  void Release(bool normalCooperativeLevel);
  void SetNormalCooperativeLevel();
  void ReportError(HRESULT code);
  int GetMonitorFrequency();
  bool SetWaitForVBlank(bool on);  // returns the previous value
  bool GetWaitForVBlank() const { return waitForVBlank_; }
  int GetDisplayRightEdge();
  bool Is3DCapable() const { return threeDCapable_; }
  // The display check: whether the device draws the game correctly (stored in the settings).
  bool Check3DCapabilities();
  bool Run3DSelfTest();
  void SetDisplayError(int stringId, HRESULT code);
  void AddDisplayWarning(int stringId);
  // Whether the main window has the activation; the display is rebuilt only while it has.
  void SetWindowActive(bool active) { windowActive_ = active; }

  // Frame.
  bool BeginFrame(bool clear);
  void EndFrame();
  void Present();

  // Images.
  Image* FindImage(int id);
  Image* LoadImageFromMemory(int id, const void* data, unsigned size, int kind, int colorKey);
  void LoadImageFromResource(int id, int colorKey);
  void UnloadImage(int id);
  Image* CreateImage(int width, int height, int colorKey);
  void RemoveLooseImage(Image* image);
  void UnloadAllImages();
  void ReleaseImageSurfaces();
  void GetImageInfo(int id, ImageInfo* out);
  void PrepareImageFrames(int id, int columns, int rows);
  bool DrawImage(int x, int y, Image* image, const Rect* src, const Transform2D* matrix, int alpha,
                 const Rect* clip, Rect* outDrawn);
  bool DrawImageById(int x, int y, int id, const Rect* src, const Transform2D* matrix, int alpha,
                     const Rect* clip, Rect* outDrawn);
  bool DrawImageObject(int x, int y, Image* image, const Rect* src, const Transform2D* matrix,
                       int alpha, const Rect* clip, Rect* outDrawn);

  // Fonts.
  bool LoadFontFromFile(const char* metricsPath, int id);
  Font* FindFont(int id);
  Font* LoadFontFromResource(int id, int textResourceId, void* module);
  void UnloadAllFonts();

  // Software cursor of the hardware path: drawn over each presented frame, never into the back
  // buffer, so nothing is saved under it.
  void SetSoftwareCursor(const Rect* rect, int imageId);
  void DrawSoftwareCursor();
  void EraseSoftwareCursor();

  // The drawing device (tests read frames back through it).
  platform::Display& Device() { return display_; }
  // Copies the 800 by 600 back buffer (B, G, R, A, top row first); false without a display.
  bool ReadBackBuffer(uint8_t* pixels, int pitch);

 private:
  void SetWindowStyle(bool fullScreen);
  HRESULT CreateDisplay();
  HRESULT CreateDevice3D();
  bool BeginTestScene(bool blend);
  bool FillTestTexture(uint32_t a, uint32_t b);
  bool DrawTestQuad(int x, int y, int alpha);
  bool CheckTestPixels(uint32_t expected, bool shiftTest);
  void Release3DTest();

  platform::WindowHandle window_ = nullptr;
  platform::Display display_;

  // Software cursor.
  Rect cursorRect_ = {};
  int cursorImageId_ = -1;

  bool waitForVBlank_ = false;
  bool reportingError_ = false;
  bool threeDCapable_ = false;
  bool windowActive_ = true;
  platform::DisplayTexture* testTexture_ = nullptr;
  bool testBlend_ = false;

  std::map<int, Image*> images_;
  std::map<int, Font*> fonts_;
  RendererHooks hooks_;
  std::vector<Image*> looseImages_;
};

// The screen rectangle operations (null rect: the whole 800 by 600 screen).
void FillScreenRect(const Rect* rect, uint32_t colour);
void BlendScreenRect(const Rect* rect, int alpha, uint32_t colour);
