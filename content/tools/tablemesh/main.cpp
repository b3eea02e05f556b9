// tablemesh --out DIR MEASUREMENTS.txt...
//
// For every measured table writes, under DIR/art/tables/<name>.ark/, the top,
// bed and bottom meshes of each pocket variant, the sight-mark mesh, the
// table's pictures and its icon, all built from the same table data the
// physics plays with (TableDesign::Derive).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/tools/tablemesh/TableArt.h"
#include "physics/table/TableDesign.h"

namespace fs = std::filesystem;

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
    std::fprintf(stderr, "usage: tablemesh --out DIR MEASUREMENTS.txt...\n");
    return 2;
  }
  int failures = 0;
  for (const std::string& input : inputs) {
    std::ifstream f(input, std::ios::binary);
    std::stringstream text;
    text << f.rdbuf();
    TableMeasurements m;
    std::string error;
    if (!f || !m.Parse(text.str(), &error)) {
      std::fprintf(stderr, "tablemesh: %s: %s\n", input.c_str(), f ? error.c_str() : "cannot read");
      ++failures;
      continue;
    }
    TablePhysicsData variants[4];
    bool ok = true;
    for (int v = 0; v < 4 && ok; ++v) ok = TableDesign::Derive(m, v, &variants[v], &error);
    if (!ok) {
      std::fprintf(stderr, "tablemesh: %s\n", error.c_str());
      ++failures;
      continue;
    }
    const fs::path dir = fs::path(outDir) / "art" / "tables" / (m.name + ".ark");
    fs::create_directories(dir);
    if (!tableart::WriteTable(dir.string(), m, variants)) ++failures;
  }
  return failures == 0 ? 0 : 1;
}
