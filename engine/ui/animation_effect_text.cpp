// The text kinds of AnimationEffect: content measured and drawn with a bitmap font.
#include "engine/ui/animation_effect.h"
#include "engine/ui/font.h"
#include "engine/ui/layer.h"
#include "graphics/image.h"

namespace {

// The text surface's fill is given as ARGB; images are filled as 0xAABBGGRR.
uint32_t ArgbToImageColour(uint32_t argb) {
  // Alpha and green keep their places while red and blue change over: 0x80112233 becomes
  // 0x80332211.
  return (argb & 0xFF00FF00u) | ((argb & 0xFFu) << 16) | ((argb >> 16) & 0xFFu);
}

}  // namespace

// Does not measure the text, so set the font before the text: MeasureText leaves the size alone
// while there is no font.
void AnimationEffect::SetFontText(Font* font, int lineHeight) {
  kind_ = kFontText;
  font_ = font;
  lineHeight_ = lineHeight;
  height_ = font ? font->GetHeight() : 0;
}

void AnimationEffect::SetNumberFont(Font* font) {
  kind_ = kFontNumber;
  font_ = font;
  height_ = font ? font->GetHeight() : 0;
}

void AnimationEffect::SetFontById(int fontId) {
  SetNumberFont(owner_ ? owner_->FindFont(fontId) : nullptr);
}

// For a single line the height stays the font's, as stored by the font setters.
void AnimationEffect::MeasureText() {
  if (!font_) return;
  if (lineHeight_ == 0) {
    width_ = font_->TextWidth(text_.CStr(), 0);
  } else {
    width_ = font_->MultiLineWidth(text_.CStr());
    height_ = font_->MultiLineHeight(text_.CStr(), lineHeight_);
  }
}

void AnimationEffect::SetText(const char* text) {
  text_ = text;
  MeasureText();
  // The rendered image shows the old text, so it is dropped and the next draw makes a new one.
  ReleaseTextSurface();
}

void AnimationEffect::SetNumber(int value) {
  number_ = value;
  text_.FormatGroupedNumber(value);
  MeasureText();
  ReleaseTextSurface();
}

void AnimationEffect::SetSeconds(int seconds) {
  number_ = seconds;
  text_.FormatMinSec(seconds);
  MeasureText();
  ReleaseTextSurface();
}

void AnimationEffect::DrawText() {
  if (textSurfaceOn_) {
    // Made at the first draw that needs it. If that fails nothing is drawn, and the next draw
    // tries again.
    if (!textSurface_) CreateTextSurface();
    if (textSurface_) {
      owner_->DrawImageObjectTransformed(&matrix_, textSurface_, nullptr, currentAlpha_, nullptr);
    }
    return;
  }
  if (!font_) return;
  if (lineHeight_ == 0) {
    font_->Draw(owner_, &matrix_, align_, text_.CStr(), -1, currentAlpha_);
  } else {
    font_->DrawLines(owner_, &matrix_, align_, text_.CStr(), lineHeight_, currentAlpha_);
  }
}

void AnimationEffect::CreateTextSurface() {
  if (!font_ || !owner_ || width_ <= 0 || height_ <= 0) return;
  textSurface_ = owner_->CreateImage(width_, height_, -1);
  if (!textSurface_) return;
  textSurface_->Fill(ArgbToImageColour(textSurfaceFill_));
  // The font draws into the image until the reset at the end; without that its later texts would
  // land there too.
  font_->SetTargetSurface(textSurface_);
  if (lineHeight_ == 0) {
    // Drawn at full alpha, because currentAlpha_ is applied when the image itself is drawn.
    font_->DrawAt(owner_, 0, 0, kAlignLeftTop, text_.CStr(), -1, 255);
  } else {
    // Only the horizontal part of the alignment matters, since the image is as tall as the text:
    // at width 120, lines are placed from x 0, 120 or 60.
    switch (align_) {
      case kAlignLeft:
      case kAlignLeftTop:
      case kAlignLeftBottom:
        font_->DrawLinesAt(owner_, 0, 0, kAlignLeftTop, text_.CStr(), lineHeight_, 255);
        break;
      case kAlignRight:
      case kAlignRightTop:
      case kAlignRightBottom:
        font_->DrawLinesAt(owner_, width_, 0, kAlignRightTop, text_.CStr(), lineHeight_, 255);
        break;
      default:
        font_->DrawLinesAt(owner_, width_ / 2, 0, kAlignTop, text_.CStr(), lineHeight_, 255);
        break;
    }
  }
  font_->SetTargetSurface(nullptr);
}

void AnimationEffect::ReleaseTextSurface() {
  delete textSurface_;
  textSurface_ = nullptr;
}
