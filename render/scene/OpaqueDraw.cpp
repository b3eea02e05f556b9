/*
 * Reads the device's current render states, switches off the alpha test and the blending where the
 * least alpha proves them without effect, and puts them back in the destructor.
 */
#include "render/scene/OpaqueDraw.h"

#include "platform/gfx/gfxBaseTexture.h"
#include "platform/gfx/gfxDevice.h"

bool OpaqueDraw::AlphaTestPasses(float leastAlpha, uint32_t func, uint32_t ref) {
  // The program compares the alpha rounded to 0..255; half a level of margin
  // for the filtering and the scale.
  const float r = (float)(ref & 255u);
  switch (func) {
    case GFXCMP_ALWAYS:
      return true;
    case GFXCMP_GREATEREQUAL:
      // With reference 8 this needs a least alpha of 8.5, and the strict test below needs 9.5.
      return leastAlpha >= r + 0.5f;
    case GFXCMP_GREATER:
      return leastAlpha >= r + 1.5f;
    default:
      return false;
  }
}

OpaqueDraw::OpaqueDraw(gfxDevice* device, const gfxBaseTexture* texture, float alphaScale) {
  // The negated comparison also turns away a NaN scale. Both saved states then stay 0, so the
  // destructor never touches the null device.
  if (!device || !texture || !(alphaScale > 0.0f)) return;
  // Scales above 1 count as 1: a least alpha of 200 gives 100 at scale 0.5 but stays 200 at scale
  // 2.
  LeaveOff(device, (float)texture->MinAlpha() * (alphaScale < 1.0f ? alphaScale : 1.0f));
}

OpaqueDraw::OpaqueDraw(gfxDevice* device, float leastAlpha) {
  if (device) LeaveOff(device, leastAlpha);
}

void OpaqueDraw::LeaveOff(gfxDevice* device, float least) {
  auto state = [&](uint32_t s) {
    uint32_t v = 0;
    device->GetRenderState(s, &v);
    return v;
  };
  m_device = device;
  m_test = state(GFXRS_ALPHATESTENABLE);
  // m_test doubles as the mark for the destructor, so it is cleared when the test stays as it was.
  if (m_test && AlphaTestPasses(least, state(GFXRS_ALPHAFUNC), state(GFXRS_ALPHAREF)))
    device->SetRenderState(GFXRS_ALPHATESTENABLE, 0);
  else
    m_test = 0;
  const bool sourceOver = state(GFXRS_SRCBLEND) == GFXBLEND_SRCALPHA &&
                          state(GFXRS_DESTBLEND) == GFXBLEND_INVSRCALPHA &&
                          (state(GFXRS_BLENDOP) == GFXBLENDOP_ADD || state(GFXRS_BLENDOP) == 0) &&
                          !state(GFXRS_SEPARATEALPHABLENDENABLE);
  m_blend = state(GFXRS_ALPHABLENDENABLE);
  // At alpha 255 the source factor is 1 and the target's is 0, which equals a plain write.
  if (m_blend && sourceOver && Covers(least))
    device->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
  else
    m_blend = 0;
}

OpaqueDraw::~OpaqueDraw() {
  if (m_test) m_device->SetRenderState(GFXRS_ALPHATESTENABLE, m_test);
  if (m_blend) m_device->SetRenderState(GFXRS_ALPHABLENDENABLE, m_blend);
}
