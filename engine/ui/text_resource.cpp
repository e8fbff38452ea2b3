#include "engine/ui/text_resource.h"

#include <climits>
#include <string>

#include "engine/data/resource_manager.h"
#include "platform/resources.h"

namespace {

// The built-in font resources are in place before anything can ask for them: the renderer
// loads the digits font's image before its description.
[[maybe_unused]] const bool g_builtInFontsRegistered = (RegisterBuiltInFontResources(), true);

// Positions are ints; a text beyond their range is read up to the last position they reach.
size_t ClampedSize(size_t size) {
  return size > static_cast<size_t>(INT_MAX) ? static_cast<size_t>(INT_MAX) : size;
}

bool IsLineBreak(unsigned unit) {
  return unit == '\r' || unit == '\n';
}

}  // namespace

TextResource::~TextResource() = default;

void TextResource::Reset(int encoding) {
  owned_.reset();
  data_ = nullptr;
  size_ = 0;
  encoding_ = encoding == kUtf16 ? kUtf16 : kAnsi;
}

bool TextResource::LoadFromResource(int resourceId, int encoding, void* module) {
  Reset(encoding);
  const uint8_t* data = nullptr;
  size_t size = 0;
  if (!platform::FindResourceData("TXT", resourceId, &data, &size)) return false;
  data_ = data;
  size_ = ClampedSize(size);
  return true;
}

bool TextResource::LoadFromArchive(const char* path, int encoding) {
  Reset(encoding);
  const ResourceManager* manager = ResourceManager::Current();
  if (manager == nullptr || path == nullptr) return true;
  unsigned size = 0;
  owned_.reset(manager->ReadFile(path, &size));
  if (owned_ == nullptr) return true;
  data_ = owned_.get();
  size_ = ClampedSize(size);
  return true;
}

bool TextResource::ReadLine(int& position, String* line) const {
  if (position < 0 || static_cast<size_t>(position) >= size_) return false;
  return encoding_ == kUtf16 ? ReadUtf16Line(position, line) : ReadAnsiLine(position, line);
}

bool TextResource::ReadAnsiLine(int& position, String* line) const {
  size_t end = static_cast<size_t>(position);
  while (end < size_ && !IsLineBreak(data_[end])) ++end;
  if (line != nullptr) {
    line->AssignChars(reinterpret_cast<const char*>(data_ + position),
                      static_cast<int>(end - position));
  }
  while (end < size_ && IsLineBreak(data_[end])) ++end;
  position = static_cast<int>(end);
  return true;
}

// Little-endian 16-bit units; an odd byte at the end belongs to no unit and is dropped.
bool TextResource::ReadUtf16Line(int& position, String* line) const {
  const size_t units_end = size_ & ~static_cast<size_t>(1);
  auto unit_at = [this](size_t at) {
    return static_cast<unsigned>(data_[at] | data_[at + 1] << 8);
  };
  size_t end = static_cast<size_t>(position);
  std::u16string text;
  while (end < units_end && !IsLineBreak(unit_at(end))) {
    text.push_back(static_cast<char16_t>(unit_at(end)));
    end += 2;
  }
  if (line != nullptr) line->AssignWideCount(text.c_str(), static_cast<int>(text.size()));
  while (end < units_end && IsLineBreak(unit_at(end))) end += 2;
  position = static_cast<int>(end < units_end ? end : size_);
  return true;
}
