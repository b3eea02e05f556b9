#pragma once
// The computer player: one object for the run. On the computer's turn the
// match calls Process once per frame (0 prepare, 1 think, 2 finish). The
// search deals the shot ideas of each stage to 2 to 8 contexts (context 0 on
// the main thread within about 1 ms a frame, the others on workers "CO - %d"),
// merges their bests, spreads the plan like a human stroke and makes the
// game's choices around it (push out, pass, resign, re-rack, calls). Breaks
// and lags come from tables. It also keeps the computer-player profiles.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "match/game/BallDisplayState.h"
#include "match/links/OpponentLink.h"
#include "opponent/GameSnapshot.h"
#include "opponent/OpponentProfile.h"
#include "opponent/geometry/PlannedStroke.h"
#include "opponent/geometry/ShotIdea.h"
#include "opponent/search/OppScorer.h"
#include "opponent/search/OpponentContext.h"
#include "opponent/search/OpponentSeams.h"

class geEvent;
class geThread;

constexpr int32_t kMaxContexts = 8;
constexpr int32_t kIdeaBatch = 1024;
constexpr int32_t kSearchStackBytes = 12288;
constexpr int32_t kBreakTableTypes = 6;
constexpr int32_t kBreakGameTypes = 31;

// Results of Process beyond those of the link.
enum : int32_t { OPP_THINKING = 0 };

// Kinds of stroke the variance spreads.
enum : int32_t { VARIANCE_SEARCHED = 0, VARIANCE_BREAK = 1, VARIANCE_PUSH_OUT = 2, VARIANCE_LAG = 3 };

// Call kinds given to the game.
enum : int32_t { CALL_BALL_AND_POCKET = 9, CALL_NOMINATE = 10, CALL_PUB = 12 };

// Class of a shot-idea mask (strongest preset whose bits it holds).
enum OppClass : int32_t { CLASS_I_SUCK = 0, CLASS_D, CLASS_C, CLASS_B, CLASS_A, CLASS_CHAMPION, CLASS_NONE };
OppClass ClassOfMask(uint32_t mask);

// The lag speed from the half table length L to the end cushion nose, the cue
// ball's y along the table and the rail restitution e.
double ComputeLagSpeed(double halfLength, double y, double restitution);
double RandomBetween(double first, double second);

class Opponent : public OpponentLink {
 public:
  // processorCount is clamped to 2..8 contexts; factory makes each context's
  // scorer (the program's is MakeEvalShotScorer; null: nothing is scored).
  explicit Opponent(int32_t processorCount, OppScorerFactory factory = nullptr);
  ~Opponent() override;
  Opponent(const Opponent&) = delete;
  Opponent& operator=(const Opponent&) = delete;

  // ---- the link (match-side names)
  int Process(int request) override;
  void SetAimViewPoint(const double position[3]) override { SetPlannedCueBallPosition(position); }
  void SetShooterRoster(int player) override;
  int GetPlannedShot(uint8_t* out, int size) override;
  void StopWorkers() override { StopThreads(); }
  const double* GetAimView() override;
  void BeginTurn(const int* ballsOn, int count) override { CanPlayBallOn(ballsOn, count, 0); }
  bool CouldHit(const int* ballsOn, int count, int level) override {
    return CanPlayBallOn(ballsOn, count, level) != 0;
  }
  int ProfileCount() override { return static_cast<int>(m_Profiles.size()); }
  int32_t Count() const { return static_cast<int32_t>(m_Profiles.size()); }
  int ProfileRating(int profile, int gameType) override;
  int CurrentProfile() override { return m_ProfileIndex; }
  void SelectProfile(int profile) override;
  void SetKibitzMark(bool on) override { m_Kibitz = on ? 1 : 0; }

  // ---- the search frame
  int32_t SearchStep();
  void StartThreads();
  void StopThreads();
  void PickBest();
  int32_t IsGoodEnough(int32_t stage, int32_t generatorResult) const;
  ContextCounters SumStatistics() const;
  const PlannedStroke& GetPlannedStroke() const { return m_Planned; }
  const ShotIdea& GetChosenIdea() const { return m_Chosen; }
  void SetPlannedCueBallPosition(const double point[3]);
  void ResetBest();
  bool SpeedTooHigh(double speed, double buttAngle) const;
  // The miss check: 1 when a legal stroke exists for the shooter (request 1
  // to 3 asks harder kicks; 0 any).
  int32_t CanPlayBallOn(const int* ballsOn, int count, int32_t request);

  // ---- search stack (ball display states only)
  void ResetStack() { m_StackPointer = kSearchStackBytes; }
  uint8_t* PushBytes(const void* source, int32_t length);
  void PopBytes(void* destination, int32_t length);
  void RestoreBytes(void* destination, int32_t length, uint8_t* address);
  bool IsStackEmpty() const { return m_StackPointer == kSearchStackBytes; }

  // ---- breaks and lag
  void Determine_Opening_Break(OpponentContext& ctx);
  void ComputeLag(OpponentContext& ctx);
  static const PlannedStroke* BreakEntry(int32_t tableType, int32_t gameType);

  // ---- skill and variance
  void ApplyShotVariance(OpponentContext& ctx, int32_t kind);
  static int32_t SetSkillLevel(int32_t level);
  static int32_t GetSkillLevel();
  static float SkillVariance();
  static double MentalShotFactor(double x, int32_t ballsNeeded, const OpponentProfile& profile);
  static double DistractionFactor(double x, const OpponentProfile& profile);
  void SetProfileState(int32_t index);
  void InitProfileStates();

  // ---- profiles
  void SetOpponentDefaultDB();
  void SetOpponentDB(int32_t count, const OpponentProfile* profiles);
  void LoadProfiles(int32_t count, const OpponentProfile* profiles);
  void FreeProfiles();
  int32_t FindProfileByName(const char* text) const;
  int32_t FindProfileByRealName(const char* text) const;
  void AddProfilesToPlayerDatabase();
  const OpponentProfile& Profile(int32_t i) const { return m_Profiles[static_cast<size_t>(i)]; }
  OpponentProfile& MutableProfile(int32_t i) { return m_Profiles[static_cast<size_t>(i)]; }
  const OpponentProfile* Current() const { return m_Current; }
  static const OpponentProfile& ReferenceProfile();
  void SetProfileIndex(int32_t index) { m_ProfileIndex = static_cast<int16_t>(index); }
  void SetSecondProfileIndex(int32_t index) { m_SecondProfileIndex = static_cast<int16_t>(index); }

  // ---- turn decisions
  int32_t PreTurnDecision();
  // Returns -1 to go on, or the result of Process (0 after a restart).
  int32_t AfterSearchDecisions(int32_t* result, bool* pushOutSearched);
  void SearchPushOut(OpponentContext& ctx);
  int32_t FinishTurnDecision(int32_t result, bool pushOutSearched);
  int32_t CallChosenShot(int32_t result);
  void CallShot(int32_t ball, int32_t pocket, int32_t kind, bool showDialog);
  bool ShouldResign() const;
  int32_t FirstBallOnTable();

  // ---- seams
  static void SetPlayersDatabase(OppPlayersDatabase* db);
  static void SetCallShotDialog(OppCallShotDialog* dialog);
  static void SetCareerLevels(OppCareerLevels* careers);

  // ---- state (read by tests, the debug dialog and the bench)
  int32_t ContextCount() const { return m_Count; }
  OpponentContext& Context(int32_t i) { return *m_Contexts[i]; }
  int32_t SearchState() const { return m_State; }
  int32_t Mode() const { return m_Mode; }
  void SetMode(int32_t mode) { m_Mode = mode; }
  bool Prepared() const { return m_Prepared != 0; }
  bool Kibitz() const { return m_Kibitz != 0; }
  double BestScore() const { return m_BestScore; }
  const GameSnapshot& Snapshot() const { return m_Snapshot; }
  int32_t Stage() const { return m_Stage; }
  int32_t IdeasDealt() const { return m_IdeasDealt; }
  double ContextZeroShare() const { return m_ContextZeroShare; }
  void SetContextZeroShare(double share) { m_ContextZeroShare = share; }
  bool WorkerRunning(int32_t i) const { return m_Run[i].load(std::memory_order_acquire) != 0; }
  bool WorkerBusy(int32_t i) const { return m_Busy[i].load(std::memory_order_acquire) != 0; }
  // Batches a worker has taken up since the threads started (tests).
  int32_t WorkerWakeups(int32_t i) const { return m_Wakeups[i].load(std::memory_order_acquire); }
  int32_t PlayCue() const { return m_PlayCue; }
  // Prepares the search on the current game as request 0 does, without the
  // pre-turn decision (the bench and tests drive SearchStep themselves).
  void PrepareSearch();

 private:
  // A prepared search holds the tracking preview off its physics row.
  void SetPrepared(int32_t prepared);
  friend class OpponentContext;
  struct WorkerStart {
    Opponent* owner;
    int32_t index;
  };
  static uint32_t WorkerMain(void* parameter);
  void DeleteContexts();
  static void ScaleTenFootBreaks();
  static OppPlayersDatabase* PlayersDatabase();
  static OppCallShotDialog* CallShotDialog();
  static OppCareerLevels* CareerLevels();
  static int32_t StartingRating(uint32_t mask);
  int32_t NearestLegalBall(OpponentContext& ctx) const;
  void PlanFallbackHit(OpponentContext& ctx);
  void Deal();
  void MeasureFrame();
  void WorkerLoop(int32_t i);
  int32_t Prepare();
  int32_t Think();
  void Finish(int32_t result, bool decisions);
  void ChooseCues(bool kibitz);
  void SelectCueFor(const ShotIdea& first);
  void BuildSnapshot();
  void LoadContexts();
  void RestartSearch(uint32_t setBits, uint32_t clearBits);
  void LogStatistics() const;
  void CheckStack() const;
  void RestoreSavedState();
  float SkillFor() const;

  // contexts
  OpponentContext* m_Contexts[kMaxContexts]{};
  int32_t m_Count = 2;
  uint8_t m_Kibitz = 0;
  int16_t m_SecondProfileIndex = 0, m_ProfileIndex = 0;
  int32_t m_SavedProfileIndex = 0;
  int32_t m_PlayCue = -1, m_JumpCue = -1, m_Shaft = -1;
  std::vector<OpponentProfile> m_Profiles;
  const OpponentProfile* m_Current = nullptr;
  uint8_t m_LowestSpotted = 0;
  double m_LowestSaved[3]{};
  int32_t m_Prepared = 0;
  uint8_t m_CallShotOpen = 0;
  int32_t m_SavedSeed = 0;
  bool m_SeedSaved = false;
  int32_t m_State = 0;
  int32_t m_Positions = 0, m_PositionsLeft = 0, m_PositionIndex = 0, m_GroupLeft = 0;
  int32_t m_IdeasDealt = 0;
  int32_t m_Stage = 0, m_StageInOut = 0, m_GeneratorResult = 0, m_GoodEnough = 0;
  PlannedStroke m_Planned{};
  ShotIdea m_Chosen{};
  double m_BestScore = 0.0, m_BestTie = 1000.0, m_BestMake = 0.0, m_BestPosition = 0.0, m_BestExecution = 0.0;
  uint8_t* m_StackSaved = nullptr;
  int32_t m_StackPointer = kSearchStackBytes;
  int32_t m_StackDeepest = 0;
  alignas(16) uint8_t m_Stack[kSearchStackBytes]{};
  int32_t m_Mode = 0;
  GameSnapshot m_Snapshot{};
  double m_PlanView[PLAN_VALUES]{};
  bool m_PushOutSearched = false;
  bool m_SpotLowestForReal = false;
  // Re-breaks demanded in a row after fouled breaks: two computers whose
  // breaks keep fouling would otherwise hand the rack back and forth forever.
  int32_t m_RebreaksInRow = 0;
  static constexpr int32_t kMaxRebreaksInRow = 2;
  // Context 0's share of a batch: its think budget over the time between think
  // requests (1 when driven back to back or stepped directly).
  double m_ContextZeroShare = 1.0;
  uint32_t m_LastThink = 0;
  int32_t m_ThinkFrames = 0;

  // workers
  std::unique_ptr<geThread> m_Threads[kMaxContexts];
  std::unique_ptr<geEvent> m_Events[kMaxContexts];
  std::atomic<int32_t> m_Busy[kMaxContexts]{};
  std::atomic<uint8_t> m_Run[kMaxContexts]{};
  std::atomic<int32_t> m_Wakeups[kMaxContexts]{};
  WorkerStart m_Starts[kMaxContexts]{};
  ShotIdea m_Buffer[kIdeaBatch]{};
};

extern Opponent* g_Opponent;

// Creates the program's opponent (contexts = the processor count, clamped;
// scored by EvalShot), fills its profiles, adds them to the players database
// when one is set and installs it as the match's opponent link. RemoveOpponent
// stops its workers, uninstalls and deletes it.
Opponent* InstallOpponent(int32_t processorCount);
void RemoveOpponent();
