#include "render/table/TrainingZone.h"

#include "match/links/TrainerLink.h"
#include "platform/gfx/gfxDevice.h"

bool TrainingZoneQuad(const TableGraphics& table, int32_t zone, MarkQuad* out) {
  // Corners among the pool set's points: behind the head string, the foot
  // end's quarter, the head end's quarter.
  static const int kCorners[3][4] = {{1, 0, 22, 23}, {21, 20, 14, 15}, {9, 8, 22, 23}};
  if (zone < 1 || zone > 3) return false;
  const MarkPoint* set = table.PoolSet();
  for (int k = 0; k < 4; ++k) out->c[k] = set[kCorners[zone - 1][k]];
  out->colour = kTrainingZoneColour;
  return true;
}

int32_t CurrentTrainingZone() {
  // Asked every frame: an absent link is no training, not a fault to log.
  TrainerLink* link = LinkSlot<TrainerLink>::Installed();
  if (!link || !link->IsRunning()) return 0;
  return link->GetTargetZone();
}

void DrawTrainingZone(gfxDevice* dev, const TableGraphics& table) {
  MarkQuad quad;
  if (!dev || !TrainingZoneQuad(table, CurrentTrainingZone(), &quad)) return;
  struct Vertex {
    float x, y, z;
    uint32_t colour;
  } v[6];
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) {
    const MarkPoint& p = quad.c[order[i]];
    v[i] = {(float)p.x, (float)p.y, (float)p.z, quad.colour};
  }
  dev->SetFVF(GFXFVF_XYZ | GFXFVF_DIFFUSE);
  dev->DrawPrimitiveUP(GFXPT_TRIANGLELIST, 2, v, sizeof(Vertex));
}
