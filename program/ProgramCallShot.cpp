#include "program/ProgramCallShot.h"

#include "app/FrameD3DApp.h"
#include "dialogs/status/gwCallShot.h"
#include "engine/lang/geLang.h"
#include "ui/toolkit/uiDlgMan.h"

bool ProgramCallShot::Open(int32_t kind, int32_t ball, int32_t pocket) {
  if (!g_DlgMan || !g_Display) return false;
  auto* c = new gwCallShot();
  if (!c->CreateDlg(g_Display, g_Input, g_LangUI, nullptr)) {
    delete c;
    return false;
  }
  // Display only: nothing to pick, Escape closes it.
  c->Setup(kind, ball, pocket, false, false, true);
  g_DlgMan->Push(c, 0);
  return true;
}

bool ProgramCallShot::IsOpen() { return g_CallShot != nullptr; }
