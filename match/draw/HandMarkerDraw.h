#pragma once
// Draws the hand marker of ball placement: one line list of its three
// segments in the engine's display lists, rebuilt only when the marker moved.
// The scene installs it as the hand-marker link once the display exists.
#include <cstdint>

#include "match/links/HandMarkerLink.h"

class geDisplay;
struct DisplayListSet;

class HandMarkerDraw : public HandMarkerLink {
 public:
  explicit HandMarkerDraw(geDisplay* display);
  ~HandMarkerDraw() override;
  HandMarkerDraw(const HandMarkerDraw&) = delete;
  HandMarkerDraw& operator=(const HandMarkerDraw&) = delete;

  bool IsReady() override;
  void Draw(const float points[6][3], bool rebuild, uint32_t colour, float depth) override;
  // Drops the recorded list (the display deletes its lists at a device reset).
  void Release();

 private:
  geDisplay* m_display;
  DisplayListSet* m_set = nullptr;
};
