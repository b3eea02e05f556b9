/*
 * Keeps one entry per player name with the highest wallet reported for it, ordered by money.
 * UpdateScore hands an unknown name to AddScore; a known one changes only for a larger wallet,
 * moves up, is written to the file and leads to an upload. The constructor reads the file and
 * registers the list as the score file's live table. A damaged file that cannot be moved aside
 * blocks writing until a later read clears that.
 */
#include "careers/hustler/CareerScores.h"

#include <cstring>

#include "careers/hustler/CareerPlay.h"
#include "careers/hustler/CareerServices.h"

CareerScores* g_CareerScores = nullptr;

namespace {
// Cuts a name to the length the file can hold, so a long name still matches its stored entry. Null
// becomes an empty key.
std::string KeyOf(const char* name) {
  return name ? std::string(name, strnlen(name, CareerScoreFile::kNameSize - 1)) : std::string();
}
}  // namespace

CareerScores::CareerScores(const std::string& path)
    : m_path(path.empty() ? CareerScoreFile::DefaultPath() : path) {
  Read();
  CareerScoreFile::SetLiveTable(&m_entries);
}

CareerScores::~CareerScores() {
  // Another object may have registered its own table since, and that one must stay.
  if (CareerScoreFile::LiveTable() == &m_entries) CareerScoreFile::SetLiveTable(nullptr);
  if (g_CareerScores == this) g_CareerScores = nullptr;
}

void CareerScores::Read() {
  std::string damage;
  m_entries = CareerScoreFile::Read(m_path, &damage);
  m_notice.clear();
  m_keepFile = false;
  if (damage.empty()) return;
  const bool newer = damage.find("newer") != std::string::npos;
  const size_t slash = m_path.rfind('/');
  const std::string file = slash == std::string::npos ? m_path : m_path.substr(slash + 1);
  const std::string aside = CareerScoreFile::SetAside(m_path, newer);
  m_keepFile = aside.empty();
  m_notice = "The high scores file \"" + file + "\" could not be read (" + damage + ").";
  if (aside.empty())
    m_notice += " It could not be moved aside, so no new high score will be saved over it.";
  else
    m_notice += " It was kept as \"" + aside + "\".";
  if (newer || m_entries.empty())
    m_notice += " The high scores start empty.";
  else
    m_notice += " The " + std::to_string(m_entries.size()) +
                (m_entries.size() == 1 ? " score that could be read was kept."
                                       : " scores that could be read were kept.");
}

bool CareerScores::Write() {
  if (m_keepFile) return false;
  return CareerScoreFile::Write(m_path, m_entries);
}

void CareerScores::UpdateScore(const char* name, const CareerState& state) {
  const std::string key = KeyOf(name);
  size_t i = 0;
  while (i < m_entries.size() && m_entries[i].name != key) ++i;
  if (i == m_entries.size()) {
    AddScore(name, state);
    return;
  }
  if (state.wallet <= m_entries[i].money) return;
  m_entries[i].money = state.wallet;
  // The strict comparison stops below equal amounts, so whoever reached a sum first stays ahead.
  // With 500, 300, 200, raising the last to 400 gives 500, 400, 300.
  while (i > 0 && m_entries[i - 1].money < m_entries[i].money) {
    std::swap(m_entries[i - 1], m_entries[i]);
    --i;
  }
  Write();
  UploadBestScore(state.difficulty, state.gameCode);
}

void CareerScores::AddScore(const char* name, const CareerState& state) {
  const std::string key = KeyOf(name);
  for (const CareerScoreEntry& e : m_entries)
    if (e.name == key) return;
  CareerScoreEntry entry;
  entry.name = key;
  entry.gameCode = state.gameCode;
  entry.difficulty = state.difficulty;
  entry.money = state.wallet;
  size_t at = 0;
  while (at < m_entries.size() && m_entries[at].money >= entry.money) ++at;
  m_entries.insert(m_entries.begin() + static_cast<long>(at), entry);
  Write();
}

void CareerScores::UploadBestScore(int difficulty, int gameCode) {
  int best = 0;
  // Looks at every player's entry, so the upload may be somebody else's higher score.
  for (const CareerScoreEntry& e : m_entries)
    if (e.difficulty == difficulty && e.gameCode == gameCode && e.money > best) best = e.money;
  if (best > 0) links::Career().UploadHustlerScore(difficulty, best, gameCode);
}
