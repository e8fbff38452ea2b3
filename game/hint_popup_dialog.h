#pragma once
// HintPopupDialog: a first-time hint pushed over a level, built from its own layout with an OK
// button. A click-through pop-up points at something in the picture: a click inside its click
// rectangle closes it and reaches the board below as an ordinary click. A time-low pop-up can
// offer relaxed mode when it is closed. It tells the dialog below, and its target, with message
// 433: a = BTN_OK after OK, a = 433 with b = x + 65536 * y after a click passed through.
#include "engine/base/rect.h"
#include "engine/base/string.h"
#include "engine/ui/dialog.h"
#include "engine/ui/layer.h"

class HintPopupDialog;

class HintPopupPanel : public Layer {
 public:
  HintPopupPanel(const char* layoutPath, HintPopupDialog* popup);
  void OnCreate() override;
  void OnLoaded() override;
  bool OnLButtonDown(int keys, int x, int y) override;
  const Rect& GetClickRect() const { return clickRect_; }

 private:
  HintPopupDialog* popup_;
  Rect clickRect_ = {0, 0, 0, 0};
};

class HintPopupDialog : public Dialog {
 public:
  static constexpr int kMessageClosed = 433;

  HintPopupDialog(const char* layoutPath, Layer* notifyTarget, bool clickThrough);

  void OnCreate() override;
  bool OnCommand(int id) override;

  void StartHintPulse();
  void ForwardClick(int x, int y);
  void SetOfferRelaxed(bool on) { offerRelaxed_ = on; }
  bool OffersRelaxed() const { return offerRelaxed_; }
  Layer* GetPage() const { return page_; }
  const String& GetLayoutPath() const { return layoutPath_; }

 private:
  String layoutPath_;
  Layer* page_ = nullptr;
  Layer* notifyTarget_;
  bool offerRelaxed_ = false;
  bool clickThrough_;
};
