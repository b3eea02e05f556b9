#pragma once
// The cue sticks on the display: installs the loader that makes each stick's
// butt, shaft and shadow meshes from the cue archives, and draws them (stick,
// bed shadow and the shadow over the rails). What belongs to the scene (its
// mesh factory, mesh scale, table light, the frame's filters) comes in through
// the hooks; an absent hook has a plain default.
#include <functional>

class geDisplay;
class geMeshDX;

struct CueDrawHooks {
  // Makes one scene mesh from file in folder/archive at a scale; none when it
  // cannot. Without it a plain engine mesh is loaded.
  std::function<geMeshDX*(const char* file, const char* folder, const char* archive, float scale)> createMesh;
  // The scene's mesh scale (inches to ball radii); 1/1.125 without it.
  std::function<float()> meshScale;
  // Height of the table light above the bed in drawing z; 60 without it.
  std::function<double()> lightHeight;
  // The frame's mesh-loading flag, set for the duration of a load.
  std::function<void(bool loading)> meshLoading;
  // The frame's texture filter: high while the stick draws, then the normal one.
  std::function<void(bool high)> anisotropic;
};

// Installs the cue mesh link (main thread, after the display exists).
void InstallCueDrawing(geDisplay* display, const CueDrawHooks& hooks);
// Uninstalls it; sticks loaded since must be released first.
void UninstallCueDrawing();
// The display installed with, or none.
geDisplay* CueDrawingDisplay();
