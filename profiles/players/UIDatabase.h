#pragma once
// The players database: every player this computer knows, kept in memory as
// g_UIDatabase and on disk as "players.sts".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "profiles/players/UIPlayer.h"
#include "profiles/players/UIPlayerInfo.h"

class UIDatabase {
 public:
  int count() const { return static_cast<int>(records.size()); }

  int nextId = 0;
  std::string path;
  std::vector<std::unique_ptr<UIPlayerInfo>> records;
  // Set when a file on disk of a newer version than this program knows could
  // not be set aside: it is then never overwritten.
  bool readOnly = false;
};

extern UIDatabase g_UIDatabase;

constexpr int kUIDatabaseVersion = 6;

// ---- file
bool ui_ReadInfoFile(UIDatabase* db, const char* path);
bool ui_WriteInfoFile(UIDatabase* db, const char* path);
bool UI_Read_Database();
// What the last read has to tell the player (a file set aside, the backup
// used, default players, an unusable data folder); empty when all was well.
const std::string& UI_DatabaseNotice();
void UI_ClearDatabaseNotice();
// The errno value of the last write that failed (0 after one that worked).
int UI_LastWriteError();
bool UI_Write_Database();
void UI_Free_Database();
UIDatabase* UI_GetDatabase();

// ---- records
int UI_AddPlayer(const char* name, int kind);
int UI_FindPlayer(const char* name);
int UI_FindPlayerOfType(const char* name, int kind);
int UI_FindProfilePlayer(const char* name);
UIPlayerInfo* UI_GetPlayerRecord(int id);
bool UI_DeletePlayer(int id);
std::unique_ptr<UIPlayerInfo> UI_CopyPlayerRecord(const UIPlayerInfo& record);
// Local players, then computer opponents, then profile players, each sorted by name ignoring case.
int UI_GetPlayerList(std::vector<UIPlayer>* list);
void UI_SetDefaultCues(UIPlayerInfo* record);
bool UI_MakeCareerPlayerName(const char* name, int gameCode, int difficulty, int size, char* out);
const char* UI_StripPlayerName(const char* name);
bool UI_Find_Non_CO_Players();
// A 23-counter statistics block (players file 5, profiles 1001) in the 35-counter form.
void UI_ConvertOldBlock(const uint8_t* old, UIStatBlock* out);
// A new record in the form the reader and UI_AddPlayer start from.
void UI_InitRecord(UIPlayerInfo* record);
