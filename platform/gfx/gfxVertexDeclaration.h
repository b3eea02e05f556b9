#pragma once
// The layout of the vertices of up to four streams, element by element.
#include <vector>

#include "platform/gfx/gfxResource.h"

class gfxVertexDeclaration : public gfxResource {
 public:
  const std::vector<gfxVertexElement>& Elements() const { return m_elements; }
  // The layout a flexible vertex format stands for (stream 0).
  static std::vector<gfxVertexElement> ElementsFromFVF(uint32_t fvf);

 private:
  friend class gfxDevice;
  gfxVertexDeclaration(gfxDevice* device, const gfxVertexElement* elements);
  std::vector<gfxVertexElement> m_elements;
};
