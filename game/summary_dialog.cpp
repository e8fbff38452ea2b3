/*
 * Fills in the summary of a won scene and staggers the animations of its lines. SummaryDialog
 * creates the panel, and the panel's OnLoaded reads the dialog's values, the current profile and
 * the high-score table once, so later changes to them are not shown. The texts and numbers go into
 * layout elements looked up by id, and an element that is not found is skipped. The OK command
 * then leaves for the map.
 */
#include "game/summary_dialog.h"

#include "engine/core/services.h"
#include "engine/ui/anim_keyframe.h"
#include "engine/ui/animation_effect.h"
#include "engine/ui/safe_format.h"
#include "game/game_globals.h"
#include "game/game_ids.h"
#include "game/high_score_table.h"
#include "game/level_screens.h"
#include "game/player_profile.h"

namespace {

//                                      x  y  scaleX scaleY rot skX skY alpha vis ms
constexpr AnimKeyframe kTitleIn[] = {{0, 0, 1.0f, 1.0f, 0, 0, 0, 0, 1, 0},
                                     {0, 0, 1.2f, 1.2f, 0, 0, 0, 192, 1, 150},
                                     {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 250}};
// The value starts with vis 0, grows to twice its size, dips to 0.9 and settles at 1.0, taking 200
// + 300 + 100 = 600 ms.
constexpr AnimKeyframe kValuePop[] = {{0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 0, 0},
                                      {0, 0, 2.0f, 2.0f, 0, 0, 0, 255, 1, 200},
                                      {0, 0, 0.9f, 0.9f, 0, 0, 0, 255, 1, 300},
                                      {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 100},
                                      {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 0}};
constexpr AnimKeyframe kBestFade[] = {{0, 0, 1.0f, 1.0f, 0, 0, 0, 0, 1, 0},
                                      {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 800}};

// The layout's own title, a format taking the level number, kept from the first summary.
String& TitleFormat() {
  static String format;
  return format;
}

}  // namespace

SummaryPanel::SummaryPanel(SummaryDialog* dialog)
    : Layer("Data\\SummaryDlg.xml"), summary_(dialog) {}

// Gives null both for an unknown id and for an element of another type, so callers must test the
// result.
AnimationEffect* SummaryPanel::Effect(int id) const {
  return dynamic_cast<AnimationEffect*>(FindElement(id));
}

void SummaryPanel::PopIn(int id, int delay) {
  if (AnimationEffect* effect = Effect(id)) {
    // The count is written by hand here and must follow the length of kValuePop.
    effect->SetKeyframes(kValuePop, 5, true);
    effect->SetStartDelay(delay);
    effect->Start();
  }
}

void SummaryPanel::FadeIn(int id, int delay) {
  if (AnimationEffect* effect = Effect(id)) {
    effect->SetKeyframes(kBestFade, 2, true);
    effect->SetStartDelay(delay);
    effect->Start();
  }
}

void SummaryPanel::OnLoaded() {
  const PlayerProfile& profile = GetCurrentProfile();
  // An invalid level falls back to 0, which keeps the indexes into the best-score and best-time
  // arrays in range.
  const int level = IsValidLevel(profile.level) ? profile.level : 0;
  const bool relaxed = profile.relaxed;
  const LevelSummary& v = summary_->Values();
  const String relaxedText = GetLayoutValueText(ids::STRING_TIME_RELAXED)
                                 ? String(GetLayoutValueText(ids::STRING_TIME_RELAXED))
                                 : String();

  if (AnimationEffect* title = Effect(ids::TEXT_TITLE)) {
    // Taken before SetText replaces the format with finished text. Once it is filled, later panels
    // use this copy and not their own title.
    if (TitleFormat().IsEmpty()) TitleFormat() = title->GetText();
    // The format is the layout's: data, formatted only with the level number.
    title->SetText(SafeFormat(TitleFormat().CStr(), level + 1).CStr());
    title->SetKeyframes(kTitleIn, 3, true);
    title->Start();
  }
  // Relies on seven consecutive title ids. The lines start from 500 ms up to 500 + 100 * 6 = 1100
  // ms.
  for (int i = 0; i < 7; ++i) {
    if (AnimationEffect* line = Effect(ids::SUMMARY_TITLE_1 + i)) {
      line->SetKeyframes(kTitleIn, 3, true);
      line->SetStartDelay(500 + 100 * i);
      line->Start();
    }
  }
  auto number = [&](int id, int value) {
    if (AnimationEffect* effect = Effect(id)) effect->SetNumber(value);
  };
  auto text = [&](int id, const String& value) {
    if (AnimationEffect* effect = Effect(id)) effect->SetText(value.CStr());
  };
  auto seconds = [&](int id, int value) {
    if (AnimationEffect* effect = Effect(id)) effect->SetSeconds(value);
  };
  // Computed from the four parts here, and compared with the level's best points further down.
  const int total = v.points + v.bonus + v.timeBonus + v.coinBonus;
  number(ids::SUMMARY_POINTS, v.points);
  // A quick-find bonus earned in relaxed play still shows as a number; only a zero gives way to
  // the relaxed text.
  if (relaxed && v.bonus == 0)
    text(ids::SUMMARY_QUICK_FIND_BONUS, relaxedText);
  else
    number(ids::SUMMARY_QUICK_FIND_BONUS, v.bonus);
  if (relaxed)
    text(ids::SUMMARY_TIME_BONUS, relaxedText);
  else
    number(ids::SUMMARY_TIME_BONUS, v.timeBonus);
  number(ids::SUMMARY_UNUSED_COINS_BONUS, v.coinBonus);
  number(ids::SUMMARY_TOTAL_POINTS, total);
  if (relaxed)
    text(ids::SUMMARY_YOUR_TIME, relaxedText);
  else
    seconds(ids::SUMMARY_YOUR_TIME, v.secondsLeft);
  // Shown as the profile holds it: this level's points must already be in it, as nothing here adds
  // them.
  number(ids::SUMMARY_NEW_TOTAL, profile.totalScore);
  const int values[7] = {ids::SUMMARY_POINTS,       ids::SUMMARY_QUICK_FIND_BONUS,
                         ids::SUMMARY_TIME_BONUS,   ids::SUMMARY_UNUSED_COINS_BONUS,
                         ids::SUMMARY_TOTAL_POINTS, ids::SUMMARY_YOUR_TIME,
                         ids::SUMMARY_NEW_TOTAL};
  // The pops start in row order at 1500, 1800 and so on up to 1500 + 300 * 6 = 3300 ms.
  for (int i = 0; i < 7; ++i) PopIn(values[i], 1500 + 300 * i);

  const HighScoreTable& scores = GetHighScoreTable();
  FadeIn(ids::SUMMARY_TITLE_BEST_POINTS, 3600);
  // The table must already include this result: with 800 stored and 900 just scored, the line
  // would show 800. Equality marks a new best, so a tie with an older record is marked too, and
  // the separate number is then not faded in.
  if (scores.sceneBestPoints[level] == total) {
    if (const char* best = GetLayoutValueText(ids::STRING_BEST_POINTS))
      text(ids::SUMMARY_TITLE_BEST_POINTS, String(best));
  } else {
    number(ids::SUMMARY_BEST_POINTS, scores.sceneBestPoints[level]);
    FadeIn(ids::SUMMARY_BEST_POINTS, 3600);
  }
  const int best = scores.sceneBestSeconds[level];
  // Relaxed play without a recorded time skips the whole best-time line. With one, it shows that
  // time and never the new-best text.
  if (!(relaxed && best == HighScoreTable::kNoTime)) {
    FadeIn(ids::SUMMARY_TITLE_BEST_TIME, 4400);
    if (!relaxed && best == v.secondsLeft) {
      if (const char* bestText = GetLayoutValueText(ids::STRING_BEST_TIME))
        text(ids::SUMMARY_TITLE_BEST_TIME, String(bestText));
    } else {
      seconds(ids::SUMMARY_BEST_TIME, best);
      FadeIn(ids::SUMMARY_BEST_TIME, 4400);
    }
  }

  GetLayoutPoint(&characterPosition_, ids::SMALL_CHAR_OFFSET);
  GetCellRect(&characterCell_, ids::IMAGE_SMALL_CHAR_CIRCLES, profile.character, 3, 2);
  PlaySoundEffect(ids::IDR_OGG_SUMMARY_FLOURISH, false);
}

void SummaryPanel::Draw() {
  // The cell is empty until OnLoaded sets it, and an empty cell draws nothing.
  if (characterCell_.right > characterCell_.left) {
    DrawImage(characterPosition_.x, characterPosition_.y, ids::IMAGE_SMALL_CHAR_CIRCLES,
              &characterCell_, 255, nullptr);
  }
}

void SummaryDialog::OnCreate() {
  panel_ = new SummaryPanel(this);
  AddLayer(panel_, 0, 0);
}

bool SummaryDialog::OnCommand(int id) {
  if (id != ids::BTN_OK) return false;
  // Done before the map opens, so that sounds started by the map are not cut off.
  StopAllSoundsExcept(-1);
  ShowMapScreen();
  return true;
}
