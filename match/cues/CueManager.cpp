/*
 * Builds the cue catalogue from the .ark archives in the art/cues folder and answers questions
 * about its entries by index. ReadCatalogue empties the array, sorts the archive names and has
 * ReadCueFile turn each archive's XML description into one entry, after which the default cues are
 * looked up. An index is a position in that load order, so it holds until the catalogue is read
 * again. Getters accept an index out of range and give a neutral answer.
 */
#include "match/cues/CueManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <rapidxml/rapidxml.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "engine/files/geARKMan.h"
#include "engine/files/geFile.h"
#include "engine/files/gePaths.h"
#include "engine/log/geMessageLogger.h"
#include "engine/math/geRandom.h"
#include "engine/strings/geStrings.h"
#include "engine/strings/geXmlDepth.h"
#include "match/game/Game.h"
#include "match/links/OnlineLink.h"

CueManager* g_CueManager = nullptr;

namespace {

void Copy(char* dst, int size, const char* src) { GE_strncpy(dst, size, src, size - 1); }

const char* TextOf(const rapidxml::xml_node<>* node) { return node->value() ? node->value() : ""; }

// Accepts null, so ReadCueFile can step past the last sibling and still report which element is
// absent.
bool Named(const rapidxml::xml_node<>* node, const char* name) {
  return node != nullptr && std::strcmp(node->name(), name) == 0;
}

// Without a game the type is -1, which GameUsesUKCue answers with false, so the ordinary play cue
// is the default.
int CurrentGameType() { return g_Game != nullptr ? g_Game->h_GameType : -1; }

}  // namespace

CueManager::CueManager(const char* programFolder) {
  m_cueFolder[0] = '\0';
  std::error_code ec;
  // Made absolute once, so a later change of the process's current folder does not move the cue
  // folder. If that fails, the path is used as given.
  std::filesystem::path base = std::filesystem::absolute(programFolder ? programFolder : ".", ec);
  if (ec) base = programFolder ? programFolder : ".";
  GE_snprintf(m_cueFolder, sizeof(m_cueFolder), "%s/art/cues", base.string().c_str());
  ReadCatalogue();
  std::memset(&m_override, 0, sizeof(m_override));
  std::memset(&m_saved, 0, sizeof(m_saved));
}

CueManager::~CueManager() {
  ReleaseModels();
  delete[] m_entries;
  m_entries = nullptr;
  m_count = m_capacity = 0;
  // Cleared only when it points at this object, so destroying a second manager leaves the global
  // one in place.
  if (g_CueManager == this) g_CueManager = nullptr;
}

// Adds 32 places when the array is full. The entries move to new memory, so pointers and
// references into m_entries, including the strings the getters return, end here.
void CueManager::GrowIfFull() {
  if (m_count < m_capacity) return;
  const int capacity = m_capacity + 32;
  CueEntry* grown = new CueEntry[(size_t)capacity]();
  for (int i = 0; i < m_count; ++i) {
    CueEntry& from = m_entries[i];
    CueEntry& to = grown[i];
    std::memcpy(to.cueName, from.cueName, sizeof(to.cueName));
    std::memcpy(to.baseName, from.baseName, sizeof(to.baseName));
    // Ownership of the model passes to the new entry, which is why the entry is not copied as one
    // block. A field added to CueEntry must be added to this list too, or it is lost at the 33rd
    // cue.
    to.model = std::move(from.model);
    std::memcpy(to.logoName, from.logoName, sizeof(to.logoName));
    std::memcpy(to.description, from.description, sizeof(to.description));
    std::memcpy(to.url, from.url, sizeof(to.url));
    to.loadedShaft = from.loadedShaft;
    to.price = from.price;
    to.deflection = from.deflection;
    to.strokeBoost = from.strokeBoost;
    to.rotation = from.rotation;
    to.type = from.type;
  }
  delete[] m_entries;
  m_entries = grown;
  m_capacity = capacity;
}

bool CueManager::ReadCatalogue() {
  ReleaseModels();
  delete[] m_entries;
  m_entries = nullptr;
  m_count = m_capacity = 0;

  // Listed by its absolute path: the process's current folder stays as it is.
  std::vector<std::string> names;
  std::error_code ec;
  // An error ends the loop, but the names collected so far are still read.
  for (std::filesystem::directory_iterator it(m_cueFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name == "." || name == "..") continue;
    const std::string ext = it->path().extension().string();
    // Setting bit 0x20 turns ASCII capitals into small letters, so .ARK is accepted as well as
    // .ark.
    if (ext.size() != 4 || (ext[1] | 0x20) != 'a' || (ext[2] | 0x20) != 'r' || (ext[3] | 0x20) != 'k')
      continue;
    names.push_back(name);
  }
  if (ec)
    geLogPrintf(g_MessageLogger, 0, 0, "*** ERROR - CueManager::ReadCatalogue - cannot list %s", m_cueFolder);
  // A fixed order, so that the first and last default rules do not depend on the file system.
  std::sort(names.begin(), names.end());
  // An archive is skipped when its title equals the base name of a cue already loaded.
  for (const std::string& name : names)
    if (!IsKnownCueArchive(name.c_str())) ReadCueFile(m_cueFolder, name.c_str(), 0);

  m_defaultPlay = FindCue("c100");
  m_defaultShaft = FindCue("standard");
  // The last jump cue in sorted order wins; -1 remains when there is none. The other defaults are
  // also -1 when their name is not found.
  m_defaultJump = -1;
  for (int i = 0; i < m_count; ++i)
    if (m_entries[i].type == CUE_TYPE_JUMP) m_defaultJump = i;
  m_defaultUK = FindCue("c153");
  if (m_defaultUK < 0) m_defaultUK = m_defaultPlay;
  return m_count > 0;
}

bool CueManager::IsKnownCueArchive(const char* archiveName) const {
  char title[260];
  geGetFileTitle(archiveName, title);
  // Counted as known so that the template archive is not loaded as a cue.
  if (std::strcmp(title, "cueTemplate") == 0) return true;
  return FindCue(title) >= 0;
}

// Reads the description named after the archive's title. The first eight elements must come in a
// fixed order; strokeBoost and URL may follow in any order, and other elements there are ignored.
// The entry is written in place at m_count, which grows only at the end, so a failure leaves a
// partly filled slot that the next cue overwrites.
bool CueManager::ReadCueFile(const char* folder, const char* archiveName, int flag) {
  (void)flag;
  char title[260], member[260];
  geGetFileTitle(archiveName, title);
  GE_snprintf(member, sizeof(member), "%s.xml", title);
  geLogPrintf(g_MessageLogger, 0, 5, "CueManager::ReadCueFile -  %s", member);

  geARKMan ark;
  ark.SetBasePath(folder);
  std::unique_ptr<geFile> file(ark.Open(member, "", archiveName, geFile::kRead, geFile::kShareReadWrite));
  if (!file) {
    // An archive of this name may lack a description without an error being logged.
    if (std::strcmp(member, "cueshadow.xml") != 0)
      geLogPrintf(g_MessageLogger, 0, 0,
                  "*** ERROR - CueManager::ReadCueFile - file %s not found in ark file %s", member,
                  archiveName);
    return false;
  }
  const int size = std::max(0, file->Size());
  // The extra byte keeps the text zero-terminated for the parser. The parser works inside this
  // buffer and its nodes point into it, so the buffer must outlive doc and the texts are copied
  // into the entry.
  std::vector<char> buffer((size_t)size + 1, '\0');
  const int got = size > 0 ? file->Read(buffer.data(), size) : 0;
  buffer[(size_t)std::max(0, std::min(got, size))] = '\0';
  file->Close();
  file.reset();

  // Must run before the reference to the new entry is taken, since growing replaces the array.
  GrowIfFull();

  rapidxml::xml_document<> doc;
  // The parser recurses per level: a file nested too deep is refused before it.
  if (!geXmlDepthWithin(buffer.data())) {
    geLogPrintf(g_MessageLogger, 0, 0, "*** ERROR - CueManager::ReadCueFile - cue %s did not parse correctly",
                member);
    return false;
  }
  try {
    doc.parse<0>(buffer.data());
  } catch (const rapidxml::parse_error&) {
    geLogPrintf(g_MessageLogger, 0, 0, "*** ERROR - CueManager::ReadCueFile - cue %s did not parse correctly",
                member);
    return false;
  }
  auto fail = [&](const char* what) {
    if (what == nullptr)
      geLogPrintf(g_MessageLogger, 0, 0,
                  "*** ERROR - CueManager::ReadCueFile - Not an proper XML cue file, file %s, ark %s", member,
                  archiveName);
    else
      geLogPrintf(g_MessageLogger, 0, 0,
                  "*** ERROR - CueManager::ReadCueFile - %s element error, file %s, ark %s", what, member,
                  archiveName);
    return false;
  };
  rapidxml::xml_node<>* root = doc.first_node();
  if (!Named(root, "RH4CueDesc")) return fail(nullptr);

  CueEntry& e = m_entries[m_count];
  rapidxml::xml_node<>* n = root->first_node();
  if (!Named(n, "cueName")) return fail("cueName");
  Copy(e.cueName, sizeof(e.cueName), TextOf(n));
  n = n->next_sibling();
  if (!Named(n, "baseName")) return fail("baseName");
  Copy(e.baseName, sizeof(e.baseName), TextOf(n));
  n = n->next_sibling();
  if (!Named(n, "logoName")) return fail("logoName");
  Copy(e.logoName, sizeof(e.logoName), TextOf(n));
  n = n->next_sibling();
  if (!Named(n, "price")) return fail("price");
  int price = 0;
  std::sscanf(TextOf(n), "%d", &price);
  e.price = int16_t(price);
  n = n->next_sibling();
  if (!Named(n, "rotation")) return fail("rotation");
  float rotation = 0.0f;
  std::sscanf(TextOf(n), "%f", &rotation);
  e.rotation = rotation;
  n = n->next_sibling();
  if (!Named(n, "cueType")) return fail("cueType");
  char typeName[256];
  Copy(typeName, sizeof(typeName), TextOf(n));
  // The position in this table becomes the CueType value, so its order must match the enum. An
  // unknown name is logged and the cue stays a play cue.
  static const char* const kTypeNames[] = {"CUE_TYPE_PLAY", "CUE_TYPE_BREAK", "CUE_TYPE_JUMP",
                                           "CUE_TYPE_SHAFT", "CUE_TYPE_PLAY_UK"};
  e.type = CUE_TYPE_PLAY;
  bool known = false;
  for (int t = 0; t < 5; ++t)
    if (std::strcmp(typeName, kTypeNames[t]) == 0) e.type = CueType(t), known = true;
  if (!known) geLogPrintf(g_MessageLogger, 0, 0, "Bad cue type = %s", typeName);
  n = n->next_sibling();
  if (!Named(n, "cueDesc")) return fail("cueDesc");
  Copy(e.description, sizeof(e.description), TextOf(n));
  geLogPrintf(g_MessageLogger, 0, 5, "cue desc = %s", e.description);
  n = n->next_sibling();
  if (!Named(n, "cueDeflect")) return fail("cueDeflect");
  int deflect = 0;
  std::sscanf(TextOf(n), "%d", &deflect);
  // The pivot divides by the deflection's tangent: a cue without one is unusable.
  if (deflect <= 0) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "*** ERROR - CueManager::ReadCueFile - cueDeflect %d is not positive, file %s, ark %s",
                deflect, member, archiveName);
    return false;
  }
  // A cueDeflect of 44 gives 2.0. The stroke boost then starts from a default for the cue's type,
  // which a strokeBoost element can replace.
  e.deflection = float(deflect / 22.0);
  e.strokeBoost = e.type == CUE_TYPE_BREAK ? 1.5f : e.type == CUE_TYPE_JUMP ? 1.45f : 1.3f;
  e.url[0] = '\0';
  for (n = n->next_sibling(); n != nullptr; n = n->next_sibling()) {
    if (Named(n, "strokeBoost")) {
      // Starts from the current value, so text that is not a number leaves the boost unchanged.
      float boost = e.strokeBoost;
      std::sscanf(TextOf(n), "%f", &boost);
      e.strokeBoost = boost;
    } else if (Named(n, "URL")) {
      Copy(e.url, sizeof(e.url), TextOf(n));
      geLogPrintf(g_MessageLogger, 0, 5, "URL = %s", e.url);
    }
  }
  e.model.reset();
  e.loadedShaft = -1;
  ++m_count;
  return true;
}

// Compares exactly, including case, and returns the first match, or -1 for a null or unknown name.
int CueManager::FindCue(const char* baseName) const {
  if (baseName == nullptr) return -1;
  for (int i = 0; i < m_count; ++i)
    if (std::strcmp(m_entries[i].baseName, baseName) == 0) return i;
  return -1;
}

const char* CueManager::GetCueName(int index) const {
  return index >= 0 && index < m_count ? m_entries[index].baseName : "";
}

const char* CueManager::GetCueDescription(int index) const {
  return index >= 0 && index < m_count ? m_entries[index].description : "";
}

const char* CueManager::GetCueDisplayName(int index) const {
  return index >= 0 && index < m_count ? m_entries[index].cueName : "";
}

// The name is built in one member buffer, so the next call overwrites the text returned before. An
// index out of range gives just ".tga".
const char* CueManager::GetCueImageName(int index) {
  GE_snprintf(m_imageName, sizeof(m_imageName), "%s.tga", GetCueName(index));
  return m_imageName;
}

CueType CueManager::GetCueType(int index) const {
  if (index < 0 || index >= m_count) {
    geLogPrintf(g_MessageLogger, 0, 2, "CueManager::GetCueType - using default cue type for game");
    return GameUsesUKCue(CurrentGameType()) ? CUE_TYPE_PLAY_UK : CUE_TYPE_PLAY;
  }
  return m_entries[index].type;
}

// Returns 0 when online and also when no cue has the type, so the caller cannot take the result's
// type for granted.
int CueManager::GetRandomCue(CueType type) const {
  if (links::Online().IsOnline()) return 0;
  std::vector<int> found;
  for (int i = 0; i < m_count; ++i)
    if (m_entries[i].type == type) found.push_back(i);
  if (found.empty()) return 0;
  // The small subtraction keeps a random value of 1.0 inside the list: with four cues it gives
  // 3.999 and so 3. A value of 0 gives -0.001, which truncates to 0, and the clamp covers the
  // rest.
  int k = int(RandomFloat() * float(found.size()) - 0.001f);
  k = std::max(0, std::min(k, int(found.size()) - 1));
  return found[(size_t)k];
}

int CueManager::GetCuePrice(int index) const {
  return index >= 0 && index < m_count ? m_entries[index].price : 0;
}

bool CueManager::IsHouseCue(int index) const {
  // A missing default is -1, so without this check an index of -1 would count as the house cue.
  if (index < 0) return false;
  return index == (GameUsesUKCue(CurrentGameType()) ? m_defaultUK : m_defaultPlay);
}

bool CueManager::GameUsesUKCue(int t) {
  // Types 15 and 22 are also among the exceptions in GameUsesBreakCue, so they take a UK cue and
  // no break cue; the other four take both.
  return t == 15 || t == 20 || t == 22 || t == 26 || t == 27 || t == 28;
}

// Lists the exceptions: a type not named here, including -1 for no game, answers true.
bool CueManager::GameUsesBreakCue(int t) {
  switch (t) {
    case 7:
    case 11:
    case 13:
    case 15:
    case 16:
    case 17:
    case 22:
    case 23:
    case 24:
    case 25:
      return false;
    default:
      return true;
  }
}
