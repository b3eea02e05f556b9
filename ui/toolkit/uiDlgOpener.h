#pragma once
// What a unit's plain dialog openers build with (the dialog manager, display,
// input and language table the program sets once they exist), and the push of
// a new dialog onto that manager: a dialog that cannot be created is logged
// under the unit's name and deleted, and the opener answers false.
#include "engine/log/geMessageLogger.h"
#include "ui/toolkit/uiDlgMan.h"

class geDisplay;
class geInput;
class geLang;
class uiDlg;

struct uiDlgOpener {
  constexpr explicit uiDlgOpener(const char* unitName) : unit(unitName) {}

  void Set(uiDlgMan* dialogManager, geDisplay* d, geInput* i, geLang* l) {
    manager = dialogManager;
    display = d;
    input = i;
    lang = l;
  }

  // Without a manager of its own the program's (g_DlgMan) takes the dialog.
  template <class D>
  bool Push(D* dialog, uiDlg* opener) const {
    uiDlgMan* man = manager ? manager : g_DlgMan;
    if (!man || !display || !dialog->CreateDlg(display, input, lang, opener)) {
      geLogPrintf(g_MessageLogger, 0, 0, "%s - cannot open dialog %d", unit, D::kDialogId);
      delete dialog;
      return false;
    }
    man->Push(dialog, 0);
    return true;
  }

  const char* unit;
  uiDlgMan* manager = nullptr;
  geDisplay* display = nullptr;
  geInput* input = nullptr;
  geLang* lang = nullptr;
};
