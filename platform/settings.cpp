#include "platform/settings.h"

#include <sys/stat.h>

#include <cstdio>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/files.h"
#include "platform/text_encoding.h"

// The hive file, one item a line:
//   [Software\Maker\Product\Subkey]      a key; every value below belongs to it
//   "Name"=dword:0000002a                a REG_DWORD
//   "Name"="text"                        a REG_SZ
// Lines starting with ';' or '#' are comments. In names, keys and texts every byte outside
// printable ASCII, and '%', '"', '[' and ']', is written as %HH, so any Windows-1252 text survives
// and a line can always be split. Lines that do not parse are skipped: a damaged file yields what
// can still be read.

namespace platform {
namespace {

// A damaged file is no reason to read gigabytes.
constexpr off_t kMaxHiveFileSize = 16 * 1024 * 1024;

struct Value {
  std::string name;
  ValueKind kind = ValueKind::kString;
  uint32_t dword = 0;
  std::string text;

  bool operator==(const Value& other) const {
    return kind == other.kind &&
           (kind == ValueKind::kDword ? dword == other.dword : text == other.text);
  }
};

// The look-up form of a key path or value name: every byte folded as names compare, so that a
// hash map finds them without regard to case.
std::string FoldName(const std::string& name) {
  std::string out = name;
  for (char& c : out) c = Cp1252ToLower(c);
  return out;
}

struct Key {
  std::string path;           // normalised: no empty components, "\" between them
  std::vector<Value> values;  // in file order
  std::unordered_map<std::string, size_t> valueIndex;  // folded name -> position in values

  void Reindex() {
    valueIndex.clear();
    for (size_t i = 0; i < values.size(); ++i) valueIndex.emplace(FoldName(values[i].name), i);
  }
};

// A hive's keys in file order with an index by folded path: reading a file is linear in its
// size, not quadratic in its number of keys and values.
struct KeyList {
  std::vector<Key> list;
  std::unordered_map<std::string, size_t> index;  // folded path -> position in list

  void Reindex() {
    index.clear();
    for (size_t i = 0; i < list.size(); ++i) index.emplace(FoldName(list[i].path), i);
  }
  void clear() {
    list.clear();
    index.clear();
  }
};

struct Signature {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = -1;
  timespec modified{};
  bool operator==(const Signature& o) const {
    return device == o.device && inode == o.inode && size == o.size &&
           modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
  }
};

struct HiveFile {
  std::string path;  // empty: no such hive
  bool loaded = false;
  std::optional<Signature> signature;  // none: the file did not exist
  KeyList keys;
};

std::mutex g_mutex;
HiveFile g_current_user;
HiveFile g_local_machine;

// `key` is `parent` or lies below it.
bool IsAtOrBelow(const std::string& key, const std::string& parent) {
  if (parent.empty()) return true;
  if (key.size() < parent.size()) return false;
  if (key.size() > parent.size() && key[parent.size()] != '\\') return false;
  return SameNameNoCase(key.substr(0, parent.size()), parent);
}

std::string NormaliseKey(const std::string& key) {
  std::string out;
  size_t start = 0;
  while (start <= key.size()) {
    size_t end = key.find('\\', start);
    if (end == std::string::npos) end = key.size();
    if (end > start) {
      if (!out.empty()) out += '\\';
      out.append(key, start, end - start);
    }
    start = end + 1;
  }
  return out;
}

std::string Escape(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c >= 0x7F || c == '%' || c == '"' || c == '[' || c == ']') {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Unescape(const std::string& text, std::string* out) {
  out->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      *out += text[i];
      continue;
    }
    const int high = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
    const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
    if (high < 0 || low < 0) return false;
    *out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

// Reads `"text"` at `pos`; on success `pos` is past the closing quote.
bool ParseQuoted(const std::string& line, size_t* pos, std::string* text) {
  if (*pos >= line.size() || line[*pos] != '"') return false;
  const size_t close = line.find('"', *pos + 1);
  if (close == std::string::npos) return false;
  if (!Unescape(line.substr(*pos + 1, close - *pos - 1), text)) return false;
  *pos = close + 1;
  return true;
}

bool ParseValue(const std::string& line, Value* value) {
  size_t pos = 0;
  if (!ParseQuoted(line, &pos, &value->name)) return false;
  if (pos >= line.size() || line[pos] != '=') return false;
  ++pos;
  static const std::string kDword = "dword:";
  if (line.compare(pos, kDword.size(), kDword) == 0) {
    const std::string digits = line.substr(pos + kDword.size());
    if (digits.empty() || digits.size() > 8) return false;
    uint32_t number = 0;
    for (const char c : digits) {
      const int d = HexDigit(c);
      if (d < 0) return false;
      number = number * 16 + static_cast<uint32_t>(d);
    }
    value->kind = ValueKind::kDword;
    value->dword = number;
    return true;
  }
  if (!ParseQuoted(line, &pos, &value->text) || pos != line.size()) return false;
  value->kind = ValueKind::kString;
  return true;
}

Key* FindKey(KeyList& keys, const std::string& path) {
  const auto it = keys.index.find(FoldName(path));
  return it == keys.index.end() ? nullptr : &keys.list[it->second];
}

Value* FindValue(Key& key, const std::string& name) {
  const auto it = key.valueIndex.find(FoldName(name));
  return it == key.valueIndex.end() ? nullptr : &key.values[it->second];
}

Key& FindOrAddKey(KeyList& keys, const std::string& path) {
  const auto [it, added] = keys.index.emplace(FoldName(path), keys.list.size());
  if (added) keys.list.push_back(Key{path, {}, {}});
  return keys.list[it->second];
}

void SetValue(Key& key, const Value& value) {
  const auto [it, added] = key.valueIndex.emplace(FoldName(value.name), key.values.size());
  if (added) {
    key.values.push_back(value);
    return;
  }
  Value& old = key.values[it->second];
  const std::string spelling = old.name;  // the stored spelling of the name stays
  old = value;
  old.name = spelling;
}

KeyList Parse(const std::string& text) {
  KeyList keys;
  Key* current = nullptr;  // stays valid: keys are added only at a header, which replaces it
  size_t start = 0;
  std::string line;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    line.assign(text, start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      std::string path;
      current = nullptr;  // values after a broken header have no key to go to
      if (line.back() == ']' && Unescape(line.substr(1, line.size() - 2), &path)) {
        current = &FindOrAddKey(keys, NormaliseKey(path));
      }
      continue;
    }
    Value value;
    if (current != nullptr && ParseValue(line, &value)) SetValue(*current, value);
  }
  return keys;
}

std::string Serialise(const KeyList& keys) {
  std::string out =
      "; Settings. Each [key] is followed by its values: \"name\"=dword:<hex> or "
      "\"name\"=\"text\".\n"
      "; %HH stands for one byte of Windows-1252 text.\n";
  for (const Key& key : keys.list) {
    out += "\n[" + Escape(key.path) + "]\n";
    for (const Value& value : key.values) {
      out += "\"" + Escape(value.name) + "\"=";
      if (value.kind == ValueKind::kDword) {
        char digits[16];
        snprintf(digits, sizeof digits, "dword:%08x", value.dword);
        out += digits;
      } else {
        out += "\"" + Escape(value.text) + "\"";
      }
      out += '\n';
    }
  }
  return out;
}

std::optional<Signature> StatFile(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return Signature{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

// Brings the cached hive up to date with its file, which another program may have changed.
void Refresh(HiveFile& hive) {
  if (hive.path.empty()) return;
  const std::optional<Signature> now = StatFile(hive.path);
  if (hive.loaded && now == hive.signature) return;
  hive.keys.clear();
  hive.signature = now;
  hive.loaded = true;
  if (!now || now->size > kMaxHiveFileSize) return;
  std::vector<uint8_t> bytes;
  if (ReadWholeFile(hive.path, &bytes)) hive.keys = Parse(std::string(bytes.begin(), bytes.end()));
}

HiveFile& HiveOf(Hive hive) {
  return hive == Hive::kLocalMachine ? g_local_machine : g_current_user;
}

// While a batch is open, changes stay in memory and the file is written once at its end.
int g_batchDepth = 0;
bool g_batchDirty = false;

bool WriteHive(HiveFile& hive) {
  const size_t slash = hive.path.find_last_of('/');
  if (slash != std::string::npos && slash > 0 &&
      !CreateFoldersPrivate(hive.path.substr(0, slash))) {
    return false;
  }
  const std::string text = Serialise(hive.keys);
  if (!WriteFileAtomic(hive.path, text.data(), text.size())) return false;
  hive.signature = StatFile(hive.path);
  return true;
}

// Applies `change` to the current-user hive and writes the file. `change` returns false when
// there is nothing to change (no such value or key); an unchanged hive is not rewritten.
template <typename Change>
bool UpdateCurrentUser(Change change) {
  std::lock_guard<std::mutex> lock(g_mutex);
  HiveFile& hive = g_current_user;
  if (hive.path.empty()) return false;
  Refresh(hive);
  KeyList keys = hive.keys;
  bool changed = false;
  if (!change(keys, &changed)) return false;
  if (!changed) return true;
  KeyList previous = std::move(hive.keys);
  hive.keys = std::move(keys);
  if (g_batchDepth > 0) {
    g_batchDirty = true;
    return true;
  }
  if (!WriteHive(hive)) {
    hive.keys = std::move(previous);
    return false;
  }
  return true;
}

bool WriteValue(const std::string& key, const Value& value) {
  const std::string path = NormaliseKey(key);
  return UpdateCurrentUser([&](KeyList& keys, bool* changed) {
    Key* existing = FindKey(keys, path);
    if (existing != nullptr) {
      const Value* old = FindValue(*existing, value.name);
      if (old != nullptr && *old == value) return true;
    }
    SetValue(FindOrAddKey(keys, path), value);
    *changed = true;
    return true;
  });
}

// A folder or file name made of a maker or product name; empty when it cannot be one.
std::string SafeComponent(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return std::string();
  std::string out = name;
  for (char& c : out) {
    if (c == '/' || c == '\\' || c == '\0') c = '_';
  }
  return out;
}

}  // namespace

void OpenSettings(const std::string& maker, const std::string& product) {
  const std::string safe_maker = SafeComponent(maker);
  const std::string safe_product = SafeComponent(product);
  if (safe_maker.empty() || safe_product.empty()) {
    OpenSettingsFiles(std::string(), std::string());
    return;
  }
  const std::string folder = "/" + safe_maker + "/" + safe_product;
  // A write cut short by a kill or a power loss leaves its temporary file beside the good one.
  RemoveStaleReplacements(GetUserConfigHome() + folder);
  OpenSettingsFiles(GetUserConfigHome() + folder + "/settings.txt",
                    "/etc/xdg" + folder + "/settings.txt");
}

void OpenSettingsFiles(const std::string& currentUserFile, const std::string& localMachineFile) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_current_user = HiveFile();
  g_current_user.path = currentUserFile;
  g_local_machine = HiveFile();
  g_local_machine.path = localMachineFile;
}

bool SettingsKeyExists(Hive hive, const std::string& key) {
  std::lock_guard<std::mutex> lock(g_mutex);
  HiveFile& file = HiveOf(hive);
  if (file.path.empty()) return false;
  Refresh(file);
  const std::string path = NormaliseKey(key);
  for (const Key& k : file.keys.list) {
    if (IsAtOrBelow(k.path, path)) return true;
  }
  return false;
}

bool SettingsReadValue(Hive hive, const std::string& key, const std::string& name, ValueKind* kind,
                       std::vector<uint8_t>* data) {
  std::lock_guard<std::mutex> lock(g_mutex);
  HiveFile& file = HiveOf(hive);
  if (file.path.empty()) return false;
  Refresh(file);
  Key* k = FindKey(file.keys, NormaliseKey(key));
  if (k == nullptr) return false;
  const Value* value = FindValue(*k, name);
  if (value == nullptr) return false;
  if (kind != nullptr) *kind = value->kind;
  if (data != nullptr) {
    if (value->kind == ValueKind::kDword) {
      const uint32_t v = value->dword;
      *data = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
               static_cast<uint8_t>(v >> 24)};
    } else {
      data->assign(value->text.begin(), value->text.end());
      data->push_back(0);
    }
  }
  return true;
}

SettingsBatch::SettingsBatch() {
  std::lock_guard<std::mutex> lock(g_mutex);
  ++g_batchDepth;
}

SettingsBatch::~SettingsBatch() {
  Finish();
}

bool SettingsBatch::Finish() {
  if (finished_) return result_;
  finished_ = true;
  std::lock_guard<std::mutex> lock(g_mutex);
  if (--g_batchDepth > 0 || !g_batchDirty) return result_ = true;
  g_batchDirty = false;
  HiveFile& hive = g_current_user;
  if (hive.path.empty()) return result_ = false;
  if (!WriteHive(hive)) {
    // The file keeps its last good content; what is in memory is read back from it.
    hive.loaded = false;
    Refresh(hive);
    return result_ = false;
  }
  return result_ = true;
}

bool SettingsWriteDword(const std::string& key, const std::string& name, uint32_t value) {
  Value v;
  v.name = name;
  v.kind = ValueKind::kDword;
  v.dword = value;
  return WriteValue(key, v);
}

bool SettingsWriteString(const std::string& key, const std::string& name, const std::string& text) {
  Value v;
  v.name = name;
  v.kind = ValueKind::kString;
  v.text = text;
  return WriteValue(key, v);
}

bool SettingsDeleteValue(const std::string& key, const std::string& name) {
  const std::string path = NormaliseKey(key);
  return UpdateCurrentUser([&](KeyList& keys, bool* changed) {
    Key* k = FindKey(keys, path);
    if (k == nullptr) return false;
    const auto it = k->valueIndex.find(FoldName(name));
    if (it == k->valueIndex.end()) return false;
    k->values.erase(k->values.begin() + static_cast<std::ptrdiff_t>(it->second));
    k->Reindex();
    *changed = true;
    return true;
  });
}

bool SettingsDeleteKey(const std::string& key) {
  const std::string path = NormaliseKey(key);
  if (path.empty()) return false;  // the hive itself cannot go
  return UpdateCurrentUser([&](KeyList& keys, bool* changed) {
    const size_t before = keys.list.size();
    std::erase_if(keys.list, [&](const Key& k) { return IsAtOrBelow(k.path, path); });
    *changed = keys.list.size() != before;
    if (*changed) keys.Reindex();
    return *changed;
  });
}

}  // namespace platform
