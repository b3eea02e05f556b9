#pragma once
// The Pro Tour screens behind the controller's seam: each operation creates
// its dialog, builds it on the host's display and pushes it with request
// code 0; the flash goes to the status display's slots. A career screen that
// cannot be built is not pushed: the careers list comes back with a box.
// Without a display at all the seam's plain boxes keep the career going.
#include "careers/protour/ProTourScreensLink.h"

class geDisplay;
class geInput;
class geLang;
class uiDlg;

class ProTourScreenSet : public ProTourScreens {
 public:
  void ShowBetweenSeasons(int tour) override;
  void ShowSchedule(bool seasonOver) override;
  void ShowCareerManager() override;
  void ShowCareerStats() override;
  // The bracket stays until Play (the controller takes it down) or Career on Hold.
  void ShowBrackets(RHEvent* event) override;
  void ShowAchievements(int careerGame) override;
  void ShowRankings() override;
  void ShowFixtures(int playerId) override;
  // -1: the human's opponent in the season's current match.
  void ShowPlayerProfile(int playerId) override;
  void ShowSeasonEnd(int kind, int careerGame, int tour, const char* title, const char* text) override;
  void FlashAchievement(int kind, int careerGame, int tour) override;

  // The flash of a status display slot, built (not started); null when it cannot be built.
  static uiDlg* BuildFlash(int kind, int careerGame, int tour, int slot, geDisplay* display, geInput* input,
                           geLang* lang);
};
