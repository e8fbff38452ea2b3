#pragma once
// PageDialog: a game dialog made of one page built from a layout file at (0, 0). A page whose
// layout lacks a control, group or text the dialog needs fails its screen: the dialog leaves the
// stack again at the next update, and none of its handlers touches the missing control.
#include "engine/ui/dialog.h"
#include "game/dialog_page.h"

class PageDialog : public Dialog {
 public:
  PageDialog() : Dialog(0, 0) {}

  DialogPage* GetPage() const { return page_; }
  // True once the dialog found its layout incomplete.
  bool HasFailed() const { return failed_; }

 protected:
  DialogPage* AddPage(const char* layoutPath);
  // Called at the end of OnCreate: false (and the screen failed) when the page lacks anything
  // it was asked for. A dialog with nothing below it stays, as there is nothing to return to.
  bool CheckPage();

  DialogPage* page_ = nullptr;
  bool failed_ = false;
};
