#include "platform/message_box.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "platform/text_encoding.h"
#include "platform/window_internal.h"

namespace platform {
namespace {

constexpr uint32_t kTypeMask = 0x0F;
constexpr uint32_t kIconMask = 0xF0;
constexpr uint32_t kIconExclamation = 0x30;

std::atomic<MessageBoxHook> g_hook{nullptr};

uint32_t SdlIconFlags(uint32_t flags) {
  switch (flags & kIconMask) {
    case MB_ICONHAND:
      return SDL_MESSAGEBOX_ERROR;
    case kIconExclamation:
      return SDL_MESSAGEBOX_WARNING;
    default:
      return SDL_MESSAGEBOX_INFORMATION;  // SDL has no question mark
  }
}

// The box through SDL; false when SDL could not show it.
bool ShowSdlBox(WindowHandle owner, const std::string& text, const std::string& caption,
                uint32_t flags, int* answer) {
  const bool yes_no = (flags & kTypeMask) == MB_YESNO;
  const SDL_MessageBoxButtonData ok[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK,
       "OK"}};
  const SDL_MessageBoxButtonData yes_and_no[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"}};
  SDL_MessageBoxData data{};
  data.flags = SdlIconFlags(flags) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  data.window = internal::SdlWindowOf(owner);
  data.title = caption.c_str();
  data.message = text.c_str();
  data.numbuttons = yes_no ? 2 : 1;
  data.buttons = yes_no ? yes_and_no : ok;
  int pressed = -1;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) return false;
  // Closing the box without a button counts as the Escape button.
  *answer = pressed >= 0 ? pressed : (yes_no ? IDNO : IDOK);
  return true;
}

}  // namespace

int MessageBox(WindowHandle owner, const char* text, const char* caption, uint32_t flags) {
  if (const MessageBoxHook hook = g_hook.load()) return hook(owner, text, caption, flags);
  const std::string utf8_text = Cp1252ToUtf8(text != nullptr ? text : "");
  const std::string utf8_caption = Cp1252ToUtf8(caption != nullptr ? caption : "");
  int answer = 0;
  if (internal::SdlVideoAvailable() && ShowSdlBox(owner, utf8_text, utf8_caption, flags, &answer)) {
    return answer;
  }
  // No display: the text still reaches whoever started the program, and the question gets the
  // answer its default button would give.
  fprintf(stderr, "%s: %s\n", utf8_caption.c_str(), utf8_text.c_str());
  fflush(stderr);
  return (flags & kTypeMask) == MB_YESNO ? IDYES : IDOK;
}

void MessageBeep(uint32_t type) {
  // SDL has no system sounds; a silent beep is the closest.
}

void SetMessageBoxHook(MessageBoxHook hook) {
  g_hook.store(hook);
}

}  // namespace platform
