// Input dispatch: the window's mouse and keyboard messages become calls on the layers that
// subscribed to the engine's listener lists, newest subscription first, asked only where they
// drew in the last frame. Also the modal capture, the drag mode, the hover layer and its cursor,
// the software cursor, the Tab focus keys and the clipboard.
#include "engine/core/engine.h"
#include "engine/core/main_window.h"
#include "engine/core/services.h"
#include "engine/ui/dialog.h"
#include "engine/ui/layer.h"
#include "graphics/display_state.h"
#include "graphics/renderer.h"
#include "platform/display.h"
#include "platform/window.h"

namespace {

// The mouse messages as the layers dispatch them.
constexpr int kLButtonDown = platform::WM_LBUTTONDOWN;
constexpr int kLButtonUp = platform::WM_LBUTTONUP;
constexpr int kLButtonDblClk = platform::WM_LBUTTONDBLCLK;
constexpr int kRButtonDown = platform::WM_RBUTTONDOWN;
constexpr int kRButtonUp = platform::WM_RBUTTONUP;
constexpr int kRButtonDblClk = platform::WM_RBUTTONDBLCLK;

// Same bit as MK_SHIFT in Windows mouse messages, so polled keys and message keys can be tested
// alike.
constexpr unsigned kShiftKey = 4;

// Software cursor images and hot spots by shape.
struct CursorImage {
  int image;
  int hotX;
  int hotY;
};

// Shapes outside 1 to 4, including 0, fall to the default image. The hot spot is the pixel inside
// the image that must lie on the pointer; DrawSoftwareCursor subtracts it from the pointer
// position.
CursorImage SoftwareCursorImage(int shape) {
  switch (shape) {
    case 1:
      return {70, 8, 1};
    case 2:
      return {72, 15, 13};
    case 3:
      return {73, 9, 3};
    case 4:
      return {74, 7, 0};
    default:
      return {71, 5, 1};
  }
}

// The point must already be in game coordinates, as the InputDispatch constructor with a point
// leaves it.
bool HitsLayer(const Layer* layer, int x, int y) {
  Rect hit;
  layer->GetHitRect(&hit);
  return PtInRect(hit, x, y);
}

// Both bounds are inclusive: with 10 and 110, the value 150 gives 110 and 110 stays 110.
int Clamp(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

// Gives null while there is no window, so callers test the handle once before using it.
platform::WindowHandle HandleOf(MainWindow* window) {
  return window ? window->GetHandle() : nullptr;
}

}  // namespace

// What every input handler begins with: a dispatch scope (the dialogs closed by a handler are
// deleted when it ends) and a cleared abort flag; a pointer message also has its point in game
// coordinates.
class Engine::InputDispatch {
 public:
  explicit InputDispatch(Engine* engine) : scope_(engine) { AbortFlag() = false; }
  // Overwrites the handler's own x and y, so everything after this line in a handler works in game
  // coordinates. Whatever needs the window position must read it earlier.
  InputDispatch(Engine* engine, int* x, int* y) : InputDispatch(engine) {
    ScaleToGameCoordinates(x, y);
  }
  InputDispatch(const InputDispatch&) = delete;
  InputDispatch& operator=(const InputDispatch&) = delete;

 private:
  DispatchScope scope_;
};

void ScaleToGameCoordinates(int* x, int* y) {
  // The display knows where the picture lies in the window in every mode (scaled, letterboxed
  // or one to one); it maps the point back exactly once, here.
  Engine* engine = GetEngine();
  // Without an engine or a window the point stays as it came.
  if (!engine || !engine->GetWindow()) return;
  platform::WindowToPicture(engine->GetWindow()->GetHandle(), x, y);
}

void ScalePointToGameCoordinates(IntPoint* point) {
  ScaleToGameCoordinates(&point->x, &point->y);
}

// --- Mouse movement and hover -----------------------------------------------------------------

void Engine::OnMouseMove(unsigned keys, int x, int y) {
  // Of a stream of new positions only every second one is acted on.
  if (x != lastMovePosition_.x || y != lastMovePosition_.y) {
    // Kept in window coordinates, before the scaling below. ActOnDroppedMove feeds this point
    // through the whole handler again, so a scaled value here would be scaled twice.
    lastMovePosition_ = IntPoint{x, y};
    // With the counter at 0, a first new position makes it 1 and is dropped; the second makes it
    // 2, is handled and resets it. A message with an unchanged position bypasses the count and is
    // handled at once.
    if (++moveCounter_ < 2) {
      moveDropped_ = true;
      droppedMoveKeys_ = keys;
      return;
    }
    moveCounter_ = 0;
    // In 3D mode the pointer is an image drawn by the renderer, so a move needs a new picture even
    // when no layer changes.
    if (GetDisplayState().use3D) presentWanted_ = true;
  }
  moveDropped_ = false;
  InputDispatch input(this, &x, &y);

  // A drag takes the whole movement: move listeners, hover and cursor shape stay untouched until
  // it ends.
  if (drag_.layer) {
    Layer* dragged = drag_.layer;
    if (drag_.flags & kDragFollow) FollowDrag(x, y);
    // Moving the layer or an earlier notification can end the drag through EndDrag or ForgetLayer.
    // Comparing with the remembered layer keeps the next call from reaching one that is no longer
    // dragged.
    if ((drag_.flags & kDragNotify) && drag_.layer == dragged)
      dragged->DispatchDragMove(keys, x, y);
    if ((drag_.flags & kDragClampedNotify) && drag_.layer == dragged) {
      IntPoint p{Clamp(x, drag_.clamp.left, drag_.clamp.right),
                 Clamp(y, drag_.clamp.top, drag_.clamp.bottom)};
      // Only a change of the clamped point is reported. With a right limit of 110, moving from x
      // 150 to 180 at the same y gives 110 both times, so the second move is silent.
      if (p.x != drag_.lastClamped.x || p.y != drag_.lastClamped.y) {
        drag_.lastClamped = p;
        dragged->DispatchDragMove(keys, p.x, p.y);
      }
    }
    RenderFrame(false);
    return;
  }

  bool cornerHit = false;
  // Tested before the layers are asked, and remembered in cornerHit so that the hover step below
  // does not replace this shape.
  if (GetDisplayState().fullScreen && !captureLayer_ && PtInRect(CornerBox(), x, y)) {
    SetCursorShape(1);
    cornerHit = true;
  }

  if (!captureLayer_) {
    // The walk ends at the first layer hit, so layers beneath it hear nothing of the move. During
    // a capture no move listener is called.
    moveListeners_.FindIf([&](Layer* layer) {
      if (!HitsLayer(layer, x, y)) return false;
      layer->DispatchMouseMove(static_cast<int>(keys), x, y);
      return true;
    });
  }
  // DestroyDialog raises the flag. Once a move handler has closed a dialog, the hover step is left
  // out, because the layers are no longer those this message started with.
  if (AbortFlag()) {
    RenderFrame(false);
    return;
  }

  // A layer that is hit but hidden or inactive is passed over, so one further down the list can
  // become the hovered layer.
  Layer* hovered = hoverListeners_.FindIf(
      [&](Layer* layer) { return HitsLayer(layer, x, y) && layer->IsVisibleAndActive(); });
  // A shape shown at once is locked for the layer under the pointer (a slider thumb after its
  // drag, a list box over its rows). Nothing else releases it, so it ends when the hover moves
  // on; kept, every later hover would keep showing that one shape.
  if (hovered != hoverLayer_) cursorLocked_ = false;
  if (hovered) {
    if (hovered != hoverLayer_) {
      // The leave notice must go out before the assignment, since NotifyHover addresses whatever
      // hoverLayer_ holds at that moment.
      if (hoverLayer_ && hoverLayer_->IsVisibleAndActive()) NotifyHover(false, keys);
      hoverLayer_ = hovered;
      NotifyHover(true, keys);
    }
    bool otherCapture = captureLayer_ && captureLayer_ != hoverLayer_;
    // hoverLayer_ is tested again because the hover handler may have cleared it, for instance by
    // closing its dialog.
    if (hoverLayer_ && !otherCapture && !cursorLocked_ && !cornerHit)
      SetCursorShape(hoverLayer_->GetCursor());
  } else {
    if (!cursorLocked_ && !cornerHit) SetCursorShape(0);
    if (hoverLayer_ && hoverLayer_->IsVisibleAndActive()) NotifyHover(false, keys);
    hoverLayer_ = nullptr;
  }
  RenderFrame(false);
}

// Button handlers call this first, so that hover and drag have reached the latest pointer position
// before the press or release is delivered. It opens and ends its own dispatch before theirs
// begins.
void Engine::ActOnDroppedMove() {
  if (!moveDropped_) return;
  // The same position again is never dropped.
  OnMouseMove(droppedMoveKeys_, lastMovePosition_.x, lastMovePosition_.y);
}

void Engine::NotifyHover(bool entered, unsigned keys) {
  if (!hoverLayer_) return;
  // While another layer holds the capture, hoverLayer_ still changes, but neither the layer left
  // nor the one entered is told.
  if (captureLayer_ && captureLayer_ != hoverLayer_) return;
  hoverLayer_->DispatchMouseHover(entered, static_cast<int>(keys));
}

void Engine::FollowDrag(int x, int y) {
  // The layer keeps its distance to the pointer from the start of the drag. Start position 100,
  // pointer start 110 and pointer now 130 give 120. The limits apply to the layer's position here,
  // not to the pointer.
  IntPoint p{
      Clamp(x + drag_.layerStart.x - drag_.mouseStart.x, drag_.clamp.left, drag_.clamp.right),
      Clamp(y + drag_.layerStart.y - drag_.mouseStart.y, drag_.clamp.top, drag_.clamp.bottom)};
  if (p.x == drag_.layerNow.x && p.y == drag_.layerNow.y) return;
  drag_.layerNow = p;
  drag_.layer->SetPosition(p.x, p.y);
  RequestRedraw();
}

// --- Buttons ----------------------------------------------------------------------------------

void Engine::DispatchButton(int message, unsigned keys, int x, int y) {
  // The holder of the capture gets every button message, wherever the pointer is.
  if (captureLayer_) {
    captureLayer_->DispatchMouseButton(message, static_cast<int>(keys), x, y);
    return;
  }
  buttonListeners_.FindIf([&](Layer* layer) {
    if (!HitsLayer(layer, x, y)) return false;
    // A layer that returns false lets the press fall through to the next one hit. A closed dialog
    // stops the walk whatever the layer returned.
    return layer->DispatchMouseButton(message, static_cast<int>(keys), x, y) || AbortFlag();
  });
}

bool Engine::DispatchDoubleClick(int message, unsigned keys, int x, int y) {
  Layer* taker = buttonListeners_.FindIf([&](Layer* layer) {
    // A layer that does not accept double clicks is skipped, not treated as a cover, so a layer
    // beneath it may still take the click.
    if (!layer->AcceptsDoubleClick() || !HitsLayer(layer, x, y)) return false;
    return layer->DispatchMouseButton(message, static_cast<int>(keys), x, y) || AbortFlag();
  });
  // A walk stopped by a closing dialog did not find a taker.
  return taker && !AbortFlag();
}

bool Engine::HandleCornerBox(int x, int y) {
  // The box exists in full screen only; a press inside it returns to the window.
  if (!GetDisplayState().fullScreen || !PtInRect(CornerBox(), x, y)) return false;
  SetFullscreen(false, true);
  return true;
}

void Engine::OnLButtonDown(unsigned keys, int x, int y) {
  ActOnDroppedMove();
  InputDispatch input(this, &x, &y);
  // Read before the dispatch, because a handler may take or release the capture. The corner box
  // must stay dead for a press that went to a capture holder.
  bool captured = captureLayer_ != nullptr;
  DispatchButton(kLButtonDown, keys, x, y);
  // Runs whether or not a layer has taken the press.
  if (!captured) HandleCornerBox(x, y);
  RenderFrame(false);
}

void Engine::OnLButtonDblClk(unsigned keys, int x, int y) {
  // DoubleClickAt scales its own copies of x and y. The values here are still window coordinates,
  // and OnLButtonDown scales them once.
  if (!DoubleClickAt(kLButtonDblClk, keys, x, y)) OnLButtonDown(keys, x, y);
}

// Returns false only when no layer took the click and no dialog was closed, which tells the caller
// to handle it as a plain press.
bool Engine::DoubleClickAt(int message, unsigned keys, int x, int y) {
  ActOnDroppedMove();
  InputDispatch input(this, &x, &y);
  if (captureLayer_) {
    DispatchButton(message, keys, x, y);
  } else if (DispatchDoubleClick(message, keys, x, y)) {
    // Set only for a click taken through the listener list; a capture holder receives its release
    // as usual.
    swallowNextUp_ = true;
  } else if (!AbortFlag()) {
    return false;  // nobody takes double clicks here: it is a second press
  }
  RenderFrame(false);
  return true;
}

void Engine::ReleaseButton(int message, unsigned keys, int x, int y) {
  // The release after an accepted double click of either button is swallowed.
  if (swallowNextUp_) {
    // One release uses the flag up.
    swallowNextUp_ = false;
    return;
  }
  ActOnDroppedMove();
  InputDispatch input(this, &x, &y);
  if (captureLayer_) {
    DispatchButton(message, keys, x, y);
    RenderFrame(false);
    return;
  }
  // Only the left button ends a drag. The drag is cleared before the layer is told, so the layer
  // can begin a new one from its handler.
  if (message == kLButtonUp && drag_.layer) {
    Layer* dragged = drag_.layer;
    platform::ReleaseCapture();
    drag_.layer = nullptr;
    dragged->DispatchDragEnd(static_cast<int>(keys), x, y);
  }
  // The release that ended a drag is also offered to the button listeners, unless ending it closed
  // a dialog.
  if (!AbortFlag()) DispatchButton(message, keys, x, y);
  RenderFrame(false);
}

void Engine::OnLButtonUp(unsigned keys, int x, int y) {
  ReleaseButton(kLButtonUp, keys, x, y);
}

void Engine::OnRButtonDown(unsigned keys, int x, int y) {
  ActOnDroppedMove();
  InputDispatch input(this, &x, &y);
  DispatchButton(kRButtonDown, keys, x, y);
  RenderFrame(false);
}

void Engine::OnRButtonDblClk(unsigned keys, int x, int y) {
  if (!DoubleClickAt(kRButtonDblClk, keys, x, y)) OnRButtonDown(keys, x, y);
}

void Engine::OnRButtonUp(unsigned keys, int x, int y) {
  ReleaseButton(kRButtonUp, keys, x, y);
}

// --- Keys -------------------------------------------------------------------------------------

void Engine::OnKeyDown(int virtualKey, int repeatCount, unsigned keyFlags) {
  InputDispatch input(this);
  keyDownListeners_.FindIf([&](Layer* layer) {
    // The first layer that reports the key as handled ends the walk.
    return layer->DispatchKeyDown(virtualKey, repeatCount, static_cast<int>(keyFlags)) ||
           AbortFlag();
  });
  RenderFrame(false);
}

void Engine::OnChar(int character, int repeatCount, unsigned keyFlags) {
  InputDispatch input(this);
  charListeners_.FindIf([&](Layer* layer) {
    layer->DispatchChar(character, repeatCount, static_cast<int>(keyFlags));
    // Unlike key presses, a character goes to every listener; only a closed dialog stops the walk.
    return AbortFlag();
  });
  // 9 is the Tab character. The focus moves after the listeners have seen it, and not at all if
  // one of them closed a dialog. A negative GetKeyState means that the key is down.
  if (character == 9 && !AbortFlag() && !dialogStack_.empty()) {
    Dialog* top = dialogStack_.back();
    if (platform::GetKeyState(platform::VK_SHIFT) < 0)
      top->FocusPrevious();
    else
      top->FocusNext();
  }
  RenderFrame(false);
}

// --- Capture and drag -------------------------------------------------------------------------

void Engine::SetCaptureLayer(Layer* layer, bool set) {
  if (set) {
    captureLayer_ = layer;
    return;
  }
  if (captureLayer_) {
    Layer* holder = captureLayer_;
    // Cleared before the call, so a holder that takes a new capture in OnCaptureLost keeps it.
    captureLayer_ = nullptr;
    holder->OnCaptureLost();
  }
  hoverLayer_ = nullptr;
  hoverRecheck_ = true;
}

void Engine::BeginDrag(Layer* layer, int flags, int left, int top, int right, int bottom) {
  if (!layer) return;
  // A modal capture would keep button messages from reaching the drag, so its holder loses it
  // first.
  if (captureLayer_) {
    Layer* holder = captureLayer_;
    captureLayer_ = nullptr;
    holder->OnCaptureLost();
  }
  platform::WindowHandle handle = HandleOf(window_);
  // This is the window system's mouse capture, separate from captureLayer_: it keeps mouse
  // messages coming while the pointer is outside the window.
  if (handle) platform::SetCapture(handle);
  drag_.layer = layer;
  drag_.flags = flags;
  layer->GetPosition(&drag_.layerStart);
  drag_.layerNow = drag_.layerStart;
  platform::Point p;
  platform::GetCursorPos(&p);
  if (handle) platform::ScreenToClient(handle, &p);
  drag_.mouseStart = IntPoint{p.x, p.y};
  // The start point must be in game coordinates, because FollowDrag subtracts it from scaled
  // positions.
  ScalePointToGameCoordinates(&drag_.mouseStart);
  drag_.clamp = Rect{left, top, right, bottom};
  // The last clamped point is kept from the previous drag.
}

// Ends a drag without a button release. DropPointerState passes false, so a layer of a dialog that
// is going away gets no call.
void Engine::EndDrag(bool notify) {
  if (!drag_.layer) return;
  Layer* dragged = drag_.layer;
  platform::ReleaseCapture();
  drag_.layer = nullptr;
  if (notify) {
    IntPoint p;
    bool outside = false;
    // There is no mouse message to take the point from, so the current pointer position is read,
    // in game coordinates.
    GetCursorInfo(&p, &outside, false);
    dragged->DispatchDragEnd(static_cast<int>(GetModifierKeys()), p.x, p.y);
  }
}

// Drops every pointer to the layer held here without calling the layer back, so neither
// OnCaptureLost nor a drag end runs. The listener lists are not touched.
void Engine::ForgetLayer(Layer* layer) {
  if (!layer) return;
  if (captureLayer_ == layer) captureLayer_ = nullptr;
  if (hoverLayer_ == layer) hoverLayer_ = nullptr;
  if (drag_.layer == layer) {
    platform::ReleaseCapture();
    drag_.layer = nullptr;
  }
}

// --- Cursor -----------------------------------------------------------------------------------

void Engine::LoadCursors() {
  struct Cursor {
    int resourceId;
    platform::SystemCursor standIn;  // should the executable lack its own
  };
  // The index is the shape number that SetCursorShape takes. Shape 4 has no entry and uses the
  // system wait cursor.
  static const Cursor kCursors[4] = {{60, platform::SystemCursor::kArrow},
                                     {58, platform::SystemCursor::kHand},
                                     {76, platform::SystemCursor::kIBeam},
                                     {63, platform::SystemCursor::kSizeAll}};
  for (int i = 0; i < 4; ++i) {
    cursors_[i] = platform::LoadCursorResource(kCursors[i].resourceId);
    if (!cursors_[i]) cursors_[i] = platform::LoadSystemCursor(kCursors[i].standIn);
  }
}

platform::CursorHandle Engine::ArrowCursor() const {
  return cursors_[0] ? cursors_[0] : platform::LoadSystemCursor(platform::SystemCursor::kArrow);
}

void Engine::SetCursorShape(int shape) {
  // Without 3D the window shows a system cursor, which is set anew even for an unchanged shape. An
  // unknown shape gives the arrow.
  if (!GetDisplayState().use3D) {
    cursorShape_ = shape;
    platform::CursorHandle cursor = ArrowCursor();
    if (shape >= 1 && shape <= 3 && cursors_[shape]) cursor = cursors_[shape];
    if (shape == 4) cursor = platform::LoadSystemCursor(platform::SystemCursor::kWait);
    if (window_) window_->SetCursor(cursor);
    return;
  }
  // In 3D only the number is stored; DrawSoftwareCursor picks the image from it at the next
  // drawing.
  if (shape == cursorShape_) return;
  cursorShape_ = shape;
  presentWanted_ = true;
}

void Engine::SetLayerCursor(Layer* layer, int shape, bool lock) {
  // A layer that is not hovered can change the shape only by locking it. Passing false for lock
  // also ends a lock set by another layer.
  if (layer == hoverLayer_ || lock) SetCursorShape(shape);
  cursorLocked_ = lock;
}

void Engine::ResetCursor() {
  SetCursorShape(0);
  cursorLocked_ = false;
}

void Engine::GetCursorInfo(IntPoint* point, bool* outside, bool strict) {
  platform::Point p;
  platform::GetCursorPos(&p);
  platform::WindowHandle handle = HandleOf(window_);
  // The window is the only one of the program, so being over it is being inside its client.
  if (handle) platform::ScreenToClient(handle, &p);
  int x = p.x;
  int y = p.y;
  ScaleToGameCoordinates(&x, &y);
  *point = IntPoint{x, y};
  bool offScreen = x < 0 || y < 0 || x > 800 || y > 600;
  const DisplayState& ds = GetDisplayState();
  // In a window, outside means beyond the picture or having no window. In full screen it needs
  // both strict and the wide-screen setting, so DrawSoftwareCursor, which passes false, is never
  // outside there.
  if (!ds.fullScreen)
    *outside = offScreen || !handle;
  else
    *outside = strict && ds.wideScreenSetting && offScreen;
}

void Engine::DrawSoftwareCursor() {
  IntPoint p;
  bool outside = false;
  GetCursorInfo(&p, &outside, false);
  if (!outside) {
    if (window_) window_->SetCursor(nullptr);
    systemArrowShowing_ = false;
    CursorImage c = SoftwareCursorImage(cursorShape_);
    // For shape 2 with the pointer at (100, 100), the hot spot (15, 13) gives a rectangle from
    // (85, 87) to (117, 119).
    Rect r{p.x - c.hotX, p.y - c.hotY, p.x - c.hotX + 32, p.y - c.hotY + 32};
    renderer_->SetSoftwareCursor(&r, c.image);
  } else {
    // The arrow is set once on leaving the picture; the flag saves repeating it each frame.
    if (!systemArrowShowing_ && window_) window_->SetCursor(ArrowCursor());
    systemArrowShowing_ = true;
    Rect none{};
    renderer_->SetSoftwareCursor(&none, -1);
  }
}

void Engine::SetCursorSuppressed(bool suppressed) {
  // A plain flag, not a counter: after two calls with true, a single false ends the suppression.
  if (cursorSuppressed_ == suppressed) return;
  cursorSuppressed_ = suppressed;
  if (suppressed && GetDisplayState().use3D && !systemArrowShowing_) {
    if (window_) window_->SetCursor(ArrowCursor());
    renderer_->EraseSoftwareCursor();
  }
}

// The bits match the MK_ values of Windows mouse messages: left button and Shift held together
// give 1 + 4 = 5.
unsigned Engine::GetModifierKeys() {
  unsigned keys = 0;
  if (platform::GetKeyState(platform::VK_LBUTTON) < 0) keys |= 1;
  if (platform::GetKeyState(platform::VK_RBUTTON) < 0) keys |= 2;
  if (platform::GetKeyState(platform::VK_SHIFT) < 0) keys |= kShiftKey;
  if (platform::GetKeyState(platform::VK_CONTROL) < 0) keys |= 8;
  if (platform::GetKeyState(platform::VK_MBUTTON) < 0) keys |= 16;
  return keys;
}

// --- Clipboard --------------------------------------------------------------------------------

bool Engine::GetClipboardText(String* text) {
  std::string cp1252;
  if (!platform::GetClipboardText(&cp1252)) return false;
  // A null text only asks whether the clipboard has text.
  if (text) text->AssignChars(cp1252.data(), static_cast<int>(cp1252.size()));
  return true;
}

bool Engine::SetClipboardText(const char* text) {
  // Null becomes an empty string, since std::string must not be built from a null pointer.
  return platform::SetClipboardText(text ? std::string(text) : std::string());
}
