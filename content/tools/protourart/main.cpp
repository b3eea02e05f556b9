// Writes the Pro Tour screens' pictures into the interface archive:
// protourart --out DIR [--fonts FOLDER]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "careers/protour/ProTourAchievements.h"
#include "careers/protour/RHSeason.h"
#include "content/tools/protourart/ProTourScreenArt.h"
#include "content/tools/protourdata/SeasonData.h"
#include "dialogs/interface/IFFolders.h"
#include "engine/log/geMessageLogger.h"
#include "render/LoadScene.h"

namespace fs = std::filesystem;
using titleart::Canvas;
using titleart::Rgba;

namespace {

// Creates the parent folders as needed and returns whether the stream is still good after the
// write. The error_code overload keeps a failed folder creation from throwing; it then shows up as
// a file that cannot be opened, which is reported on stderr and returned as false.
bool Write(const fs::path& path, const Canvas& c) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  const std::vector<uint8_t> bytes = titleart::EncodeTga(c, true);
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) std::fprintf(stderr, "protourart: cannot write %s\n", path.string().c_str());
  return static_cast<bool>(f);
}

// Every target a multiplier badge can show: the catalogue's, then those the
// generated season sets for each career game.
std::set<int> MultiplierTargets(const fs::path& scratch) {
  // A set, because career games can share a target: a number found twice is still painted once,
  // and main walks the targets in rising order.
  std::set<int> targets;
  auto collect = [&](const ProTourAchievements& a) {
    for (int i = 0; i < kProTourAchievementRecords; ++i) {
      const ProTourAchievement& r = a.Record(i);
      // Records without the multiplier flag, or with a target of zero or less, get no badge.
      if (r.multiplier && r.target > 0) targets.insert(r.target);
    }
  };
  std::vector<std::string> rooms;
  for (int i = 0; i < 8; ++i) rooms.push_back(GetRoomName(i));
  const fs::path data = scratch / "dezoriv" / "protour";
  fs::create_directories(data);
  const std::string season = protourdata::SeasonXml(rooms);
  // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
  // closed before LoadSeason runs below.
  std::ofstream(data / "season.xml", std::ios::binary) << season;
  // The program folder is global state. It is pointed at the scratch folder after the season file
  // is written and before the first load.
  IFSetProgramFolder((scratch.string() + "/").c_str());
  for (int game = 0; game < kProTourCareerGames; ++game) {
    // A fresh season for each game keeps the targets of one game from leaking into the next. The
    // career game is set before loading and before the targets are worked out.
    RHSeason s;
    s.m_careerGame = game;
    if (!s.LoadSeason()) {
      std::fprintf(stderr, "protourart: the season does not load for career game %d\n", game);
      // A game that fails to load adds no targets, while the other games still count.
      continue;
    }
    s.SetAchievementTargets();
    collect(s.m_achievements);
  }
  IFSetProgramFolder("");
  // Deletes the whole folder, so the caller must pass one that holds nothing else; main passes
  // ".season" below the output folder.
  fs::remove_all(scratch);
  return targets;
}

}  // namespace

// Exit codes: 0 when every Write succeeded, 1 when at least one failed, 2 when --out is missing.
int main(int argc, char** argv) {
  std::string outArg, fonts = "/usr/share/fonts/truetype";
  // Flags are read in pairs, and i + 1 < argc guarantees that a value follows. With "--out a
  // --fonts", argc is 4 and the loop ends at i = 3, so the fonts folder keeps its default. An
  // unknown flag is skipped along with its value.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--out") outArg = argv[i + 1];
    if (flag == "--fonts") fonts = argv[i + 1];
  }
  if (outArg.empty()) {
    std::fprintf(stderr, "usage: protourart --out DIR [--fonts FOLDER]\n");
    return 2;
  }
  const fs::path out = outArg;
  // Must come before the logger, whose log file is placed in this folder. Unlike the call in
  // Write, this overload throws when it fails.
  fs::create_directories(out);
  geMessageLogger logger(out.string().c_str(), ".protourart.log", "protourart", false, true, false);
  logger.SetDebugLevel(0);
  g_MessageLogger = &logger;
  const fs::path res = out / "art" / "ui" / "res.ark";
  // The results are gathered with &= rather than &&, so a failed picture does not stop the later
  // ones from being painted and written.
  bool ok = true;
  using namespace protourscreenart;

  static const char* const kLevels[4] = {"Bronze", "Silver", "Gold", "Platinum"};
  for (int level = 0; level < 4; ++level) {
    // The index into kLevels is also the level given to PaintStar, so the order of the names has
    // to match the levels.
    ok &= Write(res / "icons/protour/96" / (std::string("Star_") + kLevels[level] + ".tga"),
                PaintStar(level, true, 40, fonts));
    ok &= Write(res / "icons/protour/96" / (std::string("Star_Dark") + kLevels[level] + ".tga"),
                PaintStar(level, false, 40, fonts));
  }
  ok &= Write(res / "icons/protour/96/NAStar.tga", PaintStar(-1, false, 40, fonts));
  static const char* const kDisciplines[5] = {"9Ball", "10Ball", "Snooker", "8Ball", "StraightPool"};
  // The 96 and 256 are folder names here, not pixel sizes: the pictures in them are 40 and 80
  // pixels. The multiplier badges below follow the same rule.
  for (int k = 0; k < 5; ++k)
    for (int size : {96, 256})
      ok &= Write(res / "icons/protour" / std::to_string(size) /
                      (std::string("Discipline_") + kDisciplines[k] + ".tga"),
                  PaintDiscipline(k, size == 96 ? 40 : 80, fonts));
  // The number itself becomes the file name, so a target of 25 gives 25_Multiplier.tga in both
  // size folders.
  for (int target : MultiplierTargets(out / ".season")) {
    for (int size : {96, 256})
      ok &= Write(res / "icons/protour" / std::to_string(size) / (std::to_string(target) + "_Multiplier.tga"),
                  PaintMultiplier(target, size == 96 ? 40 : 80, fonts));
  }
  // Titles of the header band, and the frames the screens stand on.
  ok &= Write(res / "Achievements_Title.tga", titleart::PaintTitle(fonts, "Achievements", 300, 60));
  ok &= Write(res / "rankings_title.tga", titleart::PaintTitle(fonts, "Rankings", 300, 60));
  const Rgba panel{0.04f, 0.07f, 0.1f, 0.78f}, rim{0.55f, 0.75f, 0.6f, 0.9f};
  ok &= Write(res / "Rankings_Window.tga", PaintFrame(512, 300, 14, panel, rim));
  ok &= Write(res / "PlayerProfile_Window.tga", PaintFrame(512, 190, 14, panel, rim));
  ok &= Write(res / "LongTab.tga", PaintFrame(208, 24, 8, Rgba{0.06f, 0.2f, 0.1f, 0.9f}, rim));
  ok &= Write(res / "AchieveClassBar.tga", PaintFrame(512, 22, 6, Rgba{0.1f, 0.32f, 0.16f, 0.9f}, rim));
  ok &= Write(res / "TextboxLarge.tga",
              PaintFrame(290, 32, 10, Rgba{0.02f, 0.02f, 0.04f, 0.8f}, Rgba{0.6f, 0.6f, 0.65f, 0.9f}));
  ok &= Write(res / "AchieveProgressWindow.tga",
              PaintFrame(80, 14, 4, Rgba{0.02f, 0.02f, 0.02f, 0.85f}, Rgba{0.5f, 0.5f, 0.5f, 1}));
  ok &= Write(res / "AchieveProgressBar.tga", PaintProgressBar(80, 14));
  ok &= Write(res / "GemPurple.tga", PaintGemLabel(190, 20, false));
  ok &= Write(res / "GemGreen.tga", PaintGemLabel(190, 20, true));
  // The careers list, the tour choice, the schedule, the bracket and its match popup.
  ok &= Write(res / "ProTourCareer_Title.tga", titleart::PaintTitle(fonts, "Pro Tour Career", 300, 60));
  ok &= Write(res / "TourSelection_Title.tga", titleart::PaintTitle(fonts, "Tour Selection", 300, 60));
  ok &= Write(res / "schedule_title.tga", titleart::PaintTitle(fonts, "Schedule", 300, 60));
  ok &= Write(res / "BracketResults_Window.tga", PaintFrame(512, 464, 14, panel, rim));
  ok &= Write(res / "MatchInfo_Window.tga",
              PaintFrame(482, 500, 16, Rgba{0.03f, 0.05f, 0.09f, 0.94f}, Rgba{0.6f, 0.78f, 0.92f, 0.95f}));
  ok &= Write(res / "MatchInfoHeaderBlue.tga", PaintRowStrip(408, 24, Rgba{0.16f, 0.32f, 0.62f, 0.9f}));
  ok &= Write(res / "MatchInfoHeaderYellow.tga", PaintRowStrip(408, 24, Rgba{0.62f, 0.52f, 0.12f, 0.9f}));
  static const char* const kTourIcons[4] = {"TourLocal_Icon", "TourRegional_Icon", "TourNational_Icon",
                                            "TourInternational_Icon"};
  for (int t = 0; t < 4; ++t)
    ok &= Write(res / "icons" / (std::string(kTourIcons[t]) + ".tga"), PaintTourIcon(t, 128, fonts));
  {
    // The bracket's hall: a tournament arena, dimmed so the boxes read over it.
    titleart::HallStyle arena{};
    arena.wall = Rgba{0.1f, 0.12f, 0.2f, 1};
    arena.wallTrim = Rgba{0.5f, 0.42f, 0.2f, 1};
    arena.floor = Rgba{0.18f, 0.08f, 0.08f, 1};
    arena.cloth = Rgba{0.1f, 0.3f, 0.55f, 1};
    arena.lamp = Rgba{1, 0.95f, 0.8f, 1};
    arena.rail = Rgba{0.25f, 0.13f, 0.06f, 1};
    arena.lamps = 3;
    arena.viewShift = 0;
    arena.tableScale = 1.0f;
    arena.windows = false;
    Canvas hall = titleart::PaintHall(arena, 1024, 768, 563);
    for (int y = 0; y < hall.height; ++y)
      for (int x = 0; x < hall.width; ++x) hall.Blend(x, y, Rgba{0.01f, 0.02f, 0.05f, 1}, 0.62f);
    ok &= Write(res / "Montecarlo03.tga", hall);
  }
  // The global pointer refers to a local object, so it is cleared before main returns and the
  // logger is destroyed.
  g_MessageLogger = nullptr;
  fs::remove(out / ".protourart.log");
  return ok ? 0 : 1;
}
