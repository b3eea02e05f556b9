// The sound room's effects, room sets and music choice, and the collision
// sounds' speed rules, with the effects loaded from loose test files.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/sound/CollisionSounds.h"
#include "app/sound/SoundRoom.h"
#include "engine/time/geFrameTimers.h"
#include "engine/time/geGameClock.h"
#include "engine/time/geTimer.h"
#include "platform/time/PerformanceCounter.h"
#include "tests/app/sound/SoundTestWave.h"

namespace {

// Exercises the sound room and the collision sounds on generated wave files, with the music player
// replaced by hooks that write their calls to a shared list. The fixture writes the effect files,
// installs the hooks and then builds the room, which loads the effects into slots. Tests act on
// the room or the play functions, then look at which slot has a playing buffer, at what
// attenuation, or at the recorded music calls. Timed sounds also need the game clock moved and
// SoundUpdate run. The rule functions for volume and level are checked without a fixture.
struct MusicCalls {
  std::vector<std::string> calls;
};
MusicCalls g_calls;

// The hooks are plain functions without captures, so they reach the list through the global
// g_calls. The play hook returns true, which lets the room count the music as started.
const SoundRoomMusicHooks kRecorder = {
    [](const char* path, bool loop) {
      g_calls.calls.push_back(std::string("open ") + path + (loop ? " loop" : ""));
    },
    [](int volume) { g_calls.calls.push_back("volume " + std::to_string(volume)); },
    [] {
      g_calls.calls.push_back("play");
      return true;
    },
    [] { g_calls.calls.push_back("stop"); },
    [](int reason, bool on) {
      g_calls.calls.push_back((on ? "hold " : "release ") + std::to_string(reason));
    },
};

class SoundRoomTest : public rhtest::SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    SoundTerm();  // the room starts the system itself
    for (int i = 0; i < SoundRoom::kEffectCount; ++i)
      WriteSound(SoundRoom::EffectRecords()[i].file, rhtest::ConstantWave(4800));
    // The hooks and the files must be in place before the room is built. The list is emptied too,
    // so calls recorded by an earlier test cannot show up here.
    SoundRoom::SetMusicHooks(kRecorder);
    g_calls.calls.clear();
    room = std::make_unique<SoundRoom>(log.Dir().str().c_str(), 0);
    SetEffectsVolume(100);
  }
  void TearDown() override {
    // Destroys the room here instead of leaving it to the fixture's destructor, and then removes
    // the skip query, a global that would silence later tests.
    room.reset();
    SetCollisionSkipQuery(nullptr);
  }
  // Hands over the calls since the last take and empties the list, so an expectation covers just
  // the steps in between.
  std::vector<std::string> TakeCalls() {
    auto c = g_calls.calls;
    g_calls.calls.clear();
    return c;
  }
  // The slot whose buffer last started and its attenuation; -1 for none.
  static int PlayedSlot(int& attenuation) {
    // Goes through the slots from 0 up and returns the first with a playing buffer, so callers
    // stop all effects beforehand to get a clear answer. When nothing plays, the caller's
    // attenuation keeps its old value.
    for (int s = 0; s < SoundRoom::kEffectCount; ++s) {
      SoundObject* o = SoundGetObject(s);
      if (o == nullptr) continue;
      for (auto& b : o->buffers) {
        if (!b->IsPlaying()) continue;
        attenuation = b->GetVolume();
        return s;
      }
    }
    return -1;
  }
  std::string Dir() const { return log.Dir().str(); }
  std::unique_ptr<SoundRoom> room;
};

}  // namespace

TEST_F(SoundRoomTest, LoadsTheEffectsIntoTheirSlots) {
  EXPECT_EQ(g_SoundRoom, room.get());
  for (int i = 0; i < SoundRoom::kEffectCount; ++i) {
    EXPECT_EQ(SoundRoom::EffectRecords()[i].slot, i);
    ASSERT_NE(SoundGetObject(i), nullptr) << i;
  }
  EXPECT_EQ(SoundGetObject(SoundRoom::kBallHard)->buffers.size(), 8u);
  EXPECT_EQ(SoundGetObject(SoundRoom::kFloor)->buffers.size(), 4u);
  EXPECT_EQ(SoundGetObject(SoundRoom::kReminder)->buffers.size(), 1u);
  EXPECT_EQ(SoundRoom::EffectRecords()[SoundRoom::kAchieve].volume, 50);
  EXPECT_TRUE(TakeCalls().empty());  // music volume 0: no music
  room.reset();
  EXPECT_EQ(g_SoundRoom, nullptr);
  EXPECT_FALSE(SoundIsReady());
}

// The hook receives 60 percent of the setting: 50 arrives as 30 and 80 as 48.
TEST_F(SoundRoomTest, MusicFollowsTheRoomAndTheVolume) {
  room->SetMusicVolume(50);  // no room chosen yet: nothing plays
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"volume 30"});
  room->SetMusicVolume(0);
  room->LoadRoomSounds(SoundRoom::kDefaultRoom);
  EXPECT_TRUE(TakeCalls().empty());
  room->SetMusicVolume(50);
  // The volume appears twice: the setter passes it on first, and starting the track sends it again
  // between open and play.
  const std::vector<std::string> start = {"volume 30", "open " + Dir() + "/music/garage.mp3 loop",
                                          "volume 30", "play"};
  EXPECT_EQ(TakeCalls(), start);
  EXPECT_TRUE(room->IsMusicPlaying());
  room->SetMusicVolume(80);  // playing: only the volume changes
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"volume 48"});
  room->LoadRoomSounds(SoundRoom::kDefaultRoom);  // the same set: nothing
  EXPECT_TRUE(TakeCalls().empty());
  // Changing to another room stops the track but does not start the new one; that takes the
  // PlayMusic call below.
  room->LoadRoomSounds(3);
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"stop"});
  EXPECT_EQ(room->GetRoomSet(), 3);
  room->PlayMusic();
  const std::vector<std::string> room3 = {"open " + Dir() + "/music/vaderaviviv.mp3 loop", "volume 48",
                                          "play"};
  EXPECT_EQ(TakeCalls(), room3);
  room->SetMusicVolume(0);
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"stop"});
  EXPECT_FALSE(room->IsMusicPlaying());
  // With no file for the room, raising the volume from 0 passes the volume on, but nothing is
  // opened or played.
  room->LoadRoomSounds(9);  // no music for this room
  room->SetMusicVolume(50);
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"volume 30"});
  room->LoadRoomSounds(0);  // "Garage": a set without ambient sounds
  EXPECT_EQ(room->GetRoomSet(), 0);
}

TEST_F(SoundRoomTest, MusicFileNames) {
  const char* names[] = {"garage",    "hawgpen",    "pitstop",    "vaderaviviv",
                         "hardtimes", "beachhouse", "locklomond", "montecarlo"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(SoundRoom::MusicFile(i), "music/" + std::string(names[i]) + ".mp3");
  // Index -1 falls back to the first track, while -2 and 8 lie outside the list and give null.
  EXPECT_STREQ(SoundRoom::MusicFile(-1), "music/garage.mp3");
  EXPECT_EQ(SoundRoom::MusicFile(8), nullptr);
  EXPECT_EQ(SoundRoom::MusicFile(-2), nullptr);
}

TEST(CollisionRules, BallHitAndPocketRules) {
  struct Case {
    double speed;
    int level;
    int volume;
  };
  // The cases sit on both sides of the level limits at 60 and 160. Volume starts lower again at a
  // new level: 59 gives 73 at level 0, while 60 gives 70 at level 1, because a harder recording
  // takes over.
  const Case ball[] = {{0, 0, 0},      {4, 0, 0},    {5, 0, 5},    {59, 0, 73},  {60, 1, 70},
                       {159.9, 1, 99}, {160, 2, 85}, {259, 2, 99}, {300, 2, 100}};
  for (const Case& c : ball) {
    int level = -1;
    EXPECT_EQ(BallHitVolume(c.speed, level), c.volume) << c.speed;
    EXPECT_EQ(level, c.level) << c.speed;
  }
  // The level goes up by one for each 45 of speed. The expected volumes fit 20 + 0.35 x speed, cut
  // to a whole number and capped at 100: 201 gives 90.35, so 90, and 250 gives 107.5, so 100.
  const Case pocket[] = {{0, 0, 20},   {44.9, 0, 35}, {45, 1, 35},  {90, 2, 51},  {135, 3, 67},
                         {180, 4, 83}, {201, 4, 90},  {225, 5, 98}, {250, 5, 100}};
  for (const Case& c : pocket) {
    // Starts at a value no case expects, so a rule that left the level unset would fail.
    int level = -1;
    EXPECT_EQ(PocketVolume(c.speed, level), c.volume) << c.speed;
    EXPECT_EQ(level, c.level) << c.speed;
  }
}

TEST_F(SoundRoomTest, EntryPointsChooseTheEffectAndVolume) {
  // Slot -1 differs from volume 0: a ball hit at speed 4 still starts the soft effect at the
  // lowest volume, while a top rail hit at 4.9 starts nothing. The cue, miscue and jump volumes
  // are a third of the speed, cut to a whole number: 200 gives 66.
  struct Case {
    void (*play)(double, double);
    double speed;
    int slot;  // -1: nothing plays
    int volume;
  } cases[] = {
      {PlayBallHitSound, 4, SoundRoom::kBallSoft, 0},
      {PlayBallHitSound, 100, SoundRoom::kBallMed, 82},
      {PlayBallHitSound, 300, SoundRoom::kBallHard, 100},
      {PlayCueHitSound, 200, SoundRoom::kCueMed, 66},
      {PlayMiscueSound, 50, SoundRoom::kMiscue, 16},
      {PlayBedBounceSound, 74.9, SoundRoom::kBounceSoft, 74},
      {PlayBedBounceSound, 75, SoundRoom::kBounceHard, 75},
      {PlayBedBounceSound, 500, SoundRoom::kBounceHard, 100},
      {PlayRailSound, 203, SoundRoom::kRailMed, 50},
      {PlayTopRailSound, 4.9, -1, 0},
      {PlayTopRailSound, 5, SoundRoom::kTopRail, 5},
      {PlayFloorSound, 4.9, -1, 0},
      {PlayFloorSound, 5, SoundRoom::kFloor, 5},
      {PlayPocketBackSound, 179, SoundRoom::kPocketBackMed, 82},
      {PlayPocketBackSound, 201, SoundRoom::kPocketBackHard, 90},
      {PlayPocketBounceSound, 10, SoundRoom::kPocketBounceMed, 23},
      {PlayPocketBounceBigSound, 250, SoundRoom::kPocketBounceBig, 100},
      {PlayPocketMeshSound1, 0, SoundRoom::kMesh1, 20},
      {PlayPocketMeshSound2, 0, SoundRoom::kMesh2, 20},
      {PlayJumpSound, 62.9, -1, 0},
      {PlayJumpSound, 66, SoundRoom::kJumpHard, 22},
  };
  for (const Case& c : cases) {
    // Silences the previous case, whose buffer PlayedSlot could otherwise find first.
    for (int s = 0; s < SoundRoom::kEffectCount; ++s) StopSoundObject(*SoundGetObject(s));
    c.play(c.speed, 0.0);
    int attenuation = 1;
    EXPECT_EQ(PlayedSlot(attenuation), c.slot) << c.speed;
    if (c.slot >= 0) {
      // With the effects setting at 100, one step of volume is 35 units: volume 82 gives 2870 -
      // 3500 = -630, and volume 100 gives 0.
      EXPECT_EQ(attenuation, c.volume * 35 - 3500) << c.speed;
    }
  }
}

TEST_F(SoundRoomTest, EventCodesQueueAtTheirTimeAndSkippingSilences) {
  // Code -> slot of the callback's mapping; 12 plays nothing.
  const int slots[] = {SoundRoom::kBallSoft,      SoundRoom::kCueMed,          SoundRoom::kMiscue,
                       SoundRoom::kBounceSoft,    SoundRoom::kRailMed,         SoundRoom::kTopRail,
                       SoundRoom::kPocketBackMed, SoundRoom::kPocketBounceMed, SoundRoom::kPocketBounceBig,
                       SoundRoom::kFloor,         SoundRoom::kMesh2,           SoundRoom::kMesh1};
  GameClockSetSeconds(1.0);
  for (int code = 0; code < 12; ++code) {
    for (int s = 0; s < SoundRoom::kEffectCount; ++s) StopSoundObject(*SoundGetObject(s));
    // Speed 30 is above the minimum of 5 for the top rail and the floor, and below the limits of
    // 60 and 75 where ball and bed hits turn harder. The time 1.5 is ahead of the clock, so the
    // play is queued.
    PlayCollisionSound(code, 30.0, 1.5);
    int attenuation = 0;
    EXPECT_EQ(PlayedSlot(attenuation), -1) << code;
    GameClockSetSeconds(1.5);
    SoundUpdate(true);
    EXPECT_EQ(PlayedSlot(attenuation), slots[code]) << code;
    // Puts the clock back, so that 1.5 lies in the future again for the next code.
    GameClockSetSeconds(1.0);
  }
  for (int s = 0; s < SoundRoom::kEffectCount; ++s) StopSoundObject(*SoundGetObject(s));
  PlayCollisionSound(12, 300.0, 0.0);
  int attenuation = 0;
  EXPECT_EQ(PlayedSlot(attenuation), -1);

  // While the query answers true, sounds are dropped and not postponed: no buffer starts and the
  // queue stays empty.
  SetCollisionSkipQuery([] { return true; });
  PlayBallHitSound(300.0, 0.0);
  PlayCollisionSound(9, 300.0, 0.0);
  PlayJumpSound(300.0, 0.0);
  EXPECT_EQ(PlayedSlot(attenuation), -1);
  EXPECT_EQ(SoundQueuedCount(), 0);
}

TEST_F(SoundRoomTest, AmbientSoundsOfARoomSet) {
  // No room defines ambient sounds; a set given one plays it while music plays.
  std::filesystem::create_directories(log.Dir().path() / "sound" / "Garage");
  rhtest::WriteWholeFile(log.Dir().file("sound/Garage/birds.wav"), rhtest::ConstantWave(48000));
  log.Logger().SetDebugLevel(9);  // the play is logged at level 4
  // The record has to be in the set before LoadRoomSounds, which loads its file and fills in the
  // slot.
  room->RoomSets()[0].records.push_back({false, true, 1, 2, 0.0, 0, {"birds.wav", 2, 80, -1, 0}});
  room->LoadRoomSounds(0);
  SoundRoom::AmbientRecord& record = room->RoomSets()[0].records[0];
  ASSERT_TRUE(record.loaded);
  const int slot = record.sound.slot;
  // The effects fill slots 0 to kEffectCount - 1, so the first ambient sound gets the next one.
  ASSERT_EQ(slot, SoundRoom::kEffectCount);
  GameClockStart();
  // Lets the game timer move on, so that the tick read by the room is past zero at the first
  // check.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  GameClockTick();
  room->PlayAmbientSounds();  // no music: nothing
  EXPECT_EQ(Playing(slot), 0);
  room->SetMusicVolume(50);
  room->PlayAmbientSounds();
  EXPECT_EQ(Playing(slot), 2);  // its repeat count, at trunc(0.5 x 80) = 40
  // Gives -1500. The step of 25 per volume unit is the interface sounds' scale, not the 35 used
  // for effects.
  EXPECT_EQ(SoundGetObject(slot)->buffers[0]->GetVolume(), 40 * 25 - 2500);
  EXPECT_NE(log.Logged().find("Play sound 0"), std::string::npos);
  EXPECT_EQ(record.lastPlay, GameClockGetLastTick() * 1000u);
  // Stopped by hand, so a buffer found playing after the next call could only be a new play.
  for (auto& b : SoundGetObject(slot)->buffers) b->Stop();
  room->PlayAmbientSounds();  // within the second since the last check
  EXPECT_EQ(Playing(slot), 0);
  room->UnloadRoomSounds();
  EXPECT_FALSE(record.loaded);
  EXPECT_EQ(SoundGetObject(slot), nullptr);
  EXPECT_EQ(room->GetRoomSet(), SoundRoom::kNoSet);
}

namespace {
// Stands in for the machine's counter, so the test can jump to minutes on the timer without
// waiting.
int64_t g_fakeTicks = 0;
int64_t ReadFakeTicks() { return g_fakeTicks; }
}  // namespace

// The ambient stamps are the game timer's tick times 1,000 in 32 bits (ten
// million a second), so they wrap every 429.5 s of the timer; the room's
// sounds play on across the wrap as before it.
TEST_F(SoundRoomTest, AmbientSoundsPlayOnAcrossTheClockWrap) {
  std::filesystem::create_directories(log.Dir().path() / "sound" / "Garage");
  rhtest::WriteWholeFile(log.Dir().file("sound/Garage/birds.wav"), rhtest::ConstantWave(4800));
  // A period of 1,000 (a tenth of a millisecond): due at every frame and,
  // with a chance of 1,000 / period, always played when due.
  room->RoomSets()[0].records.push_back({false, true, 1000, 1, 0.0, 0, {"birds.wav", 1, 80, -1, 0}});
  room->LoadRoomSounds(0);
  room->SetMusicVolume(50);
  const int slot = room->RoomSets()[0].records[0].sound.slot;
  g_fakeTicks = 0;
  // The fake source, at 10,000 counts a second, is installed before the timer is built, so the
  // timer works on it from the start.
  platform::SetPerformanceCounterSource(&ReadFakeTicks, 10000);
  auto timer = std::make_unique<geTimer>(geFrameTimers::kGameTimerResolution);
  geFrameTimers::SetGameTimer(timer.get());
  int before = 0, after = 0;
  bool wrapped = false;
  uint32_t last = 0;
  // 427.5 s to 437 s of the timer in half-second frames: every frame is due.
  for (int frame = 0; frame < 20; ++frame) {
    // Half a second is 5,000 counts. Frame 3 is at 4,290,000, which times 1,000 still fits in 32
    // bits; frame 4 is at 4,295,000, and its stamp wraps round to 32,704.
    g_fakeTicks = 4275000 + frame * 5000;
    GameClockTick();
    const uint32_t now = GameClockGetLastTick() * 1000u;
    // Once set, the flag stays set: later stamps grow again, but their frames still count as after
    // the wrap.
    wrapped = wrapped || now < last;
    last = now;
    room->PlayAmbientSounds();
    if (Playing(slot) > 0) ++(wrapped ? after : before);
    // A buffer left playing would be counted in the next frame even if nothing new had started.
    for (auto& b : SoundGetObject(slot)->buffers) b->Stop();
  }
  EXPECT_TRUE(wrapped) << "the stamps wrapped within the run";
  EXPECT_EQ(before + after, 20) << before << " before the wrap";
  // The global pointer is cleared while the timer still exists, since the timer is destroyed at
  // the end of this test. The counter source is then put back for later tests.
  geFrameTimers::SetGameTimer(nullptr);
  platform::SetPerformanceCounterSource(nullptr, 0);
}

// The application going inactive holds the music where it is and coming back
// releases it (the player resumes it); neither stops nor restarts the track.
TEST_F(SoundRoomTest, AnInactiveApplicationHoldsTheMusic) {
  room->SetMusicVolume(50);
  room->LoadRoomSounds(SoundRoom::kDefaultRoom);
  room->PlayMusic();
  // Throws away the calls that started the track, so the comparison below sees the hold and the
  // release alone.
  TakeCalls();
  room->HoldMusicInactive(true);
  room->HoldMusicInactive(false);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"hold 1", "release 1"}));
  EXPECT_TRUE(room->IsMusicPlaying());
}
