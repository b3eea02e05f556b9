// protourdata: the Pro Tour's data and pictures.
//   protourdata --out DIR [--fonts FOLDER]
// Writes "dezoriv/protour/season.xml" and "players.xml" (from the built-in
// roster), the players' portraits and flags and the achievement medals, then
// reads both files back with the game's readers: a logged error fails the build.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "careers/protour/OpponentRoster.h"
#include "careers/protour/ProTourAchievements.h"
#include "careers/protour/RHEvent.h"
#include "careers/protour/RHSeason.h"
#include "careers/protour/RHTour.h"
#include "content/tools/cursor/CursorPainter.h"
#include "content/tools/protourdata/ProTourArt.h"
#include "content/tools/protourdata/SeasonData.h"
#include "content/tools/uiart/UiArtPortraits.h"
#include "dialogs/interface/IFFolders.h"
#include "engine/log/geMessageLogger.h"
#include "opponent/search/OpponentPersonas.h"
#include "render/LoadScene.h"

namespace fs = std::filesystem;

namespace {

// A folder that can't be made shows up again when the stream fails to open, so ec is not looked
// at. The stream is tested after close, so data lost in the last flush counts as a failure too.
bool WriteFile(const fs::path& path, const void* data, size_t size) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  f.close();
  if (!f) std::fprintf(stderr, "protourdata: cannot write %s\n", path.string().c_str());
  return static_cast<bool>(f);
}

bool WriteTga(const fs::path& path, const protourart::Picture& p) {
  const std::vector<uint8_t> tga = cursorpaint::EncodeTga(p.bgra, p.width, p.height);
  return WriteFile(path, tga.data(), tga.size());
}

// Eight names, to match the room indexes 0 to 7 in the season's tour table.
std::vector<std::string> Rooms() {
  std::vector<std::string> rooms;
  for (int i = 0; i < 8; ++i) rooms.push_back(GetRoomName(i));
  return rooms;
}

// Runs job(0) to job(count - 1) on a few threads.
template <typename Job>
void ParallelFor(int count, const Job& job) {
  // hardware_concurrency may return 0, which the clamp turns into one thread.
  const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&, t] {
      // With four threads, thread 1 runs 1, 5, 9 and so on. No index runs twice, so jobs need no
      // lock while each writes only to its own slot. t is captured by value because the outer loop
      // goes on changing it.
      for (int i = t; i < count; i += threads) job(i);
    });
  for (std::thread& th : pool) th.join();
}

// Reads the written files back as a new career of each career game does.
bool ReadBack(const fs::path& out) {
  IFSetProgramFolder(out.string().c_str());
  const std::vector<std::string> rooms = Rooms();
  // Failures are collected instead of returned at once, so one run can report several and the
  // closing IFSetProgramFolder call is still reached.
  bool ok = true;
  for (int game = 0; game < kProTourCareerGames; ++game) {
    RHSeason season;
    season.m_careerGame = game;
    if (!season.LoadSeason()) {
      std::fprintf(stderr, "protourdata: season.xml does not load for career game %d\n", game);
      ok = false;
    }
    if (!season.LoadOpponents() || season.m_numOpponents != kOpponentRosterCount) {
      std::fprintf(stderr, "protourdata: players.xml does not load\n");
      ok = false;
    }
    // One set per career game, shared by its tours, so a clash between two tours is caught as well
    // as one within a tour.
    std::set<int> weeks;
    for (int t = 0; t < season.NumTours(); ++t) {
      const RHTour* tour = season.GetTour(t);
      if (tour->memberCount != tour->nPlayers) {
        std::fprintf(stderr, "protourdata: %s has %d of its %d players\n", tour->name.c_str(),
                     tour->memberCount, tour->nPlayers);
        ok = false;
      }
      for (int e = 0; e < tour->EventCount(); ++e) {
        const RHEvent* ev = tour->GetEvent(e);
        if (!weeks.insert(ev->m_week).second) {
          std::fprintf(stderr, "protourdata: two events in week %d\n", ev->m_week);
          ok = false;
        }
        bool known = false;
        for (const std::string& r : rooms) known = known || r == ev->m_location;
        if (!known) {
          std::fprintf(stderr, "protourdata: %s is played in no room (%s)\n", ev->m_name.c_str(),
                       ev->m_location.c_str());
          ok = false;
        }
      }
    }
  }
  IFSetProgramFolder("");
  return ok;
}

}  // namespace

// Returns 2 without an output folder, 1 when a step failed or the readers logged something, else
// 0. Each step adds its result to ok and the work goes on, so one bad picture doesn't keep the
// others from being written.
int main(int argc, char** argv) {
  std::string outArg, fonts = "/usr/share/fonts/truetype";
  // Arguments are read in pairs: an unknown flag is skipped with its value, and a last flag
  // without a value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--out") outArg = argv[i + 1];
    if (flag == "--fonts") fonts = argv[i + 1];
  }
  if (outArg.empty()) {
    std::fprintf(stderr, "usage: protourdata --out DIR [--fonts FOLDER]\n");
    return 2;
  }
  const fs::path out = outArg;
  std::error_code ec;
  fs::create_directories(out, ec);
  // Errors only (level 0); the log is kept out of the program folder by its name.
  const fs::path logPath = out / ".protourdata.log";
  geMessageLogger logger(out.string().c_str(), ".protourdata.log", "protourdata", false, true, false);
  logger.SetDebugLevel(0);
  g_MessageLogger = &logger;
  // Measured once the logger exists, so text already in the log by then is not taken for an error
  // of this run.
  const size_t logStart = fs::file_size(logPath, ec);

  bool ok = true;
  const fs::path data = out / "dezoriv" / "protour";
  fs::create_directories(data, ec);
  const std::string season = protourdata::SeasonXml(Rooms());
  ok &= WriteFile(data / "season.xml", season.data(), season.size());
  ok &= Write_PlayersXML(g_OpponentRoster, kOpponentRosterCount, (data / "players.xml").string().c_str());
  // Needs both files on disk and the logger in place, as errors of the readers are looked for in
  // the log at the end.
  ok &= ReadBack(out);

  // Pictures, members of the interface archive, painted in parallel and written in order.
  const fs::path res = out / "art" / "ui" / "res.ark";
  struct Portrait {
    std::vector<uint8_t> jpeg;
    protourart::Picture card;
  };
  // Sized before the threads start: each job fills the entry of its own index and the vector never
  // grows under them.
  std::vector<Portrait> portraits(kOpponentRosterCount);
  // The looks told apart from the money career's players' (painted by uiart
  // in the same order) and from one another.
  std::vector<std::string> players;
  for (int i = 0; i < kBuiltInProfiles; ++i) players.push_back(BuiltInProfiles()[i].name);
  for (int i = 0; i < kOpponentRosterCount; ++i) players.push_back(g_OpponentRoster[i].name);
  // The built-in names come first in the list, so roster player i has the look at kBuiltInProfiles
  // + i.
  const std::vector<uiart::PortraitLook> looks = uiart::DistinctLooks(players);
  ParallelFor(kOpponentRosterCount, [&](int i) {
    const RHOpponent& r = g_OpponentRoster[i];
    // The name becomes a file name later. A refused one leaves its jpeg empty, which the writing
    // loop reports.
    if (!IFIsLegalName(r.name.c_str())) return;
    const uiart::Picture face = uiart::PaintPortrait(looks[static_cast<size_t>(kBuiltInProfiles + i)], 128);
    portraits[static_cast<size_t>(i)].jpeg = uiart::EncodeJPEG(face, 90);
    portraits[static_cast<size_t>(i)].card =
        protourart::FramePortrait({face.width, face.height, face.bgra}, r.tour);
  });
  for (int i = 0; i < kOpponentRosterCount; ++i) {
    const RHOpponent& r = g_OpponentRoster[i];
    const Portrait& p = portraits[static_cast<size_t>(i)];
    if (p.jpeg.empty()) {
      std::fprintf(stderr, "protourdata: no picture for the name \"%s\"\n", r.name.c_str());
      ok = false;
      continue;
    }
    ok &= WriteFile(res / "COPic" / (r.name + ".jpg"), p.jpeg.data(), p.jpeg.size());
    ok &= WriteTga(res / "COProTour" / (r.name + ".tga"), p.card);
  }
  // One flag a land, at the card's 44 x 26: a larger picture is shown cut to its window.
  for (int id = 1; id <= kRosterFlagCount; ++id)
    ok &= WriteTga(res / "profileFlags" / (std::to_string(id) + ".tga"), protourart::PaintFlag(id, 44, 26));
  // One medal per icon the catalogue names, at both sizes.
  ProTourAchievements catalogue;
  // Records may share an icon; the set keeps one of each, in sorted order.
  std::set<std::string> iconSet;
  for (int i = 0; i < kProTourAchievementRecords; ++i)
    if (!catalogue.Record(i).icon.empty()) iconSet.insert(catalogue.Record(i).icon);
  const std::vector<std::string> icons(iconSet.begin(), iconSet.end());
  const int sizes[2] = {96, 256};
  protourart::MedalNames();  // the table is built before the threads share it
  // Two entries per icon: k / 2 picks the icon and k % 2 the size, so k = 5 is the third icon at
  // 256.
  std::vector<protourart::Picture> medals(icons.size() * 2);
  // char and not bool, since vector<bool> packs flags together and threads setting neighbouring
  // ones would race.
  std::vector<char> painted(icons.size() * 2, 0);
  ParallelFor(static_cast<int>(medals.size()), [&](int k) {
    painted[static_cast<size_t>(k)] = protourart::PaintMedal(icons[static_cast<size_t>(k) / 2], sizes[k % 2],
                                                             fonts, &medals[static_cast<size_t>(k)]);
  });
  for (size_t k = 0; k < medals.size(); ++k) {
    const std::string& icon = icons[k / 2];
    if (!painted[k]) {
      std::fprintf(stderr, "protourdata: no medal for %s\n", icon.c_str());
      ok = false;
      continue;
    }
    ok &= WriteTga(res / "icons" / "protour" / std::to_string(sizes[k % 2]) / icon, medals[k]);
  }
  // The logger is local to main, so the global pointer must not outlive it.
  g_MessageLogger = nullptr;
  if (fs::file_size(logPath, ec) != logStart) {
    std::ifstream log(logPath);
    std::string line;
    size_t at = 0;
    while (std::getline(log, line)) {
      // at is the byte offset where the line starts, counting 1 for the newline getline drops.
      // With logStart 40, a first line of 39 characters is passed over and the next one printed.
      if (at >= logStart) std::fprintf(stderr, "protourdata: %s\n", line.c_str());
      at += line.size() + 1;
    }
    std::fprintf(stderr, "protourdata: the readers logged errors\n");
    ok = false;
  }
  return ok ? 0 : 1;
}
