#pragma once
// The money career as the running program reaches it: the match's and the
// frame's career link, the career's services (the game procedure, the frame,
// the movie player, the screens' boxes) and the opponent's career level.
void InstallProgramCareers();
void RemoveProgramCareers();
// The cue case of the key command "Open Cue Case".
bool OpenProgramCueCase();
// The in-game tournament sheet of a running room tournament; false when none runs.
bool ShowRoomTournamentSheet();
