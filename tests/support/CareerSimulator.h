#pragma once
// The money career on a temporary profile folder: a players database with the
// built-in roster's computer players, a career profile, the high scores, and a
// recording stand-in for the game procedure, the frame, the movies, the store
// and the career's screens. A test begins a career, enters rooms, plays
// matches with the winner it scripts, saves, reloads and resumes.
#include <memory>
#include <string>
#include <vector>

#include "careers/hustler/CareerPlay.h"
#include "careers/hustler/CareerScores.h"
#include "careers/hustler/CareerServices.h"
#include "profiles/players/ProfilesLink.h"
#include "tests/dialogs/DialogsTestSupport.h"

class PlayerProfile;

namespace rhtest {

class RecordingCareerServices : public CareerServices {
 public:
  // A box or message as the screens received it; kind -1 for a plain message.
  struct Box {
    int kind;
    std::string title, text;
  };

  bool StartGame(const CareerMatchStart& start) override {
    starts.push_back(start);
    if (startSucceeds) gameIdle = false;
    return startSucceeds;
  }
  bool GameIdle() override { return gameIdle; }
  bool SaveGameState(uint8_t* buffer, int size) override {
    ++saves;
    if (!stateWritten || gameIdle) return !gameIdle && stateWritten;
    for (int i = 0; i < size; ++i) buffer[i] = static_cast<uint8_t>(stateByte + i);
    return true;
  }
  bool CareerTourneyRunning() override { return tourney; }
  void LeaveCareer() override { ++leaves; }
  void RequestResume() override { ++resumeRequests; }
  void RequestMatch(int position) override { matchRequests.push_back(position); }
  void OpenLeaderboards(int boardSet) override { boardSets.push_back(boardSet); }
  bool PlayMovie(const char* file) override {
    movies.push_back(file ? file : "");
    return moviesPlay;
  }
  void UploadHustlerScore(int difficulty, int score, int gameCode) override {
    uploads.push_back(std::to_string(difficulty) + ":" + std::to_string(score) + ":" +
                      std::to_string(gameCode));
  }
  void ShowEventBox(int kind, const char* title, const char* text) override {
    boxes.push_back({kind, title ? title : "", text ? text : ""});
  }
  void ShowMessage(const char* title, const char* text) override {
    boxes.push_back({-1, title ? title : "", text ? text : ""});
  }
  // The titles of the boxes in push order, "kind:title" for event boxes.
  std::vector<std::string> Titles() const;
  void Clear() {
    boxes.clear();
    movies.clear();
    uploads.clear();
    starts.clear();
  }

  std::vector<Box> boxes;
  std::vector<std::string> movies, uploads;
  std::vector<CareerMatchStart> starts;
  std::vector<int> matchRequests, boardSets;
  bool gameIdle = true, startSucceeds = true, stateWritten = true, tourney = false, moviesPlay = false;
  uint8_t stateByte = 7;
  int saves = 0, leaves = 0, resumeRequests = 0;
  ScopedLink<CareerServices> installed{this};
};

// The profiles' view of the career as the program gives it: a money career
// exists while one is loaded, and a Zararor profile's data goes to it.
class CareerProfilesLink : public ProfilesLink {
 public:
  bool MoneyCareerExists() override { return g_CareerPlay != nullptr; }
  void RestoreCareerData(int careerKind, const uint8_t* data, int size) override;
  int OpponentCount() override;
  const RosterOpponent* Opponent(int index) override;

 private:
  RosterOpponent m_entry;
  ScopedLink<ProfilesLink> installed{this};
};

class CareerSimulator {
 public:
  CareerSimulator(int gameCode = 2, int difficulty = 0, const char* nickname = "Hustler");
  ~CareerSimulator();
  CareerSimulator(const CareerSimulator&) = delete;
  CareerSimulator& operator=(const CareerSimulator&) = delete;

  // A new career for the profile (Begin); the previous one is deleted.
  CareerPlay& NewCareer();
  // Puts the career down and takes it up again from the profile file on disk.
  CareerPlay& Reload();
  CareerPlay& career() { return *m_career; }
  // Hands the career to the caller (the program's links delete it).
  CareerPlay* Release() { return m_career.release(); }
  CareerState& state() { return *m_career->GetState(); }

  // Enters the room of this index and plays the player at the position to its
  // end with the winner (0 the human, 1 the computer). False when the match
  // did not start.
  bool PlayMatch(int roomIndex, int position, int winner);
  // Makes the player at a position of the current room this profile.
  void PutOpponent(int position, int16_t profile, int bet);
  // The human's rating for the career's game, and an opponent's.
  void SetHumanRating(int rating);
  void SetOpponentRating(int16_t profile, int rating);
  void SetCue(int slot, const char* baseName);
  UIPlayerInfo* HumanRecord();

  UserFolders folders;
  CareerProfilesLink profilesLink;
  RecordingCareerServices services;
  std::unique_ptr<CareerScores> scores;
  std::string profileFile;
  int gameCode, difficulty;
  std::string nickname;

 private:
  std::unique_ptr<CareerPlay> m_career;
  std::unique_ptr<PlayerProfile> m_profile;
};

}  // namespace rhtest
