#pragma once
// What the set-up dialogs need of the layers above them or not reachable from
// here: the players database, the computer opponents' profiles, the rooms and
// tables of the scene's catalogue, the shell's picture chooser, the game start
// and the table rebuild of a running game. The program installs its
// implementation at start (InstallLink); until then the database and the
// catalogues are empty and every request is logged "not available" and fails.
#include <string>
#include <vector>

#include "dialogs/setup/GameSetup.h"
#include "match/links/LinkSlot.h"
#include "physics/table/TableSettings.h"

struct SetupPlayerRecord {
  int id = -1;
  int kind = 0;  // 0 local, 1 computer, 2 and 3 online, 4 profile player
  std::string name;
};

struct SetupRoom {
  std::string name;         // the record's name, as stored in the settings
  std::string displayName;  // the Location row
  std::string description;
  std::string iconFile;  // "" when the room has none
  // Where the icon is: the room's own archive (empty: the interface archive).
  std::string iconFolder{}, iconArchive{};
};

struct SetupTable {
  std::string name;
  std::string description;
  std::string iconFile;
  std::string iconFolder{}, iconArchive{};  // empty: the interface archive
  int kind = 0;                             // TableType
};

class SetupLink {
 public:
  virtual ~SetupLink() = default;

  // ---- players database
  // Local players, then computer opponents, then profile players (the database's list order).
  virtual int PlayerList(std::vector<SetupPlayerRecord>* out) {
    out->clear();
    return 0;
  }
  // The id of the player with this name, or -1.
  virtual int FindPlayer(const char* name) {
    (void)name;
    return -1;
  }
  // The new player's id, or -1.
  virtual int AddPlayer(const char* name, int kind);
  virtual bool PlayerRecord(int id, SetupPlayerRecord* out) {
    (void)id;
    (void)out;
    return false;
  }
  virtual bool DeletePlayer(int id);

  // ---- computer opponents
  virtual int OpponentCount() { return 0; }
  virtual std::string OpponentName(int index) {
    (void)index;
    return "";
  }
  virtual int OpponentSkillCode(int index) {
    (void)index;
    return 0;
  }
  virtual void SetOpponentSkillLevel(int level) { (void)level; }

  // ---- rooms and tables
  virtual int RoomCount() { return 0; }
  virtual bool Room(int index, SetupRoom* out) {
    (void)index;
    (void)out;
    return false;
  }
  virtual int TableCount() { return 0; }
  virtual bool Table(int index, SetupTable* out) {
    (void)index;
    (void)out;
    return false;
  }
  // The table a room and game type give for the requested settings (copied to
  // out with the resolved name and cloth); its index, or -1.
  virtual int ResolveTable(int room, int gameType, const TableSettings& requested, TableSettings* out) {
    (void)room;
    (void)gameType;
    *out = requested;
    return -1;
  }
  // The index of the room's own default table, or -1.
  virtual int RoomDefaultTable(int room) {
    (void)room;
    return -1;
  }
  // "Smooth Cloth", "Fuzzy Cloth", "Smooth Fine Cloth".
  virtual std::string ClothName(int cloth);

  // ---- a running game's table
  virtual bool GameIdle() { return true; }
  // Rebuilds the loaded table for the settings; false when it cannot.
  virtual bool ChangeTable(const TableSettings& settings);
  // Applies the settings' values to the loaded table.
  virtual void ModifyTableParameters(const TableSettings& settings, int room, int gameType) {
    (void)settings;
    (void)room;
    (void)gameType;
  }

  // ---- shell
  // Lets the user pick an image and writes it, scaled, to outPath (a JPEG); false
  // when cancelled or the image cannot be read (reported by the chooser). A
  // chooser opened as a dialog over the caller answers false at once and, once
  // a picture is written, closes with UI_RESULT_OK under the request code
  // kPictureChosenRequest (the caller's UIM_DLGCLOSED).
  virtual bool ChoosePlayerPicture(const char* outPath);
  static constexpr int32_t kPictureChosenRequest = 514;
  // Queues the game start for a later frame (the frame closes the dialogs first).
  virtual bool RequestGameStart(const GameSetup& setup);
  // The status display's player-name field width in pixels (0: no limit).
  virtual int NameFieldWidth() { return 0; }
};

namespace links {
inline SetupLink& Setup() { return LinkSlot<SetupLink>::Get(); }
}  // namespace links
