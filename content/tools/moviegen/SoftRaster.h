#pragma once
// A small software rasteriser for the movies: a perspective camera, textured
// and lit triangles with a depth buffer, ray-traced balls, lines and discs
// blended over what is drawn. The world is the table's: x across, y up from
// the bed, z along, in ball radii.
#include <cstdint>
#include <vector>

namespace moviegen {

struct Vec {
  float x = 0, y = 0, z = 0;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec operator*(Vec a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec Cross(Vec a, Vec b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec Normalised(Vec v);
Vec Lerp(Vec a, Vec b, float t);

struct Camera {
  Vec eye, at;
  float fovY = 45;  // degrees
};

// A picture with its smaller copies (each half the last), sampled wrapping.
class MipTexture {
 public:
  MipTexture() = default;
  MipTexture(int w, int h, const std::vector<float>& rgb);  // rows from the top, three floats a pixel
  bool Empty() const { return m_levels.empty(); }
  // Level 0 is the picture itself; a coarser level is chosen past the last.
  void Sample(float u, float v, int level, float out[3]) const;
  int Width() const { return m_levels.empty() ? 0 : m_levels[0].w; }
  int Height() const { return m_levels.empty() ? 0 : m_levels[0].h; }

 private:
  struct Level {
    int w, h;
    std::vector<float> rgb;
  };
  std::vector<Level> m_levels;
};

// How a triangle's pixels are coloured: tint x the texture at (u, v) x the
// second map at (u1, v1) times its scale x the vertex light (lit surfaces).
struct Surface {
  const MipTexture* texture = nullptr;
  const MipTexture* second = nullptr;
  float tint[3] = {1, 1, 1};
  float secondScale = 1;
  bool lit = true;
  float specular = 0;  // a sheen towards the lamps (varnished wood)
};

struct Vertex {
  Vec p, n;
  float u = 0, v = 0, u1 = 0, v1 = 0;
};

// A rectangle of pixels, both corners inside; empty when x1 < x0.
struct PixelRect {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  bool Empty() const { return x1 < x0 || y1 < y0; }
  void Add(int ax0, int ay0, int ax1, int ay1);
  void Add(const PixelRect& r) { Add(r.x0, r.y0, r.x1, r.y1); }
};

struct Lamp {
  Vec at;
  float colour[3];
};

class SoftRaster {
 public:
  SoftRaster(int width, int height);
  int Width() const { return m_w; }
  int Height() const { return m_h; }

  void SetCamera(const Camera& c);
  void SetLights(const std::vector<Lamp>& lamps, float ambient);
  const std::vector<Lamp>& Lamps() const { return m_lamps; }
  void Clear(const float rgb[3]);
  // Screen position and camera depth of a world point; false behind the eye.
  bool Project(Vec p, float* sx, float* sy, float* depth) const;
  // The light a lit surface at p with normal n receives (the normal turned to the eye).
  void LightAt(Vec p, Vec n, float out[3]) const;

  void Triangle(const Vertex& a, const Vertex& b, const Vertex& c, const Surface& s);
  // A ball of radius r at centre: shaded by texture (x, y, z: the direction in
  // the ball's own frame, which rotation q, w x y z, turns into the world's);
  // alpha below 1 blends it over what is drawn without writing depth.
  using BallPaint = void (*)(const void* art, Vec local, float out[3]);
  void Ball(Vec centre, float r, const float q[4], BallPaint paint, const void* art, float alpha = 1.0f,
            float shine = 0.5f);
  // A soft dark patch on the bed (the ball's shadow) where the bed is drawn.
  void Shadow(Vec centre, float r, float strength);
  // A line between world points, width pixels wide, blended; depth-tested
  // with a little lift so that a line on the cloth shows.
  void Line(Vec a, Vec b, const float rgb[3], float alpha, float width);

  // The pictures: colour (three floats a pixel), depth (camera z, large
  // where nothing is drawn) and the world point each pixel shows.
  std::vector<float>& Colour() { return m_colour; }
  const std::vector<float>& Colour() const { return m_colour; }
  std::vector<float>& Depth() { return m_depth; }
  std::vector<Vec>& Where() { return m_where; }
  // Every pixel's colour and depth of the other raster (the same size), whose
  // world points the shadows then read until the next Clear.
  void CopyFrom(const SoftRaster& other);
  // The same for the pixels of r only.
  void RestoreFrom(const SoftRaster& other, const PixelRect& r);
  // This raster, half the size of source, its 2 x 2 pixels averaged.
  void HalveFrom(const SoftRaster& source);
  // The pixels drawn since the last call (every pixel after a Clear or a copy).
  PixelRect TakeDirty();
  void TouchAll() { m_dirty.Add(0, 0, m_w - 1, m_h - 1); }
  // The picture as 4:2:0 Y, U and V planes (BT.601, studio range), only the
  // pixels of r (widened to even rows and columns) written.
  void ToYuv420(uint8_t* out, const PixelRect& r) const;

 private:
  struct Clip {
    float x, y, z;  // camera space
    float u, v, u1, v1, light[3];
    Vec world;
  };
  void Raster(const Clip* poly, int count, const Surface& s);
  void Ray(float sx, float sy, Vec* dir) const;

  int m_w, m_h;
  Camera m_cam;
  Vec m_right, m_up, m_fwd;
  float m_focal = 1;
  std::vector<Lamp> m_lamps;
  float m_ambient = 0.3f;
  std::vector<float> m_colour, m_depth;
  std::vector<Vec> m_where;
  const std::vector<Vec>* m_whereFrom = nullptr;
  PixelRect m_dirty;
};

}  // namespace moviegen
