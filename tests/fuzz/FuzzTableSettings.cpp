// The stand-alone table-settings file: read, then put onto the table being
// played as the game puts a table's settings (pockets, cushions, cloth speed
// into the physics model).
#include "match/record/MatchState.h"
#include "physics/table/TableData.h"
#include "physics/table/TableParameters.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/match/FlowTestSupport.h"
#include "tests/support/TestSupport.h"

// The first call loads a table and, where a seed folder is set, writes three valid settings files
// as seeds. Each call then passes its input through a scratch file to the settings reader.
// Settings it accepts are applied to g_TableData, after which the saved core and rail physics are
// put back for the next input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool once = [] {
    flowtest::LoadTable("HardTimes");
    TableSettings custom = GetSliderDefaults();
    custom.tableChoice = TABLE_CHOICE_CUSTOM;
    custom.cushionSpeed *= 1.5f;
    custom.SetName("HardTimes");
    int n = 0;
    for (const TableSettings& s : {GetSliderDefaults(), GetPhysicalDefaults(), custom}) {
      const std::string path = (rhfuzz::ScratchDir() / "seed.set").string();
      if (rhfuzz::SeedDir() && WriteTableSettingsFile(path.c_str(), s)) {
        const std::string bytes = rhtest::ReadWholeFile(path);
        rhfuzz::WriteSeed("table-" + std::to_string(n++), bytes.data(), bytes.size());
      }
    }
    return true;
  }();
  (void)once;
  // Both copies are made once, after the table above is loaded and before an input is applied, so
  // they hold that table's own values.
  static const BDECorePhysics core = *GetBDECorePhysics();
  static const BDEMaterial rail = *GetBDERailPhysics();
  const std::string path = rhfuzz::WriteInput("table.set", data, size);
  TableSettings s;
  if (ReadTableSettingsFile(path.c_str(), &s)) {
    g_TableData.ModifyTableParameters(s, 0, s.tableName);
    SetBDECorePhysics(core);
    SetBDERailPhysics(rail);
  }
  return 0;
}
