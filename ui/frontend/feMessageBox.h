#pragma once
// Makes, fills and pushes a callback box: the one function the system's
// message boxes go through.
#include <cstdint>

#include "ui/frontend/gwMsgBox.h"

class uiDlgMan;

struct feMessageBoxArgs {
  gwMsgCallback callback = nullptr;
  intptr_t userValue = 0;
  const char* title = "";
  const char* body = "";
  const char* first = nullptr;  // null or empty: no button
  const char* second = nullptr;
  const char* third = nullptr;
  bool sceneFlag = false;  // the 3-D scene stays drawn behind the box
  bool atBottom = false;   // PushBottom instead of Push
  int requestCode = 0;
  bool escape = true;
  bool large = false;
  int align = 1;
};

// The dialog manager's push result; -1 when there is no manager or no display
// (logged, the callback is not called).
int feMessageBox(uiDlgMan* manager, geDisplay* display, const feMessageBoxArgs& args);
