// The dialog stack: pushing, closing, replacing and switching dialogs, with the screen-switch
// fade through black, the per-dialog fades and the dim overlays.
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/dialog.h"
#include "engine/ui/layer.h"

namespace {

constexpr int kFadeIn = 3;
constexpr int kFadeOut = 1;

}  // namespace

// --- Deferred deletion ------------------------------------------------------------------------

void Engine::BeginDispatch() {
  ++dispatchDepth_;
}

void Engine::EndDispatch() {
  if (--dispatchDepth_ == 0) DeleteDestroyedDialogs();
}

void Engine::DeleteDestroyedDialogs() {
  // Deleting a dialog runs its layers' OnDestroy, which may destroy further dialogs.
  while (!destroyedDialogs_.empty()) {
    std::vector<Dialog*> dialogs;
    dialogs.swap(destroyedDialogs_);
    for (Dialog* dialog : dialogs) delete dialog;
  }
}

// --- Helpers ----------------------------------------------------------------------------------

bool Engine::IsClosing(const Dialog* dialog) const {
  return dialog->IsFadingOut() && fadeList_.Contains(dialog);
}

Dialog* Engine::GetTopDialog() const {
  for (size_t i = dialogStack_.size(); i-- > 0;)
    if (!IsClosing(dialogStack_[i])) return dialogStack_[i];
  return nullptr;
}

void Engine::DropPointerState(bool tellCapture) {
  if (captureLayer_) {
    Layer* holder = captureLayer_;
    captureLayer_ = nullptr;
    if (tellCapture) holder->OnCaptureLost();
  }
  hoverLayer_ = nullptr;
  // A drag belongs to the dialogs as they were; it must not outlive a change of them.
  EndDrag(false);
}

void Engine::DeactivateTop(bool dim) {
  if (Dialog* top = GetTopDialog()) top->SetActive(false, dim);
}

// --- Push, pop, replace -----------------------------------------------------------------------

void Engine::PushScreen(Dialog* dialog, bool overlay, bool dimBelow, bool fadeIn) {
  if (!dialog) return;
  if (!overlay) {
    dialog->SetOpaque(true);
    SetCursorSuppressed(true);
  }
  DropPointerState(true);
  DeactivateTop(dimBelow);
  dialog->Attach(this);
  dialogStack_.push_back(dialog);
  if (fadeIn) {
    if (!fadeList_.Contains(dialog)) fadeList_.Push(dialog);
    dialog->StartFade(kFadeIn);
  }
  if (!overlay) SetCursorSuppressed(false);
  hoverRecheck_ = true;
  RequestRedraw();
}

Dialog* Engine::PopScreen(bool animated, int count) {
  DropPointerState(false);
  Dialog* top = animated ? CloseTopAnimated(count) : CloseTopNow(count);
  if (top) top->SetActive(true, true);
  RequestRedraw();
  return top;
}

Dialog* Engine::CloseTopNow(int count) {
  int closed = 0;
  size_t i = dialogStack_.size();
  while (closed < count && i > 0) {
    --i;
    if (i >= dialogStack_.size()) {
      // OnClose of a dialog closed a further one; carry on from the current top.
      i = dialogStack_.size();
      continue;
    }
    Dialog* dialog = dialogStack_[i];
    if (IsClosing(dialog)) continue;
    DestroyDialog(dialog, true);
    ++closed;
  }
  return GetTopDialog();
}

Dialog* Engine::CloseTopAnimated(int count) {
  int closed = 0;
  for (size_t i = dialogStack_.size(); closed < count && i-- > 0;) {
    if (i >= dialogStack_.size()) continue;
    Dialog* dialog = dialogStack_[i];
    if (IsClosing(dialog)) continue;
    dialog->SetActive(false, false);
    if (!fadeList_.Contains(dialog)) fadeList_.Push(dialog);
    dialog->StartFade(kFadeOut);
    ++closed;
  }
  return GetTopDialog();
}

void Engine::ReplaceTopDialog(Dialog* dialog, bool animatedClose, bool fadeIn) {
  if (!dialog) return;
  DropPointerState(false);
  SetCursorSuppressed(true);
  if (animatedClose)
    CloseTopAnimated(1);
  else
    CloseTopNow(1);
  dialog->Attach(this);
  dialogStack_.push_back(dialog);
  if (fadeIn) {
    if (!fadeList_.Contains(dialog)) fadeList_.Push(dialog);
    dialog->StartFade(kFadeIn);
  }
  SetCursorSuppressed(false);
  hoverRecheck_ = true;
  RequestRedraw();
}

// --- Screen switch ----------------------------------------------------------------------------

void Engine::SwitchToDialog(Dialog* dialog) {
  if (!dialog) return;
  DropPointerState(false);
  DeactivateTop(false);
  if (switchState_ == 1 || switchState_ == 2) {
    // The fade to black is under way: the new dialog takes the place of the waiting one, which
    // was never shown. The busy state is already held.
    if (switchDialog_ != dialog) delete switchDialog_;
    switchDialog_ = dialog;
    return;
  }
  bool busy = switchState_ == 3;  // the fade-in of the previous switch holds it already
  switchState_ = 1;
  switchAlpha_ = busy ? switchAlpha_ : 255;
  switchDialog_ = dialog;
  if (!busy) BeginBusy();
}

void Engine::SwitchNow() {
  switchState_ = 0;
  Dialog* dialog = switchDialog_;
  if (!dialog) {
    EndBusy();
    return;
  }
  SetCursorSuppressed(true);
  // The waiting dialog is not on the stack, so closing the old ones leaves it alone.
  switchDialog_ = nullptr;
  RemoveAllDialogs(true);
  switchDialog_ = dialog;
  // On the stack before OnCreate, so that a dialog pushed from there lands above it.
  dialogStack_.push_back(dialog);
  dialog->Attach(this);
  SetCursorSuppressed(false);
  hoverRecheck_ = true;
  switchState_ = 3;
  switchAlpha_ = 0;
  skipFirstSwitchStep_ = true;
  if (switchDialog_ == dialog) dialog->OnSwitchedIn();
}

void Engine::FinishSwitch() {
  switchState_ = 0;
  EndBusy();
  Dialog* dialog = switchDialog_;
  switchDialog_ = nullptr;
  if (dialog) dialog->OnTransitionDone();
}

void Engine::StepSwitch(uint32_t delta) {
  int step = static_cast<int>(delta / 3);
  switch (switchState_) {
    case 1:
      switchAlpha_ -= step;
      if (switchAlpha_ <= 0) {
        switchAlpha_ = 0;
        switchState_ = 2;
      }
      break;
    case 2:
      SwitchNow();
      break;
    case 3:
      if (skipFirstSwitchStep_) {
        skipFirstSwitchStep_ = false;
      } else {
        switchAlpha_ += step;
        if (switchAlpha_ >= 255) {
          switchAlpha_ = 255;
          FinishSwitch();
          RequestRedraw();  // the last frame of the fade shows the screen fully bright
        }
      }
      break;
    default:
      break;
  }
  if (switchState_ != 0) RequestRedraw();
}

// --- Destruction ------------------------------------------------------------------------------

void Engine::DestroyDialog(Dialog* dialog, bool callOnClose) {
  if (!dialog) return;
  auto it = std::find(dialogStack_.begin(), dialogStack_.end(), dialog);
  if (it != dialogStack_.end()) dialogStack_.erase(it);
  fadeList_.Remove(dialog);
  if (dimList_.Remove(dialog) && dimList_.IsEmpty()) EndBusy();
  if (switchDialog_ == dialog) switchDialog_ = nullptr;
  if (callOnClose) dialog->OnClose();
  AbortFlag() = true;
  if (dispatchDepth_ > 0)
    destroyedDialogs_.push_back(dialog);
  else
    delete dialog;
}

void Engine::RemoveAllDialogs(bool callOnClose) {
  // A dialog that pushes another from its OnClose does not outlive the stack either; after a
  // few rounds the rest go without being told.
  for (int round = 0; !dialogStack_.empty(); ++round) {
    std::vector<Dialog*> dialogs = dialogStack_;
    for (Dialog* dialog : dialogs)
      if (std::find(dialogStack_.begin(), dialogStack_.end(), dialog) != dialogStack_.end())
        DestroyDialog(dialog, callOnClose && round < 4);
  }
}

// --- Dim and fade lists -----------------------------------------------------------------------

void Engine::AddToDimList(Dialog* dialog) {
  // The list as a whole holds one busy count, which it gives back when it becomes empty.
  if (!dialog || dimList_.Contains(dialog)) return;
  if (dimList_.IsEmpty()) BeginBusy();
  dimList_.Push(dialog);
}

void Engine::StepDimList(uint32_t delta) {
  if (dimList_.IsEmpty()) return;
  int step = static_cast<int>(delta / 3);
  dimList_.FindIf([&](Dialog* dialog) {
    RequestRedraw();
    if (!dialog->DimStep(step)) {
      dimList_.Remove(dialog);
      if (dimList_.IsEmpty()) EndBusy();
    }
    return AbortFlag();
  });
}

void Engine::StepFadeList(uint32_t delta) {
  int step = static_cast<int>(delta * 3 / 5);
  fadeList_.FindIf([&](Dialog* dialog) {
    RequestRedraw();
    bool fadedOut = false;
    if (!dialog->FadeStep(step, &fadedOut)) {
      fadeList_.Remove(dialog);
      if (fadedOut) DestroyDialog(dialog, true);
    }
    return AbortFlag();
  });
}
