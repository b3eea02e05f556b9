#pragma once
// The call-shot prompt: the shooter picks a ball and a pocket (or a pocket, the
// free ball, the ball on, a colour) on the table overview; OK hands the call to
// the game. With the "Opponent" kinds it shows the computer's call for three
// seconds.
#include <cstdint>

#include "dialogs/status/gwFSMsgBox.h"

class gwCallShot : public gwFSMsgBox {
 public:
  gwCallShot();
  ~gwCallShot() override;

  void Setup(int kind, int ball, int pocket, bool selectBall, bool selectPocket, bool escapeCloses);

  void OnInitDialog() override;
  void OnAnswer1() override { OnOK(); }
  void OnAnswer2() override { OnSecondButton(); }
  void OnAnswer3() override { OnCancelButton(); }
  void OnAnswer4() override {}
  void OnUp() override { Direction(0); }
  void OnDown() override { Direction(1); }
  void OnLeft() override { Direction(2); }
  void OnRight() override { Direction(3); }
  void Show3DView(bool on) override;
  void OnPick(int x, int y) override;
  bool OnCancel() override {
    OnCancelButton();
    return true;
  }

  void OnOK();
  void OnCancelButton();
  void OnSecondButton();
  // Picks as a click would: a ball 1 to 22 or a pocket as 23 + p.
  void Pick(int hit);
  void StepBall(int direction);
  void StepPocket(int direction);
  // Every frame: the computer's call closes itself after three seconds.
  void CheckTimeout(double now);
  void UpdateOKButton();
  bool OKReady() const;

  int Ball() const { return m_ball; }
  int Pocket() const { return m_pocket; }
  int Kind() const { return m_kind; }
  uint32_t AllowedBalls() const { return m_allowedBalls; }
  void SetDirectionMode(int mode) { m_directionMode = mode; }

 private:
  void Direction(int d);
  void ShowBallSelection();
  void ShowPocketSelection();
  void HideMarkers();
  void RestoreAfterClose();

  bool m_savedTracking = false;
  int m_ball = -2;
  int m_pocket = -1;
  int m_kind = 0;
  uint32_t m_allowedPockets = 63;
  uint32_t m_allowedBalls = 0x3FFFFF;
  bool m_selectBall = false, m_selectPocket = false;
  bool m_stickShown = false;
  bool m_cancelAllowed = false;
  int m_directionMode = 0;
  double m_openTime = 0.0;
};

// The open call-shot prompt, or null.
extern gwCallShot* g_CallShot;
