/*
 * Draws procedural pictures and builds meshes in memory, then writes them to disk. Pictures hold
 * float channels and are turned into bytes in WriteTGA. Hash feeds Noise, Noise feeds Fractal, and
 * NormalMap derives one picture from the heights in another. A SceneMesh gathers materials, one
 * vertex list shared by its parts, and an index list per material; Write converts these into an
 * engine mesh and leaves the SceneMesh itself unchanged.
 */
#include "content/tools/tablemesh/SceneArt.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>

#include "engine/files/geFile.h"
#include "engine/image/geTexture.h"

namespace sceneart {

Image::Image(int width, int height, Colour fill) : w(width), h(height), px((size_t)width * height * 4) {
  for (int i = 0; i < w * h; ++i) {
    px[(size_t)i * 4] = fill.r;
    px[(size_t)i * 4 + 1] = fill.g;
    px[(size_t)i * 4 + 2] = fill.b;
    px[(size_t)i * 4 + 3] = fill.a;
  }
}

// Points outside the picture are dropped, whereas Get wraps them round to the opposite edge.
void Image::Set(int x, int y, Colour c) {
  if (x < 0 || y < 0 || x >= w || y >= h) return;
  float* p = &px[((size_t)y * w + x) * 4];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

Colour Image::Get(int x, int y) const {
  // The remainder of a negative number is negative in C++, hence the second step: x = -1 with w =
  // 4 gives -1, then 3. Both sizes must be above zero.
  x = ((x % w) + w) % w;
  y = ((y % h) + h) % h;
  const float* p = &px[((size_t)y * w + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

Colour Image::Sample(float u, float v) const {
  // Pixel centres lie at half steps, so u = 0 with w = 4 gives fx = -0.5: columns -1 (wrapped to
  // 3) and 0 are blended half and half, which hides the seam of a repeating picture.
  const float fx = u * w - 0.5f, fy = v * h - 0.5f;
  const int x0 = (int)std::floor(fx), y0 = (int)std::floor(fy);
  const float ax = fx - x0, ay = fy - y0;
  const Colour a = Get(x0, y0), b = Get(x0 + 1, y0), c = Get(x0, y0 + 1), d = Get(x0 + 1, y0 + 1);
  auto mix = [&](float p, float q, float r, float s) {
    return (p * (1 - ax) + q * ax) * (1 - ay) + (r * (1 - ax) + s * ax) * ay;
  };
  return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b), mix(a.a, b.a, c.a, d.a)};
}

bool WriteTGA(const std::string& path, const Image& img) {
  std::vector<uint8_t> out(18 + (size_t)img.w * img.h * 4);
  out[2] = 2;
  // Width and height are stored low byte first in 16 bits each, so 256 becomes 0, 1; neither may
  // exceed 65535.
  out[12] = img.w & 255;
  out[13] = (img.w >> 8) & 255;
  out[14] = img.h & 255;
  out[15] = (img.h >> 8) & 255;
  out[16] = 32;
  out[17] = 8;  // alpha bits; rows bottom first
  // Clamping comes before the conversion, since a value outside 0..1 would not fit a byte; 0.5
  // gives 127.5 and rounds to 128.
  auto byte = [](float f) { return (uint8_t)std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f); };
  size_t o = 18;
  for (int y = img.h - 1; y >= 0; --y)
    for (int x = 0; x < img.w; ++x) {
      const Colour c = img.Get(x, y);
      // TGA keeps its pixels as blue, green, red, alpha.
      out[o++] = byte(c.b);
      out[o++] = byte(c.g);
      out[o++] = byte(c.r);
      out[o++] = byte(c.a);
    }
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(out.data()), (std::streamsize)out.size());
  return static_cast<bool>(f);
}

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
  return static_cast<bool>(f);
}

float Hash(int x, int y, int seed) {
  // Unsigned arithmetic wraps by definition, so negative coordinates and large products give
  // repeatable results too.
  uint32_t h = (uint32_t)x * 374761393u + (uint32_t)y * 668265263u + (uint32_t)seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // The low 24 bits fit a float exactly, and dividing by their largest value makes both 0 and 1
  // reachable.
  return (h & 0xFFFFFF) / 16777215.0f;
}

float Noise(float x, float y, int seed) {
  const int x0 = (int)std::floor(x), y0 = (int)std::floor(y);
  const float fx = x - x0, fy = y - y0;
  // The smoothed weights have zero slope at the lattice points, so neighbouring cells join without
  // a crease; a fraction of 0.25 becomes 0.15625.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = Hash(x0, y0, seed), b = Hash(x0 + 1, y0, seed), c = Hash(x0, y0 + 1, seed),
              d = Hash(x0 + 1, y0 + 1, seed);
  return (a * (1 - sx) + b * sx) * (1 - sy) + (c * (1 - sx) + d * sx) * sy;
}

// Each octave doubles the frequency and halves the weight, with its own seed so that the layers
// don't repeat one lattice. Three octaves weigh 0.5, 0.25 and 0.125; dividing by their sum, 0.875,
// brings the result back to 0..1. At least one octave is needed, or the division is 0 / 0.
float Fractal(float x, float y, int octaves, int seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * Noise(x, y, seed + i * 17);
    norm += amp;
    x *= 2.0f;
    y *= 2.0f;
    amp *= 0.5f;
  }
  return sum / norm;
}

Image NormalMap(const Image& height, float strength) {
  Image out(height.w, height.h);
  for (int y = 0; y < height.h; ++y)
    for (int x = 0; x < height.w; ++x) {
      // Heights are read from red alone. Get wraps at the edges, so the map of a tiling picture
      // tiles as well.
      const float dx = (height.Get(x + 1, y).r - height.Get(x - 1, y).r) * strength;
      const float dy = (height.Get(x, y + 1).r - height.Get(x, y - 1).r) * strength;
      const float len = std::sqrt(dx * dx + dy * dy + 1.0f);
      // The normal leans away from rising ground: dx = 0.75, dy = 0 gives len = 1.25 and the
      // colour (0.2, 0.5, 0.9). Level ground, or strength 0, gives (0.5, 0.5, 1).
      out.Set(x, y, {0.5f - 0.5f * dx / len, 0.5f - 0.5f * dy / len, 0.5f + 0.5f / len, 1.0f});
    }
  return out;
}

int SceneMesh::AddMaterial(const std::string& name, Colour diffuse, const std::string& diffuseTex,
                           const std::string& lightmap, const std::string& bump, const std::string& emissive,
                           const std::string& detail, const std::string& specular) {
  Material m;
  m.name = name;
  m.diffuse = diffuse;
  m.tex[GE_SLOT_DIFFUSE] = diffuseTex;
  m.tex[GE_SLOT_LIGHTMAP] = lightmap;
  m.tex[GE_SLOT_BUMP] = bump;
  m.tex[GE_SLOT_EMISSIVE] = emissive;
  m.tex[GE_SLOT_DETAIL] = detail;
  m.tex[GE_SLOT_SPECULAR] = specular;
  m_materials.push_back(m);
  // This index is what Use and SetTexture expect.
  return (int)m_materials.size() - 1;
}

void SceneMesh::SetTexture(int material, int slot, const std::string& name) {
  if (material >= 0 && material < (int)m_materials.size() && slot >= 0 && slot < GE_MESH_TEXTURE_SLOTS)
    m_materials[(size_t)material].tex[slot] = name;
}

// Returning to an earlier material reopens its part, so alternating between two materials still
// yields two parts.
void SceneMesh::Use(int material) {
  m_current = -1;
  for (size_t i = 0; i < m_parts.size(); ++i)
    if (m_parts[i].material == material) m_current = (int)i;
  if (m_current < 0) {
    m_parts.push_back({material, {}});
    m_current = (int)m_parts.size() - 1;
  }
}

uint32_t SceneMesh::Add(const SceneVertex& v) {
  m_vertices.push_back(v);
  return (uint32_t)m_vertices.size() - 1;
}

void SceneMesh::Triangle(uint32_t a, uint32_t b, uint32_t c) {
  // Triangles added before any Use go to material 0. This must precede taking the reference below,
  // as Use may grow m_parts.
  if (m_current < 0) Use(0);
  std::vector<uint32_t>& idx = m_parts[(size_t)m_current].indices;
  idx.push_back(a);
  idx.push_back(b);
  idx.push_back(c);
}

void SceneMesh::Quad(const SceneVertex& a, const SceneVertex& b, const SceneVertex& c, const SceneVertex& d) {
  // Four fresh vertices per quad let adjoining quads keep separate normals and texture coordinates
  // along a shared edge.
  const uint32_t i = Add(a), j = Add(b), k = Add(c), l = Add(d);
  Triangle(i, j, k);
  Triangle(i, k, l);
}

bool SceneMesh::Write(const std::string& path, bool swapYZ, uint32_t sceneFlags, float scale) const {
  geMesh mesh;
  mesh.SetVertexType(m_type);
  mesh.m_headerFlags = sceneFlags;
  // Owns the textures until the file is written. Materials sharing a name share one object, and
  // the pointers handed out stay valid while the vector grows.
  std::vector<std::unique_ptr<geTexture>> textures;
  auto texture = [&](const std::string& name) -> geTexture* {
    if (name.empty()) return nullptr;
    for (auto& t : textures)
      if (name == t->m_fileName) return t.get();
    textures.push_back(std::make_unique<geTexture>());
    geTexture::SetName(textures.back()->m_fileName, name.c_str());
    return textures.back().get();
  };
  for (const Material& m : m_materials) {
    geMeshMaterial mat{};
    mat.diffuse[0] = m.diffuse.r;
    mat.diffuse[1] = m.diffuse.g;
    mat.diffuse[2] = m.diffuse.b;
    mat.diffuse[3] = m.diffuse.a;
    for (int i = 0; i < 3; ++i) mat.ambient[i] = mat.diffuse[i];
    mat.ambient[3] = 1.0f;
    mat.specular[0] = mat.specular[1] = mat.specular[2] = 0.3f;
    mat.specular[3] = 1.0f;
    mat.power = 20.0f;
    const int i = mesh.AddMaterial(mat, m.name.c_str());
    for (int s = 0; s < GE_MESH_TEXTURE_SLOTS; ++s) mesh.MaterialTexture(i, s) = texture(m.tex[s]);
  }
  geSubmesh& sm = mesh.AddSubmesh("Scene");
  sm.vertexType = m_type;
  sm.stride = geMeshVertexStride(m_type);
  sm.vertexCount = (int)m_vertices.size();
  // The buffer is counted in bytes and zeroed; the stride must hold the floats copied below, for
  // example 16 floats or 64 bytes for type 8.
  sm.vertices.assign((size_t)sm.vertexCount * sm.stride, 0);
  // The tools build in (x, y, -height); the scene has its height along +z, so
  // every mesh is mirrored in z on the way out, its triangles turned to keep
  // their faces outward.
  auto swap = [&](Vector3 v) {
    // With swapYZ, (1, 2, -3) is mirrored to (1, 2, 3) and stored as (1, 3, 2), which the load
    // turns back into (1, 2, 3).
    v.z = -v.z;
    return swapYZ ? Vector3{v.x, v.z, v.y} : v;
  };
  for (size_t i = 0; i < m_vertices.size(); ++i) {
    const SceneVertex& s = m_vertices[i];
    std::vector<float> f;
    // Scale applies to positions alone; the directions keep their length.
    const Vector3 p = swap(s.p * scale), n = swap(s.n), t = swap(s.t), b = swap(s.b);
    switch (m_type) {
      case 0:
        f = {p.x, p.y, p.z, n.x, n.y, n.z, s.u, s.v};
        break;
      case 4:
        f = {p.x, p.y, p.z, s.u, s.v, s.u1, s.v1};
        break;
      case 8:
        f = {p.x, p.y, p.z, n.x, n.y, n.z, s.u, s.v, t.x, t.y, t.z, b.x, b.y, b.z, s.u1, s.v1};
        break;
      default:  // 7
        f = {p.x, p.y, p.z, n.x, n.y, n.z, s.u, s.v, t.x, t.y, t.z, b.x, b.y, b.z};
        break;
    }
    std::memcpy(sm.vertices.data() + i * sm.stride, f.data(), f.size() * 4);
  }
  sm.parts.resize(m_parts.size());
  sm.partCount = (int)m_parts.size();
  for (size_t p = 0; p < m_parts.size(); ++p) {
    mesh.BindPart(sm.parts[p], m_parts[p].material);
    sm.parts[p].indices = m_parts[p].indices;
    // A single mirror reverses the winding, so 0, 1, 2 becomes 0, 2, 1; two mirrors cancel out.
    if (!swapYZ)  // one mirror (z), or two (z and the load's y-z swap)
      for (size_t i = 0; i + 2 < sm.parts[p].indices.size(); i += 3)
        std::swap(sm.parts[p].indices[i + 1], sm.parts[p].indices[i + 2]);
    sm.parts[p].indexCount = (int)m_parts[p].indices.size();
    sm.drawOrder.push_back((uint16_t)p);
  }
  mesh.ComputeBounds();
  geFile file;
  if (!file.Open(path.c_str(), geFile::kWrite | geFile::kCreate, 0)) return false;
  // The sections are written in this order and the first failure skips the rest; the file is
  // closed either way.
  const bool ok = mesh.WriteVersion(&file) && mesh.WriteHeader(&file) && mesh.WriteMaterials(&file) &&
                  mesh.WriteMeshes(&file);
  file.Close();
  return ok;
}

}  // namespace sceneart
