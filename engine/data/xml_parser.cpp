#include "engine/data/xml_parser.h"

#include <cstring>
#include <string>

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
  size_t start;
  size_t length;
  int section;  // index into kSections for kSection
};

struct SectionKind {
  const char* opener;
  size_t openerLength;
  const char* closer;
  size_t closerLength;
};

// Tried in this order; openers compare without case, closers exactly. Every opener starts
// with '<'.
constexpr SectionKind kSections[] = {
    {"<![CDATA[", 9, "]]>", 3}, {"<PRE>", 5, "</PRE>", 6}, {"<Script>", 8, "</Script>", 9},
    {"<!--", 4, "-->", 3},      {"<!DOCTYPE", 9, ">", 1},
};

struct Entity {
  const char* text;
  char value;
};

constexpr Entity kEntities[] = {
    {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''},
};

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool StartsWithNoCase(const char* text, size_t available, const char* prefix) {
  size_t length = std::strlen(prefix);
  return available >= length && XmlNamesEqual(text, length, prefix, length);
}

int DigitValue(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (hex && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (hex && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class Parser {
 public:
  Parser(const char* text, size_t length) : text_(text), length_(length) {
    // The first zero byte ends the text; nothing beyond it or beyond length is ever read.
    const void* zero = std::memchr(text, 0, length);
    if (zero != nullptr) length_ = static_cast<size_t>(static_cast<const char*>(zero) - text);
  }

  // Parses the content of node (the top node) or, for a child, the rest of its tag after the
  // name and then its content. False ends the whole parse.
  bool ParseElement(XmlNode& node, bool isTop, int depth);

  int error() const { return error_; }
  // Where the parse stopped, or where the missing end tag belonged for an unmatched one.
  size_t ErrorPosition() const { return error_ == kXmlUnmatchedEndTag ? missingEnd_ : stop_; }

 private:
  Token Next();
  Token ScanPlain(size_t start, size_t from);
  bool Fail(int code) {
    error_ = code;
    stop_ = index_;
    return false;
  }
  bool CloseText(XmlNode& node, size_t start, size_t end, bool decode);
  bool EndTagMatches(size_t tagStart, size_t tagLength, const char* name) const;

  const char* text_;
  size_t length_;
  size_t index_ = 0;
  int error_ = kXmlOk;
  size_t stop_ = 0;
  size_t missingEnd_ = 0;
  bool pending_ = false;  // an end tag that matched the element it closed is travelling up
  size_t pendingStart_ = 0;
  size_t pendingLength_ = 0;
};

Token Parser::ScanPlain(size_t start, size_t from) {
  size_t i = from;
  while (i < length_) {
    char c = text_[i];
    if (IsSpace(c) || c == '<' || c == '>' || c == '=') break;
    if (c == '/' && i + 1 < length_ && text_[i + 1] == '>') break;
    ++i;
  }
  index_ = i;
  return Token{kPlain, start, i - start, -1};
}

Token Parser::Next() {
  while (index_ < length_ && IsSpace(text_[index_])) ++index_;
  size_t start = index_;
  if (start >= length_) return Token{kEnd, start, 0, -1};
  size_t available = length_ - start;
  char c = text_[start];
  if (c == '<') {
    for (int s = 0; s < static_cast<int>(std::size(kSections)); ++s) {
      size_t length = kSections[s].openerLength;
      if (available >= length &&
          XmlNamesEqual(text_ + start, length, kSections[s].opener, length)) {
        index_ += length;
        return Token{kSection, start, length, s};
      }
    }
  }
  char next = available > 1 ? text_[start + 1] : '\0';
  if (c == '"' || c == '\'') {
    size_t i = start + 1;
    while (i < length_ && text_[i] != c && text_[i] != '<') ++i;
    if (i < length_ && text_[i] == c) {
      index_ = i + 1;
      return Token{kQuoted, start, i + 1 - start, -1};
    }
    // An unpartnered quote is plain text that starts at the quote.
    return ScanPlain(start, start + 1);
  }
  auto single = [&](TokenKind kind, size_t length) {
    index_ += length;
    return Token{kind, start, length, -1};
  };
  if (c == '/' && next == '>') return single(kSlashGt, 2);
  if (c == '<') {
    if (next == '/') return single(kCloseOpen, 2);
    if (next == '?') return single(kDeclOpen, 2);
    return single(kOpen, 1);
  }
  if (c == '=') return single(kEq, 1);
  if (c == '>') return single(kGt, 1);
  return ScanPlain(start, start + 1);
}

bool Parser::CloseText(XmlNode& node, size_t start, size_t end, bool decode) {
  while (end > start && IsSpace(text_[end - 1])) --end;
  std::string text;
  if (!decode) {
    text.assign(text_ + start, end - start);
  } else if (!DecodeXmlEntities(text_ + start, end - start, &text)) {
    return Fail(kXmlBadEntity);
  }
  node.AddText(std::move(text));
  return true;
}

bool Parser::EndTagMatches(size_t tagStart, size_t tagLength, const char* name) const {
  size_t n = std::strlen(name);
  if (tagLength < n || !XmlNamesEqual(text_ + tagStart, n, name, n)) return false;
  // So that an end tag Item closes neither Items nor Ite.
  size_t after = tagStart + n;
  if (after >= length_) return false;
  char c = text_[after];
  return IsSpace(c) || c == '/' || c == '<' || c == '=' || c == '>';
}

bool Parser::ParseElement(XmlNode& node, bool isTop, int depth) {
  enum { kAttrName, kAttrEquals, kAttrValue } attr = kAttrName;
  bool inTag = !isTop;
  bool declaration = node.IsDeclaration();
  size_t nameStart = 0;
  size_t nameLength = 0;
  bool textPending = false;
  size_t textStart = 0;

  auto storeNameWithoutValue = [&]() {
    if (nameLength > 0) node.AddAttribute(std::string(text_ + nameStart, nameLength), {});
    nameLength = 0;
  };

  for (;;) {
    Token t = Next();
    if (t.kind == kEnd) {
      // A declaration has no end tag; every other element must close before the text ends.
      if (!declaration && !isTop) {
        error_ = kXmlUnmatchedEndTag;
        missingEnd_ = index_;
        return false;
      }
      return true;
    }

    if (inTag) {
      switch (attr) {
        case kAttrName:
          if (t.kind == kPlain) {
            nameStart = t.start;
            nameLength = t.length;
            attr = kAttrEquals;
          } else if (t.kind == kGt) {
            inTag = false;
          } else if (t.kind == kSlashGt) {
            return true;
          } else {
            return Fail(kXmlBadTagToken);
          }
          continue;
        case kAttrEquals:
          if (t.kind == kPlain) {
            storeNameWithoutValue();
            nameStart = t.start;
            nameLength = t.length;
          } else if (t.kind == kEq) {
            attr = kAttrValue;
          } else if (t.kind == kGt || t.kind == kSlashGt) {
            if (declaration && nameLength > 0 && text_[nameStart + nameLength - 1] == '?') {
              --nameLength;
            }
            storeNameWithoutValue();
            if (t.kind == kSlashGt) return true;
            inTag = false;
          } else {
            return Fail(kXmlBadTagToken);
          }
          continue;
        case kAttrValue:
          if (t.kind == kPlain || t.kind == kQuoted) {
            size_t start = t.start;
            size_t length = t.length;
            if (t.kind == kQuoted) {
              ++start;
              length -= 2;
            } else if (declaration && length > 0 && text_[start + length - 1] == '?') {
              --length;
            }
            std::string value;
            if (!DecodeXmlEntities(text_ + start, length, &value)) return Fail(kXmlBadEntity);
            if (nameLength > 0) {
              node.AddAttribute(std::string(text_ + nameStart, nameLength), std::move(value));
            }
            nameLength = 0;
            attr = kAttrName;
            continue;
          }
          return Fail(kXmlBadTagToken);
      }
    }

    switch (t.kind) {
      case kPlain:
      case kQuoted:
      case kGt:
      case kEq:
      case kSlashGt:
        if (!textPending) {
          textPending = true;
          textStart = t.start;
        }
        break;
      case kOpen:
      case kDeclOpen: {
        if (textPending && !CloseText(node, textStart, t.start, true)) return false;
        textPending = false;
        Token name = Next();
        if (name.kind != kPlain) return Fail(kXmlMissingName);
        if (depth >= kXmlMaxDepth) return Fail(kXmlTooDeep);
        XmlNode child =
            node.AddChild(std::string(text_ + name.start, name.length), t.kind == kDeclOpen);
        if (!ParseElement(child, false, depth + 1)) return false;
        if (pending_) {
          if (isTop) return Fail(kXmlStrayEndTag);
          if (EndTagMatches(pendingStart_, pendingLength_, node.GetName())) pending_ = false;
          return true;
        }
        break;
      }
      case kCloseOpen: {
        if (textPending && !CloseText(node, textStart, t.start, true)) return false;
        textPending = false;
        Token name = Next();
        if (name.kind != kPlain) return Fail(kXmlBadEndTag);
        Token close = Next();
        if (close.kind != kGt) return Fail(kXmlBadEndTag);
        // An end tag directly in the top node closes nothing that is open.
        if (isTop) return Fail(kXmlStrayEndTag);
        if (!EndTagMatches(name.start, name.length, node.GetName())) {
          error_ = kXmlUnmatchedEndTag;
          missingEnd_ = index_;
          pending_ = true;
          pendingStart_ = name.start;
          pendingLength_ = name.length;
        }
        return true;
      }
      case kSection: {
        if (textPending && !CloseText(node, textStart, t.start, false)) return false;
        textPending = false;
        const SectionKind& kind = kSections[t.section];
        size_t closerLength = kind.closerLength;
        size_t found = std::string::npos;
        for (size_t i = index_; i + closerLength <= length_; ++i) {
          if (std::memcmp(text_ + i, kind.closer, closerLength) == 0) {
            found = i;
            break;
          }
        }
        if (found == std::string::npos) return Fail(kXmlUnclosedSection);
        node.AddClearSection(std::string(text_ + index_, found - index_), kind.opener, kind.closer);
        index_ = found + closerLength;
        break;
      }
      case kEnd:
        break;
    }
  }
}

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

bool DecodeXmlEntities(const char* text, size_t length, std::string* out) {
  out->clear();
  if (text == nullptr) return true;
  const void* zero = std::memchr(text, 0, length);
  if (zero != nullptr) length = static_cast<size_t>(static_cast<const char*>(zero) - text);
  if (std::memchr(text, '&', length) == nullptr) {
    out->assign(text, length);
    return true;
  }
  out->reserve(length);
  size_t i = 0;
  while (i < length) {
    char c = text[i];
    if (c != '&') {
      out->push_back(c);
      ++i;
      continue;
    }
    size_t remaining = length - i;
    if (remaining >= 3 && text[i + 1] == '#') {
      size_t j = i + 2;
      bool hex = text[j] == 'x' || text[j] == 'X';
      if (hex) ++j;
      const void* semi = std::memchr(text + j, ';', length - j);
      if (semi == nullptr) return false;
      size_t end = static_cast<size_t>(static_cast<const char*>(semi) - text);
      unsigned value = 0;
      for (; j < end; ++j) {
        int digit = DigitValue(text[j], hex);
        if (digit < 0) return false;
        value = (value * (hex ? 16u : 10u) + static_cast<unsigned>(digit)) & 0xFFu;
      }
      out->push_back(static_cast<char>(value));
      i = end + 1;
      continue;
    }
    bool matched = false;
    for (const Entity& entity : kEntities) {
      if (StartsWithNoCase(text + i, remaining, entity.text)) {
        out->push_back(entity.value);
        i += std::strlen(entity.text);
        matched = true;
        break;
      }
    }
    if (!matched) return false;
  }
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
  Parser parser(text, length);
  XmlNode top = XmlNode::CreateTop();
  parser.ParseElement(top, true, 0);
  int code = parser.error();
  if (result != nullptr) {
    *result = XmlParseResult{code, 0, 0};
    if (code != kXmlOk) FillPosition(text, parser.ErrorPosition(), result);
  }
  if (code != kXmlOk && code != kXmlUnmatchedEndTag) return XmlNode();
  if (top.ChildCount() == 1 && top.ElementCount() == 1) return top.GetChild(0);
  return top;
}
