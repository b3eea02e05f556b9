// The match-state record (saved games, career saves, the head of every
// recording): the reader takes any bytes. Half the inputs are read as they
// come; the other half patch a real record written by this build (offset and
// value pairs, then a cut), so the fuzzer reaches the deep fields at once.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "match/aids/ShotClock.h"
#include "match/record/MatchState.h"
#include "match/record/MatchStateLink.h"
#include "tests/match/FlowTestSupport.h"
#include "tests/match/RecordTestSupport.h"

namespace {

struct World {
  flowtest::MatchWorld match;
  recordtest::FakeStateLink link;
  std::vector<uint8_t> record;
  BDECorePhysics core{};
  BDEMaterial rail{};
  World() {
    flowtest::LoadTable("HardTimes");
    core = *GetBDECorePhysics();
    rail = *GetBDERailPhysics();
    InstallLink<MatchStateLink>(&link);
    ShotClock_ResetModule();
    match.StartMatch(GT_EIGHT_BALL_WORLD, 2);
    link.playingCount = 2;
    std::snprintf(link.playing[0].name, 128, "Ann");
    std::snprintf(link.playing[1].name, 128, "Bob");
    link.playing[1].kind = PLAYER_COMPUTER;
    match.game->RackNewGame(GT_EIGHT_BALL_WORLD);
    match.game->h_ReturnState = GS_AIM;
    ShotClock_Setup(30, 1, 20);
    record.resize(kMatchStateSize);
    record.resize(WriteGameState(record.data(), record.size()));
  }
  // A read that succeeded changed the game: put the written record back.
  void Restore() {
    LoadGameState(record.data(), record.size(), false);
    SetBDECorePhysics(core);
    SetBDERailPhysics(rail);
  }
};

World& TheWorld() {
  static World* world = new World;  // outlives every input; never torn down mid-run
  return *world;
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
  const bool full = ReadGameState(bytes.data(), bytes.size(), false);
  if (header || full) w.Restore();
  if (std::getenv("RH_FUZZ_VERBOSE")) std::fprintf(stderr, "header %d full %d\n", header, full);
  return 0;
}
