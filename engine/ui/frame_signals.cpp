/*
 * Keeps the redraw and abort flags in one object, made on first use, behind small access
 * functions.
 */
#include "engine/ui/frame_signals.h"

FrameSignals& GetFrameSignals() {
  static FrameSignals signals;
  return signals;
}
void RequestRedraw() {
  GetFrameSignals().redraw = true;
}
bool IsRedrawRequested() {
  return GetFrameSignals().redraw;
}
void ClearRedrawRequest() {
  GetFrameSignals().redraw = false;
}
bool& AbortFlag() {
  return GetFrameSignals().abort;
}
