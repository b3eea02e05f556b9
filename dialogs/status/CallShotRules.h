#pragma once
// What the call-shot prompt may pick: the allowed balls and pockets, Cancel,
// a preset pocket and the rule sentence for the 8 ball, the ball's picture, the
// titles and bodies of the kinds, and the stepping between pockets.
#include <cstdint>
#include <string>

namespace callshot {

struct Situation {
  int gameType = 0;
  int kind = 0;                // 0 to 13
  int shooterSide = 0;         // the shooter, halved in team play
  bool groupCleared = false;   // the shooter is on the 8
  int lowGroupOwner = 0;       // 0 open table, else the side owning 1 to 7, plus one
  int eightRule = 0;           // 0 any, 1 last pocket, 2 bank, 3 opposite, 4 side pockets
  uint32_t eightPockets = 63;  // bits 0-6 side 0, bits 8-14 side 1
  bool callShotInForce = false;
  bool callMoney = false;
  int handicapKind = 0, handicapSide = 0, handicapValue = 0;
  int objectBallsOnTable = 0;
};

struct Setup {
  uint32_t allowedBalls = 0x3FFFFF;  // bit b-1 for ball b
  uint32_t allowedPockets = 63;      // bit p for pocket p
  bool cancelAllowed = true;
  int presetPocket = -1;  // the only possible pocket, picked for the player
  std::string sentence;   // appended to the body
};

Setup Compute(const Situation& s);
// A ball click is taken (before the allowed mask): snooker colours only, and no
// black as a nominated colour in the two pub games that forbid it.
bool BallSelectable(int gameType, int kind, int ball);
// The picture of the selected ball (control 20); "" for none.
std::string BallPicture(int gameType, int ball);
std::string Title(int kind, int gameType, const char* shooterName);
std::string Body(int kind, bool selectBall, bool selectPocket);
// The neighbour of a pocket in a direction (0 up, 1 down, 2 left, 3 right); the
// pocket itself when there is none.
int StepPocket(int pocket, int direction, bool onePocket);

}  // namespace callshot
