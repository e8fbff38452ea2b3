/*
 * Each recording class here turns the callbacks it overrides into text entries, the object's name
 * followed by the event, and appends them to an EventLog owned by the test, which compares the
 * whole list with an expected one. Since all objects of a test share one log, the order of entries
 * shows the order in which the engine reached them. Tests steer the answers and side effects
 * through public fields and hooks. The log is held by plain pointer and dialogs still write to it
 * while being deleted, so it must outlive the engine.
 */
#pragma once
// Layers and dialogs that write what happens to them into a shared log, for the layer, dialog,
// dialog stack and input tests.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/dialog.h"
#include "engine/ui/layer.h"
#include "engine/ui/layer_element.h"

using EventLog = std::vector<std::string>;

// An engine that deletes the dialogs it still holds, the one waiting for a switch included:
// tests neither start nor stop it.
class TestEngine : public Engine {
 public:
  ~TestEngine() override { Shutdown(); }
};

// With the default fields a layer takes button events but refuses keys, and refuses commands other
// than -1, so a test has to opt in before this layer stops a key from reaching the next listener.
class RecordingLayer : public Layer {
 public:
  RecordingLayer(EventLog* log, std::string name) : log_(log), name_(std::move(name)) {}

  // Where the layer "drew" in the last frame: its hit rectangle for the engine.
  void Cover(int left, int top, int right, int bottom) {
    // Stands in for a real draw, so hit tests work without a frame. Right and bottom are
    // exclusive: after Cover(0, 0, 100, 100) a click at 100,10 misses and one at 0,0 hits.
    SetDrawnRect(Rect{left, top, right, bottom});
  }

  bool OnLButtonDown(int keys, int x, int y) override { return Button("down", x, y); }
  bool OnLButtonUp(int keys, int x, int y) override { return Button("up", x, y); }
  bool OnLButtonDblClk(int keys, int x, int y) override { return Button("dbl", x, y); }
  bool OnRButtonDown(int keys, int x, int y) override { return Button("rdown", x, y); }
  bool OnRButtonUp(int keys, int x, int y) override { return Button("rup", x, y); }
  bool OnRButtonDblClk(int keys, int x, int y) override { return Button("rdbl", x, y); }
  void OnMouseMove(int keys, int x, int y) override { Log("move", x, y); }
  void OnDragMove(int keys, int x, int y) override { Log("dragmove", x, y); }
  void OnDragEnd(int keys, int x, int y) override { Log("dragend", x, y); }
  void OnMouseHover(bool entered, int keys) override { Log(entered ? "enter" : "leave"); }
  bool OnKeyDown(int key, int repeat, int flags) override {
    Log("key " + std::to_string(key));
    return acceptKeys;
  }
  void OnChar(int character, int repeat, int flags) override {
    Log("char " + std::to_string(character));
  }
  bool OnCommand(int id) override {
    Log("command " + std::to_string(id));
    return id == handledCommand;
  }
  bool OnTimer(int id, int index) override {
    Log("timer " + std::to_string(id) + " " + std::to_string(index));
    // A set hook decides the result alone; keepTimers counts only without one.
    return onTimer ? onTimer(id, index) : keepTimers;
  }
  bool Update() override {
    Log("update");
    if (onUpdate) onUpdate();
    return false;
  }
  void OnCaptureLost() override { Log("capturelost"); }
  void OnVisibleChanged() override { Log("visible"); }
  void OnActiveChanged() override { Log("active"); }
  void OnDestroy() override { Log("destroy"); }

  bool acceptButtons = true;
  bool acceptKeys = false;
  bool keepTimers = false;
  int handledCommand = -1;
  std::function<bool(int, int)> onTimer;
  std::function<void()> onUpdate;

 private:
  bool Button(const char* what, int x, int y) {
    Log(what, x, y);
    return acceptButtons;
  }
  void Log(const std::string& what) {
    // A null log makes the layer silent, for tests that need it only as a parent.
    if (log_) log_->push_back(name_ + " " + what);
  }
  void Log(const std::string& what, int x, int y) {
    // Builds entries such as "newer down 60,60", with the coordinates exactly as the callback
    // received them.
    Log(what + " " + std::to_string(x) + "," + std::to_string(y));
  }

  EventLog* log_;
  std::string name_;
};

// An element that logs its updates and pauses.
class RecordingElement : public LayerElement {
 public:
  RecordingElement(EventLog* log, std::string name) : log_(log), name_(std::move(name)) {}
  void SetPaused(bool paused) override {}
  bool Update(int now) override {
    // No null check here, unlike the layer and the dialog: an element needs a real log.
    log_->push_back(name_ + " update");
    if (onUpdate) onUpdate();
    return false;
  }
  void Draw() override {}
  void SetOwnerInactive(bool inactive) override {
    log_->push_back(name_ + (inactive ? " owner inactive" : " owner active"));
  }
  std::function<void()> onUpdate;

 private:
  EventLog* log_;
  std::string name_;
};

class TestDialog : public Dialog {
 public:
  TestDialog(EventLog* log, std::string name) : log_(log), name_(std::move(name)) {}
  // The destructor body runs before the members are destroyed, so name_ is still usable for this
  // last entry.
  ~TestDialog() override { Log("deleted"); }

  void OnCreate() override {
    // Logged before the hook runs, so whatever the hook causes appears after "create"; OnClose
    // keeps the same order.
    Log("create");
    if (onCreate) onCreate(this);
  }
  void OnClose() override {
    Log("close");
    if (onClose) onClose(this);
  }
  void OnSwitchedIn() override { Log("switched in"); }
  void OnTransitionDone() override { Log("transition done"); }
  bool OnCommand(int id) override {
    Log("command " + std::to_string(id));
    return id == handledCommand;
  }
  // One callback serves both directions, so the entry depends on the state IsActive reports at the
  // time of the call.
  void OnActivated() override { Log(IsActive() ? "activated" : "deactivated"); }

  int handledCommand = -1;
  std::function<void(TestDialog*)> onCreate;
  std::function<void(TestDialog*)> onClose;

 private:
  void Log(const std::string& what) {
    if (log_) log_->push_back(name_ + " " + what);
  }
  EventLog* log_;
  std::string name_;
};

// The entries of log that start with prefix.
inline EventLog Only(const EventLog& log, const std::string& prefix) {
  // Order is kept, and an entry shorter than prefix never matches. The match is on plain text, not
  // whole names: "a" would also pick up the entries of a layer called "able".
  EventLog out;
  for (const std::string& e : log)
    if (e.compare(0, prefix.size(), prefix) == 0) out.push_back(e);
  return out;
}
