#pragma once
// The career event box: a message box with "OK" that, when it closes, carries
// out the career event it announces (a boss beaten, bankruptcy, the final
// boss broke or lost to). The follow-up runs however the box closes, so an
// Escape never leaves a career unmarked or a bankrupt player broke.
#include "ui/frontend/gwMsgBox.h"

class gwCareerMsgBox : public gwMsgBox {
 public:
  // The room of the match that just ended stays drawn behind the box.
  explicit gwCareerMsgBox(int kind) : gwMsgBox(true), m_event(kind) {}
  bool EndDialog(int32_t result) override;
  bool OnCancel() override;
  int Event() const { return m_event; }
  void OnOK() { EndDialog(1); }

 protected:
  // The box's own answer buttons close it without the virtual calls above.
  void OnAnswer(int answer) override;

 private:
  void FollowUp();
  int m_event;
  bool m_done = false;
};
