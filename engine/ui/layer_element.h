#pragma once
// Base of the drawables attached to a layer that are not nodes of the tree (animation effects,
// sprite animations, countdowns, particle engines). The owner layer updates, draws and pauses
// them, and deletes them when it is destroyed.
class Layer;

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
  Layer* owner_ = nullptr;
  int id_ = -1;
  bool hidden_ = false;
  bool notify_dialog_ = false;
  bool notify_layer_ = false;
};
