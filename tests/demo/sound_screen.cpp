// The sound screen: buttons of the layout Data\Demo\Sound.xml play the effects it loads (each
// press clicks first with the engine's click sound), start, fade, pause and stop its two music
// loops, and two sliders set the sound and music volumes.
#include "engine/base/string.h"
#include "engine/core/engine.h"
#include "engine/data/id_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/font.h"
#include "engine/ui/layer.h"
#include "engine/ui/slider.h"
#include "sound/sound_manager.h"
#include "tests/demo/demo_dialog.h"
#include "tests/demo/demo_screens.h"

namespace {

// Drives the engine's sound from one demo page. OnLoaded comes first: it subscribes to commands
// and finds the sound manager, the sliders and the pause button that the later calls rely on.
// Presses then arrive in OnCommand and slider moves in OnNotify, and what either handles ends as a
// line in the page's status. Volumes, music starts and fades go through the engine, while pausing
// and stopping go straight to the sound manager. Draw reads volumes and pause state back from that
// manager, so the panel itself remembers only which tune was started last.
constexpr int kMusicFadeInMs = 800;
constexpr int kMusicFadeMs = 1500;

int Id(const char* name) {
  return IdRegistry::Lookup(name);
}

struct EffectButton {
  const char* button;
  const char* sound;
  const char* label;
};

const EffectButton kEffects[] = {
    {"BTN_DEMO_FOUND", "SOUND_DEMO_FOUND", "found object"},
    {"BTN_DEMO_COIN", "SOUND_DEMO_COIN", "coin"},
    {"BTN_DEMO_MATCH", "SOUND_DEMO_MATCH", "match"},
    {"BTN_DEMO_WHOOSH", "SOUND_DEMO_WHOOSH", "whoosh"},
    {"BTN_DEMO_WARNING", "SOUND_DEMO_WARNING", "time warning"},
    {"BTN_DEMO_BAD", "SOUND_DEMO_BAD", "bad click"},
};

class SoundPanel : public Layer {
 public:
  explicit SoundPanel(DemoDialog* page) : Layer("Data\\Demo\\Sound.xml"), page_(page) {}

  void OnLoaded() override {
    SubscribeCommands(true);
    // Without an engine this stays null: the sliders then start at 100, Draw paints nothing and
    // OnCommand declines every id.
    sounds_ = GetEngine() ? GetEngine()->GetSoundManager() : nullptr;
    SetUpSlider("SLIDER_DEMO_SOUND_VOLUME", sounds_ ? sounds_->GetSoundVolume() : 100);
    SetUpSlider("SLIDER_DEMO_MUSIC_VOLUME", sounds_ ? sounds_->GetMusicVolume() : 100);
    pause_ = dynamic_cast<Button*>(FindChild(Id("BTN_DEMO_PAUSE")));
  }

  void Draw() override {
    Font* regular = page_->GetFont(DemoFont::kRegular);
    Font* small = page_->GetFont(DemoFont::kSmall);
    // MusicState below uses sounds_ unchecked and relies on this return.
    if (!regular || !small || !sounds_) return;
    String text;
    text.Format("%d", sounds_->GetSoundVolume());
    regular->DrawAt(this, 372, 329, 2, text.CStr(), -1, 255);
    text.Format("%d", sounds_->GetMusicVolume());
    regular->DrawAt(this, 764, 329, 2, text.CStr(), -1, 255);
    small->DrawLinesAt(this, 36, 380, 5,
                       SoundManager::IsAvailable()
                           ? "The audio device is open: the effects and the\nmusic play through it."
                           : "No audio device could be opened: the buttons\nwork, but everything "
                             "stays silent.",
                       16, 255);
    regular->DrawAt(this, 428, 380, 1, MusicState().CStr(), 330, 255);
  }

  void OnNotify(int sourceId, int code, int a, int b) override {
    if (code != Slider::kValueChanged || !GetEngine()) return;
    String status;
    if (sourceId == Id("SLIDER_DEMO_SOUND_VOLUME")) {
      GetEngine()->SetSoundVolume(a);
      status.Format("slider: sound volume %d", a);
    } else if (sourceId == Id("SLIDER_DEMO_MUSIC_VOLUME")) {
      GetEngine()->SetMusicVolume(a);
      status.Format("slider: music volume %d", a);
    } else {
      return;
    }
    page_->SetStatus(status.CStr());
  }

  bool OnCommand(int id) override {
    if (!GetEngine() || !sounds_) return false;
    String status;
    // Ids are looked up by name at each press, so a new effect needs only a row in kEffects and
    // its button and sound in the data.
    for (const EffectButton& effect : kEffects) {
      if (id != Id(effect.button)) continue;
      PlaySound(Id(effect.sound), false);
      status.Format("playing the %s sound", effect.label);
      page_->SetStatus(status.CStr());
      return true;
    }
    if (id == Id("BTN_DEMO_MUSIC_1") || id == Id("BTN_DEMO_MUSIC_2")) {
      tune_ = id == Id("BTN_DEMO_MUSIC_1") ? 1 : 2;
      GetEngine()->PlayMusic(Id(tune_ == 1 ? "MUSIC_DEMO_1" : "MUSIC_DEMO_2"), true,
                             kMusicFadeInMs);
      // Clears a pause left from the tune before, and sets the button's caption back to "Pause"
      // with it.
      SetPaused(false);
      status.Format("music: tune %d started, fading in over %d ms", tune_, kMusicFadeInMs);
    } else if (id == Id("BTN_DEMO_FADE_DOWN") || id == Id("BTN_DEMO_FADE_UP")) {
      // Both fades share one path: Fade down gives "music: fading to 20% over 1500 ms", where %d%%
      // prints the number and a literal percent sign.
      const int percent = id == Id("BTN_DEMO_FADE_DOWN") ? 20 : 100;
      GetEngine()->FadeMusic(percent, kMusicFadeMs);
      status.Format("music: fading to %d%% over %d ms", percent, kMusicFadeMs);
    } else if (id == Id("BTN_DEMO_PAUSE")) {
      SetPaused(!sounds_->IsMusicPaused());
      // The state is asked for again after the change, so the status tells what the manager
      // reports, not what was requested.
      status = sounds_->IsMusicPaused() ? "music: paused" : "music: playing again";
    } else if (id == Id("BTN_DEMO_STOP")) {
      sounds_->StopMusicStream();
      SetPaused(false);
      tune_ = 0;
      status = "music: stopped";
    } else {
      return false;
    }
    page_->SetStatus(status.CStr());
    return true;
  }

 private:
  void SetUpSlider(const char* name, int value) {
    // A layout that lacks the slider, or has another kind of widget under that id, fails the cast
    // and is passed over.
    if (auto* slider = dynamic_cast<Slider*>(FindChild(Id(name)))) {
      slider->SetNotifyTargets(false, true);
      slider->SetValue(value);
    }
  }

  // Needs sounds_ to be set; its callers are all in OnCommand, which has returned by then if it is
  // null. Sound and caption change together here, so pause only through this method.
  void SetPaused(bool paused) {
    sounds_->PauseMusic(paused);
    if (pause_) pause_->SetCaptionText(paused ? "Resume" : "Pause");
    RequestRedraw();
  }

  String MusicState() const {
    String text("Music: none playing");
    // Both tests count: tune_ says which tune was asked for, the stream whether one exists. Tune 2
    // while paused gives "Music: tune 2, paused".
    if (tune_ != 0 && sounds_->GetMusicStream() != 0)
      text.Format("Music: tune %d%s", tune_, sounds_->IsMusicPaused() ? ", paused" : "");
    return text;
  }

  DemoDialog* page_;
  SoundManager* sounds_ = nullptr;
  Button* pause_ = nullptr;
  // 0 before the first start and after Stop, otherwise 1 or 2; fading and pausing leave it alone.
  int tune_ = 0;
};

}  // namespace

void BuildSoundScreen(DemoDialog* dialog) {
  dialog->AddLayer(new SoundPanel(dialog), 0, 0);
}
