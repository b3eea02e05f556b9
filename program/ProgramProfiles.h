#pragma once
// The profile and game-file dialogs behind the program's seams: the players'
// profile store, the main menu's Load Game, and the dialog requests of the
// pending commands (load and save game, career statistics).
struct DialogRequest;

// Makes the profile store and registers the openers; RemoveProgramProfiles undoes both.
void InstallProgramProfiles();
// Makes the profile store when there is none; true once one exists.
bool MakeProgramPlayerProfile();
void RemoveProgramProfiles();
// The dialogs of a command request this unit opens; false for any other request
// or when the dialog cannot be opened.
bool OpenProfilesDialog(const DialogRequest& request);
