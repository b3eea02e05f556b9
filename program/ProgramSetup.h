#pragma once
// The set-up dialogs' view of the program: the players database, the computer
// opponents' profiles, the rooms and tables of the scene's catalogue and the
// game start through the game frame's deferred request.
#include "dialogs/setup/SetupLink.h"

struct GameStartSettings;
struct PendingPlayer;

// The last quick-play choices live in the preferences store: read back once the
// preferences are read, handed to it again at every game start (written at close).
void RestoreQuickPlayMemory();
// The preferences' defaults for the set-ups, and the close's hook that puts the
// quick-play memory into the values it writes.
void InstallPreferenceOwners();
void RemovePreferenceOwners();
void StoreQuickPlayMemory();

class ProgramSetup : public SetupLink {
 public:
  int PlayerList(std::vector<SetupPlayerRecord>* out) override;
  int FindPlayer(const char* name) override;
  int AddPlayer(const char* name, int kind) override;
  bool PlayerRecord(int id, SetupPlayerRecord* out) override;
  bool DeletePlayer(int id) override;

  int OpponentCount() override;
  std::string OpponentName(int index) override;
  int OpponentSkillCode(int index) override;
  void SetOpponentSkillLevel(int level) override;

  int RoomCount() override;
  bool Room(int index, SetupRoom* out) override;
  int TableCount() override;
  bool Table(int index, SetupTable* out) override;
  int ResolveTable(int room, int gameType, const TableSettings& requested, TableSettings* out) override;
  int RoomDefaultTable(int room) override;

  bool GameIdle() override;
  bool ChangeTable(const TableSettings& settings) override;
  void ModifyTableParameters(const TableSettings& settings, int room, int gameType) override;
  // Called after the running game's table changed (its flat geometry follows).
  void (*tableChanged)() = nullptr;
  bool RequestGameStart(const GameSetup& setup) override;
  // The desktop's file chooser (started without a shell); the picture made
  // into the player thumbnail.
  bool ChoosePlayerPicture(const char* outPath) override;
  int NameFieldWidth() override;

  // The set-up's record as the game procedure starts it (same fields, the
  // rule and handicap words as the dialogs pack them).
  static void ToStartSettings(const GameSetup& setup, GameStartSettings* out, PendingPlayer* players,
                              int* count);
};
