/*
 * Switches games on and off on the shared g_Game record and runs demo games between two computer
 * players. NewGame resets that record, calls SetGameActive(true), sets up the balls and chooses
 * the breaker; SetGameActive(false) winds the game down. A demo passes from StartDemo to
 * BeginDemo, directly or through Tick after a delay, and BeginDemo draws players and a game and
 * hands them to StartDemoGame. m_DemoActive and m_GameActive are separate on purpose: a demo that
 * is on with no game running is the state in which Tick queues the next one. g_Game has to exist
 * before a game or demo is started.
 */
#include "match/game/GameSet.h"

#include <cstdio>

#include "engine/log/geMessageLogger.h"
#include "engine/math/geRandom.h"
#include "engine/time/geGameClock.h"
#include "match/control/AdversaryControl.h"
#include "match/control/Animation.h"
#include "match/control/Control.h"
#include "match/game/Game.h"
#include "match/links/CameraLink.h"
#include "match/links/OnlineLink.h"
#include "match/links/OpponentLink.h"
#include "match/links/PlayersLink.h"
#include "match/links/RecorderLink.h"
#include "match/links/SceneLink.h"
#include "match/links/ShellLink.h"
#include "match/links/StatusLink.h"

GameSet* g_GameSet = nullptr;

namespace {

constexpr float kPool[8][3] = {{0, 0, 0},       {0.75f, 0.75f, 0}, {0.15f, 0.15f, 0.9f}, {0.9f, 0, 0},
                               {0.7f, 0, 0.7f}, {0.9f, 0.45f, 0},  {0, 0.45f, 0.35f},    {0.45f, 0.25f, 0}};
constexpr float kPub[3][3] = {{0, 0, 0}, {0.85f, 0.75f, 0}, {0.8f, 0, 0}};
constexpr float kSnooker[7][3] = {{0.7f, 0.7f, 0},   {0.1f, 0.42f, 0.3f},   {0.45f, 0.27f, 0.1f},
                                  {0, 0.31f, 0.98f}, {0.86f, 0.63f, 0.63f}, {0, 0, 0},
                                  {0.7f, 0, 0}};
constexpr float kCarom[3][3] = {{0.85f, 0.75f, 0}, {0.8f, 0, 0}, {0.86f, 0.63f, 0.63f}};

// N is deduced from the table, so count follows its number of rows. BallColourSet holds eight
// rows, so a longer table would write past colours; rows beyond N keep what the caller left there.
template <int N>
void Fill(BallColourSet* out, int32_t set, const float (&colours)[N][3]) {
  out->set = set;
  out->count = N;
  for (int i = 0; i < N; ++i)
    for (int c = 0; c < 3; ++c) out->colours[i][c] = colours[i][c];
}

bool IsCaromOrEnglish(int32_t type) { return Game::IsCaromGame(type) || type == GT_ENGLISH_BILLIARDS; }

// A roster draw: truncate(RandomFloat x size), clamped to the last index.
int32_t DrawRosterIndex(int32_t size) {
  // The clamp covers a draw that reaches 1.0: with size 10 that gives 10, which becomes 9. A size
  // of 0 would give -1, so the caller must rule out an empty roster first.
  int32_t i = static_cast<int32_t>(RandomFloat() * static_cast<float>(size));
  return i >= size ? size - 1 : i;
}

}  // namespace

GameSet::GameSet() = default;

GameSet::~GameSet() {
  // The test keeps the destruction of a second instance from clearing a pointer that refers to
  // another one.
  if (g_GameSet == this) g_GameSet = nullptr;
}

int32_t GameSet::BallCountFor(int32_t gameType, uint32_t ruleWord2) {
  switch (gameType) {
    case GT_NINE_BALL:
      return 10;
    case GT_TEN_BALL:
    case GT_BOWLLIARDS:
      return 11;
    case GT_SIX_BALL:
      return 7;
    case GT_THREE_BALL:
      return 4;
    case GT_BANK_POOL:
    case GT_HONOLULU:
      // Rule word 2 means a rack of nine plus the cue ball; other values give the full fifteen
      // plus one. PickDemoGame puts this 2 in ruleWords[1] for both games.
      return ruleWord2 == 2 ? 10 : 16;
    case GT_COWBOY:
      return 6;
    case GT_SNOOKER:
    case GT_ENGLISH_BILLIARDS:
      return 22;
    case GT_THREE_CUSHION:
    case GT_ONE_CUSHION:
    case GT_STRAIGHT_RAIL:
    case GT_BALKLINE:
      return 3;
    case GT_FOUR_BALL:
      return 4;
    default:
      return 16;
  }
}

// The out record is filled whatever the result: false means that the pool colours stand in, so
// SetupBalls can ignore it. Snooker and English Billiards share one colour table but keep
// different set numbers, 2 and 4.
bool GameSet::ColourSetFor(int32_t gameType, BallColourSet* out) {
  *out = BallColourSet{};
  if (gameType < 1 || gameType > 28) {
    // Practice, 29, 30 and unknown codes have no set of their own: they show the pool balls.
    Fill(out, 0, kPool);
    return false;
  }
  if (Game::IsPubGame(gameType))
    Fill(out, 1, kPub);
  else if (gameType == GT_SNOOKER)
    Fill(out, 2, kSnooker);
  else if (gameType == GT_ENGLISH_BILLIARDS)
    Fill(out, 4, kSnooker);
  else if (Game::IsCaromGame(gameType))
    Fill(out, 3, kCarom);
  else
    Fill(out, 0, kPool);
  return true;
}

bool GameSet::SetupBalls() {
  const int32_t type = g_Game->h_GameType;
  g_Game->h_BallCount = BallCountFor(type, static_cast<uint32_t>(g_Game->h_RuleOptions.variant));
  BallColourSet set;
  ColourSetFor(type, &set);
  // A refusal by the renderer returns before the cue ball swap is reset, but h_BallCount has
  // already been changed by then.
  if (!links::GameSetServices().SetBallColours(set)) return false;
  links::Scene().SetCueBallSwap(false);
  return true;
}

void GameSet::StopComputerTurn() {
  // With no computer turn active this does nothing, which lets StopDemo call it and then reach it
  // again through SetGameActive(false).
  if (g_AdversaryControl != nullptr && g_AdversaryControl->IsActive()) {
    g_AdversaryControl->SetActive(false);
    links::Opponent().Process(OPP_STOP);
  }
}

void GameSet::SetGameActive(bool on) {
  const int32_t flag = on ? 1 : 0;
  // A repeated call with the same state ends here, so chat is not toggled twice and the teardown
  // runs once per switch-off.
  if (flag == m_GameActive) return;
  links::GameSetServices().ToggleGameChat(on);
  // Stored before the teardown, so whatever asks IsGameActive during the steps below already gets
  // false.
  m_GameActive = flag;
  if (on) return;
  FlushAnimation();
  StopComputerTurn();
  links::Opponent().StopWorkers();
  links::GameSetServices().ReleaseCueModels();
  links::Recorder().ClockSetRunning(false);
  links::GameSetServices().RemoveQuickReference();
}

bool GameSet::NewGame(int32_t teamPlayMode, int32_t breakerSlot) {
  Game& g = *g_Game;
  const int32_t type = g.h_GameType;
  g.ResetScores(true);
  g.h_ResultCode = 0;
  g.h_ResultDetail = 0;
  g.h_GroupOwner = 0;
  g.ClearShotResult();

  if (type == GT_SNOOKER) {
    g.h_CalledBall = 0;
    g.h_NominatedFlag = 0;
  } else {
    // English Billiards keeps the red's spotting history in h_CalledBall (see
    // GameSpot::SpotEnglishRed), so it must start at 0. A -1 would be read there as 255, with both
    // spot bits and the full count set.
    g.h_CalledBall = type == GT_ENGLISH_BILLIARDS ? 0 : -1;
  }
  // Carom games and English Billiards are left out because h_CalledPocket holds the shooter's side
  // for them; it is set further down, once the breaker is known.
  if (!IsCaromOrEnglish(type)) g.h_CalledPocket = -1;
  g.h_SpotMask = 0;
  if (type == GT_BOWLLIARDS) g.ResetFrameSheets();

  g.h_TeamPlay = static_cast<uint8_t>(teamPlayMode & 0xff);
  g.h_NextPartner[0] = g.h_NextPartner[1] = 0;
  g.h_TeamShot[0] = g.h_TeamShot[1] = 0;

  SetGameActive(true);
  SetupBalls();
  g.h_Flags = 0x20;
  links::Status().HideStatusBanner();
  links::Status().ResetPanels();

  // In team play the given number is doubled, so 1 becomes slot 2. The value counts in online
  // games; offline ChooseBreaker decides, and a demo starts with slot 0.
  if (g.h_TeamPlay != 0) breakerSlot *= 2;
  if (m_DemoActive == 0) {
    g.h_Shooter = static_cast<int8_t>(links::Online().IsOnline() ? breakerSlot : ChooseBreaker());
  } else {
    g.h_Shooter = 0;
  }
  g.h_Breaker = g.h_Shooter;
  g.h_LastInning = -1;

  if (IsCaromOrEnglish(type)) {
    g.h_CalledPocket = static_cast<int8_t>(g.SideOf(g.h_Shooter));
    g.SetCueBallColours(g.h_Shooter);
  }
  if (m_DemoActive == 0) links::GameSetServices().ShowShotInfo();
  if (g_Control != nullptr) g_Control->EnableAutoDistance();
  return true;
}

// Lag options 0 and 1 draw at random: with two players, 0.7 x 2 = 1.4 gives slot 1. Option 3 lets
// the lowest rated player break, and the strict comparison gives ties to the earlier slot: ratings
// 1500, 1400, 1400 choose slot 1.
int32_t GameSet::ChooseBreaker() {
  const Game& g = *g_Game;
  const int32_t players = g.h_PlayerCount;
  switch (g.h_RuleOptions.lag) {
    case 0:
    case 1: {
      return static_cast<int32_t>(RandomFloat() * static_cast<float>(players));
    }
    case 3: {
      int32_t best = 0, lowest = 9999;
      for (int32_t slot = 0; slot < players; ++slot) {
        const int32_t r = links::GameSetServices().PlayerRating(slot, g.h_GameType);
        if (r < lowest) {
          lowest = r;
          best = slot;
        }
      }
      return best;
    }
    default:
      return 0;
  }
}

// ---- demo games

void GameSet::StartDemo(bool noWait) {
  if (noWait) {
    BeginDemo();
    return;
  }
  // Started from Tick once due: the main thread never sleeps for it.
  m_DemoPending = true;
  // A further call during the wait moves the due time back by the full delay again.
  m_DemoDue = GameClockGetSeconds() + kDemoDelaySeconds;
}

// The pending test matters in the first step: without it, StartDemo would run every frame between
// two demo matches and push the due time ahead of the clock for ever.
void GameSet::Tick() {
  // A demo match that has ended leaves the demo running with no game: the
  // next demo match follows, as when the computer's turn finds it won.
  if (m_DemoActive != 0 && m_GameActive == 0 && !m_DemoPending) StartDemo(false);
  if (m_DemoPending && GameClockGetSeconds() >= m_DemoDue) BeginDemo();
}

void GameSet::BeginDemo() {
  m_DemoPending = false;
  StopComputerTurn();
  links::Camera().MarkChanged();
  links::GameSetServices().ClearTourney();
  g_Game->h_MatchGoal = 1;
  // Set ahead of StartDemoGame, since a NewGame run from there tests it to give slot 0 the break
  // and to skip the shot information.
  m_DemoActive = 1;

  int32_t first = 0, second = 0;
  PickDemoPlayers(&first, &second);
  DemoGameChoice choice;
  PickDemoGame(&choice);

  m_SavedHudMode = links::GameSetServices().GetHudMode();
  links::GameSetServices().SetHudMode(3);
  if (!links::GameSetServices().StartDemoGame(choice)) {
    geLogPrintf(g_MessageLogger, 0, 0, "GameSet::StartDemo - demo games are not available");
    links::GameSetServices().SetHudMode(m_SavedHudMode);
    // Clearing the flag also stops Tick from queueing another attempt after a refusal.
    m_DemoActive = 0;
  }
}

void GameSet::PickDemoPlayers(int32_t* first, int32_t* second) {
  // Wipes the stored pair first, so the early return for an empty roster leaves no earlier players
  // behind.
  links::GameSetServices().StoreDemoPlayers(-1, -1);
  const int32_t size = links::GameSetServices().RosterSize();
  const int32_t type = g_Game->h_GameType;
  *first = *second = -1;
  if (size <= 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "GameSet::PickDemoPlayers - the opponent roster is empty");
    return;
  }
  // The first player should be rated 2200 or more, the second 1800 or more. When 500 draws find
  // nobody, the last one drawn stands, so a weak roster cannot hang the loop.
  int32_t threshold = 2200;
  for (int32_t draws = 0; draws < kDemoDraws; ++draws) {
    *first = DrawRosterIndex(size);
    if (links::GameSetServices().RosterRating(*first, type) >= threshold) break;
  }
  links::GameSetServices().SetDemoPlayer(0, *first);

  // The second draw is bounded like the first; a roster of one plays itself.
  threshold -= 400;
  for (int32_t draws = 0; draws < kDemoDraws; ++draws) {
    *second = DrawRosterIndex(size);
    if (*second == *first && size > 1) continue;
    if (links::GameSetServices().RosterRating(*second, type) >= threshold) break;
  }
  // Reached when the draws kept hitting the first player. The next index is taken with
  // wrap-around: in a roster of 5, first 4 gives second 0.
  if (*second == *first && size > 1) {
    *second = (*first + 1) % size;
  }
  links::GameSetServices().SetDemoPlayer(1, *second);
  links::GameSetServices().StoreDemoPlayers(*first, *second);
}

bool GameSet::IsDemoGameType(int32_t type) {
  return type > GT_PRACTICE && type <= 27 && type != GT_THREE_BALL && type != GT_ONE_POCKET &&
         type != GT_COWBOY && type != GT_ENGLISH_BILLIARDS && type != GT_BALKLINE;
}

// The default -1 is no demo type, so the loop draws from 0 to 27 until IsDemoGameType accepts one.
// A rejected gameType from the caller is replaced by a draw in the same way.
void GameSet::PickDemoGame(DemoGameChoice* choice, int32_t gameType) {
  *choice = DemoGameChoice{};
  int32_t type = gameType;
  while (!IsDemoGameType(type)) type = static_cast<int32_t>(RandomFloat() * 28.0f);
  choice->gameType = type;
  if (type == GT_THREE_CUSHION || type == GT_ONE_CUSHION || type == GT_STRAIGHT_RAIL || type == GT_FOUR_BALL)
    choice->pointGoal = 5;
  if (type == GT_STRAIGHT_POOL) choice->pointGoal = 16;
  if (type == GT_BANK_POOL || type == GT_HONOLULU) choice->ruleWords[1] = 2;
  if (type == GT_SNOOKER) choice->ruleWords[1] = 4;

  links::Camera().SetUpdateFlags();
  links::Camera().MarkChanged();
  links::Shell().MarkFrameChanged();

  const int32_t rooms = links::GameSetServices().RoomCount();
  // Adding 0.5 rounds to the nearest room: 0.05 gives 0.85 and room 0, 0.5 gives 4.0 and room 4.
  // The end rooms 0 and 7 thus get half the range of the others.
  int32_t room = static_cast<int32_t>(RandomFloat() * 7.0f + 0.5f);
  if (room > 7) room = 7;
  // The room list may be shorter than eight rooms.
  if (room > rooms - 1) room = rooms > 0 ? rooms - 1 : 0;
  // With no rooms the name stays null and choice->room keeps its default from DemoGameChoice.
  const char* name = rooms > 0 ? links::GameSetServices().RoomName(room) : nullptr;
  if (name != nullptr) std::snprintf(choice->room, sizeof(choice->room), "%s", name);
  choice->matchGoal = 1;
  choice->trainingLevel = 0;
  choice->shotTime = 0;
}

bool GameSet::StopDemo() {
  if (m_DemoActive == 0) {
    m_DemoPending = false;
    return false;
  }
  // Cleared before the game is switched off, because a demo without a game is what makes Tick
  // queue the next match.
  m_DemoActive = 0;
  // Called here as well as in SetGameActive, which returns early when the demo's game has already
  // ended.
  FlushAnimation();
  StopComputerTurn();
  links::Camera().MarkChanged();
  links::Players().ClearPlayers();
  g_Game->h_ResultCode = 6;
  g_Game->h_ResultDetail = 0;
  links::Shell().PlayMusic();
  if (g_Control != nullptr) g_Control->aimMode = 2;
  SetGameActive(false);
  links::GameSetServices().SetHudMode(m_SavedHudMode);
  return true;
}

void FlushAnimation() {
  if (g_Animation == nullptr || g_Animation->GetAction() == 0) return;
  links::Shell().SkipAnimation(true);
  // Three frames at most, so the caller is not held up by a long animation; it may still be
  // running on return, with the skip request left to finish it.
  for (int frame = 0; frame < 3 && g_Animation->GetAction() != 0; ++frame)
    if (g_Animation->Frame()) g_Animation->Next();
}
