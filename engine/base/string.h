#pragma once
// String: the engine's one text type. 8-bit Windows-1252 text, reference-counted and copied on
// write, so passing it by value costs one atomic increment.
//
// The object is a single pointer to the characters of a buffer that starts with a header
// {reference count, length, allocated}; there is always a NUL at index length. Every empty
// string shares one static buffer (count -1) that is never freed or written. Growth has no
// slack: only GetBuffer reserves more than the text needs.
//
// Windows-1252 has no double-byte characters, so every search and step works on bytes.
#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>

class String {
 public:
  String();
  String(const String& other);
  String(String&& other) noexcept;
  // Null gives the empty string. A pointer value below 0x10000 is a string-table id (its low
  // 16 bits) and that entry is loaded, as with resource ids built by MakeResourceId.
  String(const char* text);             // NOLINT(google-explicit-constructor): text converts freely
  String(const char* text, int count);  // the first count bytes
  String(char c, int count);            // c repeated; count below 1 gives the empty string
  explicit String(const char16_t* wide);
  explicit String(const std::string& text);
  ~String();

  String& operator=(const String& other) { return AssignString(other); }
  String& operator=(String&& other) noexcept;
  String& operator=(const char* text) { return AssignText(text); }
  String& operator+=(const String& other) { return AppendString(other); }
  String& operator+=(const char* text) { return AppendText(text); }
  String& operator+=(char c) { return AppendChar(c); }

  // Assignment. Text may point into this string's own buffer.
  String& AssignString(const String& other);
  String& AssignText(const char* text);  // null counts as empty
  String& AssignChars(const char* text, int count);
  String& AssignWide(const char16_t* wide);                  // UTF-16, null counts as empty
  String& AssignWideCount(const char16_t* wide, int count);  // at most count units

  // Appending; appending a string (or a part of it) to itself is safe.
  String& AppendText(const char* text);
  String& AppendString(const String& other);
  String& AppendChar(char c);

  int GetLength() const { return Header()->length; }
  bool IsEmpty() const { return Header()->length == 0; }
  const char* CStr() const { return chars_; }
  // The byte at index; 0 for an index outside 0..length-1.
  char GetAt(int index) const;
  char operator[](int index) const { return GetAt(index); }
  // Stores one byte (copy before write); an index outside the text is ignored.
  void SetAt(int index, char c);

  // A writable buffer of at least min_length bytes (plus the NUL). Finish with ReleaseBuffer.
  char* GetBuffer(int min_length);
  // The length becomes new_length (clamped to the room), or the text up to its first NUL for -1.
  void ReleaseBuffer(int new_length = -1);

  // Search: byte indices from the start of the string, -1 when not found.
  int Find(const char* sub) const;
  int Find(const char* sub, int start) const;
  int Find(char c) const;
  int Find(char c, int start) const;
  int FindOneOf(const char* set) const;
  int FindOneOfFrom(int start, const char* set) const;
  int ReverseFind(char c) const;
  int CountChar(char c) const;
  // The text from pos up to the next delimiter; pos moves past it (or to the length). At or past
  // the end: empty, pos unchanged.
  String Tokenize(char delimiter, int& pos) const;

  // Extraction, with first and counts clamped to the text.
  String Mid(int first, int count) const;
  String Mid(int first) const;
  String Left(int count) const;
  String Right(int count) const;

  // Change in place.
  int ReplaceChar(char from, char to);  // returns how many were replaced
  int InsertChar(int index, char c);    // index clamped to 0..length; returns the new length
  int InsertText(int index, const char* text);  // text may point into this string
  int Delete(int index, int count = 1);         // clamped to the text; returns the new length
  void Empty();
  void MakeUpper();
  void MakeLower();
  void MakeReverse();
  void TrimLeft();  // space, tab, LF, VT, FF, CR
  void TrimRight();
  void Trim() {
    TrimRight();
    TrimLeft();
  }

  // Comparison: byte order, or Windows-1252 case-insensitive. <0, 0 or >0 as strcmp.
  int Compare(const char* text) const;
  int CompareNoCase(const char* text) const;
  bool EqualsNoCase(const char* text) const { return CompareNoCase(text) == 0; }

  // Conversion. ToInt reads hexadecimal after the first "x" or "X", decimal otherwise, with
  // strtol's rules, clamped to the 32-bit range.
  int ToInt() const;
  int ToIntDecimal() const;
  std::u16string ToWide() const;
  std::string ToStdString() const { return std::string(chars_, GetLength()); }

  // printf-style formatting into the string. Wide-string conversions (%S, %ls) are not
  // supported: convert wide text to a String first.
  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(const char* format, va_list args);
  // The format is string-table entry id.
  void FormatResource(int id, ...);
  // "1,234,567" and "-1,234": grouping by three with "," and a leading "-".
  void FormatGroupedNumber(int value);
  // Minutes and seconds of the total, hours dropped: 125 gives "2:05", 3725 "2:05" too.
  // A negative total gives "0:00".
  void FormatMinSec(int total_seconds);

  // Loads string-table entry id; true when it is not empty.
  bool LoadString(int id);

  // Buffer sharing, visible for tests of the copy-on-write rules.
  int GetRefCount() const { return Header()->refs; }
  int GetAllocated() const { return Header()->allocated; }
  bool IsSharedEmpty() const;

 private:
  struct BufferHeader {
    int refs;       // 1 owned, n shared, below 0 for the static empty buffer
    int length;     // bytes of text, NUL not counted
    int allocated;  // bytes of text the buffer holds, NUL not counted
  };

  BufferHeader* Header() const {
    return reinterpret_cast<BufferHeader*>(chars_ - sizeof(BufferHeader));
  }
  static char* EmptyChars();
  static void ReleaseData(BufferHeader* header);
  bool PointsInto(const char* text) const;

  void AllocBuffer(int n);
  void Release();
  void CopyBeforeWrite();
  void AllocBeforeWrite(int n);
  void AssignCopy(const char* text, int count);
  void ConcatInPlace(const char* text, int count);
  int InsertView(int index, std::string_view text);
  String AllocCopy(int first, int count) const;
  bool LoadStringFrom(int id);

  char* chars_;
};

// A string-table id in the form the text constructor takes: String(MakeResourceId(12)).
inline const char* MakeResourceId(int id) {
  return reinterpret_cast<const char*>(static_cast<uintptr_t>(id & 0xFFFF));
}

String ConcatStrings(const String& a, const String& b);
String ConcatStringText(const String& a, const char* b);
String ConcatTextString(const char* a, const String& b);
inline String operator+(const String& a, const String& b) {
  return ConcatStrings(a, b);
}
inline String operator+(const String& a, const char* b) {
  return ConcatStringText(a, b);
}
inline String operator+(const char* a, const String& b) {
  return ConcatTextString(a, b);
}
String operator+(const String& a, char b);

inline bool operator==(const String& a, const String& b) {
  return a.Compare(b.CStr()) == 0;
}
inline bool operator==(const String& a, const char* b) {
  return a.Compare(b) == 0;
}
// != and the reversed forms come from these.
inline bool operator<(const String& a, const String& b) {
  return a.Compare(b.CStr()) < 0;
}

// UTF-16 to Windows-1252 into out (size bytes, NUL included). Returns the bytes written with
// the NUL, or 0 when size is 0 or the text does not fit (out then holds an empty text).
int WideToAnsi(char* out, const char16_t* wide, int size);
// Copies string-table entry id into buffer (LoadStringA's contract) and returns its length;
// an absent entry leaves an empty text and returns 0.
int LoadStringOrEmpty(int id, char* buffer, int size);
