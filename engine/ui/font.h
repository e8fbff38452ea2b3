#pragma once
// Font: a bitmap font, that is a glyph image registered with the renderer under the font's id
// plus a font description of "H:", "S:" and "K:" lines (header, glyph ranges, kerning). It
// measures and draws single lines, lines split at LF and word-wrapped paragraphs, with nine
// alignments, tab stops and an optional target image. Characters are single bytes, read as
// unsigned codes 0 to 255.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/rect.h"
#include "engine/base/string.h"

class Image;
class Layer;
class TextResource;
class Transform2D;

struct KerningPair {
  uint16_t following;
  int adjustment;
};

// Consecutive character codes, one row of the glyph image.
struct GlyphRange {
  uint16_t first = 0;
  int count = 0;
  std::vector<int> xOffsets;
  std::vector<int> widths;
  // Per glyph; the pairs of earlier kerning lines come first.
  std::vector<std::vector<KerningPair>> kerning;
};

struct GlyphInfo {
  int range = 0;  // the row in the glyph image
  int x = 0;
  int width = 0;
  int kerning = 0;
};

// The glyph ranges of a description, in file order. It holds at most the number of ranges the
// header announced; ranges beyond it are refused.
class GlyphRangeTable {
 public:
  static constexpr int kMaxGlyphsPerRange = 255;

  explicit GlyphRangeTable(int capacity) : capacity_(capacity < 0 ? 0 : capacity) {}

  // Fills the next range; widths beyond kMaxGlyphsPerRange are dropped. False when full.
  bool AddRange(int firstCode, const std::vector<int>& widths);
  // Appends kerning pairs (following code, adjustment) to a glyph. False when no range read so
  // far holds the code.
  bool AddKerning(int code, const std::vector<KerningPair>& pairs);
  // The first range in file order with first <= code < first + count. The kerning is that of
  // the pair with next, 0 when next is 0 or a blank.
  bool Lookup(unsigned code, unsigned next, GlyphInfo* out) const;

  int GetRangeCount() const { return static_cast<int>(ranges_.size()); }
  int GetCapacity() const { return capacity_; }
  const GlyphRange& GetRange(int index) const { return ranges_[index]; }

 private:
  // The range and index of the glyph, or null.
  const GlyphRange* Find(unsigned code, int* rangeIndex, int* glyph) const;

  std::vector<GlyphRange> ranges_;
  int capacity_;
};

// Where the glyph draws of a font go instead of the layer or the target surface while set (a
// recorder, to check what would be drawn).
class GlyphSink {
 public:
  virtual ~GlyphSink() = default;
  // src is the glyph's rectangle in the font's image; matrix maps it onto the screen.
  virtual void DrawGlyph(int imageId, const Rect& src, const Transform2D& matrix, int alpha) = 0;
};

class Font {
 public:
  enum TabKind { kTabLeft = 0, kTabCentre = 1, kTabRight = 2 };
  static constexpr int kMaxTabStops = 10;
  // Longest line that is measured; one character more is drawn.
  static constexpr int kMaxMeasuredChars = 2000;

  Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  virtual ~Font();

  // Both store the image id and read the description in ANSI. A missing file gives a font
  // without glyphs (true all the same); a missing resource gives false.
  bool LoadFromArchive(int imageId, const char* path);
  bool LoadFromResource(int imageId, int resourceId, void* module);
  // Reads every line of a description. Lines that do not fit (ranges beyond the header's count,
  // widths beyond 255 a range, ranges or kerning before the header, a second header) are
  // ignored.
  void Parse(const TextResource& description);

  int GetImageId() const { return imageId_; }
  bool HasGlyphTable() const { return table_ != nullptr; }
  const GlyphRangeTable* GetGlyphTable() const { return table_.get(); }
  int GetHeight() const { return lineHeight_; }
  int GetCentringCorrection() const { return centring_; }
  int GetLetterSpacing() const { return letterSpacing_; }
  int GetSpaceWidth() const { return spaceWidth_; }
  int GetGlyphTrim() const { return glyphTrim_; }

  // Measuring. The width of the text up to the stop character (0: its end).
  int TextWidth(const char* text, char stop = 0) const;
  // The widest line (split at LF, each trimmed at both ends).
  int MultiLineWidth(const char* text) const;
  // (number of LF) * lineHeight + the font's line height.
  int MultiLineHeight(const char* text, int lineHeight) const;
  // The advance of a tab at pen x, from the first tab stop beyond the pen; rest is the text
  // after the tab, whose first segment the centre and right stops align.
  int TabAdvance(int penX, const char* rest) const;
  // The width of the text up to its first NUL, tab, CR or LF.
  int SegmentWidth(const char* text) const;

  // Drawing. Align codes: 0 centre, 1 left, 2 right (vertically centred); 3 centre, 5 left,
  // 6 right (top); 4 centre, 7 left, 8 right (bottom). maxWidth -1 is no limit. Each returns
  // the number of characters processed (Draw), or of lines drawn (DrawWrapped).
  int Draw(Layer* layer, const Transform2D* matrix, int align, const char* text, int maxWidth,
           int alpha);
  int DrawAt(Layer* layer, int x, int y, int align, const char* text, int maxWidth, int alpha);
  void DrawLines(Layer* layer, const Transform2D* matrix, int align, const char* text,
                 int lineHeight, int alpha);
  void DrawLinesAt(Layer* layer, int x, int y, int align, const char* text, int lineHeight,
                   int alpha);
  // Word-wrapped: a line is drawn while its offset is at most maxHeight; a word that starts a
  // line stays on it even when wider than maxWidth. measureOnly counts the lines only.
  int DrawWrapped(Layer* layer, const Transform2D* matrix, int align, const char* text,
                  int lineHeight, int maxWidth, int maxHeight, bool measureOnly, int alpha,
                  int lineCount);
  // One line at a vertical offset in a block of lineCount lines lineSpacing apart.
  int DrawCore(Layer* layer, const Transform2D* matrix, int align, const char* text, int maxWidth,
               int alpha, int lineOffset, int lineCount, int lineSpacing);

  // Tab stops: positions and kinds (TabKind); at most kMaxTabStops are kept.
  void SetTabStops(const int* positions, const int* kinds, int count);
  int GetTabStopCount() const { return tabCount_; }
  // Draws go into the image (rows top-down, edit state) until reset to null.
  void SetTargetSurface(Image* target) { target_ = target; }
  Image* GetTargetSurface() const { return target_; }
  void SetGlyphSink(GlyphSink* sink) { sink_ = sink; }

  // For text entry. A blank always has a glyph.
  bool HasGlyph(char c) const;
  void FilterKnownGlyphs(String* text) const;
  // The number of leading characters whose advances fit into maxWidth.
  int FitCount(const char* text, int maxWidth) const;
  // The advance of each character, in the font's own buffer (valid until the next call); a tab
  // is looked up as a glyph here. Null for a text longer than kMaxMeasuredChars.
  const int* GetAdvances(const char* text, int* length);

 private:
  // The advance of the character at index i; pen is the pen position for a tab.
  int Advance(const unsigned char* text, int i, int64_t pen, bool tabAsGlyph) const;
  // The width of the first count characters; 0 beyond kMaxMeasuredChars.
  int MeasureCount(const char* text, int count) const;
  int StartX(int align, const char* text) const;
  int StartY(int align, int lineCount, int lineSpacing) const;
  void DrawGlyph(Layer* layer, const Transform2D& matrix, const Rect& src, int alpha);

  int imageId_ = 0;
  std::vector<int> advances_;
  std::unique_ptr<GlyphRangeTable> table_;
  int lineHeight_ = 0;
  int centring_ = 0;
  int letterSpacing_ = 0;
  int spaceWidth_ = 0;
  int glyphTrim_ = 0;
  int tabCount_ = 0;
  int tabPositions_[kMaxTabStops] = {};
  int tabKinds_[kMaxTabStops] = {};
  Image* target_ = nullptr;
  GlyphSink* sink_ = nullptr;
};

struct RendererHooks;
// Lets a renderer make and free this library's bitmap fonts.
void InstallFontMaker(RendererHooks* hooks);
