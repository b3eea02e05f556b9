#pragma once
// Game-type lists, names, icons and rule summaries, the ring-game and table
// checks of the set-up dialogs, and the money text of the careers.
#include <string>

#include "dialogs/interface/GameSettings.h"

// Code at a position of game list 0 to 3 (0 for any other list or a position
// outside the list).
int IFGetGameType(int position, int list);
int IFGetGameTypeCount(int list);
// Null for codes outside 0 to 28.
const char* IFGetGameName(int code);
const char* IFGetGameIcon(int code);
const char* IFGetGameDescription(int code);
// The name, or "Unknown" for a code without one (codes read from files).
const char* IFGetGameNameOrUnknown(int code);

int IFGetMaxRingPlayers(const GameSettings& settings);
// False (after a message box) when the game does not allow the count.
bool IFCheckPlayerCount(const GameSettings& settings, int players);
// False (after a message box) when the table does not suit the game type.
bool IFValidateTable(const char* tableName, int gameType);

std::string IFFormatMoney(double amount, bool withCents);
