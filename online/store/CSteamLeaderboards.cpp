/*
 * Looks up five Steam leader boards, uploads scores to them and holds downloaded rows. Requests
 * are asynchronous: a method starts one and a callback finishes it later. FindNextLeaderboard and
 * OnLeaderboardFound call each other in turn while lookups succeed and handles are still empty,
 * and a score can go up only once its board's handle is there. The callbacks for finding and
 * downloading get a board handle rather than a difficulty, so SlotOfName turns the board's name
 * back into the array index.
 */
#include "online/store/CSteamLeaderboards.h"

#include <cstdio>
#include <cstring>

#include "engine/log/geMessageLogger.h"

const char* const kHustlerBoardNames[kStoreBoards] = {"Zararor Easy", "Zararor Normal", "Zararor Hard",
                                                      "Zararor Extra Hard", "Zararor Good Luck"};
const char* const kProTourBoardNames[kStoreBoards] = {"ProTour Easy", "ProTour Normal", "ProTour Hard",
                                                      "ProTour Extra Hard", "ProTour Good Luck"};

namespace {
// Good Luck is asked for before Extra Hard.
const int kFindOrder[kStoreBoards] = {0, 1, 2, 4, 3};
}  // namespace

CSteamLeaderboards::CSteamLeaderboards() = default;

CSteamLeaderboards::~CSteamLeaderboards() {
  // Each pending call was given this object's address, so it is cancelled before the object goes.
  m_find.Cancel();
  m_upload.Cancel();
  m_download.Cancel();
}

const char* CSteamLeaderboards::BoardName(int difficulty) const { return kHustlerBoardNames[difficulty]; }
const char* CSteamProTourLeaderboards::BoardName(int difficulty) const {
  return kProTourBoardNames[difficulty];
}

// BoardName is virtual, so the same search matches the Pro Tour names in the derived class.
int CSteamLeaderboards::SlotOfName(const char* name) const {
  if (!name) return -1;
  for (int i = 0; i < kStoreBoards; ++i)
    if (std::strcmp(BoardName(i), name) == 0) return i;
  return -1;
}

// Starts at most one lookup, for the first empty handle in kFindOrder: with 0, 1 and 2 filled the
// next is 4, then 3. Nothing starts when all are filled.
void CSteamLeaderboards::FindNextLeaderboard() {
  if (m_finding) return;
  int slot = -1;
  for (int i : kFindOrder)
    if (!m_handles[i]) {
      slot = i;
      break;
    }
  if (slot < 0) return;
  ISteamUserStats* stats = SteamUserStats();
  const SteamAPICall_t call = stats ? stats->FindLeaderboard(BoardName(slot)) : 0;
  if (!call) return;
  m_find.Set(call, this, &CSteamLeaderboards::OnLeaderboardFound);
  m_finding = true;
}

void CSteamLeaderboards::OnLeaderboardFound(LeaderboardFindResult_t* record, bool ioFailure) {
  // Cleared first, since FindNextLeaderboard returns at once while it is set and the chain would
  // stop here.
  m_finding = false;
  if (!record->found || ioFailure) {
    geLogPrintf(g_MessageLogger, 0, 3, "Leaderboard could not be found\n");
    return;
  }
  ISteamUserStats* stats = SteamUserStats();
  const int slot = stats ? SlotOfName(stats->GetLeaderboardName(record->board)) : -1;
  if (slot >= 0) m_handles[slot] = record->board;
  FindNextLeaderboard();
}

bool CSteamLeaderboards::UploadScore(const char* boardName, int score, int detail) {
  const int slot = SlotOfName(boardName);
  if (slot < 0 || !m_handles[slot]) return false;
  ISteamUserStats* stats = SteamUserStats();
  if (!stats) return false;
  const int32_t details[1] = {detail};
  const SteamAPICall_t call =
      stats->UploadLeaderboardScore(m_handles[slot], kStoreUploadKeepBest, score, details, 1);
  m_upload.Set(call, this, &CSteamLeaderboards::OnScoreUploaded);
  // True means the request was made; a failed upload is only logged, in OnScoreUploaded.
  return true;
}

void CSteamLeaderboards::OnScoreUploaded(LeaderboardScoreUploaded_t* record, bool ioFailure) {
  if (!record->success || ioFailure)
    geLogPrintf(g_MessageLogger, 0, 3, "Score could not be uploaded to Steam\n");
}

// False only while an earlier download is running. True does not promise a new one: a difficulty
// outside 0 to 4 gives it too, with m_downloading left false.
bool CSteamLeaderboards::DownloadScores(int difficulty, int scope) {
  if (m_downloading) return false;
  int request = kStoreRequestGlobal, first = 1, last = 10;
  if (scope == 1) {
    request = kStoreRequestAroundUser;
    // Here the range counts from the user's own place, so -9 to 10 spans up to 20 rows, of which
    // OnScoresDownloaded keeps the first 10.
    first = -9;
  } else if (scope == 2) {
    request = kStoreRequestFriends;
  }
  if (difficulty < 0 || difficulty >= kStoreBoards) return true;
  ISteamUserStats* stats = SteamUserStats();
  const SteamAPICall_t call =
      stats ? stats->DownloadLeaderboardEntries(m_handles[difficulty], request, first, last) : 0;
  if (!call) return true;
  m_download.Set(call, this, &CSteamLeaderboards::OnScoresDownloaded);
  m_downloading = true;
  return true;
}

void CSteamLeaderboards::OnScoresDownloaded(LeaderboardScoresDownloaded_t* record, bool ioFailure) {
  m_downloading = false;
  if (ioFailure) {
    geLogPrintf(g_MessageLogger, 0, 3, "Download leaderboard failed\n");
    return;
  }
  ISteamUserStats* stats = SteamUserStats();
  const int slot = stats ? SlotOfName(stats->GetLeaderboardName(record->board)) : -1;
  if (slot < 0) return;
  // Clamps to the array's size: 20 becomes 10, and a negative count becomes 0.
  const int n = record->entryCount < kStoreBoardEntries ? (record->entryCount > 0 ? record->entryCount : 0)
                                                        : kStoreBoardEntries;
  m_counts[slot] = n;
  for (int i = 0; i < n; ++i)
    stats->GetDownloadedLeaderboardEntry(record->entries, i, &m_entries[slot][i].entry,
                                         &m_entries[slot][i].detail, 1);
}

int CSteamLeaderboards::GetEntry(const LeaderboardEntryRecord* entries, int index, char* name, int size,
                                 int* score) {
  (void)size;
  if (index >= kStoreBoardEntries || index < 0 || !entries) return -1;
  ISteamFriends* friends = SteamFriends();
  if (name)
    std::snprintf(name, 256, "%s", friends ? friends->GetFriendPersonaName(entries[index].entry.user) : "");
  if (score) *score = entries[index].entry.score;
  return entries[index].detail;
}

// Searches the rows of all five boards, so a match at any difficulty is enough.
bool CSteamLeaderboards::IsUserListed() {
  ISteamUser* user = SteamUser();
  if (!user) return false;
  const CSteamID me = user->GetSteamID();
  for (const auto& board : m_entries)
    for (const LeaderboardEntryRecord& r : board)
      if (r.entry.user == me) return true;
  return false;
}
