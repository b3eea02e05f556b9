// Chat text from anywhere: link colouring, wrapping into the ring, picking
// links at points, recent text and the markup conversion. Measured without a
// display (fixed widths), as the store does before one exists.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "online/chat/Chat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Chat* chat = [] {
    InitChats();
    return g_GameChat;
  }();
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  text = text.substr(0, text.find('\0'));
  char buffer[CHAT_MESSAGE_BYTES + 64];
  std::snprintf(buffer, CHAT_MESSAGE_BYTES, "%s", text.c_str());
  ColorLinks(buffer);
  if (std::strlen(buffer) >= CHAT_MESSAGE_BYTES) __builtin_trap();
  if (mode & 1) chat->ClearHistory();
  if (mode & 2)
    chat->AddFilteredMessage("Peer", (mode & 4) != 0, text.c_str(), 0xFF102030u);
  else
    chat->AddMessage("Me", text.c_str(), (mode & 4) ? 0 : 0xFF102030u, (mode & 8) != 0);
  for (int y = 0; y < 500; y += 7)
    for (int x = 0; x < 660; x += 23) {
      chat->PickURL(x, y);
      chat->IsOverLink(x, y);
    }
  char recent[300];
  chat->CopyRecentText(recent, sizeof recent);
  if (mode & 16) chat->Rewrap();
  std::snprintf(buffer, CHAT_MESSAGE_BYTES, "%s", text.c_str());
  ConvertMarkup(buffer);
  std::snprintf(buffer, CHAT_MESSAGE_BYTES, "%s", text.c_str());
  StripChatCodes(buffer);
  return 0;
}
