#pragma once
// Clips for the video player's tests, made at test time with the system's
// ffmpeg: H.264 without B-frames and AAC-LC at 44.1 kHz stereo, with the
// track headers' flags set to 7 (enabled, in movie, in preview) as the
// player's reader takes them.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

extern char** environ;

namespace playertest {

inline bool Run(const std::vector<std::string>& args) {
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What a command writes to its standard output.
inline std::string Capture(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// Every tkhd box's version and flags word becomes 0x00000007.
inline void PatchTrackFlags(const std::string& path) {
  std::string bytes = rhtest::ReadWholeFile(path);
  for (size_t at = bytes.find("tkhd"); at != std::string::npos; at = bytes.find("tkhd", at + 4))
    if (at + 8 <= bytes.size()) bytes.replace(at + 4, 4, std::string("\0\0\0\7", 4));
  rhtest::WriteWholeFile(path, bytes);
}

struct ClipSpec {
  std::string video = "testsrc2=s=160x96:r=25";  // a lavfi source, size and rate
  bool appendDuration = true;                    // false: the source graph gives its own
  double seconds = 2.0;
  bool audio = true;
  int toneHz = 1000;
  bool moovFirst = false;
  std::vector<std::string> extra;  // further ffmpeg options
};

inline bool MakeClip(const std::string& path, const ClipSpec& spec = {}) {
  const std::string d = std::to_string(spec.seconds);
  std::vector<std::string> args = {
      "ffmpeg", "-nostdin", "-loglevel",
      "error",  "-y",       "-f",
      "lavfi",  "-i",       spec.appendDuration ? spec.video + ":d=" + d : spec.video};
  if (spec.audio) {
    args.insert(args.end(),
                {"-f", "lavfi", "-i",
                 "sine=frequency=" + std::to_string(spec.toneHz) + ":sample_rate=44100:duration=" + d});
  }
  args.insert(args.end(), {"-c:v", "libx264", "-bf", "0", "-pix_fmt", "yuv420p", "-preset", "veryfast",
                           "-threads", "1", "-g", "25"});
  if (spec.audio) args.insert(args.end(), {"-c:a", "aac", "-ac", "2", "-ar", "44100", "-b:a", "128k"});
  if (spec.moovFirst) args.insert(args.end(), {"-movflags", "+faststart"});
  args.insert(args.end(), spec.extra.begin(), spec.extra.end());
  args.push_back(path);
  if (!Run(args)) return false;
  PatchTrackFlags(path);
  return true;
}

}  // namespace playertest
