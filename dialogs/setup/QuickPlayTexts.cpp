/*
 * Turns quick-play row numbers and game types into the texts, icons and goal values behind them.
 * The tables are constant and nothing is kept between calls, so the functions can be called in any
 * order. Rows count from zero and parallel tables share one order, so a row added to one needs its
 * icon and help text at the same position. Functions that take a row check it and fall back to an
 * empty text, 1 or 0, whereas the exported arrays leave that check to the code that indexes them.
 */
#include "dialogs/setup/QuickPlayTexts.h"

#include <cstdio>

namespace qp {

namespace {
const int kStraightPoints[] = {15, 25, 50, 100, 150, 300, 500};
const int kCaromPoints[] = {3, 5, 10, 15, 25, 50, 100, 150, 300, 500};
// The goals are consecutive for rows 0 to 14 and then jump: row 2 means 3, but row 15 means 25.
const int kMatchGoals[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 25, 50, 100};

// Type 22 is in this group and also in SnookerOrPub, so it takes its points from kStraightPoints
// and its table help from the snooker texts.
bool StraightPoints(int t) { return t == 1 || t == 22; }
// Shares no type with the other two groups, so the order in which the groups are tested does not
// change a result.
bool CaromPoints(int t) { return t == 16 || t == 17 || t == 23 || t == 24 || t == 25; }
bool SnookerOrPub(int t) { return t == 15 || t == 20 || t == 22 || t == 26 || t == 27 || t == 28; }
}  // namespace

// Compares the whole code with each entry and answers its position: 365225 gives 2, which
// SkillName turns into "Skilled". A code not in the table gives 5, the level named "Champion".
int GetSkillFromCode(int code) {
  static const int codes[5] = {295425, 295585, 365225, 506859, 524287};
  for (int i = 0; i < 5; ++i)
    if (codes[i] == code) return i;
  return 5;
}

const char* const kSkillRows[6] = {"Rookie", "Novice", "Skilled", "Shark", "Pro", "Champion"};

const char* SkillName(int level) { return level >= 0 && level < 6 ? kSkillRows[level] : ""; }

// Each row shows the icon named after its own skill (the first two rows are
// Rookie, then Novice).
const char* SkillIcon(int row) {
  // Has to keep the order of kSkillRows, or a row would show another skill's icon.
  static const char* const icons[6] = {"icons/Rookie_Icon.tga",  "icons/Novice_Icon.tga",
                                       "icons/Skilled_Icon.tga", "icons/Shark_Icon.tga",
                                       "icons/Pro_Icon.tga",     "icons/Champion_Icon.tga"};
  return row >= 0 && row < 6 ? icons[row] : "";
}

const char* const kPlayModes[4] = {"Trick/Setup Shot", "Practice by Myself", "Play Another Human",
                                   "Computer Opponent"};
const char* const kPlayModeIcons[4] = {"icons/TrickShot_Icon.tga", "icons/OnePlayer_Icon.tga",
                                       "icons/TwoPlayer_Icon.tga", "icons/Computer_Icon.tga"};
const char* const kPlayModeHelp[4] = {
    "Set up and shoot trick shots, practice shots, or any shot you choose. Any ball can be moved anywhere on "
    "the table. All training aids are available.",
    "Practice by yourself using the game rules. You can retry shots and use tracking lines. For games "
    "requiring 2 players, you play against yourself.",
    "Play a match with your friend.",
    "Play a match against a computer opponent. Available skill levels are Novice, Rookie, Skilled, Shark, "
    "Pro, "
    "and Champion."};
const char* const kTrainingRows[4] = {"None", "Ghost Ball", "Ghost Ball and Aim Path", "Ball Tracking"};
const char* const kTrainingIcons[4] = {"icons/Nothing_Icon.tga", "icons/Ghosting_Icon.tga",
                                       "icons/AimLine_Icon.tga", "icons/BallTracking_Icon.tga"};
const char* const kTrainingHelp[4] = {
    "Training aids are turned off.",
    "Ghost ball training aid shows you where the cue ball must be at contact to pocket the ball.",
    "Ghost ball training aid with the addition of an aim path between the cue ball and ghost ball.",
    "Ball tracking shows all ball paths."};
const char* const kTableSetupRows[4] = {"Novice Table", "Club Table", "Tournament Table", "Custom Table"};
const char* const kTableSetupIcons[4] = {"icons/AmateurTable_Icon.tga", "icons/ProfessionalTable_Icon.tga",
                                         "icons/ChampionTable_Icon.tga", "icons/CustomTable_Icon.tga"};
const char* const kRecordHelp =
    "Turn Record Match to On to create a recording of the match for playback later. You can play back "
    "matches "
    "by selecting Load Game from the main menu, then selecting Recorded Matches, and then selecting the "
    "match "
    "file.";
// Ends in a colon and a space, so more text can follow it directly.
const char* const kDefaultTableHelp = "Default Table for this Location and Game: ";

const char* TableSetupHelp(int gameType, int row) {
  // Used by both the snooker and the pool texts, so an edit here shows in both.
  static const char* const tournament =
      "This table is setup for tournament play. It has small pockets and a faster table bed and rails.  This "
      "table is for experieced players who want tough conditions.";
  static const char* const snooker[4] = {
      "This table has normal size pockets. The table bed and rails are slower making it easy to control the "
      "cue ball speed. A great table type for beginners.",
      "This table plays like a well setup table in any good club. It has normal sized pockets, with medium "
      "speed table bed and rails. Bump up your game and practice on this table to push your skills further.",
      tournament, tournament};
  static const char* const carom[4] = {
      "The table bed and rails are slower making it easy to control the cue ball speed.",
      "This table plays like a well setup table in any good club. It has medium speed table bed and rails.",
      "This table is setup for tournament play with a faster table bed and rails.",
      "Setup your own table parameters. Table Speed sets how fast the ball rolls on the table bed. Rail "
      "Speed "
      "sets the bounciness of the rail bumpers. Table Slip sets how balls slide on the table. Rail grab "
      "changes "
      "how much the rails grab the balls."};
  static const char* const pool[4] = {
      "This table has larger pockets than the Club table because of the pocket cut has been opened up. The "
      "table bed and rails are slower making it easy to control the cue ball speed. A great table type for "
      "beginners.",
      "This table plays like a well setup table in any good pool room. It has normal sized pockets, with "
      "medium speed table bed and rails. Bump up your game and practice on this table to push your skills "
      "further.",
      tournament,
      "Setup your own table parameters. Table Speed sets how fast the ball rolls on the table bed. Rail "
      "Speed "
      "sets the bounciness of the rail bumpers. Pocket Width sets how wide the pockets are. Rail Cut sets "
      "the "
      "angle of the pockets. Table Slip sets how balls slide on the table. Rail grab changes how much the "
      "rails "
      "grab the balls."};
  // Checked before a table is indexed, since each holds exactly four texts. A game type outside
  // both groups below, an unknown number included, gets the pool texts.
  if (row < 0 || row > 3) return "";
  if (SnookerOrPub(gameType)) return snooker[row];
  if (CaromPoints(gameType)) return carom[row];
  return pool[row];
}

int MatchGoalCount(int gameType) {
  // Game type 13 offers one row, whose value is 1; other types get all 18. Dividing the sizes
  // keeps the count right when the table grows.
  return gameType == 13 ? 1 : (int)(sizeof kMatchGoals / sizeof kMatchGoals[0]);
}

int MatchGoalValue(int gameType, int row) {
  // The limit depends on the type: row 1 means 2 games for type 2, but for type 13 it is out of
  // range and gives the fallback 1.
  return row >= 0 && row < MatchGoalCount(gameType) ? kMatchGoals[row] : 1;
}

int PointGoalCount(int gameType) {
  if (StraightPoints(gameType)) return (int)(sizeof kStraightPoints / sizeof kStraightPoints[0]);
  if (CaromPoints(gameType)) return (int)(sizeof kCaromPoints / sizeof kCaromPoints[0]);
  return 0;
}

int PointGoalValue(int gameType, int row) {
  // A type without point goals has a count of 0, so it stops here whatever the row, and the choice
  // below sees just the two groups. Row 3 gives 100 for type 1 and 15 for type 16.
  if (row < 0 || row >= PointGoalCount(gameType)) return 0;
  return StraightPoints(gameType) ? kStraightPoints[row] : kCaromPoints[row];
}

bool HasPointGoal(int gameType) { return PointGoalCount(gameType) > 0; }

void MatchGoalText(int value, char* out, int size) {
  // Just the value 1 takes the singular: 1 gives "1 Game", 3 gives "3 Games". A short buffer gets
  // a cut but terminated text. The size must be above zero, because a negative one would turn into
  // a huge size_t.
  std::snprintf(out, (size_t)size, value == 1 ? "%d Game" : "%d Games", value);
}

void PointGoalText(int value, char* out, int size) { std::snprintf(out, (size_t)size, "%d Points", value); }

void GoalIcon(int value, char* out, int size) {
  // A value of 25 gives "icons/MatchGoal25_Icon.tga", which needs 27 bytes with its terminator; a
  // shorter buffer would cut the file name.
  std::snprintf(out, (size_t)size, "icons/MatchGoal%d_Icon.tga", value);
}

}  // namespace qp
