#pragma once
// The one place where the program installs the screens, the dialogs, the
// profiles, the opponent and the drawing behind the shell's seams. The entry
// calls InstallProgramLinks before the shell starts and RemoveProgramLinks
// after it has gone; what a subsystem of this build does not bring keeps its
// seam's logged "not available" answer.
void InstallProgramLinks();
void RemoveProgramLinks();

// The quick game the main menu's Quick Play starts while the set-up dialog is
// not part of the build: eight-ball for two players at the table of the first
// room, started on the next frame. False when there is no game frame.
bool StartDefaultQuickGame();
