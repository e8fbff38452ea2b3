/*
 * A page stores its host on attaching and hands it to each layer it adds; those layers are drawn
 * in the order added and deleted with the page. Stepping functions advance the dimming and the
 * fade by a caller-supplied delta and return false at the end. Commands go to the page's own
 * handler first and then to its listeners, while one index into the focus ring says which text
 * entry has the focus.
 */
#include "engine/ui/dialog.h"

#include <algorithm>

#include "engine/ui/layer.h"
#include "engine/ui/text_entry.h"

namespace {

// The button click keeps playing when a page pauses its sounds.
constexpr int kButtonClickSound = 200;

}  // namespace

Dialog::Dialog(int x, int y) : x_(x), y_(y) {}

Dialog::~Dialog() {
  DestroyLayers();
}

void Dialog::Attach(LayerHost* engine) {
  // The host must be stored before OnCreate, because AddLayer passes it on to every layer created
  // there.
  engine_ = engine;
  OnCreate();
}

void Dialog::AddLayer(Layer* layer, int x, int y) {
  if (!layer) return;
  layer->Attach(engine_, this, x, y, nullptr);
  layers_.push_back(layer);
}

void Dialog::DestroyLayers() {
  std::vector<Layer*> layers;
  // The member list is emptied first, so code reached from a layer's Destroy finds no pointers to
  // layers already deleted.
  layers.swap(layers_);
  for (Layer* layer : layers) {
    layer->Destroy();
    delete layer;
  }
  focusRing_.clear();
  // The ring is gone, so no index into it may remain.
  focusIndex_ = -1;
}

void Dialog::Draw() {
  // By index: a layer's drawing may add layers, which moves the vector's storage.
  for (size_t i = 0; i < layers_.size(); ++i) layers_[i]->DrawTree();
  if (!active_ && dimmed_ && engine_) {
    Rect bounds;
    GetBounds(&bounds);
    engine_->BlendScreenRect(bounds, dimAlpha_, 0);
  }
}

void Dialog::GetBounds(Rect* out) const {
  *out = Rect{};
  for (const Layer* layer : layers_) {
    Rect r;
    layer->GetTreeDrawnRect(&r);
    UnionRect(out, *out, r);
  }
}

void Dialog::SetActive(bool active, bool dim) {
  // A call that leaves the active flag unchanged returns here, so its dim argument is ignored.
  if (active_ == active) return;
  active_ = active;
  dimmed_ = dim;
  if (dim) {
    dimAlpha_ = 28;
    if (engine_) engine_->AddToDimList(this);
  }
  if (pauseSoundsWhileInactive_ && engine_) engine_->PauseSounds(!active, false, kButtonClickSound);
  OnActivating();
  for (size_t i = 0; i < layers_.size(); ++i) layers_[i]->SetInheritedActive(active);
  if (engine_) engine_->RequestHoverRecheck();
  OnActivated();
}

bool Dialog::DimStep(int delta) {
  if (active_ || !dimmed_) return false;
  dimAlpha_ += delta;
  // With a delta of 20 the alpha goes from 28 to 128 in five calls that return true; the sixth
  // reaches 148, is set back to 128 and returns false.
  if (dimAlpha_ < 129) return true;
  dimAlpha_ = 128;
  return false;
}

void Dialog::StartFade(int mode) {
  // Only a fade-in and a fade-out exist; any other mode fades out, so that the fade ends.
  if (mode == kFadeIn) {
    alpha_ = 0;
    fadeState_ = kFadeIn;
  } else {
    alpha_ = 255;
    fadeState_ = kFadeOut;
  }
  skipFirstFadeStep_ = true;
}

// The fadedOut result is written only by a call that returns false, and it is true only after a
// fade-out.
bool Dialog::FadeStep(int delta, bool* fadedOut) {
  if (skipFirstFadeStep_) {
    skipFirstFadeStep_ = false;
    return true;
  }
  bool out = false;
  switch (fadeState_) {
    case kFadeOut:
      alpha_ -= delta;
      if (alpha_ >= 1) return true;
      alpha_ = 0;
      out = true;
      break;
    case kFadeIn:
      alpha_ += delta;
      if (alpha_ < 255) return true;
      alpha_ = 255;
      break;
    default:
      break;  // no fade running: nothing to wait for
  }
  fadeState_ = kFadeNone;
  if (fadedOut) *fadedOut = out;
  return false;
}

bool Dialog::RouteCommand(int id) {
  if (OnCommand(id)) return true;
  // Read after the page's own handler, so only a flag raised while the listeners run stops the
  // loop; one already set does not.
  bool wasAborted = AbortFlag();
  bool result = false;
  commandListeners_.FindIf([&](Layer* layer) {
    result = layer->DispatchCommand(id);
    // A handler that closed a dialog ends the routing: the lists may no longer be current.
    return result || (!wasAborted && AbortFlag());
  });
  return result;
}

bool Dialog::RouteDoubleClickCommand(int id) {
  if (OnDoubleClickCommand(id)) return true;
  bool wasAborted = AbortFlag();
  bool result = false;
  commandListeners_.FindIf([&](Layer* layer) {
    result = layer->DispatchDoubleClickCommand(id);
    return result || (!wasAborted && AbortFlag());
  });
  return result;
}

void Dialog::AddFocusControl(TextEntry* entry) {
  if (!entry) return;
  focusRing_.push_back(entry);
  if (focusIndex_ == -1) {
    focusIndex_ = 0;
    entry->SetFocus(true);
  }
}

TextEntry* Dialog::GetFocusedControl() const {
  if (focusIndex_ < 0 || focusIndex_ >= static_cast<int>(focusRing_.size())) return nullptr;
  return focusRing_[focusIndex_];
}

void Dialog::MoveFocus(int step) {
  int n = static_cast<int>(focusRing_.size());
  if (!active_ || n <= 1) return;
  if (TextEntry* old = GetFocusedControl()) old->SetFocus(false);
  // Adding n keeps the remainder from going negative: stepping back from 0 in a ring of 3 gives (0
  // - 1 + 3) % 3 = 2. An index outside the ring restarts at 0.
  int index = focusIndex_ < 0 || focusIndex_ >= n ? 0 : (focusIndex_ + step + n) % n;
  focusIndex_ = index;
  focusRing_[index]->SetFocus(true);
}

void Dialog::FocusNext() {
  MoveFocus(1);
}

void Dialog::FocusPrevious() {
  MoveFocus(-1);
}

void Dialog::SetFocusControl(TextEntry* entry) {
  if (!active_) return;
  auto it = std::find(focusRing_.begin(), focusRing_.end(), entry);
  // An entry outside the ring leaves the current focus untouched, since this check comes before
  // the old entry loses it.
  if (it == focusRing_.end()) return;
  if (TextEntry* old = GetFocusedControl()) old->SetFocus(false);
  focusIndex_ = static_cast<int>(it - focusRing_.begin());
  entry->SetFocus(true);
}

void Dialog::AppActivate(bool active) {
  // The index stays as it is on deactivation, so the same entry gets the focus back later.
  TextEntry* entry = GetFocusedControl();
  if (entry && entry->IsActive()) {
    entry->SetFocus(active);
    if (!active) RequestRedraw();
  }
  OnAppActivate(active);
}
