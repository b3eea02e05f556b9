// The slash commands as tables, the macros and the ignore list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/online/chat/ChatTestSupport.h"

namespace {
using chattest::ChatFixture;

// The messages a command adds, without their codes.
std::vector<std::string> Command(Chat* chat, const std::string& line) {
  // The history is a row of zero-terminated texts laid end to end, so its used size is the offset
  // where the next message will begin. That offset holds only while the command pushes no older
  // message out.
  const int start = chat->HistoryUsed();
  chat->SetInputOpen(true);
  // The unsigned type keeps bytes above 127 from reaching OnChar as negative numbers.
  for (unsigned char c : line) chat->OnChar(c);
  // 13 is Enter, which runs the line.
  chat->OnChar(13);
  std::vector<std::string> out;
  // One step is the length of the text plus its terminator.
  for (int at = start; at < chat->HistoryUsed(); at += (int)std::strlen(chat->History() + at) + 1)
    out.push_back(chattest::PlainText(chat->History() + at));
  return out;
}

}  // namespace

TEST_F(ChatFixture, CommandRepliesTable) {
  struct Case {
    std::string line;
    std::vector<std::string> lines;
  };
  // The rows run in this order on one chat and build on each other: /iga switches a mode on, the
  // /ig after it reports that mode, and the second /iga switches it off again. A slash counts as a
  // command only at the start of the line, though blanks may stand before it, and the letter case
  // of a command matters.
  const std::vector<Case> cases = {
      {"/xyz", {"<Error>  Unknown Command"}},
      {"hello /xyz", {"<Me>  hello /xyz"}},
      {"   /pm someone", {}},
      {"/ex", {}},
      {"/ig", {}},  // an empty list in mode 0 shows nothing
      {"/iga", {"<Ack>  Ignoring all users"}},
      {"/ig", {"<Ignore>  Ignoring all users"}},
      {"/iga", {"<Ack>  No longer gnoring all users"}},
      {"/igs", {"<Ack>  Ignoring all spectators"}},
      {"/ig", {"<Ignore>  Ignoring all spectators"}},
      {"/igs", {"<Ack>  No longer ignoring spectators"}},
      {"/igo", {"<Ack>  Ignore off, receiving all chat"}},
      {"/" + std::string(63, 'a'), {"<Error>  Unknown Command"}},
      {"/Help", {"<Error>  Unknown Command"}},
      {"/getlog someone", {}},  // staff only: nothing without the flags
      {"/banadd", {}},
      {"/mac toolongkey text", {"<Error>  Macro key too long"}},
      {"/helpkeys",
       {"<Help>  The following key commands work in chat. If in game these keys are active while in game "
        "control too",
        "<Help>  Ctrl Tab - switches to the next chat tab",
        "<Help>  Page Up/Page Down - to scroll chat a page at a time",
        "<Help>  Up Arrow/Down Arrow - to scroll chat one line at a time",
        "<Help>  Ctrl Up Arrow/Ctrl Down Arrow - to change the height of the chat window"}},
  };
  for (const Case& c : cases) {
    chat->ClearHistory();
    const std::vector<std::string> got = Command(chat, c.line);
    EXPECT_EQ(got, c.lines) << c.line;
    // The input line is emptied after every row, also when the command was unknown or gave no
    // reply.
    EXPECT_STREQ(chat->Input(), "") << c.line;
  }
  EXPECT_TRUE(host.lobby.ignoreChanged);
  EXPECT_EQ(host.boxes.size(), 0u);
  // No row may reach the lobby client as a command, /getlog included.
  EXPECT_EQ(host.lobby.GetCalls().sendCommand, 0);
}

TEST_F(ChatFixture, HelpShowsTheStaffLinesByRoleFlags) {
  // Asked before any lobby user is set up, so no role flags apply and the list has its shortest
  // form.
  const std::vector<std::string> everyone = Command(chat, "/help");
  ASSERT_EQ(everyone.size(), 12u);
  EXPECT_EQ(everyone[0], "<Help>  The following is help for command entered with the /cmd format.");
  EXPECT_EQ(everyone[1], "<Help>  All commands start with /.");
  EXPECT_EQ(everyone[3],
            "<Help>  /ig playername - ignores chat from playerr, no parameters prints ignore list");
  EXPECT_EQ(everyone[11], "<Help>  /ex - closes this chat window, not valid for lobby or game, only PM");
  // The command and its arguments carry their own colours.
  std::string raw;
  // Walks the raw history to the fourth entry, the same line as everyone[3] but with its codes
  // still in it.
  for (int i = 0, at = 0; i < 4; ++i, at += (int)std::strlen(chat->History() + at) + 1)
    raw = chat->History() + at;
  // A colour code is the byte 2 and eight hex digits, nine characters in all.
  raw = raw.substr(9);  // the message's own colour code
  // 23 characters are the 8 of the prefix with its two blanks, 9 of the colour code, 3 of the
  // command, the closing byte 3, a blank and the byte 2 that opens the next colour. The literal is
  // split after \x02 because a hex escape takes in every hex digit behind it, and the f would
  // become part of it.
  EXPECT_EQ(raw.substr(0, 23), std::string("<Help>  \x02"
                                           "fff0f0f0/ig\x03 \x02"));
  struct Flags {
    int flags;
    size_t lines;
  };
  // Must come from new[]: the fixture's TearDown frees the array with delete[].
  host.lobby.users = new LobbyUser[1];
  host.lobby.userCount = 1;
  // The role flags are read from the user at this index, the player himself.
  host.lobby.myIndex = 0;
  // On top of the 12 lines for everyone the first flag adds one line, the second two and the third
  // four.
  for (const Flags& f : {Flags{0x010000, 13}, Flags{0x100000, 14}, Flags{0x200000, 16}}) {
    host.lobby.users[0].flags = f.flags;
    chat->ClearHistory();
    const std::vector<std::string> lines = Command(chat, "/help");
    EXPECT_EQ(lines.size(), f.lines) << std::hex << f.flags;
    if (f.flags == 0x200000) {
      EXPECT_EQ(lines[14], "<Help>  /banadd text ttl_minutes - post banner with time to live in minutes");
      EXPECT_EQ(lines[15], "<Help>  /bandel text - delete banner with sub-string matching text");
    }
  }
}

TEST_F(ChatFixture, StaffCommandsTable) {
  host.lobby.users = new LobbyUser[2];
  host.lobby.userCount = 2;
  host.lobby.myIndex = 0;
  host.lobby.users[0].flags = 0x200000;
  // Gives /getlog a player to find. The command below spells the name with a small t and still
  // finds it.
  std::snprintf(host.lobby.users[1].name, sizeof host.lobby.users[1].name, "Target");
  struct Case {
    const char* line;
    std::vector<std::string> lines;
    // The value stays from row to row: a command that is refused sends nothing, so its row repeats
    // the text of the row before.
    const char* sent;  // what reached the lobby client last
  };
  // Quotes make one argument of a text with blanks. /getlog Nobody is acknowledged in the chat,
  // yet it sends nothing and opens the message box instead; /getlog target does send, with an
  // empty text.
  const std::vector<Case> cases = {
      {"/banadd", {"<Error>  Command format is banadd text ttl_minutes"}, ""},
      {"/banadd sale 30", {"<Ack>  Banner command send, use /sb to verify"}, "sale"},
      {"/banadd \"big sale\" 30", {"<Ack>  Banner command send, use /sb to verify"}, "big sale"},
      {"/bandel", {"<Error>  Command format is bandel text"}, "big sale"},
      {"/bandel sale", {"<Ack>  Banner command send, use /sb to verify"}, "sale"},
      {"/getlog", {"<Error>  Command format is getlog playername"}, "sale"},
      {"/getlog Nobody", {"<Ack>  Getlog Nobody"}, "sale"},
      {"/getlog target", {"<Ack>  Getlog target"}, ""},
      {"/ann hello all lobbies", {}, "hello all lobbies"},
      {"/createlobby extra one", {}, "extra one"},
  };
  for (const Case& c : cases) {
    chat->ClearHistory();
    EXPECT_EQ(Command(chat, c.line), c.lines) << c.line;
    EXPECT_EQ(host.lobby.GetCalls().lastText, c.sent) << c.line;
  }
  EXPECT_EQ(host.boxes, std::vector<std::string>{"Error|Player not found|OK"});
  // Two /banadd and one /bandel were complete. The rows with a format error do not count.
  EXPECT_EQ(host.lobby.GetCalls().setBanner, 3);
  EXPECT_EQ(host.lobby.GetCalls().sendCommand, 3);  // getlog, ann, createlobby
}

TEST_F(ChatFixture, MacrosAreSetRunListedAndDeleted) {
  EXPECT_EQ(Command(chat, "/mac k1 hello"), std::vector<std::string>{});
  ASSERT_NE(Chat::FindMacro("k1"), nullptr);
  // Running a macro sends its text as if it had been typed, so it appears as an own chat line.
  EXPECT_EQ(Command(chat, "/m k1"), std::vector<std::string>{"<Me>  hello"});
  EXPECT_EQ(Command(chat, "/mac k bye"), std::vector<std::string>{});
  // A key of one letter can be written directly behind /m, without a blank.
  EXPECT_EQ(Command(chat, "/mk"), std::vector<std::string>{"<Me>  bye"});
  // A key that is not set gives no message at all.
  EXPECT_EQ(Command(chat, "/m nokey"), std::vector<std::string>{});
  // A quoted key: its closing quote opens the text, which runs over blanks.
  Command(chat, "/mac \"k 2\" hello world");
  ASSERT_NE(Chat::FindMacro("k 2"), nullptr);
  // The text begins right behind the closing quote, so the blank there belongs to it.
  EXPECT_STREQ(Chat::FindMacro("k 2")->text, " hello world");
  // The list follows the order in which the macros were set. The last row shows two blanks after
  // the dash, one from the format and one from the text itself.
  EXPECT_EQ(Command(chat, "/m"), (std::vector<std::string>{"<Macro>  k1 - hello", "<Macro>  k - bye",
                                                           "<Macro>  k 2 -  hello world"}));
  // A key without a text deletes the macro.
  Command(chat, "/mac k1");
  EXPECT_EQ(Chat::FindMacro("k1"), nullptr);
  Command(chat, "/mac k1 new text");
  // Without quotes the text ends at its first blank.
  EXPECT_STREQ(Chat::FindMacro("k1")->text, "new");
  Command(chat, "/mac k1 \"new text\"");
  // Setting a key that exists replaces its text.
  EXPECT_STREQ(Chat::FindMacro("k1")->text, "new text");
  EXPECT_EQ(Command(chat, "/mac 123456789 x"), std::vector<std::string>{"<Error>  Macro key too long"});
  // The nine-character key was refused, not cut to its first eight. Eight characters are the
  // longest key allowed, as the next lines show.
  EXPECT_EQ(Chat::FindMacro("12345678"), nullptr);
  Command(chat, "/mac 12345678 eight");
  EXPECT_NE(Chat::FindMacro("12345678"), nullptr);
  // On a PM tab the macro goes to the lobby client.
  OpenChat(2, "pm", 5, 50, 1);
  SelectChat(2);
  Chat* pm = g_CurrentChat;
  // Macros are shared by the tabs: k was set on the game chat and runs here as well.
  EXPECT_EQ(Command(pm, "/mk"), std::vector<std::string>{"<Me>  bye"});
  // Only the macro run on the PM tab is counted; those run on the game chat did not pass through
  // sendChat.
  EXPECT_EQ(host.lobby.GetCalls().sendChat, 1);
  EXPECT_EQ(host.lobby.GetCalls().lastText, "bye");
}

namespace {
// Takes the place of the stored settings. It is a global because WriteStored gets no argument
// through which it could reach a container.
std::vector<std::pair<std::string, std::string>> g_stored;
bool ReadStored(void (*add)(void*, const char*, const char*), void* user) {
  for (const auto& m : g_stored) add(user, m.first.c_str(), m.second.c_str());
  return true;
}
// Empties the list first and then writes the macros anew, so deleted ones do not stay behind. The
// lambda captures nothing, which lets it pass as a plain function pointer.
void WriteStored() {
  g_stored.clear();
  VisitChatMacros([](void*, const char* k, const char* t) { g_stored.emplace_back(k, t); }, nullptr);
}
}  // namespace

TEST_F(ChatFixture, MacrosAreKeptAcrossARestart) {
  // The fixture has already started the chats without a store. They are ended here so that the
  // next InitChats reads the one set below.
  TermChats();
  g_stored = {{"gg", "good game"}, {"toolongkey", "dropped"}};
  SetChatMacroStore({ReadStored, WriteStored});
  InitChats();
  // The chats were set up anew, so the fixture's pointer has to be fetched again.
  chat = g_GameChat;
  ASSERT_NE(Chat::FindMacro("gg"), nullptr);
  // A stored key is held to the same limit as a typed one: ten characters are too many and the
  // entry is dropped on loading.
  EXPECT_EQ(Chat::FindMacro("toolongkey"), nullptr);
  Command(chat, "/mac n1 nice shot");
  TermChats();
  // The loaded macro comes first and the new one after it. Its text is only the first word, as the
  // command had no quotes.
  EXPECT_EQ(g_stored,
            (std::vector<std::pair<std::string, std::string>>{{"gg", "good game"}, {"n1", "nice"}}));
  InitChats();
  chat = g_GameChat;
  EXPECT_STREQ(Chat::FindMacro("n1")->text, "nice");
  // Done before the fixture's TearDown, so that its TermChats and the tests that follow run
  // without this store.
  SetChatMacroStore({});
}

TEST_F(ChatFixture, IgnoreListSurvivesClosingATabAndEndsWithIgoAndTermChats) {
  host.lobby.users = new LobbyUser[3];
  host.lobby.userCount = 3;
  std::snprintf(host.lobby.users[0].name, 32, "Pest");
  std::snprintf(host.lobby.users[1].name, 32, "Staff");
  // This role flag makes a user who cannot be ignored.
  host.lobby.users[1].flags = 0x010000;
  std::snprintf(host.lobby.users[2].name, 32, "Other");
  // The results are 0 for a name added, 1 for a name that no lobby user has, 2 for one already on
  // the list and 3 for staff. Letter case makes no difference here.
  EXPECT_EQ(chat->IgnoreName("Pest"), 0);
  EXPECT_EQ(chat->IgnoreName("pest"), 2);
  EXPECT_EQ(chat->IgnoreName("Staff"), 3);
  EXPECT_EQ(chat->IgnoreName("Ghost"), 1);
  EXPECT_EQ(chat->IgnoreName("Other"), 0);
  EXPECT_TRUE(Chat::IsIgnored("PEST"));
  // The last argument asks for the ignore test. With true the line of an ignored name is dropped,
  // with false it is shown, so one line is left.
  chat->AddMessage("pest", "noise", 0xFF102030u, true);
  chat->AddMessage("pest", "shown without the test", 0xFF102030u, false);
  EXPECT_EQ(chat->LineCount(), 1);
  EXPECT_EQ(Command(chat, "/ig"), (std::vector<std::string>{"<Ignore>  Pest", "<Ignore>  Other"}));
  OpenChat(3, "pm", 1, 1, 1);
  CloseChat(3, false);
  // The list is not tied to a tab, so closing one leaves both names on it.
  EXPECT_EQ(ChatIgnoreCount(), 2);
  EXPECT_FALSE(UnignoreName("other"));  // letter case matters here
  EXPECT_TRUE(UnignoreName("Other"));
  Command(chat, "/igo Pest");  // goes to the lobby client
  // With a name /igo leaves the local list alone and only asks the lobby client, so Pest is still
  // on it. Without a name it empties the list.
  EXPECT_EQ(ChatIgnoreCount(), 1);
  EXPECT_EQ(host.lobby.GetCalls().unignore, 1);
  Command(chat, "/igo");
  EXPECT_EQ(ChatIgnoreCount(), 0);
  chat->IgnoreName("Pest");
  TermChats();
  EXPECT_EQ(ChatIgnoreCount(), 0);
  // The test goes on with a fresh chat, so the chats are started again and the pointer is renewed.
  InitChats();
  chat = g_GameChat;
  // /ig with a name asks the lobby client.
  Command(chat, "/ig Pest");
  EXPECT_EQ(host.lobby.GetCalls().ignore, 1);
}
