#pragma once
// The trainer's message box: the table shows through it; its answers go to
// the running trainer.
#include "ui/frontend/gwMsgBox.h"

class geDisplay;
class geInput;
class geLang;

class gwMsgTrainer : public gwMsgBox {
 public:
  gwMsgTrainer() : gwMsgBox(true) { m_kind = MSG_KIND_TRAINER; }

 protected:
  void OnAnswer(int answer) override;
};

// Builds, fills (no Escape) and pushes a trainer box; null labels hide their
// buttons. False when the box could not be made.
bool ShowTrainerBox(geDisplay* display, geInput* input, geLang* lang, const char* title, const char* text,
                    const char* first, const char* third, const char* second, bool centred);
