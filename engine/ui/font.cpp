/*
 * Turns a textual font description into glyph ranges, then measures and draws single-byte text
 * with them. Parse fills the metrics and the range table; Advance converts one character into a
 * pen step, and measuring, fitting and drawing sum those steps, so they share one rule for
 * spacing, kerning and tabs. DrawCore places a single line and passes its glyphs to DrawGlyph,
 * which picks the sink, the target image or the layer; the multi-line and wrapped draws call it
 * line by line. Until a header line is parsed there is no table: text measures 0 and nothing is
 * drawn.
 */
#include "engine/ui/font.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/base/transform2d.h"
#include "engine/base/win_arith.h"
#include "engine/ui/layer.h"
#include "engine/ui/text_resource.h"
#include "graphics/renderer.h"

namespace {

// Values of a description are kept within 16 bits, so that no sum or product of them that the
// font forms (row tops, x offsets, 2001 advances) can overflow.
constexpr int kValueLimit = 32767;

// Out-of-range input is pinned, not wrapped: 40000 becomes 32767 and -40000 becomes -32768.
int ClampValue(int value) {
  return std::clamp(value, -kValueLimit - 1, kValueLimit);
}

// The numbers of a description line after its two-character prefix, comma-separated.
std::vector<int> LineFields(const String& line) {
  std::vector<int> fields;
  // Starts behind the letter and the colon, so "H:20,1" gives {20, 1}; the loop relies on Tokenize
  // moving pos forward.
  int pos = 2;
  while (pos < line.GetLength()) fields.push_back(ClampValue(line.Tokenize(',', pos).ToInt()));
  return fields;
}

// Absent fields read as 0, so a short line is still accepted. A header "H:20" sets the line height
// to 20 but the capacity to 0, and the table then refuses its first range.
int Field(const std::vector<int>& fields, size_t index) {
  return index < fields.size() ? fields[index] : 0;
}

bool IsBlank(unsigned c) {
  return c == ' ';
}

// Calls visit(line) for each line of the text split at LF, trimmed at both ends.
template <typename Visit>
void ForEachTrimmedLine(const char* text, Visit visit) {
  // text must not be null. The number of visits is the number of LFs plus one, so "" gives one
  // empty line and "a\n" gives "a" and an empty line; DrawLines counts its lines the same way.
  const char* start = text;
  for (;;) {
    const char* end = std::strchr(start, '\n');
    const size_t length = end != nullptr ? static_cast<size_t>(end - start) : std::strlen(start);
    String line(start, static_cast<int>(std::min<size_t>(length, INT_MAX)));
    line.Trim();
    visit(line);
    if (end == nullptr) return;
    start = end + 1;
  }
}

// The next word of a paragraph from start: leading blanks, then everything up to and including
// the first of ".,:; ", or the rest of the text. False at the end of the text.
bool NextWord(const String& text, int start, int* end) {
  const int length = text.GetLength();
  if (start >= length) return false;
  // Leading blanks are passed first, or the search would stop at them. "ab, cd" gives "ab," with
  // end 3, then " cd" with end 6.
  int i = start;
  while (i < length && IsBlank(static_cast<unsigned char>(text[i]))) ++i;
  const int stop = text.FindOneOfFrom(i, ".,:; ");
  *end = stop >= 0 ? stop + 1 : length;
  return true;
}

// NextWord leaves the blank that ended a word on it; this count lets the wrap test ignore that
// blank.
int TrailingBlanks(const String& word) {
  int count = 0;
  for (int i = word.GetLength() - 1; i >= 0 && IsBlank(static_cast<unsigned char>(word[i])); --i) {
    ++count;
  }
  return count;
}

}  // namespace

// ---- glyph ranges ----

bool GlyphRangeTable::AddRange(int firstCode, const std::vector<int>& widths) {
  // The index of a range is also its row in the glyph image, so ranges must arrive in image order.
  // A refused range takes no row.
  if (GetRangeCount() >= capacity_) return false;
  GlyphRange range;
  range.first = static_cast<uint16_t>(firstCode);
  range.count = static_cast<int>(std::min<size_t>(widths.size(), kMaxGlyphsPerRange));
  range.widths.assign(widths.begin(), widths.begin() + range.count);
  range.xOffsets.resize(range.count);
  // Glyphs stand side by side in the row: widths 5, 7, 4 give offsets 0, 5, 12.
  int x = 0;
  for (int i = 0; i < range.count; ++i) {
    range.xOffsets[i] = x;
    x += range.widths[i];
  }
  // One empty list per glyph, so that AddKerning and Lookup can index it without a further check.
  range.kerning.resize(range.count);
  ranges_.push_back(std::move(range));
  return true;
}

const GlyphRange* GlyphRangeTable::Find(unsigned code, int* rangeIndex, int* glyph) const {
  for (size_t r = 0; r < ranges_.size(); ++r) {
    const GlyphRange& range = ranges_[r];
    // With first 65 and count 26 this accepts 65 to 90, and code 70 is glyph 5. A range without
    // widths matches nothing. The outputs are written on a hit only.
    if (code >= range.first && code < static_cast<unsigned>(range.first) + range.count) {
      *rangeIndex = static_cast<int>(r);
      *glyph = static_cast<int>(code - range.first);
      return &range;
    }
  }
  return nullptr;
}

bool GlyphRangeTable::AddKerning(int code, const std::vector<KerningPair>& pairs) {
  int rangeIndex, glyph;
  if (code < 0 || Find(static_cast<unsigned>(code), &rangeIndex, &glyph) == nullptr) return false;
  // Find also serves Lookup, so for a code in overlapping ranges the pairs land in the range they
  // are later read from.
  auto& list = ranges_[rangeIndex].kerning[glyph];
  list.insert(list.end(), pairs.begin(), pairs.end());
  return true;
}

bool GlyphRangeTable::Lookup(unsigned code, unsigned next, GlyphInfo* out) const {
  int rangeIndex, glyph;
  const GlyphRange* range = Find(code, &rangeIndex, &glyph);
  if (range == nullptr) return false;
  out->range = rangeIndex;
  out->x = range->xOffsets[glyph];
  out->width = range->widths[glyph];
  out->kerning = 0;
  // A blank as next gives no kerning here, because Advance adds the pair across a blank to the
  // step of the blank itself.
  if (next != 0 && !IsBlank(next)) {
    // The first match wins, so a repeated pair from a later kerning line has no effect.
    for (const KerningPair& pair : range->kerning[glyph]) {
      if (pair.following == next) {
        out->kerning = pair.adjustment;
        break;
      }
    }
  }
  return true;
}

// ---- loading ----

Font::Font() = default;
Font::~Font() = default;

bool Font::LoadFromArchive(int imageId, const char* path) {
  imageId_ = imageId;
  TextResource description;
  description.LoadFromArchive(path, TextResource::kAnsi);
  Parse(description);
  return true;
}

bool Font::LoadFromResource(int imageId, int resourceId, void* module) {
  imageId_ = imageId;
  TextResource description;
  // On failure the image id has already changed, while the metrics and the table stay as they
  // were.
  if (!description.LoadFromResource(resourceId, TextResource::kAnsi, module)) return false;
  Parse(description);
  return true;
}

void Font::Parse(const TextResource& description) {
  int position = 0;
  String line;
  while (description.ReadLine(position, &line)) {
    // The length test comes first, so that line[1] exists when it is read.
    if (line.GetLength() < 2 || line[1] != ':') continue;
    const std::vector<int> fields = LineFields(line);
    switch (line[0]) {
      case 'H':
        // This holds across calls too: a second Parse on the same font keeps the old header and
        // adds ranges only up to its capacity.
        if (table_ != nullptr) break;  // the header comes once
        lineHeight_ = Field(fields, 0);
        centring_ = Field(fields, 1);
        letterSpacing_ = Field(fields, 2);
        spaceWidth_ = Field(fields, 3);
        glyphTrim_ = Field(fields, 5);
        table_ = std::make_unique<GlyphRangeTable>(Field(fields, 4));
        break;
      case 'S':
        if (table_ != nullptr) {
          // "S:65,5,7" adds a range from code 65 with widths 5 and 7. The min keeps the iterator
          // valid for a line without fields, which adds an empty range and still uses up a row.
          table_->AddRange(
              Field(fields, 0),
              std::vector<int>(fields.begin() + std::min<size_t>(1, fields.size()), fields.end()));
        }
        break;
      case 'K':
        if (table_ != nullptr) {
          std::vector<KerningPair> pairs;
          // "K:65,86,-2,87,-1" gives code 65 the pairs (86, -2) and (87, -1). A last code without
          // an adjustment is dropped.
          for (size_t i = 1; i + 1 < fields.size(); i += 2) {
            pairs.push_back({static_cast<uint16_t>(fields[i]), fields[i + 1]});
          }
          table_->AddKerning(Field(fields, 0), pairs);
        }
        break;
      default:
        break;
    }
  }
}

// ---- measuring ----

int Font::Advance(const unsigned char* text, int i, int64_t pen, bool tabAsGlyph) const {
  // Callers must have checked table_, and text[i] must not be the terminator. Then text[i + 1] is
  // at worst the closing NUL, which Lookup takes as "no kerning".
  const unsigned c = text[i];
  GlyphInfo glyph;
  if (IsBlank(c)) {
    // Kerning acts across one blank: the pair of the characters on either side of it.
    int advance = spaceWidth_;
    // In "A V" with a space width of 4 and an A, V pair of -2, the blank advances 2. Testing i
    // first keeps the read of text[i - 1] inside the text.
    if (i >= 1 && table_->Lookup(text[i - 1], text[i + 1], &glyph)) advance += glyph.kerning;
    return advance;
  }
  if (c == '\t' && !tabAsGlyph) {
    return TabAdvance(SaturateToInt(pen), reinterpret_cast<const char*>(text + i + 1));
  }
  // Width 7, letter spacing 1 and kerning -2 advance the pen by 6. A character without a glyph
  // falls through and takes no room.
  if (table_->Lookup(c, text[i + 1], &glyph)) return letterSpacing_ + glyph.width + glyph.kerning;
  return 0;
}

int Font::MeasureCount(const char* text, int count) const {
  if (table_ == nullptr || text == nullptr || count <= 0 || count > kMaxMeasuredChars) return 0;
  const auto* chars = reinterpret_cast<const unsigned char*>(text);
  int64_t pen = 0;
  for (int i = 0; i < count; ++i) pen += Advance(chars, i, pen, false);
  // Letter spacing belongs between glyphs, so the last one is taken off: three glyphs of width 5
  // with spacing 1 sum to 18 and measure 17.
  return SaturateToInt(pen - letterSpacing_);
}

int Font::TextWidth(const char* text, char stop) const {
  if (text == nullptr) return 0;
  // Counting stops one past the limit, which is enough for MeasureCount to turn an overlong text
  // down with 0 instead of measuring a part of it.
  int count = 0;
  while (text[count] != '\0' && text[count] != stop && count <= kMaxMeasuredChars) ++count;
  return MeasureCount(text, count);
}

int Font::SegmentWidth(const char* text) const {
  if (text == nullptr) return 0;
  // strchr also finds the NUL that ends its set, so the loop stops at the end of the text. As the
  // counted part holds no tab, MeasureCount does not come back to TabAdvance.
  int count = 0;
  while (count <= kMaxMeasuredChars && std::strchr("\t\r\n", text[count]) == nullptr) ++count;
  return MeasureCount(text, count);
}

int Font::TabAdvance(int penX, const char* rest) const {
  // Stops are tried in the order they were set, without sorting, so they should be given in
  // ascending position.
  for (int k = 0; k < tabCount_; ++k) {
    const int64_t position = tabPositions_[k];
    if (position <= penX) continue;
    switch (tabKinds_[k]) {
      case kTabLeft:
        // With the pen at 30, a stop at 100, a segment 20 wide and no centring correction, a left
        // stop advances 70, a centre stop 60 and a right stop 50.
        return SaturateToInt(position - penX);
      case kTabCentre:
        return SaturateToInt(position - (static_cast<int64_t>(SegmentWidth(rest)) - centring_) / 2 -
                             penX);
      case kTabRight:
        return SaturateToInt(position - penX - SegmentWidth(rest));
      default:
        break;  // an unknown kind is passed over
    }
  }
  return 0;
}

int Font::MultiLineWidth(const char* text) const {
  if (text == nullptr) return 0;
  // Starts below real widths so that a negative one can win. At least one line is visited, and an
  // empty text gives 0.
  int widest = INT_MIN;
  ForEachTrimmedLine(
      text, [&](const String& line) { widest = std::max(widest, TextWidth(line.CStr())); });
  return widest;
}

int Font::MultiLineHeight(const char* text, int lineHeight) const {
  int breaks = 0;
  for (const char* p = text; p != nullptr && *p != '\0'; ++p) breaks += *p == '\n';
  // The last line counts with the font's own height: two LFs, a spacing of 12 and a font height of
  // 10 give 34. A null text gives the font height.
  return SaturateToInt(static_cast<int64_t>(breaks) * lineHeight + lineHeight_);
}

int Font::FitCount(const char* text, int maxWidth) const {
  if (table_ == nullptr || text == nullptr) return 0;
  const auto* chars = reinterpret_cast<const unsigned char*>(text);
  int64_t pen = 0;
  int i = 0;
  for (; chars[i] != '\0' && i <= kMaxMeasuredChars; ++i) {
    const int advance = Advance(chars, i, pen, false);
    // The letter spacing of the last character counts here, unlike in TextWidth: three glyphs of
    // width 5 with spacing 1 need 18, so a maxWidth of 17 fits two.
    if (pen + advance > maxWidth) break;
    pen += advance;
  }
  return i;
}

const int* Font::GetAdvances(const char* text, int* length) {
  const size_t size = text != nullptr ? std::strlen(text) : 0;
  if (length != nullptr) *length = static_cast<int>(std::min<size_t>(size, INT_MAX));
  if (size > static_cast<size_t>(kMaxMeasuredChars)) return nullptr;
  // The extra element keeps the returned pointer non-null for an empty or null text. The buffer
  // only grows, so entries from length onwards carry no meaning.
  if (advances_.size() < size + 1) advances_.resize(size + 1);
  const auto* chars = reinterpret_cast<const unsigned char*>(text);
  for (size_t i = 0; i < size; ++i) {
    // The pen is passed as 0 because only tab stops use it, and tabs are looked up as glyphs here.
    advances_[i] = table_ != nullptr ? Advance(chars, static_cast<int>(i), 0, true) : 0;
  }
  return advances_.data();
}

bool Font::HasGlyph(char c) const {
  if (IsBlank(static_cast<unsigned char>(c))) return true;
  GlyphInfo glyph;
  // The cast keeps codes above 127 positive where char is signed; the next code 0 leaves kerning
  // out.
  return table_ != nullptr && table_->Lookup(static_cast<unsigned char>(c), 0, &glyph);
}

void Font::FilterKnownGlyphs(String* text) const {
  if (text == nullptr) return;
  // Tabs and line breaks are dropped too unless a range holds them, and without a table only
  // blanks remain.
  String kept;
  for (int i = 0; i < text->GetLength(); ++i) {
    if (HasGlyph((*text)[i])) kept += (*text)[i];
  }
  *text = kept;
}

void Font::SetTabStops(const int* positions, const int* kinds, int count) {
  // A null array clears the stops, as does a count of 0 or less. The values are copied, so the
  // caller may release its arrays.
  if (positions == nullptr || kinds == nullptr) count = 0;
  tabCount_ = std::clamp(count, 0, kMaxTabStops);
  for (int k = 0; k < tabCount_; ++k) {
    tabPositions_[k] = positions[k];
    tabKinds_[k] = kinds[k];
  }
}

// ---- drawing ----

int Font::StartX(int align, const char* text) const {
  // Offsets are relative to the origin of the matrix: a text 50 wide with a correction of 2 starts
  // at -24 when centred and at -50 when right-aligned. Other codes start at 0.
  switch (align) {
    case 0:
    case 3:
    case 4:
      return -((TextWidth(text) - centring_) / 2);
    case 2:
    case 6:
    case 8:
      return -TextWidth(text);
    default:
      return 0;
  }
}

// A block of several lines is placed by (a + L) / 2 + (L - 1) * n: the layouts were made with
// exactly this height, so it stays.
int Font::StartY(int align, int lineCount, int lineSpacing) const {
  const int64_t a = lineHeight_, n = lineCount, spacing = lineSpacing;
  // With a = 10, three lines and a spacing of 12 the block is 11 + 33 = 44, so it starts at -22
  // centred and at -44 at the bottom. A single line uses the font height alone: -5 and -10.
  const int64_t block = (a + spacing) / 2 + (spacing - 1) * n;
  switch (align) {
    case 0:
    case 1:
    case 2:
      return SaturateToInt(n <= 1 ? -(a * n / 2) : -(block / 2));
    case 4:
    case 7:
    case 8:
      return SaturateToInt(n <= 1 ? -(a * n) : -block);
    default:
      return 0;
  }
}

void Font::DrawGlyph(Layer* layer, const Transform2D& matrix, const Rect& src, int alpha) {
  // The sink comes first and needs no layer. Drawing into the target image still goes through the
  // layer, so a null layer draws nothing there.
  if (sink_ != nullptr) {
    sink_->DrawGlyph(imageId_, src, matrix, alpha);
    return;
  }
  if (layer == nullptr) return;
  if (target_ != nullptr) {
    layer->DrawImageOntoImageTransformed(target_, &matrix, imageId_, &src, alpha);
  } else {
    layer->DrawImageTransformed(&matrix, imageId_, &src, alpha, nullptr);
  }
}

int Font::DrawCore(Layer* layer, const Transform2D* matrix, int align, const char* text,
                   int maxWidth, int alpha, int lineOffset, int lineCount, int lineSpacing) {
  if (table_ == nullptr || text == nullptr || *text == '\0') return 0;
  const int startX = StartX(align, text);
  const float y =
      static_cast<float>(static_cast<int64_t>(StartY(align, lineCount, lineSpacing)) + lineOffset);
  const Transform2D base(matrix);
  const auto* chars = reinterpret_cast<const unsigned char*>(text);
  // The pen starts at the aligned offset, so tab stops and maxWidth are compared with positions
  // counted from the origin of the matrix.
  int64_t pen = startX;
  int i = 0;
  for (; chars[i] != '\0' && i <= kMaxMeasuredChars; ++i) {
    const int advance = Advance(chars, i, pen, false);
    GlyphInfo glyph;
    const unsigned c = chars[i];
    if (!IsBlank(c) && c != '\t' && table_->Lookup(c, chars[i + 1], &glyph)) {
      // Only characters with a glyph are tested; blanks and tabs pass. Leaving the loop here makes
      // i the index of the first character not drawn.
      if (maxWidth != -1 && pen + advance > maxWidth) break;
      // The range index picks the row: row 2 at line height 16 spans 32 to 48. The trim narrows
      // the copied rectangle but not the advance.
      Rect src;
      src.left = glyph.x;
      src.top = glyph.range * lineHeight_;
      src.right = glyph.x + glyph.width - glyphTrim_;
      src.bottom = (glyph.range + 1) * lineHeight_;
      // Built anew for each glyph from the caller's matrix and the absolute pen, so offsets do not
      // add up from glyph to glyph.
      Transform2D place;
      place.Translate(static_cast<float>(pen), y);
      Transform2D drawn;
      base.Multiply(&drawn, place);
      DrawGlyph(layer, drawn, src, alpha);
    }
    pen += advance;
  }
  return i;
}

int Font::Draw(Layer* layer, const Transform2D* matrix, int align, const char* text, int maxWidth,
               int alpha) {
  // A line count of 1 makes StartY use the font height, so the spacing of 0 has no influence.
  return DrawCore(layer, matrix, align, text, maxWidth, alpha, 0, 1, 0);
}

int Font::DrawAt(Layer* layer, int x, int y, int align, const char* text, int maxWidth, int alpha) {
  Transform2D matrix;
  matrix.Translate(static_cast<float>(x), static_cast<float>(y));
  return Draw(layer, &matrix, align, text, maxWidth, alpha);
}

void Font::DrawLines(Layer* layer, const Transform2D* matrix, int align, const char* text,
                     int lineHeight, int alpha) {
  if (text == nullptr) return;
  // The total must be known before the first line is drawn, because StartY places each line from
  // the height of the whole block.
  int lineCount = 1;
  for (const char* p = text; *p != '\0'; ++p) lineCount += *p == '\n';
  int64_t offset = 0;
  ForEachTrimmedLine(text, [&](const String& line) {
    DrawCore(layer, matrix, align, line.CStr(), -1, alpha, SaturateToInt(offset), lineCount,
             lineHeight);
    // An empty line draws nothing but still moves the next one down.
    offset += lineHeight;
  });
}

void Font::DrawLinesAt(Layer* layer, int x, int y, int align, const char* text, int lineHeight,
                       int alpha) {
  Transform2D matrix;
  matrix.Translate(static_cast<float>(x), static_cast<float>(y));
  DrawLines(layer, &matrix, align, text, lineHeight, alpha);
}

int Font::DrawWrapped(Layer* layer, const Transform2D* matrix, int align, const char* text,
                      int lineHeight, int maxWidth, int maxHeight, bool measureOnly, int alpha,
                      int lineCount) {
  // Drawing allows one unit more than wrapping does; INT_MAX is kept because adding 1 would
  // overflow.
  const int lineLimit = maxWidth == INT_MAX ? maxWidth : maxWidth + 1;
  String rest(text);
  int64_t y = 0;
  int lines = 0;
  auto emit = [&](const String& line) {
    // lineCount only places the block and is not worked out here; a measureOnly call with the same
    // limits returns the number to pass.
    if (!measureOnly) {
      DrawCore(layer, matrix, align, line.CStr(), lineLimit, alpha, SaturateToInt(y), lineCount,
               lineHeight);
    }
    ++lines;
  };
  int64_t width = 0;
  int start = 0;
  int end = 0;
  while (NextWord(rest, start, &end)) {
    const String word = rest.Mid(start, end - start);
    width += TextWidth(word.CStr());
    // A blank at the end of a line may stick out: with a limit of 20 and a space width of 4, words
    // summing to 24 with one trailing blank still fit. The first word is accepted at whatever
    // width, or the line would stay empty and the loop would not advance.
    if (width - static_cast<int64_t>(spaceWidth_) * TrailingBlanks(word) <= maxWidth ||
        start == 0) {
      start = end;
      continue;
    }
    if (y > maxHeight) return lines;
    String line = rest.Left(start);
    line.TrimRight();
    emit(line);
    // The word that did not fit opens the remaining text and is measured again as the first of the
    // next line, hence the reset of width and start.
    rest = rest.Mid(start);
    rest.TrimLeft();
    width = 0;
    y += lineHeight;
    start = 0;
  }
  rest.TrimRight();
  // The loop emits a line only when a word overflows it, so the last one is still pending here.
  if (!rest.IsEmpty() && y <= maxHeight) emit(rest);
  return lines;
}

void InstallFontMaker(RendererHooks* hooks) {
  hooks->loadFontFile = [](int id, const char* metricsPath) {
    auto* font = new Font;
    // The result is not tested: the renderer gets a font even if loading fails. It owns that font
    // and gives it back through freeFont.
    font->LoadFromArchive(id, metricsPath);
    return font;
  };
  hooks->loadFontResource = [](int id, int textResourceId, void* module) {
    auto* font = new Font;
    font->LoadFromResource(id, textResourceId, module);
    return font;
  };
  hooks->freeFont = [](Font* font) { delete font; };
}
