#pragma once
// What the match needs of the chat window: opening it and adding a line under
// a sender name in a colour. The chat installs itself; with none installed
// nothing is shown.
#include <cstdint>

class ChatLink {
public:
  virtual ~ChatLink() = default;
  virtual bool IsOpen() const { return false; }
  virtual void Show() {}
  virtual void AddMessage(const char* sender, const char* text, uint32_t colour) {
    (void)sender;
    (void)text;
    (void)colour;
  }
};

void SetChatLink(ChatLink* link);
// The installed link, or one that does nothing.
ChatLink& GetChatLink();
