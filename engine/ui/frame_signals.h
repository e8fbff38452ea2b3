#pragma once
// FrameSignals: the two things any part of a frame may tell the frame loop, kept in one object
// of the process. A redraw is wanted (the next RenderFrame draws), and a dialog was destroyed
// during the current dispatch (walks over listener lists stop at once).
struct FrameSignals {
  bool redraw = false;
  bool abort = false;
};
FrameSignals& GetFrameSignals();

void RequestRedraw();  // the next RenderFrame draws
bool IsRedrawRequested();
void ClearRedrawRequest();
bool& AbortFlag();  // set whenever a dialog is destroyed
