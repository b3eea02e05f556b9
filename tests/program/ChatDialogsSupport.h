#pragma once
// The chat dialogs on the headless display, with the chat store and a lobby
// client filled as a lobby server would fill them after a log-in: the local
// user and the others of the room, the lobbies, the ladders, the themes.
// Below the dialogs, the shell's services (the desktop's opener, the cursor
// hook, the client area, the sounds, the clipboard) and the message-box push
// are recorded.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/FrameD3DApp.h"
#include "dialogs/interface/DialogsLink.h"
#include "online/chat/Chat.h"
#include "online/dialogs/ChatDialogsLink.h"
#include "online/net/LobbyC.h"
#include "tests/support/FixtureLinks.h"
#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/toolkit/uiDlgMan.h"

namespace chatdlg {

struct Host : ChatHost {
  geDisplay* display = nullptr;
  int prefs[64] = {};
  geDisplay* Display() override { return display; }
  int GetPref(int slot) override { return prefs[slot]; }
  void SetPref(int slot, int value) override { prefs[slot] = value; }
  LobbyC* Lobby() override { return g_Lobby; }
};

struct Shell : ChatDialogsLink {
  std::vector<std::string> opened;
  std::vector<int> cursorModes, played;
  std::string clipboard;
  int width = 1024, height = 768;
  bool sceneHidden = false;
  bool OpenAddress(const char* url) override { return opened.push_back(url), true; }
  void SetCursorMode(int mode) override { cursorModes.push_back(mode); }
  void GetClientArea(int* w, int* h) override { *w = width, *h = height; }
  bool SceneHidden() override { return sceneHidden; }
  int FindCommand(uint32_t code) override {
    // The default keys of the four chat scrolling commands.
    switch (code) {
      case 0x21:
        return 43;
      case 0x22:
        return 44;
      case 0x26:
        return 41;
      case 0x28:
        return 42;
      default:
        return -1;
    }
  }
  std::string CommandKeyText(int command) override { return command == 17 ? "`" : ""; }
  int LoadInterfaceSound(const char* file) override {
    static const char* const names[4] = {"pm_close.wav", "pm_announce.wav", "system_l2.wav", "system_l3.wav"};
    for (int i = 0; i < 4; ++i)
      if (std::string(file) == names[i]) return 60 + i;
    return -1;
  }
  void PlaySound(int slot, int volume, bool chatGroup) override {
    (void)volume, (void)chatGroup;
    played.push_back(slot - 60);
  }
  std::string ClipboardText() override { return clipboard; }
};

struct Boxes : DialogsLink {
  std::vector<std::string> shown;
  int PushMessageBox(const MessageBoxSpec& box) override {
    shown.push_back(box.title + "|" + box.body + "|" + box.first);
    return 1;
  }
};

class ChatDialogsFixture : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    host.display = &display;
    host.prefs[23] = 4;
    host.prefs[36] = 4;
    SetChatHost(&host);
    InitChats();
    g_Lobby = &lobby;
    installed.Install<ChatDialogsLink>(&shell);
    installed.Install<DialogsLink>(&boxes);
    g_DlgMan = &man;
    g_Display = &display;
    // The lobby's chat opens at log-in.
    OpenChat(0, "Lobby", 0xFFFD, -1, -1);
  }
  void TearDown() override {
    man.PopAll(true);
    man.DeleteDeferred();
    while (man.GetModelessCount() > 0 && man.GetStackCount() > 0) man.Pop(false);
    g_DlgMan = nullptr;
    g_Display = nullptr;
    installed.Remove();
    TermChats();
    g_Lobby = nullptr;
    SetChatHost(nullptr);
    UiFixture::TearDown();
  }
  // The local user (index 0, the session's player id) and the others, as the server lists them.
  LobbyUser& AddUser(const char* name, int key, uint16_t playerId, int flags = 0, int table = -1,
                     uint16_t lobbyNo = 0, int rating = 1500) {
    LobbyUser* grown = new LobbyUser[lobby.userCount + 1];
    for (int i = 0; i < lobby.userCount; ++i) grown[i] = lobby.users[i];
    delete[] lobby.users;
    lobby.users = grown;
    LobbyUser& u = lobby.users[lobby.userCount++];
    u.key = key, u.playerId = playerId, u.flags = flags, u.table = table, u.lobby = lobbyNo,
    u.rating = rating;
    std::snprintf(u.name, sizeof u.name, "%s", name);
    std::snprintf(u.location, sizeof u.location, "%s", table == -1 ? "Main Lobby" : "Table 12");
    std::snprintf(u.countryName, sizeof u.countryName, "Canada");
    u.country = 3;
    ++lobby.listVersion;
    return u;
  }
  void LogIn(const char* name = "Me") {
    lobby.SetSessionId(7);
    lobby.localName = name;
    lobby.status = 2;
    AddUser(name, 1000, 7, 0, 12, 2);
    lobby.myIndex = 0;
    lobby.lobbyCount = 5;
  }
  // Every line of a chat without its colour codes.
  static std::vector<std::string> Lines(const Chat* chat) {
    std::vector<std::string> out;
    for (int i = 0; chat && i < chat->LineCount(); ++i) {
      std::string plain;
      const char* s = chat->LineAt(i).text;
      for (size_t k = 0; s[k]; ++k) {
        if (s[k] == 2) {
          k += 8;
          continue;
        }
        if ((unsigned char)s[k] >= 32) plain += s[k];
      }
      out.push_back(plain);
    }
    return out;
  }
  static bool Has(const Chat* chat, const std::string& text) {
    for (const std::string& l : Lines(chat))
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  static std::string Caption(uiDlg* d, int id) {
    uiWnd* w = d->GetDlgItem(id);
    return w ? w->GetCaption() : "<none>";
  }
  static bool Visible(uiDlg* d, int id) {
    uiWnd* w = d->GetDlgItem(id);
    return w && w->IsWindowVisible();
  }

  Host host;
  LobbyC lobby;
  Shell shell;
  Boxes boxes;
  uiDlgMan man{nullptr};
  rhtest::FixtureLinks installed;
};

}  // namespace chatdlg
