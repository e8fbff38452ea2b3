#pragma once
// MainMenu: the screen after the splash. It greets the current player and leads to play, the
// player dialog and the options, and quits. A distributor's logo file "MenuLogo" in the program
// folder becomes a logo in the lower left, linked to the PartnerURL setting.
#include "engine/base/string.h"
#include "game/page_dialog.h"

class LinkButton;

class MainMenu : public PageDialog {
 public:
  static constexpr int kMenuLogoImage = 306;
  static constexpr int kMusicFadeMs = 1100;

  MainMenu();
  ~MainMenu() override;

  void OnNotify(int sourceId, int code, int a, int b) override;
  void OnCreate() override;
  bool OnCommand(int id) override;
  // The fade-in from the previous screen has ended: the menu is fully shown and takes input.
  void OnTransitionDone() override;

  void UpdateWelcomeText();
  String GetWelcomeText() const;
  LinkButton* GetLogo() const { return logo_; }
  DialogPage* GetFrontPage() const { return front_; }

 private:
  void LoadMenuLogo();
  void Play();
  // Play with no current player: choose one when there are players, else make the first.
  void AskForPlayer();

  DialogPage* back_ = nullptr;
  DialogPage* front_ = nullptr;
  String welcomeFormat_;
  LinkButton* logo_ = nullptr;
};
