#pragma once
// The computer's call shown on the table: the call-shot prompt in its display
// kinds, closing itself after three seconds (the status display's tick).
#include "opponent/search/OpponentSeams.h"

class ProgramCallShot : public OppCallShotDialog {
 public:
  bool Open(int32_t kind, int32_t ball, int32_t pocket) override;
  bool IsOpen() override;
};
