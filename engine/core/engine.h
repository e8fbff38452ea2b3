#pragma once
// The core object of the running program: it owns the renderer, the resource manager, the
// sound manager and the stack of dialogs, and runs the frame cycle.
#include <cstdint>
#include <vector>

#include "engine/base/string.h"
#include "engine/base/rect.h"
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



// Drag flags of Engine::BeginDrag.
enum DragFlags { kDragFollow = 1, kDragNotify = 2, kDragClampedNotify = 4 };

class Engine {
 public:
  Engine();
  virtual ~Engine();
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
  uint32_t GetTime() const { return engineTime_; }
  int GetFramePeriod() const { return framePeriod_; }
  bool Is3DCapable() const;
  MainWindow* GetWindow() const { return window_; }
  Renderer* GetRenderer() const { return renderer_; }
  ResourceManager* GetResourceManager() const { return resourceManager_; }
  SoundManager* GetSoundManager() const { return soundManager_; }

  void SetPaused(bool pause);
  void PauseClock(bool pause);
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
  void PushScreen(Dialog* dialog, bool overlay, bool dimBelow, bool fadeIn);
  Dialog* PopScreen(bool animated, int count);
  void ReplaceTopDialog(Dialog* dialog, bool animatedClose, bool fadeIn);
  void SwitchToDialog(Dialog* dialog);
  void AddToDimList(Dialog* dialog);
  void DeactivateTop(bool dim);
  void CloseTopNow(int count);
  void CloseTopAnimated(int count);
  void SwitchNow();
  void FinishSwitch();
  void DestroyDialog(Dialog* dialog, bool callOnClose);
  void RemoveAllDialogs(bool callOnClose);
  const std::vector<Dialog*>& GetDialogStack() const { return dialogStack_; }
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

  void AddHoverListener(Layer* layer) { hoverListeners_.Push(layer); }
  void RemoveHoverListener(Layer* layer) { hoverListeners_.Remove(layer); }
  void AddButtonListener(Layer* layer) { buttonListeners_.Push(layer); }
  void RemoveButtonListener(Layer* layer) { buttonListeners_.Remove(layer); }
  void AddMoveListener(Layer* layer) { moveListeners_.Push(layer); }
  void RemoveMoveListener(Layer* layer) { moveListeners_.Remove(layer); }
  void AddKeyDownListener(Layer* layer) { keyDownListeners_.Push(layer); }
  void RemoveKeyDownListener(Layer* layer) { keyDownListeners_.Remove(layer); }
  void AddCharListener(Layer* layer) { charListeners_.Push(layer); }
  void RemoveCharListener(Layer* layer) { charListeners_.Remove(layer); }
  void AddUpdateListener(Layer* layer) { updateListeners_.Push(layer); }
  void RemoveUpdateListener(Layer* layer) { updateListeners_.Remove(layer); }

  void SetCaptureLayer(Layer* layer, bool set);
  Layer* GetCaptureLayer() const { return captureLayer_; }
  void BeginDrag(Layer* layer, int flags, int left, int top, int right, int bottom);
  void EndDrag(bool notify);
  void SetLayerCursor(Layer* layer, int shape, bool lock);
  void ResetCursor();
  void RequestHoverRecheck() { hoverRecheck_ = true; }
  void SetCursorShape(int shape);
  void DrawSoftwareCursor();
  void SetCursorSuppressed(bool suppressed);
  void GetCursorInfo(IntPoint* point, bool* outside, bool strict);
  bool GetClipboardText(String* text);
  bool SetClipboardText(const char* text);
  unsigned GetModifierKeys();
  // Forgets every pointer the engine holds to a layer that is going away.
  void ForgetLayer(Layer* layer);
  // ---- end of input ----

  // ---- Services (services.cpp) ----
  void LoadSampleResource(int id, bool loop);
  void SetSoundVolume(int volume);
  void SetMusicVolume(int volume);
  // ---- end of services ----

  // The corner box: the click area in the top right corner in full screen.
  static Rect& CornerBox();
  // The use-3D flag as Engine::Start found it.
  bool Is3DInUseAtStart() const { return use3DAtStart_; }

  // Sets up the display through the renderer; returns the renderer's HRESULT-style result.
  int32_t InitDisplay(bool fullScreen, bool retryAllowed);

 private:
  friend class EngineTestAccess;
  void SetPausedByWindow(bool pausedByWindow);

  Renderer* renderer_ = nullptr;
  ResourceManager* resourceManager_ = nullptr;
  int framePeriod_ = 16;
  bool derivePeriod_ = false;
  bool paused_ = true;
  bool running_ = false;
  int pauseDepth_ = 0;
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
  std::vector<Dialog*> pendingDialogs_;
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
  bool lastOutside_ = false;
  bool pendingDirty_ = false;
  bool swallowNextUp_ = false;
  bool use3DAtStart_ = false;
};

// Process-wide engine values.
Engine* GetEngine();            // set by a successful Engine::Start
bool EngineExists();            // between the engine's construction and destruction
void RequestRedraw();           // the next RenderFrame draws
bool IsRedrawRequested();
void ClearRedrawRequest();
bool& AbortFlag();              // set whenever a dialog is destroyed
