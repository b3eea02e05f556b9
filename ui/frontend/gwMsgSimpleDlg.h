#pragma once
// The message box with a result callback. The callback runs once
// with the answer (1, 2 or 11), inside the answer's handler; the third answer
// closes the box with result 1. A box ended by other code passes its result.
#include "ui/frontend/gwMsgBox.h"

class gwMsgSimpleDlg : public gwMsgBox {
 public:
  gwMsgSimpleDlg(bool sceneFlag, gwMsgCallback callback, intptr_t userValue);
  bool EndDialog(int32_t result) override;
  bool OnCancel() override;
  intptr_t UserValue() const { return m_userValue; }

 protected:
  void OnAnswer(int answer) override;

 private:
  void Call(int answer);
  gwMsgCallback m_callback;
  intptr_t m_userValue;
  bool m_called = false;
};
