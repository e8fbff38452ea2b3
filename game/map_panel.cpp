/*
 * Draws the front of the map: the ring around the current place, the collected tokens along the
 * screen edge and the animations between turns. OnLoaded takes the state from the profile and
 * prepares the effects. StartAnimation then sets off a chain in which the last keyframe of one
 * effect, reported through OnNotify, starts the next step: ring, name, then token flight,
 * completed mark or continue. After a mini-game, footsteps first walk to the new place, one
 * emission at a time. level_, turnFlag_ and afterTurn_ pick the branch, and the chain steps past
 * effects that the layout lacks.
 */
#include "game/map_panel.h"

#include <cmath>

#include "engine/base/transform2d.h"
#include "engine/ui/animation_effect.h"
#include "engine/ui/button.h"
#include "engine/ui/dialog.h"
#include "engine/ui/particle_emitter.h"
#include "engine/ui/particle_engine.h"
#include "engine/ui/safe_format.h"
#include "game/confirm_dialog.h"
#include "game/game_globals.h"
#include "game/game_ids.h"
#include "game/player_profile.h"
#include "graphics/image.h"

#include "engine/core/services.h"

using namespace ids;

namespace {

// A large token is 81 pixels wide, so at this scale it covers 27, about the size of a small one.
// The hover and flight effects can thus begin or end on a slot without a jump in size.
constexpr float kThird = 0.33333334f;
constexpr float kHalfPi = 1.5707964f;

// Unlisted fields: position (0, 0), scale 1, no turn or skew, opaque, shown.
constexpr AnimKeyframe Key(int duration, float scale = 1.0f, int alpha = 255, bool visible = true,
                           float rotation = 0, int x = 0, int y = 0) {
  return AnimKeyframe{
      x, y, scale, scale, rotation, 0, 0, alpha, visible ? uint8_t{1} : uint8_t{0}, duration};
}

const AnimKeyframe kLocationAppear[] = {Key(0, 1, 0, false), Key(334, 1, 170), Key(166),
                                        Key(400, 2.0f),      Key(200, 1.3f),   Key(100, 1.5f)};
const AnimKeyframe kLocationLeave[] = {Key(0, 1.5f), Key(600, 0.2f, 0), Key(0, 0.2f, 0, false)};
const AnimKeyframe kNameAppear[] = {Key(0, 0.2f, 0, false), Key(500)};
const AnimKeyframe kNameLeave[] = {Key(0), Key(600, 0.2f, 0), Key(0, 0.2f, 0, false)};
const AnimKeyframe kCompletedAppear[] = {Key(0, 0.2f, 0, false, -20),
                                         Key(500, 0.95f, 255, true, -20)};
const AnimKeyframe kCompletedLeave[] = {Key(0, 0.95f, 255, true, -20), Key(600, 0.2f, 0, true, -20),
                                        Key(0, 0.2f, 0, false, -20)};
const AnimKeyframe kContinue[] = {Key(0, 1, 0, false), Key(200, 1, 0, true, 0, 0, 40), Key(1000)};
const AnimKeyframe kHoverIn[] = {Key(0, kThird), Key(200, 1.2f), Key(300)};
const AnimKeyframe kHoverOut[] = {Key(0), Key(300, kThird), Key(0, kThird, 255, false)};
// Positions are written in by the panel (the location's centre, the token's slot).
const AnimKeyframe kWonToken[] = {
    Key(0, 0.75f, 255, false, -720),  Key(1000, 1.5f),
    Key(400, 1.1f, 255, true, 720),   Key(0, 1.1f, 255, true, 720),
    Key(400, 1.5f, 255, true, 720),   Key(300, 0.8f, 255, true, 720),
    Key(200, 0.8f, 255, true, 720),   Key(3000, 0.8f, 255, true, 720),
    Key(500, kThird, 255, true, 720), Key(0, kThird, 255, false, 720)};
// This line of text enters at the left edge (x -30) and leaves at the right (x 830);
// kRoundComplete runs the other way. Keys 1 and 2, the resting place, get their positions in
// OnLoaded.
const AnimKeyframe kCongratulations[] = {Key(0, 1, 255, false, 0, -30, 50), Key(400), Key(2000),
                                         Key(400, 1, 255, true, 0, 830, 50),
                                         Key(0, 1, 255, false, 0, 830, 50)};
const AnimKeyframe kRoundComplete[] = {Key(0, 1, 255, false, 0, 830, 550), Key(400), Key(2000),
                                       Key(400, 1, 255, true, 0, -30, 550),
                                       Key(0, 1, 255, false, 0, -30, 550)};

// Takes the array by reference, so passing a mere pointer does not compile instead of giving a
// wrong count.
template <size_t N>
constexpr int Count(const AnimKeyframe (&)[N]) {
  return static_cast<int>(N);
}

// Null when the layout has no such element or has one of another type, which is why the callers
// test their effects or go through the null-tolerant helpers below.
AnimationEffect* Effect(Layer* layer, int id) {
  return dynamic_cast<AnimationEffect*>(layer->FindElement(id));
}
ParticleEngine* FindEngine(Layer* layer, int id) {
  return dynamic_cast<ParticleEngine*>(layer->FindElement(id));
}

}  // namespace

// The three tables are copied because their positions depend on the level and are written into the
// copies later. The loop bounds must match the table sizes, 10 and 5 keys.
MapPanel::MapPanel(bool afterTurn) : Layer("Data\\MapScreenFront.xml"), afterTurn_(afterTurn) {
  for (int i = 0; i < 10; ++i) wonToken_[i] = kWonToken[i];
  for (int i = 0; i < 5; ++i) {
    congratulationsKeys_[i] = kCongratulations[i];
    roundCompleteKeys_[i] = kRoundComplete[i];
  }
}

// The location effect is handed this image in OnLoaded, but the panel keeps ownership and deletes
// it.
MapPanel::~MapPanel() {
  delete ringImage_;
}

// Each location has three consecutive cells, one for each run of twenty levels. A level 25 at
// location 5 gives 3 * 5 + 25 / 20 = 16. An invalid level falls back to cell 0.
int MapPanel::TokenCell(int level) {
  if (!IsValidLevel(level)) return 0;
  return 3 * LevelLocations[level] + level / 20;
}

// The slots run clockwise: levels 0-18 along the top, 19-40 down the right side, 41-59 back along
// the bottom. Multiplying before dividing keeps the fractional spacing: level 18 lands at 41 +
// 62478 / 90 = 735, the same x as level 41 below it, and level 59 is back at x 41.
Rect MapPanel::TokenSlot(int level) {
  int x = 0, y = 0;
  if (level <= 18) {
    x = 41 + 3471 * level / 90;
  } else if (level <= 40) {
    x = 774;
    y = 2464 * (level - 19) / 90;
  } else {
    x = 735 + 3471 * (41 - level) / 90;
    y = 573;
  }
  return Rect{x, y, x + kSlotSize, y + kSlotSize};
}

// The large sheet has six cells to a row at a pitch of 82 pixels, of which 81 are used. Cell 16 is
// column 4, row 2, so its rectangle starts at (328, 164).
void MapPanel::GetLargeTokenRect(int level, Rect* out) const {
  const int cell = TokenCell(level);
  const int x = 82 * (cell % 6), y = 82 * (cell / 6);
  *out = Rect{x, y, x + 81, y + 81};
}

// A location beyond the points that the layout supplied gives (0, 0), so callers need no check of
// their own.
IntPoint MapPanel::GetLocationPoint(int location) const {
  if (location < 0 || location >= pointCount_) return IntPoint{0, 0};
  return points_[location];
}

String MapPanel::GetLocationName(int location) const {
  if (location < 0 || location >= nameCount_) return String();
  return names_[location];
}

void MapPanel::OnCreate() {
  SubscribeMouseMove(true);
  SubscribeHover(true);
  SubscribeMouseButtons(true);
}

void MapPanel::SetSequence(AnimationEffect* effect, const AnimKeyframe* table, int count) {
  if (effect) effect->SetKeyframes(table, count, true);
}

void MapPanel::StartEffect(AnimationEffect* effect) {
  if (effect) effect->Start();
}

void MapPanel::RunEngine(ParticleEngine* engine) {
  if (engine) engine->SetRunning(true, false);
}

// Compares addresses, not contents: it tells an appear from a leave on the same effect, and holds
// only while the effect hands back the very table it was given.
bool MapPanel::IsSequence(const AnimationEffect* effect, const AnimKeyframe* table) const {
  return effect && effect->GetKeyframes() == table;
}

void MapPanel::ReadLayout() {
  // The layout's arrays are copied with their counts, so that a short array leaves the rest of
  // the map at its defaults instead of being read past its end.
  int count = 0;
  if (const IntPoint* points = GetLayoutPointArray(PTARRAY_LOCATIONS, &count)) {
    pointCount_ = count < kLocationCount ? count : kLocationCount;
    for (int i = 0; i < pointCount_; ++i) points_[i] = points[i];
  }
  if (const String* names = GetLayoutStringArray(STRING_MAP_LOCATIONS, &count)) {
    nameCount_ = count < kLocationCount ? count : kLocationCount;
    for (int i = 0; i < nameCount_; ++i) names_[i] = names[i];
  }
  if (const int* centres = GetLayoutIntArray(INTARRAY_WIN_CENTERS, &count)) {
    winCentreCount_ = count < kLocationCount ? count : kLocationCount;
    for (int i = 0; i < winCentreCount_; ++i) winCentres_[i] = centres[i];
  }
  GetLayoutRect(&ringMask_, RECT_LOCATION_RING_MASK);
}

// The order matters here. The state comes first, then the rectangles and the layout's data, then
// the effects that use them, and SetupTokenFlight last, since it needs the slots, the ring size
// and the particle engines.
void MapPanel::OnLoaded() {
  PlayerProfile& profile = GetCurrentProfile();
  level_ = IsValidLevel(profile.level) ? profile.level : 0;
  turnFlag_ = profile.miniGameTurn;
  gameComplete_ = ::IsGameComplete(level_, turnFlag_);
  // A mini-game's win always advances the level, so a level-0 map after one is a fresh map.
  if (afterTurn_ && !turnFlag_ && level_ == 0) afterTurn_ = false;

  // Both rectangles are worked out once per level: where the small token sits in its sheet, six to
  // a row at a pitch of 28 pixels, and where it is drawn on the screen.
  for (int level = 0; level < kLevelCount; ++level) {
    const int cell = TokenCell(level);
    const int x = 28 * (cell % 6), y = 28 * (cell / 6);
    tokenRects_[level] = Rect{x, y, x + kSlotSize, y + kSlotSize};
    slotRects_[level] = TokenSlot(level);
  }

  // Only the fade-out effect gets an id and notifications, because its end must release
  // fadingToken_. Both hover effects are hidden from normal drawing and drawn by
  // DrawAfterChildren.
  hoverOut_ = new AnimationEffect();
  hoverOut_->SetId(kHoverOutEffectId);
  hoverOut_->SetKeyframes(kHoverOut, Count(kHoverOut), true);
  hoverOut_->SetNotify(false, true);
  hoverOut_->SetHidden(true);
  AddElement(hoverOut_, true);
  hoverIn_ = new AnimationEffect();
  hoverIn_->SetKeyframes(kHoverIn, Count(kHoverIn), true);
  hoverIn_->SetHidden(true);
  AddElement(hoverIn_, true);

  ReadLayout();
  ImageInfo ring;
  GetImageSize(IMG_MAP_RING, &ring);
  ringWidth_ = ring.width;
  ringHeight_ = ring.height;
  // Without a ring size there is no image, and SetLocation then skips composing it.
  if (ringWidth_ > 0 && ringHeight_ > 0) ringImage_ = CreateImage(ringWidth_, ringHeight_, -1);

  location_effect_ = Effect(this, ANIEFFECT_MAP_LOCATION);
  if (location_effect_) {
    if (ringImage_) location_effect_->SetImageObject(ringImage_, nullptr);
    SetSequence(location_effect_, kLocationAppear, Count(kLocationAppear));
    location_effect_->SetNotify(false, true);
  }
  name_ = Effect(this, ANIEFFECT_MAP_LOCATION_NAME);
  if (name_) {
    SetSequence(name_, kNameAppear, Count(kNameAppear));
    name_->SetTextSurface(true, 0);
    name_->SetNotify(false, true);
  }
  locationParticles_ = FindEngine(this, PARTICLE_LOCATION);

  continue_ = Effect(this, ANIEFFECT_CONTINUE);
  continueGlow_ = Effect(this, ANIEFFECT_MAP_CONTINUE_GLOW);
  SetSequence(continue_, kContinue, Count(kContinue));
  SetSequence(continueGlow_, kContinue, Count(kContinue));
  if (continue_) continue_->SetTextSurface(true, 0);
  // For a place at y 375 or further down, the continue text and its glow move to the layout's
  // alternate point.
  if (GetLocationPoint(LevelLocations[level_]).y >= 375) {
    IntPoint alt;
    GetLayoutPoint(&alt, POINT_MAP_ALT_CONTINUE);
    if (continue_) continue_->SetPosition(alt.x, alt.y);
    if (continueGlow_) continueGlow_->SetPosition(alt.x, alt.y);
  }
  if (turnFlag_ && continue_) {
    if (const char* text = GetLayoutValueText(STRING_MAP_CONTINUE)) continue_->SetText(text);
  }
  continueButton_ = dynamic_cast<Button*>(FindChild(BTN_CONTINUE));
  if (continueButton_) continueButton_->SetVisible(false);

  completed_ = Effect(this, ANIEFFECT_MAP_COMPLETED);
  if (completed_) {
    SetSequence(completed_, kCompletedAppear, Count(kCompletedAppear));
    completed_->SetTextSurface(true, 0xBCFFFF);
    completed_->SetNotify(false, true);
  }
  questionParticles_ = FindEngine(this, PARTICLE_MAP_QUESTION);
  mapGlow_ = Effect(this, ANIEFFECT_MAP_GLOW);
  winToken_ = Effect(this, ANIEFFECT_MAP_WINTOKEN);
  SetSequence(mapGlow_, wonToken_, 10);
  if (winToken_) {
    winToken_->SetAlign(kAlignCenter, true);
    SetSequence(winToken_, wonToken_, 10);
    winToken_->SetNotify(false, true);
  }
  congratulationsGlow_ = Effect(this, ANIEFFECT_CONGRATULATIONS_GLOW);
  congratulations_ = Effect(this, ANIEFFECT_CONGRATULATIONS);
  roundCompleteGlow_ = Effect(this, ANIEFFECT_ROUND_COMPLETE_GLOW);
  roundComplete_ = Effect(this, ANIEFFECT_ROUND_COMPLETE);
  winTokenParticles_ = FindEngine(this, PARTICLE_WINTOKEN);

  // The scene of level_ is won, so the reward is laid out around the height c that the layout
  // gives for this place, or 300 if its list is too short. With c = 300 the token rests at (400,
  // 300), the congratulations at y 365 and the round text at y 405.
  if (turnFlag_) {
    const int location = LevelLocations[level_];
    const int c = location < winCentreCount_ ? winCentres_[location] : 300;
    for (int i = 1; i <= 7; ++i) {
      wonToken_[i].x = 400;
      wonToken_[i].y = c;
    }
    if (winTokenParticles_) winTokenParticles_->SetPosition(400, c);
    for (int i = 1; i <= 2; ++i) {
      congratulationsKeys_[i].x = 400;
      congratulationsKeys_[i].y = c + 65;
      roundCompleteKeys_[i].x = 400;
      roundCompleteKeys_[i].y = c + 105;
    }
    SetSequence(congratulationsGlow_, congratulationsKeys_, 5);
    SetSequence(congratulations_, congratulationsKeys_, 5);
    if (congratulations_) congratulations_->SetTextSurface(true, 0xBCFFFF);
    SetSequence(roundCompleteGlow_, roundCompleteKeys_, 5);
    SetSequence(roundComplete_, roundCompleteKeys_, 5);
    if (roundComplete_) {
      // The layout's text is kept as the format, since the finished text replaces it on the effect
      // when the round number is filled in.
      roundCompleteFormat_ = roundComplete_->GetText();
      roundComplete_->SetTextSurface(true, 0xBCFFFF);
    }
  }

  footsteps_ = FindEngine(this, PARTICLE_FOOTSTEPS);
  if (footsteps_) {
    footsteps_->NotifyEmitterEvents(false, true, 0);
    footstepsEmitter1_ = footsteps_->GetEmitter(1);
  }

  // level_ tokens come from earlier levels, and one more once this level's scene is won. With
  // level_ 12 and the scene won, a reopened map shows 13 at once, while right after the scene it
  // shows 12 and OnTokenLanded adds the last.
  tokensShown_ = (!afterTurn_ && turnFlag_) ? level_ + 1 : level_;
  // After a mini-game the level has already advanced, so the map opens on the previous place and
  // lets it shrink away. level_ is at least 1 here, because afterTurn_ was cleared above for level
  // 0.
  if (afterTurn_ && !turnFlag_) {
    SetLocation(LevelLocations[level_ - 1]);
    SetSequence(location_effect_, kLocationLeave, Count(kLocationLeave));
    SetSequence(name_, kNameLeave, Count(kNameLeave));
    SetSequence(completed_, kCompletedLeave, Count(kCompletedLeave));
  }
  SetupTokenFlight();
  SetElementsFirst(true);
}

// Completes the token's path with its two ends: key 0 at the place just won, keys 8 and 9 at the
// middle of its slot. SetLocation must run first, because the start is read from the particles
// that it moves.
void MapPanel::SetupTokenFlight() {
  if (afterTurn_ && !turnFlag_) return;  // the walk sets the new location when it ends
  SetLocation(LevelLocations[level_]);
  if (!afterTurn_) return;
  Rect large;
  GetLargeTokenRect(level_, &large);
  IntPoint from = {400, 300};
  if (locationParticles_) locationParticles_->GetPosition(&from);
  wonToken_[0].x = from.x;
  wonToken_[0].y = from.y;
  const Rect& slot = slotRects_[level_];
  wonToken_[8].x = wonToken_[9].x = slot.left + 13;
  wonToken_[8].y = wonToken_[9].y = slot.top + 13;
  if (winToken_) {
    winToken_->SetImage(IMG_TOKENS_LARGE, &large);
    SetSequence(winToken_, wonToken_, 10);
  }
  SetSequence(mapGlow_, wonToken_, 10);
}

// Makes a place current: composes its ring image and moves the effects there. The layout's point
// is the ring's top left corner, so the name, mark and particles add half the ring's width to
// centre on it.
void MapPanel::SetLocation(int location) {
  if (!IsValidLocation(location)) return;
  location_ = location;
  const IntPoint p = GetLocationPoint(location);
  const Rect& m = ringMask_;
  const int w = ringWidth_, h = ringHeight_;
  if (ringImage_) {
    // The layers build on each other: an opaque black ground, the 94 by 94 piece of the map that
    // lies under the ring's opening, the mask over both, and the ring itself on top.
    ringImage_->Fill(0xFF000000);
    const Rect src = {p.x + m.left, p.y + m.top, p.x + m.left + 94, p.y + m.top + 94};
    DrawImageOntoImage(ringImage_, m.left, m.top, IMG_MAIN_MAP, &src, 255);
    DrawMaskOntoImage(ringImage_, 0, 0, IMG_MAP_RING_MASK, nullptr, true);
    DrawImageOntoImage(ringImage_, 0, 0, IMG_MAP_RING, nullptr, 255);
  }
  if (location_effect_) location_effect_->SetPosition(p.x, p.y);
  if (name_) {
    name_->SetText(GetLocationName(location).CStr());
    name_->SetPosition(p.x + w / 2 - 1, p.y + m.bottom + 35);
  }
  if (completed_) completed_->SetPosition(p.x + w / 2 - 1, p.y + h / 2);
  if (locationParticles_) locationParticles_->SetPosition(p.x + w / 2 - 1, p.y + h / 2 - 1);
  RequestRedraw();
}

// First link of the chain. The appear keys are set again each time because a leave may have
// replaced them. OnLocationShown follows when the last keyframe is reported.
void MapPanel::ShowLocation() {
  if (!location_effect_) {
    OnLocationShown();  // a layout without the ring goes straight on
    return;
  }
  SetSequence(location_effect_, kLocationAppear, Count(kLocationAppear));
  StartEffect(location_effect_);
}

void MapPanel::OnLocationShown() {
  if (!name_) {
    OnNameShown();
    return;
  }
  SetSequence(name_, kNameAppear, Count(kNameAppear));
  StartEffect(name_);
}

// Branches on how the map was reached. Right after a won scene the token flies, and OnTokenLanded
// goes on. On a reopened map with a mini-game due, the completed mark appears and its last
// keyframe brings the continue. Otherwise a scene is next and the continue comes at once, except
// on a first visit.
void MapPanel::OnNameShown() {
  if (afterTurn_ && turnFlag_) {
    if (!winToken_) {
      OnTokenLanded();
      return;
    }
    StartEffect(winToken_);
    StartEffect(mapGlow_);
    PlaySound(IDR_OGG_MEMENTO_REWARD, false);
  } else if (!afterTurn_ && turnFlag_) {
    SetSequence(completed_, kCompletedAppear, Count(kCompletedAppear));
    StartEffect(completed_);
    RunEngine(questionParticles_);
    if (!completed_) ShowContinue();
  } else {
    RunEngine(locationParticles_);
    // The first visit's postcard leads on from here.
    if (afterTurn_ || level_ > 0) ShowContinue();
  }
}

// The count is raised only now, so Draw does not show the small token while the large one is still
// in flight. A complete game has no next place to hint at, so the question particles stay off.
void MapPanel::OnTokenLanded() {
  if (tokensShown_ < kLevelCount) ++tokensShown_;
  ShowContinue();
  if (!gameComplete_) RunEngine(questionParticles_);
}

// Called by the dialog when its transition is done. A finished game that is reopened asks about a
// replay after 200 ms and shows no location until the answer; one finished just now still gets its
// token flight.
void MapPanel::StartAnimation() {
  if (!afterTurn_) {
    if (gameComplete_) {
      SetTimer(kReplayTimer, 200, 1, 1);
      return;
    }
    ShowLocation();
    return;
  }
  if (turnFlag_) {
    ShowLocation();
    return;
  }
  // The old ring, name and mark carry the leave keys from OnLoaded and shrink while the walk is
  // already under way.
  StartEffect(location_effect_);
  StartEffect(name_);
  StartEffect(completed_);
  PlaySound(IDR_OGG_LOCATION_SHRINK, false);
  StartWalk(LevelLocations[level_ - 1], LevelLocations[level_]);
}

// Sets up the walk from ring centre to ring centre; OnEmission then carries it out and shows the
// new place at its end.
void MapPanel::StartWalk(int from, int to) {
  walkTo_ = to;
  const IntPoint a0 = GetLocationPoint(from), b0 = GetLocationPoint(to);
  walkStart_ = IntPoint{a0.x + ringWidth_ / 2, a0.y + ringHeight_ / 2};
  walkEnd_ = IntPoint{b0.x + ringWidth_ / 2, b0.y + ringHeight_ / 2};
  const double dx = std::abs(walkEnd_.x - walkStart_.x);
  const double dy = std::abs(walkEnd_.y - walkStart_.y);
  const double distance = std::sqrt(dx * dx + dy * dy);
  if (distance < 1 || !footsteps_) {
    // Nowhere to walk (two places on one point, or no footsteps in the layout): arrive at once
    // rather than dividing by a zero distance.
    walking_ = false;
    stepX_ = stepY_ = sideX_ = sideY_ = 0;
    stepIndex_ = stepCount_ = 0;
    SetLocation(to);
    ShowLocation();
    return;
  }
  // The angle comes from absolute distances, so it lies between 0 and a quarter turn, and the
  // branches supply the signs. From (100, 100) to (400, 500) the distance is 500, c is 18 and s is
  // 24, giving a step of (18, 24), 30 pixels long. Rotation r is 0 for straight up, positive to
  // the left and negative to the right; here it is about -2.5.
  const float a = static_cast<float>(std::atan2(dy, dx));
  const bool right = walkEnd_.x > walkStart_.x, down = walkEnd_.y > walkStart_.y;
  const float c = 30 * std::cos(a), s = 30 * std::sin(a);
  float r;
  if (!right && !down) {
    stepX_ = -c, stepY_ = -s, r = kHalfPi - a;
  } else if (right && !down) {
    stepX_ = c, stepY_ = -s, r = a - kHalfPi;
  } else if (right) {
    stepX_ = c, stepY_ = s, r = -a - kHalfPi;
  } else {
    stepX_ = -c, stepY_ = s, r = a + kHalfPi;
  }
  if (footstepsEmitter1_) footstepsEmitter1_->SetRotation(r);
  // A third of the step turned by a right angle: the step (18, 24) gives the side offset (8, -6),
  // 10 pixels off the line.
  sideX_ = stepY_ / 3;
  sideY_ = -stepX_ / 3;
  stepIndex_ = 0;
  stepCount_ = static_cast<int>(distance / kStepPixels);
  walking_ = true;
  if (ParticleEmitter* emitter0 = footsteps_->GetEmitter(0)) {
    emitter0->SetOffset(static_cast<int>(0.3f * stepX_), static_cast<int>(0.3f * stepY_));
  }
  footsteps_->SetPosition(walkStart_.x, walkStart_.y);
  footsteps_->SetRunning(true, false);
  SetTimer(kFootstepsTimer, 300, 1, 1);
}

// Moves the engine along the line at each emission, to alternate sides for left and right feet.
// With start (100, 100), step (18, 24) and side (8, -6), n = 3 gives about (146, 178). Multiplying
// by n from the start keeps rounding errors from adding up.
void MapPanel::OnEmission() {
  // Emissions before a walk or after it has ended move nothing.
  if (!walking_ || !footsteps_) return;
  const int n = stepIndex_;
  const float side = (n % 2 == 0) ? 1.0f : -1.0f;
  const int x = walkStart_.x + static_cast<int>(n * stepX_) + static_cast<int>(side * sideX_);
  const int y = walkStart_.y + static_cast<int>(n * stepY_) + static_cast<int>(side * sideY_);
  footsteps_->SetPosition(x, y);
  ++stepIndex_;
  // Positions 0 to stepCount_ have all been used. walking_ is cleared first so that a late
  // emission moves nothing, and the location is set before it is shown because the ring image is
  // composed there.
  if (stepIndex_ > stepCount_) {
    walking_ = false;
    footsteps_->StopEmitting();
    SetLocation(walkTo_);
    ShowLocation();
    SetTimer(kFootstepsStopTimer, 100, 1, 1);
  }
}

bool MapPanel::OnTimer(int id, int index) {
  (void)index;
  if (id == kReplayTimer) {
    auto* question = new ConfirmDialog("Data\\GameEndReplay.xml");
    PushDialog(question, true, true, true);
    PlaySound(IDR_OGG_HINT_POPUP, false);
  } else if (id == kFootstepsTimer) {
    PlaySound(IDR_OGG_FOOTSTEPS, false);
  } else {
    StopSound(IDR_OGG_FOOTSTEPS, 0);
  }
  return false;
}

// The button was hidden in OnLoaded, so the player can press it only from here on. With the game
// complete just the button appears, without the continue text and its glow.
void MapPanel::ShowContinue() {
  if (continueButton_) {
    continueButton_->SetVisible(true);
    continueButton_->FadeAlpha(0, 255, 500);
  }
  if (!gameComplete_) {
    StartEffect(continue_);
    StartEffect(continueGlow_);
  }
  PlaySound(IDR_OGG_CONTINUE_FADEIN, false);
  RequestRedraw();
}

void MapPanel::OnReplayAnswer(bool yes) {
  if (!yes) {
    ShowContinue();
    return;
  }
  // The dialog calls this before it resets the profile, so the fresh state is set by hand instead
  // of being read again. With level_ 0 and afterTurn_ false, OnNameShown leaves the continue to
  // the postcard.
  level_ = 0;
  turnFlag_ = false;
  afterTurn_ = false;
  gameComplete_ = false;
  tokensShown_ = 0;
  SetLocation(LevelLocations[0]);
  ShowLocation();
}

void MapPanel::OnNotify(int sourceId, int code, int a, int b) {
  if (code == kNotifyEmission && sourceId == PARTICLE_FOOTSTEPS && a == 0) {
    OnEmission();
    return;
  }
  // For a keyframe notification, a is the index of the key reached and b is 1 on the last one.
  if (code == kNotifyKeyframe) OnKeyframeReached(sourceId, a, b == 1);
}

void MapPanel::OnKeyframeReached(int sourceId, int index, bool isLast) {
  if (sourceId == kHoverOutEffectId) {
    if (isLast) {
      // Once the shrink has ended, Draw may show this token in its slot again.
      hoverOut_->Stop();
      fadingToken_ = -1;
    }
    return;
  }
  if (sourceId == ANIEFFECT_MAP_LOCATION) {
    if (!IsSequence(location_effect_, kLocationAppear)) return;  // a leave continues nothing
    if (index == 1) PlaySound(IDR_OGG_LOCATION_ZOOM, false);
    if (isLast) OnLocationShown();
  } else if (sourceId == ANIEFFECT_MAP_LOCATION_NAME) {
    if (isLast && IsSequence(name_, kNameAppear)) OnNameShown();
  } else if (sourceId == ANIEFFECT_MAP_COMPLETED) {
    // The mark also appears during the token flight, where OnTokenLanded brings the continue.
    // Testing afterTurn_ keeps it from being shown twice.
    if (isLast && !afterTurn_ && turnFlag_ && IsSequence(completed_, kCompletedAppear)) {
      ShowContinue();
    }
  } else if (sourceId == ANIEFFECT_MAP_WINTOKEN) {
    if (index == 4) RunEngine(winTokenParticles_);
    // At key 6 the texts and the completed mark join the token. The round number counts from 1, so
    // level_ 0 reads as 1.
    if (index == 6) {
      if (roundComplete_)
        roundComplete_->SetText(SafeFormat(roundCompleteFormat_.CStr(), level_ + 1).CStr());
      StartEffect(congratulationsGlow_);
      StartEffect(congratulations_);
      StartEffect(roundCompleteGlow_);
      StartEffect(roundComplete_);
      SetSequence(completed_, kCompletedAppear, Count(kCompletedAppear));
      StartEffect(completed_);
    }
    if (isLast) OnTokenLanded();
  }
}

void MapPanel::Draw() {
  for (int level = 0; level < tokensShown_ && level < kLevelCount; ++level) {
    // These two are drawn enlarged by the hover effects, so their small versions are left out.
    if (level == hoveredToken_ || level == fadingToken_) continue;
    const Rect& slot = slotRects_[level];
    DrawImage(slot.left, slot.top, IMG_TOKENS_SMALL, &tokenRects_[level], 255, nullptr);
  }
}

void MapPanel::DrawAfterChildren() {
  // The fading token is drawn first, so the one under the mouse lies on top where they overlap.
  if (hoverOut_) hoverOut_->DrawNow();
  if (hoverIn_) hoverIn_->DrawNow();
}

// Pins the enlarged token to the side of its slot that faces the screen edge, so that it grows
// inwards. Levels 19 and 40 sit in the right-hand corners and are pinned by the corner instead.
void MapPanel::ShowTokenEffect(AnimationEffect* effect, int level) {
  if (!effect || !IsValidLevel(level)) return;
  Rect large;
  GetLargeTokenRect(level, &large);
  effect->SetImage(IMG_TOKENS_LARGE, &large);
  const Rect& slot = slotRects_[level];
  const int x = slot.left, y = slot.top;
  if (level <= 18) {
    effect->SetAlign(kAlignTop, true);
    effect->SetPosition(x + 13, y);
  } else if (level == 19) {
    effect->SetAlign(kAlignRightTop, true);
    effect->SetPosition(x + 27, y);
  } else if (level <= 39) {
    effect->SetAlign(kAlignRight, true);
    effect->SetPosition(x + 27, y + 13);
  } else if (level == 40) {
    effect->SetAlign(kAlignRightBottom, true);
    effect->SetPosition(x + 27, y + 27);
  } else {
    effect->SetAlign(kAlignBottom, true);
    effect->SetPosition(x + 13, y + 27);
  }
  effect->Start();
  RequestRedraw();
}

void MapPanel::OnMouseMove(int keys, int x, int y) {
  (void)keys;
  int target = -1;
  for (int level = 0; level < tokensShown_ && level < kLevelCount; ++level) {
    const Rect& r = slotRects_[level];
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
      target = level;
      break;
    }
  }
  if (target == -1) {
    HideHoverToken();
    return;
  }
  if (target == hoveredToken_) return;
  ShowTokenEffect(hoverIn_, target);
  // The previous token must be handed to the fade-out before hoveredToken_ is overwritten. There
  // is one fade-out effect, so a token still fading gives way and returns to its slot at once.
  if (hoveredToken_ != -1) {
    ShowTokenEffect(hoverOut_, hoveredToken_);
    fadingToken_ = hoveredToken_;
  }
  hoveredToken_ = target;
  PlaySound(IDR_OGG_MEMENTO_ZOOM, false);
}

void MapPanel::OnMouseHover(bool entered, int keys) {
  (void)keys;
  if (!entered) HideHoverToken();
}

void MapPanel::HideHoverToken() {
  // Runs on every mouse move off the tokens, so without this test the fade would start over each
  // time.
  if (hoveredToken_ == -1) return;
  ShowTokenEffect(hoverOut_, hoveredToken_);
  if (hoverIn_) hoverIn_->Stop();
  fadingToken_ = hoveredToken_;
  hoveredToken_ = -1;
  RequestRedraw();
}
