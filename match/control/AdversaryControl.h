#pragma once
// The computer's turn on the screen: the camera goes to the preset view the
// user chose, the opponent is asked for its shot frame by frame, its decisions
// (pass, re-rack, resign, undo) go to the game flow, and the shot is shown as a
// person would play it: the cue ball carried to its place, the aim and english
// applied, practice strokes, and the strike through Control::RemoteShoot. The
// carry and stroke animations also serve replays and recorded shots. Main
// thread only; every ease runs on the game clock.
#include <cstdint>

#include "match/game/Game.h"

class AdversaryControl {
 public:
  AdversaryControl();
  ~AdversaryControl();

  // Views 2 and 3 from the camera's field of view and the table.
  void ComputeViewPresets();
  // View 1, the user's stored view (80 bytes, saved with the preferences).
  void SetView(const CameraView& view);
  void GetView(CameraView* view) const;
  // View 1 = the camera's current view.
  void ApplyView();
  const CameraView& Preset(int32_t which) const { return m_Views[which < 1 ? 0 : which > 3 ? 2 : which - 1]; }

  bool IsActive() const { return m_Active != 0; }
  void SetActive(bool active) { m_Active = active ? 1 : 0; }

  bool MoveToPresetView(bool start);
  // 1 the shot was fired (and on every later call once the turn has ended), 2
  // the game flow took the turn over, else 0.
  int32_t Run(bool start);
  // GS_ACTION, stored by the game tick as the current state.
  int32_t StartShot(int32_t currentState);

  bool PlaceCueBall(bool start);
  bool ApplyPlannedAim();
  bool AnimateStroke(bool start);
  bool ShowComputerShot(bool start);
  bool TurnToAimView(bool start);

  int32_t RunStep() const { return m_RunStep; }

 private:
  void EaseStickDistance(bool start, double from, double change);
  void StrikeStickDistance(bool start, double from, double change);
  void TakeTheTurnOver(int32_t answer, int32_t* result);

  CameraView m_Views[3];
  int32_t m_Active = 0;
  // Cue-ball carry: start x, z and the distances to the target.
  double m_CueStartX = 0, m_CueStartZ = 0, m_CueDistX = 0, m_CueDistZ = 0;
  // Stick-distance eases.
  double m_StickStart = 0, m_StickChange = 0;
  uint32_t m_StartTick = 0;
  double m_StartTime = 0;
  bool m_EaseDone = false;
  double m_KeptButtAngle = 0;
  double m_BackSwing = 0;
  int32_t m_RunStep = 11;
  int32_t m_ShowStep = 6;
  int32_t m_PlaceStep = 2;
  int32_t m_StrokeStep = 9;
  int32_t m_PresetStep = 0;
  int32_t m_TurnStep = 0;
};

extern AdversaryControl* g_AdversaryControl;
