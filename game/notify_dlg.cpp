/*
 * Shows a message page whose texts can arrive at any time. The setters store a text and also try
 * to write it to the page; OnCreate writes the stored ones again through ApplyTexts, so a text set
 * before the page existed is not lost.
 */
#include "game/notify_dlg.h"

#include "engine/core/services.h"
#include "engine/ui/button.h"
#include "game/game_ids.h"
#include "game/game_messages.h"

NotifyDlg::NotifyDlg() = default;

NotifyDlg::NotifyDlg(const char* layoutPath, int soundId)
    : layoutPath_(layoutPath ? layoutPath : ""), soundId_(soundId) {}

NotifyDlg::~NotifyDlg() = default;

String NotifyDlg::PagePath() const {
  return layoutPath_.IsEmpty() ? String("Data\\NotifyDlg.xml") : layoutPath_;
}

void NotifyDlg::OnCreate() {
  AddPage(PagePath().CStr());
  if (soundId_ != 0) PlaySoundEffect(soundId_, false);
  page_->Require<Button>(ids::BTN_OK, "BTN_OK");
  page_->RequireText(ids::TEXT_TITLE, "TEXT_TITLE");
  page_->RequireText(ids::TEXT_MESSAGE, "TEXT_MESSAGE");
  ApplyTexts();
  CheckPage();
}

void NotifyDlg::ApplyTexts() {
  ApplyText(ids::TEXT_TITLE, title_, titleGiven_);
  ApplyText(ids::TEXT_MESSAGE, message_, messageGiven_);
}

void NotifyDlg::ApplyText(int id, const String& text, bool given) {
  // A text that was never given leaves the layout's own in place, while one given as empty or null
  // overwrites it with an empty string.
  if (page_ && given) page_->SetText(id, text.CStr());
}

void NotifyDlg::SetTitle(const char* text) {
  title_ = text ? text : "";
  titleGiven_ = true;
  ApplyText(ids::TEXT_TITLE, title_, true);
}

void NotifyDlg::SetMessage(const char* text) {
  message_ = text ? text : "";
  messageGiven_ = true;
  ApplyText(ids::TEXT_MESSAGE, message_, true);
}

bool NotifyDlg::OnCommand(int id) {
  if (failed_ || id != ids::BTN_OK) return false;
  if (Dialog* top = CloseTopDialog(true, 1)) top->OnNotify(kMessageAnswered, 0, ids::BTN_OK, 0);
  return true;
}
