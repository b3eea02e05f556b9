/*
 * Closes the career event box, then carries out its event: each closing route lets the base class
 * act first and then calls FollowUp, which works only once.
 */
#include "careers/hustler/dialogs/gwCareerMsgBox.h"

#include "careers/hustler/CareerPlay.h"
#include "engine/log/geMessageLogger.h"

bool gwCareerMsgBox::EndDialog(int32_t result) {
  const bool ended = gwMsgBox::EndDialog(result);
  FollowUp();
  return ended;
}

bool gwCareerMsgBox::OnCancel() {
  const bool ended = gwMsgBox::OnCancel();
  FollowUp();
  return ended;
}

void gwCareerMsgBox::OnAnswer(int answer) {
  gwMsgBox::OnAnswer(answer);
  FollowUp();
}

void gwCareerMsgBox::FollowUp() {
  if (m_done) return;
  // Set before the event runs, so a close from within OnEventBoxOK cannot repeat it.
  m_done = true;
  geLogPrintf(g_MessageLogger, 0, 3, "gwCareerMsgBox - closed, its event %d follows", m_event);
  if (g_CareerPlay) g_CareerPlay->OnEventBoxOK(m_event);
}
