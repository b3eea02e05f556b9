/*
 * Runs the game's sounds at room level on top of the sound system and the music player. The
 * constructor starts the system and loads the effects; LoadRoomSounds then switches the current
 * room, whose index selects both the ambient records and the music file. PlayMusic and StopMusic
 * drive the player through replaceable hooks, and PlayAmbientSounds is meant to be called
 * repeatedly while music plays. The effect table and the hooks are shared by the whole program,
 * not held per instance.
 */
#include "app/sound/SoundRoom.h"

#include <cstdio>

#include "app/sound/SoundSystem.h"
#include "engine/log/geMessageLogger.h"
#include "engine/math/geRandom.h"
#include "engine/time/geGameClock.h"
#include "media/music/MediaMusic.h"
#include "platform/sound/SoundMixer.h"

SoundRoom* g_SoundRoom = nullptr;

namespace {

// The rows must follow the order of SoundRoom::Effect, because callers pass those enum values
// directly as slot numbers.
SoundRecord g_effects[SoundRoom::kEffectCount] = {
    {"6dbmaxRack1t.wav", 1, 100, -1, 0},  {"ballsoft.wav", 8, 100, -1, 0},
    {"ballmed.wav", 8, 100, -1, 0},       {"ballhard.wav", 8, 100, -1, 0},
    {"cuemed.wav", 1, 100, -1, 0},        {"railmed.wav", 8, 100, -1, 0},
    {"miscue.wav", 1, 100, -1, 0},        {"6dbmaxJumpHard.wav", 1, 100, -1, 0},
    {"bouncesoft.wav", 4, 100, -1, 0},    {"bouncehard.wav", 4, 100, -1, 0},
    {"pockbouncebig.wav", 4, 100, -1, 0}, {"pockbouncemed.wav", 4, 100, -1, 0},
    {"pocketbackmed.wav", 4, 100, -1, 0}, {"pocketbackhard.wav", 4, 100, -1, 0},
    {"toprail.wav", 4, 100, -1, 0},       {"floor.wav", 4, 100, -1, 0},
    {"Shotclockbeep.wav", 1, 100, -1, 0}, {"Shotclockexpired.wav", 1, 100, -1, 0},
    {"Impede02.wav", 1, 100, -1, 0},      {"Reminder04.wav", 1, 100, -1, SoundRecord::kGlobalFocus},
    {"achieve.wav", 1, 50, -1, 0},        {"mesh1.wav", 4, 100, -1, 0},
    {"mesh2.wav", 4, 100, -1, 0},         {"mesh3.wav", 4, 100, -1, 0},
};

const char* const kMusic[SoundRoom::kRoomCount] = {
    "music/garage.mp3",    "music/hawgpen.mp3",    "music/pitstop.mp3",    "music/vaderaviviv.mp3",
    "music/hardtimes.mp3", "music/beachhouse.mp3", "music/locklomond.mp3", "music/montecarlo.mp3"};

SoundRoomMusicHooks g_music = {
    [](const char* path, bool loop) { OnMediaOpen(path, loop); },
    [](int volume) { OnMediaVolume(volume); },
    [] { return OnMediaPlay(); },
    [] { OnMediaStop(); },
    [](int reason, bool on) {
      if (on)
        OnMediaPauseFor(reason);
      else
        OnMediaResumeFor(reason);
    },
};

// This program plays no online match; ambient sounds never wait for one.
bool OnlineMatchRuns() { return false; }

uint32_t NowMs() { return GameClockGetLastTick() * 1000u; }

}  // namespace

SoundRecord* SoundRoom::EffectRecords() { return g_effects; }

// The default room borrows the track of room 0. Other indexes outside 0 to 7 give null, which
// PlayMusic takes as no music.
const char* SoundRoom::MusicFile(int room) {
  if (room == kDefaultRoom) return kMusic[0];
  if (room < 0 || room >= kRoomCount) return nullptr;
  return kMusic[room];
}

void SoundRoom::SetMusicHooks(const SoundRoomMusicHooks& hooks) { g_music = hooks; }

SoundRoom::SoundRoom(const char* programFolder, int musicVolume) : m_programFolder(programFolder) {
  g_SoundRoom = this;
  m_sets.resize(kRoomCount);
  m_sets[0].name = "Garage";
  m_sets[1].name = "HawgPen";
  SoundInit();
  MediaSetMixer(SoundGetMixer());
  // No room is set yet, so this stores the factor and sets the player's volume without starting
  // any music.
  if (musicVolume != 0) SetMusicVolume(musicVolume);
  SetSoundArchive(programFolder, "sound", "sound.ark", "PoolSFX");
  // The system hands out slots from 0 upwards when none is taken, so loading in table order makes
  // each slot equal its enum value.
  for (SoundRecord& r : g_effects) r.slot = LoadSound(r);
}

SoundRoom::~SoundRoom() {
  // Music stops and lets go of the mixer before SoundTerm destroys it.
  StopMusic();
  MediaSetMixer(nullptr);
  SoundTerm();
  for (SoundRecord& r : g_effects) r.slot = -1;
  if (g_SoundRoom == this) g_SoundRoom = nullptr;
}

// Loading the current room again does nothing. The index is stored even for a room without a named
// set, since PlayMusic needs it to find the track.
void SoundRoom::LoadRoomSounds(int room) {
  if (room == m_roomSet) return;
  if (m_roomSet >= kDefaultRoom) UnloadRoomSounds();
  m_roomSet = room;
  if (room < 0 || room >= static_cast<int>(m_sets.size()) || m_sets[room].name == nullptr) return;
  RoomSet& set = m_sets[room];
  // The archive setting is global: later LoadSound calls also read from this room's set until it
  // is changed again.
  SetSoundArchive(m_programFolder.c_str(), "sound", "sound.ark", set.name);
  for (AmbientRecord& r : set.records) {
    if (!r.enabled) continue;
    r.sound.slot = LoadSound(r.sound);
    r.loaded = true;
  }
  m_loadStamp = NowMs();
  m_lastCheck = 0;
}

// Stops the music first, because StopMusic needs the room index that is reset below. The default
// room has no records and keeps its index of -1.
void SoundRoom::UnloadRoomSounds() {
  StopMusic();
  if (m_roomSet >= 0) {
    if (m_roomSet < static_cast<int>(m_sets.size())) {
      for (AmbientRecord& r : m_sets[m_roomSet].records) {
        if (!r.loaded) continue;
        UnloadSound(r.sound.slot);
        r.sound.slot = -1;
        r.loaded = false;
      }
    }
    m_roomSet = kNoSet;
  }
}

// Does nothing without a room, while music already plays or at volume zero, so repeated calls do
// not restart the track.
void SoundRoom::PlayMusic() {
  if (m_roomSet < kDefaultRoom || m_musicPlaying || m_musicFactor == 0.0f) return;
  const char* file = MusicFile(m_roomSet);
  if (file == nullptr) return;
  m_musicPlaying = true;
  MediaSetMixer(SoundGetMixer());  // the system may have been restarted since
  char path[1024];
  std::snprintf(path, sizeof path, "%s/%s", m_programFolder.c_str(), file);
  g_music.open(path, true);
  // Full preference volume maps to 60 on the player's scale; a preference of 50 gives 30.
  g_music.volume(static_cast<int>(m_musicFactor * 60.0f));
  g_music.play();
  geLogPrintf(g_MessageLogger, 0, 3, "SoundRoom::PlayMusic - %s", file);
}

void SoundRoom::StopMusic() {
  if (m_roomSet < kDefaultRoom || !m_musicPlaying) return;
  m_musicPlaying = false;
  // Ambient repeats may still wait in the queue. The cancel covers the whole interface category,
  // which chat sounds share.
  CancelInterfaceSounds();
  g_music.stop();
  const char* file = MusicFile(m_roomSet);
  geLogPrintf(g_MessageLogger, 0, 3, "SoundRoom::StopMusic - %s", file ? file : "");
}

// Leaving zero starts the current room's music and reaching zero stops it; a change between two
// other values just adjusts the player. The new factor is stored first because PlayMusic refuses
// to start at zero.
void SoundRoom::SetMusicVolume(int volume) {
  const float old = m_musicFactor;
  m_musicFactor = static_cast<float>(volume) / 100.0f;
  if (volume != 0) {
    g_music.volume(static_cast<int>(m_musicFactor * 60.0f));
    if (old == 0.0f) PlayMusic();
  } else {
    StopMusic();
    m_musicPlaying = false;
  }
}

void SoundRoom::HoldMusicInactive(bool hold) {
  if (g_music.hold) g_music.hold(kMediaHoldInactive, hold);
}

// Ambient sounds depend on the music: with music off none play. Calls less than 1000 stamp units
// after the last check return early.
void SoundRoom::PlayAmbientSounds() {
  if (OnlineMatchRuns() || !m_musicPlaying) return;
  const uint32_t now = NowMs();
  if (now - m_lastCheck < 1000) return;
  if (m_roomSet >= 0 && m_roomSet < static_cast<int>(m_sets.size())) {
    std::vector<AmbientRecord>& records = m_sets[m_roomSet].records;
    for (size_t i = 0; i < records.size(); ++i) {
      AmbientRecord& r = records[i];
      // Differences of the 32-bit stamps stay right when the clock's count
      // wraps (every few minutes at the timer's rate times 1,000).
      if (r.period == 0 || now - r.lastPlay <= r.period) continue;
      // Once the period has passed since the last play, each check has a chance of 1000 / period:
      // a period of 20000 gives 0.05.
      if (RandomFloat() < 1000.0f / static_cast<float>(r.period)) {
        for (int j = 0; j < r.repeats; ++j)
          PlayInterfaceSound(r.sound.slot, static_cast<int>(m_musicFactor * r.sound.volume), j * r.spacing);
        geLogPrintf(g_MessageLogger, 0, 4, "Play sound %d", static_cast<int>(i));
        r.lastPlay = now;
      }
    }
  }
  m_lastCheck = now;
}
