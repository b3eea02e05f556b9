#pragma once
// Shared by the record and recorder tests: the match-state link's fake with
// known room and table names, two match players and a tournament to report.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "match/record/MatchStateLink.h"
#include "physics/table/TableData.h"

namespace recordtest {

struct FakeStateLink : MatchStateLink {
  std::vector<bool> suppressed;
  const char* gameName = "9-Ball";
  const char* GameTypeName(int) override { return gameName; }
  void SetStatisticsSuppressed(bool on) override { suppressed.push_back(on); }
  std::vector<MatchPlayerEntry> installed;
  int installs = 0, loads = 0, loadResult = 0, bracket = 0, roster = 0;
  bool tourneyRunning = false;
  TourneyState tourney{};
  MatchPlayerEntry playing[kMaxPlayers]{};
  int playingCount = 0;
  int GetMatchPlayers(MatchPlayerEntry* out) override {
    for (int i = 0; i < playingCount; ++i) out[i] = playing[i];
    return playingCount;
  }
  bool GetPracticePlayer(MatchPlayerEntry* out) override {
    std::snprintf(out->name, sizeof(out->name), "Practice");
    out->kind = 4;
    return true;
  }
  void SetMatchPlayers(int count, const MatchPlayerEntry* entries) override {
    ++installs;
    installed.assign(entries, entries + count);
  }
  const char* CurrentRoomName() override { return "KnownRoom"; }
  // Read as a whole string: a name without its terminator runs past its buffer.
  bool IsKnownRoom(const char* name) override {
    askedRoom = name;
    return askedRoom == "KnownRoom";
  }
  std::string askedRoom;
  const char* RoomNameOfId(int id) override { return id == 2 ? "KnownRoom" : "Elsewhere"; }
  bool IsKnownTable(const char* name) override { return std::strcmp(name, "KnownTable") == 0; }
  // The known table has the bed of the table loaded.
  bool TableBed(const char* name, double* halfWidth, double* halfLength) override {
    if (!IsKnownTable(name)) return false;
    *halfWidth = g_TableData.tableWidth;
    *halfLength = g_TableData.tableLength;
    return true;
  }
  bool IsRoomLoaded() override { return true; }
  int LoadLocation(const char*, int, const TableSettings&) override {
    ++loads;
    return loadResult;
  }
  bool GetTourney(TourneyState* out) override {
    *out = tourney;
    out->running = tourneyRunning;
    return tourneyRunning;
  }
  int BracketSize(int, int) override { return bracket; }
  int RosterSize() override { return roster; }
  // The profile player is id 100, roster index i id 200 + i.
  std::vector<std::string> resolved;
  int ResolveTourneyPlayer(int rosterIndex, const char* profileName) override {
    if (rosterIndex != -1) return 200 + rosterIndex;
    resolved.push_back(profileName);
    return 100;
  }
  std::vector<TourneyState> restored;
  void SetTourney(const TourneyState& state) override { restored.push_back(state); }
};

}  // namespace recordtest
