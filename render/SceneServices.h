#pragma once
// The render side of the running program: the ball renderer, the camera with
// its transitions and mouse view control, the match's scene, camera and view
// links, the shaders of every scene mesh class and the device-object cycle
// around them.
//
// The program calls, on the main thread:
//   InstallSceneRenderer     once the display's device exists (game device start);
//   CreateSceneShaders       from its shader set-up (ball, specular, bump, light-map);
//   RestoreSceneRenderer     after device creation and every reset, after the shaders
//                            (ball cube maps, ball meshes, the loaded location);
//   InvalidateSceneRenderer  before a reset (ball meshes, location, ball cube maps);
//   ReleaseSceneShaders      from its shader release, after the invalidation;
//   DeleteSceneRenderer      when the device objects are deleted;
//   RemoveSceneRenderer      before the display closes.
// Per drawn frame the game frame calls Draw3DScene (render/scene/Scene.h).
#include <cstdint>

class geDisplayD3D;
class LoadScene;
struct BallColourSet;
struct TableSettings;

// Creates what is not there yet: the ball renderer (g_RenderBall, the ball
// renderer link, its meshes loaded), the camera (g_Camera, viewport and field of
// view from the display), the transitions (g_Reorient) and the view control
// (g_ViewControl), and installs the match's SceneLink, CameraLink and ViewLink on
// them. A scene loader already installed (g_LoadScene) without a display gets this
// one; one installed later gets it from InstallGameServices. Objects the program
// made itself are kept and not deleted by RemoveSceneRenderer. False (logged) when
// no display or device is given; nothing is installed then.
bool InstallSceneRenderer(geDisplayD3D* display);
// Uninstalls the links and deletes what InstallSceneRenderer created, in the
// reverse order; the ball shaders and cube maps go too.
void RemoveSceneRenderer();
bool SceneRendererInstalled();
// The display the renderer was installed on, or null.
geDisplayD3D* SceneRendererDisplay();

// Shaders of the ball, specular, bump and light-map meshes, in that order; each
// made once. False (the failing effect logged) when one does not compile: the
// meshes of that class then draw nothing.
bool CreateSceneShaders();
void ReleaseSceneShaders();

void RestoreSceneRenderer();
void InvalidateSceneRenderer();
void DeleteSceneRenderer();

// Loads a location for a game: with a display the room, table and ball meshes
// (LoadScene::LoadLocation, its results 0, 1, 3, 5), without one the table
// alone (headless play). 5 when there is no scene loader.
int32_t LoadSceneLocation(const char* roomName, int32_t gameType, const TableSettings& requested);
// A game starts in the location already loaded (LoadScene::RefreshLoaded).
void RefreshSceneLocation();

// The colour set of a game handed to the ball renderer (GameSet's ball set
// link); true when accepted, and true when no renderer is installed.
bool SetSceneBallColours(const BallColourSet& set);
