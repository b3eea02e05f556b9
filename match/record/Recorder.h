#pragma once
// The match recorder: writes a game while it is played into a recording file
// (".rhr": one full match-state record, a record per shot and per choice after
// a shot, an end record) and plays such a file back through the shot machinery.
// Recording and playback share one file, one record buffer and the control's
// recorder state, so only one runs at a time. Every record is flushed; a failed
// write ends the recording. Main thread only.
#include <cstdint>

// Record types.
enum : int {
  RECORD_SAVE_INIT = 0,
  RECORD_SAVE_FULL = 1,
  RECORD_SAVE_SHOT = 2,
  RECORD_SAVE_PLAYER_QUITS = 3,
  RECORD_SAVE_EOF = 5,
  RECORD_EVENT_MISCALL = 7,
  RECORD_EVENT_RESIGN = 8,
  RECORD_EVENT_RERACK = 9,
  RECORD_EVENT_CHANGE_TURN = 10,
  RECORD_EVENT_SPOT_BALL = 11,
  RECORD_EVENT_RACK_AGAIN = 12,
};

constexpr uint32_t kRecordingMagic = 0xABCD1234;
constexpr uint32_t kRecordingVersion = 0x00010001;

// Writes one record; false when type 0 cannot create the file or a write
// fails (the recording then ends, recorder state 0).
bool Record_Save(int type, int value = 0);
// With a path: opens a recording and restores its full state (false when it
// cannot be played). Without: one playback step for the recorder state.
// `stepped` is the per-frame call that counts the wait down; `quiet` ends
// without the notice box. True while playback goes on.
bool Record_Play(const char* path, int* state, bool stepped, bool quiet);
void Record_ScanPositions();
// Sets the wait before the next record (in milliseconds of the game clock).
void Record_SetPlaybackDelay(int count, int* reported);
const char* Record_GetFileName();
bool Record_RestoreState();
// The folder recordings are written to (under the personal documents folder);
// empty until the program sets it, and then nothing can be recorded.
void Record_SetFolder(const char* folder);
// Records known to the playback (the position table's entries) and the next.
int Record_PositionCount();
int Record_NextIndex();
// True once after a playback ended (the game tick's flag).
bool Record_TakePlaybackEnded();
// Closes anything open and frees the buffers (game end, tests).
void Record_Shutdown();

// The recorder, shot clock and stroke fit behind the match's RecorderLink.
void InstallMatchRecorder();
// Where the aim aids keep the switches a training-aid level set (the key
// control's saved switches, restored after a computer turn). Null: nowhere.
void SetAimAidsSaveHook(void (*save)(bool tracking, bool ghost));
void RemoveMatchRecorder();
