#pragma once
// NewPlayerDialog: asks for a new player's name. OK or Enter goes on to the character choice
// with the name as typed; an empty name shows the warning instead. Without any player yet there
// is no way back, so Cancel is hidden and OK moves to the middle.
#include "game/page_dialog.h"

class Button;
class TextEntry;
struct GroupLayoutItem;

class NewPlayerDialog : public PageDialog {
 public:
  NewPlayerDialog();
  ~NewPlayerDialog() override;

  void OnNotify(int sourceId, int code, int a, int b) override;
  void OnCreate() override;
  bool OnCommand(int id) override;
  void OnEnterKey() override;

 private:
  void Submit();
  void ShowWarning(bool show);

  TextEntry* name_ = nullptr;
  GroupLayoutItem* warning_ = nullptr;
};

// With no player yet: Cancel is hidden and OK moves halfway towards Cancel's place.
void CentreOkWithoutCancel(DialogPage* page);
