// The match-state record (saved games, career saves, the head of every
// recording): the reader takes any bytes. Half the inputs are read as they
// come; the other half patch a real record written by this build (offset and
// value pairs, then a cut), so the fuzzer reaches the deep fields at once. A
// record that loads is played on as the game would: three shot results judged
// by the rules, the turn passed, the next breaker chosen, with the shooter
// checked to be one of the players after each.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "match/aids/ShotClock.h"
#include "match/record/MatchState.h"
#include "match/record/MatchStateLink.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/match/FlowTestSupport.h"
#include "tests/match/record/RecordTestSupport.h"

namespace {

struct World {
  flowtest::MatchWorld match;
  recordtest::FakeStateLink link;
  std::vector<uint8_t> record;  // a team-play match of four
  BDECorePhysics core{};
  BDEMaterial rail{};
  World() {
    flowtest::LoadTable("HardTimes");
    core = *GetBDECorePhysics();
    rail = *GetBDERailPhysics();
    InstallLink<MatchStateLink>(&link);
    // Brackets of four players over a roster of eight read (the tournament seed's).
    link.roster = 8;
    link.bracket = 3;
    ShotClock_ResetModule();
    link.playingCount = 4;
    const char* names[] = {"Ann", "Bob", "Cy", "Di"};
    for (int i = 0; i < 4; ++i) {
      std::snprintf(link.playing[i].name, 128, "%s", names[i]);
      link.playing[i].kind = i % 2 ? PLAYER_COMPUTER : PLAYER_LOCAL;
    }
    record = Write(GT_EIGHT_BALL_WORLD, 4, 2);
    if (rhfuzz::SeedDir()) {
      Seed("team-play-eight-ball", record);
      Seed("two-player-nine-ball", Write(GT_NINE_BALL, 2, 0));
      Seed("snooker", Write(GT_SNOOKER, 2, 0));
      Seed("bowlliards", Write(GT_BOWLLIARDS, 2, 0));
      Seed("one-pocket-per-inning-teams", Write(GT_ONE_POCKET, 4, 1));
      Seed("room-tournament", WriteTourney());
      record = Write(GT_EIGHT_BALL_WORLD, 4, 2);
    }
  }
  static void Seed(const char* name, const std::vector<uint8_t>& bytes) {
    rhfuzz::WriteSeed(name, bytes.data(), bytes.size());
  }
  std::vector<uint8_t> Write(int type, int players, int teamPlay) {
    match.StartMatch(type, players);
    link.playingCount = players;
    Game& g = *match.game;
    g.h_TeamPlay = uint8_t(teamPlay);
    g.RackNewGame(type);
    g.h_Shooter = int8_t(players - 1);
    g.h_Breaker = 0;
    g.h_ReturnState = GS_AIM;
    ShotClock_Setup(30, 1, 20);
    std::vector<uint8_t> out(kMatchStateSize);
    out.resize(WriteGameState(out.data(), out.size()));
    return out;
  }
  // A money career's room tournament in its second round: a four-player
  // bracket with the profile player against a roster opponent.
  std::vector<uint8_t> WriteTourney() {
    link.tourneyRunning = true;
    TourneyState& t = link.tourney;
    t.format = 0;
    t.players = 4;
    t.currentMatch = 2;
    t.currentRound = 1;
    t.matchCount = 3;
    const int16_t records[3][13] = {{10, 11, -1, 4, 1500, 1600, 10, 0, 0, 3, 1, -1, -1},
                                    {12, 13, 5, 6, 1700, 1800, 13, 0, 1, 2, 3, 0, 1},
                                    {10, 13, -1, 6, 1500, 1800, -1, 1, 0, 1, 0, -1, -1}};
    for (int m = 0; m < 3; ++m) std::memcpy(t.matches[m].values, records[m], sizeof records[m]);
    const int kind = link.playing[0].kind;
    link.playing[0].kind = 4;
    std::vector<uint8_t> out = Write(GT_NINE_BALL, 2, 0);
    link.playing[0].kind = kind;
    link.tourneyRunning = false;
    return out;
  }
  // A read that succeeded changed the game: put the written record back.
  void Restore() {
    LoadGameState(record.data(), record.size(), false);
    match.game->RestoreUndo();
    SetBDECorePhysics(core);
    SetBDERailPhysics(rail);
  }
};

World& TheWorld() {
  static World* world = new World;  // outlives every input; never torn down mid-run
  return *world;
}

// A shooter outside the players is the fault this target looks for.
void CheckSeated(const Game& g, const char* after) {
  const int seats = g.h_PlayerCount > 0 ? g.h_PlayerCount : kMaxPlayers;
  if (g.h_Shooter < 0 || g.h_Shooter >= seats) {
    std::fprintf(stderr, "shooter %d of %d players after %s\n", g.h_Shooter, int(g.h_PlayerCount), after);
    std::abort();
  }
}

void PlayOn(World& w) {
  Game& g = *w.match.game;
  g.RestoreUndo();
  CheckSeated(g, "the load");
  for (int shot = 0; shot < 3 && g_GameSet->IsGameActive(); ++shot) {
    g.h_ShotFlags = g.h_Flags;
    g.ProcessShotResult();
    CheckSeated(g, "a shot");
  }
  if (!g_GameSet->IsGameActive() || g.h_PlayerCount == 0) return;
  g.PassTurn(false, false);
  CheckSeated(g, "passing the turn");
  g.PassTurn(true, false);
  CheckSeated(g, "the next break");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = TheWorld();
  std::vector<uint8_t> bytes;
  if (size > 0 && (data[0] & 1)) {
    bytes = w.record;
    size_t i = 1;
    for (; i + 2 < size; i += 3) {
      const size_t at = (size_t(data[i]) | size_t(data[i + 1]) << 8) % bytes.size();
      bytes[at] = data[i + 2];
    }
    if (i < size) bytes.resize(bytes.size() - data[i] % bytes.size());
  } else {
    bytes.assign(data, data + size);
  }
  const bool header = ReadGameState(bytes.data(), bytes.size(), true);
  const bool full = LoadGameState(bytes.data(), bytes.size(), false);
  if (full) PlayOn(w);
  if (header || full) w.Restore();
  if (std::getenv("RH_FUZZ_VERBOSE")) std::fprintf(stderr, "header %d full %d\n", header, full);
  return 0;
}
