// The money career's record in a profile, as a damaged or hand-edited save
// leaves it: the input's first 32 bytes go over a record the career wrote,
// the rest choose the play. The career is taken up from the profile file and
// played on (a resumed match ended, a room entered, a match played, saved),
// then read back: a record it took must come back as it left it, a record it
// refused must stay in the file untouched. Every input ends within a time bound.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "careers/hustler/CareerPlay.h"
#include "engine/math/geRandom.h"
#include "profiles/profile/PlayerProfile.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/CareerSimulator.h"

namespace {

constexpr double kTimeBoundSeconds = 10.0;

struct Career {
  rhtest::CareerSimulator sim;
  CareerState sound{};
  Career() {
    sim.NewCareer();
    sound = sim.state();
    rhfuzz::WriteSeed("hustlercareer-new", &sound, sizeof sound);
    // A career on: the Garage's boss beaten, a match running.
    CareerState on = sound;
    on.wallet = 180;
    on.unlockedRooms = 3;
    on.beatenBosses = 1;
    on.matchKind = 1;
    on.bet = 40;
    on.bestLevel = 2;
    rhfuzz::WriteSeed("hustlercareer-on", &on, sizeof on);
  }
};

Career& TheCareer() {
  static Career c;  // one profile folder for the process, removed at its end
  return c;
}

uint8_t At(const uint8_t* data, size_t size, size_t i) { return i < size ? data[i] : 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto start = std::chrono::steady_clock::now();
  Career& k = TheCareer();
  rhtest::CareerSimulator& sim = k.sim;
  CareerState record = k.sound;
  std::memcpy(&record, data, std::min(size, sizeof record));
  g_PlayerProfile->SetCareerData(1, &record, static_cast<int>(sizeof record));
  if (!g_PlayerProfile->Save()) return 0;
  RandomSeed(At(data, size, 32) + 1);
  sim.services.Clear();
  sim.services.gameIdle = true;

  CareerPlay& c = sim.Reload();
  const bool refused = c.SaveBlocked();
  const int winner = At(data, size, 33) % 3;
  auto followUps = [&] {
    // The event boxes' "OK", as the player closes them.
    const std::vector<rhtest::RecordingCareerServices::Box> boxes = sim.services.boxes;
    sim.services.boxes.clear();
    for (const auto& b : boxes)
      if (b.kind >= 0) c.OnEventBoxOK(b.kind);
  };
  // A match saved in play ends as the frame resumes it.
  if (c.GetState()->matchKind != 0) {
    c.AfterMatchEvents(winner);
    followUps();
  }
  // A room of the map, its found money, a player of it and his match.
  if (c.OpenRoomCount() > 0) {
    const int16_t room = c.GetRoomIdOfItem(static_cast<int16_t>(At(data, size, 34) % c.OpenRoomCount()));
    c.EnterRoom(room);
    c.CheckFoundMoney();
    c.GetFinalBossStake();
    const CareerOpponent* entries = nullptr;
    const int n = c.GetOpponents(&entries);
    const int16_t position = static_cast<int16_t>(n > 0 ? At(data, size, 35) % n : 0);
    if (n > 0 && c.CanPlayOpponent(position) && c.StartMatch(position)) {
      sim.services.gameIdle = true;
      c.AfterMatchEvents(At(data, size, 36) % 3);
      followUps();
    }
  }
  c.AddMoney(static_cast<int16_t>(At(data, size, 37) | At(data, size, 38) << 8));
  c.Save();
  const CareerState left = *c.GetState();

  // Read back from the file.
  CareerPlay& back = sim.Reload();
  CareerState stored{};
  std::memcpy(&stored, g_PlayerProfile->GetCareerData(1), sizeof stored);
  if (refused) {
    if (!back.SaveBlocked() || std::memcmp(&stored, &record, sizeof record) != 0) std::abort();
  } else if (back.SaveBlocked() || std::memcmp(back.GetState(), &left, sizeof left) != 0) {
    std::abort();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (seconds > kTimeBoundSeconds) std::abort();
  return 0;
}
