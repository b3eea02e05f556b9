#pragma once
// The rooms' background music, synthesised: each room has its key, tempo,
// chords and instruments, over a quiet bed of room tone (a murmur of voices
// and distant ball clicks). A piece is one loop: every note, echo and reverb
// tail that runs past the end continues at the start, so the loop point has
// no seam.
#include <string>
#include <vector>

namespace sfxsynth {

constexpr int kMusicRate = 44100;

struct RoomMusic {
  std::string name;           // "music/<name>.mp3"
  std::vector<float> stereo;  // interleaved, kMusicRate, peak set
};

// The eight rooms in their index order.
std::vector<std::string> RoomMusicNames();
RoomMusic SynthesiseRoomMusic(int room);

}  // namespace sfxsynth
