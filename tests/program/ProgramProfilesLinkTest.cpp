// The players database's pictures and default cues through the program: the
// display's textures (the interface art or a folder of files) and the cue
// catalogue's cues.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/FrameD3DApp.h"
#include "match/cues/CueManager.h"
#include "profiles/players/UIDatabase.h"
#include "profiles/players/UIPlayerInfo.h"
#include "program/ProgramProfilesLink.h"
#include "tests/support/Skip.h"
#include "tests/support/TestPicture.h"
#include "tests/ui/toolkit/UiTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Checks pictures and default cues as the profiles link delivers them. The picture test runs on
// the fixture's display, put in the global pointer for its duration, and loads through the link,
// which also reports the see-through share and takes each picture back. The cue test needs no
// window: it puts a catalogue read from the built game folder in the global and compares names.
class ProgramProfilesPictures : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    saved = g_Display;
    g_Display = &display;
  }
  void TearDown() override {
    g_Display = saved;
    UiFixture::TearDown();
  }
  geDisplay* saved = nullptr;
  ProgramProfilesLink link;
};

TEST_F(ProgramProfilesPictures, PicturesComeFromTheInterfaceArtOrAFolderWithTheirTransparency) {
  float transparent = -1;
  void* art = link.LoadPicture("/art/ui/", "silhouette.tga", &transparent);
  ASSERT_NE(art, nullptr) << log.Text();
  link.ReleasePicture(art);
  // A player's picture from a folder: half of it see-through.
  std::vector<uint32_t> pixels(32 * 32, 0xFF204060u);
  // The first 512 of 1,024 pixels get alpha 0 and the rest keep alpha 255, hence the share of 0.5
  // expected below.
  for (size_t i = 0; i < pixels.size() / 2; ++i) pixels[i] = 0x00000000u;
  const fs::path file = rhtest::SavePicture("profiles-link-player.png", pixels, 32, 32, false);
  ASSERT_FALSE(file.empty());
  const std::string folder = file.parent_path().string() + "/";
  void* picture = link.LoadPicture(folder.c_str(), file.filename().c_str(), &transparent);
  ASSERT_NE(picture, nullptr) << log.Text();
  EXPECT_NEAR(transparent, 0.5f, 0.01f);
  link.ReleasePicture(picture);
  // A missing file: no picture, nothing transparent.
  EXPECT_EQ(link.LoadPicture(folder.c_str(), "no-such-player.png", &transparent), nullptr);
  // The variable still held about 0.5 from the load before, so zero shows that a failed load
  // writes it too.
  EXPECT_EQ(transparent, 0.0f);
}

TEST(ProgramProfilesCues, ANewPlayersCuesAreTheCataloguesDefaults) {
  const std::string game = rhtest::BinaryDir() + "/game";
  if (!fs::is_directory(game + "/art/cues")) RH_SKIP() << "no built program folder";
  rhtest::LogCapture log;
  CueManager cues(game.c_str());
  ASSERT_GE(cues.DefaultPlayCue(), 0);
  // Swapped only after the last ASSERT, whose early return would skip the restore at the end and
  // leave the global pointing at a destroyed local.
  CueManager* saved = g_CueManager;
  g_CueManager = &cues;
  ProgramProfilesLink link;
  ScopedLink<ProfilesLink> profilesLink(&link);
  EXPECT_EQ(link.CurrentCue(0), cues.Entry(cues.DefaultPlayCue()).baseName);
  EXPECT_EQ(link.CurrentCue(1), cues.Entry(cues.DefaultShaft()).baseName);
  EXPECT_EQ(link.CurrentCue(2), cues.Entry(cues.DefaultUKCue()).baseName);
  EXPECT_EQ(link.CurrentCue(3), "");
  UIPlayerInfo record{};
  // The call takes only the record, so the cue names have to come through the installed link.
  UI_SetDefaultCues(&record);
  EXPECT_STREQ(record.cues[CUE_PLAY], cues.Entry(cues.DefaultPlayCue()).baseName);
  g_CueManager = saved;
}

}  // namespace
