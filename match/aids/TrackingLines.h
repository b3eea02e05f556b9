#pragma once
// The tracking aid: while a human aims, the whole shot is simulated on
// simulation row 2 with the current aim and stroke, and the balls' paths are
// built as thin lines or ribbons on the bed (or ball images along the paths).
// This part is headless: it builds the vertices; match/draw puts them on the
// display. Main thread only; row 2 is shared with the opponent's first search,
// so nothing here runs while a search is in progress.
#include <cstdint>

#include "match/game/BallDisplayState.h"

enum : int {
  TRACK_LINES = 0,
  TRACK_RIBBONS = 1,
  TRACK_BALL_IMAGES = 2,
  TRACK_RIBBONS_AT_REST = 3,  // ribbons, and the balls drawn where they stop
};

constexpr int kTrackMaxVertices = 32768;
constexpr int kTrackMaxCurvePoints = 500;
constexpr int kTrackSimulationRow = 2;
constexpr uint32_t kTrackRibbonAlpha = 0x90;
constexpr uint32_t kTrackAimLineColor = 0xFF0000;

bool TrackingLinesOn();
void SetTrackingLines(bool on);
void ToggleTrackingLines();
bool TrackCueBallOnly();
void SetTrackCueBallOnly(bool on);
double GetTrackingSampleStep();
void SetTrackingSampleStep(double seconds);

// One vertex of the paths: table coordinates of the scene (y up) and colour
// 0xAARRGGBB.
struct TrackVertex {
  float x, y, z;
  uint32_t color;
};

struct TrackingPaths {
  int trackType = TRACK_RIBBONS;
  bool triangles = true;  // else line pairs
  int count = 0;
  TrackVertex vertices[kTrackMaxVertices];
  bool hasResting[kBallDisplayCount] = {};
  double resting[kBallDisplayCount][3] = {};
  int simulationError = 0;  // the physics' positive result, 0 when none
};

// The hiding rules: tracking on, no ball moving, the stick shown, not a
// computer shooter, mode bit 3 clear, not the lag alone, the cue ball on the
// table, and no opponent search running.
bool TrackingLinesShown();
// Simulates the shot and builds the paths for the track type (0, 1 or 3) with
// or without the aim line. False when hidden or the simulation failed (the
// failure is logged and the events written once per error to "action.txt" in
// the folder set by SetTrackingDumpFolder).
bool BuildTrackingPaths(TrackingPaths* out, int trackType, bool aimLine);
// Track type 2: calls draw for every ball image along the paths, one per
// sampling step; the ball display states are put back afterwards.
using TrackBallImageFn = void (*)(void* context, int ball, const BallDisplayState& state);
bool PredictBallImages(TrackBallImageFn draw, void* context);
// The per-user data folder for the error dump; none until set.
void SetTrackingDumpFolder(const char* folder);
// The points a curved piece of a path is sampled at: 2 x (|dx| + |dy| + |dz|)
// + 10 x dt, truncated, from 1 to kTrackMaxCurvePoints.
int TrackCurvePointCount(double dt, const double from[3], const double to[3]);
// The opponent's search shares row 2: it tells the aid while a search runs
// (the kibitz searches while a human aims).
void SetTrackingSearchInProgress(bool busy);
// The colour of a ball's path (0xRRGGBB); without a source a pool palette by
// ball number (the renderer installs its own).
using TrackBallColorFn = uint32_t (*)(int ball);
void SetTrackingBallColorSource(TrackBallColorFn source);
// The colour ball's path is drawn in (0xRRGGBB).
uint32_t TrackingBallColor(int ball);
