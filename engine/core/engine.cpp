#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/application_base.h"
#include "engine/core/main_window.h"
#include "engine/data/data_path.h"
#include "engine/data/id_registry.h"
#include "engine/data/layer_layout.h"
#include "engine/data/resource_manager.h"
#include "engine/ui/dialog.h"
#include "engine/ui/font.h"
#include "engine/ui/layer.h"
#include "graphics/display_check.h"
#include "graphics/display_state.h"
#include "graphics/renderer.h"
#include "platform/clock.h"
#include "platform/crash_reporter.h"
#include "platform/window.h"
#include "sound/sound_manager.h"

using platform::TimeGetTime;

namespace {

constexpr uintptr_t kWindowTimerId = 36211;

Engine* g_engine = nullptr;
bool g_engineExists = false;

bool Failed(int32_t hr) {
  return hr < 0;
}

// A crash report names the screen and the drawing device the display check found; the crashed
// process cannot ask for them.
void NoteDisplayForCrashReport() {
  const DisplayCheckSettings& check = GetDisplayCheckSettings();
  platform::CrashReporter::SetScreen(platform::GetSystemMetrics(platform::SM_CXSCREEN),
                                     platform::GetSystemMetrics(platform::SM_CYSCREEN),
                                     platform::GetDesktopBitsPerPixel());
  platform::CrashReporter::SetVideoDriver(check.driver.c_str(), check.driverDescription.c_str(),
                                          "");
}

}  // namespace

Engine* GetEngine() {
  return g_engine;
}
bool EngineExists() {
  return g_engineExists;
}
Engine* Dialog::GetEngine() const {
  return static_cast<Engine*>(GetHost());
}
Engine* Layer::GetEngine() const {
  return static_cast<Engine*>(GetHost());
}

Engine::PauseToken::PauseToken(Engine* engine) : engine_(engine) {
  if (engine_) engine_->SetPaused(true);
}

Engine::PauseToken::PauseToken(PauseToken&& other) noexcept : engine_(other.engine_) {
  other.engine_ = nullptr;
}

Engine::PauseToken& Engine::PauseToken::operator=(PauseToken&& other) noexcept {
  if (this != &other) {
    Release();
    engine_ = other.engine_;
    other.engine_ = nullptr;
  }
  return *this;
}

void Engine::PauseToken::Release() {
  if (engine_) engine_->SetPaused(false);
  engine_ = nullptr;
}

Engine::PauseToken Engine::Pause() {
  return PauseToken(this);
}

Engine::Engine() {
  g_engineExists = true;
  soundManager_ = new SoundManager;
  renderer_ = new Renderer;
  RendererHooks hooks;
  hooks.title = [] { return GetTitle(); };
  hooks.requestRedraw = [] { RequestRedraw(); };
  InstallFontMaker(&hooks);
  renderer_->SetHooks(std::move(hooks));
  // The resource manager hands the sound manager its file reader.
  resourceManager_ = new ResourceManager(renderer_, soundManager_);
}

Engine::~Engine() {
  g_engineExists = false;
  if (running_) Shutdown();
  // The engine owns its dialogs even when it never ran (or was stopped without a shutdown).
  RemoveAllDialogs(false);
  delete switchDialog_;
  switchDialog_ = nullptr;
  // The resource manager lets go of the sound manager and the renderer as it goes, so it goes
  // first.
  delete resourceManager_;
  delete soundManager_;
  delete renderer_;
  if (g_engine == this) g_engine = nullptr;
}

bool Engine::Start(MainWindow* window, bool fullScreen, int framePeriod) {
  framePeriod_ = framePeriod;
  if (framePeriod == -1) {
    derivePeriod_ = true;
    framePeriod_ = 16;
  }
  window_ = window;
  LoadCursors();
  if (!window_ || !window_->GetHandle()) return false;
  lastTick_ = TimeGetTime();

  int32_t hr = InitDisplay(fullScreen, true);
  if (Failed(hr)) {
    renderer_->ReportError(hr);
    return false;
  }
  DisplayState& ds = GetDisplayState();
  use3DAtStart_ = ds.use3D;
  // On the hardware path the renderer draws the cursor into each frame.
  if (ds.use3D) window_->SetCursor(nullptr);

  // The corner box and the software cursor images.
  for (int id : {51, 70, 71, 73, 72, 74}) renderer_->LoadImageFromResource(id, -1);

  SoundManager::Init(window_->GetHandle());
  RegisterEngineIds();
  // Every relative data path is read below the program folder; a missing archive means loose
  // files, a missing global layout no global values.
  SetDataRoot(GetExecutableFolder().CStr());
  String archive = GetExecutableFolder();
  archive.AppendText("Resources.qwr");
  resourceManager_->OpenArchive(archive.CStr());
  LoadGlobalLayoutFile();

  startTime_ = TimeGetTime();
  paused_ = false;
  running_ = true;
  g_engine = this;
  return true;
}

int32_t Engine::InitDisplay(bool fullScreen, bool retryAllowed) {
  DisplayState& ds = GetDisplayState();
  if (fullScreen) {
    retryAllowed = retryAllowed ? ds.hardwareAcceleration : ds.use3D;
  } else {
    retryAllowed = false;
  }
  int32_t hr = renderer_->InitDisplay(window_->GetHandle(), fullScreen, false);
  if (Failed(hr) && retryAllowed)
    hr = renderer_->InitDisplay(window_->GetHandle(), fullScreen, true);
  NoteDisplayForCrashReport();

  if (derivePeriod_ && !Failed(hr))
    framePeriod_ = FramePeriodForRate(renderer_->GetMonitorFrequency());

  if (!GetDisplayState().fullScreen) {
    if (!timerActive_) {
      platform::SetTimer(window_->GetHandle(), kWindowTimerId, 10u * framePeriod_);
      timerActive_ = true;
    }
  } else {
    if (timerActive_) {
      platform::KillTimer(window_->GetHandle(), kWindowTimerId);
      timerActive_ = false;
    }
    int right = renderer_->GetDisplayRightEdge();
    cornerBox_ = Rect{right - 16, 0, right, 16};
  }
  return hr;
}

int Engine::FramePeriodForRate(int rate) {
  if (rate < 60) rate = 60;
  if (rate > 100) rate = 100;
  return static_cast<int>(1000u / static_cast<unsigned>(rate));
}

void Engine::Stop() {
  // A level in progress saves itself in its OnClose.
  {
    DispatchScope scope(this);
    for (size_t i = 0; i < dialogStack_.size(); ++i) dialogStack_[i]->OnClose();
  }
  Shutdown();
}

void Engine::Shutdown() {
  renderer_->SetNormalCooperativeLevel();
  paused_ = true;
  running_ = false;
  if (timerActive_ && window_) platform::KillTimer(window_->GetHandle(), kWindowTimerId);
  timerActive_ = false;
  RemoveAllDialogs(false);
  delete switchDialog_;
  switchDialog_ = nullptr;
  switchState_ = 0;
  SoundManager::Shutdown();
  dimList_.Clear();
}

bool Engine::Is3DCapable() const {
  return renderer_->Is3DCapable();
}

void Engine::Tick() {
  if (!IsRunning()) return;
  // The pointer's last position counts even when no report follows the one the throttle
  // dropped: the drawn cursor, the hover and a drag catch up within a frame.
  ActOnDroppedMove();
  uint32_t now = TimeGetTime();
  engineTime_ = now - startTime_;
  Update(engineTime_, now - lastTick_);
  lastTick_ = now;

  RenderFrame(false);

  if (TimeGetTime() - lastPresent_ > 1000u) {
    if (GetDisplayState().fullScreen) {
      RenderFrame(true);
    } else {
      Present();
    }
  }

  // Sleep to the end of the frame period; a late frame is not made up.
  uint32_t deadline = lastTick_ + static_cast<uint32_t>(framePeriod_);
  uint32_t t = TimeGetTime();
  if (static_cast<int32_t>(deadline - t) >= 0) platform::Sleep(deadline - t);
}

void Engine::Update(uint32_t engineTime, uint32_t delta) {
  // Dialogs destroyed by a callback of this update are deleted when it ends.
  DispatchScope scope(this);
  AbortFlag() = false;

  StepSwitch(delta);
  StepDimList(delta);
  if (AbortFlag()) return;
  StepFadeList(delta);
  if (AbortFlag()) return;

  updateListeners_.FindIf([&](Layer* layer) {
    if (layer->Tick(static_cast<int>(engineTime))) RequestRedraw();
    return AbortFlag();
  });
  if (AbortFlag()) return;

  if (hoverLayer_) {
    IntPoint point;
    bool outside = false;
    GetCursorInfo(&point, &outside, false);
    if (outside && !lastOutside_) {
      if (hoverLayer_->IsVisible() && hoverLayer_->IsActive()) {
        hoverLayer_->DispatchMouseHover(false, static_cast<int>(GetModifierKeys()));
        RequestRedraw();
      }
      hoverLayer_ = nullptr;
      if (captureLayer_) {
        Layer* capture = captureLayer_;
        captureLayer_ = nullptr;
        capture->OnCaptureLost();
      }
    }
    lastOutside_ = outside;
  }

  soundManager_->Update(static_cast<int>(delta));
}

void Engine::RenderFrame(bool force) {
  if (!IsRunning()) return;

  const DisplayState& ds = GetDisplayState();
  bool presentOnly = false;
  if (ds.use3D && !cursorSuppressed_) {
    bool arrowWasShowing = systemArrowShowing_;
    DrawSoftwareCursor();
    presentOnly =
        (presentWanted_ || (!arrowWasShowing && systemArrowShowing_)) && !IsRedrawRequested();
  }
  bool want = presentOnly || force;
  bool stale = want && ds.fullScreen && bufferVersions_[presentCount_ % 2] != sceneVersion_;

  bool draw = false;
  if (IsRedrawRequested()) {
    ++sceneVersion_;
    draw = true;
  } else if (stale) {
    draw = true;
  } else if (want) {
    Present();
  }
  if (!draw) {
    presentWanted_ = false;
    return;
  }

  bufferVersions_[presentCount_ % 2] = sceneVersion_;
  if (!renderer_->BeginFrame(true)) return;  // the redraw stays requested
  presentWanted_ = false;

  if (switchState_ != 2) {
    size_t first = 0;
    for (size_t i = dialogStack_.size(); i-- > 0;) {
      if (dialogStack_[i]->IsOpaque()) {
        first = i;
        break;
      }
    }
    DispatchScope scope(this);
    for (size_t i = first; i < dialogStack_.size(); ++i) dialogStack_[i]->Draw();
  }
  if (switchState_ != 0) {
    Rect screen{0, 0, 800, 600};
    if (switchAlpha_ == 0) {
      ::FillScreenRect(&screen, 0);
    } else {
      ::BlendScreenRect(&screen, 255 - switchAlpha_, 0);
    }
  }
  if (ds.fullScreen) {
    Rect wide{-65535, -65535, 65535, 65535};
    renderer_->DrawImageById(cornerBox_.left + 1, cornerBox_.top + 4, 51, nullptr, nullptr, 255,
                             ds.scaled ? &wide : nullptr, nullptr);
  }
  renderer_->EndFrame();
  Present();
  ClearRedrawRequest();

  if (hoverRecheck_) {
    hoverRecheck_ = false;
    platform::Point p;
    platform::GetCursorPos(&p);
    platform::ScreenToClient(window_->GetHandle(), &p);
    OnMouseMove(GetModifierKeys(), p.x, p.y);
  }
}

void Engine::Present() {
  renderer_->Present();
  lastPresent_ = TimeGetTime();
  ++presentCount_;
}

bool Engine::SetHardwareAcceleration(bool on) {
  if (!renderer_->Is3DCapable()) return false;
  DisplayState& ds = GetDisplayState();
  if (ds.hardwareAcceleration == on) return true;
  ds.hardwareAcceleration = on;
  PauseToken pause = Pause();
  int32_t hr = InitDisplay(ds.fullScreen, true);
  if (Failed(hr)) {
    ds.hardwareAcceleration = false;
    return FailDisplaySwitch(hr);
  }
  if (ds.use3D) window_->SetCursor(nullptr);
  return true;
}

bool Engine::SetFullscreen(bool on, bool apply) {
  DisplayState& ds = GetDisplayState();
  if (ds.fullScreen == on) return true;
  // A palette desktop cannot show the game in a window.
  if (!on && ds.desktopBitsPerPixel < 16) return true;
  PauseToken pause = Pause();
  if (apply) {
    int32_t hr = InitDisplay(on, false);
    if (Failed(hr)) return FailDisplaySwitch(hr);
  }
  if (ds.use3D) window_->SetCursor(nullptr);
  return true;
}

bool Engine::SetWideScreen(bool on) {
  DisplayState& ds = GetDisplayState();
  if (ds.wideScreenSetting == on) return true;
  ds.wideScreenSetting = on;
  PauseToken pause = Pause();
  int32_t hr = InitDisplay(ds.fullScreen, false);
  if (Failed(hr)) return FailDisplaySwitch(hr);
  return true;
}

bool Engine::FailDisplaySwitch(int32_t hr) {
  renderer_->ReportError(hr);
  // The caller's pause token gives the switch's pause back: should the quit be refused, the
  // engine must not stay paused for good (the display is rebuilt at the next frame).
  QuitApplication();
  return false;
}

void Engine::SetPaused(bool pause) {
  pauseCount_ += pause ? 1 : -1;
  if (pauseCount_ < 0) pauseCount_ = 0;
  paused_ = pauseCount_ != 0;
  PauseClock(pause);
}

void Engine::PauseClock(bool pause) {
  if (pause) {
    if (pauseDepth_ == 0) pauseStart_ = TimeGetTime();
    ++pauseDepth_;
  } else if (pauseDepth_ > 0) {
    if (--pauseDepth_ == 0) startTime_ += TimeGetTime() - pauseStart_;
  }
}

void Engine::BeginBusy() {
  if (busyCount_ == 0) savedWaitForVBlank_ = renderer_->SetWaitForVBlank(true);
  ++busyCount_;
}

void Engine::EndBusy() {
  if (busyCount_ == 0) return;
  if (--busyCount_ == 0) renderer_->SetWaitForVBlank(savedWaitForVBlank_);
}

bool Engine::SetWaitForVBlank(bool on) {
  return renderer_->SetWaitForVBlank(on);
}

// The window's state decides whether the engine runs. One flag records that the clock is held
// for the window, changed only on transitions, so that any sequence of minimise, hide, restore
// and focus messages leaves the pause depth balanced.
void Engine::SetPausedByWindow(bool pausedByWindow) {
  if (pausedByWindow == pausedByWindow_) return;
  pausedByWindow_ = pausedByWindow;
  PauseClock(pausedByWindow);
}

void Engine::OnSize(int sizeType) {
  const DisplayState& ds = GetDisplayState();
  if (sizeType == platform::SIZE_MINIMIZED || sizeType == platform::SIZE_MAXHIDE) {
    running_ = false;
    if (ds.fullScreen) renderer_->SetNormalCooperativeLevel();
    restorePending_ = true;
  } else {
    running_ = true;
  }
  if (restorePending_) {
    SetPausedByWindow(!running_);
    if (running_) restorePending_ = false;
  }
}

void Engine::OnFocusChanged(bool active) {
  if (active == applicationActive_) return;
  applicationActive_ = active;
  if (!active) {
    if (hoverLayer_) {
      SetCursorShape(0);
      if (!hoverListeners_.IsEmpty()) {
        hoverLayer_->DispatchMouseHover(false, static_cast<int>(GetModifierKeys()));
      }
    }
    hoverLayer_ = nullptr;
    if (captureLayer_) {
      Layer* capture = captureLayer_;
      captureLayer_ = nullptr;
      capture->OnCaptureLost();
    }
  }
  {
    DispatchScope scope(this);
    std::vector<Dialog*> dialogs = dialogStack_;
    for (size_t i = dialogs.size(); i-- > 0;) {
      Dialog* d = dialogs[i];
      bool onStack = std::find(dialogStack_.begin(), dialogStack_.end(), d) != dialogStack_.end();
      if (onStack && !d->IsFadingOut()) d->AppActivate(active);
    }
  }
  soundManager_->OnAppActivate(active);
  if (!active && GetDisplayState().fullScreen) {
    restorePending_ = true;
    running_ = false;
    SetPausedByWindow(true);
  } else if (active && restorePending_ && !running_ && !platform::IsIconic(window_->GetHandle())) {
    // Focus came back without a size message (full screen after Alt+Tab): run again.
    running_ = true;
    restorePending_ = false;
    SetPausedByWindow(false);
  }
  RenderFrame(false);
}

void Engine::OnPaint() {
  if (!IsRunning()) return;
  if (GetDisplayState().fullScreen) {
    RenderFrame(true);
  } else {
    Present();
  }
}

// The display presents into the window wherever it is, so a move needs nothing of the renderer.
void Engine::OnWindowMoved(int /*x*/, int /*y*/) {}
