/*
 * Builds a paged set of instructions, showing one page layer at a time over a shared background.
 * AddPage or AddPagesOfKind must fill the list of paths before OnCreate runs, because OnCreate
 * makes a layer for each path listed at that moment. From then on OnCommand turns the arrow
 * buttons into page changes through Show, and UpdateButtons keeps the arrows in step with the
 * current index.
 */
#include "game/help_dialog.h"

#include "engine/core/services.h"
#include "engine/ui/button.h"
#include "engine/ui/layer.h"
#include "game/game_ids.h"

namespace {

const char* const kScenePages[] = {"Data\\HelpSHowToPlay.xml", "Data\\HelpSGoal.xml",
                                   "Data\\HelpSTimeLimit.xml", "Data\\HelpSBonusCoins.xml",
                                   "Data\\HelpSHintCoin.xml",  "Data\\HelpSTimeCoins.xml",
                                   "Data\\HelpSFFCoin.xml",    "Data\\HelpSScoreCoins.xml"};
const char* const kMatch3Pages[] = {"Data\\HelpM3HowToPlay.xml", "Data\\HelpM3Goal.xml",
                                    "Data\\HelpM3SpecialObjects.xml", "Data\\HelpMTimeLimit.xml",
                                    "Data\\HelpM3Hint.xml"};
const char* const kSimilarPages[] = {"Data\\HelpM70HowToPlay.xml", "Data\\HelpM70Goal.xml",
                                     "Data\\HelpM70Hint.xml",      "Data\\HelpMTimeLimit.xml",
                                     "Data\\HelpM70Strikes.xml",   "Data\\HelpM70SimObj.xml"};
const char* const kMemoryPages[] = {"Data\\HelpMemHowToPlay.xml", "Data\\HelpMemGoal.xml",
                                    "Data\\HelpMTimeLimit.xml", "Data\\HelpMemHintCoins.xml"};
const char* const kJigsawPages[] = {"Data\\HelpJGoal.xml", "Data\\HelpJMovingPiece.xml",
                                    "Data\\HelpJTimeLimit.xml", "Data\\HelpJHint.xml"};

// The array length N is deduced from the argument, so a table can gain or lose pages without a
// count to maintain. The limit in AddPage still applies, and the scene table already fills all
// eight slots.
template <size_t N>
void AddAll(HelpDialog* help, const char* const (&pages)[N]) {
  for (const char* page : pages) help->AddPage(page);
}

}  // namespace

void HelpDialog::AddPage(const char* layoutPath) {
  if (pageCount_ < kMaxPages) paths_[pageCount_++] = layoutPath;
}

void HelpDialog::AddPagesOfKind(int kind) {
  switch (kind) {
    case 0:
      AddAll(this, kScenePages);
      break;
    case 1:
      AddAll(this, kMatch3Pages);
      break;
    case 2:
      AddAll(this, kSimilarPages);
      break;
    case 3:
      AddAll(this, kMemoryPages);
      break;
    case 4:
      AddAll(this, kJigsawPages);
      break;
    default:
      break;
  }
}

void HelpDialog::OnCreate() {
  auto* background = new Layer("Data\\HelpBG.xml");
  AddLayer(background, 0, 0);
  previous_ = dynamic_cast<Button*>(background->FindChild(ids::BTN_LEFTARROW));
  next_ = dynamic_cast<Button*>(background->FindChild(ids::BTN_RIGHTARROW));
  IntPoint at;
  background->GetPosition(&at);
  for (int i = 0; i < pageCount_; ++i) {
    pages_[i] = new Layer(paths_[i].CStr());
    // Every page is created up front at the background's position, and turning a page only
    // switches visibility.
    AddLayer(pages_[i], at.x, at.y);
    pages_[i]->SetVisible(i == 0);
  }
  UpdateButtons();
}

void HelpDialog::UpdateButtons() {
  if (previous_) previous_->SetActive(current_ > 0);
  // With no pages the test is 0 < -1, so both arrows stay inactive.
  if (next_) next_->SetActive(current_ < pageCount_ - 1);
}

void HelpDialog::Show(int page) {
  if (pages_[current_]) pages_[current_]->SetVisible(false);
  current_ = page;
  if (pages_[current_]) pages_[current_]->SetVisible(true);
  UpdateButtons();
}

bool HelpDialog::OnCommand(int id) {
  switch (id) {
    case ids::BTN_CLOSE:
      CloseTopDialog(false, 1);
      return true;
    case ids::BTN_LEFTARROW:
      // The range is checked here because Show uses its argument as an index without a test of its
      // own.
      if (current_ > 0) Show(current_ - 1);
      return true;
    case ids::BTN_RIGHTARROW:
      if (current_ < pageCount_ - 1) Show(current_ + 1);
      return true;
    default:
      return false;
  }
}
