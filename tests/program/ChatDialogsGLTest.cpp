// The chat dialogs drawn by the device display under Xvfb with the program
// folder's art, saved for a person to look at (test-output/chat-in-game.png,
// chat-message-box.png) and checked at pixels: the in-game chat along the
// bottom over the cloth with its tabs, black message area and player list,
// a player card standing above it; the message box with its chat area and
// input line under the buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "online/dialogs/ChatWindow.h"
#include "online/dialogs/gwGameChat.h"
#include "online/dialogs/gwMsgBoxChat.h"
#include "online/dialogs/gwPlayerPopup.h"
#include "program/ProgramOnline.h"
#include "tests/program/ChatDialogsSupport.h"
#include "tests/support/FixtureLinks.h"
#include "tests/ui/toolkit/DisplayWindowFixture.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPictureButton.h"

namespace {

using uitest::kH;
using uitest::kW;

constexpr uint32_t kCloth = 0xFF1E6B3A;

class ChatDialogsGL : public uitest::DisplayWindowFixture {
 protected:
  void SetUp() override {
    uitest::DisplayWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    host.display = display;
    host.prefs[23] = 4;
    host.prefs[36] = 5;
    SetChatHost(&host);
    InitChats();
    OpenChat(0, "Lobby", 0xFFFD, -1, -1);
    g_Lobby = &lobby;
    lobby.SetSessionId(7);
    lobby.localName = "Me";
    lobby.status = 2;
    lobby.lobbyCount = 4;
    const char* names[] = {"Me", "Bob", "Ann", "Cy", "Dee", "Eve"};
    lobby.users = new LobbyUser[6];
    lobby.userCount = 6;
    for (int i = 0; i < 6; ++i) {
      LobbyUser& u = lobby.users[i];
      u.key = 1000 + i, u.playerId = (uint16_t)(7 + i), u.table = 12, u.lobby = 1, u.rating = 1300 + 150 * i;
      u.flags = i == 2 ? 0x2 : 0;
      std::snprintf(u.name, sizeof u.name, "%s", names[i]);
      std::snprintf(u.location, sizeof u.location, "Table 12");
      std::snprintf(u.countryName, sizeof u.countryName, "Canada");
      u.country = (uint16_t)i;
    }
    lobby.myIndex = 0;
    lobby.webBase = "https://rackhall.example";
    installed.Install<ChatDialogsLink>(&shell);
    g_DlgMan = &man;
    g_Display = display;
  }
  void TearDown() override {
    CloseProgramGameChat();
    man.PopAll(true);
    uiInputEvent e;
    man.Tick(&e);
    while (man.CloseFinished()) {
    }
    man.DeleteDeferred();
    g_DlgMan = nullptr;
    g_Display = nullptr;
    installed.Remove();
    TermChats();
    g_Lobby = nullptr;
    SetChatHost(nullptr);
    uitest::DisplayWindowFixture::TearDown();
  }
  // The cloth under the dialogs, then the dialogs as the frame draws them.
  std::vector<uint32_t> Frame() {
    display->m_clearColour = 0xFF000000;
    display->Clear();
    display->BeginScene();
    const geRect cloth{0, 0, kW, kH};
    display->FillRect(&cloth, 0, kCloth);
    const geRect rail{0, 0, kW, 40};
    display->FillRect(&rail, 0, 0xFF5A3418);
    man.InvalidateTop();
    man.Draw();
    display->EndScene();
    return Back();
  }
  // The cloth's own colour, not the green of the labels drawn over it.
  static bool Cloth(uint32_t c) {
    return std::abs(Ch(c, 16) - 0x1E) < 10 && std::abs(Ch(c, 8) - 0x6B) < 10 &&
           std::abs(Ch(c, 0) - 0x3A) < 10;
  }
  static bool Dark(uint32_t c) { return Luma(c) < 24; }
  // How many pixels of a rectangle pass the test.
  template <class F>
  static int Count(const std::vector<uint32_t>& px, const geRect& r, F f) {
    int n = 0;
    for (int y = std::max(0, r.top); y < std::min(kH, r.bottom); ++y)
      for (int x = std::max(0, r.left); x < std::min(kW, r.right); ++x) n += f(At(px, x, y)) ? 1 : 0;
    return n;
  }
  chatdlg::Host host;
  chatdlg::Shell shell;
  LobbyC lobby;
  uiDlgMan man{nullptr};
  rhtest::FixtureLinks installed;
};

TEST_F(ChatDialogsGL, TheInGameChatOverTheClothWithACardOpen) {
  ASSERT_TRUE(OpenProgramGameChat()) << log.Text();
  gwGameChat* chat = g_GameChatDialog;
  geRect area{0, 0, kW, kH};
  chat->LayoutChat(&area, 0);
  for (int i = 0; i < 6; ++i)
    g_CurrentChat->AddMessage(i % 2 ? "Bob" : "Me", "Nice shot, that was a tough cut.", 0xFFFFFFFF, false);
  g_CurrentChat->AddMessage("Ann", "Rules at https://rackhall.example/rules", 0xFFFFFFFF, false);
  chat->Players()->SetCurSel(2);
  const geRect& d = chat->DialogRect();
  chat->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_ROWCLICK, gwGameChat::ID_PLAYERS),
                  uitest::Point(900, d.top + 30));
  gwPlayerPopup* card = chat->Card();
  ASSERT_TRUE(card->IsWindowVisible());
  const std::vector<uint32_t> px = Frame();
  Save("chat-in-game.png", px);
  // Above the chat block the cloth shows; the card stands over it, left of the list.
  EXPECT_GT(Count(px, geRect{0, 60, 300, d.top - 10}, Cloth), 300 * (d.top - 70) * 9 / 10);
  const geRect c = card->GetScreenRect();
  EXPECT_LT(c.top, d.top) << "the card reaches above the chat";
  const geRect inCard{c.left + 40, c.top + 40, c.right - 40, std::min((int)d.top - 2, (int)c.top + 150)};
  // (A few pixels of the labels' green match the cloth.)
  EXPECT_LT(Count(px, inCard, Cloth), (inCard.right - inCard.left) * (inCard.bottom - inCard.top) / 50)
      << c.left << "," << c.top << " " << c.right << "," << c.bottom;
  // The message area is dark under its lines, with the lines' ink on it.
  const geRect& m = ChatMessageArea();
  const geRect msg{m.left + 2, m.top + 2, m.left + m.right - 2, m.top + m.bottom - 2};
  const int all = (msg.right - msg.left) * (msg.bottom - msg.top);
  EXPECT_GT(Count(px, msg, Dark), all / 2);
  EXPECT_GT(Count(px, msg, [](uint32_t p) { return Luma(p) > 150; }), 200);
  // Tabs and the player list with its rows.
  const geRect tab = chat->GetChat()->TabButton(1)->GetScreenRect();
  EXPECT_GT(Count(px, tab, [](uint32_t p) { return !Cloth(p); }),
            (tab.right - tab.left) * (tab.bottom - tab.top) / 2);
  const geRect list = chat->Players()->GetScreenRect();
  EXPECT_EQ(Count(px, geRect{list.left + 20, list.top + 20, list.right - 20, list.bottom - 4}, Cloth), 0)
      << list.left << "," << list.top << " " << list.right << "," << list.bottom;
}

TEST_F(ChatDialogsGL, TheMessageBoxWithItsChat) {
  auto* box = new gwMsgBoxChat(0);
  ASSERT_TRUE(box->CreateDlg(display, nullptr, nullptr, nullptr));
  box->SetMessage("Notice", "The room closes in five minutes: finish your rack and save the match.",
                  "Leave Room", nullptr, nullptr, 1, false);
  man.Push(box, 0);
  g_CurrentChat->AddMessage("Bob", "see you in the next room", 0xFFFFFFFF, false);
  g_CurrentChat->SetInputOpen(true);
  for (char ch : std::string("on my way")) g_CurrentChat->OnChar((uint8_t)ch);
  const std::vector<uint32_t> px = Frame();
  Save("chat-message-box.png", px);
  const geRect b = box->GetScreenRect();
  EXPECT_GT(b.left, 50);
  EXPECT_EQ(Count(px, geRect{b.left + 40, b.top + 40, b.right - 40, b.bottom - 40}, Cloth), 0)
      << b.left << "," << b.top << " " << b.right << "," << b.bottom;
  const geRect& m = ChatMessageArea();
  const geRect msg{m.left + 2, m.top + 2, m.left + m.right - 2, m.top + m.bottom - 2};
  EXPECT_GT(Count(px, msg, Dark), (msg.right - msg.left) * (msg.bottom - msg.top) / 2);
  EXPECT_GT(Count(px, msg, [](uint32_t p) { return Luma(p) > 150; }), 100);
  // The input line with its typed text.
  const geRect& in = ChatInputArea();
  EXPECT_GT(in.right, 100);
  EXPECT_GT(Count(px, geRect{in.left, in.top, in.left + in.right, in.top + in.bottom},
                  [](uint32_t p) { return Luma(p) > 120; }),
            30);
  EXPECT_TRUE(box->GetDlgItem(36)->IsWindowVisible() || box->GetDlgItem(32)->IsWindowVisible());
}

}  // namespace
