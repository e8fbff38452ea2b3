#pragma once
// The core object of the running program: it owns the renderer, the resource manager, the
// sound manager and the stack of dialogs, and runs the frame cycle.
#include <cstdint>
#include <vector>

#include "engine/base/rect.h"
#include "engine/base/string.h"
#include "engine/ui/frame_signals.h"
#include "engine/ui/layer_host.h"
#include "engine/ui/pointer_list.h"

class Dialog;
class Layer;
class MainWindow;
class Renderer;
class ResourceManager;
class SoundManager;
class Image;
class Font;
class Transform2D;
struct ImageInfo;
namespace platform {
struct CursorObject;
using CursorHandle = const CursorObject*;
}  // namespace platform

class Engine : public LayerHost {
 public:
  Engine();
  ~Engine() override;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Frame cycle and life.
  bool Start(MainWindow* window, bool fullScreen, int framePeriod);
  void Stop();
  void Shutdown();
  void Tick();
  void Update(uint32_t engineTime, uint32_t delta);
  void RenderFrame(bool force);
  void Present();

  bool IsRunning() const { return running_ && !paused_; }
  uint32_t GetTime() const override { return engineTime_; }
  int GetFramePeriod() const override { return framePeriod_; }
  bool Is3DCapable() const;
  MainWindow* GetWindow() const { return window_; }
  Renderer* GetRenderer() const { return renderer_; }
  ResourceManager* GetResourceManager() const { return resourceManager_; }
  SoundManager* GetSoundManager() const { return soundManager_; }

  // Pauses nest: the engine runs again once every pause was given back.
  void SetPaused(bool pause);
  void PauseClock(bool pause);
  // A pause held for as long as the token lives, given back however its holder leaves.
  class PauseToken {
   public:
    PauseToken() = default;
    explicit PauseToken(Engine* engine);
    ~PauseToken() { Release(); }
    PauseToken(PauseToken&& other) noexcept;
    PauseToken& operator=(PauseToken&& other) noexcept;
    PauseToken(const PauseToken&) = delete;
    PauseToken& operator=(const PauseToken&) = delete;
    void Release();

   private:
    Engine* engine_ = nullptr;
  };
  [[nodiscard]] PauseToken Pause();
  void BeginBusy();
  void EndBusy();
  bool SetWaitForVBlank(bool on);

  // Display switches.
  bool SetHardwareAcceleration(bool on);
  bool SetFullscreen(bool on, bool apply);
  bool SetWideScreen(bool on);

  // Window events (from the main window).
  void OnSize(int sizeType);
  void OnFocusChanged(bool active);
  void OnPaint();
  void OnWindowMoved(int x, int y);

  // ---- Dialog stack and transitions (engine_dialogs.cpp) ----
  // A pushed, replaced or switched-in dialog joins the stack at once, so that every walk over
  // the stack (closing, switching, quitting) sees it.
  void PushScreen(Dialog* dialog, bool overlay, bool dimBelow, bool fadeIn);
  Dialog* PopScreen(bool animated, int count);
  void ReplaceTopDialog(Dialog* dialog, bool animatedClose, bool fadeIn);
  void SwitchToDialog(Dialog* dialog);
  void AddToDimList(Dialog* dialog) override;
  void DeactivateTop(bool dim);
  Dialog* CloseTopNow(int count);
  Dialog* CloseTopAnimated(int count);
  void SwitchNow();
  void FinishSwitch();
  // Takes the dialog off the stack and every list; the deletion waits while a dispatch runs.
  void DestroyDialog(Dialog* dialog, bool callOnClose);
  void RemoveAllDialogs(bool callOnClose);
  // The steps of Engine::Update that move the switch fade, the dim overlays and the dialog
  // fades; each stops when a dialog was destroyed (the abort flag).
  void StepSwitch(uint32_t delta);
  void StepDimList(uint32_t delta);
  void StepFadeList(uint32_t delta);
  const std::vector<Dialog*>& GetDialogStack() const { return dialogStack_; }
  // The topmost dialog that is not fading out, or null.
  Dialog* GetTopDialog() const;
  int GetSwitchState() const { return switchState_; }
  int GetSwitchAlpha() const { return switchAlpha_; }
  Dialog* GetSwitchDialog() const { return switchDialog_; }
  int GetBusyCount() const { return busyCount_; }
  bool IsInDimList(const Dialog* dialog) const { return dimList_.Contains(dialog); }
  bool IsInFadeList(const Dialog* dialog) const { return fadeList_.Contains(dialog); }

  void DeleteDestroyedDialogs();

 protected:
  void BeginDispatch() override;
  void EndDispatch() override;

 private:
  friend class DialogStackTestAccess;
  bool IsClosing(const Dialog* dialog) const;
  // Capture, hover and drag end when the set of dialogs changes.
  void DropPointerState(bool tellCapture);
  std::vector<Dialog*> destroyedDialogs_;
  int dispatchDepth_ = 0;

 public:
  // ---- end of dialog stack ----

  // ---- Input dispatch, drag, hover, cursors and clipboard (engine_input.cpp) ----
  void OnMouseMove(unsigned keys, int x, int y);
  void OnLButtonDown(unsigned keys, int x, int y);
  void OnLButtonDblClk(unsigned keys, int x, int y);
  void OnLButtonUp(unsigned keys, int x, int y);
  void OnRButtonDown(unsigned keys, int x, int y);
  void OnRButtonDblClk(unsigned keys, int x, int y);
  void OnRButtonUp(unsigned keys, int x, int y);
  void OnKeyDown(int virtualKey, int repeatCount, unsigned keyFlags);
  void OnChar(int character, int repeatCount, unsigned keyFlags);

  void AddHoverListener(Layer* layer) override { hoverListeners_.Push(layer); }
  void RemoveHoverListener(Layer* layer) override { hoverListeners_.Remove(layer); }
  void AddButtonListener(Layer* layer) override { buttonListeners_.Push(layer); }
  void RemoveButtonListener(Layer* layer) override { buttonListeners_.Remove(layer); }
  void AddMoveListener(Layer* layer) override { moveListeners_.Push(layer); }
  void RemoveMoveListener(Layer* layer) override { moveListeners_.Remove(layer); }
  void AddKeyDownListener(Layer* layer) override { keyDownListeners_.Push(layer); }
  void RemoveKeyDownListener(Layer* layer) override { keyDownListeners_.Remove(layer); }
  void AddCharListener(Layer* layer) override { charListeners_.Push(layer); }
  void RemoveCharListener(Layer* layer) override { charListeners_.Remove(layer); }
  void AddUpdateListener(Layer* layer) override { updateListeners_.Push(layer); }
  void RemoveUpdateListener(Layer* layer) override { updateListeners_.Remove(layer); }

  void SetCaptureLayer(Layer* layer, bool set) override;
  Layer* GetCaptureLayer() const override { return captureLayer_; }
  Layer* GetHoverLayer() const { return hoverLayer_; }
  Layer* GetDragLayer() const { return drag_.layer; }
  void BeginDrag(Layer* layer, int flags, int left, int top, int right, int bottom) override;
  void EndDrag(bool notify) override;
  void FollowDrag(int x, int y);
  void NotifyHover(bool entered, unsigned keys);
  void SetLayerCursor(Layer* layer, int shape, bool lock) override;
  void ResetCursor() override;
  void RequestHoverRecheck() override { hoverRecheck_ = true; }
  bool IsHoverRecheckRequested() const { return hoverRecheck_; }
  void SetCursorShape(int shape);
  // The executable's colour cursors (58 hand, 60 arrow, 76 I-beam, 63 drag), loaded at start.
  void LoadCursors();
  platform::CursorHandle ArrowCursor() const;
  int GetCursorShape() const { return cursorShape_; }
  bool IsCursorLocked() const { return cursorLocked_; }
  void DrawSoftwareCursor();
  void SetCursorSuppressed(bool suppressed);
  void GetCursorInfo(IntPoint* point, bool* outside, bool strict);
  bool GetClipboardText(String* text) override;
  bool SetClipboardText(const char* text) override;
  unsigned GetModifierKeys();
  // Forgets every pointer the engine holds to a layer that is going away.
  void ForgetLayer(Layer* layer) override;

 private:
  class InputDispatch;
  // One mouse button event: the capture first, else the button listeners under the point.
  void DispatchButton(int message, unsigned keys, int x, int y);
  // The button listeners under the point that accept double clicks; true when one took it.
  bool DispatchDoubleClick(int message, unsigned keys, int x, int y);
  // A double click in client pixels; false when it is to be handled as a second press.
  bool DoubleClickAt(int message, unsigned keys, int x, int y);
  void ReleaseButton(int message, unsigned keys, int x, int y);
  // A button message, and the next tick, first act on a move the throttle dropped, so that a
  // press or release after a single report of a new position (a tap, a jump of the pointer)
  // finds the hover and the drag where the pointer is.
  void ActOnDroppedMove();
  bool HandleCornerBox(int x, int y);

 public:
  // ---- end of input ----

  // ---- Services (services.cpp) ----
  void LoadSampleResource(int id, bool loop);
  void PlaySound(int id, bool startPaused) override;
  void StopSound(int id, int fadeMs) override;
  void StopAllSoundsExcept(int id);
  void PauseSounds(bool pause, bool onlyLooping, int exceptId) override;
  void PlayMusic(int id, bool restart, int fadeInMs);
  void SetupMusicPlaylist(const int* trackIds, const int* trackParams, int trackCount, bool shuffle,
                          const int* secondIds, int secondCount, const int* thirdIds,
                          int thirdCount, int mode, int fadeMs);
  // Stored as the SoundsVolume and MusicVolume settings; passed on only while sounds or music
  // are switched on, and 0 otherwise.
  void SetSoundVolume(int volume);
  void SetMusicVolume(int volume);
  void FadeMusic(int percent, int ms);
  bool LoadImageFile(int id, const char* path, int colourKey);
  void LoadImageResource(int id, int colourKey) override;
  Image* CreateImage(int width, int height, int colourKey) override;
  Image* FindImage(int id) override;
  void DrawImageObject(int x, int y, Image* image, const Rect* src, const Transform2D* matrix,
                       int alpha, const Rect* clip, Rect* drawn) override;
  void BlendScreenRect(const Rect& rect, int alpha, uint32_t colour) override;
  void FillScreenRect(const Rect& rect, uint32_t colour) override;
  void GetImageInfo(int id, ImageInfo* out) override;
  void PrepareImageFrames(int id, int columns, int rows) override;
  Font* LoadFontFromResource(int id, int textResourceId) override;
  Font* FindFont(int id) override;
  // ---- end of services ----

  // The corner box: the click area in the top right corner in full screen.
  const Rect& CornerBox() const { return cornerBox_; }
  // The use-3D flag as Engine::Start found it.
  bool Is3DInUseAtStart() const { return use3DAtStart_; }

  // 1000 / rate with the rate clamped to 60..100 Hz (-1, a rate the display does not report,
  // counts as 60).
  static int FramePeriodForRate(int rate);

  // Sets up the display through the renderer; returns the renderer's HRESULT-style result.
  int32_t InitDisplay(bool fullScreen, bool retryAllowed);

 private:
  friend class EngineTestAccess;
  void SetPausedByWindow(bool pausedByWindow);
  // A display switch that failed: reports the error, quits the application, returns false.
  bool FailDisplaySwitch(int32_t hr);

  Renderer* renderer_ = nullptr;
  ResourceManager* resourceManager_ = nullptr;
  int framePeriod_ = 16;
  bool derivePeriod_ = false;
  bool paused_ = true;
  bool running_ = false;
  int pauseCount_ = 0;  // the pauses taken with SetPaused or a PauseToken
  int pauseDepth_ = 0;  // the clock's pauses
  bool restorePending_ = false;
  bool pausedByWindow_ = false;  // the clock pause held for a minimised or inactive window
  uint32_t startTime_ = 0;
  uint32_t pauseStart_ = 0;
  uint32_t lastPresent_ = 0;
  uint32_t lastTick_ = 0;
  MainWindow* window_ = nullptr;
  bool applicationActive_ = true;
  Layer* captureLayer_ = nullptr;
  bool hoverRecheck_ = false;
  std::vector<Dialog*> dialogStack_;
  PointerList<Layer> hoverListeners_;
  PointerList<Layer> buttonListeners_;
  PointerList<Layer> moveListeners_;
  PointerList<Layer> keyDownListeners_;
  PointerList<Layer> charListeners_;
  PointerList<Layer> updateListeners_;
  PointerList<Dialog> dimList_;
  PointerList<Dialog> fadeList_;
  Layer* hoverLayer_ = nullptr;
  struct DragRecord {
    Layer* layer = nullptr;
    Rect clamp;
    IntPoint mouseStart;
    IntPoint layerStart;
    IntPoint layerNow;
    IntPoint lastClamped;
    int flags = 0;
  } drag_;
  uint32_t engineTime_ = 0;
  bool timerActive_ = false;
  SoundManager* soundManager_ = nullptr;
  // The cursors of the shapes the window shows itself: arrow, hand, I-beam and the drag cursor.
  platform::CursorHandle cursors_[4] = {};
  int cursorShape_ = 0;
  bool cursorLocked_ = false;
  int switchState_ = 0;
  int switchAlpha_ = 255;
  Dialog* switchDialog_ = nullptr;
  bool skipFirstSwitchStep_ = false;
  int busyCount_ = 0;
  bool savedWaitForVBlank_ = false;
  bool presentWanted_ = true;
  bool systemArrowShowing_ = false;
  bool cursorSuppressed_ = false;
  int presentCount_ = 0;
  int sceneVersion_ = 0;
  int bufferVersions_[2] = {9999, 9999};
  IntPoint lastMovePosition_{9999, 9999};
  int moveCounter_ = 0;
  bool moveDropped_ = false;
  unsigned droppedMoveKeys_ = 0;
  bool lastOutside_ = false;
  bool swallowNextUp_ = false;
  bool use3DAtStart_ = false;
  Rect cornerBox_{784, 0, 800, 16};
};

// Process-wide engine values.
Engine* GetEngine();  // set by a successful Engine::Start
bool EngineExists();  // between the engine's construction and destruction
