// The Pro Tour career as the program's links reach it: the careers entry
// starts and continues a career, the screens' plain boxes carry it from the
// first tour's choice to the bracket, the game procedure is asked for the
// human's match, the match, profile, dialogs and opponent links see the
// career, and a damaged save is refused without losing it. On the real game
// procedure the bracket's "OK" plays the human's match on the table, and the
// controller books the games the rules end, also across a resume.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "app/game/GameProc.h"
#include "careers/protour/ProTour.h"
#include "careers/protour/ProTourScreensLink.h"
#include "dialogs/interface/IFFolders.h"
#include "match/control/Control.h"
#include "match/game/Game.h"
#include "match/game/GameSet.h"
#include "match/links/CareerLink.h"
#include "match/links/PlayersLink.h"
#include "opponent/search/OpponentSeams.h"
#include "profiles/dialogs/ProfileDialogsLink.h"
#include "profiles/players/UIDatabase.h"
#include "program/ProgramCareers.h"
#include "program/ProgramDialogs.h"
#include "program/ProgramMatchState.h"
#include "program/ProgramOnline.h"
#include "program/ProgramPlayers.h"
#include "program/ProgramProTour.h"
#include "program/ProgramProfilesLink.h"
#include "tests/app/GameFixture.h"
#include "tests/match/FlowTestSupport.h"
#include "tests/support/FixtureLinks.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ProTourCareer.h"

namespace {

class ProgramProTour : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program's links in place of the fixture's recording ones.
    InstallProgramCareers();
    InstallProgramProTour();
    installed.Install<ProfilesLink>(&profiles);
  }
  void TearDown() override {
    delete g_ProTour;
    g_ProTour = nullptr;
    installed.Remove();
    RemoveProgramProTour();
    RemoveProgramCareers();
  }
  // The last box's "OK"; its title.
  std::string AnswerOK() {
    if (dialogs.boxes.empty()) return "";
    const MessageBoxSpec box = dialogs.boxes.back();
    dialogs.boxes.pop_back();
    EXPECT_EQ(box.first, "OK");
    if (box.callback) box.callback(1, box.userValue);
    return box.title;
  }
  std::string TopTitle() const { return dialogs.boxes.empty() ? "" : dialogs.boxes.back().title; }
  rhtest::ProTourCareer c;
  rhtest::RecordingDialogsLink dialogs;
  ProgramProfilesLink profiles;
  rhtest::FixtureLinks installed;
};

TEST_F(ProgramProTour, TheCareersEntryStartsACareerAndCarriesItToTheHumansMatch) {
  links::ProScreens().ShowCareerManager();
  ASSERT_NE(g_ProTour, nullptr);
  EXPECT_EQ(c.season().m_state, -1);
  EXPECT_EQ(TopTitle(), "Pro Tour");
  EXPECT_EQ(dialogs.boxes.back().body, "The next season is played on the Local Tour.");
  AnswerOK();  // the first tour chosen: the career is set up
  ASSERT_NE(g_ProTour, nullptr);
  RHSeason& s = c.season();
  EXPECT_EQ(s.m_state, 1);
  EXPECT_TRUE(c.profile().IsCareerStarted());

  // The match model, the profiles, the dialogs and the opponent see the career.
  EXPECT_TRUE(links::Careers().IsProTourRunning());
  EXPECT_TRUE(profiles.ProTourRunning());
  ProgramDialogs d;
  EXPECT_TRUE(d.ProTourRunning());
  ProgramProfileDialogs pd;
  EXPECT_TRUE(pd.ProTourExists());
  int32_t level = -1;
  EXPECT_EQ(ProTourCareerLevel(&level), 2);
  EXPECT_EQ(level, 1);

  // The schedule's "OK" plays the next event; events without the human go by
  // with their "Not Playing" box, until the human's bracket opens.
  for (int guard = 0; guard < 30 && s.m_state == 1; ++guard) {
    ASSERT_TRUE(TopTitle() == "Schedule" || TopTitle() == "Not Playing") << TopTitle();
    AnswerOK();
  }
  ASSERT_EQ(s.m_state, 2);
  ASSERT_NE(s.m_currentEvent, nullptr);
  // "Need to Qualify" may lie over the bracket's box.
  if (TopTitle() == "Need to Qualify") AnswerOK();
  EXPECT_EQ(TopTitle(), s.m_currentEvent->m_name);
  // The bracket's "OK" asks the game procedure for the match; without one the
  // game cannot start, and the bracket stays where it was.
  rhtest::LogCapture log;
  AnswerOK();
  EXPECT_TRUE(log.Contains(" vs ")) << "the human against his draw";
  EXPECT_EQ(TopTitle(), "File Read Failed");
  EXPECT_EQ(s.m_state, 2);

  // Leaving for the main menu ends the career, which saves itself; the entry continues it.
  const std::vector<uint8_t> before = c.Blob();
  d.EndProTour();
  EXPECT_EQ(g_ProTour, nullptr);
  EXPECT_FALSE(links::Careers().IsProTourRunning());
  dialogs.boxes.clear();
  links::ProScreens().ShowCareerManager();
  ASSERT_NE(g_ProTour, nullptr);
  EXPECT_EQ(c.Blob(), before);
  EXPECT_EQ(c.season().m_state, 2);
  EXPECT_EQ(TopTitle(), c.season().m_currentEvent->m_name) << "the bracket again";
}

// The career saved in the profile is damaged, not the install: the box says so.
TEST_F(ProgramProTour, ADamagedSaveSaysTheCareerIsDamagedAndIsKept) {
  c.New();
  c.Drop();
  std::vector<char> blob(0xA00000);
  int size = 0;
  ASSERT_TRUE(c.profile().GetBlobData(1, blob.data(), static_cast<int>(blob.size()), &size));
  // The opponent count out of range.
  const int32_t bad = 5000;
  std::memcpy(blob.data() + 48, &bad, 4);
  ASSERT_TRUE(c.profile().SetBlobData(1, blob.data(), size));
  ASSERT_TRUE(c.profile().Save());
  rhtest::LogCapture log;
  links::ProScreens().ShowCareerManager();
  EXPECT_EQ(g_ProTour, nullptr);
  EXPECT_TRUE(log.Contains("RHSeason::ReadCareer - Whut Whoa - opponent count above 1,000"));
  EXPECT_EQ(TopTitle(), "Damaged Career");
  EXPECT_NE(dialogs.boxes.back().body.find("The profile file is kept as it is."), std::string::npos);
  EXPECT_EQ(dialogs.boxes.back().body.find("install"), std::string::npos);
  PlayerProfile again;
  ASSERT_TRUE(again.LoadByName(c.profileFile.c_str()));
  std::vector<char> kept(0xA00000);
  int keptSize = 0;
  ASSERT_TRUE(again.GetBlobData(1, kept.data(), static_cast<int>(kept.size()), &keptSize));
  EXPECT_EQ(keptSize, size);
  EXPECT_EQ(std::memcmp(kept.data(), blob.data(), static_cast<size_t>(size)), 0);
}

// The career on the real game procedure, match state and players.
class ProgramProTourMatch : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    SetMatchServices(nullptr);
    SetLocationLink(&location);
    career = std::make_unique<rhtest::ProTourCareer>();
    dialogs = std::make_unique<rhtest::RecordingDialogsLink>();
    ProgramPlayers::Install(&players);
    installed.Install<MatchStateLink>(&matchState);
    InstallProgramCareers();
    InstallProgramProTour();
    installed.Install<ProfilesLink>(&profiles);
    proc = new GameProc;
    ASSERT_EQ(proc->GameInit(), 1);
  }
  void TearDown() override {
    delete g_ProTour;
    g_ProTour = nullptr;
    proc->GameTerm();
    delete proc;
    installed.Remove();
    RemoveProgramProTour();
    RemoveProgramCareers();
    ProgramPlayers::Remove();
    dialogs.reset();
    career.reset();
    SetLocationLink(nullptr);
    GameFixture::TearDown();
  }
  std::string TopTitle() const { return dialogs->boxes.empty() ? "" : dialogs->boxes.back().title; }
  std::string AnswerOK() {
    if (dialogs->boxes.empty()) return "";
    const MessageBoxSpec box = dialogs->boxes.back();
    dialogs->boxes.pop_back();
    if (box.callback) box.callback(1, box.userValue);
    return box.title;
  }
  // From the careers entry to the human's first bracket.
  RHSeason& ToTheBracket() {
    links::ProScreens().ShowCareerManager();
    EXPECT_NE(g_ProTour, nullptr);
    AnswerOK();  // the first tour
    RHSeason& s = career->season();
    for (int guard = 0; guard < 30 && s.m_state == 1; ++guard) AnswerOK();
    if (TopTitle() == "Need to Qualify") AnswerOK();
    return s;
  }
  // The game the rules end: the shooter resigns it.
  void Resign(int shooter) {
    g_Game->h_Shooter = static_cast<int8_t>(shooter);
    ASSERT_EQ(proc->Resign(0), 1);
  }
  // A figure of the career player's 9-Ball statistics: in the players
  // database, and in the players file as the program last wrote it.
  int HumanStat(int stat) const {
    const UIPlayerInfo* record = UI_GetPlayerRecord(career->profile().playerId());
    const UIStatBlock* block = record ? record->Block(2) : nullptr;
    return block ? block->v[stat] : -1;
  }
  int StoredHumanStat(int stat) const {
    UIDatabase db;
    const std::string path = std::string(IFGetFolderPath(3, true, 0, "")) + "/players.sts";
    if (!ui_ReadInfoFile(&db, path.c_str())) return -1;
    for (const auto& r : db.records)
      if (r->id == career->profile().playerId()) {
        const UIStatBlock* block = r->Block(2);
        return block ? block->v[stat] : -1;
      }
    return -1;
  }
  int HumanGames(const RHMatch& m) const {
    return m.m_player1 == career->season().m_playerID ? m.m_score1 : m.m_score2;
  }

  ChampionTableLocation location;
  std::unique_ptr<rhtest::ProTourCareer> career;
  std::unique_ptr<rhtest::RecordingDialogsLink> dialogs;
  ProgramPlayers players;
  ProgramMatchState matchState;
  ProgramProfilesLink profiles;
  GameProc* proc = nullptr;
  rhtest::FixtureLinks installed;
};

TEST_F(ProgramProTourMatch, TheBracketsOKPlaysTheMatchOnTheTableAndEachGameIsBooked) {
  RHSeason& s = ToTheBracket();
  ASSERT_EQ(s.m_state, 2) << TopTitle();
  // The bracket's "OK": the human's match on the table (after a bye, the bracket again).
  for (int guard = 0; guard < 8 && s.m_state == 2; ++guard) {
    ASSERT_EQ(TopTitle(), s.m_currentEvent->m_name);
    AnswerOK();
  }
  ASSERT_EQ(s.m_state, 3) << log.Text();
  ASSERT_TRUE(g_GameSet->IsGameActive());
  RHMatch* m = s.m_currentMatch;
  ASSERT_NE(m, nullptr);
  const int opponent = m->m_player1 == s.m_playerID ? m->m_player2 : m->m_player1;
  EXPECT_EQ(g_Game->h_GameType, 2);
  EXPECT_EQ(g_Game->h_MatchGoal, m->m_raceTo);
  EXPECT_STREQ(links::Players().Name(1), g_ProTour->ResolvePlayerName(opponent));
  EXPECT_EQ(links::Players().Kind(1), PLAYER_COMPUTER);
  // The status display's banner names the round.
  ProgramDialogs d;
  const RHEvent& e = *s.m_currentEvent;
  if (m->m_round == 0) {
    EXPECT_EQ(d.ProTourRoundName(), e.m_format == 1 ? "Winners R-1" : (e.m_numRounds == 1 ? "Final" : "R-1"));
  }

  // A game the computer resigns right after the break: the human's, a golden break (9-Ball).
  g_Game->h_ShotFlags |= GF_BREAK;
  Resign(1);
  EXPECT_EQ(HumanGames(*m), 1) << log.Text();
  const RHGameRecord* first = m->GetGameRecord(s.m_playerID, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->goldenBreak, 1);
  EXPECT_EQ(s.m_currentGame, 1);
  g_Game->h_ShotFlags &= ~GF_BREAK;
  // The game is counted in the career player's statistics, in the players file too.
  EXPECT_EQ(HumanStat(STAT_GAMES_PLAYED), 1);
  EXPECT_EQ(StoredHumanStat(STAT_GAMES_PLAYED), 1);
  int profilePlayers = 0;
  for (const auto& r : g_UIDatabase.records) profilePlayers += r->kind == 4 ? 1 : 0;
  EXPECT_EQ(profilePlayers, 1) << "the match seats the profile's own record";

  // While a recording plays back, a game end books nothing.
  g_Control->recorderState = RECORDER_PLAYING;
  links::Careers().ProTourGameOver(0);
  g_Control->recorderState = RECORDER_NONE;
  EXPECT_EQ(HumanGames(*m), 1);
  EXPECT_EQ(s.m_currentGame, 1);

  // Put down in the middle of the match, the career resumes it on the table:
  // the frame in mode 3, the games won as they stood.
  d.EndProTour();
  ASSERT_EQ(g_ProTour, nullptr);
  EXPECT_FALSE(g_GameSet->IsGameActive());
  dialogs->boxes.clear();
  links::ProScreens().ShowCareerManager();
  ASSERT_NE(g_ProTour, nullptr);
  RHSeason& again = career->season();
  ASSERT_EQ(again.m_state, 3) << log.Text();
  EXPECT_EQ(proc->loadMode, 3);
  EXPECT_TRUE(g_GameSet->IsGameActive());
  EXPECT_EQ(g_Game->h_GamesWon[0], 1);
  m = again.m_currentMatch;
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(HumanGames(*m), 1);

  // The computer resigns every game to the end of the match: the human wins it
  // and goes on; the "MATCH OVER" box brings the bracket back.
  for (int guard = 0; guard < 2 * m->m_raceTo && again.m_state == 3; ++guard) Resign(1);
  EXPECT_TRUE(m->m_over);
  EXPECT_EQ(m->GetWinner(), again.m_playerID);
  EXPECT_EQ(HumanGames(*m), m->m_raceTo);
  EXPECT_EQ(again.m_state, again.m_currentEvent->m_type != 0 ? 2 : 4);
  ASSERT_EQ(TopTitle(), "MATCH OVER");
  AnswerOK();
  EXPECT_EQ(TopTitle(), again.m_currentEvent->m_name) << "the bracket again";
}

// At the end of the human's turn the table decides whether his safety left
// the incoming player snookered; then the Safety Shot achievement unlocks.
TEST(ProgramProTourSafety, ASafetyThatLeavesTheOpponentSnookeredEarnsTheSafetyShot) {
  rhtest::ProTourCareer c(15);
  c.New();
  ProgramProfilesLink profiles;
  flowtest::MatchWorld world;
  flowtest::LoadTable("VovaRazova");
  world.StartMatch(GT_SNOOKER, 2);
  world.game->h_Flags = 0;
  world.game->h_ShotFlags = 0;
  world.game->h_ResultCode = 0;
  auto put = [](int ball, double x, double z) {
    g_BallStates[ball].d_loc[0] = x;
    g_BallStates[ball].d_loc[2] = z;
    g_BallStates[ball].d_status = BALL_AT_REST;
  };
  RHSeason& s = c.season();
  const int g = s.m_careerGame, t = s.m_playerTour;
  ASSERT_EQ(g, 2);
  ASSERT_TRUE(s.m_achievements.IsAvailable(5, g, t));
  put(0, 0, 0);
  put(7, 0, 20);    // the only red
  put(1, 4.5, 10);  // a colour clear of the line
  profiles.ProTourCheckSafety();
  EXPECT_FALSE(s.m_achievements.IsUnlocked(5, g, t)) << "the red is in sight";
  put(1, 0, 10);  // the colour hides the red
  profiles.ProTourCheckSafety();
  EXPECT_TRUE(s.m_achievements.IsUnlocked(5, g, t));
}

}  // namespace
