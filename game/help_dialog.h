#pragma once
// HelpDialog: the instructions of a level kind, page by page, on the background
// "Data\HelpBG.xml" with its previous and next arrows and a close button.
#include "engine/base/string.h"
#include "engine/ui/dialog.h"

class Button;
class Layer;

class HelpDialog : public Dialog {
 public:
  static constexpr int kMaxPages = 8;

  HelpDialog() : Dialog(0, 0) {}

  // Before the dialog is pushed; pages beyond the eighth are not kept.
  void AddPage(const char* layoutPath);
  // The pages of a level kind's instructions (none for a kind outside 0-4).
  void AddPagesOfKind(int kind);

  void OnCreate() override;
  bool OnCommand(int id) override;

  int GetPageCount() const { return pageCount_; }
  int GetCurrentPage() const { return current_; }
  Layer* GetPage(int i) const { return i >= 0 && i < pageCount_ ? pages_[i] : nullptr; }
  Button* GetPreviousButton() const { return previous_; }
  Button* GetNextButton() const { return next_; }

 private:
  void UpdateButtons();
  void Show(int page);

  int pageCount_ = 0;
  int current_ = 0;
  String paths_[kMaxPages];
  Layer* pages_[kMaxPages] = {};
  Button* previous_ = nullptr;
  Button* next_ = nullptr;
};
