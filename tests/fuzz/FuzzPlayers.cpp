// The players database ("players.sts") of every version. Odd inputs patch a
// database this build writes (three players, statistics in two game types),
// offset and value pairs then a cut, so the fuzzer starts past the header.
// A database that reads is used as a match uses it: its first two players sit
// down, the statistics hooks book shots, balls, points, fouls and the end of a
// turn in three game types, whose game over rates both players (ratings from
// the file),
// the statistics dialog's rows are made from every block, two ratings give a
// win expectancy and a handicap, and the database is written back.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "profiles/dialogs/ProfileStatsText.h"
#include "profiles/players/ProfilesLink.h"
#include "profiles/players/UIDatabase.h"
#include "profiles/players/UIPlayer.h"
#include "profiles/players/UIPlayerInfo.h"
#include "profiles/players/UIStats.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

const std::string& WrittenDatabase() {
  static const std::string bytes = [] {
    UIDatabase db;
    for (const char* name : {"Ann", "Bob", "Cleo"}) {
      auto record = std::make_unique<UIPlayerInfo>();
      UI_InitRecord(record.get());
      std::snprintf(record->name, sizeof(record->name), "%s", name);
      db.records.push_back(std::move(record));
    }
    const std::string path = (rhfuzz::ScratchDir() / "seed-players.sts").string();
    std::string out;
    if (ui_WriteInfoFile(&db, path.c_str())) {
      if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), f)) > 0;) out.append(buffer, n);
        std::fclose(f);
      }
    }
    rhfuzz::WriteSeed("players.sts", out.data(), out.size());
    return out;
  }();
  return bytes;
}

// A match of two local players that counts.
struct MatchLink : ProfilesLink {
  int PlayerCount() override { return 2; }
  uint32_t PlayerKinds() override { return 0; }
  int Shooter() override { return 0; }
  int Breaker() override { return 0; }
  int ResultCode() override { return 1; }
  int NextPlayer(int p) override { return (p + 1) % 2; }
  bool StatsSuspended() override { return false; }
};

void PlayMatches(UIDatabase& db, const std::string& path, size_t salt) {
  static MatchLink link;
  InstallLink<ProfilesLink>(&link);
  std::swap(g_UIDatabase.records, db.records);
  g_UIDatabase.nextId = db.nextId;
  g_UIDatabase.path = path;
  UIPlayer slots[2];
  UI_Set_Player(&slots[0], g_UIDatabase.records[0]->name, g_UIDatabase.records[0]->kind);
  UI_Set_Player(&slots[1], g_UIDatabase.records.size() > 1 ? g_UIDatabase.records[1]->name : "Second", 0);
  UI_SetPlayers(2, slots);
  UIPlayerInfo* a = g_UIPlayers[0].record;
  UIPlayerInfo* b = g_UIPlayers[1].record;
  // Three game codes an input: every game over writes the database.
  const int codes[] = {1 + int(salt % kUIStatBlocks), 1 + int(salt / kUIStatBlocks % kUIStatBlocks), 15};
  for (int c : codes) {
    if (!a || !b) break;
    UI_Stats_Save();
    UI_Stats_Shot(0, c);
    UI_Stats_BallsMade(0, c, 2);
    UI_Stats_Points(0, c, 7);
    UI_Stats_Foul(1, c);
    UI_Stats_EndTurn(0, c, false, false);
    UI_Stats_BowlingGame(0, c);
    UI_Stats_GameOver(a, b, c, c % 2);
    UI_Stats_Restore();
    for (const UIPlayerInfo* r : {a, b}) {
      const UIStatBlock* block = r->Block(c);
      if (!block) continue;
      profstats::RankName(block->v[STAT_RATING]);
      profstats::CommonRows(*block);
      profstats::TournamentRows(*block);
      profstats::PageRows(*block, c);
    }
    if (a->Block(c) && b->Block(c)) {
      UI_WinExpectancy(a->Block(c)->v[STAT_RATING], b->Block(c)->v[STAT_RATING]);
      UI_CalcHandicap(a->Block(c)->v[STAT_RATING], b->Block(c)->v[STAT_RATING], 0, 9, 5);
    }
  }
  UI_ResetPlayers();
  UI_Free_Database();
  InstallLink<ProfilesLink>(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes = WrittenDatabase();
  if (size > 0 && (data[0] & 1) && !bytes.empty()) {
    size_t i = 1;
    for (; i + 3 < size; i += 4) {
      const size_t at =
          (size_t(data[i]) | size_t(data[i + 1]) << 8 | size_t(data[i + 2]) << 16) % bytes.size();
      bytes[at] = char(data[i + 3]);
    }
    if (i < size) bytes.resize(bytes.size() - data[i] % bytes.size());
  } else {
    bytes.assign(reinterpret_cast<const char*>(data), size);
  }
  rhfuzz::ClearScratch();
  const std::string path =
      rhfuzz::WriteInput("players.sts", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  UIDatabase db;
  const bool read = ui_ReadInfoFile(&db, path.c_str());
  if (std::getenv("RH_FUZZ_VERBOSE"))
    std::fprintf(stderr, "read %d, %d players (%zu bytes)\n", read, db.count(), bytes.size());
  if (read && db.count() > 0) PlayMatches(db, path, size);
  return 0;
}
