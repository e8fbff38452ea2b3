// The crash report's formatter: printf's integer, string and character conversions into a
// fixed buffer, without allocation or locale, so that it can run inside a signal handler.
#include <cstdarg>
#include <cstddef>

#include "platform/crash_reporter.h"

namespace platform {
namespace {

// Expands a printf-like format into a caller's buffer of fixed size. Both public functions hand
// their arguments to FormatV, which walks the format once, parses flags, width and length letters,
// turns each value into text and sends it with its padding through Output. Output keeps counting
// past the end of the buffer, so FormatV can tell at the end whether the text was cut and where
// the terminator belongs.
struct Output {
  char* buffer;
  int size;  // room including the terminator
  int length = 0;

  void Put(char c) {
    // With size 8 this stores at most 7 characters, which leaves the last byte for the terminator.
    if (length + 1 < size) buffer[length] = c;
    ++length;
  }
  void Pad(char c, int count) {
    for (int i = 0; i < count; ++i) Put(c);
  }
};

// Digits of value in base 10 or 16, most significant first; returns their number.
int Digits(unsigned long long value, int base, bool upper, char* out) {
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  char reversed[24];
  int n = 0;
  // The body runs once even for 0, so zero gives "0" and not an empty text.
  do {
    reversed[n++] = set[value % static_cast<unsigned>(base)];
    value /= static_cast<unsigned>(base);
  } while (value != 0);
  // Division yields the lowest digit first: 0x1A3 is gathered as "3a1" and turned round here.
  for (int i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
  return n;
}

int FormatV(char* buffer, int size, const char* format, va_list args) {
  Output out{buffer, size};
  for (const char* p = format; *p; ++p) {
    if (*p != '%') {
      out.Put(*p);
      continue;
    }
    ++p;
    bool zero = false, left = false;
    for (;; ++p) {
      if (*p == '0') {
        zero = true;
      } else if (*p == '-') {
        left = true;
      } else {
        break;
      }
    }
    int width = 0;
    while (*p >= '0' && *p <= '9') width = width * 10 + (*p++ - '0');
    int longs = 0;
    bool sizeT = false;
    for (;; ++p) {
      if (*p == 'l') {
        ++longs;
      } else if (*p == 'z') {
        sizeT = true;
      } else if (*p != 'h') {
        // An 'h' is skipped without effect because short and char arguments arrive promoted to
        // int.
        break;
      }
    }
    // The longest 64-bit value has 20 decimal digits, so 24 bytes suffice.
    char digits[24];
    const char* text = digits;
    int length = 0;
    bool negative = false;
    switch (*p) {
      case 'd':
      case 'i': {
        long long v = sizeT        ? static_cast<long long>(va_arg(args, ptrdiff_t))
                      : longs >= 2 ? va_arg(args, long long)
                      : longs == 1 ? va_arg(args, long)
                                   : va_arg(args, int);
        negative = v < 0;
        // Negating in unsigned arithmetic also works for the smallest long long, whose positive
        // value does not fit the signed type.
        const unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(v)
                                                      : static_cast<unsigned long long>(v);
        length = Digits(magnitude, 10, false, digits);
        break;
      }
      case 'u':
      case 'x':
      case 'X': {
        unsigned long long v = sizeT        ? va_arg(args, size_t)
                               : longs >= 2 ? va_arg(args, unsigned long long)
                               : longs == 1 ? va_arg(args, unsigned long)
                                            : va_arg(args, unsigned);
        length = Digits(v, *p == 'u' ? 10 : 16, *p == 'X', digits);
        break;
      }
      case 's': {
        text = va_arg(args, const char*);
        if (!text) text = "";
        while (text[length]) ++length;
        zero = false;
        break;
      }
      case 'c':
        digits[0] = static_cast<char>(va_arg(args, int));
        length = 1;
        zero = false;
        break;
      case '%':
        out.Put('%');
        continue;
      case '\0':
        // Stepping back lets the loop's own ++p land on the terminator again instead of running
        // past it.
        --p;  // a lone '%' at the end
        continue;
      default:
        out.Put('%');
        out.Put(*p);
        continue;
    }
    // The sign counts towards the width and precedes zeros but follows spaces: -42 gives "  -42"
    // for %5d, "-0042" for %05d and "-42  " for %-5d.
    const int shown = length + (negative ? 1 : 0);
    const int pad = width > shown ? width - shown : 0;
    if (!left && !zero) out.Pad(' ', pad);
    if (negative) out.Put('-');
    if (!left && zero) out.Pad('0', pad);
    for (int i = 0; i < length; ++i) out.Put(text[i]);
    if (left) out.Pad(' ', pad);
  }
  if (size > 0) buffer[out.length < size ? out.length : size - 1] = '\0';
  // Unlike snprintf, this returns the number of characters stored, so a caller may use it directly
  // as the length of the text.
  return out.length < size ? out.length : (size > 0 ? size - 1 : 0);
}

}  // namespace

int FormatCrashText(char* buffer, int size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int length = FormatV(buffer, size, format, args);
  va_end(args);
  return length;
}

int FormatCrashTextV(char* buffer, int size, const char* format, va_list args) {
  return FormatV(buffer, size, format, args);
}

}  // namespace platform
