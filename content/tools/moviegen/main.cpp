// moviegen --out <folder> --ffmpeg <path> --tables <folder> --lessons <shots file> [--espeak <path>]
// Writes "movie/career/<name>.mp4" and "movie/lesson/rh4_<code>_Complete.mp4":
// 640 x 360 at 24 fps, H.264 without B-frames, AAC-LC 44.1 kHz stereo, the
// track headers' flags set to 7 as the game's reader takes them. Each movie
// is a title card, then a top-down table on which the cue ball plays the
// shot into the object ball, with subtitles and the narration spoken over a
// music bed: a career movie's is its room's music (synthesised as the rooms'
// own), a lesson's a soft chord. A lesson's shot is its script's, played by
// the table's physics from the lesson's practice position and drawn here
// picture by picture. The jobs run in parallel, one ffmpeg each.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "LessonShots.h"
#include "content/tools/sfxsynth/MusicSynth.h"
#include "content/tools/sfxsynth/SfxSynth.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

struct Movie {
  std::string path;                          // under the output folder
  std::string title;                         // the title card
  std::string caption;                       // the subtitle under the table
  double angle;                              // the shot's direction, degrees
  double chord;                              // the music bed's root, Hz
  std::string room;                          // a career movie's room, whose music is its bed
  const moviegen::ShotFilm* film = nullptr;  // a lesson's shot
};

constexpr int kWidth = 640, kHeight = 360, kFps = 24;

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

// The pictures of a lesson: the hall behind the title card, then the table
// with the shot played on it, the balls at rest at the end.
bool FeedLesson(int fd, const moviegen::ShotFilm& film, double seconds, double titleEnd) {
  std::vector<uint8_t> hall(size_t(kWidth) * kHeight * 3), picture;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      uint8_t* p = &hall[(size_t(y) * kWidth + x) * 3];
      const bool band = y < 120;
      p[0] = band ? 0x3a : 0x2a, p[1] = band ? 0x26 : 0x1a, p[2] = band ? 0x14 : 0x10;
    }
  const int total = int(seconds * kFps + 0.5), titleFrames = int(titleEnd * kFps + 0.5);
  const int pictures = int(film.balls.empty() ? 0 : film.balls[0].on.size());
  for (int f = 0; f < total; ++f) {
    picture = hall;
    if (f >= titleFrames)
      moviegen::DrawTable(film, std::min(f - titleFrames, pictures - 1), kWidth, kHeight, 100, 60, 540, 280,
                          picture.data());
    if (!WriteAll(fd, picture.data(), picture.size())) return false;
  }
  return true;
}

// Text for drawtext: its own quoting.
std::string Quote(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\'' || c == ':' || c == '\\' || c == '%' || c == ',') out += '\\';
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

// The room's music as a WAV in the work folder (empty when it has none).
std::string RoomMusicWav(const std::string& room, const fs::path& work) {
  const std::vector<std::string> names = sfxsynth::RoomMusicNames();
  const auto it = std::find(names.begin(), names.end(), room);
  if (it == names.end()) return "";
  const sfxsynth::RoomMusic music = sfxsynth::SynthesiseRoomMusic(int(it - names.begin()));
  const std::vector<uint8_t> wav =
      sfxsynth::EncodeWav(sfxsynth::ToPcm16(music.stereo), 2, sfxsynth::kMusicRate);
  const fs::path path = work / ("room-" + room + ".wav");
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
  return f ? path.string() : "";
}

bool Make(const Movie& m, const fs::path& out, const std::string& ffmpeg, const std::string& espeak,
          const fs::path& work, int index, const std::string& roomWav) {
  const double seconds = 7.0, titleEnd = 2.0;
  const fs::path target = out / m.path;
  fs::create_directories(target.parent_path());
  const std::string voice = (work / ("voice" + std::to_string(index) + ".wav")).string();
  bool spoken = false;
  if (!espeak.empty())
    spoken = Run({espeak, "-v", "en-us", "-s", "150", "-w", voice, m.title + ". " + m.caption});
  const std::string font = FontArg();
  // The hall: a warm gradient behind the title; the table: felt inside the
  // rails, six pockets, the object ball and the cue ball that travels to it.
  const double rad = m.angle * 3.14159265 / 180.0;
  char shot[512];
  // The cue ball leaves (200,180) along the angle for 1.5 s after the title,
  // then rests where it struck; the object ball leaves then on.
  std::snprintf(
      shot, sizeof shot,
      "drawbox=x='if(lt(t,%.1f),-50,200+%f*min(t-%.1f,1.5)*80)':y='if(lt(t,%.1f),-50,180+%f*min(t-%.1f,1.5)"
      "*80)':w=14:h=14:c=white:t=fill,"
      "drawbox=x='if(lt(t,%.1f),-50,200+%f*(120+max(0,t-%.1f-1.5)*160))':y='if(lt(t,%.1f),-50,180+%f*(120+"
      "max(0,t-%.1f-1.5)*160))':w=14:h=14:c=0xE0C020:t=fill",
      titleEnd, std::cos(rad), titleEnd, titleEnd, std::sin(rad), titleEnd, titleEnd, std::cos(rad), titleEnd,
      titleEnd, std::sin(rad), titleEnd);
  std::string video = "color=c=0x2a1a10:s=640x360:r=24:d=" + std::to_string(seconds) +
                      ",drawbox=x=0:y=0:w=640:h=120:c=0x3a2614:t=fill"
                      ",drawbox=x=60:y=40:w=520:h=260:c=0x5a3418:t=fill:enable='gte(t," +
                      std::to_string(titleEnd) +
                      ")'"
                      ",drawbox=x=80:y=60:w=480:h=220:c=0x1f6e3a:t=fill:enable='gte(t," +
                      std::to_string(titleEnd) + ")'";
  const int pockets[6][2] = {{72, 52}, {312, 48}, {552, 52}, {72, 272}, {312, 276}, {552, 272}};
  for (const auto& p : pockets)
    video += ",drawbox=x=" + std::to_string(p[0]) + ":y=" + std::to_string(p[1]) +
             ":w=16:h=16:c=black:t=fill:enable='gte(t," + std::to_string(titleEnd) + ")'";
  video += "," + std::string(shot);
  std::string text;
  text += ",drawtext=" + font + "text='" + Quote(m.title) +
          "':fontcolor=0xF0E0B0:fontsize=34:x=(w-text_w)/2:y=(h-text_h)/2-20:enable='lt(t," +
          std::to_string(titleEnd) + ")'";
  text += ",drawtext=" + font +
          "text='Rackhall 4':fontcolor=0xA08860:fontsize=18:x=(w-text_w)/2:y=(h/2)+30:" + "enable='lt(t," +
          std::to_string(titleEnd) + ")'";
  text += ",drawtext=" + font + "text='" + Quote(m.caption) +
          "':fontcolor=white:fontsize=18:box=1:boxcolor=black@0.6:boxborderw=6:x=(w-text_w)/"
          "2:y=h-44:enable='gte(t," +
          std::to_string(titleEnd) + ")'";
  text += ",fade=t=in:st=0:d=0.5";
  // A lesson ends on its table: the last picture stays under the movie bar
  // while the practice is offered.
  if (!m.film) text += ",fade=t=out:st=" + std::to_string(seconds - 0.6) + ":d=0.6";
  video += text;
  char bed[400];
  std::snprintf(
      bed, sizeof bed,
      "aevalsrc='0.05*sin(2*PI*%.2f*t)+0.04*sin(2*PI*%.2f*t)+0.03*sin(2*PI*%.2f*t)*(0.6+0.4*sin(2*PI*0.5*t))"
      "|0.05*sin(2*PI*%.2f*t)+0.04*sin(2*PI*%.2f*t)+0.03*sin(2*PI*%.2f*t)*(0.6+0.4*cos(2*PI*0.5*t))'"
      ":s=44100:d=%.1f",
      m.chord, m.chord * 1.25, m.chord * 1.5, m.chord, m.chord * 1.25, m.chord * 1.5, seconds);
  std::vector<std::string> args = {ffmpeg, "-loglevel", "error", "-y"};
  if (m.film)
    args.insert(args.end(), {"-f", "rawvideo", "-pix_fmt", "rgb24", "-s",
                             std::to_string(kWidth) + "x" + std::to_string(kHeight), "-r",
                             std::to_string(kFps), "-i", "pipe:0"});
  else
    args.insert(args.end(), {"-nostdin", "-f", "lavfi", "-i", video});
  if (roomWav.empty())
    args.insert(args.end(), {"-f", "lavfi", "-i", bed});
  else
    args.insert(args.end(), {"-stream_loop", "-1", "-i", roomWav});
  // The room's music sits under the voice.
  const std::string bedLevel = roomWav.empty() ? "" : "volume=0.45,";
  std::string mix;
  if (spoken) {
    args.insert(args.end(), {"-i", voice});
    mix = "[1:a]" + bedLevel + "atrim=0:" + std::to_string(seconds) +
          "[b];[2:a]adelay=600|600,aresample=44100,aformat=channel_layouts=stereo,volume=1.6[v];[b][v]amix="
          "inputs=2:duration=first:dropout_transition=0[a]";
  } else {
    mix = "[1:a]" + bedLevel + "atrim=0:" + std::to_string(seconds) + "[a]";
  }
  if (m.film) mix = "[0:v]" + text.substr(1) + "[v];" + mix;
  args.insert(args.end(), {"-filter_complex",
                           mix,
                           "-map",
                           m.film ? "[v]" : "0:v",
                           "-map",
                           "[a]",
                           "-c:v",
                           "libx264",
                           "-bf",
                           "0",
                           "-pix_fmt",
                           "yuv420p",
                           "-preset",
                           "ultrafast",
                           "-threads",
                           "1",
                           "-g",
                           "48",
                           "-c:a",
                           "aac",
                           "-profile:a",
                           "aac_low",
                           "-ac",
                           "2",
                           "-ar",
                           "44100",
                           "-b:a",
                           "96k",
                           "-t",
                           std::to_string(seconds),
                           target.string()});
  const bool made =
      m.film ? RunFed(args, [&](int fd) { return FeedLesson(fd, *m.film, seconds, titleEnd); }) : Run(args);
  if (!made) {
    std::fprintf(stderr, "moviegen: ffmpeg failed for %s\n", m.path.c_str());
    return false;
  }
  return PatchTrackFlags(target.string());
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, ffmpeg = "ffmpeg", espeak, tables, lessonShots;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--out")) out = argv[i + 1];
    if (!std::strcmp(argv[i], "--tables")) tables = argv[i + 1];
    if (!std::strcmp(argv[i], "--lessons")) lessonShots = argv[i + 1];
    if (!std::strcmp(argv[i], "--ffmpeg")) ffmpeg = argv[i + 1];
    if (!std::strcmp(argv[i], "--espeak")) espeak = argv[i + 1];
  }
  if (out.empty() || tables.empty() || lessonShots.empty()) {
    std::fprintf(stderr,
                 "usage: moviegen --out <folder> --ffmpeg <path> --tables <folder> --lessons <file> "
                 "[--espeak <path>]\n");
    return 2;
  }
  // The lessons' shots, played on the practices' table before any encoding.
  signal(SIGPIPE, SIG_IGN);
  std::map<std::string, moviegen::ShotFilm> films;
  std::string error;
  if (!moviegen::LoadLessonTable(tables, "Garage", &error) ||
      !moviegen::PlayLessonShots(lessonShots, int(4.2 * kFps), kFps, &films, &error)) {
    std::fprintf(stderr, "moviegen: %s\n", error.c_str());
    return 1;
  }
  std::vector<Movie> movies = {
      {"movie/career/pcintro.mp4", "The Road Begins", "A garage table, a borrowed cue and a stake to win.",
       10, 110, "garage"},
      {"movie/career/win.mp4", "Champion", "You beat the best. The halls know your name.", -20, 131,
       "montecarlo"},
      {"movie/career/lose.mp4", "Broke", "The money is gone. Back to the garage to start again.", 35, 98,
       "garage"},
      {"movie/career/hawgpen.mp4", "The Hawg Pen", "Bikers, cheap beer and bigger bets.", 5, 117, "hawgpen"},
      {"movie/career/pitstop.mp4", "The Pit Stop", "Truckers play fast and pay cash.", -15, 123, "pitstop"},
      {"movie/career/vaderaviviv.mp4", "Vaderaviviv", "A smoky room where the regulars never miss.", 25, 104,
       "vaderaviviv"},
      {"movie/career/hardtimes.mp4", "Hard Times", "The toughest hall in town. Nobody gives a break.", -30,
       92, "hardtimes"},
      {"movie/career/beachhouse.mp4", "The Beach House", "High stakes by the sea. The final rival waits.", 15,
       139, "beachhouse"},
  };
  struct Lesson {
    const char* title;
    std::vector<const char*> codes;
  };
  const Lesson lessons[] = {
      {"Introduction", {"101"}},
      {"Aiming With The Ghost Ball", {"201", "201b", "201c", "201d"}},
      {"Using Spin", {"202"}},
      {"Shooting A Stun Shot", {"203", "203b", "203c", "203d", "203e", "203f"}},
      {"Shooting A Draw Shot", {"204", "204b", "204c", "204e"}},
      {"Shooting A Follow Shot", {"205", "205b", "205c", "205d", "205e"}},
      {"Shooting A Break Shot", {"206", "206b", "206c", "206d"}},
      {"Shooting A Safety Shot", {"207", "207b", "207c"}},
      {"Shooting A Kick Shot", {"301"}},
      {"Introduction To English", {"302", "302b", "302c", "302d", "302e", "302f", "302g"}},
      {"Angles and Multi-Rail Kicks", {"303", "303b", "303c", "303d", "303e", "303f"}},
      {"Bank Shots", {"304", "304b", "304c", "304d", "304e"}},
      {"Using English for Position Play", {"401", "402"}},
      {"Extreme Follow and Rails", {"403"}},
      {"Stun & Run", {"404"}},
      {"Kill Shot", {"405"}},
      {"Jump Shot", {"406"}},
      {"Masse Shot", {"407", "408"}},
      {"Object Ball Throw", {"409"}},
      {"Combo Shot", {"501", "501b"}},
      {"Carom Shot", {"502", "502b"}},
      {"Billiard Shot", {"503", "503b", "503c"}},
      {"Trick Shots", {"601", "602", "603", "604", "605", "606"}},
      {"Practice Drills", {"701", "702", "703", "704", "705", "706"}},
  };
  int n = 0;
  for (const Lesson& l : lessons) {
    int part = 1;
    for (const char* code : l.codes) {
      const std::string caption =
          "Part " + std::to_string(part++) + ": watch the cue ball, then try the shot.";
      const auto film = films.find(code);
      if (film == films.end()) {
        std::fprintf(stderr, "moviegen: %s has no shot line for video %s\n", lessonShots.c_str(), code);
        return 1;
      }
      movies.push_back({std::string("movie/lesson/rh4_") + code + "_Complete.mp4", l.title, caption,
                        double((n * 37) % 70 - 35), 98.0 + (n % 5) * 8.0, "", &film->second});
      ++n;
    }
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
  std::vector<std::string> roomWavs(rooms.size());
  {
    std::vector<std::thread> synth;
    for (size_t r = 0; r < rooms.size(); ++r)
      synth.emplace_back([&, r] { roomWavs[r] = RoomMusicWav(rooms[r], work); });
    for (auto& t : synth) t.join();
  }
  auto wavOf = [&](const Movie& m) {
    for (size_t r = 0; r < rooms.size(); ++r)
      if (rooms[r] == m.room) return roomWavs[r];
    return std::string();
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < cores; ++t)
    pool.emplace_back([&] {
      for (size_t i; (i = next++) < movies.size();)
        if (!Make(movies[i], out, ffmpeg, espeak, work, int(i), wavOf(movies[i]))) failed = true;
    });
  for (auto& t : pool) t.join();
  fs::remove_all(work);
  if (failed) return 1;
  std::printf("moviegen: %zu movies\n", movies.size());
  return 0;
}
