/*
 * Runs the score, the clock and the coin buttons of a level. Points are booked in points_ or
 * bonus_ at once, while the display usually waits until a flying number lands on the score. The
 * countdown is created in OnLoaded, set but paused by SetTimeLimit, and released by StartClock
 * unless relaxed mode holds it. Keyframe, particle and countdown messages come back through
 * OnNotify, which drives landings, warnings and the end sequence. Once the level is finished, a
 * timer waits for the animations to settle. After committed_ is set, both messages and timers are
 * ignored.
 */
#include "game/level_hud.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/services.h"
#include "engine/ui/animation_effect.h"
#include "engine/ui/countdown_timer.h"
#include "engine/ui/layer_element.h"
#include "engine/ui/particle_engine.h"
#include "game/coin_slot_button.h"
#include "game/game_globals.h"
#include "game/game_ids.h"
#include "game/game_level.h"
#include "game/hint_popup_dialog.h"
#include "game/hud_keyframes.h"
#include "game/level_save_header.h"
#include "game/player_profile.h"
#include "graphics/image.h"

namespace {

// Indexed by coin kind, as are coinButtons_ and the profile's coinsHeld, so the order must match
// the kCoin constants.
constexpr int kCoinButtonIds[LevelHud::kCoinButtons] = {ids::BTN_HINT, ids::BTN_FF, ids::BTN_TIME2,
                                                        ids::BTN_TIME5};
constexpr int kWarnFromSeconds = 30;
constexpr int kWarnEverySeconds = 10;
constexpr int kTimeLowEvery = 3;

// The layout's own time title, kept from the first HUD that loads, so that relaxed mode can be
// switched off again on any later one.
String& LayoutTimeTitle() {
  static String title;
  return title;
}

const char* TimeLowLayout(int kind) {
  switch (kind) {
    case kLevelScene:
      return "Data\\HintSTimeLow.xml";
    case kLevelJigsaw:
      return "Data\\HintJigsawTimeLow.xml";
    case kLevelMemory:
      return "Data\\HintMemTimeLow.xml";
    default:
      return "Data\\HintMTimeLow.xml";
  }
}

void Show(AnimationEffect* effect, const AnimKeyframe* keys, int count) {
  if (effect == nullptr) return;
  effect->SetKeyframes(keys, count, true);
  effect->Start();
}

}  // namespace

LevelHud::LevelHud(int kind) : Layer("Data\\GameBoardUITop.xml"), kind_(kind) {
  // The flying number: at the start point small and hidden, grown, flown to the score, gone.
  const AnimKeyframe flight[5] = {
      {0, 0, 0.5f, 0.5f, 0, 0, 0, 0, 0, 0},      {0, 0, 1.5f, 1.5f, 0, 0, 0, 255, 1, 200},
      {0, 0, 1.5f, 1.5f, 0, 0, 0, 255, 1, 1000}, {0, 0, 0.5f, 0.5f, 0, 0, 0, 0, 1, 100},
      {0, 0, 1.0f, 1.0f, 0, 0, 0, 0, 0, 0},
  };
  for (int i = 0; i < 5; ++i) flightKeys_[i] = flight[i];
}

LevelHud::~LevelHud() {
  delete winImage_;
}

AnimationEffect* LevelHud::Effect(int id) const {
  return dynamic_cast<AnimationEffect*>(FindElement(id));
}

ParticleEngine* LevelHud::Particles(int id) const {
  return dynamic_cast<ParticleEngine*>(FindElement(id));
}

GameLevel* LevelHud::Level() const {
  return dynamic_cast<GameLevel*>(GetDialog());
}

bool LevelHud::LevelStopped() const {
  const GameLevel* level = Level();
  return level != nullptr && level->IsStopped();
}

// The coin ids get a CoinSlotButton that is remembered by kind, so OnLoaded and the coin methods
// reach it without a search; they test for null in case the layout lacks one. Other ids get the
// plain button.
Button* LevelHud::CreateButton(int id, int imageId, int states, int orientation) {
  for (int kind = 0; kind < kCoinButtons; ++kind) {
    if (id != kCoinButtonIds[kind]) continue;
    auto* button = new CoinSlotButton(imageId, states, orientation);
    coinButtons_[kind] = button;
    return button;
  }
  return Layer::CreateButton(id, imageId, states, orientation);
}

CoinSlotButton* LevelHud::GetCoinButton(int kind) const {
  return kind >= 0 && kind < kCoinButtons ? coinButtons_[kind] : nullptr;
}

void LevelHud::OnCreate() {
  SubscribeChar(true);
}

void LevelHud::SetText(int id, const String& text) {
  if (AnimationEffect* effect = Effect(id)) {
    effect->SetText(text.CStr());
    Show(effect, kHudStillKeys, 1);
  }
}

// The order matters: the countdown and the effects are set up before they are used, the score's
// position feeds the flight keys, and SetRelaxed comes last because it changes both the clock and
// the coin buttons.
void LevelHud::OnLoaded() {
  const PlayerProfile& profile = GetCurrentProfile();
  baseTotal_ = profile.totalScore;
  points_ = bonus_ = timeBonus_ = coinBonus_ = 0;
  findValue_ = kFirstFindValue;

  const int round = (profile.level + (profile.miniGameTurn ? 2 : 1));
  roundText_.FormatGroupedNumber(round);
  SetText(ids::TEXT_ROUND, roundText_);

  if (AnimationEffect* title = Effect(ids::TEXT_TIME_TITLE)) {
    if (LayoutTimeTitle().IsEmpty()) LayoutTimeTitle() = title->GetText();
    Show(title, kHudStillKeys, 1);
  }
  timeTitle_ = LayoutTimeTitle();
  if (const char* relaxed = GetLayoutValueText(ids::STRING_TIME_RELAXED)) relaxedTitle_ = relaxed;

  countdown_ = new CountdownTimer();
  countdown_->SetId(kCountdownId);
  countdown_->SetNotify(false, true);
  if (AnimationEffect* time = Effect(ids::TEXT_TIME)) {
    time->SetCountdown(countdown_);
    Show(time, kHudStillKeys, 1);
  } else {
    AddElement(countdown_, true);
  }

  if (AnimationEffect* score = Effect(ids::TEXT_SCORE)) {
    score->SetNotify(false, kind_ == kLevelScene || kind_ == kLevelMemory || kind_ == kLevelJigsaw);
  }
  ShowScore(baseTotal_, false);

  IntPoint scorePos{400, 20};
  if (AnimationEffect* score = Effect(ids::TEXT_SCORE)) score->GetPosition(&scorePos);
  if (ParticleEngine* add = Particles(ids::PARTICLE_SCORE_ADD))
    add->SetPosition(scorePos.x, scorePos.y);
  flying_ = new AnimationEffect();
  flying_->SetId(kFlyingNumberId);
  AddElement(flying_, true);
  flying_->SetAlign(kAlignCenter, false);
  flying_->SetFontById(ids::FONT_WHITE_TOP);
  flying_->SetNotify(false, true);
  if (ParticleEngine* move = Particles(ids::PARTICLE_SCORE_MOVE))
    flying_->AttachParticleEngine(move, 0, 0);
  // Keys 2 and 3 lie at the score and stay fixed; FlyScore fills keys 0 and 1 with each start
  // point.
  for (int i = 2; i <= 3; ++i) {
    flightKeys_[i].x = scorePos.x;
    flightKeys_[i].y = scorePos.y;
  }
  flying_->SetKeyframes(flightKeys_, 5, true);

  GetLayoutRect(&quickRect_, ids::RECT_QUICK_BONUS);
  if (AnimationEffect* quickBonus = Effect(ids::ANI_QUICK_BONUS)) {
    quickBonus->SetKeyframes(kHudQuickBonusKeys, kHudQuickBonusKeyCount, true);
    quickBonus->SetStartDelay(500);
    quickBonus->SetNotify(false, true);
  }

  for (int kind = 0; kind < kCoinButtons; ++kind) {
    CoinSlotButton* button = coinButtons_[kind];
    if (button == nullptr) continue;
    if (kind_ == kLevelScene) {
      button->CreateCountEffect();
      UpdateCoinButton(kind, false);
      button->SetActive(false);
    } else {
      button->SetVisible(false);
    }
  }
  PrepareEndSequence();
  // Makes the call below do its full work even if relaxed_ already has the wanted value.
  relaxedSet_ = false;
  SetRelaxed(profile.relaxed);
}

// --- The clock --------------------------------------------------------------------------------

int LevelHud::GetRemainingMs() const {
  return countdown_ ? countdown_->GetRemainingMs() : 0;
}

void LevelHud::SetTimeLimit(int seconds) {
  if (!countdown_) return;
  // Start sets the time and the warnings, and the pause then holds it until StartClock.
  countdown_->Start(seconds, kWarnFromSeconds, kWarnEverySeconds, false);
  countdown_->SetPaused(true);
  clockRunning_ = false;
}

void LevelHud::StartClock() {
  // Set in relaxed mode too, so that a later SetRelaxed(false) knows play has begun and lets the
  // time run.
  clockStarted_ = true;
  if (!relaxed_ && countdown_) {
    countdown_->SetPaused(false);
    clockRunning_ = true;
  }
  if (kind_ != kLevelScene) return;
  for (CoinSlotButton* button : coinButtons_)
    if (button) button->SetActive(true);
}

void LevelHud::SetRelaxed(bool on) {
  if (relaxedSet_ && on == relaxed_) return;
  relaxedSet_ = true;
  relaxed_ = on;
  AnimationEffect* time = Effect(ids::TEXT_TIME);
  if (on) {
    if (countdown_) countdown_->SetPaused(true);
    clockRunning_ = false;
    Show(time, kHudHiddenKeys, 1);
    SetText(ids::TEXT_TIME_TITLE, relaxedTitle_);
    timeTitle_ = relaxedTitle_;
  } else {
    // Runs on only once play has started the clock.
    if (countdown_ && clockStarted_ && !finished_) {
      countdown_->SetPaused(false);
      clockRunning_ = true;
    }
    Show(time, kHudTimePulseKeys, kHudTimePulseKeyCount);
    timeTitle_ = LayoutTimeTitle();
    SetText(ids::TEXT_TIME_TITLE, timeTitle_);
  }
  // Done after relaxed_ is set, because UpdateCoinButton reads it to hide or show the time coins.
  if (kind_ == kLevelScene) {
    UpdateCoinButton(kCoinTime120, false);
    UpdateCoinButton(kCoinTime300, false);
  }
}

void LevelHud::PulseTime() {
  Show(Effect(ids::TEXT_TIME), kHudTimePulseKeys, kHudTimePulseKeyCount);
}

void LevelHud::AddTime(int seconds) {
  if (relaxed_ || !countdown_) return;
  // The second argument is 2000 for 3 seconds and 20000 for -30: abs keeps it positive for
  // penalties.
  countdown_->AddTime(seconds, std::abs(seconds * 2000 / 3));
  PulseTime();
  if (seconds > 0) PlaySoundEffect(ids::IDR_OGG_MORE_TIME, false);
}

int LevelHud::StopAndGetSecondsLeft() {
  if (!countdown_) return 0;
  countdown_->Stop();
  clockRunning_ = false;
  // Whole seconds, rounded down: 59999 ms count as 59.
  return countdown_->GetRemainingMs() / 1000;
}

void LevelHud::OnWarning() {
  if (finished_ || relaxed_ || LevelStopped()) return;
  PulseTime();
  PlayerProfile& profile = GetCurrentProfile();
  bool popup = false;
  // Counting from 0, three warnings raise the counter to 3 and the fourth shows the pop-up. The
  // increment below follows the reset, so the count restarts at 1 and the next pop-up comes on the
  // third warning after it.
  if (profile.timeLowCounter >= kTimeLowEvery) {
    profile.timeLowCounter = 0;
    PushPopup(TimeLowLayout(kind_), true, true);
    popup = true;
  }
  profile.timeLowCounter += 1;
  PlaySoundEffect(ids::IDR_OGG_TIME_WARNING, popup);
}

void LevelHud::PushPopup(const char* layout, bool pulse, bool offerRelaxed) {
  auto* popup = new HintPopupDialog(layout, nullptr, false);
  PushDialog(popup, true, false, true);
  // The pulse needs the page that OnCreate builds, so the push has to come first.
  if (pulse) popup->StartHintPulse();
  if (offerRelaxed) popup->SetOfferRelaxed(true);
}

// --- Scoring ----------------------------------------------------------------------------------

int LevelHud::GetShownScore() const {
  const AnimationEffect* score = Effect(ids::TEXT_SCORE);
  return score ? score->GetNumber() : baseTotal_ + points_ + bonus_;
}

void LevelHud::ShowScore(int value, bool pop) {
  AnimationEffect* score = Effect(ids::TEXT_SCORE);
  if (!score) return;
  score->SetNumber(value);
  if (pop)
    Show(score, kHudPopKeys, kHudPopKeyCount);
  else if (!score->IsPlaying())
    Show(score, kHudStillKeys, 1);
}

// There is one flying number, so a new flight replaces one still under way. No points are lost by
// that: callers book them themselves, and the landing shows the sum rather than the flown number.
void LevelHud::FlyScore(int x, int y, int points) {
  if (!flying_) return;
  for (int i = 0; i <= 1; ++i) {
    flightKeys_[i].x = x;
    flightKeys_[i].y = y;
  }
  flying_->SetKeyframes(flightKeys_, 5, true);
  flying_->SetNumber(points);
  // The speed falls as the distance grows, so near and far flights move at about the same pace:
  // 300 across and 400 down make 500, and twice that distance gets half the speed.
  const int dx = x - flightKeys_[2].x, dy = y - flightKeys_[2].y;
  const int distance =
      static_cast<int>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
  // A flight from the score itself takes no time at all rather than dividing by zero.
  flying_->SetSpeed(distance > 0 ? static_cast<float>(kFlightSpeed) / distance : 1000.0f);
  flying_->Start();
  if (ParticleEngine* move = Particles(ids::PARTICLE_SCORE_MOVE)) move->SetRunning(true, false);
}

void LevelHud::OnFlightLanded() {
  if (ParticleEngine* move = Particles(ids::PARTICLE_SCORE_MOVE)) move->StopEmitting();
  if (ParticleEngine* add = Particles(ids::PARTICLE_SCORE_ADD)) add->SetRunning(true, false);
  // A quick bonus is already in bonus_, but its own number has not flown yet. It is held back from
  // this landing; with quick_ cleared, the landing of the bonus number shows the full sum.
  ShowScore(baseTotal_ + points_ + bonus_ - (quick_ ? kQuickBonus : 0), true);
  quick_ = false;
  PlaySoundEffect(ids::IDR_OGG_SCORE_ADD, false);
}

void LevelHud::AddFindScore(int x, int y) {
  points_ += findValue_;
  FlyScore(x, y, findValue_);
  if (ParticleEngine* found = Particles(ids::PARTICLE_OBJECT_FOUND)) {
    found->SetPosition(x, y);
    found->SetRunning(true, false);
  }
  // Raised after paying, so the first find earns kFirstFindValue and the second one step more.
  findValue_ += kFindValueStep;
  CheckQuickBonus(x, y);
}

void LevelHud::CheckQuickBonus(int x, int y) {
  // Relaxed mode holds the countdown still, so every gap would be 0 and count as quick.
  if (relaxed_) return;
  const int now = GetRemainingMs();
  // The clock runs down, so previous minus now is the time since the last find: 90000 - 88500 =
  // 1500. If added time has put the clock above its earlier value, the negative difference becomes
  // a huge unsigned number and earns no bonus.
  const unsigned gap = static_cast<unsigned>(previousRemaining_ - now);
  AnimationEffect* effect = Effect(ids::ANI_QUICK_BONUS);
  if (!firstFind_ && gap < static_cast<unsigned>(kQuickFindMs)) {
    if (effect) {
      // Half the size on each side keeps the whole effect inside quickRect_: with left 100 and
      // width 80, a find at x 110 is shown at 140.
      const int halfW = effect->GetWidth() / 2, halfH = effect->GetHeight() / 2;
      int px = x, py = y;
      if (px < quickRect_.left + halfW) px = quickRect_.left + halfW;
      if (px > quickRect_.right - halfW) px = quickRect_.right - halfW;
      if (py < quickRect_.top + halfH) py = quickRect_.top + halfH;
      if (py > quickRect_.bottom - halfH) py = quickRect_.bottom - halfH;
      effect->SetPosition(px, py);
      effect->Start();
    }
    quick_ = true;
    bonus_ += kQuickBonus;
  } else {
    quick_ = false;
  }
  firstFind_ = false;
  previousRemaining_ = now;
}

// Pays what the caller gives; unlike a find it neither raises findValue_ nor counts for the
// quick-find timing.
void LevelHud::AddCoinScore(int x, int y, int points) {
  points_ += points;
  FlyScore(x, y, points);
  if (ParticleEngine* found = Particles(ids::PARTICLE_OBJECT_FOUND)) {
    found->SetPosition(x, y);
    found->SetRunning(true, false);
  }
}

// Without a flight the points join points_ and show at once; with one they join bonus_ and show at
// the landing. Save header and summary keep the two sums apart, so fly also decides where the
// points are listed.
void LevelHud::AddScore(int x, int y, int points, bool fly) {
  if (!fly) {
    points_ += points;
    ShowScore(baseTotal_ + points_ + bonus_, true);
    return;
  }
  bonus_ += points;
  FlyScore(x, y, points);
}

// For finds whose value the caller sets: they can earn the quick bonus, but findValue_ stays as it
// is.
void LevelHud::AddFoundScore(int x, int y, int points) {
  points_ += points;
  FlyScore(x, y, points);
  CheckQuickBonus(x, y);
}

// --- Coins ------------------------------------------------------------------------------------

void LevelHud::UseCoin(int kind) {
  if (kind < 0 || kind >= kCoinButtons) return;
  PlayerProfile& profile = GetCurrentProfile();
  if (profile.coinsHeld[kind] > 0) profile.coinsHeld[kind] -= 1;
  UpdateCoinButton(kind, true);
}

void LevelHud::CollectCoin(int kind) {
  if (kind < 0 || kind >= kCoinButtons) return;
  GetCurrentProfile().coinsHeld[kind] += 1;
  UpdateCoinButton(kind, true);
}

void LevelHud::UpdateCoinButton(int kind, bool pop) {
  CoinSlotButton* button = GetCoinButton(kind);
  if (!button || kind_ != kLevelScene) return;
  button->SetCount(GetCurrentProfile().coinsHeld[kind], pop);
  // Time coins are of no use in relaxed mode: their buttons stay hidden there.
  const bool timeCoin = kind == kCoinTime120 || kind == kCoinTime300;
  button->SetVisible(button->GetCount() > 0 && !(timeCoin && relaxed_));
}

void LevelHud::GetCoinSlotPosition(IntPoint* out, int kind) const {
  *out = IntPoint{0, 0};
  if (const CoinSlotButton* button = GetCoinButton(kind)) button->GetPosition(out);
}

bool LevelHud::HasHintCoins() const {
  const CoinSlotButton* button = GetCoinButton(kCoinHint);
  return button != nullptr && button->GetCount() > 0;
}

bool LevelHud::AnyCoinUsable() const {
  // The visibility test leaves out time coins that are held but hidden in relaxed mode.
  for (const CoinSlotButton* button : coinButtons_)
    if (button && button->IsVisible() && button->GetCount() > 0) return true;
  return false;
}

// --- Misses -----------------------------------------------------------------------------------

bool LevelHud::OnIncorrectClick() {
  if (relaxed_) return false;
  const int now = GetTime();
  // A ring of the last four miss times. With missCount_ at 5, slot 1 is written and slot 2 is
  // read, which holds the miss three before this one, so four misses within kMissWindowMs cost
  // time.
  missTimes_[missCount_ % 4] = now;
  const int earlier = missTimes_[(missCount_ + 1) % 4];
  missCount_ += 1;
  // With fewer than four misses the slot read holds no miss yet. The ring is kept after a penalty,
  // so a fifth quick miss can cost time again.
  if (missCount_ < 4 || now - earlier >= kMissWindowMs) return false;
  PlayerProfile& profile = GetCurrentProfile();
  bool popup = false;
  // The bit is kept in the profile, so the pop-up comes once per player; the penalty below applies
  // with or without it.
  if ((profile.hintBits & kHintBitIncorrectClicks) == 0 && !finished_ && !LevelStopped()) {
    profile.hintBits |= kHintBitIncorrectClicks;
    PushPopup("Data\\HintSIncorrectClicks.xml", false, false);
    popup = true;
  }
  AddTime(-kMissPenaltySeconds);
  PlaySoundEffect(ids::IDR_OGG_LESS_TIME, popup);
  return true;
}

// --- Save and summary -------------------------------------------------------------------------

void LevelHud::FillSaveHeader(LevelSaveHeader* header) {
  header->points = points_;
  header->bonus = bonus_;
  header->findValue = findValue_;
  // Filling the header also stops the clock.
  header->secondsLeft = StopAndGetSecondsLeft();
}

// Belongs after OnLoaded, which zeroes these sums and reads baseTotal_. The clock stays paused at
// the saved seconds until StartClock.
void LevelHud::RestoreState(const LevelSaveHeader& header) {
  points_ = header.points;
  bonus_ = header.bonus;
  findValue_ = header.findValue;
  ShowScore(baseTotal_ + points_ + bonus_, false);
  SetTimeLimit(header.secondsLeft);
}

void LevelHud::FillSummary(LevelSummary* summary) const {
  summary->points = points_;
  summary->bonus = bonus_;
  summary->secondsLeft = secondsLeft_;
  summary->timeBonus = timeBonus_;
  summary->coinBonus = coinBonus_;
}

// --- Notifications and timers -----------------------------------------------------------------

void LevelHud::OnNotify(int sourceId, int code, int a, int b) {
  if (committed_) return;
  if (sourceId == kCountdownId) {
    if (code == kNotifyCountdownWarning) {
      OnWarning();
    } else if (code == kNotifyDrainStep || code == kNotifyDrainDone) {
      OnTimeBonusStep(code == kNotifyDrainDone);
    } else if (code == kNotifyCountdownExpired) {
      // The lost message plays the lost sound; playing it here as well doubled it.
      if (finished_ || LevelStopped()) return;
      if (GameLevel* level = Level()) level->LoseLevel();
    }
    return;
  }
  if (code == kNotifyParticlesDone && sourceId == ids::PARTICLE_TIME_BONUS) {
    if (endStep_ == 1 && timeBonusCounted_) FlyOffTimeBonus();
    return;
  }
  if (code != kNotifyKeyframe) return;
  // The end sequence sees keyframe messages first, and what it takes goes no further.
  if (OnEndSequenceNotify(sourceId, a, b == 1)) return;
  // At key 3 the number has faded out on the score.
  if (sourceId == kFlyingNumberId && a == 3) {
    OnFlightLanded();
  } else if (sourceId == ids::ANI_QUICK_BONUS) {
    if (a == 1) PlaySoundEffect(ids::IDR_OGG_QUICKFIND_BONUS, false);
    // At key 4 the bonus has shrunk to 0.3125, and a flying number takes over from the same spot.
    // Its landing shows the bonus that OnFlightLanded held back.
    if (a == 4) {
      IntPoint at;
      Effect(ids::ANI_QUICK_BONUS)->GetPosition(&at);
      FlyScore(at.x, at.y, kQuickBonus);
      if (ParticleEngine* found = Particles(ids::PARTICLE_OBJECT_FOUND)) {
        found->SetPosition(at.x, at.y);
        found->SetRunning(true, false);
      }
    }
  }
}

bool LevelHud::OnTimer(int id, int index) {
  if (committed_) return false;
  if (id == kFinishWaitTimer) {
    GameLevel* level = Level();
    if (!finished_ || level == nullptr) return false;
    const AnimationEffect* score = Effect(ids::TEXT_SCORE);
    const AnimationEffect* quickBonus = Effect(ids::ANI_QUICK_BONUS);
    // The wait covers the flight, the bonus and the score's pop, so that the finish does not come
    // up over a score still changing. Returning true keeps the timer going.
    const bool busy = level->IsBusy() || (flying_ && flying_->IsPlaying()) ||
                      (quickBonus && quickBonus->IsPlaying()) || (score && score->IsPlaying());
    if (busy) return true;
    // Match-three and similar objects show it from their boards, once the painting is revealed.
    if (kind_ != kLevelMatch3 && kind_ != kLevelSimilar) level->ShowFinish();
    return false;
  }
  if (id == kSmileTimer) {
    DrawSmile(index);
    return true;
  }
  if (id == kCoinRefillTimer) return RefillNextCoin();
  return true;
}
