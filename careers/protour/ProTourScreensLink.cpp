#include "careers/protour/ProTourScreensLink.h"

#include "engine/log/geMessageLogger.h"

void ProTourScreens::NotAvailable(const char* operation) {
  ++m_calls;
  m_last = operation;
  geLogPrintf(g_MessageLogger, 0, 0, "ProTourScreens::%s - not available", operation);
}

void ProTourScreens::ShowBetweenSeasons(int) { NotAvailable("ShowBetweenSeasons"); }
void ProTourScreens::ShowSchedule(bool) { NotAvailable("ShowSchedule"); }
void ProTourScreens::ShowBrackets(RHEvent*) { NotAvailable("ShowBrackets"); }
void ProTourScreens::ShowAchievements(int) { NotAvailable("ShowAchievements"); }
void ProTourScreens::ShowRankings() { NotAvailable("ShowRankings"); }
void ProTourScreens::ShowFixtures(int) { NotAvailable("ShowFixtures"); }
void ProTourScreens::ShowPlayerProfile(int) { NotAvailable("ShowPlayerProfile"); }
void ProTourScreens::ShowSeasonEnd(int, int, int, const char*, const char*) { NotAvailable("ShowSeasonEnd"); }
void ProTourScreens::FlashAchievement(int, int, int) { NotAvailable("FlashAchievement"); }
void ProTourScreens::ShowCareerManager() { NotAvailable("ShowCareerManager"); }
