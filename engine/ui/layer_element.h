#pragma once
// Base of the drawables attached to a layer that are not nodes of the tree (animation effects,
// sprite animations, countdowns, particle engines). The owner layer updates, draws and pauses
// them, and deletes them when it is destroyed.
class Layer;

// Notification codes an element sends to its owner: OnNotify (element id, code, a, b).
enum ElementNotification {
  kNotifyKeyframe = 3,       // a = keyframe index, b = 1 for the last one
  kNotifyParticlesDone = 4,  // the engine's particles died out or its fade ended
  kNotifyEmission = 5,       // a = emitter index, b = next frame << 16 | lateness
  kNotifyCountdownExpired = 6,
  kNotifyDrainStep = 7,  // a = drain progress per mille
  kNotifyDrainDone = 8,
  kNotifyCountdownWarning = 9  // a = remaining ms
};

// The clock that holds an element's time while it is paused or its owner is inactive. When the
// hold ends, Change returns how long it lasted, and the element moves its own start forward by
// that much, so it goes on where it stood.
class ElementPauseClock {
 public:
  // held: either flag is set; now: the engine time.
  int Change(bool held, int now) {
    if (held && !running_) {
      begin_ = now;
      running_ = true;
    } else if (!held && running_) {
      running_ = false;
      return now - begin_;
    }
    return 0;
  }
  bool IsRunning() const { return running_; }
  // A start made during a hold counts its time from now on.
  void Restart(int now) {
    if (running_) begin_ = now;
  }

 private:
  int begin_ = 0;
  bool running_ = false;
};

class LayerElement {
 public:
  LayerElement() = default;
  LayerElement(const LayerElement&) = delete;
  LayerElement& operator=(const LayerElement&) = delete;
  virtual ~LayerElement() = default;

  virtual void SetPaused(bool paused) = 0;
  virtual void OnAttach() {}
  // now is the engine's frame time; true when something changed that needs a redraw.
  virtual bool Update(int now) = 0;
  virtual void Draw() = 0;
  virtual void SetOwnerInactive(bool inactive) = 0;

  void Attach(Layer* owner) {
    owner_ = owner;
    OnAttach();
  }
  Layer* GetOwner() const { return owner_; }

  void SetHidden(bool hidden) { hidden_ = hidden; }
  bool IsHidden() const { return hidden_; }
  void DrawIfShown() {
    if (!hidden_) Draw();
  }
  void DrawNow() { Draw(); }

  void SetId(int id) { id_ = id; }
  int GetId() const { return id_; }
  void SetNotify(bool to_dialog, bool to_layer) {
    notify_dialog_ = to_dialog;
    notify_layer_ = to_layer;
  }
  bool NotifiesDialog() const { return notify_dialog_; }
  bool NotifiesLayer() const { return notify_layer_; }

 protected:
  // The engine's frame time now, through the owner; 0 before the element is attached. Pause
  // clocks read it at the moment of the change, which may fall between two updates.
  int EngineTime() const;
  // OnNotify (id, code, a, b) on the owner's dialog and then on the owner, as the flags say.
  void Notify(int code, int a, int b);

  Layer* owner_ = nullptr;
  int id_ = -1;
  bool hidden_ = false;
  bool notify_dialog_ = false;
  bool notify_layer_ = false;
};
