#include "careers/hustler/dialogs/gwCareerMsgBox.h"

#include "careers/hustler/CareerPlay.h"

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

void gwCareerMsgBox::FollowUp() {
  if (m_done) return;
  m_done = true;
  if (g_CareerPlay) g_CareerPlay->OnEventBoxOK(m_event);
}
