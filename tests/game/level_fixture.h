#pragma once
// Levels on the started engine, with layouts and a scene written by the test: fourteen square
// objects in a row, four coin places below them, the heads-up display with its score, time and
// coin buttons. The current player is player 3 at level 10, whose location is FEL; first-time
// hints are off unless a test turns them on.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/services.h"
#include "engine/ui/animation_effect.h"
#include "engine/ui/countdown_timer.h"
#include "game/coin_slot_button.h"
#include "game/game_hooks.h"
#include "game/hidden_object_board.h"
#include "game/hidden_object_level.h"
#include "game/level_hud.h"
#include "game/level_progression.h"
#include "game/level_save_header.h"
#include "tests/game/shell_dialog_fixture.h"

class LevelTest : public ShellDialogTest {
 protected:
  static constexpr int kObjects = 14;
  static constexpr int kLevel = 10;
  static constexpr int kPlayer = 3;

  void SetUp() override {
    ShellDialogTest::SetUp();
    if (HasFatalFailure()) return;
    SetXmlDocumentFactory(&GameHooks::CreateXmlDocument);
    namespace fs = std::filesystem;
    fs::create_directories(root_ / "Data" / "Test");
    fs::create_directories(root_ / "Data" / "Scenes");
    // One file per object: the resource manager keeps one image per file.
    for (int i = 0; i < kObjects; ++i)
      WriteImage("Data/Test/obj" + std::to_string(i) + ".tga", 30, 30);
    WriteImage("Data/Test/coins_small.tga", 45 * 6 + 10, 45);
    WriteImage("Data/Test/coins_large.tga", 135 * 6 + 10, 135);
    WriteScene(LocationCodes[LevelLocations[kLevel]]);
    WriteHud();
    Write("Data\\NotifyDlg.xml",
          "<Text ID=\"TEXT_TITLE\" FontID=\"FONT_T\" x=\"400\" y=\"200\" Display=\"\"/>\n"
          "<Text ID=\"TEXT_MESSAGE\" FontID=\"FONT_T\" x=\"400\" y=\"250\" Display=\"\"/>\n" +
              ButtonXml("BTN_OK", 350, 300));
    Write("Data\\GameSceneLost.xml",
          "<Text ID=\"TEXT_TITLE\" FontID=\"FONT_T\" x=\"400\" y=\"200\" Display=\"Lost\"/>\n"
          "<Text ID=\"TEXT_MESSAGE\" FontID=\"FONT_T\" x=\"400\" y=\"250\" Display=\"\"/>\n" +
              ButtonXml("BTN_OK", 350, 300));
    PlayerProfile& profile = GetCurrentProfile();
    profile.Reset(kPlayer);
    profile.level = kLevel;
    profile.firstTimeHints = false;
  }

  void TearDown() override {
    SetXmlDocumentFactory(nullptr);
    ShellDialogTest::TearDown();
  }

  // An opaque 32-bit TGA: the alpha hit tests need an alpha channel.
  void WriteImage(const std::string& relative, int width, int height) {
    std::string out(18, '\0');
    out[2] = 2;  // uncompressed true colour
    out[12] = static_cast<char>(width & 0xFF);
    out[13] = static_cast<char>(width >> 8);
    out[14] = static_cast<char>(height & 0xFF);
    out[15] = static_cast<char>(height >> 8);
    out[16] = 32;
    out[17] = 0x28;  // top-down, 8 alpha bits
    for (int i = 0; i < width * height; ++i) out += std::string("\x40\x80\xC0\xFF", 4);
    std::ofstream((root_ / relative).string(), std::ios::binary) << out;
  }

  void WriteScene(const std::string& code) {
    std::string layer;
    std::string scene = "<?xml version=\"1.0\"?>\n<scene>\n";
    for (int i = 0; i < kObjects; ++i) {
      const std::string id = "T_OBJ" + std::to_string(i);
      layer += "<Image ID=\"" + id + "\" Src=\"Test\\obj" + std::to_string(i) + ".tga\"/>\n";
      scene += "<Object ID=\"" + id + "\" x=\"" + std::to_string(10 + 50 * i) +
               "\" y=\"100\" Display=\"Thing " + std::to_string(i) + "\"/>\n";
    }
    for (int i = 0; i < 4; ++i)
      scene += "<Object ID=\"BONUS_COIN\" x=\"" + std::to_string(10 + 100 * i) + "\" y=\"300\"/>\n";
    scene += "</scene>\n";
    layer +=
        "<Image ID=\"BONUS_COINS_SMALL\" Src=\"Test\\coins_small.tga\"/>\n"
        "<Image ID=\"BONUS_COINS_LARGE\" Src=\"Test\\coins_large.tga\"/>\n"
        "<Constant ID=\"POINT_SCENE_DIMENSIONS\" Type=\"POINT\" x=\"800\" y=\"600\"/>\n";
    Write("Data\\Scenes\\" + code + "_Layer.xml", layer);
    std::ofstream((root_ / "Data" / "Scenes" / (code + "_Scene.xml")).string()) << scene;
  }

  // With endEffects, the effects of the end sequence too: its titles, the bonus number and the
  // flying coin.
  void WriteHud(const std::string& coinCaption = "x%d", bool endEffects = false) {
    std::string hud =
        "<AnimationEffect ID=\"TEXT_SCORE\" x=\"400\" y=\"20\">"
        "<NumberTextEffect FontID=\"FONT_T\"/></AnimationEffect>\n"
        "<AnimationEffect ID=\"TEXT_TIME\" x=\"700\" y=\"20\">"
        "<NumberTextEffect FontID=\"FONT_T\"/></AnimationEffect>\n"
        "<AnimationEffect ID=\"TEXT_TIME_TITLE\" x=\"700\" y=\"5\">"
        "<TextEffect FontID=\"FONT_T\" Display=\"Time\"/></AnimationEffect>\n"
        "<AnimationEffect ID=\"TEXT_ROUND\" x=\"50\" y=\"5\">"
        "<TextEffect FontID=\"FONT_T\" Display=\"\"/></AnimationEffect>\n"
        "<String ID=\"STRING_TIME_RELAXED\" Display=\"Relaxed\"/>\n";
    const char* buttons[4] = {"BTN_HINT", "BTN_FF", "BTN_TIME2", "BTN_TIME5"};
    for (int i = 0; i < 4; ++i) {
      hud += std::string("<Button ID=\"") + buttons[i] +
             "\" Src=\"Demo\\button.png\" States=\"4\" x=\"" + std::to_string(100 + 120 * i) +
             "\" y=\"540\" FontID=\"FONT_T\" Display=\"" + coinCaption + "\"/>\n";
    }
    if (endEffects) {
      for (const char* id : {"ANI_FINISHED", "ANI_FINISHED_MINI", "ANI_BONUS_TITLE"}) {
        hud += std::string("<AnimationEffect ID=\"") + id +
               "\" x=\"400\" y=\"300\"><TextEffect FontID=\"FONT_T\" Display=\"Title\"/>"
               "</AnimationEffect>\n";
      }
      hud +=
          "<AnimationEffect ID=\"ANI_BONUS_SCORE\" x=\"686\" y=\"360\">"
          "<NumberTextEffect FontID=\"FONT_T\"/></AnimationEffect>\n"
          "<AnimationEffect ID=\"ANI_BONUS_COIN\" x=\"0\" y=\"0\">"
          "<ImageEffect Src=\"Test\\coins_small.tga\"/></AnimationEffect>\n";
    }
    Write("Data\\GameBoardUITop.xml", hud);
  }

  // Runs frames until ms of engine time have passed (a frame's pacing sleep moves the manual
  // clock too).
  void Elapse(int ms) {
    const uint32_t end = clock_.Now() + static_cast<uint32_t>(ms);
    while (clock_.Now() < end) {
      const uint32_t before = clock_.Now();
      Frame();
      if (clock_.Now() == before) clock_.Advance(16);
    }
  }

  // Pushes a scene level over the base dialog and runs until play has begun.
  HiddenObjectLevel* OpenLevel(bool resume) {
    auto* level = new HiddenObjectLevel(resume);
    engine_.PushScreen(level, false, false, false);
    Elapse(100);
    return level;
  }
  void CloseLevel() {
    CloseTopDialog(false, 1);
    Frame();
  }

  static HiddenObjectBoard* Board(HiddenObjectLevel* level) { return level->GetSceneBoard(); }

  // Clicks the entry's object and lets its flight and flying score end.
  void Find(HiddenObjectLevel* level, const SceneObject* object, int settleMs = 2600) {
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(Board(level)->OnLButtonDown(0, object->left + 5, object->top + 5));
    if (settleMs > 0) Elapse(settleMs);
  }
  // The coins lying in the picture.
  static std::vector<SceneObject*> Coins(HiddenObjectLevel* level) {
    std::vector<SceneObject*> coins;
    SceneObjectList* scene = Board(level)->GetScene();
    for (int place = 0; place < scene->ObjectCount(); ++place) {
      SceneObject* o = scene->ObjectAt(place);
      if (o->HoldsCoin() && o->active) coins.push_back(o);
    }
    return coins;
  }

  std::string SavePath() const {
    return (root_ / "saves" / (std::to_string(kPlayer) + "_" + std::to_string(kLevel) + ".sav"))
        .string();
  }
  std::vector<uint8_t> ReadSave() const {
    std::ifstream in(SavePath(), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  void WriteSave(const std::vector<uint8_t>& bytes) const {
    std::ofstream(SavePath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  // The same bytes with the trailer made right again.
  static std::vector<uint8_t> Reseal(std::vector<uint8_t> bytes) {
    bytes.resize(bytes.size() - LevelSaveHeader::kTrailerSize);
    SaveArchive archive;
    archive.OpenWriteMemory();
    for (uint8_t b : bytes) archive.WriteByte(b);
    archive.Checksum();
    return std::vector<uint8_t>(archive.GetWriteData(),
                                archive.GetWriteData() + archive.GetWriteLength());
  }
};
