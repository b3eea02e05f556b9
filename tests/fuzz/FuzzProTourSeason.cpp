// The Pro Tour season file "season.xml": read into a season, every tour,
// event and bracket slot walked, the opponents relinked.
#include <string>

#include "careers/protour/RHEvent.h"
#include "careers/protour/RHSeason.h"
#include "careers/protour/RHTour.h"
#include "dialogs/interface/IFFolders.h"
#include "tests/fuzz/FuzzSupport.h"

// The input length picks the career game, then the season loaded from the scratch folder is walked
// by the counts its own objects report.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rhfuzz::ClearScratch();
  rhfuzz::WriteInput("dezoriv/protour/season.xml", data, size);
  IFSetProgramFolder(rhfuzz::ScratchDir().c_str());
  RHSeason season;
  season.m_careerGame = size % 7;
  season.LoadSeason();
  season.RelinkOpponents();
  size_t slots = 0;
  for (int t = 0; t < season.NumTours(); ++t) {
    const RHTour* tour = season.GetTour(t);
    for (int e = 0; e < tour->EventCount(); ++e) {
      const RHEvent* event = tour->GetEvent(e);
      for (int m = 0; m < event->m_numMatches; ++m)
        if (const RHMatch* match = event->GetMatch(m)) slots += match->m_games1.size();
      for (int p = 0; p < event->NumPayouts(); ++p) slots += event->GetPayout(p)->label.size();
    }
  }
  // Summing the sizes gives the walk a result the optimiser must keep. No real sum reaches the
  // largest size_t, so this returns 0, as libFuzzer expects of an accepted input.
  return slots == size_t(-1);
}
