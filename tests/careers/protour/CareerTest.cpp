// The Pro Tour career as it is played: set-up on the program's season and
// players files, the state machine with the screens it opens and the saves it
// makes, the human's matches booked game by game, seasons to their end, and
// the career blob written, read back and refused when damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <set>

#include "careers/protour/ProTour.h"
#include "engine/files/geMemStream.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ProTourCareer.h"

namespace {

using rhtest::ProTourCareer;

class Career : public ::testing::Test {
 protected:
  ProTourCareer c;
  rhtest::RecordingProTourScreens screens;
};

// Steps the career from its schedule through the human's next event; the
// script decides the human's games. Returns false when the season is over.
bool PlayNextEvent(ProTourCareer& c, rhtest::RecordingProTourScreens& screens,
                   const std::function<bool(int)>& script, const std::function<void()>& inMatch = {}) {
  // The season is looked up afresh: a resume in the match replaces it.
  auto state = [&c]() { return c.season().m_state; };
  EXPECT_EQ(state(), 1);
  if (!c.season().m_currentEvent) return false;
  c.tour().PlayNextEvent();
  // Not in the field: the "Not Playing" box, the event played without the human.
  while (state() == 1 && c.services.HasBox("Not Playing")) c.services.OK();
  for (int guard = 0; state() == 2 || state() == 4; ++guard) {
    if (guard > 64) {
      ADD_FAILURE() << "the event does not end";
      return false;
    }
    EXPECT_EQ(screens.Last().rfind("brackets", 0), 0u) << screens.Last();
    c.tour().BracketTakenDown();
    if (state() == 3) {
      EXPECT_FALSE(c.services.starts.empty());
      if (inMatch) inMatch();
      c.PlayMatch(script);
      EXPECT_TRUE(c.services.HasBox("MATCH OVER"));
      while (c.services.HasBox("MATCH OVER")) c.services.OK();
    }
  }
  // Qualifying boxes close without a follow-up.
  while (!c.services.boxes.empty() && !c.services.boxes.back().onClose) c.services.boxes.pop_back();
  return true;
}

TEST_F(Career, ANewCareerIsSetUpBehindAWarmUpSeasonAndStartsItsSchedule) {
  // A new profile's career: no season yet, the between-seasons choice on tour 0.
  g_ProTour = new ProTour();
  EXPECT_EQ(c.season().m_state, -1);
  c.tour().SetProTourUIToState();
  EXPECT_EQ(screens.Last(), "between 0");

  ASSERT_TRUE(c.tour().InitializeCareer(c.profile().playerId(), 0, true));
  RHSeason& s = c.season();
  EXPECT_EQ(c.services.waits.front(), "Pro Tour|Please wait, setting up tour\n\n");
  EXPECT_EQ(c.services.waits.back(), "end");
  EXPECT_EQ(std::count(c.services.waits.begin(), c.services.waits.end(), "."), 6);
  EXPECT_EQ(s.m_state, 1);
  EXPECT_EQ(s.m_playerTour, 0);
  EXPECT_EQ(screens.Last(), "schedule");
  EXPECT_EQ(s.m_opponents[static_cast<size_t>(s.m_playerID)].computer, 0);
  EXPECT_EQ(s.m_opponents[static_cast<size_t>(s.m_playerID)].name, "Pro");
  EXPECT_EQ(c.tour().GetCareerData().gameCode, 2);
  EXPECT_EQ(c.tour().GetCareerData().difficulty, 1);
  EXPECT_TRUE(c.profile().IsCareerStarted());
  // The schedule's state was saved: the profile holds the season as it stands.
  std::vector<char> stored(0xA00000);
  int size = 0;
  ASSERT_TRUE(c.profile().GetBlobData(1, stored.data(), static_cast<int>(stored.size()), &size));
  const std::vector<uint8_t> now = c.Blob();
  ASSERT_EQ(size, static_cast<int>(now.size()));
  EXPECT_TRUE(std::equal(now.begin(), now.end(), reinterpret_cast<const uint8_t*>(stored.data())));
}

// Whether the profile holds the season as it now stands: a stale marker put
// in its place before a step tells a save from none.
class SaveWatch {
 public:
  explicit SaveWatch(ProTourCareer& c) : m_c(c) {}
  void Arm() {
    const char stale = 'x';
    ASSERT_TRUE(m_c.profile().SetBlobData(1, &stale, 1));
  }
  bool Saved() {
    std::vector<char> stored(0xA00000);
    int size = 0;
    if (!m_c.profile().GetBlobData(1, stored.data(), static_cast<int>(stored.size()), &size)) return false;
    const std::vector<uint8_t> now = m_c.Blob();
    return size == static_cast<int>(now.size()) &&
           std::equal(now.begin(), now.end(), reinterpret_cast<const uint8_t*>(stored.data()));
  }

 private:
  ProTourCareer& m_c;
};

TEST_F(Career, EachStateOpensItsScreenAndSaves) {
  c.New();
  RHSeason& s = c.season();
  ASSERT_NE(s.m_currentEvent, nullptr);
  const std::string brackets = "brackets " + s.m_currentEvent->m_name;
  SaveWatch watch(c);
  struct Row {
    int state;
    std::string screen;
    bool saved;
  } rows[] = {
      {-1, "between 0", false}, {0, "between " + std::to_string(s.m_playerTour), true},
      {1, "schedule", true},    {2, brackets, true},
      {4, brackets, true},      {7, "", false},
  };
  // The bracket states' event has its field.
  RHEvent& event = *s.m_currentEvent;
  event.AddEntrant(s.m_playerID);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.state);
    s.m_state = r.state;
    screens.calls.clear();
    watch.Arm();
    g_ProTour->SetProTourUIToState();
    EXPECT_EQ(screens.Last(), r.screen);
    EXPECT_EQ(s.m_state, r.state);
    EXPECT_EQ(watch.Saved(), r.saved);
  }
  // A bracket state whose event was never drawn (a damaged career) shows the
  // schedule and goes back to it, logged, rather than leaving no screen.
  rhtest::LogCapture log;
  event.ClearEntrants();
  for (int state : {2, 4}) {
    s.m_state = state;
    g_ProTour->SetProTourUIToState();
    EXPECT_EQ(screens.Last(), "schedule");
    EXPECT_EQ(s.m_state, 1);
  }
  EXPECT_NE(log.Text().find("the current event has not been drawn"), std::string::npos);
  // The schedule says whether the season is over.
  s.m_state = 1;
  RHEvent* current = s.m_currentEvent;
  s.m_currentEvent = nullptr;
  g_ProTour->SetProTourUIToState();
  EXPECT_EQ(screens.Last(), "schedule over");
  s.m_currentEvent = current;

  // State 3 resumes the stored match: the frame in mode 3, the dialogs popped,
  // the match restored and the career saved; a restore that fails shows "File
  // Read Failed", saves nothing and stays in the match state for the next try.
  c.services.stateByte = 9;
  c.profile().SetGameData(1, std::vector<uint8_t>(4096, 9).data());
  struct Resume {
    bool restores;
    bool saved;
    const char* box;
  } resumes[] = {{false, false, "File Read Failed"}, {true, true, ""}};
  for (const Resume& r : resumes) {
    SCOPED_TRACE(r.restores);
    s.m_state = 3;
    c.services.boxes.clear();
    c.services.restored.clear();
    c.services.popAlls = c.services.frameMode = 0;
    c.services.restoreSucceeds = r.restores;
    screens.calls.clear();
    watch.Arm();
    g_ProTour->SetProTourUIToState();
    EXPECT_TRUE(screens.calls.empty());
    EXPECT_EQ(c.services.frameMode, 3);
    EXPECT_EQ(c.services.popAlls, 1);
    EXPECT_EQ(c.services.restored, std::vector<int>{9});
    EXPECT_EQ(s.m_state, 3);
    EXPECT_EQ(watch.Saved(), r.saved);
    EXPECT_EQ(c.services.boxes.empty() ? "" : c.services.boxes.back().title, std::string(r.box));
  }
}

TEST_F(Career, TheTriggersMoveTheStateAndSave) {
  c.New();
  RHSeason& s = c.season();
  SaveWatch watch(c);
  // From the schedule through the events the human is not in.
  for (int guard = 0; s.m_state == 1 && guard < 20; ++guard) {
    watch.Arm();
    screens.calls.clear();
    g_ProTour->PlayNextEvent();
    if (s.m_state == 1) {
      ASSERT_TRUE(c.services.HasBox("Not Playing"));
      c.services.OK();
      EXPECT_EQ(s.m_state, 1) << "the next event of the schedule";
    }
  }
  ASSERT_EQ(s.m_state, 2) << "the human's event: its bracket";
  EXPECT_EQ(screens.Last(), "brackets " + s.m_currentEvent->m_name);
  EXPECT_TRUE(watch.Saved());
  // The bracket closed: the human's match starts (a bye shows the bracket again).
  for (int guard = 0; s.m_state == 2 && guard < 8; ++guard) {
    screens.calls.clear();
    g_ProTour->BracketTakenDown();
    if (s.m_state == 2) {
      EXPECT_EQ(screens.Last(), "brackets " + s.m_currentEvent->m_name);
    }
  }
  ASSERT_EQ(s.m_state, 3);
  EXPECT_EQ(c.services.starts.size(), 1u);
  // The match ends: its event's bracket state, the "MATCH OVER" box, saved with a backup.
  watch.Arm();
  const bool won = c.PlayMatch([](int) { return true; });
  EXPECT_TRUE(won);
  EXPECT_EQ(s.m_state, s.m_currentEvent && s.m_currentEvent->m_type == 0 ? 4 : 2);
  EXPECT_TRUE(watch.Saved());
  ASSERT_TRUE(c.services.HasBox("MATCH OVER"));
  // The box closed: the bracket again, saved.
  watch.Arm();
  screens.calls.clear();
  while (c.services.HasBox("MATCH OVER")) c.services.OK();
  EXPECT_EQ(screens.Last().rfind("brackets", 0), 0u) << screens.Last();
  EXPECT_TRUE(watch.Saved());
}

TEST_F(Career, QueriesAndTables) {
  EXPECT_EQ(ProTour::RatingClass(1249), 0);
  EXPECT_EQ(ProTour::RatingClass(1250), 1);
  EXPECT_EQ(ProTour::RatingClass(2249), 4);
  EXPECT_EQ(ProTour::RatingClass(2250), 5);
  const int codes[7] = {2, 4, 15, 21, 28, 27, 1};
  for (int g = 0; g < 7; ++g) {
    EXPECT_EQ(ProTour::Pro2RHGame(g), codes[g]);
    EXPECT_EQ(ProTour::Rh2ProGame(codes[g]), g);
  }
  rhtest::LogCapture log;
  EXPECT_EQ(ProTour::Rh2ProGame(3), 0);
  EXPECT_TRUE(log.Contains("ProTour::Rh2ProGame - Whut Whoa - game not found = 3"));
  EXPECT_STREQ(ProTour::TourName(2), "National Tour");
  EXPECT_STREQ(ProTour::TourName(7), "Local Tour");

  ProTour& t = c.New();
  RHOpponent& o = c.season().m_opponents[0];
  o.nickname = "unknown";
  o.name = "";
  o.realname = "Real Name";
  EXPECT_STREQ(t.ResolvePlayerName(0), "Real Name");
  // A new opponent gets 1000 + 12.5 per skill point; one already known keeps his ratings.
  o.skill_level = 40;
  t.AddOpponentToDatabase("Newcomer Forty", 0);
  EXPECT_EQ(UI_GetPlayerRecord(UI_FindPlayer("Newcomer Forty"))->Block(7)->v[STAT_RATING], 1500);
  UI_GetPlayerRecord(UI_FindPlayer("Newcomer Forty"))->Block(7)->v[STAT_RATING] = 1234;
  t.AddOpponentToDatabase("Newcomer Forty", 0);
  EXPECT_EQ(UI_GetPlayerRecord(UI_FindPlayer("Newcomer Forty"))->Block(7)->v[STAT_RATING], 1234);
}

TEST_F(Career, ASeasonIsPlayedMatchByMatchAndEndsWithTheTourMoves) {
  c.New();
  int events = 0, resumed = 0;
  // Mixed results; twice the career is put down mid-match and resumed.
  auto script = [&](int g) { return (g + events) % 3 != 0; };
  auto inMatch = [&]() {
    if (resumed >= 2 || events % 3 != 1) return;
    const std::vector<uint8_t> before = c.Blob();
    ASSERT_TRUE(c.Reload(true));
    ++resumed;
    EXPECT_EQ(c.Blob(), before) << "the resumed career is the one that was saved";
    EXPECT_EQ(c.season().m_state, 3);
    EXPECT_FALSE(c.services.restored.empty()) << "the stored match is restored";
    EXPECT_EQ(c.services.restored.back(), c.services.stateByte);
  };
  while (PlayNextEvent(c, screens, script, inMatch)) {
    ++events;
    ASSERT_LT(events, 60);
  }
  RHSeason& now = c.season();
  EXPECT_GT(events, 3);
  EXPECT_GT(resumed, 0);
  EXPECT_NE(std::find(screens.calls.begin(), screens.calls.end(), "schedule over"), screens.calls.end());
  EXPECT_TRUE(now.GetTour(now.m_playerTour)->IsSeasonOver());
  // The human's prize money is the career's and his statistics'.
  int money = 0;
  RHTour* tour = now.GetTour(now.m_playerTour);
  for (int i = 0; i < tour->EventCount(); ++i)
    if (tour->GetEvent(i)->m_type >= kEventRanking)
      if (const RHEventResult* r = tour->GetEvent(i)->FindResult(now.m_playerID)) money += r->cash;
  EXPECT_EQ(g_ProTour->GetCareerData().careerMoney, money);
  EXPECT_EQ(UI_GetPlayerRecord(c.profile().playerId())->Block(2)->v[STAT_TOURNAMENT_MONEY], money);

  // The season's end: the moves, the between-seasons choice and the box for the outcome.
  const int oldTour = now.m_playerTour;
  c.services.boxes.clear();
  screens.calls.clear();
  g_ProTour->NextSeason();
  EXPECT_EQ(c.season().m_state, 0);
  const int newTour = c.season().m_playerTour;
  ASSERT_FALSE(screens.calls.empty());
  EXPECT_EQ(screens.calls[0], "between " + std::to_string(newTour));
  // The outcome's box, or the season-end message when its achievement was newly earned.
  const std::string title = newTour == oldTour  ? "Remain on Tour"
                            : newTour > oldTour ? "Promoted"
                                                : "Relegated";
  if (c.services.boxes.empty())
    EXPECT_EQ(screens.Last(), "season end " + std::to_string(newTour > oldTour ? 65 : 66) + " " +
                                  std::to_string(newTour > oldTour ? oldTour : newTour) + " " + title);
  else
    EXPECT_EQ(c.services.boxes.back().title, title);

  // The next season on the human's tour starts its schedule.
  g_ProTour->NewSeason(newTour, false);
  EXPECT_EQ(c.season().m_state, 1);
  EXPECT_EQ(screens.Last(), "schedule");
}

// What comes between the human's events: an achievement earned in an event
// flashes as it is earned, and nothing else does; the schedule follows each
// event; the season's ranking achievements come with the season's end
// message, not as flashes.
TEST_F(Career, AchievementsFlashAsTheyAreEarnedAndTheSeasonsEndBringsItsMessage) {
  c.New();
  const ProTourAchievements& a = c.season().m_achievements;
  auto unlocked = [&a]() {
    int n = 0;
    for (int i = 0; i < kProTourAchievementRecords; ++i) n += a.Record(i).unlocked;
    return n;
  };
  auto script = [](int g) { return g % 4 != 3; };
  int events = 0;
  for (;;) {
    const int u0 = unlocked(), f0 = static_cast<int>(screens.flashes.size());
    c.services.boxes.clear();
    screens.calls.clear();
    if (!PlayNextEvent(c, screens, script)) break;
    ++events;
    ASSERT_LT(events, 60);
    const int earned = unlocked() - u0, flashed = static_cast<int>(screens.flashes.size()) - f0;
    SCOPED_TRACE(events);
    const bool seasonOver = c.season().m_currentEvent == nullptr;
    const std::string schedule = seasonOver ? "schedule over" : "schedule";
    EXPECT_NE(std::find(screens.calls.begin(), screens.calls.end(), schedule), screens.calls.end())
        << "the schedule follows the event";
    if (!seasonOver) {
      EXPECT_EQ(screens.calls.back(), schedule);
      EXPECT_EQ(flashed, earned) << "each achievement of an event flashes once";
      continue;
    }
    // The last event: its own achievements flash; the season's ranking ones
    // come with the "Tour Complete" message (a plain box, or the end message
    // presenting the newly earned one).
    EXPECT_LE(flashed, earned);
    const bool endMessage =
        c.services.HasBox("Tour Complete") ||
        std::any_of(screens.calls.begin(), screens.calls.end(),
                    [](const std::string& call) { return call.find("Tour Complete") != std::string::npos; });
    EXPECT_TRUE(endMessage);
  }
  EXPECT_GT(events, 3);
  EXPECT_FALSE(screens.flashes.empty()) << "a season earns its first achievements";
}

TEST_F(Career, AHigherTourIsReachedThroughItsQualifier) {
  c.New(2);
  RHSeason& s = c.season();
  // The chosen tour's qualifier with the human in its field.
  ASSERT_TRUE(s.m_state == 4 || s.m_state == 2);
  EXPECT_EQ(s.m_chosenTour, 2);
  ASSERT_NE(s.m_currentEvent, nullptr);
  EXPECT_EQ(s.m_currentEvent, s.GetTour(2)->tourQualifier.get());
  // Lost at once: the human stays on the Local Tour and is told so.
  for (int guard = 0; (s.m_state == 4 || s.m_state == 2) && guard < 40; ++guard) {
    g_ProTour->BracketTakenDown();
    if (s.m_state == 3) {
      c.PlayMatch([](int) { return false; });
      while (c.services.HasBox("MATCH OVER")) c.services.OK();
    }
  }
  EXPECT_EQ(s.m_state, 1);
  EXPECT_EQ(s.m_playerTour, 0);
  ASSERT_FALSE(c.services.boxes.empty());
  EXPECT_EQ(c.services.boxes.back().title, "Qualify Failure");
  EXPECT_EQ(c.services.boxes.back().text,
            "You have failed to qualify for the National Tour and will remain on the Local Tour.");
}

TEST_F(Career, GamesAreBookedWithTheirExtras) {
  c.New();
  RHSeason& s = c.season();
  // To the human's first match.
  for (int guard = 0; s.m_state != 3 && guard < 20; ++guard) {
    if (s.m_state == 1) g_ProTour->PlayNextEvent();
    while (c.services.HasBox("Not Playing")) c.services.OK();
    if (s.m_state == 2 || s.m_state == 4) g_ProTour->BracketTakenDown();
  }
  ASSERT_EQ(s.m_state, 3);
  RHMatch* m = s.m_currentMatch;
  ASSERT_NE(m, nullptr);
  const ProTourMatchStart& start = c.services.starts.back();
  EXPECT_EQ(start.gameCode, 2);
  EXPECT_EQ(start.raceLength, m->m_raceTo);
  EXPECT_EQ(start.pointsTarget, 0);
  EXPECT_EQ(start.trainingAids, 0) << "aids only at Easy";
  EXPECT_EQ(start.tablePreset, 1);
  EXPECT_EQ(start.roomIndex, 3);
  EXPECT_EQ(std::string(start.room), s.m_currentEvent->m_location.substr(0, 31));

  // The play-mode guard books nothing.
  c.services.game.playMode = 2;
  g_ProTour->GameOver(0);
  EXPECT_EQ(m->m_score1 + m->m_score2, 0);
  // A golden break won on the break shot, then a game won by three fouls.
  c.services.game = ProTourGameState();
  c.services.game.score[0] = 9;
  c.services.game.breakShot = true;
  g_ProTour->GameOver(0);
  RHGameRecord* g0 = m->GetGameRecord(s.m_playerID, 0);
  EXPECT_EQ(g0->won, 1);
  EXPECT_EQ(g0->goldenBreak, 1);
  EXPECT_EQ(g0->points, 9);
  c.services.game = ProTourGameState();
  c.services.game.resultCode = 52;
  g_ProTour->GameOver(1);
  const int other = m->m_player1 == s.m_playerID ? m->m_player2 : m->m_player1;
  EXPECT_EQ(m->GetGameRecord(other, 1)->threeFoulWin, 1);
  EXPECT_EQ(s.m_currentGame, 2);

  // The other tables move on every 120 s of the game timer, not before.
  RHEvent* e = s.m_currentEvent;
  auto decided = [e]() {
    int n = 0;
    for (int i = 0; i < e->m_roundMatches; ++i)
      n += e->GetMatch(e->m_roundStart + i)->m_score1 + e->GetMatch(e->m_roundStart + i)->m_score2;
    return n;
  };
  const int before = decided();
  c.services.seconds = 100;
  g_ProTour->Update();
  EXPECT_EQ(decided(), before);
  c.services.seconds = 10000;
  g_ProTour->Update();
  EXPECT_GT(decided(), before);

  // The round name of the banner.
  EXPECT_NE(std::string(g_ProTour->GetRoundName()), "");
}

TEST_F(Career, AGameThatDoesNotStartKeepsTheBracket) {
  c.New();
  RHSeason& s = c.season();
  c.services.startSucceeds = false;
  for (int guard = 0; guard < 20 && c.services.starts.empty(); ++guard) {
    if (s.m_state == 1) g_ProTour->PlayNextEvent();
    while (c.services.HasBox("Not Playing")) c.services.OK();
    if (s.m_state == 2) g_ProTour->BracketTakenDown();
  }
  ASSERT_FALSE(c.services.starts.empty());
  EXPECT_EQ(s.m_state, 2);
  EXPECT_EQ(c.services.boxes.back().title, "File Read Failed");
}

TEST_F(Career, ADamagedSaveIsRefusedAndTheProfileKeepsIt) {
  c.New();
  c.Drop();
  // Cut the stored blob short: the career cannot be read.
  std::vector<char> blob(0xA00000);
  int size = 0;
  ASSERT_TRUE(c.profile().GetBlobData(1, blob.data(), static_cast<int>(blob.size()), &size));
  ASSERT_TRUE(c.profile().SetBlobData(1, blob.data(), size / 2));
  ASSERT_TRUE(c.profile().Save());
  rhtest::LogCapture log;
  EXPECT_FALSE(c.Reload());
  EXPECT_TRUE(log.Contains("RHSeason::ReadCareer - Whut Whoa"));
  ASSERT_FALSE(c.services.boxes.empty());
  // The career file's damage, not the install's.
  EXPECT_EQ(c.services.boxes.back().title, "Damaged Career");
  EXPECT_EQ(c.services.boxes.back().text,
            "The Pro Tour career saved in the profile \"" + c.profile().GetProfileName() +
                "\" is damaged and cannot be continued. The profile file is kept "
                "as it is.");
  // Putting the failed career down writes nothing over the profile's blob.
  EXPECT_EQ(c.season().m_numOpponents, 0) << "a fresh season in place of the half-read one";
  c.Drop();
  PlayerProfile again;
  ASSERT_TRUE(again.LoadByName(c.profileFile.c_str()));
  int stored = 0;
  ASSERT_TRUE(again.GetBlobData(1, blob.data(), static_cast<int>(blob.size()), &stored));
  EXPECT_EQ(stored, size / 2);
}

// The career record beside the blob holds the career's game, difficulty and
// rating class: a damaged one refuses the career, and nothing is saved over it.
TEST_F(Career, ADamagedCareerRecordIsRefusedAndKept) {
  c.New();
  c.Drop();
  ProTourCareerData bad;
  std::memcpy(&bad, c.profile().GetCareerData(1), sizeof bad);
  struct {
    void (*spoil)(ProTourCareerData*);
    bool taken;
  } cases[] = {
      {[](ProTourCareerData* d) { d->difficulty = 4; }, true},
      {[](ProTourCareerData* d) { d->difficulty = 5; }, false},
      {[](ProTourCareerData* d) { d->ratingClass = 6; }, false},
      {[](ProTourCareerData* d) { d->gameCode = 3; }, false},
      {[](ProTourCareerData* d) { d->gameCode = 1; }, true},
  };
  for (const auto& k : cases) {
    ProTourCareerData d = bad;
    k.spoil(&d);
    EXPECT_EQ(ProTour::CareerDataIsSound(d), k.taken) << int(d.gameCode) << " " << int(d.difficulty);
  }
  bad.difficulty = 7;
  ASSERT_TRUE(c.profile().SetCareerData(1, &bad, static_cast<int>(sizeof bad)));
  ASSERT_TRUE(c.profile().Save());
  rhtest::LogCapture log;
  EXPECT_FALSE(c.Reload());
  EXPECT_TRUE(log.Contains("career record refused"));
  ASSERT_FALSE(c.services.boxes.empty());
  EXPECT_EQ(c.services.boxes.back().title, "Damaged Career");
  c.Drop();
  PlayerProfile again;
  ASSERT_TRUE(again.LoadByName(c.profileFile.c_str()));
  EXPECT_EQ(std::memcmp(again.GetCareerData(1), &bad, sizeof bad), 0);
}

TEST_F(Career, TheBlobRoundTripsAndRefusesWhatIsCutOrOutOfRange) {
  c.New();
  // Played a little so that brackets, results and rankings hold data.
  PlayNextEvent(c, screens, [](int g) { return g % 2 == 0; });
  const std::vector<uint8_t> blob = c.Blob();
  ASSERT_GT(blob.size(), 10000u);
  RHSeason back;
  ASSERT_TRUE(back.LoadCareer(reinterpret_cast<const char*>(blob.data()), static_cast<int>(blob.size())));
  std::vector<uint8_t> again;
  back.WriteCareer(&again);
  EXPECT_EQ(again, blob);

  // Cut anywhere (a spread of lengths and every length of the head): refused, never read past the end.
  rhtest::LogCapture log;
  std::set<size_t> cuts;
  for (size_t n = 0; n < 60; ++n) cuts.insert(n);
  for (size_t k = 1; k < 40; ++k) cuts.insert(blob.size() * k / 40);
  for (size_t n : cuts) {
    std::vector<char> cut(blob.begin(), blob.begin() + static_cast<long>(n));
    RHSeason s;
    EXPECT_FALSE(s.LoadCareer(cut.data(), static_cast<int>(cut.size()))) << n;
  }
  // Damaged counts: the opponent count and a negative text length.
  auto damaged = [&](size_t at, int32_t value) {
    std::vector<uint8_t> d = blob;
    std::memcpy(&d[at], &value, 4);
    RHSeason s;
    return s.LoadCareer(reinterpret_cast<const char*>(d.data()), static_cast<int>(d.size()));
  };
  const size_t opponentCount = 4 + 4 + 36 + 4;
  EXPECT_FALSE(damaged(opponentCount, 1001));
  EXPECT_FALSE(damaged(opponentCount, -1));
  EXPECT_FALSE(damaged(opponentCount + 4 + 4, -5)) << "the first opponent's name length";
  EXPECT_FALSE(damaged(8, 5000)) << "the human's id outside the table";
}

// Each stored field of the blob held to what the career produces: a season
// with the field changed is written, and the copy is taken at the field's limit
// and refused past it.
TEST_F(Career, EveryStoredFieldIsHeldToTheBracketAndItsScales) {
  c.New();
  PlayNextEvent(c, screens, [](int g) { return g % 2 == 0; });
  const std::vector<uint8_t> blob = c.Blob();
  // The human's tour's first event and its first match.
  auto event = [](RHSeason& s) { return s.GetTour(s.m_playerTour)->GetEvent(0); };
  auto match = [&](RHSeason& s) { return event(s)->GetMatch(0); };
  struct Case {
    const char* what;
    std::function<void(RHSeason&)> change;
    bool taken;
  } cases[] = {
      {"last round the final", [&](RHSeason& s) { event(s)->m_lastRound = event(s)->m_finalRound; }, true},
      {"last round past the final", [&](RHSeason& s) { ++event(s)->m_lastRound; }, false},
      {"last round near 2^31", [&](RHSeason& s) { event(s)->m_lastRound = INT32_MAX - 1; }, false},
      {"round at its end",
       [&](RHSeason& s) {
         event(s)->m_currentRound = event(s)->m_finalRound + 2 + 4 * (event(s)->m_finalRound + 3);
       },
       true},
      {"round past its end",
       [&](RHSeason& s) {
         event(s)->m_currentRound = event(s)->m_finalRound + 3 + 4 * (event(s)->m_finalRound + 3);
       },
       false},
      {"round near 2^31", [&](RHSeason& s) { event(s)->m_currentRound = INT32_MAX - 1; }, false},
      {"round -1", [&](RHSeason& s) { event(s)->m_currentRound = -1; }, false},
      {"skill at the top", [](RHSeason& s) { s.m_opponents[0].skill_level = INT16_MAX; }, true},
      {"skill at the bottom", [](RHSeason& s) { s.m_opponents[0].skill_level = INT16_MIN; }, true},
      {"skill past the top", [](RHSeason& s) { s.m_opponents[0].skill_level = INT16_MAX + 1; }, false},
      {"skill near -2^31", [](RHSeason& s) { s.m_opponents[1].skill_level = INT32_MIN; }, false},
      {"points at the top", [&](RHSeason& s) { match(s)->m_games1[0].points = kMaxGamePoints; }, true},
      {"points at the bottom", [&](RHSeason& s) { match(s)->m_games2[0].points = -kMaxGamePoints; }, true},
      {"points past the top", [&](RHSeason& s) { match(s)->m_games1[0].points = kMaxGamePoints + 1; }, false},
      {"points near 2^31", [&](RHSeason& s) { match(s)->m_games2[0].points = INT32_MAX; }, false},
      {"score the race", [&](RHSeason& s) { match(s)->m_score1 = match(s)->m_raceTo; }, true},
      {"score past the race", [&](RHSeason& s) { match(s)->m_score2 = match(s)->m_raceTo + 1; }, false},
      {"score -1", [&](RHSeason& s) { match(s)->m_score1 = -1; }, false},
      {"points target at the top", [&](RHSeason& s) { event(s)->m_winnersPoints = kMaxGamePoints; }, true},
      {"points target past the top", [&](RHSeason& s) { event(s)->m_losersPoints = kMaxGamePoints + 1; },
       false},
      {"state 4", [](RHSeason& s) { s.m_state = 4; }, true},
      {"state 0", [](RHSeason& s) { s.m_state = 0; }, true},
      {"state -1", [](RHSeason& s) { s.m_state = -1; }, false},
      {"game -1", [](RHSeason& s) { s.m_currentGame = -1; }, true},
      {"game at the longest race", [](RHSeason& s) { s.m_currentGame = 2 * kMaxRaceTo; }, true},
      {"game past it", [](RHSeason& s) { s.m_currentGame = 2 * kMaxRaceTo + 1; }, false},
      {"game near 2^31", [](RHSeason& s) { s.m_currentGame = INT32_MAX; }, false},
  };
  rhtest::LogCapture log;
  for (const Case& k : cases) {
    RHSeason s;
    ASSERT_TRUE(s.LoadCareer(reinterpret_cast<const char*>(blob.data()), static_cast<int>(blob.size())));
    k.change(s);
    std::vector<uint8_t> changed;
    ASSERT_GT(s.WriteCareer(&changed), 0) << k.what;
    RHSeason back;
    EXPECT_EQ(
        back.LoadCareer(reinterpret_cast<const char*>(changed.data()), static_cast<int>(changed.size())),
        k.taken)
        << k.what;
    if (!k.taken) continue;
    // Taken at its limit, the event plays on at once: no round loop runs long, nothing overflows.
    RHEvent* e = event(back);
    e->BeginRound();
    e->PlayCurrentRound(-1);
    e->FinishRound();
    std::vector<uint8_t> again;
    EXPECT_GT(back.WriteCareer(&again), 0) << k.what;
  }
  EXPECT_TRUE(log.Contains("round out of the bracket"));
  EXPECT_TRUE(log.Contains("skill out of range"));
  EXPECT_TRUE(log.Contains("game points out of range"));
  EXPECT_TRUE(log.Contains("season header out of range"));
}

// Setting the career up again over a season already read reads the saved
// career afresh: no tour is added twice.
TEST_F(Career, ASecondSetUpReadsTheCareerIntoAnEmptySeason) {
  c.New();
  c.tour().Save(false);
  const int tours = c.season().NumTours();
  const int players = c.season().m_numOpponents;
  const std::vector<uint8_t> saved = c.Blob();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(c.tour().InitializeCareer(c.profile().playerId(), 0, false));
  EXPECT_EQ(c.season().NumTours(), tours);
  EXPECT_EQ(c.season().m_numOpponents, players);
  EXPECT_EQ(c.Blob(), saved);
}

// A hand-made blob: one opponent, no tours.
std::vector<uint8_t> SmallBlob(int version, const std::vector<uint8_t>& opponent) {
  std::vector<uint8_t> b;
  auto i32 = [&b](int32_t v) {
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
  };
  i32(version);
  i32(36);
  for (int32_t v : {0, 2012, -1, 0, 0, -1, 0}) i32(v);
  b.push_back(0), b.push_back(0), b.push_back(0), b.push_back(0);
  i32(1);  // m_state
  i32(7);  // fixture week
  i32(1);  // one opponent
  b.insert(b.end(), opponent.begin(), opponent.end());
  b.insert(b.end(), 9380, 0);
  i32(0);  // no tours
  for (int32_t v : {7, -1, -1, -1, -1, -1, -1, -1, -1}) i32(v);
  return b;
}

struct Bytes {
  std::vector<uint8_t> b;
  Bytes& I(int32_t v) {
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
    return *this;
  }
  Bytes& T(const std::string& s) {
    I(static_cast<int32_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& Block(int n, uint8_t fill = 0) {
    I(n);
    b.insert(b.end(), static_cast<size_t>(n), fill);
    return *this;
  }
};

TEST(CareerBlob, TheLayoutOfAVersion4Blob) {
  RHSeason s;
  s.m_playerID = 0;
  s.m_careerGame = 0;
  s.m_state = 1;
  s.m_fixtureWeek = 7;
  s.m_numOpponents = 1;
  RHOpponent& o = s.m_opponents[0];
  o.id = 0;
  o.name = "Ann";
  o.flag_id = 4;
  o.ideas = 2;
  o.aim_min = 0.0;
  o.computer = 0;
  o.skill_level = 100;
  o.winnings = 12;
  o.in_match = 1;
  o.tour = 2;
  std::vector<uint8_t> out;
  const int size = s.WriteCareer(&out);
  Bytes e;
  e.I(4).I(36);
  for (int32_t v : {0, 2011, -1, -1, 0, -1, 0}) e.I(v);
  e.I(0).I(1).I(7).I(1);
  e.I(0).T("Ann").T("").T("").T("").T("").T("").I(4).I(2);
  ASSERT_EQ(static_cast<size_t>(size), out.size());
  ASSERT_GT(out.size(), e.b.size());
  EXPECT_TRUE(std::equal(e.b.begin(), e.b.end(), out.begin()));
  // The profile blocks: 216, 40 and 40 bytes of doubles (aim_min first, -1 where unset).
  size_t at = e.b.size();
  EXPECT_EQ(out[at], 216);
  double first;
  std::memcpy(&first, &out[at + 4], 8);
  EXPECT_EQ(first, 0.0);
  at += 4 + 216;
  EXPECT_EQ(out[at], 40);
  at += 4 + 40 + 4 + 40;
  // Six empty cue codes, an empty description, then the 32-byte record.
  at += 6 * 4 + 4;
  const Bytes tail = Bytes().I(32).I(0).I(100).I(12);
  EXPECT_TRUE(std::equal(tail.b.begin(), tail.b.end(), out.begin() + static_cast<long>(at)));
  EXPECT_EQ(out[at + 16], 1);
  EXPECT_EQ(out[at + 17] | out[at + 18] | out[at + 19], 0);
  EXPECT_EQ(out[at + 20], 2);
  // Achievements, no tours, the tail.
  EXPECT_EQ(out.size(), at + 36 + 9380 + 4 + 9 * 4);
}

TEST(CareerBlob, AVersion2BlobTakesTheOlderOpponentEntry) {
  Bytes o;
  o.I(0).T("Old Timer").T("Real").T("Nick").I(2);
  o.Block(216, 0).Block(40, 0).Block(40, 0);
  o.I(3);
  o.b.insert(o.b.end(), 5, 0xEE);  // n + 2 bytes skipped
  o.T(std::string(600, 'd'));
  Bytes rec;
  rec.I(0).I(99).I(50).I(7000);
  rec.b.push_back(1), rec.b.push_back(0), rec.b.push_back(0), rec.b.push_back(0);
  rec.I(1).I(3).I(4).I(5);
  o.I(36);
  o.b.insert(o.b.end(), rec.b.begin(), rec.b.end());
  const std::vector<uint8_t> blob = SmallBlob(2, o.b);
  RHSeason s;
  ASSERT_TRUE(s.LoadCareer(reinterpret_cast<const char*>(blob.data()), static_cast<int>(blob.size())));
  const RHOpponent& r = s.m_opponents[0];
  EXPECT_EQ(r.name, "Old Timer");
  EXPECT_EQ(r.nickname, "Nick");
  EXPECT_EQ(r.hometown, "");
  EXPECT_EQ(r.url, "");
  EXPECT_EQ(r.flag_id, 1);
  EXPECT_EQ(r.play, "c100");
  EXPECT_EQ(r.break_, "c104");
  EXPECT_EQ(r.jump_cue, "c121");
  EXPECT_EQ(r.shaft, "c100");
  EXPECT_EQ(r.play_uk, "c153");
  EXPECT_EQ(r.spare, "");
  EXPECT_EQ(r.desc.size(), 511u);
  EXPECT_EQ(r.computer, 0);
  EXPECT_EQ(r.skill_level, 50) << "bytes 4-7 are ignored";
  EXPECT_EQ(r.winnings, 7000);
  EXPECT_EQ(r.in_match, 1);
  EXPECT_EQ(r.tour, 1);
  EXPECT_EQ(r.higher_open_event, 5);
  EXPECT_EQ(s.m_state, 1);
  EXPECT_EQ(s.m_fixtureWeek, 7);
}

}  // namespace
