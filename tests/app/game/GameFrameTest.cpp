#include "app/game/GameFrame.h"
#include "app/keys/Input.h"
#include "match/links/CareerLink.h"
#include "render/scene/Scene.h"
#include "tests/app/GameFixture.h"

namespace {

class FrameTick : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    MakeMatch();
    InputStart();
  }
  void TearDown() override {
    InputEnd();
    GameFixture::TearDown();
  }
  GameFrame& F() { return *g_GameFrame; }
};

TEST_F(FrameTick, HeldButtonRepeatsAfterItsDelaysThenFaster) {
  // Frames every 10 ms from a press at 1000 ms: repeats at the first frame past
  // 300 ms, the next frame, then every 200 ms until 1.5 s, then every 50 ms.
  std::vector<uint32_t> repeats;
  for (uint32_t t = 1000; t <= 2800; t += 10) {  // up to 1.8 s after the press
    uint16_t button = 0;
    if (F().GenMouseRepeat(t, &button)) {
      EXPECT_EQ(button, 0x8000);
      repeats.push_back(t - 1000);
    }
  }
  const std::vector<uint32_t> expected = {310, 320, 530, 740, 950, 1160, 1370, 1520, 1580, 1640, 1700, 1760};
  EXPECT_EQ(repeats, expected);
  F().ClearRepeat();
  EXPECT_FALSE(F().GenMouseRepeat(5000, nullptr));
  EXPECT_TRUE(log.Contains("Repeat Clear"));
}

// A room's television switching its picture raises the frame's redraw
// counter when it stands at 0, and leaves a higher count alone.
TEST_F(FrameTick, TheTelevisionsSwitchAsksForARedraw) {
  ASSERT_NE(Scene::s_redrawHook, nullptr);
  F().dirty = 0;
  Scene::s_redrawHook();
  EXPECT_EQ(F().dirty, 1);
  F().dirty = 3;
  Scene::s_redrawHook();
  EXPECT_EQ(F().dirty, 3);
}

TEST_F(FrameTick, UIOnlyByTopDialog) {
  struct Case {
    bool location, game, modal;
    int top;
    bool seeThrough, showsTable, uiOnly;
  } cases[] = {
      {false, true, false, 0, false, false, true},   {true, false, false, 0, false, false, true},
      {true, false, true, 1031, true, false, false}, {true, true, false, 0, false, false, false},
      {true, true, true, 1005, false, false, false}, {true, true, true, 1016, false, false, false},
      {true, true, true, 1031, true, false, false},  {true, true, true, 1031, false, true, false},
      {true, true, true, 1031, false, false, true},  {true, true, true, 1079, false, true, false},
      {true, true, true, 1080, true, false, false},  {true, true, true, 1000, false, true, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GameFrame::IsUIOnlyFor(c.location, c.game, c.modal, c.top, c.seeThrough, c.showsTable),
              c.uiOnly)
        << c.top << " game " << c.game << " modal " << c.modal;
}

TEST_F(FrameTick, EscapeOpensTheInGameMenuAndClosesItWhenShown) {
  g_GameSet->m_GameActive = 1;
  EXPECT_TRUE(F().CheckFrontEnd(false, VK_ESCAPE));
  F().ApplyEscape();
  EXPECT_TRUE(frontEnd.menuShown);
  EXPECT_TRUE(F().gameCursor);
  EXPECT_FALSE(F().CheckFrontEnd(false, VK_ESCAPE));
  F().ApplyEscape();
  EXPECT_FALSE(frontEnd.menuShown);
  // Other keys do nothing here.
  EXPECT_FALSE(F().CheckFrontEnd(false, 'A'));
}

TEST_F(FrameTick, AFailedQuickStartShowsTheBoxAndClearsTheRequest) {
  F().quickGameRequest = true;
  F().Tick(true);  // no game procedure: the start fails
  EXPECT_FALSE(F().quickGameRequest);
  ASSERT_EQ(frontEnd.boxes.size(), 1u);
  EXPECT_EQ(
      frontEnd.boxes[0],
      "File Read Failed: There may be a problem with the install, it could be corrupt, try re-installing "
      "Rackhall.");
  F().careerMatchRequest = 2;
  F().Tick(true);
  EXPECT_EQ(F().careerMatchRequest, -1);
  EXPECT_EQ(frontEnd.boxes.size(), 2u);
}

// The money career's side of the frame's requests.
class RecordingCareers : public CareerLink {
 public:
  bool MoneyCareerStartMatch(int position) override {
    starts.push_back(position);
    return startSucceeds;
  }
  bool MoneyCareerResume(const uint8_t** state) override {
    ++resumes;
    *state = stored ? buffer : nullptr;
    return stored;
  }
  std::vector<int> starts;
  bool startSucceeds = true, stored = false;
  int resumes = 0;
  uint8_t buffer[4096] = {};
  ScopedLink<CareerLink> installed{this};
};

TEST_F(FrameTick, TheCareersRequestsReachTheCareer) {
  RecordingCareers careers;
  F().careerMatchRequest = 3;
  F().Tick(true);
  EXPECT_EQ(careers.starts, std::vector<int>{3});
  EXPECT_EQ(F().careerMatchRequest, -1);
  EXPECT_TRUE(frontEnd.boxes.empty());
  careers.startSucceeds = false;
  F().careerMatchRequest = 0;
  F().Tick(true);
  EXPECT_EQ(frontEnd.boxes.size(), 1u) << "a match that does not start shows the failure box";
  // A loaded career without a stored match: the career's own screen, nothing restored.
  F().savedCareerRequest = true;
  F().Tick(true);
  EXPECT_FALSE(F().savedCareerRequest);
  EXPECT_EQ(careers.resumes, 1);
  // With one the frame restores it (a zero buffer is refused, and said so).
  careers.stored = true;
  F().savedCareerRequest = true;
  F().Tick(true);
  EXPECT_EQ(careers.resumes, 2);
  EXPECT_TRUE(log.Contains("the career's stored match could not be restored"));
}

TEST_F(FrameTick, AKeyDuringADemoEndsItAndGoesNowhereElse) {
  g_GameSet->m_DemoActive = 1;
  PutKeyCode('T');
  EXPECT_EQ(F().Tick(true), 0);
  EXPECT_FALSE(g_GameSet->IsDemo());
  EXPECT_EQ(KeyQueueCount(), 0);
  EXPECT_EQ(frontEnd.processed, 0);
}

TEST_F(FrameTick, AnExpiredShotClockEndsTheTurnInTheSameTick) {
  g_GameSet->m_GameActive = 1;
  g_GameStack->currentState = GS_AIM_2;
  services.expireClock = true;
  F().Tick(true);
  // The state machine took the expired state in the same tick and fired the shot.
  EXPECT_NE(g_GameStack->currentState, GS_AIM_2);
  EXPECT_EQ(frontEnd.processed, 1);
}

TEST_F(FrameTick, KeysTravelThroughTheQueueToTheCommands) {
  g_GameSet->m_GameActive = 1;
  g_GameStack->currentState = GS_AIM_2;
  PutKeyCode('O');
  F().Tick(true);
  EXPECT_EQ(g_GameStack->currentState, GS_VIEW);  // overhead, then the view it leads to
  // The Alt key flips the game cursor, the table is steered by the mouse again after a second Alt.
  PutKeyCode(0x100);
  F().Tick(true);
  EXPECT_TRUE(F().gameCursor);
  PutKeyCode(0x100);
  F().Tick(true);
  EXPECT_FALSE(F().gameCursor);
  // A character queued whole (here U+0100) is no command, whatever its low bits.
  PutKeyCode(KeyCodeOfCharacter(0x100));
  F().Tick(true);
  EXPECT_FALSE(F().gameCursor);
}

TEST_F(FrameTick, TheReminderSoundWaitsForAnOnlineMatch) {
  F().StartReminderClock();
  EXPECT_FALSE(F().reminderRunning);
}

TEST_F(FrameTick, KeyQueueKeepsOrderAndDropsWhenFull) {
  ResetKeyQueue();
  for (int i = 1; i <= 70; ++i) PutKeyCode((uint16_t)i);
  EXPECT_EQ(KeyQueueCount(), 63);
  for (int i = 1; i <= 63; ++i) EXPECT_EQ(GetKeyCode(), i);
  EXPECT_EQ(GetKeyCode(), 0);
  // Capture resets the queue, unless the chat is typing while capturing.
  PutKeyCode(5);
  SetMouseCapture(false);
  EXPECT_EQ(KeyQueueCount(), 0);
  PutKeyCode(5);
  g_KeyControl->chatInput = true;
  SetMouseCapture(true);
  EXPECT_EQ(KeyQueueCount(), 1);
  // Capturing again changes nothing.
  PutKeyCode(6);
  g_KeyControl->chatInput = false;
  EXPECT_EQ(SetMouseCapture(true), 1);
  EXPECT_EQ(KeyQueueCount(), 2);
}

}  // namespace
