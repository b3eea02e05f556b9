// Aim and stroke adjustment: the drags and their caps, the butt angle with the
// clearance, the aim transition with each auto-distance setting, aim distances,
// the action step and the readout.
#include "match/control/AimText.h"
#include "match/links/AimAidsLink.h"
#include "tests/match/ControlTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// A stick of a given length whose clearance keeps the butt at `clearance` or above.
class FakeCue : public CueLink {
 public:
  bool HasStick() override { return true; }
  // The two lengths differ so that the english test shows which one is used: 50 enters the minimum
  // butt angle as asin(0.2 / 50), while 58 enters the set butt angle as asin(sin(0.2) + 0.2 / 58).
  double GetStickLength() override { return 50.0; }
  double GetFullLength() override { return 58.0; }
  // Stands in for the clearance by editing the record in place. The tests read record[0] back as
  // the stroke's butt angle and record[4] as its english y. The angle can be raised but not
  // lowered: with clearance 0.3, 0.1 becomes 0.3 and 0.5 stays.
  void AdjustButtAngle(double record[5], double, const double*, bool keep) override {
    ++clearanceCalls;
    lastKeep = keep;
    if (record[0] < clearance) record[0] = clearance;
    // An obstacle near the tip: the contact moves up the ball unless the tip was set.
    if (!keep && record[4] > tipTo) record[4] = tipTo;
  }
  // Keeps the angle of each placement, so a test can see that the stick was placed with the angle
  // after the clearance and not with the one passed in.
  void PlaceStickFor(const double*, const double*, double angle) override { placed.push_back(angle); }
  double clearance = 0.0;
  // The default is the edge of the ball, so an english y up to 1 is left alone until a test lowers
  // this value.
  double tipTo = 1.0;
  int clearanceCalls = 0;
  bool lastKeep = false;
  std::vector<double> placed;
};

class RecordingChat : public ChatLink {
 public:
  bool IsOpen() override { return open; }
  // The chat stays open once shown. The count therefore tells whether later messages open it a
  // second time.
  void Show() override {
    open = true;
    ++shows;
  }
  void AddMessage(const char* sender, const char* text, uint32_t colour, bool) override {
    lines.push_back(std::string(sender) + ": " + text);
    lastColour = colour;
  }
  bool open = false;
  int shows = 0;
  uint32_t lastColour = 0;
  std::vector<std::string> lines;
};

// Runs the aim code on a real match with a person to shoot and the camera, view, shell and player
// links replaced. The references below are bound to objects inside the match, so they must stay
// declared after it: members are initialised in declaration order.
class Aim : public ::testing::Test {
 protected:
  void SetUp() override {
    ctltest::LoadTable("HardTimes");
    match.TwoPlayers(GT_NINE_BALL, 10);
    ctltest::PlaceBall(0, 2, -20);
    control.ResetAim();
    // Off by default, so that placements and transitions leave the view pitch alone. The tests of
    // the restricted eye switch it on themselves.
    links.shell.Set(UP_RESTRICT_AIM_EYEPOINT, 0);
  }
  ctltest::Links links;
  ctltest::Match match;
  Game& g = *match.game;
  Control& control = *match.control;
  GameStroke& s = match.game->h_Stroke;
};

// At 0.002 per count, 100,000 counts ask for an offset of 200, so the result is purely the limit.
// Two limits apply: the fixed 0.72, and the tip circle once the other axis is far out.
TEST_F(Aim, EnglishStopsAtItsCapOrOnTheTipCircle) {
  control.EnglishDrag({100000, 0});
  EXPECT_DOUBLE_EQ(s.englishX, 0.72);
  EXPECT_DOUBLE_EQ(s.englishY, 0.0);
  EXPECT_EQ(control.changed, 1);
  EXPECT_EQ(control.mouseMode, MM_ENGLISH);
  control.EnglishDrag({-300000, 0});
  EXPECT_DOUBLE_EQ(s.englishX, -0.72);
  // With the tip low, sideways english ends on the tip circle, 1/4096 inside it.
  control.ResetAim();
  // At y = -0.7 the circle allows sqrt(0.51), about 0.7141, which is less than the 0.72 cap. The
  // circle therefore decides, and x ends near 0.7139.
  s.englishY = -0.7;
  control.AdjustEnglish({100000, 0});
  EXPECT_DOUBLE_EQ(s.englishX, std::sqrt(1 - 0.49) - 1.0 / 4096.0);
  EXPECT_GE(s.stickDistance, s.tipDepth + 0.5);
  // The depth is what remains of the unit radius under the tip. The 1/4096 margin keeps the root's
  // argument above zero: here the depth is still about 0.0187.
  EXPECT_DOUBLE_EQ(s.tipDepth, std::sqrt(1 - s.englishX * s.englishX - s.englishY * s.englishY));
  // The requested values must follow a drag, because they are the tip position a later placement
  // starts from when the clearance test below passes them to SetButtAngle.
  EXPECT_EQ(s.reqEnglishX, s.englishX);
  EXPECT_EQ(s.reqStickDistance, s.stickDistance);
  // 50 sensitivity: 0.01 x 50 x 0.004 per count, a twentieth of that fine.
  control.ResetAim();
  control.AdjustEnglish({0, 10});
  EXPECT_DOUBLE_EQ(s.englishY, 10 * 0.01 * 50 * 0.004);
  g.h_AmplifyMode = 1;
  // The reset returns the english to zero. Without it the fine drag's 0.001 would be added to the
  // 0.02 left by the coarse one.
  control.ResetAim();
  control.AdjustEnglish({0, 10});
  EXPECT_DOUBLE_EQ(s.englishY, 10 * 0.01 * 50 * 0.0002);
}

// Repeats one drag without and then with a stick. Moving the tip by 0.2 tilts the stick slightly,
// which shifts both the angle the player set and the lowest angle allowed.
TEST_F(Aim, EnglishMovesTheButtOnlyWithAStick) {
  s.setButtAngle = 0.2;
  control.AdjustEnglish({0, 100});  // english y up by 0.2
  EXPECT_DOUBLE_EQ(s.setButtAngle, 0.2) << "the game runs without a stick";
  EXPECT_DOUBLE_EQ(control.minButtAngle, control.GetDefaultButtAngle());

  FakeCue cue;
  ScopedLink<CueLink> cueLink(&cue);
  control.ResetAim();
  s.setButtAngle = 0.2;
  control.AdjustEnglish({0, 100});
  // Raising the sine by 0.2 / 58 takes the angle from 0.2 to about 0.2035. The full length is the
  // lever here, not the shorter stick length used for the minimum below.
  EXPECT_NEAR(s.setButtAngle, std::asin(std::sin(0.2) + 0.2 / 58.0), 1e-12);
  EXPECT_NEAR(control.minButtAngle, control.GetDefaultButtAngle() + std::asin(0.2 / 50.0), 1e-12);
}

// A positive y movement lowers the butt and a negative one raises it. At 0.0005 radians per count
// the large drags overshoot by far, 100,000 counts being 50 radians, so what is checked is where
// they stop.
TEST_F(Aim, ButtAngleDragsStopAtTheMinimumAndAt87Degrees) {
  control.minButtAngle = 0.02;
  control.ButtAngleDrag({0, 100000});
  EXPECT_DOUBLE_EQ(s.buttAngle, 0.02);
  EXPECT_DOUBLE_EQ(s.setButtAngle, 0.02);
  // The flag changes only the lower limit. The same downward drag now ends at 2 x 0.02 instead of
  // 0.02.
  g.h_Flags = GF_JUMP_CUE;
  control.ButtAngleDrag({0, 100000});
  EXPECT_DOUBLE_EQ(s.buttAngle, 0.04) << "twice the minimum with the jump cue";
  control.ButtAngleDrag({0, -10000000});
  EXPECT_DOUBLE_EQ(s.buttAngle, kMaxButtAngle);
  const double before = s.buttAngle;
  control.ButtAngleDrag({500, 0});
  EXPECT_EQ(s.buttAngle, before) << "only a y movement counts";
  // 0.02 x 50 x 0.0005 per count, a tenth of it fine.
  s.buttAngle = 0.5;
  control.AdjustButtAngle({0, 10});
  EXPECT_DOUBLE_EQ(s.buttAngle, 0.5 - 10 * 0.02 * 50 * 0.0005);
  g.h_AmplifyMode = 1;
  // Put back by hand because a drag is relative to the present angle: ten coarse counts give
  // 0.495, ten fine ones 0.4995.
  s.buttAngle = 0.5;
  control.AdjustButtAngle({0, 10});
  EXPECT_DOUBLE_EQ(s.buttAngle, 0.5 - 10 * 0.02 * 50 * 0.0005 * 0.1);
}

// SetButtAngle returns 0 when the placement altered the stroke and 1 when it left it as it was.
// The clearance is consulted only with a visible stick, outside playback and for a shooter who is
// not remote. Otherwise the angle already stored remains.
TEST_F(Aim, SetButtAngleTakesTheClearanceExceptInPlaybackOrForARemoteShooter) {
  FakeCue cue;
  cue.ShowStick(true);
  cue.clearance = 0.3;
  ScopedLink<CueLink> cueLink(&cue);
  const double english[2] = {0.1, 0.2};
  s.buttAngle = 0.1;
  EXPECT_EQ(control.SetButtAngle(0.1, english, false), 0);
  EXPECT_DOUBLE_EQ(s.buttAngle, 0.3);
  EXPECT_DOUBLE_EQ(s.englishY, 0.2) << "the clearance's english y is kept";
  EXPECT_EQ(cue.placed.back(), 0.3);
  EXPECT_EQ(control.SetButtAngle(0.3, english, false), 1) << "nothing changed";
  EXPECT_FALSE(cue.lastKeep);
  // The changed flag is what reaches the clearance as its last argument, so it decides whether the
  // clearance may move the tip.
  control.changed = 1;
  control.SetButtAngle(0.3, english, false);
  EXPECT_TRUE(cue.lastKeep) << "a changed stroke keeps its tip offset";

  // Raised above the stored 0.3, so that a clearance call slipping through in one of the next
  // three cases would show in the angle as well as in the call count.
  cue.clearance = 0.6;
  const int calls = cue.clearanceCalls;
  control.recorderState = RECORDER_PLAYING;
  EXPECT_EQ(control.SetButtAngle(0.1, english, false), 1);
  // Each blocking condition is undone before the next is set, so every result of 1 has a single
  // cause.
  control.recorderState = RECORDER_NONE;
  links.players.kinds[0] = PLAYER_REMOTE;
  EXPECT_EQ(control.SetButtAngle(0.1, english, false), 1);
  links.players.kinds[0] = PLAYER_LOCAL;
  cue.ShowStick(false);
  EXPECT_EQ(control.SetButtAngle(0.1, english, false), 1);
  EXPECT_EQ(cue.clearanceCalls, calls);
  EXPECT_DOUBLE_EQ(s.buttAngle, 0.3);
  // The clearance never lifts the stored angle above 87 degrees.
  cue.ShowStick(true);
  // 1.6 radians is more than 87 degrees, about 1.518, so the limit has to be applied after the
  // clearance has run and not just to the angle passed in.
  cue.clearance = 1.6;
  control.SetButtAngle(0.1, english, false);
  EXPECT_DOUBLE_EQ(s.buttAngle, kMaxButtAngle);
}

// The tip the player set last turn (low draw) moves up the ball only while
// the clearance asks for it and the tip was not set this turn; with the
// obstacle gone the next placement puts it back. The stroke logs both.
TEST_F(Aim, TheClearanceMovesTheTipOnlyWhileItMustAndTheStrokeLogsBoth) {
  rhtest::LogCapture log;
  log.Logger().SetDebugLevel(5);
  FakeCue cue;
  cue.ShowStick(true);
  cue.clearance = 0.3;
  ScopedLink<CueLink> cueLink(&cue);
  // English y grows downwards, so 0.3 is a tip below the centre. The log flips the sign: the
  // stored 0.3 appears as -0.300 and the stored -0.7 as 0.700.
  s.reqEnglishX = 0.0, s.reqEnglishY = 0.3;
  const double requested[2] = {s.reqEnglishX, s.reqEnglishY};
  control.changed = 0;
  cue.tipTo = -0.7;
  control.SetButtAngle(0.1, requested, false);
  EXPECT_DOUBLE_EQ(s.englishY, -0.7) << "raised to 0.7 above the centre for the rail";
  s.speed = 50.0;
  control.LogStroke();
  const std::string logged = log.Logged();
  // The angle logged is the one after the clearance, 0.3 radians or 17.19 degrees, not the 0.1
  // passed in.
  EXPECT_NE(logged.find("tip x 0.000 y 0.700 (set 0.000 -0.300), butt angle 17.19 degrees"),
            std::string::npos)
      << logged;
  EXPECT_NE(logged.find("the cue clearance moved the tip from -0.300 to 0.700"), std::string::npos) << logged;

  // With the limit back at the edge the fake leaves the tip alone. The call still passes the
  // requested 0.3, so the earlier -0.7 does not carry over into this placement.
  cue.tipTo = 1.0;
  control.SetButtAngle(0.1, requested, false);
  EXPECT_DOUBLE_EQ(s.englishY, 0.3) << "back where the player put it";
  control.changed = 1;
  cue.tipTo = -0.7;
  control.SetButtAngle(0.1, requested, false);
  EXPECT_DOUBLE_EQ(s.englishY, 0.3) << "a tip set this turn stays";
}

// The three values are about 0.9, 1.1 and 1.0 degrees in radians. The comparison is exact, so the
// constants must keep these very digits: pi / 180 computed in full would not equal 0.017453292.
TEST_F(Aim, DefaultButtAngleByGameType) {
  const struct {
    int type;
    double angle;
  } cases[] = {{15, 0.015707962730150404}, {20, 0.015707962730150404}, {22, 0.015707962730150404},
               {28, 0.015707962730150404}, {16, 0.019198622039336977}, {24, 0.019198622039336977},
               {2, 0.017453292},           {18, 0.017453292},          {0, 0.017453292}};
  for (const auto& c : cases) {
    g.h_GameType = (int16_t)c.type;
    EXPECT_EQ(control.GetDefaultButtAngle(), c.angle) << c.type;
  }
}

TEST_F(Aim, SpeedAndTrackingDrags) {
  control.strokeSpeed = 96.0;
  control.AdjustSpeedByMouse({0, 16});
  // 16 coarse counts are worth 16 x 256 x 50 / 65536 = 3.125, giving 92.875. Fine mode uses 4 in
  // place of 256, so its 64 counts add only about 0.195.
  EXPECT_DOUBLE_EQ(control.strokeSpeed, 96.0 - 16 * 256 * 50 / 65536.0);
  g.h_AmplifyMode = 1;
  control.AdjustSpeedByMouse({0, -64});
  EXPECT_DOUBLE_EQ(control.strokeSpeed, 96.0 - 16 * 256 * 50 / 65536.0 + 64 * 4 * 50 / 65536.0);
  g.h_AmplifyMode = 0;
  control.AdjustSpeedByMouse({0, 100000});
  EXPECT_EQ(control.strokeSpeed, 0.0);
  g.h_TrainingAids = 2;
  // In coarse mode this upward drag would add about 19.5 to the speed, so the zero shows that it
  // was refused and not that it was clamped.
  control.AdjustSpeedByMouse({0, -100});
  EXPECT_EQ(control.strokeSpeed, 0.0) << "no speed drag at training-aid level 2";

  AimAidsLink& aids = links::AimAids();
  aids.SetTrackingLineInterval(0.3);
  // Unlike the speed, the interval grows with a positive y: ten counts add about 0.0305. It is
  // held between 0.075 and 2.0.
  control.AdjustTrackInterval({0, 10});
  EXPECT_DOUBLE_EQ(aids.GetTrackingLineInterval(), 0.3 + 10 * 4 * 50 / 65536.0);
  control.AdjustTrackInterval({0, 100000});
  EXPECT_EQ(aids.GetTrackingLineInterval(), 2.0);
  control.AdjustTrackInterval({0, -100000});
  EXPECT_EQ(aids.GetTrackingLineInterval(), 0.075);
  EXPECT_EQ(control.mouseMode, MM_TRACK_INTERVAL);
}

// Each case starts from a view at distance 20 and pitch -0.3, with 35 and -0.2 stored for the
// shooter, so the result shows the source: the view as it was, the stored values, or the automatic
// ones. The automatic distance is 30 over the tangent of half the field of view, 30 / 0.5 = 60.
TEST_F(Aim, AimTransitionWithEachAutoDistanceSetting) {
  struct Case {
    const char* name;
    int setting;
    int linedUp, autoDistance, previous;
    double distance, pitch;
    int autoAfter;
  } cases[] = {
      {"off", 0, 0, 1, GS_NOOP, 20.0, -0.3, 0},
      {"on without a line-up", 1, 0, 1, GS_NOOP, 30.0 / 0.5, -0.392699081, 1},
      {"on after a line-up", 1, 1, 1, GS_NOOP, 20.0, -0.3, 0},
      {"always, manual distance", 2, 1, 0, GS_NOOP, 35.0, -0.2, 0},
      {"always, after moving a ball", 2, 0, 1, GS_MOVE_BALL_1, 35.0, -0.2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    links.shell.Set(UP_AUTO_DISTANCE, c.setting);
    CameraView& aim = g.h_AimView[0];
    // Built anew for each case, because the transition writes its result into this same view.
    aim = CameraView{{0, 0, 0}, {1, -0.3, 0, 0}, 20.0, 0.3, 0.5};
    control.aimDistances[0] = 35.0;
    // The stored pitch is a sine and cosine pair, not an angle, so both entries must be set
    // together.
    control.defaultPitch[0] = std::sin(-0.2);
    control.defaultPitch[1] = std::cos(-0.2);
    control.linedUp = c.linedUp;
    control.autoDistance = c.autoDistance;
    control.previousState = c.previous;
    links.camera.tanHalfFov = 0.5;
    EXPECT_TRUE(control.AimTransition(true)) << "an instant camera";
    EXPECT_NEAR(aim.distance, c.distance, 1e-12);
    EXPECT_NEAR(aim.orient[1], c.pitch, 1e-12);
    EXPECT_EQ(control.autoDistance, c.autoAfter);
    EXPECT_EQ(aim.eye[0], 2);
    EXPECT_EQ(aim.eye[2], -20);
    EXPECT_EQ(control.aimMode, AIM_AIMING);
    EXPECT_EQ(control.cameraMoving, 0);
    if (c.autoAfter) {
      EXPECT_EQ(aim.centerX, 0.5);
    }
  }
  // A computer shooter keeps the view and clears the flags.
  links.players.kinds[0] = PLAYER_COMPUTER;
  links.shell.Set(UP_AUTO_DISTANCE, 2);
  // Both flags are raised first, so the zeros below prove that the transition cleared them.
  control.autoDistance = control.linedUp = 1;
  control.AimTransition(true);
  EXPECT_EQ(control.autoDistance, 0);
  EXPECT_EQ(control.linedUp, 0);
}

TEST_F(Aim, AimTransitionRunsWhileTheCameraMoves) {
  // With two steps the first call starts the movement, the second is still under way and the third
  // completes it. cameraMoving stays 1 until then, and the aim mode is already set by the first
  // call.
  links.camera.steps = 2;
  g.h_Flags = GF_BALL_IN_HAND;
  EXPECT_FALSE(control.AimTransition(true));
  EXPECT_EQ(control.aimMode, AIM_BALL_IN_HAND);
  EXPECT_EQ(control.mouseMode, MM_AIMING);
  EXPECT_FALSE(control.AimTransition(false));
  EXPECT_EQ(control.cameraMoving, 1);
  EXPECT_TRUE(control.AimTransition(false));
  EXPECT_EQ(control.cameraMoving, 0);
  EXPECT_EQ(links.camera.Current().eye[2], -20);
  g.h_GameType = GT_NINE_BALL;
  g.h_Flags = GF_PUSH_OUT_DECLARED;
  links.camera.steps = 0;
  control.AimTransition(true);
  EXPECT_EQ(control.aimMode, AIM_PUSH_OUT);
}

TEST_F(Aim, AimDistancesInAndOut) {
  for (int i = 0; i < 6; ++i) control.aimDistances[i] = 10 + i;
  float out[8];
  control.GetAimDistances(out, 8);
  // Six distances are stored. A caller who asks for more gets 30 in the remaining places.
  const float expected[8] = {10, 11, 12, 13, 14, 15, 30, 30};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], expected[i]) << i;
  float two[2];
  control.GetAimDistances(two, 2);
  EXPECT_EQ(two[1], 11);
  const float in[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // Only as many entries as the count says are replaced, so index 3 keeps its 13. A count of
  // eight, further down, fills the six and drops the rest.
  control.SetAimDistances(in, 3);
  EXPECT_EQ(control.aimDistances[2], 3);
  EXPECT_EQ(control.aimDistances[3], 13);
  control.SetAimDistances(in, 8);
  EXPECT_EQ(control.aimDistances[5], 6);

  // Stored from the view unless only manual distances are asked for.
  g.h_Shooter = 1;
  CameraView v{{0, 0, 0}, {1, -0.25, 0, 0}, 42.0, 0.5, 0.5};
  control.autoDistance = 1;
  // The second argument asks for manual distances only. As the automatic distance is on, the 42 is
  // not stored and the 2 written above stays.
  control.StoreAimDistance(v, true);
  EXPECT_EQ(control.aimDistances[1], 2);
  control.StoreAimDistance(v, false);
  EXPECT_EQ(control.aimDistances[1], 42);
  EXPECT_DOUBLE_EQ(std::atan2(control.defaultPitch[0], control.defaultPitch[1]), -0.25);
}

// Setting 0 turns the automatic distance off and setting 2 keeps it on. Setting 1 depends on the
// situation: it is inactive in practice, where no player kind is set, and after a line-up.
TEST_F(Aim, AutoDistanceActiveBySetting) {
  const struct {
    int setting;
    bool practice;
    int linedUp;
    bool active;
  } cases[] = {{0, false, 0, false},
               {1, false, 0, true},
               {1, true, 0, false},
               {1, false, 1, false},
               {2, true, 1, true}};
  for (const auto& c : cases) {
    links.shell.Set(UP_AUTO_DISTANCE, c.setting);
    g.h_PlayerKinds = c.practice ? PK_NONE : PK_LOCAL;
    control.linedUp = c.linedUp;
    control.EnableAutoDistance();
    EXPECT_EQ(control.AutoDistanceActive(), c.active) << c.setting << c.practice << c.linedUp;
  }
}

// The block ends when a full second has passed: at 0.5 s the movement is dropped and justShot
// stays, at 1.0 s the view turns and the flag is cleared.
TEST_F(Aim, ActionStepIgnoresTheMouseForASecondAfterAPersonsShot) {
  ctltest::DrivenClock clock;
  control.justShot = 1;
  control.shotTick = GameClockGetLastTick();
  clock.Frame(0.5);
  control.ActionStep({10, 0});
  EXPECT_EQ(links.view.rotations, 0);
  EXPECT_EQ(control.justShot, 1);
  clock.Frame(0.5);
  control.ActionStep({10, 0});
  EXPECT_EQ(links.view.rotations, 1);
  EXPECT_EQ(control.justShot, 0);
  // With the zoom held, the same kind of movement goes to the zoom and not to the rotation.
  links.view.zoomHeld = true;
  control.ActionStep({0, 5});
  EXPECT_EQ(links.view.zooms, 1);
  // A computer's shot lets the mouse in at once.
  links.players.kinds[0] = PLAYER_COMPUTER;
  links.view.zoomHeld = false;
  control.justShot = 1;
  control.shotTick = GameClockGetLastTick();
  control.ActionStep({10, 0});
  EXPECT_EQ(links.view.rotations, 2);
}

// English y of -0.1 prints as 0.22 because the readout counts up the ball as positive. The total
// is the length of the pair, sqrt(0.44^2 + 0.22^2) = 0.49, and 0.1 radians prints as 5.73 degrees.
TEST_F(Aim, ReadoutLineAndConversions) {
  RecordingChat chat;
  ScopedLink<ChatLink> chatLink(&chat);
  s.speed = 20.0;
  s.englishX = 0.2;
  s.englishY = -0.1;
  s.buttAngle = 0.1;
  control.ShowShotReadout();
  EXPECT_TRUE(chat.lines.empty()) << "only with the readout on";
  control.readout = 1;
  control.ShowShotReadout();
  ASSERT_EQ(chat.lines.size(), 1u);
  EXPECT_EQ(
      chat.lines[0],
      "RH4: Cue Ball Velocity MPH =  1.66, 26.00   Tips (x, y, total) = 0.44, 0.22, 0.49   Tip Inches (x, y, "
      "total) = 0.17, 0.09, 0.19   ButtAngle = 5.73");
  EXPECT_EQ(chat.shows, 1);
  EXPECT_EQ(chat.lastColour, 0xffe0d000u);
  LogToChat("hello");
  EXPECT_EQ(chat.lines.back(), "DEBUG: hello");
  EXPECT_EQ(chat.shows, 1) << "already open";

  ctltest::LoadTable("VovaRazova");
  const double r = 1.033464566929134;
  // Speeds count ball radii per second. The radius turns them into inches, and 0.056818182 is 3600
  // / 63360, inches per second to miles per hour.
  EXPECT_DOUBLE_EQ(SpeedToMph(100.0), 100.0 * r * 0.056818182);
  double pair[2] = {0.5, -0.25};
  // The pair is converted in place while the separate total is converted into the return value: 2
  // x r x 25.4 is 52.5, and 52.5 / 13 is about 4.04.
  EXPECT_DOUBLE_EQ(TipOffsetToMm(pair, 2.0), 2.0 * r * 25.4 / 13.0);
  EXPECT_DOUBLE_EQ(pair[1], -0.25 * r * 25.4 / 13.0);
  double inches[2] = {0.5, 1.0};
  EXPECT_DOUBLE_EQ(TipOffsetToInches(inches, 3.0), 3.0 * r);
  EXPECT_DOUBLE_EQ(inches[0], 0.5 * r);
}

TEST_F(Aim, FormatPaddedIntNeverPassesTheBuffer) {
  char buf[16];
  EXPECT_STREQ(FormatPaddedInt(buf, sizeof(buf), 5, 42), "   42");
  EXPECT_STREQ(FormatPaddedInt(buf, sizeof(buf), 3, 123456), "123") << "at most width characters";
  EXPECT_STREQ(FormatPaddedInt(buf, sizeof(buf), 0, 7), "");
  char small[8];
  // The fill makes a stray write visible. With a size of 4 the padded text is cut to three
  // characters and the terminator, so the digits of -42 are lost and byte 4 keeps its x.
  std::memset(small, 'x', sizeof(small));
  FormatPaddedInt(small, 4, 10, -42);
  EXPECT_STREQ(small, "   ");
  EXPECT_EQ(small[4], 'x') << "nothing written past the size given";
  EXPECT_EQ(FormatPaddedInt(nullptr, 4, 3, 1), nullptr);
}

}  // namespace

namespace {

// A placed stick with a given axis, its tip at the origin.
class AxisCue : public FakeCue {
 public:
  // Notes the point it was asked about and answers with the fixed axis whatever that point is, so
  // the test can tell where the eye was taken to be.
  double AxialDistance(const double p[3], double axis[3], double tip[3]) override {
    std::memcpy(asked, p, sizeof(asked));
    std::memcpy(axis, a, sizeof(a));
    tip[0] = tip[1] = tip[2] = 0.0;
    return 0.0;
  }
  // A unit vector, 0.36 + 0.64 = 1, and perpendicular to the up direction (0, -0.8, -0.6) that the
  // numbers below rely on.
  double a[3] = {0.0, -0.6, 0.8};  // rising towards the butt (table y down)
  double asked[3] = {};
};

TEST_F(Aim, TheRestrictedEyeIsLiftedToOneRadiusOverTheStick) {
  AxisCue cue;
  cue.ShowStick(true);
  ScopedLink<CueLink> cueLink(&cue);
  ctltest::PlaceBall(0, 0, 0);
  // Looking at the cue ball towards -z from 30 behind it, level: the eye is
  // 18 below the rising stick's line.
  const double level[3][3] = {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
  std::memcpy(links.view.axes, level, sizeof(level));
  // 99 is no pitch the correction could give, so finding it unchanged later means that the view
  // was left alone.
  links.view.pitch = 99.0;
  EXPECT_TRUE(control.UpdateCueStickView());
  EXPECT_DOUBLE_EQ(cue.asked[2], 30.0) << "asked at the eye";
  // The stick's up is (0, -0.8, -0.6): the eye moves 19 along it to
  // (0, -15.2, 18.6) and looks down from there onto the ball.
  EXPECT_NEAR(links.view.pitch, -std::asin(15.2 / std::sqrt(15.2 * 15.2 + 18.6 * 18.6)), 1e-12);

  // An eye above the chin line stays: looking straight down from 30 up.
  const double down[3][3] = {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
  // This eye is at (0, -30, 0). Its height over the stick's line is 0.8 x 30 = 24, well beyond the
  // one radius required.
  std::memcpy(links.view.axes, down, sizeof(down));
  links.view.pitch = 99.0;
  control.UpdateCueStickView();
  EXPECT_EQ(links.view.pitch, 99.0);

  // "Center Head" shifts the eye by the english along the view's first axis.
  std::memcpy(links.view.axes, level, sizeof(level));
  links.shell.Set(UP_CENTER_HEAD, 1);
  s.englishX = 0.25;
  control.UpdateCueStickView();
  EXPECT_DOUBLE_EQ(cue.asked[0], 0.25);

  // Only while aiming with the stick shown; notified from SetButtAngle outside ball in hand.
  links.view.pitch = 99.0;
  control.aimMode = AIM_SHOT;
  control.UpdateCueStickView();
  EXPECT_EQ(links.view.pitch, 99.0);
  control.aimMode = AIM_AIMING;
  // The direct calls above worked with this setting off. It governs whether SetButtAngle asks for
  // the correction, not the correction itself.
  links.shell.Set(UP_RESTRICT_AIM_EYEPOINT, 1);
  const double english[2] = {0.0, 0.0};
  control.currentState = GS_BALL_IN_HAND_1;
  control.SetButtAngle(s.buttAngle, english, true);
  EXPECT_EQ(links.view.pitch, 99.0);
  control.currentState = GS_AIM_2;
  control.SetButtAngle(s.buttAngle, english, true);
  EXPECT_NE(links.view.pitch, 99.0);
}

}  // namespace

namespace {

// The first call takes the view down the stick to correct the aim view, then must restore the
// camera and the stick's visibility. Otherwise the movement would start from the corrected view
// instead of from what the player was seeing.
TEST_F(Aim, RestrictedEyepointCorrectsTheAimViewFirstAndPutsTheCameraBack) {
  AxisCue cue;
  ScopedLink<CueLink> cueLink(&cue);  // hidden stick
  links.shell.Set(UP_RESTRICT_AIM_EYEPOINT, 1);
  const double target[3] = {0.0, -2.0, 10.0};
  std::memcpy(links.view.target, target, sizeof(target));
  // A level view from behind the stick's butt end: its eye below the stick.
  const double level[3][3] = {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
  std::memcpy(links.view.axes, level, sizeof(level));
  // The distance of 77 marks this view, so that it can be recognised after the detour.
  CameraView before{{9, 9, 9}, {1, 0, 0, 0}, 77.0, 0.5, 0.5};
  links.camera.SetCurrent(before);
  links.camera.steps = 2;
  control.currentState = GS_AIM;
  EXPECT_FALSE(control.AimTransition(true));
  EXPECT_EQ(links.camera.Current().distance, 77.0) << "the camera's own view is back";
  EXPECT_FALSE(cue.IsStickVisible()) << "and the stick's visibility";
  EXPECT_NE(links.view.pitch, 0.0) << "the view down the stick was taken on the way";
  EXPECT_FALSE(links.view.aimFromView.empty());
  EXPECT_TRUE(links.view.aimFromView.back());
  EXPECT_FALSE(control.AimTransition(false));
  EXPECT_TRUE(control.AimTransition(false));
  EXPECT_FALSE(links.view.aimFromView.back()) << "restricted: the aim is not taken from the view at the end";
  // The stick, hidden until now, is shown once the movement has finished.
  EXPECT_TRUE(cue.IsStickVisible());
}

}  // namespace
