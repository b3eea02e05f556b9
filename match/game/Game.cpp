/*
 * Sets up the match record, saves and restores it around a shot, and answers questions about game
 * types and players. Undo covers the live block and the separate ball states, after which the
 * camera, cues and status displays are told to catch up. Game-type answers come from kTypeTable or
 * fixed code lists; player answers come from the players link, with the kinds gathered into
 * h_PlayerKinds for later tests such as free practice.
 */
#include "match/game/Game.h"

#include <cstdio>
#include <cstring>

#include "engine/log/LinkRegistry.h"
#include "match/links/CameraLink.h"
#include "match/links/CareerLink.h"
#include "match/links/CueLink.h"
#include "match/links/PlayersLink.h"
#include "match/links/SceneLink.h"
#include "match/links/ShellLink.h"
#include "match/links/StatusLink.h"
#include "match/links/TrainerLink.h"
#include "physics/table/TableSceneLink.h"

Game* g_Game = nullptr;
BDEShotResult g_ShotResult{};
uint8_t g_PlannedShot[kPlannedShotSize] = {};

namespace {
// The physics cannot see the registry: the table's scene link, which the
// match reaches through it, enters here, at load.
[[maybe_unused]] const bool g_sceneLinkEntered = LinkRegistry::Add(
    {&typeid(TableSceneLink), nullptr, []() -> const void* { return GetTableSceneLink(); }});

// Per game-type code: default break rule, call shot by default (table value),
// break cue on the break, draw may be declared, scored in points.
struct GameTypeRow {
  uint8_t breakRule;
  uint8_t callShot;  // 0, 1 no, 2 yes
  bool breakCue;
  bool drawAllowed;
  bool points;
};

// Indexed by game-type code, so the order of the rows matters. Code 8 reads {3, 2, true, false,
// false}: break rule 3, called shots by default, a break cue, no declared draw, not scored in
// points.
constexpr GameTypeRow kTypeTable[kGameTypeCount] = {
    {0, 0, true, false, false},  {1, 2, false, false, true},  {1, 1, true, false, false},   // 0-2
    {1, 1, true, false, false},  {1, 2, true, false, false},  {1, 1, true, false, false},   // 3-5
    {1, 1, true, false, false},  {3, 1, false, false, false}, {3, 2, true, false, false},   // 6-8
    {1, 1, true, false, false},  {1, 2, false, false, false}, {3, 1, false, true, false},   // 9-11
    {1, 2, true, false, false},  {3, 2, false, false, false}, {1, 1, true, false, false},   // 12-14
    {3, 1, false, true, false},  {3, 1, false, false, true},  {3, 1, false, false, true},   // 15-17
    {1, 1, true, true, false},   {1, 1, true, true, false},   {3, 1, true, true, false},    // 18-20
    {3, 2, true, true, false},   {3, 1, false, false, true},  {3, 1, false, false, true},   // 21-23
    {3, 1, false, false, true},  {3, 1, false, false, true},  {3, 1, true, true, false},    // 24-26
    {3, 1, true, true, false},   {3, 1, true, true, false},   {0, 1, false, false, false},  // 27-29
    {0, 1, false, false, false},                                                            // 30
};

// Marks a frame as unplayed in the Bowlliards reading: rolls -1 is two 0xff bytes and flags 255 a
// third, so all three rolls read as -1. A bonus of 0xff00 gives frame flags 0 and bonus rolls -1.
void ResetFrame(BowlFrame& f) {
  f.total = 0;
  f.rolls = -1;
  f.flags = 255;
  f.bonus = 0xff00;
}

}  // namespace

// The live block is zeroed first, then the starting values go over it. PK_NONE makes a new record
// count as free practice until UpdatePlayerKinds finds players. g_Game is not set here.
Game::Game() : GameLiveBlock{} {
  h_CalledBall = -1;
  h_MatchGoal = 5;
  h_GameGoal = 0;
  for (auto& side : h_FrameSheet)
    for (BowlFrame& f : side) ResetFrame(f);
  h_GameType = GT_NINE_BALL;
  h_BallCount = 16;
  h_PlayerCount = 0;
  h_PlayerKinds = PK_NONE;
  h_ShooterAtShot = -1;
  h_PrevCalledBall = -1;
  ResetQuickPlaySettings();
}

Game::~Game() {
  // Clears the global only if it points at this record, so destroying an old game leaves a newer
  // one installed.
  if (g_Game == this) g_Game = nullptr;
}

void Game::ResetQuickPlaySettings() {
  QuickPlaySettings& q = h_QuickPlaySettings;
  std::memset(q.settings, 0, sizeof(q.settings));
  for (TableSettings& t : q.tables) t = TableSettings();
  std::memset(q.names, 0, sizeof(q.names));
  std::snprintf(q.names[0].name, sizeof(q.names[0].name), "%s", "Player 1");
  q.names[0].value = 0;
  std::snprintf(q.names[1].name, sizeof(q.names[1].name), "%s", "11 to 5");
  q.extraValue = 1;
  if (TableSceneLink* scene = GetTableSceneLink()) {
    for (int i = 1; i < 3; ++i) {
      // Resolved into a copy, so a negative result leaves the table's settings as they were.
      // Without a scene link, tables 1 and 2 simply keep their defaults.
      TableSettings resolved = q.tables[i];
      if (scene->ResolveTableForGame(0, q.tables[i], &resolved) >= 0) q.tables[i] = resolved;
    }
  }
  for (int pair = 0; pair < 3; ++pair) {
    for (int code = 0; code < kGameTypeCount; ++code) {
      // Even tables take the defaults and odd ones zeros: pair 1 fills tables 2 and 3. The player
      // count of 0 picks the two-player variants, so ten-ball gets 2, not 16.
      q.ruleTables[2 * pair][code] = GetDefaultRuleOptions(code, 0);
      q.ruleTables[2 * pair + 1][code] = GameRuleOptions{};
    }
  }
}

void Game::SaveUndo() {
  h_Undo = Live();
  // The ball states live outside the record, so they need their own copy beside the live block.
  std::memcpy(h_UndoBallStates, g_BallStates, sizeof(h_UndoBallStates));
  links::Players().StatsSave();
  if (links::Careers().IsProTourRunning() && h_Shooter == 0) links::Careers().ProTourSnapshotAchievements();
}

void Game::RestoreUndo() {
  // Must come first: the steps below read the restored shooter. The settings block, h_ShotFlags
  // and h_LowestBall included, is not part of the copy and keeps its current values.
  Live() = h_Undo;
  std::memcpy(g_BallStates, h_UndoBallStates, sizeof(h_UndoBallStates));
  if (IsCaromGame(h_GameType) || h_GameType == GT_ENGLISH_BILLIARDS) SetCueBallColours(h_Shooter);
  links::Camera().MarkChanged();
  links::Cues().RestoreOverride();
  links::Cues().ChangeTurn();
  links::Cues().PlaceCurrentStick();
  links::Status().UpdateAll();
  if (!IsComputerShooter() && !links::Trainer().IsRunning()) links::Shell().RestoreAimAids();
  links::Status().RefreshStatusBanner();
}

void Game::SetCueBallColours(int player) {
  // In team play players 2 and 3 give side 1; in a ring game the odd players do. The result is
  // compared with h_CalledPocket, which is read here as a side number.
  int side = player;
  if (h_TeamPlay)
    side = player >> 1;
  else if (IsRingGame())
    side = player & 1;
  links::Scene().SetCueBallSwap(side == h_CalledPocket);
}

// Also clears scores, foul streaks and owed balls for all six slots, and the game goal; games won
// are kept.
void Game::ResetFrameSheets() {
  for (auto& side : h_FrameSheet)
    for (BowlFrame& f : side) ResetFrame(f);
  for (int i = 0; i < kMaxPlayers; ++i) {
    h_Score[i] = 0;
    h_FoulStreak[i] = 0;
    h_BallsOwed[i] = 0;
  }
  h_GameGoal = 0;
}

void Game::StartShot() {
  links::Status().ShotStarting();
  // Keeps the flags as the shot began, so later changes to h_Flags do not alter what the shot was
  // played under.
  h_ShotFlags = h_Flags;
  if (h_Flags & GF_BREAK) h_LastInning = -1;
  h_Scratched = 0;
  h_LowestBall = 0;
  FindLowestBall();
}

void Game::ClearShotResult() {
  g_ShotResult = BDEShotResult{};
  h_ShooterAtShot = -1;
}

// ---------------------------------------------------------------- predicates

bool Game::IsValidGameType(int32_t code) { return code >= 0 && code < kGameTypeCount; }

bool Game::IsPubGame(int32_t code) { return code == 20 || code == 26 || code == 27 || code == 28; }

bool Game::IsCaromGame(int32_t code) {
  return code == 16 || code == 17 || code == 23 || code == 24 || code == 25;
}

bool Game::IsSnookerTableGame(int32_t code) { return code == 15 || code == 22; }

bool Game::IsAmericanPoolGame(int32_t code) {
  // Needed because the test below is a negation: without it, codes such as -1 or 31 would answer
  // true.
  if (!IsValidGameType(code)) return false;
  return !(code == 15 || code == 16 || code == 17 || code == 20 || (code >= 22 && code <= 28));
}

int Game::DefaultBreakRule(int32_t code) { return IsValidGameType(code) ? kTypeTable[code].breakRule : 0; }

bool Game::CallShotByDefault(int32_t code) { return IsValidGameType(code) && kTypeTable[code].callShot == 2; }

bool Game::IsDrawAllowedFor(int32_t code) { return IsValidGameType(code) && kTypeTable[code].drawAllowed; }

bool Game::IsPointsGame() const { return IsValidGameType(h_GameType) && kTypeTable[h_GameType].points; }

bool Game::UsesBreakCue() const { return IsValidGameType(h_GameType) && kTypeTable[h_GameType].breakCue; }

bool Game::IsDrawAllowed() const { return IsDrawAllowedFor(h_GameType); }

int Game::GetShotClockSeconds() const {
  const int c = h_GameType;
  if (c == 7 || c == 14 || (c >= 18 && c <= 21) || (c >= 26 && c <= 28)) return 45;
  if (c == 12 || c == 15) return 30;
  return 20;
}

bool Game::IsRingGame() const { return h_TeamPlay == 0 && h_PlayerCount > 2; }

bool Game::IsAlternateShotTeams() const { return h_TeamPlay == 2; }

// ------------------------------------------------------------------ defaults

GameRuleOptions Game::GetDefaultRuleOptions(int32_t code, int players) const {
  // Zero in a field means the type's own default, so only the variant is ever set here. Ten-ball
  // gets 16 with three or more players and 2 otherwise.
  GameRuleOptions o{};
  if ((code == GT_NINE_BALL || code == GT_SIX_BALL) && players > 2) o.variant = 16;
  if (code == GT_TEN_BALL) o.variant = players > 2 ? 16 : 2;
  if ((code == GT_BANK_POOL || code == GT_HONOLULU) && !links::Careers().IsMoneyCareerRunning())
    o.variant = 2;
  return o;
}

bool Game::IsDefaultRuleOptions(int32_t code, const GameRuleOptions& options, int players) const {
  const GameRuleOptions d = GetDefaultRuleOptions(code, players);
  return options.breakRule == d.breakRule && options.callShot == d.callShot &&
         options.threeFoul == d.threeFoul && options.lag == d.lag && options.variant == d.variant;
}

int Game::GetDefaultGamesGoal() const {
  const int n = h_PlayerCount;
  // Teams count as two sides whatever the number of players: four players in teams get 8, four on
  // their own 4. Under bank pool's variant 2 those become 5 and 3.
  const bool pairs = h_TeamPlay != 0 || n <= 2;
  if ((h_GameType == GT_BANK_POOL || h_GameType == GT_HONOLULU) && h_RuleOptions.variant == 2) {
    if (pairs) return 5;
    if (n == 3 || n == 4) return 3;
    return 2;
  }
  if (pairs) return 8;
  if (n == 3) return 5;
  if (n == 4) return 4;
  if (n == 5) return 3;
  return 2;
}

int Game::AdjustSoloPracticeMode(int32_t code, int mode, QuickPlayName* slots) const {
  const bool listed = code == 3 || (code >= 7 && code <= 9) || code == 12 || (code >= 14 && code <= 28);
  if (!listed || mode != 1) return mode;
  // Copies the lone player into the second slot and empties the third, so the array needs at least
  // three entries. With null only the mode changes: code 3 turns mode 1 into 2, code 2 leaves it
  // at 1.
  if (slots) {
    slots[1] = slots[0];
    slots[2] = QuickPlayName{};
  }
  return 2;
}

// ------------------------------------------------------------------- players

int Game::UpdatePlayerKinds() {
  uint32_t kinds = 0;
  const int n = h_PlayerCount > kMaxPlayers ? kMaxPlayers : h_PlayerCount;
  for (int p = 0; p < n; ++p) {
    // Players who are out add no kind, so the mask describes only those still taking part.
    if (links::Players().PlayStatus(p) == PLAY_OUT) continue;
    switch (links::Players().Kind(p)) {
      case PLAYER_LOCAL:
      case PLAYER_ONLINE:
      case PLAYER_PROFILE:
        kinds |= PK_LOCAL;
        break;
      case PLAYER_COMPUTER:
        kinds |= PK_COMPUTER;
        break;
      case PLAYER_REMOTE:
        kinds |= PK_REMOTE;
        break;
      default:
        break;
    }
  }
  if (n == 2) {
    const int a = links::Players().DatabaseId(0), b = links::Players().DatabaseId(1);
    if (b == 0 || a == b) kinds |= PK_SAME_PLAYER;
  }
  // An empty mask becomes PK_NONE, which IsFreePractice reads as rules off. The function returns
  // the player count, not this mask.
  if (kinds == 0) kinds = PK_NONE;
  h_PlayerKinds = kinds;
  return h_PlayerCount;
}

int Game::CountPlayersInPlay() const {
  int count = 0;
  for (int p = 0; p < h_PlayerCount && p < kMaxPlayers; ++p)
    if (links::Players().PlayStatus(p) == PLAY_IN) ++count;
  return count;
}

// Counts everyone not out, so a player whose status is neither PLAY_IN nor PLAY_OUT counts here
// but not in CountPlayersInPlay.
int Game::CountActivePlayers() const {
  int count = 0;
  for (int p = 0; p < h_PlayerCount && p < kMaxPlayers; ++p)
    if (links::Players().PlayStatus(p) != PLAY_OUT) ++count;
  return count;
}

int Game::SideOf(int player) const { return h_TeamPlay ? (player >> 1) : player; }

int Game::SideCount() const {
  if (h_TeamPlay) return 2;
  return h_PlayerCount > kMaxPlayers ? kMaxPlayers : h_PlayerCount;
}

namespace {
int ShooterKind(const Game& g) {
  // Guards the slot lookup; -1 matches none of the kinds, so the three shooter tests below all
  // answer false when there are no players.
  if (g.h_PlayerCount == 0 || g.h_Shooter < 0 || g.h_Shooter >= kMaxPlayers) return -1;
  return links::Players().Kind(g.h_Shooter);
}
}  // namespace

bool Game::IsPersonShooter() const {
  const int k = ShooterKind(*this);
  return k == PLAYER_LOCAL || k == PLAYER_ONLINE || k == PLAYER_PROFILE;
}

bool Game::IsComputerShooter() const { return ShooterKind(*this) == PLAYER_COMPUTER; }

bool Game::IsRemoteShooter() const { return ShooterKind(*this) == PLAYER_REMOTE; }
