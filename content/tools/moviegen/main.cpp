// moviegen --out <folder> --ffmpeg <path> --tables <folder> --lessons <shots file> [--espeak <path>]
//          [--only <part of a movie's path>] [--words]
// (--only: just the movies whose path holds it; --words: print each movie's
// narration instead of making it.)
// Writes "movie/career/<name>.mp4" and "movie/lesson/rh4_<code>_Complete.mp4":
// 854 x 480 at 12 fps (the picture in the top 400 rows, the subtitles in the
// black band under it, so the words never cover the table), H.264 without B-frames, AAC-LC 44.1 kHz stereo,
// the track headers' flags set to 7 as the game's reader takes them. The pictures are the game's own table,
// balls, cue and rooms drawn by a software rasteriser (FramePainter); a lesson's shot is its script's, played
// by the table's physics from the lesson's practice position. The narration (espeak-ng) says what to watch,
// the subtitles show the same words, over a music bed: a career movie's is its room's music, a lesson's a
// soft chord. Every video's narration length goes to "movie/.timing.txt" (left out of the program folder) for
// the content test. The jobs run in parallel, one ffmpeg each; the time and size taken are printed.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FramePainter.h"
#include "LessonShots.h"
#include "Narration.h"
#include "TableScene.h"
#include "content/tools/sfxsynth/MusicSynth.h"
#include "content/tools/sfxsynth/SfxSynth.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

struct Movie {
  std::string path;                          // under the output folder
  std::string title;                         // the title card
  std::string subtitle;                      // under the title
  std::string words;                         // the narration and subtitles
  double chord;                              // the music bed's root, Hz
  std::string room;                          // a career movie's room, whose music is its bed
  const moviegen::ShotFilm* film = nullptr;  // a lesson's shot
  const moviegen::TableScene* scene = nullptr;
  moviegen::CareerShot career{};
};

struct Made {
  double narration = 0, seconds = 0;
};

// The picture fills the frame's top; the band under it holds the subtitles.
constexpr int kWidth = 854, kHeight = 480, kPicture = 400, kFps = 12;

bool Run(const std::vector<std::string>& args) {
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs the command with the pictures written to its standard input.
bool RunFed(const std::vector<std::string>& args, const std::function<bool(int fd)>& feed) {
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Close-on-exec: the encoders of other threads must not inherit this pipe's
  // write end, or an encoder whose feeder died would wait on it for ever.
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  pid_t pid = 0;
  const bool spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(fds[0]);
  const bool fed = spawned && feed(fds[1]);
  close(fds[1]);
  int status = 0;
  return spawned && waitpid(pid, &status, 0) == pid && fed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n <= 0) return false;
    data += n;
    size -= size_t(n);
  }
  return true;
}

// Text for drawtext inside single quotes: an apostrophe cannot be quoted
// there and becomes the typographic one; the rest as drawtext reads it.
std::string Quote(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\'') {
      out += "\u2019";
      continue;
    }
    if (c == ':' || c == '\\' || c == '%' || c == ',') out += '\\';
    out += c;
  }
  return out;
}

// Every tkhd box's version and flags word becomes 0x00000007.
bool PatchTrackFlags(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  if (bytes.empty()) return false;
  for (size_t at = bytes.find("tkhd"); at != std::string::npos; at = bytes.find("tkhd", at + 4))
    if (at + 8 <= bytes.size()) bytes.replace(at + 4, 4, std::string("\0\0\0\7", 4));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(out);
}

std::string FontArg() {
  const char* fonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                         "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
  for (const char* f : fonts)
    if (fs::exists(f)) return std::string("fontfile=") + f + ":";
  return "";
}

// The room's music as a bed under the voice, stereo at the music rate
// (empty when it has none).
std::vector<float> RoomMusic(const std::string& room) {
  const std::vector<std::string> names = sfxsynth::RoomMusicNames();
  const auto it = std::find(names.begin(), names.end(), room);
  if (it == names.end()) return {};
  std::vector<float> bed = sfxsynth::SynthesiseRoomMusic(int(it - names.begin())).stereo;
  for (float& v : bed) v *= 0.4f;
  return bed;
}

// A lesson's bed: a soft chord on root that breathes, a minute long.
std::vector<float> ChordBed(double root) {
  const int samples = 60 * sfxsynth::kMusicRate;
  std::vector<float> bed(size_t(samples) * 2);
  const double pi = 3.14159265358979;
  for (int i = 0; i < samples; ++i) {
    const double t = double(i) / sfxsynth::kMusicRate;
    const double a = 0.04 * std::sin(2 * pi * root * t) + 0.03 * std::sin(2 * pi * root * 1.25 * t);
    const double c = 0.02 * std::sin(2 * pi * root * 1.5 * t);
    bed[size_t(i) * 2] = float(a + c * (0.6 + 0.4 * std::sin(pi * t)));
    bed[size_t(i) * 2 + 1] = float(a + c * (0.6 + 0.4 * std::cos(pi * t)));
  }
  return bed;
}

// The sound of a 16-bit PCM WAV file as mono samples at the music rate
// (empty when it cannot be read).
std::vector<float> ReadVoice(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0) return {};
  auto u16 = [&](size_t at) { return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8; };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  const uint32_t channels = u16(22), rate = u32(24), bits = u16(34);
  if (channels == 0 || rate == 0 || bits != 16) return {};
  for (size_t at = 12; at + 8 <= bytes.size(); at += 8 + u32(at + 4)) {
    if (bytes.compare(at, 4, "data") != 0) continue;
    // A streamed file may give its data size as unknown: the rest of the file.
    const size_t size = std::min<size_t>(u32(at + 4), bytes.size() - at - 8);
    const size_t frames = size / (2 * channels);
    auto sample = [&](size_t f) {
      const size_t p = at + 8 + f * 2 * channels;
      return float(int16_t(uint16_t(u16(p)))) / 32768.0f;
    };
    std::vector<float> out(size_t(double(frames) * sfxsynth::kMusicRate / rate));
    for (size_t i = 0; i < out.size(); ++i) {
      const double src = double(i) * rate / sfxsynth::kMusicRate;
      const size_t f = std::min(frames - 1, size_t(src));
      const float t = float(src - double(f));
      out[i] = sample(f) * (1 - t) + sample(std::min(frames - 1, f + 1)) * t;
    }
    return out;
  }
  return {};
}

constexpr double kVoiceDelay = 0.6;

bool Make(const Movie& m, const fs::path& out, const std::string& ffmpeg, const std::string& espeak,
          const fs::path& work, int index, const std::vector<float>& bed, Made* made) {
  const fs::path target = out / m.path;
  fs::create_directories(target.parent_path());
  const std::string voice = (work / ("voice" + std::to_string(index) + ".wav")).string();
  bool spoken = false;
  if (!espeak.empty()) spoken = Run({espeak, "-v", "en-us", "-s", "175", "-w", voice, m.words});
  const std::vector<float> spokenPcm = spoken ? ReadVoice(voice) : std::vector<float>();
  const double voiceSeconds = double(spokenPcm.size()) / sfxsynth::kMusicRate;
  // Without a voice the subtitles take the time a voice would.
  const double spokenFor = voiceSeconds > 0 ? voiceSeconds : double(m.words.size()) / 14.0;
  moviegen::FramePainter painter(*m.scene, kWidth, kPicture);
  moviegen::LessonPlan plan;
  double seconds = 0, titleEnd = 0;
  if (m.film) {
    plan = painter.PrepareLesson(*m.film, kVoiceDelay + spokenFor + 1.2);
    seconds = plan.total;
    titleEnd = plan.titleEnd;
  } else {
    seconds = std::min(20.0, std::max(9.0, kVoiceDelay + spokenFor + 1.6));
    titleEnd = 3.0;
  }
  made->narration = voiceSeconds;
  made->seconds = seconds;
  const std::string font = FontArg();
  std::string text = "[0:v]pad=" + std::to_string(kWidth) + ":" + std::to_string(kHeight) + ":0:0:black,";
  const std::string middle = std::to_string(kPicture / 2);
  auto draw = [&](const std::string& what, const std::string& style, double from, double to) {
    char when[80];
    std::snprintf(when, sizeof when, ":enable='between(t,%.3f,%.3f)'", from, to);
    text += "drawtext=" + font + "text='" + Quote(what) + "':" + style + when + ",";
  };
  // The title over the first pictures, the subtitles under the picture.
  // The title goes with the title card's last picture, before titleEnd.
  const double titleShown = titleEnd - 0.5 / kFps;
  draw(m.title,
       "fontcolor=0xF4E6C0:fontsize=52:borderw=3:bordercolor=black@0.7:x=(w-text_w)/2:y=" + middle +
           "-text_h/2-30",
       0, titleShown);
  draw(m.subtitle,
       "fontcolor=0xD0B888:fontsize=26:borderw=2:bordercolor=black@0.7:x=(w-text_w)/2:y=" + middle + "+36", 0,
       titleShown);
  const double shown = std::min(spokenFor, seconds - kVoiceDelay - 0.2);
  for (const moviegen::Cue& c : moviegen::SubtitleCues(m.words, kVoiceDelay, shown, 56)) {
    // Each line centred on its own in the band; one line alone in its middle.
    const size_t split = c.text.find('\n');
    const std::string style = "fontcolor=white:fontsize=24:x=(w-text_w)/2:y=";
    const int band = kPicture + (kHeight - kPicture) / 2;
    if (split == std::string::npos) {
      draw(c.text, style + std::to_string(band) + "-14", c.from, c.to);
    } else {
      draw(c.text.substr(0, split), style + std::to_string(band) + "-32", c.from, c.to);
      draw(c.text.substr(split + 1), style + std::to_string(band) + "+4", c.from, c.to);
    }
  }
  // A career movie fades in and out; a lesson opens on its own title card
  // and ends on its table: the last picture stays under the movie bar while
  // the practice is offered.
  if (m.film)
    text += "null";
  else
    text += "fade=t=in:st=0:d=0.5,fade=t=out:st=" + std::to_string(seconds - 0.6) + ":d=0.6";
  text += "[v]";
  // The sound: the bed (the room's music or a lesson's chord, looped) with
  // the voice over it from 0.6 s, written as one WAV.
  const int samples = int(seconds * sfxsynth::kMusicRate);
  std::vector<float> stereo(size_t(samples) * 2);
  const size_t bedFrames = bed.size() / 2;
  for (int i = 0; i < samples; ++i) {
    const size_t k = bedFrames ? size_t(i) % bedFrames : 0;
    const float l = bedFrames ? bed[k * 2] : 0.0f, r = bedFrames ? bed[k * 2 + 1] : 0.0f;
    const long v = long(i) - long(kVoiceDelay * sfxsynth::kMusicRate);
    const float s = v >= 0 && size_t(v) < spokenPcm.size() ? 0.9f * spokenPcm[size_t(v)] : 0.0f;
    stereo[size_t(i) * 2] = std::clamp(l + s, -1.0f, 1.0f);
    stereo[size_t(i) * 2 + 1] = std::clamp(r + s, -1.0f, 1.0f);
  }
  const std::string sound = (work / ("sound" + std::to_string(index) + ".wav")).string();
  {
    const std::vector<uint8_t> wav = sfxsynth::EncodeWav(sfxsynth::ToPcm16(stereo), 2, sfxsynth::kMusicRate);
    std::ofstream f(sound, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
    if (!f) return false;
  }
  std::vector<std::string> args = {ffmpeg,     "-loglevel",
                                   "error",    "-y",
                                   "-f",       "rawvideo",
                                   "-pix_fmt", "yuv420p",
                                   "-s",       std::to_string(kWidth) + "x" + std::to_string(kPicture),
                                   "-r",       std::to_string(kFps),
                                   "-i",       "pipe:0",
                                   "-i",       sound};
  char length[32];
  std::snprintf(length, sizeof length, "%.3f", seconds);
  args.insert(args.end(), {"-filter_complex",
                           text,
                           "-map",
                           "[v]",
                           "-map",
                           "1:a",
                           "-c:v",
                           "libx264",
                           "-bf",
                           "0",
                           "-pix_fmt",
                           "yuv420p",
                           "-preset",
                           "veryfast",
                           "-crf",
                           "23",
                           "-threads",
                           "1",
                           "-g",
                           "24",
                           "-c:a",
                           "aac",
                           "-aac_coder",
                           "fast",
                           "-profile:a",
                           "aac_low",
                           "-ac",
                           "2",
                           "-ar",
                           "44100",
                           "-b:a",
                           "64k",
                           "-t",
                           length,
                           target.string()});
  const int frames = int(seconds * kFps + 0.5);
  auto feed = [&](int fd) {
    std::vector<uint8_t> picture(size_t(kWidth) * kPicture * 3 / 2);
    for (int f = 0; f < frames; ++f) {
      const double t = double(f) / kFps;
      if (m.film)
        painter.LessonFrame(*m.film, plan, t, picture.data());  // false: the last picture again
      else if (f % 2 == 0)
        // The camera moves slowly: each of its pictures is shown twice.
        painter.CareerFrame(m.career, t, seconds, picture.data());
      if (!WriteAll(fd, picture.data(), picture.size())) return false;
    }
    return true;
  };
  if (!RunFed(args, feed)) {
    std::fprintf(stderr, "moviegen: ffmpeg failed for %s\n", m.path.c_str());
    return false;
  }
  return PatchTrackFlags(target.string());
}

// CPU seconds of this process and of the encoders and speech it waited for.
void CpuSeconds(double* own, double* children) {
  rusage self{}, kids{};
  getrusage(RUSAGE_SELF, &self);
  getrusage(RUSAGE_CHILDREN, &kids);
  auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  *own = s(self.ru_utime) + s(self.ru_stime);
  *children = s(kids.ru_utime) + s(kids.ru_stime);
}

uint64_t FolderBytes(const fs::path& dir) {
  uint64_t n = 0;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec))
    if (e.is_regular_file()) n += e.file_size();
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  const auto wallStart = std::chrono::steady_clock::now();
  std::string out, ffmpeg = "ffmpeg", espeak, tables, lessonShots, only;
  bool words = false;
  const std::pair<const char*, std::string*> options[] = {
      {"--out", &out},       {"--tables", &tables}, {"--lessons", &lessonShots},
      {"--ffmpeg", &ffmpeg}, {"--espeak", &espeak}, {"--only", &only}};
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--words")) {
      words = true;
      continue;
    }
    for (const auto& o : options)
      if (i + 1 < argc && !std::strcmp(argv[i], o.first)) *o.second = argv[++i];
  }
  if (out.empty() || tables.empty() || lessonShots.empty()) {
    std::fprintf(stderr,
                 "usage: moviegen --out <folder> --ffmpeg <path> --tables <folder> --lessons <file> "
                 "[--espeak <path>] [--only <text>] [--words]\n");
    return 2;
  }
  // The lessons' shots, played on the practices' table before any drawing.
  signal(SIGPIPE, SIG_IGN);
  std::map<std::string, moviegen::ShotFilm> films;
  std::string error;
  if (!moviegen::LoadLessonTable(tables, "Garage", &error) ||
      !moviegen::PlayLessonShots(lessonShots, 9 * kFps, kFps, &films, &error)) {
    std::fprintf(stderr, "moviegen: %s\n", error.c_str());
    return 1;
  }
  // The scenes: the lessons' garage table in its room, and every career room.
  struct Place {
    const char* key;
    const char* music;
  };
  const Place places[] = {{"garage", "garage"},       {"hawgpen", "hawgpen"},
                          {"pitstop", "pitstop"},     {"deeppockets", "vaderaviviv"},
                          {"hardtimes", "hardtimes"}, {"beachhouse", "beachhouse"}};
  std::map<std::string, std::unique_ptr<moviegen::TableScene>> scenes;
  for (const Place& p : places) {
    auto scene = std::make_unique<moviegen::TableScene>();
    roomart::RoomLook look{};
    sceneart::SceneStore probe;
    if (!roomart::BuildRoomScene(p.key, &probe, &look) || !scene->Load(tables, look.table, p.key, &error)) {
      std::fprintf(stderr, "moviegen: the %s scene: %s\n", p.key, error.c_str());
      return 1;
    }
    scenes[p.key] = std::move(scene);
  }
  const moviegen::TableScene* garage = scenes["garage"].get();
  // The balls of the career scenes: a racked table, a nine-ball diamond, the
  // balls left at the end.
  auto rack = [&](const moviegen::TableScene& s, int rows) {
    std::vector<moviegen::CareerShot::Place> b;
    const float spot = s.HalfLength() * 0.5f, dz = std::sqrt(3.0f) * 1.01f;
    int n = 1;
    for (int r = 0; r < rows; ++r)
      for (int k = 0; k <= r; ++k) {
        const int number = rows == 5 ? (n == 5 ? 8 : n == 8 ? 5 : n) : n;
        b.push_back({number, (k - r * 0.5f) * 2.02f, spot + r * dz});
        ++n;
      }
    b.push_back({0, 0.0f, -s.HalfLength() * 0.5f});
    return b;
  };
  auto scattered = [&](const moviegen::TableScene& s, std::initializer_list<int> numbers) {
    std::vector<moviegen::CareerShot::Place> b;
    int i = 0;
    for (int n : numbers) {
      const float a = 2.4f * float(i++) + 0.7f;
      b.push_back({n, s.HalfWidth() * 0.6f * std::sin(a * 1.3f), s.HalfLength() * 0.7f * std::cos(a)});
    }
    return b;
  };
  auto career = [&](const char* file, const char* key, const char* subtitle, const char* words, double chord,
                    const char* music, moviegen::CareerShot shot, const char* title = nullptr) {
    const moviegen::TableScene* s = scenes[key].get();
    Movie m{std::string("movie/career/") + file,
            title ? title : s->Room().display,
            subtitle,
            words,
            chord,
            music,
            nullptr,
            s,
            shot};
    return m;
  };
  const moviegen::TableScene& hp = *scenes["hawgpen"];
  std::vector<Movie> movies = {
      career(
          "pcintro.mp4", "garage", "The Road Begins",
          "The road begins in a cold garage. A borrowed cue, a rack of balls, and a stake to win. Beat the "
          "locals here, and the halls across town will hear your name.",
          110, "garage", {rack(*garage, 5), -150, 10, 70, 34, 42, 15, 8}),
      career("win.mp4", "beachhouse", "Champion",
             "You beat the best. From a garage table to the Beach House, every hall knows your name now. "
             "Champion.",
             131, "montecarlo", {scattered(*scenes["beachhouse"], {0, 8}), 30, 200, 60, 38, 36, 16, 0},
             "Champion"),
      career(
          "lose.mp4", "garage", "Broke",
          "The money is gone. The lights go down on the last game, and the road leads back to the garage to "
          "start again.",
          98, "garage", {scattered(*garage, {0, 3, 11, 14}), 20, -40, 36, 58, 16, 40, 0, 0.35f}, "Broke"),
      career(
          "hawgpen.mp4", "hawgpen", "A new room opens",
          "The Hawg Pen. Bikers, cheap beer and bigger bets. Word of your game got here first: the regulars "
          "are waiting.",
          117, "hawgpen", {rack(hp, 4), 120, 10, 72, 38, 40, 16, 8}),
      career("pitstop.mp4", "pitstop", "A new room opens",
             "The Pit Stop. Truckers off the highway play fast and pay cash. Keep your break sharp and your "
             "wallet closer.",
             123, "pitstop", {rack(*scenes["pitstop"], 4), -100, -20, 66, 36, 38, 14, 6}),
      career(
          "vaderaviviv.mp4", "deeppockets", "A new room opens",
          "Deep Pockets. A private club, panelled walls and a deep red carpet. The regulars here never miss, "
          "and they only play for real money.",
          104, "vaderaviviv", {rack(*scenes["deeppockets"], 5), 160, 60, 74, 40, 44, 18, 8}),
      career(
          "hardtimes.mp4", "hardtimes", "A new room opens",
          "Hard Times. The toughest hall in town, where nobody gives a break. Win here and only one room is "
          "left.",
          92, "hardtimes", {rack(*scenes["hardtimes"], 4), -40, 40, 64, 34, 46, 15, 6}),
      career(
          "beachhouse.mp4", "beachhouse", "A new room opens",
          "The Beach House. High stakes by the sea, and the final rival waits at the table. Everything you "
          "learned on the road comes down to this.",
          139, "beachhouse", {rack(*scenes["beachhouse"], 5), 200, 350, 70, 36, 40, 15, 8}),
  };
  struct Lesson {
    const char* title;
    const char* point;
    std::vector<const char*> codes;
  };
  const Lesson lessons[] = {
      {"Introduction",
       "Every shot starts the same way: pick the pocket, find the contact point, and stroke "
       "straight through the cue ball.",
       {"101"}},
      {"Aiming With The Ghost Ball",
       "To pocket a ball, send the cue ball to the ghost ball: the place it must fill, touching the object "
       "ball on the line to the pocket.",
       {"201", "201b", "201c", "201d"}},
      {"Using Spin",
       "Where the tip meets the cue ball decides what it does after the hit: high rolls on, low comes back, "
       "to the side it turns off the cushions.",
       {"202"}},
      {"Shooting A Stun Shot",
       "A stun shot hits the cue ball a little below centre, so it slides without spin into the object ball "
       "and stops where it hit.",
       {"203", "203b", "203c", "203d", "203e", "203f"}},
      {"Shooting A Draw Shot",
       "For draw, strike well below centre with a smooth, full follow through. The back spin survives the "
       "slide and pulls the cue ball back.",
       {"204", "204b", "204c", "204e"}},
      {"Shooting A Follow Shot",
       "For follow, strike above centre. The top spin makes the cue ball roll on after the object ball, "
       "along the shot line.",
       {"205", "205b", "205c", "205d", "205e"}},
      {"Shooting A Break Shot",
       "The break is about power and control: hit the head ball full, with the cue ball just below centre, "
       "so it stays near the middle of the table.",
       {"206", "206b", "206c", "206d"}},
      {"Shooting A Safety Shot",
       "A safety does not try to pocket a ball. Play softly, and leave your opponent no clear shot.",
       {"207", "207b", "207c"}},
      {"Shooting A Kick Shot",
       "A kick sends the cue ball off a cushion first. The angle into the rail mirrors the angle out.",
       {"301"}},
      {"Introduction To English",
       "English is side spin. It hardly changes the line to the first ball, but it changes the angle off "
       "every cushion after.",
       {"302", "302b", "302c", "302d", "302e", "302f", "302g"}},
      {"Angles and Multi-Rail Kicks",
       "Off several cushions, each rail turns the path again. Side spin against the turn shortens the angle.",
       {"303", "303b", "303c", "303d", "303e", "303f"}},
      {"Bank Shots",
       "A bank sends the object ball into a cushion and back across to the pocket. Aim at the rail where the "
       "angle in equals the angle out.",
       {"304", "304b", "304c", "304d", "304e"}},
      {"Using English for Position Play",
       "Side spin moves the cue ball along the rail after it bounces: use it to reach the next shot.",
       {"401", "402"}},
      {"Extreme Follow and Rails",
       "With strong follow, the cue ball keeps its top spin off the cushion and runs on to a new part of the "
       "table.",
       {"403"}},
      {"Stun & Run",
       "A stun and run hits just below centre with a little side: the cue ball runs out at an "
       "angle a little past the stun line.",
       {"404"}},
      {"Kill Shot",
       "A kill shot uses low spin to take the pace off the cue ball, so it dies right after the "
       "hit.",
       {"405"}},
      {"Jump Shot",
       "A jump shot strikes down on the cue ball, so it bounces off the cloth over a blocking "
       "ball.",
       {"406"}},
      {"Masse Shot",
       "A masse raises the butt of the cue and strikes down with side, so the cue ball curves "
       "around a ball in the way.",
       {"407", "408"}},
      {"Object Ball Throw",
       "Friction between the balls throws the object ball a little off the line: side spin changes how much.",
       {"409"}},
      {"Combo Shot",
       "In a combination, the cue ball drives the first ball into the second, which goes to the "
       "pocket. Aim the first ball as if it were your cue ball.",
       {"501", "501b"}},
      {"Carom Shot",
       "A carom glances the object ball off another ball into the pocket. Find the tangent line "
       "between them.",
       {"502", "502b"}},
      {"Billiard Shot",
       "In a billiard, the cue ball glances off one ball into another. Follow keeps the cue "
       "ball rolling to its second target.",
       {"503", "503b", "503c"}},
      {"Trick Shots",
       "Trick shots look impossible but follow the same rules: watch each ball leave along its "
       "own line.",
       {"601", "602", "603", "604", "605", "606"}},
      {"Practice Drills",
       "Drills build a repeatable stroke. Play the same shot again and again until the cue "
       "ball goes where you mean it to.",
       {"701", "702", "703", "704", "705", "706"}},
  };
  int n = 0;
  for (const Lesson& l : lessons) {
    int part = 1;
    for (const char* code : l.codes) {
      const auto film = films.find(code);
      if (film == films.end()) {
        std::fprintf(stderr, "moviegen: %s has no shot line for video %s\n", lessonShots.c_str(), code);
        return 1;
      }
      const int parts = int(l.codes.size());
      const std::string sub = parts > 1 ? "Part " + std::to_string(part) + " of " + std::to_string(parts)
                                        : std::string("Rackhall 4 lessons");
      Movie m{std::string("movie/lesson/rh4_") + code + "_Complete.mp4",
              l.title,
              sub,
              moviegen::LessonNarration(l.title, l.point, part, parts, film->second),
              98.0 + (n % 5) * 8.0,
              "",
              &film->second,
              garage,
              {}};
      movies.push_back(m);
      ++part;
      ++n;
    }
  }
  if (!only.empty())
    movies.erase(std::remove_if(movies.begin(), movies.end(),
                                [&](const Movie& m) { return m.path.find(only) == std::string::npos; }),
                 movies.end());
  if (words) {
    for (const Movie& m : movies) std::printf("%s: %s\n", m.path.c_str(), m.words.c_str());
    return 0;
  }
  const fs::path work = fs::path(out) / ".work";
  fs::create_directories(work);
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
  // The career movies' room music first (one room a thread), then the movies,
  // the career movies among the first.
  std::vector<std::string> rooms;
  for (const Movie& m : movies)
    if (!m.room.empty() && std::find(rooms.begin(), rooms.end(), m.room) == rooms.end())
      rooms.push_back(m.room);
  std::vector<std::vector<float>> roomMusic(rooms.size());
  {
    std::vector<std::thread> synth;
    for (size_t r = 0; r < rooms.size(); ++r)
      synth.emplace_back([&, r] { roomMusic[r] = RoomMusic(rooms[r]); });
    for (auto& t : synth) t.join();
  }
  // The lessons' chords, one bed each, made once.
  std::map<double, std::vector<float>> chords;
  for (const Movie& m : movies)
    if (m.room.empty()) chords.emplace(m.chord, std::vector<float>());
  {
    std::vector<std::thread> synth;
    for (auto& c : chords) synth.emplace_back([&c] { c.second = ChordBed(c.first); });
    for (auto& t : synth) t.join();
  }
  auto wavOf = [&](const Movie& m) -> const std::vector<float>& {
    for (size_t r = 0; r < rooms.size(); ++r)
      if (rooms[r] == m.room) return roomMusic[r];
    return chords.at(m.chord);
  };
  std::vector<Made> made(movies.size());
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < cores; ++t)
    pool.emplace_back([&] {
      for (size_t i; (i = next++) < movies.size();)
        if (!Make(movies[i], out, ffmpeg, espeak, work, int(i), wavOf(movies[i]), &made[i])) failed = true;
    });
  for (auto& t : pool) t.join();
  fs::remove_all(work);
  if (failed) return 1;
  // Each movie's narration and length, for the content test.
  {
    std::ofstream timing(fs::path(out) / "movie" / ".timing.txt", std::ios::trunc);
    timing << "# movie narration-seconds movie-seconds\n";
    for (size_t i = 0; i < movies.size(); ++i) {
      char line[256];
      std::snprintf(line, sizeof line, "%s %.3f %.3f\n", movies[i].path.c_str(), made[i].narration,
                    made[i].seconds);
      timing << line;
    }
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  double own = 0, children = 0;
  CpuSeconds(&own, &children);
  std::printf(
      "moviegen: %zu movies in %.1f CPU seconds (%.1f drawing, %.1f encoding and speech), %.1f s wall; "
      "career %.1f MB, lessons %.1f MB\n",
      movies.size(), own + children, own, children, wall,
      FolderBytes(fs::path(out) / "movie" / "career") / 1048576.0,
      FolderBytes(fs::path(out) / "movie" / "lesson") / 1048576.0);
  return 0;
}
