/*
 * Merges source trees into one map of archives and one of loose files, then writes both to a
 * program folder. AddRoot records paths and does not read the files' contents; Write reads them,
 * so the sources must still be there by then. The maps live on between AddRoot calls, which is how
 * clashes between trees are found. Call AddRoot for every tree before Write, because Write deletes
 * files listed by the previous run that the maps no longer give.
 */
#include "content/tools/arkpack/ContentTree.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>

#include "content/tools/arkpack/ArkWriter.h"

namespace fs = std::filesystem;

namespace {

bool EndsWithArk(const std::string& name) {
  // At least one character must stand before the extension: "a.ARK" passes, ".ark" alone does not.
  if (name.size() < 5) return false;
  std::string ext = name.substr(name.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".ark";
}

bool Hidden(const fs::path& p) { return p.filename().string().starts_with("."); }

}  // namespace

ContentTree::ContentTree(uint32_t archiveVersion) : m_version(archiveVersion) {}

// After a failure, the entries found before it remain in the maps.
bool ContentTree::AddRoot(const fs::path& root, std::string& error) {
  std::error_code ec;
  if (!fs::exists(root, ec)) return true;  // a generator that wrote nothing
  if (!fs::is_directory(root, ec)) {
    error = "not a folder: " + root.string();
    return false;
  }
  fs::recursive_directory_iterator it(root, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (Hidden(p)) {
      // Skipping the folder's own entry is not enough: without this, its children with ordinary
      // names would still be visited.
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    std::string rel = p.lexically_relative(root).generic_string();
    if (it->is_directory(ec)) {
      if (!EndsWithArk(p.filename().string())) continue;
      // The inner loop collects these files as members; going on into the folder would list them
      // as loose files as well.
      it.disable_recursion_pending();
      if (m_loose.count(rel)) {
        error = rel + " is both a loose file and an archive";
        return false;
      }
      // The lookup creates the entry, so an ".ark" folder with no files still gives an archive
      // with no members. The same path in a later tree adds to the same list.
      std::vector<Source>& members = m_archives[rel];
      std::vector<fs::path> files;
      for (fs::recursive_directory_iterator m(p, ec), mend; !ec && m != mend; m.increment(ec)) {
        if (Hidden(m->path())) {
          if (m->is_directory(ec)) m.disable_recursion_pending();
          continue;
        }
        if (m->is_regular_file(ec)) files.push_back(m->path());
      }
      // Leaves the outer loop with ec still set, so the failure is reported after it.
      if (ec) break;
      for (const fs::path& f : files) {
        std::string name = f.lexically_relative(p).generic_string();
        std::string why;
        // Only tests the name, so a bad one is reported while the trees are read, before anything
        // is written.
        if (ArkWriter::CleanName(name, why).empty()) {
          error = rel + ": " + why;
          return false;
        }
        // Members are compared in lower case, as ArkWriter does, but here the message can name
        // both source files.
        std::string key = name;
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        for (const Source& s : members) {
          std::string other = s.name;
          std::transform(other.begin(), other.end(), other.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
          if (other == key) {
            error =
                rel + ": member \"" + name + "\" comes from both " + s.file.string() + " and " + f.string();
            return false;
          }
        }
        members.push_back({name, f});
      }
    } else if (it->is_regular_file(ec)) {
      if (m_archives.count(rel)) {
        error = rel + " is both a loose file and an archive";
        return false;
      }
      auto found = m_loose.find(rel);
      if (found != m_loose.end()) {
        error = rel + " comes from both " + found->second.string() + " and " + p.string();
        return false;
      }
      m_loose[rel] = p;
    }
  }
  if (ec) {
    error = "cannot list " + root.string() + ": " + ec.message();
    return false;
  }
  return true;
}

// Any failure among the archives and loose files returns before the manifest is read, so nothing
// is deleted and the old list stays for the next run.
bool ContentTree::Write(const fs::path& outDir, std::string& error) const {
  std::set<std::string> written;
  for (const auto& [rel, sources] : m_archives) {
    // The order files are listed in is not fixed, and trees are merged. Sorting a copy by name
    // gives the same bytes for the same content, so an unchanged archive is not rewritten.
    std::vector<Source> sorted = sources;
    std::sort(sorted.begin(), sorted.end(), [](const Source& a, const Source& b) { return a.name < b.name; });
    ArkWriter ark(m_version);
    for (const Source& s : sorted) {
      if (!ark.AddFile(s.name, s.file, error)) {
        error = rel + ": " + error;
        return false;
      }
    }
    if (!ark.Write(outDir / rel, error)) return false;
    written.insert(rel);
  }
  for (const auto& [rel, file] : m_loose) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(file, bytes, error) || !WriteFileIfChanged(outDir / rel, bytes, error)) return false;
    written.insert(rel);
  }

  // Remove what an earlier run wrote and this one no longer makes.
  fs::path manifest = outDir / kManifestName;
  // On a first run there is no manifest, the first getline fails and nothing is removed.
  std::ifstream old(manifest);
  std::string line;
  std::error_code ec;
  while (std::getline(old, line)) {
    if (line.empty() || written.count(line)) continue;
    // Only relative names below the folder: a damaged list never reaches outside it.
    fs::path p(line);
    bool inside = p.is_relative();
    // One ".." segment is enough to refuse the line: "../x" and "a/../b" are both left alone.
    for (const fs::path& seg : p) inside = inside && seg != "..";
    // A listed file that is already gone is not an error.
    if (inside) fs::remove(outDir / p, ec);
  }
  // The manifest is closed before it is replaced, since Windows can refuse to rename over an open
  // file.
  old.close();
  std::string list;
  // The set is sorted, so the same files give the same list and the manifest keeps its time stamp.
  for (const std::string& rel : written) list += rel + "\n";
  return WriteFileIfChanged(manifest, std::vector<uint8_t>(list.begin(), list.end()), error);
}

// The paths come out sorted, because they are the keys of a map.
std::vector<std::string> ContentTree::ArchivePaths() const {
  std::vector<std::string> r;
  for (const auto& a : m_archives) r.push_back(a.first);
  return r;
}

std::vector<std::string> ContentTree::LoosePaths() const {
  std::vector<std::string> r;
  for (const auto& l : m_loose) r.push_back(l.first);
  return r;
}
