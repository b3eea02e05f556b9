#pragma once
// The money career's high scores: for every career player of this computer the
// highest wallet his career reached, with its game and difficulty, sorted by
// money (highest first, ties in the order they were reached). Kept in
// "scores.bin"; a raised best goes to the store platform's board of its difficulty.
#include <string>
#include <vector>

#include "profiles/dialogs/CareerScoreFile.h"

struct CareerState;

class CareerScores {
 public:
  // Reads the file at the path ("" for the per-user "scores.bin").
  explicit CareerScores(const std::string& path = "");
  virtual ~CareerScores();
  CareerScores(const CareerScores&) = delete;
  CareerScores& operator=(const CareerScores&) = delete;

  void UpdateScore(const char* name, const CareerState& state);
  void AddScore(const char* name, const CareerState& state);
  void UploadBestScore(int difficulty, int gameCode);
  // A file that is not whole is kept aside before anything is written (what
  // the player is to be told is in Notice); one that cannot be moved is never
  // written over.
  void Read();
  bool Write();
  // What the last read has to tell the player ("" when the file read whole).
  const std::string& Notice() const { return m_notice; }

  int Count() const { return static_cast<int>(m_entries.size()); }
  const std::vector<CareerScoreEntry>& Entries() const { return m_entries; }
  const std::string& Path() const { return m_path; }
  int Version() const { return m_version; }

 private:
  std::string m_path;
  std::vector<CareerScoreEntry> m_entries;
  int m_version = CareerScoreFile::kVersion;
  std::string m_notice;
  bool m_keepFile = false;
};

extern CareerScores* g_CareerScores;
