// Room descriptions: an archive of art/rooms holding the input as its
// description, read as the catalogue reads every room at start-up.
#include <filesystem>
#include <string>

#include "render/LoadScene.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/ArkWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rhfuzz::ClearScratch();
  const std::filesystem::path rooms = rhfuzz::ScratchDir() / "art" / "rooms";
  std::filesystem::create_directories(rooms);
  rhtest::WriteArk((rooms / "Fz.ark").string(),
                   {{"Fz.xml", std::string(reinterpret_cast<const char*>(data), size)}});
  LoadScene scene;
  if (scene.ReadRoomDataFile(rooms.string(), "Fz.ark")) {
    for (int32_t i = 0; i < 64; ++i)
      if (const RoomDesc* room = scene.GetRoom(i)) scene.GetRoomLight(i), (void)room;
  }
  return 0;
}
