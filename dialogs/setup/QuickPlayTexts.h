#pragma once
// The quick-play set-up's fixed tables: skill levels and codes, goal rows,
// the help icons and texts of its rows.

namespace qp {

// The skill codes 295425, 295585, 365225, 506859 and 524287 give the levels 0
// to 4; every other code gives 5.
int GetSkillFromCode(int code);
// "Rookie" .. "Champion" for 0 to 5; "" otherwise.
const char* SkillName(int level);
// The help icon of a Skill Level row (rows 0 and 1 show each other's icon).
const char* SkillIcon(int row);

extern const char* const kPlayModes[4];
extern const char* const kPlayModeIcons[4];
extern const char* const kPlayModeHelp[4];
extern const char* const kTrainingRows[4];
extern const char* const kTrainingIcons[4];
extern const char* const kTrainingHelp[4];
extern const char* const kTableSetupRows[4];
extern const char* const kTableSetupIcons[4];
extern const char* const kSkillRows[6];
extern const char* const kRecordHelp;
extern const char* const kDefaultTableHelp;  // "Default Table for this Location and Game: "

// The help text of a Table Setup row for a game type.
const char* TableSetupHelp(int gameType, int row);

// Goal rows: the values of a game type's Match Goal and Point Goal rows.
int MatchGoalCount(int gameType);
int MatchGoalValue(int gameType, int row);
// 0 for a game type without point goals.
int PointGoalCount(int gameType);
int PointGoalValue(int gameType, int row);
bool HasPointGoal(int gameType);
// "%d Game(s)" / "%d Points".
void MatchGoalText(int value, char* out, int size);
void PointGoalText(int value, char* out, int size);
// "icons/MatchGoal%d_Icon.tga".
void GoalIcon(int value, char* out, int size);

}  // namespace qp
