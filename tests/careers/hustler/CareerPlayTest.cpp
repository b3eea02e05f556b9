// The money career's controller on the simulator: the record, a new career,
// the settlement of money matches with their boxes and follow-ups, save and
// resume, damaged records.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "opponent/search/OpponentPersonas.h"
#include "profiles/players/UIDatabase.h"
#include "profiles/profile/PlayerProfile.h"
#include "tests/support/CareerSimulator.h"
#include "tests/support/LogCapture.h"

namespace {

using rhtest::CareerSimulator;
using Titles = std::vector<std::string>;

// The career record is compared and stored as raw bytes, so the layout is part of the save format.
// Moving or resizing a field would make stored careers read wrongly, even where the total stays
// 32. The small fields pack without gaps: roomIndex ends at 22, then one byte each for difficulty
// and bestLevel, then two 16-bit masks and the 32-bit flags.
TEST(CareerState, IsTheProfilesThirtyTwoBytes) {
  EXPECT_EQ(sizeof(CareerState), 32u);
  EXPECT_EQ(offsetof(CareerState, matchKind), 0u);
  EXPECT_EQ(offsetof(CareerState, gameCode), 4u);
  EXPECT_EQ(offsetof(CareerState, wallet), 8u);
  EXPECT_EQ(offsetof(CareerState, finalBossBankroll), 12u);
  EXPECT_EQ(offsetof(CareerState, bet), 16u);
  EXPECT_EQ(offsetof(CareerState, roomIndex), 20u);
  EXPECT_EQ(offsetof(CareerState, difficulty), 22u);
  EXPECT_EQ(offsetof(CareerState, bestLevel), 23u);
  EXPECT_EQ(offsetof(CareerState, unlockedRooms), 24u);
  EXPECT_EQ(offsetof(CareerState, beatenBosses), 26u);
  EXPECT_EQ(offsetof(CareerState, eventFlags), 28u);
}

TEST(CareerTables, LevelsAndMatchLengths) {
  // The pairs sit on both sides of a threshold: 1249 is still level 0 and 1250 is level 1. From
  // there a level takes 250 points up to 2250, and 9000 shows that the level stops at 5.
  struct {
    int rating, level;
  } levels[] = {{0, 0},    {1249, 0}, {1250, 1}, {1499, 1}, {1500, 2},
                {1750, 3}, {1999, 3}, {2000, 4}, {2250, 5}, {9000, 5}};
  for (const auto& c : levels) EXPECT_EQ(CareerPlay::GetLevel(c.rating), c.level) << c.rating;
  CareerPlay career;
  const char* names[6] = {"Rookie", "Novice", "Skilled", "Shark", "Pro", "Champion"};
  for (int i = 0; i < 6; ++i) EXPECT_STREQ(CareerPlay::GetLevelName(i), names[i]);
  struct {
    int type;
    int lengths[6];
  } rows[] = {{1, {25, 40, 55, 70, 85, 100}}, {2, {3, 4, 5, 7, 9, 11}}, {10, {3, 4, 5, 7, 9, 11}},
              {3, {2, 3, 4, 5, 6, 7}},        {9, {2, 3, 4, 5, 6, 7}},  {12, {1, 2, 2, 3, 3, 5}},
              {13, {1, 1, 1, 1, 1, 1}},       {14, {1, 2, 2, 3, 4, 5}}, {15, {1, 2, 2, 3, 3, 4}},
              {18, {2, 2, 3, 3, 4, 5}},       {28, {2, 2, 3, 3, 4, 5}}, {6, {0, 0, 0, 0, 0, 0}}};
  // The columns are room numbers, so a game type's match grows longer in later rooms, as type 2
  // does from 3 in the Garage to 11 in the Beach House. Type 13 stays at 1 throughout, and type 6
  // has no length, which comes back as 0.
  for (const auto& r : rows)
    for (int room = 0; room < 6; ++room)
      EXPECT_EQ(CareerPlay::MatchLengthFor(r.type, room), r.lengths[room]) << r.type << " room " << room;
}

TEST(CareerTables, RoomsAndSpecialPlayers) {
  CareerPlay career;
  const char* names[6] = {"Garage", "Hawg Pen", "Pit Stop", "Deep Pockets", "Hard Times", "Beach House"};
  // The last room has 1 as both minimum and maximum, so the final boss sits there alone. That is
  // why the settlement tests put him at position 0 and other opponents at position 1.
  const int mins[6] = {3, 3, 3, 3, 6, 1}, maxes[6] = {6, 12, 12, 12, 15, 1}, visitors[6] = {1, 2, 3, 2, 0, 0};
  const char* movies[6] = {"hawgpen.mp4",   "pitstop.mp4",    "vaderaviviv.mp4",
                           "hardtimes.mp4", "beachhouse.mp4", nullptr};
  for (int i = 0; i < 6; ++i) {
    const CareerRoom& r = career.Room(i);
    EXPECT_STREQ(r.name, names[i]);
    EXPECT_EQ(r.number, i);
    EXPECT_EQ(r.minOpponents, mins[i]);
    EXPECT_EQ(r.maxOpponents, maxes[i]);
    EXPECT_EQ(r.maxVisitors, visitors[i]);
    // A room's movie is the one shown when its boss is first beaten, so it carries the next room's
    // name: the Garage holds hawgpen.mp4. The last room has no next one and holds null.
    if (movies[i]) {
      EXPECT_STREQ(r.bossMovie, movies[i]);
    } else {
      EXPECT_EQ(r.bossMovie, nullptr);
    }
    // These two checks stop the test before the index is used, since a boss outside the built-in
    // profiles would read past the table below.
    ASSERT_GE(r.boss, 0);
    ASSERT_LT(r.boss, kBuiltInProfiles);
    EXPECT_EQ(BuiltInProfiles()[r.boss].realname, career_roster::kBossNames[i]);
  }
  EXPECT_STREQ(career.Room(4).refusalLine, "No Cash, NO GAME!!!");
  EXPECT_EQ(career.FinalBoss(), career.Room(5).boss);
  EXPECT_EQ(career.FinalRoom(), 5);
  // The rivals and regulars must be valid roster entries and distinct from the room bosses.
  for (int16_t p :
       {career.GarageRival(), career.HawgPenRival(), career.HardTimesRegular(0), career.HardTimesRegular(1)})
    EXPECT_TRUE(p >= 0 && p < kBuiltInProfiles && !career.IsRoomBoss(p)) << p;
  // A career that was constructed but not begun stands in no room (-1), with bit 0 of
  // unlockedRooms set for the Garage. The room list therefore has one item: item 0 maps to room 0,
  // while -1 and 1 fall outside the list and give -1.
  const CareerState& s = *career.GetState();
  EXPECT_EQ(s.roomIndex, -1);
  EXPECT_EQ(s.unlockedRooms, 1);
  EXPECT_EQ(career.BuildOpenRoomList(), 1);
  EXPECT_EQ(career.GetRoomIdOfItem(-1), -1);
  EXPECT_EQ(career.GetRoomIdOfItem(0), 0);
  EXPECT_EQ(career.GetRoomIdOfItem(1), -1);
}

TEST(CareerBegin, ANewCareerAtEveryDifficulty) {
  for (int difficulty = 0; difficulty <= 4; ++difficulty) {
    CareerSimulator sim(21, difficulty, "Newbie");
    CareerPlay& c = sim.NewCareer();
    const CareerState& s = sim.state();
    EXPECT_EQ(s.wallet, 30);
    EXPECT_EQ(s.unlockedRooms, 1);
    EXPECT_EQ(s.beatenBosses, 0);
    EXPECT_EQ(s.finalBossBankroll, 10000);
    EXPECT_EQ(s.roomIndex, -1);
    EXPECT_EQ(s.gameCode, 21);
    EXPECT_EQ(s.difficulty, difficulty);
    EXPECT_EQ(s.matchKind, 0);
    // The intro movie and the absence of a resume request mark the path of a new career; a stored
    // career does the reverse when it is reloaded.
    EXPECT_EQ(sim.services.movies, std::vector<std::string>{"pcintro.mp4"});
    EXPECT_EQ(sim.services.resumeRequests, 0);
    EXPECT_EQ(c.OpenRoomCount(), 1);
    // The high scores know the career, and nothing went to the store for a new entry.
    ASSERT_EQ(sim.scores->Count(), 1);
    EXPECT_EQ(sim.scores->Entries()[0].money, 30);
    EXPECT_TRUE(sim.services.uploads.empty());
    // The profile holds the record.
    ASSERT_TRUE(g_PlayerProfile->GetGameData(1));
    // Starting a career already writes it to the profile, byte for byte, without a separate call
    // to Save.
    EXPECT_EQ(std::memcmp(g_PlayerProfile->GetCareerData(1), &s, 32), 0);
    EXPECT_EQ(g_PlayerProfile->GetCareerMoney(), 30);
  }
}

// Money matches settled by room, opponent, winner and flags.
class Settlement : public ::testing::Test {
 protected:
  // Starting the career records the intro movie in the simulator's services. Clearing them leaves
  // each test with just the boxes, movies and uploads of its own matches.
  void SetUp() override {
    sim.NewCareer();
    sim.services.Clear();
  }
  // Puts the player into the room with this opponent at position 1 and plays it out.
  void Play(int room, int16_t opponent, int bet, int winner) {
    CareerPlay& c = sim.career();
    // The room is opened by its bit, so room 5 sets 0x20. Bits already set stay, which lets a test
    // move between rooms without losing what its bosses opened.
    sim.state().unlockedRooms |= static_cast<uint16_t>(1u << room);
    c.EnterRoom(c.Room(room).number);
    const int position = room == 5 ? 0 : 1;
    sim.PutOpponent(position, opponent, bet);
    // A failed ASSERT leaves this helper but not the test that called it, so the lines after Play
    // still run there.
    ASSERT_TRUE(c.StartMatch(static_cast<int16_t>(position)));
    // The game must count as finished before its result is settled. A winner of 0 is the player, 1
    // the opponent, and 2 means no result.
    sim.services.gameIdle = true;
    c.AfterMatchEvents(winner);
  }
  CareerSimulator sim;
};

TEST_F(Settlement, RoomBossesOpenTheNextRoomOnce) {
  CareerPlay& c = sim.career();
  sim.state().wallet = 100;
  // Beating the Garage boss pays the bet, 100 + 50 = 150, sets his bit in beatenBosses and opens
  // room 1, which turns unlockedRooms from 1 into 3. The player is also taken out of the room, so
  // roomIndex goes back to -1.
  Play(0, c.Room(0).boss, 50, 0);
  EXPECT_EQ(sim.state().wallet, 150);
  EXPECT_EQ(sim.state().unlockedRooms, 3);
  EXPECT_EQ(sim.state().beatenBosses, 1);
  EXPECT_EQ(sim.state().roomIndex, -1);
  EXPECT_EQ(sim.services.Titles(), (Titles{"1:Won Money!"}));
  // The number before a title is the box's kind, and confirming the box with that kind runs the
  // follow-up. Kind 1 plays the movie of the newly opened room; nothing plays before the box is
  // confirmed.
  c.OnEventBoxOK(sim.services.boxes.back().kind);
  EXPECT_EQ(sim.services.movies, std::vector<std::string>{"hawgpen.mp4"});
  sim.services.Clear();
  // The boss's bit is set by now, so the same win gives the plain kind 0 box, whose confirmation
  // has no follow-up. The room list stays at two items.
  Play(0, c.Room(0).boss, 50, 0);
  EXPECT_EQ(sim.services.Titles(), (Titles{"0:Won Money!"}));
  c.OnEventBoxOK(0);
  EXPECT_TRUE(sim.services.movies.empty());
  EXPECT_EQ(c.BuildOpenRoomList(), 2);
  EXPECT_EQ(c.GetRoomIdOfItem(1), 1);
}

TEST_F(Settlement, TheTwoFoundMoneyEventsHappenOncePerCareer) {
  CareerPlay& c = sim.career();
  sim.state().wallet = 100;
  // The Garage rival's event needs a loss: 100 - 30 + 200 = 270, and bit 0 of eventFlags marks it
  // as used. The found-money box comes before the box for the lost match.
  Play(0, c.GarageRival(), 30, 1);
  EXPECT_EQ(sim.state().wallet, 100 - 30 + 200);
  EXPECT_EQ(sim.state().eventFlags, 1u);
  EXPECT_EQ(sim.services.Titles(), (Titles{"Found Money!", "0:Lost Money!"}));
  const std::string nick = BuiltInProfiles()[c.GarageRival()].nickname;
  EXPECT_NE(sim.services.boxes[0].text.find(nick), std::string::npos);
  EXPECT_NE(sim.services.boxes[0].text.find("$200"), std::string::npos);
  sim.services.Clear();
  // With bit 0 set, the second loss just costs the bet: 270 - 30 = 240.
  Play(0, c.GarageRival(), 30, 1);
  EXPECT_EQ(sim.state().wallet, 240);
  EXPECT_EQ(sim.services.Titles(), (Titles{"0:Lost Money!"}));

  sim.services.Clear();
  // The Hawg Pen rival's event needs a win instead: 240 + 100 + 400 = 740, with bit 1 added to
  // make the flags 3. Here the found-money box stands alone, with no box for the win. The repeat
  // pays the bet only, 740 + 100 = 840.
  Play(1, c.HawgPenRival(), 100, 0);
  EXPECT_EQ(sim.state().wallet, 240 + 100 + 400);
  EXPECT_EQ(sim.state().eventFlags, 3u);
  EXPECT_EQ(sim.services.Titles(), (Titles{"Found Money!"}));
  EXPECT_NE(sim.services.boxes[0].text.find("$400"), std::string::npos);
  sim.services.Clear();
  Play(1, c.HawgPenRival(), 100, 0);
  EXPECT_EQ(sim.state().wallet, 840);
  EXPECT_EQ(sim.services.Titles(), (Titles{"0:Won Money!"}));
}

TEST_F(Settlement, TheFinalBossAndHisBacker) {
  CareerPlay& c = sim.career();
  sim.state().wallet = 20000;
  // The bet takes the boss's whole bankroll, 10000 - 10000 = 0, which gives a box of kind 3.
  // Winning alone does not complete the career; that waits until the box is confirmed.
  Play(5, c.FinalBoss(), 10000, 0);
  EXPECT_EQ(sim.state().wallet, 30000);
  EXPECT_EQ(sim.state().finalBossBankroll, 10000);  // broke: reset, the box says so
  EXPECT_EQ(sim.services.Titles(), (Titles{"3:Won Money!"}));
  EXPECT_FALSE(c.IsComplete());
  sim.services.Clear();
  // Confirming sets the boss's bit 0x20, plays the winning movie and brings in the backer, who
  // doubles the bankroll to 20000. The backer's box follows the end of the movie, after which he
  // is no longer pending.
  c.OnEventBoxOK(3);
  EXPECT_TRUE(c.IsComplete());
  EXPECT_EQ(sim.state().beatenBosses & 0x20, 0x20);
  EXPECT_EQ(sim.state().finalBossBankroll, 20000);
  EXPECT_EQ(sim.services.movies, std::vector<std::string>{"win.mp4"});
  // The movie cannot play: it counts as ended at once.
  EXPECT_EQ(sim.services.Titles(), (Titles{"Backer Found"}));
  EXPECT_NE(sim.services.boxes[0].text.find(BuiltInProfiles()[c.FinalBoss()].nickname), std::string::npos);
  EXPECT_FALSE(c.BackerPending());
  // He plays a level higher now, never above 4.
  EXPECT_EQ(c.GetPlayerLevel(), 1);

  sim.services.Clear();
  // The doubled bankroll survives one loss of 10000, so this win gives the plain kind 0 box. The
  // next one empties it, which resets it to 10000 and gives kind 3 again.
  Play(5, c.FinalBoss(), 10000, 0);
  EXPECT_EQ(sim.state().finalBossBankroll, 10000);
  EXPECT_EQ(sim.services.Titles(), (Titles{"0:Won Money!"}));
  sim.services.Clear();
  Play(5, c.FinalBoss(), 10000, 0);
  EXPECT_EQ(sim.state().finalBossBankroll, 10000);
  EXPECT_EQ(sim.services.Titles(), (Titles{"3:Won Money!"}));
  sim.services.Clear();
  // In a completed career, confirming kind 3 has no follow-up: no movie, no second backer, and the
  // bankroll stays at 10000.
  c.OnEventBoxOK(3);
  EXPECT_TRUE(sim.services.movies.empty());
  EXPECT_TRUE(sim.services.boxes.empty());
  EXPECT_EQ(sim.state().finalBossBankroll, 10000);

  sim.services.Clear();
  Play(5, c.FinalBoss(), 10000, 1);
  EXPECT_EQ(sim.services.Titles(), (Titles{"4:Lost Money!"}));
  c.OnEventBoxOK(4);
  EXPECT_EQ(sim.services.movies, std::vector<std::string>{"lose.mp4"});
}

TEST_F(Settlement, BankruptcyAndTheSponsor) {
  CareerPlay& c = sim.career();
  sim.state().wallet = 30;
  // Bit 0 marks the Garage's found-money event as used, leaving the sponsor as the rescue under
  // test. The loss takes the wallet from 30 to 0 and gives a box of kind 2.
  sim.state().eventFlags = 1;
  Play(0, c.Room(0).boss, 30, 1);
  EXPECT_EQ(sim.state().wallet, 0);
  EXPECT_EQ(sim.services.Titles(), (Titles{"2:Lost Money!"}));
  sim.services.Clear();
  // The sponsor pays when the box is confirmed, not at settlement, so the wallet stays at 0 in
  // between. He restores the 30 that a new career starts with.
  c.OnEventBoxOK(2);
  EXPECT_EQ(sim.state().wallet, 30);
  EXPECT_EQ(sim.services.Titles(), (Titles{"Bankrupt!"}));
  EXPECT_EQ(g_PlayerProfile->GetCareerMoney(), 30);  // saved
}

TEST_F(Settlement, NoResultMovesNoMoney) {
  CareerPlay& c = sim.career();
  // A match without a result is still closed: matchKind returns to 0 and new opponents are asked
  // for, although no money moves and no box appears.
  Play(0, c.Room(0).boss, 20, 2);
  EXPECT_EQ(sim.state().wallet, 30);
  EXPECT_TRUE(sim.services.boxes.empty());
  EXPECT_TRUE(c.NewOpponentsNeeded());
  EXPECT_EQ(sim.state().matchKind, 0);
}

TEST_F(Settlement, WinsRaiseTheHighScoreAndUploadIt) {
  CareerPlay& c = sim.career();
  // The win raises the wallet from 30 to 55. The career's existing high score entry is updated
  // rather than a second one added, and this rise is uploaded, unlike the entry made when the
  // career began.
  Play(0, c.Room(0).boss, 25, 0);
  ASSERT_EQ(sim.scores->Count(), 1);
  EXPECT_EQ(sim.scores->Entries()[0].money, 55);
  EXPECT_EQ(sim.services.uploads, std::vector<std::string>{"0:55:2"});
}

// Money that comes other than by a win reaches the high scores too: the
// table holds what the profile's wallet held at its best.
TEST_F(Settlement, TheHighScoreFollowsEveryRiseOfTheWallet) {
  CareerPlay& c = sim.career();
  sim.state().wallet = 100;
  // The wallet ends at 100 - 30 + 200 = 270, so a lost match can still set a new best.
  Play(0, c.GarageRival(), 30, 1);  // lost, but the rival's bankroll found
  ASSERT_EQ(sim.scores->Count(), 1);
  EXPECT_EQ(sim.scores->Entries()[0].money, 270);
  EXPECT_EQ(g_PlayerProfile->GetCareerMoney(), 270);
  c.AddMoney(100);  // a cue sold in the shop
  EXPECT_EQ(sim.scores->Entries()[0].money, 370);
  EXPECT_EQ(g_PlayerProfile->GetCareerMoney(), 370);
  // Spending 300 of 370 leaves 70 in the wallet, while the high score entry keeps 370.
  ASSERT_TRUE(c.SpendMoney(300));  // spending keeps the best
  EXPECT_EQ(sim.scores->Entries()[0].money, 370);
}

TEST_F(Settlement, TheMatchStartsWithTheRoomsSettings) {
  CareerPlay& c = sim.career();
  c.EnterRoom(0);
  sim.PutOpponent(1, c.GarageRival(), 30);
  const CareerOpponent* entries = nullptr;
  // GetOpponents points at the career's own list, not at a copy, so a handicap written through
  // that pointer reaches StartMatch. The const is cast away to plant a known value at position 1.
  c.GetOpponents(&entries);
  const_cast<CareerOpponent&>(entries[1]).handicap = -2;
  ASSERT_TRUE(c.StartMatch(1));
  ASSERT_EQ(sim.services.starts.size(), 1u);
  const CareerMatchStart& s = sim.services.starts[0];
  EXPECT_EQ(s.gameType, 2);
  // The length is the Garage's entry for game type 2 in the match length table. The handicap of -2
  // arrives as a positive 2 given to player 1, so the sign selects the player.
  EXPECT_EQ(s.raceLength, 3);
  EXPECT_EQ(s.pointsTarget, 0);
  EXPECT_STREQ(s.room, "Garage");
  EXPECT_EQ(s.trainingAids, 2);
  EXPECT_EQ(s.handicap.kind, 1);
  EXPECT_EQ(s.handicap.player, 1);
  EXPECT_EQ(s.handicap.valueA, 2);
  EXPECT_EQ(s.humanId, sim.career().PlayerId());
  EXPECT_EQ(s.opponentRoster, c.GarageRival());
  EXPECT_EQ(s.opponentId, UI_FindPlayer(BuiltInProfiles()[c.GarageRival()].name.c_str()));
  EXPECT_STREQ(s.table.tableName, "DefaultTable");
  EXPECT_EQ(sim.state().bet, 30);
  EXPECT_EQ(sim.state().matchKind, 1);  // saved while the match runs
  // A game that does not start saves nothing.
  sim.services.gameIdle = true;
  sim.services.startSucceeds = false;
  // The count is taken just before the refused start and compared after it, because the earlier
  // successful start has already saved.
  const int saves = sim.services.saves;
  EXPECT_FALSE(c.StartMatch(1));
  EXPECT_EQ(sim.services.saves, saves);
  EXPECT_FALSE(c.StartMatch(40));
}

TEST(CareerResume, SaveAndResumeOutOfAndInAMatch) {
  CareerSimulator sim;
  CareerPlay& c = sim.NewCareer();
  sim.state().wallet = 500;
  c.EnterRoom(0);
  c.Save();
  // This must be a copy: Reload replaces the career, so a reference to its state would compare the
  // new state with itself.
  CareerState before = sim.state();
  sim.services.Clear();
  sim.Reload();
  EXPECT_EQ(std::memcmp(&before, &sim.state(), sizeof before), 0);
  EXPECT_EQ(sim.services.resumeRequests, 1);
  EXPECT_TRUE(sim.services.movies.empty());  // no intro for a stored career
  ASSERT_NE(sim.career().CurrentRoom(), nullptr);
  EXPECT_EQ(sim.career().MatchLength(), 3);

  // In a match: the stored state follows the match; an animating shot keeps the last one.
  sim.career().EnterRoom(0);
  sim.PutOpponent(1, sim.career().GarageRival(), 30);
  ASSERT_TRUE(sim.career().StartMatch(1));
  EXPECT_EQ(g_PlayerProfile->GetGameData(1)[0], 7);
  // The simulator now reports that no state was written and would supply 99 if one were. The
  // stored 7 and 8 must survive the save, so that a resume finds the last complete state.
  sim.services.stateWritten = false;
  sim.services.stateByte = 99;
  sim.career().Save();
  EXPECT_EQ(g_PlayerProfile->GetGameData(1)[0], 7);
  EXPECT_EQ(g_PlayerProfile->GetGameData(1)[1], 8);
  sim.Reload();
  EXPECT_EQ(sim.state().matchKind, 1);
  EXPECT_EQ(sim.state().bet, 30);
  // The services were not cleared between the two reloads, so the count runs on from 1 to 2.
  EXPECT_EQ(sim.services.resumeRequests, 2);
  EXPECT_EQ(g_PlayerProfile->GetGameData(1)[0], 7);
}

TEST(CareerResume, DamagedRecordsAreRefused) {
  rhtest::LogCapture log;
  CareerSimulator sim;
  sim.NewCareer();
  const CareerState sound = sim.state();
  // As a constant expression, this can be read inside the lambdas below without a capture. A
  // capturing lambda would not convert to the plain function pointer in Case.
  constexpr int kMax = CareerPlay::kMaxMoney;
  // Every field at the edge of what a career produces: taken at it, refused one past it.
  struct Case {
    const char* what;
    void (*spoil)(CareerState*);
    // For the masks, 0x3F sets the six room bits and is taken. 0x41 adds bit 6, which has no room,
    // and 0x02 lacks the Garage's bit 0, so both are refused.
    bool taken;
  } cases[] = {
      {"room 6", [](CareerState* s) { s->roomIndex = 6; }, false},
      {"room -2", [](CareerState* s) { s->roomIndex = -2; }, false},
      {"room 5", [](CareerState* s) { s->roomIndex = 5; }, true},
      {"difficulty 5", [](CareerState* s) { s->difficulty = 5; }, false},
      {"difficulty 4", [](CareerState* s) { s->difficulty = 4; }, true},
      {"game 99", [](CareerState* s) { s->gameCode = 99; }, false},
      {"game 6", [](CareerState* s) { s->gameCode = 6; }, false},
      {"kind 3", [](CareerState* s) { s->matchKind = 3; }, false},
      {"kind -1", [](CareerState* s) { s->matchKind = -1; }, false},
      {"kind 2", [](CareerState* s) { s->matchKind = 2; }, true},
      {"level 6", [](CareerState* s) { s->bestLevel = 6; }, false},
      {"level 5", [](CareerState* s) { s->bestLevel = 5; }, true},
      {"wallet max", [](CareerState* s) { s->wallet = kMax; }, true},
      {"wallet min", [](CareerState* s) { s->wallet = -kMax; }, true},
      {"wallet over", [](CareerState* s) { s->wallet = kMax + 1; }, false},
      {"wallet under", [](CareerState* s) { s->wallet = -kMax - 1; }, false},
      {"wallet top", [](CareerState* s) { s->wallet = INT32_MAX; }, false},
      {"bet max", [](CareerState* s) { s->bet = kMax; }, true},
      {"bet refusing", [](CareerState* s) { s->bet = -1; }, true},
      {"bet over", [](CareerState* s) { s->bet = kMax + 1; }, false},
      {"bet -2", [](CareerState* s) { s->bet = -2; }, false},
      {"bankroll backer", [](CareerState* s) { s->finalBossBankroll = 20000; }, true},
      {"bankroll 0", [](CareerState* s) { s->finalBossBankroll = 0; }, true},
      {"bankroll over", [](CareerState* s) { s->finalBossBankroll = 20001; }, false},
      {"bankroll -1", [](CareerState* s) { s->finalBossBankroll = -1; }, false},
      {"rooms all", [](CareerState* s) { s->unlockedRooms = 0x3F; }, true},
      {"rooms bit 6", [](CareerState* s) { s->unlockedRooms = 0x41; }, false},
      {"rooms no garage", [](CareerState* s) { s->unlockedRooms = 0x02; }, false},
      {"bosses all", [](CareerState* s) { s->beatenBosses = 0x3F; }, true},
      {"bosses bit 6", [](CareerState* s) { s->beatenBosses = 0x40; }, false},
      {"events both", [](CareerState* s) { s->eventFlags = 3; }, true},
      {"events bit 2", [](CareerState* s) { s->eventFlags = 4; }, false},
  };
  for (const Case& k : cases) {
    CareerState bad = sound;
    // A wallet of 12345 makes a refusal visible: it must read 0 afterwards, which shows that a bad
    // field rejects the whole record and not just itself. The wallet cases then overwrite it.
    bad.wallet = 12345;
    k.spoil(&bad);
    // A new object for each case keeps a save block raised by one record from carrying over to the
    // next.
    CareerPlay fresh;
    fresh.SetState(&bad);
    if (k.taken) {
      EXPECT_EQ(std::memcmp(fresh.GetState(), &bad, sizeof bad), 0) << k.what;
      EXPECT_FALSE(fresh.SaveBlocked()) << k.what;
      continue;
    }
    EXPECT_EQ(fresh.GetState()->wallet, 0) << k.what;
    EXPECT_EQ(fresh.GetState()->roomIndex, -1) << k.what;
    EXPECT_EQ(fresh.CurrentRoom(), nullptr);
    EXPECT_TRUE(fresh.SaveBlocked()) << k.what;
    EXPECT_NE(log.Logged().find("CareerPlay::SetState - Whut Whoa"), std::string::npos) << k.what;
  }
  // Not a career record: the state stays as constructed, the room list is built.
  CareerState foreign = sound;
  const uint32_t mark = kNotACareerRecord;
  // The mark replaces the record's first four bytes, where matchKind lies. It means that there is
  // no career here rather than a damaged one, so saving stays allowed.
  std::memcpy(&foreign, &mark, 4);
  CareerPlay fresh;
  fresh.SetState(&foreign);
  EXPECT_EQ(fresh.GetState()->wallet, 0);
  EXPECT_EQ(fresh.OpenRoomCount(), 1);
  EXPECT_FALSE(fresh.SaveBlocked());
  // A sound one is taken.
  CareerState good = sound;
  // Room 3 needs its own bit: 0x0F opens rooms 0 to 3 and gives a list of four.
  good.roomIndex = 3;
  good.unlockedRooms = 0x0F;
  fresh.SetState(&good);
  EXPECT_EQ(fresh.GetState()->roomIndex, 3);
  EXPECT_EQ(fresh.CurrentRoom(), &fresh.Room(3));
  EXPECT_EQ(fresh.OpenRoomCount(), 4);
}

// A refused record stays in the profile file however the career goes on, and
// the player hears of it once.
TEST(CareerResume, ARefusedRecordIsNeverSavedOver) {
  rhtest::LogCapture log;
  CareerSimulator sim;
  sim.NewCareer();
  CareerState bad = sim.state();
  // The wallet of 777 is within range and the difficulty of 5 is not. The wallet is dropped with
  // the rest, so the career plays on with 30.
  bad.wallet = 777;
  bad.difficulty = 5;
  g_PlayerProfile->SetCareerData(1, &bad, static_cast<int>(sizeof bad));
  ASSERT_TRUE(g_PlayerProfile->Save());
  sim.services.Clear();
  CareerPlay& c = sim.Reload();
  EXPECT_TRUE(c.SaveBlocked());
  EXPECT_EQ(sim.services.Titles(), (Titles{"Career Not Read"}));
  // Played on as a new career, unsaved.
  EXPECT_EQ(sim.state().wallet, 30);
  EXPECT_EQ(sim.state().gameCode, 2);
  EXPECT_EQ(sim.state().roomIndex, -1);
  EXPECT_EQ(c.OpenRoomCount(), 1);
  sim.services.Clear();
  // A settled match, added money and an explicit Save would each normally write the career. The
  // bytes in the profile must still be those of the refused record, also after another reload.
  ASSERT_TRUE(sim.PlayMatch(0, 0, 0));
  c.AddMoney(5);
  c.Save();
  EXPECT_EQ(std::memcmp(g_PlayerProfile->GetCareerData(1), &bad, sizeof bad), 0);
  for (const std::string& t : sim.services.Titles()) EXPECT_NE(t, "Career Not Read");
  sim.Reload();
  EXPECT_EQ(std::memcmp(g_PlayerProfile->GetCareerData(1), &bad, sizeof bad), 0);

  // A profile whose record is not a career's starts a new career, saved as usual.
  CareerState foreign = sim.state();
  const uint32_t mark = kNotACareerRecord;
  std::memcpy(&foreign, &mark, 4);
  g_PlayerProfile->SetCareerData(1, &foreign, static_cast<int>(sizeof foreign));
  ASSERT_TRUE(g_PlayerProfile->Save());
  sim.services.Clear();
  CareerPlay& fresh = sim.Reload();
  EXPECT_FALSE(fresh.SaveBlocked());
  EXPECT_TRUE(sim.services.boxes.empty());
  EXPECT_EQ(sim.state().gameCode, 2);
  EXPECT_EQ(sim.state().wallet, 30);
  // With no block in place, AddMoney saves at once, so the profile shows 30 + 5 = 35 without a
  // call to Save.
  fresh.AddMoney(5);
  EXPECT_EQ(g_PlayerProfile->GetCareerMoney(), 35);
}

// The career's sums at the edges of its money: none overflows, each stops at the most a career holds.
TEST(CareerMoney, SumsStopAtTheMostACareerHolds) {
  constexpr int kMax = CareerPlay::kMaxMoney;
  CareerSimulator sim;
  CareerPlay& c = sim.NewCareer();
  struct Case {
    const char* what;
    int room;
    int16_t (*opponent)(const CareerPlay&);
    // The flags decide whether found money joins the sum: 3 marks both events as used, 1 leaves
    // the Hawg Pen's open and 0 leaves the Garage's open. In the Hawg Pen, kMax - 100 plus a bet
    // of kMax plus 400 must stop at kMax.
    int wallet, bet, winner, flags, wallet_after;
  } cases[] = {
      {"win", 0, [](const CareerPlay& p) { return p.Room(0).boss; }, kMax, kMax, 0, 3, kMax},
      {"loss", 2, [](const CareerPlay& p) { return p.Room(2).boss; }, -kMax, kMax, 1, 3, -kMax},
      {"hawg pen", 1, [](const CareerPlay& p) { return p.HawgPenRival(); }, kMax - 100, kMax, 0, 1, kMax},
      {"garage", 0, [](const CareerPlay& p) { return p.GarageRival(); }, kMax, 0, 1, 0, kMax},
      {"final boss", 5, [](const CareerPlay& p) { return p.FinalBoss(); }, kMax, kMax, 0, 3, kMax},
  };
  for (const Case& k : cases) {
    sim.state().wallet = k.wallet;
    sim.state().eventFlags = static_cast<uint32_t>(k.flags);
    // State is set again for each case because the matches share one career, and an earlier
    // settlement changes the wallet, flags and bankroll.
    sim.state().finalBossBankroll = 20000;
    sim.state().unlockedRooms = 0x3F;
    c.EnterRoom(c.Room(k.room).number);
    const int position = k.room == 5 ? 0 : 1;
    sim.PutOpponent(position, k.opponent(c), k.bet);
    ASSERT_TRUE(c.StartMatch(static_cast<int16_t>(position))) << k.what;
    sim.services.gameIdle = true;
    c.AfterMatchEvents(k.winner);
    sim.services.gameIdle = false;
    EXPECT_EQ(sim.state().wallet, k.wallet_after) << k.what;
  }
  // The final boss broke by the most a bet holds: his bankroll starts again.
  EXPECT_EQ(sim.state().finalBossBankroll, CareerPlay::kFinalBossBankroll);

  sim.state().wallet = kMax;
  c.AddMoney(INT16_MAX);
  EXPECT_EQ(sim.state().wallet, kMax);
  // Spending a negative amount adds money: -32768 would raise the wallet by 32768, and the limit
  // holds it at kMax. Adding a negative amount below stops at -kMax in the same way.
  EXPECT_TRUE(c.SpendMoney(INT16_MIN));
  EXPECT_EQ(sim.state().wallet, kMax);
  EXPECT_EQ(c.GetTotalAssets(), kMax);
  sim.state().wallet = -kMax;
  c.AddMoney(INT16_MIN);
  EXPECT_EQ(sim.state().wallet, -kMax);

  // Found money lifts the most negative wallet to the Garage's lowest bet.
  sim.state().unlockedRooms = 1;
  c.EnterRoom(0);
  sim.PutOpponent(0, c.Room(0).boss, 40);
  // The remaining positions get a bet of 50, so the boss's 40 is certain to be the lowest in the
  // room. The gift is then kMax + 40, the figure that the box must name.
  for (int i = 1; i < 16; ++i) sim.PutOpponent(i, c.GarageRival(), 50);
  sim.state().wallet = -kMax;
  sim.services.Clear();
  EXPECT_TRUE(c.CheckFoundMoney());
  EXPECT_EQ(sim.state().wallet, 40);
  ASSERT_FALSE(sim.services.boxes.empty());
  EXPECT_NE(sim.services.boxes[0].text.find(std::to_string(kMax + 40)), std::string::npos);

  // The backer's stake: twice the full bankroll at most, the table's 10,000 cap.
  sim.state().beatenBosses = 0x3F;
  sim.state().finalBossBankroll = 20000;
  sim.state().wallet = kMax;
  EXPECT_EQ(c.GetFinalBossStake(), 10000);
}

TEST(CareerMovies, PlayLastMovie) {
  CareerSimulator sim;
  CareerPlay& c = sim.NewCareer();
  struct {
    int room;
    uint16_t unlocked, beaten;
    const char* movie;
  } cases[] = {{0, 1, 0, "pcintro.mp4"},      {2, 7, 3, "pitstop.mp4"},  {5, 63, 31, "beachhouse.mp4"},
               {5, 63, 63, "win.mp4"},        {-1, 1, 0, "pcintro.mp4"}, {-1, 7, 3, "pitstop.mp4"},
               {-1, 63, 63, "beachhouse.mp4"}};
  // Inside a room its own movie plays, except that the last room shows win.mp4 once its boss is
  // beaten. With no room (-1) the highest open room decides, so 63 gives beachhouse.mp4 even in a
  // completed career.
  for (const auto& k : cases) {
    sim.services.Clear();
    sim.state().roomIndex = static_cast<int16_t>(k.room);
    sim.state().unlockedRooms = k.unlocked;
    sim.state().beatenBosses = k.beaten;
    c.PlayCareerMovie();
    EXPECT_EQ(sim.services.movies, std::vector<std::string>{k.movie}) << k.room << " " << k.unlocked;
  }
}

TEST(CareerMoney, SpendAddAndPlayerLevels) {
  CareerSimulator sim(2, 4);
  CareerPlay& c = sim.NewCareer();
  // A price above the wallet is refused whole and leaves the 30 untouched, while spending exactly
  // 30 is allowed and empties it.
  EXPECT_FALSE(c.SpendMoney(31));
  EXPECT_EQ(sim.state().wallet, 30);
  EXPECT_TRUE(c.SpendMoney(30));
  EXPECT_EQ(sim.state().wallet, 0);
  EXPECT_TRUE(c.NewOpponentsNeeded());
  c.AddMoney(45);
  EXPECT_EQ(sim.state().wallet, 45);
  EXPECT_EQ(g_PlayerProfile->GetCareerMoney(), 45);
  EXPECT_EQ(c.GetTotalAssets(), 45);  // no catalogue cue in the slots
  // The level follows the difficulty, and the final boss gains one once he has been beaten, up to
  // 4. Difficulty 4 therefore stays at 4, difficulty 2 gives 3 against him, and the Garage rival
  // stays at 2.
  c.SetCurrentOpponent(c.FinalBoss());
  EXPECT_EQ(c.GetPlayerLevel(), 4);
  sim.state().beatenBosses = 0x3F;
  EXPECT_EQ(c.GetPlayerLevel(), 4);
  sim.state().difficulty = 2;
  EXPECT_EQ(c.GetPlayerLevel(), 3);
  c.SetCurrentOpponent(c.GarageRival());
  EXPECT_EQ(c.GetPlayerLevel(), 2);
}

}  // namespace
