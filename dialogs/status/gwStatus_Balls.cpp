// The ball-on icons, the ball trays and the Bowlliards scorecard.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "dialogs/status/gwStatus.h"
#include "engine/display/geDisplay.h"
#include "engine/display/geFont.h"
#include "match/game/Game.h"

namespace {

// The order is the snooker colour index, so balls 1 to 6 use their own number and reds use 0.
// Target and SnookerBall both build file names from these words, so reordering or respelling them
// changes which picture is asked for.
const char* const kColourNames[7] = {"Red", "Yellow", "Green", "Brown", "Blue", "Pink", "Black"};

// Ball 3 gives "Ball3Med.tga", or "Ball3DarkMed.tga" when dark. The trays use the dark picture for
// a ball that is off the table.
std::string Numbered(int ball, bool dark) {
  char buf[32];
  std::snprintf(buf, sizeof buf, dark ? "Ball%dDarkMed.tga" : "Ball%dMed.tga", ball);
  return buf;
}

// Target icon of a snooker colour index (0 red, 1 yellow ... 6 black).
std::string Target(int colour) {
  // Callers pass unchecked values, for example a called ball of -1 in game type 15. Those fall
  // back to red, and the index stays inside the name table.
  if (colour < 0 || colour > 6) colour = 0;
  return std::string("TargetBall") + kColourNames[colour] + "_IconHi.tga";
}

// These games show yellow and red groups instead of numbered balls. They are a subset of
// IsEightBall; types 18, 19 and 21 keep numbered pictures.
bool IsPub(int type) { return type == 20 || type == 26 || type == 27 || type == 28; }
bool IsEightBall(int type) { return (type >= 18 && type <= 21) || (type >= 26 && type <= 28); }

// The tray picture of a pub ball: yellow 1 to 7, black 8, red 9 to 15.
std::string PubBall(int ball, bool dark) {
  // The black has one picture for both states, so in the pub trays it looks the same on and off
  // the table.
  if (ball == 8) return "BallBlackMed.tga";
  const char* c = ball < 8 ? "Yellow" : "Red";
  return std::string("Ball") + c + (dark ? "DarkMed.tga" : "Med.tga");
}

// The snooker tray picture: 1 to 6 the colours, 7 and up red.
std::string SnookerBall(int ball, bool dark) {
  // Reds 7 to 21 all map to index 0, so ball 12 gives "BallRedMed.tga".
  const int c = ball >= 1 && ball <= 6 ? ball : 0;
  return std::string("Ball") + kColourNames[c] + (dark ? "DarkMed.tga" : "Med.tga");
}

// A number outside the state array counts as off the table, so callers can ask about any number
// without reading past the array.
bool OnTable(int ball) {
  return ball >= 0 && ball < kBallDisplayCount && g_BallStates[ball].d_status != BALL_OFF_TABLE;
}

// A touching ball's icon: snooker colours by number, reds red; pub games by group.
std::string TouchingIcon(int type, int ball) {
  if (IsPub(type)) {
    if (ball == 8) return "Ball8Med.tga";
    return ball < 8 ? Target(1) : Target(0);
  }
  return ball >= 1 && ball <= 6 ? Target(ball) : Target(0);
}

// The called ball's picture in the eight-ball games.
std::string GroupBallIcon(int type, int ball) {
  // Pub balls are reduced to their group, so a called 3 shows the yellow target and a called 12
  // the red one. The other games show the numbered ball itself.
  if (!IsPub(type)) return Numbered(ball, false);
  if (ball == 8) return "Ball8Med.tga";
  return ball > 8 ? Target(0) : Target(1);
}

}  // namespace

// Everything is hidden first and each game type then shows only what it needs. The early returns
// therefore leave the area blank, and no icon survives from an earlier shot or game.
void gwStatus::UpdateBallOn() {
  const int32_t all[] = {ID_TYPE_ICON_1, ID_TYPE_ICON_2, 29, 30, 31, 32, 33, ID_BALL_ON_LABEL};
  for (int32_t id : all) Show(id, false);
  int players[2], count = 0;
  // The shooter's row decides which type icon is "mine". Any value other than 0 selects the second
  // row.
  const int shooterRow = GetShownPlayers(players, &count);
  if (!g_Game || count == 0 || !PanelsShown(1) || OnlineWithoutSession()) return;
  Game& g = *g_Game;
  const int32_t mine = shooterRow == 0 ? ID_TYPE_ICON_1 : ID_TYPE_ICON_2;
  const int32_t other = shooterRow == 0 ? ID_TYPE_ICON_2 : ID_TYPE_ICON_1;
  auto icon = [&](int32_t id, const std::string& picture) {
    SetPicture(id, picture.c_str());
    Show(id, true);
  };
  auto label = [&](const char* text) {
    SetText(ID_BALL_ON_LABEL, text);
    Show(ID_BALL_ON_LABEL, true);
  };
  auto touching = [&]() {
    // Bit b - 1 stands for ball b, and the icons fill the slots without gaps: a mask of 0x5 puts
    // balls 1 and 3 in the first two slots. The limit of five matches the size of kBallOnIds. A
    // zero mask leaves slots and label as they were.
    if (g.h_TouchingMask == 0) return;
    int shown = 0;
    for (int b = 1; b < g.h_BallCount && b < kBallDisplayCount && shown < 5; ++b)
      if (g.h_TouchingMask & (1u << (b - 1))) icon(kBallOnIds[shown++], TouchingIcon(g.h_GameType, b));
    if (shown) label("Touching");
  };
  const int type = g.h_GameType;
  switch (type) {
    case 1:
    case 8:
    case 9:
    case 10:
    case 12:
    case 13:
      if (g.h_CalledBall > 0) icon(mine, Numbered(g.h_CalledBall, false));
      break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6: {
      // The loop condition tests lowest, so the search ends at the first ball still on the table.
      // With 1 and 2 gone and 3 present, the shooter's icon is ball 3. A called ball is shown
      // separately in the first slot.
      int lowest = 0;
      for (int b = 1; b < g.h_BallCount && b < kBallDisplayCount && !lowest; ++b)
        if (OnTable(b)) lowest = b;
      if (lowest) icon(mine, Numbered(lowest, false));
      if (g.h_CalledBall > 0) {
        icon(kBallOnIds[0], Numbered(g.h_CalledBall, false));
        label("Called Ball");
      }
      break;
    }
    case 7: {
      // The signed cast keeps a stored -1 negative, and a negative value shows no pocket icons.
      // The entry belongs to row 1; row 2 gets the opposite pocket, whoever is shooting.
      const int pocket = (int8_t)g.h_OnePocket[0];
      if (pocket >= 0) {
        icon(ID_TYPE_ICON_1, pocket == 2 ? "LeftPocket_IconHi.tga" : "RightPocket_IconHi.tga");
        icon(ID_TYPE_ICON_2, pocket == 2 ? "RightPocket_IconHi.tga" : "LeftPocket_IconHi.tga");
      }
      break;
    }
    case 11: {
      // In team play players 0 and 1 form side 0, and 2 and 3 form side 1, so shooter 3 gives (3
      // >> 1) & 1 = 1. Scores are looked up by side, not by player.
      const int side = g.h_TeamPlay ? (g.h_Shooter >> 1) & 1 : g.h_Shooter;
      // The first match wins: the flag comes before the score, and a score of 90 or more comes
      // before the rule state, which counts only in variant 1. If nothing matches, no icon is
      // shown.
      if (g.h_Flags & 0x1)
        icon(mine, "Ball3Med.tga");
      else if (side >= 0 && side < kMaxPlayers && g.h_Score[side] >= 90)
        icon(mine, "CowboyBilliard_IconHi.tga");
      else if (g.h_RuleOptions.variant == 1 && g.h_RuleState == 1)
        icon(mine, "CowboyPocket_IconHi.tga");
      else if (g.h_RuleOptions.variant == 1 && g.h_RuleState == 2)
        icon(mine, "CowboyBilliard_IconHi.tga");
      break;
    }
    case 14: {
      // Up to seven balls are spread over the icons: the first at the shooter, the next five in
      // the ball-on slots, the seventh in the other player's icon. The label appears only from two
      // balls up.
      int balls[kBallDisplayCount] = {};
      const int n = g.GetCribbageBallsOn(balls);
      for (int i = 0; i < n && i < 7; ++i) {
        if (i == 0)
          icon(mine, Numbered(balls[i], false));
        else if (i < 6)
          icon(kBallOnIds[i - 1], Numbered(balls[i], false));
        else
          icon(other, Numbered(balls[i], false));
      }
      if (n > 1) label("Crib Ball");
      break;
    }
    case 15: {
      // With a nomination, h_CalledPocket is read as a colour index, not as a pocket. Otherwise
      // h_CalledBall supplies the colour.
      const int on = g.h_NominatedFlag && g.h_CalledPocket >= 0 ? g.h_CalledPocket : g.h_CalledBall;
      icon(mine, Target(on));
      touching();
      break;
    }
    case 18:
    case 19:
    case 21:
      UpdateGroupIcons();
      break;
    case 20:
    case 26:
    case 27:
    case 28:
      // The order matters, because both steps write the first ball-on slot and the label. Touching
      // balls come last and replace a called or free ball there.
      UpdateGroupIcons();
      touching();
      break;
    default:
      break;
  }
  SetDirty(2);
}

// IsGroupCleared takes no player, so each side is asked about by briefly putting one of its
// players in h_Shooter. The saved shooter must be restored on every path; a return added in
// between would leave the game with the wrong shooter. The caller must ensure that g_Game is set.
void gwStatus::GetGroupsCleared(bool* side0, bool* side1) {
  Game& g = *g_Game;
  const int8_t saved = g.h_Shooter;
  g.h_Shooter = 0;
  *side0 = g.IsGroupCleared();
  // This is the first player of the second side: player 2 in team play, player 1 otherwise.
  g.h_Shooter = g.h_TeamPlay ? 2 : 1;
  *side1 = g.IsGroupCleared();
  g.h_Shooter = saved;
}

// Unlike UpdateBallOn, this does not start from a blank area. Each branch hides what it does not
// show, so it can also be called alone.
void gwStatus::UpdateGroupIcons() {
  if (!g_Game) return;
  Game& g = *g_Game;
  if (g.h_GroupOwner == 0 || !PanelsShown(1)) {
    Show(ID_TYPE_ICON_1, false);
    Show(ID_TYPE_ICON_2, false);
  } else {
    bool cleared[2];
    GetGroupsCleared(&cleared[0], &cleared[1]);
    const bool pub = IsPub(g.h_GameType);
    const char* low = pub ? "TargetBallYellow_IconHi.tga" : "Solids_Icon.tga";
    const char* high = pub ? "TargetBallRed_IconHi.tga" : "Stripes_Icon.tga";
    const int32_t ids[2] = {ID_TYPE_ICON_1, ID_TYPE_ICON_2};
    for (int s = 0; s < 2; ++s) {
      // With owner 1 the first row has the low group and the second the high one. With owner 2
      // both comparisons flip: row 0 gives false == true, so high, and row 1 gives false == false,
      // so low.
      const bool ownsLow = (g.h_GroupOwner == 1) == (s == 0);
      // A cleared group takes precedence over the group picture, since that side is then on the 8.
      SetPicture(ids[s], cleared[s] ? "Ball8Med.tga" : ownsLow ? low : high);
      Show(ids[s], true);
    }
  }
  // In type 27 a nominated ball number is kept in h_CalledPocket. It shares the slot and label
  // with the called ball and is tested first, so the free ball wins when both are set.
  const int free = g.h_NominatedFlag ? g.h_CalledPocket : -1;
  if (g.h_GameType == 27 && free > 0) {
    SetPicture(kBallOnIds[0], GroupBallIcon(27, free).c_str());
    Show(kBallOnIds[0], true);
    SetText(ID_BALL_ON_LABEL, "Free Ball");
    Show(ID_BALL_ON_LABEL, true);
  } else if (g.h_CalledBall > 0) {
    SetPicture(kBallOnIds[0], GroupBallIcon(g.h_GameType, g.h_CalledBall).c_str());
    Show(kBallOnIds[0], true);
    SetText(ID_BALL_ON_LABEL, "Called Ball");
    Show(ID_BALL_ON_LABEL, true);
  } else {
    Show(kBallOnIds[0], false);
    Show(ID_BALL_ON_LABEL, false);
  }
}

// All trays and their icons are hidden before one tray is chosen, so a change of game type or
// Status HUD level leaves nothing behind.
void gwStatus::UpdateBallsPanel() {
  for (int32_t id : std::initializer_list<int32_t>{ID_TRAY_15, ID_TRAY_GROUP_1, ID_TRAY_GROUP_2,
                                                   ID_TRAY_SNOOKER, ID_TRAY_BOWLLIARDS})
    Show(id, false);
  for (int32_t id : kTray15Ids) Show(id, false);
  for (const auto& row : kGroupTrayIds)
    for (int32_t id : row) Show(id, false);
  for (int32_t id : kSnookerIds) Show(id, false);
  for (int32_t id : kPinIds) Show(id, false);
  if (!g_Game || OnlineWithoutSession() || !PanelsShown(2)) return;
  const Game& g = *g_Game;
  const int type = g.h_GameType;
  // A ball off the table keeps its place in the tray and turns dark instead of disappearing.
  auto ball = [&](int32_t id, const std::string& bright, const std::string& dark, int n) {
    SetPicture(id, (OnTable(n) ? bright : dark).c_str());
    Show(id, true);
  };
  if (type >= 1 && type <= 14 && type != 13) {
    Show(ID_TRAY_15, true);
    for (int n = 1; n <= 15; ++n) {
      // Ball 1 is drawn whatever the count. The others need a number below h_BallCount, so a count
      // of 10 shows balls 1 to 9.
      if (n > 1 && n >= g.h_BallCount) continue;
      if (type == 11 && (n == 2 || n == 4)) continue;
      ball(kTray15Ids[n - 1], Numbered(n, false), Numbered(n, true), n);
    }
  } else if (type == 13) {
    Show(ID_TRAY_BOWLLIARDS, true);
    for (int n = 1; n <= 10; ++n)
      if (n < g.h_BallCount) ball(kPinIds[n - 1], Numbered(n, false), Numbered(n, true), n);
  } else if (type == 15) {
    Show(ID_TRAY_SNOOKER, true);
    const int variant = g.h_RuleOptions.variant;
    for (int n = 1; n <= 21; ++n) {
      const int32_t id = kSnookerIds[n - 1];
      bool shown = true;
      // The icon ids from 163 up are the reds, and each variant cuts the row at a different id.
      // Variant 4 stops after 165 (3 reds), variant 3 after 168 (6), variant 1 after 172 (10), and
      // the others show all 15. Renumbering the controls would break these ranges.
      if (id >= 166 && id <= 168) shown = variant != 4;
      if (id >= 169 && id <= 172) shown = variant != 3 && variant != 4;
      if (id >= 173) shown = variant != 1 && variant != 3 && variant != 4;
      if (shown) ball(id, SnookerBall(n, false), SnookerBall(n, true), n);
    }
  } else if (IsEightBall(type)) {
    UpdateGroupTrays();
  }
  SetDirty(2);
}

// Before the groups are decided all fifteen balls share one tray; afterwards each side has its
// own. The method relies on the caller for a valid g_Game.
void gwStatus::UpdateGroupTrays() {
  const Game& g = *g_Game;
  const bool pub = IsPub(g.h_GameType);
  auto pictures = [&](int n, bool dark) { return pub ? PubBall(n, dark) : Numbered(n, dark); };
  auto ball = [&](int32_t id, int n) {
    SetPicture(id, pictures(n, !OnTable(n)).c_str());
    Show(id, true);
  };
  if (g.h_GroupOwner == 0) {
    Show(ID_TRAY_15, true);
    for (int n = 1; n <= 15; ++n) ball(kTray15Ids[n - 1], n);
  } else {
    // The low group sits in row 0 when the owner is 1, otherwise in row 1, which matches the group
    // icons.
    const int lowRow = g.h_GroupOwner == 1 ? 0 : 1;
    const int32_t trays[2] = {ID_TRAY_GROUP_1, ID_TRAY_GROUP_2};
    Show(trays[0], true);
    Show(trays[1], true);
    // This tray holds balls 1 to 8, the other 9 to 15 and then the 8. The 8 therefore appears last
    // in both trays.
    for (int i = 0; i < 8; ++i) ball(kGroupTrayIds[lowRow][i], i + 1);
    for (int i = 0; i < 7; ++i) ball(kGroupTrayIds[1 - lowRow][i], 9 + i);
    ball(kGroupTrayIds[1 - lowRow][7], 8);
  }
  SetDirty(2);
}

// ---- Bowlliards scorecard

namespace {

constexpr int kTenthFrame = 9;  // frame index of the tenth frame; the tie-break frames follow it

// The frame count and frame sheet are kept per side, so a team's two players share one card row.
int ShooterSide(const Game& g) { return g.h_TeamPlay ? (g.h_Shooter >> 1) & 1 : g.h_Shooter; }

}  // namespace

// The card hangs at the right of the two short name frames and is sized from the font. The drawing
// methods only read the result, so this must run again after a change of font, scale or frame
// position. If a frame is missing, the previous geometry stays.
void gwStatus::LayoutScorecard() {
  uiWnd* f1 = GetDlgItem(ID_SHORT_FRAME_1);
  uiWnd* f2 = GetDlgItem(ID_SHORT_FRAME_2);
  if (!f1 || !f2) return;
  const float sx = m_layoutScaleX * GetScaleX(), sy = m_layoutScaleY * GetScaleY();
  const int32_t pad = (int32_t)std::lround(2.0 * sx);
  const int32_t eight = m_drawFont ? m_drawFont->GetTextWidth("8") : 8;
  const int32_t lineHeight = m_drawFont ? m_drawFont->GetHeight() : 12;
  m_card.cell = eight + 2 * pad + (int32_t)(2.0f * sx);
  m_card.row = 2 * pad + (int32_t)sy + lineHeight;
  // At small scales pad rounds to 0, and without the minimum of one pixel the grid lines would
  // vanish.
  m_card.line = std::max(1, pad);
  const geRect& a = f1->GetScreenRect();
  const geRect& b = f2->GetScreenRect();
  m_card.x = a.right + pad * 2;
  m_card.y[0] = a.top;
  m_card.y[1] = b.top;

  const int32_t c = m_card.cell;
  struct Spec {
    int columns;
    int cells[4], boxes[4];
  };
  // The rows follow ScorecardLayoutIndex. Each adds up to 12 cells (3+3+3+3 or 3+3+6), so the card
  // keeps its width when the layout changes.
  static const Spec kSpecs[3] = {
      {4, {3, 3, 3, 3}, {2, 2, 2, 2}},
      {4, {3, 3, 3, 3}, {2, 2, 2, 3}},
      {3, {3, 3, 6, 0}, {2, 3, 3, 0}},
  };
  for (int i = 0; i < 3; ++i) {
    CardLayout& l = m_cardLayouts[i];
    l.columns = kSpecs[i].columns;
    int32_t x = 0;
    for (int k = 0; k < l.columns; ++k) {
      l.col[k].left = x;
      x += kSpecs[i].cells[k] * c;
      l.col[k].right = x;
      l.col[k].boxes = kSpecs[i].boxes[k];
    }
    // The header stands above the first row, never above the display.
    l.header = {m_card.x, std::max(0, m_card.y[0] - m_card.row), m_card.x + x + m_card.line, m_card.y[0]};
    // The extra line width and height make room for the closing right and bottom lines, which lie
    // inside the bounds.
    for (int r = 0; r < 2; ++r)
      l.bounds[r] = {m_card.x, m_card.y[r], m_card.x + x + m_card.line,
                     m_card.y[r] + 2 * m_card.row + m_card.line};
  }
}

void gwStatus::DrawScorecardGrid(int row, int frame) {
  geDisplay* d = GetDisplay();
  if (!d || row < 0 || row > 1) return;
  const CardLayout& l = m_cardLayouts[ScorecardLayoutIndex(frame)];
  const geRect& box = l.bounds[row];
  const int32_t top = box.top, line = m_card.line;
  // The backdrop goes first, because the lines are painted over it.
  d->FillRect(&box, 4, 0x80000000);
  const uint32_t lineColour = 0xFF5964A6;
  // Three lines enclose two text rows: rolls and marks above, the running total below.
  for (int r = 0; r <= 2; ++r) {
    const geRect h{box.left, top + r * m_card.row, box.right, top + r * m_card.row + line};
    d->FillRect(&h, 4, lineColour);
  }
  for (int k = 0; k < l.columns; ++k) {
    const CardColumn& c = l.col[k];
    const geRect v{box.left + c.left, top, box.left + c.left + line, box.bottom};
    d->FillRect(&v, 4, lineColour);
    // The box dividers on the upper half.
    const int32_t w = c.right - c.left;
    // Dividers lie at thirds of the column. At a width of 42, a two-box frame gets one at 28 and a
    // three-box frame gets them at 14 and 28.
    for (int b = c.boxes == 3 ? 1 : 2; b < 3; ++b) {
      const int32_t x = box.left + c.left + b * w / 3;
      const geRect m{x, top, x + line, top + m_card.row};
      d->FillRect(&m, 4, lineColour);
    }
  }
  const geRect end{box.right - line, top, box.right, box.bottom};
  d->FillRect(&end, 4, lineColour);
}

void gwStatus::DrawScorecardHeader(bool suddenDeath) {
  geDisplay* d = GetDisplay();
  if (!d || !m_drawFont || !g_Game) return;
  const Game& g = *g_Game;
  const int side = ShooterSide(g);
  // In this game h_BallsOwed holds the number of finished frames, so adding one gives the number
  // of the frame in play.
  int n = (side >= 0 && side < kMaxPlayers ? g.h_BallsOwed[side] : 0) + 1;
  if (!suddenDeath) n = std::min(n, 10);
  // This is the index of the last column shown. The minimum of 3 keeps the first four frames in
  // view at the start. With five frames finished n is 6 and frame is 5, so the columns read 3 to
  // 6.
  const int frame = std::clamp(n - 1, 3, suddenDeath ? 10 : 9);
  const CardLayout& l = m_cardLayouts[ScorecardLayoutIndex(frame)];
  const geRect& band = l.header;
  const int32_t line = m_card.line;
  d->FillRect(&band, 4, 0x80000000);
  const uint32_t lineColour = 0xFF5964A6, hiColour = 0xFF96D1DF;
  auto frameLines = [&](int32_t left, int32_t right, uint32_t colour) {
    const geRect t{left, band.top, right, band.top + line}, b{left, band.bottom - line, right, band.bottom};
    const geRect lft{left, band.top, left + line, band.bottom},
        rgt{right - line, band.top, right, band.bottom};
    for (const geRect* r : {&t, &b, &lft, &rgt}) d->FillRect(r, 4, colour);
  };
  if (suddenDeath && n > 10) {
    // One column over the whole card.
    frameLines(band.left, band.right, hiColour);
    const char* text = "Sudden Death";
    const int32_t w = m_drawFont->GetTextWidth(text);
    // The text is centred, but starts no further left than the border when it is wider than the
    // band.
    const int32_t x = band.left + std::max<int32_t>(line, (band.right - band.left - w) / 2);
    const int32_t y = band.top + line, shift = std::max(1, m_drawFont->GetHeight() / 8);
    m_drawFont->DrawText(x + shift, y + shift, 0xC0000000, 0, text, 0, nullptr, 0, 0);
    m_drawFont->DrawText(x, y, 0xFFFFFFFF, 0, text, 0, nullptr, 0, 0);
    return;
  }
  const int first = frame - (l.columns - 1);  // frame index of the first column
  // The highlighted column is the frame in play. With one frame finished, first is 0 and the
  // second column is marked.
  const int current = std::clamp(n - 1 - first, 0, l.columns - 1);
  // Neighbouring columns share a border line, so the current column is framed last; otherwise its
  // neighbour would paint over the highlight.
  for (int k = 0; k < l.columns; ++k)
    if (k != current) frameLines(band.left + l.col[k].left, band.left + l.col[k].right + line, lineColour);
  frameLines(band.left + l.col[current].left, band.left + l.col[current].right + line, hiColour);
  for (int k = 0; k < l.columns; ++k) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", first + k + 1);
    const int32_t w = m_drawFont->GetTextWidth(buf);
    const int32_t left = band.left + l.col[k].left, width = l.col[k].right - l.col[k].left;
    m_drawFont->DrawText(left + (width - w) / 2, band.top + line, 0xFFFFFFFF, 0, buf, 0, nullptr, 0, 0);
  }
}

// The loop starts at frame 0 even when the first visible column is later, because the total is a
// running sum. Frames left of the card are added but not drawn.
void gwStatus::DrawScorecardRow(int row, int player, int frame, bool isShooterRow, bool suddenDeath) {
  (void)suddenDeath;
  if (!m_drawFont || !g_Game || row < 0 || row > 1) return;
  const Game& g = *g_Game;
  const int side = g.h_TeamPlay ? (player >> 1) & 1 : player;
  if (side < 0 || side >= kMaxPlayers) return;
  const CardLayout& l = m_cardLayouts[ScorecardLayoutIndex(frame)];
  const uint32_t colour = isShooterRow ? 0xFFFEDC73 : 0xFF808080;
  // A handicap of kind 2 is a head start for the side it names. With 10 given, frames of 9 and 8
  // show 19 and 27.
  int total = g.h_Handicap.kind == 2 && g.h_Handicap.player == side ? g.h_Handicap.valueA : 0;
  const int first = frame - (l.columns - 1);  // frame index of the first column
  const int played = g.h_BallsOwed[side];     // frames before this one are finished
  const geRect& box = l.bounds[row];
  auto put = [&](int32_t x, int32_t y, const char* text) {
    const int32_t w = m_drawFont->GetTextWidth(text);
    m_drawFont->DrawText(x - w / 2, y, colour, 0, text, 0, nullptr, 0, 0);
  };
  // The limit keeps f inside the frame sheet, whatever the layout.
  const int last = std::min(first + l.columns, kFrameSheetFrames);
  for (int f = 0; f < last; ++f) {
    const BowlFrame& fr = g.h_FrameSheet[side][f];
    // A tie-break frame counts on its own.
    if (f > kTenthFrame) total = 0;
    // A frame counts only when it is finished, has a first roll and its BowlBonus is zero. Until
    // then its marks are shown, but no total.
    const bool done = f < played && BowlBonus(fr) == 0 && BowlRoll(fr, 0) >= 0;
    if (done) total += fr.total;
    if (f < first) continue;
    const CardColumn& c = l.col[f - first];
    const int32_t x0 = box.left + c.left, w = c.right - c.left;
    const int r1 = BowlRoll(fr, 0), r2 = BowlRoll(fr, 1), r3 = BowlRoll(fr, 2);
    const uint8_t marks = BowlFlags(fr);
    char buf[16];
    // All calls share buf, so a result must be drawn before num is called again.
    auto num = [&](int v) {
      std::snprintf(buf, sizeof buf, "%d", v);
      return buf;
    };
    const int32_t y = box.top + m_card.line;
    // The x values are box centres: w / 3 for the roll box two cells wide and 5 * w / 6 for the
    // mark box. A strike leaves the roll box empty and puts its X in the mark box.
    if (c.boxes == 2) {
      if (r1 >= 0 && !(marks & BOWL_STRIKE)) put(x0 + w / 3, y, num(r1));
      if (marks & BOWL_STRIKE)
        put(x0 + 5 * w / 6, y, "X");
      else if (marks & BOWL_SPARE)
        put(x0 + 5 * w / 6, y, "/");
      else if (r2 >= 0)
        put(x0 + 5 * w / 6, y, num(r2));
    } else {
      if (r1 >= 0) put(x0 + w / 6, y, (marks & BOWL_STRIKE) ? "X" : num(r1));
      // The spare flag alone does not tell which roll made the spare. Without a strike it was the
      // second, as in 7 and "/"; after a strike it was the third, so X, 4 and 6 read "X", "4",
      // "/".
      if (r2 >= 0)
        put(x0 + w / 2, y,
            (marks & BOWL_SECOND_STRIKE)                       ? "X"
            : ((marks & BOWL_SPARE) && !(marks & BOWL_STRIKE)) ? "/"
                                                               : num(r2));
      // The third roll exists only after a strike or a spare; an open frame's
      // third record is a filler.
      if (r3 >= 0 && (marks & (BOWL_STRIKE | BOWL_SPARE)))
        put(x0 + 5 * w / 6, y,
            (marks & BOWL_THIRD_STRIKE)                       ? "X"
            : ((marks & BOWL_STRIKE) && (marks & BOWL_SPARE)) ? "/"
                                                              : num(r3));
    }
    if (done) put(x0 + w / 2, box.top + m_card.row + m_card.line, num(total));
  }
}

// Grid, header and rows must be drawn in this order, since each grid fills its background and
// would cover text already there.
void gwStatus::DrawScorecard() {
  if (!g_Game || OnlineWithoutSession()) return;
  const Game& g = *g_Game;
  const bool sudden = (g.h_Flags & 0x10) != 0;
  const int side = ShooterSide(g);
  int f = side >= 0 && side < kMaxPlayers ? g.h_BallsOwed[side] : 0;
  // These limits must agree with those in DrawScorecardHeader, or the frame numbers would not
  // stand over their columns. With seven frames finished both give 7, so frames 5 to 8 are shown.
  f = std::max(f, 3);
  f = std::min(f, sudden ? 10 : 9);
  int players[2], count = 0;
  const int shooterRow = GetShownPlayers(players, &count);
  DrawScorecardGrid(0, f);
  DrawScorecardHeader(sudden);
  if (count > 1) DrawScorecardGrid(1, f);
  // Both rows use the shooter's frame range, even when the other side has finished a different
  // number of frames, so the single header fits both.
  for (int r = 0; r < count && r < 2; ++r) DrawScorecardRow(r, players[r], f, r == shooterRow, sudden);
}
