// Table descriptions and their keys files, read from a table archive as the
// catalogue reads them at start-up. The first byte picks which file of the
// generated Garage table the rest of the input replaces. Every table that
// loads is then put into the physics model in each pocket variant, as a
// match on it does.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "physics/table/TableData.h"
#include "render/LoadScene.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/ArkWriter.h"

namespace {

const char* const kMembers[] = {"Garage.xml", "Garage_TableKeys_Loose.dae", "Garage_TableKeys_Normal.dae",
                                "Garage_TableKeys_Tight.dae", "Garage_TableKeys_Narrow.dae"};

const std::map<std::string, std::string>& Template() {
  static const std::map<std::string, std::string> files = [] {
    std::map<std::string, std::string> out;
    for (const char* name : kMembers) {
      std::ifstream in(std::filesystem::path(RH_TABLE_TEMPLATE) / name, std::ios::binary);
      out[name] = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return out;
  }();
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::map<std::string, std::string> members = Template();
  members[kMembers[data[0] % 5]] = std::string(reinterpret_cast<const char*>(data + 1), size - 1);
  rhfuzz::ClearScratch();
  const std::filesystem::path tables = rhfuzz::ScratchDir() / "art" / "tables";
  std::filesystem::create_directories(tables);
  rhtest::WriteArk((tables / "Garage.ark").string(), members);
  LoadScene scene(rhfuzz::ScratchDir().c_str());
  for (int i = 0; i < scene.GetTableCount(); ++i)
    if (const TableDesc* desc = scene.GetTable(i))
      for (int variant = 0; variant < kPocketVariantCount; ++variant)
        g_TableData.ComputeNewTable(*desc, variant);
  return 0;
}
