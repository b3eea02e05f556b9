/*
 * Holds the state with which one search context turns a table position into shots to try.
 * Generators fill a working slot and commit it, while pots can first be ranked by cost in a
 * separate candidate list. The search mask, mode, snapshot and pocket filter steer that work;
 * EnumerateIdeas sets all four, and the setters allow single generators to be run without it. Ball
 * numbers in the lists may be negative, which marks a ball that may not be hit directly from the
 * kitchen.
 */
#pragma once
// The computer opponent's shot ideas: one object per search context, bound to the
// context's Geometry. EnumerateIdeas runs one stage of the plan of the game type and
// appends a batch of ideas; BuildPlacements lists the cue-ball positions to try with
// ball in hand. No allocation happens after construction.
#include <cstdint>

#include "engine/math/Vec2.h"
#include "opponent/GameSnapshot.h"
#include "opponent/OpponentProfile.h"
#include "opponent/geometry/Geometry.h"
#include "opponent/geometry/ShotIdea.h"

// A ranked shot: lower cost is better. The default cost of 1000 and the numbers -1 mark an entry
// that names no shot.
struct CandidateEntry {
  double cost = 1000.0;
  int32_t pocket = -1;
  int32_t ball = -1;
  int32_t aux = 0;
  // Copied as a plain pointer and never freed through the list; pot candidates of the eight-ball
  // builder leave it null.
  ShotIdea* idea = nullptr;
};

// Snapshot flags the ideas read.
enum : int32_t {
  // Several helpers test this together with SNAP_IN_KITCHEN, since either one lets the cue ball be
  // placed.
  SNAP_BALL_IN_HAND = 0x2,
  SNAP_IN_KITCHEN = 0x4,
  SNAP_COLOURS_ONLY = 0x8,
  // In game type 15 this makes the cluster scan honour its excluded ball.
  SNAP_COLOUR_ON = 0x10,
  SNAP_FREE_BALL = 0x100,
  // Only switches the test on; which balls touch comes from SetTouchingBalls.
  SNAP_TOUCHING = 0x1000,
};

// Search-mode flags given by the search frame.
enum : int32_t {
  // Makes the group choice treat the table as open even when the snapshot names a group owner.
  SEARCH_OPEN_TABLE = 1,
  SEARCH_KICK_POTS = 2,
  SEARCH_NO_SAFETIES = 4,
  SEARCH_SNOOKER_SIDE_KICKS = 8,
  SEARCH_SNOOKER_TO_KICKS = 16,
};

// A further entry is logged and dropped.
constexpr int32_t kIdeaCandidates = 32;
constexpr int32_t kIdeaPlacements = 64;
constexpr int32_t kSnookerDPoints = 23;

// The 23 points of the D, published by the table graphics (tests and the headless
// game fill them themselves).
extern Vec2 g_SnookerDPoints[kSnookerDPoints];

// The game's placement check (non-zero: refused) and placement point (0: the point
// was written). Installed by the evaluation; while none is installed every point
// passes the check and no placement point is available.
using PlacementCheckFn = int (*)(const Vec2& trial);
using PlacementPointFn = int (*)(Vec2* out);

class Ideas {
 public:
  Ideas(Geometry* geometry, int32_t capacity);
  virtual ~Ideas();
  // Copying is barred because the object owns its array and m_Current points into it; a copied
  // pointer would lead to a double delete.
  Ideas(const Ideas&) = delete;
  Ideas& operator=(const Ideas&) = delete;

  // ---- entry points
  int32_t EnumerateIdeas(const OpponentProfile& profile, const GameSnapshot& snap, int32_t* stage,
                         int32_t searchMode);
  // The count returned is at least 1, and the list replaces the one before it.
  int32_t BuildPlacements(const OpponentProfile& profile, const GameSnapshot& snap);

  // Facts of the position that the snapshot does not carry; the search frame sets them.
  void SetTouchingBalls(uint32_t bits) { m_TouchingBalls = bits; }  // bit n - 1 for ball n
  void SetExtraMoneyBalls(int32_t handicapKind, uint32_t bits) {
    m_HandicapKind = handicapKind;
    m_ExtraMoneyBalls = bits;
  }
  // Static, so one call serves all contexts and replaces both functions together.
  static void SetPlacementCallbacks(PlacementCheckFn check, PlacementPointFn point);

  // ---- the idea list
  void ClearIdeas();
  void CommitIdea();
  void CommitIdeaAsIs();
  void AddIdea(const ShotIdea& idea);
  int32_t IdeaCount() const { return m_Count; }
  int32_t Capacity() const { return m_Capacity; }
  // Valid from 0 to IdeaCount() - 1, without a range check; the slot at IdeaCount() is the
  // unfinished working idea.
  const ShotIdea& Idea(int32_t i) const { return m_Array[i]; }
  // The reference belongs to the present working slot. After a successful commit it names the idea
  // just kept, so fetch it again.
  ShotIdea& Current() { return *m_Current; }
  // Lasts until the next EnumerateIdeas or BuildPlacements, which copy the mask from their
  // profile.
  void SetMask(uint32_t mask) { m_Profile.ideas = mask; }
  uint32_t Mask() const { return m_Profile.ideas; }
  void SetSearchMode(int32_t mode) { m_SearchMode = mode; }
  // The pointer is borrowed. Without a snapshot the kitchen tests answer false.
  void SetSnapshot(const GameSnapshot* snap) { m_Snap = snap; }

  // ---- best candidates
  void ClearCandidates();
  void InsertCandidate(const CandidateEntry& entry);
  void InsertEightBallCandidate(const CandidateEntry& entry, bool openTable);
  void TruncateCandidates(int32_t n);
  int32_t CandidateCount() const { return m_CandidateCount; }
  const CandidateEntry& Candidate(int32_t i) const { return m_Candidates[i]; }
  // Bit k admits pocket k. EnumerateIdeas sets it back to 63, so a filter set before that call has
  // no effect on it.
  void SetPocketFilter(uint16_t filter) { m_PocketFilter = filter; }

  // ---- placements
  int32_t PlacementCount() const { return m_PlacementCount; }
  const Vec2& Placement(int32_t i) const { return m_Placements[i]; }
  void ClearPlacements() { m_PlacementCount = 0; }
  int32_t CombinationPlacements() const { return m_ComboPlacements; }
  void SetCombinationPlacements(int32_t n) { m_ComboPlacements = n; }
  bool PlaceBehindBall(const GameSnapshot& snap, int32_t ball, const Vec2& direction);
  void PlaceAroundBall(const GameSnapshot& snap);
  void PlaceForCombination(const GameSnapshot& snap, int32_t moneyBall);
  void SetPlacementBall(int32_t ball) { m_PlacementBall = ball; }
  void PlacePool(const GameSnapshot& snap);
  void PlaceRotation(const GameSnapshot& snap);
  void PlaceEightBall(const GameSnapshot& snap);
  void PlaceSnooker(const GameSnapshot& snap);
  void KitchenPoint(int32_t i, Vec2* out) const;

  // ---- ball lists and table classification (module tables)
  void ComputeClusterCodes(const GameSnapshot& snap, int32_t excluded, int8_t* codes);
  // Entries of balls off the table are set to 0. The region count is reset before counting.
  int32_t ClassifyBalls(const GameSnapshot& snap, uint16_t* classes, int32_t* spotRegionCount) const;
  int32_t FindLowestBall(const GameSnapshot& snap) const;
  int32_t FindHighestBall(const GameSnapshot& snap) const;
  // The result only says whether the second pocket is close to the best; look at the pocket fields
  // to learn whether there is a pot at all.
  int32_t RankBallPots(int32_t ball, NextShot* best, NextShot* second);
  void ChooseEightBallGroup(const GameSnapshot& snap);
  void ApplyClusterPreference(const GameSnapshot& snap, const int8_t* codes);
  // list must have room for every object ball. The count can be 0 when all remaining group balls
  // are skipped for touching.
  void BuildEightBallList(const GameSnapshot& snap, int32_t* list, int32_t* count, bool touchTest);
  void RestrictEightBallPockets(const GameSnapshot& snap);
  void BuildEightBallCandidates(const GameSnapshot& snap, int32_t* list, int32_t* count);
  // Fills the internal list that BallListCount and BallListEntry read, keeping the order of the
  // input.
  void BuildBallList(const GameSnapshot& snap, const int32_t* balls, int32_t n, bool touchTest);
  int32_t BallListCount() const { return m_ListCount; }
  int32_t BallListEntry(int32_t i) const { return m_List[i]; }
  // Bit b stands for ball b, and bit 8 is never set by the group choice.
  int32_t GroupMask() const { return m_GroupMask; }
  static int8_t GetClusterCode(int32_t ball);
  static uint16_t GetBallClass(int32_t ball);
  static int32_t GetSpotRegionCount();
  static double GetGroupPreference();

  // ---- record filling and aims
  void FillPotIdea(int32_t pocket, int32_t ball, const Window& aim, double quality, const Vec2& objectDir);
  void FillRailIdea(int32_t pocket, int32_t ball, const Window& aim, double quality);
  static void SetAimDirection(ShotIdea& idea);
  double CutCosine(const ShotIdea& idea) const;

  // ---- generators
  void AddPotIdeas(int32_t ball, int32_t pocket);
  void AddJumpIdeas(int32_t ball);
  void AddMasseIdeas(int32_t ball);
  void AddJumpIdeasForList(const GameSnapshot& snap, const int32_t* balls, int32_t count);
  void AddMasseIdeasForList(const GameSnapshot& snap, const int32_t* balls, int32_t count);
  void AddComboIdeas(int32_t a, int32_t b);
  void AddComboIdeasOnto(const GameSnapshot& snap, int32_t a, int32_t last);
  void AddKissIdeas(const GameSnapshot& snap, int32_t a);
  void AddCaromPotIdeas(int32_t a, int32_t b);
  void AddCaromPotIdeasAll(const GameSnapshot& snap, int32_t a);
  void AddBestCombos(const GameSnapshot& snap, const int32_t* balls, int32_t count, int32_t limit);
  void AddBestKisses(const GameSnapshot& snap, const int32_t* balls, int32_t count, int32_t limit);
  void AddBestCaromPots(const GameSnapshot& snap, const int32_t* balls, int32_t count, int32_t limit);
  void AddSafetyIdeas(const GameSnapshot& snap, int32_t ball);
  void AddSafetyIdeasForList(const GameSnapshot& snap, const int32_t* balls, int32_t count);
  void AddBankIdeas(const GameSnapshot& snap, int32_t ball);
  void AddBestBanks(const GameSnapshot& snap, const int32_t* balls, int32_t count, int32_t limit);
  void AddKickPotIdeas(int32_t ball, int32_t pocket, const Window& ballWindow, int32_t second, bool footOnly);
  void AddKickPotIdeasAll(int32_t ball);
  void AddKickPotIdeasForList(const int32_t* balls, int32_t count);
  void AddKickViaBallIdeas(const GameSnapshot& snap, int32_t ball);
  void AddKickViaBallIdeasForList(const GameSnapshot& snap, const int32_t* balls, int32_t count);
  // false when the path has no contact point (zero denominator) or it is not usable.
  bool RailContact(const Vec2& from, const Vec2& to, int32_t rail, Vec2* out) const;
  int32_t IsKickPathBlocked(const GameSnapshot& snap, const Vec2& from, const Vec2& to, double spread);
  bool SolveTwoRails(int32_t ball, int32_t first, int32_t second);
  bool SolveThreeRails(int32_t ball, int32_t first, int32_t second, int32_t third);
  bool IsRailPointUsable(const Vec2& p) const;
  void AddTwoRailKicks(const GameSnapshot& snap, int32_t ball);
  void AddThreeRailKicks(const GameSnapshot& snap, int32_t ball);
  void AddTwoRailKicksForList(const GameSnapshot& snap, const int32_t* balls, int32_t count);
  void AddThreeRailKicksForList(const GameSnapshot& snap, const int32_t* balls, int32_t count);
  void AddKickHits(int32_t ball, bool footOnly);
  void AddHitClear(int32_t ball);
  void AddHit(int32_t ball);
  void AddLastResorts(const GameSnapshot& snap, const int32_t* balls, int32_t count);
  void AddPushOuts();
  void AddCaromIdeas(const GameSnapshot& snap, int32_t ball, int32_t type);
  // Cowboy at 100: the cue ball off the ball alone into each pocket it can reach.
  void AddCowboyScratches(int32_t ball);
  int32_t BlockingBall() const { return m_BlockingBall; }

 private:
  // ---- plans (Ideas_Plans.cpp)
  int32_t PlanCallPocket(const GameSnapshot& snap, int32_t* stage);
  int32_t PlanEightBall(const GameSnapshot& snap, int32_t* stage);
  int32_t PlanRotation(const GameSnapshot& snap, int32_t* stage);
  int32_t PlanSnooker(const GameSnapshot& snap, int32_t* stage);
  int32_t PlanBankPool(const GameSnapshot& snap, int32_t* stage);
  int32_t PlanFifteenBall(const GameSnapshot& snap, int32_t* stage);
  int32_t PlanHonolulu(const GameSnapshot& snap, int32_t* stage);
  int32_t PlanCribbage(const GameSnapshot& snap, int32_t* stage);
  int32_t PlanCarom(const GameSnapshot& snap, int32_t* stage);
  int32_t PlanPractice(const GameSnapshot& snap, int32_t* stage);
  int32_t PlanOnePocket(const GameSnapshot& snap, int32_t* stage);
  int32_t PlanCowboy(const GameSnapshot& snap, int32_t* stage);
  int32_t PlanEnglish(const GameSnapshot& snap, int32_t* stage);
  int32_t PlanPlainHits(const GameSnapshot& snap, int32_t* stage);
  void PotCandidates(int32_t first, int32_t n, uint32_t mask, bool strongOnly, int32_t* potted);
  void RankListCandidates(const GameSnapshot& snap, bool seconds, bool keepFourInHand);
  int32_t SingleBallPotStage(int32_t ball, int32_t* stage, int32_t noneStage);
  void RotationLastResort(int32_t ball);
  void RemoveIdeasNotForEight(const GameSnapshot& snap, int32_t from);
  bool OnTable(int32_t ball) const;
  bool InKitchen() const;
  // Applies only when the game type does not allow every ball to be hit from there.
  bool KitchenRestricted(int32_t ball) const;  // behind the head string with ball in hand there
  bool AboveHeadString(int32_t ball) const;
  bool Touching(int32_t ball) const;
  bool KitchenAnyBallGame() const;
  void KickPotRail(int32_t ball, int32_t pocket, const Window& ballWindow, int32_t second, int32_t railIndex);
  bool ReserveBulk(int32_t perCandidate, int32_t* limit, ShotIdea** scratch);
  // True when some ball had a pot from one of the points.
  bool BestSnookerPlacement(const GameSnapshot& snap, const Vec2* points, int32_t n, const int32_t* balls,
                            int32_t nb);
  void AppendPlacement(const Vec2& p);

  ShotIdea* m_Array = nullptr;
  // Equal to m_Array + m_Count after every clear and commit; the three list fields must change
  // together.
  ShotIdea* m_Current = nullptr;
  // Stays at or below m_Capacity - 1, which keeps the working slot inside the array.
  int32_t m_Count = 0;
  int32_t m_Capacity = 0;
  int32_t m_PlacementCount = 0;
  Vec2 m_Placements[kIdeaPlacements]{};
  int32_t m_PlacementBall = 0;
  int32_t m_GroupMask = 0;
  int32_t m_ComboPlacements = 0;
  int32_t m_SearchMode = 0;
  int32_t m_BallsOnTable = 0;
  // Tells an empty list of touching balls from a group that has been cleared; only the second
  // brings in the 8.
  bool m_GroupBallPresent = false;
  uint16_t m_PocketFilter = 63;
  // The first m_CandidateCount entries are in use. TruncateCandidates lowers the count and leaves
  // the old entries behind it.
  CandidateEntry m_Candidates[kIdeaCandidates]{};
  int32_t m_CandidateCount = 0;
  int32_t m_BlockingBall = 0;
  Vec2 m_RailPoints[3]{};
  // A negative number is a ball on the table that is restricted by the kitchen rule.
  int32_t m_List[kGeometryBalls]{};
  int32_t m_ListCount = 0;
  uint8_t m_PocketsTried = 0;
  int32_t m_BallOn = 0;
  int32_t m_CribbageTargetCount = 0, m_CribbageMode = 0;
  int32_t m_CribbageTargets[7]{};
  int32_t m_SnookerBallOn = 0;
  int32_t m_SnookerSingle = 0;
  uint32_t m_TouchingBalls = 0;
  int32_t m_HandicapKind = 0;
  uint32_t m_ExtraMoneyBalls = 0;
  // Only the ideas field is filled from the caller's profile; do not rely on the others.
  OpponentProfile m_Profile{};
  // Not owned, and replaced by each entry point; it must not be left pointing at a snapshot that
  // is gone.
  const GameSnapshot* m_Snap = nullptr;
  // Not owned. It is also written through: restricting the 8 to its allowed pockets changes that
  // ball's closed mask in the shared Geometry.
  Geometry* m_Geo = nullptr;
};
