/*
 * Draws a clickable button from an image strip with one frame per state, and turns mouse input
 * into a command for its dialog. The input handlers maintain hovered_ and pressed_, from which
 * Draw picks the frame, and a release with both set calls OnClick. Entering the button also starts
 * a clock that Update turns into the tooltip's alpha. OnLoaded measures the frame size, on which
 * drawing and tooltip placement depend.
 */
#include "engine/ui/button.h"

#include <algorithm>

#include "engine/base/win_arith.h"
#include "engine/ui/dialog.h"
#include "engine/ui/font.h"
#include "graphics/image.h"

namespace {

// Tooltip timing in milliseconds of hovering.
constexpr int kTooltipFadeInStart = 800;
constexpr int kTooltipShown = 1100;
constexpr int kTooltipFadeOutStart = 2500;
constexpr int kTooltipGone = 2800;
// Both fades must span this: 800 + 300 = 1100 and 2500 + 300 = 2800. Otherwise the alpha would
// jump where a fade meets the steady part.
constexpr int kTooltipFade = 300;

}  // namespace

Button::Button(int imageId, int stateCount, int orientation)
    : imageId_(imageId), stateCount_(stateCount), orientation_(orientation) {
  SetId(imageId);
}

Button::~Button() = default;

void Button::OnCreate() {
  SubscribeHover(true);
  SubscribeMouseButtons(true);
}

// Frames lie in a row or column with 2 pixels between them, so n frames have n - 1 gaps. A strip
// 326 wide with 4 states gives (326 - 8 + 2) / 4 = 80.
void Button::MeasureFrames(int imageWidth, int imageHeight, int stateCount, int orientation,
                           int* frameWidth, int* frameHeight) {
  const int n = std::max(stateCount, 1);
  if (orientation == kVertical) {
    *frameWidth = imageWidth;
    *frameHeight = (imageHeight - 2 * n + 2) / n;
  } else {
    *frameWidth = (imageWidth - 2 * n + 2) / n;
    *frameHeight = imageHeight;
  }
  *frameWidth = std::max(*frameWidth, 0);
  *frameHeight = std::max(*frameHeight, 0);
}

void Button::OnLoaded() {
  ImageInfo info;
  GetImageSize(imageId_, &info);
  MeasureFrames(info.width, info.height, stateCount_, orientation_, &frameWidth_, &frameHeight_);
  const int n = std::max(stateCount_, 1);
  if (orientation_ == kVertical) {
    PrepareImageFrames(imageId_, 1, n);
  } else {
    PrepareImageFrames(imageId_, n, 1);
  }
  SetCursor(kCursorHand, false);
  OnImagesReady();
}

// Frame 2 of width 80 starts at 2 * 82 = 164 and ends at 244. n is not checked here; the callers
// compare stateCount_ first.
void Button::GetFrameRect(Rect* out, int n) const {
  if (orientation_ == kVertical) {
    out->left = 0;
    out->top = n * (frameHeight_ + 2);
  } else {
    out->left = n * (frameWidth_ + 2);
    out->top = 0;
  }
  out->right = out->left + frameWidth_;
  out->bottom = out->top + frameHeight_;
}

// ---- input ----

bool Button::HoldsCapture() const {
  return engine_ != nullptr && engine_->GetCaptureLayer() == this;
}

bool Button::OnLButtonDown(int keys, int x, int y) {
  pressed_ = true;
  PlaySound(kClickSoundId, false);
  // With the capture held, the release comes here even when the pointer has left the button.
  SetCapture(true);
  RequestRedraw();
  return true;
}

bool Button::OnLButtonUp(int keys, int x, int y) {
  // Only a press that began on this button clicks it: a drag that started elsewhere and is
  // released over it does not.
  const bool click = pressed_ && hovered_;
  pressed_ = false;
  if (HoldsCapture()) SetCapture(false);
  RequestRedraw();
  if (click) OnClick();  // may close the dialog and delete this button
  return true;
}

void Button::OnMouseHover(bool entered, int keys) {
  if (hovered_ == entered) return;
  hovered_ = entered;
  RequestRedraw();
  if (tooltipImageId_ != 0) {
    if (entered) {
      hoverStart_ = GetTime();
      tooltipClockRunning_ = true;
    } else {
      tooltipAlpha_ = 0;
      tooltipClockRunning_ = false;
    }
  }
  if (raiseOnHover_) SetOnTop(entered);
}

// Alpha by time since entry: 85 at 900 ms, 255 from 1100 to 2500, 170 at 2600, 0 from 2800. The
// clock then stops, so the tooltip returns only after the pointer leaves and enters again.
bool Button::Update() {
  if (!tooltipClockRunning_) return false;
  const int t = GetTime() - hoverStart_;
  if (t >= kTooltipGone) {
    tooltipAlpha_ = 0;
    tooltipClockRunning_ = false;
  } else if (t > kTooltipFadeOutStart) {
    tooltipAlpha_ = 255 - MulDiv(t - kTooltipFadeOutStart, 255, kTooltipFade);
  } else if (t < kTooltipFadeInStart) {
    tooltipAlpha_ = 0;
  } else if (t >= kTooltipShown) {
    tooltipAlpha_ = 255;
  } else {
    tooltipAlpha_ = MulDiv(t - kTooltipFadeInStart, 255, kTooltipFade);
  }
  return true;
}

void Button::ForgetPointer() {
  // Read before pressed_ is cleared below, or the capture would not be given back.
  const bool captured = pressed_ && HoldsCapture();
  hovered_ = false;
  pressed_ = false;
  tooltipAlpha_ = 0;
  tooltipClockRunning_ = false;
  if (raiseOnHover_) SetOnTop(false);
  if (captured) SetCapture(false);
}

// A button hidden under the pointer must not come back hovered or half pressed.
void Button::OnVisibleChanged() {
  if (!IsVisible()) ForgetPointer();
}

void Button::OnActiveChanged() {
  if (!IsActive()) ForgetPointer();
}

// The press is abandoned, so the release that follows is no click.
void Button::OnCaptureLost() {
  pressed_ = false;
}

void Button::OnClick() {
  if (dialog_ != nullptr) dialog_->RouteCommand(GetId());
}

// ---- drawing ----

void Button::Draw() {
  if (!IsVisible()) return;
  if (!IsActive()) {
    DrawDisabled();
  } else if (!hovered_) {
    // A press dragged off the button looks normal, although pressed_ is still set.
    DrawNormal();
  } else if (!pressed_) {
    DrawHover();
    if (tooltipImageId_ != 0 && tooltipAlpha_ >= 1) DrawTooltip();
  } else {
    DrawPressed();
  }
  if (hitInflate_ > 0) {
    Rect drawn;
    GetDrawnRect(&drawn);
    drawn.left -= hitInflate_;
    drawn.top -= hitInflate_;
    drawn.right += hitInflate_;
    drawn.bottom += hitInflate_;
    SetDrawnRect(drawn);
  }
}

// The tooltip may reach beyond the button; it does not widen the click area.
void Button::DrawTooltip() {
  // The draw calls below extend the drawn rectangle, so it is saved here and put back at the end.
  Rect drawn;
  GetDrawnRect(&drawn);
  DrawImage(tooltipPos_.x, tooltipPos_.y, tooltipImageId_, nullptr, tooltipAlpha_, nullptr);
  if (tooltipFont_ != nullptr) {
    tooltipFont_->DrawAt(this, tooltipTextPos_.x, tooltipTextPos_.y, 0, tooltipText_.CStr(), -1,
                         tooltipAlpha_);
  }
  SetDrawnRect(drawn);
}

void Button::DrawFrame(int n) {
  Rect src;
  GetFrameRect(&src, n);
  DrawImage(0, 0, imageId_, &src, 255, nullptr);
}

void Button::DrawNormal() {
  if (frameWidth_ <= 0) return;
  DrawFrame(0);
  DrawCaption();
}

void Button::DrawHover() {
  if (frameWidth_ < 1 || stateCount_ < 2) {
    DrawNormal();
    return;
  }
  DrawFrame(1);
  DrawCaption();
}

void Button::DrawPressed() {
  // Falls back to frame 0, not to the hover frame: with two states a pressed button looks normal
  // and its caption does not shift.
  if (stateCount_ < 3) {
    DrawNormal();
    return;
  }
  DrawFrame(2);
  DrawCaptionPressed();
}

void Button::DrawDisabled() {
  if (stateCount_ < 4) {
    DrawNormal();
    return;
  }
  DrawFrame(3);
  DrawCaptionDisabled();
}

void Button::DrawCaptionWith(const Transform2D& matrix, int alpha) {
  if (captionFont_ == nullptr) return;
  if (captionLineHeight_ == 0) {
    captionFont_->Draw(this, &matrix, 0, caption_.CStr(), -1, alpha);
  } else {
    captionFont_->DrawLines(this, &matrix, 0, caption_.CStr(), captionLineHeight_, alpha);
  }
}

void Button::DrawCaption() {
  DrawCaptionWith(captionMatrix_, 255);
}

void Button::DrawCaptionPressed() {
  // A copy, so that the offset does not add up from draw to draw.
  Transform2D pressed(&captionMatrix_);
  pressed.Translate(static_cast<float>(pressedOffsetX_), static_cast<float>(pressedOffsetY_));
  DrawCaptionWith(pressed, 255);
}

void Button::DrawCaptionDisabled() {
  DrawCaptionWith(captionMatrix_, disabledCaptionAlpha_);
}

// ---- captions and tooltip ----

void Button::SetCaption(const char* text, Font* font, int x, int y, int pressedX, int pressedY,
                        int disabledAlpha, float rotation) {
  caption_ = text;
  captionFont_ = font;
  SetCaptionLayout(x, y, pressedX, pressedY, disabledAlpha, rotation);
}

void Button::SetCaptionLayout(int x, int y, int pressedX, int pressedY, int disabledAlpha,
                              float rotation) {
  captionX_ = x;
  captionY_ = y;
  pressedOffsetX_ = pressedX;
  pressedOffsetY_ = pressedY;
  disabledCaptionAlpha_ = disabledAlpha;
  captionRotation_ = rotation;
  captionMatrix_.SetIdentity();
  // Turned before it is moved, so the caption turns about its own origin and not about the
  // button's corner.
  captionMatrix_.Rotate(rotation);
  captionMatrix_.Translate(static_cast<float>(x), static_cast<float>(y));
  // Back to a single line, which is why SetCaptionLines stores its line height after calling
  // SetCaption.
  captionLineHeight_ = 0;
}

void Button::SetCaptionLines(const char* text, Font* font, int x, int y, int lineHeight,
                             int pressedX, int pressedY, int disabledAlpha, float rotation) {
  SetCaption(text, font, x, y, pressedX, pressedY, disabledAlpha, rotation);
  captionLineHeight_ = lineHeight;
}

void Button::SetLabel(const char* text, Font* font, int x, int y, int disabledAlpha) {
  caption_ = text;
  captionFont_ = font;
  captionX_ = x;
  captionY_ = y;
  disabledCaptionAlpha_ = disabledAlpha;
}

void Button::SetTooltip(int x, int y, int imageId, const char* text, Font* font, int textX,
                        int textY) {
  tooltipImageId_ = imageId;
  tooltipText_ = text;
  tooltipFont_ = font;
  ImageInfo info;
  GetImageSize(imageId, &info);
  // Centres the image on the button and shifts it by x: 120 wide over a frame of 80 starts at x -
  // 20. The frame must already be measured.
  tooltipPos_.x = x - (info.width - frameWidth_) / 2;
  tooltipPos_.y = y - (info.height - frameHeight_) / 2;
  tooltipTextPos_.x = frameWidth_ / 2 + textX;
  tooltipTextPos_.y = frameHeight_ / 2 + textY;
  // Without updates the tooltip clock would not advance and its alpha would stay 0.
  SubscribeUpdate(true, false);
}
