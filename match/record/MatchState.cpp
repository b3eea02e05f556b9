/*
 * Turns the running match into a saved record and back. Saving fills a MatchStateRecord from the
 * live globals and the match-state link, then hands it to the encoder. Loading decodes a record,
 * checks it, applies it to the undo copies and the settings, and then completes the cue, balls,
 * shooter and camera from there. What the completing steps need beyond the undo block waits in
 * g_Loaded, so they depend on a read that succeeded before. The table-settings file at the end is
 * a separate fixed-size format.
 */
#include "match/record/MatchState.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/files/geFileSystem.h"
#include "engine/log/geMessageLogger.h"
#include "match/aids/ShotClock.h"
#include "match/control/BallControl.h"
#include "match/control/Control.h"
#include "match/cues/CueManager.h"
#include "match/game/GameSet.h"
#include "match/links/CameraLink.h"
#include "match/links/CareerLink.h"
#include "match/links/OnlineLink.h"
#include "match/links/StatusLink.h"
#include "match/record/MatchStateRecord.h"
#include "physics/table/TableData.h"
#include "physics/table/TableParameters.h"

namespace {

uint8_t g_AnimationOption = 1;

// What a read keeps for the completing steps of a load.
struct LoadedExtras {
  // Empty when the cue manager does not find the recorded name.
  char cueName[32];
  char shaftName[32];
  BDEStickSpec stick;
  uint8_t animationOption;
  // Taken from the record itself, so it does not follow a later change of h_Undo.h_Shooter.
  int shooter;
};
LoadedExtras g_Loaded{};

constexpr double kDegrees = 3.14159265358979323846 / 180.0;

// A name that fills its field keeps its terminator: the last byte is cut.
void CopyName(char* out, size_t size, const char* in) {
  // Clearing the whole field first supplies the terminator and keeps stale bytes out of a saved
  // record. A 32-byte field takes at most 31 characters; a null name leaves it empty.
  std::memset(out, 0, size);
  if (in && size > 0) std::memcpy(out, in, strnlen(in, size - 1));
}

}  // namespace

uint8_t GetAnimationPlaybackOption() { return g_AnimationOption; }
void SetAnimationPlaybackOption(uint8_t option) { g_AnimationOption = option; }

// ------------------------------------------------------------- stick record

void SetBDEStickSpecForCueType(int gameType, int cueType, double deflection, double boost,
                               BDEStickSpec* spec) {
  switch (cueType) {
    case CUE_TYPE_PLAY:
    case CUE_TYPE_SHAFT:
    case CUE_TYPE_PLAY_UK:
      spec->index = 1;
      // The game is tested before the deflection, so these games get the narrowest stick whatever
      // the cue's deflection is.
      if (Game::IsPubGame(gameType) || Game::IsSnookerTableGame(gameType)) {
        spec->half_width = 0.18f;
        spec->radius = 0.22f;
      } else if (std::fabs(deflection - 1.1818181) <= 0.01) {
        // Taken for deflections from about 1.172 to 1.192; a deflection of 1.0 gets the wider
        // stick below.
        spec->half_width = 0.21f;
        spec->radius = 0.29f;
      } else {
        spec->half_width = 0.23f;
        spec->radius = 0.33f;
      }
      spec->pinch = 0.4f;
      spec->miscue_limit = 0.5555556f;
      break;
    case CUE_TYPE_BREAK:
      spec->index = 0;
      spec->half_width = 0.23f;
      spec->radius = 0.33f;
      spec->pinch = 0.4f;
      spec->miscue_limit = 0.4888889f;
      break;
    case CUE_TYPE_JUMP:
      spec->index = 0;
      spec->half_width = 0.24f;
      spec->radius = 0.37f;
      spec->pinch = 0.9f;
      spec->miscue_limit = 0.4888889f;
      break;
    default:
      // An unknown type is logged but still sets the same fields as the known ones, so the caller
      // does not go on with a half-filled stick.
      geLogPrintf(g_MessageLogger, 0, 0, "CueManager::SetBDEStickSpec - Whut Whoa - unknown cue type");
      spec->index = 1;
      spec->half_width = 0.23f;
      spec->radius = 0.33f;
      spec->pinch = 0.3f;
      spec->miscue_limit = 0.5277778f;
      break;
  }
  spec->boost = float(boost);
  spec->deflection = float(deflection);
  spec->length = 60.0f;
  spec->butt_radius = 0.0f;
}

void SetBDEStickSpecForCueType(int cueType, double deflection, double boost, BDEStickSpec* spec) {
  // Without a game, type 0 decides between the narrow and the wide stick.
  SetBDEStickSpecForCueType(g_Game ? g_Game->h_GameType : 0, cueType, deflection, boost, spec);
}

// ------------------------------------------------------------------ writing

namespace {

// Needs g_Game, which WriteGameState checks. The control, ball control, cue manager and game set
// may be absent; their fields then get zeros, an empty name or a standard playing stick.
void Capture(MatchStateRecord* r) {
  Game& g = *g_Game;
  MatchStateLink& link = links::MatchState();
  CameraView cam{};
  links::Camera().CopyView(&cam);
  // Must come before the block is copied, so that the saved block carries the present camera as
  // the shooter's shot view. The live game is changed by this too.
  if (g.h_Shooter >= 0 && g.h_Shooter < kMaxPlayers) g.h_ShotView[g.h_Shooter] = cam;
  r->modeBits = int32_t(g.h_ModeFlags);
  r->block = g.Live();
  std::memcpy(r->cameraOrient, cam.orient, sizeof(r->cameraOrient));
  // The view's eye goes into the record's look-at field, and Apply copies it back the same way;
  // change both together.
  std::memcpy(r->cameraLookAt, cam.eye, sizeof(r->cameraLookAt));
  for (int i = 0; i < kRecordBalls; ++i) {
    const BallDisplayState& b = g_BallStates[i];
    RecordBall& out = r->balls[i];
    std::memcpy(out.pos, b.d_loc, sizeof(out.pos));
    std::memcpy(out.orient, b.d_orient, sizeof(out.orient));
    out.color = b.d_color;
    out.patt = b.d_patt;
    out.status = b.d_status;
    out.change = b.d_change;
  }
  r->gameType = g.h_GameType;
  r->rules = g.h_RuleOptions;
  r->handicap = g.h_Handicap;
  r->strokeSpeed = g_Control ? g_Control->strokeSpeed : 0.0;
  r->selectedBall = int16_t(g_BallControl ? g_BallControl->HeldBall() : 0);
  r->controlMode = g_Control ? g_Control->aimMode : 0;
  MatchPlayerEntry players[kMaxPlayers]{};
  int n = link.GetMatchPlayers(players);
  // A count of -1 would become 255 in the uint8_t field, and one above kMaxPlayers would run past
  // the local array.
  if (n < 0) n = 0;
  if (n > kMaxPlayers) n = kMaxPlayers;
  r->playerCount = uint8_t(n);
  for (int i = 0; i < n; ++i) r->players[i] = players[i];
  r->practice = MatchPlayerEntry{};
  // The practice player is asked for only when there are no match players. A refusal blanks the
  // entry again, in case it was partly written.
  if (n == 0 && !link.GetPracticePlayer(&r->practice)) r->practice = MatchPlayerEntry{};
  TableSettings table;
  GetCurrentTableSettings(&table);
  CopyName(r->tableName, sizeof(r->tableName), table.tableName);
  r->table = table;
  // Apply calls SetupTableSettings only for a record with this set; a capture already holds the
  // full settings.
  r->tableFromChoice = false;
  std::memset(r->cueName, 0, sizeof(r->cueName));
  std::memset(r->shaftName, 0, sizeof(r->shaftName));
  r->stick = BDEStickSpec{};
  if (g_CueManager) {
    CopyName(r->cueName, sizeof(r->cueName), g_CueManager->GetCueName(g_CueManager->CurrentCue()));
    CopyName(r->shaftName, sizeof(r->shaftName), g_CueManager->GetCueName(g_CueManager->CurrentShaft()));
    g_CueManager->SetBDEStickSpec(-1, r->stick);
  } else {
    // With deflection 1.0 the half width is 0.18 in pub and snooker-table games and 0.23 in the
    // others.
    SetBDEStickSpecForCueType(g.h_GameType, CUE_TYPE_PLAY, 1.0, 1.3, &r->stick);
  }
  r->hasPhysics = true;
  r->core = *GetBDECorePhysics();
  // The core physics refers to its ball material by pointer, which means nothing in a saved
  // record, so the values behind it are copied too. A null pointer gives a blank material.
  r->coreBlock = r->core.ball_material ? *r->core.ball_material : BDEMaterial{};
  r->rail = *GetBDERailPhysics();
  r->skillLevel = int16_t(link.GetSkillLevel());
  // The name stays empty when no game is active. In a running money career Apply takes an empty
  // room as a match that is not active, unless a tournament runs.
  std::memset(r->roomName, 0, sizeof(r->roomName));
  if (g_GameSet && g_GameSet->IsGameActive())
    CopyName(r->roomName, sizeof(r->roomName), link.CurrentRoomName());
  r->clockTime = ShotClock_GetSettings(&r->clockExtensions, &r->clockExtensionLength);
  r->fieldOfView = link.GetFieldOfViewDegrees();
  r->animationOption = g_AnimationOption;
  r->trainingAids = g.h_TrainingAids;
  r->tourney = TourneyState{};
  link.GetTourney(&r->tourney);
}

// The bracket of a loaded record with its players' ids looked up again by
// name: the profile player (the record's first player of kind 4) for roster
// index -1, the roster's opponent for any other. A winner keeps his side.
TourneyState ResolvedTourney(const MatchStateRecord& r, MatchStateLink& link) {
  // Works on a copy, so the record that ReadMatchStateInto may hand out keeps the saved ids.
  TourneyState t = r.tourney;
  const char* profile = "";
  for (int i = 0; i < r.playerCount && i < kMaxPlayers; ++i)
    if (r.players[i].kind == 4) {
      profile = r.players[i].name;
      break;
    }
  char name[128];
  CopyName(name, sizeof(name), profile);
  for (int m = 0; m < t.matchCount && m < kMaxTourneyMatches; ++m) {
    int16_t* v = t.matches[m].values;
    // A first id of -1 leaves the match as saved, second id and winner included.
    if (v[TMV_ID1] == -1) continue;
    // The winner is stored as an id, so his side can be told only by the saved ids, which the next
    // lines overwrite. With ids 5 and 9 and winner 9, resolving to 2 and 7 makes the winner 7. A
    // winner equal to neither id becomes -1.
    const int16_t old1 = v[TMV_ID1], old2 = v[TMV_ID2];
    v[TMV_ID1] = int16_t(link.ResolveTourneyPlayer(v[TMV_ROSTER1], name));
    if (old2 != -1) v[TMV_ID2] = int16_t(link.ResolveTourneyPlayer(v[TMV_ROSTER2], name));
    if (v[TMV_WINNER] != -1)
      v[TMV_WINNER] = v[TMV_WINNER] == old1 ? v[TMV_ID1] : v[TMV_WINNER] == old2 ? v[TMV_ID2] : -1;
  }
  return t;
}

}  // namespace

// Returns the encoder's result, of which SaveGameState takes 0 as failure; a missing game or
// buffer gives 0 as well.
size_t WriteGameState(uint8_t* buffer, size_t capacity) {
  if (!g_Game || !buffer) return 0;
  auto record = std::make_unique<MatchStateRecord>();
  Capture(record.get());
  return EncodeMatchState(*record, buffer, capacity);
}

bool SaveGameState(uint8_t* buffer, size_t capacity) {
  // WriteGameState has no such test, so a direct caller can capture balls in motion.
  if (g_Control && g_Control->ballsMoving) return false;
  return WriteGameState(buffer, capacity) != 0;
}

// ------------------------------------------------------------------ reading

namespace {

// An empty name passes as none given; any other must be confirmed by the link's member function
// passed in.
bool NameKnown(const char* name, bool (MatchStateLink::*known)(const char*)) {
  return name[0] == 0 || (links::MatchState().*known)(name);
}

// The record's balls on the table against the bed of its table (half width
// and length in ball radii); a ball may hang in a pocket's jaws a little past
// the cushions.
bool OnTheBed(const MatchStateRecord& r, double halfWidth, double halfLength) {
  // A size of 0 means the bed is unknown and lets the record pass. The negated comparison sends
  // NaN the same way.
  if (!(halfWidth > 0.0) || !(halfLength > 0.0)) return true;
  constexpr double kJaws = 3.0;  // ball radii
  // Slots beyond the balls this game type and variant use are not tested.
  const int count = GameSet::BallCountFor(r.gameType, uint32_t(r.rules.variant));
  for (int i = 0; i < count && i < kRecordBalls; ++i) {
    const RecordBall& b = r.balls[i];
    if (b.status == BALL_OFF_TABLE) continue;
    // Index 0 runs across the table, 2 along it and 1 is the height. With a half width of 22, a
    // ball at 24.5 passes and one at 25.5 is refused.
    if (std::fabs(b.pos[0]) > halfWidth + kJaws || std::fabs(b.pos[2]) > halfLength + kJaws ||
        std::fabs(b.pos[1]) > kJaws)
      return false;
  }
  return true;
}

// Everything a record changes, applied only once the whole record decoded and
// its location loaded.
bool Apply(const MatchStateRecord& r, bool headerOnly, bool fullRecordRules) {
  // The refusals all come first, before the undo copies and settings change; from the undo copies
  // on there is no failure return. A new check belongs above that point, or a refused record would
  // leave the game half loaded.
  Game& g = *g_Game;
  MatchStateLink& link = links::MatchState();

  // Names are matched against the catalogues, never used as they stand.
  char room[32];
  // Records below version 37 are matched by room id, later ones by room name.
  CopyName(room, sizeof(room), r.version < 37 ? link.RoomNameOfId(r.roomId) : r.roomName);
  if (!NameKnown(room, &MatchStateLink::IsKnownRoom)) {
    RefuseMatchState("unknown room");
    return false;
  }
  TableSettings table = r.table;
  if (!table.IsDefaultName() && !link.IsKnownTable(table.tableName)) {
    RefuseMatchState("unknown table");
    return false;
  }
  char cue[32], shaft[32];
  CopyName(cue, sizeof(cue), r.cueName);
  CopyName(shaft, sizeof(shaft), r.shaftName);
  if (g_CueManager) {
    // Unlike an unknown room or table, an unknown cue or shaft does not refuse the record; its
    // name is emptied and the load goes on.
    if (cue[0] && g_CueManager->FindCue(cue) < 0) cue[0] = 0;
    if (shaft[0] && g_CueManager->FindCue(shaft) < 0) shaft[0] = 0;
  }

  // The bed of the record's table; a table the catalogue does not size (the
  // game type's default) keeps the reader's check against the largest bed.
  double bedX = 0.0, bedZ = 0.0;
  if (!table.IsDefaultName()) link.TableBed(table.tableName, &bedX, &bedZ);
  if (!headerOnly && !OnTheBed(r, bedX, bedZ)) {
    RefuseMatchState("a ball off the bed");
    return false;
  }

  // Outside a money career, or with fullRecordRules, the match counts as active. Within one it
  // must still be undecided: with a goal of 5, a score of 4 to 3 is active and 5 to 3 is not. A
  // running tournament makes it active regardless.
  bool active = true;
  if (!fullRecordRules && links::Careers().IsMoneyCareerRunning())
    active = (r.block.h_ResultCode != RC_MATCH_OVER && r.block.h_GamesWon[0] < r.block.h_MatchGoal &&
              r.block.h_GamesWon[1] < r.block.h_MatchGoal && room[0] != 0) ||
             r.tourney.running;
  // Without players the undo copies and settings are still filled, but no location is loaded and
  // the player count becomes 0.
  const bool withPlayers = active && !headerOnly;
  // Has to be read before LoadLocation, which can change the answer; the control is reset further
  // down only if no room was loaded until now.
  const bool roomBefore = link.IsRoomLoaded();
  if (withPlayers) {
    const int loaded = link.LoadLocation(room, r.gameType, table);
    // Both 0 and 1 count as loaded. Any other answer also switches the game inactive before the
    // record is refused.
    if (loaded != 0 && loaded != 1) {
      if (g_GameSet) g_GameSet->SetGameActive(false);
      geLogPrintf(g_MessageLogger, 0, 0, "Match state record refused - the location did not load (%d)",
                  loaded);
      RefuseMatchState("its room could not be loaded");
      return false;
    }
  }

  // Game block and balls into the undo copies.
  g.h_Undo = r.block;
  for (int i = 0; i < kBallDisplayCount; ++i) {
    BallDisplayState& b = g.h_UndoBallStates[i];
    // Display slots beyond the record's are put off the table, so that balls of the game before do
    // not linger there.
    if (i >= kRecordBalls) {
      b.d_status = BALL_OFF_TABLE;
      continue;
    }
    const RecordBall& in = r.balls[i];
    std::memcpy(b.d_loc, in.pos, sizeof(b.d_loc));
    std::memcpy(b.d_orient, in.orient, sizeof(b.d_orient));
    b.d_color = in.color;
    b.d_patt = in.patt;
    b.d_status = in.status;
    b.d_change = in.change;
  }
  // Must follow the copy of the block, which would overwrite it. A negative mode leaves the
  // block's own pivot mode standing.
  if (r.cueOverrideMode >= 0) g.h_Undo.h_PivotMode = uint8_t(r.cueOverrideMode);

  // Settings.
  g.h_GameType = r.gameType;
  g.h_RuleOptions = r.rules;
  g.h_Handicap = r.handicap;
  // With fullRecordRules the recorder keeps its state; any other load sets it to RECORDER_NONE.
  if (g_Control) {
    g_Control->strokeSpeed = r.strokeSpeed;
    g_Control->aimMode = r.controlMode;
    g_Control->recorderState = fullRecordRules ? g_Control->recorderState : RECORDER_NONE;
  }
  if (g_BallControl) g_BallControl->SetHeldBall(r.selectedBall);
  if (r.tableFromChoice) g_TableData.SetupTableSettings(&table, table.tableChoice, 0, table.tableName);
  link.SetSkillLevel(r.skillLevel);
  g.h_TrainingAids = r.trainingAids;
  g.h_BallCount = r.gameType == GT_SNOOKER ? 22 : 16;
  if (r.tourney.running) link.SetTourney(ResolvedTourney(r, link));
  if (g_GameSet) g_GameSet->SetGameActive(active);

  // These are the checked local names, not the record's own, so an unknown cue reaches
  // ApplyLoadedCue as an empty name.
  std::memcpy(g_Loaded.cueName, cue, sizeof(cue));
  std::memcpy(g_Loaded.shaftName, shaft, sizeof(shaft));
  g_Loaded.stick = r.stick;
  g_Loaded.animationOption = r.animationOption;
  g_Loaded.shooter = r.block.h_Shooter;

  if (!withPlayers) {
    g.h_PlayerCount = 0;
  } else {
    if (!roomBefore && g_Control) g_Control->Reset(true, false);
    link.SetMatchPlayers(r.playerCount, r.players);
    // The status panels, banner and prompts name the players from the
    // quick-play names the set-up wrote at the start: the loaded match's own.
    if (r.playerCount > 0)
      for (int i = 0; i < kMaxPlayers; ++i) {
        // Seats past the record's count get an empty name and the value 0, which clears the names
        // of the match before.
        QuickPlayName& shown = g.h_QuickPlaySettings.names[i];
        std::snprintf(shown.name, sizeof(shown.name), "%.31s", i < r.playerCount ? r.players[i].name : "");
        shown.value = i < r.playerCount ? r.players[i].kind : 0;
      }
    g.h_PlayerCount = r.playerCount;
    g.UpdatePlayerKinds();
    // Starting from the present view keeps the fields that are not copied from the record, such as
    // the distance.
    CameraView cam{};
    links::Camera().CopyView(&cam);
    std::memcpy(cam.orient, r.cameraOrient, sizeof(cam.orient));
    std::memcpy(cam.eye, r.cameraLookAt, sizeof(cam.eye));
    links::Camera().SetView(cam);
    const double tanNow = links::Camera().GetTanHalfFov();
    // Keeps the same width of table in sight when the field of view differs, since that width goes
    // with distance times tangent. A record at 60 degrees (tangent 0.577) shown at a tangent of
    // 0.5 gives 1.155, so a distance of 100 becomes 115.5.
    const double scale = tanNow > 0.0 ? std::tan(r.fieldOfView * kDegrees / 2.0) / tanNow : 1.0;
    const int s = g.h_Undo.h_Shooter;
    g.h_Undo.h_ShotView[s].distance *= scale;
    g.h_Undo.h_AimView[s].distance *= scale;
    if (r.hasPhysics)
      g_TableData.ModifyTableParametersLoaded(table, 0, table.tableName, r.core, r.rail);
    else
      g_TableData.ModifyTableParameters(table, 0, table.tableName);
  }
  // Header-only loads reach this too, so they also replace the clock settings and start the clock.
  ShotClock_Setup(r.clockTime, r.clockExtensions, r.clockExtensionLength);
  ShotClock_SetRunning(true);
  const bool career = links::Careers().IsMoneyCareerRunning() || links::Careers().IsProTourRunning();
  // Statistics stay on only while a money career or a pro tour is running.
  link.SetStatisticsSuppressed(!career);
  return true;
}

}  // namespace

bool ReadMatchStateInto(const uint8_t* buffer, size_t length, bool headerOnly, bool fullRecordRules,
                        MatchStateRecord* decoded) {
  if (!g_Game) return false;
  auto base = std::make_unique<MatchStateRecord>();
  // The decoder's base is the undo block as it stands before Apply replaces it.
  base->block = g_Game->h_Undo;
  auto record = std::make_unique<MatchStateRecord>();
  // Decoding goes into a separate record, so bad data is turned away before Apply touches the
  // game.
  if (!DecodeMatchState(buffer, length, *base, links::MatchState(), record.get())) return false;
  if (!Apply(*record, headerOnly, fullRecordRules)) return false;
  // The caller's record is written only on success.
  if (decoded) *decoded = *record;
  return true;
}

bool ReadGameState(const uint8_t* buffer, size_t length, bool headerOnly) {
  return ReadMatchStateInto(buffer, length, headerOnly, false, nullptr);
}

// Has to follow a successful read: the names and stick come from g_Loaded, and the pivot mode from
// the undo block Apply filled.
void ApplyLoadedCue() {
  if (g_CueManager && g_Game)
    g_CueManager->SetOverride(g_Loaded.cueName, g_Loaded.shaftName, g_Loaded.stick,
                              g_Game->h_Undo.h_PivotMode);
}

void FixBowlliardsShooter() {
  if (!g_Game || g_Game->h_GameType != GT_BOWLLIARDS) return;
  Game& g = *g_Game;
  // The frame number is kept per side; the side that has played fewer frames
  // than the loaded shooter's plays next.
  const int shooter = g.h_Undo.h_Shooter;
  // The next player by the loaded game's team play, not the one the live
  // block still holds from the game before (a doubles game's would name a
  // seat a two-player record does not have).
  const uint8_t liveTeamPlay = g.h_TeamPlay;
  // The live values are lent out for the one NextPlayer call and put back straight after it. A
  // return placed in between would leave the loaded game's team play in the live block.
  uint8_t livePartners[2];
  std::memcpy(livePartners, g.h_NextPartner, sizeof(livePartners));
  g.h_TeamPlay = g.h_Undo.h_TeamPlay;
  std::memcpy(g.h_NextPartner, g.h_Undo.h_NextPartner, sizeof(livePartners));
  const int next = g.NextPlayer(shooter, false);
  g.h_TeamPlay = liveTeamPlay;
  std::memcpy(g.h_NextPartner, livePartners, sizeof(livePartners));
  auto frames = [&](int slot) {
    // In team play slots 0 and 1 are side 0, and slots 2 and 3 are side 1.
    const int side = g.h_Undo.h_TeamPlay ? slot / 2 : slot;
    // For this game h_BallsOwed holds the frame number. A side out of range counts as 0 frames.
    return side >= 0 && side < kMaxPlayers ? int(g.h_Undo.h_BallsOwed[side]) : 0;
  };
  // A player count of 0 or out of range admits all kMaxPlayers seats.
  const int seats = g.h_PlayerCount > 0 && g.h_PlayerCount < kMaxPlayers ? g.h_PlayerCount : kMaxPlayers;
  // The turn passes only on strictly fewer frames: 3 against the shooter's 4 changes the shooter,
  // 3 against 3 does not.
  if (next >= 0 && next < seats && frames(next) < frames(shooter)) g.h_Undo.h_Shooter = int8_t(next);
}

bool LoadGameState(const uint8_t* buffer, size_t length, bool headerOnly) {
  if (!g_Game || (g_Control && g_Control->ballsMoving)) return false;
  if (!ReadGameState(buffer, length, headerOnly)) {
    links::Status().SetDirty(3);
    return false;
  }
  // A header-only load, or a match Apply left inactive, ends here as a success with the balls, cue
  // and camera not set up.
  if (headerOnly || !g_GameSet || !g_GameSet->IsGameActive()) return true;
  Game& g = *g_Game;
  ApplyLoadedCue();
  // The undo block came whole from the record, so the running session's kibitz bit has to be added
  // to it again.
  if (g.h_ModeFlags & 1u) g.h_Undo.h_Flags |= GF_KIBITZ;
  if (!g_GameSet->SetupBalls()) {
    links::Status().SetDirty(3);
    return false;
  }
  FixBowlliardsShooter();
  links::Status().SetDirty(3);
  const int s = g_Loaded.shooter;
  // This seat's aim view already has its distance rescaled by Apply. A seat out of range leaves
  // the camera view and aim distance alone.
  if (s >= 0 && s < kMaxPlayers) {
    links::Camera().SetView(g.h_Undo.h_AimView[s]);
    if (g_Control) g_Control->aimDistances[s] = g.h_Undo.h_AimView[s].distance;
  }
  links::Camera().SetUpdateFlags();
  g_AnimationOption = g_Loaded.animationOption;
  return true;
}

// ------------------------------------------------------------ online saves

int ReadOnlineSaveHeader(const char* path, OnlineSaveHeader* out, const char* userName) {
  (void)path;
  (void)out;
  (void)userName;
  // Only an online match reads these, and this program plays none.
  if (!links::Online().IsOnline()) return -2;
  return -2;
}

// ------------------------------------------------------ table-settings file

namespace {
// The layout is the header at 0, the name at 4, the table choice at 36 and six floats from 40 to
// 60. Writer and reader each spell out these offsets, so change them together.
constexpr size_t kTableFileSize = 64;

// Lowest byte first whatever the machine's byte order: 0x01020304 is stored as 04 03 02 01.
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
uint32_t Get32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void PutF(uint8_t* p, float f) {
  uint32_t u;
  // Copies the bits, not the value; reading the float through a cast pointer would break the
  // aliasing rules.
  std::memcpy(&u, &f, 4);
  Put32(p, u);
}
float GetF(const uint8_t* p) {
  const uint32_t u = Get32(p);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}
}  // namespace

bool WriteTableSettingsFile(const char* path, const TableSettings& s) {
  if (!path || !path[0]) return false;
  uint8_t b[kTableFileSize] = {};
  Put32(b, kMatchStateHeader);
  // The buffer is zeroed, so a short name is padded. A name of 32 characters is stored without a
  // terminator, which the reader's 33-byte buffer supplies.
  std::memcpy(b + 4, s.tableName, strnlen(s.tableName, 32));
  Put32(b + 36, uint32_t(s.tableChoice));
  PutF(b + 40, s.cushionCut);
  PutF(b + 44, s.cushionSpeed);
  PutF(b + 48, float(s.pocketWidth));
  PutF(b + 52, s.tableSpeed);
  PutF(b + 56, s.cushionGrab);
  PutF(b + 60, s.slip);
  char temp[1024];
  // A path longer than 1019 characters is given up rather than written under a cut-off name.
  if (std::snprintf(temp, sizeof(temp), "%s.tmp", path) >= int(sizeof(temp))) return false;
  FILE* f = std::fopen(temp, "wb");
  if (!f) {
    geLogPrintf(g_MessageLogger, 0, 0, "WriteTableSettingsFile - cannot create %s", temp);
    return false;
  }
  const bool written = std::fwrite(b, 1, sizeof(b), f) == sizeof(b);
  // Closing flushes buffered data, so a full disk may show only here; the file is closed even
  // after a short write.
  const bool closed = std::fclose(f) == 0;
  // The file at the path is not touched until the new one is complete, so a failed write keeps the
  // old settings.
  if (!written || !closed || !geRenameFile(temp, path, 0)) {
    std::remove(temp);
    geLogPrintf(g_MessageLogger, 0, 0, "WriteTableSettingsFile - cannot write %s", path);
    return false;
  }
  return true;
}

// The settings passed in are written only at the very end; each failure return leaves them
// unchanged.
bool ReadTableSettingsFile(const char* path, TableSettings* s) {
  // The extra byte exposes files that are too long: they read as 65 bytes and fail the size test.
  // The zeros make the header readable even from a short file.
  uint8_t b[kTableFileSize + 1] = {};
  FILE* f = path ? std::fopen(path, "rb") : nullptr;
  if (!f) return false;
  const size_t n = std::fread(b, 1, sizeof(b), f);
  std::fclose(f);
  const uint32_t header = Get32(b);
  // The low half of the header must be 2 and the high half is the version, at most 57, as 0x3A is
  // 58.
  if (n != kTableFileSize || (header & 0xFFFF) != 2 || header >= 0x003A0000) {
    geLogPrintf(g_MessageLogger, 0, 0, "ReadTableSettingsFile - %s is not a table-settings file", path);
    return false;
  }
  const int version = int(header >> 16);
  // An older file keeps the defaults for what is not read from it: everything below version 41,
  // all but the name at 41.
  TableSettings out = GetSliderDefaults();
  if (version >= 41) {
    char name[33] = {};
    std::memcpy(name, b + 4, 32);
    out.SetName(name);
  }
  if (version >= 42) {
    const float values[6] = {GetF(b + 40), GetF(b + 44), GetF(b + 48),
                             GetF(b + 52), GetF(b + 56), GetF(b + 60)};
    for (float v : values)
      if (!std::isfinite(v)) {
        geLogPrintf(g_MessageLogger, 0, 0, "ReadTableSettingsFile - %s holds a value that is not finite",
                    path);
        return false;
      }
    const int32_t choice = int32_t(Get32(b + 36));
    if (choice < TABLE_CHOICE_NOVICE || choice > TABLE_CHOICE_CUSTOM) {
      geLogPrintf(g_MessageLogger, 0, 0, "ReadTableSettingsFile - %s holds an unknown table choice", path);
      return false;
    }
    out.tableChoice = choice;
    out.cushionCut = values[0];
    out.cushionSpeed = values[1];
    // Converting a float beyond the int32_t range is undefined, so it is first held to a million
    // either way: 5e9 becomes 1000000, and ClampPocketVariant gets a valid integer.
    out.pocketWidth =
        TableSettings::ClampPocketVariant(int32_t(std::fmax(-1e6f, std::fmin(1e6f, values[2]))));
    out.tableSpeed = values[3];
    out.cushionGrab = values[4];
    out.slip = values[5];
  }
  *s = out;
  return true;
}
