/*
 * Creates a small or large callback box from one argument struct and hands it to the dialog
 * manager. Both box classes go through the same template, so they need matching constructors,
 * CreateDlg and SetMessage.
 */
#include "ui/frontend/feMessageBox.h"

#include "engine/log/geMessageLogger.h"
#include "ui/frontend/gwMsgSimpleDlg.h"
#include "ui/frontend/gwMsgSimpleDlgLarge.h"
#include "ui/toolkit/uiDlgMan.h"

namespace {
// Makes an empty label count as null, which is what hides a button.
const char* Label(const char* text) { return text && *text ? text : nullptr; }

template <class Box>
int Open(uiDlgMan* manager, geDisplay* display, const feMessageBoxArgs& a) {
  Box* box = new Box(a.sceneFlag, a.callback, a.userValue);
  box->CreateDlg(display, nullptr, nullptr, nullptr);
  // SetMessage takes the third label before the second.
  box->SetMessage(a.title, a.body, Label(a.first), Label(a.third), Label(a.second), a.align, a.escape);
  // Negative request codes are passed on as 0.
  const int request = a.requestCode > 0 ? a.requestCode : 0;
  return a.atBottom ? manager->PushBottom(box, request) : manager->Push(box, request);
}
}  // namespace

int feMessageBox(uiDlgMan* manager, geDisplay* display, const feMessageBoxArgs& args) {
  // Checked before anything is allocated, so a refusal leaves nothing to free.
  if (!manager || !display) {
    geLogPrintf(g_MessageLogger, 0, 0, "feMessageBox: no dialog manager for \"%s\"",
                args.title ? args.title : "");
    return -1;
  }
  return args.large ? Open<gwMsgSimpleDlgLarge>(manager, display, args)
                    : Open<gwMsgSimpleDlg>(manager, display, args);
}
