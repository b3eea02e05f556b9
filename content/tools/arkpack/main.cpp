// arkpack: writes ".ark" archives.
//
//   arkpack [-v 0x102|0x103] [--id HEX32] -o OUT.ark FOLDER
//       every file below FOLDER, named by its path inside it
//   arkpack [-v ...] [--id HEX32] -o OUT.ark [--list LISTFILE] [NAME=]FILE...
//       the files given (member name: NAME, else the file's own name); a list
//       file holds one such entry per line (blank lines and '#' lines skipped;
//       relative files are taken from the list file's folder)
//   arkpack [-v ...] --tree OUTDIR ROOT...
//       lays out a program folder: folders named "*.ark" in the roots become
//       archives, all other files are copied as loose files
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "content/tools/arkpack/ArkWriter.h"
#include "content/tools/arkpack/ContentTree.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::fprintf(
      stderr,
      "usage: arkpack [-v 0x102|0x103] [--id HEX32] -o OUT.ark (FOLDER | [--list FILE] [NAME=]FILE...)\n"
      "       arkpack [-v 0x102|0x103] --tree OUTDIR ROOT...\n");
  return 2;
}

int Fail(const std::string& why) {
  std::fprintf(stderr, "arkpack: %s\n", why.c_str());
  return 1;
}

bool ParseId(const char* text, uint8_t id[16]) {
  if (std::strlen(text) != 32) return false;
  for (int i = 0; i < 16; ++i) {
    char pair[3] = {text[2 * i], text[2 * i + 1], 0};
    char* end = nullptr;
    unsigned long v = std::strtoul(pair, &end, 16);
    if (*end != 0 || !std::isxdigit(static_cast<unsigned char>(pair[0]))) return false;
    id[i] = static_cast<uint8_t>(v);
  }
  return true;
}

// "NAME=FILE" or "FILE"; the member name defaults to the file's own name.
bool AddEntry(ArkWriter& ark, const std::string& entry, const fs::path& base, std::string& error) {
  std::string name, file;
  size_t eq = entry.find('=');
  if (eq == std::string::npos) {
    file = entry;
    name = fs::path(entry).filename().string();
  } else {
    name = entry.substr(0, eq);
    file = entry.substr(eq + 1);
  }
  fs::path path(file);
  if (path.is_relative()) path = base / path;
  return ark.AddFile(name, path, error);
}

}  // namespace

int main(int argc, char** argv) {
  uint32_t version = ArkWriter::kVersion102;
  bool haveId = false;
  uint8_t id[16] = {};
  std::string out, tree, list;
  std::vector<std::string> inputs;

  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* opt) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "arkpack: %s needs a value\n", opt);
        std::exit(Usage());
      }
      return argv[++i];
    };
    if (a == "-v" || a == "--version") {
      version = static_cast<uint32_t>(std::strtoul(value("-v"), nullptr, 0));
    } else if (a == "--id") {
      if (!ParseId(value("--id"), id)) return Fail("--id needs 32 hexadecimal digits");
      haveId = true;
    } else if (a == "-o") {
      out = value("-o");
    } else if (a == "--list") {
      list = value("--list");
    } else if (a == "--tree") {
      tree = value("--tree");
    } else if (a == "-h" || a == "--help") {
      Usage();
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      return Usage();
    } else {
      inputs.push_back(a);
    }
  }
  if (version != ArkWriter::kVersion102 && version != ArkWriter::kVersion103)
    return Fail("version must be 0x102 or 0x103");

  std::string error;
  if (!tree.empty()) {
    if (!out.empty() || !list.empty() || inputs.empty()) return Usage();
    ContentTree content(version);
    for (const std::string& root : inputs) {
      if (!content.AddRoot(root, error)) return Fail(error);
    }
    if (!content.Write(tree, error)) return Fail(error);
    return 0;
  }

  if (out.empty() || (inputs.empty() && list.empty())) return Usage();
  ArkWriter ark(version);
  if (haveId) ark.SetId(id);
  std::error_code ec;
  if (list.empty() && inputs.size() == 1 && fs::is_directory(inputs[0], ec)) {
    if (!ark.AddFolder(inputs[0], error)) return Fail(error);
  } else {
    if (!list.empty()) {
      std::ifstream in(list);
      if (!in) return Fail("cannot read " + list);
      fs::path base = fs::path(list).parent_path();
      std::string line;
      while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (!AddEntry(ark, line, base, error)) return Fail(error);
      }
    }
    for (const std::string& entry : inputs) {
      if (!AddEntry(ark, entry, fs::current_path(), error)) return Fail(error);
    }
  }
  if (!ark.Write(out, error)) return Fail(error);
  return 0;
}
