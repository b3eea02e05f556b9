// positions --out <folder> --tables <content/tables>
// Writes the practice positions of the video lessons ("dezoriv/lesson/
// <stem><n>.rhp") and the training positions ("dezoriv/train/train-*.rhp")
// through the match model's own position writer: a practice game of
// nine-ball for one player in the garage, the balls of the layout at rest,
// the player to aim. Each file is read back before it is kept.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Layouts.h"
#include "match/control/AdversaryControl.h"
#include "match/control/Animation.h"
#include "match/control/BallControl.h"
#include "match/control/Control.h"
#include "match/control/GameStates.h"
#include "match/game/Game.h"
#include "match/game/GameSet.h"
#include "match/game/GameSpot.h"
#include "match/game/GameStack.h"
#include "match/game/SetupBallLayouts.h"
#include "match/links/PlayersLink.h"
#include "match/record/MatchState.h"
#include "match/record/MatchStateLink.h"
#include "match/rules/GameRules.h"
#include "physics/table/TableData.h"
#include "physics/table/TableDesign.h"
#include "physics/table/TableParameters.h"
#include "physics/table/TableSceneLink.h"

namespace fs = std::filesystem;

namespace {

// The room and table every practice is played in.
constexpr const char* kRoom = "Garage";
// The same name picks the measurements file in LoadTable, goes into the table's description and
// settings, and is the single table PracticeState recognises, so the table that is loaded and the
// one that is looked up agree.
constexpr const char* kTable = "Garage";
// The aim view's distance from the cue ball (ball radii) and its downward look.
constexpr double kViewDistance = 45.0, kViewPitch = 0.35;

// Answers the match-state code's questions about its surroundings with fixed values: one local
// player, one known room, one known table. The load and setter calls do no work, and the loads
// simply report success.
struct PracticeState : MatchStateLink {
  // Fills only the first entry and returns the count, which has to agree with the h_PlayerCount of
  // 1 that Write sets.
  int GetMatchPlayers(MatchPlayerEntry* out) override {
    out[0] = MatchPlayerEntry{};
    std::snprintf(out[0].name, sizeof out[0].name, "Player");
    out[0].kind = PLAYER_LOCAL;
    return 1;
  }
  void SetMatchPlayers(int, const MatchPlayerEntry*) override {}
  const char* CurrentRoomName() override { return kRoom; }
  bool IsKnownRoom(const char* name) override { return std::strcmp(name, kRoom) == 0; }
  bool IsKnownTable(const char* name) override { return std::strcmp(name, kTable) == 0; }
  // The size comes from g_TableData, so it is meaningful only after LoadTable. For an unknown name
  // the outputs are left untouched.
  bool TableBed(const char* name, double* halfWidth, double* halfLength) override {
    if (!IsKnownTable(name)) return false;
    *halfWidth = g_TableData.tableWidth;
    *halfLength = g_TableData.tableLength;
    return true;
  }
  bool IsRoomLoaded() override { return true; }
  int LoadLocation(const char*, int, const TableSettings&) override { return 1; }
};

// Turns the measurements text into physics data for each pocket variant and computes g_TableData
// from it. It has to run before the layouts are made, because they are scaled by the bed size
// found there.
bool LoadTable(const std::string& tables) {
  std::ifstream in(tables + "/" + kTable + ".txt");
  std::stringstream text;
  text << in.rdbuf();
  TableMeasurements m;
  std::string error;
  // A file that did not open leaves the stream in a failed state, so Parse is not called on the
  // empty text.
  if (!in || !m.Parse(text.str(), &error)) {
    std::fprintf(stderr, "positions: table %s: %s\n", kTable, error.c_str());
    return false;
  }
  TableDesc desc{};
  std::snprintf(desc.name, sizeof desc.name, "%s", kTable);
  desc.tableType = m.tableType;
  desc.feltType = m.feltType;
  for (int v = 0; v < kPocketVariantCount; ++v) {
    TablePhysicsData d{};
    // Only a variant that Derive accepts is copied. Any other keeps its value-initialised entry,
    // and loading goes on.
    if (TableDesign::Derive(m, v, &d, &error)) desc.physics[v] = d;
  }
  SetTableSceneLink(nullptr);
  TableSettings s = GetPhysicalDefaults();
  s.SetName(kTable);
  SetCurrentTableSettings(s);
  g_TableData.ComputeNewTable(desc, 1);
  SetupBallLayouts();
  // The layouts are fractions of these two sizes, so a bed without a positive width and length
  // counts as a failed load.
  return g_TableData.tableWidth > 0.0 && g_TableData.tableLength > 0.0;
}

// Owns the model's objects and points the global pointers at them for as long as it lives. The
// pointers are set in the constructor's body, after the members are built, so no member's own
// constructor can reach another through them.
struct World {
  Game game;
  Control control;
  Animation animation;
  GameStack stack;
  GameSet set;
  GameSpot spot;
  GameRules rules;
  BallControl ballControl;
  AdversaryControl adversary;
  World() {
    g_Game = &game;
    g_Control = &control;
    g_Animation = &animation;
    g_GameStack = &stack;
    g_GameSet = &set;
    g_GameSpot = &spot;
    g_GameRules = &rules;
    g_BallControl = &ballControl;
    g_AdversaryControl = &adversary;
  }
  // The body runs before the members are destroyed, so the globals are already null when the
  // objects go away.
  ~World() {
    g_AdversaryControl = nullptr;
    g_BallControl = nullptr;
    g_GameRules = nullptr;
    g_GameSpot = nullptr;
    g_GameSet = nullptr;
    g_GameStack = nullptr;
    g_Animation = nullptr;
    g_Control = nullptr;
    g_Game = nullptr;
  }
};

// Puts one layout into the global game state, serialises that state and saves it under the output
// folder. It needs a living World, since it works through g_Game and g_GameSet. Its false result
// makes main stop at that layout.
bool Write(const positions::Layout& layout, const fs::path& out) {
  Game& g = *g_Game;
  g.h_GameType = GT_NINE_BALL;
  g.h_PlayerCount = 1;
  g.h_BallCount = GameSet::BallCountFor(GT_NINE_BALL, 0);
  g.UpdatePlayerKinds();
  g.ResetScores(true);
  g_GameSet->m_GameActive = 1;
  // The ball states are global and still hold the previous layout, so each one is reset first. A
  // ball that the new layout does not name therefore stays off the table.
  for (BallDisplayState& b : g_BallStates) {
    b = BallDisplayState{};
    b.d_orient[0] = 1.0;
    b.d_status = BALL_OFF_TABLE;
  }
  for (const positions::Ball& ball : layout.balls) {
    // The ball's number is the index itself, with 0 for the cue ball, so a layout may hold only
    // numbers that fit this array.
    BallDisplayState& b = g_BallStates[ball.number];
    b.d_loc[0] = ball.x;
    b.d_loc[2] = ball.z;
    b.d_status = BALL_AT_REST;
    b.d_change = 1;
  }
  // The player's view: from behind the cue ball towards the 1 ball (up the
  // table when it is alone), looking down a little, as the aim view the game
  // gives a player at the table.
  const BallDisplayState& cue = g_BallStates[0];
  const BallDisplayState& one = g_BallStates[1];
  // Straight up the table is the fallback when the 1 ball is off the table or exactly on the cue
  // ball, where there would be no direction to take.
  double dx = 0.0, dz = 1.0;
  if (one.d_status == BALL_AT_REST &&
      std::hypot(one.d_loc[0] - cue.d_loc[0], one.d_loc[2] - cue.d_loc[2]) > 0.0)
    dx = one.d_loc[0] - cue.d_loc[0], dz = one.d_loc[2] - cue.d_loc[2];
  // The angles are halved because a quaternion is built from half angles. A 1 ball at dx = 10, dz
  // = 10 lies 45 degrees round, so yaw holds 22.5 degrees.
  const double yaw = std::atan2(dx, dz) / 2, pitch = kViewPitch / 2;
  CameraView view{};
  for (int i = 0; i < 3; ++i) view.eye[i] = cue.d_loc[i];
  // The yaw about the up axis after the pitch about the camera's own x axis.
  view.orient[0] = std::cos(yaw) * std::cos(pitch);
  view.orient[1] = std::cos(yaw) * std::sin(pitch);
  view.orient[2] = std::sin(yaw) * std::cos(pitch);
  view.orient[3] = -std::sin(yaw) * std::sin(pitch);
  view.distance = kViewDistance;
  view.centerX = 0.5;
  view.centerY = 0.75;
  for (int p = 0; p < kMaxPlayers; ++p) g.h_AimView[p] = g.h_ShotView[p] = view;
  g.h_Shooter = 0;
  g.h_Breaker = 0;
  g.h_Flags = 0;
  g.h_ReturnState = GS_AIM;
  std::vector<uint8_t> record(kMatchStateSize);
  const size_t length = WriteGameState(record.data(), record.size());
  // The record must read back before anything touches the disk, so a layout that fails here
  // creates no file.
  if (length == 0 || !ReadGameState(record.data(), length, false)) {
    std::fprintf(stderr, "positions: %s does not read back\n", layout.file.c_str());
    return false;
  }
  const fs::path file = out / layout.file;
  fs::create_directories(file.parent_path());
  std::ofstream f(file, std::ios::binary);
  f.write(reinterpret_cast<const char*>(record.data()), std::streamsize(length));
  return bool(f);
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, tables;
  // Arguments are taken in pairs. A last option without a value is ignored, an unknown pair is
  // skipped, and a repeated option keeps its last value.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
    if (std::strcmp(argv[i], "--tables") == 0) tables = argv[i + 1];
  }
  if (out.empty() || tables.empty()) {
    std::fprintf(stderr, "usage: positions --out <folder> --tables <folder>\n");
    return 2;
  }
  if (!LoadTable(tables)) return 1;
  PracticeState state;
  // The link goes in before the World is built and comes out after it is destroyed, so it is in
  // place for the model's whole life.
  InstallLink<MatchStateLink>(&state);
  auto world = std::make_unique<World>();
  int written = 0;
  std::vector<positions::Layout> layouts =
      positions::LessonLayouts(g_TableData.tableWidth, g_TableData.tableLength);
  for (positions::Layout& l : positions::TrainingLayouts(g_TableData.tableWidth, g_TableData.tableLength))
    layouts.push_back(std::move(l));
  for (const positions::Layout& l : layouts) {
    if (!Write(l, out)) return 1;
    ++written;
  }
  world.reset();
  InstallLink<MatchStateLink>(nullptr);
  std::printf("positions: %d positions\n", written);
  return 0;
}
