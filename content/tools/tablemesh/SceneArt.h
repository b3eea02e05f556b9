#pragma once
// What the table and room generators share: pictures written as TGA files,
// procedural patterns, and meshes of the scene vertex types (0 specular,
// 4 light-mapped, 7 bump-mapped, 8 bump-mapped with a second coordinate set)
// written in the engine's mesh format.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/mesh/geMesh.h"

namespace sceneart {

struct Colour {
  float r, g, b, a = 1.0f;
};

struct Image {
  int w = 0, h = 0;
  std::vector<float> px;  // r, g, b, a per pixel, top row first
  Image(int width, int height, Colour fill = {0, 0, 0, 1});
  void Set(int x, int y, Colour c);
  Colour Get(int x, int y) const;
  // Bilinear sample at (u, v) in 0..1, wrapping.
  Colour Sample(float u, float v) const;
};

// Writes a 32-bit TGA; false when the file cannot be written.
bool WriteTGA(const std::string& path, const Image& img);
bool WriteText(const std::string& path, const std::string& text);

// Repeatable value noise in 0..1 of a lattice point and smooth noise of a point.
float Hash(int x, int y, int seed);
float Noise(float x, float y, int seed);
float Fractal(float x, float y, int octaves, int seed);

// A normal map (tangent space, 0.5-centred) from a height picture.
Image NormalMap(const Image& height, float strength);

struct SceneVertex {
  Vector3 p;
  Vector3 n{0, 0, -1};
  float u = 0, v = 0;    // texture coordinates 0
  float u1 = 0, v1 = 0;  // texture coordinates 1 (light map, occlusion map)
  Vector3 t{1, 0, 0}, b{0, 1, 0};
};

// One mesh under construction: materials (name and texture per slot), parts
// of one submesh, all of one vertex type.
class SceneMesh {
 public:
  explicit SceneMesh(int vertexType) : m_type(vertexType) {}
  int AddMaterial(const std::string& name, Colour diffuse, const std::string& diffuseTex,
                  const std::string& lightmap = "", const std::string& bump = "",
                  const std::string& emissive = "", const std::string& detail = "",
                  const std::string& specular = "");
  // Any texture slot of a material (GE_SLOT_...), such as the occlusion map
  // that a bump mesh of vertex type 8 reads from the iridescence slot.
  void SetTexture(int material, int slot, const std::string& name);
  // Following triangles go into the part of that material.
  void Use(int material);
  uint32_t Add(const SceneVertex& v);
  void Triangle(uint32_t a, uint32_t b, uint32_t c);
  // A quad a, b, c, d (in order round its edge).
  void Quad(const SceneVertex& a, const SceneVertex& b, const SceneVertex& c, const SceneVertex& d);
  // Writes the mesh file; swapYZ stores it for a load that turns (x, y, z) into (x, z, y).
  // Positions are multiplied by scale on the way out.
  bool Write(const std::string& path, bool swapYZ = false, uint32_t sceneFlags = 0, float scale = 1.0f) const;

  const std::vector<SceneVertex>& Vertices() const { return m_vertices; }
  std::vector<SceneVertex>& Vertices() { return m_vertices; }
  struct Part {
    int material;
    std::vector<uint32_t> indices;
  };
  const std::vector<Part>& Parts() const { return m_parts; }
  std::vector<Part>& Parts() { return m_parts; }
  int VertexType() const { return m_type; }
  struct Material {
    std::string name;
    Colour diffuse;
    std::string tex[GE_MESH_TEXTURE_SLOTS];
  };
  const std::vector<Material>& Materials() const { return m_materials; }

 private:
  int m_type;
  std::vector<Material> m_materials;
  std::vector<SceneVertex> m_vertices;
  std::vector<Part> m_parts;
  int m_current = -1;
};

}  // namespace sceneart
