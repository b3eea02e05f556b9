#include "profiles/dialogs/ProfileOpeners.h"

#include "engine/log/geMessageLogger.h"
#include "profiles/dialogs/gwLoadGame.h"
#include "profiles/dialogs/gwLoadOnline.h"
#include "profiles/dialogs/gwNewProfile2.h"
#include "profiles/dialogs/gwProfileDelete.h"
#include "profiles/dialogs/gwProfileLoad.h"
#include "profiles/dialogs/gwProfileMoneyList.h"
#include "profiles/dialogs/gwProfileStats.h"
#include "profiles/dialogs/gwSaveGame.h"
#include "ui/toolkit/uiDlgMan.h"

namespace {
struct Context {
  uiDlgMan* manager = nullptr;
  geDisplay* display = nullptr;
  geInput* input = nullptr;
  geLang* lang = nullptr;
} g_context;

template <class D>
bool Push(D* dialog, uiDlg* opener) {
  uiDlgMan* man = g_context.manager ? g_context.manager : g_DlgMan;
  if (!man || !g_context.display ||
      !dialog->CreateDlg(g_context.display, g_context.input, g_context.lang, opener)) {
    geLogPrintf(g_MessageLogger, 0, 0, "ProfileOpeners - cannot open dialog %d", D::kDialogId);
    delete dialog;
    return false;
  }
  man->Push(dialog, 0);
  return true;
}
}  // namespace

void SetProfileDialogContext(uiDlgMan* manager, geDisplay* display, geInput* input, geLang* lang) {
  g_context = Context{manager, display, input, lang};
}

bool OpenLoadGame(uiDlg* parent) { return Push(new gwLoadGame(), parent); }
bool OpenSaveGame(void (*callback)(int, int), int requestId, bool offerPost) {
  return Push(new gwSaveGame(callback, requestId, offerPost), nullptr);
}
bool OpenProfileStats(uiDlg* parent) { return Push(new gwProfileStats(), parent); }
bool OpenHighScores(uiDlg* parent) { return Push(new gwProfileMoneyList(), parent); }
bool OpenProfileLoad(uiDlg* parent) { return Push(new gwProfileLoad(), parent); }
bool OpenProfileDelete(int careerKind) { return Push(new gwProfileDelete(careerKind), nullptr); }
bool OpenNewProfile(int careerKind) { return Push(new gwNewProfile2(careerKind), nullptr); }
bool OpenLoadOnline(uiDlg* parent) { return Push(new gwLoadOnline(), parent); }
