#pragma once
// The store platform in the running game: the Pro Tour achievements report
// to the manager, the in-game menu's "Steam" shows the achievements page and
// the stand-in's page is shown as a message box.
void InstallProgramStore();
void RemoveProgramStore();

// The text of the stand-in's achievements page for these unlocked names.
#include <string>
#include <vector>
std::string StoreAchievementsPageText(const std::vector<std::string>& unlocked);
