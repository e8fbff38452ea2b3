#pragma once
// LinkButton: a one-frame button that opens a web address in the user's browser when clicked
// (the main menu's partner logo). Only http and https addresses are opened; a link without an
// address it could open shows its image but takes no input.
#include <string>

#include "engine/base/string.h"
#include "engine/ui/button.h"

class LinkButton : public Button {
 public:
  // Opens an address; false when it was refused or could not be handed on.
  using UrlOpener = bool (*)(const std::string& url);

  // A null address gives an empty one.
  LinkButton(int id, const char* url);

  void OnClick() override;
  void OnImagesReady() override;

  const String& GetUrl() const { return url_; }

  // Where clicks send their address: platform::OpenUrl, or a stand-in (null restores it).
  static void SetUrlOpener(UrlOpener opener);

 private:
  String url_;
};
