// sfxsynth: synthesises the game's sound effects into "sound/sound.ark" and
// the rooms' music loops into "music/<room>.mp3" (encoded by ffmpeg).
//   sfxsynth --out DIR [--ffmpeg PROGRAM]
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "content/tools/sfxsynth/MusicSynth.h"
#include "content/tools/sfxsynth/SfxSynth.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawnp so that the encoder
// inherits this process's environment.
extern char** environ;

namespace {

bool WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  // The error code is not looked at: if the folder could not be made, opening the file fails and
  // the check below reports it.
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing first flushes the stream, so a full disk shows up in the test that follows.
  out.close();
  if (!out) std::fprintf(stderr, "sfxsynth: cannot write %s\n", path.string().c_str());
  return static_cast<bool>(out);
}

// Runs the encoder directly (no shell); true when it exits with 0.
bool Encode(const std::string& ffmpeg, const std::filesystem::path& wav, const std::filesystem::path& mp3) {
  std::vector<std::string> args = {ffmpeg, "-nostdin", "-hide_banner", "-loglevel", "error",
                                   "-y",   "-i",       wav.string(),   "-c:a",      "libmp3lame",
                                   "-q:a", "2",        mp3.string()};
  std::vector<char*> argv;
  // These pointers lead into the strings of args, which must stay alive and unchanged until the
  // spawn. The list has to end in a null pointer.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // Searches PATH when the name has no slash, and returns an error number directly instead of
  // setting errno.
  if (posix_spawnp(&pid, ffmpeg.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "sfxsynth: cannot run %s\n", ffmpeg.c_str());
    return false;
  }
  int status = 0;
  // An encoder killed by a signal has no exit code and counts as failed too.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "sfxsynth: %s failed on %s\n", ffmpeg.c_str(), wav.string().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  std::string ffmpeg = "ffmpeg";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string opt = argv[i];
    if (opt == "--out")
      out = argv[i + 1];
    else if (opt == "--ffmpeg")
      ffmpeg = argv[i + 1];
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: sfxsynth --out DIR [--ffmpeg PROGRAM]\n");
    return 2;
  }
  const std::filesystem::path root(out);
  bool ok = true;
  for (const sfxsynth::Effect& e : sfxsynth::SynthesiseEffects()) {
    const auto wav = sfxsynth::EncodeWav(sfxsynth::ToPcm16(e.samples), 1, sfxsynth::kRate);
    // The write stands left of &&, so one failed file doesn't stop the rest from being written.
    // "sound.ark" is a plain folder here.
    ok = WriteBytes(root / "sound" / "sound.ark" / e.set / e.file, wav) && ok;
  }

  // The music on two workers; the intermediate WAVs stay out of the content
  // (names starting with "." are not packed) and go once encoded.
  const int rooms = static_cast<int>(sfxsynth::RoomMusicNames().size());
  std::atomic<int> next{0};
  std::atomic<bool> musicOk{true};
  auto worker = [&] {
    // The atomic counter hands each room to exactly one worker; a worker ends when it draws a
    // number past the last room.
    for (int room; (room = next++) < rooms;) {
      const sfxsynth::RoomMusic music = sfxsynth::SynthesiseRoomMusic(room);
      const auto tmp = root / ("." + music.name + ".wav");
      const auto wav = sfxsynth::EncodeWav(sfxsynth::ToPcm16(music.stereo), 2, sfxsynth::kMusicRate);
      std::error_code ec;
      std::filesystem::create_directories(root / "music", ec);
      if (!WriteBytes(tmp, wav) || !Encode(ffmpeg, tmp, root / "music" / (music.name + ".mp3")))
        musicOk = false;
      // Runs after a failure as well, so no temporary file is left behind.
      std::filesystem::remove(tmp, ec);
    }
  };
  // The main thread is the other worker. musicOk is final only after the join, and `ok` is touched
  // by the main thread alone.
  std::thread second(worker);
  worker();
  second.join();
  return ok && musicOk ? 0 : 1;
}
