#include "program/ProgramStatusInputs.h"

#include "dialogs/ingame/gwInGame.h"
#include "dialogs/ingame/gwRecord.h"
#include "dialogs/status/gwStatus.h"
#include "ui/frontend/gwQuickRef.h"

namespace {

template <class T>
uiDlg* Build(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  auto* d = new T();
  if (d->CreateDlg(display, input, lang, parent)) return d;
  delete d;
  return nullptr;
}

// The quick reference's close tab takes it down through the status display.
void CloseQuickRef() {
  if (g_Status) g_Status->ShowQuickRef(false);
}

}  // namespace

uiDlg* ProgramStatusInputs::CreateChild(int kind, geDisplay* display, geInput* input, geLang* lang,
                                        uiDlg* parent) {
  switch (kind) {
    case CHILD_RECORD_BAR:
      return Build<gwRecord>(display, input, lang, parent);
    case CHILD_QUICK_REF: {
      auto* q = static_cast<gwQuickRef*>(Build<gwQuickRef>(display, input, lang, parent));
      if (q) q->SetCloser(CloseQuickRef);
      return q;
    }
    case CHILD_IN_GAME_MENU:
      return Build<gwInGame>(display, input, lang, parent);
    default:
      return nullptr;
  }
}
