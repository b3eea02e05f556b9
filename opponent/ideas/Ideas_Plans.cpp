// The plan of stages of every game type: the computer's order of preference.
#include "opponent/ideas/Ideas.h"

// Decides which kinds of shot are tried and in what order, with one plan for each family of games.
// A plan is a state machine: each call does the work of *stage, stores the next stage there and
// returns, with -1 for the end. What later stages need, such as m_List and the candidates, stays
// in members between calls, so a plan must be entered at its first stage. The order runs broadly
// from pots through special shots and safeties to kicks and last resorts. Helpers here that change
// closed pockets or the profile's idea mask put them back before returning.
int8_t* IdeasClusterCodes();
uint16_t* IdeasBallClasses();
int32_t* IdeasSpotRegionCount();

namespace {
const int32_t kAllNumbered[15] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
// The two masks share no bit, so a stage run with one does not repeat the spins of the other.
constexpr uint32_t kBasicSpin = 0xA8;
constexpr uint32_t kStrongSpin = 0x150;
}  // namespace

// Entries of zero or below in m_List are passed over. With the cue ball in hand only the best
// pocket of each ball is entered, even if seconds is set, and keepFourInHand then cuts the list to
// four.
void Ideas::RankListCandidates(const GameSnapshot& snap, bool seconds, bool keepFourInHand) {
  const bool inHand = snap.shotFlags & (SNAP_BALL_IN_HAND | SNAP_IN_KITCHEN);
  for (int32_t i = 0; i < m_ListCount; ++i) {
    if (m_List[i] <= 0) continue;
    NextShot best, second;
    RankBallPots(m_List[i], &best, &second);
    if (best.pocket >= 0) InsertCandidate({best.score, best.pocket, m_List[i], 0, nullptr});
    if (seconds && !inHand && second.pocket >= 0)
      InsertCandidate({second.score, second.pocket, m_List[i], 0, nullptr});
  }
  if (inHand && keepFourInHand) TruncateCandidates(4);
}

// Direct pots of candidates first .. first + n - 1 (counted from 1) under a mask.
void Ideas::PotCandidates(int32_t first, int32_t n, uint32_t mask, bool strongOnly, int32_t* potted) {
  const uint32_t saved = m_Profile.ideas;
  if (strongOnly) {
    // Strong spins are limited to those the profile already has; with none of them the stage adds
    // nothing. A nonzero mask, by contrast, replaces the profile's ideas outright, and a zero mask
    // leaves them as they are.
    if (!(saved & kStrongSpin)) {
      *potted = 0;
      return;
    }
    m_Profile.ideas = saved & kStrongSpin;
  } else if (mask) {
    m_Profile.ideas = mask;
  }
  *potted = 0;
  for (int32_t c = first - 1; c < first - 1 + n && c < m_CandidateCount; ++c) {
    AddPotIdeas(m_Candidates[c].ball, m_Candidates[c].pocket);
    ++*potted;
  }
  // AddPotIdeas runs under the changed mask, so the profile must be put back before other stages
  // use it.
  m_Profile.ideas = saved;
}

// One stage of pots of the single ball on, each with a pocket not tried yet.
int32_t Ideas::SingleBallPotStage(int32_t ball, int32_t* stage, int32_t noneStage) {
  if (*stage == 1) m_PocketsTried = 0;
  const uint8_t closed = m_Geo->PocketClosedMask(ball);
  // Pockets already tried are closed just for the ranking: after pocket 2, bit value 4 is added to
  // the mask. The true mask returns before the ideas are built.
  m_Geo->SetPocketClosedMask(ball, closed | m_PocketsTried);
  NextShot best, second;
  const int32_t report = RankBallPots(ball, &best, &second);
  m_Geo->SetPocketClosedMask(ball, closed);
  if (best.pocket < 0) {
    *stage = noneStage;
    return 0;
  }
  m_PocketsTried |= static_cast<uint8_t>(1u << best.pocket);
  AddPotIdeas(ball, best.pocket);
  ++*stage;
  return report;
}

// A nonzero result from GetHitLimits means that the ball has no direct hit window. The hit is
// still stored, with factor 1 instead of 2, and kicks at the ball are added to it.
void Ideas::RotationLastResort(int32_t ball) {
  Window w;
  if (m_Geo->GetHitLimits(0, ball, &w) != 0) {
    FillRailIdea(-1, ball, w, 0.0);
    m_Current->shotType = IDEA_HIT;
    m_Current->factor = 1.0;
    m_Current->speedSamples = 1;
    m_Current->sideOffset = m_Current->verticalOffset = m_Current->elevation = 0.0;
    CommitIdea();
    AddKickHits(ball, false);
  } else {
    FillRailIdea(-1, ball, w, 0.0);
    m_Current->shotType = IDEA_HIT_CLEAR;
    m_Current->factor = 2.0;
    m_Current->speedSamples = 1;
    m_Current->sideOffset = m_Current->verticalOffset = m_Current->elevation = 0.0;
    CommitIdea();
  }
}

// Works when the 8 is the sole ball in the list, under either sign. It squeezes the ideas from
// index from onwards in place and drops those without a valid pocket number as well as those into
// a pocket that is not allowed.
void Ideas::RemoveIdeasNotForEight(const GameSnapshot& snap, int32_t from) {
  if (!(m_ListCount == 1 && (m_List[0] == 8 || m_List[0] == -8))) return;
  int32_t out = from;
  for (int32_t i = from; i < m_Count; ++i) {
    const ShotIdea& idea = m_Array[i];
    if (idea.pocket < POCKET_COUNT && (snap.allowedPockets & (1 << idea.pocket))) m_Array[out++] = idea;
  }
  m_Count = out;
  // m_Current must point at the next free slot again, or the next idea would be written past a
  // gap.
  m_Current = m_Array + m_Count;
}

// ---- the call-pocket games (and the plans built on it)

int32_t Ideas::PlanCallPocket(const GameSnapshot& snap, int32_t* stage) {
  const int32_t s = *stage;
  const bool straight = snap.gameType == 1;
  if (s == 0) {
    // The classes and the region count have to be ready before the list is thinned out below, and
    // stage 21 reads them again.
    m_BallsOnTable = ClassifyBalls(snap, IdeasBallClasses(), IdeasSpotRegionCount());
    if (snap.gameType == 10 || snap.gameType == 13) *IdeasSpotRegionCount() = 0;
    ComputeClusterCodes(snap, -1, IdeasClusterCodes());
    ClearCandidates();
    BuildBallList(snap, kAllNumbered, 15, false);
    // In game type 1, with seven balls or fewer and a region count of 1, balls of class bit 0x20
    // leave the list. They get no ordinary pots; stage 21 brings them back after the other ways to
    // pot.
    if (straight && m_BallsOnTable <= 7 && *IdeasSpotRegionCount() == 1) {
      int32_t n = 0;
      for (int32_t i = 0; i < m_ListCount; ++i) {
        const int32_t b = m_List[i] < 0 ? -m_List[i] : m_List[i];
        if (!(IdeasBallClasses()[b] & 0x20)) m_List[n++] = m_List[i];
      }
      m_ListCount = n;
    }
    RankListCandidates(snap, true, true);
    *stage = 1;
  } else if (s >= 1 && s <= 15) {
    int32_t potted;
    // Three candidates per call: the stages run 1, 4, 7, 10, 13 and then 16, or go to 16 as soon
    // as fewer than three were left.
    PotCandidates(s, 3, kBasicSpin, false, &potted);
    *stage = (potted < 3 || s + 3 > 15) ? 16 : s + 3;
  } else if (s == 16) {
    int32_t potted;
    // Goes through all candidates once more in a single call, now with the strong spins.
    for (int32_t c = 1; c <= m_CandidateCount; c += 3) PotCandidates(c, 3, 0, true, &potted);
    *stage = 17;
  } else if (s == 17 || s == 20) {
    // Stages 17 and 20 share this call, and s + 1 leads on to 18 or 21.
    AddBestCombos(snap, kAllNumbered, 15, 2);
    *stage = s + 1;
  } else if (s == 18) {
    AddBestKisses(snap, kAllNumbered, 15, 2);
    *stage = 19;
  } else if (s == 19) {
    AddBestBanks(snap, kAllNumbered, 15, 2);
    *stage = 20;
  } else if (s == 21) {
    if (straight && m_BallsOnTable < 8 && *IdeasSpotRegionCount() == 1) {
      const uint32_t saved = m_Profile.ideas;
      // The balls held back at stage 0 are potted with the champion's set of ideas whatever the
      // player's own profile holds, so the profile is saved and restored around the loop.
      m_Profile.ideas = CHAMPION_PLAYER_SHOT_IDEAS;
      for (int32_t b = 1; b <= 15; ++b) {
        if (!m_Geo->OnTable(b) || !(IdeasBallClasses()[b] & 0x20)) continue;
        NextShot best, second;
        RankBallPots(b, &best, &second);
        if (best.pocket >= 0) AddPotIdeas(b, best.pocket);
      }
      m_Profile.ideas = saved;
    }
    *stage = 22;
  } else if (s == 22) {
    AddJumpIdeasForList(snap, kAllNumbered, 15);
    *stage = 23;
  } else if (s == 23) {
    AddMasseIdeasForList(snap, kAllNumbered, 15);
    *stage = 24;
  } else if (s == 24) {
    if (snap.gameType != 13) AddSafetyIdeasForList(snap, kAllNumbered, 15);
    *stage = 25;
  } else if (s == 25) {
    // From here the list built at stage 0 is used again, so it must not be rebuilt or cleared in
    // between.
    AddKickPotIdeasForList(m_List, m_ListCount);
    AddKickViaBallIdeasForList(snap, m_List, m_ListCount);
    *stage = 26;
  } else if (s == 26) {
    AddTwoRailKicksForList(snap, kAllNumbered, 15);
    AddThreeRailKicksForList(snap, kAllNumbered, 15);
    *stage = 27;
  } else if (s == 27) {
    AddLastResorts(snap, m_List, m_ListCount);
    *stage = -1;
  }
  return 0;
}

int32_t Ideas::PlanPractice(const GameSnapshot& snap, int32_t* stage) { return PlanCallPocket(snap, stage); }

// Wraps PlanCallPocket: the other pockets are closed for each object ball, the plan runs one
// stage, and the new ideas are filtered before the masks are restored.
int32_t Ideas::PlanOnePocket(const GameSnapshot& snap, int32_t* stage) {
  // The call-pocket plan with the shooter's pocket as the only one.
  const uint8_t allowed = static_cast<uint8_t>(snap.allowedPockets & 63);
  uint8_t closed[kGeometryBalls];
  for (int32_t b = 1; b < kGeometryBalls; ++b) {
    closed[b] = m_Geo->PocketClosedMask(b);
    // With allowed = 4, the pockets added as closed are 63 & ~4 = 59. Pockets that were closed
    // before stay closed.
    m_Geo->SetPocketClosedMask(b, static_cast<uint8_t>(closed[b] | (63 & ~allowed)));
  }
  m_PocketFilter = allowed;
  const int32_t from = m_Count;
  const int32_t r = PlanCallPocket(snap, stage);
  int32_t out = from;
  for (int32_t i = from; i < m_Count; ++i) {
    const ShotIdea& idea = m_Array[i];
    // Pushes, kick hits and the types below IDEA_POT_DRAW or from IDEA_KICK_TWO_RAIL on need no
    // pocket and are kept. The others stay if they go into an allowed pocket.
    const bool pottingIdea = idea.shotType >= IDEA_POT_DRAW && idea.shotType != IDEA_PUSH_OUT &&
                             idea.shotType != IDEA_KICK_HIT && idea.shotType < IDEA_KICK_TWO_RAIL;
    if (pottingIdea && !(idea.pocket < POCKET_COUNT && (allowed & (1 << idea.pocket)))) continue;
    m_Array[out++] = idea;
  }
  m_Count = out;
  m_Current = m_Array + m_Count;
  for (int32_t b = 1; b < kGeometryBalls; ++b) m_Geo->SetPocketClosedMask(b, closed[b]);
  return r;
}

int32_t Ideas::PlanCowboy(const GameSnapshot& snap, int32_t* stage) {
  static const int32_t kBalls[3] = {1, 3, 5};
  // A shooter number out of range reads the first score instead of running past the array.
  const int32_t score = snap.scores[snap.shooter < kSnapshotPlayers ? snap.shooter : 0];
  if (*stage == 0) {
    ComputeClusterCodes(snap, -1, IdeasClusterCodes());
    BuildBallList(snap, kBalls, 3, false);
    // Below 90 points pots are tried; from 90 to 99 this stage adds nothing and the caroms of
    // stages 1 to 3 follow; from 100 on the cue ball must go in off the 1, and the later stages
    // play at the 1 alone.
    if (score < 90) {
      ClearCandidates();
      RankListCandidates(snap, false, false);
      int32_t potted;
      PotCandidates(1, m_CandidateCount, 0, false, &potted);
    } else if (score >= 100) {
      AddCowboyScratches(1);
    }
    *stage = 1;
  } else if (*stage >= 1 && *stage <= 3) {
    static const int32_t kTypes[3] = {IDEA_CAROM_STUN, IDEA_CAROM_FOLLOW, IDEA_CAROM_DRAW};
    if (score >= 100) {
      AddCaromIdeas(snap, 1, kTypes[*stage - 1]);
    } else {
      for (int32_t i = 0; i < m_ListCount; ++i)
        AddCaromIdeas(snap, m_List[i] < 0 ? -m_List[i] : m_List[i], kTypes[*stage - 1]);
    }
    ++*stage;
  } else if (*stage == 4) {
    if (score >= 100)
      AddHit(1);
    else
      AddLastResorts(snap, m_List, m_ListCount);
    *stage = -1;
  }
  return 0;
}

// Adds the pots of balls 1 and 2 and then hands over to PlanCarom at stage 1. Nothing is lost by
// that, since stage 0 there just moves on to stage 1.
int32_t Ideas::PlanEnglish(const GameSnapshot& snap, int32_t* stage) {
  static const int32_t kBalls[2] = {1, 2};
  if (*stage == 0) {
    BuildBallList(snap, kBalls, 2, false);
    ClearCandidates();
    RankListCandidates(snap, true, false);
    int32_t potted;
    PotCandidates(1, m_CandidateCount, 0, false, &potted);
    *stage = 1;
    return 0;
  }
  return PlanCarom(snap, stage);
}

int32_t Ideas::PlanPlainHits(const GameSnapshot& snap, int32_t* stage) {
  if (*stage != 0) return 0;
  for (int32_t b = 1; b < snap.ballCount && b < kGeometryBalls; ++b)
    if (m_Geo->OnTable(b)) AddHit(b);
  *stage = -1;
  return 0;
}

// ---- carom games

int32_t Ideas::PlanCarom(const GameSnapshot& snap, int32_t* stage) {
  static const int32_t kTypes[3] = {IDEA_CAROM_STUN, IDEA_CAROM_FOLLOW, IDEA_CAROM_DRAW};
  const int32_t s = *stage;
  if (s == 0) {
    *stage = 1;
  } else if (s >= 1 && s <= 3) {
    AddCaromIdeas(snap, 1, kTypes[s - 1]);
    AddCaromIdeas(snap, 2, kTypes[s - 1]);
    if (snap.gameType == 24) AddCaromIdeas(snap, 3, kTypes[s - 1]);
    *stage = s + 1;
  } else if (s == 4) {
    AddHit(1);
    AddHit(2);
    *stage = -1;
  }
  return 0;
}

// ---- 8-ball games

int32_t Ideas::PlanEightBall(const GameSnapshot& snap, int32_t* stage) {
  const int32_t s = *stage;
  const bool banked = EightBallPocketRule(snap) == kEightBallPocketRuleBanked;
  auto eightAlone = [&]() { return m_ListCount == 1 && (m_List[0] == 8 || m_List[0] == -8); };
  // The list is made anew at each stage because eightAlone reads it to choose the next stage.
  // restrict limits the pockets when the 8 is the only ball left.
  auto rebuild = [&](bool touch, bool restrict) {
    BuildEightBallList(snap, m_List, &m_ListCount, touch);
    if (restrict && eightAlone()) RestrictEightBallPockets(snap);
  };
  // Taken before the stage adds anything, so that RemoveIdeasNotForEight leaves the ideas of
  // earlier calls alone.
  const int32_t from = m_Count;
  if (s == 0) {
    // With SEARCH_OPEN_TABLE the plan goes from here to the safeties of stage 21 and on to the
    // last resorts, without a single pot.
    if (m_SearchMode & SEARCH_OPEN_TABLE) {
      *stage = 21;
      return 0;
    }
    // When just the 8 is left under the banked rule, direct pots and kisses are skipped: the plan
    // goes to the banks at 16, then 20, 21 and 23.
    BuildEightBallCandidates(snap, m_List, &m_ListCount);
    *stage = (eightAlone() && banked) ? 16 : 1;
  } else if (s >= 1 && s <= 14) {
    if (s > m_CandidateCount) {
      *stage = 15;
    } else {
      // One candidate per call, so the search can weigh each pot before the next is built. Stage s
      // handles candidate s, counted from 1.
      AddPotIdeas(m_Candidates[s - 1].ball, m_Candidates[s - 1].pocket);
      *stage = s + 1;
    }
  } else if (s == 15) {
    rebuild(true, true);
    AddBestKisses(snap, m_List, m_ListCount, 2);
    *stage = 16;
  } else if (s == 16) {
    rebuild(true, true);
    AddBestBanks(snap, m_List, m_ListCount, 2);
    *stage = (eightAlone() && banked) ? 20 : 17;
  } else if (s == 17) {
    rebuild(true, true);
    AddBestCombos(snap, m_List, m_ListCount, 2);
    *stage = 18;
  } else if (s == 18) {
    rebuild(true, true);
    AddBestCaromPots(snap, m_List, m_ListCount, 2);
    *stage = 19;
  } else if (s == 19) {
    rebuild(true, true);
    if (snap.gameType != 20 && snap.gameType < 26) AddJumpIdeasForList(snap, m_List, m_ListCount);
    *stage = 20;
  } else if (s == 20) {
    rebuild(true, true);
    AddMasseIdeasForList(snap, m_List, m_ListCount);
    *stage = 21;
  } else if (s == 21) {
    // SEARCH_KICK_POTS replaces the safeties with the kicks of stage 22.
    if (m_SearchMode & SEARCH_KICK_POTS) {
      *stage = 22;
      return 0;
    }
    // Safeties are built without limiting the pockets of the 8.
    rebuild(true, false);
    AddSafetyIdeasForList(snap, m_List, m_ListCount);
    *stage = (m_SearchMode & SEARCH_OPEN_TABLE) ? 24 : ((eightAlone() && banked) ? 23 : 22);
  } else if (s == 22) {
    rebuild(false, true);
    AddKickPotIdeasForList(m_List, m_ListCount);
    AddKickViaBallIdeasForList(snap, m_List, m_ListCount);
    *stage = 23;
  } else if (s == 23) {
    rebuild(false, true);
    AddTwoRailKicksForList(snap, m_List, m_ListCount);
    AddThreeRailKicksForList(snap, m_List, m_ListCount);
    RemoveIdeasNotForEight(snap, from);
    *stage = 24;
  } else if (s == 24) {
    rebuild(true, true);
    AddLastResorts(snap, m_List, m_ListCount);
    RemoveIdeasNotForEight(snap, from);
    *stage = -1;
  }
  return 0;
}

// ---- rotation games

int32_t Ideas::PlanRotation(const GameSnapshot& snap, int32_t* stage) {
  const int32_t t = snap.gameType;
  // Found afresh on every call, as it is not kept by the stage number.
  m_BallOn = FindLowestBall(snap);
  const int32_t on = m_BallOn;
  const int32_t s = *stage;
  // Stage -2 is a plan of its own that offers push-outs and ends.
  if (s == -2) {
    ComputeClusterCodes(snap, on, IdeasClusterCodes());
    AddPushOuts();
    *stage = -1;
    return 0;
  }
  if (on == 0) {
    *stage = -1;
    return 0;
  }
  if (s == 0) {
    ComputeClusterCodes(snap, on, IdeasClusterCodes());
    int32_t money[8];
    int32_t n = 0;
    if (t == 2) money[n++] = 9;
    if (t == 4) money[n++] = 10;
    if (t == 5) money[n++] = 6;
    if (t == 3)
      for (int32_t b = 15; b >= 10; --b) money[n++] = b;
    // Extra money balls from the handicap: bit b - 1 stands for ball b, so ball 5 is bit value 16.
    // The test on n keeps the writes inside the eight entries of money.
    if ((t == 2 || t == 4 || t == 5) && m_HandicapKind == 3)
      for (int32_t b = 1; b <= 15 && n < 8; ++b)
        if (m_ExtraMoneyBalls & (1u << (b - 1))) money[n++] = b;
    for (int32_t i = 0; i < n; ++i) AddCaromPotIdeas(on, money[i]);
    for (int32_t i = 0; i < n; ++i) AddComboIdeas(on, money[i]);
    // The first placements made by PlaceRotation were meant for combinations. Each uses up one
    // count here and ends after the money shots, so the full plan is left to the later placements.
    if (m_ComboPlacements > 0) {
      --m_ComboPlacements;
      *stage = -1;
    } else {
      *stage = 1;
    }
    return 0;
  }
  // Six stages at most, one for each pocket, with 7 as the way out when no pocket is left.
  if (s >= 1 && s <= 6) return SingleBallPotStage(on, stage, 7);
  switch (s) {
    case 7:
      AddKissIdeas(snap, on);
      break;
    case 8:
      AddBankIdeas(snap, on);
      break;
    case 9: {
      // The highest ball to combine with stops below the money ball in game types 2, 4 and 5,
      // because stage 0 has already handled that ball.
      const int32_t last = t == 2 ? 8 : t == 3 ? 15 : t == 4 ? 9 : t == 5 ? 5 : 3;
      const uint32_t saved = m_Profile.ideas;
      for (int32_t b = 1; b <= last; ++b)
        if (saved & IDEAS_COMBINATION) AddComboIdeas(on, b);
      break;
    }
    case 10:
      AddCaromPotIdeasAll(snap, on);
      break;
    case 11:
      AddJumpIdeas(on);
      break;
    case 12:
      AddMasseIdeas(on);
      break;
    case 13:
      AddSafetyIdeas(snap, on);
      break;
    case 14:
      AddKickPotIdeasAll(on);
      AddKickViaBallIdeas(snap, on);
      break;
    case 15:
      AddTwoRailKicks(snap, on);
      AddThreeRailKicks(snap, on);
      break;
    case 16:
      RotationLastResort(on);
      *stage = -1;
      return 0;
    default:
      return 0;
  }
  *stage = s + 1;
  return 0;
}

// ---- snooker

int32_t Ideas::PlanSnooker(const GameSnapshot& snap, int32_t* stage) {
  const int32_t f = snap.shotFlags;
  const bool touching = f & SNAP_TOUCHING;
  const int32_t s = *stage;
  // Collects the pots of the listed balls, leaving out entries of zero or below and, while
  // touching, the balls that the cue ball touches.
  auto candidates = [&]() {
    const bool inHand = f & (SNAP_BALL_IN_HAND | SNAP_IN_KITCHEN);
    for (int32_t i = 0; i < m_ListCount; ++i) {
      const int32_t b = m_List[i];
      if (b <= 0 || (touching && Touching(b))) continue;
      NextShot best, second;
      RankBallPots(b, &best, &second);
      if (best.pocket >= 0) InsertCandidate({best.score, best.pocket, b, 0, nullptr});
      if (!inHand && second.pocket >= 0) InsertCandidate({second.score, second.pocket, b, 0, nullptr});
    }
  };
  auto listOf = [&](int32_t lo, int32_t hi) {
    int32_t balls[21];
    int32_t n = 0;
    for (int32_t b = lo; b <= hi; ++b) balls[n++] = b;
    BuildBallList(snap, balls, n, false);
  };
  // Both values come from stage 0 of the same plan; on stage 0 itself they are stale, but that
  // stage returns before they are used.
  const bool single = m_SnookerSingle != 0;
  const int32_t on = m_SnookerBallOn;
  if (s == 0) {
    m_SnookerSingle = 0;
    m_SnookerBallOn = 0;
    // A colour on together with a free ball opens balls 1 to 5 as a list. Without the free ball
    // there is a single ball on, the lowest colour left, and the plan then uses the one-ball
    // helpers instead of the list ones.
    if ((f & SNAP_COLOUR_ON) && (f & SNAP_FREE_BALL)) {
      ComputeClusterCodes(snap, -1, IdeasClusterCodes());
      ClearCandidates();
      listOf(1, 5);
      candidates();
      *stage = 7;
    } else if (f & SNAP_COLOUR_ON) {
      int32_t lowest = 0;
      for (int32_t b = 1; b <= 6 && !lowest; ++b)
        if (m_Geo->OnTable(b)) lowest = b;
      m_SnookerSingle = 1;
      m_SnookerBallOn = lowest;
      m_BallOn = lowest;
      ComputeClusterCodes(snap, lowest, IdeasClusterCodes());
      if (lowest == 0)
        *stage = -1;
      else
        *stage = (touching && Touching(lowest)) ? 15 : 1;
    } else {
      ComputeClusterCodes(snap, -1, IdeasClusterCodes());
      ClearCandidates();
      if (f & SNAP_FREE_BALL)
        listOf(1, 21);
      else if (f & SNAP_COLOURS_ONLY)
        listOf(1, 6);
      else
        listOf(7, 21);
      // Either flag sends the plan straight to stage 15. After the safeties there,
      // SEARCH_SNOOKER_TO_KICKS goes on to the rail kicks of 18 and ends; SEARCH_NO_SAFETIES alone
      // ends at once.
      if (!(m_SearchMode & (SEARCH_NO_SAFETIES | SEARCH_SNOOKER_TO_KICKS))) {
        candidates();
        *stage = 7;
      } else {
        *stage = 15;
      }
    }
    return 0;
  }
  // Stages 1 to 6 belong to the single ball on, one pocket each; with a list of balls the call
  // just moves to stage 7.
  if (s >= 1 && s <= 6) return single ? SingleBallPotStage(on, stage, 11) : (*stage = 7, 0);
  int32_t potted;
  switch (s) {
    case 7:
      PotCandidates(1, 3, kBasicSpin, false, &potted);
      *stage = 10;
      return 0;
    case 10:
      PotCandidates(1, 2, 0, true, &potted);
      *stage = 11;
      return 0;
    case 11:
      // With the cue ball touching, combinations, kisses, banks and carom pots are all passed
      // over.
      if (touching) {
        *stage = 15;
        return 0;
      }
      // Combinations and carom pots are left out while a colour is on or only colours remain.
      if (!(f & (SNAP_COLOURS_ONLY | SNAP_COLOUR_ON))) AddBestCombos(snap, m_List, m_ListCount, 2);
      *stage = 12;
      return 0;
    case 12:
      if (single)
        AddKissIdeas(snap, on);
      else
        AddBestKisses(snap, m_List, m_ListCount, 2);
      *stage = 13;
      return 0;
    case 13:
      if (single)
        AddBankIdeas(snap, on);
      else
        AddBestBanks(snap, m_List, m_ListCount, 2);
      *stage = 14;
      return 0;
    case 14:
      if (!(f & (SNAP_COLOURS_ONLY | SNAP_COLOUR_ON))) AddBestCaromPots(snap, m_List, m_ListCount, 2);
      *stage = 15;
      return 0;
    case 15:
      if (single)
        AddSafetyIdeas(snap, on);
      else
        AddSafetyIdeasForList(snap, m_List, m_ListCount);
      *stage = !(m_SearchMode & (SEARCH_NO_SAFETIES | SEARCH_SNOOKER_TO_KICKS))
                   ? 16
                   : ((m_SearchMode & SEARCH_SNOOKER_TO_KICKS) ? 18 : -1);
      return 0;
    case 16:
      if (!touching) {
        if (single)
          AddMasseIdeas(on);
        else
          AddMasseIdeasForList(snap, m_List, m_ListCount);
      }
      *stage = 17;
      return 0;
    case 17:
      if (single)
        AddKickPotIdeasAll(on);
      else
        AddKickPotIdeasForList(m_List, m_ListCount);
      *stage = 18;
      return 0;
    case 18:
      if (single) {
        AddTwoRailKicks(snap, on);
        AddThreeRailKicks(snap, on);
      } else {
        AddTwoRailKicksForList(snap, m_List, m_ListCount);
        AddThreeRailKicksForList(snap, m_List, m_ListCount);
      }
      *stage = (m_SearchMode & SEARCH_SNOOKER_TO_KICKS) ? -1 : 19;
      return 0;
    case 19:
      if (single)
        RotationLastResort(on);
      else
        AddLastResorts(snap, m_List, m_ListCount);
      *stage = -1;
      return 0;
    default:
      return 0;
  }
}

// ---- other pocket games

int32_t Ideas::PlanBankPool(const GameSnapshot& snap, int32_t* stage) {
  switch (*stage) {
    case 0:
      ComputeClusterCodes(snap, -1, IdeasClusterCodes());
      BuildBallList(snap, kAllNumbered, 15, false);
      // Banks are the only pots of this plan, so eight are asked for where other plans take two.
      AddBestBanks(snap, kAllNumbered, 15, 8);
      break;
    case 1:
      AddSafetyIdeasForList(snap, kAllNumbered, 15);
      break;
    case 2:
      AddTwoRailKicksForList(snap, kAllNumbered, 15);
      AddThreeRailKicksForList(snap, kAllNumbered, 15);
      break;
    case 3:
      // This case returns before the shared ++*stage, which would turn -1 into 0 and start the
      // plan again.
      AddLastResorts(snap, m_List, m_ListCount);
      *stage = -1;
      return 0;
    default:
      return 0;
  }
  ++*stage;
  return 0;
}

int32_t Ideas::PlanFifteenBall(const GameSnapshot& snap, int32_t* stage) {
  const int32_t s = *stage;
  int32_t potted;
  if (s == 0) {
    ComputeClusterCodes(snap, -1, IdeasClusterCodes());
    BuildBallList(snap, kAllNumbered, 15, false);
    // Combinations and carom pots come before the direct pots here, and the candidates are not
    // ranked until stage 1.
    AddBestCombos(snap, kAllNumbered, 15, 2);
    AddBestCaromPots(snap, kAllNumbered, 15, 2);
    *stage = 1;
  } else if (s == 1) {
    ClearCandidates();
    BuildBallList(snap, kAllNumbered, 15, false);
    RankListCandidates(snap, false, true);
    // Stage 1 covers candidates 1 to 3, so the next stage is 4; from then on the stage number is
    // the first candidate of the next three.
    PotCandidates(1, 3, kBasicSpin, false, &potted);
    *stage = potted < 3 ? 16 : 4;
  } else if (s >= 4 && s <= 15) {
    PotCandidates(s, 3, kBasicSpin, false, &potted);
    *stage = (potted < 3 || s + 3 > 15) ? 16 : s + 3;
  } else if (s == 16) {
    for (int32_t c = 1; c <= m_CandidateCount; c += 3) PotCandidates(c, 3, 0, true, &potted);
    *stage = 17;
  } else if (s == 17) {
    AddBestKisses(snap, kAllNumbered, 15, 2), *stage = 18;
  } else if (s == 18) {
    AddBestBanks(snap, kAllNumbered, 15, 2), *stage = 19;
  } else if (s == 19) {
    AddJumpIdeasForList(snap, kAllNumbered, 15), *stage = 20;
  } else if (s == 20) {
    AddMasseIdeasForList(snap, kAllNumbered, 15), *stage = 21;
  } else if (s == 21) {
    AddSafetyIdeasForList(snap, kAllNumbered, 15), *stage = 22;
  } else if (s == 22) {
    AddKickPotIdeasForList(m_List, m_ListCount);
    AddKickViaBallIdeasForList(snap, m_List, m_ListCount);
    *stage = 23;
  } else if (s == 23) {
    AddTwoRailKicksForList(snap, kAllNumbered, 15);
    AddThreeRailKicksForList(snap, kAllNumbered, 15);
    *stage = 24;
  } else if (s == 24) {
    AddLastResorts(snap, m_List, m_ListCount);
    *stage = -1;
  }
  return 0;
}

int32_t Ideas::PlanHonolulu(const GameSnapshot& snap, int32_t* stage) {
  switch (*stage) {
    case 0:
      ComputeClusterCodes(snap, -1, IdeasClusterCodes());
      // Kisses, combinations, carom pots and banks lead, and no direct pots are built. The first
      // four kinds take the full table of numbers, while stages 4 and 7 rely on the list built
      // here.
      AddBestKisses(snap, kAllNumbered, 15, 2);
      BuildBallList(snap, kAllNumbered, 15, false);
      break;
    case 1:
      AddBestCombos(snap, kAllNumbered, 15, 2);
      break;
    case 2:
      AddBestCaromPots(snap, kAllNumbered, 15, 2);
      break;
    case 3:
      AddBestBanks(snap, kAllNumbered, 15, 5);
      break;
    case 4:
      AddKickPotIdeasForList(m_List, m_ListCount);
      AddKickViaBallIdeasForList(snap, m_List, m_ListCount);
      break;
    case 5:
      AddSafetyIdeasForList(snap, kAllNumbered, 15);
      break;
    case 6:
      AddTwoRailKicksForList(snap, kAllNumbered, 15);
      AddThreeRailKicksForList(snap, kAllNumbered, 15);
      break;
    case 7:
      AddLastResorts(snap, m_List, m_ListCount);
      *stage = -1;
      return 0;
    default:
      return 0;
  }
  ++*stage;
  return 0;
}

int32_t Ideas::PlanCribbage(const GameSnapshot& snap, int32_t* stage) {
  const int32_t s = *stage;
  int32_t potted;
  if (s == 0) {
    // Held to 0 to 7, so a negative count gives no targets and no more than seven are copied from
    // the snapshot.
    m_CribbageTargetCount = snap.ballsOnCount < 0 ? 0 : (snap.ballsOnCount > 7 ? 7 : snap.ballsOnCount);
    for (int32_t i = 0; i < m_CribbageTargetCount; ++i) m_CribbageTargets[i] = snap.ballsOn[i];
    // Mode 2 means that certain balls must be played; mode 1 leaves balls 1 to 14 open, and the 15
    // stays out of that list. Mode 2 also ranks a second pocket for each ball, to offer more from
    // a short list.
    m_CribbageMode = m_CribbageTargetCount > 0 ? 2 : 1;
    ComputeClusterCodes(snap, -1, IdeasClusterCodes());
    ClearCandidates();
    if (m_CribbageMode == 1)
      BuildBallList(snap, kAllNumbered, 14, false);
    else
      BuildBallList(snap, m_CribbageTargets, m_CribbageTargetCount, false);
    RankListCandidates(snap, m_CribbageMode == 2, false);
    PotCandidates(1, 3, kBasicSpin, false, &potted);
    *stage = potted < 3 ? 15 : 3;
  } else if (s >= 3 && s <= 14) {
    // Here the stage number counts the candidates already handled, hence s + 1: stage 3 takes 4 to
    // 6, and stage 12 takes 13 to 15 and leads on to stage 15.
    PotCandidates(s + 1, 3, kBasicSpin, false, &potted);
    *stage = (potted < 3 || s + 3 > 14) ? 15 : s + 3;
  } else if (s == 15) {
    for (int32_t c = 1; c <= m_CandidateCount; c += 3) PotCandidates(c, 3, 0, true, &potted);
    *stage = 16;
  } else if (s == 16) {
    AddBestKisses(snap, m_List, m_ListCount, 2), *stage = 17;
  } else if (s == 17) {
    AddBestBanks(snap, m_List, m_ListCount, 2), *stage = 18;
  } else if (s == 18) {
    AddBestCombos(snap, m_List, m_ListCount, 2), *stage = 19;
  } else if (s == 19) {
    AddBestCaromPots(snap, m_List, m_ListCount, 2), *stage = 20;
  } else if (s == 20) {
    AddJumpIdeasForList(snap, m_List, m_ListCount), *stage = 21;
  } else if (s == 21) {
    AddMasseIdeasForList(snap, m_List, m_ListCount), *stage = 22;
  } else if (s == 22) {
    // Safeties are built in mode 1 alone; with fixed targets the stage passes without adding any.
    if (m_CribbageMode == 1) AddSafetyIdeasForList(snap, m_List, m_ListCount);
    *stage = 23;
  } else if (s == 23) {
    AddKickPotIdeasForList(m_List, m_ListCount);
    AddKickViaBallIdeasForList(snap, m_List, m_ListCount);
    *stage = 24;
  } else if (s == 24) {
    AddTwoRailKicksForList(snap, m_List, m_ListCount);
    AddThreeRailKicksForList(snap, m_List, m_ListCount);
    *stage = 25;
  } else if (s == 25) {
    AddLastResorts(snap, m_List, m_ListCount);
    *stage = -1;
  }
  return 0;
}
