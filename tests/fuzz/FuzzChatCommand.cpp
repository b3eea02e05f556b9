// The chat's input line: typed characters, caret moves and Enter, so that
// every command, argument and macro form goes through the parser.
#include <cstddef>
#include <cstdint>

#include "online/chat/Chat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Chat* chat = [] {
    InitChats();
    return g_GameChat;
  }();
  chat->SetInputOpen(true);
  for (size_t i = 0; i < size; ++i) {
    const uint8_t c = data[i];
    if (c == 0x01)
      chat->DoKeyCommand(88);
    else if (c == 0x05)
      chat->DoKeyCommand(89);
    else
      chat->OnChar(c == '\n' ? 13 : c);
    chat->SetInputOpen(true);
  }
  chat->OnChar(13);
  if (chat->LineCount() > 200) chat->ClearHistory();
  return 0;
}
