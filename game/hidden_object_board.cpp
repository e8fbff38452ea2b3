/*
 * Runs the play field of a hidden-object scene, from choosing objects and coins to handling
 * clicks, hints and timers. OnLoaded prepares the scene, its image and the reusable effects;
 * StartLevel then fills the list, and StartPlay opens the board to clicks. A hit goes to
 * FoundObject, which repaints the scene and starts a flight, while the points or the coin are
 * credited later, when OnNotify hears of a keyframe. The flags findPending_ and finished_ tie
 * these steps together, and lastFindTime_ drives the timers that offer help to an idle player.
 */
#include "game/hidden_object_board.h"

#include "engine/base/random.h"
#include "engine/core/services.h"
#include "engine/data/resource_manager.h"
#include "engine/ui/animation_effect.h"
#include "engine/ui/particle_emitter.h"
#include "engine/ui/particle_engine.h"
#include "game/game_globals.h"
#include "game/game_ids.h"
#include "game/hidden_object_level.h"
#include "game/hint_popup_dialog.h"
#include "game/level_hud.h"
#include "game/player_profile.h"
#include "graphics/image.h"

namespace {

constexpr int kBonusCoinsLargeCell = 135;
constexpr int kCoinFlightNumber = 5;
constexpr float kThird = 0.33333334f;

//                                       x  y  scaleX scaleY rot skX skY alpha vis ms
constexpr AnimKeyframe kObjectFlight[] = {
    {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 0, 0},         {0, 0, 2.0f, 2.0f, 0, 0, 0, 255, 1, 500},
    {0, 0, 1.6f, 1.6f, 0, 0, 0, 255, 1, 200},       {0, 0, 1.8f, 1.8f, 0, 0, 0, 255, 1, 200},
    {0, 0, 1.7f, 1.7f, 0, 0, 0, 255, 1, 200},       {0, 0, 1.75f, 1.75f, 0, 0, 0, 255, 1, 200},
    {0, 0, 0.625f, 0.625f, 540, 0, 0, 255, 1, 600}, {0, 0, 0.25f, 0.25f, 720, 0, 0, 0, 1, 200},
    {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 0, 0},
};
// Must match the number of rows above, the invisible first and last ones included, since
// SetKeyframes gets the table as a pointer and a count.
constexpr int kObjectFlightKeys = 9;
// The key at which the object has spun and shrunk and its points fly off.
constexpr int kObjectFlightScoreKey = 6;

constexpr AnimKeyframe kMarker[] = {
    {0, 0, 1.0f, 1.0f, 0, 0, 0, 0, 0, 0},     {0, 0, 1.1f, 1.1f, 0, 0, 0, 255, 1, 300},
    {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 300}, {0, 0, 1.1f, 1.1f, 0, 0, 0, 255, 1, 300},
    {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 300}, {0, 0, 1.1f, 1.1f, 0, 0, 0, 255, 1, 300},
    {0, 0, 1.0f, 1.0f, 0, 0, 0, 0, 1, 300},   {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 0, 0},
};
constexpr int kMarkerKeys = 8;

const char* const kStartPopups[5] = {"Data\\HintSFirstScene.xml", "Data\\HintSFirstCoin.xml",
                                     "Data\\HintS2TimeCoin.xml", "Data\\HintSScoreCoin.xml",
                                     "Data\\HintSFFCoin.xml"};

}  // namespace

HiddenObjectBoard::HiddenObjectBoard(const char* layerPath, const char* scenePath)
    : GameBoard(layerPath), scenePath_(scenePath) {
  // Keys 0 and 3 hold zero positions for now: FoundObject writes the coin's place in the scene
  // into key 0 and its destination into key 3. That is why this table is copied into a member,
  // unlike the constant tables above. The coin grows at 400, 250, stays there for 1200 ms, then
  // shrinks on its way out.
  const AnimKeyframe coin[kCoinFlightNumber] = {
      {0, 0, kThird, kThird, 0, 0, 0, 255, 0, 0},
      {400, 250, 1.0f, 1.0f, 360, 0, 0, 255, 1, 500},
      {400, 250, 1.0f, 1.0f, 360, 0, 0, 255, 1, 1200},
      {0, 0, kThird, kThird, 720, 0, 0, 255, 1, 300},
      {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 0, 0},
  };
  for (int i = 0; i < kCoinFlightNumber; ++i) coinKeys_[i] = coin[i];
}

// Only the scene image is deleted here; the effects handed to AddElement are not.
HiddenObjectBoard::~HiddenObjectBoard() {
  delete sceneImage_;
}

// Gives null when the dialog is not a HiddenObjectLevel, so callers test the result.
HiddenObjectLevel* HiddenObjectBoard::SceneLevel() const {
  return dynamic_cast<HiddenObjectLevel*>(GetDialog());
}

bool HiddenObjectBoard::LevelStopped() const {
  const GameLevel* level = GetLevel();
  return level != nullptr && level->IsStopped();
}

void HiddenObjectBoard::OnCreate() {
  SubscribeMouseButtons(true);
}

void HiddenObjectBoard::OnLoaded() {
  // Read before StartLevel, which uses the mode to choose coins and to strip time coins from a
  // resumed scene.
  relaxed_ = GetCurrentProfile().relaxed;
  // scene_ stays null if the layout is missing or of another type. IsPlayable then reports false,
  // and the methods that use the scene test for null first.
  if (ResourceManager* resources = ResourceManager::Current())
    scene_ = dynamic_cast<SceneObjectList*>(resources->GetLayout(scenePath_.CStr()));
  GetLayoutRect(&hintRect_, ids::RECT_SCENE_HINT_VISIBLE);
  IntPoint size{0, 0};
  GetLayoutPoint(&size, ids::POINT_SCENE_DIMENSIONS);
  // Falls back to a full 800 by 600 picture when the layout gives no usable size.
  if (size.x <= 0 || size.y <= 0) size = IntPoint{800, 600};
  sceneImage_ = CreateImage(size.x, size.y, -1);
  // The picture was constructed without an image, so this must come before the first Repaint.
  picture_.SetPicture(sceneImage_);

  objectFlight_ = new AnimationEffect(false);
  // OnNotify tells the two flights apart by these ids.
  objectFlight_->SetId(kObjectFlightId);
  AddElement(objectFlight_, true);
  objectFlight_->SetKeyframes(kObjectFlight, kObjectFlightKeys, true);
  objectFlight_->SetNotify(false, true);

  hintParticles_ = dynamic_cast<ParticleEngine*>(FindElement(ids::PARTICLE_HINT));
  missParticles_ = dynamic_cast<ParticleEngine*>(FindElement(ids::PARTICLE_MISSED_CLICK));
  fastFindParticles_ = dynamic_cast<ParticleEngine*>(FindElement(ids::PARTICLE_FASTFORWARD));
  glintParticles_ = dynamic_cast<ParticleEngine*>(FindElement(ids::PARTICLE_COIN_GLINT));
  // The loop variable is a reference to the pointer, so each new effect is stored in markers_ for
  // Mark to reuse.
  for (AnimationEffect*& marker : markers_) {
    marker = new AnimationEffect();
    AddElement(marker, true);
    marker->SetKeyframes(kMarker, kMarkerKeys, true);
  }

  coinFlight_ = new AnimationEffect();
  coinFlight_->SetId(kCoinFlightId);
  AddElement(coinFlight_, true);
  coinFlight_->SetKeyframes(coinKeys_, kCoinFlightNumber, true);
  coinFlight_->SetAlign(kAlignCenter, true);
  coinFlight_->SetNotify(false, true);

  SetTimer(kTimerGlint, 15000, 1000, 1);
}

// --- Drawing for the scene --------------------------------------------------------------------

void HiddenObjectBoard::Draw() {
  if (sceneImage_) DrawImageObject(0, 0, sceneImage_, nullptr, 255, nullptr);
}

// Rebuilds the whole scene image from opaque black, which is how a found object vanishes from it.
// Callers pass remeasure as true after the set of objects or coins was chosen or changed as a
// whole, and false after a single find.
void HiddenObjectBoard::Repaint(bool remeasure) {
  if (sceneImage_) sceneImage_->Fill(0xFF000000u);
  if (scene_) scene_->DrawScene(&picture_, remeasure);
  RequestRedraw();
}

// --- The level --------------------------------------------------------------------------------

void HiddenObjectBoard::ChooseCoins(int level, CoinCounts* out) {
  ChooseCoinsFor(level, relaxed_, GetCurrentProfile().coinsHeld, out);
}

// Depends only on its arguments and the random numbers, with held indexed by coin kind. Levels 1
// to 4 have fixed recipes and return early; later levels get some fixed coins and draw the rest,
// after which the relaxed mode and the holding limits adjust the result.
void HiddenObjectBoard::ChooseCoinsFor(int level, bool relaxed, const int held[4],
                                       CoinCounts* out) {
  *out = CoinCounts{};
  auto atMost = [](int value, int limit) { return value < limit ? value : limit; };
  // A player may hold more than five coins of a kind (the end sequence gives coins back): the
  // room left is then none, never a negative count.
  auto room = [&](int kind) { return held[kind] < 5 ? 5 - held[kind] : 0; };
  if (level <= 0) return;
  if (level == 1) {
    // A player holding two gets three and one holding three gets two, which makes five in both
    // cases.
    out->hint = held[kCoinHint] < 3 ? 3 : 2;
    return;
  }
  if (level == 2) {
    if (!relaxed) out->time120 = 1;
    out->hint = atMost(room(kCoinHint), 2);
    return;
  }
  if (level == 3) {
    out->hint = 1;
    out->score1000 = 1;
    out->score2000 = 1;
    return;
  }
  if (level == 4) {
    out->fastFind = 1;
    out->hint = atMost(room(kCoinHint), 2);
    return;
  }
  // base counts the coins already fixed, and the loop below draws the remainder up to three.
  // Levels 5 to 39 have two fixed coins and one draw; from level 40 on there is one fixed coin and
  // two draws.
  int base = 0;
  if (level < 20) {
    if (Random(100) < 40) {
      out->hint = 1;
      out->fastFind = 1;
      base = 2;
    } else {
      out->hint = 2;
      base = 2;
    }
  } else if (level < 40) {
    out->hint = 2;
    base = 2;
  } else {
    out->hint = 1;
    base = 1;
  }
  // The limits are cumulative, so each kind's share is the gap to the limit before it. A draw of
  // 30 fails the tests for 15 and 25 and gives a time120 coin, whose share is 45 - 25 = 20 in a
  // hundred.
  for (int i = base; i < 3; ++i) {
    const int r = Random(100);
    if (r < 15)
      out->hint += 1;
    else if (r < 25)
      out->fastFind += 1;
    else if (r < 45)
      out->time120 += 1;
    else if (r < 60)
      out->time300 += 1;
    else if (r < 80)
      out->score1000 += 1;
    else
      out->score2000 += 1;
  }
  // Time coins have no use without a countdown, so they become score coins one for one and the
  // total stays the same. This comes before the limits below, which then find no time coins to
  // cut.
  if (relaxed) {
    out->score1000 += out->time120;
    out->score2000 += out->time300;
    out->time120 = out->time300 = 0;
  }
  // At most one fast-find coin stays in a level; each further one becomes a score1000 coin.
  if (out->fastFind > 1) {
    out->score1000 += out->fastFind - 1;
    out->fastFind = 1;
  }
  int* capped[4] = {&out->hint, &out->time120, &out->time300, &out->fastFind};
  const int kinds[4] = {kCoinHint, kCoinTime120, kCoinTime300, kCoinFastFind};
  // Keeps held plus chosen at five or less for the four kinds a player can hold. With four hints
  // held and two chosen, 6 exceeds 5, so the count drops to one and a score coin is added. A kind
  // that is cut brings a single score coin, however many of its coins were dropped.
  for (int i = 0; i < 4; ++i) {
    if (*capped[i] + held[kinds[i]] <= 5) continue;
    *capped[i] = room(kinds[i]);
    if (Random(100) > 75)
      out->score2000 += 1;
    else
      out->score1000 += 1;
  }
}

void HiddenObjectBoard::StartLevel(bool resume) {
  const int level = GetLevel() ? GetLevel()->GetLevel() : GetCurrentProfile().level;
  if (!resume) {
    // The gains are counted per attempt: a fresh start clears them, and the level's OnLost reverts
    // them.
    GetCurrentProfile().ClearCoinsGained();
    // Cleared first so that a missing scene or a short selection leaves null entries, which
    // IsPlayable detects.
    for (SceneObject*& entry : objects_) entry = nullptr;
    if (scene_) {
      // Integer arithmetic turns the level into a percentage of 60: level 30 gives 50 and level 59
      // gives 98.
      scene_->SelectLevelObjects(SceneObjectList::kListSize, level * 100 / 60, level, objects_);
      CoinCounts coins;
      ChooseCoins(level, &coins);
      // The first argument rises by one every 20 levels, so level 19 gives 0 and level 45 gives 2.
      scene_->AssignCoins(level / 20, coins.hint, coins.time120, coins.time300, coins.fastFind,
                          coins.score1000, coins.score2000);
    }
    freshStart_ = true;
  } else {
    // The scene may have been saved with time coins in it, before the player switched to relaxed
    // mode.
    if (relaxed_ && scene_ && scene_->HasTimeCoins()) scene_->RemoveTimeCoins();
    freshStart_ = false;
  }
  // Needed on both paths, since the panel has to learn the restored list as well as a new one. It
  // comes after the choice of objects so that the entries are final.
  if (HiddenObjectLevel* owner = SceneLevel()) owner->SetListObjects(objects_);
  Repaint(true);
}

// With target set, the pop-up receives this board, whose OnNotify treats the closing message as a
// click in the scene. The pulse starts only after the dialog has been pushed.
void HiddenObjectBoard::PushPopup(const char* layout, bool target, bool pulse) {
  auto* popup = new HintPopupDialog(layout, target ? this : nullptr, target);
  PushDialog(popup, true, false, true);
  if (pulse) popup->StartHintPulse();
}

void HiddenObjectBoard::StartPlay() {
  // Set ahead of the early return, so clicks work even when the first-time hints are off.
  playStarted_ = true;
  const PlayerProfile& profile = GetCurrentProfile();
  if (!profile.firstTimeHints || profile.miniGameTurn) return;
  const int level = GetLevel() ? GetLevel()->GetLevel() : profile.level;
  // The index into kStartPopups is the level itself, hence the range 0 to 4. Level 2 is skipped in
  // relaxed mode because its pop-up is about the time coin, which ChooseCoinsFor leaves out there.
  if (freshStart_ && level >= 0 && level <= 4 && !(level == 2 && relaxed_))
    PushPopup(kStartPopups[level], level != 0, true);
  // Starts the idle clock now, so time spent before play does not count towards the hint timers.
  lastFindTime_ = GetTime();
  if (level == 0 && (profile.hintBits & kHintBitFirstHint) == 0)
    SetTimer(kTimerFirstHint, 1000, 10000, 1);
  if (level >= 1 && level <= 9 && (profile.hintBits & kHintBitReminder) == 0)
    SetTimer(kTimerReminder, 1000, 10000, 1);
}

// A single null entry is enough to make the level unplayable.
bool HiddenObjectBoard::IsPlayable() const {
  if (scene_ == nullptr) return false;
  for (const SceneObject* entry : objects_)
    if (entry == nullptr) return false;
  return true;
}

bool HiddenObjectBoard::IsFlightPlaying() const {
  return (objectFlight_ && objectFlight_->IsPlaying()) || (coinFlight_ && coinFlight_->IsPlaying());
}

bool HiddenObjectBoard::OnLButtonDown(int keys, int x, int y) {
  // Clicks are refused during a flight because there is just one object effect and one coin
  // effect; a second find would overwrite the first before its points or coin were credited.
  if (finished_ || !playStarted_ || IsFlightPlaying() || scene_ == nullptr) return false;
  if (SceneObject* hit = scene_->HitTest(x, y, picture_)) {
    FoundObject(hit);
    return true;
  }
  if (missParticles_) {
    missParticles_->SetPosition(x, y);
    // Stopping before starting makes the burst begin anew at the new position when clicks follow
    // quickly.
    missParticles_->SetRunning(false, false);
    missParticles_->SetRunning(true, false);
  }
  PlaySoundEffect(ids::IDR_OGG_BAD_CLICK, false);
  if (GameLevel* level = GetLevel())
    if (LevelHud* hud = level->GetHud()) hud->OnIncorrectClick();
  return false;
}

// Takes a hit object or coin out of the scene and sends it flying. A coin returns early, so it
// neither completes the level nor sets findPending_; its value is credited in OnNotify.
void HiddenObjectBoard::FoundObject(SceneObject* object) {
  lastFindTime_ = GetTime();
  // Must come before the repaint, the list update and the AllFound test, which are all meant to
  // see the object as gone.
  object->active = false;
  Repaint(false);
  HiddenObjectLevel* owner = SceneLevel();
  if (owner) owner->UpdateListObjects(objects_);
  LevelHud* hud = owner ? owner->GetHud() : nullptr;
  if (object->HoldsCoin()) {
    const int kind = object->id;
    // The flight is aligned on its centre and starts at a third of the 135-pixel cell, 45 pixels
    // wide, so about 22 leads from the corner to the middle.
    coinKeys_[0].x = object->left + 22;
    coinKeys_[0].y = object->top + 22;
    // The strip holds one cell per kind side by side: kind 2 spans x from 270 to 405.
    const Rect src{kBonusCoinsLargeCell * kind, 0, kBonusCoinsLargeCell * kind + 135, 135};
    coinFlight_->SetImage(ids::BONUS_COINS_LARGE, &src);
    flyingCoinKind_ = kind;
    // Kinds 0 to 3 fly to their slot in the HUD. Score coins have no slot and, like any coin when
    // there is no HUD, end at the fixed point.
    if (kind >= 4 || hud == nullptr) {
      coinKeys_[3].x = kScoreCoinX;
      coinKeys_[3].y = kScoreCoinY;
    } else {
      // The HUD's slot is in dialog coordinates; the flight is the board's.
      IntPoint slot;
      hud->GetCoinSlotPosition(&slot, kind);
      coinKeys_[3].x = slot.x + 22 - x_;
      coinKeys_[3].y = slot.y + 22 - y_;
    }
    // The edited table is handed over again before Start, so the flight uses the ends of this
    // coin.
    coinFlight_->SetKeyframes(coinKeys_, kCoinFlightNumber, true);
    coinFlight_->Start();
    if (glintParticles_) glintParticles_->SetRunning(false, false);
    PlaySoundEffect(ids::IDR_OGG_COIN_FOUND, false);
    return;
  }
  if (scene_ && scene_->AllFound()) {
    // Raised before LevelComplete, so further clicks and the hint timers are turned away from here
    // on.
    finished_ = true;
    findPending_ = true;
    if (owner) owner->LevelComplete();
  } else {
    findPending_ = true;
  }
  objectFlight_->SetPosition(object->left, object->top);
  objectFlight_->SetImage(object->id, nullptr);
  objectFlight_->SetKeyframes(kObjectFlight, kObjectFlightKeys, true);
  objectFlight_->Start();
  PlaySoundEffect(ids::IDR_OGG_FOUND_OBJECT, false);
  const PlayerProfile& profile = GetCurrentProfile();
  const int level = owner ? owner->GetLevel() : profile.level;
  // On level 0, a player who has not yet seen the hint pop-up gets it through this timer once
  // three objects are left.
  if (level == 0 && (profile.hintBits & kHintBitFirstHint) == 0 && scene_ &&
      scene_->RemainingCount() == 3) {
    SetTimer(kTimerThreeLeft, 5000, 1, 1);
  }
}

// Clearing the flag first means a find is scored once, whether the flight's score key or the
// closing level gets there first.
void HiddenObjectBoard::FlushPendingFind() {
  if (!findPending_) return;
  findPending_ = false;
  GameLevel* level = GetLevel();
  if (LevelHud* hud = level ? level->GetHud() : nullptr) {
    IntPoint at;
    objectFlight_->GetPosition(&at);
    // The flight's position is relative to the board, while the HUD expects dialog coordinates, so
    // the board's own offset is added.
    hud->AddFindScore(at.x + x_, at.y + y_);
  }
}

void HiddenObjectBoard::OnNotify(int sourceId, int code, int a, int b) {
  GameLevel* level = GetLevel();
  LevelHud* hud = level ? level->GetHud() : nullptr;
  if (sourceId == kObjectFlightId && code == kNotifyKeyframe && a == kObjectFlightScoreKey) {
    // Without a pending find the points were already counted by FlushPendingFind.
    if (!findPending_) return;
    findPending_ = false;
    IntPoint at;
    objectFlight_->GetPosition(&at);
    if (hud) {
      // Half the width and height move the score from the corner to the middle of the object.
      hud->AddFindScore(at.x + objectFlight_->GetWidth() / 2 + x_,
                        at.y + objectFlight_->GetHeight() / 2 + y_);
    }
  } else if (sourceId == kCoinFlightId && code == kNotifyKeyframe && b == 1) {
    // A kind below 4 goes to the HUD and into the profile's gains. Kind 4 is worth 1000 points and
    // a higher one 2000.
    if (flyingCoinKind_ < 4) {
      if (hud) hud->CollectCoin(flyingCoinKind_);
      GetCurrentProfile().AddCoinsGained(flyingCoinKind_, 1);
    } else if (hud) {
      hud->AddCoinScore(kScoreCoinX + x_, kScoreCoinY + y_, flyingCoinKind_ == 4 ? 1000 : 2000);
    }
  } else if (sourceId == HintPopupDialog::kMessageClosed && a == HintPopupDialog::kMessageClosed) {
    // A click a pop-up let through, in dialog coordinates.
    OnLButtonDown(0, (b & 0xFFFF) - x_, (b >> 16) - y_);
  }
}

// --- Hints ------------------------------------------------------------------------------------

IntPoint HiddenObjectBoard::Centre(const SceneObject& object) {
  // Integer halves round down: left 100 and right 141 give 120.
  return IntPoint{object.left + (object.right - object.left) / 2,
                  object.top + (object.bottom - object.top) / 2};
}

// Pulls a point to the nearest place inside the visible hint area, edges included, so particles
// for an object near the border can still be seen. The marker from Mark is not moved.
void HiddenObjectBoard::ClampToHintRect(IntPoint* p) const {
  if (p->x < hintRect_.left) p->x = hintRect_.left;
  if (p->y < hintRect_.top) p->y = hintRect_.top;
  if (p->x > hintRect_.right) p->x = hintRect_.right;
  if (p->y > hintRect_.bottom) p->y = hintRect_.bottom;
}

// The marker is an animated copy of the object's own image laid over its place in the scene. The
// index must be below kMarkers.
void HiddenObjectBoard::Mark(int marker, const SceneObject& object) {
  AnimationEffect* effect = markers_[marker];
  effect->SetPosition(object.left, object.top);
  effect->SetImage(object.id, nullptr);
  effect->SetKeyframes(kMarker, kMarkerKeys, true);
  effect->Start();
}

// Points out one random remaining object with particles and a marker. The hint coin has already
// been spent by the level's OnCommand.
void HiddenObjectBoard::ShowHint() {
  if (!scene_) return;
  const int n = scene_->RemainingCount();
  SceneObject* object = scene_->GetRemaining(Random(n));
  if (!object) return;
  IntPoint centre = Centre(*object);
  ClampToHintRect(&centre);
  if (hintParticles_) {
    hintParticles_->SetRunning(false, false);
    hintParticles_->SetPosition(centre.x, centre.y);
    hintParticles_->SetRunning(true, false);
  }
  bool popup = false;
  // The bit is set by ShowFirstHintPopup itself, so the explanation accompanies only the first
  // hint.
  if ((GetCurrentProfile().hintBits & kHintBitFirstHint) == 0) {
    ShowFirstHintPopup();
    popup = true;
  }
  Mark(0, *object);
  PlaySoundEffect(ids::IDR_OGG_SHOW_OBJECT, popup);
}

void HiddenObjectBoard::FastForward() {
  if (!scene_) return;
  const int n = scene_->RemainingCount();
  const int s = Random(n);
  if (fastFindParticles_) fastFindParticles_->SetRunning(false, false);
  int i = 0;
  for (; i < n && i < kMarkers; ++i) {
    // Starts at a random index and wraps around, which yields different objects because i stays
    // below n. With n = 5 and s = 4 the indexes are 4, 0 and 1.
    SceneObject* object = scene_->GetRemaining((s + i) % n);
    if (!object) continue;
    IntPoint centre = Centre(*object);
    ClampToHintRect(&centre);
    if (ParticleEmitter* emitter =
            fastFindParticles_ ? fastFindParticles_->GetEmitter(i) : nullptr) {
      emitter->SetOffset(centre.x, centre.y);
      emitter->SetEnabled(true);
    }
    Mark(i, *object);
  }
  // Switches off emitters left enabled by an earlier use: with two objects remaining, only the
  // third one is disabled here.
  for (; i < kMarkers; ++i) {
    if (ParticleEmitter* emitter = fastFindParticles_ ? fastFindParticles_->GetEmitter(i) : nullptr)
      emitter->SetEnabled(false);
  }
  if (fastFindParticles_) fastFindParticles_->SetRunning(true, false);
  PlaySoundEffect(ids::IDR_OGG_SHOW_OBJECT, false);
}

void HiddenObjectBoard::ShowFirstHintPopup() {
  if (finished_ || LevelStopped()) return;
  // Recorded before the pop-up is pushed, so the timers and ShowHint do not open it a second time.
  GetCurrentProfile().hintBits |= kHintBitFirstHint;
  if (hintParticles_) hintParticles_->SetNotify(false, false);
  PushPopup("Data\\HintSFirstHintCoin.xml", false, true);
}

bool HiddenObjectBoard::Glint() {
  glintCounter_ += 1;
  const int n = scene_ ? scene_->ActiveCoinCount() : 0;
  if (n < 1) return false;
  IntPoint at;
  // The counter grows with every call, so the glint moves on through the coins still in the scene:
  // with three coins it visits 1, 2, 0 and so on.
  scene_->CoinPosition(&at, glintCounter_ % n);
  if (glintParticles_) {
    glintParticles_->SetPosition(at.x + 8, at.y + 7);
    glintParticles_->SetRunning(true, false);
  }
  return true;
}

bool HiddenObjectBoard::OnTimer(int id, int index) {
  // Handled before the stopped test, because an unplayable level is stopped and its message would
  // otherwise never appear.
  if (id == kTimerUnplayable) {
    if (HiddenObjectLevel* owner = SceneLevel()) owner->ShowUnplayableMessage();
    return false;
  }
  if (finished_ || LevelStopped()) return false;
  PlayerProfile& profile = GetCurrentProfile();
  switch (id) {
    case kTimerFirstHint:
      if (profile.hintBits & kHintBitFirstHint) return false;
      // True keeps the timer waiting. Each find renews lastFindTime_, so the pop-up needs 15000
      // without a find.
      if (GetTime() - lastFindTime_ < 15000) return true;
      ShowFirstHintPopup();
      return false;
    // After 120000 without a find there are three outcomes. A hint coin in the HUD brings the
    // pop-up and sets the bit for good; a hint coin still in the scene brings a reminder and
    // restarts the wait, so it can come again; with neither, the timer ends.
    case kTimerReminder: {
      if (profile.hintBits & kHintBitReminder) return false;
      if (GetTime() - lastFindTime_ < 120000) return true;
      GameLevel* level = GetLevel();
      LevelHud* hud = level ? level->GetHud() : nullptr;
      if (hud && hud->HasHintCoins()) {
        PushPopup("Data\\HintSFirstHintCoin.xml", false, true);
        profile.hintBits |= kHintBitReminder;
        return false;
      }
      if (scene_ && scene_->HasHintCoinInScene()) {
        PushPopup("Data\\HintSReminderHintCoin.xml", false, false);
        lastFindTime_ = GetTime();
        return true;
      }
      return false;
    }
    case kTimerThreeLeft:
      if ((profile.hintBits & kHintBitFirstHint) == 0) ShowFirstHintPopup();
      return false;
    case kTimerGlint:
      return Glint();
    default:
      return true;
  }
}

// Turning the mode on removes the time coins for good: turning it off again only changes the flag.
void HiddenObjectBoard::SetRelaxedMode(bool on) {
  if (on == relaxed_) return;
  relaxed_ = on;
  if (!on) return;
  if (scene_ && scene_->HasTimeCoins()) {
    scene_->RemoveTimeCoins();
    Repaint(true);
  }
  StopSound(ids::IDR_OGG_TIME_WARNING, 0);
}

// The list goes along with the scene's state because StartLevel does not choose objects again on a
// resume.
bool HiddenObjectBoard::Serialize(SaveArchive& archive) {
  if (scene_ == nullptr) return false;
  return scene_->SerializeState(archive, objects_);
}
