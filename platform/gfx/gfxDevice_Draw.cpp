// gfxDevice: drawing from vertex and index buffers and from caller memory;
// each draw binds the vertex layout and applies the states first.
#include <cstdint>
#include <vector>

#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxDeviceImpl.h"
#include "platform/gfx/gfxEffect.h"
#include "platform/gfx/gfxIndexBuffer.h"
#include "platform/gfx/gfxVertexBuffer.h"
#include "platform/gfx/gfxVertexDeclaration.h"

namespace {

// Turns a draw request into GL calls in two halves. The public methods check their arguments,
// translate the primitive type and work out counts; PrepareDraw then brings GL in line with the
// state kept in gfxDeviceImpl: target, render states, vertex layout, textures and last the
// program. Nothing is drawn unless PrepareDraw succeeds. Drawing from caller memory takes the same
// path once the vertices are copied into upVbo, which then stands in for stream 0. The two
// translation helpers return a marker (0 here, 0xFFFF for attributes) for values with no GL
// counterpart.
GLenum GLPrimitive(uint32_t t) {
  switch (t) {
    case GFXPT_POINTLIST:
      return GL_POINTS;
    case GFXPT_LINELIST:
      return GL_LINES;
    case GFXPT_LINESTRIP:
      return GL_LINE_STRIP;
    case GFXPT_TRIANGLELIST:
      return GL_TRIANGLES;
    case GFXPT_TRIANGLESTRIP:
      return GL_TRIANGLE_STRIP;
    case GFXPT_TRIANGLEFAN:
      return GL_TRIANGLE_FAN;
    default:
      return 0;
  }
}

// Colour indices above 0 all land on COLOR1, while texture coordinates from index 2 up get 0xFFFF,
// which makes PrepareDraw skip the element.
GLuint AttribLocation(uint8_t usage, uint8_t index) {
  switch (usage) {
    case GFXDECLUSAGE_POSITION:
    case GFXDECLUSAGE_POSITIONT:
      return GFXATTR_POSITION;
    case GFXDECLUSAGE_NORMAL:
      return GFXATTR_NORMAL;
    case GFXDECLUSAGE_COLOR:
      return index == 0 ? (GLuint)GFXATTR_COLOR0 : (GLuint)GFXATTR_COLOR1;
    case GFXDECLUSAGE_TEXCOORD:
      return index == 0 ? (GLuint)GFXATTR_TEXCOORD0 : index == 1 ? (GLuint)GFXATTR_TEXCOORD1 : 0xFFFFu;
    case GFXDECLUSAGE_TANGENT:
      return GFXATTR_TANGENT;
    case GFXDECLUSAGE_BINORMAL:
      return GFXATTR_BINORMAL;
    case GFXDECLUSAGE_BLENDWEIGHT:
      return GFXATTR_BLENDWEIGHT;
    case GFXDECLUSAGE_BLENDINDICES:
      return GFXATTR_BLENDINDICES;
    default:
      return 0xFFFF;
  }
}

// Applies every state to GL and binds the vertex layout; upStream, when given,
// is the GL buffer holding stream 0 for a draw from caller memory.
GFXRESULT PrepareDraw(gfxDevice* dev, GLuint upStream, uint32_t upStride) {
  gfxDeviceImpl* d = dev->Impl();
  if (d->lost) return GFXERR_DEVICELOST;
  dev->MakeCurrent();
  // Asked once, so that the effect, the fixed-function program and the draw counter all go by the
  // same answer.
  const bool alphaTested = dev->AlphaTestDiscards();
  // The effect is told before effectProgram is read for glUseProgram further down.
  if (d->effectProgram && d->effectOwner && d->effectAlphaTested != alphaTested)
    d->effectOwner->AlphaTestChanged();
  gfxBindDrawTarget(d);
  glBindVertexArray(d->vao);
  gfxFixedFunction::ApplyRenderStates(d);

  // Vertex layout.
  std::vector<gfxVertexElement> fromFvf;
  // A declaration wins over the FVF code. Otherwise the pointer refers to fromFvf, which is
  // declared outside the branch so that it outlives the loop.
  const std::vector<gfxVertexElement>* elements = nullptr;
  if (d->decl) {
    elements = &d->decl->Elements();
  } else {
    fromFvf = gfxVertexDeclaration::ElementsFromFVF(d->fvf);
    elements = &fromFvf;
  }
  if (elements->empty()) return GFXERR_INVALIDCALL;
  // The one vertex array object serves every layout, so arrays enabled by an earlier draw would
  // still be fetched from their old buffers.
  for (GLuint i = 0; i < GFXATTR_COUNT; ++i) glDisableVertexAttribArray(i);
  // A disabled attribute reads this constant: vertices without a colour count as opaque white, and
  // the second colour adds nothing.
  glVertexAttrib4f(GFXATTR_COLOR0, 1, 1, 1, 1);
  glVertexAttrib4f(GFXATTR_COLOR1, 0, 0, 0, 0);
  bool pre = false, hasColor = false;
  for (const gfxVertexElement& e : *elements) {
    GLuint loc = AttribLocation(e.Usage, e.UsageIndex);
    if (loc == 0xFFFF) continue;
    if (e.Usage == GFXDECLUSAGE_POSITIONT) pre = true;
    if (loc == GFXATTR_COLOR0) hasColor = true;
    GLuint buffer;
    uint32_t stride, base;
    if (upStream && e.Stream == 0) {
      buffer = upStream;
      stride = upStride;
      base = 0;
    } else {
      const gfxDeviceImpl::Stream& s = d->streams[e.Stream];
      // Returning here leaves the arrays set so far enabled; the next draw's disabling loop clears
      // them.
      if (!s.buffer) return GFXERR_INVALIDCALL;
      buffer = s.buffer->GLName();
      stride = s.stride;
      base = s.offset;
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // With a buffer bound, GL takes the pointer as a byte offset: stream offset 64 and element
    // offset 12 give 76.
    const void* off = (const void*)(uintptr_t)(base + e.Offset);
    switch (e.Type) {
      case GFXDECLTYPE_FLOAT1:
      case GFXDECLTYPE_FLOAT2:
      case GFXDECLTYPE_FLOAT3:
      case GFXDECLTYPE_FLOAT4:
        // Relies on FLOAT1 to FLOAT4 having the values 0 to 3, so that type + 1 is the component
        // count.
        glVertexAttribPointer(loc, e.Type + 1, GL_FLOAT, GL_FALSE, (GLsizei)stride, off);
        break;
      case GFXDECLTYPE_COLOR:
        // A colour 0xAARRGGBB lies in little-endian memory as b, g, r, a; GL_BGRA puts the
        // channels back in order and is valid only with normalising on.
        glVertexAttribPointer(loc, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, (GLsizei)stride, off);
        break;
      case GFXDECLTYPE_UBYTE4:
        glVertexAttribPointer(loc, 4, GL_UNSIGNED_BYTE, GL_FALSE, (GLsizei)stride, off);
        break;
      case GFXDECLTYPE_UBYTE4N:
        glVertexAttribPointer(loc, 4, GL_UNSIGNED_BYTE, GL_TRUE, (GLsizei)stride, off);
        break;
      case GFXDECLTYPE_SHORT2:
        glVertexAttribPointer(loc, 2, GL_SHORT, GL_FALSE, (GLsizei)stride, off);
        break;
      case GFXDECLTYPE_SHORT4:
        glVertexAttribPointer(loc, 4, GL_SHORT, GL_FALSE, (GLsizei)stride, off);
        break;
      default:
        // Goes on to the next element without enabling the array, so the attribute keeps its
        // constant value.
        continue;
    }
    glEnableVertexAttribArray(loc);
  }
  // Each attribute pointer has already captured its buffer, so unbinding does not disturb the
  // layout.
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  gfxFixedFunction::ApplyTextures(d);

  // Program.
  GLuint program = d->effectProgram ? d->effectProgram : d->ff.Program(alphaTested);
  glUseProgram(program);
  gfxFixedFunction::ApplyProgramConventions(d, program, pre);
  // Texture stage settings are applied just to the layer's own programs; an effect's program does
  // its own shading.
  if (d->ff.Owns(program)) d->ff.ApplyStages(d, program, pre, hasColor);
  if (alphaTested) ++d->alphaTestedDraws;
  return GFX_OK;
}

}  // namespace

// Zero primitives succeed before PrepareDraw runs, so no state is applied and a lost device is not
// reported.
GFXRESULT gfxDevice::DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) {
  GLenum mode = GLPrimitive(type);
  if (!mode) return GFXERR_INVALIDCALL;
  if (primitiveCount == 0) return GFX_OK;
  GFXRESULT r = PrepareDraw(this, 0, 0);
  if (GFX_FAILED(r)) return r;
  glDrawArrays(mode, (GLint)startVertex, (GLsizei)gfxPrimitiveVertexCount(type, primitiveCount));
  ++m_impl->drawCalls;
  return GFX_OK;
}

// The two unnamed parameters are ignored, as GL needs no vertex range here.
GFXRESULT gfxDevice::DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t, uint32_t,
                                          uint32_t startIndex, uint32_t primitiveCount) {
  GLenum mode = GLPrimitive(type);
  if (!mode || !m_impl->indices) return GFXERR_INVALIDCALL;
  if (primitiveCount == 0) return GFX_OK;
  uint32_t count = gfxPrimitiveVertexCount(type, primitiveCount);
  uint32_t isize = m_impl->indices->GetFormat() == GFXFMT_INDEX32 ? 4 : 2;
  if ((uint64_t)(startIndex + count) * isize > m_impl->indices->GetSize()) return GFXERR_INVALIDCALL;
  GFXRESULT r = PrepareDraw(this, 0, 0);
  if (GFX_FAILED(r)) return r;
  // The index buffer binding belongs to the vertex array object, so it must follow PrepareDraw,
  // which binds that object.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_impl->indices->GLName());
  // The start is given in bytes: index 6 of a 16-bit buffer is offset 12. GL adds baseVertex to
  // each index it fetches.
  glDrawElementsBaseVertex(mode, (GLsizei)count, isize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                           (const void*)(uintptr_t)(startIndex * isize), baseVertex);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  ++m_impl->drawCalls;
  return GFX_OK;
}

GFXRESULT gfxDevice::DrawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* vertices,
                                     uint32_t stride) {
  GLenum mode = GLPrimitive(type);
  if (!mode || !vertices || stride == 0) return GFXERR_INVALIDCALL;
  if (primitiveCount == 0) return GFX_OK;
  uint32_t count = gfxPrimitiveVertexCount(type, primitiveCount);
  // The upload comes before PrepareDraw, so the context has to be made current here already.
  MakeCurrent();
  glBindBuffer(GL_ARRAY_BUFFER, m_impl->upVbo);
  glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)count * stride, vertices, GL_STREAM_DRAW);
  GFXRESULT r = PrepareDraw(this, m_impl->upVbo, stride);
  if (GFX_SUCCEEDED(r)) {
    glDrawArrays(mode, 0, (GLsizei)count);
    ++m_impl->drawCalls;
  }
  // Stream 0 is emptied even when the draw failed: a later buffer draw that uses it must set it
  // again or gets GFXERR_INVALIDCALL.
  m_impl->streams[0] = gfxDeviceImpl::Stream{};
  return r;
}
