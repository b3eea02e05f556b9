#pragma once
// The money career: six pool rooms opened boss by boss, money matches against
// the rooms' players for their bets, a few scripted money events and a local
// sponsor, until the final boss has lost his whole bankroll. Its record is the
// profile's 32-byte career data; it saves itself after every change.
#include <cstdint>
#include <string>
#include <vector>

struct UIPlayerInfo;
struct OpponentProfile;
struct CareerMatchStart;

// The career record kept in the player's profile (little-endian, 32 bytes).
struct CareerState {
  int32_t matchKind;  // at the last save: 0 none, 1 a money match, 2 a room tournament match
  int32_t gameCode;
  int32_t wallet;
  int32_t finalBossBankroll;
  int32_t bet;
  int16_t roomIndex;  // 0 to 5, -1 on the career map
  uint8_t difficulty;
  uint8_t bestLevel;
  uint16_t unlockedRooms;  // bit i: room i is open
  uint16_t beatenBosses;   // bit i: room i's boss beaten; bit 5: the career is complete
  uint32_t eventFlags;     // bit 0: the Garage's found money; bit 1: the Hawg Pen's
};
static_assert(sizeof(CareerState) == 32, "the profile keeps exactly 32 bytes");

// A record whose first word is this is not a career record.
constexpr uint32_t kNotACareerRecord = 0xABCDEF00u;

struct CareerOpponent {
  int16_t profile = -1;
  int32_t minBet = 0;
  int32_t maxBet = 0;
  int32_t bet = 0;  // negative: he refuses to play
  int8_t level = 0;
  int16_t handicap = 0;  // positive: the human receives it
};

struct CareerRoom {
  const char* name;
  int16_t boss;
  uint8_t maxOpponents;
  uint8_t minOpponents;
  uint8_t maxVisitors;
  uint8_t number;
  const char* refusalLine;
  const char* bossMovie;  // null for the last room
  std::vector<CareerOpponent> opponents;
  int16_t opponentCount = 0;
  bool hasPlayers = false;
};

// Kinds of the career event box.
enum : int {
  CAREER_BOX_MONEY = 0,
  CAREER_BOX_BOSS_BEATEN = 1,
  CAREER_BOX_BANKRUPT = 2,
  CAREER_BOX_FINAL_BOSS_BROKE = 3,
  CAREER_BOX_LOST_TO_FINAL_BOSS = 4,
};

class CareerPlay {
 public:
  static constexpr int kRooms = 6;
  static constexpr int kStartingMoney = 30;
  static constexpr int kFinalBossBankroll = 10000;
  // The most money a career holds either way: sums stop there, so no two
  // amounts of a career overflow when added.
  static constexpr int kMaxMoney = 1000000000;
  // An amount within what a career holds.
  static int32_t ClampMoney(int64_t amount);

  CareerPlay();
  virtual ~CareerPlay();
  CareerPlay(const CareerPlay&) = delete;
  CareerPlay& operator=(const CareerPlay&) = delete;

  // ---- life of the career
  // True: the profile's stored career was taken up; false: a new one began.
  bool Begin(int playerId);
  void Save();
  void SetState(const CareerState* record);
  CareerState* GetState() { return &m_state; }
  const CareerState* GetState() const { return &m_state; }
  void SetCurrentOpponent(int16_t profile) { m_currentOpponent = profile; }
  int16_t GetCurrentOpponent() const { return m_currentOpponent; }
  int GetPlayerLevel() const;

  // ---- matches
  bool StartMatch(int16_t position);
  void AfterMatchEvents(int winner);
  void ShowMatchOverBox(int kind, bool won, bool matchOver);
  // The event box's "OK": the follow-up of its kind.
  void OnEventBoxOK(int kind);
  void OnBossBeaten();
  void Bankrupt();
  void OnFinalBossBroke();
  void OnLostToFinalBoss();
  void BackerFound();
  void PlayCareerMovie();

  // ---- money
  bool SpendMoney(int16_t amount);
  void AddMoney(int16_t amount);
  int GetStartingMoney() const;
  int GetCueResaleValue() const;
  int GetTotalAssets() const;
  int MoneyScale() const;

  // ---- the rooms and their players
  void EnterRoom(int16_t roomNumber);
  int16_t GetOpponents(const CareerOpponent** entries) const;
  bool CanPlayOpponent(int16_t position);
  int HandicapFor(int16_t profile, int length) const;
  bool IsRoomBoss(int profile) const;
  int16_t BuildOpenRoomList();
  int16_t GetRoomIdOfItem(int16_t item) const;
  bool CheckFoundMoney();
  void FoundMoney(int amount);
  int GetLowestBet() const;
  int GetHumanLevel() const;
  static int GetLevel(int rating);
  static const char* GetLevelName(int level);
  // The table preset of a difficulty: Easy 0, Normal 1, the harder ones 2.
  static int TablePresetFor(int difficulty);
  int GetFinalBossStake() const;

  // ---- room tournaments
  bool StartTournamentMatch();
  bool StartTourneyGame(const CareerMatchStart& start);
  bool IsTournamentToday(int16_t roomNumber);
  void OfferTournament(int16_t roomNumber);
  bool JoinTournament();
  int TournamentPayouts(int out[8], int size) const;
  void TournamentResult(int place);
  // The room's entry fee, field size and sponsors' added money (unscaled); 0 without a tournament.
  static int TournamentFee(int roomIndex);
  static int TournamentPlayers(int roomIndex);
  static int TournamentAddedMoney(int roomIndex);
  static int TournamentLengthFor(int gameType, int roomIndex);

  // ---- what the screens, the status display and the tests read
  const CareerRoom& Room(int index) const { return m_rooms[index]; }
  const CareerRoom* CurrentRoom() const { return m_currentRoom; }
  int OpenRoomCount() const { return m_openRoomCount; }
  int MatchLength() const { return m_matchLength; }
  static int MatchLengthFor(int gameType, int roomIndex);
  char* MatchText() { return m_matchText; }
  static constexpr int kMatchTextSize = 256;
  int16_t FinalBoss() const { return m_finalBoss; }
  int FinalRoom() const { return m_finalRoom; }
  int16_t GarageRival() const { return m_garageRival; }
  int16_t HawgPenRival() const { return m_hawgPenRival; }
  int16_t HardTimesRegular(int i) const { return m_hardTimesRegulars[i & 1]; }
  bool BackerPending() const { return m_backerPending; }
  bool NewOpponentsNeeded() const { return m_newOpponentsNeeded; }
  bool IsComplete() const { return (m_state.beatenBosses & 0x20) != 0; }
  int PlayerId() const { return m_playerId; }
  // True after a stored record was refused: the profile keeps it, nothing is saved over it.
  bool SaveBlocked() const { return m_saveBlocked; }
  const UIPlayerInfo* PlayerRecord() const { return m_playerRecord; }
  // The rating of a players-database record (or, without one, the profile's) for the career's game.
  int OpponentRating(int16_t profile) const;
  int HumanRating() const;
  int GetBestCuePrice() const;
  double GetCueFactor() const;

  // The roster the career reads: the opponent's table, or the built-in one without it.
  static int RosterCount();
  static const OpponentProfile* RosterProfile(int index);
  static int16_t FindProfileByRealName(const char* name);

 private:
  int16_t PickOpponents();
  void SetBets();
  void SetHandicaps();
  void ShowRefusal(int16_t profile);
  void FinalBossRefuses();
  int GetFinalBossStakeCap() const;
  void FindFinalBoss();
  void FreeRoomPlayers(CareerRoom* room);
  void UpdateScore();
  void Say(int16_t profile, const char* text);
  const char* Nickname(int16_t profile) const;
  bool IsHardTimesRegularAt(int16_t position) const;
  // Keeps a record within what the career can produce.
  bool StateIsSound(const CareerState& s) const;
  // The state of a career just begun (no movie, nothing saved).
  void NewCareerState();

  CareerState m_state{};
  CareerRoom m_rooms[kRooms];
  CareerRoom* m_currentRoom = nullptr;
  int16_t m_currentOpponent = -1;
  int m_playerId = -1;
  UIPlayerInfo* m_playerRecord = nullptr;
  int m_matchLength = 0;
  int16_t m_finalBoss = -1;
  int m_finalRoom = 6;
  int16_t m_openRooms[kRooms] = {};
  int m_openRoomCount = 0;
  const char* m_refusalLines[7] = {};
  const char* m_foundMoneyTexts[6] = {};
  int m_maxCuePrice = 0;
  int16_t m_garageRival = -1, m_hawgPenRival = -1, m_hardTimesRegulars[2] = {-1, -1};
  bool m_newOpponentsNeeded = true;
  bool m_backerPending = false;
  bool m_saveBlocked = false;
  char m_matchText[kMatchTextSize] = {};
};

extern CareerPlay* g_CareerPlay;

// The human's cue slots as the career reads them: the base name, its catalogue
// index (-1 when not in the catalogue) and its price (0 then).
std::string CareerSlotCue(const UIPlayerInfo* record, int slot);
int CareerSlotCueIndex(const UIPlayerInfo* record, int slot);
int CareerSlotCuePrice(const UIPlayerInfo* record, int slot);
