/*
 * Creates each profile or game-file dialog on request and hands it to one shared opener.
 * SetProfileDialogContext gives that opener its manager, display, input and language table, so it
 * has to run before the Open functions.
 */
#include "profiles/dialogs/ProfileOpeners.h"

#include "profiles/dialogs/gwLoadGame.h"
#include "profiles/dialogs/gwLoadOnline.h"
#include "profiles/dialogs/gwNewProfile2.h"
#include "profiles/dialogs/gwProfileDelete.h"
#include "profiles/dialogs/gwProfileLoad.h"
#include "profiles/dialogs/gwProfileMoneyList.h"
#include "profiles/dialogs/gwProfileStats.h"
#include "profiles/dialogs/gwSaveGame.h"
#include "ui/toolkit/uiDlgOpener.h"

namespace {
uiDlgOpener g_opener("ProfileOpeners");
}  // namespace

void SetProfileDialogContext(uiDlgMan* manager, geDisplay* display, geInput* input, geLang* lang) {
  g_opener.Set(manager, display, input, lang);
}

bool OpenLoadGame(uiDlg* parent) { return g_opener.Push(new gwLoadGame(), parent); }
// Like the delete and new-profile openers, this one pushes without a parent and passes its
// arguments to the dialog's constructor. No pointer to the dialog is kept here, so nothing on this
// side can release it after Push.
bool OpenSaveGame(void (*callback)(int, int), int requestId, bool offerPost) {
  return g_opener.Push(new gwSaveGame(callback, requestId, offerPost), nullptr);
}
bool OpenProfileStats(uiDlg* parent) { return g_opener.Push(new gwProfileStats(), parent); }
bool OpenHighScores(uiDlg* parent) { return g_opener.Push(new gwProfileMoneyList(), parent); }
bool OpenProfileLoad(uiDlg* parent) { return g_opener.Push(new gwProfileLoad(), parent); }
bool OpenProfileDelete(int careerKind) { return g_opener.Push(new gwProfileDelete(careerKind), nullptr); }
bool OpenNewProfile(int careerKind) { return g_opener.Push(new gwNewProfile2(careerKind), nullptr); }
bool OpenLoadOnline(uiDlg* parent) { return g_opener.Push(new gwLoadOnline(), parent); }
