#pragma once
// The chat store: ten chat tabs (0 the lobby, 1 "Game", 2-9 private
// messages), each a ring of 256 display lines wrapped to the chat area from a
// 16 KB history of its raw messages, an input line, clickable links and the
// drawing of both; around them the current tab, the chat font and layout, the
// colours, the ignore settings, the macros and the slash commands.
// Main thread only. Inline codes: 2 + eight hex digits a colour (AARRGGBB),
// 3 back to the line's colour, 4 hidden text on/off, 9 and 10 not drawn.
#include <cstdint>

#include "engine/display/geDisplayTypes.h"

class geDisplay;
class geFont;
class LobbyC;

constexpr int CHAT_SLOTS = 10;
constexpr int CHAT_RING = 256;
constexpr int CHAT_LINE_BYTES = 512;
constexpr int CHAT_HISTORY_BYTES = 16384;
constexpr int CHAT_MESSAGE_BYTES = 1024;
constexpr int CHAT_INPUT_MAX = 511;
constexpr int CHAT_FONT_COUNT = 19;
constexpr uint32_t CHAT_ACK_COLOUR = 0xFFE0D000u;
constexpr uint32_t CHAT_ERROR_COLOUR = 0xFFFF6060u;

// What the chat needs of the shell above it; the shell installs its own. The
// defaults keep the preferences in memory and do nothing else.
class ChatHost {
 public:
  virtual ~ChatHost() = default;
  virtual geDisplay* Display() { return nullptr; }
  virtual int GetPref(int slot);
  virtual void SetPref(int slot, int value);
  // The frame's render mode for the chat's 2-D drawing (3).
  virtual void RenderSetup(int mode) { (void)mode; }
  // Key control's chat-input flag is cleared when Enter or Escape ends the input.
  virtual void ClearChatInputFlag() {}
  virtual void SetupViewFOV() {}
  // The view and the game frame draw again after a layout change or a new line.
  virtual void RequestRedraw() {}
  virtual void StatusSetDirty(int mask) { (void)mask; }
  virtual void MessageBox(const char* title, const char* text, const char* button) {
    (void)title, (void)text, (void)button;
  }
  virtual uint32_t LastTick();
  virtual uint32_t TicksPerSecond();
  virtual LobbyC* Lobby() { return nullptr; }
};
void SetChatHost(ChatHost* host);
ChatHost& GetChatHost();

// The windows above the store that show the chat register themselves here
// while they live: the current chat window (tab strip, message area and
// input line of a dialog) and the in-game chat panel of an online match.
class ChatWindowView {
 public:
  virtual ~ChatWindowView() = default;
  // Ctrl+V in the chat input.
  virtual void PasteClipboardToChat() = 0;
};
class GameChatView {
 public:
  virtual ~GameChatView() = default;
  // Takes the bottom of the area (left, top, right, bottom in pixels), which
  // it shortens; answers minus the height of its tabs.
  virtual int LayoutChat(geRect* area, int gap) = 0;
  // The game cursor turned on: the player card goes.
  virtual void HideCard() = 0;
};
extern ChatWindowView* g_ChatWindowView;
extern GameChatView* g_GameChatView;

struct ChatLinkSegment {
  int left = 0, top = 0, right = 0, height = 0;
  int kind = 0;  // 1 a bare address, 2 a tagged link
  int offset = 0, length = 0;
  int flags = 0;  // 2/4 continues a bare/tagged link from above, 8/16 continues below
};

struct ChatLine {
  char* text = nullptr;
  uint32_t colour = 0;
  int segmentCount = 0;
  ChatLinkSegment segments[4];
};

struct ChatMacro {
  char key[9];
  char* text;
};

class Chat {
 public:
  Chat();
  virtual ~Chat();
  Chat(const Chat&) = delete;
  Chat& operator=(const Chat&) = delete;

  void AddMessage(const char* name, const char* text, uint32_t colour, bool ignoreTest);
  void AddPlainMessage(const char* name, const char* text);
  void AddFilteredMessage(const char* name, bool fromPlayer, const char* text, uint32_t colour);
  void AddText(const char* text);

  void Show();
  void Hide(bool clearHistory);
  void SetInputOpen(bool open);
  bool IsInputOpen() const { return m_inputOpen; }
  void SetKeepOpen(bool on) { m_keepOpen = on; }
  bool KeepOpen() const { return m_keepOpen; }
  // rect holds x, y, width and height (in left, top, right, bottom); the
  // chat takes its bottom and the height shrinks by what it took.
  geRect* LayoutAtBottom(geRect* rect, int bottomY);
  bool SetAreas(const geRect* message, const geRect* input);
  void Relayout(bool force);
  bool Redraw(bool force);
  bool NeedsRedraw() const { return m_dirtyMessages || m_dirtyInput; }
  void Invalidate(int kind);
  static void InvalidateAll();
  static void ClearLayoutChangedAll();
  void RequestLayout();
  void Scroll(int kind);
  bool ScrollLines(int lines);
  void DoKeyCommand(int command);
  void OnChar(uint32_t c);
  const char* PickURL(int x, int y);
  bool IsOverLink(int x, int y);
  int CopyRecentText(char* buffer, int size);
  void ClearInput();
  void ClearInputAndStamp();
  void ChangeHeight(int delta);
  void SetVisibleLines(int lines);
  void Rewrap();
  void ClearHistory();

  // Commands, macros and the ignore list (ChatCommands.cpp).
  bool DoCommand();
  void SetMacro(const char* key, const char* text);
  void RunMacro(const char* key);
  static ChatMacro* FindMacro(const char* key);
  static bool IsIgnored(const char* name);
  int IgnoreName(const char* name);
  void ListIgnored();

  // What the tests and the drawing read.
  int LineCount() const { return (m_newest - m_oldest + CHAT_RING) % CHAT_RING; }
  // The n-th valid line, 0 the oldest.
  const ChatLine& LineAt(int n) const { return m_lines[(m_oldest + 1 + n) % CHAT_RING]; }
  const ChatLine& BottomLine() const { return m_lines[m_bottom]; }
  int ScrollOffset() const { return m_scroll; }
  const char* Input() const { return m_input; }
  int Caret() const { return m_caret; }
  int HistoryUsed() const { return m_historyLast + 1; }
  const char* History() const { return m_history; }
  bool layoutChanged = true;

 private:
  friend void RewrapAllChats();
  int NextLine();
  void AddLine(const char* text);
  bool FitsOneLine(const char* text) const;
  const char* WrapOnce(char* line, const char* rest, uint32_t* colourInForce, bool* colourSet);
  void ComputeLinks(ChatLine& line, const ChatLine* above);
  void DrawLines();
  void DrawTextLine(int x, int y, uint32_t colour, const char* text, const geRect* clip);
  void DrawInput();
  bool UpdateLayout();
  void UpdateCaret();
  void SendInput(const char* text);
  void EndInput();

  char m_input[CHAT_INPUT_MAX + 1] = {};
  ChatLine m_lines[CHAT_RING];
  int m_oldest = 0, m_newest = 0, m_bottom = 0, m_scroll = 0, m_linesAbove = 1;
  int m_inputLength = 0, m_caret = 0;
  bool m_layoutNeeded = false;
  bool m_dirtyMessages = true, m_dirtyInput = true;
  int m_inputTextX = 0, m_caretX = 0;
  uint32_t m_typingStamp = 0;
  char* m_history;
  int m_historyLast = -1;
  bool m_inputOpen = false, m_keepOpen = false;
};

// Tab management.
void InitChats();
void TermChats();
int OpenChat(int slot, const char* name, uint16_t playerId, int key, int linkId);
void SelectChat(int slot);
Chat* GetChatByIndex(int slot);
int GetChatIndex(const Chat* chat);
bool IsCurrentChat(int slot);
Chat* FindPMChat(uint16_t playerId, int key);
Chat* FindPMChatByKey(int key);
const char* GetChatName(int slot);
uint16_t GetChatPlayerId(int slot);
int GetChatKey(int slot);
int GetChatLinkId(int slot);
void SetChatPlayerId(uint16_t playerId, int slot);
void MarkPMDisconnected(int slot);
void SendChatSelected(int slot);
void CloseChat(int slot, bool tellServer);
void DeleteChatSlot(int slot);
bool CloseCurrentPM();
void FreeAllChats();
void AddMessageToAllChats(const char* name, const char* text, uint32_t colour);
void AddPlainMessageToAllChats(const char* name, const char* text);
void SetChatFont(int index);
void RewrapAllChats();
int GetChatLineHeight();
void SetChatColors(uint32_t ignored, uint32_t inputBackground, uint32_t messageBackground, uint32_t inputRule,
                   uint32_t messageRule);
void SetOwnChatColor(uint32_t colour);
// Pixels between the input line's left edge and its text.
void SetChatInputIndent(int pixels);
// Removes the entries equal to the name (letter case matters), or every entry
// for none; true when something was removed.
bool UnignoreName(const char* name);
void FreeChatMacros();
// Every macro to the sink, in order (the shell stores them at TermChats).
using ChatMacroVisitor = void (*)(void* user, const char* key, const char* text);
void VisitChatMacros(ChatMacroVisitor visit, void* user);
// The shell's macro store: read at InitChats, written at TermChats.
struct ChatMacroStore {
  bool (*read)(void (*add)(void* user, const char* key, const char* text), void* user) = nullptr;
  void (*write)() = nullptr;
};
void SetChatMacroStore(const ChatMacroStore& store);

// Texts.
// Rewrites a text of at most 1,024 bytes in place, colouring its links.
void ColorLinks(char* text);
// Colour codes and byte 3 dropped; hidden text dropped except "<" and ">";
// "<" becomes "(" unless a blank follows, ">" becomes ")" unless a blank precedes.
void StripChatCodes(char* text);
bool ConvertDivToLF(char* text, const char* open, const char* close, bool lineFeed);
void ConvertMarkup(char* text);
// Bytes 2, 3 and 4 and line breaks of a text from outside become blanks, so
// that it cannot set colours, hide text or start lines of its own.
void CleanNetworkText(char* text);
uint32_t ChatParseHex(const char* text);

// Shared state.
extern Chat* g_Chats[CHAT_SLOTS];
extern Chat* g_CurrentChat;
extern Chat* g_GameChat;
extern int g_CurrentChatSlot;
extern uint16_t g_CurrentChatPlayerId;
extern int g_CurrentChatKey;
extern int g_CurrentChatLinkId;
extern char g_ChatLocalName[31];
extern int g_ChatIgnoreMode;
extern bool g_ChatVisible;
extern int g_ChatVisibleLines;
extern int g_ChatMaxLines;
extern int g_ChatLineHeight;
extern geFont* g_ChatFont;
extern bool g_ChatInputRuleShown;
extern bool g_ChatMessageRuleShown;
// The font table, by index 0-18.
const char* ChatFontName(int index);
// The areas last laid out: message x, y, width, bottom; input x, y, width, height.
const geRect& ChatMessageArea();
const geRect& ChatInputArea();
int ChatIgnoreCount();
