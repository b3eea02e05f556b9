#pragma once
// The progress box: no buttons; each step appends a dot to the body and draws
// a frame at once, so the box shows while its opener works on the main thread.
#include "ui/frontend/gwMsgBox.h"

class gwMsgBoxAnim : public gwMsgBox {
 public:
  gwMsgBoxAnim();
  // Step 1 ends the box (result 1); any other step adds a dot.
  void OnTick(uint32_t step, uint32_t time) override;
};
