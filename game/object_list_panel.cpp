/*
 * Drives the name and strike-through animations of the object list. SetObjects fills the lines,
 * staggers their entrance and prepares each strike; UpdateObjects later compares the list with
 * what is shown and animates only the changes. Keyframe notifications from the first name trigger
 * the entrance sound, and those from the last name start play. lineStarted_ records which strikes
 * have run, so that a repeated update does not restart them.
 */
#include "game/object_list_panel.h"

#include "engine/core/services.h"
#include "engine/ui/anim_keyframe.h"
#include "engine/ui/animation_effect.h"
#include "engine/ui/font.h"
#include "game/game_ids.h"
#include "game/game_level.h"
#include "game/scene_object_list.h"
#include "graphics/image.h"

namespace {

//                                 x  y  scaleX scaleY rot skX skY alpha vis ms
constexpr AnimKeyframe kNameIn[] = {{0, 0, 1.0f, 1.0f, 0, 0, 0, 0, 1, 0},
                                    {0, 0, 1.2f, 1.2f, 0, 0, 0, 192, 1, 300},
                                    {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 400}};
// Same movement as kNameIn, but it ends at alpha 128, the level at which kNameFound leaves a name.
constexpr AnimKeyframe kFoundNameIn[] = {{0, 0, 1.0f, 1.0f, 0, 0, 0, 0, 1, 0},
                                         {0, 0, 1.2f, 1.2f, 0, 0, 0, 64, 1, 300},
                                         {0, 0, 1.0f, 1.0f, 0, 0, 0, 128, 1, 400}};
constexpr AnimKeyframe kNameFound[] = {{0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 0},
                                       {0, 0, 1.0f, 1.0f, 0, 0, 0, 128, 1, 400}};
constexpr AnimKeyframe kPieceFound[] = {{0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 0},
                                        {0, 0, 1.2f, 1.2f, 0, 0, 0, 255, 1, 300},
                                        {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 400}};
// The first key is invisible and a fifth of the full width, so the strike stays hidden until it is
// started.
constexpr AnimKeyframe kLineGrow[] = {{0, 0, 0.2f, 1.0f, 0, 0, 0, 255, 0, 0},
                                      {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 400}};

}  // namespace

ObjectListPanel::ObjectListPanel() : Layer("Data\\GameBoardUIBottom.xml") {}

AnimationEffect* ObjectListPanel::Name(int i) const {
  // The ids of the lines must be consecutive. The result is null if the element is absent or of
  // another type, and callers check for that.
  return dynamic_cast<AnimationEffect*>(FindElement(ids::TEXT_OBJECT1 + i));
}

AnimationEffect* ObjectListPanel::Line(int i) const {
  return dynamic_cast<AnimationEffect*>(FindElement(ids::LINE_OBJECT1 + i));
}

void ObjectListPanel::ComposeTexts(const SceneObject* entry, String* text, String* full,
                                   int* remaining, int* total) {
  *total = 0;
  *remaining = 0;
  // Pieces form a chain through nextPiece, and an active piece is one still to be found. A null
  // entry leaves both counts at 0.
  for (const SceneObject* piece = entry; piece != nullptr; piece = piece->nextPiece) {
    *total += 1;
    if (piece->active) *remaining += 1;
  }
  if (entry == nullptr) {
    *text = *full = String();
    return;
  }
  if (*total <= 1) {
    *text = *full = entry->display;
    return;
  }
  // With three pieces and one found, full reads "name (3)" and text "name (2)". Once none remain,
  // text returns to the full count instead of showing "(0)".
  full->Format("%s (%d)", entry->display.CStr(), *total);
  if (*remaining > 0)
    text->Format("%s (%d)", entry->display.CStr(), *remaining);
  else
    *text = *full;
}

void ObjectListPanel::SetObjects(SceneObject* const list[kLines]) {
  ImageInfo line;
  GetImageSize(ids::IMG_FOUND_LINE, &line);
  const Font* font = FindFont(ids::FONT_BEIGE_BOTTOM);
  for (int i = 0; i < kLines; ++i) {
    String text, full;
    int remaining = 0, total = 0;
    ComposeTexts(list[i], &text, &full, &remaining, &total);
    const int delay = 500 + 100 * i;
    lineStarted_[i] = false;
    if (AnimationEffect* name = Name(i)) {
      if (remaining > 0)
        name->SetKeyframes(kNameIn, 3, true);
      else
        name->SetKeyframes(kFoundNameIn, 3, true);
      name->SetStartDelay(delay);
      name->SetText(text.CStr());
      name->Start();
    }
    AnimationEffect* strike = Line(i);
    if (strike == nullptr) continue;
    // Measured on the full text, because that is what the line shows when it is struck through.
    const int width = font ? font->TextWidth(total > 1 ? full.CStr() : text.CStr()) : line.width;
    if (width < line.width) {
      // Cuts the strike to the text's width by keeping the right end of the image: for a 200 wide
      // image and a 120 wide text, columns 80 to 200.
      const Rect src{line.width - width, 0, line.width, line.height};
      strike->SetSourceRect(&src);
    } else {
      strike->SetSourceRect(nullptr);
    }
    // Nothing left to find, which includes an empty line: the strike fades in along with the name
    // and is marked as started.
    if (remaining == 0) {
      strike->SetKeyframes(kNameIn, 3, true);
      strike->SetStartDelay(delay);
      strike->Start();
      lineStarted_[i] = true;
    } else {
      // Only loaded here; UpdateObjects starts it when the object is found.
      strike->SetKeyframes(kLineGrow, 2, true);
    }
  }
  if (AnimationEffect* first = Name(0)) first->SetNotify(false, true);
  if (AnimationEffect* last = Name(kLines - 1)) {
    last->SetNotify(false, true);
  } else {
    // A layout without the last name cannot announce it: play begins at the next update, once
    // the level has finished setting up.
    SubscribeUpdate(true, false);
    SetTimer(kStartPlayTimer, 1, 1, 1);
  }
}

void ObjectListPanel::UpdateObjects(SceneObject* const list[kLines]) {
  for (int i = 0; i < kLines; ++i) {
    String text, full;
    int remaining = 0, total = 0;
    ComposeTexts(list[i], &text, &full, &remaining, &total);
    AnimationEffect* name = Name(i);
    // The text on screen serves as the record of the last state, so an unchanged count animates
    // nothing. Single objects never change their text.
    if (name && total > 1 && text != name->GetText()) {
      name->SetText(text.CStr());
      // Finding the last piece skips this pulse, since the block below starts the dimming instead.
      if (remaining > 0) {
        name->SetStartDelay(0);
        name->SetKeyframes(kPieceFound, 3, true);
        name->Start();
      }
    }
    // Empty lines also have nothing remaining, hence the null test.
    if (remaining == 0 && list[i] != nullptr && !lineStarted_[i]) {
      lineStarted_[i] = true;
      if (name) {
        name->SetStartDelay(0);
        name->SetKeyframes(kNameFound, 2, true);
        name->Start();
      }
      if (AnimationEffect* strike = Line(i)) {
        strike->SetStartDelay(0);
        strike->Start();
      }
    }
  }
}

bool ObjectListPanel::OnTimer(int id, int index) {
  if (id != kStartPlayTimer) return false;
  if (auto* level = dynamic_cast<GameLevel*>(GetDialog())) level->StartPlay();
  return false;
}

void ObjectListPanel::OnNotify(int sourceId, int code, int a, int b) {
  if (code != kNotifyKeyframe) return;
  // The first name goes on notifying for its later animations, so the flag limits the sound to the
  // first time its key 1 is reached.
  if (sourceId == ids::TEXT_OBJECT1 && firstSoundPending_) {
    if (a == 1) {
      PlaySoundEffect(ids::IDR_OGG_OBJECTNAME_FADEIN, false);
      firstSoundPending_ = false;
    }
    return;
  }
  if (sourceId == ids::TEXT_OBJECT1 + kLines - 1 && b == 1) {
    // Switched off before play starts, because the pulse or dimming of this name would otherwise
    // reach its last key and call StartPlay again.
    if (AnimationEffect* last = Name(kLines - 1)) last->SetNotify(false, false);
    if (auto* level = dynamic_cast<GameLevel*>(GetDialog())) level->StartPlay();
  }
}
