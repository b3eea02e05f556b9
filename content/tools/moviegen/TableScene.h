#pragma once
// A table of the game (its top, bed, body and sight marks as the table
// generator makes them), in a room of the game (the room generator's mesh
// and lamp, light-mapped) when one is named, with the game's balls (the ball
// generator's textures of the table's ball style) and a cue of the
// catalogue, drawn by the movies' rasteriser.
#include <map>
#include <string>
#include <vector>

#include "SoftRaster.h"
#include "content/tools/ballgen/BallArt.h"
#include "content/tools/roomgen/RoomArt.h"

namespace moviegen {

class TableScene {
 public:
  // The table of the measurements file tables/<table>.txt; room: a room's key
  // ("garage") or empty for none (the table stands in a dark hall).
  bool Load(const std::string& tables, const std::string& table, const std::string& room, std::string* error);

  // The room and the table, lit by the room's lamps.
  void DrawStatic(SoftRaster& r) const;
  void SetLights(SoftRaster& r) const;
  void DrawBall(SoftRaster& r, int number, Vec centre, const float q[4], float alpha = 1.0f) const;
  // The cue with its tip at tip, its butt along towards (a unit vector).
  void DrawCue(SoftRaster& r, Vec tip, Vec towards) const;

  float HalfWidth() const { return m_W; }  // the cushion noses, ball radii
  float HalfLength() const { return m_L; }
  float RailTop() const { return m_railTop; }
  float OuterX() const { return m_outerX; }  // the rails' outer edges
  float OuterZ() const { return m_outerZ; }
  float Floor() const { return m_floor; }
  const roomart::RoomLook& Room() const { return m_room; }
  bool HasRoom() const { return m_hasRoom; }

 private:
  struct Tri {
    Vertex v[3];
    int surface;
  };
  const MipTexture* Texture(const sceneart::SceneStore& store, const std::string& name);
  void AddMesh(const sceneart::SceneStore& store, const sceneart::SceneStore::MeshEntry& m, bool room);
  void AddSights(float cushionWidth, float rail);

  std::map<std::string, MipTexture> m_textures;
  std::vector<Surface> m_surfaces;
  std::vector<Tri> m_tris;
  std::vector<ballart::Texture> m_balls;
  struct Ring {
    float at, radius;  // along the cue from the tip, ball radii
    float colour[3];
  };
  std::vector<Ring> m_cue;
  float m_W = 0, m_L = 0, m_railTop = 1.6f, m_outerX = 0, m_outerZ = 0, m_floor = -26;
  float m_felt[3] = {0.07f, 0.52f, 0.28f};
  roomart::RoomLook m_room{};
  bool m_hasRoom = false;
};

}  // namespace moviegen
