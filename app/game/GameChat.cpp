/*
 * Connects the chat store to the running game and divides the window between table and chat. Two
 * static adapters do the connecting: one gives the chats the display, preferences and redraw
 * requests, the other lets the match show the chat and add lines. The layout records whether the
 * chat holds the bottom and how high it is; the scene viewport calls and the height query read
 * that record, so they follow the last layout. Startup installs host and macro store before the
 * chats are made, and shutdown removes them after the chats have ended.
 */
#include "app/game/GameChat.h"

#include <algorithm>
#include <vector>

#include "app/FrameD3DApp.h"
#include "app/Registry.h"
#include "app/game/FrontEndLink.h"
#include "app/game/GameFrame.h"
#include "app/keys/Input.h"
#include "app/keys/KeyControl.h"
#include "engine/prefs/UserPrefs.h"
#include "match/links/CameraLink.h"
#include "match/links/ChatLink.h"
#include "online/chat/Chat.h"
#include "online/net/LobbyC.h"
#include "online/net/OnlineSession.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/window/rhWindow.h"

namespace {

class AppChatHost : public ChatHost {
 public:
  geDisplay* Display() override { return g_FrmApp; }
  // Before the preferences exist, reads and writes both go to the base host, so the two stay
  // consistent.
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
  // The leading colons reach the global function; without them the method would call itself
  // without end.
  void SetupViewFOV() override { ::SetupViewFOV(); }
  void RequestRedraw() override {
    links::Camera().SetUpdateFlags();
    // Raised only from zero, so a larger count of pending redraws is not cut down to one.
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
  // Answers 0 as soon as the chat is hidden, even before the next layout resets the stored height.
  int LayoutHeight() override { return g_ChatVisible ? GameChatHeight() : 0; }
  void AddMessage(const char* sender, const char* text, uint32_t colour, bool flag) override {
    (void)flag;
    AddGameChatText(sender, text, colour);
  }
};

AppChatHost g_host;
GameChatLink g_link;

// Collects the macros first and hands over the full list in one call. The visitor takes a plain
// function pointer, so the list travels through the user pointer instead of a capture.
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
  // Withdraws the link only if it is still this one; a link someone else installed since stays in
  // place.
  if (LinkSlot<ChatLink>::Installed() == &g_link) InstallLink<ChatLink>(nullptr);
  TermChats();
  SetChatMacroStore({});
  SetChatHost(nullptr);
}

namespace {
// Whether the chat has the bottom of the window (the view is shorter by it).
bool g_laidOut = false;
int g_height = 0;
}  // namespace

int LayoutGameChat(ViewRect* view, ViewRect* whole) {
  // The view arrives as the device's viewport, which this layout itself made
  // shorter: the chat measures from the window's client area instead.
  bool& laidOut = g_laidOut;
  // Cleared on each pass, so a path that places no chat reports height 0.
  g_height = 0;
  if (view && g_FrmApp && g_FrmApp->GetMainWindow()) {
    gfxRect client{};
    g_FrmApp->GetMainWindow()->GetClientRect(&client);
    const int32_t bottom = client.bottom - client.top;
    if (g_GameChatView && bottom > view->y) {
      // The in-game chat dialog of an online match takes the bottom, tabs and player list included.
      view->height = bottom - view->y;
      if (whole) *whole = *view;
      // Here the rectangle holds edges. With view y 40 and client bottom 1000, an area whose
      // bottom comes back as 800 gives a chat height of 200 and a view height of 760.
      geRect area = {view->x, view->y, view->x + view->width, bottom};
      g_GameChatView->LayoutChat(&area, 0);
      g_height = bottom - area.bottom;
      view->height = area.bottom - view->y;
      laidOut = true;
    } else if (g_GameChat && g_ChatVisible && !OnlineSession::IsOnline() && bottom > view->y) {
      view->height = bottom - view->y;
      if (whole) *whole = *view;
      // Unlike the branch above, right and bottom hold width and height. With the same numbers
      // r.bottom starts at 960, and coming back as 760 it again leaves 200 for the chat.
      geRect r = {view->x, view->y, view->width, bottom - view->y};
      g_GameChat->LayoutAtBottom(&r, bottom);
      g_height = view->height - r.bottom;
      view->height = r.bottom;
      laidOut = true;
    } else {
      // Restores the full height once after the chat has gone; otherwise the caller's view is left
      // as it came.
      if (laidOut) view->height = bottom - view->y;
      laidOut = false;
      if (whole) *whole = *view;
    }
  } else if (view && whole) {
    *whole = *view;
  }
  // Done on every path, so a layout change already handled here does not ask for another layout.
  Chat::ClearLayoutChangedAll();
  return 0;
}

int GameChatHeight() { return g_height; }

void BeginSceneViewport() {
  if (!g_laidOut || !g_FrmApp || !g_FrmApp->GetDevice()) return;
  g_FrmApp->GetDevice()->SetViewport(g_FrmApp->GetViewport());
}

void EndSceneViewport() {
  if (!g_laidOut || !g_FrmApp || !g_FrmApp->GetDevice()) return;
  geRect client{};
  g_FrmApp->GetClientSize(&client);
  // At least one pixel each way, so a window with no client area does not give an empty viewport.
  const gfxViewport whole{
      0, 0, (uint32_t)std::max(1, client.right), (uint32_t)std::max(1, client.bottom), 0.0f, 1.0f};
  g_FrmApp->GetDevice()->SetViewport(&whole);
}

void DrawGameChat() {
  // The in-game chat dialog paints the chat itself.
  if (!g_ChatVisible || !g_CurrentChat || !g_FrmApp || g_GameChatView) return;
  g_FrmApp->RenderSetup(3);
  // Below the view the scene clears nothing: the chat's half-transparent
  // background goes over black, not over what the screen showed before.
  const geRect& a = ChatMessageArea();
  // The message area stores width and height in right and bottom, so they are added to the origin
  // to get edges.
  const geRect under = {a.left, a.top, a.left + a.right, a.top + a.bottom + 2};
  if (g_FrmApp->IsDeviceReady()) g_FrmApp->FillRect(&under, 0, 0xFF000000u);
  g_CurrentChat->Redraw(true);
}

int AddGameChatText(const char* sender, const char* text, unsigned colour) {
  if (!g_GameChat) return 0;
  g_GameChat->AddMessage(sender, text, colour, false);
  return 1;
}
