#pragma once
// The match-state record as data: everything the binary record carries, in the
// current version's terms, and its codec. Decoding checks the whole record
// against the data's length and the values the game can use; nothing outside
// is touched, so the caller applies a record only after it decoded.
#include <cstddef>
#include <cstdint>

#include "match/game/Game.h"
#include "match/record/MatchStateLink.h"
#include "physics/bdeRecords.h"
#include "physics/table/TableSettings.h"

constexpr int kRecordBalls = 22;

struct RecordBall {
  double pos[3];
  double orient[4];
  uint8_t color, patt, status, change;
};

struct MatchStateRecord {
  int version = 57;
  int32_t modeBits = 0;

  // Game block: the live block's recorded fields, the camera's orientation
  // and look-at point.
  GameLiveBlock block{};
  double cameraOrient[4] = {1, 0, 0, 0};
  double cameraLookAt[3] = {};

  RecordBall balls[kRecordBalls]{};

  // Settings block.
  int16_t gameType = 0;
  GameRuleOptions rules{};
  GameHandicap handicap{};  // the value's four bytes as stored (an f32 for kind 5)
  double strokeSpeed = 0;
  int16_t selectedBall = 0;
  int16_t controlMode = 0;
  uint8_t playerCount = 0;
  MatchPlayerEntry players[kMaxPlayers]{};
  MatchPlayerEntry practice{};  // the one entry written when there are no players
  char tableName[32] = {};
  TableSettings table{};
  bool tableFromChoice = false;  // before the values were stored: rebuild from the choice
  char cueName[32] = {};
  char shaftName[32] = {};
  BDEStickSpec stick{};
  int cueOverrideMode = -1;  // from the cue block of old versions; -1 none (the Game block's)
  bool hasPhysics = false;
  BDECorePhysics core{};  // values only; the material pointers are never stored
  BDEMaterial coreBlock{};
  BDEMaterial rail{};
  int16_t skillLevel = 3;
  char roomName[32] = {};
  int16_t roomId = -1;  // before room names: the id
  int16_t clockTime = 0;
  uint8_t clockExtensions = 0;
  int16_t clockExtensionLength = 15;
  double fieldOfView = 60.0;
  uint8_t animationOption = 1;
  int32_t trainingAids = 0;

  TourneyState tourney{};
};

// Writes the record; its length, or 0 (logged) when it does not fit capacity.
size_t EncodeMatchState(const MatchStateRecord& record, uint8_t* buffer, size_t capacity);
// Reads a record of any version up to 57 from `length` bytes. `base` fills what
// older versions lack (the live block's fields they do not hold stay as in
// base->block). False (logged) on any refusal.
bool DecodeMatchState(const uint8_t* buffer, size_t length, const MatchStateRecord& base,
                      MatchStateLink& link, MatchStateRecord* out);

// The shot record of a recording: the 22 balls (positions as doubles), the
// Game block and the cue block; read with the version of the recording's full
// record. Checked like the Game block of a full record, its seats and balls
// against the players and game type of the base.
size_t EncodeShotRecord(const MatchStateRecord& record, uint8_t* buffer, size_t capacity);
bool DecodeShotRecord(const uint8_t* buffer, size_t length, int version, const MatchStateRecord& base,
                      MatchStateRecord* out);

// ReadGameState's work, shared with the recorder: decodes, then applies. With
// fullRecordRules (a recording's full record) the game is active whatever the
// careers say and the recorder state is kept. The decoded record on success.
bool ReadMatchStateInto(const uint8_t* buffer, size_t length, bool headerOnly, bool fullRecordRules,
                        MatchStateRecord* decoded);
// The cue the last read stored, as the cue manager's override with the undo
// copy's cue-override mode.
void ApplyLoadedCue();
// Bowlliards: the undo copy's shooter becomes the next side when that side has
// played fewer frames.
void FixBowlliardsShooter();
