/*
 * Composes the card once, when the layer has loaded, and from then on animates only the finished
 * image. Compose picks the card and its location, draws background, character and texts through
 * the same tilt into one image and hands that to the zoom effect. Show starts the effect, whose
 * keyframe notifications come back to OnNotify for the sound and the continue button.
 */
#include "game/postcard.h"

#include "engine/base/transform2d.h"
#include "engine/ui/anim_keyframe.h"
#include "engine/ui/animation_effect.h"
#include "engine/ui/button.h"
#include "engine/ui/font.h"
#include "game/game_globals.h"
#include "game/game_ids.h"
#include "game/level_progression.h"
#include "game/player_profile.h"
#include "graphics/image.h"

using namespace ids;

namespace {

// Nothing, then a grow past full size and a bounce back.
const AnimKeyframe kZoom[] = {
    {0, 0, 0.1f, 0.1f, 0, 0, 0, 255, 0, 0},   {0, 0, 0.1f, 0.1f, 0, 0, 0, 255, 0, 500},
    {0, 0, 1.3f, 1.3f, 0, 0, 0, 255, 1, 400}, {0, 0, 0.9f, 0.9f, 0, 0, 0, 255, 1, 200},
    {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 100},
};

// Places on the flat card, in its own pixels; Tilt turns them along with the background.
constexpr int kCharacterX = 455, kCharacterY = 15;
constexpr int kNameX = 16, kNameY = 30;
constexpr int kTextX = 16, kTextY = 55;

// The card's tilt about its centre, then a translation; (x, y) is a drawing's place on the
// flat card, applied first.
Transform2D Tilt(int w, int h, int dx, int dy, int x = 0, int y = 0) {
  // Each step applies after the one before it. On a card 640 wide, x 455 is first moved to 135
  // right of the centre, then turned, then moved back. Both halves round down alike, so an odd
  // size adds no shift.
  Transform2D t;
  t.Translate(static_cast<float>(x), static_cast<float>(y));
  t.Translate(static_cast<float>(-(w / 2)), static_cast<float>(-(h / 2)));
  t.Rotate(Postcard::kTiltDegrees);
  t.Translate(static_cast<float>(w / 2 + dx), static_cast<float>(h / 2 + dy));
  return t;
}

}  // namespace

Postcard::Postcard() : Layer("Data\\Postcard.xml") {}

Postcard::Postcard(int level, bool miniGameTurn)
    : Layer("Data\\Postcard.xml"), stateLevel_(level), stateMiniGameTurn_(miniGameTurn) {}

Postcard::~Postcard() {
  delete image_;
}

int Postcard::CardNumber(int level, bool miniGameTurn) {
  // Card 0 stands in for an invalid level, because Compose uses the result as an index into
  // LevelLocations.
  if (!IsValidLevel(level)) return 0;
  if ((level == 0 && !miniGameTurn) || IsGameComplete(level, miniGameTurn)) return 0;
  // Level 59 before its scene is won has no next level to announce: the card stays on the
  // level's own place rather than reading past the table.
  if (level + 1 >= kLevelCount) return level;
  return level + 1;
}

void Postcard::OnLoaded() {
  Compose();
}

void Postcard::Compose() {
  const PlayerProfile& profile = GetCurrentProfile();
  // stateLevel_ is -1 unless the constructor with a state set it; the current player's progress
  // decides then.
  card_ = stateLevel_ >= 0 ? CardNumber(stateLevel_, stateMiniGameTurn_)
                           : CardNumber(profile.level, profile.miniGameTurn);
  location_ = LevelLocations[card_];

  ImageInfo info;
  GetImageSize(IMG_POSTCARD, &info);
  const int w = info.width, h = info.height;
  if (w > 0 && h > 0) {
    Transform2D tilt = Tilt(w, h, 0, 0);
    // The turned corners reach outside the flat card: 640 by 480 at 6 degrees spans about -23 to
    // 663 across. The image takes the size of these bounds, and the negated left and top later
    // shift the drawing to start at 0.
    tilt.TransformRect(&bounds_, Rect{0, 0, w, h});
    image_ = CreateImage(bounds_.right - bounds_.left, bounds_.bottom - bounds_.top, -1);
  }
  if (image_) {
    image_->Fill(0);
    // The first pass, a pixel up and left, leaves its colour under the second pass's soft
    // edge, so the tilted card has no dark fringe.
    const Transform2D shifted = Tilt(w, h, -bounds_.left - 1, -bounds_.top - 1);
    DrawImageOntoImageTransformed(image_, &shifted, IMG_POSTCARD, nullptr, 255);
    // Keeps the colour of the first pass but not its coverage, so the second pass alone decides
    // the card's edge.
    image_->ClearAlpha();
    const int dx = -bounds_.left, dy = -bounds_.top;
    const Transform2D card = Tilt(w, h, dx, dy);
    DrawImageOntoImageTransformed(image_, &card, IMG_POSTCARD, nullptr, 255);

    PrepareImageFrames(IMG_POSTCARD_CHARACTER, 3, 2);
    Rect cell;
    // An invalid character falls back to 0, which keeps the cell within the 3 by 2 sheet.
    const int character = IsValidCharacter(profile.character) ? profile.character : 0;
    GetCellRect(&cell, IMG_POSTCARD_CHARACTER, character, 3, 2);
    const Transform2D at = Tilt(w, h, dx, dy, kCharacterX, kCharacterY);
    DrawImageOntoImageTransformed(image_, &at, IMG_POSTCARD_CHARACTER, &cell, 255);

    int count = 0;
    const String* names = GetLayoutStringArray(STRING_MAP_LOCATIONS, &count);
    locationName_ = (names && location_ < count) ? names[location_] : String();
    // The name is drawn with Draw, not DrawWrapped, so its line breaks become spaces.
    locationName_.ReplaceChar('\n', ' ');
    const String* texts = GetLayoutStringArray(STRING_POSTCARDS, &count);
    // Location 4 with card 25 gives 4 * 3 + 25 / 20 = 13. An index beyond the layout's texts
    // leaves the card without one.
    const int textIndex = TextIndex(location_, card_);
    text_ = (texts && textIndex < count) ? texts[textIndex] : String();

    if (Font* font = FindFont(FONT_POSTCARD_LOCATION)) {
      font->SetTargetSurface(image_);
      const Transform2D m = Tilt(w, h, dx, dy, kNameX, kNameY);
      font->Draw(this, &m, kAlignLeft, locationName_.CStr(), -1, 255);
      // The font is looked up, not owned here; left set, the target would draw its later texts
      // into this image.
      font->SetTargetSurface(nullptr);
    }
    if (Font* font = FindFont(FONT_POSTCARD_WRITING)) {
      font->SetTargetSurface(image_);
      const Transform2D m = Tilt(w, h, dx, dy, kTextX, kTextY);
      font->DrawWrapped(this, &m, kAlignLeftTop, text_.CStr(), 24, 315, 300, false, 255, 0);
      IntPoint namePoint;
      GetLayoutPoint(&namePoint, POINT_POSTCARD_USER_NAME);
      const Transform2D n = Tilt(w, h, dx, dy, namePoint.x, namePoint.y);
      font->Draw(this, &n, kAlignRightTop, profile.name.CStr(), -1, 255);
      font->SetTargetSurface(nullptr);
    }
  }

  // Set up even without an image, as Show and the reveal of the button depend on this effect.
  zoom_ = new AnimationEffect();
  zoom_->SetId(kZoomEffectId);
  AddElement(zoom_, true);
  if (image_) zoom_->SetImageObject(image_, nullptr);
  // The 5 is the number of entries in kZoom and must change with the table.
  zoom_->SetKeyframes(kZoom, 5, true);
  zoom_->SetNotify(false, true);

  continueButton_ = dynamic_cast<Button*>(FindChild(BTN_POSTCARD_CONTINUE));
  if (continueButton_) {
    // Stays hidden until OnNotify reveals it at the end of the zoom.
    continueButton_->SetVisible(false);
    if (card_ == 0) {
      if (const char* caption = GetLayoutValueText(STRING_POSTCARD_FIRST_BUTTON)) {
        continueButton_->SetCaptionText(caption);
      }
    }
  }
}

void Postcard::Show(int delayMs) {
  // Before Compose has run there is no effect to start.
  if (!zoom_) return;
  if (delayMs > 0) zoom_->SetStartDelay(delayMs);
  zoom_->Start();
  RequestRedraw();
}

void Postcard::OnNotify(int sourceId, int code, int a, int b) {
  if (sourceId != kZoomEffectId || code != kNotifyKeyframe) return;
  if (a == 1) {
    PlaySound(IDR_OGG_POSTCARD_ZOOM, false);
  } else if (b == 1 && continueButton_) {
    continueButton_->SetVisible(true);
    continueButton_->FadeAlpha(0, 255, 500);
    RequestRedraw();
  }
}
