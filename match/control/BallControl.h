#pragma once
// Ball in hand and ball placement: the player places the cue ball where the
// game allows it or, in free practice, picks any ball and moves it. The
// handlers are called by Control::Run and by the key commands; main thread only.
#include <cstdint>

class BallControl {
 public:
  // Post heights of the hand marker: large while moving a ball, small while
  // placing a selected one.
  static constexpr float kLargeLow = 4.0f, kLargeHigh = 7.0f;
  static constexpr float kSmallLow = 1.0f, kSmallHigh = 4.0f;
  // A held ball stops this far short of another ball.
  static constexpr double kStopShort = 1.0 / 512.0;

  BallControl();
  ~BallControl();

  // State handlers; `start` is the first frame, dx/dy the frame's mouse movement.
  bool StartBallInHand(bool start);                        // GS_BALL_IN_HAND
  void MoveHeldBall(int32_t dx, int32_t dy);               // GS_BALL_IN_HAND_1
  bool StartMoveBall(bool start);                          // GS_MOVE_BALL
  void ViewWhileMoving(int32_t dx, int32_t dy);            // GS_MOVE_BALL_1
  void SelectAndMove(bool start, int32_t dx, int32_t dy);  // GS_SELECT_AND_MOVE
  void CenterHand(int32_t dx, int32_t dy);                 // GS_CENTER_HAND
  void WanderHand(int32_t dx, int32_t dy);                 // GS_WANDER_HAND
  bool EndWanderHand(bool start);                          // GS_WANDER_HAND_TERM
  // Puts a held ball that overlaps another back at its last free place.
  void RestoreHeldBall();

  void SetHandBoxVisible(bool visible);  // showing only works in free practice
  void HideHandBox();
  void SetSmallBox();
  void SetLargeBox();
  void ResetHand();
  // One placement step with the fine scale; 1 when the move was blocked.
  int32_t PlaceHeldBall(int32_t dx, int32_t dy);
  // Called by the scene's drawing.
  void DrawHandBox();

  // Internal steps, public for the key commands and tests.
  void CenterHandOnView();
  void SaveHeldBall();
  void FindNearestBall();
  void MoveHand(int32_t dx, int32_t dy);
  void MouseToHandMove(int32_t dx, int32_t dy, bool ball);
  void ClampHandToTable();
  void ApplyHeldBallMove();
  void LimitToD();
  void LimitToCaromSpot();
  int32_t LimitHeldBallMove();
  bool LiftOverBalls();
  void MoveBallByMouse(int32_t dx, int32_t dy);
  bool SelectNearestBall(bool start, int32_t dx, int32_t dy);

  // The held ball; an index outside 0..22 reads as the cue ball.
  int32_t HeldBall() const;
  void SetHeldBall(int32_t ball);
  const double* SavedLocation() const { return m_SavedLoc; }
  const double* PendingMove() const { return m_Pending; }
  void SetPendingMove(double x, double z);
  bool IsHandBoxVisible() const { return m_MarkerVisible != 0; }
  bool NeedsMarkerRebuild() const { return m_MarkerRebuild != 0; }
  // The marker's six points (three segments), x, z, height each.
  const float (*MarkerPoints() const)[3] { return m_Marker; }

 private:
  void RebuildMarkerPoints();
  void EaseAimViewTo(const double* location);

  double m_SavedLoc[3] = {0, 0, 0};
  int16_t m_HeldBall = 0;
  float m_Marker[6][3] = {};
  float m_MarkerLow = kLargeLow, m_MarkerHigh = kLargeHigh;
  float m_HandX = 0, m_HandZ = 0;
  double m_Pending[3] = {0, 0, 0};
  double m_Direction[3] = {0, 0, 0};
  double m_AllowedDistance = 0;
  int32_t m_MarkerVisible = 0;
  int32_t m_MarkerRebuild = 1;
  // Steps of the camera turns.
  int32_t m_SelectStep = 0, m_EndWanderStep = 0, m_BallInHandStep = 0, m_MoveBallStep = 0,
          m_SelectMoveStep = 0;
};

extern BallControl* g_BallControl;
