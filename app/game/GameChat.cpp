#include "app/game/GameChat.h"

#include <vector>

#include "app/FrameD3DApp.h"
#include "app/Registry.h"
#include "app/UserPrefs.h"
#include "app/game/FrontEndLink.h"
#include "app/game/GameFrame.h"
#include "app/keys/Input.h"
#include "app/keys/KeyControl.h"
#include "match/links/CameraLink.h"
#include "match/links/ChatLink.h"
#include "online/chat/Chat.h"
#include "online/net/LobbyC.h"
#include "online/net/OnlineSession.h"

namespace {

class AppChatHost : public ChatHost {
 public:
  geDisplay* Display() override { return g_FrmApp; }
  int GetPref(int slot) override { return g_UserPrefs ? g_UserPrefs->Get(slot) : ChatHost::GetPref(slot); }
  void SetPref(int slot, int value) override {
    if (g_UserPrefs)
      g_UserPrefs->Set(slot, value);
    else
      ChatHost::SetPref(slot, value);
  }
  void RenderSetup(int mode) override {
    if (g_FrmApp) g_FrmApp->RenderSetup(mode);
  }
  void ClearChatInputFlag() override {
    if (g_KeyControl) g_KeyControl->chatInput = false;
  }
  void SetupViewFOV() override { ::SetupViewFOV(); }
  void RequestRedraw() override {
    links::Camera().SetUpdateFlags();
    if (g_GameFrame && g_GameFrame->dirty == 0) g_GameFrame->dirty = 1;
  }
  void StatusSetDirty(int mask) override { GetFrontEndLink()->StatusSetDirty(mask); }
  void MessageBox(const char* title, const char* text, const char* button) override {
    GetFrontEndLink()->MessageBox(title, text, button);
  }
  LobbyC* Lobby() override { return g_Lobby; }
};

class GameChatLink : public ChatLink {
 public:
  bool IsOpen() override { return g_ChatVisible; }
  void Show() override {
    if (g_GameChat) g_GameChat->Show();
  }
  void AddMessage(const char* sender, const char* text, uint32_t colour, bool flag) override {
    (void)flag;
    AddGameChatText(sender, text, colour);
  }
};

AppChatHost g_host;
GameChatLink g_link;

void WriteMacros() {
  std::vector<ChatMacroRecord> all;
  VisitChatMacros(
      [](void* user, const char* key, const char* text) {
        static_cast<std::vector<ChatMacroRecord>*>(user)->push_back({key, text});
      },
      &all);
  WriteChatMacrosToRegistry(all);
}

}  // namespace

void StartGameChat() {
  SetChatHost(&g_host);
  SetChatMacroStore({ReadChatMacrosFromRegistry, WriteMacros});
  InitChats();
  InstallLink<ChatLink>(&g_link);
}

void EndGameChat() {
  if (LinkSlot<ChatLink>::Installed() == &g_link) InstallLink<ChatLink>(nullptr);
  TermChats();
  SetChatMacroStore({});
  SetChatHost(nullptr);
}

int LayoutGameChat(ViewRect* view) {
  if (g_GameChat && !OnlineSession::IsOnline() && view) {
    geRect r = {view->x, view->y, view->width, view->height};
    g_GameChat->LayoutAtBottom(&r, view->y + view->height);
    view->height = r.bottom;
  }
  Chat::ClearLayoutChangedAll();
  return 0;
}

void DrawGameChat() {
  if (!g_ChatVisible || !g_CurrentChat || !g_FrmApp) return;
  g_FrmApp->RenderSetup(3);
  g_CurrentChat->Redraw(true);
}

int AddGameChatText(const char* sender, const char* text, unsigned colour) {
  if (!g_GameChat) return 0;
  g_GameChat->AddMessage(sender, text, colour, false);
  return 1;
}
