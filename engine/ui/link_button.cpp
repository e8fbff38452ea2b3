#include "engine/ui/link_button.h"

#include "platform/shell.h"

namespace {

LinkButton::UrlOpener g_opener = platform::OpenUrl;

bool IsOpenable(const String& url) {
  return platform::IsOpenableUrl(url.ToStdString());
}

}  // namespace

LinkButton::LinkButton(int id, const char* url) : Button(id, 1, kHorizontal), url_(url) {}

void LinkButton::OnClick() {
  // The address comes from the settings: it is handed on only as an http or https address, as
  // one argument of the opener, never to a shell.
  if (IsOpenable(url_)) g_opener(url_.ToStdString());
}

void LinkButton::OnImagesReady() {
  if (!IsOpenable(url_)) SetActive(false);
}

void LinkButton::SetUrlOpener(UrlOpener opener) {
  g_opener = opener != nullptr ? opener : platform::OpenUrl;
}
