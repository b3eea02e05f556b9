#pragma once
// The game's sounds as a whole: loads the 24 game effects ("PoolSFX"),
// switches the per-room sound set and its ambient sounds when a room loads,
// and chooses and starts the room's music. One instance, g_SoundRoom.
#include <cstdint>
#include <string>
#include <vector>

#include "app/sound/SoundRecord.h"

// How the sound room drives the music player; by default the OnMedia*
// functions of the background music.
struct SoundRoomMusicHooks {
  void (*open)(const char* path, bool loop);
  void (*volume)(int volume);  // 0 to 100
  bool (*play)();
  void (*stop)();
  // Holds the music paused for a reason, or releases that hold; null: no holds.
  void (*hold)(int reason, bool on);
};

class SoundRoom {
 public:
  // The effect slots, in the order the effects load.
  enum Effect {
    kRack,
    kBallSoft,
    kBallMed,
    kBallHard,
    kCueMed,
    kRailMed,
    kMiscue,
    kJumpHard,
    kBounceSoft,
    kBounceHard,
    kPocketBounceBig,
    kPocketBounceMed,
    kPocketBackMed,
    kPocketBackHard,
    kTopRail,
    kFloor,
    kShotClockBeep,
    kShotClockExpired,
    kAmplify,
    kReminder,
    kAchieve,
    kMesh1,
    kMesh2,
    kMesh3,
    kEffectCount
  };
  static constexpr int kNoSet = -2;
  static constexpr int kDefaultRoom = -1;
  static constexpr int kRoomCount = 8;

  // An ambient sound of a room set.
  struct AmbientRecord {
    bool loaded;
    bool enabled;
    uint32_t period;  // mean time between plays, in milliseconds
    int repeats;
    double spacing;  // between repeats
    uint32_t lastPlay;
    SoundRecord sound;
  };
  struct RoomSet {
    const char* name;  // null: the room has no set
    std::vector<AmbientRecord> records;
  };

  // Starts the sound system and loads the effects from
  // "<programFolder>/sound/sound.ark"; musicVolume is the "Music Volume"
  // preference (0 to 100).
  SoundRoom(const char* programFolder, int musicVolume);
  virtual ~SoundRoom();
  SoundRoom(const SoundRoom&) = delete;
  SoundRoom& operator=(const SoundRoom&) = delete;

  void LoadRoomSounds(int room);
  void UnloadRoomSounds();
  void PlayMusic();
  void StopMusic();
  void SetMusicVolume(int volume);
  // The application inactive holds the music where it is; active again, it
  // plays on from there.
  void HoldMusicInactive(bool hold);
  void PlayAmbientSounds();

  static SoundRecord* EffectRecords();
  // "music/<room>.mp3" of a room index, the default room's for -1, null for none.
  static const char* MusicFile(int room);
  static void SetMusicHooks(const SoundRoomMusicHooks& hooks);

  bool IsMusicPlaying() const { return m_musicPlaying; }
  int GetRoomSet() const { return m_roomSet; }
  float GetMusicFactor() const { return m_musicFactor; }
  // The room sets by index; none defines an ambient record.
  std::vector<RoomSet>& RoomSets() { return m_sets; }

 private:
  bool m_musicPlaying = false;
  int m_roomSet = kNoSet;
  float m_musicFactor = 0.0f;
  uint32_t m_loadStamp = 0;
  uint32_t m_lastCheck = 0;
  std::string m_programFolder;
  std::vector<RoomSet> m_sets;
};

extern SoundRoom* g_SoundRoom;
