/*
 * Works out what a player may pick when a shot has to be called, and supplies the words and
 * pictures for that prompt. Compute turns a Situation into masks of allowed balls and pockets,
 * starting from defaults that permit 22 balls, six pockets and Cancel, so a game type it does not
 * treat specially keeps all of these. It settles the pockets first because the 8 ball sentence is
 * worded by how many remain. The other functions are separate lookups by kind, game type, ball or
 * pocket, and nothing is kept between calls.
 */
#include "dialogs/status/CallShotRules.h"

#include <bit>
#include <cstdio>

namespace callshot {

namespace {
bool IsEightBall(int t) { return (t >= 18 && t <= 21) || (t >= 26 && t <= 28); }
bool IsPub(int t) { return t == 20 || t == 26 || t == 27 || t == 28; }
}  // namespace

Setup Compute(const Situation& s) {
  Setup out;
  const int t = s.gameType;
  if (t == 7) {
    out.cancelAllowed = false;
    // The value 12 sets bits 2 and 3, so only pockets 2 and 3 can be picked.
    out.allowedPockets = 12;
  } else if (IsEightBall(t) && s.groupCleared) {
    out.cancelAllowed = false;
    // Each side has its own byte, and the mask with 63 then keeps the six pocket bits. For side 1,
    // a value of 0x0400 shifts down to 4, which is pocket 2 alone; under rule 1 or 3 it also
    // becomes the preset pocket.
    const uint32_t word = s.shooterSide == 0 ? s.eightPockets & 0x7F : (s.eightPockets >> 8) & 0x7F;
    out.allowedPockets = word & 63;
    if ((s.eightRule == 1 || s.eightRule == 3) && std::popcount(out.allowedPockets) == 1)
      out.presetPocket = std::countr_zero(out.allowedPockets);
  } else if (IsEightBall(t)) {
    out.cancelAllowed = s.kind != 3;
  }

  if ((t == 2 || t == 4 || t == 5) && !s.callShotInForce && s.callMoney) {
    uint32_t mask = 0;
    if (s.handicapKind == 3 && s.handicapSide == s.shooterSide) {
      // The low 15 bits name extra money balls directly and win over bit 15. Bit 15 alone opens
      // all 22 balls, but only once at most two object balls are left.
      const uint32_t amount = (uint32_t)s.handicapValue;
      if (amount & 0x7FFF)
        mask = amount & 0x7FFF;
      else if (amount & 0x8000)
        mask = s.objectBallsOnTable > 2 ? 0 : 0x3FFFFF;
    }
    // The game's own money ball is always added: ball 9 for type 2, ball 10 for type 4, ball 6 for
    // type 5. In type 2 a handicap value of 0x80 gives 0x180, balls 8 and 9.
    mask |= t == 2 ? 0x100u : t == 4 ? 0x200u : 0x20u;
    out.allowedBalls = mask;
  } else if (IsEightBall(t) && !s.groupCleared) {
    const bool ownsLow = s.lowGroupOwner == s.shooterSide + 1;
    // Kind 1 offers the other group plus the 8: balls 8 to 15 for the owner of the low group,
    // otherwise 1 to 8. Other kinds offer the shooter's own group, 1 to 7 or 9 to 15, and an open
    // table offers both groups without the 8.
    if (s.kind == 1)
      out.allowedBalls = ownsLow ? 0x7F80 : 0xFF;
    else if (s.lowGroupOwner == 0)
      out.allowedBalls = 0x7F7F;
    else
      out.allowedBalls = ownsLow ? 0x7F : 0x7F00;
  } else if (IsEightBall(t)) {
    const bool one = std::popcount(out.allowedPockets) == 1;
    switch (s.eightRule) {
      case 0:
        out.sentence = " - The 8 ball can be shot in any pocket";
        break;
      case 1:
        out.sentence =
            one ? " - The 8 ball must be shot into the pocket where the last object ball was pocketed"
                : " - The 8 ball must be shot into a pocket where one of the last object balls was "
                  "pocketed. Multiple balls were made in multiple pockets, choose a pocket that one of "
                  "the last object was pocketed.";
        break;
      case 2:
        out.sentence = " - The 8 ball must be shot with a one or more rail bank shot";
        break;
      case 3:
        out.sentence =
            one ? " - The 8 ball must be shot opposite of the last object ball/s pocketed, either "
                  "cross corner or cross side"
                : " - The 8 ball must be shot opposite of the last object ball/s pocketed. Multiple "
                  "balls were made in multiple pockets, choose a pocket opposite of one of the last "
                  "object balls pocketed.";
        break;
      case 4:
        out.sentence = " - The 8 ball can be shot into either side pocket";
        break;
      default:
        break;
    }
  }
  return out;
}

bool BallSelectable(int gameType, int kind, int ball) {
  if (ball < 1 || ball > 22) return false;
  if (gameType == 15 && ball >= 7) return false;
  if (kind == 3 && (gameType == 20 || gameType == 27) && ball == 8) return false;
  return true;
}

std::string BallPicture(int gameType, int ball) {
  static const char* const kTargets[9] = {
      "TargetBallRed_IconHi.tga",    "TargetBallYellow_IconHi.tga", "TargetBallRed_IconHi.tga",
      "TargetBallYellow_IconHi.tga", "TargetBallGreen_IconHi.tga",  "TargetBallBrown_IconHi.tga",
      "TargetBallBlue_IconHi.tga",   "TargetBallPink_IconHi.tga",   "TargetBallBlack_IconHi.tga"};
  if (ball < 0) return "";
  int i;
  if (gameType == 15) {
    // Balls 0 to 6 map to 17 to 23, the last seven target pictures, from red for 0 to black for 6.
    // Higher numbers match no picture and give an empty string.
    i = ball + 17;
  } else {
    if (ball == 0) return "0_large.tga";
    if (IsPub(gameType)) {
      if (ball == 8) return "Ball8Med.tga";
      // Pub games show groups, not numbers: balls below 8 get the yellow target and those above it
      // the red one.
      i = ball < 8 ? 16 : 15;
    } else {
      i = ball - 1;
    }
  }
  if (i >= 0 && i <= 14) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "Ball%dMed.tga", i + 1);
    return buf;
  }
  if (i >= 15 && i <= 23) return kTargets[i - 15];
  return "";
}

std::string Title(int kind, int gameType, const char* shooterName) {
  switch (kind) {
    case 1:
    case 5:
    case 10:
      return "Nominate Free Ball";
    case 2:
    case 6:
    case 11:
      return "Designate Ball On";
    case 3:
    case 8:
    case 12:
      return "Nominate Colour";
    default:
      break;
  }
  // Reached only for kinds without a title of their own, so the kind wins over the game type.
  if (gameType == 7) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s - Pick Your Pocket", shooterName ? shooterName : "");
    return buf;
  }
  return "Call Shot";
}

std::string Body(int kind, bool selectBall, bool selectPocket) {
  switch (kind) {
    case 0:
    case 13:
      return selectBall && selectPocket ? "Select a ball and a pocket"
             : selectPocket             ? "Select a pocket"
             : selectBall               ? "Select a ball"
                                        : "Must shoot this shot";
    case 1:
      return "Select a Free Ball";
    case 2:
      return "Select the Ball On";
    case 3:
      return "Nominate a colour and red or yellow can be selected for nomination";
    case 4:
      return "Remote Call Shot";
    case 5:
      return "Remote Free Ball";
    case 6:
      return "Remote Ball On";
    case 7:
      return "Remote Pick Pocket";
    case 8:
      return "Remote Colour Nominate";
    case 9:
      return "Opponent Call Shot";
    case 10:
      return "Opponent Free Ball";
    case 11:
      return "Opponent Ball On";
    case 12:
      return "Opponent Colour Nominate";
    default:
      return "";
  }
}

int StepPocket(int pocket, int direction, bool onePocket) {
  // Rows: from pocket 0 to 5; columns up, down, left, right; -1 none, -2 barred in One Pocket.
  static const int kNext[6][4] = {{-1, 1, -1, 4},       {0, -1, -1, 5}, {-1, 3, 4 + 100, -1},
                                  {2, -1, 5 + 100, -1}, {-1, 5, 0, 2},  {4, -1, 1, 3}};
  if (pocket < 0 || pocket > 5 || direction < 0 || direction > 3) return pocket;
  int n = kNext[pocket][direction];
  // An entry of 100 or more marks a move barred in One Pocket. Left from pocket 2 is stored as
  // 104: with onePocket set the selection stays on 2, otherwise it goes to 4. Pockets 2 and 3 then
  // lead only to each other, which agrees with the mask Compute gives for type 7.
  if (n >= 100) {
    if (onePocket) return pocket;
    n -= 100;
  }
  return n < 0 ? pocket : n;
}

}  // namespace callshot
