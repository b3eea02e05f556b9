// The slash commands of the chat's input line, the macros and the ignore list.
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/containers/geLinkSingle.h"
#include "engine/log/geMessageLogger.h"
#include "online/chat/Chat.h"
#include "online/net/LobbyC.h"
#include "online/net/OnlineSession.h"

// Holds 0 for no mode, 1 to ignore all users and 2 to ignore spectators. It is one value, so
// turning one mode on replaces the other. The list of names in g_ignored is kept apart from it.
int g_ChatIgnoreMode = 0;

namespace {
// Stays null until Macros() is first called and becomes null again in FreeChatMacros. The
// functions that only read the macros test for null and create no list. The text of an entry is
// its own malloc block, released with free.
geLinkSingle* g_macros = nullptr;
// Each name is a strdup copy owned by this list and freed in UnignoreName.
std::vector<char*> g_ignored;

geLinkSingle& Macros() {
  if (!g_macros) g_macros = new geLinkSingle(false);
  return *g_macros;
}

LobbyC* Lobby() { return GetChatHost().Lobby(); }
// Without a lobby the flags are 0, which keeps the admin commands and their help lines closed.
int MyFlags() { return Lobby() ? Lobby()->GetMyFlags() : 0; }

// %x does not pad, so the eight digits that must follow byte 2 come out only for a colour whose
// top byte is at least 0x10. The callers here pass 0xFF there: 0xFFF0F0F0 gives "fff0f0f0".
std::string Code(uint32_t colour) {
  char b[16];
  std::snprintf(b, sizeof b, "\x02%x", colour);
  return b;
}

// A help line: the command in its colour, the arguments in theirs, the text.
std::string HelpLine(const char* command, const char* args, const char* text) {
  std::string s = Code(0xFFF0F0F0u) + command + "\x03";
  if (args) s += " " + Code(0xFF00A0A0u) + args + "\x03";
  return s + text;
}

// One argument as the parser reads it; *quoted tells whether it was.
std::string ReadArgument(const char*& p, bool overBlanks, bool* quoted) {
  // In /banadd "Big event" 30 the first call returns Big event and leaves p on the closing quote.
  // The second call takes that quote as its opening one and returns " 30" with the blank, which
  // atoi reads as 30.
  std::string out;
  *quoted = false;
  if (*p == '"') {
    *quoted = true;
    ++p;
    while (*p && *p != '"') out += *p++;
    // The closing quote stays: it opens the next argument.
  } else if (overBlanks) {
    while (*p && *p != '"') out += *p++;
  } else {
    while (*p && *p != ' ' && *p != '"') out += *p++;
  }
  // The cut comes after p has passed the whole argument, so parsing goes on behind it and not in
  // the middle of it.
  if (out.size() > 511) out.resize(511);
  return out;
}
}  // namespace

int ChatIgnoreCount() { return (int)g_ignored.size(); }

// Answers false when the first character after leading blanks is not a slash, which marks ordinary
// chat. Anything with a slash answers true, also an unknown command or one refused for lack of
// flags.
bool Chat::DoCommand() {
  const char* p = Input();
  while (*p == ' ') ++p;
  if (*p != '/') return false;
  ++p;
  // The word and the arguments are copies, so they stay valid when a command such as a macro
  // clears the input line that p points into.
  std::string word;
  while (*p && *p != ' ') word += *p++;
  while (*p == ' ') ++p;
  // Taken before the arguments are parsed, so /ann and /createlobby send the tail as typed, with
  // its quotes and blanks.
  const std::string rest = p;
  bool quoted1 = false, quoted2 = false, quoted3 = false;
  const std::string arg1 = ReadArgument(p, false, &quoted1);
  while (*p == ' ') ++p;
  const std::string arg2 = ReadArgument(p, quoted1, &quoted2);
  while (*p == ' ') ++p;
  ReadArgument(p, false, &quoted3);  // a third argument is read and not used

  auto ack = [this](const std::string& text) { AddMessage("Ack", text.c_str(), CHAT_ACK_COLOUR, false); };
  auto error = [this](const char* text) { AddMessage("Error", text, CHAT_ERROR_COLOUR, false); };
  auto help = [this](const std::string& line) { AddMessage("Help", line.c_str(), CHAT_ACK_COLOUR, false); };
  // The three masks nest: 0x370000 includes the bits of 0x300000, which includes 0x200000. A user
  // with 0x200000 therefore passes all the tests below, while one with just 0x10000 passes the one
  // for /ann.
  const int flags = MyFlags();

  if (word.size() >= 63) {
    error("Unknown Command");
  } else if (word == "ig") {
    if (!arg1.empty()) {
      // The name goes to the lobby; the list in this file is not touched here.
      if (Lobby()) Lobby()->Ignore(arg1.c_str());
    } else {
      ListIgnored();
    }
  } else if (word == "iga") {
    if (g_ChatIgnoreMode == 1) {
      g_ChatIgnoreMode = 0;
      ack("No longer gnoring all users");
    } else {
      g_ChatIgnoreMode = 1;
      ack("Ignoring all users");
    }
  } else if (word == "igo") {
    // Both forms end the ignore-all or spectator mode first, also when a single name is given.
    g_ChatIgnoreMode = 0;
    if (!arg1.empty()) {
      if (Lobby()) Lobby()->Unignore(arg1.c_str());
    } else {
      UnignoreName(nullptr);
      ack("Ignore off, receiving all chat");
      // The list was emptied here and not through the lobby, so the lobby's change flag has to be
      // set by hand.
      if (Lobby()) Lobby()->ignoreChanged = true;
    }
  } else if (word == "igs") {
    if (g_ChatIgnoreMode == 2) {
      g_ChatIgnoreMode = 0;
      ack("No longer ignoring spectators");
    } else {
      g_ChatIgnoreMode = 2;
      ack("Ignoring all spectators");
    }
  } else if (word == "pm" || word == "ex") {
  } else if (word == "mac") {
    SetMacro(arg1.c_str(), arg2.c_str());
  } else if (word == "m") {
    RunMacro(arg1.c_str());
  } else if (word == "sb") {
    if (Lobby()) Lobby()->ShowBanners(1, 0);
  } else if (word == "help") {
    help("The following is help for command entered with the /cmd format.");
    help("All commands start with " + Code(0xFFF0F0F0u) + "/\x03.");
    help("For help on keys that control the chat window type " + Code(0xFFF0F0F0u) + "/helpkeys\x03");
    help(HelpLine("/ig", "playername", " - ignores chat from playerr, no parameters prints ignore list"));
    help(HelpLine("/iga", nullptr, " - toggle ignore chat from all players"));
    help(HelpLine("/igo", "playername",
                  " - turns back on chat from player, no paramters turn on chat from all players"));
    help(HelpLine("/igs", nullptr, " - toggle ignore chat from all players not in the current game"));
    help(HelpLine("/mac", "key text", " - assigns text to macro key (blank text clears macro key)"));
    help(HelpLine("/m", "key", " - invokes a macro, no key shows all macros"));
    help(HelpLine("/pm", "playername", " - request a private message with a player"));
    help(HelpLine("/sb", nullptr, " - shows all system and event banners"));
    help(HelpLine("/ex", nullptr, " - closes this chat window, not valid for lobby or game, only PM"));
    // The help shows an admin command under the same mask that its branch below tests, so a change
    // to one mask needs the same change in the other.
    if (flags & 0x370000) help(HelpLine("/ann", "text", " - admin announcement to all lobbies, rooms, pms"));
    if (flags & 0x300000)
      help(HelpLine("/createlobby", nullptr,
                    " - creates another lobby, should only be used if lobbies are too busy"));
    if (flags & 0x200000) {
      help(HelpLine("/banadd", "text ttl_minutes", " - post banner with time to live in minutes"));
      help(HelpLine("/bandel", "text", " - delete banner with sub-string matching text"));
    }
  } else if (word == "helpkeys") {
    help(
        "The following key commands work in chat. If in game these keys are active while in game control "
        "too");
    help("Ctrl Tab - switches to the next chat tab");
    help("Page Up/Page Down - to scroll chat a page at a time");
    help("Up Arrow/Down Arrow - to scroll chat one line at a time");
    help("Ctrl Up Arrow/Ctrl Down Arrow - to change the height of the chat window");
  } else if (word == "ann") {
    // Without the flag nothing happens and no error is shown. The same holds for the other flagged
    // commands below.
    if ((flags & 0x370000) && Lobby()) Lobby()->SendCommand(0, 0xFFFF, -1, "", 0, rest.c_str());
  } else if (word == "createlobby") {
    if ((flags & 0x300000) && Lobby()) Lobby()->SendCommand(5, 0xFFFF, -1, "", 0, rest.c_str());
  } else if (word == "banadd") {
    if (flags & 0x200000) {
      if (!arg1.empty() && !arg2.empty()) {
        if (Lobby()) Lobby()->SetBanner(0, arg1.c_str(), std::atoi(arg2.c_str()));
        ack("Banner command send, use /sb to verify");
      } else {
        error("Command format is banadd text ttl_minutes");
      }
    }
  } else if (word == "bandel") {
    if (flags & 0x200000) {
      if (!arg1.empty()) {
        if (Lobby()) Lobby()->SetBanner(1, arg1.c_str(), 0);
        ack("Banner command send, use /sb to verify");
      } else {
        error("Command format is bandel text");
      }
    }
  } else if (word == "getlog") {
    if (flags & 0x200000) {
      if (!arg1.empty()) {
        ack("Getlog " + arg1);
        const LobbyUser* user = Lobby() ? Lobby()->FindUser(arg1.c_str(), 0) : nullptr;
        // A user found means that there is a lobby, so the call in this branch needs no test of
        // its own.
        if (user)
          Lobby()->SendCommand(6, user->playerId, user->key, "", 0, "");
        else
          GetChatHost().MessageBox("Error", "Player not found", "OK");
      } else {
        error("Command format is getlog playername");
      }
    }
  } else if (word.size() == 2 && word[0] == 'm') {
    // Short form of /m for keys of one character: /m5 runs the macro "5" just as /m 5 does. It
    // stands after the named commands, so a new two-letter command starting with m would take its
    // key away.
    RunMacro(word.substr(1).c_str());
  } else {
    error("Unknown Command");
  }
  return true;
}

// Walks with the list's own cursor and rewinds it, so it must not be called in the middle of
// another walk over the macros. Keys are compared with letter case.
ChatMacro* Chat::FindMacro(const char* key) {
  if (!key || !g_macros) return nullptr;
  g_macros->Rewind(0);
  while (void* d = g_macros->Next()) {
    ChatMacro* m = static_cast<ChatMacro*>(d);
    if (std::strcmp(m->key, key) == 0) return m;
  }
  return nullptr;
}

// Adds, replaces or removes a macro. An empty key is ignored, and an empty text removes the macro
// that has the key.
void Chat::SetMacro(const char* key, const char* text) {
  if (!key || !*key) return;
  if (!text) text = "";
  geLogPrintf(g_MessageLogger, 0, 5, "Macro name = %s, %s", key, text);
  // The key field has nine bytes, eight characters and the terminator. A longer key would be cut
  // when stored, and FindMacro would then not find it under the name typed.
  if (std::strlen(key) > 8) {
    AddMessage("Error", "Macro key too long", CHAT_ERROR_COLOUR, false);
    return;
  }
  if (ChatMacro* m = FindMacro(key)) {
    // The text is a separate block, so it is freed here before the entry is either deleted or
    // given a new text.
    std::free(m->text);
    if (!*text) {
      m->text = nullptr;
      Macros().DeleteData(m);
    } else {
      m->text = strdup(text);
    }
    return;
  }
  ChatMacro* m = static_cast<ChatMacro*>(std::calloc(1, sizeof(ChatMacro)));
  std::snprintf(m->key, sizeof m->key, "%s", key);
  m->text = strdup(text);
  Macros().Add(m);
}

void Chat::RunMacro(const char* key) {
  if (!key || !*key) {
    // The visitor is a plain function pointer, so the lambda captures nothing and gets the chat
    // through the user argument.
    VisitChatMacros(
        [](void* user, const char* k, const char* t) {
          char line[CHAT_MESSAGE_BYTES];
          std::snprintf(line, sizeof line, "%s - %s", k, t);
          static_cast<Chat*>(user)->AddMessage("Macro", line, CHAT_ACK_COLOUR, false);
        },
        this);
    return;
  }
  ChatMacro* m = FindMacro(key);
  if (!m) return;
  // A copy, so that sending and echoing do not depend on the entry staying in the list.
  const std::string text = m->text ? m->text : "";
  // The game chat sends through the match session, other chats through the lobby to the current
  // chat's partner. The text goes straight out as chat, so a macro that starts with a slash is not
  // run as a command.
  if (this == g_GameChat)
    OnlineSession::SendChat(text.c_str());
  else if (Lobby())
    Lobby()->SendChat(text.c_str(), g_CurrentChatPlayerId, g_CurrentChatKey, g_CurrentChatLinkId, 1);
  // The line is added here under the local name, also when there is no lobby to send it to.
  AddPlainMessage(g_ChatLocalName, text.c_str());
  ClearInput();
}

void VisitChatMacros(ChatMacroVisitor visit, void* user) {
  if (!g_macros) return;
  // The visitor may add lines but never changes the list.
  std::vector<ChatMacro*> all;
  // The entries are gathered before the first visit, so a visitor that looks up a macro and
  // rewinds the cursor does not upset the walk.
  g_macros->Rewind(0);
  while (void* d = g_macros->Next()) all.push_back(static_cast<ChatMacro*>(d));
  for (ChatMacro* m : all) visit(user, m->key, m->text ? m->text : "");
}

void FreeChatMacros() {
  if (!g_macros) return;
  g_macros->Rewind(0);
  // The texts are freed while the entries can still be reached; after the delete nothing would
  // point to them.
  while (void* d = g_macros->Next()) {
    std::free(static_cast<ChatMacro*>(d)->text);
    static_cast<ChatMacro*>(d)->text = nullptr;
  }
  delete g_macros;
  // Back to null, so a later SetMacro starts a new list.
  g_macros = nullptr;
}

// Ignores letter case and looks at the names alone. The ignore modes are not considered here, and
// a null name is never ignored.
bool Chat::IsIgnored(const char* name) {
  if (!name) return false;
  for (const char* n : g_ignored)
    if (strcasecmp(n, name) == 0) return true;
  return false;
}

// Answers 0 when the name was added, 1 when the lobby finds no such user, 2 when it is already
// listed and 3 for a user with one of the 0x370000 flags, who cannot be ignored. The flags are
// tested before the duplicate.
int Chat::IgnoreName(const char* name) {
  const LobbyUser* user = Lobby() ? Lobby()->FindUser(name, 1) : nullptr;
  if (!user) return 1;
  if (user->flags & 0x370000) return 3;
  if (IsIgnored(name)) return 2;
  if (g_ignored.size() == g_ignored.capacity()) g_ignored.reserve(g_ignored.size() + 16);
  g_ignored.push_back(strdup(name));
  return 0;
}

bool UnignoreName(const char* name) {
  bool removed = false;
  for (size_t i = 0; i < g_ignored.size();) {
    if (!name || std::strcmp(g_ignored[i], name) == 0) {
      std::free(g_ignored[i]);
      // The next entry slides into place i, so i stays. The loop runs on to the end and removes
      // repeated entries too.
      g_ignored.erase(g_ignored.begin() + (long)i);
      removed = true;
    } else {
      ++i;
    }
  }
  // The swap also gives back the vector's memory, which erasing the entries does not.
  if (!name) std::vector<char*>().swap(g_ignored);
  return removed;
}

void Chat::ListIgnored() {
  // Ignoring all users covers the listed names as well, so they are not printed. The spectator
  // mode is printed together with the list.
  if (g_ChatIgnoreMode == 1) {
    AddMessage("Ignore", "Ignoring all users", CHAT_ACK_COLOUR, false);
    return;
  }
  if (g_ChatIgnoreMode == 2) AddMessage("Ignore", "Ignoring all spectators", CHAT_ACK_COLOUR, false);
  for (const char* n : g_ignored) AddMessage("Ignore", n, CHAT_ACK_COLOUR, false);
}
