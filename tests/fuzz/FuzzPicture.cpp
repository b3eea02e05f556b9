// Player pictures ("<name>.jpg" in the user's pictures folder, of any format
// the texture readers take): seated as the players database seats a person,
// through the program's link (ProgramProfilesLink: the display loads the file
// from that folder and uploads it to an off-screen device), its transparency
// measured, then released; a refused file leaves no picture and no texture.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/FrameD3DApp.h"
#include "dialogs/interface/IFFolders.h"
#include "engine/image/geImageLimits.h"
#include "match/links/LinkSlot.h"
#include "profiles/players/UIPlayer.h"
#include "profiles/players/UIPlayerInfo.h"
#include "program/ProgramProfilesLink.h"
#include "tests/fuzz/FuzzDisplay.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr char kName[] = "Fz";

// The user's folders below the scratch folder and the program's link, once.
const std::string& PicturesFolder() {
  static const std::string folder = [] {
    const std::filesystem::path root = rhfuzz::ScratchDir();
    setenv("XDG_DOCUMENTS_DIR", (root / "docs").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "local").c_str(), 1);
    setenv("XDG_DATA_DIRS", (root / "common").c_str(), 1);
    IFSetProgramFolder((root / "program").c_str());
    g_Display = rhfuzz::Display();
    geSetImageMaxSide(1024);  // as the texture target: fast inputs under the sanitizers
    static ProgramProfilesLink link;
    InstallLink<ProfilesLink>(&link);
    const char* path = IFGetFolderPath(3, true, 0, kIFPicturesSubFolder);
    if (!path || !*path) {
      std::fprintf(stderr, "fuzz picture: no pictures folder below %s\n", root.c_str());
      std::abort();
    }
    return std::string(path);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path file = std::filesystem::path(PicturesFolder()) / (std::string(kName) + ".jpg");
  if (FILE* f = std::fopen(file.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  const int textures = g_Display->m_textureCount;
  UIPlayerInfo record{};
  std::strcpy(record.name, kName);
  record.kind = 0;
  UIPlayer slot;
  slot.record = &record;
  UI_SetPlayerPicture(&slot, false);
  // The next input is read afresh: the picture must leave the display's cache.
  slot.record = nullptr;
  UI_SetPlayerPicture(&slot, false);
  if (slot.picture || g_Display->m_textureCount != textures) {
    std::fprintf(stderr, "fuzz picture: a released picture stayed (%d textures, %d before)\n",
                 g_Display->m_textureCount, textures);
    std::abort();
  }
  return 0;
}
