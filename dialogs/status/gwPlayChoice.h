#pragma once
// The play-choice prompt for the prompt ids 158 to 175: the choices left to the
// incoming player after a foul, an illegal break or the opponent's push out,
// each answer acting on the game through the game procedure.
#include "dialogs/status/gwFSMsgBox.h"

class gwPlayChoice : public gwFSMsgBox {
 public:
  void Setup(int promptId, const char* title, const char* body, const char* label1, const char* label2,
             const char* label3, const char* label4);

  void OnInitDialog() override;
  void OnAnswer1() override { AnswerIfInUse(1); }
  void OnAnswer2() override { AnswerIfInUse(2); }
  void OnAnswer3() override { AnswerIfInUse(3); }
  void OnAnswer4() override { AnswerIfInUse(4); }
  void Show3DView(bool on) override;
  // Escape answers 3 when that button is in use.
  bool OnCancel() override;

  // Carries out the answer; false when the box stays open (the free-ball nomination).
  bool Answer(int answer);

 private:
  void AnswerIfInUse(int answer);
  int m_promptId = 0;
  bool m_stickShown = false;
};
