/*
 * Turns the shared top ten into tab-separated lines of a list box. OnCreate loads the page and
 * checks that it is complete before it sets the columns and calls Fill. Fill looks up the ids in
 * the player list, so a known player appears with the current name and character, and others with
 * what the row holds.
 */
#include "game/high_scores_dialog.h"

#include "engine/core/services.h"
#include "engine/ui/button.h"
#include "engine/ui/font.h"
#include "engine/ui/list_box.h"
#include "game/game_globals.h"
#include "game/game_ids.h"
#include "game/high_score_table.h"
#include "game/player_list.h"

HighScoresDialog::HighScoresDialog() = default;

HighScoresDialog::~HighScoresDialog() = default;

void HighScoresDialog::OnCreate() {
  AddPage("Data\\HighScoresDlg.xml");
  list_ = page_->Require<ListBox>(ids::LISTBOX_USER, "LISTBOX_USER");
  page_->Require<Button>(ids::BTN_CLOSE, "BTN_CLOSE");
  if (!CheckPage()) return;
  static const int kStops[] = {210, 295};
  static const int kKinds[] = {Font::kTabCentre, Font::kTabCentre};
  // Two stops for the two tabs that Fill puts in each line.
  list_->SetTabStops(kStops, kKinds, 2);
  list_->SetActive(false);
  Fill();
}

void HighScoresDialog::Fill() {
  const HighScoreTable& table = GetHighScoreTable();
  const PlayerList& players = GetPlayerList();
  list_->Clear();
  for (const HighScoreRow& row : table.top10) {
    // AddToTop10 takes the first empty row, so no used row follows one.
    if (row.id == HighScoreRow::kEmpty) break;
    // A deleted player's row, or one whose player the list no longer knows, keeps its own name.
    const PlayerListEntry* entry =
        row.id == HighScoreRow::kDeletedPlayer ? nullptr : players.FindEntry(row.id);
    String score;
    String level;
    score.FormatGroupedNumber(row.totalScore);
    level.FormatGroupedNumber(row.level + 1);
    String text(entry ? entry->name : row.name);
    text.AppendText("\t");
    text.AppendText(score.CStr());
    text.AppendText("\t");
    text.AppendText(level.CStr());
    list_->AddItem(text.CStr(), 0, entry ? entry->character : row.character);
  }
  list_->SetSelection(-1);
}

bool HighScoresDialog::OnCommand(int id) {
  if (failed_ || id != ids::BTN_CLOSE) return false;
  CloseTopDialog(true, 1);
  return true;
}
