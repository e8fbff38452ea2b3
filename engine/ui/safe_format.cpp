#include "engine/ui/safe_format.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kMaxField = 255;

// One parsed conversion: the text it spans and what it asks for.
struct Conversion {
  int length = 0;       // characters from the '%' to the conversion letter, both included
  char letter = 0;      // s, d, i, u, x or X; 0 when the sequence is not one we fill
  std::string pattern;  // the conversion rebuilt from the accepted parts, length letters dropped
};

// Reads a decimal field of at most kMaxField; false when it is larger.
bool ReadField(const char* text, int* pos, std::string* pattern) {
  int value = 0;
  while (text[*pos] >= '0' && text[*pos] <= '9') {
    value = value * 10 + (text[*pos] - '0');
    if (value > kMaxField) return false;
    *pattern += text[*pos];
    ++*pos;
  }
  return true;
}

// Parses the sequence that starts with the '%' at text[0].
Conversion Parse(const char* text) {
  Conversion c;
  int pos = 1;
  c.pattern = "%";
  while (text[pos] && std::strchr("-+ #0", text[pos])) c.pattern += text[pos++];
  bool ok = ReadField(text, &pos, &c.pattern);
  if (ok && text[pos] == '.') {
    c.pattern += text[pos++];
    ok = ReadField(text, &pos, &c.pattern);
  }
  if (ok) {
    // Length letters are accepted and dropped: the value always goes through as an int.
    if (text[pos] == 'h')
      pos += text[pos + 1] == 'h' ? 2 : 1;
    else if (text[pos] == 'l')
      pos += text[pos + 1] == 'l' ? 2 : 1;
    char letter = text[pos];
    if (letter && std::strchr("sdiuxX", letter)) {
      c.letter = letter;
      c.pattern += letter;
      c.length = pos + 1;
      return c;
    }
  }
  c.letter = 0;
  c.length = 1;  // only the '%' itself is taken; the rest is copied as ordinary text
  return c;
}

void AppendFormatted(std::string* out, const Conversion& c, const SafeFormatArg& arg) {
  // The conversion was rebuilt from the whitelist above and the argument's type matches its
  // letter, so handing it to snprintf is safe. Fields are capped, so the size is bounded by the
  // text itself plus 255.
  int size = arg.IsText() ? std::snprintf(nullptr, 0, c.pattern.c_str(), arg.Text())
                          : std::snprintf(nullptr, 0, c.pattern.c_str(), arg.Number());
  if (size <= 0) return;
  std::string piece(static_cast<size_t>(size) + 1, '\0');
  if (arg.IsText())
    std::snprintf(piece.data(), piece.size(), c.pattern.c_str(), arg.Text());
  else
    std::snprintf(piece.data(), piece.size(), c.pattern.c_str(), arg.Number());
  out->append(piece.data(), static_cast<size_t>(size));
}

}  // namespace

String SafeFormat(const char* format, std::initializer_list<SafeFormatArg> args) {
  if (!format) return String();
  std::string out;
  const SafeFormatArg* next = args.begin();
  for (int i = 0; format[i];) {
    if (format[i] != '%') {
      out += format[i++];
      continue;
    }
    if (format[i + 1] == '%') {
      out += '%';
      i += 2;
      continue;
    }
    Conversion c = Parse(format + i);
    bool wantsText = c.letter == 's';
    if (c.letter && next != args.end() && next->IsText() == wantsText) {
      AppendFormatted(&out, c, *next);
      ++next;
    } else {
      out.append(format + i, static_cast<size_t>(c.letter ? c.length : 1));
    }
    i += c.letter ? c.length : 1;
  }
  return String(out);
}
