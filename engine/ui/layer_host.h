#pragma once
// LayerHost: what layers and dialogs ask of the program that shows them. The engine implements
// it and hands itself to every dialog it pushes; the user interface library never sees the
// engine itself, so it links and is tested without the libraries above it.
#include <cstdint>

#include "engine/base/rect.h"
#include "engine/base/string.h"

class Dialog;
class Font;
class Image;
class Layer;
class Transform2D;
struct ImageInfo;

// Drag flags of LayerHost::BeginDrag.
enum DragFlags { kDragFollow = 1, kDragNotify = 2, kDragClampedNotify = 4 };

class LayerHost {
 public:
  virtual ~LayerHost() = default;

  // The frame clock.
  virtual uint32_t GetTime() const = 0;
  virtual int GetFramePeriod() const = 0;

  // The listener lists that route input and updates to layers.
  virtual void AddHoverListener(Layer* layer) = 0;
  virtual void RemoveHoverListener(Layer* layer) = 0;
  virtual void AddButtonListener(Layer* layer) = 0;
  virtual void RemoveButtonListener(Layer* layer) = 0;
  virtual void AddMoveListener(Layer* layer) = 0;
  virtual void RemoveMoveListener(Layer* layer) = 0;
  virtual void AddKeyDownListener(Layer* layer) = 0;
  virtual void RemoveKeyDownListener(Layer* layer) = 0;
  virtual void AddCharListener(Layer* layer) = 0;
  virtual void RemoveCharListener(Layer* layer) = 0;
  virtual void AddUpdateListener(Layer* layer) = 0;
  virtual void RemoveUpdateListener(Layer* layer) = 0;
  // Forgets every pointer the host holds to a layer that is going away.
  virtual void ForgetLayer(Layer* layer) = 0;

  // Pointer capture, drag, hover and cursor.
  virtual void SetCaptureLayer(Layer* layer, bool set) = 0;
  virtual Layer* GetCaptureLayer() const = 0;
  virtual void BeginDrag(Layer* layer, int flags, int left, int top, int right, int bottom) = 0;
  virtual void EndDrag(bool notify) = 0;
  virtual void RequestHoverRecheck() = 0;
  virtual void SetLayerCursor(Layer* layer, int shape, bool lock) = 0;
  virtual void ResetCursor() = 0;
  virtual bool GetClipboardText(String* text) = 0;
  virtual bool SetClipboardText(const char* text) = 0;

  // Dialogs.
  virtual void AddToDimList(Dialog* dialog) = 0;

  // Sounds.
  virtual void PlaySound(int id, bool startPaused) = 0;
  virtual void StopSound(int id, int fadeMs) = 0;
  virtual void PauseSounds(bool pause, bool onlyLooping, int exceptId) = 0;

  // Images, fonts and the screen.
  virtual void LoadImageResource(int id, int colourKey) = 0;
  virtual Image* CreateImage(int width, int height, int colourKey) = 0;
  virtual Image* FindImage(int id) = 0;
  virtual void DrawImageObject(int x, int y, Image* image, const Rect* src,
                               const Transform2D* matrix, int alpha, const Rect* clip,
                               Rect* drawn) = 0;
  virtual void BlendScreenRect(const Rect& rect, int alpha, uint32_t colour) = 0;
  virtual void FillScreenRect(const Rect& rect, uint32_t colour) = 0;
  virtual void GetImageInfo(int id, ImageInfo* out) = 0;
  virtual void PrepareImageFrames(int id, int columns, int rows) = 0;
  virtual Font* LoadFontFromResource(int id, int textResourceId) = 0;
  virtual Font* FindFont(int id) = 0;

  // Callbacks of a dispatch may close their own dialog; the host deletes the dialogs destroyed
  // meanwhile when the outermost dispatch ends, so no walk or handler touches freed memory.
  class DispatchScope {
   public:
    explicit DispatchScope(LayerHost* host) : host_(host) {
      if (host_) host_->BeginDispatch();
    }
    ~DispatchScope() {
      if (host_) host_->EndDispatch();
    }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

   private:
    LayerHost* host_;
  };

 protected:
  virtual void BeginDispatch() = 0;
  virtual void EndDispatch() = 0;
};
