// Which pixel shaders may discard: a discard anywhere in a program stops the
// software rasteriser's early depth test, so only the techniques that cut
// their mesh by a see-through texture, a clip plane or a radius have one.
// The alpha test's discard goes only into the programs drawn with it on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/display/geShaderD3D.h"
#include "platform/gfx/gfxEffectData.h"
#include "platform/gfx/gfxEffectLinker.h"
#include "platform/gfx/gfxEffectParser.h"
#include "tests/support/TestSupport.h"

namespace {

struct Source {
  std::string name, text;
};

std::vector<Source> EveryEffect() {
  std::vector<Source> all{{"basic", g_BasicEffectText}, {"soft text", g_SoftTextEffectText}};
  const std::filesystem::path folder =
      std::filesystem::path(rhtest::SourceDir()) / "content/data/shader/shader.ark";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".fx") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    all.push_back({entry.path().filename().string(), text.str()});
  }
  return all;
}

TEST(ShaderDiscard, OnlyTechniquesThatCutTheirMeshDiscard) {
  // The Detail family draws the cue faded along its length (pixels under a
  // threshold cut away) and meshes cut by clip planes or a circle; the clipped
  // polygons are cut by planes.
  const std::set<std::string> cutting = {
      "DetailClip",          "DetailClipRadius",          "DetailClipRadiusOut",          "DetailCueInterp",
      "DetailClipCueInterp", "DetailClipRadiusCueInterp", "DetailClipRadiusOutCueInterp", "ClippedPoly"};
  int techniques = 0, fxFiles = 0;
  for (const Source& src : EveryEffect()) {
    fxFiles += src.name.size() > 3 && src.name.substr(src.name.size() - 3) == ".fx";
    gfxEffectDesc desc;
    std::string err;
    ASSERT_TRUE(gfxEffectParser::Parse(src.text.c_str(), (uint32_t)src.text.size(), &desc, err))
        << src.name << ": " << err;
    for (const gfxEffectTechnique& tech : desc.techniques)
      for (const gfxEffectPass& pass : tech.passes) {
        ++techniques;
        const std::string plain = gfxEffectLinker::PixelSource(desc, tech, pass, false);
        const std::string tested = gfxEffectLinker::PixelSource(desc, tech, pass, true);
        ASSERT_FALSE(plain.empty()) << src.name << " " << tech.name;
        EXPECT_EQ(plain.find("discard") != std::string::npos, cutting.count(tech.name) == 1)
            << src.name << ": technique " << tech.name << "." << pass.name;
        // Drawn with the alpha test on, every program discards by it.
        EXPECT_NE(tested.find("rh_AlphaRef)) discard"), std::string::npos) << src.name << " " << tech.name;
      }
  }
  EXPECT_GE(fxFiles, 7);
  EXPECT_GT(techniques, 30);
}

}  // namespace
