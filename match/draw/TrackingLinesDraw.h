#pragma once
// Draws the tracking aid: the paths the headless part builds (lines or
// ribbons) into one display-list set kept until the next drawing, and the ball
// images of track types 2 and 3 through the renderer's ball drawer. The cue
// drawing calls Draw every frame; the game's end frees the kept set.
#include <memory>

#include "engine/prefs/UserPrefSlot.h"
#include "match/aids/TrackingLines.h"

class geDisplay;
struct DisplayListSet;

constexpr float kTrackListDepth = 0.09f;

class TrackingLinesDraw {
 public:
  explicit TrackingLinesDraw(geDisplay* display);
  ~TrackingLinesDraw();
  TrackingLinesDraw(const TrackingLinesDraw&) = delete;
  TrackingLinesDraw& operator=(const TrackingLinesDraw&) = delete;

  // The renderer's drawing of one ball at a display state (TRenderBall::DrawBallAt).
  void SetBallDrawer(TrackBallImageFn draw, void* context);
  // The per-frame entry for a track type (0 to 3) and the aim-line flag; true
  // when something was drawn.
  bool Draw(int trackType, bool aimLine);
  // The per-frame entry with the preferences' track type and aim line.
  bool DrawTrackingLines();
  // Deletes the kept display-list set.
  void FreeTrackingList();
  const TrackingPaths& Paths() const { return *m_paths; }

 private:
  geDisplay* m_display;
  DisplayListSet* m_set = nullptr;
  std::unique_ptr<TrackingPaths> m_paths;
  TrackBallImageFn m_drawBall = nullptr;
  void* m_drawContext = nullptr;
};
