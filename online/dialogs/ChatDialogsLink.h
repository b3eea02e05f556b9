#pragma once
// What the chat window and the chat dialogs need of the shell above them: the
// desktop's opener for web links, the frame's cursor hook and client area,
// the key table, the interface sounds and the clipboard. The program installs
// it; uninstalled, every answer is "absent".
#include <cstdint>
#include <string>

#include "engine/log/geLinkDefault.h"
#include "match/links/LinkSlot.h"

class ChatDialogsLink {
 public:
  virtual ~ChatDialogsLink() = default;
  // Hands a web address (http or https only, checked by the caller) to the desktop.
  virtual bool OpenAddress(const char* url) {
    LinkNotWired("ChatDialogsLink", "OpenAddress");
    (void)url;
    return false;
  }
  // The frame's cursor hook: 1 the arrow, 2 over a link.
  virtual void SetCursorMode(int mode) {
    LinkNotWired("ChatDialogsLink", "SetCursorMode");
    (void)mode;
  }
  // The main window's client area in pixels.
  virtual void GetClientArea(int* width, int* height) {
    LinkNotWired("ChatDialogsLink", "GetClientArea");
    *width = *height = 0;
  }
  // The frame draws only its dialogs (no table under them).
  virtual bool SceneHidden() {
    LinkNotWired("ChatDialogsLink", "SceneHidden");
    return true;
  }
  // The command a key code (virtual key, Ctrl 0x200) is bound to, or -1.
  virtual int FindCommand(uint32_t code) {
    LinkNotWired("ChatDialogsLink", "FindCommand");
    (void)code;
    return -1;
  }
  // The display text of the key bound to a command, "" when none is.
  virtual std::string CommandKeyText(int command) {
    LinkNotWired("ChatDialogsLink", "CommandKeyText");
    (void)command;
    return "";
  }
  // Loads a sound of the set "UiSFX" in "sound/sound.ark"; answers its slot, -1 when none.
  virtual int LoadInterfaceSound(const char* file) {
    LinkNotWired("ChatDialogsLink", "LoadInterfaceSound");
    (void)file;
    return -1;
  }
  // chatGroup: the chat sounds' volume, else the interface sounds'.
  virtual void PlaySound(int slot, int volume, bool chatGroup) {
    LinkNotWired("ChatDialogsLink", "PlaySound");
    (void)slot, (void)volume, (void)chatGroup;
  }
  virtual std::string ClipboardText() {
    LinkNotWired("ChatDialogsLink", "ClipboardText");
    return "";
  }
};

namespace links {
inline ChatDialogsLink& ChatDialogs() { return LinkSlot<ChatDialogsLink>::Get(); }
}  // namespace links

// Opens a link picked from chat text or a card: http and https addresses go
// to the desktop, anything else (another scheme, a path) is logged and
// ignored. True when handed over.
bool OpenChatLink(const char* url);
