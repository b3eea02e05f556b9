// The in-game chat dialog, its player card and the report dialog on the
// headless display, with the lobby client's table filled as a lobby server
// fills it: the card per role and seat, its links, the report's durations and
// copied user, the in-game layout, lobby moves, the first-run hints, the
// theme and the chat's font sizes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/game/GameShellLink.h"
#include "dialogs/setup/SetupLink.h"
#include "engine/display/geFont.h"
#include "online/dialogs/ChatWindow.h"
#include "online/dialogs/gwGameChat.h"
#include "online/dialogs/gwPlayerPopup.h"
#include "online/dialogs/gwReportPlayer.h"
#include "program/ProgramGameSet.h"
#include "program/ProgramOnline.h"
#include "tests/program/ChatDialogsSupport.h"
#include "ui/frontend/gwMsgBox.h"
#include "ui/toolkit/uiComboBox.h"
#include "ui/toolkit/uiEditBox.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiTextList.h"

namespace {

using chatdlg::ChatDialogsFixture;

// Gives an empty name for a null window or one without a font, so a missing control fails a
// comparison instead of crashing. The name is copied into a string before Release, so the result
// does not depend on the font staying alive.
std::string FontOf(uiWnd* w) {
  geFont* f = w ? w->GetFont() : nullptr;
  const std::string name = f ? f->GetName() : "";
  if (f) f->Release();
  return name;
}

// Works on the one program-wide chat dialog: g_GameChatDialog is set by the opener and cleared by
// CloseProgramGameChat, so the tests reach the dialog through that pointer and must not leave it
// open for the next test.
class GameChatTest : public ChatDialogsFixture {
 protected:
  // The order matters: the chat is closed first, then the manager drops finished dialogs and
  // deletes the deferred ones, and the base fixture is torn down last, because the dialogs go away
  // through its manager.
  void TearDown() override {
    CloseProgramGameChat();
    man.CloseFinished();
    man.DeleteDeferred();
    ChatDialogsFixture::TearDown();
  }
  // The program's opener, as the game set's toggle calls it while online.
  gwGameChat* Open() {
    // EXPECT rather than ASSERT, since a gtest ASSERT cannot be used in a function that returns a
    // value. A failed opening therefore still returns, and the caller must be ready for a null
    // pointer.
    EXPECT_TRUE(OpenProgramGameChat());
    return g_GameChatDialog;
  }
  // Closes and deletes the dialog but opens none; the caller follows it with Open(). CloseFinished
  // is repeated until it reports nothing more to close, and only then are the deferred deletions
  // carried out.
  void Reopen() {
    CloseProgramGameChat();
    while (man.CloseFinished()) {
    }
    man.DeleteDeferred();
  }
  // Shows the chat's own card for the given user; it needs an open chat, since g_GameChatDialog is
  // not checked. The tests call it again after changing a user's flags, table or rating, so that
  // SetUser works the card out afresh.
  gwPlayerPopup* Card(const LobbyUser& u) {
    gwPlayerPopup* card = g_GameChatDialog->Card();
    card->SetUser(&u);
    card->ShowWindow(5);
    return card;
  }
};

TEST(RatingClass, NamesByRating) {
  // The values sit on both sides of most steps, such as 1199 and 1200 or 1899 and 1900, so a
  // threshold that is off by one fails. Zero and negative ratings count as unrated. The step from
  // B to A is only bracketed, somewhere above 1550 and up to 1750.
  const std::pair<int, const char*> cases[] = {
      {-5, "Unrated"},        {0, "Unrated"},     {1, "Rookie"},      {1199, "Rookie"},
      {1200, "D Player"},     {1349, "D Player"}, {1350, "C Player"}, {1549, "C Player"},
      {1550, "B Player"},     {1750, "A Player"}, {1899, "A Player"}, {1900, "Professional"},
      {1999, "Professional"}, {2000, "Champion"}, {3100, "Champion"}};
  for (const auto& [rating, name] : cases) EXPECT_STREQ(RatingClassName(rating), name) << rating;
}

TEST_F(GameChatTest, TheCardsTitleIconAndButtonsFollowRoleSeatAndViewer) {
  // myFlags belongs to the local user who looks at the card, flags and table to the user shown on
  // it. A null icon means that the icon control is hidden, and a table of -1 means no seat.
  struct Case {
    const char* what;
    int myFlags, flags, table;
    const char *title, *icon;
    bool mute, kick, toss, ignore;
  };
  // Director roles go by combination: 0x30000 and 0x40000 each have a title, and together, as
  // 0x70000, they give a third, so testing one bit after another cannot work. A staff role
  // outranks the spectator bit, as 0x200001 shows. Toss needs a moderating viewer and a user at a
  // table, while Ignore is missing for users with a staff role.
  const Case cases[] = {
      {"event director", 0, 0x70000, -1, "Event Director", "Admin_Icon.tga", false, false, false, false},
      {"two director roles", 0, 0x30000, -1, "Tournament Director", "Admin_Icon.tga", false, false, false,
       false},
      {"super admin spectating", 0, 0x200001, 4, "Super Admin", "Admin_Icon.tga", false, false, false, false},
      {"league director", 0, 0x40000, -1, "League Director", "Admin_Icon.tga", false, false, false, false},
      {"competitor", 0, 0x2, 4, "Competitor", "Competitor_Icon.tga", false, false, false, true},
      {"spectator", 0, 0x1, 4, "Spectator", "Spectator_Icon.tga", false, false, false, true},
      {"chatter", 0, 0, -1, "Chatter", nullptr, false, false, false, true},
      {"at a table, no role", 0, 0, 9, "", nullptr, false, false, false, true},
      {"moderator sees a chatter", 0x100000, 0, -1, "Chatter", nullptr, true, true, false, true},
      {"moderator sees a player at a table", 0x100000, 0x2, 4, "Competitor", "Competitor_Icon.tga", true,
       true, true, true},
      {"super admin sees a moderator", 0x200000, 0x100000, -1, "Moderator", "Admin_Icon.tga", true, true,
       false, false},
  };
  LogIn();
  LobbyUser& bob = AddUser("Bob", 1001, 8);
  gwGameChat* chat = Open();
  ASSERT_NE(chat, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Entry 0 of the lobby's table is the local user. Both users are changed in place, and the
    // card picks the changes up when Card() sets its user again.
    lobby.users[0].flags = c.myFlags;
    bob.flags = c.flags;
    bob.table = c.table;
    gwPlayerPopup* card = Card(bob);
    EXPECT_EQ(Caption(card, gwPlayerPopup::ID_ROLE), std::string(c.title));
    EXPECT_EQ(Visible(card, gwPlayerPopup::ID_ROLE_ICON), c.icon != nullptr);
    // A hidden icon has no name worth checking. For a visible one, both the name the card chose
    // and the bitmap the control really holds are compared, so a choice that never reaches the
    // control is caught.
    if (c.icon) {
      EXPECT_STREQ(card->RoleIcon(), c.icon);
      EXPECT_STREQ(card->GetDlgItem(gwPlayerPopup::ID_ROLE_ICON)->GetBitmap(0)->m_fileName, c.icon);
    }
    EXPECT_EQ(Visible(card, gwPlayerPopup::ID_MUTE), c.mute);
    EXPECT_EQ(Visible(card, gwPlayerPopup::ID_KICK), c.kick);
    EXPECT_EQ(Visible(card, gwPlayerPopup::ID_TOSS), c.toss);
    EXPECT_EQ(Visible(card, gwPlayerPopup::ID_IGNORE), c.ignore);
    EXPECT_TRUE(Visible(card, gwPlayerPopup::ID_PRIVATE_CHAT));
    EXPECT_TRUE(Visible(card, gwPlayerPopup::ID_REPORT));
    EXPECT_FALSE(Visible(card, gwPlayerPopup::ID_AWAY));
  }
  // The texts, and the default picture with no asset folder.
  bob.rating = 1899;
  // The card is set again so that it takes the new rating; 1899 is the last value that still gives
  // A Player. Bob keeps the flags and the table of -1 from the last case.
  gwPlayerPopup* card = Card(bob);
  EXPECT_EQ(Caption(card, gwPlayerPopup::ID_NAME), std::string("Bob"));
  EXPECT_EQ(Caption(card, gwPlayerPopup::ID_RATING), std::string("A Player"));
  EXPECT_EQ(Caption(card, gwPlayerPopup::ID_COUNTRY), std::string("Canada"));
  EXPECT_EQ(Caption(card, gwPlayerPopup::ID_LOCATION), std::string("Main Lobby"));
  EXPECT_STREQ(card->GetDlgItem(gwPlayerPopup::ID_PICTURE)->GetBitmap(0)->m_fileName,
               "DefaultPlayerLogo.tga");
  EXPECT_STREQ(card->GetDlgItem(gwPlayerPopup::ID_FLAG)->GetBitmap(0)->m_fileName, "flags/3.tga");
  // The local user's own card: the away switch, and nothing to do to oneself.
  lobby.users[0].flags = 0x100100;
  // 0x100000 is the moderator flag from the cases above, which brings up Mute and Kick on other
  // users' cards. Here they must stay hidden although the viewer has it, because the card shows
  // the viewer.
  card = Card(lobby.users[0]);
  EXPECT_TRUE(Visible(card, gwPlayerPopup::ID_AWAY));
  EXPECT_TRUE(Visible(card, gwPlayerPopup::ID_AWAY_LABEL));
  EXPECT_EQ(static_cast<uiPictureButton*>(card->GetDlgItem(gwPlayerPopup::ID_AWAY))->GetCheck(), 1);
  for (int id : {gwPlayerPopup::ID_PRIVATE_CHAT, gwPlayerPopup::ID_REPORT, gwPlayerPopup::ID_LADDERS,
                 gwPlayerPopup::ID_IGNORE, gwPlayerPopup::ID_MUTE, gwPlayerPopup::ID_KICK})
    EXPECT_FALSE(Visible(card, id)) << id;
  // A PM already open with Bob: no Private Chat.
  OpenChat(-1, "Bob", bob.playerId, bob.key, 3);
  lobby.users[0].flags = 0;
  // Private Chat was visible for Bob in every case above, so its absence now comes from the open
  // PM. The card has to be set again to notice that PM.
  card = Card(bob);
  EXPECT_FALSE(Visible(card, gwPlayerPopup::ID_PRIVATE_CHAT));
}

TEST_F(GameChatTest, TheCardsPagesLaddersAndIgnoreSwitch) {
  LogIn();
  LobbyUser& bob = AddUser("Bob", 1001, 8);
  // Of the three entries only ladder 44 may reach Bob's card: 45 is his but has its flag false,
  // and 46 belongs to key 2000. The combo must then hold one row, with nothing selected in
  // advance.
  lobby.lists.push_back({1001, 44, true, "Nine-Ball Ladder"});
  lobby.lists.push_back({1001, 45, false, "Closed Ladder"});
  lobby.lists.push_back({2000, 46, true, "Someone Else's"});
  gwGameChat* chat = Open();
  gwPlayerPopup* card = Card(bob);
  auto* ladders = static_cast<uiComboBox*>(card->GetDlgItem(gwPlayerPopup::ID_LADDERS));
  ASSERT_EQ(ladders->GetCount(), 1);
  EXPECT_EQ(ladders->GetItemData(0), 44);
  EXPECT_EQ(ladders->GetCurSel(), -1);
  // The web base from the lobby: the pages open; an empty base gives a path, which stays shut.
  lobby.webBase = "https://rackhall.example";
  card->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, gwPlayerPopup::ID_NAME), 0);
  // The row is selected before the notification is sent, because the message carries just the code
  // and the control's id. The ladder's id 44 in the address can come only from the combo's
  // selection.
  ladders->SetCurSel(0);
  card->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_SELCHANGE, gwPlayerPopup::ID_LADDERS), 0);
  lobby.webBase.clear();
  card->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, gwPlayerPopup::ID_NAME), 0);
  // Three page requests were made but two were opened. The third, made with an empty base, shows
  // up in the log instead of reaching the shell.
  EXPECT_EQ(shell.opened,
            (std::vector<std::string>{"https://rackhall.example/player/view?id=1001",
                                      "https://rackhall.example/ladder/view?id=44&player=1001"}));
  EXPECT_TRUE(log.Contains("not a web address, ignored: /player/view?id=1001"));
  // The ignore switch after the toolkit toggled it.
  auto* ignore = static_cast<uiPictureButton*>(card->GetDlgItem(gwPlayerPopup::ID_IGNORE));
  // The click message does not say which way the switch went, so its state is set first: checked
  // sends an ignore, unchecked an unignore, and each is counted once.
  ignore->SetCheck(1);
  card->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, gwPlayerPopup::ID_IGNORE), 0);
  ignore->SetCheck(0);
  card->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, gwPlayerPopup::ID_IGNORE), 0);
  EXPECT_EQ(lobby.GetCalls().ignore, 1);
  EXPECT_EQ(lobby.GetCalls().unignore, 1);
  EXPECT_EQ(lobby.GetCalls().lastText, "Bob");
  // No ladder: opening the list tells how to join one.
  lobby.lists.clear();
  // Setting the card again refills the combo from the lobby's lists, which are now empty.
  card = Card(bob);
  const int before = man.GetStackCount();
  card->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_KILLFOCUS, gwPlayerPopup::ID_LADDERS), 0);
  ASSERT_EQ(man.GetStackCount(), before + 1);
  // The cast gives null if some other kind of dialog is on top, so the assertion below checks the
  // type as well as the presence of the box.
  auto* join = dynamic_cast<gwMsgBox*>(man.GetTop());
  ASSERT_NE(join, nullptr);
  EXPECT_STREQ(join->Title(), "Join Ladder");
  EXPECT_EQ(join->m_requestCode, gwPlayerPopup::kJoinLadderRequest);
  (void)chat;
}

TEST_F(GameChatTest, ReportMuteKickAndTossSendTheirDurationsForTheCopiedUser) {
  LogIn();
  // Key 1001, player id 8, no flags, table 4. The key and the player id come back in the checks on
  // the sent command at the end of the loop.
  AddUser("Bob", 1001, 8, 0, 4);
  // The report carries the chat's lines, so the lobby must accept a packet large enough for them.
  // With 4096, in the next test, nothing is sent at all.
  lobby.packetMax = 16384;
  Open();
  // Gives the chat log a line to recognise; the text sent with each command must contain it.
  g_CurrentChat->AddMessage("Bob", "you cheat", 0xFFFFFFFF, false);
  struct Case {
    int mode;
    int row;  // -1 leaves the first row selected
    const char* reason;
    int seconds;
    bool durations, reasonBox;
    const char *title, *ok;
  };
  // The seconds follow the selected row. Both mute rows fit five minutes per row: row 2 gives (2 +
  // 1) * 300 = 900 and row 5 gives (5 + 1) * 300 = 1800. Kick runs from one hour at row 0 to a
  // day, 86400 seconds, at row 5. Toss offers neither list nor reason and sends a fixed hour, and
  // a plain report sends 0.
  const Case cases[] = {
      {gwReportPlayer::REPORT, -1, "abuse", 0, false, true, "Report Player", "Report"},
      {gwReportPlayer::MUTE, 2, "spam", 900, true, true, "Mute Player", "Mute"},
      {gwReportPlayer::MUTE, 5, "spam", 1800, true, true, "Mute Player", "Mute"},
      {gwReportPlayer::KICK, 0, "threats", 3600, true, true, "Kick Player", "Kick"},
      {gwReportPlayer::KICK, 5, "threats", 86400, true, true, "Kick Player", "Kick"},
      {gwReportPlayer::TOSS, -1, "", 3600, false, false, "Toss Player", "Toss"},
  };
  int sent = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const int base = man.GetStackCount();
    // The user is taken from the current table on each pass, because the pass before freed the
    // array that an earlier pointer led into.
    g_GameChatDialog->Card()->SetUser(&lobby.users[1]);
    // The card's messages follow the order of the modes from MSG_REPORT on, so mode - 1 is the
    // offset. The title check below confirms that the message opened the dialog for the intended
    // mode.
    g_GameChatDialog->NotifyMsg(gwPlayerPopup::MSG_REPORT + (uint32_t)(c.mode - 1), 0, 0);
    auto* report = dynamic_cast<gwReportPlayer*>(man.GetTop());
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(man.GetStackCount(), base + 1);
    EXPECT_EQ(Caption(report, gwReportPlayer::ID_TITLE), std::string(c.title));
    EXPECT_EQ(Caption(report, gwReportPlayer::ID_OK), std::string(c.ok));
    EXPECT_EQ(Caption(report, gwReportPlayer::ID_NAME), std::string("Bob"));
    EXPECT_EQ(Visible(report, gwReportPlayer::ID_DURATIONS), c.durations);
    EXPECT_EQ(Visible(report, gwReportPlayer::ID_TIME_LABEL), c.durations);
    EXPECT_EQ(Visible(report, gwReportPlayer::ID_REASON), c.reasonBox);
    EXPECT_NE(report->GetStyle() & UI_DS_ESCAPECANCELS, 0u);
    if (c.row >= 0)
      static_cast<uiTextList*>(report->GetDlgItem(gwReportPlayer::ID_DURATIONS))->SetCurSel(c.row);
    static_cast<uiEditBox*>(report->GetDlgItem(gwReportPlayer::ID_REASON))->SetText(c.reason);
    // The lobby replaces its table while the dialog is open: the report still names Bob.
    LobbyUser* fresh = new LobbyUser[lobby.userCount];
    // The entries are copied to the new array, and the old ones are blanked before they are freed.
    // Without the blanking, a dialog that kept a pointer could still find Bob's name in the freed
    // memory and pass by luck. The table must come from new[], as it is released with delete[].
    for (int i = 0; i < lobby.userCount; ++i) fresh[i] = lobby.users[i];
    for (int i = 0; i < lobby.userCount; ++i) lobby.users[i] = LobbyUser{};
    delete[] lobby.users;
    lobby.users = fresh;
    report->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, gwReportPlayer::ID_OK), 0);
    EXPECT_EQ(report->m_result, UI_RESULT_OK);
    const LobbyC::Calls& calls = lobby.GetCalls();
    // The lobby's counters are never reset within the test, so the expected total rises by one per
    // case; a dialog that sent twice or not at all would break it.
    EXPECT_EQ(calls.sendCommand, ++sent);
    EXPECT_EQ(calls.lastCode, c.mode);
    EXPECT_EQ(calls.lastNumber, c.seconds);
    // The key and the player id are still Bob's although his old entry was blanked and freed
    // before OK, so the dialog must have taken them when it opened.
    EXPECT_EQ(calls.lastKey, 1001);
    EXPECT_EQ(calls.lastPlayerId, 8);
    EXPECT_EQ(calls.lastReason, c.reason);
    EXPECT_NE(calls.lastText.find("you cheat"), std::string::npos);
    // The finished dialog is closed and deleted before the next pass, which finds its own dialog
    // as the top of the stack.
    while (man.CloseFinished()) {
    }
    man.DeleteDeferred();
  }
}

TEST_F(GameChatTest, TheReasonLimitCancelAndTheShortPacket) {
  LogIn();
  AddUser("Bob", 1001, 8);
  Open();
  // The input is opened first so that its closing by the dialog, and its opening again after
  // Cancel, can be seen.
  g_CurrentChat->SetInputOpen(true);
  // Built directly instead of through a message to the chat, so the test does the creating and
  // pushing itself. Once pushed, the dialog is left to the manager, and the test never deletes it.
  auto* report = new gwReportPlayer(&lobby.users[1], gwReportPlayer::REPORT);
  ASSERT_TRUE(report->CreateDlg(&display, nullptr, nullptr, nullptr));
  man.Push(report, 0);
  // While it is open the keys go to the reason, which takes 128 characters.
  EXPECT_FALSE(g_CurrentChat->IsInputOpen());
  auto* reason = static_cast<uiEditBox*>(report->GetDlgItem(gwReportPlayer::ID_REASON));
  // Two hundred characters are typed and 128 must remain. The buffer of 512 is larger than both,
  // so the limit measured is the edit box's and not that of the copy.
  for (int i = 0; i < 200; ++i) reason->NotifyMsg(WM_CHAR, 'x', 0);
  char text[512] = {};
  reason->GetText(text, sizeof text);
  EXPECT_EQ(std::strlen(text), 128u);
  // Cancel sends nothing and opens the chat's input again.
  report->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, gwReportPlayer::ID_CANCEL), 0);
  EXPECT_EQ(report->m_result, UI_RESULT_CANCEL);
  EXPECT_TRUE(g_CurrentChat->IsInputOpen());
  EXPECT_EQ(lobby.GetCalls().sendCommand, 0);
  while (man.CloseFinished()) {
  }
  man.DeleteDeferred();
  // A lobby that takes no chat log: nothing sent, logged, and the dialog still closes.
  lobby.packetMax = 4096;
  report = new gwReportPlayer(&lobby.users[1], gwReportPlayer::MUTE);
  ASSERT_TRUE(report->CreateDlg(&display, nullptr, nullptr, nullptr));
  man.Push(report, 0);
  report->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, gwReportPlayer::ID_OK), 0);
  // The result is OK although no command went out: the log entry checked below is the one trace of
  // the failure.
  EXPECT_EQ(report->m_result, UI_RESULT_OK);
  EXPECT_EQ(lobby.GetCalls().sendCommand, 0);
  EXPECT_TRUE(log.Contains("gwReportPlayer::OnOK - Whut Whoa - report text > packet maximum"));
  // Oneself is never reported.
  const int stack = man.GetStackCount();
  // Entry 0 is the local user. The same message opened a report dialog for Bob in the test before;
  // here it must leave the stack as it was.
  g_GameChatDialog->Card()->SetUser(&lobby.users[0]);
  g_GameChatDialog->NotifyMsg(gwPlayerPopup::MSG_REPORT, 0, 0);
  EXPECT_EQ(man.GetStackCount(), stack);
}

TEST_F(GameChatTest, TheLayoutFollowsTheChatWindowHeightAndTheCardStaysAboveTheBottom) {
  LogIn();
  // Twelve players at table 12, where the local user sits too, which makes the thirteen rows
  // expected below. Player i lands at index i + 1 of the lobby's table, so Player11 is entry 12.
  for (int i = 0; i < 12; ++i)
    AddUser(("Player" + std::to_string(i)).c_str(), 2000 + i, (uint16_t)(30 + i), 0, 12, 2);
  gwGameChat* chat = Open();
  const int L = GetChatLineHeight();
  for (int p : {0, 1, 4, 7}) {
    SCOPED_TRACE(p);
    // The setting is the number of chat lines to show. 0 and 1 must give the same layout, since at
    // least one line is kept.
    host.prefs[36] = p;
    geRect area{0, 0, 1024, 768};
    // LayoutChat answers in two ways: it shortens the area it is given by the message block, and
    // it returns the height of the tab strip as a negative number, which is turned positive here.
    const int tabs = -chat->LayoutChat(&area, 0);
    // With a setting of 4 and a line height of L the block is 4 * L + 7 pixels; with 0 it is L +
    // 7.
    const int block = std::max(1, p) * L + 7;
    EXPECT_GT(tabs, 10);
    EXPECT_EQ(area.bottom, 768 - block);
    const geRect& d = chat->DialogRect();
    EXPECT_EQ(d.left, 0);
    // The dialog covers the tabs and the block, while the area above lost only the block. The tab
    // strip therefore has to be accounted for through the return value.
    EXPECT_EQ(d.top, 768 - tabs - block);
    EXPECT_EQ(d.right, 1024);
    EXPECT_EQ(d.bottom, 768);
    // This limit depends on the screen and not on the setting: as many lines as fit in half the
    // height, less two. If L were 16, that would be 384 / 16 - 2 = 22. It never falls below 0.
    EXPECT_EQ(g_ChatMaxLines, std::max(0, (768 / 2) / L - 2));
    // The message area under the tabs, left of the player list; the list at the right edge.
    const geRect& m = ChatMessageArea();
    EXPECT_EQ(m.left, 1);
    EXPECT_EQ(m.top, d.top + tabs + 2);
    EXPECT_EQ(m.right, 1024 - chat->Players()->GetRect().right + chat->Players()->GetRect().left - 2);
    // Here bottom is a height and not a coordinate. With 4 lines, top is 768 - (4 * L + 7) + 2 and
    // the height 4 * L + 3, so the area ends at 766, two pixels above the dialog's lower edge.
    EXPECT_EQ(m.bottom, std::max(1, p) * L + 2 + 1);
    EXPECT_EQ(chat->Players()->GetScreenRect().right, 1024);
    EXPECT_EQ(chat->Players()->GetScreenRect().bottom, 768);
  }
  // All thirteen at the local user's table are listed.
  EXPECT_EQ(Caption(chat, gwGameChat::ID_COUNT), std::string("13"));
  ASSERT_EQ(chat->Players()->GetCount(), 13);
  // A click on the lowest row: the card keeps its bottom 5 pixels above the dialog's.
  chat->Players()->SetCurSel(12);
  const geRect& d = chat->DialogRect();
  chat->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_ROWCLICK, gwGameChat::ID_PLAYERS),
                  uitest::Point(900, d.bottom - 2));
  gwPlayerPopup* card = chat->Card();
  ASSERT_TRUE(card->IsWindowVisible());
  EXPECT_EQ(std::string(card->User()->name), "Player11");
  // The click was two pixels above the dialog's bottom, so a card placed by the point alone would
  // not end at this height. On its right side the card overlaps the player list by 8 pixels.
  EXPECT_EQ(card->GetScreenRect().bottom, d.bottom - 5);
  EXPECT_EQ(card->GetScreenRect().right, chat->Players()->GetScreenRect().left + 8);
  // The game cursor hides it; so does its user leaving the list.
  g_GameChatView->HideCard();
  EXPECT_FALSE(card->IsWindowVisible());
  chat->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_ROWCLICK, gwGameChat::ID_PLAYERS),
                  uitest::Point(900, d.top + 20));
  ASSERT_TRUE(card->IsWindowVisible());
  // Entry 12 is Player11, the user on the card. He moves to another table, the list version goes
  // up to announce the change, and the next tick takes him off the list, hides his card and lowers
  // the count.
  lobby.users[12].table = 40;
  ++lobby.listVersion;
  chat->OnTick(0, 0);
  EXPECT_FALSE(card->IsWindowVisible());
  EXPECT_EQ(Caption(chat, gwGameChat::ID_COUNT), std::string("12"));
  // No row: no card.
  chat->Players()->SetCurSel(-1);
  // The same point brought the card up a moment ago; with no row selected it must not.
  chat->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_ROWCLICK, gwGameChat::ID_PLAYERS),
                  uitest::Point(900, d.top + 20));
  EXPECT_FALSE(card->IsWindowVisible());
  // The chat window is there for the shell's keys.
  EXPECT_TRUE(GameShellLink().ChatWindowExists());
}

TEST_F(GameChatTest, LobbyMovesAndTheFirstRunHintsOnce) {
  LogIn();
  // Ann has no table and sits in lobby 0, while the local user is in lobby 2, so a move to her
  // lobby is a real one.
  LobbyUser& ann = AddUser("Ann", 1002, 9, 0, -1, 0);
  // The first opening in a run prints the help lines.
  auto* first = new gwGameChat(true);
  ASSERT_TRUE(first->CreateDlg(&display, nullptr, nullptr, nullptr));
  man.AddModeless(first, 0);
  EXPECT_TRUE(Has(g_CurrentChat, "Press F1 to toggle controls quick reference, ESC to toggle in game menu."));
  EXPECT_TRUE(Has(g_CurrentChat, "Press Alt to toggle a cursor to click tabs or player list."));
  EXPECT_TRUE(Has(g_CurrentChat, "Press ` to chat."));
  EXPECT_EQ(g_CurrentChat->LineCount(), 3);
  gwGameChat* chat = first;
  // The lobby list: five lobbies, the local user's (2) selected.
  uiComboBox* lobbies = chat->GetChat()->Combo(0);
  ASSERT_EQ(lobbies->GetCount(), 5);
  EXPECT_EQ(lobbies->GetCurSel(), 2);
  EXPECT_EQ(chat->CurrentLobby(), 2);
  // Choosing lobby 3 (row 2) again is no move; lobby 4 (row 3) is.
  chat->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_SELCHANGE, 190), 0);
  EXPECT_EQ(lobby.GetCalls().moveToLobby, 0);
  lobbies->SetCurSel(3);
  chat->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_SELCHANGE, 190), 0);
  EXPECT_EQ(lobby.GetCalls().moveToLobby, 1);
  // The lobby is told the row counted from 0, while the notice counts from 1: row 3 is sent as 3
  // and announced as lobby 4.
  EXPECT_EQ(lobby.GetCalls().lastLobby, 3);
  const ChatLine& line = g_CurrentChat->BottomLine();
  // The literal is split because a hex escape takes in all hex digits that follow, and F is one.
  // After the \x02 come eight digits of colour, FFF0F0F0, and then the 4, which is the lobby's
  // number.
  EXPECT_NE(std::string(line.text).find("Requesting move to lobby \x02"
                                        "FFF0F0F04"),
            std::string::npos)
      << line.text;
  // A card's location: to the user's lobby, when the user sits in another one.
  chat->Card()->SetUser(&ann);
  chat->NotifyMsg(gwPlayerPopup::MSG_MOVE_TO_LOBBY, 0, 0);
  EXPECT_EQ(lobby.GetCalls().lastLobby, 0);
  EXPECT_EQ(lobby.GetCalls().moveToLobby, 2);
  // With a seat at table 5, Ann no longer gives a lobby to move to, and the count of moves stays
  // at 2.
  ann.table = 5;
  chat->Card()->SetUser(&ann);
  chat->NotifyMsg(gwPlayerPopup::MSG_MOVE_TO_LOBBY, 0, 0);
  EXPECT_EQ(lobby.GetCalls().moveToLobby, 2);
  // Opened again through the program's opener: no hints (the chats keep
  // their lines).
  const int lines = GetChatByIndex(1)->LineCount();
  Reopen();
  chat = Open();
  ASSERT_NE(chat, nullptr);
  EXPECT_EQ(GetChatByIndex(1)->LineCount(), lines);
}

TEST_F(GameChatTest, ThemeAndChatFontSize) {
  LogIn();
  LobbyTheme theme;
  theme.colour = 0xFF224466;
  theme.cardShade = 0xFF998877;
  std::snprintf(theme.tabImage, sizeof theme.tabImage, "Small_Button.tga");
  // The first theme is a plain default, so the colours below can match only if setting 43 really
  // picks index 1. The settings are in place before the chat opens, since the test applies nothing
  // afterwards.
  lobby.themes = {LobbyTheme{}, theme};
  host.prefs[43] = 1;
  host.prefs[23] = 2;
  gwGameChat* chat = Open();
  uint32_t shades[5];
  chat->Players()->GetFrameColors(shades);
  // Of the five frame shades, the third is the one expected to equal the theme's colour unchanged.
  EXPECT_EQ(shades[2], 0xFF224466u);
  EXPECT_EQ(chat->GetChat()->MessageAreaColor(), 0xFF224466u);
  EXPECT_STREQ(chat->GetChat()->TabButton(0)->GetBitmap(0)->m_fileName, "Small_Button.tga");
  chat->Card()->GetFrameColors(shades);
  EXPECT_EQ(shades[2], 0xFF998877u);
  // A chat font size of 2: the list, the tabs, the heading, the scale, and the card's fonts.
  EXPECT_EQ(FontOf(chat->Players()), "Verdana9K0_AA");
  EXPECT_EQ(FontOf(chat->GetChat()->TabButton(0)), "Verdana10K0_AA");
  EXPECT_EQ(FontOf(chat->GetDlgItem(gwGameChat::ID_LABEL)), "Verdana9K0_AA");
  EXPECT_NEAR(chat->FontScale(), 0.93f, 1e-6);
  EXPECT_EQ(FontOf(chat->Card()->GetDlgItem(gwPlayerPopup::ID_RANK_LABEL)), "Verdana7K0_AA");
  EXPECT_EQ(FontOf(chat->Card()->GetDlgItem(gwPlayerPopup::ID_REPORT)), "Verdana8K0_AA");
  EXPECT_EQ(FontOf(chat->Card()->GetDlgItem(gwPlayerPopup::ID_NAME)), "Verdana13K0_AA");
  // A larger size: 8 gives the heading half the steps.
  host.prefs[23] = 8;
  // The size was changed while the dialog is open, and DisplayResize is what makes it read the
  // setting again. From 2 to 8 the list goes from Verdana9 to Verdana16, the heading only from
  // Verdana9 to Verdana13.
  chat->DisplayResize();
  EXPECT_EQ(FontOf(chat->Players()), "Verdana16K0_AA");
  EXPECT_EQ(FontOf(chat->GetDlgItem(gwGameChat::ID_LABEL)), "Verdana13K0_AA");
  EXPECT_NEAR(chat->FontScale(), 1.28f, 1e-6);
}

TEST_F(GameChatTest, OfflineTheToggleOpensNothingAndClosesAnOpenDialog) {
  LogIn();
  ProgramOnline online;
  ASSERT_FALSE(online.IsOnline());
  // The game set's toggle: offline, turning the game on opens no dialog.
  ProgramGameSet gameSet;
  gameSet.ToggleGameChat(true);
  EXPECT_EQ(g_GameChatDialog, nullptr);
  // The opener itself works here although the program is offline; the check for being online sits
  // in the toggle. This gives the toggle a dialog to close.
  Open();
  ASSERT_NE(g_GameChatDialog, nullptr);
  gameSet.ToggleGameChat(false);
  // Both pointers must be null as soon as the toggle returns, before the manager has cleared up,
  // so that other code does not reach a dialog that is about to be deleted.
  EXPECT_EQ(g_GameChatDialog, nullptr);
  EXPECT_EQ(g_GameChatView, nullptr);
  while (man.CloseFinished()) {
  }
  man.DeleteDeferred();
  EXPECT_EQ(man.GetModelessCount(), 0);
}

TEST_F(GameChatTest, TheRoomCardsFontsScaleAndTheme) {
  host.prefs[23] = 6;
  auto* parent = MakeDialog(geRect{0, 0, 1024, 768});
  man.AddModeless(parent, 0);
  auto* room = new gwRoomPopup();
  ASSERT_TRUE(room->CreateDlg(&display, nullptr, nullptr, parent));
  room->InitDialog();
  EXPECT_EQ(room->GetId(), 1076);
  // Before a room is set the card shows the texts it was built with, the same one in all the lines
  // from 31 to 37.
  EXPECT_EQ(Caption(room, gwRoomPopup::ID_NAME), std::string("My 9-Ball Palace"));
  for (int id = 31; id <= 37; ++id) EXPECT_EQ(Caption(room, id), std::string("Free Format Text")) << id;
  EXPECT_FLOAT_EQ(room->GetDlgItem(31)->GetColumnFraction(0), 0.5f);
  EXPECT_FLOAT_EQ(room->GetDlgItem(36)->GetColumnFraction(0), 0.5f);
  EXPECT_NE(room->GetDlgItem(37)->GetColumnFraction(0), 0.5f);
  room->ApplyFontSize();  // d = 2: texts font 4, the name 7
  EXPECT_EQ(FontOf(room->GetDlgItem(31)), "Verdana11K0_AA");
  EXPECT_EQ(FontOf(room->GetDlgItem(gwRoomPopup::ID_NAME)), "Verdana14K0_AA");
  LobbyTheme theme;
  theme.cardShade = 0xFF123456;
  room->ApplyTheme(&theme);
  uint32_t shades[5];
  room->GetFrameColors(shades);
  EXPECT_EQ(shades[2], 0xFF123456u);
  (void)parent;
}

}  // namespace

namespace {

// The scene's catalogue as the set-up link answers it: two rooms, and the
// table each resolves a room's set-up to.
class TwoRooms : public SetupLink {
 public:
  int RoomCount() override { return 2; }
  // Any index but 0 answers Snooker Hall, so the caller has to keep to RoomCount.
  bool Room(int index, SetupRoom* out) override {
    out->name = index == 0 ? "Beachhouse" : "Snooker Hall";
    return true;
  }
  // Room 1 gets its own table and any other number, -1 included, gets the default. The name set
  // here differs from the one requested, so a caption shows whether the card used the answer or
  // its own request.
  int ResolveTable(int room, int gameType, const TableSettings& requested, TableSettings* out) override {
    // The request is noted, with its own copy of the name, before the result is written, so the
    // record holds even if the caller passes one object for both.
    asked.push_back({room, gameType, requested.tableName});
    *out = requested;
    out->SetName(room == 1 ? "Hall Table 12ft" : "Resolved Default");
    return 0;
  }
  struct Ask {
    int room, gameType;
    std::string table;
  };
  std::vector<Ask> asked;
};

// The room card lists the players at the room's table (from the lobby's
// user table) and each line of the room's set-up.
TEST_F(GameChatTest, TheRoomCardShowsTheRoomsPlayersAndSetUp) {
  LogIn();  // "Me", at table 12
  // Bea and the user with the long name share table 12 with the local user. Cy sits at table 30
  // and must be missing from the card.
  AddUser("Bea", 1001, 8, 0, 12);
  AddUser("Cy", 1002, 9, 0, 30);
  AddUser(std::string(40, 'L').c_str(), 1003, 10, 0, 12);
  TwoRooms rooms;
  // Declared after the rooms and therefore destroyed before them, so the link does not outlast the
  // object it points to.
  ScopedLink<SetupLink> setupLink(&rooms);
  auto* parent = MakeDialog(geRect{0, 0, 1024, 768});
  man.AddModeless(parent, 0);
  auto* card = new gwRoomPopup();
  ASSERT_TRUE(card->CreateDlg(&display, nullptr, nullptr, parent));
  card->InitDialog();
  LobbyRoom room;
  // The room's id is the table number by which its players are found, here 12.
  room.id = 12;
  room.playMode = 1;
  room.queueLength = 3;
  std::snprintf(room.name, sizeof room.name, "Fast Nines");
  // A room with an access text is private. The card says just Yes and does not show the text.
  std::snprintf(room.access, sizeof room.access, "secret");
  room.gameType = 2;
  room.shotClock = 30, room.extensions = 2, room.extensionTime = 15;
  std::snprintf(room.location, sizeof room.location, "Snooker Hall");
  room.table.tableChoice = 2;
  std::snprintf(room.table.name, sizeof room.table.name, "Pro Cut");
  card->ShowRoomInfo(&room);
  // The card holds on to the caller's room, so the room has to stay alive as long as the card may
  // use it.
  EXPECT_EQ(card->Room(), &room) << "kept, not copied";
  // Opens a white run of text, which \x03 ends. The literal is split because f is a hex digit and
  // would otherwise become part of the escape.
  const std::string w =
      "\x02"
      "ffffffff";
  EXPECT_EQ(Caption(card, 37), "Players: Me\x03, Bea\x03, " + std::string(31, 'L') + "\x03")
      << "names as the lobby lists them, cut to the user record";
  EXPECT_EQ(Caption(card, 31), "Play Mode: " + w + "Challenge\x03\tEligible Players: " + w + "3\x03");
  EXPECT_EQ(Caption(card, 32), "Game: " + w + "9-Ball\x03\tLocation: " + w + "Snooker Hall\x03");
  // The table's name is the one the set-up link answered, not the Pro Cut stored in the room; that
  // one was only the request. The set-up comes from tableChoice, where 2 is Tournament Table.
  EXPECT_EQ(Caption(card, 33),
            "Table: " + w + "Hall Table 12ft\x03\tTable Setup: " + w + "Tournament Table\x03");
  ASSERT_EQ(rooms.asked.size(), 1u);
  // The room stores its location as text. Snooker Hall was looked up in the catalogue and found at
  // index 1.
  EXPECT_EQ(rooms.asked[0].room, 1);
  EXPECT_EQ(rooms.asked[0].gameType, 2);
  EXPECT_EQ(rooms.asked[0].table, "Pro Cut");
  EXPECT_EQ(Caption(card, 34),
            "Shot Clock " + w + "30\x03,  Extensions: " + w + "2\x03, Ext Time: " + w + "15\x03");
  EXPECT_EQ(Caption(card, 35), "Queue Length: 3\n");
  EXPECT_EQ(Caption(card, 36), "Private: " + w + "Yes\x03\n");
  EXPECT_EQ(Caption(card, gwRoomPopup::ID_NAME), "Fast Nines");

  // A public match room still in set-up, no clock, nobody at its table.
  LobbyRoom empty;
  empty.id = 99;
  empty.playMode = 0;
  std::snprintf(empty.location, sizeof empty.location, "Nowhere");
  empty.table.tableChoice = 7;
  // The same card is used again, so each line has to be rewritten, even where there is nothing to
  // say: the queue line, filled for the challenge room, must now be empty.
  card->ShowRoomInfo(&empty);
  EXPECT_EQ(Caption(card, 37), "Players: ");
  EXPECT_EQ(Caption(card, 31), "Play Mode: " + w + "Match\x03\tEligible Players: " + w + "0\x03");
  EXPECT_EQ(Caption(card, 32), "Game: " + w + "In Setup\x03\tLocation: " + w + "Nowhere\x03");
  EXPECT_EQ(Caption(card, 33), "Table: " + w + "Resolved Default\x03\tTable Setup: " + w + "Unknown\x03");
  // The number is passed on to ResolveTable all the same, which is why the card above names the
  // default table.
  EXPECT_EQ(rooms.asked.back().room, -1) << "a location the catalogue does not hold";
  EXPECT_EQ(Caption(card, 34), "Shot Clock: " + w + "Off\x03");
  EXPECT_EQ(Caption(card, 35), "");
  EXPECT_EQ(Caption(card, 36), "Private: " + w + "No\x03\n");
}

}  // namespace
