#pragma once
// The "Game" chat tab the match writes its notices to. Uninstalled, it takes nothing.
#include <cstdint>

#include "engine/log/geLinkDefault.h"
#include "match/links/LinkSlot.h"

class ChatLink {
 public:
  virtual ~ChatLink() = default;
  virtual bool IsOpen() {
    LinkNotWired("ChatLink", "IsOpen");
    return false;
  }
  virtual void Show() { LinkNotWired("ChatLink", "Show"); }
  // The pixels the chat takes at the bottom of the screen (0 while hidden).
  virtual int LayoutHeight() {
    LinkNotWired("ChatLink", "LayoutHeight");
    return 0;
  }
  virtual void AddMessage(const char* sender, const char* text, uint32_t colour, bool flag) {
    LinkNotWired("ChatLink", "AddMessage");
    (void)sender;
    (void)text;
    (void)colour;
    (void)flag;
  }
};

namespace links {
inline ChatLink& Chat() { return LinkSlot<ChatLink>::Get(); }
}  // namespace links
