#pragma once
// Installs and removes the frame's movie link (career and lesson movies).
void InstallProgramMovies();
void RemoveProgramMovies();
// The lessons' shell the program installs (tests install the same one).
class LessonHost;
LessonHost& ProgramLessonHostLink();

class uiDlg;
// Pushes a new lesson list (the main menu's lessons entry and the training
// offer's Skip for the lessons); false when it could not be made.
bool OpenVideoLessons(uiDlg* over);

// The settings of the lessons: "Instructor Address", the web page the lesson
// list's logo opens (only http and https addresses are opened).
extern const char* const kLessonsRegistryKey;
