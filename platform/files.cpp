#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/text_encoding.h"

namespace platform {
namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// The entry of `folder` whose name matches `name` without regard to case. Several entries can
// differ only in case on this system; the first in byte order wins, so the answer is stable.
bool FindEntryNoCase(const std::string& folder, const std::string& name, std::string* entry) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return false;
  bool found = false;
  while (dirent* e = readdir(dir)) {
    const std::string candidate = e->d_name;
    if (!SameNameNoCase(candidate, name)) continue;
    if (!found || candidate < *entry) *entry = candidate;
    found = true;
  }
  closedir(dir);
  return found;
}

// Splits a native path into its folder part and its last component ("a/b/c" -> "a/b", "c").
void SplitLast(const std::string& path, std::string* folder, std::string* name) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    folder->clear();
    *name = path;
  } else {
    *folder = path.substr(0, slash == 0 ? 1 : slash);
    *name = path.substr(slash + 1);
  }
}

// The path a new file is created at: the existing file matched without regard to case, or the
// name as given inside the folder matched without regard to case.
std::string PathForWriting(const std::string& path) {
  const std::string native = ToNativePath(path);
  std::string actual;
  if (FindPathNoCase(native, &actual)) return actual;
  std::string folder, name;
  SplitLast(native, &folder, &name);
  if (!folder.empty() && FindPathNoCase(folder, &actual)) return JoinPath(actual, name);
  return native;
}

std::string HomeFolder() {
  const char* home = getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
    return pw->pw_dir;
  }
  return "/tmp";
}

// An XDG base folder: the variable when it holds an absolute path (relative ones are to be
// ignored), otherwise the default under the home folder.
std::string XdgFolder(const char* variable, const char* fallback) {
  std::string folder;
  const char* value = getenv(variable);
  if (value != nullptr && value[0] == '/') {
    folder = value;
  } else {
    folder = HomeFolder() + fallback;
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

bool SameNameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Cp1252ToLower(a[i]) != Cp1252ToLower(b[i])) return false;
  }
  return true;
}

std::string GetExecutablePath() {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<size_t>(n));
      return buffer;
    }
    buffer.resize(buffer.size() * 2);  // the link may have been cut short
  }
}

std::string GetUserDataHome() {
  return XdgFolder("XDG_DATA_HOME", "/.local/share");
}

std::string GetUserConfigHome() {
  return XdgFolder("XDG_CONFIG_HOME", "/.config");
}

bool CreateFolderPrivate(const std::string& path) {
  const std::string native = ToNativePath(path);
  if (native.empty()) return false;
  if (mkdir(native.c_str(), 0700) == 0) return true;
  if (errno != EEXIST) return false;
  struct stat st;
  return stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateFoldersPrivate(const std::string& path) {
  const std::string native = ToNativePath(path);
  if (native.empty()) return false;
  for (size_t slash = native.find('/', 1); slash != std::string::npos;
       slash = native.find('/', slash + 1)) {
    const std::string parent = native.substr(0, slash);
    if (parent.back() == '/') continue;  // doubled separators
    if (!CreateFolderPrivate(parent)) return false;
  }
  if (native.back() == '/') return true;
  return CreateFolderPrivate(native);
}

std::string ToNativePath(const std::string& path) {
  std::string native = path;
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

bool FindPathNoCase(const std::string& path, std::string* actual) {
  const std::string native = ToNativePath(path);
  if (native.empty()) return false;
  if (Exists(native)) {  // the common case costs one stat
    if (actual != nullptr) *actual = native;
    return true;
  }
  std::string resolved = native[0] == '/' ? "/" : "";
  size_t start = 0;
  while (start <= native.size()) {
    size_t end = native.find('/', start);
    if (end == std::string::npos) end = native.size();
    const std::string component = native.substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    std::string candidate = JoinPath(resolved, component);
    if (component != "." && component != ".." && !Exists(candidate)) {
      std::string entry;
      if (!FindEntryNoCase(resolved, component, &entry)) return false;
      candidate = JoinPath(resolved, entry);
    }
    resolved = candidate;
  }
  if (resolved.empty() || !Exists(resolved)) return false;
  if (actual != nullptr) *actual = resolved;
  return true;
}

bool FileExists(const std::string& path) {
  return FindPathNoCase(path, nullptr);
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* data) {
  data->clear();
  std::string actual;
  if (!FindPathNoCase(path, &actual)) return false;
  // Opened without blocking, so that a pipe or device in place of a data file cannot hang us.
  const int fd = open(actual.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  // The size is only a hint: the file may change while it is read, and a sparse file may claim
  // more than memory holds.
  data->reserve(static_cast<size_t>(std::min<off_t>(st.st_size, off_t{64} << 20)));
  uint8_t chunk[65536];
  for (;;) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      close(fd);
      data->clear();
      return false;
    }
    data->insert(data->end(), chunk, chunk + n);
  }
  close(fd);
  return true;
}

bool ReadFileAt(FILE* file, uint64_t offset, void* buffer, size_t size) {
  if (file == nullptr) return false;
  int fd = fileno(file);
  auto* out = static_cast<uint8_t*>(buffer);
  while (size > 0) {
    if (offset > static_cast<uint64_t>(INT64_MAX)) return false;
    ssize_t n = pread(fd, out, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    out += n;
    offset += static_cast<uint64_t>(n);
    size -= static_cast<size_t>(n);
  }
  return true;
}

FILE* OpenFile(const std::string& path, const char* mode) {
  if (mode == nullptr) return nullptr;
  const bool creates = strpbrk(mode, "wa") != nullptr;
  std::string actual;
  if (creates) {
    actual = PathForWriting(path);
  } else if (!FindPathNoCase(path, &actual)) {
    return nullptr;
  }
  // Close on exec, so that no child process (the web browser) inherits the file.
  const std::string flags = std::string(mode) + "e";
  return fopen(actual.c_str(), flags.c_str());
}

bool DeleteFile(const std::string& path) {
  std::string actual;
  if (!FindPathNoCase(path, &actual)) return false;
  struct stat st;
  if (lstat(actual.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return unlink(actual.c_str()) == 0;
}

FileReplacer::~FileReplacer() {
  Abandon();
}

FILE* FileReplacer::Begin(const std::string& path) {
  Abandon();
  target_ = PathForWriting(path);
  std::string folder, name;
  SplitLast(target_, &folder, &name);
  if (name.empty()) return nullptr;
  temp_ = JoinPath(folder, "." + name + ".XXXXXX");
  const int fd = mkostemp(temp_.data(), O_CLOEXEC);
  if (fd < 0) {
    temp_.clear();
    return nullptr;
  }
  // The replacement keeps the permissions of the file it replaces; a new file is the user's
  // alone (mkostemp's 0600).
  struct stat st;
  if (stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) fchmod(fd, st.st_mode & 07777);
  stream_ = fdopen(fd, "wb");
  if (stream_ == nullptr) {
    close(fd);
    unlink(temp_.c_str());
    temp_.clear();
  }
  return stream_;
}

bool FileReplacer::Commit() {
  if (stream_ == nullptr) return false;
  FILE* stream = stream_;
  stream_ = nullptr;
  bool ok = fflush(stream) == 0 && ferror(stream) == 0;
  ok = ok && fsync(fileno(stream)) == 0;
  ok = (fclose(stream) == 0) && ok;
  ok = ok && rename(temp_.c_str(), target_.c_str()) == 0;
  if (!ok) {
    unlink(temp_.c_str());
    temp_.clear();
    return false;
  }
  temp_.clear();
  // Make the rename itself durable; the new file is in place either way.
  std::string folder, name;
  SplitLast(target_, &folder, &name);
  const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

void FileReplacer::Abandon() {
  if (stream_ != nullptr) {
    fclose(stream_);
    stream_ = nullptr;
  }
  if (!temp_.empty()) {
    unlink(temp_.c_str());
    temp_.clear();
  }
}

namespace {

// The name FileReplacer::Begin gives a temporary file: ".<name>.XXXXXX", mkstemp's letters.
bool IsReplacementName(const char* name) {
  const size_t length = strlen(name);
  if (length < 9 || name[0] != '.' || name[length - 7] != '.') return false;
  for (size_t i = length - 6; i < length; ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

}  // namespace

int RemoveStaleReplacements(const std::string& folder) {
  const std::string native = ToNativePath(folder);
  DIR* dir = opendir(native.empty() ? "." : native.c_str());
  if (dir == nullptr) return 0;
  int removed = 0;
  while (const dirent* entry = readdir(dir)) {
    if (!IsReplacementName(entry->d_name)) continue;
    const std::string path = JoinPath(native, entry->d_name);
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink(path.c_str()) == 0) {
      ++removed;
    }
  }
  closedir(dir);
  return removed;
}

bool WriteFileAtomic(const std::string& path, const void* data, size_t size) {
  FileReplacer replacer;
  FILE* stream = replacer.Begin(path);
  if (stream == nullptr) return false;
  if (size > 0 && fwrite(data, 1, size, stream) != size) return false;
  return replacer.Commit();
}

}  // namespace platform
