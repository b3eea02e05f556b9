/*
 * Wraps a text into short lines and shows it in SDL's modal message box, which blocks until it is
 * answered. The button ids double as the return value, leaving -1 for failure.
 */
#include "platform/window/rhMessageBox.h"

#include <SDL.h>

#include "platform/window/rhWindow.h"

namespace {
constexpr size_t kBoxColumns = 72;
}

std::string rhWrapBoxText(const char* text, size_t columns) {
  std::string out;
  if (!text) return out;
  size_t lineLength = 0;
  const char* p = text;
  while (*p) {
    if (*p == '\n') {
      out += '\n';
      lineLength = 0;
      ++p;
      continue;
    }
    // Spaces are dropped here and one is put back before a word that joins a line, so runs shrink
    // to one space and no line ends in a space.
    if (*p == ' ') {
      ++p;
      continue;
    }
    const char* end = p;
    while (*end && *end != ' ' && *end != '\n') ++end;
    const size_t word = (size_t)(end - p);
    // With 10 columns, "hello big world" keeps "big" (5 + 1 + 3 = 9) and breaks before "world" (9
    // + 1 + 5 = 15). An overlong word at the start of a line is not split.
    if (lineLength > 0 && lineLength + 1 + word > columns) {
      out += '\n';
      lineLength = 0;
    } else if (lineLength > 0) {
      out += ' ';
      ++lineLength;
    }
    out.append(p, word);
    lineLength += word;
    p = end;
  }
  return out;
}

int rhShowMessageBox(rhWindow* owner, const char* text, const char* caption, rhBoxIcon icon, bool yesNo,
                     const char** error) {
  SDL_MessageBoxData box{};
  box.flags = icon == kBoxError     ? SDL_MESSAGEBOX_ERROR
              : icon == kBoxWarning ? SDL_MESSAGEBOX_WARNING
                                    : SDL_MESSAGEBOX_INFORMATION;
  box.window = owner ? owner->GetSDLWindow() : nullptr;
  box.title = caption ? caption : "";
  // This string must live until the last SDL_ShowMessageBox call, since the box holds only a
  // pointer into it.
  const std::string message = rhWrapBoxText(text, kBoxColumns);
  box.message = message.c_str();
  SDL_MessageBoxButtonData ok[1] = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "OK"}};
  SDL_MessageBoxButtonData yes[2] = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
                                     {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"}};
  box.numbuttons = yesNo ? 2 : 1;
  box.buttons = yesNo ? yes : ok;
  int answer = 0;
  bool shown = SDL_ShowMessageBox(&box, &answer) == 0;
  // A window SDL cannot place a box on (its system is not the one the box
  // needs) leaves the box without an owner rather than not shown at all.
  if (!shown && box.window) {
    box.window = nullptr;
    shown = SDL_ShowMessageBox(&box, &answer) == 0;
  }
  if (!shown) {
    if (error) *error = SDL_GetError();
    return -1;
  }
  return answer;
}
