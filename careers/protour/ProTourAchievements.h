#pragma once
// The achievements of one Pro Tour career: for every career game (0 to 6),
// tour (0 to 3) and kind slot (0 to 66) whether the kind is offered, unlocked,
// its progress and target, its texts and whether the store hears of it.
#include <cstdint>
#include <string>
#include <vector>

class geMemStream;

constexpr int kProTourKinds = 67;
constexpr int kProTourCareerGames = 7;
constexpr int kProTourTours = 4;
constexpr int kProTourAchievementRecords = kProTourCareerGames * kProTourTours * kProTourKinds;  // 1,876
// One byte unlocked and a 32-bit progress per record.
constexpr int kProTourAchievementBlockSize = kProTourAchievementRecords * 5;  // 9,380

struct ProTourAchievement {
  int32_t kind = -1;  // the slot number where the kind is offered, else -1
  bool unlocked = false;
  bool multiplier = false;  // the dialogs show the target on a badge
  int32_t progress = -1;
  int32_t target = -1;
  std::string title;
  std::string description;  // empty exactly when the kind is not offered
  std::string icon;
  bool reportToStore = false;
};

class ProTourAchievements {
 public:
  using UnlockCallback = void (*)(int kind, int careerGame, int tour);

  // The catalogue installed, then registered with the store.
  ProTourAchievements();
  ProTourAchievements(const ProTourAchievements&) = delete;
  ProTourAchievements& operator=(const ProTourAchievements&) = delete;

  // Balls in a rack of the career game (0 for an unknown game).
  static int GetRackBalls(int careerGame);
  // (careerGame x 4 + tour) x 67 + kind, or -1 out of range.
  static int Index(int kind, int careerGame, int tour);

  // Queries; an index out of range is logged and answers as a kind not offered.
  bool IsUnlocked(int kind, int careerGame, int tour) const;
  bool IsMultiplier(int kind, int careerGame, int tour) const;
  int GetProgress(int kind, int careerGame, int tour) const;
  int GetTarget(int kind, int careerGame, int tour) const;
  bool IsAvailable(int kind, int careerGame, int tour) const;
  std::string GetTitle(int kind, int careerGame, int tour) const;
  std::string GetDescription(int kind, int careerGame, int tour) const;
  std::string GetIcon(int kind, int careerGame, int tour) const;

  // Changes: true when this call unlocked the record (an index out of range
  // changes nothing).
  void SetTarget(int kind, int careerGame, int tour, int target);
  bool Unlock(int kind, int careerGame, int tour);
  bool Increment(int kind, int careerGame, int tour);
  bool SetProgress(int kind, int careerGame, int tour, int value);
  void Assign(const ProTourAchievements& other);
  void SetCallback(UnlockCallback callback) { m_callback = callback; }
  UnlockCallback GetCallback() const { return m_callback; }
  // Each reported title once, with the state of its first record in the
  // order tour, career game, kind.
  void RegisterWithStore();

  // The 9,380-byte block of the career blob.
  void Write(std::vector<uint8_t>* out) const;
  // False (logged, nothing changed) when fewer than 9,380 bytes remain.
  bool Read(geMemStream& in);
  // Format 2 reads the block; every other format reads nothing.
  bool ReadVersioned(geMemStream& in, int format);

  const ProTourAchievement& Record(int index) const { return m_records[index]; }

 private:
  ProTourAchievement* Find(int kind, int careerGame, int tour, const char* operation);
  const ProTourAchievement* Find(int kind, int careerGame, int tour, const char* operation) const;
  void ReportUnlock(const ProTourAchievement& record) const;
  void ReportProgress(const ProTourAchievement& record, int current) const;
  void InstallCatalogue();

  ProTourAchievement m_records[kProTourAchievementRecords];
  UnlockCallback m_callback = nullptr;
};
