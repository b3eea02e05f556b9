/*
 * Draws a lit 3D scene in software into float colours, with a depth and a world position kept for
 * each pixel. SetCamera and SetLights come before drawing, since projection and lighting read what
 * they store. Triangles are lit at their corners, clipped and filled by Raster; balls are traced
 * ray by ray, and lines and shadows are blended over what is there. Shadow finds the bed through
 * the world positions, which may be borrowed from another raster by CopyFrom or RestoreFrom.
 * Drawing gathers a changed rectangle that TakeDirty hands out, and ToYuv420 converts such a
 * rectangle to video bytes.
 */
#include "SoftRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace moviegen {

namespace {

// The least view depth that is drawn; it keeps the divisions by depth away from zero.
constexpr float kNear = 0.05f;
// The depth of an empty pixel, far enough that a surface in the scene passes the depth test
// against it.
constexpr float kFar = 1e9f;

// The floor makes negatives wrap upwards too: -0.25 becomes 0.75.
float Wrap(float t) { return t - std::floor(t); }

}  // namespace

// A zero vector comes back unchanged, so a triangle without area gets a zero face normal rather
// than a division by zero.
Vec Normalised(Vec v) {
  const float l = std::sqrt(Dot(v, v));
  return l > 0 ? v * (1.0f / l) : v;
}

Vec Lerp(Vec a, Vec b, float t) { return a + (b - a) * t; }

// Corners are inclusive. A shape wholly off the screen arrives with its maximum below its minimum
// after clamping, and must not stretch the rectangle.
void PixelRect::Add(int ax0, int ay0, int ax1, int ay1) {
  if (ax1 < ax0 || ay1 < ay0) return;
  x0 = std::min(x0, ax0), y0 = std::min(y0, ay0), x1 = std::max(x1, ax1), y1 = std::max(y1, ay1);
}

// Each level averages two by two texels of the one before, until either side is 1: 64 by 16 gives
// 32 by 8, 16 by 4, 8 by 2 and 4 by 1.
MipTexture::MipTexture(int w, int h, const std::vector<float>& rgb) {
  m_levels.push_back({w, h, rgb});
  while (m_levels.back().w > 1 && m_levels.back().h > 1) {
    // This reference holds only until the push_back below, which may move the levels, so the new
    // level is built aside first.
    const Level& p = m_levels.back();
    Level l{std::max(1, p.w / 2), std::max(1, p.h / 2), {}};
    l.rgb.resize(size_t(l.w) * l.h * 3);
    for (int y = 0; y < l.h; ++y)
      for (int x = 0; x < l.w; ++x)
        for (int c = 0; c < 3; ++c) {
          float s = 0;
          for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
              s += p.rgb[(size_t(std::min(p.h - 1, 2 * y + dy)) * p.w + std::min(p.w - 1, 2 * x + dx)) * 3 +
                         c];
          l.rgb[(size_t(y) * l.w + x) * 3 + c] = s * 0.25f;
        }
    m_levels.push_back(std::move(l));
  }
}

void MipTexture::Sample(float u, float v, int level, float out[3]) const {
  // Callers work the level out from the triangle's size alone, so it may lie past the smallest
  // one.
  const Level& l = m_levels[size_t(std::clamp(level, 0, int(m_levels.size()) - 1))];
  // Bilinear, wrapping.
  const float fx = Wrap(u) * l.w - 0.5f, fy = Wrap(v) * l.h - 0.5f;
  // Texel centres lie at halves. On a width of 4, u = 0 gives fx = -0.5, so x0 is -1 and the
  // result is half texel 3 and half texel 0.
  const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
  const float ax = fx - x0, ay = fy - y0;
  const bool pow2 = (l.w & (l.w - 1)) == 0 && (l.h & (l.h - 1)) == 0;
  auto at = [&](int x, int y) {
    if (pow2) {
      // For powers of two the mask wraps negatives as well: -1 & 3 is 3.
      x &= l.w - 1;
      y &= l.h - 1;
    } else {
      // The remainder keeps the sign of x, so the width is added and taken again: -1 on a width of
      // 6 becomes 5.
      x = ((x % l.w) + l.w) % l.w;
      y = ((y % l.h) + l.h) % l.h;
    }
    return &l.rgb[(size_t(y) * l.w + x) * 3];
  };
  const float *a = at(x0, y0), *b = at(x0 + 1, y0), *c = at(x0, y0 + 1), *d = at(x0 + 1, y0 + 1);
  for (int k = 0; k < 3; ++k)
    out[k] = (a[k] * (1 - ax) + b[k] * ax) * (1 - ay) + (c[k] * (1 - ax) + d[k] * ax) * ay;
}

SoftRaster::SoftRaster(int width, int height)
    : m_w(width),
      m_h(height),
      m_colour(size_t(width) * height * 3, 0.0f),
      m_depth(size_t(width) * height, kFar),
      m_where(size_t(width) * height, Vec{0, -1e6f, 0}) {}

// Builds the view axes and the focal length in pixels. fovY is the full vertical angle in degrees,
// hence the 360: a height of 1080 at 60 degrees gives about 935.
void SoftRaster::SetCamera(const Camera& c) {
  m_cam = c;
  m_fwd = Normalised(c.at - c.eye);
  Vec up{0, 1, 0};
  // Within about 2.6 degrees of the vertical the cross product with the usual up is too short to
  // give a steady right axis.
  if (std::fabs(Dot(up, m_fwd)) > 0.999f) up = {1, 0, 0};  // straight down: across the table is up
  m_right = Normalised(Cross(m_fwd, up));
  m_up = Cross(m_right, m_fwd);
  m_focal = (m_h * 0.5f) / std::tan(c.fovY * 3.14159265f / 360.0f);
}

void SoftRaster::SetLights(const std::vector<Lamp>& lamps, float ambient) {
  m_lamps = lamps;
  m_ambient = ambient;
}

void SoftRaster::Clear(const float rgb[3]) {
  // Ends any borrowing of another raster's positions, so that Raster records its own again.
  m_whereFrom = nullptr;
  TouchAll();
  for (size_t i = 0; i < m_depth.size(); ++i) {
    std::memcpy(&m_colour[i * 3], rgb, sizeof(float) * 3);
    m_depth[i] = kFar;
    // A height this far below the bed keeps Shadow from darkening the empty background.
    m_where[i] = {0, -1e6f, 0};
  }
}

// Gives the pixel position and the depth along the view direction, not the distance from the eye.
// Points nearer than kNear return false and leave the outputs unset. Screen rows grow downwards,
// hence the minus for y.
bool SoftRaster::Project(Vec p, float* sx, float* sy, float* depth) const {
  const Vec d = p - m_cam.eye;
  const float z = Dot(d, m_fwd);
  if (z < kNear) return false;
  *sx = m_w * 0.5f + m_focal * Dot(d, m_right) / z;
  *sy = m_h * 0.5f - m_focal * Dot(d, m_up) / z;
  *depth = z;
  return true;
}

// The reverse of Project: the direction through a screen position, of unit length as the ball's
// ray equation requires.
void SoftRaster::Ray(float sx, float sy, Vec* dir) const {
  *dir = Normalised(m_fwd * m_focal + m_right * (sx - m_w * 0.5f) - m_up * (sy - m_h * 0.5f));
}

// Adds each lamp's share to the ambient light. The normal is turned towards the eye first, so
// either side of a thin face is lit as the visible one. Sums may pass 1; ToYuv420 rolls them off.
void SoftRaster::LightAt(Vec p, Vec n, float out[3]) const {
  if (Dot(n, m_cam.eye - p) < 0) n = n * -1.0f;
  for (int k = 0; k < 3; ++k) out[k] = m_ambient;
  for (const Lamp& l : m_lamps) {
    const Vec d = l.at - p;
    const float dist2 = Dot(d, d);
    // The floor under the squared distance avoids dividing by zero for a point at the lamp itself.
    const float c = Dot(n, d) / std::sqrt(std::max(dist2, 1e-6f));
    if (c <= 0) continue;
    // The lamps hang about 40 radii over the bed: full strength there.
    const float e = c * 1.1f / (1.0f + dist2 / 9000.0f);
    // Straight under a lamp 40 radii up, e is 1.1 / (1 + 1600 / 9000), about 0.93.
    for (int k = 0; k < 3; ++k) out[k] += l.colour[k] * e;
  }
}

// Lights the three corners, cuts the triangle at the near plane and passes Raster the three or
// four corners that remain. Light is then interpolated across the face, so large faces need
// splitting for a lamp's falloff to show inside them.
void SoftRaster::Triangle(const Vertex& a, const Vertex& b, const Vertex& c, const Surface& s) {
  const Vertex* v[3] = {&a, &b, &c};
  // A face normal for lighting where the vertices give none.
  const Vec face = Normalised(Cross(b.p - a.p, c.p - a.p));
  Clip in[3];
  for (int i = 0; i < 3; ++i) {
    const Vec d = v[i]->p - m_cam.eye;
    Clip& k = in[i];
    k.x = Dot(d, m_right);
    k.y = Dot(d, m_up);
    k.z = Dot(d, m_fwd);
    k.u = v[i]->u, k.v = v[i]->v, k.u1 = v[i]->u1, k.v1 = v[i]->v1;
    k.world = v[i]->p;
    if (s.lit) {
      // A given normal is expected to have unit length; a squared length of 0.5 or less means none
      // was given.
      const Vec n = Dot(v[i]->n, v[i]->n) > 0.5f ? v[i]->n : face;
      LightAt(v[i]->p, n, k.light);
      if (s.specular > 0)
        for (const Lamp& l : m_lamps) {
          const Vec h = Normalised(Normalised(l.at - v[i]->p) + Normalised(m_cam.eye - v[i]->p));
          // The absolute value is needed because LightAt turns only its own copy of n to the eye.
          // The highlight joins the light, so Raster multiplies it by the surface colour.
          const float sp = std::pow(std::max(0.0f, std::fabs(Dot(h, n))), 24.0f) * s.specular;
          for (int q = 0; q < 3; ++q) k.light[q] += sp;
        }
    } else {
      k.light[0] = k.light[1] = k.light[2] = 1;
    }
  }
  if (in[0].z < kNear && in[1].z < kNear && in[2].z < kNear) return;
  // Clipped against the near plane.
  Clip out[4];
  int n = 0;
  // Walks the edges, keeping corners in front and adding one where an edge crosses. One corner
  // behind the plane leaves four, two behind leave three, which is why out holds four.
  for (int i = 0; i < 3; ++i) {
    const Clip &p = in[i], &q = in[(i + 1) % 3];
    if (p.z >= kNear) out[n++] = p;
    if ((p.z >= kNear) != (q.z >= kNear)) {
      // The ends lie on different sides, so the divisor is not zero. From a depth of 0.45 to
      // -0.35, t is -0.4 / -0.8 = 0.5.
      const float t = (kNear - p.z) / (q.z - p.z);
      Clip m;
      m.x = p.x + (q.x - p.x) * t, m.y = p.y + (q.y - p.y) * t, m.z = kNear;
      m.u = p.u + (q.u - p.u) * t, m.v = p.v + (q.v - p.v) * t;
      m.u1 = p.u1 + (q.u1 - p.u1) * t, m.v1 = p.v1 + (q.v1 - p.v1) * t;
      for (int k = 0; k < 3; ++k) m.light[k] = p.light[k] + (q.light[k] - p.light[k]) * t;
      m.world = Lerp(p.world, q.world, t);
      out[n++] = m;
    }
  }
  if (n >= 3) Raster(out, n, s);
}

void SoftRaster::Raster(const Clip* poly, int count, const Surface& s) {
  float sx[4], sy[4], iw[4];
  for (int i = 0; i < count; ++i) {
    // 1/z, unlike z, changes evenly across the screen, so it is what gets interpolated per pixel.
    iw[i] = 1.0f / poly[i].z;
    sx[i] = m_w * 0.5f + m_focal * poly[i].x * iw[i];
    sy[i] = m_h * 0.5f - m_focal * poly[i].y * iw[i];
  }
  // A fan round corner 0: four corners give the triangles 0 1 2 and 0 2 3.
  for (int t = 1; t + 1 < count; ++t) {
    const int idx[3] = {0, t, t + 1};
    const float x0 = sx[idx[0]], y0 = sy[idx[0]], x1 = sx[idx[1]], y1 = sy[idx[1]], x2 = sx[idx[2]],
                y2 = sy[idx[2]];
    // The sign follows the winding and is kept in inv, so the weights come out positive inside for
    // both windings. Triangles seen edge on are dropped before the division.
    const float area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
    if (std::fabs(area) < 1e-6f) continue;
    // The texture's level: texels per pixel over the triangle.
    int level = 0;
    if (s.texture) {
      const Clip &a = poly[idx[0]], &b = poly[idx[1]], &c = poly[idx[2]];
      const float tex = std::fabs((b.u - a.u) * (c.v - a.v) - (c.u - a.u) * (b.v - a.v)) *
                        float(s.texture->Width()) * float(s.texture->Height());
      const float ratio = tex / std::fabs(area);
      // The ratio compares areas and a level halves each side, hence half the logarithm: 16 texels
      // a pixel give int(2 + 0.5), level 2.
      if (ratio > 1.0f) level = int(0.5f * std::log2(ratio) + 0.5f);
    }
    const int minX = std::max(0, int(std::floor(std::min({x0, x1, x2})))),
              maxX = std::min(m_w - 1, int(std::ceil(std::max({x0, x1, x2})))),
              minY = std::max(0, int(std::floor(std::min({y0, y1, y2})))),
              maxY = std::min(m_h - 1, int(std::ceil(std::max({y0, y1, y2}))));
    m_dirty.Add(minX, minY, maxX, maxY);
    const float inv = 1.0f / area;
    const Clip* P[3] = {&poly[idx[0]], &poly[idx[1]], &poly[idx[2]]};
    const float W[3] = {iw[idx[0]], iw[idx[1]], iw[idx[2]]};
    // Row by row, the span where all three weights are positive.
    const float a0 = (y1 - y2) * inv, a1 = (y2 - y0) * inv, a2 = -(a0 + a1);
    for (int y = minY; y <= maxY; ++y) {
      const float py = y + 0.5f;
      const float c0 = (x1 * (y2 - py) - x2 * (y1 - py)) * inv, c1 = (x2 * (y0 - py) - x0 * (y2 - py)) * inv,
                  c2 = 1.0f - c0 - c1;
      float lo = float(minX), hi = float(maxX) + 1.0f;
      bool none = false;
      // Each weight is a * x + c along the row. A rising one bounds the span on the left, a
      // falling one on the right, and a constant negative one rules the row out.
      for (const auto& e : {std::pair<float, float>{a0, c0}, {a1, c1}, {a2, c2}}) {
        if (e.first > 0)
          lo = std::max(lo, -e.second / e.first);
        else if (e.first < 0)
          hi = std::min(hi, -e.second / e.first);
        else if (e.second < 0)
          none = true;
      }
      if (none || hi < lo) continue;
      // The span is rounded outwards; the sign test on the weights below settles the pixels at its
      // ends.
      const int from = std::max(minX, int(std::floor(lo - 0.5f))),
                to = std::min(maxX, int(std::ceil(hi - 0.5f)));
      for (int x = from; x <= to; ++x) {
        const float px = x + 0.5f;
        float b0 = a0 * px + c0, b1 = a1 * px + c1;
        float b2 = 1.0f - b0 - b1;
        if (b0 < 0 || b1 < 0 || b2 < 0) continue;
        const float w = b0 * W[0] + b1 * W[1] + b2 * W[2];
        const float z = 1.0f / w;
        const size_t i = size_t(y) * m_w + x;
        // At equal depth the surface drawn first stays.
        if (z >= m_depth[i]) continue;
        // Turns screen weights into perspective-correct ones, which still add up to 1, for the
        // texture places, light and world position.
        b0 *= W[0] * z, b1 *= W[1] * z, b2 *= W[2] * z;
        float col[3] = {s.tint[0], s.tint[1], s.tint[2]};
        if (s.texture) {
          float t[3];
          s.texture->Sample(b0 * P[0]->u + b1 * P[1]->u + b2 * P[2]->u,
                            b0 * P[0]->v + b1 * P[1]->v + b2 * P[2]->v, level, t);
          for (int k = 0; k < 3; ++k) col[k] *= t[k];
        }
        if (s.second) {
          float t[3];
          s.second->Sample(b0 * P[0]->u1 + b1 * P[1]->u1 + b2 * P[2]->u1,
                           b0 * P[0]->v1 + b1 * P[1]->v1 + b2 * P[2]->v1, 0, t);
          for (int k = 0; k < 3; ++k) col[k] *= t[k] * s.secondScale;
        }
        for (int k = 0; k < 3; ++k)
          m_colour[i * 3 + k] = col[k] * (b0 * P[0]->light[k] + b1 * P[1]->light[k] + b2 * P[2]->light[k]);
        m_depth[i] = z;
        // While positions are borrowed this raster's own are left alone, as Shadow reads the
        // borrowed ones.
        if (!m_whereFrom) m_where[i] = P[0]->world * b0 + P[1]->world * b1 + P[2]->world * b2;
      }
    }
  }
}

// Traces a ray for each pixel of the ball's box. The paint callback gets the surface direction in
// the ball's own frame, so its markings turn with q. World positions are not written, so Shadow
// still sees the bed behind a ball: draw shadows before balls.
void SoftRaster::Ball(Vec centre, float r, const float q[4], BallPaint paint, const void* art, float alpha,
                      float shine) {
  float cx, cy, cz;
  // A ball reaching the near plane is left out whole; this also keeps cz above r for the root
  // below.
  if (!Project(centre, &cx, &cy, &cz) || cz < r + kNear) return;
  // The outline of a sphere is wider than r / z: with r = 1 at depth 1.25 it is 1 / 0.75 rather
  // than 0.8. The 2 pixels leave room for the soft edge.
  const float pr = m_focal * r / std::sqrt(std::max(1e-4f, cz * cz - r * r)) + 2.0f;
  const int minX = std::max(0, int(cx - pr)), maxX = std::min(m_w - 1, int(cx + pr)),
            minY = std::max(0, int(cy - pr)), maxY = std::min(m_h - 1, int(cy + pr));
  m_dirty.Add(minX, minY, maxX, maxY);
  // The world size of a pixel at the ball, for the soft edge.
  const float pixel = cz / m_focal;
  // The rotation's inverse turns world directions into the ball's own.
  const float w = q[0], qx = -q[1], qy = -q[2], qz = -q[3];
  auto rotate = [&](Vec v) {
    // v' = v + 2 w (q x v) + 2 q x (q x v), with the conjugate's vector part.
    const Vec u{qx, qy, qz};
    const Vec t = Cross(u, v) * 2.0f;
    return v + t * w + Cross(u, t);
  };
  for (int y = minY; y <= maxY; ++y)
    for (int x = minX; x <= maxX; ++x) {
      Vec d;
      Ray(x + 0.5f, y + 0.5f, &d);
      const Vec oc = m_cam.eye - centre;
      const float b = Dot(oc, d);
      const float c = Dot(oc, oc) - r * r;
      // How near the ray passes to the centre. Cover is one half right on the outline and fades
      // over one pixel: half a pixel outside it is 0.
      const float closest = std::sqrt(std::max(0.0f, Dot(oc, oc) - b * b));
      float cover = std::clamp((r - closest) / pixel + 0.5f, 0.0f, 1.0f);
      if (cover <= 0) continue;
      // Soft edge pixels may have rays that just miss the ball. The clamp then takes the ray's
      // nearest point instead of the root of a negative number.
      const float disc = std::max(0.0f, b * b - c);
      const float t = -b - std::sqrt(disc);
      const Vec hit = m_cam.eye + d * t;
      // Measured along the view direction, so that it compares with the depths Raster stores.
      const float depth = Dot(hit - m_cam.eye, m_fwd);
      const size_t i = size_t(y) * m_w + x;
      if (depth >= m_depth[i]) continue;
      const Vec n = Normalised(hit - centre);
      float col[3];
      paint(art, rotate(n), col);
      float light[3];
      LightAt(hit, n, light);
      float spec = 0;
      for (const Lamp& l : m_lamps) {
        const Vec h = Normalised(Normalised(l.at - hit) - d);
        float p = std::max(0.0f, Dot(h, n));
        for (int k = 0; k < 6; ++k) p *= p;  // the 64th power: a small bright lamp
        spec += p * shine;
      }
      cover *= alpha;
      for (int k = 0; k < 3; ++k) {
        const float v = col[k] * light[k] + spec;
        m_colour[i * 3 + k] += (v - m_colour[i * 3 + k]) * cover;
      }
      // Translucent balls and the faint outer edge leave the depth alone, so they do not hide what
      // is drawn behind them later.
      if (alpha >= 1.0f && cover >= 0.5f) m_depth[i] = depth;
    }
}

// Darkens the bed under a ball by scaling the colours already there, so the bed must be drawn
// first.
void SoftRaster::Shadow(Vec centre, float r, float strength) {
  // The shadow falls away from the nearest lamp, stretched a little.
  Vec off{0, 0, 0};
  float best = 1e9f;
  for (const Lamp& l : m_lamps) {
    const Vec d = centre - l.at;
    const float d2 = d.x * d.x + d.z * d.z;
    // Similar triangles: a centre at height 1 under a lamp at 41 and 20 to the side moves the
    // shadow by 20 * 1 / 40 = 0.5. The nearest lamp is judged level with the table, heights left
    // out.
    if (d2 < best) best = d2, off = Vec{d.x, 0, d.z} * (centre.y / std::max(1.0f, l.at.y - centre.y));
  }
  const Vec c{centre.x + off.x, 0, centre.z + off.z};
  const float reach = r * 1.35f;
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (int k = 0; k < 4; ++k) {
    float sx, sy, sz;
    const Vec p{c.x + ((k & 1) ? reach : -reach), 0, c.z + ((k & 2) ? reach : -reach)};
    // One corner too near the eye drops the whole shadow, as its box on the screen cannot be
    // formed.
    if (!Project(p, &sx, &sy, &sz)) return;
    minX = std::min(minX, sx), maxX = std::max(maxX, sx), minY = std::min(minY, sy),
    maxY = std::max(maxY, sy);
  }
  // Full strength on the bed, half at 4 radii above it and none from 8.
  const float fade = std::clamp(1.0f - (centre.y - r) / 8.0f, 0.0f, 1.0f);
  m_dirty.Add(std::max(0, int(minX)), std::max(0, int(minY)), std::min(m_w - 1, int(maxX)),
              std::min(m_h - 1, int(maxY)));
  for (int y = std::max(0, int(minY)); y <= std::min(m_h - 1, int(maxY)); ++y)
    for (int x = std::max(0, int(minX)); x <= std::min(m_w - 1, int(maxX)); ++x) {
      const size_t i = size_t(y) * m_w + x;
      const Vec w = m_whereFrom ? (*m_whereFrom)[i] : m_where[i];
      // Only surfaces at the bed's height take the shadow; higher or lower ones are passed over.
      if (std::fabs(w.y) > 0.05f) continue;
      const float dx = w.x - c.x, dz = w.z - c.z;
      const float d = std::sqrt(dx * dx + dz * dz) / reach;
      if (d >= 1) continue;
      // The darkening is whole at the centre, 0.75 of it at half the reach and about 0.06 at nine
      // tenths, so no rim shows.
      const float k = 1.0f - strength * fade * (1.0f - d * d) * std::min(1.0f, (1.0f - d) * 3.0f);
      for (int j = 0; j < 3; ++j) m_colour[i * 3 + j] *= k;
    }
}

// Width is in pixels, so a line does not thin with distance. It tests depth but writes none, so
// later drawing can cover it.
void SoftRaster::Line(Vec a, Vec b, const float rgb[3], float alpha, float width) {
  // Near-plane clip in world terms.
  const float da = Dot(a - m_cam.eye, m_fwd), db = Dot(b - m_cam.eye, m_fwd);
  if (da < kNear && db < kNear) return;
  // At most one end is behind here, so only one of these two moves and the divisor is not zero.
  if (da < kNear) a = Lerp(a, b, (kNear - da) / (db - da));
  if (db < kNear) b = Lerp(b, a, (kNear - db) / (da - db));
  float ax, ay, az, bx, by, bz;
  if (!Project(a, &ax, &ay, &az) || !Project(b, &bx, &by, &bz)) return;
  const float len = std::hypot(bx - ax, by - ay);
  const float half = width * 0.5f;
  const int minX = std::max(0, int(std::min(ax, bx) - half - 1)),
            maxX = std::min(m_w - 1, int(std::max(ax, bx) + half + 1)),
            minY = std::max(0, int(std::min(ay, by) - half - 1)),
            maxY = std::min(m_h - 1, int(std::max(ay, by) + half + 1));
  m_dirty.Add(minX, minY, maxX, maxY);
  for (int y = minY; y <= maxY; ++y)
    for (int x = minX; x <= maxX; ++x) {
      const float px = x + 0.5f - ax, py = y + 0.5f - ay;
      float t = len > 0 ? (px * (bx - ax) + py * (by - ay)) / (len * len) : 0.0f;
      // Clamping to the ends measures from the nearest end point beyond them, which rounds the
      // line's tips.
      t = std::clamp(t, 0.0f, 1.0f);
      const float dx = px - t * (bx - ax), dy = py - t * (by - ay);
      // With a width of 3 the cover is full up to 1 pixel from the middle, half at 1.5 and none at
      // 2.
      const float cover = std::clamp(half + 0.5f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f) * alpha;
      if (cover <= 0) continue;
      // Perspective depth along the line; lifted so that the cloth it lies on does not hide it.
      const float depth = 1.0f / ((1 - t) / az + t / bz);
      const size_t i = size_t(y) * m_w + x;
      if (depth > m_depth[i] * 1.01f + 0.05f) continue;
      for (int k = 0; k < 3; ++k) m_colour[i * 3 + k] += (rgb[k] - m_colour[i * 3 + k]) * cover;
    }
}

// Takes over colours and depths but only points at the positions, so other must stay alive while
// it is in use. Both rasters must have the same size, as m_w and m_h stay as they are.
void SoftRaster::CopyFrom(const SoftRaster& other) {
  m_colour = other.m_colour;
  m_depth = other.m_depth;
  m_whereFrom = &other.m_where;
  TouchAll();
}

// Puts back just one rectangle of the background, such as what the last picture drew over. The
// same index serves both rasters, so their widths must match. It does not add to m_dirty; the
// caller has to count r as changed.
void SoftRaster::RestoreFrom(const SoftRaster& other, const PixelRect& r) {
  m_whereFrom = &other.m_where;
  if (r.Empty()) return;
  for (int y = std::max(0, r.y0); y <= std::min(m_h - 1, r.y1); ++y) {
    const size_t i = size_t(y) * m_w + size_t(std::max(0, r.x0));
    // Both corners are inside the rectangle: columns 10 to 19 are 10 pixels.
    const size_t n = size_t(std::min(m_w - 1, r.x1) - std::max(0, r.x0) + 1);
    std::memcpy(&m_colour[i * 3], &other.m_colour[i * 3], n * 3 * sizeof(float));
    std::memcpy(&m_depth[i], &other.m_depth[i], n * sizeof(float));
  }
}

// Reading also resets, so the next call reports only what was touched in between.
PixelRect SoftRaster::TakeDirty() {
  const PixelRect r = m_dirty;
  m_dirty = PixelRect{};
  return r;
}

// Shrinks a raster at least twice as wide and high, averaging four pixels into one to smooth
// edges. Depth takes the nearest of the four. The position comes from one pixel, since an average
// across an edge would lie on neither surface.
void SoftRaster::HalveFrom(const SoftRaster& s) {
  for (int y = 0; y < m_h; ++y)
    for (int x = 0; x < m_w; ++x) {
      const size_t i = size_t(y) * m_w + x;
      const size_t j = size_t(2 * y) * s.m_w + 2 * x;
      for (int k = 0; k < 3; ++k)
        m_colour[i * 3 + k] = 0.25f * (s.m_colour[j * 3 + k] + s.m_colour[(j + 1) * 3 + k] +
                                       s.m_colour[(j + s.m_w) * 3 + k] + s.m_colour[(j + s.m_w + 1) * 3 + k]);
      m_depth[i] = std::min({s.m_depth[j], s.m_depth[j + 1], s.m_depth[j + s.m_w], s.m_depth[j + s.m_w + 1]});
      m_where[i] = s.m_where[j];
    }
}

// Writes a full plane of Y, then quarter-size planes of U and V. Only the blocks touching r are
// written, so out must still hold the previous picture for the rest.
void SoftRaster::ToYuv420(uint8_t* out, const PixelRect& r) const {
  if (r.Empty()) return;
  // A soft shoulder: highlights roll off instead of clipping; looked up in
  // steps of 1/1024 up to 4.
  static const std::vector<float> kCurve = [] {
    // One entry more than 4096, because the clamped index can reach 4096 itself.
    std::vector<float> c(4097);
    for (size_t i = 0; i < c.size(); ++i) {
      float v = float(i) / 1024.0f;
      // The curve leaves 0.8 with the slope of the straight part, 0.2 * 5 = 1, so no edge shows. A
      // value of 1 becomes about 0.93.
      if (v > 0.8f) v = 0.8f + 0.2f * (1.0f - std::exp(-(v - 0.8f) * 5.0f));
      c[i] = std::clamp(v, 0.0f, 1.0f) * 255.0f;
    }
    return c;
  }();
  // Widened to whole two by two blocks, which share one U and V: columns 5 to 8 become 4 to 9.
  const int x0 = std::max(0, r.x0) & ~1, y0 = std::max(0, r.y0) & ~1;
  const int x1 = std::min(m_w - 1, r.x1 | 1), y1 = std::min(m_h - 1, r.y1 | 1);
  uint8_t* Y = out;
  uint8_t* U = out + size_t(m_w) * m_h;
  uint8_t* V = U + size_t(m_w / 2) * (m_h / 2);
  for (int y = y0; y + 1 <= y1; y += 2)
    for (int x = x0; x + 1 <= x1; x += 2) {
      float sr = 0, sg = 0, sb = 0;
      for (int k = 0; k < 4; ++k) {
        const size_t i = size_t(y + k / 2) * m_w + size_t(x + k % 2);
        const float* c = &m_colour[i * 3];
        const float R = kCurve[size_t(std::clamp(c[0] * 1024.0f, 0.0f, 4096.0f))],
                    G = kCurve[size_t(std::clamp(c[1] * 1024.0f, 0.0f, 4096.0f))],
                    B = kCurve[size_t(std::clamp(c[2] * 1024.0f, 0.0f, 4096.0f))];
        // Video range: the weights add up to 219, so black gives 16 and white 235. The extra 0.5
        // rounds.
        Y[i] = uint8_t(16.5f + (65.481f * R + 128.553f * G + 24.966f * B) / 255.0f);
        sr += R, sg += G, sb += B;
      }
      // U and V come from the mean of the four curved colours. Their weights each add up to zero,
      // so greys land on 128.
      sr *= 0.25f, sg *= 0.25f, sb *= 0.25f;
      const size_t j = size_t(y / 2) * (m_w / 2) + size_t(x / 2);
      U[j] =
          uint8_t(std::clamp(128.5f + (-37.797f * sr - 74.203f * sg + 112.0f * sb) / 255.0f, 0.0f, 255.0f));
      V[j] = uint8_t(std::clamp(128.5f + (112.0f * sr - 93.786f * sg - 18.214f * sb) / 255.0f, 0.0f, 255.0f));
    }
}

}  // namespace moviegen
