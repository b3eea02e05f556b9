#pragma once
// One career of one human player, kept as "<profile name>.ppf" in the profile
// folder with four rotating backups. The profile's player is a record of kind
// 4 in the players database; statistics and head are copied between the two.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "profiles/profile/ProfileIO.h"

enum : int { CAREER_PRO_TOUR = 0, CAREER_ZARAROR = 1 };

// Layout of the profile file (version 1002).
namespace ppf {
constexpr int kVersion = 1002;
constexpr int kOldVersion = 1001;
constexpr int kVersionAt = 0;
constexpr int kCareerKindAt = 4;
constexpr int kNameAt = 8;
constexpr int kNameSize = 128;
constexpr int kFlagsAt = 136;
constexpr int kHeadAt = 138;
constexpr int kGameCodeAt = 372;
constexpr int kDifficultyAt = 374;
constexpr int kStatsAt = 376;
constexpr int kStatsSize = 140;
constexpr int kMatchStateAt = 516;
constexpr int kMatchStateSize = 4096;
constexpr int kCareerDataAt = 4612;
constexpr int kCareerDataSize = 256;
constexpr int kBlobSizeAt = 4868;
constexpr int kBlobAt = 4872;
constexpr int kFixedSize = 4876;  // with the trailer
constexpr int kBlobCapacity = 0xA00000;
// Version 1001 and older: a 92-byte statistics block.
constexpr int kOldStatsSize = 92;
constexpr int kOldMatchStateAt = 468;
constexpr int kOldCareerDataAt = 4564;
constexpr int kOldBlobSizeAt = 4820;
constexpr int kOldBlobAt = 4824;
constexpr int kOldFixedSize = 4828;
constexpr uint8_t kFlagMatchState = 0x02;
}  // namespace ppf

class PlayerProfile {
 public:
  PlayerProfile();
  virtual ~PlayerProfile();

  static char* MakeProfileName(const char* nickname, int careerKind, int gameCode, int difficulty, char* out,
                               int size);
  static const char* CareerName(int careerKind);
  static const char* DifficultyName(int difficulty);
  static void LoadLabels();

  bool IsNameFree(const char* nickname, int gameCode, int difficulty, int careerKind) const;
  bool IsCareerProfile(int i, int careerKind) const;
  // False (nothing created) when the nickname is not a legal name.
  bool Create(const char* nickname, int gameCode, int difficulty, int careerKind);
  // A file that cannot be used falls back to its newest backup that can: the
  // damaged file is kept aside, the backup takes its place and the player is
  // told. False when neither the file nor any backup can be used (nothing
  // changes; LoadRefusal says why).
  bool Load(int i);
  bool LoadByName(const char* fileName);
  // The message box of the last refused Load, for the profile shown as row:
  // its title and text.
  void LoadRefusal(const char* row, std::string* title, std::string* text) const;
  bool Save();
  void Backup();
  void DeleteProfile(int i);
  void ForgetLastProfile();
  void CopyFromPlayerRecord(int gameCode);
  void* CopyToPlayerRecord(int gameCode);
  // Converts a version 1001 (or older) buffer into the loaded layout.
  void UpgradeData(int oldVersion, const std::vector<uint8_t>& old);

  // ---- career storage (selector must be 1)
  const uint8_t* GetGameData(int selector) const;
  void SetGameData(int selector, const uint8_t* state);
  uint8_t* GetCareerData(int selector);
  bool SetCareerData(int selector, const void* data, int length);
  bool SetBlobData(int selector, const void* data, int size);
  // Copies the stored blob into a buffer of at least the capacity; its size through blobSize.
  bool GetBlobData(int selector, void* buffer, int size, int* blobSize = nullptr) const;
  void RestoreCareerData();
  int GetCareerMode() const;
  int GetCareerMoney() const;
  void SetCareerStarted();
  bool IsCareerStarted() const;
  void ClearFlags(uint8_t bits);

  // ---- names
  const char* GetNickname() const;
  const char* GetDisplayName() const;
  static const char* ProfileNameToDisplay(const char* name);
  const char* GetPlayerName() const;
  bool IsDefaultPlayer() const;
  int GetDifficulty() const;
  const char* GetDifficultyName() const;
  int GetCareerKind() const;
  std::string GetProfileName() const;
  int GetGameCode() const;

  int playerId() const { return m_playerId; }
  ProfileIO& io() { return *m_io; }
  bool HasData() const { return !m_data.empty(); }
  const std::vector<uint8_t>& data() const { return m_data; }

 private:
  enum LoadError { LOAD_OK, LOAD_DAMAGED, LOAD_NEWER, LOAD_UNREADABLE };
  LoadError LoadFile(int i);
  void NewBuffer(int careerKind);
  int32_t ReadInt(int at) const;
  void WriteInt(int at, int32_t v);
  int16_t ReadShort(int at) const;
  void WriteShort(int at, int16_t v);
  int BlobCapacity() const;

  int m_playerId = -1;
  std::unique_ptr<ProfileIO> m_io;
  std::vector<uint8_t> m_data;
  // The file the loaded profile was read from (or created as): its saves go there.
  std::string m_fileName;
  LoadError m_loadError = LOAD_OK;
};

extern PlayerProfile* g_PlayerProfile;
