#pragma once
// Plain entry points for the program unit: each builds its dialog with the
// dialog manager, display, input and language table set here and pushes it
// with request code 0; false when it cannot.
class uiDlg;
class uiDlgMan;
class geDisplay;
class geInput;
class geLang;

void SetProfileDialogContext(uiDlgMan* manager, geDisplay* display, geInput* input, geLang* lang);

bool OpenLoadGame(uiDlg* parent);
// callback (result, request id) receives a cancel; the save is done by the overwrite question's answer.
bool OpenSaveGame(void (*callback)(int, int), int requestId, bool offerPost);
bool OpenProfileStats(uiDlg* parent);
bool OpenHighScores(uiDlg* parent);
bool OpenProfileLoad(uiDlg* parent);
bool OpenProfileDelete(int careerKind);
bool OpenNewProfile(int careerKind);
bool OpenLoadOnline(uiDlg* parent);
