#pragma once
// The match-state record: the binary snapshot of a game in progress carried by
// saved games, position files, career saves and recordings. One writer (the
// current version, 57) and one reader for every version up to it. Saved files
// are untrusted: the reader checks the whole record against the data's length
// and the values it can use before anything is applied, so a refused record
// changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "physics/bdeRecords.h"
#include "physics/table/TableSettings.h"

constexpr size_t kMatchStateSize = 4096;
constexpr uint32_t kMatchStateHeader = 0x00390002;  // format 2, version 57
constexpr int kMatchStateVersion = 57;

// Saved-game body: false while a shot is animated, or when the record does not
// fit the buffer (logged).
bool SaveGameState(uint8_t* buffer, size_t capacity = kMatchStateSize);
// Writes the record (copying the camera's view into the shooter's last view
// first); its length, or 0 when it does not fit (logged).
size_t WriteGameState(uint8_t* buffer, size_t capacity = kMatchStateSize);
// Reads a record of `length` bytes into the undo copy and applies its settings,
// players, room and table. False (logged) on any refusal; then nothing changed.
bool ReadGameState(const uint8_t* buffer, size_t length, bool headerOnly);
// The full load of a saved game: refuses while a ball moves, reads, then
// completes the set-up (cue, balls, camera). The caller continues the game by
// restoring from the undo copy (Game::RestoreUndo), as an undo does.
bool LoadGameState(const uint8_t* buffer, size_t length, bool headerOnly);
// Why the last read of a record was refused, in words a player can be shown
// ("the ball block runs past the data"); empty when nothing was refused since
// the last clear. RefuseMatchState logs the refusal and keeps it.
void RefuseMatchState(const char* what);
std::string LastMatchStateRefusal();
void ClearMatchStateRefusal();

// Head of a saved online match. This program plays no online matches: -2.
struct OnlineSaveHeader {
  char names[7][128];
  int count;
  char room[32];
  char table[32];
  int16_t value;
  uint8_t rules[65];
  uint8_t extra[49];
};
int ReadOnlineSaveHeader(const char* path, OnlineSaveHeader* out, const char* userName);

// The stick record of a cue type (0 play, 1 break, 2 jump, 3 shaft, 4 UK play)
// for the current game type.
void SetBDEStickSpecForCueType(int cueType, double deflection, double boost, BDEStickSpec* spec);
void SetBDEStickSpecForCueType(int gameType, int cueType, double deflection, double boost,
                               BDEStickSpec* spec);

// The stand-alone 64-byte table-settings file, written through a temporary file
// and a rename. The reader refuses (false, logged) a short or foreign file.
bool WriteTableSettingsFile(const char* path, const TableSettings& settings);
bool ReadTableSettingsFile(const char* path, TableSettings* settings);

// The shot animation's playback option byte that saved games carry (1 at start).
uint8_t GetAnimationPlaybackOption();
void SetAnimationPlaybackOption(uint8_t option);
