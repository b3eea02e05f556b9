// Player profiles ("<name>.ppf"): a file in the profile folder is listed and
// loaded, of any version (older ones are upgraded on load); a refused one must
// leave the folder (the file and its backups) as it was.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "dialogs/interface/IFFolders.h"
#include "profiles/players/UIDatabase.h"
#include "profiles/players/UIPlayer.h"
#include "profiles/profile/PlayerProfile.h"
#include "profiles/profile/ProfileIO.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// The user's folders below the scratch folder, set once before anything reads them.
void UseScratchFolders() {
  static const bool done = [] {
    const std::filesystem::path root = rhfuzz::ScratchDir();
    setenv("XDG_DOCUMENTS_DIR", (root / "docs").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "local").c_str(), 1);
    setenv("XDG_DATA_DIRS", (root / "common").c_str(), 1);
    IFSetProgramFolder((root / "program").c_str());
    return true;
  }();
  (void)done;
}

// A profile this build writes, for the patched inputs.
const std::string& WrittenProfile(const std::string& name) {
  static const std::string bytes = [&] {
    UI_Read_Database();
    PlayerProfile created;
    std::string out;
    if (created.Create("Fz", 2, 0, CAREER_ZARAROR)) {
      FILE* f = std::fopen((std::filesystem::path(ProfileIO::Folder()) / (name + ".ppf")).c_str(), "rb");
      if (f) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), f)) > 0;) out.append(buffer, n);
        std::fclose(f);
      }
    }
    UI_ResetPlayers();
    UI_Free_Database();
    rhfuzz::WriteSeed("profile.ppf", out.data(), out.size());
    return out;
  }();
  return bytes;
}

std::map<std::string, std::string> FolderFiles(const std::string& folder) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    std::string bytes;
    if (FILE* f = std::fopen(e.path().c_str(), "rb")) {
      char buffer[4096];
      for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), f)) > 0;) bytes.append(buffer, n);
      std::fclose(f);
    }
    files[e.path().filename().string()] = bytes;
  }
  return files;
}

}  // namespace

// Odd inputs patch a profile of this build (offset and value pairs, then a
// cut), so the fuzzer reaches the fields behind the header at once.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseScratchFolders();
  const std::string name = "Fz! Zararor Career! 9-Ball! Easy";
  std::string bytes = WrittenProfile(name);
  if (size > 0 && (data[0] & 1) && !bytes.empty()) {
    size_t i = 1;
    for (; i + 3 < size; i += 4) {
      const size_t at =
          (size_t(data[i]) | size_t(data[i + 1]) << 8 | size_t(data[i + 2]) << 16) % bytes.size();
      bytes[at] = char(data[i + 3]);
    }
    if (i < size) bytes.resize(bytes.size() - data[i] % bytes.size());
  } else {
    bytes.assign(reinterpret_cast<const char*>(data), size);
  }
  rhfuzz::ClearScratch();
  UI_Free_Database();
  UI_ResetPlayers();
  UI_Read_Database();
  const std::string folder = ProfileIO::Folder();
  if (folder.empty()) return 0;
  const std::filesystem::path path = std::filesystem::path(folder) / (name + ".ppf");
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  PlayerProfile profile;
  profile.io().Scan();
  const auto before = FolderFiles(folder);
  const bool loaded = profile.LoadByName(name.c_str());
  // A refused file leaves the stored profile, its backups included, as it was.
  if (!loaded && FolderFiles(folder) != before) {
    std::fprintf(stderr, "a refused profile changed the profile folder\n");
    std::abort();
  }
  if (std::getenv("RH_FUZZ_VERBOSE")) std::fprintf(stderr, "loaded %d (%zu bytes)\n", loaded, bytes.size());
  if (loaded) {
    profile.GetNickname();
    profile.GetCareerMoney();
    profile.IsCareerStarted();
    uint8_t blob[64];
    profile.GetBlobData(1, blob, sizeof(blob));
    profile.Save();
  }
  UI_ResetPlayers();
  UI_Free_Database();
  return 0;
}
