// The game's dialogs on layouts of the test's own: texts that stay each dialog's own, ids a
// layout lacks, layout formats that are data, and the player, options and score dialogs'
// behaviour behind their buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app_settings.h"
#include "engine/core/services.h"
#include "engine/data/layer_layout.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/list_box.h"
#include "engine/ui/radio_button_group.h"
#include "engine/ui/text_entry.h"
#include "game/confirm_dialog.h"
#include "game/game_hooks.h"
#include "game/game_messages.h"
#include "game/high_scores_dialog.h"
#include "game/main_menu.h"
#include "game/map_dialog.h"
#include "game/new_player_dialog.h"
#include "game/new_player_mode_dialog.h"
#include "game/notify_dlg.h"
#include "game/options_dlg.h"
#include "game/relaxed_mode_dialog.h"
#include "game/select_player_dialog.h"
#include "game/splash_dialog.h"
#include "game/splash_screen.h"
#include "graphics/display_state.h"
#include "graphics/renderer.h"
#include "tests/game/shell_dialog_fixture.h"

namespace {

const char kMessageTexts[] =
    "<Text ID=\"TEXT_TITLE\" FontID=\"FONT_T\" Display=\"Layout title\" x=\"100\" y=\"100\"/>\n"
    "<Text ID=\"TEXT_MESSAGE\" FontID=\"FONT_T\" Display=\"Layout message\" x=\"100\" "
    "y=\"140\"/>\n";

class ShellDialogsTest : public ShellDialogTest {
 protected:
  void WriteMessageLayouts() {
    Write("Data\\NotifyDlg.xml", kMessageTexts + ButtonXml("BTN_OK", 300, 400));
    Write("Data\\ConfirmDlg3.xml",
          kMessageTexts + ButtonXml("BTN_YES", 200, 400) + ButtonXml("BTN_NO", 400, 400));
  }
  void WriteMenuLayouts(const char* welcome) {
    Write("Data\\MainMenuBack.xml", "");
    Write("Data\\MainMenuFront.xml",
          std::string("<Text ID=\"TEXT_WELCOME_PLAYER\" FontID=\"FONT_T\" Display=\"Welcome!\" "
                      "x=\"400\" y=\"100\"/>\n<String ID=\"STRING_WELCOME_PLAYER\" Display=\"") +
              welcome + "\"/>\n" + ButtonXml("BTN_MAIN_PLAY", 500, 200) +
              ButtonXml("BTN_MAIN_CHANGE_NAME", 500, 260) + ButtonXml("BTN_OPTIONS", 500, 320) +
              ButtonXml("BTN_QUIT", 500, 380));
  }
  void WritePlayerLayouts() {
    const std::string okCancel = ButtonXml("BTN_OK", 200, 400) + ButtonXml("BTN_CANCEL", 400, 400);
    Write("Data\\NewPlayerDlg.xml",
          "<Group ID=\"GRP_NEWPLAYER_TEXT\"><Text FontID=\"FONT_T\" Display=\"Type a name\" "
          "x=\"100\" y=\"300\"/></Group>\n<TextEntry ID=\"NEW_PLAYER_NAME\" x=\"100\" y=\"200\" "
          "Width=\"300\" Height=\"26\" MaxChars=\"20\" FontID=\"FONT_T\" yTextPos=\"13\"/>\n" +
              okCancel);
    std::string family = "<RadioButtonGroup ID=\"RADIO_BUTTON_FAMILY\">\n";
    for (int i = 0; i < 6; ++i) {
      family += "<RadioButton Src=\"Demo\\radio.png\" ID=\"IMG_FAMILY_" + std::to_string(i) +
                "\" x=\"" + std::to_string(100 + 100 * i) + "\" y=\"200\"/>\n";
    }
    Write("Data\\NewPlayerDlg2.xml", family + "</RadioButtonGroup>\n" + okCancel);
    Write("Data\\SelectPlayerDlg.xml",
          "<ListBox ID=\"LISTBOX_USER\" x=\"100\" y=\"100\" Width=\"300\" Height=\"24\" "
          "ItemsVisible=\"6\" FontID=\"FONT_T\" xTextPos=\"40\" yTextPos=\"12\" "
          "IconsSrc=\"Demo\\icons.png\" IconsCount=\"6\"/>\n"
          "<Group ID=\"GRP_NEWPLAYER_TEXT\"><Text FontID=\"FONT_T\" Display=\"Make a player\" "
          "x=\"100\" y=\"300\"/></Group>\n"
          "<String ID=\"USERLIST_DELETE_TITLE\" Display=\"Delete player\"/>\n"
          "<String ID=\"USERLIST_DELETE\" Display=\"Delete %s? %s%n%d\"/>\n" +
              ButtonXml("BTN_NEW", 100, 400) + ButtonXml("BTN_DELETE", 250, 400) +
              ButtonXml("BTN_OK", 400, 400));
  }
  void WriteOptionsLayout() {
    std::string boxes;
    int y = 200;
    for (const char* id : {"CHECKBOX_FULLSCREEN", "CHECKBOX_WIDESCREEN", "CHECKBOX_3DACCELERATION",
                           "CHECKBOX_RELAXEDMODE"}) {
      boxes += std::string("<CheckBox Src=\"Demo\\checkbox.png\" ID=\"") + id +
               "\" States=\"4\" x=\"100\" y=\"" + std::to_string(y) + "\"/>\n";
      y += 40;
    }
    Write(
        "Data\\OptionsDlg.xml",
        "<Slider Src=\"Demo\\thumb.png\" ID=\"SLIDER_MUSIC\" x=\"100\" y=\"100\" Width=\"200\"/>\n"
        "<Slider Src=\"Demo\\thumb.png\" ID=\"SLIDER_SOUND\" x=\"100\" y=\"150\" "
        "Width=\"200\"/>\n" +
            boxes +
            "<String ID=\"OPTIONS_3DACCEL_ERROR_TITLE\" Display=\"No 3D\"/>\n"
            "<String ID=\"OPTIONS_3DACCEL_ERROR\" Display=\"Not here.\"/>\n"
            "<String ID=\"OPTIONS_3DACCEL_WARNING_TITLE\" Display=\"Careful\"/>\n"
            "<String ID=\"OPTIONS_3DACCEL_WARNING\" Display=\"It may be slow.\"/>\n" +
            ButtonXml("BTN_OK", 300, 450));
  }

  // A player made as the character dialog makes one.
  int AddPlayer(const char* name, int character) {
    return GetPlayerList().CreatePlayer(name, character, &GetCurrentProfile(),
                                        &GetHighScoreTable());
  }
};

// The texts a dialog is given are its own: another dialog of the same layout shows the layout's
// texts, the cached layout never changes, and the given text is what the page draws.
TEST_F(ShellDialogsTest, NotifyTextsAreEachDialogsOwn) {
  WriteMessageLayouts();
  auto* first = new NotifyDlg();
  first->SetTitle("");  // before the push: nothing is drawn in the title's place
  engine_.PushScreen(first, true, true, false);
  first->SetMessage("First message");
  Frame();
  ASSERT_FALSE(first->HasFailed()) << first->GetPage()->GetMissing();
  LayerLayout* layout = first->GetPage()->GetContent()->GetLayout();
  ASSERT_NE(layout, nullptr);
  EXPECT_STREQ(layout->GetTextDisplay(ids::TEXT_TITLE).CStr(), "Layout title");
  EXPECT_STREQ(layout->GetTextDisplay(ids::TEXT_MESSAGE).CStr(), "Layout message");
  EXPECT_STREQ(first->GetPage()->GetText(ids::TEXT_MESSAGE).CStr(), "First message");

  std::vector<uint8_t> withEmptyTitle(800 * 600 * 4);
  ASSERT_TRUE(engine_.GetRenderer()->ReadBackBuffer(withEmptyTitle.data(), 800 * 4));
  CloseTopDialog(false, 1);
  Frame();

  auto* second = new NotifyDlg();
  engine_.PushScreen(second, true, true, false);
  Frame();
  EXPECT_STREQ(second->GetPage()->GetText(ids::TEXT_TITLE).CStr(), "Layout title");
  EXPECT_STREQ(second->GetPage()->GetText(ids::TEXT_MESSAGE).CStr(), "Layout message");
  std::vector<uint8_t> withLayoutTitle(800 * 600 * 4);
  ASSERT_TRUE(engine_.GetRenderer()->ReadBackBuffer(withLayoutTitle.data(), 800 * 4));
  // The title row (y 90 to 110) differs: the first page drew nothing there.
  int differing = 0;
  for (int y = 90; y < 112; ++y) {
    for (int x = 100; x < 260; ++x) {
      const size_t at = (static_cast<size_t>(y) * 800 + x) * 4;
      differing += withEmptyTitle[at] != withLayoutTitle[at];
    }
  }
  EXPECT_GT(differing, 20);
}

// A layout without an id its dialog needs fails the screen: the dialog names what is missing,
// leaves the stack at the next update, and its commands reach no missing control.
TEST_F(ShellDialogsTest, AMissingIdFailsTheScreenCleanly) {
  Write("Data\\NotifyDlg.xml", kMessageTexts);  // no BTN_OK
  struct Case {
    const char* what;
    std::function<PageDialog*()> make;
    int command;
    const char* missing;
  };
  const Case cases[] = {
      {"notify without OK", [] { return new NotifyDlg(); }, ids::BTN_OK, "BTN_OK"},
      {"confirm without a layout", [] { return new ConfirmDialog(3); }, ids::BTN_YES,
       "Data\\ConfirmDlg3.xml"},
      {"options", [] { return new OptionsDlg(nullptr); }, ids::BTN_OK, "SLIDER_MUSIC"},
      {"new player", [] { return new NewPlayerDialog(); }, ids::BTN_OK, "NEW_PLAYER_NAME"},
      {"character", [] { return new NewPlayerModeDialog("Ann"); }, ids::BTN_OK,
       "RADIO_BUTTON_FAMILY"},
      {"player list", [] { return new SelectPlayerDialog(); }, ids::BTN_DELETE, "LISTBOX_USER"},
      {"high scores", [] { return new HighScoresDialog(); }, ids::BTN_CLOSE, "LISTBOX_USER"},
      {"relaxed mode", [] { return new RelaxedModeDialog(); }, ids::BTN_OK, "CHECKBOX_RELAXEDMODE"},
  };
  for (const Case& c : cases) {
    PageDialog* dialog = c.make();
    engine_.PushScreen(dialog, true, true, false);
    EXPECT_TRUE(dialog->HasFailed()) << c.what;
    EXPECT_NE(dialog->GetPage()->GetMissing().find(c.missing), std::string::npos)
        << c.what << ": " << dialog->GetPage()->GetMissing();
    EXPECT_FALSE(dialog->OnCommand(c.command)) << c.what;
    dialog->OnNotify(kMessageAnswered, 0, ids::BTN_YES, 0);
    Run(32);
    EXPECT_EQ(Top(), base_) << c.what;
  }
  EXPECT_EQ(GetPlayerList().GetCount(), 0);
}

// The greeting's format is layout data: only its one %s is filled, a %n or a %d is left as text.
TEST_F(ShellDialogsTest, TheWelcomeFormatFillsOnlyTheName) {
  WriteMenuLayouts("Hi %s %n%d %s!");
  AddPlayer("Ann", 2);
  engine_.RemoveAllDialogs(false);
  auto* menu = new MainMenu();
  engine_.PushScreen(menu, false, false, false);
  Frame();
  EXPECT_FALSE(menu->HasFailed());
  EXPECT_STREQ(menu->GetWelcomeText().CStr(), "Hi Ann %n%d %s!");
  LayerLayout* layout = menu->GetFrontPage()->GetContent()->GetLayout();
  EXPECT_STREQ(layout->GetTextDisplay(ids::TEXT_WELCOME_PLAYER).CStr(), "Welcome!");
}

// Players on the list but none current (a damaged list): Play lets the player choose once
// instead of asking for a new player again and again.
TEST_F(ShellDialogsTest, PlayWithPlayersButNoneCurrentOffersTheList) {
  WriteMenuLayouts("Welcome, %s!");
  WritePlayerLayouts();
  AddPlayer("Ann", 1);
  AddPlayer("Bo", 4);
  GetPlayerList().currentId = -1;
  engine_.RemoveAllDialogs(false);
  auto* menu = new MainMenu();
  engine_.PushScreen(menu, false, false, false);
  ASSERT_TRUE(menu->OnCommand(ids::BTN_MAIN_PLAY));
  auto* list = TopAs<SelectPlayerDialog>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetListBox()->GetCount(), 2);
  list->GetListBox()->SetSelection(1);
  list->OnCommand(ids::BTN_OK);
  EXPECT_EQ(Top(), menu);
  EXPECT_EQ(GetPlayerList().currentId, 1);
  EXPECT_STREQ(GetCurrentProfile().name.CStr(), "Bo");
  EXPECT_STREQ(menu->GetWelcomeText().CStr(), "Welcome, Bo!");

  // A player made while none is current becomes the one to play: the menu does not ask again.
  GetPlayerList().currentId = -1;
  AddPlayer("Cy", 3);
  menu->OnNotify(kMessagePlayerMade, 0, 0, 0);
  EXPECT_EQ(Top(), menu);
  EXPECT_EQ(GetPlayerList().currentId, 2);
  EXPECT_STREQ(menu->GetWelcomeText().CStr(), "Welcome, Cy!");
}

// The first player: no Cancel on either dialog and OK halfway to Cancel's place; an empty name
// shows the warning; the character dialog creates the player, who becomes current.
TEST_F(ShellDialogsTest, TheFirstPlayerIsAskedForANameAndACharacter) {
  WriteMenuLayouts("Welcome, %s!");
  WritePlayerLayouts();
  engine_.RemoveAllDialogs(false);
  auto* menu = new MainMenu();
  engine_.PushScreen(menu, false, false, false);
  menu->OnCommand(ids::BTN_MAIN_PLAY);
  auto* name = TopAs<NewPlayerDialog>();
  ASSERT_NE(name, nullptr);
  Layer* content = name->GetPage()->GetContent();
  IntPoint ok;
  content->FindChild(ids::BTN_OK)->GetPosition(&ok);
  EXPECT_EQ(ok.x, 300);
  EXPECT_FALSE(content->FindChild(ids::BTN_CANCEL)->IsVisible());
  GroupLayoutItem* warning = content->FindLayoutGroup(ids::GRP_NEWPLAYER_TEXT);
  EXPECT_FALSE(warning->visible);
  name->OnCommand(ids::BTN_OK);
  EXPECT_TRUE(warning->visible);
  EXPECT_EQ(Top(), name);

  platform::headless::PostText(window_->GetHandle(), "Ann");
  platform::Message m;
  while (platform::PeekMessage(&m, true)) {
    platform::TranslateMessage(&m);
    platform::DispatchMessage(&m);
  }
  EXPECT_FALSE(warning->visible);  // typing hides it
  name->OnEnterKey();
  auto* character = TopAs<NewPlayerModeDialog>();
  ASSERT_NE(character, nullptr);
  EXPECT_STREQ(character->GetName().CStr(), "Ann");
  RadioButtonGroup* family =
      character->GetPage()->GetContent()->FindRadioGroup(ids::RADIO_BUTTON_FAMILY);
  ASSERT_NE(family, nullptr);
  EXPECT_EQ(family->GetSelectedIndex(), 0);
  family->SelectIndex(4, true);
  character->OnCommand(ids::BTN_OK);
  // The new player is greeted, and Play goes on to the map.
  EXPECT_STREQ(menu->GetWelcomeText().CStr(), "Welcome, Ann!");
  Run(600);
  EXPECT_NE(TopAs<MapDialog>(), nullptr);
  ASSERT_EQ(GetPlayerList().GetCount(), 1);
  EXPECT_EQ(GetPlayerList().currentId, 0);
  EXPECT_EQ(GetPlayerList().GetCharacter(0), 4);
  EXPECT_STREQ(GetCurrentProfile().name.CStr(), "Ann");
}

// Delete asks first, with the name filled into the layout's format as data; yes deletes the
// player that was asked about, and Delete turns inactive with the last player gone.
TEST_F(ShellDialogsTest, DeleteAsksWithASafeMessageAndRemovesThePlayer) {
  WriteMessageLayouts();
  WritePlayerLayouts();
  AddPlayer("Ann", 1);
  AddPlayer("Bo", 2);
  auto* list = new SelectPlayerDialog();
  engine_.PushScreen(list, true, true, false);
  ASSERT_FALSE(list->HasFailed()) << list->GetPage()->GetMissing();
  EXPECT_EQ(list->GetListBox()->GetSelection(), 0);  // Ann is current
  list->GetListBox()->SetSelection(1);
  list->OnCommand(ids::BTN_DELETE);
  auto* confirm = TopAs<ConfirmDialog>();
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->GetKind(), 3);
  EXPECT_STREQ(confirm->GetPage()->GetText(ids::TEXT_TITLE).CStr(), "Delete player");
  EXPECT_STREQ(confirm->GetPage()->GetText(ids::TEXT_MESSAGE).CStr(), "Delete Bo? %s%n%d");

  confirm->OnCommand(ids::BTN_NO);
  EXPECT_EQ(Top(), list);
  EXPECT_EQ(GetPlayerList().GetCount(), 2);

  list->OnCommand(ids::BTN_DELETE);
  TopAs<ConfirmDialog>()->OnCommand(ids::BTN_YES);
  EXPECT_EQ(Top(), list);
  ASSERT_EQ(GetPlayerList().GetCount(), 1);
  EXPECT_EQ(GetPlayerList().FindEntry(1), nullptr);
  EXPECT_EQ(list->GetListBox()->GetCount(), 1);

  auto* deleteButton = list->GetPage()->GetContent()->FindChild(ids::BTN_DELETE);
  list->OnCommand(ids::BTN_DELETE);
  TopAs<ConfirmDialog>()->OnCommand(ids::BTN_YES);
  EXPECT_EQ(GetPlayerList().GetCount(), 0);
  EXPECT_EQ(GetPlayerList().currentId, -1);
  EXPECT_FALSE(deleteButton->IsActive());
  // OK with nobody left shows the text that asks for a new player, and the dialog stays.
  list->OnCommand(ids::BTN_OK);
  EXPECT_TRUE(list->GetPage()->GetContent()->FindLayoutGroup(ids::GRP_NEWPLAYER_TEXT)->visible);
  EXPECT_EQ(Top(), list);
}

// The options: volumes live from the sliders, 3D refused with a message where it cannot run,
// relaxed mode told to the owner at once and stored in the profile only with OK.
TEST_F(ShellDialogsTest, OptionsChangeVolumesLiveAndRelaxedModeWithOk) {
  WriteMessageLayouts();
  WriteOptionsLayout();
  AddPlayer("Ann", 0);
  auto* options = new OptionsDlg(base_);
  engine_.PushScreen(options, true, true, false);
  ASSERT_FALSE(options->HasFailed()) << options->GetPage()->GetMissing();
  Layer* content = options->GetPage()->GetContent();
  EXPECT_FALSE(content->FindChild(ids::CHECKBOX_WIDESCREEN)->IsVisible());  // a window

  options->OnNotify(ids::SLIDER_MUSIC, 2, 30, 0);
  options->OnNotify(ids::SLIDER_SOUND, 2, 70, 0);
  EXPECT_EQ(GetAppSettings().musicVolume, 30);
  EXPECT_EQ(GetAppSettings().soundsVolume, 70);

  auto* relaxed = dynamic_cast<CheckBox*>(content->FindChild(ids::CHECKBOX_RELAXEDMODE));
  relaxed->SetChecked(true);
  options->OnCommand(ids::CHECKBOX_RELAXEDMODE);
  ASSERT_EQ(base_->notifications.size(), 1u);
  EXPECT_EQ(base_->notifications[0].source, kMessageRelaxedSwitched);
  EXPECT_EQ(base_->notifications[0].a, 1);
  EXPECT_FALSE(GetCurrentProfile().relaxed);

  // The headless display has no hardware device to offer.
  auto* acceleration = dynamic_cast<CheckBox*>(content->FindChild(ids::CHECKBOX_3DACCELERATION));
  if (!engine_.Is3DCapable()) {
    acceleration->SetChecked(true);
    options->OnCommand(ids::CHECKBOX_3DACCELERATION);
    EXPECT_FALSE(acceleration->IsChecked());
    auto* message = TopAs<NotifyDlg>();
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(message->GetPage()->GetText(ids::TEXT_TITLE).CStr(), "No 3D");
    EXPECT_STREQ(message->GetPage()->GetText(ids::TEXT_MESSAGE).CStr(), "Not here.");
    message->OnCommand(ids::BTN_OK);
    EXPECT_EQ(Top(), options);
  }

  options->OnCommand(ids::BTN_OK);
  EXPECT_TRUE(GetCurrentProfile().relaxed);
  EXPECT_EQ(GetAppSettings().musicVolume, 30);
  EXPECT_FALSE(GetDisplayState().fullScreen);
}

// The top ten: a deleted player's row keeps its own name, others take the list's, numbers are
// grouped, and the rows end at the first empty one.
TEST_F(ShellDialogsTest, HighScoresShowTheTopTenRows) {
  Write("Data\\HighScoresDlg.xml",
        "<ListBox ID=\"LISTBOX_USER\" x=\"100\" y=\"100\" Width=\"400\" Height=\"24\" "
        "ItemsVisible=\"10\" FontID=\"FONT_T\" xTextPos=\"40\" yTextPos=\"12\"/>\n" +
            ButtonXml("BTN_CLOSE", 300, 450));
  AddPlayer("Ann", 3);
  HighScoreTable& table = GetHighScoreTable();
  table.top10[0] = {0, "", 0, 1234567, 41};
  table.top10[1] = {HighScoreRow::kDeletedPlayer, "Gone", 5, 900, 2};
  table.top10[3] = {7, "Not shown", 1, 10, 0};  // after the empty row
  auto* scores = new HighScoresDialog();
  engine_.PushScreen(scores, true, true, false);
  ASSERT_FALSE(scores->HasFailed()) << scores->GetPage()->GetMissing();
  ListBox* list = scores->GetListBox();
  ASSERT_EQ(list->GetCount(), 2);
  EXPECT_STREQ(list->GetItemText(0).CStr(), "Ann\t1,234,567\t42");
  EXPECT_EQ(list->GetItemIcon(0), 3);
  EXPECT_STREQ(list->GetItemText(1).CStr(), "Gone\t900\t3");
  EXPECT_EQ(list->GetItemIcon(1), 5);
  EXPECT_FALSE(list->IsActive());
  scores->OnCommand(ids::BTN_CLOSE);
  Run(600);
  EXPECT_EQ(Top(), base_);
}

}  // namespace

namespace {

// The hooks' files: a first start reads nothing and leaves only the high scores at exit; a
// current player's profile is written too, and read back by the next start.
TEST_F(ShellDialogsTest, StartAndExitHooksReadAndWriteTheGameFiles) {
  namespace fs = std::filesystem;
  GameHooks::LoadGameState();
  EXPECT_EQ(GetPlayerList().GetCount(), 0);
  EXPECT_EQ(GetPlayerList().currentId, -1);
  EXPECT_EQ(GetCurrentProfile().id, -1);
  GameHooks::OnExit();
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(root_ / "saves")) {
    files.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(files, std::vector<std::string>{"highscores.dat"});

  GetPlayerList().CreatePlayer("Ann", 2, &GetCurrentProfile(), &GetHighScoreTable());
  GetCurrentProfile().totalScore = 1234;
  GameHooks::OnExit();
  ResetGameObjects();
  GameHooks::LoadGameState();
  EXPECT_EQ(GetPlayerList().currentId, 0);
  EXPECT_STREQ(GetCurrentProfile().name.CStr(), "Ann");
  EXPECT_EQ(GetCurrentProfile().character, 2);
  EXPECT_EQ(GetCurrentProfile().totalScore, 1234);
}

// The first dialog is the splash page that looks for a distributor's logo; after it comes the
// main menu; the factory makes no document of a root it does not know.
TEST_F(ShellDialogsTest, TheHooksGiveTheSplashThenTheMenu) {
  std::unique_ptr<Dialog> first(GameHooks::CreateFirstScreen());
  auto* splash = dynamic_cast<SplashDialog*>(first.get());
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->ShowsDistributorLogo());
  EXPECT_EQ(GameHooks::CreateXmlDocument("Dialog"), nullptr);
  WriteMenuLayouts("Welcome %s");
  GameHooks::CreateMainMenu();
  Run(1500);
  EXPECT_NE(TopAs<MainMenu>(), nullptr);
}

}  // namespace

namespace {

// With a distributor's logo file, the first page shows it on black, placed a third down, and
// after 2500 ms hands over to the built-in page, which shows the version on its own colour.
TEST_F(ShellDialogsTest, TheSplashShowsTheDistributorLogoFirst) {
  WriteFile(root_ / "SplashLogo.BMP", Bmp(400, 300));
  auto* first = new SplashDialog(true);
  engine_.PushScreen(first, false, false, false);
  ASSERT_TRUE(first->ShowsDistributorLogo());
  auto* screen = dynamic_cast<SplashScreen*>(first->GetLayers().at(0));
  ASSERT_NE(screen, nullptr);
  IntPoint at;
  screen->GetLogoPosition(&at);
  EXPECT_EQ(at.x, 200);
  EXPECT_EQ(at.y, 100);
  Run(1000);
  EXPECT_EQ(Top(), first);
  Run(2500);
  auto* second = TopAs<SplashDialog>();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_FALSE(second->ShowsDistributorLogo());
}

}  // namespace
