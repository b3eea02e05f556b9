#pragma once
// Entry points of the money career's screens for the program: each builds its
// dialog with the dialog manager, display, input and language table set here
// and pushes it with request code 0; false when it cannot (logged).
class uiDlgMan;
class geDisplay;
class geInput;
class geLang;
class Tourney;

void SetCareerDialogContext(uiDlgMan* manager, geDisplay* display, geInput* input, geLang* lang);

// The careers dialog (the main menu's career entry).
bool OpenCareerManager();
// The career map of the running career; with room, the current room's dialog over it.
bool OpenCareerScreens(bool room);
// The cue case, as the key command opens it (not from the shop).
bool OpenCueCase();
// The career event box of a kind; "OK" (or any other way it closes) runs the event's follow-up.
bool OpenCareerEventBox(int kind, const char* title, const char* text);
// The room tournament's offer for a room number.
bool OpenTournamentOffer(int roomNumber, const char* title, const char* text, const int amounts[4]);
// The bracket of a tournament; below: under the dialog now on top.
bool OpenTournamentBracket(Tourney* tourney, bool below);
