// uiart: paints the dialogs' buttons, panels and dividers into the interface archive.
//   uiart --out DIR
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/tools/uiart/UiArtPainter.h"
#include "content/tools/uiart/UiArtPortraits.h"
#include "opponent/search/OpponentPersonas.h"

// Exits with 2 on a wrong command line, 1 at the first file that cannot be written and 0 when all
// are done. Files written before a failure stay in place.
int main(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]) != "--out") {
    std::fprintf(stderr, "usage: uiart --out DIR\n");
    return 2;
  }
  const std::filesystem::path dir = std::filesystem::path(argv[2]) / "art" / "ui" / "res.ark";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::vector<uiart::Output> pictures = uiart::AllPictures();
  std::vector<std::string> roster, players;
  for (int i = 0; i < kBuiltInProfiles; ++i) roster.push_back(BuiltInProfiles()[i].name);
  // players runs parallel to roster: entry i names the profile whose face roster entry i shows.
  // Every later push must go to both.
  players = roster;
  // The money career's rooms show the players by their nicknames: the same face.
  for (int i = 0; i < kBuiltInProfiles; ++i) {
    const std::string& nick = BuiltInProfiles()[i].nickname;
    // A nickname already in the list, as a name or an earlier nickname, is skipped so that no
    // entry appears twice.
    if (std::find(roster.begin(), roster.end(), nick) != roster.end()) continue;
    roster.push_back(nick);
    players.push_back(BuiltInProfiles()[i].name);
  }
  uiart::AddPortraits(roster, &pictures, players);
  for (const uiart::Output& out : pictures) {
    // The error code is not examined; a missing directory shows up when the stream fails below.
    std::filesystem::create_directories((dir / out.name).parent_path(), ec);
    std::ofstream file(dir / out.name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.bytes.data()), (std::streamsize)out.bytes.size());
    file.close();
    // Tested after close, so errors from the final flush count too.
    if (!file) {
      std::fprintf(stderr, "uiart: cannot write %s\n", (dir / out.name).string().c_str());
      return 1;
    }
  }
  return 0;
}
