#pragma once
// Installs and removes the frame's movie link (career and lesson movies).
void InstallProgramMovies();
void RemoveProgramMovies();

class uiDlg;
// Pushes a new lesson list (the main menu's lessons entry and the training
// offer's Skip for the lessons); false when it could not be made.
bool OpenVideoLessons(uiDlg* over);
