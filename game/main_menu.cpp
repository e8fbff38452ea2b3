#include "game/main_menu.h"

#include "engine/core/application.h"
#include "engine/core/application_base.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/ui/button.h"
#include "engine/ui/link_button.h"
#include "engine/ui/safe_format.h"
#include "game/game_globals.h"
#include "game/game_ids.h"
#include "game/game_messages.h"
#include "game/map_dialog.h"
#include "game/new_player_dialog.h"
#include "game/options_dlg.h"
#include "game/player_list.h"
#include "game/player_profile.h"
#include "game/select_player_dialog.h"
#include "game/splash_dialog.h"
#include "graphics/image.h"
#include "platform/startup_mark.h"

MainMenu::MainMenu() = default;

MainMenu::~MainMenu() = default;

void MainMenu::OnCreate() {
  back_ = AddPage("Data\\MainMenuBack.xml");
  front_ = AddPage("Data\\MainMenuFront.xml");
  LoadMenuLogo();
  for (auto [id, name] : {std::pair{ids::BTN_MAIN_PLAY, "BTN_MAIN_PLAY"},
                          {ids::BTN_MAIN_CHANGE_NAME, "BTN_MAIN_CHANGE_NAME"},
                          {ids::BTN_OPTIONS, "BTN_OPTIONS"},
                          {ids::BTN_QUIT, "BTN_QUIT"}}) {
    front_->Require<Button>(id, name);
  }
  front_->RequireText(ids::TEXT_WELCOME_PLAYER, "TEXT_WELCOME_PLAYER");
  welcomeFormat_ = front_->RequireValueText(ids::STRING_WELCOME_PLAYER, "STRING_WELCOME_PLAYER");
  // The menu is the bottom of the stack: a page that lacks something still shows what it has.
  failed_ = !back_->IsComplete() || !front_->IsComplete();
  UpdateWelcomeText();
  PlayMusic(ids::MUSIC_MAINMENU, false, kMusicFadeMs);
}

void MainMenu::OnTransitionDone() {
  // The start-up's end for the start-up benchmark: the frame that shows the menu fully is
  // drawn and presented in this same tick. Only the first time in a run counts.
  platform::MarkStartupPoint(platform::kMainMenuShown);
}

void MainMenu::LoadMenuLogo() {
  if (!LoadProgramImage(kMenuLogoImage, "MenuLogo")) return;
  ImageInfo info;
  GetImageInfo(kMenuLogoImage, &info);
  const String url = RegistryReadString(nullptr, "PartnerURL", "", RegistryRoot::kLocalMachine);
  // The link button opens only http and https addresses, never through a shell.
  logo_ = new LinkButton(kMenuLogoImage, url.CStr());
  AddLayer(logo_, 272 - info.width, 527 - info.height);
}

void MainMenu::UpdateWelcomeText() {
  if (!front_) return;
  // Without a player the layout's own greeting stands, rather than a greeting of nobody.
  if (GetPlayerList().currentId == -1) {
    front_->ClearText(ids::TEXT_WELCOME_PLAYER);
    return;
  }
  // The greeting comes from the layout: its text is data, filled in only as a format of one %s.
  front_->SetText(ids::TEXT_WELCOME_PLAYER,
                  SafeFormat(welcomeFormat_.CStr(), GetCurrentProfile().name).CStr());
}

String MainMenu::GetWelcomeText() const {
  return front_ ? front_->GetText(ids::TEXT_WELCOME_PLAYER) : String();
}

void MainMenu::AskForPlayer() {
  if (GetPlayerList().GetCount() > 0) {
    GetCurrentProfile().Save();
    PushDialog(new SelectPlayerDialog(), true, true, true);
  } else {
    PushDialog(new NewPlayerDialog(), true, true, true);
  }
}

void MainMenu::Play() {
  if (GetPlayerList().currentId == -1) {
    AskForPlayer();
    return;
  }
  SwitchToDialog(new MapDialog(false));
}

bool MainMenu::OnCommand(int id) {
  switch (id) {
    case ids::BTN_OPTIONS:
      PushDialog(new OptionsDlg(nullptr), true, true, true);
      return true;
    case ids::BTN_QUIT:
      QuitApplication();
      return true;
    case ids::BTN_MAIN_CHANGE_NAME:
      GetCurrentProfile().Save();
      PushDialog(new SelectPlayerDialog(), true, true, true);
      return true;
    case ids::BTN_MAIN_PLAY:
      Play();
      return true;
    default:
      return false;
  }
}

void MainMenu::OnNotify(int sourceId, int code, int a, int b) {
  if (sourceId == kMessagePlayerChosen && a == ids::BTN_OK) {
    UpdateWelcomeText();
  } else if (sourceId == kMessagePlayerMade && code == 0) {
    PlayerList& players = GetPlayerList();
    if (players.currentId == -1 && players.GetCount() > 0) {
      // Players existed but none was current: the one just made is the one to play, so the
      // menu does not ask again.
      const int id = players.SelectByIndex(players.GetCount() - 1);
      GetCurrentProfile().Load(id, players.GetName(id), players.GetCharacter(id));
      players.Save();
    }
    UpdateWelcomeText();
    Play();
  }
}
