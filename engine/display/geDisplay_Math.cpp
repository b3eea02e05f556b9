// geDisplay: the software vector and matrix operations and the projections
// built from them.
#include <algorithm>
#include <cmath>

#include "engine/display/geDisplay.h"

// Treats v as a row vector, so row 3 of the matrix holds the translation and counts only as far as
// w does. The local result lets out and v be the same vector.
void geDisplay::Vec4Transform(geVector4* out, const Matrix44* m, const geVector4* v) {
  geVector4 r;
  r.x = v->x * m->m[0][0] + v->y * m->m[1][0] + v->z * m->m[2][0] + v->w * m->m[3][0];
  r.y = v->x * m->m[0][1] + v->y * m->m[1][1] + v->z * m->m[2][1] + v->w * m->m[3][1];
  r.z = v->x * m->m[0][2] + v->y * m->m[1][2] + v->z * m->m[2][2] + v->w * m->m[3][2];
  r.w = v->x * m->m[0][3] + v->y * m->m[1][3] + v->z * m->m[2][3] + v->w * m->m[3][3];
  *out = r;
}

void geDisplay::MatrixMultiply(Matrix44* out, const Matrix44* a, const Matrix44* b) {
  ::MatrixMultiply(*out, *a, *b);
}

// Order matters: x cross y gives +z, y cross x gives -z. The w of the result is 0.
void geDisplay::Vec3Cross(geVector4* out, const geVector4* a, const geVector4* b) {
  geVector4 r{a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x, 0.0f};
  *out = r;
}

float geDisplay::Vec3Dot(const geVector4* a, const geVector4* b) {
  return a->x * b->x + a->y * b->y + a->z * b->z;
}

// Divides x, y and z only: (3, 0, 4) becomes (0.6, 0, 0.8) and w is copied. For a zero-length
// vector out is not written, so a caller working in place keeps the zero vector.
void geDisplay::Vec3Normalize(geVector4* out, const geVector4* v) {
  float len = std::sqrt(Vec3Dot(v, v));
  if (!(len > 0.0f)) return;
  *out = geVector4{v->x / len, v->y / len, v->z / len, v->w};
}

void geDisplay::MatrixTranspose(Matrix44* out, const Matrix44* m) {
  Matrix44 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = m->m[j][i];
  *out = r;
}

// Expects the axes in the columns of the upper 3x3 and the position in row 3. The 3x3 is kept, not
// inverted; only the translation is worked out, as minus the position measured along each axis.
// With unit axes and position (1, 2, -5), row 3 becomes (-1, -2, 5).
void geDisplay::MatrixViewFromFrame(Matrix44* out, const Matrix44* m) {
  Matrix44 r = *m;
  const float* t = m->m[3];
  for (int i = 0; i < 3; ++i) r.m[i][3] = 0.0f;
  for (int j = 0; j < 3; ++j) r.m[3][j] = -(t[0] * m->m[0][j] + t[1] * m->m[1][j] + t[2] * m->m[2][j]);
  r.m[3][3] = 1.0f;
  *out = r;
}

void geDisplay::Vec4Add(geVector4* out, const geVector4* a, const geVector4* b) {
  *out = geVector4{a->x + b->x, a->y + b->y, a->z + b->z, a->w + b->w};
}
void geDisplay::Vec4Subtract(geVector4* out, const geVector4* a, const geVector4* b) {
  *out = geVector4{a->x - b->x, a->y - b->y, a->z - b->z, a->w - b->w};
}
void geDisplay::Vec4Multiply(geVector4* out, const geVector4* a, const geVector4* b) {
  *out = geVector4{a->x * b->x, a->y * b->y, a->z * b->z, a->w * b->w};
}
void geDisplay::Vec4Scale(geVector4* out, const geVector4* a, float f) {
  *out = geVector4{a->x * f, a->y * f, a->z * f, a->w * f};
}

// Adds straight to row 3, so the offset is neither turned nor scaled by m; v->w is ignored.
void geDisplay::MatrixTranslate(Matrix44* out, const Matrix44* m, const geVector4* v) {
  Matrix44 r = *m;
  r.m[3][0] += v->x;
  r.m[3][1] += v->y;
  r.m[3][2] += v->z;
  *out = r;
}

void geDisplay::Vec4Copy(geVector4* out, const geVector4* in) { *out = *in; }
void geDisplay::MatrixCopy(Matrix44* out, const Matrix44* in) { *out = *in; }
void geDisplay::MatrixIdentity(Matrix44* out) { *out = Matrix44::Identity(); }

// The angle is in radians. Through Vec4Transform, r alone takes +x to +y for a quarter turn.
void geDisplay::MatrixRotateZ(Matrix44* out, const Matrix44* m, float angle) {
  Matrix44 r = Matrix44::Identity();
  r.m[0][0] = r.m[1][1] = std::cos(angle);
  r.m[0][1] = std::sin(angle);
  r.m[1][0] = -std::sin(angle);
  ::MatrixMultiply(*out, r, *m);
}

// Here a positive quarter turn in r takes +y to +z.
void geDisplay::MatrixRotateX(Matrix44* out, const Matrix44* m, float angle) {
  Matrix44 r = Matrix44::Identity();
  r.m[1][1] = r.m[2][2] = std::cos(angle);
  r.m[1][2] = std::sin(angle);
  r.m[2][1] = -std::sin(angle);
  ::MatrixMultiply(*out, r, *m);
}

// The sines have opposite places to the other two rotations, so a positive quarter turn takes +z
// to +x.
void geDisplay::MatrixRotateY(Matrix44* out, const Matrix44* m, float angle) {
  Matrix44 r = Matrix44::Identity();
  r.m[0][0] = r.m[2][2] = std::cos(angle);
  r.m[2][0] = std::sin(angle);
  r.m[0][2] = -std::sin(angle);
  ::MatrixMultiply(*out, r, *m);
}

// Uses m as scratch space: on return it holds the result of the Y and X turns, so pass a copy if
// the input is still needed.
void geDisplay::MatrixRotateYXZ(Matrix44* out, Matrix44* m, const geVector4* angles) {
  MatrixRotateY(out, m, angles->y);
  MatrixRotateX(m, out, angles->x);
  MatrixRotateZ(out, m, angles->z);
}

// Low must not exceed high, as std::clamp requires; w is clamped too.
void geDisplay::Vec4Clamp(geVector4* out, const geVector4* v, float low, float high) {
  *out = geVector4{std::clamp(v->x, low, high), std::clamp(v->y, low, high), std::clamp(v->z, low, high),
                   std::clamp(v->w, low, high)};
}

// Builds a view matrix. The direction may have any length, and up need not be at right angles to
// it, but they must not be parallel, or right becomes zero and the matrix collapses. With up +y
// and direction +z, right is +x.
void geDisplay::LookAlong(Matrix44* out, const geVector4* eye, const geVector4* direction,
                          const geVector4* up) {
  geVector4 right, forward = *direction, upv;
  Vec3Cross(&right, up, direction);
  Vec3Normalize(&right, &right);
  Vec3Normalize(&forward, &forward);
  Vec3Cross(&upv, &forward, &right);
  Matrix44 rows = Matrix44::Identity();
  const geVector4* r[3] = {&right, &upv, &forward};
  for (int i = 0; i < 3; ++i) {
    rows.m[i][0] = r[i]->x;
    rows.m[i][1] = r[i]->y;
    rows.m[i][2] = r[i]->z;
    rows.m[i][3] = 0.0f;
  }
  Matrix44 frame;
  // Puts the axes into columns, the layout MatrixViewFromFrame needs; row 3 comes out as (0, 0, 0,
  // 1), ready for the eye position.
  MatrixTranspose(&frame, &rows);
  frame.m[3][0] += eye->x;
  frame.m[3][1] += eye->y;
  frame.m[3][2] += eye->z;
  MatrixViewFromFrame(out, &frame);
}

// Turns the eye as well as the two directions, so the whole view swings about the origin and not
// about the eye. The rotation has no translation, so the w of the inputs does not affect the view.
void geDisplay::LookAlongRotated(Matrix44* out, const geVector4* eye, const geVector4* direction,
                                 const geVector4* up, const geVector4* angles) {
  Matrix44 id = Matrix44::Identity(), a, b, rot;
  MatrixRotateX(&a, &id, angles->x);
  MatrixRotateY(&b, &a, angles->y);
  MatrixRotateZ(&rot, &b, angles->z);
  geVector4 e, d, u;
  Vec4Transform(&e, &rot, eye);
  Vec4Transform(&d, &rot, direction);
  Vec4Transform(&u, &rot, up);
  LookAlong(out, &e, &d, &u);
}

void geDisplay::SetProjectionParams(Matrix44* out, float focal, float xScale, float yScale, float xOffset,
                                    float yOffset, float depthLow, float depthHigh, float nearPlane,
                                    float farPlane) {
  Matrix44 f{};
  f.m[0][0] = focal;
  f.m[1][1] = focal;
  f.m[2][3] = 1.0f;
  f.m[3][2] = 1.0f;
  Matrix44 s = Matrix44::Identity();
  s.m[0][0] = xScale;
  s.m[1][1] = yScale;
  // With depths 0 to 1 and planes 4 and 600, this term is about 4.027 and the one in row 3 about
  // -0.0067. The first divided by z, plus the second, gives 1 at z = 4 and 0 at z = 600. The
  // planes must differ.
  s.m[2][2] = (depthHigh - depthLow) / (farPlane - nearPlane) * farPlane * nearPlane;
  s.m[3][0] = xOffset;
  s.m[3][1] = yOffset;
  s.m[3][2] = (farPlane * depthLow - nearPlane * depthHigh) / (farPlane - nearPlane);
  ::MatrixMultiply(*out, s, f);
}

// A view height of 0 falls back to aspect 1, avoiding the division. The flag is cleared because
// m_projection has changed.
void geDisplay::SetDefaultProjection(float fov, int* focalOut) {
  float aspect = m_viewHeight ? (float)m_viewWidth / (float)m_viewHeight : 1.0f;
  PerspectiveFov(&m_projection, fov, aspect, 4.0f, 600.0f, focalOut);
  m_transformsCurrent = false;
}

// The fov is the horizontal angle in radians, since the aspect (width over height) scales the y
// term. Depth runs from 0 at nearPlane to 1 at farPlane after the division by w, which equals z.
void geDisplay::PerspectiveFov(Matrix44* out, float fov, float aspect, float nearPlane, float farPlane,
                               int* focalOut) {
  Matrix44 r{};
  float xs = 1.0f / std::tan(fov / 2.0f);
  float ys = xs * aspect;
  float zs = farPlane / (farPlane - nearPlane);
  r.m[0][0] = xs;
  r.m[1][1] = ys;
  r.m[2][2] = zs;
  r.m[3][2] = -nearPlane * zs;
  r.m[2][3] = 1.0f;
  *out = r;
  if (focalOut) {
    // For 320 x 240 and a fov of 90 degrees, ys is about 1.333 and half is 120, giving a focal
    // length of about 160 pixels. The cast drops the fraction.
    float half = (m_orientation == 1 || m_orientation == 3) ? m_viewWidth / 2.0f : m_viewHeight / 2.0f;
    *focalOut = (int)(ys * half);
  }
}

// Returns 1/w for the caller to scale by, and leaves w undivided in out: (8, 4, 2, 4) becomes (2,
// 1, 0.5, 4) and returns 0.25. When w is 0, x, y, z and the result are 0.
float geDisplay::ProjectPoint(geVector4* out, const Matrix44* m, const geVector4* point) {
  geVector4 r;
  Vec4Transform(&r, m, point);
  float inv = r.w != 0.0f ? 1.0f / r.w : 0.0f;
  *out = geVector4{r.x * inv, r.y * inv, r.z * inv, r.w};
  return inv;
}

// The distance to the target does not matter, as LookAlong normalises the direction, but target
// and eye must not coincide.
void geDisplay::LookAt(Matrix44* out, const geVector4* eye, const geVector4* target, const geVector4* up) {
  geVector4 dir;
  Vec4Subtract(&dir, target, eye);
  LookAlong(out, eye, &dir, up);
}
