#pragma once
// Button: the engine's clickable layer. It draws one frame of an image strip for its state
// (normal, hover, pressed, disabled; 2-pixel gutters between frames), an optional caption in a
// bitmap font and an optional tooltip that fades in while the pointer rests on it. Pressing
// plays the click sound and captures the mouse; releasing over the button after pressing it
// sends the button's id as a command to its dialog. Check boxes, radio buttons, slider thumbs,
// link buttons and the game's coin slots derive from it.
#include "engine/base/string.h"
#include "engine/base/transform2d.h"
#include "engine/ui/layer.h"

class Font;

class Button : public Layer {
 public:
  enum Orientation { kHorizontal = 0, kVertical = 1 };
  // The click sound, IDR_WAVE_BUTTON_CLICK.
  static constexpr int kClickSoundId = 200;

  // The layer id starts as the image id; layouts replace it with Layer::SetId.
  Button(int imageId, int stateCount, int orientation);
  ~Button() override;

  void Draw() override;
  void OnCreate() override;
  void OnLoaded() override;
  bool OnLButtonDown(int keys, int x, int y) override;
  bool OnLButtonUp(int keys, int x, int y) override;
  void OnMouseHover(bool entered, int keys) override;
  bool Update() override;
  void OnVisibleChanged() override;
  void OnActiveChanged() override;
  void OnCaptureLost() override;

  virtual void OnClick();
  virtual void DrawNormal();
  virtual void DrawHover();
  virtual void DrawPressed();
  virtual void DrawDisabled();
  // After the frames are measured.
  virtual void OnImagesReady() {}

  int GetImageId() const { return imageId_; }
  int GetStateCount() const { return stateCount_; }
  int GetFrameWidth() const { return frameWidth_; }
  int GetFrameHeight() const { return frameHeight_; }
  // Frame n of the strip.
  void GetFrameRect(Rect* out, int n) const;
  // The frame size of a strip of that size with n frames along the orientation.
  static void MeasureFrames(int imageWidth, int imageHeight, int stateCount, int orientation,
                            int* frameWidth, int* frameHeight);
  bool IsHovered() const { return hovered_; }
  bool IsPressed() const { return pressed_; }

  // Captions, centred on (x, y) in button coordinates after a rotation in degrees; shifted by
  // the pressed offset while pressed and drawn with the disabled alpha while inactive.
  void SetCaption(const char* text, Font* font, int x, int y, int pressedX, int pressedY,
                  int disabledAlpha, float rotation);
  void SetCaptionLayout(int x, int y, int pressedX, int pressedY, int disabledAlpha,
                        float rotation);
  // The same, as lines lineHeight apart.
  void SetCaptionLines(const char* text, Font* font, int x, int y, int lineHeight, int pressedX,
                       int pressedY, int disabledAlpha, float rotation);
  // Replaces the text only; no redraw is requested.
  void SetCaptionText(const char* text) { caption_ = text; }
  // The caption of a check box or radio button, drawn as a label at (x, y).
  void SetLabel(const char* text, Font* font, int x, int y, int disabledAlpha);
  const String& GetCaption() const { return caption_; }
  Font* GetCaptionFont() const { return captionFont_; }

  // A tooltip image centred on the frame's centre moved by (x, y), with its text centred at the
  // frame's centre moved by (textX, textY). It fades in after 0.8 s of hovering and out again
  // from 2.5 s to 2.8 s.
  void SetTooltip(int x, int y, int imageId, const char* text, Font* font, int textX, int textY);
  int GetTooltipAlpha() const { return tooltipAlpha_; }
  void GetTooltipPosition(IntPoint* out) const { *out = tooltipPos_; }

  // Pixels added on every side of the drawn (and hit) rectangle.
  void SetHitInflate(int pixels) { hitInflate_ = pixels; }
  // While hovered the button is drawn above its siblings.
  void SetRaiseOnHover(bool raise) { raiseOnHover_ = raise; }

 protected:
  // Frame n at (0, 0) at full alpha.
  void DrawFrame(int n);
  void DrawCaption();
  void DrawCaptionPressed();
  void DrawCaptionDisabled();
  void DrawCaptionWith(const Transform2D& matrix, int alpha);
  void DrawTooltip();

  int imageId_;
  int stateCount_;
  bool hovered_ = false;
  bool pressed_ = false;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  bool raiseOnHover_ = false;
  String caption_;
  Font* captionFont_ = nullptr;
  int captionX_ = 0;
  int captionY_ = 0;
  float captionRotation_ = 0;
  int captionLineHeight_ = 0;
  int pressedOffsetX_ = 0;
  int pressedOffsetY_ = 0;
  int disabledCaptionAlpha_ = 255;
  int orientation_;
  int hitInflate_ = 0;
  Transform2D captionMatrix_;
  int tooltipImageId_ = 0;
  IntPoint tooltipPos_;
  IntPoint tooltipTextPos_;
  String tooltipText_;
  Font* tooltipFont_ = nullptr;
  int hoverStart_ = 0;
  bool tooltipClockRunning_ = false;  // the hover start may be any time, 0 included
  int tooltipAlpha_ = 0;

 private:
  // A hidden or inactive button forgets the pointer, and gives back the mouse it captured: it
  // would never see the release that frees it.
  void ForgetPointer();
  bool HoldsCapture() const;
};
