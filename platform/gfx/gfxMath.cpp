/*
 * Builds transform matrices and carries points through them for row vectors, so in a product the
 * left matrix acts first and translation sits in row 3. The view and projection builders fill a
 * matrix, Combined chains world, view and projection, and gfxVec3Project and gfxVec3Unproject
 * carry a point to viewport pixels and back through that chain. No state is shared between calls.
 * The products, the inverse and the vector helpers finish reading their inputs before they write
 * out, so out may be one of the inputs.
 */
#include "platform/gfx/gfxMath.h"

#include <cmath>
#include <cstring>

gfxMatrix* gfxMatrixIdentity(gfxMatrix* out) {
  std::memset(out, 0, sizeof(*out));
  out->m[0][0] = out->m[1][1] = out->m[2][2] = out->m[3][3] = 1.0f;
  return out;
}

// Row vectors make a the first transform applied and b the second. The product is built in r
// because writing into out directly would spoil a or b when they are the same matrix.
gfxMatrix* gfxMatrixMultiply(gfxMatrix* out, const gfxMatrix* a, const gfxMatrix* b) {
  gfxMatrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j] +
                  a->m[i][3] * b->m[3][j];
  *out = r;
  return out;
}

// Returns nullptr and leaves out untouched when no inverse is found. The determinant pointer may
// be null. Working on the copy in a lets out and m be the same matrix.
gfxMatrix* gfxMatrixInverse(gfxMatrix* out, float* determinant, const gfxMatrix* m) {
  // Gauss-Jordan elimination with partial pivoting, in double precision.
  double a[4][8];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      a[i][j] = m->m[i][j];
      // The right half starts as the identity. The row steps that turn the left half into the
      // identity turn this half into the inverse.
      a[i][j + 4] = i == j ? 1.0 : 0.0;
    }
  double det = 1.0;
  for (int c = 0; c < 4; ++c) {
    // Picking the largest remaining entry of the column as pivot keeps the division accurate and
    // avoids a zero on the diagonal when a lower row can supply a better one.
    int p = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    // The limit is absolute, not relative to the size of the matrix, so a uniform scale of 1e-13
    // is also treated as singular.
    if (std::fabs(a[p][c]) < 1e-12) {
      if (determinant) *determinant = 0.0f;
      return nullptr;
    }
    if (p != c) {
      for (int j = 0; j < 8; ++j) std::swap(a[p][j], a[c][j]);
      // Each row swap flips the sign of the determinant, which is otherwise the product of the
      // pivots.
      det = -det;
    }
    // Copied first, since the division below changes a[c][c] itself to 1.
    double piv = a[c][c];
    det *= piv;
    for (int j = 0; j < 8; ++j) a[c][j] /= piv;
    for (int r = 0; r < 4; ++r)
      if (r != c) {
        // Also a needed copy: the loop clears a[r][c] at j == c and the later columns still need
        // the old factor.
        double f = a[r][c];
        for (int j = 0; j < 8; ++j) a[r][j] -= f * a[c][j];
      }
  }
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out->m[i][j] = (float)a[i][j + 4];
  if (determinant) *determinant = (float)det;
  return out;
}

// The angle is in radians and the axis need not have unit length. With the axis along z and a
// quarter turn, m[0][1] is 1, so (1, 0, 0) goes to (0, 1, 0).
gfxMatrix* gfxMatrixRotationAxis(gfxMatrix* out, const gfxVector3* axis, float a) {
  gfxVector3 v;
  gfxVec3Normalize(&v, axis);
  float c = std::cos(a), s = std::sin(a), t = 1.0f - c;
  gfxMatrixIdentity(out);
  out->m[0][0] = t * v.x * v.x + c;
  out->m[0][1] = t * v.x * v.y + s * v.z;
  out->m[0][2] = t * v.x * v.z - s * v.y;
  out->m[1][0] = t * v.x * v.y - s * v.z;
  out->m[1][1] = t * v.y * v.y + c;
  out->m[1][2] = t * v.y * v.z + s * v.x;
  out->m[2][0] = t * v.x * v.z + s * v.y;
  out->m[2][1] = t * v.y * v.z - s * v.x;
  out->m[2][2] = t * v.z * v.z + c;
  return out;
}

gfxMatrix* gfxMatrixLookAtLH(gfxMatrix* out, const gfxVector3* eye, const gfxVector3* at,
                             const gfxVector3* up) {
  gfxVector3 z{at->x - eye->x, at->y - eye->y, at->z - eye->z}, x, y;
  gfxVec3Normalize(&z, &z);
  // The order up x z gives a left-handed basis: up (0, 1, 0) and z (0, 0, 1) yield x (1, 0, 0).
  // When up is parallel to the view direction the cross product is zero and no usable basis
  // results.
  gfxVec3Cross(&x, up, &z);
  gfxVec3Normalize(&x, &x);
  gfxVec3Cross(&y, &z, &x);
  gfxMatrixIdentity(out);
  // The axes go into columns, so a row vector times the matrix yields its dot product with each
  // axis.
  out->m[0][0] = x.x;
  out->m[1][0] = x.y;
  out->m[2][0] = x.z;
  out->m[0][1] = y.x;
  out->m[1][1] = y.y;
  out->m[2][1] = y.z;
  out->m[0][2] = z.x;
  out->m[1][2] = z.y;
  out->m[2][2] = z.z;
  // Moves the eye to the origin. With the eye at (0, 0, -5) looking at the origin, m[3][2] is 5,
  // so the origin lands at depth 5.
  out->m[3][0] = -gfxVec3Dot(&x, eye);
  out->m[3][1] = -gfxVec3Dot(&y, eye);
  out->m[3][2] = -gfxVec3Dot(&z, eye);
  return out;
}

// fovy is the full vertical angle in radians; zn and zf must differ and aspect must not be zero.
// With zn 1 and zf 101, m[2][2] is 1.01 and m[3][2] is -1.01, so z 1 gives depth 0 and z 101 gives
// 101 / 101 = 1.
gfxMatrix* gfxMatrixPerspectiveFovLH(gfxMatrix* out, float fovy, float aspect, float zn, float zf) {
  std::memset(out, 0, sizeof(*out));
  float ys = 1.0f / std::tan(fovy / 2.0f);
  out->m[0][0] = ys / aspect;
  out->m[1][1] = ys;
  out->m[2][2] = zf / (zf - zn);
  // Copies the view z into w, which makes the later divide by w shrink distant points.
  out->m[2][3] = 1.0f;
  out->m[3][2] = -zn * zf / (zf - zn);
  return out;
}

gfxMatrix* gfxMatrixOrthoLH(gfxMatrix* out, float w, float h, float zn, float zf) {
  gfxMatrixIdentity(out);
  out->m[0][0] = 2.0f / w;
  out->m[1][1] = 2.0f / h;
  out->m[2][2] = 1.0f / (zf - zn);
  out->m[3][2] = zn / (zn - zf);
  return out;
}

// Maps l to -1 and r to 1: with l 0 and r 800, x 800 gives 800 * 0.0025 - 1 = 1. Passing b larger
// than t turns y downwards, as pixel coordinates run.
gfxMatrix* gfxMatrixOrthoOffCenterLH(gfxMatrix* out, float l, float r, float b, float t, float zn, float zf) {
  gfxMatrixIdentity(out);
  out->m[0][0] = 2.0f / (r - l);
  out->m[1][1] = 2.0f / (t - b);
  out->m[2][2] = 1.0f / (zf - zn);
  out->m[3][0] = (l + r) / (l - r);
  out->m[3][1] = (t + b) / (b - t);
  out->m[3][2] = zn / (zn - zf);
  return out;
}

float gfxVec3Dot(const gfxVector3* a, const gfxVector3* b) { return a->x * b->x + a->y * b->y + a->z * b->z; }
float gfxVec3Length(const gfxVector3* v) { return std::sqrt(gfxVec3Dot(v, v)); }

gfxVector3* gfxVec3Cross(gfxVector3* out, const gfxVector3* a, const gfxVector3* b) {
  gfxVector3 r{a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x};
  *out = r;
  return out;
}

gfxVector3* gfxVec3Normalize(gfxVector3* out, const gfxVector3* v) {
  float len = gfxVec3Length(v);
  // Guards the division, so a zero vector gives zeros instead of NaN.
  if (len > 0.0f)
    *out = gfxVector3{v->x / len, v->y / len, v->z / len};
  else
    *out = gfxVector3{0, 0, 0};
  return out;
}

gfxVector4* gfxVec4Transform(gfxVector4* out, const gfxVector4* v, const gfxMatrix* m) {
  gfxVector4 r;
  r.x = v->x * m->m[0][0] + v->y * m->m[1][0] + v->z * m->m[2][0] + v->w * m->m[3][0];
  r.y = v->x * m->m[0][1] + v->y * m->m[1][1] + v->z * m->m[2][1] + v->w * m->m[3][1];
  r.z = v->x * m->m[0][2] + v->y * m->m[1][2] + v->z * m->m[2][2] + v->w * m->m[3][2];
  r.w = v->x * m->m[0][3] + v->y * m->m[1][3] + v->z * m->m[2][3] + v->w * m->m[3][3];
  *out = r;
  return out;
}

gfxVector3* gfxVec3TransformCoord(gfxVector3* out, const gfxVector3* v, const gfxMatrix* m) {
  gfxVector4 p{v->x, v->y, v->z, 1.0f};
  gfxVec4Transform(&p, &p, m);
  // A point with w 0 has no finite position; it keeps its undivided coordinates rather than
  // dividing by zero.
  float w = p.w != 0.0f ? p.w : 1.0f;
  *out = gfxVector3{p.x / w, p.y / w, p.z / w};
  return out;
}

// Multiplies in the order world, view, projection, which row vectors need; a null matrix is
// skipped and so counts as the identity.
static gfxMatrix Combined(const gfxMatrix* proj, const gfxMatrix* view, const gfxMatrix* world) {
  gfxMatrix r, t;
  gfxMatrixIdentity(&r);
  if (world) r = *world;
  if (view) gfxMatrixMultiply(&r, &r, view);
  if (proj) gfxMatrixMultiply(&r, &r, proj);
  (void)t;
  return r;
}

gfxVector3* gfxVec3Project(gfxVector3* out, const gfxVector3* v, const gfxViewport* vp, const gfxMatrix* proj,
                           const gfxMatrix* view, const gfxMatrix* world) {
  gfxMatrix m = Combined(proj, view, world);
  gfxVector3 c;
  gfxVec3TransformCoord(&c, v, &m);
  out->x = vp->X + (1.0f + c.x) * vp->Width / 2.0f;
  // Pixel rows grow downwards while clip y grows upwards, hence 1 - y. In a 600 pixel high
  // viewport at Y 0, y 1 lands on row 0 and y 0 on row 300.
  out->y = vp->Y + (1.0f - c.y) * vp->Height / 2.0f;
  out->z = vp->MinZ + c.z * (vp->MaxZ - vp->MinZ);
  return out;
}

// Reverses gfxVec3Project step by step. It returns nullptr without writing out when the combined
// matrix has no inverse; the viewport's Width and Height must not be zero.
gfxVector3* gfxVec3Unproject(gfxVector3* out, const gfxVector3* v, const gfxViewport* vp,
                             const gfxMatrix* proj, const gfxMatrix* view, const gfxMatrix* world) {
  gfxMatrix m = Combined(proj, view, world), inv;
  if (!gfxMatrixInverse(&inv, nullptr, &m)) return nullptr;
  gfxVector3 c{(v->x - vp->X) * 2.0f / vp->Width - 1.0f, 1.0f - (v->y - vp->Y) * 2.0f / vp->Height,
               vp->MaxZ != vp->MinZ ? (v->z - vp->MinZ) / (vp->MaxZ - vp->MinZ) : 0.0f};
  return gfxVec3TransformCoord(out, &c, &inv);
}
