#pragma once
// One career's five leader boards on the store, one per difficulty: found
// one after the other, a score uploaded with one detail (the game type),
// up to ten entries held per board for the leader-board dialog.
#include <cstdint>

#include "platform/store/SteamApi.h"

// A downloaded entry and its first detail value.
struct LeaderboardEntryRecord {
  LeaderboardEntry_t entry;
  int32_t detail = 0;
};

constexpr int kStoreBoards = 5;
constexpr int kStoreBoardEntries = 10;

class CSteamLeaderboards {
 public:
  CSteamLeaderboards();
  virtual ~CSteamLeaderboards();
  CSteamLeaderboards(const CSteamLeaderboards&) = delete;
  CSteamLeaderboards& operator=(const CSteamLeaderboards&) = delete;

  void FindNextLeaderboard();
  bool UploadScore(const char* boardName, int score, int detail);
  bool DownloadScores(int difficulty, int scope);
  // -1 for an index of 10 or more; else the entry's user name into name
  // (256 characters are assumed), its score and its detail.
  int GetEntry(const LeaderboardEntryRecord* entries, int index, char* name, int size, int* score);
  bool IsFinding() const { return m_finding; }
  bool IsDownloading() const { return m_downloading; }
  bool IsUserListed();

  int Count(int difficulty) const { return m_counts[difficulty]; }
  LeaderboardEntryRecord* Entries(int difficulty) { return m_entries[difficulty]; }
  SteamLeaderboard_t Handle(int difficulty) const { return m_handles[difficulty]; }
  virtual const char* BoardName(int difficulty) const;

  void OnLeaderboardFound(LeaderboardFindResult_t* record, bool ioFailure);
  void OnScoreUploaded(LeaderboardScoreUploaded_t* record, bool ioFailure);
  void OnScoresDownloaded(LeaderboardScoresDownloaded_t* record, bool ioFailure);

 private:
  int SlotOfName(const char* name) const;

  SteamLeaderboard_t m_handles[kStoreBoards] = {};
  bool m_downloading = false;
  bool m_finding = false;
  LeaderboardEntryRecord m_entries[kStoreBoards][kStoreBoardEntries];
  int m_counts[kStoreBoards] = {};
  CCallResult<CSteamLeaderboards, LeaderboardFindResult_t> m_find;
  CCallResult<CSteamLeaderboards, LeaderboardScoreUploaded_t> m_upload;
  CCallResult<CSteamLeaderboards, LeaderboardScoresDownloaded_t> m_download;
};

// The Pro Tour career's boards: the same, under their own names.
class CSteamProTourLeaderboards : public CSteamLeaderboards {
 public:
  const char* BoardName(int difficulty) const override;
};

// Board names by difficulty index (Easy, Normal, Hard, Extra Hard, Good Luck).
extern const char* const kHustlerBoardNames[kStoreBoards];
extern const char* const kProTourBoardNames[kStoreBoards];
