/*
 * Builds vertex layouts as element lists, either by copying an array up to its end marker or by
 * expanding a format mask into elements packed without gaps.
 */
#include "platform/gfx/gfxVertexDeclaration.h"

gfxVertexDeclaration::gfxVertexDeclaration(gfxDevice* device, const gfxVertexElement* elements)
    : gfxResource(device, GFXPOOL_MANAGED) {
  // Stream 0xFF ends the array and isn't stored; a null array gives an empty list.
  for (const gfxVertexElement* e = elements; e && e->Stream != 0xFF; ++e) m_elements.push_back(*e);
}

std::vector<gfxVertexElement> gfxVertexDeclaration::ElementsFromFVF(uint32_t fvf) {
  std::vector<gfxVertexElement> out;
  uint16_t offset = 0;
  // Places an element at the running offset, then advances it, so the order of the calls below is
  // the memory order: XYZ, normal and diffuse land at 0, 12 and 24.
  auto add = [&](uint8_t type, uint8_t usage, uint8_t index, uint16_t size) {
    out.push_back({0, offset, type, GFXDECLMETHOD_DEFAULT, usage, index});
    offset = (uint16_t)(offset + size);
  };
  if ((fvf & GFXFVF_POSITION_MASK) == GFXFVF_XYZ) add(GFXDECLTYPE_FLOAT3, GFXDECLUSAGE_POSITION, 0, 12);
  if ((fvf & GFXFVF_POSITION_MASK) == GFXFVF_XYZRHW) add(GFXDECLTYPE_FLOAT4, GFXDECLUSAGE_POSITIONT, 0, 16);
  if (fvf & GFXFVF_NORMAL) add(GFXDECLTYPE_FLOAT3, GFXDECLUSAGE_NORMAL, 0, 12);
  if (fvf & GFXFVF_PSIZE) add(GFXDECLTYPE_FLOAT1, GFXDECLUSAGE_PSIZE, 0, 4);
  if (fvf & GFXFVF_DIFFUSE) add(GFXDECLTYPE_COLOR, GFXDECLUSAGE_COLOR, 0, 4);
  if (fvf & GFXFVF_SPECULAR) add(GFXDECLTYPE_COLOR, GFXDECLUSAGE_COLOR, 1, 4);
  uint32_t tex = (fvf & GFXFVF_TEXCOUNT_MASK) >> GFXFVF_TEXCOUNT_SHIFT;
  for (uint32_t i = 0; i < tex && i < 8; ++i) add(GFXDECLTYPE_FLOAT2, GFXDECLUSAGE_TEXCOORD, (uint8_t)i, 8);
  return out;
}
