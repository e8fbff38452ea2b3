#pragma once
// Dialog: one page on the engine's dialog stack (a screen, a message box, a pop-up). It owns its
// top-level layers and carries the page-wide state they read: the fade alpha multiplied into
// everything they draw, the active flag with the dim overlay shown while another page lies
// above, the focus ring of its text entries and the layers that listen to its commands.
#include <vector>

#include "engine/ui/frame_signals.h"
#include "engine/ui/layer_host.h"
#include "engine/ui/pointer_list.h"

class Engine;
class Layer;
class TextEntry;

class Dialog {
 public:
  enum FadeState { kFadeNone = 0, kFadeOut = 1, kFadeIn = 3 };

  Dialog(int x = 0, int y = 0);
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  virtual ~Dialog();
  virtual void OnNotify(int sourceId, int code, int a, int b) {}
  virtual void OnCreate() = 0;
  virtual void OnAppActivate(bool active) {}
  virtual bool OnCommand(int id) { return false; }
  virtual bool OnDoubleClickCommand(int id) { return false; }
  virtual void OnActivating() {}
  virtual void OnActivated() {}
  virtual void OnClose() {}
  virtual void OnSwitchedIn() {}
  virtual void OnTransitionDone() {}
  virtual void OnEnterKey() {}

  // Called by the engine when the page joins its stack: stores the engine, then OnCreate.
  void Attach(LayerHost* engine);
  LayerHost* GetHost() const { return engine_; }
  // The engine that shows this page; defined by the engine library, for the screens above it.
  Engine* GetEngine() const;

  void AddLayer(Layer* layer, int x, int y);
  const std::vector<Layer*>& GetLayers() const { return layers_; }
  void DestroyLayers();
  void Draw();
  // The union of what the page's layers drew in the last frame.
  void GetBounds(Rect* out) const;

  void SetPosition(int x, int y) {
    x_ = x;
    y_ = y;
  }
  void GetPosition(IntPoint* out) const {
    out->x = x_;
    out->y = y_;
  }

  void SetActive(bool active, bool dim);
  bool IsActive() const { return active_; }
  bool IsDimmed() const { return dimmed_; }
  int GetDimAlpha() const { return dimAlpha_; }
  // One step of the dim overlay's darkening; false once it has ended.
  bool DimStep(int delta);
  void SetPauseSoundsWhileInactive(bool on) { pauseSoundsWhileInactive_ = on; }

  int GetAlpha() const { return alpha_; }
  void SetAlpha(int alpha) { alpha_ = alpha; }
  // 3 fades in from alpha 0; anything else fades out from 255. The next step is skipped.
  void StartFade(int mode);
  // One step of the fade; false once it has ended, with fadedOut telling which way it went.
  bool FadeStep(int delta, bool* fadedOut);
  bool IsFadingOut() const { return fadeState_ == kFadeOut; }
  int GetFadeState() const { return fadeState_; }

  void SetOpaque(bool opaque) { opaque_ = opaque; }
  bool IsOpaque() const { return opaque_; }

  void AddCommandListener(Layer* layer) { commandListeners_.Push(layer); }
  void RemoveCommandListener(Layer* layer) { commandListeners_.Remove(layer); }
  bool RouteCommand(int id);
  bool RouteDoubleClickCommand(int id);

  // Focus ring of the page's text entries.
  void AddFocusControl(TextEntry* entry);
  void FocusNext();
  void FocusPrevious();
  void SetFocusControl(TextEntry* entry);
  int GetFocusIndex() const { return focusIndex_; }
  TextEntry* GetFocusedControl() const;
  void AppActivate(bool active);

 protected:
  LayerHost* engine_ = nullptr;
  std::vector<Layer*> layers_;
  int x_;
  int y_;
  bool active_ = true;
  int alpha_ = 255;
  int dimAlpha_ = 28;
  int fadeState_ = kFadeNone;
  bool skipFirstFadeStep_ = false;
  std::vector<TextEntry*> focusRing_;
  int focusIndex_ = -1;
  bool dimmed_ = true;
  bool opaque_ = false;
  bool pauseSoundsWhileInactive_ = true;
  PointerList<Layer> commandListeners_;

 private:
  void MoveFocus(int step);
};
