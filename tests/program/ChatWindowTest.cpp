// The chat window's tabs and the message box with chat on the headless
// display: PM tabs filling the strip, reuse, closing and its notices, paste,
// PM requests, the box's buttons, and the room notice through the program's
// dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "online/dialogs/ChatWindow.h"
#include "online/dialogs/gwMsgBoxChat.h"
#include "program/ProgramDialogs.h"
#include "tests/program/ChatDialogsSupport.h"
#include "ui/toolkit/uiPictureButton.h"

namespace {

using chatdlg::ChatDialogsFixture;

class ChatWindowTest : public ChatDialogsFixture {
 protected:
  // Opens the box with up to three buttons; a null label leaves its button out. The box is pushed
  // on the manager, which then closes and deletes it, so the tests must not delete it themselves.
  gwMsgBoxChat* OpenBox(const char* first = "Leave Room", const char* second = nullptr,
                        const char* third = nullptr, bool escape = false) {
    auto* box = new gwMsgBoxChat(0);
    EXPECT_TRUE(box->CreateDlg(&display, nullptr, nullptr, nullptr));
    // SetMessage takes the third label before the second, unlike OpenBox, so the two are swapped
    // here on purpose.
    box->SetMessage("Notice", "The room closes in five minutes.", first, third, second, 1, escape);
    man.Push(box, 0);
    return box;
  }
  // Counts the occupied chat slots, which the tests compare with the number of tabs: a tab refused
  // or closed must not leave a chat behind.
  int OpenChats() const {
    int n = 0;
    for (Chat* c : g_Chats) n += c != nullptr;
    return n;
  }
};

TEST_F(ChatWindowTest, PMTabsFillTheStripAndASecondPMFromTheSameKeyReusesItsTab) {
  LogIn();
  gwMsgBoxChat* box = OpenBox();
  ChatWindow* w = box->GetChat();
  ASSERT_EQ(GetChatWindow(), w);
  EXPECT_TRUE(InterfaceSoundsLoaded());
  ASSERT_EQ(w->FixedCount(), 2);
  EXPECT_EQ(w->Caption(0), std::string("Lobby"));
  EXPECT_EQ(w->Caption(1), std::string("Room"));
  EXPECT_EQ(w->CurrentSlot(), 1);
  EXPECT_EQ(g_CurrentChat, g_GameChat);
  const char* names[] = {"Ann", "Bob", "Cy", "Dee", "Eve", "Flo", "Gus"};
  // Seven PMs with keys 500 to 506 join the two fixed tabs, which makes nine, the most the strip
  // takes.
  for (int i = 0; i < 7; ++i) w->OpenPM(names[i], (uint16_t)(20 + i), 500 + i, 90 + i, false, false);
  EXPECT_EQ(w->TabCount(), 9);
  EXPECT_EQ(OpenChats(), 9);
  // Each announced, the newest first among the scrollable tabs, the room chat still current.
  EXPECT_EQ(shell.played, std::vector<int>(7, 1));
  // Slot 2 is the first place after the fixed tabs, and Gus was opened last.
  EXPECT_EQ(w->Caption(2), std::string("Gus"));
  EXPECT_EQ(w->State(2), 2);
  EXPECT_EQ(g_CurrentChat, g_GameChat);
  // The tenth tab: the error box and no new chat.
  w->OpenPM("Hal", 40, 600, 99, false, true);
  EXPECT_EQ(w->TabCount(), 9);
  EXPECT_EQ(OpenChats(), 9);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0], "Error|Max chat tabs in use, must delete a chat to start another PM|OK");
  // A second PM from Ann, whose tab is scrolled out of view, reuses it and keeps her new player id.
  w->OpenPM("Ann", 77, 500, 90, true, true);
  EXPECT_EQ(w->TabCount(), 9);
  EXPECT_EQ(OpenChats(), 9);
  const int ann = GetChatIndex(FindPMChatByKey(500));
  EXPECT_EQ(GetChatPlayerId(ann), 77);
  EXPECT_EQ(w->CurrentSlot(), 2);
  EXPECT_EQ(std::string(g_ChatLocalName), "Me");
}

TEST_F(ChatWindowTest, ClosingATabForEachReasonAndItsNoticeInEveryChat) {
  LogIn();
  ChatWindow* w = OpenBox()->GetChat();
  // Each new PM goes in front of the older ones, so slot 2 holds Cy, then Bob once Cy is closed,
  // then Ann. That is the order of the cases below.
  w->OpenPM("Ann", 20, 500, 90, false, true);
  w->OpenPM("Bob", 21, 501, 91, false, true);
  w->OpenPM("Cy", 22, 502, 92, true, true);
  // The fixed tabs and the lobby's and room's chats are never closed.
  EXPECT_FALSE(w->CloseChatTab(0, ChatWindow::CLOSED_BY_USER));
  EXPECT_FALSE(w->CloseChatTab(1, ChatWindow::CLOSED_BY_USER));
  struct Case {
    const char* name;
    int reason;
    const char* notice;  // in every open chat, or none
    int closePMs;        // the lobby is told only of a close by the user
  };
  const Case cases[] = {{"Cy", ChatWindow::CLOSED_BY_USER, nullptr, 1},
                        {"Bob", ChatWindow::DISCONNECTED, "Bob has disconnected the PM.", 1},
                        {"Ann", ChatWindow::TIMED_OUT, "PM with Ann has timed out.", 1}};
  int tabs = w->TabCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(w->Caption(2), std::string(c.name));
    // The chat's slot is read before the tab is closed, because afterwards slot 2 belongs to
    // another chat. The other chats are collected beforehand for the same reason, so that the
    // closed one is not among them.
    const int chatSlot = w->GetTabValue(2);
    std::vector<Chat*> others;
    for (int s = 0; s < CHAT_SLOTS; ++s)
      if (g_Chats[s] && s != chatSlot) others.push_back(g_Chats[s]);
    ASSERT_TRUE(w->CloseChatTab(2, c.reason));
    EXPECT_EQ(w->TabCount(), --tabs);
    EXPECT_EQ(GetChatByIndex(chatSlot), nullptr);
    // The count stays at 1 through all three cases: Cy is closed by the user, and the two closes
    // after that must not add to it.
    EXPECT_EQ(lobby.GetCalls().closePM, c.closePMs);
    for (Chat* o : others)
      EXPECT_EQ(Has(o, c.notice ? c.notice : c.name), c.notice != nullptr) << GetChatIndex(o);
  }
  EXPECT_EQ(w->TabCount(), 2);
  // With its tab gone, a selection falls back on the fixed tabs.
  EXPECT_LT(w->CurrentSlot(), 2);
}

TEST_F(ChatWindowTest, PasteSendsEachLineOnceAndLeavesTheLastInTheInput) {
  LogIn();
  ChatWindow* w = OpenBox()->GetChat();
  w->SelectTab(0);  // the lobby's chat sends to the lobby
  ASSERT_EQ(g_CurrentChat, GetChatByIndex(0));
  ASSERT_TRUE(g_CurrentChat->IsInputOpen());
  // Three lines, the middle one empty. The first is sent, the empty one is skipped, and the last
  // has no line end after it, so it waits in the input for the user to finish.
  shell.clipboard = "a\r\n\r\nb";
  g_CurrentChat->OnChar(22);  // Ctrl+V
  EXPECT_EQ(lobby.GetCalls().sendChat, 1);
  EXPECT_EQ(lobby.GetCalls().lastText, "a");
  EXPECT_EQ(std::string(g_CurrentChat->Input()), "b");
  EXPECT_TRUE(g_CurrentChat->IsInputOpen());
  EXPECT_TRUE(log.Contains("KeyControl::PasteClipboardToChat"));
  // An empty clipboard pastes nothing.
  shell.clipboard.clear();
  g_CurrentChat->OnChar(22);
  EXPECT_EQ(std::string(g_CurrentChat->Input()), "b");
}

TEST_F(ChatWindowTest, APMRequestNoticeNeverForOneself) {
  LogIn();
  const LobbyUser& bob = AddUser("Bob", 1001, 8);
  ChatWindow* w = OpenBox()->GetChat();
  // Entry 0 is the local user. This refused request runs first, while the counter is still 0 and
  // the chat holds no notice from Bob's.
  w->RequestPM(&lobby.users[0]);
  EXPECT_FALSE(Has(g_CurrentChat, "Sending PM request"));
  EXPECT_EQ(lobby.GetCalls().requestPM, 0);
  w->RequestPM(&bob);
  EXPECT_TRUE(Has(g_CurrentChat, "Sending PM request to Bob."));
  EXPECT_EQ(lobby.GetCalls().requestPM, 1);
  EXPECT_EQ(lobby.GetCalls().lastPMName, "Bob");
}

TEST_F(ChatWindowTest, LinksInTheChatOpenOnlyAsWebAddresses) {
  LogIn();
  gwMsgBoxChat* box = OpenBox();
  struct Case {
    const char* url;
    bool opened;
  };
  // Only the http and https addresses may reach the shell. A file address, a bare path, a script
  // and an empty text are refused, and the function's result has to agree with what the shell was
  // given.
  const Case cases[] = {{"https://example.org/rooms", true}, {"http://example.org/a", true},
                        {"file:///etc/passwd", false},       {"/home/me/.bashrc", false},
                        {"javascript:alert(1)", false},      {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    shell.opened.clear();
    EXPECT_EQ(OpenChatLink(c.url), c.opened);
    EXPECT_EQ(shell.opened.size(), c.opened ? 1u : 0u);
  }
  EXPECT_TRUE(log.Contains("not a web address, ignored: file:///etc/passwd"));
  // A link another user sent, clicked in the chat area.
  g_CurrentChat->AddMessage("Bob", "see <a href=\"file:///etc/shadow\">this</a> and https://example.org/x",
                            0xFFFFFFFF, false);
  // The layout is brought up to date before the message area and the positions of the line's
  // segments are read for the clicks.
  box->DisplayResize();
  shell.opened.clear();
  const geRect& a = ChatMessageArea();
  const ChatLine& line = g_CurrentChat->BottomLine();
  ASSERT_GT(line.segmentCount, 0) << line.text;
  // Clicks the middle of each segment: one from 20 to 60 is hit at 40, plus the area's left edge
  // and a margin of 4. The area's bottom is a height, so top + bottom - 2 lies just inside its
  // lower edge, on the newest line.
  for (int i = 0; i < line.segmentCount; ++i) {
    const int x = a.left + 4 + (line.segments[i].left + line.segments[i].right) / 2;
    const int y = a.top + a.bottom - 2;
    box->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, gwMsgBoxChat::ID_CHAT_AREA), uitest::Point(x, y));
  }
  // Every segment was clicked, yet one address opened: the file link behind the word "this" was
  // dropped.
  EXPECT_EQ(shell.opened, std::vector<std::string>{"https://example.org/x"});
}

TEST_F(ChatWindowTest, TheBoxPutsEachLabelOnItsNarrowOrWideButton) {
  LogIn();
  // W is the narrow first button's client width times 0.85, not rounded: a
  // label below it goes narrow, one at or above it wide.
  gwMsgBoxChat* probe = OpenBox();
  uiWnd* narrow = probe->GetDlgItem(32);
  geRect client{};
  narrow->GetClientRect(&client);
  // A client width of 101 would give 85.85, so a label of 85 pixels still goes on the narrow
  // button and one of 86 on the wide one.
  const double limit = (client.right - client.left) * 0.85;
  auto width = [&](const std::string& s) {
    int w = 0, h = 0;
    display.MeasureText(narrow->GetFont(), s.c_str(), &w, &h, false);
    return w;
  };
  // Finds a label of exactly the wanted width by trying mixtures of a wide, a narrow and a
  // middling letter in turn. The widths depend on the font, so no fixed text would do. An empty
  // result means that none fits.
  auto measuring = [&](int pixels) {
    for (int a = 0; a < 12; ++a)
      for (int b = 0; b < 20; ++b)
        for (int c = 0; c < 8; ++c) {
          const std::string s = std::string(a, 'W') + std::string(b, 'i') + std::string(c, 'a');
          if (width(s) == pixels) return s;
        }
    return std::string();
  };
  // The nearest whole widths on either side of the limit. If the limit is itself a whole number
  // the two are equal, and a label of that width already counts as wide, which the second case
  // allows for.
  const int below = (int)std::floor(limit), above = (int)std::ceil(limit);
  const std::string under = measuring(below), over = measuring(above);
  ASSERT_FALSE(under.empty() || over.empty()) << "no labels measure " << below << " and " << above;
  const bool fractional = below != above;
  // The probe goes away here and its narrow button with it. Both lambdas use that button, so they
  // must not be called after this point; the two labels are copies and stay usable.
  man.PopAll(true);
  man.DeleteDeferred();
  struct Case {
    const char *first, *second, *third;
    std::vector<int> shown;
  };
  // The first button is 32 when narrow and 36 when wide. In the last case the long third label
  // goes on its wide button 30, while the two short ones keep 32 and 31.
  const Case cases[] = {
      {"OK", nullptr, nullptr, {32}},
      {under.c_str(), nullptr, nullptr, {fractional ? 32 : 36}},
      {over.c_str(), nullptr, nullptr, {36}},
      {"Stay", "Leave", "Maybe Later On, Thanks", {31, 32, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    gwMsgBoxChat* box = OpenBox(c.first, c.second, c.third);
    std::vector<int> shown;
    for (int id : {30, 31, 32, 34, 36, 38})
      if (Visible(box, id)) shown.push_back(id);
    // Both lists are sorted because only the set of visible buttons matters, not the order in
    // which they are named.
    std::sort(shown.begin(), shown.end());
    std::vector<int> want = c.shown;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(shown, want);
    man.PopAll(true);
    man.DeleteDeferred();
  }
}

TEST_F(ChatWindowTest, TheBoxesButtonsAndEscape) {
  LogIn();
  // Escape cancels only when the box allows it.
  for (bool escape : {false, true}) {
    gwMsgBoxChat* box = OpenBox("Leave Room", "Stay", "Later", escape);
    EXPECT_EQ((box->GetStyle() & UI_DS_ESCAPECANCELS) != 0, escape);
    man.PopAll(true);
    man.DeleteDeferred();
  }
  // The third button ends it with 11; the second cancels; the first closes every modal dialog.
  auto* under = MakeDialog(geRect{0, 0, 100, 100});
  man.Push(under, 0);
  gwMsgBoxChat* box = OpenBox("Leave Room", "Stay", "Later");
  box->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, 38), 0);
  EXPECT_EQ(box->m_result, gwMsgBoxChat::kResultThird);
  man.DeleteDeferred();
  man.CloseFinished();
  man.DeleteDeferred();
  box = OpenBox("Leave Room", "Stay", nullptr);
  box->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, 31), 0);
  EXPECT_EQ(box->m_result, UI_RESULT_CANCEL);
  man.CloseFinished();
  man.DeleteDeferred();
  box = OpenBox("Leave Room");
  const int before = man.GetStackCount();
  // At least the box and the plain dialog must be open, or an empty stack after the click would
  // prove nothing.
  ASSERT_GE(before, 2);
  box->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, 32), 0);
  EXPECT_EQ(man.GetStackCount(), 0);
}

TEST_F(ChatWindowTest, TheRoomNoticeOpensTheBoxWithChatThroughTheProgramsDialogs) {
  LogIn();
  ProgramDialogs dialogs;
  DialogRequest request;
  request.kind = IFDialog::MessageBoxChat;
  request.texts[0] = "Notice";
  // Longer than the box's text may be: of these 600 characters, 512 must remain.
  request.texts[1] = std::string(600, 'n');
  request.texts[2] = "Leave Room";
  ASSERT_TRUE(dialogs.OpenDialog(request));
  auto* box = dynamic_cast<gwMsgBoxChat*>(man.GetTop());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetId(), 1077);
  EXPECT_EQ(std::string(box->Title()), "Notice");
  EXPECT_EQ(std::string(box->Body()), std::string(512, 'n'));
  EXPECT_EQ(Caption(box, 8), std::string("Notice"));
  // Whether this label fits the narrow button depends on the font, so either button is accepted,
  // and the caption is then read from the one that is visible.
  EXPECT_TRUE(Visible(box, 36) || Visible(box, 32));
  EXPECT_EQ(Caption(box, Visible(box, 32) ? 32 : 36), std::string("Leave Room"));
  EXPECT_FALSE(Visible(box, 31) || Visible(box, 34) || Visible(box, 30) || Visible(box, 38));
  EXPECT_NE(box->GetChat(), nullptr);
  EXPECT_FALSE(log.Contains("gwMsgBoxChat - not available"));
  // Under the top dialog when asked.
  auto* top = MakeDialog(geRect{0, 0, 100, 100});
  man.Push(top, 0);
  // The request is sent again with the flag set, and the plain dialog pushed just before must
  // still be on top afterwards.
  request.atBottom = true;
  ASSERT_TRUE(dialogs.OpenDialog(request));
  EXPECT_EQ(man.GetTop(), top);
}

}  // namespace
