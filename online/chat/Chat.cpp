/*
 * Runs the chat tabs: their messages, wrapping, scrolling, links, input line and drawing. A
 * message passes through AddText, which marks links and appends it to the tab's raw history, then
 * AddLine cuts it into a ring of screen lines; Rewrap rebuilds the ring from the history when font
 * or size changes. Texts carry control bytes that measuring, wrapping, link search and drawing
 * must read alike: 2 with eight hex digits sets a colour, 3 returns to the line's colour, 4
 * switches hidden text. Font, areas and visible line count are shared by all tabs.
 */
#include "online/chat/Chat.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/display/geDisplay.h"
#include "engine/display/geFont.h"
#include "engine/log/LinkRegistry.h"
#include "engine/log/geMessageLogger.h"
#include "engine/time/geGameClock.h"
#include "online/net/LobbyC.h"
#include "online/net/OnlineSession.h"

// Slot 1 is the game tab and private chats are looked for from slot 2 on; slot 0 is used only when
// a caller names it.
Chat* g_Chats[CHAT_SLOTS] = {};
Chat* g_CurrentChat = nullptr;
Chat* g_GameChat = nullptr;
int g_CurrentChatSlot = -1;
// This and the key and link id below are copies of the selected slot's entries, taken by
// SelectChat; SendInput works from them.
uint16_t g_CurrentChatPlayerId = 0xFFFF;
int g_CurrentChatKey = -1;
int g_CurrentChatLinkId = -1;
char g_ChatLocalName[31] = "Me";
bool g_ChatVisible = false;
int g_ChatVisibleLines = 3;
int g_ChatMaxLines = 9;
int g_ChatLineHeight = 14;
geFont* g_ChatFont = nullptr;
bool g_ChatInputRuleShown = true;
bool g_ChatMessageRuleShown = true;

namespace {
const char* const kFontNames[CHAT_FONT_COUNT] = {
    "Verdana7K0_AA",  "Verdana8K0_AA",  "Verdana9K0_AA",  "Verdana10K0_AA", "Verdana11K0_AA",
    "Verdana12K0_AA", "Verdana13K0_AA", "Verdana14K0_AA", "Verdana16K0_AA", "Verdana18K0_AA",
    "Verdana20K0_AA", "Verdana22K0_AA", "Verdana24K0_AA", "Verdana26K0_AA", "Verdana28K0_AA",
    "Verdana32K0_AA", "Verdana36K0_AA", "Verdana42K0_AA", "Verdana48K0_AA"};
constexpr const char* kFontFolder = "art/ui";
constexpr const char* kFontArchive = "res.ark";

// These arrays run parallel to g_Chats and share its index. The names are heap copies owned here
// and released with free.
char* g_names[CHAT_SLOTS] = {};
uint16_t g_playerIds[CHAT_SLOTS] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                                    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
int g_keys[CHAT_SLOTS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int g_linkIds[CHAT_SLOTS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
char g_currentName[64] = {};

uint32_t g_ownColour = 0xFFC0C0C0u;
uint32_t g_inputTextColour = 0xFFC0C0C0u;
uint32_t g_inputBackground = 0x80280000u;
uint32_t g_messageBackground = 0x80000000u;
uint32_t g_inputRuleColour = 0xFFC6AC4Du;
uint32_t g_messageRuleColour = 0xFFC6AC4Du;
int g_inputIndent = 5;
// ColorLinks writes these nine bytes in front of a link and ComputeLinks searches for the same
// nine. The literal is split because a hex escape takes every hex digit after it, so "\x02ff" in
// one piece would not be byte 2.
char g_linkCode[10] =
    "\x02"
    "ff7a6eff";

// In the two area rectangles right holds a width and bottom a height, so the far edges are left +
// right and top + bottom. The two rectangles below them hold real edges.
geRect g_messageArea = {0, 0, 0, 0};  // x, y, width, bottom
geRect g_inputArea = {0, 0, 0, 0};    // x, y, width, height
geRect g_messageRect = {0, 0, 0, 0};  // as given: left, top, right, bottom
geRect g_inputRect = {0, 0, 0, 0};
// The message area's size at the last layout; UpdateLayout compares against it to decide whether
// lines must be wrapped again.
int g_wrapWidth = 0, g_wrapBottom = 0;

ChatHost g_defaultHost;
ChatHost* g_host = &g_defaultHost;
// Entered at load: the run-time check sees the host whether or not the shell installed its own.
[[maybe_unused]] const bool g_hostEntered =
    LinkRegistry::Add({&typeid(ChatHost), nullptr,
                       []() -> const void* { return g_host == &g_defaultHost ? nullptr : g_host; }});
ChatMacroStore g_macroStore;
int g_prefs[64] = {};

geDisplay* Display() { return g_host->Display(); }

// Without a loaded font a fixed estimate keeps wrapping and layout working. A colour code followed
// by "ab" then measures 14: the code counts nothing and the letters 7 each.
void Measure(const char* text, int* width, int* height) {
  geDisplay* d = Display();
  if (d && g_ChatFont && g_ChatFont->IsLoaded()) {
    int w = 0, h = 0;
    d->MeasureText(g_ChatFont, text, &w, &h, false);
    *width = w;
    if (height) *height = h;
    return;
  }
  // No font: 7 pixels a visible character, one line of 12.
  int w = 0;
  bool hidden = false;
  for (const char* p = text; *p; ++p) {
    const unsigned char c = (unsigned char)*p;
    if (c == 2) {
      for (int i = 0; i < 8 && p[1]; ++i) ++p;
      continue;
    }
    if (c == 4) hidden = !hidden;
    // Control bytes, hidden text and UTF-8 continuation bytes add no width, so a character of
    // several bytes counts once.
    if (c < 32 || hidden || (c & 0xC0) == 0x80) continue;
    w += 7;
  }
  *width = w;
  if (height) *height = 12;
}

int Width(const char* text) {
  int w = 0;
  Measure(text, &w, nullptr);
  return w;
}

// Copies the part because Measure needs a terminated string; a length beyond the buffer is cut.
int Width(const char* text, size_t length) {
  char buf[CHAT_MESSAGE_BYTES + 16];
  length = std::min(length, sizeof buf - 1);
  std::memcpy(buf, text, length);
  buf[length] = 0;
  return Width(buf);
}

int HeightOf(const char* text) {
  int w = 0, h = 0;
  Measure(text, &w, &h);
  return h;
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Byte 2 followed by exactly eight hexadecimal digits.
bool IsColourCode(const char* p) {
  // The check stops at the first byte that is no hex digit, the terminator included, so a short
  // text is not read past its end.
  if (p[0] != 2) return false;
  for (int i = 1; i <= 8; ++i)
    if (!IsHex(p[i])) return false;
  return true;
}

void ColourCode(char out[16], uint32_t colour) { std::snprintf(out, 16, "\x02%x", colour); }

// The size must be at least 1, since size - 1 is unsigned. Returns the bytes copied without the
// terminator.
size_t CopyCut(char* out, size_t size, const char* text) {
  size_t n = std::min(std::strlen(text), size - 1);
  std::memcpy(out, text, n);
  out[n] = 0;
  return n;
}

// A UTF-8 character's length from its lead byte.
int CharBytes(const char* p) {
  const unsigned char c = (unsigned char)*p;
  // The lead byte's top bits give the length: 0xE2 shifted right by 4 is 14, so 3 bytes. A stray
  // continuation byte counts as 1, so callers still move on.
  int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  // A character cut short counts only the bytes present, which keeps callers from stepping over
  // the terminator.
  for (int i = 1; i < n; ++i)
    if (((unsigned char)p[i] & 0xC0) != 0x80) return i;
  return n;
}
}  // namespace

// The default host keeps preferences in memory only; a slot outside 0 to 63 reads as 0 and ignores
// writes.
int ChatHost::GetPref(int slot) { return slot >= 0 && slot < 64 ? g_prefs[slot] : 0; }
void ChatHost::SetPref(int slot, int value) {
  if (slot >= 0 && slot < 64) g_prefs[slot] = value;
}
uint32_t ChatHost::LastTick() { return GameClockGetLastTick(); }
uint32_t ChatHost::TicksPerSecond() { return GameClockGetTicksPerSecond(); }

// Null brings back the default host, so g_host can be used without a null test. The host is not
// owned and must outlive its use here.
void SetChatHost(ChatHost* host) { g_host = host ? host : &g_defaultHost; }
ChatHost& GetChatHost() { return *g_host; }
void SetChatMacroStore(const ChatMacroStore& store) { g_macroStore = store; }
const char* ChatFontName(int index) { return kFontNames[std::clamp(index, 0, CHAT_FONT_COUNT - 1)]; }
const geRect& ChatMessageArea() { return g_messageArea; }
const geRect& ChatInputArea() { return g_inputArea; }

// Reads up to eight hex digits after an optional 0x and stops at the first other character: "1f"
// gives 31 and an empty text 0.
uint32_t ChatParseHex(const char* text) {
  char up[16];
  int n = 0;
  for (; n < 15 && text[n]; ++n) up[n] = (char)((text[n] >= 'a' && text[n] <= 'z') ? text[n] - 32 : text[n]);
  up[n] = 0;
  const char* p = up;
  if (p[0] == '0' && p[1] == 'X') p += 2;
  uint32_t v = 0;
  for (int i = 0; i < 8 && IsHex(*p); ++i, ++p) v = v * 16 + (uint32_t)(*p <= '9' ? *p - '0' : *p - 'A' + 10);
  return v;
}

// ---- texts

void CleanNetworkText(char* text) {
  // Works in place, since the output never gets ahead of the input. Only the marker byte of a
  // colour code goes; its digits stay as ordinary text.
  char* out = text;
  for (const char* p = text; *p; ++p) {
    if (*p == 2 || *p == 3 || *p == 4 || *p == '\n' || *p == '\r') continue;
    *out++ = *p;
  }
  *out = 0;
}

// Rewrites in place and can lengthen the text, so the buffer must hold CHAT_MESSAGE_BYTES whatever
// the text's length.
void ColorLinks(char* text) {
  char out[CHAT_MESSAGE_BYTES + 64];
  size_t n = 0;
  const size_t cap = CHAT_MESSAGE_BYTES - 1;
  auto put = [&](const char* s, size_t len) {
    // Everything written passes through this limit, so n stays within cap and the terminator and
    // the final copy fit.
    len = std::min(len, cap - std::min(n, cap));
    std::memcpy(out + n, s, len);
    n += len;
  };
  auto putc = [&](char c) { put(&c, 1); };
  const char* rest = text;
  while (*rest) {
    const char* tag = std::strstr(rest, "<a href=");
    if (tag) {
      put(rest, (size_t)(tag - rest));
      const char* close = std::strchr(tag, '>');
      if (!close) {
        put(tag, std::strlen(tag));
        break;
      }
      // The tag is wrapped in two bytes 4, which hides it from drawing while ComputeLinks can
      // still read the address in it. The visible text then gets the link colour up to byte 3, and
      // the closing tag is hidden in the same way.
      putc(4);
      put(tag, (size_t)(close - tag + 1));
      putc(4);
      put(g_linkCode, 9);
      const char* after = close + 1;
      const char* end = std::strstr(after, "</a>");
      if (end) {
        put(after, (size_t)(end - after));
        putc(3);
        putc(4);
        put("</a>", 4);
        putc(4);
        rest = end + 4;
      } else {
        geLogPrintf(g_MessageLogger, 0, 0, "ColorHref - Whut Whoa not closing </a>");
        rest = after;
      }
      continue;
    }
    const char* link = std::strstr(rest, "http://");
    if (!link) link = std::strstr(rest, "https://");
    if (!link) {
      const char* www = std::strstr(rest, "www.");
      if (www && www > text && www[-1] == ' ') link = www;
    }
    if (!link) {
      put(rest, std::strlen(rest));
      break;
    }
    put(rest, (size_t)(link - rest));
    put(g_linkCode, 9);
    const char* end = link;
    while (*end && *end != ' ') ++end;
    put(link, (size_t)(end - link));
    putc(3);
    rest = end;
  }
  out[n] = 0;
  std::memcpy(text, out, n + 1);
}

// Works in place, as each input byte yields at most one output byte. "<Bob>  hi" becomes "(Bob)
// hi", while a bracket with a space on its inner side stays.
void StripChatCodes(char* text) {
  std::string out;
  bool hidden = false;
  for (const char* p = text; *p; ++p) {
    if (IsColourCode(p)) {
      p += 8;
      continue;
    }
    if (*p == 3) continue;
    if (*p == 4) {
      hidden = !hidden;
      continue;
    }
    // Of hidden text only the angle brackets get through, so a hidden tag such as <a href="u">
    // leaves "()".
    if (hidden && *p != '<' && *p != '>') continue;
    char c = *p;
    if (c == '<' && p[1] != ' ') c = '(';
    if (c == '>' && !(p > text && p[-1] == ' ')) c = ')';
    out += c;
  }
  std::memcpy(text, out.c_str(), out.size() + 1);
}

// Takes out one pair of tags and returns whether it did, so the caller can repeat it. With
// lineFeed set, "a<div>b</div>c" becomes "ab", a line feed and "c". The buffer must hold
// CHAT_MESSAGE_BYTES.
bool ConvertDivToLF(char* text, const char* open, const char* close, bool lineFeed) {
  char* tag = std::strstr(text, open);
  if (!tag) return false;
  char* gt = std::strchr(tag, '>');
  if (!gt) {
    geLogPrintf(g_MessageLogger, 0, 0, "ConvertDivToLF - Whut Whoa no ending '>' opening for %s", open);
    // The text is unchanged here; returning true would make ConvertMarkup try the same tag again.
    return false;
  }
  const char* content = gt + 1;
  const char* end = std::strstr(content, close);
  std::string result(text, (size_t)(tag - text));
  if (!end) {
    geLogPrintf(g_MessageLogger, 0, 0, "ConvertDivToLF - Whut Whoa no closing %s", close);
    // Without a closing tag only the opening one is dropped and the rest is kept.
    result += content;
    if (lineFeed) result += '\n';
  } else {
    result.append(content, (size_t)(end - content));
    if (lineFeed) result += '\n';
    result += end + std::strlen(close);
  }
  CopyCut(text, CHAT_MESSAGE_BYTES, result.c_str());
  return true;
}

// Each pass removes one tag and starts over. "<br" has to be tried before "<b", which would match
// it as well; the guard bounds the work for one text.
void ConvertMarkup(char* text) {
  for (int guard = 0; guard < 256; ++guard) {
    if (ConvertDivToLF(text, "<div", "</div>", true)) continue;
    if (ConvertDivToLF(text, "<br", "</br>", false)) continue;
    if (ConvertDivToLF(text, "<b", "</b>", false)) continue;
    break;
  }
}

// ---- tabs

void SetChatColors(uint32_t, uint32_t inputBackground, uint32_t messageBackground, uint32_t inputRule,
                   uint32_t messageRule) {
  g_inputBackground = inputBackground;
  g_messageBackground = messageBackground;
  g_inputRuleColour = inputRule;
  g_messageRuleColour = messageRule;
}

void SetOwnChatColor(uint32_t colour) { g_ownColour = colour; }

void SetChatInputIndent(int pixels) {
  g_inputIndent = pixels;
  if (g_CurrentChat) g_CurrentChat->Invalidate(2);
}

ChatWindowView* g_ChatWindowView = nullptr;
GameChatView* g_GameChatView = nullptr;

// A negative slot takes the first free one from 2 on, or gives -1 when all are in use. A slot
// already open is returned as it stands, with its name and ids unchanged.
int OpenChat(int slot, const char* name, uint16_t playerId, int key, int linkId) {
  if (slot < 0) {
    for (int i = 2; i < CHAT_SLOTS; ++i)
      if (!g_Chats[i]) {
        slot = i;
        break;
      }
    if (slot < 0) return -1;
  }
  if (slot >= CHAT_SLOTS) return -1;
  if (g_Chats[slot]) return slot;
  g_Chats[slot] = new Chat;
  std::free(g_names[slot]);
  g_names[slot] = strdup(name ? name : "");
  g_playerIds[slot] = playerId;
  g_keys[slot] = key;
  g_linkIds[slot] = linkId;
  if (slot == 1) g_GameChat = g_Chats[1];
  return slot;
}

// A negative slot selects the current one again, which refreshes the copies. An empty slot can be
// selected too and leaves g_CurrentChat null, so users of it test for that.
void SelectChat(int slot) {
  if (slot < 0) slot = g_CurrentChatSlot;
  if (slot < 0 || slot >= CHAT_SLOTS) return;
  g_CurrentChatSlot = slot;
  g_CurrentChat = g_Chats[slot];
  CopyCut(g_currentName, sizeof g_currentName, g_names[slot] ? g_names[slot] : "");
  g_CurrentChatPlayerId = g_playerIds[slot];
  g_CurrentChatKey = g_keys[slot];
  g_CurrentChatLinkId = g_linkIds[slot];
  if (g_CurrentChat) {
    g_CurrentChat->layoutChanged = true;
    g_CurrentChat->Invalidate(2);
  }
}

Chat* GetChatByIndex(int slot) { return slot < 0 || slot >= CHAT_SLOTS ? nullptr : g_Chats[slot]; }

int GetChatIndex(const Chat* chat) {
  for (int i = 0; i < CHAT_SLOTS; ++i)
    if (chat && g_Chats[i] == chat) return i;
  return -1;
}

bool IsCurrentChat(int slot) {
  return slot >= 0 && slot < CHAT_SLOTS && g_Chats[slot] && g_Chats[slot] == g_CurrentChat;
}

Chat* FindPMChat(uint16_t playerId, int key) {
  for (int i = 2; i < CHAT_SLOTS; ++i)
    if (g_Chats[i] && g_playerIds[i] == playerId && g_keys[i] == key) return g_Chats[i];
  return nullptr;
}

// Matches on the key alone, so it still finds a tab whose player id MarkPMDisconnected has set to
// 0xFFFF.
Chat* FindPMChatByKey(int key) {
  for (int i = 2; i < CHAT_SLOTS; ++i)
    if (g_Chats[i] && g_keys[i] == key) return g_Chats[i];
  return nullptr;
}

const char* GetChatName(int slot) { return slot < 0 || slot >= CHAT_SLOTS ? nullptr : g_names[slot]; }
uint16_t GetChatPlayerId(int slot) { return slot < 0 || slot >= CHAT_SLOTS ? 0xFFFF : g_playerIds[slot]; }
int GetChatKey(int slot) { return slot < 0 || slot >= CHAT_SLOTS ? -1 : g_keys[slot]; }
int GetChatLinkId(int slot) { return slot < 0 || slot >= CHAT_SLOTS ? -1 : g_linkIds[slot]; }

void SetChatPlayerId(uint16_t playerId, int slot) {
  if (slot >= 0 && slot < CHAT_SLOTS) g_playerIds[slot] = playerId;
}

// The tab stays open with its text and key. The current copy is changed as well because SendInput
// tests that copy.
void MarkPMDisconnected(int slot) {
  if (slot < 0 || slot >= CHAT_SLOTS) return;
  g_playerIds[slot] = 0xFFFF;
  if (IsCurrentChat(slot)) g_CurrentChatPlayerId = 0xFFFF;
}

void SendChatSelected(int slot) {
  if (GetChatByIndex(slot) && g_host->Lobby()) g_host->Lobby()->SelectChatLink(g_linkIds[slot]);
}

void CloseChat(int slot, bool tellServer) {
  if (!GetChatByIndex(slot)) return;
  // The server is told first, because deleting the slot wipes the player id and key it needs.
  if (tellServer && g_host->Lobby()) g_host->Lobby()->ClosePM(g_playerIds[slot], g_keys[slot], 0);
  DeleteChatSlot(slot);
}

namespace {
// The shared pointers are cleared before the delete so that none is left to a freed tab. An empty
// slot is fine: delete and free accept null.
void FreeSlot(int slot) {
  if (g_Chats[slot] == g_GameChat) g_GameChat = nullptr;
  if (g_Chats[slot] == g_CurrentChat) g_CurrentChat = nullptr;
  delete g_Chats[slot];
  g_Chats[slot] = nullptr;
  std::free(g_names[slot]);
  g_names[slot] = nullptr;
  g_playerIds[slot] = 0xFFFF;
  g_keys[slot] = g_linkIds[slot] = -1;
}
}  // namespace

void DeleteChatSlot(int slot) {
  if (slot < 0 || slot >= CHAT_SLOTS) return;
  // The game tab is selected before the current tab goes, so the window keeps a tab to show. Slot
  // 1 has nothing to fall back to and is simply freed.
  if (g_Chats[slot] && g_Chats[slot] == g_CurrentChat && slot != 1) {
    SelectChat(1);
    if (g_CurrentChat) g_CurrentChat->SetInputOpen(false);
  }
  FreeSlot(slot);
}

bool CloseCurrentPM() {
  if (g_CurrentChatSlot < 2 || !g_CurrentChat) return false;
  // Saved first, because SelectChat overwrites g_CurrentChatSlot.
  const int slot = g_CurrentChatSlot;
  SelectChat(1);
  FreeSlot(slot);
  return true;
}

void FreeAllChats() {
  for (int i = 0; i < CHAT_SLOTS; ++i) FreeSlot(i);
  g_CurrentChat = nullptr;
  g_CurrentChatSlot = -1;
}

void AddMessageToAllChats(const char* name, const char* text, uint32_t colour) {
  for (Chat* c : g_Chats)
    if (c) c->AddMessage(name, text, colour, false);
}

void AddPlainMessageToAllChats(const char* name, const char* text) {
  for (Chat* c : g_Chats)
    if (c) c->AddPlainMessage(name, text);
}

// The sample has characters that reach high and low, so the height suits any line. Without a font
// it gives 12 + 2 = 14.
int GetChatLineHeight() { return HeightOf("{!]gjy") + 2; }

void SetChatFont(int index) {
  index = std::clamp(index, 0, CHAT_FONT_COUNT - 1);
  geDisplay* d = Display();
  if (d) {
    if (g_ChatFont) d->ReleaseFont(g_ChatFont);
    g_ChatFont = d->LoadFont(kFontNames[index], kFontFolder, kFontArchive);
  }
  g_ChatLineHeight = GetChatLineHeight();
  // Widths differ from font to font, so the wraps made with the former one no longer hold.
  RewrapAllChats();
}

void RewrapAllChats() {
  for (Chat* c : g_Chats)
    if (c) c->Rewrap();
}

void InitChats() {
  OpenChat(1, "Game", 0xFFFD, -1, -1);
  SelectChat(1);
  // Preference 23 holds the index of the font.
  SetChatFont(g_host->GetPref(23));
  // The callback is a plain function without captures, so the tab travels through the user
  // pointer.
  if (g_macroStore.read)
    g_macroStore.read(
        [](void* user, const char* key, const char* text) { static_cast<Chat*>(user)->SetMacro(key, text); },
        g_GameChat);
  std::memcpy(g_linkCode,
              "\x02"
              "ff7a6eff",
              10);
  for (int i = 0; i < CHAT_SLOTS; ++i) {
    g_linkIds[i] = g_keys[i] = -1;
    g_playerIds[i] = 0xFFFF;
  }
}

void TermChats() {
  // Written out before FreeChatMacros runs.
  if (g_macroStore.write) g_macroStore.write();
  FreeChatMacros();
  UnignoreName(nullptr);
  FreeAllChats();
  if (g_ChatFont && Display()) Display()->ReleaseFont(g_ChatFont);
  g_ChatFont = nullptr;
  g_ChatVisible = false;
}

// ---- one tab

Chat::Chat() {
  // The history holds terminated messages back to back. m_historyLast is the index of the last
  // terminator and -1 while there is none.
  m_history = static_cast<char*>(std::calloc(CHAT_HISTORY_BYTES, 1));
  for (ChatLine& l : m_lines) l.text = static_cast<char*>(std::calloc(CHAT_LINE_BYTES, 1));
  SetChatColors(0, 0x80280000u, 0x80000000u, 0xFFC6AC4Du, 0xFFC6AC4Du);
  std::strcpy(g_ChatLocalName, "Me");
  // A provisional size, so that messages arriving before the first layout have a width to wrap to.
  if (g_messageArea.right == 0) g_messageArea = {0, 0, 640, 480};
}

Chat::~Chat() {
  std::free(m_history);
  for (ChatLine& l : m_lines) std::free(l.text);
}

// Kind 0 marks the input line, 1 the messages, 2 both. The marks are kept while the chat is
// hidden; only the redraw request needs it visible.
void Chat::Invalidate(int kind) {
  if (kind == 0 || kind == 2) m_dirtyInput = true;
  if (kind == 1 || kind == 2) m_dirtyMessages = true;
  if (g_ChatVisible) g_host->RequestRedraw();
}

void Chat::InvalidateAll() {
  for (Chat* c : g_Chats)
    if (c) c->layoutChanged = true;
}

void Chat::ClearLayoutChangedAll() {
  for (Chat* c : g_Chats)
    if (c) c->layoutChanged = false;
}

void Chat::AddMessage(const char* name, const char* text, uint32_t colour, bool ignoreTest) {
  if (ignoreTest && (g_ChatIgnoreMode == 1 || IsIgnored(name))) return;
  // Colour 0 means none given: AddPlainMessage then takes the colour from the text or uses the own
  // colour.
  if (colour == 0) {
    AddPlainMessage(name, text);
    return;
  }
  char code[16], line[CHAT_MESSAGE_BYTES];
  ColourCode(code, colour);
  std::snprintf(line, sizeof line, "%s<%s>  %s", code, name ? name : "", text ? text : "");
  AddText(line);
}

void Chat::AddPlainMessage(const char* name, const char* text) {
  if (!text) text = "";
  char code[16], line[CHAT_MESSAGE_BYTES];
  // A colour code at the head of the text moves in front of the name, so the name takes that
  // colour too. It is nine bytes: the marker and eight digits.
  if (IsColourCode(text)) {
    std::memcpy(code, text, 9);
    code[9] = 0;
    text += 9;
  } else {
    ColourCode(code, g_ownColour);
  }
  std::snprintf(line, sizeof line, "%s<%s>  %s", code, name ? name : "", text);
  AddText(line);
}

void Chat::AddFilteredMessage(const char* name, bool fromPlayer, const char* text, uint32_t colour) {
  // In mode 1 only messages named "Room" pass, in mode 2 only those from players; an ignored name
  // is dropped in any mode.
  if (g_ChatIgnoreMode == 1 && std::strcmp(name ? name : "", "Room") != 0) return;
  if (g_ChatIgnoreMode == 2 && !fromPlayer) return;
  if (IsIgnored(name)) return;
  // A player's text must not set colours, hide text or break lines of its own.
  char clean[CHAT_MESSAGE_BYTES];
  CopyCut(clean, sizeof clean, text ? text : "");
  CleanNetworkText(clean);
  // The ignore test is switched off because it was made above, and AddMessage's own would drop the
  // "Room" messages let through in mode 1.
  AddMessage(name, clean, colour, false);
}

void Chat::AddText(const char* text) {
  char line[CHAT_MESSAGE_BYTES + 64];
  CopyCut(line, CHAT_MESSAGE_BYTES, text ? text : "");
  // Done before storing, so the history already holds the marked text and Rewrap need not look for
  // links again.
  ColorLinks(line);
  const int need = (int)std::strlen(line) + 1;
  // Whole messages leave from the front until the new one fits. With 100 bytes used and "hello"
  // first, 94 bytes move down and m_historyLast goes from 99 to 93.
  while (m_historyLast >= 0 && m_historyLast + 1 + need > CHAT_HISTORY_BYTES) {
    const int first = (int)std::strlen(m_history) + 1;
    std::memmove(m_history, m_history + first, (size_t)(m_historyLast + 1 - first));
    m_historyLast -= first;
  }
  std::memcpy(m_history + m_historyLast + 1, line, (size_t)need);
  m_historyLast += need;
  AddLine(line);
  Invalidate(1);
}

// Claims the next ring slot and returns it emptied. At scroll 0 the view follows the newest line;
// otherwise m_scroll grows by one so that the view stays on the same text.
int Chat::NextLine() {
  m_newest = (m_newest + 1) % CHAT_RING;
  if (m_scroll == 0)
    m_bottom = m_newest;
  else
    ++m_scroll;
  // The ring is full, so the oldest mark moves on. The slot at m_oldest is not shown: DrawLines
  // stops in front of it.
  if (m_newest == m_oldest) {
    m_oldest = (m_oldest + 1) % CHAT_RING;
    // A view standing on the overwritten line moves on with the oldest.
    const int most = std::max(0, LineCount() - g_ChatVisibleLines);
    // Where the limit is 10 and m_scroll has become 11, the view moves one line towards the newest
    // and m_scroll returns to 10.
    if (m_scroll > most) {
      m_bottom = (m_bottom + (m_scroll - most)) % CHAT_RING;
      m_scroll = most;
    }
  }
  ChatLine& l = m_lines[m_newest];
  l.text[0] = 0;
  l.segmentCount = 0;
  return m_newest;
}

// Both limits count: text full of hidden tags can be narrow enough in pixels and still have too
// many bytes for one line.
bool Chat::FitsOneLine(const char* text) const {
  return std::strlen(text) <= 507 && Width(text) + 1 < g_messageArea.right;
}

// Fills line with as much of rest as fits and returns where the next line begins. The two colour
// arguments carry an open colour from line to line, so AddLine must pass the same variables
// throughout one message.
const char* Chat::WrapOnce(char* line, const char* rest, uint32_t* colourInForce, bool* colourSet) {
  int n = 0;
  // A continued line opens with the colour still in force, as each line is drawn on its own.
  if (*colourSet) {
    char code[16];
    ColourCode(code, *colourInForce);
    n = (int)CopyCut(line, CHAT_LINE_BYTES, code);
  }
  line[n] = 0;
  const int start = n;
  const char* p = rest;
  int lastEnd = n;
  const char* lastRest = p;
  uint32_t lastColour = *colourInForce;
  bool lastSet = *colourSet;
  auto fits = [&]() { return n <= CHAT_LINE_BYTES - 2 && Width(line) + 1 < g_messageArea.right; };
  while (*p) {
    // One word.
    const char* q = p;
    uint32_t colour = *colourInForce;
    bool set = *colourSet;
    if (IsColourCode(q)) {
      colour = ChatParseHex(q + 1);
      set = true;
      q += 9;
    } else if (*q == 3) {
      set = false;
      ++q;
    }
    // A word includes the white space after it and stops before byte 2 or 3, so a colour change
    // always begins a new word.
    while (*q && *q != 2 && *q != 3) {
      const char c = *q;
      q += CharBytes(q);
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') break;
    }
    if (q == p) q = p + 1;  // a lone byte 2 without its digits
    const int len = (int)(q - p);
    if (n + len < CHAT_LINE_BYTES - 1) {
      std::memcpy(line + n, p, (size_t)len);
      line[n + len] = 0;
    }
    // The whole line is measured again with the word added; only if it fits are the position and
    // colour moved on.
    if (n + len < CHAT_LINE_BYTES - 1 && Width(line) + 1 < g_messageArea.right) {
      n += len;
      p = q;
      *colourInForce = colour;
      *colourSet = set;
      lastEnd = n, lastRest = p, lastColour = colour, lastSet = set;
      continue;
    }
    line[n] = 0;
    // At least one word is in, so the line ends after the last one and the word that failed opens
    // the next line.
    if (lastEnd > start) {
      line[lastEnd] = 0;
      *colourInForce = lastColour;
      *colourSet = lastSet;
      return lastRest;
    }
    // Even the first word does not fit: character by character, then "-".
    const char* c = p;
    std::vector<int> starts;
    while (*c && n < CHAT_LINE_BYTES - 2) {
      // A colour code counts as one step of nine bytes, so the cut cannot fall inside it.
      const int step = IsColourCode(c) ? 9 : CharBytes(c);
      if (IsColourCode(c)) {
        *colourInForce = ChatParseHex(c + 1);
        *colourSet = true;
      } else if (*c == 3) {
        *colourSet = false;
      }
      starts.push_back(n);
      std::memcpy(line + n, c, (size_t)step);
      n += step;
      line[n] = 0;
      c += step;
      if (!fits()) break;
    }
    // All but the last two characters tried stay, at least one.
    const int tried = (int)starts.size();
    // The last character tried went over the edge and the one before it makes room for the "-": of
    // 12 tried, 10 stay. Keeping at least one means each line makes progress.
    const int keep = std::max(1, tried - 2);
    if (keep < tried) {
      const int cut = starts[(size_t)keep];
      const char* back = p;
      // Walks the same steps through the source to find where the kept part ends.
      for (int i = 0; i < keep; ++i) back += IsColourCode(back) ? 9 : CharBytes(back);
      n = cut;
      line[n++] = '-';
      line[n] = 0;
      return back;
    }
    return c;
  }
  line[n] = 0;
  return p;
}

void Chat::AddLine(const char* text) {
  int slot = NextLine();
  uint32_t colour = g_ownColour;
  // The leading colour becomes the line's own and leaves the text. Byte 3 returns to it, and each
  // wrapped piece gets the same one.
  if (IsColourCode(text)) {
    colour = ChatParseHex(text + 1);
    text += 9;
  }
  ChatLine* line = &m_lines[slot];
  line->colour = colour;
  if (FitsOneLine(text)) {
    CopyCut(line->text, CHAT_LINE_BYTES, text);
    ComputeLinks(*line, nullptr);
  } else {
    uint32_t inForce = 0;
    bool set = false;
    const char* rest = text;
    // A message never takes more than the ring: the guard ends a text that
    // cannot be cut any further.
    for (int guard = 0; guard < CHAT_RING && *rest && !FitsOneLine(rest); ++guard) {
      const char* next = WrapOnce(line->text, rest, &inForce, &set);
      // From the second piece on the line above is passed, so a link cut by the wrap can be
      // carried on; the first piece must not join up with an earlier message.
      ComputeLinks(*line, guard ? &m_lines[(slot - 1 + CHAT_RING) % CHAT_RING] : nullptr);
      // Nothing was taken, so further rounds would only fill the ring with the same text.
      if (next == rest) break;
      rest = next;
      slot = NextLine();
      line = &m_lines[slot];
      line->colour = colour;
    }
    char last[CHAT_LINE_BYTES];
    int n = 0;
    // The last piece needs the open colour in front too, unless it begins with a code of its own.
    if (set && !IsColourCode(rest)) {
      char code[16];
      ColourCode(code, inForce);
      n = (int)CopyCut(last, sizeof last, code);
    }
    CopyCut(last + n, sizeof last - (size_t)n, rest);
    CopyCut(line->text, CHAT_LINE_BYTES, last);
    ComputeLinks(*line, &m_lines[(slot - 1 + CHAT_RING) % CHAT_RING]);
  }
  m_linesAbove = std::max(1, LineCount() - g_ChatVisibleLines);
}

// Records up to four link spans for one line. Kind 1 is a bare address and kind 2 a tag with
// hidden address. Flags 2 and 4 say that such a link comes from the line above, 8 and 16 that it
// runs on below. Lines must be handled from top to bottom, because each reads the flags of the one
// above.
void Chat::ComputeLinks(ChatLine& line, const ChatLine* above) {
  line.segmentCount = 0;
  const char* text = line.text;
  const int length = (int)std::strlen(text);
  int pos = 0;        // where the search goes on
  int prevRight = 0;  // right edge of the previous segment
  // Ends a segment at the next byte 3 and returns false, or marks it as running past the line's
  // end and returns true, after which no other link can follow.
  auto finish = [&](ChatLinkSegment& s, int from) -> bool {
    const char* end = std::strchr(text + from, 3);
    if (end) {
      const int e = (int)(end - text);
      s.right = s.left + Width(text + from, (size_t)(e - from));
      if (s.kind == 1) s.length = e - s.offset;
      pos = e + 1;
      prevRight = s.right;
      return false;
    }
    s.right = s.left + Width(text + from);
    // An address cut by the wrap ends in the wrap's "-", which is not part of it.
    if (s.kind == 1) s.length = length - s.offset - (length > s.offset && text[length - 1] == '-' ? 1 : 0);
    s.flags |= s.kind == 1 ? 8 : 16;
    return true;
  };
  if (above && above->segmentCount > 0) {
    const ChatLinkSegment& last = above->segments[above->segmentCount - 1];
    if (last.flags & (8 | 16)) {
      ChatLinkSegment& s = line.segments[line.segmentCount++];
      s = ChatLinkSegment{};
      s.left = 0;
      s.height = HeightOf("!{]");
      s.kind = last.kind;
      // WrapOnce opens a continued line with the nine-byte colour code, which is not part of the
      // address.
      s.offset = IsColourCode(text) ? 9 : 0;
      s.flags = (last.flags & 8) ? 2 : 4;
      if (finish(s, s.offset)) return;
    }
  }
  while (line.segmentCount < 4 && pos < length) {
    const char* code = std::strstr(text + pos, g_linkCode);
    if (!code) return;
    const int at = (int)(code - text);
    ChatLinkSegment& s = line.segments[line.segmentCount];
    s = ChatLinkSegment{};
    const char* tag = std::strstr(text + pos, "<a href=");
    if (tag && tag < code) {
      s.kind = 2;
      const char* gt = std::strchr(tag, '>');
      // Nine bytes skip <a href= and the opening quote, and the length stops before the closing
      // one: for <a href="ab"> the offset is 9, the closing bracket is at 12, and the length is 12
      // - 1 - 9 = 2.
      s.offset = (int)(tag - text) + 9;
      s.length = gt ? std::max(0, (int)(gt - text) - 1 - s.offset) : 0;
    } else {
      s.kind = 1;
      s.offset = at + 9;
    }
    // Positions add up from the end of the previous segment, so only the text in between is
    // measured.
    s.left = prevRight + Width(text + pos, (size_t)(at - pos));
    s.height = HeightOf(text + at);
    ++line.segmentCount;
    if (finish(s, at)) return;
  }
}

// Positive values go towards older lines. The offset is limited to the lines there are, so a large
// negative value such as -CHAT_RING jumps to the newest. Returns false when nothing moved.
bool Chat::ScrollLines(int lines) {
  const int count = LineCount();
  if (count < g_ChatVisibleLines) return false;
  const int offset = std::clamp(m_scroll + lines, 0, std::max(0, count - g_ChatVisibleLines));
  const int diff = offset - m_scroll;
  if (diff == 0) return false;
  m_scroll = offset;
  // The remainder of a negative number is negative in C++, hence the second step: from slot 1,
  // three lines back gives CHAT_RING - 2.
  m_bottom = ((m_bottom - diff) % CHAT_RING + CHAT_RING) % CHAT_RING;
  return true;
}

void Chat::Scroll(int kind) {
  if (!g_ChatVisible) return;
  int n = 0;
  // A page keeps one line of the former view: with 9 visible lines it moves 8.
  const int page = g_ChatVisibleLines > 1 ? g_ChatVisibleLines - 1 : 1;
  switch (kind) {
    case 0:
      n = 1;
      break;
    case 1:
      n = -1;
      break;
    case 2:
      n = page;
      break;
    case 3:
      n = -page;
      break;
    default:
      return;
  }
  if (ScrollLines(n)) Invalidate(1);
}

void Chat::ChangeHeight(int delta) {
  if (!g_ChatVisible) return;
  int n = g_ChatVisibleLines + delta;
  if (n > g_ChatMaxLines) n = g_ChatMaxLines;
  // Tested after the upper limit because g_ChatMaxLines can be 0, and at least one line must stay.
  if (n <= 0) n = 1;
  g_ChatVisibleLines = n;
  // Stored because LayoutAtBottom reads the line count from preference 36 again.
  g_host->SetPref(36, n);
  RequestLayout();
}

void Chat::SetVisibleLines(int lines) {
  if (!g_ChatVisible) return;
  g_ChatVisibleLines = std::clamp(lines, 1, std::max(1, g_ChatMaxLines));
  RequestLayout();
}

void Chat::DoKeyCommand(int command) {
  switch (command) {
    case 41:
      Scroll(0);
      break;
    case 42:
      Scroll(1);
      break;
    case 43:
      Scroll(2);
      break;
    case 44:
      Scroll(3);
      break;
    case 45:
      ChangeHeight(1);
      break;
    case 46:
      ChangeHeight(-1);
      break;
    case 88:
      if (m_caret > 0) {
        // Steps back over UTF-8 continuation bytes, so the caret stops only in front of a whole
        // character.
        do --m_caret;
        while (m_caret > 0 && ((unsigned char)m_input[m_caret] & 0xC0) == 0x80);
        UpdateCaret();
        Invalidate(0);
      }
      break;
    case 89:
      if (m_caret < m_inputLength) {
        m_caret += CharBytes(m_input + m_caret);
        UpdateCaret();
        Invalidate(0);
      }
      break;
    default:
      break;
  }
}

void Chat::RequestLayout() {
  InvalidateAll();
  m_layoutNeeded = true;
  g_host->SetupViewFOV();
}

void Chat::Show() {
  layoutChanged = true;
  // Must be set before Relayout, which returns at once while the chat is hidden.
  g_ChatVisible = true;
  g_host->SetupViewFOV();
  m_layoutNeeded = true;
  Relayout(false);
  g_host->StatusSetDirty(2);
}

void Chat::Hide(bool clearHistory) {
  g_ChatVisible = false;
  RequestLayout();
  if (clearHistory) ClearHistory();
}

void Chat::ClearHistory() {
  m_historyLast = -1;
  m_history[0] = 0;
  m_oldest = m_newest = m_bottom = m_scroll = 0;
  for (ChatLine& l : m_lines) l.text[0] = 0, l.segmentCount = 0;
  Invalidate(1);
}

// Replays the stored messages into an emptied ring, which also takes the view back to the newest
// line. Old line texts need no clearing, since NextLine empties each slot it hands out.
void Chat::Rewrap() {
  m_oldest = m_newest = m_bottom = m_scroll = 0;
  for (int at = 0; at <= m_historyLast;) {
    const char* entry = m_history + at;
    AddLine(entry);
    at += (int)std::strlen(entry) + 1;
  }
  Invalidate(1);
}

void Chat::SetInputOpen(bool open) {
  if (open != m_inputOpen) layoutChanged = true;
  m_inputOpen = open;
  Invalidate(2);
}

bool Chat::UpdateLayout() {
  // Shown before any layout: the area stays as it is until one is given.
  if (g_messageRect.right <= g_messageRect.left) {
    UpdateCaret();
    return false;
  }
  // Turns edges into origin and size, one more in height: edges 10,100,410,200 become 10,100 with
  // width 400 and height 101.
  g_messageArea = {g_messageRect.left, g_messageRect.top, g_messageRect.right - g_messageRect.left,
                   g_messageRect.bottom - g_messageRect.top + 1};
  g_inputArea = {g_inputRect.left, g_inputRect.top, g_inputRect.right - g_inputRect.left,
                 g_inputRect.bottom - g_inputRect.top};
  // Only a changed size calls for wrapping again; a mere move does not.
  const bool changed = g_messageArea.right != g_wrapWidth || g_messageArea.bottom != g_wrapBottom;
  g_wrapWidth = g_messageArea.right;
  g_wrapBottom = g_messageArea.bottom;
  UpdateCaret();
  return changed;
}

void Chat::Relayout(bool force) {
  if (!g_ChatVisible) return;
  // Wrapping all histories again is the costly part, so it happens only after a change of size or
  // on request.
  if (UpdateLayout() || force) RewrapAllChats();
  Invalidate(2);
  if (m_layoutNeeded) {
    g_host->RequestRedraw();
    m_layoutNeeded = false;
  }
  g_host->StatusSetDirty(3);
}

// Places the chat above bottomY and takes its height off the caller's rectangle. With a text
// height of 12 a line is 14; a rectangle 480 high allows 240 / 14 - 2 = 15 lines, and 3 lines use
// 3 * 14 + 2 = 44, leaving 436.
geRect* Chat::LayoutAtBottom(geRect* rect, int bottomY) {
  // rect: x, y, width, height.
  if (g_ChatVisible) {
    const int lh = std::max(1, (int)(1.2 * HeightOf("{!]")));
    g_ChatLineHeight = lh;
    int visible = std::max(1, g_host->GetPref(36));
    g_ChatMaxLines = std::max(0, (rect->bottom / 2) / lh - 2);
    visible = std::min(visible, g_ChatMaxLines);
    if (visible < 1) visible = 1;
    g_ChatVisibleLines = visible;
    rect->bottom -= visible * lh + 2;
    const int top = bottomY - visible * lh - 2;
    g_messageRect = {rect->left, top, rect->left + rect->right, top + visible * lh + 2};
    if (m_inputOpen) {
      const int iy = bottomY - visible * lh;
      g_inputRect = {rect->left, iy, rect->left + rect->right, iy + lh + 3};
    }
    Relayout(false);
  }
  layoutChanged = false;
  return rect;
}

bool Chat::SetAreas(const geRect* message, const geRect* input) {
  if (g_ChatVisible && message) {
    g_ChatLineHeight = std::max(1, GetChatLineHeight());
    g_messageRect = *message;
    const int h = message->bottom - message->top;
    g_ChatMaxLines = std::max(0, g_ChatMaxLines);
    // The line count follows from the given height, between 1 and the allowed maximum.
    g_ChatVisibleLines = std::clamp(h / g_ChatLineHeight, 1, std::max(1, g_ChatMaxLines));
    if (input) g_inputRect = *input;
    Relayout(false);
  }
  const bool changed = UpdateLayout();
  layoutChanged = false;
  return changed;
}

void Chat::UpdateCaret() {
  m_inputTextX = g_inputArea.left + g_inputIndent;
  char upto[CHAT_INPUT_MAX + 1];
  std::memcpy(upto, m_input, (size_t)m_caret);
  upto[m_caret] = 0;
  int caret = Width(upto);
  // Long input slides left so that the caret stays 40 pixels inside the right edge: in an area 300
  // wide a caret at 290 shifts the text by 30 and stands at 260.
  if (caret > g_inputArea.right - 40) {
    const int shift = caret - (g_inputArea.right - 40);
    m_inputTextX -= shift;
    caret -= shift;
  }
  m_caretX = caret + g_inputArea.left + g_inputIndent;
}

void Chat::ClearInput() {
  m_input[0] = 0;
  m_inputLength = m_caret = 0;
  m_inputTextX = 0;
  UpdateCaret();
}

void Chat::ClearInputAndStamp() {
  ClearInput();
  // OnChar drops ordinary characters for a sixteenth of a second after this stamp; a stamp of 0
  // means no waiting.
  m_typingStamp = g_host->LastTick();
}

void Chat::SendInput(const char* text) {
  if (this == g_GameChat) {
    OnlineSession::SendChat(text);
    AddPlainMessage(g_ChatLocalName, text);
  } else if (g_CurrentChatPlayerId == 0xFFFF) {
    AddMessage("Error", "The PM is disconnected", CHAT_ERROR_COLOUR, false);
  } else {
    if (g_host->Lobby())
      g_host->Lobby()->SendChat(text, g_CurrentChatPlayerId, g_CurrentChatKey, g_CurrentChatLinkId, 1);
    AddPlainMessage(g_ChatLocalName, text);
  }
  // More lines than the ring can hold, so the view always ends up at the newest line.
  ScrollLines(-CHAT_RING);
}

void Chat::EndInput() {
  ClearInput();
  g_host->ClearChatInputFlag();
  if (!m_keepOpen) SetInputOpen(false);
  Invalidate(2);
}

void Chat::OnChar(uint32_t c) {
  if (!m_inputOpen) return;
  switch (c) {
    case 8:
      if (m_caret > 0) {
        int from = m_caret - 1;
        while (from > 0 && ((unsigned char)m_input[from] & 0xC0) == 0x80) --from;
        // Removes the whole UTF-8 character before the caret; the extra byte moved is the
        // terminator.
        std::memmove(m_input + from, m_input + m_caret, (size_t)(m_inputLength - m_caret + 1));
        m_inputLength -= m_caret - from;
        m_caret = from;
        UpdateCaret();
      }
      Invalidate(0);
      return;
    case 13:
      if (m_inputLength > 0) {
        char line[CHAT_INPUT_MAX + 1];
        // Copied before DoCommand runs, so SendInput gets the text as typed whatever the command
        // handling does to m_input.
        std::memcpy(line, m_input, (size_t)m_inputLength + 1);
        if (!DoCommand()) SendInput(line);
      }
      EndInput();
      return;
    case 22:
      if (g_ChatWindowView) {
        g_ChatWindowView->PasteClipboardToChat();
        ScrollLines(-CHAT_RING);
      }
      Invalidate(0);
      return;
    case 27:
      EndInput();
      return;
    default:
      break;
  }
  if (m_typingStamp != 0) {
    const uint32_t wait = g_host->TicksPerSecond() / 16;
    // The unsigned difference stays right when the tick counter wraps round. Backspace, Enter,
    // paste and Escape are handled above and do not wait.
    if (g_host->LastTick() - m_typingStamp < wait) return;
    m_typingStamp = 0;
  }
  if (c < 32) return;
  char bytes[4];
  int n;
  // Encodes the character as UTF-8: 0xE9 becomes the bytes C3 A9. Values from 0x10000 up are
  // ignored.
  if (c < 0x80) {
    bytes[0] = (char)c, n = 1;
  } else if (c < 0x800) {
    bytes[0] = (char)(0xC0 | (c >> 6)), bytes[1] = (char)(0x80 | (c & 0x3F)), n = 2;
  } else if (c < 0x10000) {
    bytes[0] = (char)(0xE0 | (c >> 12)), bytes[1] = (char)(0x80 | ((c >> 6) & 0x3F));
    bytes[2] = (char)(0x80 | (c & 0x3F)), n = 3;
  } else {
    return;
  }
  // A character goes in whole or not at all, so the input never holds part of one.
  if (m_inputLength + n > CHAT_INPUT_MAX) return;
  std::memmove(m_input + m_caret + n, m_input + m_caret, (size_t)(m_inputLength - m_caret + 1));
  std::memcpy(m_input + m_caret, bytes, (size_t)n);
  m_inputLength += n;
  m_caret += n;
  UpdateCaret();
  Invalidate(0);
}

// ---- links under a point

namespace {
// PickURL returns a pointer to this buffer, so a result holds only until the next call and must
// not be freed.
char g_pickBuffer[CHAT_LINE_BYTES];
}

// Finds the line and segment under the point, goes up to where a wrapped link starts, then joins
// its pieces downwards. Returns null when there is no link.
const char* Chat::PickURL(int x, int y) {
  const int bottom = g_messageArea.top + g_messageArea.bottom;
  const int lh = std::max(1, g_ChatLineHeight);
  // Rows count upwards from the bottom: with the bottom at 480 and lines of 14, y = 450 gives 30 /
  // 14 = 2, the third line from below.
  int row = y > bottom ? 0 : (bottom - y) / lh;
  row = std::min(row, std::max(0, g_ChatVisibleLines - 1));
  int index = ((m_bottom - row) % CHAT_RING + CHAT_RING) % CHAT_RING;
  const ChatLine* line = &m_lines[index];
  if (!line->text[0] || line->segmentCount == 0) return nullptr;
  // DrawLines starts the text 4 pixels in, so the same 4 come off here.
  const int lx = x - (g_messageArea.left + 4);
  const ChatLinkSegment* hit = nullptr;
  int hitIndex = -1;
  for (int i = 0; i < line->segmentCount; ++i)
    if (lx >= line->segments[i].left && lx <= line->segments[i].right) {
      hit = &line->segments[i];
      hitIndex = i;
      break;
    }
  if (!hit) return nullptr;
  int startIndex = index;
  const ChatLinkSegment* start = hit;
  // A link that neither comes from above nor runs on below is complete in this line and is copied
  // at once.
  if (!(hit->flags & (2 | 4))) {
    if (!(hit->flags & (8 | 16))) {
      const int n = std::min(hit->length, CHAT_LINE_BYTES - 1);
      std::memcpy(g_pickBuffer, line->text + hit->offset, (size_t)std::max(0, n));
      g_pickBuffer[std::max(0, n)] = 0;
      return g_pickBuffer;
    }
  } else {
    // Text carried over from the line above can only stand at the start of a line, so any other
    // place means the flags do not match.
    if (hitIndex != 0) {
      geLogPrintf(g_MessageLogger, 0, 0,
                  "Chat::PickURL - Whut Whoa - link continuation not first in line - line = %s", line->text);
      return nullptr;
    }
    // Walk up to the line where the link starts.
    int at = index;
    for (int guard = 0; guard < CHAT_RING; ++guard) {
      const ChatLine& l = m_lines[at];
      if (!(l.segmentCount > 0 && (l.segments[0].flags & (2 | 4)))) break;
      if (at == (m_oldest + 1) % CHAT_RING) break;
      at = (at - 1 + CHAT_RING) % CHAT_RING;
      // A line with other than one segment cannot be wholly inside the link; the link starts in
      // its last segment.
      if (m_lines[at].segmentCount != 1) break;
    }
    startIndex = at;
    const ChatLine& s = m_lines[startIndex];
    if (s.segmentCount == 0 || !(s.segments[s.segmentCount - 1].flags & (8 | 16))) {
      geLogPrintf(g_MessageLogger, 0, 0, "Chat::PickURL - Whut Whoa - link mismatch - line = %s", line->text);
      return nullptr;
    }
    start = &s.segments[s.segmentCount - 1];
  }
  const ChatLine& sl = m_lines[startIndex];
  // A tag link has its whole address in the hidden tag of the starting line; the pieces below hold
  // only visible text.
  if (start->flags & 16) {
    const int n = std::clamp(start->length, 0, CHAT_LINE_BYTES - 1);
    std::memcpy(g_pickBuffer, sl.text + start->offset, (size_t)n);
    g_pickBuffer[n] = 0;
    return g_pickBuffer;
  }
  int n = 0;
  auto append = [&](const ChatLine& l, const ChatLinkSegment& seg) {
    const int len = std::clamp(seg.length, 0, CHAT_LINE_BYTES - 1 - n);
    std::memcpy(g_pickBuffer + n, l.text + seg.offset, (size_t)len);
    n += len;
  };
  append(sl, *start);
  int at = startIndex;
  // Goes down while lines say they continue an address, and not past the bottom line of the view.
  // The wrap's "-" is already left out of each length.
  while (at != m_bottom) {
    at = (at + 1) % CHAT_RING;
    const ChatLine& l = m_lines[at];
    if (l.segmentCount == 0 || !(l.segments[0].flags & 2)) break;
    append(l, l.segments[0]);
    if (!(l.segments[0].flags & 8)) break;
  }
  g_pickBuffer[n] = 0;
  return g_pickBuffer;
}

// Uses the same geometry as PickURL, but points above or below the area count as no link.
bool Chat::IsOverLink(int x, int y) {
  const int bottom = g_messageArea.top + g_messageArea.bottom;
  if (bottom - y < 0 || bottom - y > g_messageArea.bottom) return false;
  const int lh = std::max(1, g_ChatLineHeight);
  int row = std::min((bottom - y) / lh, std::max(0, g_ChatVisibleLines - 1));
  const ChatLine& line = m_lines[((m_bottom - row) % CHAT_RING + CHAT_RING) % CHAT_RING];
  const int lx = x - (g_messageArea.left + 4);
  for (int i = 0; i < line.segmentCount; ++i)
    if (lx >= line.segments[i].left && lx <= line.segments[i].right) return true;
  return false;
}

// Picks whole lines from the last index downwards while they fit, then writes them in ascending
// order. The result is shorter than the sum once the codes are stripped, so the length is taken
// again at the end.
int Chat::CopyRecentText(char* buffer, int size) {
  if (!buffer || size < 1) return 0;
  buffer[0] = 0;
  const int count = LineCount();
  int total = 0, first = count;
  for (int i = count - 1; i >= 0; --i) {
    const int len = (int)std::strlen(LineAt(i).text) + 1;
    if (total + len >= size - 1) break;
    total += len;
    first = i;
  }
  int n = 0;
  for (int i = first; i < count; ++i) {
    const int len = (int)std::strlen(LineAt(i).text);
    std::memcpy(buffer + n, LineAt(i).text, (size_t)len);
    n += len;
    buffer[n++] = '\n';
  }
  buffer[n] = 0;
  StripChatCodes(buffer);
  return (int)std::strlen(buffer);
}

// ---- drawing

bool Chat::Redraw(bool force) {
  if (!force && !NeedsRedraw()) return false;
  g_host->RenderSetup(3);
  DrawLines();
  DrawInput();
  m_dirtyMessages = m_dirtyInput = false;
  return true;
}

void Chat::DrawTextLine(int x, int y, uint32_t lineColour, const char* text, const geRect* clip) {
  // Static work buffers, shared by all tabs: two threads must not draw chat text at the same time.
  static uint32_t codes[CHAT_LINE_BYTES + 1];
  static uint32_t run[CHAT_LINE_BYTES + 1];
  static int starts[CHAT_LINE_BYTES + 1];
  const int n = geDisplay::DecodeText(text, -1, codes, CHAT_LINE_BYTES + 1, starts);
  uint32_t colour = lineColour;
  bool hidden = false;
  int runLength = 0, runStart = 0;
  // A run of ordinary characters is drawn at once and moves x by its width.
  auto flush = [&](int endCode) {
    if (runLength > 0) {
      run[runLength] = 0;
      g_ChatFont->DrawTextWide(x, y, colour, 0, run, 0, clip, 0, 0);
      const int endByte = endCode < n ? starts[endCode] : (int)std::strlen(text);
      // Moves on by the same Width that ComputeLinks uses, so the drawn text and the link spans
      // agree.
      x += Width(text + starts[runStart], (size_t)(endByte - starts[runStart]));
    }
    runLength = 0;
  };
  for (int i = 0; i < n; ++i) {
    const uint32_t c = codes[i];
    if (c == 2 || c == 3 || c == 4 || c == 9 || c == 10 || c < 32 || hidden) {
      // What has gathered is drawn before colour or visibility changes, so it keeps the state it
      // was read in.
      flush(i);
      if (c == 2) {
        char hex[9];
        int k = 0;
        for (; k < 8 && i + 1 + k < n; ++k) hex[k] = (char)codes[i + 1 + k];
        hex[k] = 0;
        colour = ChatParseHex(hex);
        // Skips the digits just read, which would otherwise be drawn as text.
        i += k;
      } else if (c == 3) {
        colour = lineColour;
      } else if (c == 4) {
        hidden = !hidden;
      }
      continue;
    }
    if (runLength == 0) runStart = i;
    run[runLength++] = c;
  }
  // Draws what is left when the text ends without a control byte.
  flush(n);
}

void Chat::DrawLines() {
  geDisplay* d = Display();
  if (!d || !d->IsDeviceReady() || !g_ChatVisible || !g_ChatFont) return;
  g_ChatVisibleLines = std::min(g_ChatVisibleLines, std::max(1, g_ChatMaxLines));
  const int n = std::min(g_ChatVisibleLines, LineCount());
  const geRect& a = g_messageArea;
  const geRect area = {a.left, a.top, a.left + a.right, a.top + a.bottom};
  d->FillRect(&area, 0, g_messageBackground);
  if (g_ChatMessageRuleShown) {
    const geRect top = {a.left, a.top, a.left + a.right, a.top + 2};
    const geRect bottom = {a.left, a.top + a.bottom, a.left + a.right, a.top + a.bottom + 2};
    d->FillRect(&top, 0, g_messageRuleColour);
    d->FillRect(&bottom, 0, g_messageRuleColour);
  }
  int index = m_bottom;
  int y = a.top + a.bottom - g_ChatLineHeight + 1;
  // Goes upwards from the bottom line of the view and stops at m_oldest, whose slot holds no line
  // to show.
  for (int i = 0; i < n && index != m_oldest; ++i) {
    const ChatLine& l = m_lines[index];
    DrawTextLine(a.left + 4, y, l.colour, l.text, nullptr);
    y -= g_ChatLineHeight;
    index = (index - 1 + CHAT_RING) % CHAT_RING;
  }
}

void Chat::DrawInput() {
  geDisplay* d = Display();
  if (!d || !d->IsDeviceReady() || !m_inputOpen || !g_ChatFont) return;
  const geRect& a = g_inputArea;
  const geRect area = {a.left, a.top, a.left + a.right, a.top + a.bottom};
  d->FillRect(&area, 0, g_inputBackground);
  if (g_ChatInputRuleShown) {
    const geRect rule = {a.left, a.top + a.bottom, a.left + a.right, a.top + a.bottom + 2};
    d->FillRect(&rule, 0, g_inputRuleColour);
  }
  // Clipped to the input area, because UpdateCaret may have moved the start of a long text out to
  // the left.
  DrawTextLine(m_inputTextX, a.top - 1, g_inputTextColour, m_input, &area);
  DrawTextLine(m_caretX, a.top - 1, 0xFF00FF00u, "|", &area);
}
