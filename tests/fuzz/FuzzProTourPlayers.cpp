// The Pro Tour players file "players.xml": read onto the tours of a small
// season, then written out again and read back.
#include <string>

#include "careers/protour/RHSeason.h"
#include "careers/protour/RHTour.h"
#include "dialogs/interface/IFFolders.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rhfuzz::ClearScratch();
  const std::string path = rhfuzz::WriteInput("dezoriv/protour/players.xml", data, size);
  IFSetProgramFolder(rhfuzz::ScratchDir().c_str());
  RHSeason season;
  for (int i = 0; i < 4; ++i) {
    auto* tour = new RHTour();
    tour->Init("Tour " + std::to_string(i), i, 4, 4, 0, 0, 1);
    season.AddTour(tour);
  }
  season.LoadOpponents();
  if (season.m_numOpponents > 0 &&
      Write_PlayersXML(season.m_opponents.data(), season.m_numOpponents, path.c_str())) {
    RHSeason again;
    again.LoadOpponents();
  }
  return 0;
}
