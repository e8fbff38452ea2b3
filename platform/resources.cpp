/*
 * Keeps the program's strings and binary data in one registry, which the first lookup or
 * registration fills from the compiled tables, drawn images, a synthesised wave and the build's
 * resources. After that, lookups and registrations take the registry's mutex, so they may come
 * from several threads and in any order. The icon and the cursors stand apart: their pixels are
 * drawn on first request and cached in function statics, so registering data under a type such as
 * "CURSOR" does not change them.
 */
#include "platform/resources.h"

#include "platform/builtin_images.h"

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/build_resources.h"
#include "platform/text_encoding.h"

namespace platform {
namespace {

struct StringEntry {
  int id;
  const char* text;
};

constexpr StringEntry kStringTable[] = {
#include "resources/string_table.inc"
};

constexpr uint16_t kFileVersion[4] = {1, 0, 0, 7};

constexpr int kIconId = 50;
constexpr int kIconSize = 32;

// Entries are never freed: a pointer handed out stays valid even when a later registration
// replaces the entry (registrations are rare: start-up and tests).
struct Registry {
  std::mutex mutex;
  std::map<int, std::shared_ptr<const std::string>> strings;
  std::map<std::pair<std::string, int>, std::shared_ptr<const std::vector<uint8_t>>> data;
  // Replaced strings and byte vectors share this list: a shared_ptr to void still destroys its
  // object through the original type.
  std::vector<std::shared_ptr<const void>> retired;
};

// The registry is allocated and never deleted, so it also outlives static destructors that run at
// exit. The static's initialisation lets one thread fill it while others wait, hence no lock in
// the lambda. Nothing called there may look up a resource, because re-entering the initialisation
// is undefined.
Registry& TheRegistry() {
  static Registry* registry = [] {
    auto* r = new Registry;
    for (const StringEntry& e : kStringTable) {
      r->strings[e.id] = std::make_shared<const std::string>(e.text);
    }
    for (BuiltinImage& image : DrawBuiltinImages()) {
      r->data[{"TGA", image.id}] =
          std::make_shared<const std::vector<uint8_t>>(std::move(image.tga));
    }
    r->data[{"WAVE", 200}] = std::make_shared<const std::vector<uint8_t>>(SynthesizeClickWave());
    // These come last, so a build resource replaces a drawn image or the wave with the same type
    // and id. The type is stored as given, while lookups fold theirs to upper case, so it must
    // already be in upper case.
    for (const BuildResource& resource : BuildTimeResources()) {
      r->data[{resource.type, resource.id}] = std::make_shared<const std::vector<uint8_t>>(
          resource.data, resource.data + resource.size);
    }
    return r;
  }();
  return *registry;
}

// Resource types are names compared without regard to case.
std::string TypeKey(const char* type) {
  std::string key = type != nullptr ? type : "";
  for (char& c : key) c = Cp1252ToUpper(c);
  return key;
}

// The emblem: a teal medallion with a gold rim and a magnifying glass, the game's tool.
struct Rgb {
  float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Projects the point onto the segment and clamps t, which gives the handle round ends. For (25,
// 27) and the handle's segment, t is 97.5 / 84.5, clamped to 1, so the distance is 2 and the point
// is just inside. The end points must differ, or the division is by zero.
float DistanceToSegment(float x, float y, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  float t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy);
  t = std::fmax(0.0f, std::fmin(1.0f, t));
  return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

// The colour of the topmost shape at a point, or false where the icon is transparent.
bool IconColourAt(float x, float y, Rgb* colour) {
  const float centre = kIconSize / 2.0f;
  const float r = std::hypot(x - centre, y - centre);
  const float lens = std::hypot(x - 13.0f, y - 13.0f);
  // The order of the tests is the stacking order: the handle reaches to about 5.8 from the lens
  // centre and so covers part of the frame, which starts at 5.
  if (DistanceToSegment(x, y, 18.5f, 18.5f, 25.0f, 25.0f) <= 2.0f) {
    *colour = {0.55f, 0.35f, 0.16f};  // wooden handle
  } else if (lens >= 5.0f && lens <= 7.2f) {
    *colour = Mix({0.96f, 0.96f, 0.98f}, {0.62f, 0.64f, 0.70f}, (y - 6.0f) / 14.0f);  // frame
  } else if (lens < 5.0f) {
    *colour = Mix({0.72f, 0.90f, 0.94f}, {0.40f, 0.70f, 0.78f}, lens / 5.0f);  // glass
  } else if (r <= 13.6f) {
    *colour = Mix({0.18f, 0.45f, 0.48f}, {0.06f, 0.20f, 0.24f}, r / 13.6f);
  } else if (r <= 15.6f) {
    *colour = Mix({0.98f, 0.82f, 0.38f}, {0.70f, 0.50f, 0.14f}, y / kIconSize);  // gold rim
  } else {
    return false;
  }
  return true;
}

const std::vector<uint32_t>& IconPixels() {
  static const std::vector<uint32_t> pixels = [] {
    constexpr int kSamples = 4;  // per axis, for smooth edges
    std::vector<uint32_t> out(kIconSize * kIconSize);
    for (int py = 0; py < kIconSize; ++py) {
      for (int px = 0; px < kIconSize; ++px) {
        float r = 0, g = 0, b = 0;
        int covered = 0;
        for (int sy = 0; sy < kSamples; ++sy) {
          for (int sx = 0; sx < kSamples; ++sx) {
            Rgb c;
            if (!IconColourAt(px + (sx + 0.5f) / kSamples, py + (sy + 0.5f) / kSamples, &c)) {
              continue;
            }
            r += c.r, g += c.g, b += c.b;
            ++covered;
          }
        }
        uint32_t argb = 0;
        if (covered > 0) {
          // Averages over the covered samples only, so edge pixels keep their full colour and
          // alpha alone carries the coverage: 4 of 16 samples give alpha 63. Colours must stay
          // within 0 to 1, or a channel would spill into its neighbour's bits.
          auto channel = [&](float sum) {
            return static_cast<uint32_t>(std::lround(sum / covered * 255.0f));
          };
          const uint32_t alpha = static_cast<uint32_t>(covered * 255 / (kSamples * kSamples));
          argb = alpha << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
        }
        out[py * kIconSize + px] = argb;
      }
    }
    return out;
  }();
  return pixels;
}

}  // namespace

const char* FindResourceString(int id) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  const auto it = registry.strings.find(id);
  return it != registry.strings.end() ? it->second->c_str() : nullptr;
}

int LoadResourceString(int id, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  const char* text = FindResourceString(id);
  if (text == nullptr) {
    buffer[0] = '\0';
    return 0;
  }
  // With size 5, "Cancel" is cut to "Canc" and 4 is returned.
  const size_t length = std::min(strlen(text), static_cast<size_t>(size - 1));
  memcpy(buffer, text, length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

void RegisterResourceString(int id, const char* text) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  auto& slot = registry.strings[id];
  if (slot) registry.retired.push_back(slot);
  // A null text registers an empty string, so a later lookup finds "" instead of null.
  slot = std::make_shared<const std::string>(text != nullptr ? text : "");
}

bool GetFileVersion(uint16_t parts[4]) {
  if (parts == nullptr) return false;
  std::copy(std::begin(kFileVersion), std::end(kFileVersion), parts);
  return true;
}

bool FindResourceData(const char* type, int id, const uint8_t** data, size_t* size) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  const auto it = registry.data.find({TypeKey(type), id});
  if (it == registry.data.end()) return false;
  if (data != nullptr) *data = it->second->data();
  if (size != nullptr) *size = it->second->size();
  return true;
}

void RegisterResourceData(const char* type, int id, const uint8_t* data, size_t size) {
  // The bytes are copied before the lock is taken. Null data makes an empty resource whatever the
  // size says, and it still counts as found.
  auto bytes = std::make_shared<const std::vector<uint8_t>>(
      data != nullptr ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>());
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  auto& slot = registry.data[{TypeKey(type), id}];
  if (slot) registry.retired.push_back(slot);
  slot = std::move(bytes);
}

bool GetCursorPixels(int id, int* width, int* height, int* hotX, int* hotY,
                     const uint32_t** pixels) {
  static const std::vector<BuiltinCursor> cursors = DrawBuiltinCursors();
  for (const BuiltinCursor& c : cursors) {
    if (c.id != id) continue;
    if (width != nullptr) *width = c.width;
    if (height != nullptr) *height = c.height;
    if (hotX != nullptr) *hotX = c.hotX;
    if (hotY != nullptr) *hotY = c.hotY;
    if (pixels != nullptr) *pixels = c.pixels.data();
    return true;
  }
  return false;
}

bool GetIconPixels(int id, int* width, int* height, const uint32_t** pixels) {
  if (id != kIconId) return false;
  if (width != nullptr) *width = kIconSize;
  if (height != nullptr) *height = kIconSize;
  // Asking only for the size does not draw the icon.
  if (pixels != nullptr) *pixels = IconPixels().data();
  return true;
}

}  // namespace platform
