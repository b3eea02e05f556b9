#pragma once
// The one place where the program installs the screens, the dialogs, the
// profiles, the opponent and the drawing behind the shell's seams. The entry
// calls InstallProgramLinks before the shell starts and RemoveProgramLinks
// after it has gone; what a subsystem of this build does not bring keeps its
// seam's logged "not available" answer.
void InstallProgramLinks();
void RemoveProgramLinks();
// At the first table of each game type every link the program has reached is
// logged with whether an implementation is installed in it; one left empty is
// an error (its callers get the defaults).
void ReportLinksAtTheTable(int gameType);
