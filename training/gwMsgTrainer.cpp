#include "training/gwMsgTrainer.h"

#include "engine/log/geMessageLogger.h"
#include "training/Trainer.h"
#include "ui/frontend/feMsgLayout.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiText.h"

void gwMsgTrainer::OnAnswer(int answer) {
  // The box closes first: the trainer's answer may load the next exercise
  // (closing every dialog) or end the course, and this box is not touched
  // after it.
  if (answer == fe::ANSWER_SECOND)
    uiDlg::OnCancel();
  else
    uiDlg::EndDialog(1);
  if (g_Trainer) g_Trainer->OnMessageBoxResult(answer);
}

bool ShowTrainerBox(geDisplay* display, geInput* input, geLang* lang, const char* title, const char* text,
                    const char* first, const char* third, const char* second, bool centred) {
  if (!g_DlgMan) return false;
  auto* box = new gwMsgTrainer();
  if (!box->CreateDlg(display, input, lang, nullptr)) {
    delete box;
    return false;
  }
  box->SetMessage(title, text, first, third, second, centred ? UI_TS_CENTER : 0, false);
  g_DlgMan->Push(box, 0);
  geLogPrintf(g_MessageLogger, 0, 3, "Trainer box - %s - %s", title ? title : "", text ? text : "");
  return true;
}
