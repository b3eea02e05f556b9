/*
 * Builds the match objects around a loaded table, lets the opponent think out a turn and feeds the
 * simulated stroke back into the match. g_BallStates is the shared board: Put and Remove edit it,
 * Strike fills the physics from it and writes the resting positions back. StartGame resets every
 * ball, so balls are placed after it and before PlayTurn, which passes a finished plan on to
 * Strike. The match objects are published through process-wide pointers that the destructor sets
 * to null, so two of these matches must not be alive at once.
 */
#include "tests/support/HeadlessMatch.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "match/control/Animation.h"
#include "match/control/BallControl.h"
#include "match/control/Control.h"
#include "match/game/BallDisplayState.h"
#include "match/game/Game.h"
#include "match/game/GameSet.h"
#include "match/game/GameSpot.h"
#include "match/game/GameStack.h"
#include "match/game/SetupBallLayouts.h"
#include "match/links/OpponentLink.h"
#include "match/rules/GameRules.h"
#include "opponent/geometry/Geometry.h"
#include "opponent/search/EvalShotScorer.h"
#include "opponent/search/Opponent.h"
#include "physics/bde.h"
#include "physics/table/TableData.h"
#include "physics/table/TableDesign.h"
#include "physics/table/TableParameters.h"
#include "physics/table/TableSceneLink.h"
#include "tests/support/TestSupport.h"

namespace rhtest {

namespace {

// Everything that can be refused (reading, parsing, deriving the physics of each pocket variant)
// is done on locals first, so a false return leaves the current table as it was.
bool LoadTable(const char* name) {
  std::string text;
  try {
    text = ReadWholeFile(SourceDir() + "/content/tables/" + name + ".txt");
  } catch (...) {
    return false;
  }
  TableMeasurements m;
  std::string error;
  if (text.empty() || !m.Parse(text, &error)) return false;
  TableDesc desc{};
  std::snprintf(desc.name, sizeof(desc.name), "%s", name);
  desc.tableType = m.tableType;
  desc.feltType = m.feltType;
  for (int v = 0; v < kPocketVariantCount; ++v)
    if (!TableDesign::Derive(m, v, &desc.physics[v], &error)) return false;
  SetTableSceneLink(nullptr);
  SetCurrentTableSettings(GetPhysicalDefaults());
  g_TableData.ComputeNewTable(desc, 1);
  SetupBallLayouts();
  Geometry().SetupTableGeometry();
  return true;
}

}  // namespace

struct HeadlessMatch::World {
  std::unique_ptr<Game> game;
  std::unique_ptr<Control> control;
  std::unique_ptr<Animation> animation;
  std::unique_ptr<GameStack> stack;
  std::unique_ptr<GameSet> set;
  std::unique_ptr<GameSpot> spot;
  std::unique_ptr<GameRules> rules;
  std::unique_ptr<BallControl> ballControl;
  std::unique_ptr<Opponent> opponent;
  std::optional<ScopedLink<OpponentLink>> opponentLink;
};

// Each global pointer is set before the next object is built, so a later constructor can already
// reach the earlier ones. A table that fails to load does not stop the construction; the caller
// has to ask TableLoaded().
HeadlessMatch::HeadlessMatch(int contexts, const char* table) : m_World(std::make_unique<World>()) {
  m_TableLoaded = LoadTable(table);
  World& w = *m_World;
  w.game = std::make_unique<Game>();
  g_Game = w.game.get();
  w.control = std::make_unique<Control>();
  g_Control = w.control.get();
  w.animation = std::make_unique<Animation>();
  g_Animation = w.animation.get();
  w.stack = std::make_unique<GameStack>();
  g_GameStack = w.stack.get();
  w.set = std::make_unique<GameSet>();
  g_GameSet = w.set.get();
  w.spot = std::make_unique<GameSpot>();
  g_GameSpot = w.spot.get();
  w.rules = std::make_unique<GameRules>();
  g_GameRules = w.rules.get();
  w.ballControl = std::make_unique<BallControl>();
  g_BallControl = w.ballControl.get();
  w.opponent = std::make_unique<Opponent>(contexts, &MakeEvalShotScorer);
  w.opponent->SetOpponentDefaultDB();
  w.opponentLink.emplace(w.opponent.get());
  // The ball states are process-wide and may still hold the balls of an earlier match.
  for (BallDisplayState& b : g_BallStates) b = BallDisplayState{};
}

// Takes things down in the reverse of the order they were built: the link goes before the opponent
// it refers to, and each global is cleared only after its object's destructor has run.
HeadlessMatch::~HeadlessMatch() {
  World& w = *m_World;
  w.opponentLink.reset();
  w.opponent.reset();
  w.ballControl.reset();
  g_BallControl = nullptr;
  w.rules.reset();
  g_GameRules = nullptr;
  w.spot.reset();
  g_GameSpot = nullptr;
  w.set.reset();
  g_GameSet = nullptr;
  w.stack.reset();
  g_GameStack = nullptr;
  w.animation.reset();
  g_Animation = nullptr;
  w.control.reset();
  g_Control = nullptr;
  w.game.reset();
  g_Game = nullptr;
}

Game& HeadlessMatch::GetGame() { return *m_World->game; }
Opponent& HeadlessMatch::GetOpponent() { return *m_World->opponent; }

void HeadlessMatch::StartGame(int gameType, int profile) {
  Game& g = *m_World->game;
  g.h_GameType = static_cast<int16_t>(gameType);
  g.h_PlayerCount = 2;
  g.h_BallCount = GameSet::BallCountFor(gameType, 0);
  g.UpdatePlayerKinds();
  g.ResetScores(true);
  m_World->set->m_GameActive = 1;
  for (BallDisplayState& b : g_BallStates) {
    b = BallDisplayState{};
    // The remaining components are zero, which makes this the unrotated orientation.
    b.d_orient[0] = 1.0;
  }
  g.h_Shooter = 0;
  g.h_Breaker = 0;
  g.h_Flags = 0;
  g.h_GroupOwner = 0;
  g.h_CalledBall = g.h_CalledPocket = -1;
  g.h_MatchGoal = 5;
  g.h_ResultCode = RC_NONE;
  m_World->opponent->SetProfileIndex(profile);
}

// The table plane is x and z, with y as height; a plan's cueBallY therefore arrives here as z.
void HeadlessMatch::Put(int ball, double x, double z) {
  BallDisplayState& b = g_BallStates[ball];
  b.d_loc[0] = x;
  b.d_loc[1] = 0.0;
  b.d_loc[2] = z;
  b.d_orient[0] = 1.0;
  b.d_orient[1] = b.d_orient[2] = b.d_orient[3] = 0.0;
  b.d_status = BALL_AT_REST;
  b.d_change = 1;
}

void HeadlessMatch::Remove(int ball) { g_BallStates[ball].d_status = BALL_OFF_TABLE; }

bool HeadlessMatch::OnTable(int ball) { return g_BallStates[ball].d_status != BALL_OFF_TABLE; }

HeadlessTurn HeadlessMatch::PlayTurn(int maxFrames, double frameSeconds) {
  HeadlessTurn turn;
  Opponent& o = *m_World->opponent;
  const auto start = std::chrono::steady_clock::now();
  turn.result = o.Process(OPP_FIRST_FRAME);
  // As in the game, the first think request comes a frame after the prepare.
  if (turn.result == 0 && frameSeconds > 0.0)
    std::this_thread::sleep_until(start + std::chrono::duration<double>(frameSeconds));
  while (turn.result == 0 && turn.frames < maxFrames) {
    // The sleep is measured from the start of the frame, so thinking counts towards it: with 0.02
    // seconds a frame, a 5 ms request is followed by 15 ms of sleep, and one that takes 30 ms by
    // none.
    const auto frameStart = std::chrono::steady_clock::now();
    turn.result = o.Process(OPP_THINK);
    ++turn.frames;
    if (turn.result == 0 && frameSeconds > 0.0) {
      // The rest of the frame goes to drawing; the workers think on.
      std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(frameSeconds));
    }
  }
  // Taken before Strike, so the time spent simulating the stroke is not counted.
  turn.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The result is still 0 only when maxFrames ran out; the opponent is told to stop and the turn
  // returns without a stroke.
  if (turn.result == 0) o.Process(OPP_STOP);
  if (turn.result != OPP_SHOT_READY) return turn;
  // The turn logic reads the plan through the link.
  const double* v = o.GetAimView();
  // Fields the view does not carry keep the values of the opponent's own planned stroke; the
  // others are overwritten from the view.
  PlannedStroke plan = o.GetPlannedStroke();
  plan.speed = v[PLAN_SPEED];
  plan.buttAngle = v[PLAN_BUTT_ANGLE];
  plan.aimX = v[PLAN_AIM_X];
  plan.aimY = v[PLAN_AIM_Z];
  plan.sideOffset = v[PLAN_ENGLISH_X];
  plan.verticalOffset = v[PLAN_ENGLISH_Y];
  plan.cueBallX = v[PLAN_TARGET_X];
  plan.cueBallY = v[PLAN_TARGET_Z];
  turn.stroke = plan;
  turn.idea = o.GetChosenIdea();
  uint8_t planned[kPlannedShotSize] = {};
  const int size = o.GetPlannedShot(planned, kPlannedShotSize);
  m_World->game->SetPlannedShot(planned, size);
  Strike(plan, &turn);
  return turn;
}

void HeadlessMatch::Strike(const PlannedStroke& plan, HeadlessTurn* turn) {
  Game& g = *m_World->game;
  // Without ball in hand the cue ball is struck from where it lies, and the plan's cue ball
  // position is ignored.
  if (g.h_Flags & GF_BALL_IN_HAND) Put(0, plan.cueBallX, plan.cueBallY);
  // The turn logic keeps the aim towards the butt: the struck direction negated.
  GameStroke& s = g.h_Stroke;
  s.aim[0] = -plan.aimX;
  s.aim[1] = 0.0;
  s.aim[2] = -plan.aimY;
  s.englishX = plan.sideOffset;
  s.englishY = plan.verticalOffset;
  s.buttAngle = s.setButtAngle = plan.buttAngle;
  s.speed = plan.speed;
  g.SaveUndo();
  g.StartShot();
  BDEEventSpec spec{};
  spec.ball_mask = -1;
  spec.flags = BDE_EV_JUMP_TEST | ((g.h_Flags & 0x4) ? BDE_EV_REPORT_LINES : 0);
  bde_set_event_spec(0, &spec);
  // Balls off the table are entered as POCKETED rather than left out, so an index means the same
  // ball in balls, rest and g_BallStates.
  const int n = g.h_BallCount;
  std::vector<BDEBallInit> balls(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    balls[i] = BDEBallInit{};
    balls[i].state = g_BallStates[i].d_status != BALL_OFF_TABLE ? STOPPED : POCKETED;
    for (int k = 0; k < 3; ++k) balls[i].location[k] = g_BallStates[i].d_loc[k];
    for (int k = 0; k < 4; ++k) balls[i].orientation[k] = g_BallStates[i].d_orient[k];
  }
  BDEStickVelocity stick{};
  // The simulation gets at least 5.0: a plan of 3.2 is struck at 5.0, while h_Stroke keeps 3.2.
  stick.velocity = s.speed < 5.0 ? 5.0 : s.speed;
  stick.english_x = s.englishX;
  stick.english_y = s.englishY;
  // Undoes the negation above: a plan aimX of 0.6 is stored as -0.6 and reaches the physics as 0.6
  // again.
  stick.aim_x = -s.aim[0];
  stick.aim_z = -s.aim[2];
  stick.butt_cos = std::cos(s.buttAngle);
  stick.butt_sin = std::sin(s.buttAngle);
  int rc = bde_gen_first_event(0, n, balls.data(), &stick);
  // Steps from event to event until the physics answers something other than BDE_OK; the count
  // bounds a simulation that would not end. The balls are then read at the last time reached.
  for (int i = 0; i < 100000 && rc == BDE_OK; ++i) rc = bde_gen_next_events(0);
  double end = 0.0;
  bde_get_time(0, &end);
  std::vector<BDEBallState> rest(static_cast<size_t>(n));
  bde_get_ball_states(0, end, rest.data());
  uint32_t fell = 0;
  for (int i = 0; i < n; ++i) {
    BallDisplayState& d = g_BallStates[i];
    // Balls that were already gone are skipped, so the mask holds only those that fell on this
    // stroke: balls 0 and 3 give 1 + 8 = 9.
    if (d.d_status == BALL_OFF_TABLE) continue;
    for (int k = 0; k < 3; ++k) d.d_loc[k] = rest[i].location[k];
    d.d_status = rest[i].state == POCKETED ? BALL_OFF_TABLE : BALL_AT_REST;
    if (d.d_status == BALL_OFF_TABLE) fell |= 1u << i;
    d.d_change = 1;
  }
  // The ball states and the scratch mark have to be in place before ProcessShotResult judges the
  // stroke; the result code and the shooter are read only after it.
  g.h_Scratched = g_BallStates[0].d_status == BALL_OFF_TABLE ? 1 : 0;
  g.ProcessShotResult();
  turn->pocketed = fell;
  turn->foul = g.h_ResultCode == RC_FOUL || g.h_ResultCode == RC_SCRATCH;
  turn->shooterAfter = g.h_Shooter;
}

}  // namespace rhtest
