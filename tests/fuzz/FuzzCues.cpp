// Cue descriptions: the catalogue reads every cue archive of art/cues.
#include <filesystem>
#include <string>

#include "match/cues/CueManager.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/ArkWriter.h"

// Wraps the input as the member fz.xml of an archive built by WriteArk, so the fuzzed bytes are
// the description's text, not the archive's structure. The archive is written before the manager
// is constructed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rhfuzz::ClearScratch();
  const std::filesystem::path cues = rhfuzz::ScratchDir() / "art" / "cues";
  std::filesystem::create_directories(cues);
  rhtest::WriteArk((cues / "fz.ark").string(),
                   {{"fz.xml", std::string(reinterpret_cast<const char*>(data), size)}});
  CueManager manager(rhfuzz::ScratchDir().c_str());
  for (int i = 0; i < manager.Count(); ++i) manager.GetCueName(i);
  return 0;
}
