// The desktop's "user-dirs.dirs": the documents folder the saved games and
// pictures go to, looked up from it, made and checked as the game does.
#include <cstdlib>
#include <string>

#include "platform/sys/PlatformFolders.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool once = [] {
    setenv("HOME", (rhfuzz::ScratchDir() / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (rhfuzz::ScratchDir() / "config").c_str(), 1);
    unsetenv("XDG_DOCUMENTS_DIR");
    return true;
  }();
  (void)once;
  rhfuzz::ClearScratch();
  rhfuzz::WriteInput("config/user-dirs.dirs", data, size);
  std::string folder;
  platform::GetUserFolder(platform::kFolderPersonal, "Rackhall 4/Saved Games", false, &folder);
  // Made only inside the scratch folder: the file may name any path.
  if (folder.rfind(rhfuzz::ScratchDir().string() + "/", 0) == 0 && folder.find("/..") == std::string::npos)
    platform::GetUserFolder(platform::kFolderPersonal, "Rackhall 4/Saved Games", true, &folder);
  return 0;
}
