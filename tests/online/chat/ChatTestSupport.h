/*
 * Gives every chat test a running chat store and takes it down again afterwards. SetUp loads the
 * display first and hands it over through the host, because InitChats needs its fonts. A test then
 * types into the chat or calls the store, which calls back into the host, and reads the results
 * from the lines, the history and the values the host has kept. Host and chats are shared by the
 * whole process, so TearDown ends the chats while their host is still set and only then removes
 * it.
 */
#pragma once
// The chat store over a display without a device that holds the baked fonts
// of the program folder, with a host that records what the chat asks of the shell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/geDisplay.h"
#include "engine/display/geFont.h"
#include "engine/strings/geStrings.h"
#include "online/chat/Chat.h"
#include "online/net/LobbyC.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"

namespace chattest {

// A display line without its codes and hidden text.
inline std::string PlainText(const std::string& s) {
  std::string out;
  bool hidden = false;
  for (size_t i = 0; i < s.size(); ++i) {
    // The byte 2 opens a colour code; together with the loop's own step this passes over it and
    // its eight digits.
    if (s[i] == 2) {
      i += 8;
      continue;
    }
    // The byte 4 both opens and closes hidden text. It is itself dropped by the next line, being
    // below 32.
    if (s[i] == 4) hidden = !hidden;
    // Without the cast, bytes above 127 could be negative and would be dropped as codes.
    if ((unsigned char)s[i] < 32 || hidden) continue;
    out += s[i];
  }
  return out;
}

struct Host : ChatHost {
  geDisplay* display = nullptr;
  LobbyC lobby;
  int prefs[64] = {};
  // Time stands still unless a test moves the tick itself.
  uint32_t tick = 1000, perSecond = 1000;
  std::vector<std::string> boxes;
  int inputFlagCleared = 0;
  geDisplay* Display() override { return display; }
  int GetPref(int slot) override { return prefs[slot]; }
  void SetPref(int slot, int value) override { prefs[slot] = value; }
  void ClearChatInputFlag() override { ++inputFlagCleared; }
  void MessageBox(const char* title, const char* text, const char* button) override {
    boxes.push_back(std::string(title) + "|" + text + "|" + button);
  }
  uint32_t LastTick() override { return tick; }
  uint32_t TicksPerSecond() override { return perSecond; }
  LobbyC* Lobby() override { return &lobby; }
};

class ChatFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string game = rhtest::BinaryDir() + "/game";
    GE_strcpy_s(display.m_baseFolder, sizeof(display.m_baseFolder), game.c_str());
    ASSERT_EQ(display.Init(nullptr, 1024, 768, 32, nullptr), 0);
    host.display = &display;
    host.prefs[23] = 4;
    host.prefs[36] = 3;
    SetChatHost(&host);
    InitChats();
    // Stops the test here when the fonts are not built, before anything measures text with them.
    ASSERT_TRUE(g_ChatFont && g_ChatFont->IsLoaded())
        << "the baked fonts are missing from " << game << " (build the rh_content target)";
    chat = g_GameChat;
    ASSERT_NE(chat, nullptr);
  }
  void TearDown() override {
    TermChats();
    // The fixture owns the user array, whichever test allocated it. Deleting a null pointer is
    // allowed, so tests without users need nothing special.
    delete[] host.lobby.users;
    host.lobby.users = nullptr;
    host.lobby.userCount = 0;
    host.lobby.myIndex = -1;
    g_ChatIgnoreMode = 0;
    SetChatHost(nullptr);
  }
  void Type(const std::string& text, bool enter = true) {
    // A closed input takes no characters, so it is opened first.
    chat->SetInputOpen(true);
    for (unsigned char c : text) chat->OnChar(c);
    if (enter) chat->OnChar(13);
  }
  // The display text of every line, codes and all.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (int i = 0; i < chat->LineCount(); ++i) out.push_back(chat->LineAt(i).text);
    return out;
  }
  // A line without its codes.
  static std::string Plain(const std::string& s) { return PlainText(s); }
  std::string LastPlain() const { return Plain(chat->LineAt(chat->LineCount() - 1).text); }

  rhtest::LogCapture log;
  geDisplay display;
  Host host;
  Chat* chat = nullptr;
};

}  // namespace chattest
