#pragma once
// A window, its display, the mesh shaders, the scene loader and the generated
// cue's drawing, as the tests of the cue on a real table in its room share them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/display/geDisplayD3D.h"
#include "engine/files/geARKMan.h"
#include "engine/math/geRandom.h"
#include "match/draw/CueDrawing.h"
#include "platform/window/rhWindow.h"
#include "render/GameServices.h"
#include "render/LoadScene.h"
#include "render/scene/BumpMesh.h"
#include "render/scene/LMMesh.h"
#include "render/scene/MeshFactory.h"
#include "render/scene/SpecMesh.h"
#include "tests/match/cues/CueTestSupport.h"
#include "tests/platform/gfx/GfxFixture.h"
#include "tests/support/Skip.h"

namespace cuetest {

class CueSceneFixture : public ::testing::Test {
 protected:
  // Skips when the rooms or the cues are not built; the caller returns when
  // IsSkipped() or HasFatalFailure().
  void OpenScene(const char* title, int w, int h) {
    game = rhtest::BinaryDir() + "/game";
    if (!std::filesystem::is_directory(game + "/art/rooms") || !std::filesystem::exists(game + "/art/cues"))
      RH_SKIP() << "content not built";
    window = rhWindow::Create(title, w, h, false);
    ASSERT_NE(window, nullptr) << "no window (is DISPLAY set / Xvfb running?)";
    display = new geDisplayD3D;
    ASSERT_EQ(display->Init(window, w, h, 32, nullptr), 0) << world.log.Text();
    PinLoadedLibraries();
    display->m_arkMan->SetBasePath(game.c_str());
    // Loading a table turns its sight marks by the shared generator, which the
    // tests before this one have drawn from: a fixed seed draws the same frame
    // whatever ran first.
    savedSeed = g_RandomSeed;
    RandomSeed(1);
    ASSERT_TRUE(LMMesh::CreateShaders(display));
    ASSERT_TRUE(BumpMesh::CreateShaders(display));
    ASSERT_TRUE(SpecMesh::CreateShaders(display));
    scene = new LoadScene(game.c_str());
    scene->SetDisplay(display);
    InstallGameServices({&world.log.Logger(), scene});
    factory = std::make_unique<MeshFactory>(display);
    CueDrawHooks hooks;
    hooks.createMesh = [this](const char* file, const char* folder, const char* archive, float scale) {
      return factory->CreateInstance(file, folder, archive, MeshFactory::kAnyVertexType, 2, 1, scale,
                                     nullptr);
    };
    InstallCueDrawing(display, hooks);
  }
  void CloseScene() {
    UninstallCueDrawing();
    RemoveGameServices();
    delete scene;
    scene = nullptr;
    factory.reset();
    SpecMesh::ReleaseShaders();
    BumpMesh::ReleaseShaders();
    LMMesh::ReleaseShaders();
    if (display) {
      display->Term();
      delete display;
      display = nullptr;
    }
    delete window;
    window = nullptr;
    g_RandomSeed = savedSeed;
  }

  CueWorld world;
  std::string game;
  rhWindow* window = nullptr;
  geDisplayD3D* display = nullptr;
  LoadScene* scene = nullptr;
  std::unique_ptr<MeshFactory> factory;
  int savedSeed = g_RandomSeed;
};

}  // namespace cuetest
