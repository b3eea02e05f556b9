/*
 * Writes a match to a recording file as it is played and later plays such a file back through the
 * running game. Both directions share the one module state m, which holds a single open file and a
 * single record buffer, so recording and playback exclude each other. Record_Save must begin with
 * RECORD_SAVE_INIT, which opens the file and allocates the buffer that later saves fill from byte
 * 4 on. Record_Play with a path checks the file, scans it into a table of offsets and applies the
 * full record at its head. Later calls without a path act on the recorder state, waiting, stepping
 * or playing one record at a time.
 */
#include "match/record/Recorder.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "engine/log/geMessageLogger.h"
#include "engine/time/geGameClock.h"
#include "match/aids/TrackingLines.h"
#include "match/control/Control.h"
#include "match/cues/CueManager.h"
#include "match/game/GameSet.h"
#include "match/game/GameStack.h"
#include "match/links/CameraLink.h"
#include "match/links/CueLink.h"
#include "match/links/GameProcLink.h"
#include "match/links/PlayersLink.h"
#include "match/links/SceneLink.h"
#include "match/links/ShellLink.h"
#include "match/links/StatusLink.h"
#include "match/links/TrainerLink.h"
#include "match/record/MatchState.h"
#include "match/record/MatchStateRecord.h"

namespace {

// Holds one record with its 4-byte header, so a payload can take at most 4092 of the 4096 bytes.
// The readers refuse longer records before they read a body into it.
constexpr size_t kBufferSize = kMatchStateSize;
// Length 4 in the low 24 bits and type 5 in the top byte: a record that is a header and nothing
// else.
constexpr uint32_t kEofHeader = 0x05000004;

// The file serves both directions, and writing tells which one is active. FreeAll resets the
// buffer, the table and the counters but leaves the path, the quit fields, the wait and
// playbackEnded, which are still read after a recording or playback is over.
struct RecorderModule {
  FILE* file = nullptr;
  bool writing = false;
  char folder[1024] = {};
  char path[1700] = {};
  std::unique_ptr<uint8_t[]> buffer;
  std::vector<long> positions;  // file offsets; the last is where the records end
  // Equals positions.size() after a scan and so includes the end entry: three records give a count
  // of 4, and the last playable index is count - 2.
  int count = 0;                // records in the table
  // Index of the record the next playing step reads. Index 0 is the full record applied on
  // opening, so playback runs from 1.
  int next = 0;
  int corruptAt = -1;  // index of a record the scan found unusable
  // Version of the full record that was last restored. Shot records are decoded with it because
  // DecodeShotRecord takes the version from outside the record.
  int version = kMatchStateVersion;
  // Milliseconds left before a stepped Record_Play acts again, counted from the clock tick in
  // waitFrom.
  int wait = 0;
  uint32_t waitFrom = 0;
  bool quit = false;
  int quitSlot = -1;
  bool playbackEnded = false;
};

RecorderModule m;

// Returns a reference, so callers both read and set the state through it. Without a Control the
// state lives in the static instead.
int& RecorderState() {
  static int none = RECORDER_NONE;
  return g_Control ? g_Control->recorderState : none;
}

void Log(const char* text) { geLogPrintf(g_MessageLogger, 0, 2, "%s", text); }

void CloseFile() {
  if (m.file) std::fclose(m.file);
  m.file = nullptr;
  m.writing = false;
}

// Can be called repeatedly, since closing a null file does nothing. Anything still needed from the
// buffer or the table has to be taken out before this call.
void FreeAll() {
  CloseFile();
  m.buffer.reset();
  m.positions.clear();
  m.count = 0;
  m.next = 0;
  m.corruptAt = -1;
}

// Least significant byte first whatever the machine's byte order: 0x05000004 is stored as 04 00 00
// 05. Get32 is its exact reverse.
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
uint32_t Get32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Writes and flushes; a failure ends the recording so that nothing more is lost
// silently.
bool WriteOut(const uint8_t* data, size_t n) {
  if (!m.file || !m.writing) return false;
  // The flush after each record hands it to the system at once, so a program that ends abruptly
  // leaves the records before that point in the file.
  if (std::fwrite(data, 1, n, m.file) == n && std::fflush(m.file) == 0) return true;
  geLogPrintf(g_MessageLogger, 0, 0, "Record_Save - write failed, the recording ends");
  // This frees the buffer too, so after a false result a caller must not touch m.buffer until the
  // next RECORD_SAVE_INIT.
  FreeAll();
  RecorderState() = RECORDER_NONE;
  return false;
}

// The payload must already stand at byte 4 of the buffer; only the header is filled in here. The
// stored length counts the header, so a one-byte event gets length 5, and the type goes into the
// top byte.
bool WriteRecord(int type, size_t payload) {
  Put32(m.buffer.get(), uint32_t(payload + 4) | uint32_t(type) << 24);
  return WriteOut(m.buffer.get(), payload + 4);
}

// A file-name part: only what a saved file's name may hold.
void LegalPart(char* out, size_t size, const char* in) {
  size_t n = 0;
  // Stops one short of size to leave room for the terminator, so long names are cut. A null name
  // gives an empty part.
  for (const char* p = in ? in : ""; *p && n + 1 < size; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    // Bytes from 0x80 up pass unchanged, which keeps UTF-8 names whole. Path separators and dots
    // become underscores, so "a/b.c" gives "a_b_c" and a player's name cannot lead out of the
    // folder.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                    c == '-' || c == '_' || c == '(' || c == ')' || c == '\'' || c == '&' || c == '+' ||
                    c >= 0x80;
    out[n++] = ok ? char(c) : '_';
  }
  out[n] = 0;
  if (n > 0 && out[0] == '.') out[0] = '_';
}

void StripAtBang(char* name) {
  if (char* bang = std::strchr(name, '!')) *bang = 0;
}

void BuildFileName() {
  MatchStateLink& link = links::MatchState();
  char game[64], first[160], second[160], player[340];
  LegalPart(game, sizeof(game), link.GameTypeName(g_Game ? g_Game->h_GameType : 0));
  MatchPlayerEntry players[kMaxPlayers]{};
  int n = link.GetMatchPlayers(players);
  if (n > kMaxPlayers) n = kMaxPlayers;
  char date[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_mon counts from 0 and tm_year from 1900, hence the + 1 and the remainder: a tm_year of 124
  // prints as 24. The seconds keep two recordings of the same players apart.
  std::snprintf(date, sizeof(date), "%02d%02d%02d-%02d%02d%02d", local.tm_mon + 1, local.tm_mday,
                local.tm_year % 100, local.tm_hour, local.tm_min, local.tm_sec);
  char name[600];
  // No match players means a practice, which gets a fixed word in place of the names.
  if (n <= 0) {
    std::snprintf(name, sizeof(name), "%s, %s, %s%s", game, "Trick", date, ".rhr");
  } else {
    char stripped[129];
    std::snprintf(stripped, sizeof(stripped), "%s", players[0].name);
    StripAtBang(stripped);
    LegalPart(first, sizeof(first), stripped);
    if (n == 1) {
      std::snprintf(name, sizeof(name), "%s, %s, %s%s", game, first, date, ".rhr");
    } else {
      LegalPart(second, sizeof(second), players[1].name);
      std::snprintf(player, sizeof(player), "%s vs %s", first, second);
      std::snprintf(name, sizeof(name), "%s, %s, %s%s", game, player, date, ".rhr");
    }
  }
  std::snprintf(m.path, sizeof(m.path), "%s/%s", m.folder, name);
}

bool SaveInit() {
  // Drops whatever was open before, a recording or a playback, so the steps below start from an
  // empty module.
  FreeAll();
  if (!m.folder[0]) {
    geLogPrintf(g_MessageLogger, 0, 0, "Record_Save - no recording folder");
    return false;
  }
  BuildFileName();
  m.file = std::fopen(m.path, "wb");
  if (!m.file) {
    geLogPrintf(g_MessageLogger, 0, 0, "Record_Save - cannot create %s", m.path);
    return false;
  }
  m.writing = true;
  m.buffer = std::make_unique<uint8_t[]>(kBufferSize);
  // These 8 bytes precede the first record, which is why the scan starts at offset 8.
  uint8_t head[8];
  Put32(head, kRecordingMagic);
  Put32(head + 4, kRecordingVersion);
  if (!WriteOut(head, sizeof(head))) return false;
  Log("Record_Save - RECORD_SAVE_INIT ***********************");
  return true;
}

// Packs the shot from the undo copy, its ball states and the current cue, not from the live block.
// Playback puts this position on the table and then shoots from it.
bool SaveShot() {
  Game& g = *g_Game;
  auto r = std::make_unique<MatchStateRecord>();
  r->block = g.h_Undo;
  CameraView cam{};
  links::Camera().CopyView(&cam);
  std::memcpy(r->cameraOrient, cam.orient, sizeof(r->cameraOrient));
  std::memcpy(r->cameraLookAt, cam.eye, sizeof(r->cameraLookAt));
  for (int i = 0; i < kRecordBalls; ++i) {
    const BallDisplayState& b = g.h_UndoBallStates[i];
    std::memcpy(r->balls[i].pos, b.d_loc, sizeof(b.d_loc));
    std::memcpy(r->balls[i].orient, b.d_orient, sizeof(b.d_orient));
    r->balls[i].color = b.d_color;
    r->balls[i].patt = b.d_patt;
    r->balls[i].status = b.d_status;
    r->balls[i].change = b.d_change;
  }
  r->gameType = g.h_GameType;
  if (g_CueManager) {
    std::snprintf(r->cueName, sizeof(r->cueName), "%s", g_CueManager->GetCueName(g_CueManager->CurrentCue()));
    std::snprintf(r->shaftName, sizeof(r->shaftName), "%s",
                  g_CueManager->GetCueName(g_CueManager->CurrentShaft()));
    g_CueManager->SetBDEStickSpec(-1, r->stick);
  } else {
    // Without a cue manager the names stay empty and the stick is the play cue of the game type.
    SetBDEStickSpecForCueType(g.h_GameType, 0, 1.0, 1.3, &r->stick);
  }
  // The first 4 bytes stay free for the header WriteRecord puts there, and the capacity passed is
  // smaller by the same 4.
  const size_t n = EncodeShotRecord(*r, m.buffer.get() + 4, kBufferSize - 4);
  if (n == 0) return false;
  if (!WriteRecord(RECORD_SAVE_SHOT, n)) return false;
  Log("Record_Save - RECORD_SAVE_SHOT ***********************");
  return true;
}

// Also serves when nothing is being written: it then writes nothing, still frees the module and
// resets the state, and returns true.
bool SaveEof() {
  bool ok = true;
  if (m.file && m.writing) {
    uint8_t head[4];
    Put32(head, kEofHeader);
    ok = WriteOut(head, sizeof(head));
  }
  FreeAll();
  RecorderState() = RECORDER_NONE;
  Log("Record_Save - RECORD_SAVE_EOF ***********************");
  return ok;
}

// ------------------------------------------------------------------ playback

bool ReadAt(int index, uint32_t* type, size_t* length) {
  // The end entry passes this test as well; PlayIndex keeps it out by stopping at count - 1.
  if (index < 0 || index >= m.count || !m.file) return false;
  if (std::fseek(m.file, m.positions[index], SEEK_SET) != 0) return false;
  uint8_t* b = m.buffer.get();
  if (std::fread(b, 1, 4, m.file) != 4) return false;
  const uint32_t header = Get32(b);
  *length = header & 0xFFFFFF;
  *type = header >> 24;
  // A length under 4 would make the subtraction below wrap around, and one over the buffer size
  // would write past its end.
  if (*length < 4 || *length > kBufferSize) return false;
  return std::fread(b + 4, 1, *length - 4, m.file) == *length - 4;
}

// Applies the full record now in the buffer, whose length includes the header. ReadMatchStateInto
// goes first because everything after it works on the game, undo copy and stored cue which that
// call fills in.
bool RestoreFull(size_t length) {
  auto r = std::make_unique<MatchStateRecord>();
  if (!ReadMatchStateInto(m.buffer.get() + 4, length - 4, false, true, r.get())) return false;
  m.version = r->version;
  if (g_GameSet) {
    g_GameSet->SetGameActive(true);
    if (!g_GameSet->SetupBalls()) return false;
  }
  ApplyLoadedCue();
  Game& g = *g_Game;
  // Bit 2 alone is enough to restore the aim aids. Otherwise it takes two or more players, a
  // person as the shooter and bit 4 clear: with two people, mode bits 0x10 leave the aids alone,
  // while 0x14 restores them.
  const bool modeBit2 = (uint32_t(r->modeBits) & 4u) != 0;
  const int shooter = g.h_Undo.h_Shooter;
  const int kind = g.h_PlayerCount > 0 ? links::Players().Kind(shooter) : -1;
  const bool person = kind == PLAYER_LOCAL || kind == PLAYER_ONLINE || kind == PLAYER_PROFILE;
  if (!links::Trainer().IsRunning() &&
      (modeBit2 || (g.h_PlayerCount >= 2 && person && !(uint32_t(r->modeBits) & 0x10u))))
    links::Shell().RestoreAimAids();
  FixBowlliardsShooter();
  // Comes after RestoreAimAids so that the tracking lines are off during playback whatever that
  // call switched on.
  SetTrackingLines(false);
  links::Status().SetDirty(3);
  links::Status().ResetPanels();
  links::Camera().SetUpdateFlags();
  return true;
}

// The one way out of a running playback. It undoes what playback switched on, the suppressed
// statistics and the record bar, and sets the state the game continues in. With quiet set it shows
// no message and leaves the game active flag alone.
void EndPlayback(int* state, bool quiet, bool damaged = false) {
  CloseFile();
  FreeAll();
  links::MatchState().SetStatisticsSuppressed(false);
  links::Status().ShowRecordBar(false);
  m.playbackEnded = true;
  if (!quiet) {
    char text[256];
    // The slot came from the file, so it is checked against the players now in the match before a
    // name is looked up.
    const char* name =
        m.quitSlot >= 0 && m.quitSlot < kMaxPlayers && g_Game && m.quitSlot < g_Game->h_PlayerCount
            ? links::Players().Name(m.quitSlot)
            : nullptr;
    // Damage takes precedence over a quit seen earlier in the same recording.
    if (damaged)
      std::snprintf(text, sizeof(text), "The recording is damaged: the playback has ended");
    else if (m.quit && name)
      std::snprintf(text, sizeof(text), "The match playback has ended because %s quit", name);
    else
      std::snprintf(text, sizeof(text), "The playback has ended");
    links::Status().ShowMessage("Notice", text);
    if (g_GameSet) g_GameSet->SetGameActive(false);
  }
  RecorderState() = RECORDER_NONE;
  if (state) *state = g_GameStack ? g_GameStack->Pop(GS_AIM) : GS_AIM;
}

void Corrupt(int* state, bool quiet) {
  geLogPrintf(g_MessageLogger, 0, 0, "Corrupt Recording Aborting");
  EndPlayback(state, quiet, true);
}

void PlayShot(size_t length, int* state, bool quiet) {
  Game& g = *g_Game;
  auto base = std::make_unique<MatchStateRecord>();
  // Starting from the live block keeps the current value of any field the shot record does not
  // hold.
  base->block = g.Live();
  // The shot is checked against the match the recording's head set up.
  base->playerCount = g.h_PlayerCount;
  base->gameType = g.h_GameType;
  base->rules = g.h_RuleOptions;
  auto r = std::make_unique<MatchStateRecord>();
  if (!DecodeShotRecord(m.buffer.get() + 4, length - 4, m.version, *base, r.get()))
    return Corrupt(state, quiet);
  // The cue ball's displayed position has to be taken before the loop overwrites ball 0; it goes
  // into h_SavedCueBall further down.
  double kept[3];
  std::memcpy(kept, g_BallStates[0].d_loc, sizeof(kept));
  for (int i = 0; i < kRecordBalls; ++i) {
    BallDisplayState& b = g_BallStates[i];
    std::memcpy(b.d_loc, r->balls[i].pos, sizeof(b.d_loc));
    std::memcpy(b.d_orient, r->balls[i].orient, sizeof(b.d_orient));
    b.d_color = r->balls[i].color;
    b.d_patt = r->balls[i].patt;
    b.d_status = r->balls[i].status;
    // Set to 1 whatever the record holds, so every ball counts as changed after the jump to the
    // recorded position.
    b.d_change = 1;
  }
  g.Live() = r->block;
  std::memcpy(g.h_SavedCueBall, kept, sizeof(kept));
  links::Status().UpdateAll();
  if (g_Control) g_Control->strokeSpeed = g.h_Stroke.speed;
  if (g_CueManager) {
    char cue[32] = {}, shaft[32] = {};
    // A cue or shaft the cue manager does not know is passed as an empty name, while the recorded
    // stick values are used either way.
    if (g_CueManager->FindCue(r->cueName) >= 0) std::memcpy(cue, r->cueName, sizeof(cue));
    if (g_CueManager->FindCue(r->shaftName) >= 0) std::memcpy(shaft, r->shaftName, sizeof(shaft));
    g_CueManager->SetOverride(cue, shaft, r->stick, g.h_PivotMode);
    g_CueManager->ChangeTurn();
  }
  g.h_ReturnState = GS_VIEW;
  // Stays on from the first played shot until EndPlayback clears it, so that replayed shots are
  // kept out of the statistics.
  links::MatchState().SetStatisticsSuppressed(true);
  const int t = g.h_GameType;
  // In these games h_CalledPocket is compared with a side: with 1 stored there and a shooter on
  // side 0, the swap is on.
  if (Game::IsCaromGame(t) || t == GT_ENGLISH_BILLIARDS)
    links::Scene().SetCueBallSwap(g.h_CalledPocket != g.SideOf(g.h_Shooter));
  geLogPrintf(g_MessageLogger, 0, 0, "RECORD Shooting Shot");
  *state = GS_RECORD_SHOOT;
}

// The first switch checks the record and deals with the types that need no pause; the second
// performs the events. An event with a missing or out-of-range byte therefore ends the playback
// before it reaches the game flow.
void PlayRecord(uint32_t type, size_t length, int* state, bool quiet, int* reported) {
  const uint8_t value = length > 4 ? m.buffer[4] : 0;
  const bool hasByte = length >= 5;
  switch (type) {
    case RECORD_SAVE_SHOT:
      return PlayShot(length, state, quiet);
    case RECORD_SAVE_PLAYER_QUITS:
      if (!hasByte || value >= kMaxPlayers) return Corrupt(state, quiet);
      g_Game->h_ResultPlayer = int8_t(value);
      // Only noted here. The end record that Record_Save writes right after a quit then ends the
      // playback, and EndPlayback uses the slot to name the player.
      m.quit = true;
      m.quitSlot = value;
      return;
    case RECORD_SAVE_EOF:
      return EndPlayback(state, quiet);
    case RECORD_EVENT_MISCALL:
    case RECORD_EVENT_RESIGN:
    case RECORD_EVENT_RERACK:
    case RECORD_EVENT_CHANGE_TURN:
    case RECORD_EVENT_SPOT_BALL:
    case RECORD_EVENT_RACK_AGAIN:
      if (!hasByte) return Corrupt(state, quiet);
      if (type == RECORD_EVENT_RESIGN && value >= kMaxPlayers) return Corrupt(state, quiet);
      if (type == RECORD_EVENT_SPOT_BALL && value >= kBallDisplayCount) return Corrupt(state, quiet);
      break;
    // These types are skipped without a delay, and the next call goes on with the following
    // record.
    case 0:
    case RECORD_SAVE_FULL:
    case 6:
      return;
    default:
      return Corrupt(state, quiet);
  }
  switch (type) {
    case RECORD_EVENT_MISCALL:
      g_Game->h_ResultCode = RC_MISCALL;
      links::Status().ShowShotResult();
      break;
    case RECORD_EVENT_RESIGN:
      links::GameProc().Resign(value);
      break;
    case RECORD_EVENT_RERACK:
      links::GameProc().Rerack(0);
      break;
    case RECORD_EVENT_CHANGE_TURN:
      links::GameProc().ChangeTurn(0, value, 0, 0);
      break;
    case RECORD_EVENT_SPOT_BALL:
      links::GameProc().SpotBall(value);
      break;
    case RECORD_EVENT_RACK_AGAIN:
      links::GameProc().RackAgain(0);
      break;
    default:
      break;
  }
  // Leaves two seconds to see the event before the next record plays. A shot returns earlier and
  // sets no delay here.
  Record_SetPlaybackDelay(2000, reported);
}

// Reads the record at index and plays it; the end of the table (or a record
// cut off by the end of the file) ends the playback cleanly.
void PlayIndex(int index, int* state, bool quiet, int* reported) {
  // Tested before the end of the table because a damaged record is followed directly by the end
  // entry.
  if (index == m.corruptAt) return Corrupt(state, quiet);
  uint32_t type = 0;
  size_t length = 0;
  if (index >= m.count - 1 || !ReadAt(index, &type, &length)) return EndPlayback(state, quiet);
  // Moved on before the record is played, since playing it can end the playback and reset next to
  // 0.
  m.next = index + 1;
  PlayRecord(type, length, state, quiet, reported);
}

// The recording's head read and checked whole before anything of the running
// game or of the recorder changes: a refused file leaves both as they were.
bool HeadReads(const char* path) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  uint8_t head[8];
  // The second read puts the record header over the magic in the same array, so from here on the
  // first four bytes of head are the length and type.
  bool ok =
      std::fread(head, 1, 8, f) == 8 && Get32(head) == kRecordingMagic && std::fread(head, 1, 4, f) == 4;
  const uint32_t length = Get32(head) & 0xFFFFFF;
  ok = ok && (Get32(head) >> 24) == RECORD_SAVE_FULL && length >= 4 && length <= kBufferSize;
  // The header has already been read, so a record of length 1000 leaves 996 bytes. A refused
  // header gives an empty body.
  std::vector<uint8_t> body(ok ? length - 4 : 0);
  ok = ok && std::fread(body.data(), 1, body.size(), f) == body.size();
  std::fclose(f);
  if (!ok || !g_Game) return false;
  auto base = std::make_unique<MatchStateRecord>();
  base->block = g_Game->h_Undo;
  auto record = std::make_unique<MatchStateRecord>();
  // The decoded record is thrown away: this is only the test. OpenPlayback reads the head again
  // and applies it.
  return DecodeMatchState(body.data(), body.size(), *base, links::MatchState(), record.get());
}

bool OpenPlayback(const char* path, int* state) {
  // Has to come before FreeAll, which would drop a running recording or playback for a file that
  // cannot be played.
  if (!HeadReads(path)) {
    geLogPrintf(g_MessageLogger, 0, 0, "Record_Play - %s is no recording this program can play", path);
    return false;
  }
  FreeAll();
  m.file = std::fopen(path, "rb");
  if (!m.file) return false;
  uint8_t head[8];
  if (std::fread(head, 1, 8, m.file) != 8 || Get32(head) != kRecordingMagic) {
    FreeAll();
    return false;
  }
  m.buffer = std::make_unique<uint8_t[]>(kBufferSize);
  Record_ScanPositions();
  uint32_t type = 0;
  size_t length = 0;
  // The smallest table that can be played has two entries, the full record and the end. ReadAt
  // also leaves that record in the buffer, where RestoreFull expects it.
  if (m.count < 2 || m.corruptAt == 0 || !ReadAt(0, &type, &length) || type != RECORD_SAVE_FULL) {
    FreeAll();
    return false;
  }
  m.next = 1;
  RecorderState() = RECORDER_PAUSED;
  if (!RestoreFull(length)) {
    FreeAll();
    RecorderState() = RECORDER_NONE;
    return false;
  }
  g_Game->RestoreUndo();
  links::Status().ResetPanels();
  if (g_Control) g_Control->Reset(true, false);
  // Set once more after the Control's Reset, so the playback opens paused whatever that call does
  // to the state.
  RecorderState() = RECORDER_PAUSED;
  links::MatchState().SetPlaybackView(links::Shell().GetPref(UP_ADVERSARY_CAMERA, false));
  if (state) *state = GS_VIEW;
  links::Status().ShowRecordBar(true);
  m.quit = false;
  m.quitSlot = -1;
  // The first wait counts from the opening.
  Record_SetPlaybackDelay(1000, nullptr);
  m.playbackEnded = false;
  return true;
}

}  // namespace

// Returns false when a record could not be written or no recording is open. A type that is not
// listed writes nothing and returns true.
bool Record_Save(int type, int value) {
  switch (type) {
    case RECORD_SAVE_INIT:
      return SaveInit();
    case RECORD_SAVE_FULL: {
      if (!m.writing || !g_Game) return false;
      const size_t n = WriteGameState(m.buffer.get() + 4, kBufferSize - 4);
      if (n == 0) return false;
      if (!WriteRecord(RECORD_SAVE_FULL, n)) return false;
      Log("Record_Save - RECORD_SAVE_FULL ***********************");
      return true;
    }
    case RECORD_SAVE_SHOT:
      if (!m.writing || !g_Game) return false;
      return SaveShot();
    case RECORD_SAVE_PLAYER_QUITS: {
      if (!m.writing || !g_Game) return false;
      // The result player goes in as one byte, and playback refuses a value of kMaxPlayers or
      // more.
      m.buffer[4] = uint8_t(g_Game->h_ResultPlayer);
      const bool ok = WriteRecord(RECORD_SAVE_PLAYER_QUITS, 1);
      Log("Record_Save - RECORD_SAVE_PLAYER_QUITS ***********************");
      // SaveEof stands first so that it runs even when the quit record failed; with the operands
      // swapped, a failure would skip the closing and the state reset.
      return SaveEof() && ok;
    }
    case RECORD_SAVE_EOF:
      return SaveEof();
    case RECORD_EVENT_MISCALL:
    case RECORD_EVENT_RESIGN:
    case RECORD_EVENT_RERACK:
    case RECORD_EVENT_CHANGE_TURN:
    case RECORD_EVENT_SPOT_BALL:
    case RECORD_EVENT_RACK_AGAIN: {
      if (!m.writing) return false;
      // An event carries one byte, so only the low 8 bits of value reach the file.
      m.buffer[4] = uint8_t(value);
      if (!WriteRecord(type, 1)) return false;
      geLogPrintf(g_MessageLogger, 0, 2, "Record_Save Event - %d ***********************", type);
      return true;
    }
    default:
      return true;
  }
}

// Builds the offset table from the record lengths alone, without reading a body. Records of 3000,
// 900 and 4 bytes give the offsets 8, 3008, 3908 and the end 3912, a count of 4.
void Record_ScanPositions() {
  m.positions.clear();
  m.count = 0;
  m.corruptAt = -1;
  if (!m.file) return;
  geLogPrintf(g_MessageLogger, 0, 5, "FILE POSITIONS ********************* ");
  std::fseek(m.file, 0, SEEK_END);
  const long end = std::ftell(m.file);
  long pos = 8;
  for (;;) {
    if (m.positions.size() == m.positions.capacity()) m.positions.reserve(m.positions.size() + 128);
    m.positions.push_back(pos);
    const int index = int(m.positions.size()) - 1;
    geLogPrintf(g_MessageLogger, 0, 2, "pos %d is %d", index, int(pos));
    uint8_t head[4];
    // The offset is pushed before this test, which is how the end of the file gets its entry in
    // the table.
    if (pos >= end) break;
    const bool headRead = std::fseek(m.file, pos, SEEK_SET) == 0 && std::fread(head, 1, 4, m.file) == 4;
    const uint32_t length = headRead ? Get32(head) & 0xFFFFFF : 0;
    // A record that would not advance the scan, that runs past the buffer, or
    // that the end of the file cuts off: the playback stops there as damaged.
    if (!headRead || length < 4 || length > kBufferSize || pos + long(length) > end) {
      m.corruptAt = index;
      // Pushed a second time as the end entry, so count - 1 marks the end here too: damage at
      // index 2 gives a count of 4.
      m.positions.push_back(pos);
      break;
    }
    pos += long(length);
  }
  // The table's last entry is where the records end.
  m.count = int(m.positions.size());
  geLogPrintf(g_MessageLogger, 0, 5, "END Total Positions = %d *********************\n", m.count);
  m.next = 0;
}

// Replaces any wait still running. The count is in milliseconds, and only stepped calls of
// Record_Play use it up.
void Record_SetPlaybackDelay(int count, int* reported) {
  m.wait = count;
  m.waitFrom = GameClockGetLastTick();
  if (reported) *reported = 1;
}

bool Record_Play(const char* path, int* state, bool stepped, bool quiet) {
  if (path) return OpenPlayback(path, state);
  int& rs = RecorderState();
  if (stepped && rs != RECORDER_NONE && m.wait > 0) {
    // One clock for every wait: milliseconds of the game timer's raw ticks.
    const uint32_t now = GameClockGetLastTick();
    const uint32_t perSecond = GameClockGetTicksPerSecond();
    // Unsigned subtraction gives the right distance even when the tick counter has wrapped around
    // between two calls.
    const uint32_t passed = now - m.waitFrom;
    // The product is taken in 64 bits so it cannot overflow. At 1000 ticks per second, 500 ticks
    // bring a wait of 2000 down to 1500. With no tick rate, wait + 1 is subtracted, which leaves
    // -1 and ends the wait at once.
    m.wait -= perSecond ? int(uint64_t(passed) * 1000u / perSecond) : m.wait + 1;
    m.waitFrom = now;
    // A wait that lands exactly on 0 returns below, and the record plays on the next call because
    // the wait is no longer above 0.
    if (m.wait < 0) {
      m.wait = 0;
      return Record_Play(nullptr, state, false, quiet);
    }
    return true;
  }
  if (m.positions.empty() || !m.file || m.writing) return false;
  int reported = 0;
  switch (rs) {
    case RECORDER_PLAYBACK_STARTED:
      EndPlayback(state, quiet);
      return false;
    case RECORDER_PAUSED:
      // Pausing also rewinds: playing resumes at the first record after the head.
      // RECORDER_STEP_PAUSED keeps the position instead.
      m.next = 1;
      return true;
    case RECORDER_STEP_PAUSED:
      return true;
    case RECORDER_PLAYING:
      geLogPrintf(g_MessageLogger, 0, 4, "RECORDER_STATE_PLAY pos %d is %d", m.next,
                  m.next < m.count ? int(m.positions[m.next]) : -1);
      PlayIndex(m.next, state, quiet, &reported);
      break;
    case RECORDER_STEP_FORWARD:
      // Passes over one record without playing it; the call after this one plays from there.
      ++m.next;
      geLogPrintf(g_MessageLogger, 0, 4, "RECORDER_STATE_STEP_FORWARD pos %d", m.next);
      rs = RECORDER_PLAYING;
      return true;
    case RECORDER_ZIP_FORWARD:
      geLogPrintf(g_MessageLogger, 0, 4, "RECORDER_STATE_ZIP_FORWARD");
      rs = RECORDER_PLAYING;
      return true;
    case RECORDER_STEP_BACKWARD: {
      // next already points past the record last played, so two back is the one before it: after
      // playing 4, next is 5 and becomes 3. The floor of 1 keeps the head record from being played
      // as a step.
      m.next -= 2;
      if (m.next < 1) m.next = 1;
      geLogPrintf(g_MessageLogger, 0, 4, "RECORDER_STATE_STEP_BACKWARD pos %d is %d", m.next,
                  m.next < m.count ? int(m.positions[m.next]) : -1);
      // Set before PlayIndex, because a playback that ends there sets RECORDER_NONE, and a later
      // assignment would overwrite it.
      rs = RECORDER_PLAYING;
      links::Cues().ShowStick(true);
      PlayIndex(m.next, state, quiet, &reported);
      break;
    }
    default:
      return true;
  }
  // False tells the caller that this call ended the playback.
  return RecorderState() != RECORDER_NONE;
}

// The path of the last recording started, which stays after it is closed. Opening a file for
// playback does not change it.
const char* Record_GetFileName() { return m.path; }

// Applies the full record still in the buffer again, so it belongs before any further read or save
// replaces the contents.
bool Record_RestoreState() {
  if (!m.buffer) return false;
  const size_t length = Get32(m.buffer.get()) & 0xFFFFFF;
  if (length < 4 || length > kBufferSize) return false;
  return RestoreFull(length);
}

// Takes effect at the next RECORD_SAVE_INIT; a null or empty folder makes that save fail.
void Record_SetFolder(const char* folder) {
  std::snprintf(m.folder, sizeof(m.folder), "%s", folder ? folder : "");
}

int Record_PositionCount() { return m.count; }
int Record_NextIndex() { return m.next; }
// Reports each ended playback once: reading the flag clears it.
bool Record_TakePlaybackEnded() {
  const bool ended = m.playbackEnded;
  m.playbackEnded = false;
  return ended;
}

// An open recording gets its end record before the file closes; a playback file is just closed.
void Record_Shutdown() {
  if (m.writing) SaveEof();
  FreeAll();
}
