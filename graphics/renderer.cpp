#include "graphics/renderer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/win_arith.h"
#include "graphics/display_check.h"
#include "graphics/software_draw.h"
#include "graphics/texture_draw.h"
#include "graphics/texture_formats.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "platform/window.h"

const char kDisplayHelpAddress[] = "https://www.microsoft.com/download/details.aspx?id=35";

namespace {

constexpr int kStringNoDisplay = 69;
constexpr int kStringDisplayError = 70;

// The texts of the string table, for a program built without its resources.
constexpr const char* kNoDisplayText =
    "You must install the Microsoft DirectX library to play the game.\n\nPlease go to the "
    "following site to obtain the latest version: ";
constexpr const char* kDisplayErrorText =
    "A Microsoft DirectX error occurred: %X\n\nPlease try restarting the game.\n\nIf problems "
    "persist, please go to the following site to download the latest version of DirectX: ";

std::string DisplayErrorText(HRESULT code) {
  const char* text =
      platform::FindResourceString(code == kHrNoDisplay ? kStringNoDisplay : kStringDisplayError);
  if (!text) text = code == kHrNoDisplay ? kNoDisplayText : kDisplayErrorText;
  std::string out(text);
  if (code != kHrNoDisplay) {
    // The text is data, not a format: only its "%X" is replaced.
    size_t at = out.find("%X");
    if (at != std::string::npos) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(code));
      out.replace(at, 2, hex);
    }
  }
  return out + kDisplayHelpAddress;
}

}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
  UnloadAllImages();
  UnloadAllFonts();
  Release(false);
  FreeScratch();
}

// Desktop full screen keeps the desktop's colour depth whatever is asked, so the depth flag
// changes nothing here.
HRESULT Renderer::InitDisplay(platform::WindowHandle window, bool fullScreen,
                              bool /*useDesktopDepth*/) {
  window_ = window;
  Release(true);
  DisplayState& ds = GetDisplayState();
  if (fullScreen) {
    ds.scaled = ds.sizeFromSwitches;
    ds.picture = Rect{0, 0, ds.displayWidth, ds.displayHeight};
    ChoosePictureRect(&ds);
  }
  if (ds.fullScreen != fullScreen) SetWindowStyle(fullScreen);
  HRESULT hr = CreateDisplay();
  if (FAILED(hr)) return hr;
  if (hooks_.requestRedraw) hooks_.requestRedraw();
  return kHrOk;
}

void Renderer::SetWindowStyle(bool fullScreen) {
  DisplayState& ds = GetDisplayState();
  if (fullScreen) {
    if (window_ && platform::IsIconic(window_)) platform::ShowWindow(window_, platform::SW_RESTORE);
    // Shown first: a hidden window takes full screen only once it is shown.
    if (window_) platform::ShowWindow(window_, platform::SW_SHOW);
    if (window_) platform::SetWindowFullscreen(window_, true, 800, 600);
    ds.fullScreen = true;
  } else {
    if (window_) platform::SetWindowFullscreen(window_, false, 800, 600);
    if (window_) platform::ShowWindow(window_, platform::SW_SHOW);
    ds.fullScreen = false;
  }
}

HRESULT Renderer::CreateDisplay() {
  DisplayState& ds = GetDisplayState();
  platform::DisplayConfig config;
  config.fullScreen = ds.fullScreen;
  // The drawing device scales the picture in full screen; the software path never does.
  config.displayWidth = 800;
  config.displayHeight = 600;
  config.picture = platform::DisplayRect{0, 0, 800, 600};

  config.hardware = true;
  if (ds.fullScreen && ds.scaled) {
    config.displayWidth = ds.displayWidth;
    config.displayHeight = ds.displayHeight;
    config.picture =
        platform::DisplayRect{ds.picture.left, ds.picture.top, ds.picture.right, ds.picture.bottom};
  }
  // A stored refusal is reused without a test, so no drawing device is opened for it.
  HRESULT hr = kHrOk;
  if (StoredDisplayVerdictRefuses()) {
    threeDCapable_ = false;
  } else {
    hr = display_.Open(window_, config);
    threeDCapable_ = SUCCEEDED(hr) && Check3DCapabilities();
  }
  ds.use3D = threeDCapable_ && ds.hardwareAcceleration;
  if (!ds.use3D) {
    ds.scaled = false;
    config.hardware = false;
    config.displayWidth = 800;
    config.displayHeight = 600;
    config.picture = platform::DisplayRect{0, 0, 800, 600};
    hr = display_.Open(window_, config);
    // No device can show even the program's own buffer: there is no display to speak of.
    if (FAILED(hr)) return kHrNoDisplay;
  }
  if (ds.use3D) {
    hr = CreateDevice3D();
    if (FAILED(hr)) return hr;
  }
  return kHrOk;
}

HRESULT Renderer::CreateDevice3D() {
  DisplayState& ds = GetDisplayState();
  ds.minTileWidth = 32;
  ds.minTileHeight = 32;
  ds.maxTileWidth = std::min(display_.MaxTextureWidth(), 512);
  ds.maxTileHeight = std::min(display_.MaxTextureHeight(), 512);
  ds.squareTexturesOnly = false;
  if (!ChooseTextureFormats(display_.TextureFormats(), &ds)) return kHrNoTextureFormat;
  const bool scaled = ds.fullScreen && ds.scaled;
  ds.screenTransform.SetIdentity();
  if (scaled) {
    ds.screenTransform.Scale((ds.picture.right - ds.picture.left) * 0.00125f,
                             (ds.picture.bottom - ds.picture.top) * 0.0016666667f);
    ds.screenTransform.Translate(static_cast<float>(ds.picture.left),
                                 static_cast<float>(ds.picture.top));
  }
  HRESULT hr = display_.BeginScene(true, 0xFF000000);
  if (FAILED(hr)) return hr;
  display_.EndScene();
  ds.device = &display_;
  return kHrOk;
}

bool Renderer::EnsureDevice() {
  if (reportingError_) return false;
  if (!display_.IsOpen()) {
    if (!windowActive_) return false;
    bool full = GetDisplayState().fullScreen;
    if (FAILED(InitDisplay(window_, full, false)) && FAILED(InitDisplay(window_, full, true)))
      return false;
  }
  return true;
}

void Renderer::Release(bool normalCooperativeLevel) {
  if (normalCooperativeLevel) SetNormalCooperativeLevel();
  ReleaseImageSurfaces();
  DisplayState& ds = GetDisplayState();
  ds.device = nullptr;
  ds.softwarePixels = nullptr;
  ds.softwarePitch = 0;
  display_.Close();
}

// Desktop full screen never changes the display mode, so there is no mode to hand back.
void Renderer::SetNormalCooperativeLevel() {}

void Renderer::ReportError(HRESULT code) {
  reportingError_ = true;
  SetNormalCooperativeLevel();
  std::string text = DisplayErrorText(code);
  const String title = hooks_.title ? hooks_.title() : String();
  platform::MessageBox(window_, text.c_str(), title.CStr(), platform::MB_ICONHAND);
  reportingError_ = false;
  GetDisplayCheckSettings().lastTestVersion.clear();
}

int Renderer::GetMonitorFrequency() {
  int rate = display_.IsOpen() ? display_.RefreshRate() : -1;
  return rate > 0 ? rate : platform::GetDisplayRefreshRate();
}

bool Renderer::SetWaitForVBlank(bool on) {
  bool previous = waitForVBlank_;
  waitForVBlank_ = on;
  return previous;
}

int Renderer::GetDisplayRightEdge() {
  const DisplayState& ds = GetDisplayState();
  if (!ds.scaled) return 800;
  int width = ds.picture.right - ds.picture.left;
  if (width <= 0) return 800;
  return 800 + MulDiv(ds.displayWidth - ds.picture.right, 800, width);
}

bool Renderer::BeginFrame(bool clear) {
  if (!EnsureDevice()) return false;
  DisplayState& ds = GetDisplayState();
  if (ds.use3D) {
    // The device must exist before anything is drawn into it, the clear included.
    if (!display_.IsOpen() || !display_.IsHardware() ||
        FAILED(display_.BeginScene(clear, 0xFF000000))) {
      Release(true);
      return false;
    }
    ds.blendEnabled = false;
    ds.linearFiltering = false;
    return true;
  }
  uint8_t* pixels = display_.SoftwarePixels();
  if (!pixels || display_.TakeLost()) {
    Release(true);
    return false;
  }
  ds.softwarePixels = pixels;
  ds.softwarePitch = display_.SoftwarePitch();
  // Cleared like the device's back buffer, so that both paths start a frame alike.
  if (clear) SoftwareFillScreenRect(nullptr, 0);
  return true;
}

void Renderer::EndFrame() {
  DisplayState& ds = GetDisplayState();
  if (ds.use3D) {
    if (display_.IsOpen()) display_.EndScene();
  }
}

void Renderer::Present() {
  if (!EnsureDevice()) return;
  DisplayState& ds = GetDisplayState();
  display_.SetVSync(waitForVBlank_);
  HRESULT hr = display_.BeginPresent();
  if (SUCCEEDED(hr)) {
    if (ds.use3D) DrawSoftwareCursor();
    hr = display_.EndPresent();
  }
  // Lost devices, resets of the back buffer and the like end here; the next frame rebuilds.
  if (FAILED(hr)) Release(true);
}

bool Renderer::ReadBackBuffer(uint8_t* pixels, int pitch) {
  return display_.IsOpen() && display_.ReadBackBuffer(pixels, pitch);
}

void FillScreenRect(const Rect* rect, uint32_t colour) {
  const DisplayState& ds = GetDisplayState();
  if (ds.use3D) {
    HardwareFillScreenRect(rect, colour);
  } else {
    SoftwareFillScreenRect(rect, colour);
  }
}

void BlendScreenRect(const Rect* rect, int alpha, uint32_t colour) {
  alpha = std::clamp(alpha, 0, 255);
  const DisplayState& ds = GetDisplayState();
  if (ds.use3D) {
    HardwareBlendScreenRect(rect, alpha, colour);
  } else {
    SoftwareBlendScreenRect(rect, alpha, colour);
  }
}
