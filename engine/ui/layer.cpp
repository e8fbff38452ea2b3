/*
 * Runs one node of a tree of layers: its place, visibility, activity, clock, timers and event
 * subscriptions. Attach ties it to engine, dialog and parent; from then on visibility and activity
 * changes pass down to the children, and each layer stops or resumes its own clock. The engine and
 * the dialog call back through Tick and the Dispatch methods, which hand over to the virtual
 * handlers, with mouse positions made local. A handler may close the dialog, so Tick checks the
 * abort flag between steps. Destroy has to run before a layer is deleted, as it ends the
 * subscriptions and frees what the layer owns.
 */
#include "engine/ui/layer.h"

#include "engine/base/random.h"
#include "engine/base/win_arith.h"
#include "engine/ui/dialog.h"
#include "engine/ui/layer_element.h"
#include "engine/ui/radio_button_group.h"
#include "engine/ui/text_entry.h"
#include "platform/window.h"

namespace {

void EmptyRect(Rect* rect) {
  *rect = Rect{};
}

}  // namespace

Layer::Layer() {
  Init();
}

Layer::Layer(const char* layout) {
  Init();
  BindLayout(layout);
}

void Layer::Init() {
  // Every layer reseeds the shared generator, as the game's randomness has always done.
  SeedRandomFromTickCount();
}

Layer::~Layer() {
  // Only the clip rectangle is freed here; children, elements and timers are freed by Destroy.
  delete clip_;
}

// --- Tree -------------------------------------------------------------------------------------

void Layer::Attach(LayerHost* engine, Dialog* dialog, int x, int y, Layer* parent) {
  dialog_ = dialog;
  engine_ = engine;
  parent_ = parent;
  x_ = x;
  y_ = y;
  // Local time starts at 0 on attaching. This must precede SyncClock, which may take a pause start
  // to be measured against it.
  clockOffset_ = GetEngineTime();
  // A layer joins a hidden or inactive branch hidden or inactive itself, so that nothing under
  // a hidden parent or an inactive dialog takes input.
  if (parent) {
    inheritedVisible_ = parent->IsVisible();
    inheritedActive_ = parent->IsActive();
  } else if (dialog) {
    // Only a layer without a parent asks the dialog; others take its state through their parent.
    inheritedActive_ = dialog->IsActive();
  }
  SyncClock();
  RegisterSubscriptions();
  // The handlers run once engine, dialog and clock are in place: OnCreate before the layout is
  // attached, OnLoaded after it.
  OnCreate();
  AttachLayout();
  OnLoaded();
}

void Layer::AddChild(Layer* child, int x, int y) {
  if (!child) return;
  child->Attach(engine_, dialog_, x, y, this);
  // The child joins the list only after Attach, so FindChild on the parent does not find it yet
  // while its OnCreate and OnLoaded run.
  children_.push_back(child);
}

void Layer::AddFocusableChild(TextEntry* child, int x, int y) {
  if (!child) return;
  // Attached first, so that the child knows its dialog by the time it enters the focus list.
  AddChild(child, x, y);
  if (dialog_) dialog_->AddFocusControl(child);
}

void Layer::AddElement(LayerElement* element, bool append) {
  if (!element) return;
  element->Attach(this);
  if (append)
    elements_.push_back(element);
  else
    elements_.insert(elements_.begin(), element);
  // SetClockPaused reaches only elements already in the list, so one that joins a paused layer is
  // told here.
  if (paused_) element->SetOwnerInactive(true);
  // Elements are updated from Tick, so the layer must subscribe. This also clears
  // tickWhileInactive_; a layer that is to tick while inactive has to subscribe again afterwards.
  SubscribeUpdate(true, false);
}

void Layer::Destroy() {
  OnDestroy();
  std::vector<Layer*> children;
  // The list is emptied before the first child goes, so code that runs during the teardown and
  // walks children_ does not meet a deleted one.
  children.swap(children_);
  for (Layer* child : children) {
    child->Destroy();
    delete child;
  }
  std::vector<LayerElement*> elements;
  elements.swap(elements_);
  for (LayerElement* element : elements) delete element;
  SubscribeHover(false);
  SubscribeCommands(false);
  SubscribeMouseButtons(false);
  SubscribeMouseMove(false);
  SubscribeKeyDown(false);
  SubscribeChar(false);
  // This may sync the clock, which walks elements_; the swap above has emptied that list, so no
  // deleted element is reached.
  SubscribeUpdate(false, false);
  // The engine must not keep pointing at a layer that is about to be deleted.
  if (engine_) engine_->ForgetLayer(this);
  // Here as in Tick, the current timer is removed during the walk, so ForEach has to tolerate
  // that.
  timers_.ForEach([&](LayerTimer* timer) {
    timers_.Remove(timer);
    delete timer;
  });
  delete clip_;
  // Cleared so that the destructor does not delete it a second time.
  clip_ = nullptr;
  ReleaseLayout();
}

// Searches direct children only, not their subtrees; with duplicate ids the first added wins.
Layer* Layer::FindChild(int id) const {
  for (Layer* child : children_)
    if (child->GetId() == id) return child;
  return nullptr;
}

LayerElement* Layer::FindElement(int id) const {
  for (LayerElement* element : elements_)
    if (element->GetId() == id) return element;
  return nullptr;
}

// --- Position, visibility, activity -----------------------------------------------------------

void Layer::GetScreenPosition(IntPoint* out) const {
  int x = 0;
  int y = 0;
  // Each position is relative to the parent: a layer at 5 in one at 20, in a dialog at 100, is at
  // 125.
  for (const Layer* layer = this; layer; layer = layer->parent_) {
    x += layer->x_;
    y += layer->y_;
  }
  if (dialog_) {
    IntPoint origin;
    dialog_->GetPosition(&origin);
    x += origin.x;
    y += origin.y;
  }
  out->x = x;
  out->y = y;
}

void Layer::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  // Children are told after visible_ is stored, since they get this layer's IsVisible(), and
  // before OnVisibleChanged, so that the handler meets an updated subtree.
  ForEachChild([&](Layer* child) { child->SetInheritedVisible(IsVisible()); });
  if (!visible) EmptyRect(&drawn_);
  if (engine_) engine_->RequestHoverRecheck();
  OnVisibleChanged();
  RequestRedraw();
}

// Leaves the hover recheck and the redraw to the caller; SetVisible asks for both once for the
// whole subtree.
void Layer::SetInheritedVisible(bool visible) {
  inheritedVisible_ = visible;
  EmptyRect(&drawn_);
  ForEachChild([&](Layer* child) { child->SetInheritedVisible(IsVisible()); });
  OnVisibleChanged();
}

void Layer::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  ForEachChild([&](Layer* child) { child->SetInheritedActive(IsActive()); });
  // The clock is settled before OnActiveChanged, so a handler that reads GetTime() sees the new
  // state.
  SyncClock();
  if (engine_) engine_->RequestHoverRecheck();
  OnActiveChanged();
  RequestRedraw();
}

void Layer::SetInheritedActive(bool active) {
  inheritedActive_ = active;
  ForEachChild([&](Layer* child) { child->SetInheritedActive(IsActive()); });
  // Each layer has its own clock, so each one below the change has to stop or resume itself.
  SyncClock();
  OnActiveChanged();
}

void Layer::FadeAlpha(int from, int to, int duration) {
  if (from == 0) from = 1;
  fadeFrom_ = from;
  fadeTo_ = to;
  fadeDuration_ = duration;
  // Taken in local time, so a fade stands still while the clock is paused.
  fadeStart_ = GetTime();
  SetAlpha(from);
  SubscribeUpdate(true, false);
}

// --- Time -------------------------------------------------------------------------------------

int Layer::GetEngineTime() const {
  return engine_ ? static_cast<int>(engine_->GetTime()) : 0;
}

int Layer::GetTime() const {
  // A paused clock stands at the moment it was paused; the flag, not the activity, tells, so
  // the pause start is never read before it was taken.
  if (paused_) return pauseStart_ - clockOffset_;
  return GetEngineTime() - clockOffset_;
}

void Layer::SetTimer(int id, int interval, int count, int firesPerInterval) {
  // count goes in twice, as the total and as the fires remaining. The layer owns the timer; Tick
  // frees it when it has finished, Destroy otherwise.
  timers_.Push(new LayerTimer{id, GetTime(), interval, count, count, firesPerInterval});
}

void Layer::PauseClock(bool paused) {
  if (tickWhileInactive_) return;
  SetClockPaused(paused);
}

void Layer::SetClockPaused(bool paused) {
  for (LayerElement* element : elements_) element->SetOwnerInactive(paused);
  if (!paused_ && paused) {
    pauseStart_ = GetEngineTime();
    paused_ = true;
  } else if (paused_ && !paused) {
    // The length of the pause is added to the offset: paused at 1000 and resumed at 1400, the
    // offset grows by 400 and local time goes on from where it stopped.
    clockOffset_ += GetEngineTime() - pauseStart_;
    paused_ = false;
  }
}

void Layer::SyncClock() {
  // Must run after each change of activity or of tickWhileInactive_. It also ends a pause made
  // through PauseClock if the layer is active.
  bool paused = !IsActive() && !tickWhileInactive_;
  if (paused != paused_) SetClockPaused(paused);
}

bool Layer::Aborted() {
  return AbortFlag();
}

bool Layer::Tick(int engineTime) {
  if (!AcceptsInput() && !tickWhileInactive_) return false;
  LayerHost::DispatchScope scope(engine_);
  int local = engineTime - clockOffset_;
  // Subscribing sets lastTick_, so the first delta counts from then and not from time 0.
  frameDelta_ = local - lastTick_;
  lastTick_ = local;
  bool redraw = false;

  // A callback that closes the dialog sets the abort flag; the layer itself stays allocated
  // until the engine's walk is over, but nothing more of this tick may run.
  bool aborted = false;
  timers_.ForEach([&](LayerTimer* timer) {
    // The walk cannot be left early, so after an abort the remaining calls do nothing.
    if (aborted) return;
    if (RunTimer(timer, local)) {
      timers_.Remove(timer);
      delete timer;
    }
    aborted = Aborted();
  });
  if (aborted) return true;

  // Walked by index, because an Update that adds an element could invalidate iterators. Elements
  // get engine time, not local time.
  for (size_t i = 0; i < elements_.size(); ++i) {
    if (elements_[i]->Update(engineTime)) redraw = true;
    if (Aborted()) return true;
  }

  if (fadeDuration_ > 0) {
    // A fade from 55 to 255 over 400 stands at 105 when t is 100. Past the end the exact target is
    // set, and duration 0 marks the fade as finished.
    int t = lastTick_ - fadeStart_;
    if (t > fadeDuration_) {
      alpha_ = fadeTo_;
      fadeDuration_ = 0;
    } else {
      alpha_ = fadeFrom_ + MulDiv(fadeTo_ - fadeFrom_, t, fadeDuration_);
    }
    SetAlpha(alpha_);
    redraw = true;
  }

  if (Update()) redraw = true;
  return redraw;
}

bool Layer::RunTimer(LayerTimer* timer, int localTime) {
  if (localTime - timer->start <= timer->interval) return false;
  // Moving start by one interval, not to the current time, avoids drift. With interval 100 and
  // start 0, a tick at 250 fires and sets start to 100, so a tick at 260 fires again to catch up.
  timer->start += timer->interval;
  return FireTimer(timer);
}

bool Layer::FireTimer(LayerTimer* timer) {
  for (int i = 0; i < timer->firesPerInterval; ++i) {
    --timer->remaining;
    // The second argument counts fires from 0: with count 3, remaining is 2 on the first fire,
    // which gives 3 - 2 - 1 = 0.
    bool keep = OnTimer(timer->id, timer->count - timer->remaining - 1);
    if (!keep) timer->remaining = 0;
    // A timer set with count 0 is already below 0 here, so it goes on until OnTimer returns false.
    if (timer->remaining == 0) return true;
    if (Aborted()) break;
  }
  return false;
}

// --- Subscriptions ----------------------------------------------------------------------------

void Layer::SubscribeHover(bool on) {
  // The flag prevents double registration and, before attaching, records the wish for
  // RegisterSubscriptions to carry out. The other subscriptions work alike, with commands going to
  // the dialog instead of the engine.
  if (hoverListener_ == on) return;
  hoverListener_ = on;
  if (!engine_) return;
  if (on)
    engine_->AddHoverListener(this);
  else
    engine_->RemoveHoverListener(this);
}

void Layer::SubscribeCommands(bool on) {
  if (commandListener_ == on) return;
  commandListener_ = on;
  if (!dialog_) return;
  if (on)
    dialog_->AddCommandListener(this);
  else
    dialog_->RemoveCommandListener(this);
}

void Layer::SubscribeMouseButtons(bool on) {
  if (buttonListener_ == on) return;
  buttonListener_ = on;
  if (!engine_) return;
  if (on)
    engine_->AddButtonListener(this);
  else
    engine_->RemoveButtonListener(this);
}

void Layer::SubscribeMouseMove(bool on) {
  if (moveListener_ == on) return;
  moveListener_ = on;
  if (!engine_) return;
  if (on)
    engine_->AddMoveListener(this);
  else
    engine_->RemoveMoveListener(this);
}

void Layer::SubscribeKeyDown(bool on) {
  if (keyListener_ == on) return;
  keyListener_ = on;
  if (!engine_) return;
  if (on)
    engine_->AddKeyDownListener(this);
  else
    engine_->RemoveKeyDownListener(this);
}

void Layer::SubscribeChar(bool on) {
  if (charListener_ == on) return;
  charListener_ = on;
  if (!engine_) return;
  if (on)
    engine_->AddCharListener(this);
  else
    engine_->RemoveCharListener(this);
}

void Layer::SubscribeUpdate(bool on, bool whileInactive) {
  // Stored before the early return, so that a layer already subscribed can still change this
  // setting.
  tickWhileInactive_ = whileInactive;
  // Ticking while inactive keeps the clock running; giving it up while inactive stops it.
  SyncClock();
  if (updateListener_ == on) return;
  updateListener_ = on;
  if (on) {
    lastTick_ = GetTime();
    frameDelta_ = 0;
  } else {
    frameDelta_ = 0;
  }
  if (!engine_) return;
  if (on)
    engine_->AddUpdateListener(this);
  else
    engine_->RemoveUpdateListener(this);
}

void Layer::RegisterSubscriptions() {
  // Subscriptions made before the layer was attached take effect now.
  if (engine_) {
    if (hoverListener_) engine_->AddHoverListener(this);
    if (buttonListener_) engine_->AddButtonListener(this);
    if (moveListener_) engine_->AddMoveListener(this);
    if (keyListener_) engine_->AddKeyDownListener(this);
    if (charListener_) engine_->AddCharListener(this);
    if (updateListener_) {
      engine_->AddUpdateListener(this);
      // Before attaching there was no engine time, so the start of the first delta is taken again.
      lastTick_ = GetTime();
    }
  }
  if (dialog_ && commandListener_) dialog_->AddCommandListener(this);
}

// --- Dispatchers ------------------------------------------------------------------------------

bool Layer::DispatchMouseButton(int message, int keys, int x, int y) {
  // The range holds six consecutive messages, which leaves only WM_RBUTTONDBLCLK for the default
  // case.
  if (!AcceptsInput() || message < static_cast<int>(platform::WM_LBUTTONDOWN) ||
      message > static_cast<int>(platform::WM_RBUTTONDBLCLK))
    return false;
  IntPoint p;
  GetScreenPosition(&p);
  // Handlers get positions relative to the layer: 140 on a layer at 125 becomes 15.
  x -= p.x;
  y -= p.y;
  switch (message) {
    case platform::WM_LBUTTONDOWN:
      return OnLButtonDown(keys, x, y);
    case platform::WM_LBUTTONUP:
      return OnLButtonUp(keys, x, y);
    case platform::WM_LBUTTONDBLCLK:
      return OnLButtonDblClk(keys, x, y);
    case platform::WM_RBUTTONDOWN:
      return OnRButtonDown(keys, x, y);
    case platform::WM_RBUTTONUP:
      return OnRButtonUp(keys, x, y);
    default:
      return OnRButtonDblClk(keys, x, y);
  }
}

void Layer::DispatchMouseMove(int keys, int x, int y) {
  if (!AcceptsInput()) return;
  IntPoint p;
  GetScreenPosition(&p);
  OnMouseMove(keys, x - p.x, y - p.y);
}

// Unlike the other mouse dispatchers, the two for drags do not ask AcceptsInput, so a drag under
// way still gets its moves and its end if the layer is hidden meanwhile.
void Layer::DispatchDragEnd(int keys, int x, int y) {
  IntPoint p;
  GetScreenPosition(&p);
  OnDragEnd(keys, x - p.x, y - p.y);
}

void Layer::DispatchDragMove(int keys, int x, int y) {
  IntPoint p;
  GetScreenPosition(&p);
  OnDragMove(keys, x - p.x, y - p.y);
}

bool Layer::DispatchCommand(int id) {
  return AcceptsInput() && OnCommand(id);
}

bool Layer::DispatchDoubleClickCommand(int id) {
  return AcceptsInput() && OnDoubleClickCommand(id);
}

bool Layer::DispatchKeyDown(int key, int repeat, int flags) {
  return AcceptsInput() && OnKeyDown(key, repeat, flags);
}

void Layer::DispatchMouseHover(bool entered, int keys) {
  if (AcceptsInput()) OnMouseHover(entered, keys);
}

void Layer::DispatchChar(int character, int repeat, int flags) {
  if (AcceptsInput()) OnChar(character, repeat, flags);
}

// --- Notifications, cursor, capture, drag, sound ----------------------------------------------

void Layer::NotifyDialog(int sourceId, int code, int a, int b) {
  if (dialog_) dialog_->OnNotify(sourceId, code, a, b);
}

void Layer::NotifyParent(int sourceId, int code, int a, int b) {
  // Goes one level up only; passing it further is left to the parent's OnNotify.
  if (parent_) parent_->OnNotify(sourceId, code, a, b);
}

void Layer::SetCursor(int shape, bool now) {
  if (cursor_ == shape) return;
  cursor_ = shape;
  if (engine_) engine_->SetLayerCursor(this, shape, now);
}

void Layer::ResetCursor() {
  if (engine_) engine_->ResetCursor();
  // Without this, a later SetCursor with the earlier shape would count as unchanged and be
  // dropped.
  cursor_ = kCursorArrow;
}

void Layer::SetCapture(bool on) {
  if (engine_) engine_->SetCaptureLayer(this, on);
}

void Layer::BeginDrag(Layer* target, int flags, int left, int top, int right, int bottom) {
  if (engine_) engine_->BeginDrag(target, flags, left, top, right, bottom);
}

void Layer::EndDrag(bool notify) {
  if (engine_) engine_->EndDrag(notify);
}

void Layer::PlaySound(int soundId, bool startPaused) {
  if (engine_) engine_->PlaySound(soundId, startPaused);
}

void Layer::StopSound(int soundId, int fadeMs) {
  if (engine_) engine_->StopSound(soundId, fadeMs);
}

// The body needs the :: prefix to reach the process-wide function; without it the method would
// call itself endlessly.
void Layer::RequestRedraw() {
  ::RequestRedraw();
}

// --- Drawn rectangle --------------------------------------------------------------------------

void Layer::AddDrawnRect(const Rect& rect) {
  UnionRect(&drawn_, drawn_, rect);
}

void Layer::GetTreeDrawnRect(Rect* out) const {
  *out = drawn_;
  // Each child adds the area of its own subtree. Hiding a layer empties its rectangle and those
  // below it, so no stale area remains.
  for (const Layer* child : children_) {
    Rect r;
    child->GetTreeDrawnRect(&r);
    UnionRect(out, *out, r);
  }
}

void Layer::SetClipRect(const Rect* rect) {
  if (!rect) {
    delete clip_;
    clip_ = nullptr;
    return;
  }
  // The layer keeps its own copy, so rect may be a temporary; a later call reuses the allocation.
  if (!clip_) clip_ = new Rect;
  *clip_ = *rect;
}
