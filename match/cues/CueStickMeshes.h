#pragma once
// The drawn side of one cue stick: its butt, shaft and shadow meshes. The
// match model only measures, moves and places them; loading, drawing and the
// device objects belong to the media side (match/draw), which installs the
// loader link. Uninstalled, no stick can be loaded (logged as not available).
#include "match/links/LinkSlot.h"

struct Matrix43;
class CueStick;

class CueStickMeshes {
 public:
  enum Part { BUTT = 0, SHAFT = 1, SHADOW = 2 };
  virtual ~CueStickMeshes() = default;
  // Vertex positions over every submesh of a part, as stored in the file.
  virtual int VertexCount(int part) const = 0;
  virtual void GetPosition(int part, int index, float out[3]) const = 0;
  // Vertices in the shadow's first submesh (the five rewritten ones come first).
  virtual int ShadowVertexCount() const = 0;
  virtual void TranslateZ(int part, float dz) = 0;
  // Rewrites the first five vertex positions of the shadow's first submesh.
  virtual void WriteShadow(const float positions[5][3]) = 0;
  virtual void Draw(const CueStick& stick, bool reflection) = 0;
  virtual void DrawShadow(const CueStick& stick, bool clipped) = 0;
  virtual int RestoreDeviceObjects() { return 0; }
  virtual int InvalidateDeviceObjects() { return 0; }
  virtual int DeleteDeviceObjects() { return 0; }
  virtual bool IsDeviceReady() const { return true; }
};

class CueMeshLink {
 public:
  virtual ~CueMeshLink() = default;
  // The meshes "<butt>_butt.DAE", "<shaft>_shaft.DAE" and the shadow, in table
  // units; none when one cannot be loaded, its file name in failed.
  virtual CueStickMeshes* Load(const char* butt, const char* shaft, char* failed, int failedSize);
  // Height above the bed's drawing frame of the table light the shadow falls from.
  virtual double LightHeight() { return 60.0; }
};

namespace links {
inline CueMeshLink& CueMeshes() { return LinkSlot<CueMeshLink>::Get(); }
}  // namespace links
