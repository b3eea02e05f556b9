// Recordings (".rhr"): a file is opened, its full state restored and every
// record played through the recorder's steps, each shot run on the physics.
// As with the match state, odd inputs patch a real recording of this build.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "match/aids/ShotClock.h"
#include "match/links/GameProcLink.h"
#include "match/record/MatchState.h"
#include "match/record/Recorder.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/match/FlowTestSupport.h"
#include "tests/match/record/RecordTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using flowtest::DrivenClock;

// One match world serves every input: its constructor records a short match and keeps the file's
// bytes as the base for patched inputs. The entry point opens each case, then alternates Tick with
// running any shot the recorder asks for. The state member carries the game state between these
// calls and is copied to the match's stack after each change.
struct World {
  std::unique_ptr<flowtest::MatchWorld> match;
  recordtest::FakeStateLink link;
  GameProcLink proc;
  std::string recording;
  std::string folder;
  int state = GS_AIM;

  World() {
    DrivenClock::Install();
    GameClockStart();
    flowtest::LoadTable("HardTimes");
    match = std::make_unique<flowtest::MatchWorld>();
    InstallLink<MatchStateLink>(&link);
    InstallLink<GameProcLink>(&proc);
    InstallMatchRecorder();
    folder = (rhfuzz::ScratchDir() / "recordings").string();
    std::filesystem::create_directories(folder);
    Record_SetFolder(folder.c_str());
    ShotClock_ResetModule();
    match->StartMatch(GT_NINE_BALL, 2);
    match->game->h_ReturnState = GS_AIM;
    link.playingCount = 2;
    std::snprintf(link.playing[0].name, 128, "Ann");
    std::snprintf(link.playing[1].name, 128, "Bob");
    // Clearing the table first leaves just balls 0 and 1 in the recorded full state and shot.
    for (BallDisplayState& b : g_BallStates) b.d_status = BALL_OFF_TABLE;
    // One shot, a change of turn and the end.
    match->control->recorderState = RECORDER_RECORDING;
    Record_Save(RECORD_SAVE_INIT);
    Record_Save(RECORD_SAVE_FULL);
    flowtest::PlaceBall(0, 0.0, -20.0);
    flowtest::PlaceBall(1, 0.25, 10.0);
    flowtest::SetStroke(0.0, 1.0, 64.0);
    match->game->SaveUndo();
    match->game->StartShot();
    g_Animation->ForceTransition(AT_SHOT);
    flowtest::PlayToIdle(1.0 / 60.0);
    Record_Save(RECORD_EVENT_CHANGE_TURN, 1);
    Record_Save(RECORD_SAVE_EOF);
    // Read only after the end record is saved, so the base holds the whole sequence.
    recording = rhtest::ReadWholeFile(Record_GetFileName());
    rhfuzz::WriteSeed("recording.rhr", recording.data(), recording.size());
  }

  void Tick() {
    DrivenClock::Advance(2.5);
    GameClockTick();
    Record_Play(nullptr, &state, true, true);
    match->stack->currentState = state;
  }
};

World& TheWorld() {
  // Never deleted: the installed links point at members of this object.
  static World* world = new World;
  return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = TheWorld();
  std::string bytes;
  if (size > 0 && (data[0] & 1) && !w.recording.empty()) {
    bytes = w.recording;
    size_t i = 1;
    for (; i + 2 < size; i += 3) {
      // Each triple is a little-endian offset and a value: 01 02 FF sets byte 513 to 255, wrapped
      // by the recording's length if shorter.
      const size_t at = (size_t(data[i]) | size_t(data[i + 1]) << 8) % bytes.size();
      bytes[at] = char(data[i + 2]);
    }
    // A leftover byte cuts the tail, by less than the full length, so at least one byte stays.
    // With 6 input bytes, byte 4 is the cut and byte 5 is ignored.
    if (i < size) bytes.resize(bytes.size() - data[i] % bytes.size());
  } else {
    bytes.assign(reinterpret_cast<const char*>(data), size);
  }
  const std::string path = (rhfuzz::ScratchDir() / "case.rhr").string();
  rhtest::WriteWholeFile(path, bytes);
  w.state = GS_AIM;
  const bool opened = Record_Play(path.c_str(), &w.state, false, true);
  if (std::getenv("RH_FUZZ_VERBOSE")) std::fprintf(stderr, "opened %d (%zu bytes)\n", opened, bytes.size());
  if (opened) {
    w.match->stack->currentState = w.state;
    w.state = w.match->control->RecorderCommand(RECCMD_PLAY);
    // The cap of 12 ticks ends a recording that never stops by itself.
    for (int i = 0; i < 12 && w.match->control->recorderState != RECORDER_NONE; ++i) {
      w.Tick();
      if (w.state == GS_RECORD_SHOOT) {
        w.state = w.match->control->Run(w.state, MouseEvent{0, 0}, 0);
        // Coarse frames: the shot's events do not depend on the frame rate.
        flowtest::PlayToIdle(0.25, 400);
        int reported = 0;
        Record_SetPlaybackDelay(1000, &reported);
        // Leaving GS_RECORD_SHOOT keeps a tick that does not change the state from running the
        // same shot again.
        w.state = GS_VIEW;
        w.match->stack->currentState = w.state;
      }
    }
  }
  Record_Shutdown();
  // The recorder was shut down above, so it is installed and given its folder again for the next
  // input.
  InstallMatchRecorder();
  Record_SetFolder(w.folder.c_str());
  return 0;
}
