#pragma once
// The preferences in the store (platform/registry): read once at start,
// written once at close; the chat macros, the last login and the "Game
// Running" marker at their own moments.
//
// The game set-ups and the player name are carried: read with their type and
// size checked, handed to their owners above the shell (the quick-play memory)
// and written back as those left them, or as their registered defaults when
// nothing was stored. The views and the key map are taken from their owners
// (Control, AdversaryControl, ViewControl, the command table) at every write
// and given back to them after the read.
#include <cstdint>
#include <string>
#include <vector>

class rhRegistryKey;

extern const char* const kProgramRegistryKey;  // "Software\Brennick\Rackhall 4\Current Version"
extern const char* const kOnlineRegistryKey;   // "Software\Brennick\Rackhall 4 Online\Current Version"

// A stored rectangle's corners lie within this many pixels of the origin.
constexpr int32_t kScreenLimit = 32767;

struct PrefRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
};

// The window and video-mode settings of the frame application.
struct VideoSettings {
  int32_t fullScreen = 0;
  int32_t fullScreenWidth = 1024, fullScreenHeight = 720, fullScreenBitDepth = 16, fullScreenRefresh = 0;
  int32_t maximized = 0;
  PrefRect windowRect{0, 0, 1040, 800};
  PrefRect clientRect{0, 0, 1024, 768};
};
extern VideoSettings g_VideoSettings;

// Stored limits that are not the file's to break.
constexpr int kKeymapCommands = 103;
constexpr int kMaxLocalPlayers = 6;
constexpr uint32_t kChatMacroBytes = 8192;

struct ChatMacroRecord {
  std::string name;  // at most 8 characters
  std::string text;  // at most 512 characters
};

void ResetPreferences();
bool ReadPreferencesFromRegistry(const char* keyPath);
// False when the values could not be written; the first failure of a run is
// told in a box (the close writes last, so the player learns the session's
// changes are not kept).
bool WritePreferencesToRegistry();
// What the player is to be told of preferences files that were damaged when
// read (the settings back at their defaults, where the damaged file was kept);
// empty when all read whole. Taken once.
std::string TakePreferencesNotice();
bool RegCheckCopyOnlineToOffline();
int CopyRegistryKey(rhRegistryKey* destination, rhRegistryKey* source);
bool WriteRemoteSetupsToRegistry(rhRegistryKey* key);
bool StoreRegistryGameRunning();
bool WriteChatMacrosToRegistry(const std::vector<ChatMacroRecord>& macros);
// Hands each stored macro to add (Chat::AddMacro of the chat's tab 1).
using ChatMacroSink = void (*)(void* user, const char* name, const char* text);
bool ReadChatMacrosFromRegistry(ChatMacroSink add, void* user);
bool ReadLastLogin(char* name, int size, bool* flag);
bool WriteLastLogin(const char* name, bool flag);
bool IsFirstRun();
bool IsMouseVelocityCompMissing();
// The stored key map (command order) as carried; the count read, at most 103.
int GetStoredKeymap(uint16_t* codes, int capacity);

// A value kept for its owner still to come, as read (after the limits);
// none when it was absent, mistyped or not read.
const std::vector<uint8_t>* GetCarriedValue(const char* name);
// Replaces a carried value (type RH_REG_*): its owner's state, written at close.
void SetCarriedValue(const char* name, uint32_t type, const std::vector<uint8_t>& data);

// The value written for a carried value that was never stored (the remote
// set-ups' defaults, registered by the program); kept across resets.
void SetDefaultCarriedValue(const char* name, uint32_t type, const std::vector<uint8_t>& data);
// The remote (or remote-challenge) set-up's name of a local set-up value;
// null when the value belongs to the local set-up alone.
const char* RemoteSetupValueName(const char* localName, bool challenge);
// Run at the start of every write, before the values are taken: owners above
// the shell put their state into the carried values (null: none).
void SetPreferencesWriteHook(void (*hook)());
// Hands the stored "View Distance" and "User Views" to the view owners that
// exist (the read does so too; call again once ViewControl is made).
void ApplyStoredViews();

// Clears the start-up flags of earlier reads (a new run, for tests).
void ResetRegistryRunState();
