// tabledesign --out DIR MEASUREMENTS.txt...
//
// For every measured table writes, under DIR/art/tables/<name>.ark/, the table
// description "<name>.xml" and one keys file "<name>_TableKeys_<variant>.dae" per
// pocket variant, after building the engine's model of each variant: a table that
// cannot be built is an error and nothing of it is written. The description's look
// values come from the file's "#= key = value" lines (TableLook.h).
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/tools/tabledesign/TableLook.h"
#include "physics/table/TableDesign.h"
#include "physics/table/TableLog.h"
#include "physics/table/TableModel.h"
#include "physics/table/TableParameters.h"

namespace fs = std::filesystem;

namespace {

// Indexed by pocket variant and used both in file names and in messages, so the order must match
// the engine's variant numbers.
const char* const kVariantNames[kPocketVariantCount] = {"Loose", "Normal", "Tight", "Narrow"};

// Shared between Log, which counts, and Validate, which sets it to zero before each build and
// reads it afterwards.
int g_buildErrors = 0;
void Log(int level, const char* text) {
  // Build errors are recognised by their wording in the log, whatever the level, so this text must
  // match what the engine prints. Only messages of level 0 reach the user.
  if (std::string(text).find("BDE Table Definition Error") != std::string::npos) ++g_buildErrors;
  if (level == 0) std::fprintf(stderr, "tabledesign: %s\n", text);
}

// The table type decides which fields are written and in what order. Nine fixed decimals keep
// small lengths from being rounded away or written with an exponent.
std::string KeysFile(const TableMeasurements& m, const TablePhysicsData& d) {
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<PhysicsData>\n";
  char value[64];
  for (int i = 0; i < TablePhysicsData::FileFieldCount(m.tableType); ++i) {
    const int field = TablePhysicsData::FileField(m.tableType, i);
    std::snprintf(value, sizeof(value), "%.9f", d[field]);
    out << "  <" << TablePhysicsData::FieldName(field) << ">" << value << "</"
        << TablePhysicsData::FieldName(field) << ">\n";
  }
  out << "</PhysicsData>\n";
  return out.str();
}

bool WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
  return static_cast<bool>(f);
}

// Builds the engine's model of every variant; true when all build cleanly.
bool Validate(const TableMeasurements& m, const TablePhysicsData (&variants)[kPocketVariantCount]) {
  // The keys file's openings are quoted for the nominal cut: validate with it.
  TableSettings settings;
  // Reads the current settings first so that only the cut changes. They are global and stay set
  // afterwards; the next table puts in its own cut.
  GetCurrentTableSettings(&settings);
  settings.cushionCut = static_cast<float>(TableDesign::NominalCut(m.tableType));
  SetCurrentTableSettings(settings);
  bool ok = true;
  for (int v = 0; v < kPocketVariantCount; ++v) {
    // Without this reset, an error in one variant would be held against the ones after it.
    g_buildErrors = 0;
    ComputeNewTableModel(variants[v], m.tableType);
    // Either sign of failure is enough: an error line counted in the log or an error code left by
    // the engine. The loop goes on after a failure, so every rejected variant is named.
    if (g_buildErrors != 0 || GetLastTableDefinitionError() != 0) {
      std::fprintf(stderr, "tabledesign: %s %s: the engine rejects the table (code %d)\n", m.name.c_str(),
                   kVariantNames[v], GetLastTableDefinitionError());
      ok = false;
    }
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string outDir;
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // A trailing "--out" without a value is taken as an input; with no folder set, the usage text
    // then appears.
    if (a == "--out" && i + 1 < argc)
      outDir = argv[++i];
    else
      inputs.push_back(a);
  }
  if (outDir.empty() || inputs.empty()) {
    std::fprintf(stderr, "usage: tabledesign --out DIR MEASUREMENTS.txt...\n");
    return 2;
  }
  // Must come before the first model is built, or Validate would have no log lines to count.
  SetTableLogSink(Log);
  int failures = 0;
  for (const std::string& input : inputs) {
    std::ifstream f(input, std::ios::binary);
    std::stringstream text;
    text << f.rdbuf();
    TableMeasurements m;
    tabledesign::TableLook look;
    std::string error;
    if (!f) error = input + ": cannot read";
    // A file that couldn't be opened skips the reader, which keeps the "cannot read" message.
    if (!f || !tabledesign::ReadTableFile(input, text.str(), &m, &look, &error)) {
      std::fprintf(stderr, "tabledesign: %s\n", error.c_str());
      ++failures;
      continue;
    }
    // The output folder and files take their names from m.name, so a table called "club" has to
    // come from "club.txt" or another file with that stem.
    if (fs::path(input).stem().string() != m.name) {
      std::fprintf(stderr, "tabledesign: %s: the file must be named after its table %s\n", input.c_str(),
                   m.name.c_str());
      ++failures;
      continue;
    }
    TablePhysicsData variants[kPocketVariantCount];
    bool ok = true;
    // Stops at the first variant that can't be derived. All variants must be derived and then
    // validated before the first file is written below.
    for (int v = 0; v < kPocketVariantCount && ok; ++v) {
      if (!TableDesign::Derive(m, v, &variants[v], &error)) {
        std::fprintf(stderr, "tabledesign: %s\n", error.c_str());
        ok = false;
      }
    }
    if (!ok || !Validate(m, variants)) {
      ++failures;
      continue;
    }
    const fs::path dir = fs::path(outDir) / "art" / "tables" / (m.name + ".ark");
    fs::create_directories(dir);
    ok = WriteFile(dir / (m.name + ".xml"), tabledesign::Description(m, look));
    for (int v = 0; v < kPocketVariantCount; ++v)
      ok = ok &&
           WriteFile(dir / (m.name + "_TableKeys_" + kVariantNames[v] + ".dae"), KeysFile(m, variants[v]));
    if (!ok) {
      std::fprintf(stderr, "tabledesign: cannot write %s\n", dir.c_str());
      ++failures;
    }
  }
  // One bad table doesn't stop the others; it only turns the exit code to 1. Wrong usage gives 2.
  return failures == 0 ? 0 : 1;
}
