#pragma once
// What the start checks before the player sees the first screen: the program
// content the front end and the table cannot do without, and the leftovers of
// a run that was killed mid-save. Notices found at the start (the players
// database's among them) wait until the main menu stands, then show over it.
#include <string>

class geARKMan;

// An archive of the program folder that is there and whole (header, directory
// and every member inside the file); why it is not, otherwise. Reads the
// directory only; through the display's archive manager it stays open for use.
bool ProgramArchiveUsable(geARKMan* manager, const char* folder, const char* archive, std::string* why);

// The archives of the front end ("art/ui/res.ark") and of the table's drawing
// (its shaders, meshes and balls): a missing or damaged one gets the
// re-install box, and false (the program then closes: a game without them
// would show a black table).
bool CheckProgramContent(geARKMan* manager);

// Removes the stale temporaries of the game's own files (logged).
void RemoveStaleTemporaries();

void QueueStartNotice(const char* title, const std::string& text);
// Shows the waiting notices, in order, as the game's message boxes.
void ShowStartNotices();
