// tabledesign --out DIR MEASUREMENTS.txt...
//
// For every measured table writes, under DIR/art/tables/<name>.ark/, the table
// description "<name>.xml" and one keys file "<name>_TableKeys_<variant>.dae" per
// pocket variant, after building the engine's model of each variant: a table that
// cannot be built is an error and nothing of it is written.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "physics/table/TableDesign.h"
#include "physics/table/TableLog.h"
#include "physics/table/TableModel.h"
#include "physics/table/TableParameters.h"

namespace fs = std::filesystem;

namespace {

const char* const kVariantNames[kPocketVariantCount] = {"Loose", "Normal", "Tight", "Narrow"};
const char* const kTypeNames[6] = {"TABLE_POOL_CHAMP", "TABLE_SNOOKER",  "TABLE_BILLIARDS",
                                   "TABLE_POOL_BAR",   "TABLE_POOL_PUB", "TABLE_POOL_TENFOOT"};
const char* const kFeltNames[3] = {"FELT_TYPE_SMOOTH", "FELT_TYPE_FUZZY", "FELT_TYPE_SMOOTH_FINE"};

int g_buildErrors = 0;
void Log(int level, const char* text) {
  if (std::string(text).find("BDE Table Definition Error") != std::string::npos) ++g_buildErrors;
  if (level == 0) std::fprintf(stderr, "tabledesign: %s\n", text);
}

std::string XmlEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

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

std::string Description(const TableMeasurements& m) {
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<RH4TableDesc>\n  <TableData>\n"
      << "    <tableName>" << XmlEscape(m.name) << "</tableName>\n"
      << "    <tableDisplayName>" << XmlEscape(m.displayName) << "</tableDisplayName>\n"
      << "    <tableDesc>" << XmlEscape(m.description) << "</tableDesc>\n"
      << "    <tableType>" << kTypeNames[m.tableType] << "</tableType>\n"
      << "    <feltColor r=\"" << m.feltColor[0] << "\" g=\"" << m.feltColor[1] << "\" b=\"" << m.feltColor[2]
      << "\"/>\n"
      << "    <feltType>" << kFeltNames[m.feltType] << "</feltType>\n"
      << "    <feltDetailAlpha>0.35</feltDetailAlpha>\n"
      << "    <ballInfo type=\"" << XmlEscape(m.ballType) << "\" condition=\"" << XmlEscape(m.condition)
      << "\" shinyness=\"" << m.shinyness << "\" useProCue=\"" << (m.tableType == TABLE_SNOOKER ? 1 : 0)
      << "\"/>\n"
      << "    <bottomBrightness r=\"0.1\" g=\"0.1\" b=\"0.1\"/>\n"
      << "    <bottomContrast>1.25</bottomContrast>\n"
      << "    <bedShadowContrast>1.0</bedShadowContrast>\n"
      << "    <bedShadowBrightness r=\"0.0\" g=\"0.0\" b=\"0.0\"/>\n"
      << "    <bedSpecularAdjust>1.0</bedSpecularAdjust>\n"
      << "    <bedSpecularPowerAdjust>1.0</bedSpecularPowerAdjust>\n"
      << "  </TableData>\n</RH4TableDesc>\n";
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
  GetCurrentTableSettings(&settings);
  settings.cushionCut = static_cast<float>(TableDesign::NominalCut(m.tableType));
  SetCurrentTableSettings(settings);
  bool ok = true;
  for (int v = 0; v < kPocketVariantCount; ++v) {
    g_buildErrors = 0;
    ComputeNewTableModel(variants[v], m.tableType);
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
    if (a == "--out" && i + 1 < argc)
      outDir = argv[++i];
    else
      inputs.push_back(a);
  }
  if (outDir.empty() || inputs.empty()) {
    std::fprintf(stderr, "usage: tabledesign --out DIR MEASUREMENTS.txt...\n");
    return 2;
  }
  SetTableLogSink(Log);
  int failures = 0;
  for (const std::string& input : inputs) {
    std::ifstream f(input, std::ios::binary);
    std::stringstream text;
    text << f.rdbuf();
    TableMeasurements m;
    std::string error;
    if (!f || !m.Parse(text.str(), &error)) {
      std::fprintf(stderr, "tabledesign: %s: %s\n", input.c_str(), f ? error.c_str() : "cannot read");
      ++failures;
      continue;
    }
    if (fs::path(input).stem().string() != m.name) {
      std::fprintf(stderr, "tabledesign: %s: the file must be named after its table %s\n", input.c_str(),
                   m.name.c_str());
      ++failures;
      continue;
    }
    TablePhysicsData variants[kPocketVariantCount];
    bool ok = true;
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
    ok = WriteFile(dir / (m.name + ".xml"), Description(m));
    for (int v = 0; v < kPocketVariantCount; ++v)
      ok = ok &&
           WriteFile(dir / (m.name + "_TableKeys_" + kVariantNames[v] + ".dae"), KeysFile(m, variants[v]));
    if (!ok) {
      std::fprintf(stderr, "tabledesign: cannot write %s\n", dir.c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
