#pragma once
// NotifyDlg: a message with a title, a text and one OK button, pushed over the dialog that
// shows it. OK closes it and tells the dialog then on top (432, 0, BTN_OK, 0). The title and the
// message are this dialog's own texts: they can be given before or after the dialog is pushed,
// and never change what another dialog of the same layout shows.
#include "engine/base/string.h"
#include "game/page_dialog.h"

class NotifyDlg : public PageDialog {
 public:
  // "Data\NotifyDlg.xml", no sound.
  NotifyDlg();
  // An empty path is the default layout; a sound id of 0 plays nothing.
  NotifyDlg(const char* layoutPath, int soundId);
  ~NotifyDlg() override;

  void OnCreate() override;
  bool OnCommand(int id) override;

  void SetTitle(const char* text);
  void SetMessage(const char* text);
  const String& GetLayoutPath() const { return layoutPath_; }

 protected:
  // The layout the page is built from.
  virtual String PagePath() const;
  // Puts the texts given so far on the page.
  void ApplyTexts();

  String layoutPath_;
  int soundId_ = 0;

 private:
  void ApplyText(int id, const String& text, bool given);

  String title_;
  String message_;
  bool titleGiven_ = false;
  bool messageGiven_ = false;
};
