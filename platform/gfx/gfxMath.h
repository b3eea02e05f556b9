#pragma once
// Matrix and vector helpers of the device layer (row-major, row vectors,
// left-handed, depth 0 to 1). Each returns its out argument.
#include "platform/gfx/gfxTypes.h"

gfxMatrix* gfxMatrixIdentity(gfxMatrix* out);
gfxMatrix* gfxMatrixMultiply(gfxMatrix* out, const gfxMatrix* a, const gfxMatrix* b);  // out may alias
// Returns none when m is singular.
gfxMatrix* gfxMatrixInverse(gfxMatrix* out, float* determinant, const gfxMatrix* m);
gfxMatrix* gfxMatrixRotationAxis(gfxMatrix* out, const gfxVector3* axis, float angle);
gfxMatrix* gfxMatrixLookAtLH(gfxMatrix* out, const gfxVector3* eye, const gfxVector3* at,
                             const gfxVector3* up);
gfxMatrix* gfxMatrixPerspectiveFovLH(gfxMatrix* out, float fovy, float aspect, float zn, float zf);
gfxMatrix* gfxMatrixOrthoLH(gfxMatrix* out, float w, float h, float zn, float zf);
gfxMatrix* gfxMatrixOrthoOffCenterLH(gfxMatrix* out, float l, float r, float b, float t, float zn, float zf);

float gfxVec3Dot(const gfxVector3* a, const gfxVector3* b);
float gfxVec3Length(const gfxVector3* v);
gfxVector3* gfxVec3Cross(gfxVector3* out, const gfxVector3* a, const gfxVector3* b);
gfxVector3* gfxVec3Normalize(gfxVector3* out, const gfxVector3* v);  // zero stays zero
gfxVector3* gfxVec3TransformCoord(gfxVector3* out, const gfxVector3* v, const gfxMatrix* m);  // divides by w
gfxVector4* gfxVec4Transform(gfxVector4* out, const gfxVector4* v, const gfxMatrix* m);
// Object space to the viewport's pixels (z from MinZ to MaxZ); any matrix may be none (identity).
gfxVector3* gfxVec3Project(gfxVector3* out, const gfxVector3* v, const gfxViewport* viewport,
                           const gfxMatrix* proj, const gfxMatrix* view, const gfxMatrix* world);
gfxVector3* gfxVec3Unproject(gfxVector3* out, const gfxVector3* v, const gfxViewport* viewport,
                             const gfxMatrix* proj, const gfxMatrix* view, const gfxMatrix* world);
