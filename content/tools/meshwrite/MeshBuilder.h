#pragma once
// Builds meshes from code and writes them in the engine's mesh format:
// boxes, lathes (turned profiles: cues, balls) and extrusions of a cross
// section along a path (rails, cushions), with normals and texture
// coordinates. Vertices are of type 0 (position, normal, one uv pair).
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/mesh/geMesh.h"

class geTexture;

namespace meshwrite {

struct Point2 {
  float x, y;
};

struct Vertex {
  Vector3 position;
  Vector3 normal;
  float u, v;
};

class MeshBuilder {
 public:
  MeshBuilder();
  ~MeshBuilder();

  // A material; diffuse (and lightmap) name the textures the mesh refers to.
  // A diffuse name beginning with "_" marks transparent geometry.
  int AddMaterial(const std::string& name, const geMeshMaterial& material, const std::string& diffuse,
                  const std::string& lightmap = "");
  static geMeshMaterial Colour(float r, float g, float b, float a = 1.0f, float specular = 0.3f,
                               float power = 20.0f);

  // Following geometry goes into a new submesh / a new part of the current submesh.
  void BeginSubmesh(const std::string& name);
  void BeginPart(int material);

  uint32_t AddVertex(const Vertex& v);
  // Adds the triangle turned so that its face agrees with its vertices' normals.
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);

  // An axis-aligned box, 24 vertices with face normals; uv spans the face
  // (times uvPerUnit when that is above 0: repeats per unit of length).
  void AddBox(const Vector3& minimum, const Vector3& maximum, float uvPerUnit = 0.0f);
  // Turns a profile of (radius, height) points about the y axis in segments steps.
  // Normals follow the profile smoothly; repeat a point to get a crease.
  void AddLathe(const std::vector<Point2>& profile, int segments, const Vector3& centre = {0, 0, 0});
  // Sweeps a cross section (x across, y up, counter-clockwise for an outward
  // surface) along a path; closedSection joins the last section point to the first.
  void AddExtrusion(const std::vector<Point2>& section, const std::vector<Vector3>& path, bool closedSection,
                    float vPerUnit = 1.0f);

  // The built mesh (valid until the builder changes or dies).
  geMesh& Build();
  // Writes the mesh file; false when it cannot be written completely.
  bool Write(const std::string& path);

  int VertexCount() const;
  int TriangleCount() const;

 private:
  struct PartData {
    int material = 0;
    std::vector<uint32_t> indices;
  };
  struct SubmeshData {
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<PartData> parts;
  };
  struct MaterialData {
    std::string name;
    geMeshMaterial material;
    std::string diffuse, lightmap;
  };
  SubmeshData& Current();
  PartData& CurrentPart();

  std::vector<MaterialData> m_materials;
  std::vector<SubmeshData> m_submeshes;
  std::vector<std::unique_ptr<geTexture>> m_textures;
  std::unique_ptr<geMesh> m_mesh;
};

}  // namespace meshwrite
