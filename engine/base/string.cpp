/*
 * Implements a Cp1252 text value whose copies share one reference-counted block until one of them
 * changes. chars_ points at the characters, and the header with count, length and capacity lies
 * right before them; the shared empty buffer has the count -1 and is neither counted nor freed.
 * Changing methods first get a block of their own through CopyBeforeWrite, GetBuffer or
 * AllocBeforeWrite, then bring the header length and the closing NUL into step, because searches
 * stop at the NUL while lengths come from the header. Extraction and concatenation build new
 * strings and leave their sources alone.
 */
#include "engine/base/string.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/win_arith.h"
#include "platform/resources.h"
#include "platform/text_encoding.h"

namespace {

// The three counts stand right before the character, as in a heap block, so the header of an empty
// string can be read without a special case.
struct EmptyBuffer {
  int refs;
  int length;
  int allocated;
  char nul[1];
};
// The one buffer every empty string shares. Its NUL is never written.
EmptyBuffer g_empty = {-1, 0, 0, {0}};

int AtomicIncrement(int& value) {
  return std::atomic_ref<int>(value).fetch_add(1) + 1;
}
// Returns the value after the step, so of several threads letting go at once just one sees 0 and
// frees the block.
int AtomicDecrement(int& value) {
  return std::atomic_ref<int>(value).fetch_sub(1) - 1;
}

// Lengths are ints; a text that cannot be measured in one is out of memory in all but name.
int CheckedSum(int a, int b) {
  // Added in 64 bits, because an int sum could overflow before it is tested.
  long long sum = static_cast<long long>(a) + b;
  if (sum > INT_MAX - 64) {
    std::fputs("String: length overflow\n", stderr);
    std::abort();
  }
  return static_cast<int>(sum);
}

int CheckedLength(size_t size) {
  // A size above INT_MAX is cut to INT_MAX, which CheckedSum then rejects; a plain cast could wrap
  // to a small length and pass.
  return CheckedSum(static_cast<int>(std::min<size_t>(size, INT_MAX)), 0);
}

bool IsTrimSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int WideLength(const char16_t* wide) {
  return wide ? static_cast<int>(std::char_traits<char16_t>::length(wide)) : 0;
}

// Either text may be null as long as its length is 0, since its copy is then skipped. The total is
// known beforehand, so one allocation is enough.
String ConcatCopy(const char* a, int a_length, const char* b, int b_length) {
  String result;
  int total = CheckedSum(a_length, b_length);
  if (total == 0) return result;
  char* out = result.GetBuffer(total);
  if (a_length > 0) std::memcpy(out, a, a_length);
  if (b_length > 0) std::memcpy(out + a_length, b, b_length);
  result.ReleaseBuffer(total);
  return result;
}

}  // namespace

// ---- buffer management ----

char* String::EmptyChars() {
  return g_empty.nul;
}

bool String::IsSharedEmpty() const {
  // Compares the address, not the length: a heap block can also hold an empty text, and that one
  // still has to be released.
  return chars_ == g_empty.nul;
}

bool String::PointsInto(const char* text) const {
  // Compared as integers, since ordering pointers into unrelated objects is unspecified. The
  // closing NUL counts as inside: with a capacity of 10, offsets 0 to 10 match.
  auto p = reinterpret_cast<uintptr_t>(text);
  auto begin = reinterpret_cast<uintptr_t>(chars_);
  return p >= begin && p <= begin + static_cast<uintptr_t>(Header()->allocated);
}

// Points chars_ at a new block without releasing the old one, which stays the caller's job. The
// length is already n although the characters are uninitialised, so the caller must fill them or
// set a smaller length.
void String::AllocBuffer(int n) {
  if (n <= 0) {
    chars_ = EmptyChars();
    return;
  }
  void* block = std::malloc(sizeof(BufferHeader) + static_cast<size_t>(n) + 1);
  if (!block) {
    std::fputs("String: out of memory\n", stderr);
    std::abort();
  }
  auto* header = static_cast<BufferHeader*>(block);
  header->refs = 1;
  header->length = n;
  header->allocated = n;
  chars_ = reinterpret_cast<char*>(header + 1);
  chars_[n] = '\0';
}

void String::ReleaseData(BufferHeader* header) {
  if (header->refs < 0) return;  // the shared empty buffer
  if (AtomicDecrement(header->refs) < 1) std::free(header);
}

void String::Release() {
  if (IsSharedEmpty()) return;
  ReleaseData(Header());
  chars_ = EmptyChars();
}

// Gives this string a block of its own with the same text. The new block is sized to the length,
// not the old capacity, so room must be checked after this call. The shared empty buffer passes as
// unshared, so callers store no characters while the length is 0.
void String::CopyBeforeWrite() {
  BufferHeader* old = Header();
  if (old->refs <= 1) return;
  const char* old_chars = chars_;
  int length = old->length;
  AllocBuffer(length);
  std::memcpy(chars_, old_chars, static_cast<size_t>(length) + 1);
  ReleaseData(old);
}

// For replacing the whole text: the old characters may be lost. Three characters assigned to an
// unshared block of 10 reuse it; a shared block is let go and a new one of 3 is made.
void String::AllocBeforeWrite(int n) {
  BufferHeader* header = Header();
  if (header->refs < 2 && n <= header->allocated) return;
  Release();
  AllocBuffer(n);
}

void String::AssignCopy(const char* text, int count) {
  if (count > 0 && PointsInto(text)) {
    std::string copy(text, count);  // the buffer may be reused or freed below
    AssignCopy(copy.data(), count);
    return;
  }
  AllocBeforeWrite(count);
  // Happens only for count 0, and the shared empty buffer must not be written.
  if (IsSharedEmpty()) return;
  if (count > 0) std::memcpy(chars_, text, count);
  Header()->length = count;
  chars_[count] = '\0';
}

// ---- construction and assignment ----

String::String() : chars_(EmptyChars()) {}

String::String(const String& other) : chars_(EmptyChars()) {
  // The shared empty buffer keeps its count of -1, so there is nothing to raise.
  if (other.Header()->refs < 0) return;
  AtomicIncrement(other.Header()->refs);
  chars_ = other.chars_;
}

String::String(String&& other) noexcept : chars_(other.chars_) {
  other.chars_ = EmptyChars();
}

String::String(const char* text) : chars_(EmptyChars()) {
  if (!text) return;
  auto value = reinterpret_cast<uintptr_t>(text);
  // Such a low value is a string-table id packed into a pointer, as Win32 does with
  // MAKEINTRESOURCE: 0x0102 loads entry 258. It must be tested before strlen reads through it.
  if (value < 0x10000) {
    LoadString(static_cast<int>(value & 0xFFFF));
    return;
  }
  int length = static_cast<int>(std::strlen(text));
  AllocBuffer(length);
  if (length > 0) std::memcpy(chars_, text, length);
}

String::String(const char* text, int count) : chars_(EmptyChars()) {
  AssignChars(text, count);
}

String::String(char c, int count) : chars_(EmptyChars()) {
  if (count < 1) return;
  AllocBuffer(count);
  std::memset(chars_, static_cast<unsigned char>(c), count);
}

String::String(const char16_t* wide) : chars_(EmptyChars()) {
  AssignWide(wide);
}

String::String(const std::string& text) : chars_(EmptyChars()) {
  AssignCopy(text.data(), CheckedLength(text.size()));
}

String::~String() {
  Release();
}

String& String::operator=(String&& other) noexcept {
  if (this != &other) {
    Release();
    chars_ = other.chars_;
    other.chars_ = EmptyChars();
  }
  return *this;
}

String& String::AssignString(const String& other) {
  // Strings on the same block already hold the same text; this also covers assigning a string to
  // itself.
  if (chars_ == other.chars_) return *this;
  if (other.Header()->refs < 0) {
    Release();
    return *this;
  }
  AtomicIncrement(other.Header()->refs);
  Release();
  chars_ = other.chars_;
  return *this;
}

String& String::AssignText(const char* text) {
  AssignCopy(text, text ? static_cast<int>(std::strlen(text)) : 0);
  return *this;
}

String& String::AssignChars(const char* text, int count) {
  AssignCopy(text, text && count > 0 ? count : 0);
  return *this;
}

String& String::AssignWide(const char16_t* wide) {
  return AssignWideCount(wide, WideLength(wide));
}

String& String::AssignWideCount(const char16_t* wide, int count) {
  // A count beyond the terminator is cut, so the copy stays within the text; null gives 0. These
  // are UTF-16 units, so the stored length is taken from the converted text instead.
  int units = std::clamp(count, 0, WideLength(wide));
  std::string text = platform::Utf16ToCp1252(std::u16string(wide ? wide : u"", units));
  AssignCopy(text.data(), static_cast<int>(text.size()));
  return *this;
}

// ---- concatenation ----

String ConcatStrings(const String& a, const String& b) {
  return ConcatCopy(a.CStr(), a.GetLength(), b.CStr(), b.GetLength());
}

String ConcatStringText(const String& a, const char* b) {
  return ConcatCopy(a.CStr(), a.GetLength(), b, b ? static_cast<int>(std::strlen(b)) : 0);
}

String ConcatTextString(const char* a, const String& b) {
  return ConcatCopy(a, a ? static_cast<int>(std::strlen(a)) : 0, b.CStr(), b.GetLength());
}

String operator+(const String& a, char b) {
  return ConcatCopy(a.CStr(), a.GetLength(), &b, 1);
}

void String::ConcatInPlace(const char* text, int count) {
  if (count <= 0) return;
  BufferHeader* header = Header();
  int length = header->length;
  int total = CheckedSum(length, count);
  // With length 5 and capacity 10, five more characters fit in place; six get a new block of
  // exactly 11, which leaves no spare room for the next append. The shared empty buffer has
  // capacity 0 and so fails this test.
  if (header->refs < 2 && total <= header->allocated) {
    std::memmove(chars_ + length, text, count);
    header->length = total;
    chars_[total] = '\0';
    return;
  }
  // The old buffer is released only after the copy, so text may point into it.
  const char* old_chars = chars_;
  AllocBuffer(total);
  std::memcpy(chars_, old_chars, length);
  std::memcpy(chars_ + length, text, count);
  ReleaseData(header);
}

String& String::AppendText(const char* text) {
  if (text) ConcatInPlace(text, static_cast<int>(std::strlen(text)));
  return *this;
}

String& String::AppendString(const String& other) {
  ConcatInPlace(other.CStr(), other.GetLength());
  return *this;
}

String& String::AppendChar(char c) {
  ConcatInPlace(&c, 1);
  return *this;
}

// ---- access ----

char String::GetAt(int index) const {
  return index >= 0 && index < GetLength() ? chars_[index] : '\0';
}

// An index outside the text is ignored, and tested before the copy so that a refused write does
// not split a shared block.
void String::SetAt(int index, char c) {
  if (index < 0 || index >= GetLength()) return;
  CopyBeforeWrite();
  chars_[index] = c;
}

// Returns an unshared block with room for min_length characters and the old text kept. The length
// does not change, so a caller that writes a different one must finish with ReleaseBuffer. A
// result of capacity 0 is the shared empty buffer and must not be written.
char* String::GetBuffer(int min_length) {
  if (min_length < 0) min_length = 0;
  BufferHeader* old = Header();
  if (old->refs > 1 || min_length > old->allocated) {
    int length = old->length;
    int size = std::max(min_length, length);
    const char* old_chars = chars_;
    AllocBuffer(size);
    if (!IsSharedEmpty()) {
      std::memcpy(chars_, old_chars, static_cast<size_t>(length) + 1);
      // AllocBuffer set the length to the full size, but the text is still as long as before.
      Header()->length = length;
    }
    ReleaseData(old);
  }
  return chars_;
}

void String::ReleaseBuffer(int new_length) {
  CopyBeforeWrite();
  if (IsSharedEmpty()) return;
  BufferHeader* header = Header();
  if (new_length < 0) {
    // A negative length means up to the first NUL. The search is bounded by the capacity in case
    // the caller filled the whole buffer.
    new_length = static_cast<int>(strnlen(chars_, header->allocated));
  }
  new_length = std::min(new_length, header->allocated);
  header->length = new_length;
  chars_[new_length] = '\0';
}

// ---- search ----

int String::Find(const char* sub) const {
  return Find(sub, 0);
}

int String::Find(const char* sub, int start) const {
  if (!sub) return -1;
  if (start < 0) start = 0;
  // A start equal to the length is allowed, so an empty sub is found there; the search for a
  // character refuses it.
  if (start > GetLength()) return -1;
  const char* hit = std::strstr(chars_ + start, sub);
  return hit ? static_cast<int>(hit - chars_) : -1;
}

int String::Find(char c) const {
  return Find(c, 0);
}

int String::Find(char c, int start) const {
  if (start < 0) start = 0;
  // strchr would match the closing NUL, which is not part of the text.
  if (c == '\0' || start >= GetLength()) return -1;
  const char* hit = std::strchr(chars_ + start, c);
  return hit ? static_cast<int>(hit - chars_) : -1;
}

int String::FindOneOf(const char* set) const {
  return FindOneOfFrom(0, set);
}

int String::FindOneOfFrom(int start, const char* set) const {
  // A negative start gives -1 here, while Find moves it to 0.
  if (!set || start < 0 || start >= GetLength()) return -1;
  const char* hit = std::strpbrk(chars_ + start, set);
  return hit ? static_cast<int>(hit - chars_) : -1;
}

int String::ReverseFind(char c) const {
  if (c == '\0') return -1;
  const char* hit = std::strrchr(chars_, c);
  return hit ? static_cast<int>(hit - chars_) : -1;
}

int String::CountChar(char c) const {
  return static_cast<int>(std::count(chars_, chars_ + GetLength(), c));
}

// pos carries the scan from call to call. For "a,,b" the calls return "a", an empty token and "b",
// with pos at 2, 3 and 4. As empty tokens are real results, a loop should end on pos reaching the
// length, not on an empty token.
String String::Tokenize(char delimiter, int& pos) const {
  if (pos < 0) pos = 0;
  int length = GetLength();
  if (pos >= length) return String();
  const void* hit = std::memchr(chars_ + pos, delimiter, length - pos);
  int end = hit ? static_cast<int>(static_cast<const char*>(hit) - chars_) : length;
  String token = AllocCopy(pos, end - pos);
  pos = hit ? end + 1 : length;
  return token;
}

// ---- extraction ----

String String::AllocCopy(int first, int count) const {
  // Copies the characters instead of sharing the block. The range is not checked here; callers
  // clamp it first.
  String result;
  if (count > 0) result.AssignChars(chars_ + first, count);
  return result;
}

String String::Mid(int first, int count) const {
  int length = GetLength();
  if (first < 0) first = 0;
  if (count < 0) count = 0;
  if (first >= length) return String();
  // Measured in 64 bits: first + count may not fit in an int.
  if (static_cast<long long>(first) + count > length) count = length - first;
  return AllocCopy(first, count);
}

String String::Mid(int first) const {
  // The count is too large whenever first is above 0, and the other Mid cuts it to what is left.
  return Mid(first, GetLength());
}

String String::Left(int count) const {
  return AllocCopy(0, std::clamp(count, 0, GetLength()));
}

String String::Right(int count) const {
  count = std::clamp(count, 0, GetLength());
  // Right(2) of a five-character text starts at 3.
  return AllocCopy(GetLength() - count, count);
}

// ---- change in place ----

int String::ReplaceChar(char from, char to) {
  // Looking first avoids copying a shared block when there is nothing to replace.
  if (from == to || Find(from) < 0) return 0;
  CopyBeforeWrite();
  int replaced = 0;
  for (int i = 0; i < GetLength(); ++i) {
    if (chars_[i] == from) {
      chars_[i] = to;
      ++replaced;
    }
  }
  return replaced;
}

int String::InsertChar(int index, char c) {
  return InsertView(index, std::string_view(&c, 1));
}

int String::InsertText(int index, const char* text) {
  int count = text ? static_cast<int>(std::strlen(text)) : 0;
  if (count == 0) return GetLength();
  // The temporary copy lives until InsertView returns, so the view of it stays valid.
  if (PointsInto(text)) return InsertView(index, std::string(text, count));  // moves below
  return InsertView(index, std::string_view(text, count));
}

int String::InsertView(int index, std::string_view text) {
  int count = static_cast<int>(text.size());
  int length = GetLength();
  index = std::clamp(index, 0, length);
  int total = CheckedSum(length, count);
  CopyBeforeWrite();
  // Read after CopyBeforeWrite, which may have left a smaller capacity.
  if (total > Header()->allocated) GetBuffer(total);
  // The tail moves together with its NUL: inserting "XY" at 1 in "abcd" moves four bytes from 1 to
  // 3 and gives "aXYbcd".
  std::memmove(chars_ + index + count, chars_ + index, static_cast<size_t>(length - index) + 1);
  std::memcpy(chars_ + index, text.data(), count);
  Header()->length = total;
  return total;
}

int String::Delete(int index, int count) {
  int length = GetLength();
  if (index < 0) index = 0;
  if (count < 1 || index >= length) return length;
  // Keeps the tail size below from going negative. Delete(1, 2) on "abcdef" moves "def" and its
  // NUL from 3 to 1, giving "adef".
  count = std::min(count, length - index);
  CopyBeforeWrite();
  std::memmove(chars_ + index, chars_ + index + count,
               static_cast<size_t>(length - index - count) + 1);
  Header()->length = length - count;
  return length - count;
}

void String::Empty() {
  // An unshared block that already holds an empty text is kept for reuse.
  if (GetLength() == 0) return;
  Release();
}

void String::MakeUpper() {
  CopyBeforeWrite();
  // One byte maps to one byte, so the length stays valid.
  for (int i = 0; i < GetLength(); ++i) chars_[i] = platform::Cp1252ToUpper(chars_[i]);
}

void String::MakeLower() {
  CopyBeforeWrite();
  for (int i = 0; i < GetLength(); ++i) chars_[i] = platform::Cp1252ToLower(chars_[i]);
}

void String::MakeReverse() {
  CopyBeforeWrite();
  std::reverse(chars_, chars_ + GetLength());
}

void String::TrimLeft() {
  int length = GetLength();
  int skip = 0;
  while (skip < length && IsTrimSpace(chars_[skip])) ++skip;
  // Returning before the copy leaves a text without leading space on its shared block.
  if (skip == 0) return;
  CopyBeforeWrite();
  std::memmove(chars_, chars_ + skip, static_cast<size_t>(length - skip) + 1);
  Header()->length = length - skip;
}

void String::TrimRight() {
  int length = GetLength();
  int keep = length;
  while (keep > 0 && IsTrimSpace(chars_[keep - 1])) --keep;
  if (keep == length) return;
  CopyBeforeWrite();
  Header()->length = keep;
  chars_[keep] = '\0';
}

// ---- comparison and conversion ----

int String::Compare(const char* text) const {
  return std::strcmp(chars_, text ? text : "");
}

int String::CompareNoCase(const char* text) const {
  const char* a = chars_;
  const char* b = text ? text : "";
  for (;; ++a, ++b) {
    // Compared as unsigned, so accented letters sort after ASCII. A shorter text meets its NUL
    // first: "ab" against "ABc" gives 0 - 99 = -99.
    auto ca = static_cast<unsigned char>(platform::Cp1252ToLower(*a));
    auto cb = static_cast<unsigned char>(platform::Cp1252ToLower(*b));
    if (ca != cb || ca == 0) return ca - cb;
  }
}

int String::ToInt() const {
  // An x anywhere makes what follows hexadecimal and drops what precedes it, the sign included:
  // "0x1F" gives 31 and "-0x10" gives 16.
  const char* x = std::strpbrk(chars_, "xX");
  if (x) return SaturateToInt(std::strtol(x + 1, nullptr, 16));
  return ToIntDecimal();
}

int String::ToIntDecimal() const {
  return SaturateToInt(std::strtol(chars_, nullptr, 10));
}

std::u16string String::ToWide() const {
  return platform::Cp1252ToUtf16(ToStdString());
}

// ---- formatting ----

void String::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void String::FormatV(const char* format, va_list args) {
  if (!format) {
    Empty();
    return;
  }
  // Measured by the formatter itself, so no conversion can outgrow the buffer. The arguments
  // may point into this string, so the text is built aside first.
  va_list measure;
  // vsnprintf uses up its argument list, so the measuring pass gets a copy and args is still fresh
  // for the second pass.
  va_copy(measure, args);
  int size = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (size <= 0) {
    Empty();
    return;
  }
  std::string text(static_cast<size_t>(size) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, args);
  AssignCopy(text.data(), size);
}

void String::FormatResource(int id, ...) {
  // A separate string, because FormatV replaces this one. An entry that cannot be loaded leaves
  // the format empty, and so the result.
  String format;
  format.LoadString(id);
  va_list args;
  va_start(args, id);
  FormatV(format.CStr(), args);
  va_end(args);
}

void String::FormatGroupedNumber(int value) {
  std::string digits = std::to_string(value);
  bool negative = digits[0] == '-';
  // The sign comes off first, or -123 would become "-,123". A comma goes in wherever the digits
  // left are a multiple of three: 1234567 gets one with six left and one with three left, giving
  // 1,234,567.
  if (negative) digits.erase(0, 1);
  std::string grouped = negative ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  AssignCopy(grouped.data(), static_cast<int>(grouped.size()));
}

void String::FormatMinSec(int total_seconds) {
  // Whole hours are dropped: 3725 leaves 125 and gives "2:05". Negative input gives "0:00".
  int rest = std::max(total_seconds, 0) % 3600;
  Format("%d:%02d", rest / 60, rest % 60);
}

// ---- string table ----

bool String::LoadString(int id) {
  return LoadStringFrom(id);
}

bool String::LoadStringFrom(int id) {
  char small[256];
  int count = LoadStringOrEmpty(id, small, sizeof small);
  // A count of 253 is accepted; from 254 on the text may have been cut and is loaded again.
  if (256 - count > 2) {
    AssignChars(small, count);
    return count > 0;
  }
  // The entry may have been cut: retry in larger buffers until it clearly fits.
  int size = 256;
  do {
    size += 256;
    count = LoadStringOrEmpty(id, GetBuffer(size - 1), size);
  } while (size - count < 3);
  // GetBuffer did not update the length, so it is measured from the NUL.
  ReleaseBuffer(-1);
  return count > 0;
}

int LoadStringOrEmpty(int id, char* buffer, int size) {
  int count = platform::LoadResourceString(id, buffer, size);
  if (count <= 0) {
    // Keeps the buffer a valid empty text after a failure, so LoadStringFrom can still measure it.
    if (buffer && size > 0) buffer[0] = '\0';
    return 0;
  }
  return count;
}

int WideToAnsi(char* out, const char16_t* wide, int size) {
  if (!out || size <= 0) return 0;
  out[0] = '\0';
  if (!wide) return 0;
  std::string text = platform::Utf16ToCp1252(std::u16string(wide));
  // All or nothing: "abc" needs size 4 and returns 4, counting the NUL; with size 3 the result is
  // 0 and out stays empty.
  if (text.size() + 1 > static_cast<size_t>(size)) return 0;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return static_cast<int>(text.size()) + 1;
}
