#pragma once
// Plain entry points for the program unit, which registers them with the main
// menu and the in-game commands: each builds its dialog with the program's
// dialog manager and display and pushes it; false when it cannot.
class uiDlg;
class uiDlgMan;
class geDisplay;
class geInput;
class geLang;
struct GameSettings;
struct TableSettings;

// The display, input and language table the openers build with; the program
// sets them once its dialog manager exists.
void SetSetupDialogContext(uiDlgMan* manager, geDisplay* display, geInput* input, geLang* lang);

bool OpenQuickPlay(uiDlg* parent);
// The rules of a running game, read-only (command 38).
bool OpenGameRulesView(const GameSettings& settings, int playerCount, const char* names /* 2 x 128 */);
// The table of a running game, view-only (command 35).
bool OpenCustomTableView(int room, int gameType, const TableSettings& table);
