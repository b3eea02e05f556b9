/*
 * Plays the game's side of the set-up dialogs: a link answers their queries from vectors that a
 * test fills and keeps their requests for the test to check. The fixture points g_Game at its own
 * match record, clears the quick-play memory and seeds two rooms and four tables. A test then adds
 * players or opponents, runs a dialog, and reads starts, changed, modified or the recorded boxes.
 * Tear-down empties the dialog manager before g_Game is put back.
 */
#pragma once
// Shared by the set-up dialog tests: a set-up link with a players database,
// opponent profiles and a room and table catalogue in memory, and a fixture
// that gives each test its own folders, dialog manager, match record and
// quick-play memory, and records the message boxes.
#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/setup/QuickPlayMemory.h"
#include "dialogs/setup/SetupLink.h"
#include "match/game/Game.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/toolkit/uiDlgMan.h"

namespace qptest {

struct FakeTable {
  std::string name;
  int kind;
  int cloth;
  std::string iconFile{}, iconFolder{}, iconArchive{};
};

class FakeSetupLink : public SetupLink {
 public:
  int PlayerList(std::vector<SetupPlayerRecord>* out) override {
    // Local players first, each kind sorted by name, as the database lists them.
    *out = players;
    // Kind 0 sorts before kind 1. The sort works on the copy, so players itself keeps its
    // insertion order.
    std::stable_sort(out->begin(), out->end(), [](const SetupPlayerRecord& a, const SetupPlayerRecord& b) {
      return a.kind != b.kind ? a.kind < b.kind : a.name < b.name;
    });
    return (int)out->size();
  }
  int FindPlayer(const char* name) override {
    for (const SetupPlayerRecord& p : players)
      if (p.name == name) return p.id;
    return -1;
  }
  // Ids count up from 1 and are not reused after a deletion. Duplicate names are accepted, and
  // FindPlayer then answers the first one in the list.
  int AddPlayer(const char* name, int kind) override {
    players.push_back({nextId, kind, name});
    return nextId++;
  }
  bool PlayerRecord(int id, SetupPlayerRecord* out) override {
    for (const SetupPlayerRecord& p : players)
      if (p.id == id) return *out = p, true;
    return false;
  }
  bool DeletePlayer(int id) override {
    const size_t before = players.size();
    players.erase(std::remove_if(players.begin(), players.end(), [&](auto& p) { return p.id == id; }),
                  players.end());
    return players.size() != before;
  }
  int OpponentCount() override { return (int)opponents.size(); }
  std::string OpponentName(int i) override { return opponents[(size_t)i].first; }
  int OpponentSkillCode(int i) override { return opponents[(size_t)i].second; }
  void SetOpponentSkillLevel(int level) override { skillSet = level; }
  int RoomCount() override { return (int)rooms.size(); }
  // Like the opponent accessors, this needs an index in range; Table instead answers false for a
  // bad one.
  bool Room(int i, SetupRoom* out) override { return *out = rooms[(size_t)i], true; }
  int TableCount() override { return (int)tables.size(); }
  bool Table(int i, SetupTable* out) override {
    if (i < 0 || i >= (int)tables.size()) return false;
    out->name = tables[(size_t)i].name;
    out->kind = tables[(size_t)i].kind;
    out->description = tables[(size_t)i].name + " description";
    out->iconFile = tables[(size_t)i].iconFile;
    out->iconFolder = tables[(size_t)i].iconFolder;
    out->iconArchive = tables[(size_t)i].iconArchive;
    return true;
  }
  int RoomDefaultTable(int room) override {
    return room < (int)roomDefaults.size() ? roomDefaults[(size_t)room] : -1;
  }
  // Looks for an exact name match and falls back to the room's default only if the request carries
  // the default name. With the fixture's data, a default name in room 0 gives index 0, so out gets
  // "Pool Table" and cloth 0. An unknown name returns -1 and leaves out as a plain copy of the
  // request.
  int ResolveTable(int room, int gameType, const TableSettings& requested, TableSettings* out) override {
    (void)gameType;
    *out = requested;
    int index = -1;
    for (size_t i = 0; i < tables.size(); ++i)
      if (tables[i].name == requested.tableName) index = (int)i;
    if (index < 0 && requested.IsDefaultName()) index = RoomDefaultTable(room);
    if (index < 0) return -1;
    out->SetName(tables[(size_t)index].name.c_str());
    out->cloth = tables[(size_t)index].cloth;
    return index;
  }
  bool GameIdle() override { return idle; }
  // The request is recorded even when changeSucceeds is false, so a test can also check what was
  // refused.
  bool ChangeTable(const TableSettings& s) override {
    changed.push_back(s);
    return changeSucceeds;
  }
  void ModifyTableParameters(const TableSettings& s, int, int) override { modified.push_back(s); }
  bool ChoosePlayerPicture(const char* outPath) override {
    // With no bytes set by the test, the answer is false and outPath is not touched.
    if (!pictureBytes.size()) return false;
    FILE* f = std::fopen(outPath, "wb");
    if (!f) return false;
    std::fwrite(pictureBytes.data(), 1, pictureBytes.size(), f);
    std::fclose(f);
    return true;
  }
  bool RequestGameStart(const GameSetup& setup) override {
    starts.push_back(setup);
    return true;
  }

  std::vector<SetupPlayerRecord> players;
  int nextId = 1;
  std::vector<std::pair<std::string, int>> opponents;  // name, skill code
  std::vector<SetupRoom> rooms;
  std::vector<FakeTable> tables;
  std::vector<int> roomDefaults;
  std::vector<GameSetup> starts;
  std::vector<TableSettings> changed, modified;
  bool idle = true, changeSucceeds = true;
  int skillSet = -1;
  std::string pictureBytes;
  // Declared last, so it is built after the data above and destroyed before it.
  ScopedLink<SetupLink> installed{this};
};

// Skill codes of the levels 0 to 5.
constexpr int kRookie = 295425, kNovice = 295585, kSkilled = 365225, kShark = 506859, kPro = 524287,
              kChampion = 1;

class SetupFixture : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    savedGame = g_Game;
    g_Game = &game;
    // This memory lives outside the fixture, so without the reset one test's choices could reach
    // the next.
    QuickPlayLast().Reset();
    link.rooms = {{"Garage", "The Garage", "A garage.", ""}, {"Hall", "The Hall", "A hall.", ""}};
    link.tables = {{"Pool Table", 0, 0}, {"Snooker Table", 1, 1}, {"Carom Table", 2, 2}, {"Pub Table", 4, 1}};
    // One entry per room, each an index into tables: both rooms default to the Pool Table.
    link.roomDefaults = {0, 0};
  }
  void TearDown() override {
    // Dialogs go first, while g_Game still points at this fixture's record and the base fixture is
    // still up.
    man.PopAll(true);
    uiInputEvent e;
    man.Tick(&e);
    man.DeleteDeferred();
    g_Game = savedGame;
    UiFixture::TearDown();
  }
  void AddPlayers(std::initializer_list<const char*> names) {
    for (const char* n : names) link.AddPlayer(n, 0);
  }
  // An opponent needs both entries: the profile with its skill code, and a player record of kind 1
  // under the same name.
  void AddOpponent(const char* name, int code) {
    link.opponents.push_back({name, code});
    link.AddPlayer(name, 1);
  }
  std::vector<std::string> BoxTitles() const {
    std::vector<std::string> out;
    for (const MessageBoxSpec& b : dialogs.boxes) out.push_back(b.title);
    return out;
  }

  rhtest::UserFolders folders;
  rhtest::RecordingDialogsLink dialogs;
  FakeSetupLink link;
  Game game;
  Game* savedGame = nullptr;
  uiDlgMan man{nullptr};
};

}  // namespace qptest
