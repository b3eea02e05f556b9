#pragma once
// The answers to the questions of the pending commands and of the save dialog.

// The path the next save request writes (260 characters).
extern char g_SavePath[260];

// Carries out what the answer (1 first button, 2 second or Escape, 11 third)
// to the request means.
void ProcessResult(int answer, int requestId);
// Builds the save path of a (trimmed, legal) name in the saved-games folder;
// asks "File Exists!" when the file is there (false), else confirms at once (true).
// *failed tells whether the name was refused or the save failed (the player
// was told), so that the save dialog stays open for another try.
bool IFCheckOverwrite(const char* name, int requestId, int option, bool* failed = nullptr);
