// The match's recorder link and aim-aids link: the recorder, the shot clock,
// the stroke fit and the tracking-line interval behind the interfaces the match
// flow calls.
#include "match/aids/ShotClock.h"
#include "match/aids/StrokeFit.h"
#include "match/aids/TrackingLines.h"
#include "match/control/Control.h"
#include "match/links/AimAidsLink.h"
#include "match/links/RecorderLink.h"
#include "match/record/Recorder.h"

namespace {

class MatchRecorderLink : public RecorderLink {
 public:
  bool IsRecording() override { return g_Control && g_Control->recorderState == RECORDER_RECORDING; }
  void Save(int kind) override { Record_Save(kind, 0); }
  void Play(int* state, bool quit) override { Record_Play(nullptr, state, false, quit); }
  void ClockSetRunning(bool running) override { ShotClock_SetRunning(running); }
  void ClockRestart(bool running, bool online, int extraSeconds) override {
    ShotClock_Restart(running, online, extraSeconds);
  }
  void ClockNewGame() override { ShotClock_NewGame(); }
  void StrokeBegin(int fitWindowTicks, int accumulationTicks, int method) override {
    Stroke_Begin(fitWindowTicks, accumulationTicks, method);
  }
  void StrokeAddSample(int movement, unsigned time) override { Stroke_AddSample(movement, time); }
  double StrokeGetSpeed() override { return Stroke_GetSpeed(); }
  double StrokeGetReportSpeed() override { return Stroke_GetReportSpeed(); }
};

// The switches are the tracking aid's own: the computer's turn switching the
// lines off must stop the preview, which simulates on row 2 on the main thread
// while search context 0 uses the same row on its worker.
class TrackingAimAidsLink : public AimAidsLink {
 public:
  double GetTrackingLineInterval() override { return GetTrackingSampleStep(); }
  void SetTrackingLineInterval(double seconds) override { SetTrackingSampleStep(seconds); }
  bool TrackingLines() override { return TrackingLinesOn(); }
  void SetTrackingLines(bool on) override { ::SetTrackingLines(on); }
  void SetCueBallOnlyTracking(bool on) override { SetTrackCueBallOnly(on); }
  void SetSearchInProgress(bool busy) override { SetTrackingSearchInProgress(busy); }
  void SaveSwitches() override {
    if (saveHook) saveHook(TrackingLines(), GhostBall());
  }

  void (*saveHook)(bool tracking, bool ghost) = nullptr;
};

MatchRecorderLink g_RecorderLink;
TrackingAimAidsLink g_AimAidsLink;

}  // namespace

void InstallMatchRecorder() {
  InstallLink<RecorderLink>(&g_RecorderLink);
  InstallLink<AimAidsLink>(&g_AimAidsLink);
}

void SetAimAidsSaveHook(void (*save)(bool tracking, bool ghost)) { g_AimAidsLink.saveHook = save; }

void RemoveMatchRecorder() {
  InstallLink<RecorderLink>(nullptr);
  InstallLink<AimAidsLink>(nullptr);
  Record_Shutdown();
}
