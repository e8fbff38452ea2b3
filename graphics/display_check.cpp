// The display check: whether the drawing device draws the game correctly. It records the
// device's identity, refuses devices without acceleration or a usable texture format, and draws
// three test patterns into the back buffer, reading the results back pixel by pixel. Its
// verdict is reused while the program version and the desktop stay the same.
#include "graphics/display_check.h"

#include <cstdio>
#include <vector>

#include "graphics/renderer.h"
#include "graphics/texture_formats.h"
#include "platform/display.h"
#include "platform/resources.h"
#include "platform/window.h"

namespace {

// A fallback entry; its id must equal the number passed to SetDisplayError, AddDisplayWarning or
// DisplayCheckMessage.
struct MessageText {
  int id;
  const char* text;
};

// The texts of the string table, for a program built without its resources.
constexpr MessageText kMessages[] = {
    {76, "Low video memory"},
    {77, "ARGB Texture format 8888 not supported"},
    {78, "ARGB Texture format 8888 and 4444 not supported"},
    {79, "32bit AlphaBlend not supported"},
    {80, "Constant AlphaBlend not supported"},
    {81, "Shift and crop not supported"},
    {82, "AlphaBlend not uniform"},
    {83, "Cannot determine available video memory"},
    {84, "Cannot access Direct3D interface"},
    {85, "Unable to set cooperative level"},
    {86, "Unable to create 3D surface"},
    {87, "Unable to create HAL device"},
    {88, "Unable to create 3D texture"},
    {89, "Unable to end scene"},
    {90, "D3DRENDERSTATE_ALPHABLENDENABLE FALSE"},
    {91, "Unable to begin scene"},
    {92, "D3DRENDERSTATE_ALPHABLENDENABLE TRUE"},
    {93, "D3DRENDERSTATE_SRCBLEND"},
    {94, "D3DRENDERSTATE_DESTBLEND"},
    {95, "D3DTSS_ALPHAOP"},
    {96, "Cannot clear surface"},
    {97, "Unable to lock 3D texture"},
    {98, "Unable to set 3D texture"},
    {99, "Unable to paint 3D texture"},
    {100, "Unable to paint 3D texture (constant alpha)"},
    {101, "3D Device unsupported"},
};

// Side of both the test texture and the quad, so one texel covers one pixel. The column test
// depends on that.
constexpr int kTestSide = 64;

// Any depth other than 32 bits counts as 4444, the same split that FillTestTexture makes when it
// writes texels.
platform::TextureFormat DeviceFormatOf(const TexturePixelFormat& f) {
  return f.bitCount == 32 ? platform::TextureFormat::kArgb8888 : platform::TextureFormat::kArgb4444;
}

// Squared distance of the colour bytes below 768.
bool Close(const uint8_t* bgra, uint32_t rgb) {
  const int db = bgra[0] - static_cast<int>(rgb & 0xFF);
  const int dg = bgra[1] - static_cast<int>((rgb >> 8) & 0xFF);
  const int dr = bgra[2] - static_cast<int>((rgb >> 16) & 0xFF);
  // Being off by 15 in all three channels gives 675 and passes; being off by 16 gives 768 and
  // fails. This leaves room for rounding in blending and in 4-bit channels.
  return db * db + dg * dg + dr * dr < 0x300;
}

}  // namespace

// Prefers the resource text over the table. An unknown id gives an empty string, never null, so
// callers can append the result directly.
const char* DisplayCheckMessage(int id) {
  if (const char* text = platform::FindResourceString(id)) return text;
  for (const MessageText& m : kMessages)
    if (m.id == id) return m.text;
  return "";
}

std::string FormatDisplayError(int32_t code, const char* message) {
  char buffer[64];
  // The cast prints a negative code as its eight hex digits. The prefix then takes at most 21
  // bytes with its terminator, which fits the buffer.
  std::snprintf(buffer, sizeof buffer, "DXError: 0x%X ", static_cast<unsigned>(code));
  return std::string(buffer) + (message ? message : "");
}

// Replaces any earlier error. A non-empty initError is also what later makes the stored verdict a
// refusal.
void Renderer::SetDisplayError(int stringId, HRESULT code) {
  GetDisplayCheckSettings().initError = FormatDisplayError(code, DisplayCheckMessage(stringId));
}

// Warnings add up, separated by spaces. They do not refuse the device, but Check3DCapabilities
// turns hardware drawing off when there are some.
void Renderer::AddDisplayWarning(int stringId) {
  std::string& warning = GetDisplayCheckSettings().initWarning;
  if (!warning.empty()) warning += ' ';
  warning += DisplayCheckMessage(stringId);
}

namespace {

// Packs the height into the upper and the width into the lower 16 bits: 1920 by 1080 gives
// 0x04380780. The shift is done unsigned because a large height would reach the sign bit.
int DesktopResolutionKey() {
  const int width = platform::GetSystemMetrics(platform::SM_CXSCREEN);
  const int height = platform::GetSystemMetrics(platform::SM_CYSCREEN);
  return static_cast<int>((static_cast<uint32_t>(height & 0xFFFF) << 16) |
                          static_cast<uint32_t>(width & 0xFFFF));
}

// The stored verdict holds while the version, the colour depth and the resolution are the same.
bool StoredVerdictHolds(int key) {
  const DisplayCheckSettings& s = GetDisplayCheckSettings();
  return s.lastTestVersion == s.versionText &&
         s.lastTestBitCount == GetDisplayState().desktopBitsPerPixel && s.lastResolution == key;
}

}  // namespace

// Answers from the stored settings without touching the device. False can also mean that no stored
// verdict applies, not just that the device passed.
bool StoredDisplayVerdictRefuses() {
  return StoredVerdictHolds(DesktopResolutionKey()) && !GetDisplayCheckSettings().initError.empty();
}

bool Renderer::Check3DCapabilities() {
  DisplayCheckSettings& s = GetDisplayCheckSettings();
  DisplayState& ds = GetDisplayState();
  const int key = DesktopResolutionKey();
  if (StoredVerdictHolds(key)) return s.initError.empty();
  // Stored before the tests, so a refusal is remembered as well as a pass. Each failing path below
  // leaves an initError, which is what the early return above reads next time.
  s.lastTestVersion = s.versionText;
  s.lastResolution = key;
  s.lastTestBitCount = ds.desktopBitsPerPixel;
  s.initError.clear();
  s.initWarning.clear();
  // The device does not report its memory; textures are always managed by the device layer.
  s.freeVideoBlocks = 0;

  if (!display_.IsOpen() || !display_.IsHardware()) {
    SetDisplayError(84, platform::kDisplayNotOpen);
    return false;
  }
  display_.GetIdentity(&s.driver, &s.driverDescription);
  if (!display_.IsAccelerated()) {
    SetDisplayError(87, platform::kDisplayFailed);
    return false;
  }
  const uint32_t offered = display_.TextureFormats();
  // A device offering 4444 but neither 8888 nor 565 gets a warning here and goes on to the tests.
  if ((offered & kFoundArgb4444) && !(offered & (kFoundArgb8888 | kFoundRgb565)))
    AddDisplayWarning(77);
  if (!ChooseTextureFormats(offered, &ds)) {
    s.initError = DisplayCheckMessage(78);
    return false;
  }
  const bool capable = Run3DSelfTest();
  // Runs after a failure too, because the self-test returns early and leaves its texture to be
  // released here.
  Release3DTest();
  // A capable device with warnings is used only once the player switches hardware drawing on.
  if (!s.initWarning.empty()) ds.hardwareAcceleration = false;
  return capable;
}

bool Renderer::BeginTestScene(bool blend) {
  HRESULT hr = display_.BeginScene(true, 0xFF000000);
  if (FAILED(hr)) {
    SetDisplayError(91, hr);
    return false;
  }
  // Remembered for the DrawTestQuad calls of this scene, which take their blending from it.
  testBlend_ = blend;
  return true;
}

// Fills even columns with a and odd columns with b; equal values give a plain texture. The one
// test texture is refilled between draws, so each quad must be drawn before the next fill.
bool Renderer::FillTestTexture(uint32_t a, uint32_t b) {
  uint8_t* texels = nullptr;
  int pitch = 0;
  if (!display_.LockTexture(testTexture_, &texels, &pitch)) {
    SetDisplayError(97, platform::kDisplayFailed);
    return false;
  }
  const bool wide = GetDisplayState().alphaFormat.bitCount == 32;
  // Keeps the top four bits of each channel: 0x80FF0000 becomes 0x8F00. Alpha is then 8 of 15, so
  // red over blue gives about 136 and 119 instead of 127 each, a squared distance of 81 + 64 = 145
  // that Close accepts.
  auto to4444 = [](uint32_t c) {
    return static_cast<uint16_t>(((c >> 28) << 12) | (((c >> 20) & 0xF) << 8) |
                                 (((c >> 12) & 0xF) << 4) | ((c >> 4) & 0xF));
  };
  for (int y = 0; y < kTestSide; ++y) {
    // Steps by the pitch the device reports, since a row in memory may be longer than its 64
    // texels.
    uint8_t* row = texels + static_cast<size_t>(y) * pitch;
    for (int x = 0; x < kTestSide; ++x) {
      const uint32_t c = (x & 1) ? b : a;
      if (wide) {
        // Writes the lowest byte first, which puts blue, green, red and alpha in memory in that
        // order.
        for (int i = 0; i < 4; ++i) row[x * 4 + i] = static_cast<uint8_t>(c >> (8 * i));
      } else {
        const uint16_t v = to4444(c);
        row[x * 2] = static_cast<uint8_t>(v);
        row[x * 2 + 1] = static_cast<uint8_t>(v >> 8);
      }
    }
  }
  if (!display_.UnlockTexture(testTexture_)) {
    SetDisplayError(97, platform::kDisplayFailed);
    return false;
  }
  return true;
}

bool Renderer::DrawTestQuad(int x, int y, int alpha) {
  const float l = static_cast<float>(x), t = static_cast<float>(y);
  const float r = l + kTestSide, b = t + kTestSide;
  // Alpha goes into the top byte over white, so 128 gives 0x80FFFFFF and only the constant-alpha
  // test changes the quad's opacity.
  const uint32_t diffuse = (static_cast<uint32_t>(alpha) << 24) | 0xFFFFFF;
  const platform::DisplayVertex quad[4] = {
      {l, t, diffuse, 0, 0}, {l, b, diffuse, 0, 1}, {r, t, diffuse, 1, 0}, {r, b, diffuse, 1, 1}};
  HRESULT hr = display_.DrawStrip(testTexture_, quad, 4, testBlend_, false);
  if (FAILED(hr)) {
    // Only the constant-alpha test draws with an alpha other than 255, so the value tells which
    // message fits.
    SetDisplayError(alpha == 255 ? 99 : 100, hr);
    return false;
  }
  return true;
}

// Call it after EndScene, when the pattern is complete. A failed read also returns false, and the
// caller then reports it as a failure of the pattern being tested.
bool Renderer::CheckTestPixels(uint32_t expected, bool shiftTest) {
  std::vector<uint8_t> frame(static_cast<size_t>(800) * 600 * 4);
  if (!display_.ReadBackBuffer(frame.data(), 800 * 4)) return false;
  auto at = [&frame](int x, int y) { return &frame[(static_cast<size_t>(y) * 800 + x) * 4]; };
  if (shiftTest) {
    // Drawn at (-2, -2), the quad covers only pixels 0 to 61 each way. Pixel x shows texel x + 2,
    // which has the same parity, so odd columns must still be white.
    for (int y = 0; y < kTestSide - 2; ++y)
      for (int x = 0; x < kTestSide - 2; ++x)
        if (!Close(at(x, y), (x & 1) ? 0xFFFFFF : 0)) return false;
    return true;
  }
  bool uniform = true;
  const uint8_t* first = at(0, 0);
  for (int y = 0; y < kTestSide; ++y) {
    for (int x = 0; x < kTestSide; ++x) {
      const uint8_t* p = at(x, y);
      if (!Close(p, expected)) return false;
      // Compares exactly with the first pixel, unlike the tolerant Close: small differences within
      // the quad pass the test but add a warning.
      if (p[0] != first[0] || p[1] != first[1] || p[2] != first[2]) uniform = false;
    }
  }
  if (!uniform) AddDisplayWarning(82);
  return true;
}

bool Renderer::Run3DSelfTest() {
  DisplayCheckSettings& s = GetDisplayCheckSettings();
  testTexture_ =
      display_.CreateTexture(DeviceFormatOf(GetDisplayState().alphaFormat), kTestSide, kTestSide);
  if (!testTexture_) {
    SetDisplayError(88, platform::kDisplayFailed);
    return false;
  }
  // Texel alpha: half-transparent red over opaque blue.
  if (!BeginTestScene(true) || !FillTestTexture(0xFF0000FF, 0xFF0000FF) ||
      !DrawTestQuad(0, 0, 255) || !FillTestTexture(0x80FF0000, 0x80FF0000) ||
      !DrawTestQuad(0, 0, 255))
    return false;
  display_.EndScene();
  // Alpha 0x80 is about one half, so red and blue each end near 127 and green stays 0.
  if (!CheckTestPixels(0x7F007F, false)) {
    s.initError = DisplayCheckMessage(79);
    return false;
  }
  // Constant alpha: opaque red at alpha 128 over opaque blue.
  if (!BeginTestScene(true) || !FillTestTexture(0xFF0000FF, 0xFF0000FF) ||
      !DrawTestQuad(0, 0, 255) || !FillTestTexture(0xFFFF0000, 0xFFFF0000) ||
      !DrawTestQuad(0, 0, 128))
    return false;
  display_.EndScene();
  // The same mix is expected as before, but here the half comes from the quad's alpha and the
  // texels are opaque.
  if (!CheckTestPixels(0x7F007F, false)) {
    s.initError = DisplayCheckMessage(80);
    return false;
  }
  // Shift and crop: black and white columns drawn two pixels up and left, without blending.
  if (!BeginTestScene(false) || !FillTestTexture(0xFF000000, 0xFFFFFFFF) ||
      !DrawTestQuad(-2, -2, 255))
    return false;
  display_.EndScene();
  if (!CheckTestPixels(0, true)) {
    s.initError = DisplayCheckMessage(81);
    return false;
  }
  return true;
}

void Renderer::Release3DTest() {
  display_.DestroyTexture(testTexture_);
  // Cleared so that the member does not keep pointing at a destroyed texture.
  testTexture_ = nullptr;
  // The patterns are not to be seen.
  if (SUCCEEDED(display_.BeginScene(true, 0xFF000000))) display_.EndScene();
}
