#include "program/ProgramProTour.h"

#include "careers/protour/ProTourScreensLink.h"

namespace {

// The Pro Tour's screens; until their library is in, each one is recorded and
// logged as not available.
class ProgramProTourScreens : public ProTourScreens {};

ProgramProTourScreens g_proTourScreens;

}  // namespace

void InstallProgramProTour() { InstallLink<ProTourScreens>(&g_proTourScreens); }

void RemoveProgramProTour() { InstallLink<ProTourScreens>(nullptr); }
