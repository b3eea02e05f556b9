// The match-state record's byte layout: one writer for version 57 and one
// reader that tests the version at each field it did not always hold.
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>

#include "engine/log/geMessageLogger.h"
#include "match/game/GameSet.h"
#include "match/game/GameStack.h"
#include "match/record/MatchState.h"
#include "match/record/MatchStateRecord.h"
#include "physics/table/TableParameters.h"

namespace {
// A function-local static, built on first use, holds the one refusal text of the program.
// Returning it by reference lets the setter, the getter and the clear work on the same string.
std::string& Refusal() {
  static std::string refusal;
  return refusal;
}
// Made for the form `return Refuse("..."), false;`: the comma operator logs and keeps the reason
// first, then yields the false that the reader returns.
void Refuse(const char* what) { RefuseMatchState(what); }
}  // namespace

// Each call overwrites the reason kept before it. A successful decode does not clear the text, so
// a caller that wants to know about one particular read clears it beforehand.
void RefuseMatchState(const char* what) {
  geLogPrintf(g_MessageLogger, 0, 0, "Match state record refused - %s", what);
  Refusal() = what ? what : "";
}
std::string LastMatchStateRefusal() { return Refusal(); }
void ClearMatchStateRefusal() { Refusal().clear(); }

namespace {

// ------------------------------------------------------------------ writing

struct Out {
  uint8_t* buf;
  size_t cap;
  size_t pos = 0;
  // Sticky: once one field has not fitted, every later write is dropped too, so a small field
  // cannot land where a larger one was left out. The encoders therefore test it once, at the end.
  bool overflow = false;

  void Bytes(const void* p, size_t n) {
    // `pos` never passes `cap`, so the subtraction cannot wrap, while a sum `pos + n` could.
    if (overflow || n > cap - pos) {
      overflow = true;
      return;
    }
    std::memcpy(buf + pos, p, n);
    pos += n;
  }
  void U8(uint32_t v) {
    const uint8_t b = uint8_t(v);
    Bytes(&b, 1);
  }
  // Stores the low 16 bits, low byte first, for signed and unsigned fields alike: -2 becomes FE
  // FF, which In::I16 turns back into -2 and a cast to uint16_t into 65534.
  void I16(int32_t v) {
    const uint16_t u = uint16_t(v);
    const uint8_t b[2] = {uint8_t(u), uint8_t(u >> 8)};
    Bytes(b, 2);
  }
  // Built with shifts, so the stored order is low byte first on any host: the header 0x00390002 is
  // written as 02 00 39 00.
  void U32(uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    Bytes(b, 4);
  }
  void F32(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    U32(u);
  }
  void F64(double d) {
    uint64_t u;
    std::memcpy(&u, &d, 8);
    U32(uint32_t(u));
    U32(uint32_t(u >> 32));
  }
  // The record keeps doubles as 4-byte floats, so a value read back may differ from the one in
  // memory by float rounding. The checks on reading allow for that with a small slack where a
  // limit is tight.
  void Scalar(double d) { F32(float(d)); }
  void Vec(const double* v) {
    for (int i = 0; i < 3; ++i) Scalar(v[i]);
  }
  void Quat(const double* q) {
    for (int i = 0; i < 4; ++i) Scalar(q[i]);
  }
  // `size` is both the limit of the scan and the stored width, and must not exceed the 128 bytes
  // of `field`. The zeroed field pads a short name; a name that fills the width is stored without
  // a terminator, which In::Name supplies.
  void Name(const char* s, size_t size) {
    char field[128] = {};
    const size_t n = strnlen(s, size);
    std::memcpy(field, s, n);
    Bytes(field, size);
  }
  void View(const CameraView& v) {
    Vec(v.eye);
    Quat(v.orient);
    Scalar(v.centerX);
    Scalar(v.centerY);
    Scalar(v.distance);
  }
  // The size word goes first, then 4 integers and 28 floats: 16 + 112 = 128 bytes. Both runs are
  // walked by pointer from their first member, so the member order of BDEMaterial is part of the
  // file format; the assert guards only its size.
  void Material(const BDEMaterial& m) {
    static_assert(sizeof(BDEMaterial) == 128, "the stored material block is 128 bytes");
    U32(128);
    const int32_t* ints = &m.id;
    for (int i = 0; i < 4; ++i) U32(uint32_t(ints[i]));
    const float* f = m.restitution_velocity;
    for (int i = 0; i < 28; ++i) F32(f[i]);
  }
};

// The 84-byte core record: its 17 values, then four zeroed material slots.
constexpr int kCoreValues = 17;
// 17 floats take 68 bytes and the four zeroed slots 16, together 84. The reader refuses any other
// size.
constexpr int kCoreBytes = 84;

// Treats the members from `gravity` on as an array of kCoreValues floats, so they must stay
// adjacent, of type float and in this order.
const float* CoreValues(const BDECorePhysics& c) { return &c.gravity; }
float* CoreValues(BDECorePhysics& c) { return &c.gravity; }

// The order of these calls is the format, and ReadGameBlock must consume the same fields in the
// same order. Match records and shot records share this block, so a field added here changes both
// and needs a version test in the reader.
void WriteGameBlock(Out& o, const MatchStateRecord& r) {
  const GameLiveBlock& b = r.block;
  const GameStroke& s = b.h_Stroke;
  o.Quat(r.cameraOrient);
  o.Vec(s.aim);
  const double tip[3] = {s.englishX, s.englishY, s.stickDistance};
  o.Vec(tip);
  const double req[3] = {s.reqEnglishX, s.reqEnglishY, s.reqStickDistance};
  o.Vec(req);
  o.Scalar(s.buttAngle);
  o.Scalar(s.setButtAngle);
  o.Scalar(s.tipDepth);
  o.Scalar(s.speed);
  o.U8(uint8_t(b.h_Shooter));
  o.U8(uint8_t(b.h_LastInning));
  o.U8(b.h_NextPartner[0]);
  o.U8(b.h_NextPartner[1]);
  o.U8(b.h_TeamShot[0]);
  o.U8(b.h_TeamShot[1]);
  o.U8(b.h_TeamPlay);
  o.U8(uint8_t(b.h_Breaker));
  o.I16(b.h_GameGoal);
  o.I16(b.h_MatchGoal);
  o.U8(uint8_t(b.h_ResultPlayer));
  o.U8(b.h_ResultCode);
  o.U8(b.h_ResultDetail);
  o.U32(b.h_Flags);
  o.U8(b.h_GroupOwner);
  o.U32(b.h_Pocketed);
  o.I16(b.h_RackSpotBall);
  o.Vec(b.h_SavedCueBall);
  o.Vec(b.h_SavedSpotBall);
  o.Vec(r.cameraLookAt);
  o.I16(b.h_ReturnState);
  o.U8(b.h_AmplifyMode);
  o.U8(uint8_t(b.h_CalledBall));
  o.U8(uint8_t(b.h_CalledPocket));
  o.I16(b.h_SpotMask);
  o.U32(b.h_TouchingMask);
  o.U32(b.h_NominationMask);
  o.U32(uint32_t(b.h_RuleState));
  o.U8(b.h_RunCount);
  o.U8(uint8_t(b.h_BreakShooter));
  o.U8(b.h_PivotMode);
  // All slots are written whatever the player count, which keeps the block at a fixed length. One
  // slot takes 93 bytes: four 16-bit values, three bytes, two views of ten floats and the lag
  // distance.
  for (int i = 0; i < kMaxPlayers; ++i) {
    o.I16(b.h_Score[i]);
    o.I16(b.h_GamesWon[i]);
    o.I16(b.h_FoulStreak[i]);
    o.I16(b.h_PendingSpots[i]);
    o.U8(b.h_OnePocket[i]);
    o.U8(b.h_BallsOwed[i]);
    o.U8(b.h_ClockExtensions[i]);
    o.View(b.h_ShotView[i]);
    o.View(b.h_AimView[i]);
    o.I16(b.h_LagDistance[i]);
  }
  // The frame sheets follow as a second pass after all the slots, 7 bytes a frame; merging the two
  // loops would change the layout.
  for (int i = 0; i < kMaxPlayers; ++i)
    for (const BowlFrame& f : b.h_FrameSheet[i]) {
      o.I16(f.total);
      o.I16(f.rolls);
      o.U8(f.flags);
      o.I16(f.bonus);
    }
}

// 100 bytes: two 32-byte names, the index and eight floats read on from `half_width`. It matches
// the branch of ReadCue for version 55 and later.
void WriteCue(Out& o, const MatchStateRecord& r) {
  o.Name(r.cueName, 32);
  o.Name(r.shaftName, 32);
  o.U32(uint32_t(r.stick.index));
  const float* st = &r.stick.half_width;
  for (int i = 0; i < 8; ++i) o.F32(st[i]);
}

void WriteSettings(Out& o, const MatchStateRecord& r) {
  o.I16(r.gameType);
  o.U8(r.rules.breakRule);
  o.U8(r.rules.callShot);
  o.U8(r.rules.threeFoul);
  o.U8(r.rules.lag);
  o.U32(uint32_t(r.rules.variant));
  o.U8(r.handicap.kind);
  o.U8(r.handicap.player);
  o.I16(r.handicap.valueA);
  o.I16(r.handicap.valueB);
  o.Scalar(r.strokeSpeed);
  o.I16(r.selectedBall);
  o.I16(r.controlMode);
  // The count precedes the entries because it tells the reader how many follow. Each entry takes
  // 132 bytes, so the position of everything after it depends on this byte.
  o.U8(r.playerCount);
  for (int i = 0; i < r.playerCount && i < kMaxPlayers; ++i) {
    o.Name(r.players[i].name, 128);
    o.U32(uint32_t(r.players[i].kind));
  }
  // With no players, the single practice entry takes the place of the list.
  if (r.playerCount == 0) {
    o.Name(r.practice.name, 128);
    o.U32(uint32_t(r.practice.kind));
  }
  o.Name(r.tableName, 32);
  o.U32(uint32_t(r.table.tableChoice));
  o.F32(r.table.cushionCut);
  o.F32(r.table.cushionSpeed);
  o.F32(float(r.table.pocketWidth));
  o.F32(r.table.tableSpeed);
  o.F32(r.table.cushionGrab);
  o.F32(r.table.slip);
  o.U32(uint32_t(r.table.cloth));
  WriteCue(o, r);
  o.U32(kCoreBytes);
  const float* core = CoreValues(r.core);
  for (int i = 0; i < kCoreValues; ++i) o.F32(core[i]);
  // Fills the four material slots that the size word above counts. The reader skips these 16
  // bytes; the materials themselves follow as two blocks with their own size words.
  for (int i = 0; i < 4; ++i) o.U32(0);
  o.Material(r.coreBlock);
  o.Material(r.rail);
  o.I16(r.skillLevel);
  o.Name(r.roomName, 32);
  o.I16(r.clockTime);
  o.U8(r.clockExtensions);
  o.I16(r.clockExtensionLength);
  o.Scalar(r.fieldOfView);
  o.U8(r.animationOption);
  o.U32(uint32_t(r.trainingAids));
}

// An idle tournament is a single zero byte. For a running one the match count is not stored: the
// reader works it out again from format and players, so `matchCount` has to agree with the bracket
// size of those two.
void WriteTourney(Out& o, const TourneyState& t) {
  o.U8(t.running ? 1 : 0);
  if (!t.running) return;
  o.I16(t.format);
  o.I16(t.players);
  o.I16(t.currentMatch);
  o.I16(t.currentRound);
  const int n =
      t.matchCount < 0 ? 0 : (t.matchCount > kMaxTourneyMatches ? kMaxTourneyMatches : t.matchCount);
  for (int m = 0; m < n; ++m)
    for (int16_t v : t.matches[m].values) o.I16(v);
}

// ------------------------------------------------------------------ reading

struct In {
  const uint8_t* buf;
  size_t len;
  size_t pos = 0;
  // The version decides both the width of scalars and which fields are present, so a decoder sets
  // it before reading any field that depends on it.
  int v = 57;
  bool bad = false;

  // Data that runs out gives zeros instead of leftover bytes, leaves the position alone and sets
  // `bad` for good. Readers can thus run through a block and test once, but must do so before
  // trusting values, since a zero often passes a range check.
  bool Take(void* p, size_t n) {
    if (bad || n > len - pos) {
      bad = true;
      std::memset(p, 0, n);
      return false;
    }
    std::memcpy(p, buf + pos, n);
    pos += n;
    return true;
  }
  void Skip(size_t n) {
    if (bad || n > len - pos)
      bad = true;
    else
      pos += n;
  }
  uint8_t U8() {
    uint8_t b = 0;
    Take(&b, 1);
    return b;
  }
  int16_t I16() {
    uint8_t b[2];
    Take(b, 2);
    return int16_t(uint16_t(b[0] | b[1] << 8));
  }
  uint32_t U32() {
    uint8_t b[4];
    Take(b, 4);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  }
  float F32() {
    const uint32_t u = U32();
    float f;
    std::memcpy(&f, &u, 4);
    return f;
  }
  double F64() {
    // Two separate statements, because the order in which operands of one expression are evaluated
    // is not fixed and the halves could be swapped. The low half is stored first.
    const uint64_t lo = U32();
    const uint64_t hi = U32();
    const uint64_t u = lo | hi << 32;
    double d;
    std::memcpy(&d, &u, 8);
    return d;
  }
  // Records before version 21 hold these values as 8-byte doubles, later ones as 4-byte floats.
  // Every Vec, Quat and View goes through here, so their stored size follows the version too.
  double Scalar() { return v >= 21 ? double(F32()) : F64(); }
  void Vec(double* out) {
    for (int i = 0; i < 3; ++i) out[i] = Scalar();
  }
  void Quat(double* out) {
    for (int i = 0; i < 4; ++i) out[i] = Scalar();
  }
  // A bounded copy: the stored field, always terminated in memory.
  void Name(char* out, size_t outSize, size_t stored) {
    // One byte more than the widest stored name, 128, leaves room for the terminator.
    char field[129] = {};
    Take(field, stored);
    field[stored] = 0;
    // Keeps at most outSize - 1 characters, so a 32-byte field filled to the end comes back as 31
    // characters in a 32-byte array. The remainder is zeroed, which removes any longer name copied
    // from the base record.
    const size_t n = strnlen(field, outSize - 1);
    std::memcpy(out, field, n);
    std::memset(out + n, 0, outSize - n);
  }
  void View(CameraView* view) {
    Vec(view->eye);
    Quat(view->orient);
    view->centerX = Scalar();
    view->centerY = Scalar();
    view->distance = Scalar();
  }
  void Material(BDEMaterial* m) {
    // A wrong size word marks the whole read as bad, and the fields below then come out as zeros.
    // The caller tests `bad` after the block.
    if (U32() != 128) bad = true;
    int32_t* ints = &m->id;
    for (int i = 0; i < 4; ++i) ints[i] = int32_t(U32());
    float* f = m->restitution_velocity;
    for (int i = 0; i < 28; ++i) f[i] = F32();
  }
};

bool Finite(const double* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

bool FiniteView(const CameraView& v) {
  return Finite(v.eye, 3) && Finite(v.orient, 4) && std::isfinite(v.distance) && std::isfinite(v.centerX) &&
         std::isfinite(v.centerY);
}

// Negates the first and third components in place. Orientations from versions up to 27 pass
// through it once, straight after reading; a second pass would undo it.
void Mirror(double* q) {
  q[0] = -q[0];
  q[2] = -q[2];
}

// Fills `r` as it goes, so a refusal leaves it half changed; the decoders pass a working copy for
// that reason. Fields that an old version lacks get a default, are derived from others, or keep
// what the base record held.
bool ReadGameBlock(In& in, MatchStateRecord& r) {
  GameLiveBlock& b = r.block;
  GameStroke& s = b.h_Stroke;
  const int v = in.v;
  in.Quat(r.cameraOrient);
  if (v <= 27) Mirror(r.cameraOrient);
  in.Vec(s.aim);
  double tip[3];
  in.Vec(tip);
  // Versions up to 40 store the sideways tip offset with the opposite sign: a stored -0.3 becomes
  // 0.3.
  if (v <= 40) tip[0] = -tip[0];
  s.englishX = tip[0];
  s.englishY = tip[1];
  s.stickDistance = tip[2];
  // Before version 46 the requested tip is not stored and takes the actual one. The copy must
  // follow the sign change above, or the two would disagree in old records.
  double req[3] = {tip[0], tip[1], tip[2]};
  if (v >= 46) in.Vec(req);
  s.reqEnglishX = req[0];
  s.reqEnglishY = req[1];
  s.reqStickDistance = req[2];
  s.buttAngle = in.Scalar();
  s.setButtAngle = in.Scalar();
  s.tipDepth = in.Scalar();
  s.speed = in.Scalar();
  const int8_t shooter = int8_t(in.U8());
  b.h_Shooter = shooter;
  // Without a stored value the other seat of the pair is taken: shooter 0 gives 1, and 1 gives 0.
  b.h_LastInning = v >= 52 ? int8_t(in.U8()) : int8_t(shooter ^ 1);
  if (v >= 38) {
    b.h_NextPartner[0] = in.U8();
    b.h_NextPartner[1] = in.U8();
  } else {
    b.h_NextPartner[0] = b.h_NextPartner[1] = 0xFF;
  }
  // Versions 38 to 52 store partners but no team mode, so it is inferred: 0xFF in the first
  // partner byte means no teams, anything else gives mode 2. Records before 38 had both partners
  // set to 0xFF just above and so end up without teams.
  if (v >= 53) {
    b.h_TeamShot[0] = in.U8();
    b.h_TeamShot[1] = in.U8();
    b.h_TeamPlay = in.U8();
  } else if (b.h_NextPartner[0] == 0xFF) {
    b.h_TeamShot[0] = b.h_TeamShot[1] = 0;
    b.h_TeamPlay = 0;
  } else {
    b.h_TeamShot[0] = b.h_TeamShot[1] = 1;
    b.h_TeamPlay = 2;
  }
  b.h_Breaker = int8_t(in.U8());
  b.h_GameGoal = in.I16();
  b.h_MatchGoal = in.I16();
  b.h_ResultPlayer = int8_t(in.U8());
  b.h_ResultCode = in.U8();
  b.h_ResultDetail = in.U8();
  // The flags grew from one byte to four at version 35; reading the wrong width would shift every
  // field after them.
  b.h_Flags = v >= 35 ? in.U32() : uint32_t(in.U8());
  b.h_GroupOwner = in.U8();
  b.h_Pocketed = in.U32();
  b.h_RackSpotBall = in.I16();
  in.Vec(b.h_SavedCueBall);
  in.Vec(b.h_SavedSpotBall);
  in.Vec(r.cameraLookAt);
  // Only viewing and aiming are accepted as states to resume in; any other stored state becomes
  // aiming.
  const int32_t resume = GameStack::BaseState(in.I16());
  b.h_ReturnState = int16_t(resume == GS_VIEW || resume == GS_AIM ? resume : GS_AIM);
  b.h_AmplifyMode = in.U8();
  b.h_CalledBall = int8_t(in.U8());
  b.h_CalledPocket = int8_t(in.U8());
  b.h_SpotMask = uint16_t(in.I16());
  b.h_TouchingMask = v >= 32 ? in.U32() : 0;
  // Older records leave both fields as the base record has them, unlike the touching mask above,
  // which is set to zero.
  if (v >= 56) {
    b.h_NominationMask = in.U32();
    b.h_RuleState = int32_t(in.U32());
  }
  if (v >= 51) {
    b.h_RunCount = in.U8();
    b.h_BreakShooter = int8_t(in.U8());
    b.h_PivotMode = in.U8();
  } else {
    b.h_RunCount = 0;
    b.h_BreakShooter = 0;
    b.h_PivotMode = 0;
  }
  // Versions before 17 hold two player slots. The remaining slots keep the base record's contents,
  // and the finite checks below cover just the slots that were read.
  const int slots = v < 17 ? 2 : kMaxPlayers;
  for (int i = 0; i < slots; ++i) {
    b.h_Score[i] = in.I16();
    b.h_GamesWon[i] = in.I16();
    b.h_FoulStreak[i] = in.I16();
    b.h_PendingSpots[i] = uint16_t(in.I16());
    b.h_OnePocket[i] = in.U8();
    b.h_BallsOwed[i] = in.U8();
    b.h_ClockExtensions[i] = in.U8();
    in.View(&b.h_ShotView[i]);
    in.View(&b.h_AimView[i]);
    if (v <= 27) {
      Mirror(b.h_ShotView[i].orient);
      Mirror(b.h_AimView[i].orient);
    }
    // A zero distance in an aim view is replaced by 50; the shot view is taken as stored.
    if (b.h_AimView[i].distance == 0.0) b.h_AimView[i].distance = 50.0;
    // Records before version 51 have no lag distance and get -2 as an unsigned 16-bit value,
    // 65534.
    b.h_LagDistance[i] = v >= 51 ? uint16_t(in.I16()) : uint16_t(-2);
  }
  for (int i = 0; i < slots; ++i)
    for (BowlFrame& f : b.h_FrameSheet[i]) {
      f.total = in.I16();
      f.rolls = in.I16();
      f.flags = in.U8();
      f.bonus = uint16_t(in.I16());
    }
  // Must come before the range checks: the zeros of a truncated block would pass as shooter 0 and
  // breaker 0.
  if (in.bad) return Refuse("the Game block runs past the data"), false;
  if (b.h_Shooter < 0 || b.h_Shooter >= kMaxPlayers || b.h_Breaker < 0 || b.h_Breaker >= kMaxPlayers)
    return Refuse("shooter or breaker out of range"), false;
  if (b.h_MatchGoal < 0) return Refuse("negative games to win"), false;
  // The count of 10 runs from `englishX` over the tip, the requested tip, both butt angles, the
  // tip depth and the speed, which must lie side by side in GameStroke. Testing for NaN first
  // matters, because every comparison with NaN is false and the limits below would let it through.
  if (!Finite(r.cameraOrient, 4) || !Finite(r.cameraLookAt, 3) || !Finite(s.aim, 3) ||
      !Finite(&s.englishX, 10) || !Finite(b.h_SavedCueBall, 3) || !Finite(b.h_SavedSpotBall, 3))
    return Refuse("a value of the Game block is not finite"), false;
  for (int i = 0; i < slots; ++i)
    if (!FiniteView(b.h_ShotView[i]) || !FiniteView(b.h_AimView[i]))
      return Refuse("a view is not finite"), false;
  // A stroke no cue gives: an aim longer than a unit vector, a tip off the
  // ball, an elevation past the steepest, a speed past any cue's. Played, it
  // would send the cue ball off without end.
  constexpr double kSlack = 1e-3, kFastest = 1000.0;
  // An aim of (0.6, 0, 0.8) has length 1 and passes; (1, 0, 1) has 1.414 and is refused. The slack
  // covers the rounding of stored floats. Shorter aims pass, the zero vector included.
  const double aim = std::sqrt(s.aim[0] * s.aim[0] + s.aim[1] * s.aim[1] + s.aim[2] * s.aim[2]);
  if (aim > 1.0 + kSlack || std::fabs(s.englishX) > 1.0 || std::fabs(s.englishY) > 1.0 ||
      std::fabs(s.reqEnglishX) > 1.0 || std::fabs(s.reqEnglishY) > 1.0 || s.tipDepth < -kSlack ||
      s.tipDepth > 1.0 + kSlack || std::fabs(s.buttAngle) > kMaxButtAngle + kSlack ||
      std::fabs(s.setButtAngle) > kMaxButtAngle + kSlack || s.speed < 0.0 || s.speed > kFastest)
    return Refuse("a stroke no cue gives"), false;
  return true;
}

bool ReadBalls(In& in, MatchStateRecord& r) {
  for (RecordBall& ball : r.balls) {
    in.Vec(ball.pos);
    in.Quat(ball.orient);
    ball.color = in.U8();
    ball.patt = in.U8();
    ball.status = in.U8();
    ball.change = in.U8();
    // Status 16 is translated before the check for unknown statuses, so it is taken as off the
    // table. This reader does so for every version, DecodeShotRecord only below 40.
    if (ball.status == 16) ball.status = BALL_OFF_TABLE;
    if (!Finite(ball.pos, 3) || !Finite(ball.orient, 4)) return Refuse("a ball is not finite"), false;
    if (ball.status > BALL_MOVING) return Refuse("a ball status is unknown"), false;
  }
  if (in.bad) return Refuse("the ball block runs past the data"), false;
  return true;
}

// Settings item 9, which the shot records carry as well.
bool ReadCue(In& in, MatchStateRecord& r) {
  const int v = in.v;
  std::memset(r.cueName, 0, sizeof(r.cueName));
  std::memset(r.shaftName, 0, sizeof(r.shaftName));
  // Stays at -1 for records that carry the full stick record (55 and later); the older branches
  // set 0 or 2.
  r.cueOverrideMode = -1;
  if (v >= 55) {
    in.Name(r.cueName, sizeof(r.cueName), 32);
    in.Name(r.shaftName, sizeof(r.shaftName), 32);
    r.stick.index = int32_t(in.U32());
    float* st = &r.stick.half_width;
    for (int i = 0; i < 8; ++i) st[i] = in.F32();
  } else if (v >= 44) {
    in.Name(r.cueName, sizeof(r.cueName), 32);
    in.Name(r.shaftName, sizeof(r.shaftName), 32);
    const int cueType = in.U8();
    // The stored deflection is divided by 22: a stored 40 gives about 1.8181819, the value that
    // records before version 44 are given below.
    const double deflection = in.F32() / 22.0;
    const double boost = in.F32();
    // Starting from an empty stick record keeps the base record's stick from showing through when
    // the stored numbers are not finite and the call below is skipped.
    r.stick = BDEStickSpec{};
    if (std::isfinite(deflection) && std::isfinite(boost)) {
      // The stick record follows the game type, read before.
      SetBDEStickSpecForCueType(r.gameType, cueType, deflection, boost, &r.stick);
    }
    r.cueOverrideMode = 2;
    // Versions 47 to 50 hold one more byte, which has to be consumed to stay in step. Only the
    // value 1 changes the outcome, to mode 0; all others leave mode 2.
    if (v >= 47 && v <= 50) {
      const int8_t flag = int8_t(in.U8());
      if (flag == 1)
        r.cueOverrideMode = 0;
      else if (flag >= 0)
        r.cueOverrideMode = 2;
    }
  } else {
    // Before version 44 the four stored bytes are passed over and a fixed cue is used instead.
    in.Skip(4);
    std::strcpy(r.cueName, "c100");
    SetBDEStickSpecForCueType(r.gameType, 0, 1.8181819, 1.3, &r.stick);
    r.cueOverrideMode = 0;
  }
  const float* st = &r.stick.half_width;
  for (int i = 0; i < 8; ++i)
    if (!std::isfinite(st[i])) return Refuse("the stick record is not finite"), false;
  if (in.bad) return Refuse("the cue block runs past the data"), false;
  return true;
}

bool ReadSettings(In& in, MatchStateRecord& r) {
  const int v = in.v;
  r.gameType = in.I16();
  if (v >= 33) {
    r.rules.breakRule = in.U8();
    r.rules.callShot = in.U8();
    r.rules.threeFoul = in.U8();
    r.rules.lag = in.U8();
    r.rules.variant = int32_t(in.U32());
  } else {
    // Resets the options first, so the ones this old layout lacks do not come from the base
    // record. The variant is 16 bits wide here and 32 from version 33.
    r.rules = GameRuleOptions{};
    r.rules.variant = in.I16();
  }
  r.handicap = GameHandicap{};
  if (v >= 34) {
    r.handicap.kind = in.U8();
    r.handicap.player = in.U8();
    r.handicap.valueA = uint16_t(in.I16());
    r.handicap.valueB = uint16_t(in.I16());
  }
  r.strokeSpeed = in.Scalar();
  r.selectedBall = in.I16();
  r.controlMode = in.I16();
  r.playerCount = in.U8();
  // Checked before the loop, as the count comes from the file and indexes the players array.
  if (r.playerCount > kMaxPlayers) return Refuse("more than 6 players"), false;
  const size_t nameSize = v >= 29 ? 128 : 32;
  for (int i = 0; i < r.playerCount; ++i) {
    in.Name(r.players[i].name, sizeof(r.players[i].name), nameSize);
    r.players[i].kind = int32_t(in.U32());
    if (r.players[i].kind < 0 || r.players[i].kind > 4) return Refuse("unknown player kind"), false;
  }
  r.practice = MatchPlayerEntry{};
  // A practice saved before version 48 has no entry, and the reset above leaves it at the
  // defaults.
  if (r.playerCount == 0 && v >= 48) {
    in.Name(r.practice.name, sizeof(r.practice.name), 128);
    r.practice.kind = int32_t(in.U32());
    if (r.practice.kind < 0 || r.practice.kind > 4) return Refuse("unknown player kind"), false;
  }
  std::memset(r.tableName, 0, sizeof(r.tableName));
  if (v >= 41)
    in.Name(r.tableName, sizeof(r.tableName), 32);
  else
    std::strcpy(r.tableName, "DefaultTable");
  // Starts from default settings, so whatever the version does not store is a default and not the
  // base record's table.
  r.table = TableSettings();
  r.table.SetName(r.tableName);
  // Tells the receiver that the record names only a table choice. Up to version 41 the 16 bytes
  // after the choice are skipped and no individual settings are taken from them.
  r.tableFromChoice = v < 42;
  if (v >= 42) {
    r.table.tableChoice = int32_t(in.U32());
    r.table.cushionCut = in.F32();
    r.table.cushionSpeed = in.F32();
    const float pocket = in.F32();
    r.table.tableSpeed = in.F32();
    r.table.cushionGrab = in.F32();
    r.table.slip = in.F32();
    r.table.cloth = v >= 45 ? int32_t(in.U32()) : -1;
    if (!std::isfinite(pocket) || !std::isfinite(r.table.cushionCut) ||
        !std::isfinite(r.table.cushionSpeed) || !std::isfinite(r.table.tableSpeed) ||
        !std::isfinite(r.table.cushionGrab) || !std::isfinite(r.table.slip))
      return Refuse("a table setting is not finite"), false;
    // The float is limited to a million either way before the cast, because converting a float
    // outside the integer's range is undefined behaviour. A stored 3e9 becomes 1e6, and
    // ClampPocketVariant then brings it into its own range.
    r.table.pocketWidth = TableSettings::ClampPocketVariant(int32_t(pocket < -1e6f  ? -1e6f
                                                                    : pocket > 1e6f ? 1e6f
                                                                                    : pocket));
  } else {
    r.table.tableChoice = int32_t(in.U32());
    in.Skip(16);
  }
  if (r.table.tableChoice < TABLE_CHOICE_NOVICE || r.table.tableChoice > TABLE_CHOICE_CUSTOM)
    return Refuse("unknown table choice"), false;
  if (r.table.cloth < -1 || r.table.cloth > 2) return Refuse("unknown cloth"), false;
  if (!ReadCue(in, r)) return false;
  // Older records carry no physics blocks; the values copied from the base record stay in place
  // and this flag says so.
  r.hasPhysics = v >= 49;
  if (r.hasPhysics) {
    if (in.U32() != kCoreBytes) return Refuse("core physics block of a wrong size"), false;
    float* core = CoreValues(r.core);
    for (int i = 0; i < kCoreValues; ++i) core[i] = in.F32();
    in.Skip(16);
    in.Material(&r.coreBlock);
    in.Material(&r.rail);
    // Covers both a wrong material size word and data that ended early. It stands before the value
    // checks so that the zeros of a short read are not judged as physics.
    if (in.bad) return Refuse("physics blocks of a wrong size"), false;
    for (int i = 0; i < kCoreValues; ++i)
      if (!std::isfinite(core[i])) return Refuse("a physics value is not finite"), false;
    // Played, a value out of range can keep the balls moving without end.
    if (!CorePhysicsInRange(r.core) || !MaterialInRange(r.rail))
      return Refuse("a physics value out of range"), false;
  }
  r.skillLevel = v >= 31 ? in.I16() : 3;
  std::memset(r.roomName, 0, sizeof(r.roomName));
  // A room is given either by name (version 37 and later, with id -1) or by id (earlier, with an
  // empty name), never both.
  r.roomId = -1;
  if (v >= 37)
    in.Name(r.roomName, sizeof(r.roomName), 32);
  else
    r.roomId = in.I16();
  r.clockTime = in.I16();
  r.clockExtensions = in.U8();
  r.clockExtensionLength = in.I16();
  r.fieldOfView = in.Scalar();
  r.animationOption = v >= 50 ? in.U8() : 1;
  r.trainingAids = v >= 29 ? int32_t(in.U32()) : 0;
  // Comes before the value checks so the reason is the right one: in a truncated record the field
  // of view reads as 0 and would otherwise be reported as unusable.
  if (in.bad) return Refuse("the settings block runs past the data"), false;
  if (!Game::IsValidGameType(r.gameType)) return Refuse("game type outside 0-30"), false;
  if (r.handicap.kind > 5) return Refuse("unknown handicap kind"), false;
  if (!std::isfinite(r.strokeSpeed) || !std::isfinite(r.fieldOfView) || r.fieldOfView <= 0.0 ||
      r.fieldOfView >= 180.0)
    return Refuse("stroke speed or field of view unusable"), false;
  if (r.trainingAids < 0 || r.trainingAids > 3) return Refuse("unknown training-aid level"), false;
  return true;
}

bool ReadTourney(In& in, MatchStateRecord& r, MatchStateLink& link) {
  TourneyState& t = r.tourney;
  t = TourneyState{};
  t.running = in.U8() != 0;
  if (!t.running) return !in.bad || (Refuse("the tournament block runs past the data"), false);
  t.format = in.I16();
  t.players = in.I16();
  t.currentMatch = in.I16();
  t.currentRound = in.I16();
  if (in.bad) return Refuse("the tournament block runs past the data"), false;
  if (t.format != 0 && t.format != 1) return Refuse("unknown tournament format"), false;
  // A power of two shares no bit with the number below it: 8 & 7 is 0, while 12 & 11 is 8 and is
  // refused.
  if (t.players < 2 || t.players > 64 || (t.players & (t.players - 1)) != 0)
    return Refuse("a field that is no power of two from 2 to 64"), false;
  // The bracket size fixes how many matches are read, so it is checked against the array's
  // capacity before the loop fills it.
  const int size = link.BracketSize(t.format, t.players);
  if (size <= 0 || size > kMaxTourneyMatches) return Refuse("a bracket that does not fit"), false;
  t.matchCount = int16_t(size);
  if (t.currentMatch < 0 || t.currentMatch >= size) return Refuse("current match outside the bracket"), false;
  // Counts the halvings down to one player: a field of 16 gives 4 rounds, so the last index is 3.
  // With double elimination it is 3 * 4 - 1 = 11: 4 winners' rounds, 6 losers' rounds and 2
  // finals.
  int rounds = 0;
  while ((t.players >> (rounds + 1)) > 0) ++rounds;
  // Double elimination: the losers' rounds, the final and a second final follow the winners'.
  const int lastRound = t.format == 1 ? 3 * rounds - 1 : rounds - 1;
  if (t.currentRound < 0 || t.currentRound > lastRound)
    return Refuse("current round outside the bracket"), false;
  // Stored roster indexes are judged against the roster as it is now, so a save can be refused if
  // the roster has become shorter than the one it was made with.
  const int roster = link.RosterSize();
  for (int m = 0; m < size; ++m) {
    for (int16_t& value : t.matches[m].values) value = in.I16();
    if (in.bad) return Refuse("a bracket that does not fit"), false;
    // A match whose first id is -1 is not checked further. In the others, -1 is allowed as a
    // roster index.
    if (t.matches[m].values[TMV_ID1] == -1) continue;
    for (int k : {TMV_ROSTER1, TMV_ROSTER2}) {
      const int index = t.matches[m].values[k];
      if (index != -1 && (index < 0 || index >= roster))
        return Refuse("a roster index outside the roster"), false;
    }
  }
  return true;
}

// The seats: every byte of the Game block that later names a player slot or a
// side, against the record's players (a practice names none: its slots are
// only the views').
bool CheckSeats(const MatchStateRecord& r) {
  const GameLiveBlock& b = r.block;
  // The Game block is read before the player count is known, so ReadGameBlock could only test
  // against the maximum. In a game of two players a shooter of 3 passes there and is refused here.
  const int seats = r.playerCount > 0 ? r.playerCount : kMaxPlayers;
  if (b.h_TeamPlay > 2) return Refuse("unknown team-play mode"), false;
  for (uint8_t partner : b.h_NextPartner)
    if (partner > 1 && partner != 0xFF) return Refuse("a next partner out of range"), false;
  // Also applies to the team mode inferred for versions 38 to 52.
  if (b.h_TeamPlay != 0 && r.playerCount != 4) return Refuse("team play without four players"), false;
  if (b.h_Shooter < 0 || b.h_Shooter >= seats || b.h_Breaker < 0 || b.h_Breaker >= seats)
    return Refuse("shooter or breaker out of range"), false;
  if (b.h_ResultPlayer < -1 || b.h_ResultPlayer >= seats || b.h_BreakShooter < -1 ||
      b.h_BreakShooter >= seats)
    return Refuse("a result's player out of range"), false;
  // In this game the byte is used as an index into the frame sheet, so it must stay below the
  // number of frames.
  if (r.gameType == GT_BOWLLIARDS)
    for (uint8_t frame : b.h_BallsOwed)
      if (frame >= kFrameSheetFrames) return Refuse("a frame outside the frame sheet"), false;
  return true;
}

// The balls of the game type that are on the table: inside the largest bed any
// table has, and no two in one another.
constexpr double kLargestBed = 100.0;  // ball radii from the centre spot
constexpr double kOverlap = 1.8;       // centres closer than this (touching is 2) overlap

bool CheckPositions(const MatchStateRecord& r) {
  // The count depends on game type and variant, so this check runs after the settings are read.
  // For a shot record both come from the base record.
  const int count = GameSet::BallCountFor(r.gameType, uint32_t(r.rules.variant));
  const int n = count < 0 ? 0 : (count > kRecordBalls ? kRecordBalls : count);
  for (int i = 0; i < n; ++i) {
    const RecordBall& a = r.balls[i];
    if (a.status == BALL_OFF_TABLE) continue;
    // All three coordinates are tested, the height included.
    for (double c : a.pos)
      if (std::fabs(c) > kLargestBed) return Refuse("a ball off the bed"), false;
    for (int j = 0; j < i; ++j) {
      const RecordBall& o = r.balls[j];
      if (o.status == BALL_OFF_TABLE) continue;
      // Only the distance in the horizontal plane counts. Squares are compared to avoid a root:
      // offsets of 1.2 and 1.3 give 3.13, below the limit of 3.24, and are refused; touching balls
      // give 4 and pass.
      const double dx = a.pos[0] - o.pos[0], dz = a.pos[2] - o.pos[2];
      if (dx * dx + dz * dz < kOverlap * kOverlap) return Refuse("two balls in one another"), false;
    }
  }
  return true;
}

}  // namespace

// Returns the number of bytes used, or 0 when the record does not fit; the buffer then holds a
// partial record that must not be kept.
size_t EncodeMatchState(const MatchStateRecord& r, uint8_t* buffer, size_t capacity) {
  Out o{buffer, capacity};
  o.U32(kMatchStateHeader);
  // These zeros put the marker at byte 50, the offset to which the reader jumps after the header.
  for (int i = 0; i < 46; ++i) o.U8(0);
  o.U8(0);  // online-save marker
  o.U32(uint32_t(r.modeBits));
  WriteGameBlock(o, r);
  // 32 bytes a ball, as the positions are stored as floats here; the shot record keeps them as
  // doubles and needs 44.
  for (const RecordBall& b : r.balls) {
    o.Vec(b.pos);
    o.Quat(b.orient);
    o.U8(b.color);
    o.U8(b.patt);
    o.U8(b.status);
    o.U8(b.change);
  }
  WriteSettings(o, r);
  WriteTourney(o, r.tourney);
  if (o.overflow) {
    geLogPrintf(g_MessageLogger, 0, 0, "WriteGameState - the record does not fit %zu bytes", capacity);
    return 0;
  }
  return o.pos;
}

bool DecodeMatchState(const uint8_t* buffer, size_t length, const MatchStateRecord& base,
                      MatchStateLink& link, MatchStateRecord* out) {
  // 55 bytes are the header (4), the zeros (46), the marker (1) and the mode bits (4). This
  // minimum also makes it valid to set the position to 50 without a check.
  if (!buffer || length < 55) return Refuse("too short"), false;
  In in{buffer, length};
  const uint32_t header = in.U32();
  // The low half is the format, the high half the version: 0x00390002 is format 2, version 57.
  // Anything from 0x003A0000 up is version 58 or later.
  if ((header & 0xFFFF) != 2 || header >= 0x003A0000) return Refuse("unknown format or version"), false;
  in.v = int(header >> 16);
  in.pos = 50;
  // Decoding works on a copy of the base record: fields missing from an old version keep their
  // current values, and `out` is assigned only after every check has passed.
  MatchStateRecord r = base;
  r.version = in.v;
  // The marker byte exists from version 36; in older records the next field starts right at byte
  // 50.
  if (in.v >= 36 && in.U8() != 0) return Refuse("an online save"), false;
  if (in.v >= 20 && in.v <= 41) in.Skip(4);
  r.modeBits = int32_t(in.U32());
  // The order matters: the blocks lie in this sequence, and the last two checks need the player
  // count and game type from the settings. The chain stops at the first refusal, so the kept
  // reason is the first one. Bytes after the tournament block are not looked at, which lets a
  // padded buffer be read.
  if (!ReadGameBlock(in, r) || !ReadBalls(in, r) || !ReadSettings(in, r) || !ReadTourney(in, r, link) ||
      !CheckSeats(r) || !CheckPositions(r))
    return false;
  *out = r;
  return true;
}

// Writes no header, version, settings or players. Whoever stores the shot must keep the version
// beside it and supply the match's own record when decoding.
size_t EncodeShotRecord(const MatchStateRecord& r, uint8_t* buffer, size_t capacity) {
  Out o{buffer, capacity};
  for (const RecordBall& b : r.balls) {
    for (double p : b.pos) o.F64(p);
    o.Quat(b.orient);
    o.U8(b.color);
    o.U8(b.patt);
    o.U8(b.status);
    o.U8(b.change);
  }
  WriteGameBlock(o, r);
  WriteCue(o, r);
  if (o.overflow) {
    geLogPrintf(g_MessageLogger, 0, 0, "Record_Save - the shot record does not fit %zu bytes", capacity);
    return 0;
  }
  return o.pos;
}

// `base` has to be the match the shot belongs to: the game type used for old cues, the variant and
// the player count are not in the shot and are taken from it. As with a match record, `out` is
// untouched on refusal.
bool DecodeShotRecord(const uint8_t* buffer, size_t length, int version, const MatchStateRecord& base,
                      MatchStateRecord* out) {
  if (!buffer || version < 0 || version > kMatchStateVersion)
    return Refuse("shot record of an unknown version"), false;
  In in{buffer, length};
  in.v = version;
  MatchStateRecord r = base;
  for (RecordBall& b : r.balls) {
    // Positions are doubles in every version, whereas the orientation goes through Scalar and
    // changes width at version 21.
    for (double& p : b.pos) p = in.F64();
    in.Quat(b.orient);
    b.color = in.U8();
    b.patt = in.U8();
    b.status = in.U8();
    b.change = in.U8();
    if (version < 40 && b.status == 16) b.status = BALL_OFF_TABLE;
    if (!Finite(b.pos, 3) || !Finite(b.orient, 4)) return Refuse("a ball of the shot is not finite"), false;
    if (b.status > BALL_MOVING) return Refuse("a ball status of the shot is unknown"), false;
  }
  if (in.bad) return Refuse("the shot record runs past the data"), false;
  // The cue follows the Game block directly, as EncodeShotRecord writes it. Seats and positions
  // are checked last, against the player count and game type of the base record.
  if (!ReadGameBlock(in, r) || !ReadCue(in, r) || !CheckSeats(r) || !CheckPositions(r)) return false;
  *out = r;
  return true;
}
