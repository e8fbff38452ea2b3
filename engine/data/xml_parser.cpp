#include "engine/data/xml_parser.h"

#include <bit>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

enum TokenKind {
  kPlain = 0,
  kQuoted = 1,
  kOpen = 2,       // "<"
  kCloseOpen = 3,  // "</"
  kGt = 4,
  kEq = 5,
  kDeclOpen = 6,  // "<?"
  kSlashGt = 7,
  kSection = 8,  // the opener of a verbatim section
  kEnd = 9,
};

struct Token {
  TokenKind kind;
  int section;  // index into kSections for kSection
  size_t start;
  size_t length;
  bool mayHoldEntity = true;  // false for quoted text known to hold no '&'
};

// Byte classes, so that scanning costs one look-up per byte.
enum : unsigned char {
  kSpaceClass = 1,   // space, tab, carriage return, line feed
  kStopClass = 2,    // ends plain text: whitespace, '<', '>', '='
  kSlashClass = 4,   // ends plain text when '>' follows
  kTokenClass = 8,   // starts a token other than plain text: '<', '>', '=', '/' and quotes
  kBangClass = 16,   // may follow '<' in the openers "<!..." under the name comparison's rule
  kPreClass = 32,    // likewise for "<PRE>"
  kScriptClass = 64  // likewise for "<Script>"
};
constexpr unsigned char kSectionClasses = kBangClass | kPreClass | kScriptClass;

struct SectionKind {
  const char* opener;
  size_t openerLength;
  const char* closer;
  size_t closerLength;
  unsigned char gate;  // the class of the opener's second byte
};

// Tried in this order; openers compare without case, closers exactly. Every opener starts
// with '<'.
constexpr SectionKind kSections[] = {
    {"<![CDATA[", 9, "]]>", 3, kBangClass},        {"<PRE>", 5, "</PRE>", 6, kPreClass},
    {"<Script>", 8, "</Script>", 9, kScriptClass}, {"<!--", 4, "-->", 3, kBangClass},
    {"<!DOCTYPE", 9, ">", 1, kBangClass},
};

struct Entity {
  const char* text;
  size_t length;
  char value;
};

constexpr Entity kEntities[] = {
    {"&amp;", 5, '&'}, {"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&quot;", 6, '"'}, {"&apos;", 6, '\''},
};

struct ByteClasses {
  ByteClasses() {
    for (unsigned char c : {' ', '\t', '\r', '\n'}) of[c] |= kSpaceClass | kStopClass;
    for (unsigned char c : {'<', '>', '='}) of[c] |= kStopClass;
    of[static_cast<unsigned char>('/')] |= kSlashClass;
    for (unsigned char c : {'<', '>', '=', '/', '"', '\''}) of[c] |= kTokenClass;
    const unsigned char* lower = XmlLowerTable();
    for (const SectionKind& kind : kSections) {
      unsigned char second = static_cast<unsigned char>(kind.opener[1]);
      for (int c = 0; c < 256; ++c) {
        if (c == second || lower[c] == lower[second]) of[c] |= kind.gate;
      }
    }
  }
  unsigned char of[256] = {};
};

const ByteClasses& Classes() {
  static const ByteClasses classes;
  return classes;
}

// Byte-wise comparison without regard to case, as XmlNamesEqual does it, for the hot paths.
// Names mostly match exactly: whole words that are equal need no look-ups.
inline bool SameNoCase(const char* a, const char* b, size_t n, const unsigned char* lower) {
  size_t i = 0;
  for (; n - i >= 8; i += 8) {
    uint64_t wa;
    uint64_t wb;
    std::memcpy(&wa, a + i, 8);
    std::memcpy(&wb, b + i, 8);
    if (wa != wb) break;
  }
  for (; i < n; ++i) {
    if (a[i] != b[i] &&
        lower[static_cast<unsigned char>(a[i])] != lower[static_cast<unsigned char>(b[i])]) {
      return false;
    }
  }
  return true;
}

int DigitValue(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (hex && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (hex && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes the entities of length bytes (none of them zero) into out, which has room for
// length bytes and may not overlap the input. Gives the decoded length, or -1 for an unknown
// entity or a malformed reference.
std::ptrdiff_t DecodeEntities(const char* text, size_t length, char* out,
                              const unsigned char* lower) {
  size_t i = 0;
  size_t o = 0;
  while (i < length) {
    if (text[i] != '&') {
      // The run up to the next entity, moved a word at a time: values are short.
      const void* amp = std::memchr(text + i, '&', length - i);
      size_t end =
          amp == nullptr ? length : static_cast<size_t>(static_cast<const char*>(amp) - text);
      for (; end - i >= 8; i += 8, o += 8) std::memcpy(out + o, text + i, 8);
      while (i < end) out[o++] = text[i++];
      continue;
    }
    size_t remaining = length - i;
    if (remaining >= 3 && text[i + 1] == '#') {
      size_t j = i + 2;
      bool hex = text[j] == 'x' || text[j] == 'X';
      if (hex) ++j;
      const void* semi = std::memchr(text + j, ';', length - j);
      if (semi == nullptr) return -1;
      size_t end = static_cast<size_t>(static_cast<const char*>(semi) - text);
      unsigned value = 0;
      for (; j < end; ++j) {
        int digit = DigitValue(text[j], hex);
        if (digit < 0) return -1;
        value = (value * (hex ? 16u : 10u) + static_cast<unsigned>(digit)) & 0xFFu;
      }
      out[o++] = static_cast<char>(value);
      i = end + 1;
      continue;
    }
    bool matched = false;
    unsigned char second = remaining >= 2 ? lower[static_cast<unsigned char>(text[i + 1])] : 0;
    for (const Entity& entity : kEntities) {
      if (remaining >= entity.length &&
          second == lower[static_cast<unsigned char>(entity.text[1])] &&
          SameNoCase(text + i, entity.text, entity.length, lower)) {
        out[o++] = entity.value;
        i += entity.length;
        matched = true;
        break;
      }
    }
    if (!matched) return -1;
  }
  return static_cast<std::ptrdiff_t>(o);
}

// An open element: its record and how many entries it has on top of each of the builder's
// stacks.
struct Frame {
  XmlNodeData* node;
  size_t children;
  size_t texts;
  size_t clearSections;
};

// The builder's stacks: the children, texts and sections of every open element, in document
// order. An element takes its share off the top when it ends, as exact arrays in the arena. Kept
// per thread between parses, so a parse normally allocates nothing but its arena.
struct XmlScratch {
  std::vector<Frame> frames;  // the parser's stack of open elements, top node first
  std::vector<XmlNodeData*> children;
  std::vector<const char*> texts;
  std::vector<XmlClearSection> clearSections;
  bool busy = false;
};

thread_local XmlScratch t_scratch;

void FillPosition(const char* text, size_t position, XmlParseResult* result) {
  int line = 1;
  int column = 1;
  for (size_t i = 0; i < position; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  result->line = line;
  result->column = column;
}

}  // namespace

namespace {

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighs = 0x8080808080808080ull;

// The high bit of every byte of x that is not zero; exact, as no carry crosses bytes.
inline uint64_t NonZeroBytes(uint64_t x) {
  return (((x & ~kHighs) + ~kHighs) | x) & kHighs;
}

// The high bit of every byte of x that equals c; exact for the lowest such byte only.
inline uint64_t LowestEqualByte(uint64_t x, unsigned char c) {
  uint64_t y = x ^ (kOnes * c);
  return (y - kOnes) & ~y & kHighs;
}

// The first byte from i on that is not whitespace, or length. Indentation goes eight bytes at
// a time; the first byte of a word that is not a space is then looked at alone.
size_t SkipSpaceRun(const char* text, size_t length, const unsigned char* classes, size_t i) {
  if constexpr (std::endian::native == std::endian::little) {
    while (length - i >= 8) {
      uint64_t w;
      std::memcpy(&w, text + i, 8);
      uint64_t other = NonZeroBytes(w ^ (kOnes * ' '));
      if (other == 0) {
        i += 8;
        continue;
      }
      i += static_cast<size_t>(std::countr_zero(other) >> 3);
      if (!(classes[static_cast<unsigned char>(text[i])] & kSpaceClass)) return i;
      ++i;
    }
  }
  while (i < length && (classes[static_cast<unsigned char>(text[i])] & kSpaceClass)) ++i;
  return i;
}

constexpr size_t kNoAmpersand = ~size_t{0};

struct QuoteEnd {
  size_t index;      // of the partner, of the first '<', or length
  size_t ampersand;  // of the first '&' before it, or kNoAmpersand
  bool entity() const { return ampersand != kNoAmpersand; }
};

// Where quoted text that opens just before i ends.
[[gnu::always_inline]] inline QuoteEnd FindQuoteEnd(const char* text, size_t length, size_t i,
                                                    char quote) {
  size_t ampersand = kNoAmpersand;
#if defined(__SSE2__)
  // Sixteen bytes at a time: most values end inside the first sixteen, so the loop's exit is
  // predictable, and the masks tell the end and an '&' before it apart without reading back.
  {
    const __m128i quotes = _mm_set1_epi8(quote);
    const __m128i opens = _mm_set1_epi8('<');
    const __m128i amps = _mm_set1_epi8('&');
    while (length - i >= 16) {
      __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
      auto ends = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(w, quotes), _mm_cmpeq_epi8(w, opens))));
      auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(w, amps)));
      if (ends != 0) found &= (ends & (0u - ends)) - 1;  // only those before the end
      if (found != 0 && ampersand == kNoAmpersand) {
        ampersand = i + static_cast<size_t>(std::countr_zero(found));
      }
      if (ends != 0) return QuoteEnd{i + static_cast<size_t>(std::countr_zero(ends)), ampersand};
      i += 16;
    }
  }
#endif
  if constexpr (std::endian::native == std::endian::little) {
    // Eight bytes at a time: the lowest byte flagged by the zero-byte test is always a true
    // one, so the first of quote, '<' and '&' is found exactly.
    while (length - i >= 8) {
      uint64_t w;
      std::memcpy(&w, text + i, 8);
      uint64_t found = LowestEqualByte(w, static_cast<unsigned char>(quote)) |
                       LowestEqualByte(w, '<') | LowestEqualByte(w, '&');
      if (found == 0) {
        i += 8;
        continue;
      }
      i += static_cast<size_t>(std::countr_zero(found) >> 3);
      if (text[i] != '&') return QuoteEnd{i, ampersand};
      if (ampersand == kNoAmpersand) ampersand = i;
      ++i;
    }
  }
  for (; i < length; ++i) {
    char c = text[i];
    if (c == quote || c == '<') break;
    if (c == '&' && ampersand == kNoAmpersand) ampersand = i;
  }
  return QuoteEnd{i, ampersand};
}

// The tokenizer: a plain value that the element parser keeps in registers while it runs. It
// skips whitespace and then yields one token from index.
struct Cursor {
  const char* text;
  size_t length;
  const unsigned char* classes;
  const unsigned char* lower;
  size_t index;

  [[gnu::always_inline]] inline void SkipSpace() {
    if (index >= length || !(classes[static_cast<unsigned char>(text[index])] & kSpaceClass)) {
      return;
    }
    ++index;
    if (index < length && (classes[static_cast<unsigned char>(text[index])] & kSpaceClass)) {
      index = SkipSpaceRun(text, length, classes, index);
    }
  }

  // Plain text that starts at start, scanned from from on.
  [[gnu::always_inline]] inline Token ScanPlain(size_t start, size_t from) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    constexpr unsigned char kEnds = kStopClass | kSlashClass;
    size_t i = from;
#if defined(__SSE2__)
    // Sixteen bytes at a time. Whitespace and '<' to '>' end the text; a '/' ends it only
    // before '>', which the byte-wise step after it decides.
    {
      const __m128i space = _mm_set1_epi8(' ');
      const __m128i tab = _mm_set1_epi8('\t');
      const __m128i feed = _mm_set1_epi8('\n');
      const __m128i back = _mm_set1_epi8('\r');
      const __m128i lt = _mm_set1_epi8('<');
      const __m128i two = _mm_set1_epi8(2);
      const __m128i slash = _mm_set1_epi8('/');
      while (length - i >= 16) {
        __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        __m128i blank =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(w, space), _mm_cmpeq_epi8(w, tab)),
                         _mm_or_si128(_mm_cmpeq_epi8(w, feed), _mm_cmpeq_epi8(w, back)));
        __m128i shifted = _mm_sub_epi8(w, lt);
        __m128i angle = _mm_cmpeq_epi8(_mm_min_epu8(shifted, two), shifted);
        auto stops = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(blank, angle)));
        auto slashes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(w, slash)));
        unsigned any = stops | slashes;
        if (any == 0) {
          i += 16;
          continue;
        }
        i += static_cast<size_t>(std::countr_zero(any));
        if (stops & any & (0u - any)) {
          index = i;
          return Token{kPlain, -1, start, i - start};
        }
        if (i + 1 < length && bytes[i + 1] == '>') {
          index = i;
          return Token{kPlain, -1, start, i - start};
        }
        ++i;  // a '/' inside plain text
      }
    }
#endif
    for (;;) {
      // Four bytes a round, each leaving at once when it may end the text.
      while (length - i >= 4) {
        if (classes[bytes[i]] & kEnds) goto candidate;
        if (classes[bytes[i + 1]] & kEnds) {
          i += 1;
          goto candidate;
        }
        if (classes[bytes[i + 2]] & kEnds) {
          i += 2;
          goto candidate;
        }
        if (classes[bytes[i + 3]] & kEnds) {
          i += 3;
          goto candidate;
        }
        i += 4;
      }
      while (i < length && !(classes[bytes[i]] & kEnds)) ++i;
      if (i >= length) break;
    candidate:
      if (classes[bytes[i]] & kStopClass) break;
      if (i + 1 < length && bytes[i + 1] == '>') break;
      ++i;  // a '/' inside plain text
    }
    index = i;
    return Token{kPlain, -1, start, i - start};
  }

  // Next() where a name is expected: a name that follows directly is scanned at once.
  [[gnu::always_inline]] inline Token NextName() {
    if (index < length &&
        !(classes[static_cast<unsigned char>(text[index])] & (kTokenClass | kSpaceClass))) {
      return ScanPlain(index, index + 1);
    }
    return Next();
  }

  [[gnu::always_inline]] inline Token Next() {
    SkipSpace();
    size_t start = index;
    if (start >= length) return Token{kEnd, -1, start, 0};
    char c = text[start];
    if (!(classes[static_cast<unsigned char>(c)] & kTokenClass)) return ScanPlain(start, start + 1);
    size_t available = length - start;
    char next = available > 1 ? text[start + 1] : '\0';
    auto single = [&](TokenKind kind, size_t size) {
      index += size;
      return Token{kind, -1, start, size};
    };
    switch (c) {
      case '<':
        if (unsigned char gate = classes[static_cast<unsigned char>(next)] & kSectionClasses) {
          for (int s = 0; s < static_cast<int>(std::size(kSections)); ++s) {
            if (!(kSections[s].gate & gate)) continue;
            size_t size = kSections[s].openerLength;
            if (available >= size && SameNoCase(text + start, kSections[s].opener, size, lower)) {
              index += size;
              return Token{kSection, s, start, size};
            }
          }
        }
        if (next == '/') return single(kCloseOpen, 2);
        if (next == '?') return single(kDeclOpen, 2);
        return single(kOpen, 1);
      case '"':
      case '\'': {
        QuoteEnd end = FindQuoteEnd(text, length, start + 1, c);
        if (end.index < length && text[end.index] == c) {
          index = end.index + 1;
          return Token{kQuoted, -1, start, end.index + 1 - start, end.entity()};
        }
        // An unpartnered quote is plain text that starts at the quote.
        return ScanPlain(start, start + 1);
      }
      case '/':
        if (next == '>') return single(kSlashGt, 2);
        return ScanPlain(start, start + 1);
      case '=':
        return single(kEq, 1);
      default:  // '>'
        return single(kGt, 1);
    }
  }
};

}  // namespace

// Reads the original text and builds the tree in one arena. Names, values and texts are not
// copied one by one: the arena holds one copy of the whole text, and each string is that
// copy's range with a zero byte written over the delimiter after it (entities are decoded in
// place, as decoding never lengthens). The tokenizer only ever reads the original, so those
// zero bytes change nothing it sees.
class XmlParser {
 public:
  XmlParser(const char* text, size_t length)
      : text_(text), length_(length), scratch_(t_scratch.busy ? own_ : t_scratch) {
    // The first zero byte ends the text; nothing beyond it or beyond length is ever read.
    const void* zero = std::memchr(text, 0, length);
    if (zero != nullptr) length_ = static_cast<size_t>(static_cast<const char*>(zero) - text);
    scratch_.busy = true;
  }
  ~XmlParser() { scratch_.busy = false; }
  XmlParser(const XmlParser&) = delete;
  XmlParser& operator=(const XmlParser&) = delete;

  XmlNode Run();

  int error() const { return error_; }
  // Where the parse stopped, or where the missing end tag belonged for an unmatched one.
  size_t ErrorPosition() const { return error_ == kXmlUnmatchedEndTag ? missingEnd_ : stop_; }

 private:
  enum TagEnd { kTagFailed, kTagClosed, kTagOpen };
  // The attributes of the tag being read: a plain value of the parse loop, so that it stays in
  // registers.
  struct TagAttributes {
    XmlAttribute* items;
    size_t count;
    size_t room;
  };

  // Parses the whole text into the top node. Elements are read by one loop over a stack of
  // open elements rather than by recursion, so that the tokenizer's state stays in registers
  // from one element to the next. False when the parse failed.
  bool ParseDocument(XmlNodeData* top);
  // The attributes up to the end of the tag: kTagClosed after "/>" or, for a declaration, at
  // the end of the text; kTagOpen after ">".
  [[gnu::always_inline]] inline TagEnd ParseTag(Cursor& c, bool declaration, TagAttributes& tag);
  // Reaching the end of the text, which only a declaration and the top node may.
  bool EndOfText(const Cursor& c, bool ends) {
    index_ = c.index;
    if (ends) return true;
    error_ = kXmlUnmatchedEndTag;
    missingEnd_ = index_;
    return false;
  }
  // Hands an ending element its children, texts and sections from the builder's stacks.
  void Finish(const Frame& frame) {
    // Most elements are leaves whose attributes are already in place.
    if ((frame.children | frame.texts | frame.clearSections) != 0) FinishElement(frame);
  }
  void FinishElement(const Frame& frame);

  bool Fail(const Cursor& c, int code) {
    index_ = c.index;
    error_ = code;
    stop_ = index_;
    return false;
  }
  // The copy's bytes start..start+length as a string of their own.
  const char* Terminate(size_t start, size_t length) {
    copy_[start + length] = '\0';
    return copy_ + start;
  }
  // The same after entity decoding; null when decoding fails.
  const char* Decode(size_t start, size_t length, uint32_t* decodedLength) {
    return DecodeFrom(start, length, std::memchr(text_ + start, '&', length), decodedLength);
  }
  // With the first '&' of the range already found, or null.
  const char* DecodeFrom(size_t start, size_t length, const void* amp, uint32_t* decodedLength);
  // Adds the text run start..end less its trailing whitespace; false when decoding fails.
  bool CloseText(Frame* frame, size_t start, size_t end, bool decode);
  // Attributes go straight into the arena: while a tag is read nothing else is taken from it,
  // so room reserved at its start becomes the element's array. Tags with more attributes than
  // the room holds ask for more, which may move the array to a new block.
  void AddAttribute(TagAttributes& tag, size_t nameStart, size_t nameLength, const char* value,
                    uint32_t valueLength) {
    if (tag.count == tag.room) tag = Enlarge(tag);
    // The key from the original, which no terminator has touched.
    uint32_t key = XmlNameKey(lower_, text_ + nameStart, nameLength);
    tag.items[tag.count++] =
        XmlAttribute{Terminate(nameStart, nameLength), value, key, valueLength};
  }
  [[gnu::noinline]] TagAttributes Enlarge(TagAttributes tag) {
    XmlAttribute* larger = arena_->Reserve<XmlAttribute>(tag.room * 2);
    if (larger != tag.items) {
      std::memcpy(static_cast<void*>(larger), tag.items, sizeof(XmlAttribute) * tag.count);
      tag.items = larger;
    }
    tag.room *= 2;
    return tag;
  }
  // Decodes the value start..start+length and stores it under the name, unless the name is
  // empty. False when decoding fails.
  bool StoreValue(TagAttributes& tag, size_t nameStart, size_t nameLength, size_t start,
                  size_t length, bool mayHoldEntity) {
    uint32_t valueLength;
    const char* value = mayHoldEntity ? Decode(start, length, &valueLength)
                                      : DecodeFrom(start, length, nullptr, &valueLength);
    if (value == nullptr) return false;
    if (nameLength > 0) AddAttribute(tag, nameStart, nameLength, value, valueLength);
    return true;
  }
  bool EndTagMatches(size_t tagStart, size_t tagLength, const XmlNodeData* node) const;

  const char* text_;
  size_t length_;
  const unsigned char* classes_ = Classes().of;
  const unsigned char* lower_ = XmlLowerTable();
  XmlScratch own_;  // only when another parse on this thread holds the shared one
  XmlScratch& scratch_;
  XmlArena* arena_ = nullptr;
  char* copy_ = nullptr;
  size_t index_ = 0;
  int error_ = kXmlOk;
  size_t stop_ = 0;
  size_t missingEnd_ = 0;
  bool pending_ = false;  // an end tag that matched the element it closed is travelling up
  size_t pendingStart_ = 0;
  size_t pendingLength_ = 0;
};

const char* XmlParser::DecodeFrom(size_t start, size_t length, const void* amp,
                                  uint32_t* decodedLength) {
  if (amp == nullptr) {
    *decodedLength = static_cast<uint32_t>(length);
    return Terminate(start, length);
  }
  // The copy already holds the bytes before the first entity.
  size_t plain = static_cast<size_t>(static_cast<const char*>(amp) - (text_ + start));
  std::ptrdiff_t rest =
      DecodeEntities(text_ + start + plain, length - plain, copy_ + start + plain, lower_);
  if (rest < 0) return nullptr;
  *decodedLength = static_cast<uint32_t>(plain + static_cast<size_t>(rest));
  return Terminate(start, plain + static_cast<size_t>(rest));
}

bool XmlParser::CloseText(Frame* frame, size_t start, size_t end, bool decode) {
  const unsigned char* classes = classes_;
  while (end > start && (classes[static_cast<unsigned char>(text_[end - 1])] & kSpaceClass)) {
    --end;
  }
  const char* text;
  if (decode) {
    uint32_t decodedLength;
    text = Decode(start, end - start, &decodedLength);
    if (text == nullptr) return false;
  } else {
    text = Terminate(start, end - start);
  }
  scratch_.texts.push_back(text);
  ++frame->texts;
  return true;
}

bool XmlParser::EndTagMatches(size_t tagStart, size_t tagLength, const XmlNodeData* node) const {
  size_t n = node->nameLength;
  if (tagLength < n) return false;
  if (!SameNoCase(text_ + tagStart, node->name, n, lower_)) return false;
  // So that an end tag Item closes neither Items nor Ite.
  size_t after = tagStart + n;
  if (after >= length_) return false;
  char c = text_[after];
  return (classes_[static_cast<unsigned char>(c)] & kSpaceClass) || c == '/' || c == '<' ||
         c == '=' || c == '>';
}

void XmlParser::FinishElement(const Frame& frame) {
  XmlNodeData* node = frame.node;
  // A failed parse throws the whole arena away: no arrays are needed then.
  bool keep = error_ == kXmlOk || error_ == kXmlUnmatchedEndTag;
  auto take = [&](auto& stack, size_t n, auto** items, int32_t* count, int32_t* capacity) {
    if (n == 0) return;
    size_t mark = stack.size() - n;
    if (keep) {
      using Item = std::remove_reference_t<decltype(stack[0])>;
      *items = arena_->Allocate<Item>(n);
      std::memcpy(static_cast<void*>(*items), stack.data() + mark, n * sizeof(Item));
      *count = static_cast<int32_t>(n);
      *capacity = static_cast<int32_t>(n);
    }
    stack.resize(mark);
  };
  take(scratch_.children, frame.children, &node->children, &node->childCount, &node->childCapacity);
  if (frame.texts == 0 && frame.clearSections == 0) return;
  XmlNodeExtras* extras = nullptr;
  if (keep) {
    extras = arena_->Allocate<XmlNodeExtras>(1);
    *extras = XmlNodeExtras{};
    node->extras = extras;
  }
  XmlNodeExtras unused;
  if (extras == nullptr) extras = &unused;
  take(scratch_.texts, frame.texts, &extras->texts, &extras->textCount, &extras->textCapacity);
  take(scratch_.clearSections, frame.clearSections, &extras->clearSections,
       &extras->clearSectionCount, &extras->clearSectionCapacity);
}

XmlParser::TagEnd XmlParser::ParseTag(Cursor& c, bool declaration, TagAttributes& tag) {
  enum { kAttrName, kAttrEquals, kAttrValue } attr = kAttrName;
  size_t nameStart = 0;
  size_t nameLength = 0;
  auto storeNameWithoutValue = [&]() {
    if (nameLength > 0) AddAttribute(tag, nameStart, nameLength, nullptr, 0);
    nameLength = 0;
  };
  // Most tags are a run of name="value" with nothing around the "=", then ">" or "/>": read
  // here by the same rules as the tokens below. At anything else the token loop goes on from
  // the same index and state.
  for (;;) {
    c.SkipSpace();
    if (c.index >= c.length) break;
    char first = c.text[c.index];
    if (first == '>') {
      ++c.index;
      return kTagOpen;
    }
    if (first == '/') {
      if (c.index + 1 < c.length && c.text[c.index + 1] == '>') {
        c.index += 2;
        return kTagClosed;
      }
      break;
    }
    if (c.classes[static_cast<unsigned char>(first)] & kTokenClass) break;
    Token name = c.ScanPlain(c.index, c.index + 1);
    nameStart = name.start;
    nameLength = name.length;
    attr = kAttrEquals;
    if (c.index >= c.length || c.text[c.index] != '=') break;
    ++c.index;
    attr = kAttrValue;
    char quote = c.index < c.length ? c.text[c.index] : '\0';
    if (quote != '"' && quote != '\'') break;
    QuoteEnd end = FindQuoteEnd(c.text, c.length, c.index + 1, quote);
    if (end.index >= c.length || c.text[end.index] != quote) break;
    size_t start = c.index + 1;
    c.index = end.index + 1;
    const void* amp = end.entity() ? c.text + end.ampersand : nullptr;
    uint32_t valueLength;
    const char* value = DecodeFrom(start, end.index - start, amp, &valueLength);
    if (value == nullptr) {
      Fail(c, kXmlBadEntity);
      return kTagFailed;
    }
    AddAttribute(tag, nameStart, nameLength, value, valueLength);  // a scanned name is never empty
    attr = kAttrName;
  }
  for (;;) {
    Token t = c.Next();
    if (t.kind == kEnd) return EndOfText(c, declaration) ? kTagClosed : kTagFailed;
    switch (attr) {
      case kAttrName:
        if (t.kind == kPlain) {
          nameStart = t.start;
          nameLength = t.length;
          attr = kAttrEquals;
          continue;
        }
        if (t.kind == kGt) return kTagOpen;
        if (t.kind == kSlashGt) return kTagClosed;
        Fail(c, kXmlBadTagToken);
        return kTagFailed;
      case kAttrEquals:
        if (t.kind == kPlain) {
          storeNameWithoutValue();
          nameStart = t.start;
          nameLength = t.length;
          continue;
        }
        if (t.kind == kEq) {
          attr = kAttrValue;
          continue;
        }
        if (t.kind == kGt || t.kind == kSlashGt) {
          if (declaration && nameLength > 0 && text_[nameStart + nameLength - 1] == '?') {
            --nameLength;
          }
          storeNameWithoutValue();
          return t.kind == kSlashGt ? kTagClosed : kTagOpen;
        }
        Fail(c, kXmlBadTagToken);
        return kTagFailed;
      case kAttrValue: {
        if (t.kind != kPlain && t.kind != kQuoted) {
          Fail(c, kXmlBadTagToken);
          return kTagFailed;
        }
        size_t start = t.start;
        size_t length = t.length;
        if (t.kind == kQuoted) {
          ++start;
          length -= 2;
        } else if (declaration && length > 0 && text_[start + length - 1] == '?') {
          --length;
        }
        if (!StoreValue(tag, nameStart, nameLength, start, length, t.mayHoldEntity)) {
          Fail(c, kXmlBadEntity);
          return kTagFailed;
        }
        attr = kAttrName;
        continue;
      }
    }
  }
}

bool XmlParser::ParseDocument(XmlNodeData* top) {
  Cursor c{text_, length_, classes_, lower_, index_};
  // Frame 0 is the top node, and frame d an element nested d deep.
  scratch_.frames.resize(kXmlMaxDepth + 1);
  Frame* frames = scratch_.frames.data();
  int depth = 0;
  Frame* frame = frames;
  *frame = Frame{top, 0, 0, 0};
  bool textPending = false;
  size_t textStart = 0;

  // The content of the current element, until it ends.
content:
  textPending = false;
  for (;;) {
    Token t = c.Next();
    switch (t.kind) {
      case kEnd:
        // A pending text run is dropped. A declaration has no end tag: its content runs to
        // the end of the text. Any other element must close before it.
        if (!EndOfText(c, depth == 0 || frame->node->isDeclaration)) goto failed;
        goto ended;
      case kPlain:
      case kQuoted:
      case kGt:
      case kEq:
      case kSlashGt:
        if (!textPending) {
          textPending = true;
          textStart = t.start;
        }
        {
          // No token ends text but a '<': what lies before the next one is all text.
          const void* open = std::memchr(c.text + c.index, '<', c.length - c.index);
          c.index = open == nullptr ? c.length
                                    : static_cast<size_t>(static_cast<const char*>(open) - c.text);
        }
        break;
      case kOpen:
      case kDeclOpen: {
        if (textPending && !CloseText(frame, textStart, t.start, true)) {
          Fail(c, kXmlBadEntity);
          goto failed;
        }
        textPending = false;
        Token name = c.NextName();
        if (name.kind != kPlain) {
          Fail(c, kXmlMissingName);
          goto failed;
        }
        if (depth >= kXmlMaxDepth) {
          Fail(c, kXmlTooDeep);
          goto failed;
        }
        XmlNodeData* child =
            XmlNode::NewRecord(arena_, Terminate(name.start, name.length),
                               static_cast<uint32_t>(name.length), t.kind == kDeclOpen);
        child->parent = frame->node;  // its one reference is the parent's
        scratch_.children.push_back(child);
        ++frame->children;
        ++depth;
        frame = frames + depth;
        *frame = Frame{child, 0, 0, 0};
        goto tag;
      }
      case kCloseOpen: {
        if (textPending && !CloseText(frame, textStart, t.start, true)) {
          Fail(c, kXmlBadEntity);
          goto failed;
        }
        textPending = false;
        Token name = c.NextName();
        if (name.kind != kPlain) {
          Fail(c, kXmlBadEndTag);
          goto failed;
        }
        // Directly after the name, ">" is the next token; anything else is read as one.
        if (c.index < c.length && c.text[c.index] == '>') {
          ++c.index;
        } else if (c.Next().kind != kGt) {
          Fail(c, kXmlBadEndTag);
          goto failed;
        }
        // An end tag directly in the top node closes nothing that is open.
        if (depth == 0) {
          Fail(c, kXmlStrayEndTag);
          goto failed;
        }
        if (!EndTagMatches(name.start, name.length, frame->node)) {
          // The element ends all the same; its parents compare the name in their turn.
          error_ = kXmlUnmatchedEndTag;
          missingEnd_ = c.index;
          pending_ = true;
          pendingStart_ = name.start;
          pendingLength_ = name.length;
        }
        goto ended;
      }
      case kSection: {
        if (textPending) CloseText(frame, textStart, t.start, false);
        textPending = false;
        const SectionKind& kind = kSections[t.section];
        size_t closerLength = kind.closerLength;
        size_t found = std::string::npos;
        for (size_t i = c.index; i + closerLength <= length_;) {
          const void* first = std::memchr(text_ + i, kind.closer[0], length_ - i);
          if (first == nullptr) break;
          i = static_cast<size_t>(static_cast<const char*>(first) - text_);
          if (i + closerLength > length_) break;
          if (std::memcmp(text_ + i, kind.closer, closerLength) == 0) {
            found = i;
            break;
          }
          ++i;
        }
        if (found == std::string::npos) {
          Fail(c, kXmlUnclosedSection);
          goto failed;
        }
        scratch_.clearSections.push_back(
            XmlClearSection{Terminate(c.index, found - c.index), kind.opener, kind.closer});
        ++frame->clearSections;
        c.index = found + closerLength;
        break;
      }
    }
  }

  // The tag of the element just opened, from after its name.
tag : {
  TagAttributes attributes{arena_->Reserve<XmlAttribute>(16), 0, 16};
  TagEnd end = ParseTag(c, frame->node->isDeclaration, attributes);
  if (attributes.count > 0) {
    XmlNodeData* node = frame->node;
    arena_->Commit<XmlAttribute>(attributes.count);
    node->attributes = attributes.items;
    node->attributeCount = static_cast<int32_t>(attributes.count);
    node->attributeCapacity = node->attributeCount;
  }
  if (end == kTagFailed) goto failed;
  if (end == kTagOpen) goto content;
}

  // The current element has ended well: its parent goes on, unless an end tag that matched
  // nothing yet is travelling up.
ended:
  for (;;) {
    Finish(*frame);
    if (depth == 0) {
      index_ = c.index;
      return true;
    }
    frame = frames + --depth;
    if (!pending_) goto content;
    if (depth == 0) {
      Fail(c, kXmlStrayEndTag);
      goto failed;
    }
    if (EndTagMatches(pendingStart_, pendingLength_, frame->node)) pending_ = false;
  }

  // Every open element ends with the failure, keeping what it has read.
failed:
  for (;;) {
    Finish(*frame);
    if (depth == 0) return false;
    frame = frames + --depth;
  }
}

XmlNode XmlParser::Run() {
  // Room for the copy and for the records of a layout, so that one block is the rule; denser
  // or huge texts take more blocks as they go.
  constexpr size_t kMaxFirstRecordRoom = size_t{16} << 20;
  size_t recordRoom = length_ < kMaxFirstRecordRoom / 4 ? length_ * 4 : kMaxFirstRecordRoom;
  arena_ = XmlArena::Create(length_ + 1 + recordRoom);
  copy_ = arena_->Allocate<char>(length_ + 1);
  if (length_ > 0) std::memcpy(copy_, text_, length_);
  copy_[length_] = '\0';
  XmlNodeData* top = XmlNode::NewRecord(arena_, nullptr, 0, false);
  ParseDocument(top);
  if (error_ != kXmlOk && error_ != kXmlUnmatchedEndTag) {
    arena_->Destroy();  // nothing outside the parser holds a handle yet
    return XmlNode();
  }
  bool strip = top->childCount == 1 && top->attributeCount == 0 && top->extras == nullptr;
  XmlNode result = XmlNode::Adopt(strip ? top->children[0] : top);
  if (--top->refs == 0) XmlNode::ReleaseRecord(top);  // the parser's own reference
  return result;
}

bool DecodeXmlEntities(const char* text, size_t length, std::string* out) {
  out->clear();
  if (text == nullptr) return true;
  const void* zero = std::memchr(text, 0, length);
  if (zero != nullptr) length = static_cast<size_t>(static_cast<const char*>(zero) - text);
  out->resize(length);
  std::ptrdiff_t decoded = DecodeEntities(text, length, out->data(), XmlLowerTable());
  if (decoded < 0) {
    out->clear();
    return false;
  }
  out->resize(static_cast<size_t>(decoded));
  return true;
}

XmlNode ParseXml(const char* text, XmlParseResult* result) {
  if (text == nullptr) return ParseXml(nullptr, 0, result);
  return ParseXml(text, std::strlen(text), result);
}

XmlNode ParseXml(const char* text, size_t length, XmlParseResult* result) {
  if (text == nullptr) {
    if (result != nullptr) *result = XmlParseResult{kXmlNoText, 0, 0};
    return XmlNode();
  }
  XmlParser parser(text, length);
  XmlNode node = parser.Run();
  int code = parser.error();
  if (result != nullptr) {
    *result = XmlParseResult{code, 0, 0};
    if (code != kXmlOk) FillPosition(text, parser.ErrorPosition(), result);
  }
  return node;
}
