#pragma once
// The cue mesh link on the display: loads a stick's meshes from the cue
// archives under "art/cues".
#include "match/cues/CueStickMeshes.h"
#include "match/draw/CueDrawing.h"

class geDisplay;
class geMeshDX;

class CueMeshLoader : public CueMeshLink {
 public:
  CueMeshLoader(geDisplay* display, const CueDrawHooks& hooks) : m_display(display), m_hooks(hooks) {}
  CueStickMeshes* Load(const char* butt, const char* shaft, char* failed, int failedSize) override;
  double LightHeight() override;
  geDisplay* Display() const { return m_display; }

 private:
  geMeshDX* LoadMesh(const char* file, const char* archive);
  geDisplay* m_display;
  CueDrawHooks m_hooks;
};
