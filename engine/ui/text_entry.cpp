#include "engine/ui/text_entry.h"

TextEntry::TextEntry(int width, int height, int maxChars, bool underline)
    : width_(width), height_(height), maxChars_(maxChars), underline_(underline) {}

void TextEntry::SetFocus(bool focus) {
  focused_ = focus;
  RequestRedraw();
}
