// The search frame: the requests of the turn logic, the state machine that
// deals the ideas of each stage to the contexts, the merge and the early end.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/log/geMessageLogger.h"
#include "engine/math/geRandom.h"
#include "engine/thread/geEvent.h"
#include "engine/thread/geThread.h"
#include "engine/time/geGameClock.h"
#include "match/control/Animation.h"
#include "match/control/Control.h"
#include "match/cues/CueIntersect.h"
#include "match/cues/CueManager.h"
#include "match/game/Game.h"
#include "match/game/GameSet.h"
#include "match/links/AimAidsLink.h"
#include "match/links/GameProcLink.h"
#include "opponent/geometry/Geometry.h"
#include "opponent/ideas/Ideas.h"
#include "opponent/search/Opponent.h"

namespace {

constexpr uint32_t kThinkBudget = 100;  // game-clock units: 1 ms
// The shot control's mode while the computer's call is shown.
constexpr int16_t kCallShownMode = 11;

bool IsDemoGame() { return g_GameSet != nullptr && g_GameSet->m_DemoActive != 0; }

int32_t GameType() { return g_Game != nullptr ? g_Game->h_GameType : 0; }

}  // namespace

// ---- requests

int Opponent::Process(int request) {
  if (g_Game == nullptr) return request == OPP_THINK ? OPP_NOTHING : 0;
  switch (request) {
    case OPP_FIRST_FRAME:
      return Prepare();
    case OPP_THINK:
      return Think();
    case OPP_STOP:
      if (m_CallShotOpen) return Think();
      if (m_Prepared) Finish(0, false);
      return 0;
    default:
      return 0;
  }
}

void Opponent::PrepareSearch() {
  StartThreads();
  if (m_Profiles.empty()) SetOpponentDefaultDB();
  m_SavedProfileIndex = m_ProfileIndex;
  const int32_t index = std::clamp<int32_t>(m_ProfileIndex, 0, ProfileCount() - 1);
  m_Current = &m_Profiles[static_cast<size_t>(index)];
  ChooseCues(m_Kibitz != 0);
  for (int32_t i = 0; i < m_Count; ++i) m_Contexts[i]->bestIdea.shotType = kNoIdea;
  ResetStack();
  m_StackSaved = PushBytes(g_BallStates, sizeof(g_BallStates));
  LoadContexts();
  m_Mode = (g_Game->h_Flags & 0x20000) ? 2 : 0;
  BuildSnapshot();
  m_State = 0;
  SetPrepared(1);
  m_PushOutSearched = false;
  m_ContextZeroShare = 1.0;
  m_ThinkFrames = 0;
}

int32_t Opponent::Prepare() {
  StartThreads();
  if (m_Profiles.empty()) SetOpponentDefaultDB();
  // Simulations never touch the animation; it is stopped once here.
  if (g_Animation != nullptr) g_Animation->SetSkipToEnd(false);
  m_SeedSaved = (g_Game->h_ModeFlags & 0x8) != 0;
  if (m_SeedSaved) m_SavedSeed = g_RandomSeed;
  m_SavedProfileIndex = m_ProfileIndex;
  if (IsDemoGame() && g_Game->h_Shooter == 1) m_ProfileIndex = m_SecondProfileIndex;
  links::AimAids().SetTrackingLines(false);
  links::AimAids().SetGhostBall(false);
  const int32_t index = std::clamp<int32_t>(m_ProfileIndex, 0, ProfileCount() - 1);
  m_Current = &m_Profiles[static_cast<size_t>(index)];
  ChooseCues(m_Kibitz != 0);
  for (int32_t i = 0; i < m_Count; ++i) m_Contexts[i]->bestIdea.shotType = kNoIdea;
  ResetStack();
  m_StackSaved = PushBytes(g_BallStates, sizeof(g_BallStates));
  if (!m_Kibitz) {
    const int32_t code = PreTurnDecision();
    if (code != 0) {
      PopBytes(g_BallStates, sizeof(g_BallStates));
      CheckStack();
      RestoreSavedState();
      SetPrepared(0);
      return code;
    }
  }
  LoadContexts();
  if (m_LowestSpotted) {
    const int32_t b = g_Game->h_LowestBall;
    if (b > 0 && b < kBallDisplayCount)
      std::memcpy(g_BallStates[b].d_loc, m_LowestSaved, sizeof(m_LowestSaved));
  }
  m_Mode = (g_Game->h_Flags & 0x20000) ? 2 : 0;
  BuildSnapshot();
  m_State = 0;
  SetPrepared(1);
  m_PushOutSearched = false;
  // The turn logic prepares in one frame and thinks in the next ones: the
  // first think measures its frame from here, so that the first batch is
  // already dealt by context 0's share of a frame.
  m_ContextZeroShare = 1.0;
  m_ThinkFrames = 1;
  m_LastThink = GameClockGetElapsedTime();
  return 0;
}

void Opponent::LoadContexts() {
  for (int32_t i = 0; i < m_Count; ++i) {
    OpponentContext& c = *m_Contexts[i];
    c.Geo().LoadBallPositions(g_BallStates);
    if (g_CueIntersect != nullptr) c.Clearance() = *g_CueIntersect;
  }
}

void Opponent::BuildSnapshot() {
  Game& g = *g_Game;
  GameSnapshot s{};
  s.ballCount = static_cast<uint8_t>(std::clamp(g.h_BallCount, 0, kBallDisplayCount));
  s.gameType = static_cast<uint8_t>(g.h_GameType);
  s.groupOwner = g.h_GroupOwner;
  s.shooter = static_cast<uint8_t>(g.h_Shooter);
  s.shotFlags = static_cast<int32_t>(g.h_Flags);
  s.playerCount = g.h_PlayerCount;
  // NextPlayer moves a team's partner marker; keep the game as it was.
  const uint8_t partners[2] = {g.h_NextPartner[0], g.h_NextPartner[1]};
  s.nextPlayer = static_cast<uint8_t>(g.NextPlayer(g.h_Shooter, false));
  g.h_NextPartner[0] = partners[0];
  g.h_NextPartner[1] = partners[1];
  s.ballOn = static_cast<uint8_t>(g.h_CalledBall > 0 ? g.h_CalledBall : 0);
  s.targetScore = g.h_GameGoal;
  // Cribbage: the balls made earlier in the inning that wait for their
  // companions, kept by the rules in the spot word (bit n for ball n); the
  // search reads bit n - 1 for ball n. No other game has such a mask.
  if (g.h_GameType == GT_CRIBBAGE) s.inningMask = static_cast<int16_t>((g.h_SpotMask >> 1) & 0x3FFF);
  for (int i = 0; i < std::min<int>(g.h_PlayerCount, kSnapshotPlayers); ++i) s.scores[i] = g.h_Score[i];
  if (g.h_GameType == GT_CRIBBAGE) {
    int balls[kBallDisplayCount] = {};
    const int n = std::clamp(g.GetCribbageBallsOn(balls), 0, kSnapshotBallsOn);
    s.ballsOnCount = n;
    for (int i = 0; i < n; ++i) s.ballsOn[i] = balls[i];
  }
  s.ruleVariant = g.h_RuleOptions.variant;
  s.ruleState = g.h_RuleState;
  if (g.h_GameType == GT_ENGLISH_BILLIARDS) {
    // The rules keep the streaks in the spot word: cannons low, hazards high.
    s.cannonStreak = static_cast<uint8_t>(g.h_SpotMask & 0xff);
    s.hazardStreak = static_cast<uint8_t>(g.h_SpotMask >> 8);
  }
  // The match handicap as it stands for the shooter: the extra money balls of
  // "Multiple Money Balls" count only for the side that receives them.
  if (g.SideOf(g.h_Shooter) == g.SideOf(g.h_Handicap.player)) {
    s.ruleOption = g.h_Handicap.kind;
    s.ruleOptionMask = g.h_Handicap.valueA;
  }
  const int side = g.h_TeamPlay ? (g.h_Shooter >> 1) & 1 : (g.h_Shooter & 1);
  // One Pocket: the game keeps the side's pocket by number (255 none); the
  // search reads a mask of the pockets it may use. US2, Bar and World keep
  // the side's pockets for the 8 in the eight-ball pocket word, the word the
  // call-shot prompt offers.
  const uint8_t pocket = g.h_GameType == GT_ONE_POCKET ? g.h_OnePocket[side] : 255;
  s.allowedPockets = static_cast<int16_t>(pocket < POCKET_COUNT ? 1 << pocket : 63);
  const int type = g.h_GameType;
  if ((type == 18 || type == 19 || type == 21) && g.IsGroupCleared())
    s.allowedPockets = static_cast<int16_t>((g.h_NominationMask >> (8 * side)) & 0x3f);
  m_Snapshot = s;
  for (int32_t i = 0; i < m_Count; ++i) {
    OpponentContext& c = *m_Contexts[i];
    c.snapshot = s;
    c.IdeaList().SetTouchingBalls(g.h_TouchingMask >> 1);
    c.IdeaList().SetExtraMoneyBalls(g.h_Handicap.kind, g.h_Handicap.kind == 3 ? g.h_Handicap.valueA : 0u);
  }
}

int32_t Opponent::Think() {
  Game& g = *g_Game;
  if (m_CallShotOpen) {
    // The dialog releases the shot control's hold when it closes; the status
    // display shows the control's call mode meanwhile.
    if (g_Control != nullptr && (CallShotDialog() == nullptr || !CallShotDialog()->IsOpen()))
      g_Control->transition = 0;
    if (g_Control == nullptr || g_Control->transition == 0) {
      m_CallShotOpen = 0;
      return OPP_SHOT_READY;
    }
    g_Control->aimMode = kCallShownMode;
    return OPP_THINKING;
  }
  MeasureFrame();
  const uint32_t start = GameClockGetElapsedTime();
  int32_t result = 0;
  for (;;) {
    const int32_t type = g.h_GameType;
    if ((g.h_Flags & GF_BREAK) || (type == GT_BOWLLIARDS && (g.h_Flags & 0x8)) ||
        (g.h_Racked && GetFirstBallHit() == 0)) {
      Determine_Opening_Break(*m_Contexts[0]);
      if (type == GT_NINE_BALL || type == GT_TEN_BALL || type == GT_SIX_BALL) g.h_Flags &= ~0x8u;
      result = OPP_SHOT_READY;
      break;
    }
    if (g.h_Flags & GF_LAG_PLAYING) {
      ComputeLag(*m_Contexts[0]);
      result = OPP_SHOT_READY;
      break;
    }
    result = SearchStep();
    if (result == 1 || static_cast<uint32_t>(GameClockGetElapsedTime() - start) >= kThinkBudget) break;
  }
  // Nothing the search touched shows.
  if (m_StackSaved != nullptr) std::memcpy(g_BallStates, m_StackSaved, sizeof(g_BallStates));
  if (result == 0) return OPP_THINKING;
  if (!m_Prepared) return result;
  if (result == 1 && !m_Kibitz) {
    const int32_t answer = AfterSearchDecisions(&result, &m_PushOutSearched);
    if (answer >= 0) return answer;
  }
  Finish(result, true);
  result = FinishTurnDecision(result, m_PushOutSearched);
  if (g_Game != nullptr) g_Game->SetJumpCue(m_Chosen.shotType == IDEA_JUMP);
  return result;
}

void Opponent::Finish(int32_t result, bool decisions) {
  (void)result;
  LogStatistics();
  RestoreBytes(g_BallStates, sizeof(g_BallStates), m_StackSaved);
  m_StackSaved = nullptr;
  CheckStack();
  if (m_LowestSpotted && m_SpotLowestForReal && decisions && g_Game != nullptr) {
    // The search saw the spotted table; now the spot is made for real.
    links::GameProc().SpotBall(g_Game->FindLowestBall());
  }
  m_LowestSpotted = 0;
  m_SpotLowestForReal = false;
  RestoreSavedState();
  SetPrepared(0);
}

void Opponent::RestoreSavedState() {
  m_ProfileIndex = static_cast<int16_t>(m_SavedProfileIndex);
  if (m_SeedSaved) g_RandomSeed = m_SavedSeed;
  m_SeedSaved = false;
}

void Opponent::LogStatistics() const {
  const ContextCounters s = SumStatistics();
  const auto q = [](int32_t a, int32_t b) {
    return static_cast<double>(static_cast<float>(a) / static_cast<float>(b));
  };
  geLogPrintf(
      g_MessageLogger, 0, 6,
      "ideas tried = %d, shots tried = %d, shots assessed = %d, butt adjustments = %d, shot tried per "
      "assessed = %f, butt per shot tried = %f, butt per shot assessed = %f",
      s.ideasTried, s.shotsTried, s.shotsAssessed, s.buttAdjustments, q(s.shotsTried, s.shotsAssessed),
      q(s.buttAdjustments, s.shotsTried), q(s.buttAdjustments, s.shotsAssessed));
}

ContextCounters Opponent::SumStatistics() const {
  ContextCounters sum;
  for (int32_t i = 0; i < m_Count; ++i) {
    const ContextCounters& c = m_Contexts[i]->counters;
    sum.shotsTried += c.shotsTried;
    sum.ideasTried += c.ideasTried;
    sum.shotsAssessed += c.shotsAssessed;
    sum.buttAdjustments += c.buttAdjustments;
  }
  return sum;
}

// ---- cues

void Opponent::ChooseCues(bool kibitz) {
  CueManager* cues = g_CueManager;
  const bool uk = CueManager::GameUsesUKCue(GameType());
  m_PlayCue = m_JumpCue = m_Shaft = -1;
  if (cues == nullptr) return;
  const auto find = [cues](const char* name) { return name != nullptr && *name ? cues->FindCue(name) : -1; };
  if (kibitz) {
    // The shooter's own cues live in the players database, which the search
    // cannot read: the catalogue's defaults are taken (no cue given).
    return;
  }
  const OpponentProfile& p = *m_Current;
  m_PlayCue = uk ? -1 : find(p.play);
  m_Shaft = find(p.shaft);
  m_JumpCue = uk ? -1 : find(p.jump_cue);
}

void Opponent::SelectCueFor(const ShotIdea& first) {
  CueManager* cues = g_CueManager;
  if (cues == nullptr) return;
  cues->ClearCurrentCue();
  if (first.shotType == IDEA_JUMP && m_JumpCue >= 0)
    cues->SelectCue(m_JumpCue, -1);
  else
    cues->SelectCue(m_PlayCue, m_Shaft);
}

// ---- the state machine

void Opponent::ResetBest() {
  m_BestScore = 0.0;
  m_BestTie = 1000.0;
  m_BestMake = m_BestPosition = m_BestExecution = 0.0;
}

int32_t Opponent::SearchStep() {
  OpponentContext& c0 = *m_Contexts[0];
  switch (m_State) {
    case 0: {
      ResetBest();
      for (int32_t i = 0; i < m_Count; ++i) m_Contexts[i]->ResetBest();
      c0.Geo().ComputeAllPocketWindows();
      for (int32_t i = 1; i < m_Count; ++i) m_Contexts[i]->Geo().CopyPocketWindows(c0.Geo());
      m_Positions = std::max(1, c0.IdeaList().BuildPlacements(*m_Current, c0.snapshot));
      m_PositionsLeft = m_Positions;
      m_GroupLeft = std::min(m_Positions, 3);
      m_PositionIndex = 0;
      m_Stage = 0;
      m_IdeasDealt = 0;
      PlanFallbackHit(c0);
      m_State = 1;
      break;
    }
    case 1: {
      const Ideas& list0 = c0.IdeaList();
      const bool placed = list0.PlacementCount() > 0 && m_PositionIndex < list0.PlacementCount();
      const Vec2 cue = placed ? list0.Placement(m_PositionIndex) : c0.Geo().Ball(0);
      for (int32_t i = 0; i < m_Count; ++i) {
        OpponentContext& c = *m_Contexts[i];
        if (placed) c.Geo().SetBall(0, cue.x, cue.y);
        c.IdeaList().ClearIdeas();
        c.ideaIndex = 0;
      }
      m_StageInOut = m_Stage;
      m_GeneratorResult = c0.IdeaList().EnumerateIdeas(*m_Current, c0.snapshot, &m_StageInOut, m_Mode);
      const int32_t n = c0.IdeaList().IdeaCount();
      if (n >= c0.IdeaList().Capacity() - 1) geLogPrintf(g_MessageLogger, 0, 1, "Shot count exceeded");
      if (n == 0) {
        // Nothing at this stage: on to the next one without waking anybody.
        // A call that adds nothing and keeps its stage ends the plan.
        if (m_StageInOut == m_Stage) m_StageInOut = -1;
        m_Stage = m_StageInOut;
        if (m_Stage == -1) m_State = 3;
        break;
      }
      m_IdeasDealt = std::min(n, kIdeaBatch);
      for (int32_t i = 0; i < m_IdeasDealt; ++i) m_Buffer[i] = c0.IdeaList().Idea(i);
      c0.IdeaList().ClearIdeas();
      Deal();
      SelectCueFor(m_Buffer[0]);
      // Only the workers that received an idea are woken.
      for (int32_t i = 1; i < m_Count; ++i) {
        if (m_Contexts[i]->IdeaList().IdeaCount() == 0) continue;
        if (m_Run[i].load(std::memory_order_acquire) == 0)
          continue;  // no worker: the main thread plays its share
        m_Busy[i].store(1, std::memory_order_release);
        m_Events[i]->Set();
      }
      m_State = 2;
      break;
    }
    case 2: {
      bool more = false;
      if (c0.ideaIndex < c0.IdeaList().IdeaCount()) {
        c0.TryIdea(c0.IdeaList().Idea(c0.ideaIndex));
        ++c0.ideaIndex;
        more = c0.ideaIndex < c0.IdeaList().IdeaCount();
      }
      for (int32_t i = 1; i < m_Count && !more; ++i) {
        OpponentContext& c = *m_Contexts[i];
        if (m_Run[i].load(std::memory_order_acquire) == 0 && c.ideaIndex < c.IdeaList().IdeaCount()) {
          c.TryIdea(c.IdeaList().Idea(c.ideaIndex));
          ++c.ideaIndex;
          more = true;
        }
      }
      for (int32_t i = 1; i < m_Count; ++i)
        if (m_Busy[i].load(std::memory_order_acquire) != 0) return 0;
      if (more) return 0;
      m_IdeasDealt = 0;
      m_State = 3;
      break;
    }
    case 3: {
      PickBest();
      const int32_t good = IsGoodEnough(m_Stage, m_GeneratorResult);
      m_GoodEnough = good;
      m_Stage = m_StageInOut;
      if (good || m_Stage == -1) {
        --m_PositionsLeft;
        --m_GroupLeft;
        ++m_PositionIndex;
        m_Stage = 0;
        if ((good && m_GroupLeft <= 0) || m_PositionsLeft <= 0) {
          m_State = 4;
          break;
        }
        if (m_GroupLeft == 0) m_GroupLeft = std::min(m_PositionsLeft, 3);
      }
      m_State = 1;
      break;
    }
    case 4:
      m_PositionsLeft = 0;
      ApplyShotVariance(c0, VARIANCE_SEARCHED);
      m_State = 5;
      break;
    default:
      break;
  }
  return m_State == 5 ? 1 : 0;
}

void Opponent::Deal() {
  if (m_ContextZeroShare >= 1.0) {
    // In turn: the shares differ by one idea at most.
    for (int32_t i = 0; i < m_IdeasDealt; ++i) m_Contexts[i % m_Count]->IdeaList().AddIdea(m_Buffer[i]);
    return;
  }
  // Context 0 thinks only within its budget of each frame while the workers
  // run on: it gets a share in proportion to its time (smooth weighted turns).
  double credit[kMaxContexts] = {};
  const double total = m_ContextZeroShare + (m_Count - 1);
  for (int32_t i = 0; i < m_IdeasDealt; ++i) {
    int32_t pick = 0;
    for (int32_t c = 0; c < m_Count; ++c) {
      credit[c] += c == 0 ? m_ContextZeroShare : 1.0;
      if (credit[c] > credit[pick]) pick = c;
    }
    credit[pick] -= total;
    m_Contexts[pick]->IdeaList().AddIdea(m_Buffer[i]);
  }
}

void Opponent::MeasureFrame() {
  const uint32_t now = GameClockGetElapsedTime();
  if (m_ThinkFrames++ > 0) {
    const uint32_t interval = now - m_LastThink;
    const double share = interval > kThinkBudget ? static_cast<double>(kThinkBudget) / interval : 1.0;
    m_ContextZeroShare = std::clamp(share, 0.05, 1.0);
  }
  m_LastThink = now;
}

void Opponent::PickBest() {
  // In context order; a tie of both values keeps the earlier one.
  for (int32_t i = 0; i < m_Count; ++i) {
    const OpponentContext& c = *m_Contexts[i];
    if (c.bestScore > m_BestScore || (c.bestScore == m_BestScore && c.bestTie < m_BestTie)) {
      m_BestScore = c.bestScore;
      m_BestTie = c.bestTie;
      m_Planned = c.bestStroke;
      m_Chosen = c.bestIdea;
      m_BestMake = c.bestMake;
      m_BestPosition = c.bestPosition;
      m_BestExecution = c.bestExecution;
    }
  }
}

int32_t Opponent::NearestLegalBall(OpponentContext& ctx) const {
  const Geometry& g = ctx.Geo();
  const GameSnapshot& s = ctx.snapshot;
  const int32_t last = std::clamp<int32_t>(s.ballCount, 1, kGeometryBalls) - 1;
  const auto legal = [&](int32_t b) {
    if (!g.OnTable(b)) return false;
    switch (s.gameType) {
      case GT_NINE_BALL:
      case GT_ROTATION:
      case GT_TEN_BALL:
      case GT_SIX_BALL:
      case GT_THREE_BALL:
        return false;  // the lowest ball, below
      case GT_SNOOKER:
        return s.ballOn >= 1 && s.ballOn <= 6 ? b == s.ballOn : b >= 7;
      default:
        if (s.groupOwner != 0 && b != 8 && (s.gameType >= 18 && s.gameType <= 21)) {
          const bool lowGroup = s.groupOwner == s.shooter + 1;
          return lowGroup ? b < 8 : b > 8;
        }
        return true;
    }
  };
  int32_t best = 0;
  double bestD = 1e300;
  for (int32_t b = 1; b <= last; ++b) {
    if (!legal(b)) continue;
    const double d = g.BallDistance(0, b);
    if (d < bestD) {
      bestD = d;
      best = b;
    }
  }
  if (best == 0)
    for (int32_t b = 1; b <= last; ++b)
      if (g.OnTable(b)) return b;  // lowest on the table (the rotation games, or nothing legal left)
  return best;
}

void Opponent::PlanFallbackHit(OpponentContext& ctx) {
  const Geometry& g = ctx.Geo();
  const int32_t ball = NearestLegalBall(ctx);
  ShotIdea idea{};
  idea.shotType = IDEA_HIT;
  idea.pocket = POCKET_NONE;
  idea.objectBall = static_cast<uint8_t>(ball);
  idea.cueBallPosition = g.Ball(0);
  Vec2 dir{0.0, 1.0};
  if (ball > 0) g.BallToBallDirection(0, ball, &dir);
  idea.aimDirection = dir;
  idea.aimWindow = Window{dir, dir};  // a full hit: no window to spread over
  m_Chosen = idea;
  m_Planned = PlannedStroke{};
  m_Planned.speed = 150.0;
  m_Planned.aimX = dir.x;
  m_Planned.aimY = dir.y;
  m_Planned.cueBallX = idea.cueBallPosition.x;
  m_Planned.cueBallY = idea.cueBallPosition.y;
}
