// The end of a won level, played by the heads-up display: the finish title (in a scene with the
// win picture, whose character smiles), the seconds left counted into the time bonus, in a
// scene every unused coin flown into the coin bonus and handed back, then the commit of the
// score and the summary or the postcard. Each step starts when an effect of the step before
// reaches a keyframe, the countdown's drain ends, the particles die out or a timer runs out.
// A step whose effect the layout lacks is taken at once, so that a damaged layout still ends
// in the summary or the postcard.
#include "engine/core/services.h"
#include "engine/ui/animation_effect.h"
#include "engine/ui/countdown_timer.h"
#include "engine/ui/layer_element.h"
#include "engine/ui/particle_engine.h"
#include "game/coin_slot_button.h"
#include "game/game_globals.h"
#include "game/game_ids.h"
#include "game/game_level.h"
#include "game/high_score_table.h"
#include "game/hud_keyframes.h"
#include "game/level_hud.h"
#include "game/player_profile.h"
#include "game/summary_dialog.h"
#include "graphics/image.h"

namespace {

constexpr int kCharacters = 6;
// The player's character smiling: how many cells its smile has and how fast they follow.
constexpr int kSmileFrames[kCharacters] = {3, 2, 4, 2, 4, 4};
constexpr int kSmileIntervalMs[kCharacters] = {140, 140, 120, 140, 120, 120};
constexpr int kSceneTitleDelayMs = 1000;
constexpr int kQuickMiniTitleDelayMs = 300;  // memory and the jigsaw
constexpr int kMiniTitleDelayMs = 800;       // match-three and similar objects
constexpr int kCoinCell = 45;
constexpr int kBonusFlyOffDelayMs = 300;

// The layout's own text of the mini-game finish title, kept from its first use: the title
// shows it followed by the level's finish text.
String& MiniTitleText() {
  static String text;
  return text;
}

//                                x    y  scaleX scaleY rot skX skY alpha vis ms
constexpr AnimKeyframe kSceneTitleKeys[] = {
    {0, 0, 0.2f, 0.2f, 0, 0, 0, 0, 0, 0},        {0, 85, 1.5f, 1.5f, 0, 0, 0, 255, 1, 300},
    {0, 85, 0.8f, 0.8f, 0, 0, 0, 255, 1, 200},   {0, 85, 1.0f, 1.0f, 0, 0, 0, 255, 1, 100},
    {0, 85, 1.0f, 1.0f, 0, 0, 0, 255, 1, 1000},  {-20, 85, 0.7f, 1.0f, 0, 0, 0, 255, 1, 100},
    {500, 85, 1.0f, 1.0f, 0, 0, 0, 255, 1, 300}, {500, 85, 1.0f, 1.0f, 0, 0, 0, 255, 0, 0},
};
constexpr AnimKeyframe kWinPictureInKeys[] = {
    {0, 0, 0.2f, 0.2f, -720, 0, 0, 0, 0, 0},
    {0, 0, 1.2f, 1.2f, -144, 0, 0, 255, 1, 800},
    {0, 0, 0.9f, 0.9f, 0, 0, 0, 255, 1, 200},
    {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 100},
};
constexpr AnimKeyframe kWinPictureOutKeys[] = {
    {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 0},
    {0, 0, 0.2f, 0.2f, -720, 0, 0, 0, 1, 800},
    {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 0, 0},
};
constexpr AnimKeyframe kMiniTitleKeys[] = {
    {0, -600, 1.0f, 1.2f, 0, 0, 0, 0, 0, 0},    {0, -600, 1.0f, 1.2f, 0, 0, 0, 0, 0, 10},
    {0, 0, 1.0f, 1.2f, 0, 0, 0, 255, 1, 670},   {0, -4, 1.0f, 0.8f, 0, 0, 0, 255, 1, 165},
    {0, -30, 1.0f, 1.2f, 0, 0, 0, 255, 1, 330}, {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 165},
    {0, 0, 1.0f, 0.9f, 0, 0, 0, 255, 1, 165},   {0, 0, 1.0f, 1.1f, 0, 0, 0, 255, 1, 165},
    {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 165},   {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 1000},
};
constexpr AnimKeyframe kMiniTitleFadeKeys[] = {
    {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 0},
    {0, 0, 1.0f, 1.0f, 0, 0, 0, 0, 1, 400},
};
// The bonus title and number stand tilted by 25 degrees throughout; they leave along that
// slant, the title up to the right and the number down to the left.
constexpr AnimKeyframe kBonusTitleInKeys[] = {
    {0, 0, 0.2f, 0.2f, -25, 0, 0, 0, 0, 0},
    {0, 0, 1.5f, 1.5f, -25, 0, 0, 255, 1, 300},
    {0, 0, 0.8f, 0.8f, -25, 0, 0, 255, 1, 200},
    {0, 0, 1.0f, 1.0f, -25, 0, 0, 255, 1, 100},
};
constexpr AnimKeyframe kBonusTitleOutKeys[] = {
    {0, 0, 1.0f, 1.0f, -25, 0, 0, 255, 1, 0},      {0, 0, 1.0f, 1.0f, -25, 0, 0, 255, 1, 400},
    {-22, 10, 0.7f, 1.0f, -25, 0, 0, 255, 1, 100}, {543, -253, 1.0f, 1.0f, -25, 0, 0, 255, 1, 500},
    {0, 0, 1.0f, 1.0f, -25, 0, 0, 255, 0, 0},
};
constexpr AnimKeyframe kTimeBonusNumberKeys[] = {
    {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 0, 0},
    {0, 0, 1.0f, 1.0f, -25, 0, 0, 0, 0, 800},
    {0, 0, 1.0f, 1.0f, -25, 0, 0, 255, 1, 300},
};
constexpr AnimKeyframe kBonusNumberOutKeys[] = {
    {0, 0, 1.0f, 1.0f, -25, 0, 0, 255, 1, 0},      {0, 0, 1.0f, 1.0f, -25, 0, 0, 255, 1, 400},
    {22, -10, 0.7f, 1.0f, -25, 0, 0, 255, 1, 100}, {-543, 253, 1.0f, 1.0f, -25, 0, 0, 255, 1, 500},
    {0, 0, 1.0f, 1.0f, -25, 0, 0, 255, 0, 0},
};
constexpr AnimKeyframe kCoinBonusNumberInKeys[] = {
    {0, 0, 1.0f, 1.0f, -25, 0, 0, 0, 0, 0},
    {0, 0, 1.0f, 1.0f, -25, 0, 0, 255, 1, 300},
};
constexpr AnimKeyframe kCoinBonusNumberPopKeys[] = {
    {0, 0, 1.0f, 1.0f, -25, 0, 0, 255, 1, 0},   {0, 0, 1.5f, 1.5f, -25, 0, 0, 255, 1, 100},
    {0, 0, 0.9f, 0.9f, -25, 0, 0, 255, 1, 170}, {0, 0, 1.0f, 1.0f, -25, 0, 0, 255, 1, 50},
    {0, 0, 1.0f, 1.0f, -25, 0, 0, 255, 1, 0},
};
// The flying coin: from its button to the bonus number; its first key is written per flight.
constexpr AnimKeyframe kBonusCoinKeys[] = {
    {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 0, 0},
    {686, 360, 1.0f, 1.0f, 0, 0, 0, 255, 1, 300},
    {686, 360, 1.0f, 1.0f, 0, 0, 0, 0, 0, 0},
};

template <size_t N>
constexpr int Count(const AnimKeyframe (&)[N]) {
  return static_cast<int>(N);
}

// Gives the effect a table and starts it; false when the layout lacks the effect.
template <size_t N>
bool Play(AnimationEffect* effect, const AnimKeyframe (&keys)[N], int delayMs, bool notify) {
  if (effect == nullptr) return false;
  effect->SetKeyframes(keys, static_cast<int>(N), true);
  effect->SetStartDelay(delayMs);
  effect->SetNotify(false, notify);
  effect->Start();
  return true;
}

bool Playing(const AnimationEffect* effect, const AnimKeyframe* keys) {
  return effect != nullptr && effect->GetKeyframes() == keys;
}

bool IsTimeCoin(int kind) {
  return kind == kCoinTime120 || kind == kCoinTime300;
}

}  // namespace

// --- Set-up -----------------------------------------------------------------------------------

void LevelHud::PrepareEndSequence() {
  endStep_ = 0;
  if (const char* text = GetLayoutValueText(ids::STRING_UNUSED_COIN_BONUS)) coinTitleText_ = text;
  for (int i = 0; i < Count(kBonusCoinKeys); ++i) coinFlightKeys_[i] = kBonusCoinKeys[i];
  coinFlightKeys_[1].x = coinFlightKeys_[2].x = coinScorePos_.x;
  coinFlightKeys_[1].y = coinFlightKeys_[2].y = coinScorePos_.y;

  if (kind_ == kLevelScene) {
    ComposeWinImage();
    if (AnimationEffect* picture = Effect(ids::ANI_FINISHED_IMAGE)) {
      if (winImage_) picture->SetImageObject(winImage_, nullptr);
      picture->SetKeyframes(kWinPictureInKeys, Count(kWinPictureInKeys), true);
      picture->SetNotify(false, true);
    }
    if (AnimationEffect* title = Effect(ids::ANI_FINISHED)) {
      title->SetKeyframes(kSceneTitleKeys, Count(kSceneTitleKeys), true);
      title->SetStartDelay(kSceneTitleDelayMs);
      title->SetNotify(false, true);
    }
  } else if (AnimationEffect* title = Effect(ids::ANI_FINISHED_MINI)) {
    title->SetKeyframes(kMiniTitleKeys, Count(kMiniTitleKeys), true);
    const bool quick = kind_ == kLevelMemory || kind_ == kLevelJigsaw;
    title->SetStartDelay(quick ? kQuickMiniTitleDelayMs : kMiniTitleDelayMs);
    title->SetNotify(false, true);
    if (kind_ == kLevelJigsaw) {
      IntPoint at{0, 0};
      GetLayoutPoint(&at, ids::PT_PUZZLE_FINISHED_MINI);
      if (at.x != 0 || at.y != 0) title->SetPosition(at.x, at.y);
    }
  }
  if (AnimationEffect* title = Effect(ids::ANI_BONUS_TITLE)) {
    title->SetKeyframes(kBonusTitleInKeys, Count(kBonusTitleInKeys), true);
    title->SetNotify(false, true);
  }
  if (AnimationEffect* number = Effect(ids::ANI_BONUS_SCORE)) {
    number->SetKeyframes(kTimeBonusNumberKeys, Count(kTimeBonusNumberKeys), true);
    number->SetNotify(false, true);
  }
  if (AnimationEffect* coin = Effect(ids::ANI_BONUS_COIN)) {
    // Its keys are screen points.
    coin->SetPosition(0, 0);
    coin->SetAlign(kAlignCenter, true);
    coin->SetKeyframes(coinFlightKeys_, Count(kBonusCoinKeys), true);
    coin->SetNotify(false, true);
  }
  if (ParticleEngine* particles = Particles(ids::PARTICLE_TIME_BONUS))
    particles->SetNotify(false, true);
}

void LevelHud::ComposeWinImage() {
  const int character = GetCurrentProfile().character;
  const int c = character >= 0 && character < kCharacters ? character : 0;
  smileFrames_ = kSmileFrames[c];
  smileInterval_ = kSmileIntervalMs[c];
  GetLayoutPoint(&characterPoint_, ids::POINT_WIN_CHARACTER);
  int points = 0;
  const IntPoint* smile = GetLayoutPointArray(ids::POINTARRAY_WIN_SMILE, &points);
  smilePoint_ = smile != nullptr && c < points ? smile[c] : IntPoint{0, 0};
  delete winImage_;
  winImage_ = CopyImage(ids::IMG_WIN_CIRCLE);
  if (winImage_ == nullptr) return;
  winImage_->BeginEdit();
  Rect cell;
  GetCellRect(&cell, ids::IMG_WIN_CHARACTERS, c, 3, 2);
  DrawImageOntoImage(winImage_, characterPoint_.x, characterPoint_.y, ids::IMG_WIN_CHARACTERS,
                     &cell, 255);
}

void LevelHud::DrawSmile(int frame) {
  if (winImage_ == nullptr || frame < 0 || frame >= smileFrames_) return;
  const int character = GetCurrentProfile().character;
  const int c = character >= 0 && character < kCharacters ? character : 0;
  const int sheet = ids::IMG_WIN_SMILE_1 + c;
  Rect cell;
  GetCellRect(&cell, sheet, frame, 2, (smileFrames_ - 1) / 2 + 1);
  winImage_->BeginEdit();
  DrawImageOntoImage(winImage_, characterPoint_.x + smilePoint_.x,
                     characterPoint_.y + smilePoint_.y, sheet, &cell, 255);
  RequestRedraw();
}

// --- The finish title -------------------------------------------------------------------------

void LevelHud::Finish() {
  const int seconds = StopAndGetSecondsLeft();
  secondsLeft_ = relaxed_ ? 0 : seconds;
  if (kind_ == kLevelScene) {
    for (CoinSlotButton* button : coinButtons_)
      if (button) button->SetActive(false);
  }
  finished_ = true;
  // The finish title waits for the flights and the score's pop; a timer watches for their end
  // so that a layout without a score effect still finishes.
  SetTimer(kFinishWaitTimer, 100, 0, 1);
}

void LevelHud::ShowFinishTitle(const char* text) {
  finishTitleShown_ = true;
  AnimationEffect* title =
      Effect(kind_ == kLevelScene ? ids::ANI_FINISHED : ids::ANI_FINISHED_MINI);
  if (kind_ == kLevelScene) {
    if (AnimationEffect* picture = Effect(ids::ANI_FINISHED_IMAGE)) picture->Start();
    PlaySoundEffect(ids::IDR_OGG_FINISH_FLOURISH, false);
  } else if (title != nullptr) {
    if (MiniTitleText().IsEmpty()) MiniTitleText() = title->GetText();
    String shown = MiniTitleText();
    if (text != nullptr) shown += text;
    title->SetText(shown.CStr());
  }
  if (title == nullptr) {
    AfterFinishTitle();
    return;
  }
  title->Start();
}

void LevelHud::AfterFinishTitle() {
  if (committed_ || endStep_ != 0) return;
  if (relaxed_ || secondsLeft_ <= 0 || countdown_ == nullptr) {
    AfterTimeBonus();
    return;
  }
  AnimationEffect* title = Effect(ids::ANI_BONUS_TITLE);
  if (!Play(title, kBonusTitleInKeys, 0, true)) {
    StartTimeBonus();
    return;
  }
  PlaySoundEffect(ids::IDR_OGG_TIME_BONUS_TITLE, false);
}

// --- The time bonus ---------------------------------------------------------------------------

void LevelHud::StartTimeBonus() {
  endStep_ = 1;
  PlaySoundEffect(ids::IDR_OGG_TIME_BONUS_COUNTER, false);
  if (ParticleEngine* particles = Particles(ids::PARTICLE_TIME_BONUS))
    particles->SetRunning(true, true);
  AnimationEffect* number = Effect(ids::ANI_BONUS_SCORE);
  if (number) number->SetNumber(0);
  if (!Play(number, kTimeBonusNumberKeys, 0, true)) StartTimeBonusDrain();
}

void LevelHud::StartTimeBonusDrain() {
  if (timeBonusCounting_ || timeBonusCounted_ || countdown_ == nullptr) return;
  // The countdown drains the seconds left in about 1.7 s whatever their number, and the bonus
  // and the score follow it.
  if (AnimationEffect* number = Effect(ids::ANI_BONUS_SCORE)) number->SetNotify(false, false);
  timeBonusCounting_ = true;
  countdown_->StartDrain(secondsLeft_ * kTimeBonusDrainRate);
}

void LevelHud::OnTimeBonusStep(bool done) {
  if (!timeBonusCounting_) return;
  const int counted = done ? secondsLeft_ : secondsLeft_ - GetRemainingMs() / 1000;
  timeBonus_ = counted * kTimeBonusPerSecond;
  if (AnimationEffect* number = Effect(ids::ANI_BONUS_SCORE)) number->SetNumber(timeBonus_);
  ShowScore(EndScore(), false);
  if (!done) return;
  timeBonusCounting_ = false;
  timeBonusCounted_ = true;
  ParticleEngine* particles = Particles(ids::PARTICLE_TIME_BONUS);
  if (particles != nullptr && particles->IsRunning())
    particles->StopEmitting();
  else
    FlyOffTimeBonus();
}

void LevelHud::FlyOffTimeBonus() {
  if (endStep_ != 1) return;
  StopSound(ids::IDR_OGG_TIME_BONUS_COUNTER, 300);
  Play(Effect(ids::ANI_BONUS_SCORE), kBonusNumberOutKeys, 0, false);
  if (!Play(Effect(ids::ANI_BONUS_TITLE), kBonusTitleOutKeys, 0, true)) AfterTimeBonus();
}

// --- The coin bonus ---------------------------------------------------------------------------

void LevelHud::AfterTimeBonus() {
  if (committed_ || endStep_ >= 2) return;
  if (kind_ != kLevelScene) {
    CommitScore();
    if (GameLevel* level = Level()) level->FinishWithPostcard();
    Play(Effect(ids::ANI_FINISHED_MINI), kMiniTitleFadeKeys, 0, false);
    return;
  }
  endStep_ = 2;
  PlaySoundEffect(ids::IDR_OGG_COIN_BONUS_TITLE, false);
  AnimationEffect* title = Effect(ids::ANI_BONUS_TITLE);
  if (title != nullptr) {
    title->SetPosition(coinTitlePos_.x, coinTitlePos_.y);
    title->SetText(coinTitleText_.CStr());
  }
  if (!Play(title, kBonusTitleInKeys, 0, true)) ShowCoinBonusNumber();
}

void LevelHud::ShowCoinBonusNumber() {
  endStep_ = 3;
  AnimationEffect* number = Effect(ids::ANI_BONUS_SCORE);
  if (number != nullptr) {
    number->SetPosition(coinScorePos_.x, coinScorePos_.y);
    number->SetNumber(0);
  }
  if (!Play(number, kCoinBonusNumberInKeys, 0, true)) StartCoinConversion();
}

void LevelHud::StartCoinConversion() {
  coinsToConvert_ = AnyCoinUsable();
  if (AnimationEffect* number = Effect(ids::ANI_BONUS_SCORE)) {
    number->SetKeyframes(kCoinBonusNumberPopKeys, Count(kCoinBonusNumberPopKeys), false);
    number->SetNotify(false, false);
  }
  ConvertNextCoin();
}

void LevelHud::ConvertNextCoin() {
  AnimationEffect* coin = Effect(ids::ANI_BONUS_COIN);
  for (;;) {
    CoinSlotButton* button = nullptr;
    int kind = 0;
    for (; kind < kCoinButtons; ++kind) {
      if (relaxed_ && IsTimeCoin(kind)) continue;
      if (coinButtons_[kind] && coinButtons_[kind]->GetCount() > 0) {
        button = coinButtons_[kind];
        break;
      }
    }
    if (button == nullptr) break;
    button->SetCount(button->GetCount() - 1, true);
    button->SetVisible(button->GetCount() > 0);
    if (coin == nullptr) {
      // Without the flying coin every coin lands at once.
      coinBonus_ += kCoinBonus;
      continue;
    }
    IntPoint centre;
    button->GetCoinCentre(&centre);
    coinFlightKeys_[0].x = centre.x;
    coinFlightKeys_[0].y = centre.y;
    const Rect cell{kCoinCell * kind, 0, kCoinCell * kind + kCoinCell, kCoinCell};
    coin->SetImage(ids::BONUS_COINS_SMALL, &cell);
    coin->SetKeyframes(coinFlightKeys_, Count(kBonusCoinKeys), true);
    coin->Start();
    return;
  }
  // Every coin is in: the number's end moves the sequence on.
  endStep_ = 4;
  AnimationEffect* number = Effect(ids::ANI_BONUS_SCORE);
  if (number == nullptr) {
    ShowScore(EndScore(), true);
    StartCoinRefill();
    return;
  }
  number->SetNumber(coinBonus_);
  number->SetNotify(false, true);
  if (coinBonus_ == 0 || !number->IsPlaying()) number->Start();
}

void LevelHud::OnCoinLanded() {
  coinBonus_ += kCoinBonus;
  if (AnimationEffect* number = Effect(ids::ANI_BONUS_SCORE)) {
    number->SetNumber(coinBonus_);
    number->Start();
  }
  ShowScore(EndScore(), false);
  PlaySoundEffect(ids::IDR_OGG_COIN_BONUS_COUNT, false);
  ConvertNextCoin();
}

// --- The coins given back, the fly-off and the summary ----------------------------------------

void LevelHud::StartCoinRefill() {
  endStep_ = 5;
  if (coinsToConvert_) PlaySoundEffect(ids::IDR_OGG_COIN_BONUS_REPLACE, false);
  SetTimer(kCoinRefillTimer, kCoinRefillMs, 1000, 1);
}

bool LevelHud::RefillNextCoin() {
  // The coins are not spent: the bonus pays for holding them, so each comes back.
  const int* held = GetCurrentProfile().coinsHeld;
  for (int kind = 0; kind < kCoinButtons; ++kind) {
    CoinSlotButton* button = coinButtons_[kind];
    if (button == nullptr || button->GetCount() >= held[kind]) continue;
    button->SetCount(button->GetCount() + 1, true);
    button->SetVisible(!(relaxed_ && IsTimeCoin(kind)));
    break;
  }
  for (int kind = 0; kind < kCoinButtons; ++kind) {
    if (coinButtons_[kind] && coinButtons_[kind]->GetCount() < held[kind]) return true;
  }
  StopSound(ids::IDR_OGG_COIN_BONUS_REPLACE, 200);
  FlyOffBonus(kBonusFlyOffDelayMs);
  return false;
}

void LevelHud::FlyOffBonus(int delayMs) {
  Play(Effect(ids::ANI_BONUS_TITLE), kBonusTitleOutKeys, delayMs, true);
  if (!Play(Effect(ids::ANI_BONUS_SCORE), kBonusNumberOutKeys, delayMs, true)) RemoveWinPicture();
}

void LevelHud::RemoveWinPicture() {
  if (!Play(Effect(ids::ANI_FINISHED_IMAGE), kWinPictureOutKeys, 0, true)) ShowSummary();
}

void LevelHud::ShowSummary() {
  CommitScore();
  auto* summary = new SummaryDialog();
  FillSummary(&summary->Values());
  PushDialog(summary, true, false, true);
}

// The keyframes that move the sequence on; true when the notification was one of them.
bool LevelHud::OnEndSequenceNotify(int sourceId, int a, bool last) {
  if (!finishTitleShown_) return false;
  switch (sourceId) {
    case ids::ANI_FINISHED:
      if (a == 2) SetTimer(kSmileTimer, smileInterval_, smileFrames_, 1);
      if (last) AfterFinishTitle();
      return true;
    case ids::ANI_FINISHED_MINI:
      if (a == 1) PlaySoundEffect(ids::IDR_OGG_PAINTING_NAME_DROP, false);
      if (last) AfterFinishTitle();
      return true;
    case ids::ANI_BONUS_TITLE: {
      const AnimationEffect* title = Effect(ids::ANI_BONUS_TITLE);
      if (a == 1 && Playing(title, kBonusTitleOutKeys))
        PlaySoundEffect(ids::IDR_OGG_TEXT_FLYOFF, false);
      if (!last) return true;
      if (endStep_ == 0)
        StartTimeBonus();
      else if (endStep_ == 1)
        AfterTimeBonus();
      else if (endStep_ == 2)
        ShowCoinBonusNumber();
      return true;
    }
    case ids::ANI_BONUS_SCORE:
      if (a == 1 && endStep_ == 1 && Playing(Effect(sourceId), kTimeBonusNumberKeys))
        StartTimeBonusDrain();
      if (!last) return true;
      if (endStep_ == 3)
        StartCoinConversion();
      else if (endStep_ == 4)
        StartCoinRefill();
      else if (endStep_ == 5 && Playing(Effect(sourceId), kBonusNumberOutKeys))
        RemoveWinPicture();
      return true;
    case ids::ANI_BONUS_COIN:
      if (last && endStep_ == 3) OnCoinLanded();
      return true;
    case ids::ANI_FINISHED_IMAGE:
      if (last && Playing(Effect(sourceId), kWinPictureOutKeys)) ShowSummary();
      return true;
    default:
      return false;
  }
}

int LevelHud::EndScore() const {
  return baseTotal_ + points_ + bonus_ + timeBonus_ + coinBonus_;
}

// --- The commit and the skip ------------------------------------------------------------------

int LevelHud::CountBonusCoins() const {
  // The coins the end sequence flies into the bonus: in relaxed mode the time coins are of no
  // use and earn nothing, so that cutting the sequence short never pays more than watching it.
  const PlayerProfile& profile = GetCurrentProfile();
  int coins = 0;
  for (int kind = 0; kind < kCoinButtons; ++kind) {
    if (relaxed_ && IsTimeCoin(kind)) continue;
    if (profile.coinsHeld[kind] > 0) coins += profile.coinsHeld[kind];
  }
  return coins;
}

void LevelHud::CommitScore() {
  const int total = points_ + bonus_ + timeBonus_ + coinBonus_;
  GetCurrentProfile().totalScore += total;
  const int seconds = relaxed_ ? kRelaxedSeconds : secondsLeft_;
  if (kind_ == kLevelScene)
    GetHighScoreTable().RecordScene(total, seconds);
  else
    GetHighScoreTable().RecordMiniGame(total, seconds);
  committed_ = true;
}

void LevelHud::BookFinalScore() {
  if (!finished_ || committed_) return;
  if (timeBonus_ < secondsLeft_ * kTimeBonusPerSecond)
    timeBonus_ = secondsLeft_ * kTimeBonusPerSecond;
  if (kind_ == kLevelScene) {
    const int coins = CountBonusCoins() * kCoinBonus;
    if (coinBonus_ < coins) coinBonus_ = coins;
  }
  CommitScore();
}

void LevelHud::SkipEndSequence() {
  for (int id : {ids::ANI_FINISHED, ids::ANI_FINISHED_MINI, ids::ANI_BONUS_TITLE,
                 ids::ANI_BONUS_SCORE, ids::ANI_BONUS_COIN}) {
    if (AnimationEffect* effect = Effect(id)) effect->Stop();
  }
  if (ParticleEngine* particles = Particles(ids::PARTICLE_TIME_BONUS))
    particles->SetRunning(false, false);
  if (kind_ == kLevelScene) {
    if (AnimationEffect* picture = Effect(ids::ANI_FINISHED_IMAGE)) picture->Stop();
    StopSound(ids::IDR_OGG_COIN_BONUS_REPLACE, 0);
  }
  StopSound(ids::IDR_OGG_TIME_BONUS_COUNTER, 0);
  timeBonusCounting_ = false;
  if (countdown_) countdown_->Stop();
  BookFinalScore();
  ShowScore(EndScore(), false);
  if (countdown_) countdown_->SetRemainingMs(0);
  if (kind_ == kLevelScene) {
    for (int kind = 0; kind < kCoinButtons; ++kind) UpdateCoinButton(kind, false);
    auto* summary = new SummaryDialog();
    FillSummary(&summary->Values());
    PushDialog(summary, true, false, true);
  } else if (GameLevel* level = Level()) {
    level->FinishWithPostcard();
  }
  RequestRedraw();
}

void LevelHud::OnChar(int character, int repeat, int flags) {
  if (!finished_ || !finishTitleShown_ || committed_) return;
  if (character == ' ' || character == '\r') SkipEndSequence();
}
