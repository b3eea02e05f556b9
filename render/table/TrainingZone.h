#pragma once
// The target area of the running training exercise, shaded on the bed: the
// part behind the head string for the stroke exercise, the quarter at the
// foot end or at the head end for the spin exercises. The trainer names the
// zone through its link; nothing is drawn while no training runs.
#include <cstdint>

#include "render/table/TableGraphics.h"

class gfxDevice;

constexpr uint32_t kTrainingZoneColour = 0x80ff0000u;

// Zone 1, 2 or 3 as a quad on the table's pool set; false for any other zone.
bool TrainingZoneQuad(const TableGraphics& table, int32_t zone, MarkQuad* out);

// The zone the running trainer names, 0 when none runs.
int32_t CurrentTrainingZone();

// Draws the current zone with the device's present states (blending on).
void DrawTrainingZone(gfxDevice* dev, const TableGraphics& table);
