/*
 * Packs files into one archive image. BuildArchive appends each file's data to the output and
 * gathers the directory in a separate buffer, because the directory's position is known only once
 * all data is in place; it then patches that position into the first four bytes. PackFolder
 * supplies the files of a folder in sorted order and writes the finished image. Failures return
 * false with a message in *error, and BuildArchive may then leave a partial image in *out.
 */
#include "engine/data/archive_writer.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/data/archive_format.h"
#include "platform/files.h"

namespace {

// Lowest byte first: 0x0104 is appended as 04 01 00 00.
void AppendU32(std::vector<uint8_t>* out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out->push_back(static_cast<uint8_t>(value >> shift));
}

// The stored form of a name: a leading backslash and backslash separators.
std::string StoredName(const std::string& relativePath) {
  // A leading run of separators shrinks to one backslash, so "//a/b" becomes "\a\b". Case is kept,
  // since ArchiveKey folds it when the archive is read.
  std::string name = "\\";
  size_t start = 0;
  while (start < relativePath.size() &&
         (relativePath[start] == '\\' || relativePath[start] == '/')) {
    ++start;
  }
  for (size_t i = start; i < relativePath.size(); ++i) {
    name += relativePath[i] == '/' ? '\\' : relativePath[i];
  }
  return name;
}

}  // namespace

bool BuildArchive(const std::vector<ArchiveInput>& files, std::vector<uint8_t>* out,
                  std::string* error) {
  out->clear();
  // Room for the directory offset, so the first file's data starts at 4, the lowest offset
  // ParseArchiveDirectory accepts.
  out->resize(4);
  std::vector<uint8_t> directory;
  for (const ArchiveInput& file : files) {
    std::string name = StoredName(file.relativePath);
    if (!IsStorableArchiveName(name)) {
      *error = "name cannot be stored in the archive: " + file.relativePath;
      return false;
    }
    if (out->size() + file.bytes.size() > 0xFFFFFFFFu) {
      *error = "archive would exceed 4 GiB";
      return false;
    }
    uint32_t offset = static_cast<uint32_t>(out->size());
    size_t start = out->size();
    out->insert(out->end(), file.bytes.begin(), file.bytes.end());
    // The reader decides by the relative path, so the tool must ask the same question of it.
    if (IsScrambledTextPath(name.c_str() + 1)) {
      // Scrambling counts from the start of the entry, not of the archive, so the reader can undo
      // it on the entry alone.
      ScrambleArchiveBytes(out->data() + start, file.bytes.size());
    }
    std::vector<uint8_t> scrambled(name.begin(), name.end());
    ScrambleArchiveBytes(scrambled.data(), scrambled.size());
    directory.insert(directory.end(), scrambled.begin(), scrambled.end());
    // The name check above ensures that no scrambled byte is 0, so this 0 can only be the
    // terminator.
    directory.push_back(0);
    AppendU32(&directory, offset);
  }
  if (out->size() + directory.size() > 0xFFFFFFFFu) {
    *error = "archive would exceed 4 GiB";
    return false;
  }
  // For a single 10-byte "a.bin" this is 14. The directory adds 6 name bytes, a 0 and 4 offset
  // bytes, 25 bytes in total.
  uint32_t directoryOffset = static_cast<uint32_t>(out->size());
  for (int i = 0; i < 4; ++i)
    (*out)[static_cast<size_t>(i)] = static_cast<uint8_t>(directoryOffset >> (8 * i));
  out->insert(out->end(), directory.begin(), directory.end());
  return true;
}

bool PackFolder(const std::string& folder, const std::string& output, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path root(folder);
  std::vector<std::string> names;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec))
      names.push_back(it->path().lexically_relative(root).generic_string());
  }
  if (ec) {
    *error = "cannot list " + folder + ": " + ec.message();
    return false;
  }
  // Directory iteration has no fixed order; sorting gives the same archive for the same files.
  std::sort(names.begin(), names.end());
  std::vector<ArchiveInput> files;
  for (const std::string& name : names) {
    ArchiveInput input{name, {}};
    if (!platform::ReadWholeFile((root / name).string(), &input.bytes)) {
      *error = "cannot read " + name;
      return false;
    }
    files.push_back(std::move(input));
  }
  std::vector<uint8_t> archive;
  if (!BuildArchive(files, &archive, error)) return false;
  if (!platform::WriteFileAtomic(output, archive.data(), archive.size())) {
    *error = "cannot write " + output;
    return false;
  }
  return true;
}
