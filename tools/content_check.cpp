/*
 * Unpacks a packed archive into a map of files, then lists the references in its XML layouts that
 * lead nowhere. ReadArchiveFile loads the bytes and ReadArchiveFiles splits them by the directory,
 * and the resulting map goes to FindMissingReferences. That function walks the global layout
 * first, because its fonts are the starting set for every other layout, and then gives each
 * remaining layout a LayoutWalk of its own. The walks share one fault list and one table of sound
 * ids, so a sound clash between two layouts is noticed, while fonts defined in an ordinary layout
 * stay with that layout.
 */
#include "tools/content_check.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/data/archive_format.h"
#include "engine/data/xml_node.h"
#include "engine/data/xml_parser.h"

// The output is cleared before any check, so a false return leaves it empty with the reason in
// error.
bool ReadArchiveFiles(const std::vector<uint8_t>& bytes, ArchiveFiles* out, std::string* error) {
  out->clear();
  if (bytes.size() < 4) {
    *error = "shorter than its directory offset";
    return false;
  }
  // The first four bytes hold the directory's offset, lowest byte first: 10 02 00 00 in hex gives
  // 0x210, or 528. The last byte is widened to unsigned before the shift because a shift by 24
  // could reach the sign bit of an int.
  const uint32_t directory =
      bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  // An offset below 4 would overlap the offset field itself. One equal to the size is accepted and
  // leaves zero bytes of directory. The upper bound also keeps the subtraction in the next call
  // from wrapping.
  if (directory < 4 || directory > bytes.size()) {
    *error = "directory offset out of range";
    return false;
  }
  ArchiveDirectory entries;
  ParseArchiveDirectory(bytes.data() + directory, bytes.size() - directory, directory, &entries);
  for (const auto& [key, entry] : entries) {
    std::vector<uint8_t> data(bytes.begin() + entry.offset,
                              bytes.begin() + entry.offset + entry.size);
    // The lower-case copy serves only the path test; the file is stored under the key as the
    // directory gave it.
    std::string lower = key;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (IsScrambledTextPath(lower.c_str())) ScrambleArchiveBytes(data.data(), data.size());
    (*out)[key] = std::move(data);
  }
  return true;
}

// When the file can't be opened, out keeps its previous contents, since the clearing happens in
// ReadArchiveFiles.
bool ReadArchiveFile(const std::string& path, ArchiveFiles* out, std::string* error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    *error = "cannot open " + path;
    return false;
  }
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
  return ReadArchiveFiles(bytes, out, error);
}

namespace {

// A data path relative to the program folder, with backslashes and "." and ".." resolved.
std::string Normalise(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  // Closes the component collected so far. Empty ones vanish, so doubled or leading separators
  // have no effect, and ".." at the top is dropped: "Data\UI\..\.\font.txt" becomes
  // "Data\font.txt", and "..\a" becomes "a".
  auto flush = [&] {
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    part.clear();
  };
  for (char c : path) {
    if (c == '\\' || c == '/') {
      flush();
    } else {
      part += c;
    }
  }
  // The last component has no separator after it, so it has to be flushed here or the file name
  // would be lost.
  flush();
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "\\") + p;
  return out;
}

// A leading separator means the path starts at the program folder and the current folder is
// ignored.
std::string Resolve(const std::string& folder, const char* text) {
  if (text[0] == '\\' || text[0] == '/') return Normalise(text + 1);
  return Normalise(folder + "\\" + text);
}

// The state of one walk over a layout and whatever it includes. Objects are built by aggregate
// initialisation, so the order of the fields matters to FindMissingReferences. The archive, fault
// list and sound table belong to the caller and must outlive the walk.
struct LayoutWalk {
  const ArchiveFiles& archive;
  std::string musicRoot;
  std::string layoutName;
  std::set<std::string> fontsDefined;
  std::vector<std::pair<std::string, std::string>> fontsUsed;  // (element, font name)
  std::vector<std::string>* faults;
  // Every sound id met so far, in any layout: (file, layout that named it first).
  std::map<std::string, std::pair<std::string, std::string>>* sounds = nullptr;
  int includeDepth = 0;

  void Fault(const std::string& what) { faults->push_back(layoutName + ": " + what); }

  void Need(const std::string& element, const std::string& path) {
    if (archive.count(ArchiveKey(path)) == 0) Fault(element + " names " + path + ", not packed");
  }

  void NeedLoose(const std::string& element, const std::string& path) {
    // An empty root turns the check for loose files off.
    if (musicRoot.empty()) return;
    std::string native = musicRoot + "/";
    for (char c : path) native += c == '\\' ? '/' : c;
    // With the error code, exists doesn't throw; a failed query returns false and is reported as
    // not found.
    std::error_code ec;
    if (!std::filesystem::exists(native, ec))
      Fault(element + " names " + path + ", not found loose");
  }

  // The folder is taken by value, so a Layer's Path changes it for that element and its
  // descendants but not for its siblings.
  void Walk(const XmlNode& node, std::string folder, const std::string& groupFolder) {
    const char* name = node.GetName();
    if (name == nullptr) return;
    // An empty attribute counts as absent.
    auto attribute = [&node](const char* n) -> const char* {
      const char* v = node.GetAttribute(n);
      return v != nullptr && v[0] != '\0' ? v : nullptr;
    };
    std::string childGroupFolder = groupFolder;
    if (XmlNamesEqual(name, "Layer")) {
      if (const char* path = attribute("Path")) {
        // Unlike in Resolve, a leading backslash doesn't restart at the program folder: the Path
        // is still appended to the current folder.
        folder = Normalise(folder + "\\" + (path[0] == '\\' ? path + 1 : path));
      }
    } else if (XmlNamesEqual(name, "Include")) {
      if (const char* src = attribute("Src")) Include(Resolve(folder, src), folder);
    } else if (XmlNamesEqual(name, "Group")) {
      const char* path = attribute("Path");
      childGroupFolder = path ? Resolve(folder, path) : "";
    } else if (XmlNamesEqual(name, "Font")) {
      for (const char* a : {"SrcImage", "SrcData"}) {
        if (const char* src = attribute(a)) Need("Font", Resolve(folder, src));
      }
      if (const char* id = attribute("ID")) fontsDefined.insert(id);
    } else if (XmlNamesEqual(name, "Music")) {
      if (const char* src = attribute("Src")) NeedLoose("Music", Resolve(folder, src));
    } else if (XmlNamesEqual(name, "ParticleEmitter")) {
      Emitter(node, folder);
    } else {
      if (XmlNamesEqual(name, "Sound")) Sound(attribute("ID"), attribute("Src"), folder);
      if (const char* src = attribute("Src")) {
        // The group's folder applies only to an Image with a relative Src; a rooted Src ignores
        // both folders.
        const bool inGroup = XmlNamesEqual(name, "Image") && !groupFolder.empty();
        Need(name, inGroup && src[0] != '\\' && src[0] != '/' ? Resolve(groupFolder, src)
                                                              : Resolve(folder, src));
      }
      if (XmlNamesEqual(name, "ListBox")) {
        for (const char* a : {"UpSrc", "DownSrc", "IconsSrc"}) {
          if (const char* src = attribute(a)) Need("ListBox", Resolve(folder, src));
        }
      }
    }
    // Uses are only noted here and checked after the walk, so a font may be defined further down
    // than the element that uses it.
    if (const char* font = attribute("FontID")) fontsUsed.push_back({name, font});
    for (int i = 0; i < node.ChildCount(); ++i) {
      // Only direct children of a Group receive its folder; one level deeper it is empty again.
      Walk(node.GetChild(i), folder, XmlNamesEqual(name, "Group") ? childGroupFolder : "");
    }
  }

  // The sound manager keeps the first file registered for an id, so one id naming two files
  // would sound as whichever screen happened to load first.
  void Sound(const char* id, const char* src, const std::string& folder) {
    if (sounds == nullptr || id == nullptr || src == nullptr) return;
    const std::string path = Resolve(folder, src);
    // emplace leaves an existing entry alone, so later files are all compared with the first one
    // named for the id.
    const auto [it, fresh] = sounds->emplace(id, std::make_pair(path, layoutName));
    if (!fresh && ArchiveKey(it->second.first) != ArchiveKey(path)) {
      Fault(std::string("Sound ") + id + " names " + path + ", but " + it->second.second +
            " names " + it->second.first);
    }
  }

  void Emitter(const XmlNode& node, const std::string& folder) {
    const char* src = node.GetAttribute("Src");
    if (src == nullptr || src[0] == '\0') return;
    const char* countText = node.GetAttribute("ImageCount");
    const int count = countText ? std::atoi(countText) : 1;
    const std::string path = Resolve(folder, src);
    if (count <= 1) {
      Need("ParticleEmitter", path);
      return;
    }
    const size_t dot = path.rfind('.');
    // Several images are numbered from 0 just before the extension, ten at most: "spark.bmp" with
    // an ImageCount of 3 needs spark0.bmp, spark1.bmp and spark2.bmp.
    for (int i = 0; i < count && i < 10; ++i) {
      Need("ParticleEmitter", dot == std::string::npos
                                  ? path + std::to_string(i)
                                  : path.substr(0, dot) + std::to_string(i) + path.substr(dot));
    }
  }

  void Include(const std::string& path, const std::string& folder) {
    const auto it = archive.find(ArchiveKey(path));
    if (it == archive.end()) {
      Fault("Include names " + path + ", not packed");
      return;
    }
    if (++includeDepth > 16) {
      Fault("Include nests too deep at " + path);
      return;
    }
    // The included text is walked with the including layout's folder, not its own. Its faults
    // carry the including layout's name and its fonts join the same set.
    Parse(it->second, folder);
    --includeDepth;
  }

  // Parses a layout's text; false when it does not read as a Layer document.
  bool Parse(const std::vector<uint8_t>& text, const std::string& folder) {
    XmlParseResult result;
    XmlNode root = ParseXml(reinterpret_cast<const char*>(text.data()), text.size(), &result);
    // The reader hands back the document element, or the top node above a declaration.
    XmlNode layer = root;
    // If the root is already a Layer the loop ends at once; otherwise the first child of that name
    // is taken.
    for (int i = 0; i < root.ChildCount() && !XmlNamesEqual(layer.GetName(), "Layer"); ++i) {
      if (XmlNamesEqual(root.GetChild(i).GetName(), "Layer")) layer = root.GetChild(i);
    }
    if (result.errorCode != kXmlOk || layer.GetName() == nullptr ||
        !XmlNamesEqual(layer.GetName(), "Layer")) {
      Fault("does not read as a layout (XML error " + std::to_string(result.errorCode) +
            " at line " + std::to_string(result.line) + ")");
      return false;
    }
    Walk(layer, folder, "");
    return true;
  }
};

bool IsLayoutKey(const std::string& key) {
  // The size test comes first because size() - 4 would wrap on a shorter key. The comparison is
  // exact, so only an upper-case extension matches.
  return key.size() > 4 && key.compare(key.size() - 4, 4, ".XML") == 0;
}

}  // namespace

std::vector<std::string> FindMissingReferences(const ArchiveFiles& archive,
                                               const std::string& musicRoot) {
  std::vector<std::string> faults;
  std::set<std::string> globalFonts;
  std::map<std::string, std::pair<std::string, std::string>> sounds;
  const auto global = archive.find(ArchiveKey("Data\\Global.xml"));
  if (global != archive.end()) {
    LayoutWalk walk{archive, musicRoot, "Data\\Global.xml", {}, {}, &faults, &sounds};
    walk.Parse(global->second, "");
    // If the global layout fails to parse, this set is empty and its fonts count as undefined in
    // the layouts below.
    globalFonts = walk.fontsDefined;
    for (const auto& [element, font] : walk.fontsUsed) {
      if (!globalFonts.count(font)) walk.Fault(element + " uses the undefined font " + font);
    }
  }
  for (const auto& [key, bytes] : archive) {
    // The global layout has been walked already; a second pass would report its faults twice.
    if (!IsLayoutKey(key) || key == ArchiveKey("Data\\Global.xml")) continue;
    // Scene documents (root "scene") are read by the game, not as layouts.
    LayoutWalk walk{archive, musicRoot, key.substr(1), globalFonts, {}, &faults, &sounds};
    const std::string text(bytes.begin(), bytes.end());
    if (text.find("<Layer") == std::string::npos && text.find("<layer") == std::string::npos) {
      continue;
    }
    // A failed parse has already recorded its fault and collected no font uses to check.
    if (!walk.Parse(bytes, "")) continue;
    for (const auto& [element, font] : walk.fontsUsed) {
      if (!walk.fontsDefined.count(font)) walk.Fault(element + " uses the undefined font " + font);
    }
  }
  return faults;
}
