// The high-score rows and the careers' score file; the online loader's checks
// of a saved online match against the room.
#include <cstring>

#include "dialogs/interface/IFFolders.h"
#include "match/game/Game.h"
#include "profiles/dialogs/CareerScoreFile.h"
#include "profiles/dialogs/gwLoadOnline.h"
#include "profiles/dialogs/gwProfileMoneyList.h"
#include "tests/profiles_dialogs/ProfileDialogsTestSupport.h"
#include "ui/toolkit/uiListBox.h"

using namespace profdlgtest;

namespace {

// The four bytes of the number in the machine's own order, as they stand in the score file.
std::string Int(int32_t v) {
  std::string s(4, 0);
  std::memcpy(s.data(), &v, 4);
  return s;
}
// One record of 140 bytes: a name field of 128, filled up with zeros or cut to size, then three
// numbers. The file puts the money first, whereas CareerScoreEntry has it last.
std::string Entry(const std::string& name, int32_t money, int32_t game, int32_t difficulty) {
  std::string n = name;
  n.resize(128, 0);
  return n + Int(money) + Int(game) + Int(difficulty);
}

using HighScores = DialogFixture;

// The row takes the name up to its first "!" as the nickname, or the whole name if there is none.
// Codes without a name become "Unknown" instead of failing.
TEST_F(HighScores, RowsShowTheNicknameGameDifficultyAndWholeDollars) {
  struct Case {
    CareerScoreEntry entry;
    const char* row;
  };
  const Case cases[] = {
      {{"Shooter! Zararor Career! 9-Ball! Easy", 2, 0, 1234567}, "Shooter\t9-Ball\tEasy\t$1234567"},
      {{"NoSeparator", 1, 4, 0}, "NoSeparator\tStraight Pool\tGood Luck\t$0"},
      // What a damaged file can hold: no name for the code, no such difficulty.
      {{"Odd", 99, 9, -5}, "Odd\tUnknown\tUnknown\t$-5"},
  };
  for (const Case& c : cases) EXPECT_EQ(gwProfileMoneyList::RowText(c.entry), c.row);
  const std::string longName(200, 'N');
  // A name of 200 characters is cut to 128, so the first tab stands at index 128.
  EXPECT_EQ(gwProfileMoneyList::RowText({longName, 2, 0, 1}).find('\t'), 128u);
}

// The file begins with the number 1 and the count of entries. Entries keep their file order, which
// the two equal scores make visible: "Tie A" stays ahead of "Tie B".
TEST_F(HighScores, TheScoreFileIsReadInItsOrderAndADamagedOneIsEmpty) {
  const std::string path = CareerScoreFile::DefaultPath();
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(CareerScoreFile::Read(path).empty());  // no file yet
  Write(path, Int(1) + Int(3) + Entry("Top! Zararor Career! 9-Ball! Hard", 900, 2, 2) +
                  Entry("Tie A", 500, 18, 0) + Entry("Tie B", 500, 1, 1));
  const std::vector<CareerScoreEntry> read = CareerScoreFile::Read(path);
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[1].name, "Tie A");
  EXPECT_EQ(read[2].name, "Tie B");
  EXPECT_EQ(read[0].money, 900);
  EXPECT_EQ(read[0].gameCode, 2);
  EXPECT_EQ(read[0].difficulty, 2);

  auto* d = Open(new gwProfileMoneyList());
  ASSERT_EQ(d->List()->GetCount(), 3);
  char row[256];
  d->List()->GetText(1, row, sizeof(row));
  EXPECT_STREQ(row, "Tie A\t8-Ball US2\tEasy\t$500");
  EXPECT_EQ(d->List()->GetCurSel(), -1);
  // The list is there to be looked at, with no row selected, so OK closes it with the cancel
  // result.
  d->OnOK();
  EXPECT_EQ(d->m_result, UI_RESULT_CANCEL);

  // Besides a different first number there are a negative count, a count so large that multiplying
  // it by 140 bytes would overflow 32 bits, and a file shorter than its two leading numbers.
  const std::string damaged[] = {Int(2) + Int(0), Int(1) + Int(-1), Int(1) + Int(0x7FFFFFFF), "abc"};
  for (const std::string& bytes : damaged) {
    Write(path, bytes);
    EXPECT_TRUE(CareerScoreFile::Read(path).empty());
  }
  auto* empty = Open(new gwProfileMoneyList());
  EXPECT_EQ(empty->List()->GetCount(), 0);
  // A short file keeps the entries it holds whole.
  Write(path, Int(1) + Int(2) + Entry("Only one", 1, 1, 1) + "partial");
  // The count promises 2 entries, but after the first 140 bytes just 7 more follow, so one entry
  // is returned.
  ASSERT_EQ(CareerScoreFile::Read(path).size(), 1u);
  EXPECT_EQ(CareerScoreFile::Read(path)[0].name, "Only one");

  // The running program's table is shown in place of the file.
  const std::vector<CareerScoreEntry> live = {{"Live!Zararor Career!9-Ball!Easy", 2, 0, 77}};
  CareerScoreFile::SetLiveTable(&live);
  auto* shown = Open(new gwProfileMoneyList());
  // The pointer refers to a local vector and is global, so it is withdrawn as soon as the dialog
  // has filled its list; later readers get the file again.
  CareerScoreFile::SetLiveTable(nullptr);
  ASSERT_EQ(shown->List()->GetCount(), 1);
  shown->List()->GetText(0, row, sizeof(row));
  EXPECT_STREQ(row, "Live\t9-Ball\tEasy\t$77");
}

class OnlineLoader : public DialogFixture {
 protected:
  // The file needs just a name to be listed, because the tests supply what its header says through
  // profileLink.save. The row is selected here so that OnOK has a file to work on.
  gwLoadOnline* OpenWithFile() {
    Write(std::string(IFGetDataFolder(IF_FILE_SAVED)) + "/match.rho", "x");
    auto* d = Open(new gwLoadOnline());
    EXPECT_EQ(gwLoadOnline::Current(), d);
    EXPECT_EQ(d->Files()->GetCount(), 1);
    d->Files()->SetCurSel(0);
    return d;
  }
};

TEST_F(OnlineLoader, PlayersAreFoundInTheRoomByUserIdNeverByName) {
  auto* d = OpenWithFile();
  EXPECT_FALSE(d->ErrorShown());
  // The room shows a user named like the file's player but with another id.
  const OnlineRoomUser room[2] = {{7, 1, "Alice"}, {9, 2, "Bob"}};
  // The callback is static and is given no dialog; it finds the open one through Current().
  gwLoadOnline::RoomListCallback(2, room);
  EXPECT_EQ(d->Players()->GetCount(), 2);
  profileLink.save.type = 1;
  // The file's Bob has id 11 and the room's Bob id 9, so the equal name must not count as a match.
  profileLink.save.players = {{7, -1, "Alice"}, {11, -1, "Bob"}};
  d->OnOK();
  EXPECT_TRUE(d->ErrorShown());
  EXPECT_STREQ(d->ErrorText(), "The following players are not present in the room: Bob");
  // Matching ids pass even when the names shown differ.
  profileLink.save.players = {{7, -1, "Alice"}, {9, -1, "Robert"}};
  // With the players accepted, the load itself now fails. Nothing may be sent to the room then,
  // and the dialog stays open.
  dialogs.loadSucceeds = false;
  d->OnOK();
  EXPECT_STREQ(d->ErrorText(), "The file is corrupt and can not be loaded");
  EXPECT_EQ(profileLink.sent, 0);
  EXPECT_EQ(d->m_result, 0);

  // Loaded: each slot takes the identity of the room user with its player's id.
  Game game;
  Game* saved = g_Game;
  // The dialog needs a game with two players to hand out the identities. The old pointer is put
  // back right after the call, since this game lives on the test's stack.
  g_Game = &game;
  game.h_PlayerCount = 2;
  dialogs.loadSucceeds = true;
  d->OnOK();
  g_Game = saved;
  // Id and tag come from the room list; the saved players carry -1 as their tag.
  EXPECT_EQ(g_UIPlayers[0].onlineId, 7);
  EXPECT_EQ(g_UIPlayers[0].onlineTag, 1);
  EXPECT_EQ(g_UIPlayers[1].onlineId, 9);
  EXPECT_EQ(g_UIPlayers[1].onlineTag, 2);
  EXPECT_EQ(profileLink.sent, 1);
  EXPECT_EQ(d->m_result, UI_RESULT_OK);
}

TEST_F(OnlineLoader, HeaderRefusalsAndEventChecks) {
  auto* d = OpenWithFile();
  struct Case {
    int type;
    std::string event, room;
    const char* error;
  };
  profileLink.event = "Spring Open";
  profileLink.room = "Hall 1";
  // Negative types are refusals from reading the header. In the row of type 3 the rooms agree and
  // the events differ, in the row of type 4 the reverse, so each message can be traced to one
  // mismatch.
  const Case cases[] = {
      {-1, "", "", "You are not the player who saved this game and cannot load it."},
      {-2, "", "", "The file is corrupt and can not be loaded"},
      {3, "Winter Open", "Hall 1",
       "The event you are in (Spring Open) does not match the event in the saved file (Winter Open)"},
      {4, "Spring Open", "Hall 2",
       "The online event room (Hall 1) is not a match for the saved file (Hall 2)"},
  };
  for (const Case& c : cases) {
    profileLink.save.type = c.type;
    profileLink.save.event = c.event;
    profileLink.save.room = c.room;
    d->OnOK();
    EXPECT_STREQ(d->ErrorText(), c.error) << c.type;
  }
  ASSERT_FALSE(profileLink.reads.empty());
  EXPECT_NE(profileLink.reads.back().find("/match.rho"), std::string::npos);
}

TEST_F(OnlineLoader, TheRoomIsAskedForEveryTenSecondsAndWithoutASessionNothingLoads) {
  auto* d = OpenWithFile();
  d->OnTick(0, 100);
  d->OnTick(0, 200);
  EXPECT_EQ(profileLink.roomRequests, 1);
  // The first tick at 100 asks at once and the one at 200 is too early. 10301 lies 10201
  // milliseconds after the first request, past the ten seconds.
  d->OnTick(0, 10301);
  EXPECT_EQ(profileLink.roomRequests, 2);
  {
    // Held in a block of its own, so that the fake link is replaced just for this one attempt.
    ScopedLink<ProfileDialogsLink> none(nullptr);  // the program's own: never connected
    d->OnOK();
    EXPECT_STREQ(d->ErrorText(), "The file is corrupt and can not be loaded");
    EXPECT_TRUE(dialogs.loads.empty());
  }
}

}  // namespace
