#pragma once
// The in-game menu's seam answered by the running game: its items post key
// control's prompts, read the key-command table and the game font
// preference, and close the menu through the game frame.
#include "dialogs/ingame/InGameLink.h"

class ProgramInGame : public InGameLink {
 public:
  void PostPrompt(int prompt) override;
  void CallShot() override;
  // "Play Last Movie" of the money career (program/ProgramCareers.cpp).
  void PlayCareerMovie() override;
  // "Steam": the store's achievements page (program/ProgramStore.cpp).
  void ShowStoreOverlay() override;
  std::string CommandName(int command) override;
  std::string CommandKeyText(int command) override;
  int GameFontSize() override;
  // 1 closes the menu in the frame's escape step.
  void SetMenuRequest(int request) override;
  bool OpenSettings() override;
  // The file type the game procedure kept from the last load.
  int NextShotFileType() override;
  // The Pro Tour's achievements and the current opponent's profile card
  // (program/ProgramProTour.cpp).
  void ShowAchievements() override;
  void ShowOpponentProfile() override;
  // The tournament sheet: the Pro Tour's bracket first (program/ProgramProTour.cpp),
  // else the room tournament's (program/ProgramCareers.cpp).
  void ShowTournamentSheet() override;
};
