// The cue on the table for each turn: cue cases, shot kinds, game types,
// shafts, the recorded override, and the lazily built stick models.
#include "tests/match/cues/CueTestSupport.h"

using namespace cuetest;

namespace {

// One row: the state set before the turn changes, then the cue and shaft expected on the table.
struct TurnCase {
  const char* what;
  int gameType;
  int players;  // 0: no match players
  int kind;
  uint32_t flags;
  bool hasCase;
  CueCase cueCase;
  const char* cue;
  const char* shaft;
};

}  // namespace

// A jump flag wins over a break flag, and the break cue comes out only in some games: in type 0,
// but not in 1 or 7. A cue missing from the catalogue falls back to c100, or to c153 in game type
// 15. A shaft is fitted only to a play cue other than the default, and only when its field is set
// and its code is known; otherwise the standard one stays.
TEST(CueTurn, ChangeTurnChoosesByCaseKindShotAndGame) {
  const TurnCase cases[] = {
      {"own play cue", 1, 2, PLAYER_LOCAL, 0, true, FakeCases::Make("c120"), "c120", "standard"},
      {"unknown play cue", 1, 2, PLAYER_LOCAL, 0, true, FakeCases::Make("nope"), "c100", "standard"},
      {"no case", 1, 2, PLAYER_LOCAL, 0, false, {}, "c100", "standard"},
      {"unknown UK cue", 15, 2, PLAYER_LOCAL, 0, true, FakeCases::Make("c120", "", "", "", "nope"), "c153",
       "standard"},
      {"break cue", 0, 2, PLAYER_LOCAL, GF_BREAK, true, FakeCases::Make("c120", "b200"), "b200", "standard"},
      {"no break cue in one pocket", 7, 2, PLAYER_LOCAL, GF_BREAK, true, FakeCases::Make("c120", "b200"),
       "c120", "standard"},
      {"jump beats break", 0, 2, PLAYER_LOCAL, GF_BREAK | GF_JUMP_CUE, true,
       FakeCases::Make("c120", "b200", "j300"), "j300", "standard"},
      {"shaft fitted", 1, 2, PLAYER_LOCAL, 0, true, FakeCases::Make("c120", "", "", "s400", "", 0), "c120",
       "s400"},
      {"no shaft on the default cue", 1, 2, PLAYER_LOCAL, 0, true,
       FakeCases::Make("c100", "", "", "s400", "", 0), "c100", "standard"},
      {"shaft field unset", 1, 2, PLAYER_LOCAL, 0, true, FakeCases::Make("c120", "", "", "s400", "", -1),
       "c120", "standard"},
      {"shaft unknown", 1, 2, PLAYER_LOCAL, 0, true, FakeCases::Make("c120", "", "", "gone", "", 0), "c120",
       "standard"},
      {"no shaft on a break cue", 0, 2, PLAYER_LOCAL, GF_BREAK, true,
       FakeCases::Make("c120", "b200", "", "s400", "", 0), "b200", "standard"},
      {"computer's case", 1, 2, PLAYER_COMPUTER, 0, true, FakeCases::Make("c120"), "c120", "standard"},
      {"profile player's case", 1, 2, PLAYER_PROFILE, 0, true, FakeCases::Make("c120"), "c120", "standard"},
      {"practice player", 1, 0, PLAYER_LOCAL, 0, true, FakeCases::Make("c120"), "c120", "standard"},
      {"nobody, jump", 1, 0, PLAYER_LOCAL, GF_JUMP_CUE, false, {}, "j300", "standard"},
      {"nobody, snooker", 15, 0, PLAYER_LOCAL, GF_BREAK, false, {}, "c153", "standard"},
      {"nobody", 0, 0, PLAYER_LOCAL, GF_BREAK, false, {}, "c100", "standard"},
      {"break in a game played with the play cue", 1, 2, PLAYER_LOCAL, GF_BREAK, true,
       FakeCases::Make("c120", "b200"), "c120", "standard"},
  };
  for (const TurnCase& t : cases) {
    // A new world for each row, so no cue kept from the previous row can make a wrong choice look
    // right.
    CueWorld w;
    w.AddStandardCues();
    CueManager& c = w.Open();
    w.game->h_GameType = int16_t(t.gameType);
    w.game->h_PlayerCount = uint8_t(t.players);
    w.game->h_PlayerKinds = t.players ? PK_LOCAL : PK_NONE;
    // The shooter is slot 1 and not 0, so a lookup that ignored the shooter would find no case.
    w.game->h_Shooter = 1;
    w.game->h_Flags = t.flags;
    w.players.kinds[1] = t.kind;
    // With no match players the case goes in as the practice case, which the manager asks for
    // separately from the players' slots.
    if (t.hasCase) {
      if (t.players)
        w.cases.cases[1] = t.cueCase;
      else
        w.cases.practice = true, w.cases.practiceCase = t.cueCase;
    }
    c.ChangeTurn();
    EXPECT_STREQ(c.GetCueName(c.CurrentCue()), t.cue) << t.what;
    EXPECT_STREQ(c.GetCueName(c.CurrentShaft()), t.shaft) << t.what;
    // The turn must also leave a loaded stick behind, not just the right indices.
    ASSERT_NE(c.GetCurrentStick(), nullptr) << t.what;
  }
}

// Starts with a local player's c120, so that the later b200 can come only from the override. Slot
// 1 has no cue case at any point.
TEST(CueTurn, RemoteShooterKeepsTheCueAndTheOverrideChoosesForPlayback) {
  CueWorld w;
  w.AddStandardCues();
  CueManager& c = w.Open();
  w.game->h_PlayerCount = 2;
  w.game->h_PlayerKinds = PK_LOCAL;
  w.game->h_Shooter = 0;
  w.cases.cases[0] = FakeCases::Make("c120");
  c.ChangeTurn();
  ASSERT_EQ(c.CurrentCue(), w.Index("c120"));
  // Shown before the cue changes, to check that the flag carries over to the stick built for b200.
  c.ShowStick(true);

  // The remote player's turn: the override decides (a remote shooter is a foreign shot).
  w.game->h_Shooter = 1;
  w.players.kinds[1] = PLAYER_REMOTE;
  w.game->h_PlayerKinds = PK_LOCAL | PK_REMOTE;
  BDEStickSpec spec{1, 0.2f, 0.3f, 1.3f, 0.4f, 1.0f, 0.5f, 0.0f, 0.3f};
  c.SetOverride("b200", "standard", spec, 1);
  c.ChangeTurn();
  EXPECT_EQ(c.CurrentCue(), w.Index("b200"));
  EXPECT_TRUE(w.log.Contains("CueManager::ChangeTurn - Using cue override, cue is b200, standard"));
  EXPECT_TRUE(c.IsStickVisible()) << "the new stick takes over the visibility";

  // Kibitzing also plays the override; a player kind outside the known ones keeps the cue.
  w.game->h_PlayerKinds = PK_LOCAL;
  // 7 is not a known kind, and this slot has no case. A fall back to the defaults would give c100,
  // so b200 shows that the cue was left alone.
  w.players.kinds[1] = 7;
  c.ChangeTurn();
  EXPECT_EQ(c.CurrentCue(), w.Index("b200"));
}

TEST(CueTurn, CaseCodesOfSixteenBytesNeedNoTerminator) {
  CueWorld w;
  w.AddStandardCues();
  w.folder.Add({"abcdefghijklmnop"});
  CueManager& c = w.Open();
  w.game->h_PlayerCount = 2;
  w.game->h_Shooter = 0;
  CueCase full = FakeCases::Make("", "b200");
  // The 16 letters fill the play code completely and b200 follows directly in memory. A read that
  // went on to the next zero would look for "abcdefghijklmnopb200", find nothing and put c100 on
  // the table.
  std::memcpy(full.codes[0], "abcdefghijklmnop", 16);  // runs straight into the break code
  w.cases.cases[0] = full;
  c.ChangeTurn();
  EXPECT_STREQ(c.GetCueName(c.CurrentCue()), "abcdefghijklmnop");
}

// Follows one cue through its model's life. A model is kept with the shaft it was built for, so
// selecting the same pair again costs nothing, while another shaft means new meshes and new
// measurements.
TEST(CueTurn, ModelsLoadOnceRebuildOnAShaftChangeAndReloadAfterRelease) {
  CueWorld w;
  w.AddStandardCues();
  StickShape thin;
  thin.tipHalfWidth = 0.18f;
  w.meshes.shapes["s400"] = thin;
  CueManager& c = w.Open();
  const int c120 = w.Index("c120"), s400 = w.Index("s400"), standard = w.Index("standard");
  ASSERT_TRUE(c.SelectCue(c120, standard));
  // The repeated call is deliberate: the load list and the pose counter must both stay at one
  // entry.
  ASSERT_TRUE(c.SelectCue(c120, standard));
  EXPECT_EQ(w.meshes.loads, (std::vector<std::string>{"c120/c120"})) << "the default shaft is the cue's own";
  EXPECT_EQ(c.stickPoseUpdates, 1) << "an unchanged pair tells the clearance nothing";
  EXPECT_TRUE(w.log.Contains("CueManager::LoadModel - loading stick c120, shaft standard"));
  EXPECT_FLOAT_EQ(c.GetCurrentStick()->deflection, 1.5f);  // 33 / 22

  ASSERT_TRUE(c.SelectCue(c120, s400));
  EXPECT_EQ(w.meshes.loads.back(), "c120/s400");
  // s400 has a deflection of 11, and 11 / 22 is 0.5, where the cue's own shaft gave 1.5.
  EXPECT_FLOAT_EQ(c.GetCurrentStick()->deflection, 0.5f) << "the deflection follows the shaft";
  EXPECT_NEAR(c.GetCurrentStick()->tipHalfWidth, 0.18f, 1e-5);
  EXPECT_EQ(c.Entry(c120).loadedShaft, s400);

  c.ReleaseModels();
  // Releasing drops the current cue but keeps the shaft index, so code that runs after a release
  // has to expect -1 for the cue alone.
  EXPECT_EQ(c.CurrentCue(), -1);
  EXPECT_EQ(c.CurrentShaft(), s400);
  EXPECT_EQ(c.GetCurrentStick(), nullptr);
  ASSERT_TRUE(c.SelectCue(c120, s400));
  // The three loads are c120 with its own shaft, c120 with s400, and the reload after the release.
  EXPECT_EQ(w.meshes.loads.size(), 3u);
  EXPECT_EQ(c.CurrentCue(), c120);

  // Out-of-range choices fall back to the defaults.
  ASSERT_TRUE(c.SelectCue(99, -5));
  EXPECT_EQ(c.CurrentCue(), w.Index("c100"));
  EXPECT_EQ(c.CurrentShaft(), standard);
}

// Tells apart a direct selection, which reports failure and leaves no cue, and a change of turn,
// which goes on to the default cue so that the player still has a stick.
TEST(CueTurn, FailedLoadsKeepTheCueAndFallBack) {
  CueWorld w;
  w.AddStandardCues();
  CueManager& c = w.Open();
  // The loader compares this name with both butt and shaft, and c120 with the standard shaft asks
  // for it as both.
  w.meshes.missing = "c120";
  EXPECT_FALSE(c.SelectCue(w.Index("c120"), w.Index("standard")));
  EXPECT_TRUE(w.log.Contains("CueStick::Load - failed to load - c120_butt.DAE"));
  EXPECT_TRUE(w.log.Contains("Error loading cue stick 'c120'"));
  EXPECT_EQ(c.CurrentCue(), -1);

  w.game->h_PlayerCount = 2;
  w.game->h_Shooter = 0;
  w.cases.cases[0] = FakeCases::Make("c120");
  c.ChangeTurn();
  EXPECT_EQ(c.CurrentCue(), w.Index("c100")) << "the default cue when the case's cue cannot load";

  w.scene.loaded = false;
  // The c100 stick from the previous step is released first. Its meshes can still be loaded, so
  // the refusal that follows comes from the table alone.
  c.ReleaseModels();
  EXPECT_FALSE(c.SelectCue(w.Index("c100"), w.Index("standard"))) << "no table, no stick";
  EXPECT_FALSE(c.HasStick());
}

// The lag pose is stored without any cue, as the folder is empty here. The numbers all differ, so
// a swapped component or argument would show, and the exact comparisons rule out any rescaling on
// the way.
TEST(CueTurn, LagPoseIsKeptAsGiven) {
  CueWorld w;
  CueManager& c = w.Open();
  const double aim[3] = {0.6, 0.0, 0.8}, tip[3] = {0.1, -0.2, 2.5};
  c.SetLagAims(aim, tip, 0.15, 7.0);
  double a[3], t[3], butt, value;
  c.GetLagAims(a, t, &butt, &value);
  EXPECT_EQ(a[2], 0.8);
  EXPECT_EQ(t[1], -0.2);
  EXPECT_EQ(butt, 0.15);
  EXPECT_EQ(value, 7.0);
}
