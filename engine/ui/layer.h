#pragma once
// Layer: the base of every visual node. A layer sits at a position relative to its parent (or to
// its dialog), owns its child layers and its elements, keeps a local clock with timers and an
// alpha fade, and receives input only through the engine's listener lists it subscribes to.
// Handlers get local coordinates: the screen point minus the dialog's and every ancestor's
// position.
#include <cstdint>
#include <vector>

#include "engine/base/string.h"
#include "engine/ui/frame_signals.h"
#include "engine/ui/layer_host.h"
#include "engine/ui/layout_builder.h"
#include "engine/ui/pointer_list.h"

class Button;
class Dialog;
class Engine;
class LayerElement;
class LayerLayout;
struct GroupLayoutItem;
struct RadioButtonGroupLayoutItem;
class TextEntry;

// One timer of a layer; times are the layer's local milliseconds.
struct LayerTimer {
  int id;
  int start;
  int interval;
  int remaining;
  int count;  // 0 fires until OnTimer returns false
  int firesPerInterval;
};

class RadioButtonGroup;
class Layer {
 public:
  // Cursor shapes a layer can show while hovered.
  enum CursorShape {
    kCursorArrow = 0,
    kCursorHand = 1,
    kCursorIBeam = 2,
    kCursorDrag = 3,
    kCursorWait = 4
  };

  Layer();
  // Binds the layout document of that file (null or missing: no layout).
  explicit Layer(const char* layout);
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;

  // Event and drawing handlers.
  virtual ~Layer();
  virtual void OnNotify(int sourceId, int code, int a, int b) {}
  virtual void Draw() {}
  virtual void DrawAfterChildren() {}
  virtual void OnCreate() {}
  virtual void OnLoaded() {}
  virtual void OnDestroy() {}
  virtual bool OnCommand(int id) { return false; }
  virtual bool OnDoubleClickCommand(int id) { return false; }
  virtual bool OnLButtonDown(int keys, int x, int y) { return false; }
  virtual bool OnLButtonDblClk(int keys, int x, int y) { return false; }
  virtual bool OnLButtonUp(int keys, int x, int y) { return false; }
  virtual bool OnRButtonDown(int keys, int x, int y) { return false; }
  virtual bool OnRButtonDblClk(int keys, int x, int y) { return false; }
  virtual bool OnRButtonUp(int keys, int x, int y) { return false; }
  virtual void OnMouseMove(int keys, int x, int y) {}
  virtual void OnDragEnd(int keys, int x, int y) {}
  virtual void OnDragMove(int keys, int x, int y) {}
  virtual void OnMouseHover(bool entered, int keys) {}
  virtual bool OnKeyDown(int key, int repeat, int flags) { return false; }
  virtual void OnChar(int character, int repeat, int flags) {}
  virtual bool Update() { return false; }
  // A timer of a layer that keeps the base handler fires once.
  virtual bool OnTimer(int id, int index) { return false; }
  virtual void OnVisibleChanged() {}
  virtual void OnActiveChanged() {}
  virtual void OnCaptureLost() {}
  virtual Button* CreateButton(int id, int imageId, int states, int orientation);

  // Tree.
  void Attach(LayerHost* engine, Dialog* dialog, int x, int y, Layer* parent);
  void AddChild(Layer* child, int x, int y);
  void AddFocusableChild(TextEntry* child, int x, int y);
  void AddElement(LayerElement* element, bool append);
  // Called by the owner before it deletes the layer.
  void Destroy();
  Layer* FindChild(int id) const;
  LayerElement* FindElement(int id) const;
  GroupLayoutItem* FindLayoutGroup(int id) const;
  RadioButtonGroup* FindRadioGroup(int id) const;
  // Makes this layer's widgets and elements from a layout's records (binding a layout does it);
  // the radio groups made for them belong to this layer.
  void CreateLayoutWidgets(LayerLayout* layout);
  Font* FindFont(int fontId) const;
  void SetId(int id) { id_ = id; }
  int GetId() const { return id_; }
  Dialog* GetDialog() const { return dialog_; }
  LayerHost* GetHost() const { return engine_; }
  // The engine that shows this page; defined by the engine library, for the screens above it.
  Engine* GetEngine() const;
  Layer* GetParent() const { return parent_; }
  LayerLayout* GetLayout() const { return layout_; }
  const std::vector<Layer*>& GetChildren() const { return children_; }
  const std::vector<LayerElement*>& GetElements() const { return elements_; }

  // Position, visibility, activity, alpha.
  void SetPosition(int x, int y) {
    x_ = x;
    y_ = y;
  }
  void GetPosition(IntPoint* out) const {
    out->x = x_;
    out->y = y_;
  }
  void GetScreenPosition(IntPoint* out) const;
  void SetVisible(bool visible);
  void SetActive(bool active);
  void SetInheritedActive(bool active);
  bool IsVisible() const { return visible_ && inheritedVisible_; }
  bool IsActive() const { return active_ && inheritedActive_; }
  bool IsVisibleAndActive() const { return IsVisible() && IsActive(); }
  bool AcceptsInput() const { return IsVisibleAndActive(); }
  void SetAlpha(int alpha) { alpha_ = alpha; }
  int GetAlpha() const { return alpha_; }
  void FadeAlpha(int from, int to, int duration);
  void SetOnTop(bool on) { onTop_ = on; }
  bool IsOnTop() const { return onTop_; }
  void SetElementsFirst(bool on) { elementsFirst_ = on; }
  void SetAcceptDoubleClick(bool on) { acceptDoubleClick_ = on; }
  bool AcceptsDoubleClick() const { return acceptDoubleClick_; }

  // Time.
  int GetEngineTime() const;
  int GetTime() const;
  int GetFrameDelta() const { return frameDelta_; }
  void SetTimer(int id, int interval, int count, int firesPerInterval);
  void PauseClock(bool paused);
  bool IsClockPaused() const { return paused_; }
  // One frame; true asks the engine to redraw.
  bool Tick(int engineTime);

  // Subscriptions to the engine's lists and the dialog's command listeners.
  void SubscribeHover(bool on);
  void SubscribeCommands(bool on);
  void SubscribeMouseButtons(bool on);
  void SubscribeMouseMove(bool on);
  void SubscribeKeyDown(bool on);
  void SubscribeChar(bool on);
  void SubscribeUpdate(bool on, bool whileInactive);
  bool TicksWhileInactive() const { return tickWhileInactive_; }

  // Dispatchers; screen coordinates in, local coordinates to the handlers.
  bool DispatchMouseButton(int message, int keys, int x, int y);
  void DispatchMouseMove(int keys, int x, int y);
  void DispatchDragEnd(int keys, int x, int y);
  void DispatchDragMove(int keys, int x, int y);
  bool DispatchCommand(int id);
  bool DispatchDoubleClickCommand(int id);
  bool DispatchKeyDown(int key, int repeat, int flags);
  void DispatchMouseHover(bool entered, int keys);
  void DispatchChar(int character, int repeat, int flags);

  // Notifications, cursor, capture, drag, sound.
  void SetNotifyTargets(bool toDialog, bool toParent) {
    notifyDialog_ = toDialog;
    notifyParent_ = toParent;
  }
  bool NotifiesDialog() const { return notifyDialog_; }
  bool NotifiesParent() const { return notifyParent_; }
  void NotifyDialog(int sourceId, int code, int a, int b);
  void NotifyParent(int sourceId, int code, int a, int b);
  void SetCursor(int shape, bool now);
  int GetCursor() const { return cursor_; }
  void ResetCursor();
  void SetCapture(bool on);
  void BeginDrag(Layer* target, int flags, int left, int top, int right, int bottom);
  void EndDrag(bool notify);
  void PlaySound(int soundId, bool startPaused);
  void StopSound(int soundId, int fadeMs);
  static void RequestRedraw();

  // Layout look-ups; the global-first ones let the global layout answer ids it holds.
  String GetLayoutText(int id) const;
  // An INT value; GetLayoutValueText gives a string value's characters (null when absent).
  int GetLayoutValue(int id) const;
  const char* GetLayoutValueText(int id) const;
  void GetLayoutRect(Rect* out, int id) const;
  void GetLayoutPoint(IntPoint* out, int id) const;
  const int* GetLayoutIntArray(int id, int* count) const;
  const IntPoint* GetLayoutPointArray(int id, int* count) const;
  const String* GetLayoutStringArray(int id, int* count) const;
  void ReloadImage(int imageId);
  Font* LoadFont(int fontId, int textResourceId);
  void LoadImageResource(int imageId, uint32_t colourKey);

  // Drawn rectangle: what the layer drew in the last frame, in screen coordinates.
  void GetDrawnRect(Rect* out) const { *out = drawn_; }
  // The mouse hit rectangle, in screen coordinates: by default what the layer drew.
  virtual void GetHitRect(Rect* out) const { *out = drawn_; }
  void SetDrawnRect(const Rect& rect) { drawn_ = rect; }
  void AddDrawnRect(const Rect& rect);
  void GetTreeDrawnRect(Rect* out) const;
  void SetClipRect(const Rect* rect);
  const Rect* GetClipRect() const { return clip_; }

  // Drawing, in layer coordinates. A null src is the whole image, a null clip none.
  void DrawTree();
  void DrawSelf();
  void DrawImage(int x, int y, int imageId, const Rect* src, int alpha, const Rect* clip);
  void DrawImageTransformed(const Transform2D* matrix, int imageId, const Rect* src, int alpha,
                            const Rect* clip);
  void DrawImageById(int x, int y, int imageId, const Rect* src, const Transform2D* matrix,
                     int alpha, const Rect* clip);
  bool DrawPackedImage(int x, int y, int imageId, const Rect* src, const Transform2D* matrix,
                       int alpha, const Rect* clip);
  void DrawImageObject(int x, int y, Image* image, const Rect* src, int alpha, const Rect* clip);
  void DrawImageObjectTransformed(const Transform2D* matrix, Image* image, const Rect* src,
                                  int alpha, const Rect* clip);
  void DrawImageCore(int x, int y, Image* image, const Rect* src, const Transform2D* matrix,
                     int alpha, const Rect* clip);
  void DrawImageOntoImage(Image* target, int x, int y, int imageId, const Rect* src, int alpha);
  void DrawImageOntoImageTransformed(Image* target, const Transform2D* matrix, int imageId,
                                     const Rect* src, int alpha);
  void DrawMaskOntoImage(Image* target, int x, int y, int maskId, const Rect* src,
                         bool clearTransparent);
  void DrawMaskOntoImageTransformed(Image* target, const Transform2D* matrix, int maskId,
                                    const Rect* src, bool clearTransparent);
  void BlendImageRect(Image* image, const Rect* rect, int alpha, uint32_t colour);
  void FillRect(const Rect& rect, uint32_t colour);
  void FillRectAlpha(const Rect& rect, int alpha, uint32_t colour);
  void DrawLine(int x1, int y1, int x2, int y2, uint32_t colour);
  void DrawFrame(const Rect& rect, uint32_t colour);

  // Images, sizes and hit tests.
  void GetImageSize(int imageId, ImageInfo* out) const;
  bool HitTestImage(int imageId, int x, int y, int alphaThreshold, int radius) const;
  void GetCellRect(Rect* out, int imageId, int index, int columns, int rows) const;
  void PrepareImageFrames(int imageId, int columns, int rows);
  Image* CreateImage(int width, int height, int colourKey);
  Image* CopyImage(int imageId);
  // The source rectangle of one cell of a sprite sheet with 2-pixel gutters between cells.
  static Rect CellRect(int width, int height, int index, int columns, int rows);

 protected:
  // Runs one timer; true when it has finished.
  bool RunTimer(LayerTimer* timer, int localTime);
  bool FireTimer(LayerTimer* timer);
  // alpha with the dialog's and the layer's alpha multiplied in.
  int CombinedAlpha(int alpha) const;

  LayerHost* engine_ = nullptr;
  Dialog* dialog_ = nullptr;
  Layer* parent_ = nullptr;
  int id_ = -1;
  bool notifyDialog_ = false;
  bool notifyParent_ = false;
  int x_ = 0;
  int y_ = 0;
  Rect drawn_ = {0, 0, 0, 0};
  Rect* clip_ = nullptr;
  std::vector<Layer*> children_;
  std::vector<LayerElement*> elements_;
  bool elementsFirst_ = false;
  bool visible_ = true;
  bool inheritedVisible_ = true;
  bool active_ = true;
  bool inheritedActive_ = true;
  int cursor_ = kCursorArrow;
  int alpha_ = 255;
  int clockOffset_ = 0;
  int pauseStart_ = 0;
  bool paused_ = false;
  int frameDelta_ = 0;
  int lastTick_ = 0;
  bool hoverListener_ = false;
  bool commandListener_ = false;
  bool buttonListener_ = false;
  bool moveListener_ = false;
  bool keyListener_ = false;
  bool charListener_ = false;
  bool updateListener_ = false;
  bool tickWhileInactive_ = false;
  bool acceptDoubleClick_ = false;
  bool onTop_ = false;
  int fadeFrom_ = 0;
  int fadeTo_ = 0;
  int fadeDuration_ = 0;
  int fadeStart_ = 0;
  PointerList<LayerTimer> timers_;
  LayerLayout* layout_ = nullptr;
  // This layer's own radio groups for the radio buttons made from widgetLayout_.
  LayerLayout* widgetLayout_ = nullptr;
  LayerRadioGroups radioGroups_;

 private:
  void Init();
  // Calls fn for each child by index: the handlers it reaches may add children, which moves the
  // vector's storage.
  template <typename F>
  void ForEachChild(F&& fn) {
    for (size_t i = 0; i < children_.size(); ++i) fn(children_[i]);
  }
  void SetInheritedVisible(bool visible);
  // Pauses or resumes the clock, whatever the tick-while-inactive setting.
  void SetClockPaused(bool paused);
  // Brings the clock in line with the activity: paused while inactive, unless ticking anyway.
  void SyncClock();
  void RegisterSubscriptions();
  void BindLayout(const char* name);
  void AttachLayout();
  void ReleaseLayout();
  bool LayoutPaintsFirst() const;
  // The layout that answers global-first look-ups: the bound one, or the global one alone.
  const LayerLayout* LookupLayout() const;
  void PaintLayout();
  // The sheet and rectangle of a packed image of the bound layout (the global layout first).
  bool FindPackedImage(int imageId, Image** sheet, Rect* rect) const;
  bool PackedSource(int imageId, const Rect* src, Image** sheet, Rect* source) const;
  // rect clipped by the layer's clip and moved to the screen; false when nothing is left.
  bool ScreenFillRect(const Rect& rect, Rect* out) const;
  // True when the engine's abort flag says the walk in progress must stop.
  static bool Aborted();
};

// Image-to-image drawing; the layer's position, clip and alpha play no part.
void DrawImageObjectOntoImage(Image* target, Image* image, const Rect* src,
                              const Transform2D* matrix, int alpha);
void DrawMaskObjectOntoImage(Image* target, Image* mask, const Rect* src, const Transform2D* matrix,
                             bool clearTransparent);
