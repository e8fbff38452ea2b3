#pragma once
// SelectPlayerDialog: every player with their character. OK (or a double click on a row) makes
// the selected player current and tells the dialog then on top (315, 0, BTN_OK, 0); New asks
// for another player over this dialog; Delete asks first and then removes the selected player
// with their files.
#include "engine/base/string.h"
#include "game/page_dialog.h"

class Button;
class ListBox;
class PlayerList;
struct GroupLayoutItem;

class SelectPlayerDialog : public PageDialog {
 public:
  SelectPlayerDialog();
  ~SelectPlayerDialog() override;

  void OnNotify(int sourceId, int code, int a, int b) override;
  void OnCreate() override;
  bool OnCommand(int id) override;
  bool OnDoubleClickCommand(int id) override;

  void DeletePlayer();
  ListBox* GetListBox() const { return list_; }

 private:
  // One row per player in list order; the last row selected after a new player, else the
  // current one.
  void Fill(bool afterNewPlayer);
  void Choose();
  void AskDelete();
  void ShowNoPlayerText(bool show);
  void UpdateDeleteButton();

  PlayerList* players_;
  ListBox* list_ = nullptr;
  GroupLayoutItem* noPlayerText_ = nullptr;
  Button* delete_ = nullptr;
  String deleteTitle_;
  String deleteFormat_;
};
