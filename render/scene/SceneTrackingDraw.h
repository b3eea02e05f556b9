#pragma once
// The tracking aid's paths are drawn by the match's drawing library, a peer of
// the renderer: the program installs the drawing the scene calls each frame
// (step after the pick meshes). With none installed no paths are drawn.
using SceneTrackingDrawFn = bool (*)();
void SetSceneTrackingDraw(SceneTrackingDrawFn draw);
