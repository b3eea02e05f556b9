/*
 * Advances the progress box by one step per tick, until step 1 ends it.
 */
#include "ui/frontend/gwMsgBoxAnim.h"

#include <cstring>

#include "ui/frontend/FrontEndHost.h"
#include "ui/toolkit/uiText.h"

gwMsgBoxAnim::gwMsgBoxAnim() : gwMsgBox(false) { m_kind = MSG_KIND_PROGRESS; }

void gwMsgBoxAnim::OnTick(uint32_t step, uint32_t time) {
  (void)time;
  if (step == 1) {
    uiDlg::EndDialog(UI_RESULT_OK);
    return;
  }
  const size_t n = std::strlen(m_body);
  // The last dot goes in at length 510, which leaves byte 511 for the terminator.
  if (n + 1 < sizeof(m_body)) m_body[n] = '.', m_body[n + 1] = 0;
  if (m_c.body) m_c.body->SetWindowText(m_body);
  FEHost().RenderNow();
}
