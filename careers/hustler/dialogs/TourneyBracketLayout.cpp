/*
 * Works out where a tournament's bracket is drawn, from its shape and the sizes of the controls.
 * ButtonOrder and LayOut walk the bracket in the same order, so entry i of one belongs to entry i
 * of the other, and ConnectorCount has to agree with the connectors LayOut makes. Winners' rounds
 * grow to the right of the first column and losers' rounds to the left. A change to the rounds in
 * one of these functions must be made in the others too.
 */
#include "careers/hustler/dialogs/TourneyBracketLayout.h"

#include <algorithm>
#include <cmath>

#include "careers/hustler/Tourney.h"

namespace tourneybracket {

namespace {

// Matches of losers' round i (from 0) of a field of n: n/4, halving after every odd round.
int LosersRoundMatches(int n, int i) { return std::max(1, (n / 4) >> (i / 2)); }

}  // namespace

Shape ShapeOf(const Tourney& t) {
  Shape s;
  s.players = t.GetPlayerCount();
  s.rounds = t.GetRoundCount();
  s.doubleElim = t.GetFormat() == 1;
  s.noSecondFinal = t.HasNoSecondFinal();
  return s;
}

std::vector<ButtonSlot> ButtonOrder(const Shape& s) {
  std::vector<ButtonSlot> out;
  const int n = s.players;
  if (n < 2) return out;
  auto pair = [&](int m) {
    out.push_back({m, 1});
    out.push_back({m, 2});
  };
  for (int m = 0; m < n - 1; ++m) pair(m);
  if (!s.doubleElim) {
    out.push_back({n - 2, 0});
    return out;
  }
  // Winners' records 0 to n - 2, the losers' n - 1 to 2n - 4, then the final(s).
  const int final = 2 * n - 3;
  pair(final);
  if (!s.noSecondFinal) pair(final + 1);
  // With n = 8 the final is record 13 and the second final 14, so the champion comes from 14, or
  // from 13 when there is no second final.
  out.push_back({s.noSecondFinal ? final : final + 1, 0});
  for (int m = n - 1; m < final; ++m) pair(m);
  out.push_back({final - 1, 0});
  return out;
}

int ConnectorCount(const Shape& s) {
  const int n = s.players;
  if (n < 2) return 0;
  if (!s.doubleElim) return n - 1;
  const int matches = s.noSecondFinal ? 2 * n - 2 : 2 * n - 1;
  // First-round matches have a second connector towards the losers' side, hence n / 2 more: for n
  // = 8 with a second final, 15 + 4 = 19.
  return matches + n / 2;
}

void ArcPoints(int type, float cx, float cy, Point out[6]) {
  float a0 = 90.0f, step = -18.0f;
  switch (type) {
    case 2:
      a0 = 90.0f, step = 18.0f;
      break;
    case 3:
      a0 = 180.0f, step = 18.0f;
      break;
    case 4:
      a0 = 0.0f, step = -18.0f;
      break;
    default:
      break;
  }
  // Six points 18 degrees apart span 5 x 18 = 90 degrees; type 1 runs from 90 down to 0.
  uiBracketConnector::Arc(cx, cy, a0, step, out);
}

namespace {

// Out of the right edges of a pair at (x, y) and (x, y + H + gap), towards the next column.
Connector Right(int x, int y, int W, int H, int gap) {
  const float e = static_cast<float>(x + W);
  return uiBracketConnector::Right(e, static_cast<float>(y + H / 2 + 14),
                                   static_cast<float>(y + H + gap + H / 2 - 13),
                                   static_cast<float>(y + H + gap / 2));
}

// Out of the left edges of a pair, towards the column on the left: the arcs'
// centres and the stub's height given.
Connector Left(int x, int arc1Y, int arc2Y, int stubY) {
  const float e = static_cast<float>(x);
  return uiBracketConnector::Left(e, static_cast<float>(arc1Y), static_cast<float>(arc2Y),
                                  static_cast<float>(stubY));
}

}  // namespace

Layout LayOut(const Shape& s, int W, int H, int trophyHeight, const ResultsSizes& rs, int ox, int oy, int ax,
              int ay) {
  Layout out;
  const int n = s.players, R = s.rounds;
  if (n < 2) return out;
  // Buttons relative to the area; connectors on the screen.
  auto button = [&](int x, int y) { out.buttons.push_back({x, y}); };
  const int sx = ax, sy = ay;
  int x = ox, top = oy, gap = 4, step = 2 * H + 14;
  for (int k = 0; k < R; ++k) {
    const int count = n >> (k + 1);
    for (int m = 0; m < count; ++m) {
      const int y = top + m * step;
      button(x, y);
      button(x, y + H + gap);
      out.connectors.push_back(Right(sx + x, sy + y, W, H, gap));
      if (s.doubleElim && k == 0)
        out.connectors.push_back(
            Left(sx + x, sy + y + H / 2 + 14, sy + y + H + gap + H / 2 - 13, sy + y + H + gap / 2));
    }
    x += W + kColumnGap;
    // The next round's button is centred on this pair. With H = 26 the first two pairs start at 0
    // and 66 and have their middles at 28 and 94; top becomes 15 and gap 40, which puts the next
    // buttons at 15 and 81, with those same middles.
    top += (gap + 2 * H) / 2 - H / 2;
    gap = step - H;
    step *= 2;
  }
  if (!s.doubleElim) {
    button(x, top);
    out.trophy = {x + W + kColumnGap, top - trophyHeight / 2};
    const int rx = x + 24, ry = top + trophyHeight / 2, d = rs.frameHeight - rs.listHeight;
    out.hasResults = true;
    out.results.frame = {rx, ry};
    out.results.title = {rx, ry + 2};
    out.results.list = {rx, ry + d};
    out.results.player = {rx + 30, ry + d};
    out.results.money = {rx + 240, ry + d};
    out.results.divider = {rx, ry + d + static_cast<int>(1.1 * rs.lineHeight)};
    return out;
  }
  const int gF = H + 14;
  for (int f = 0; f < (s.noSecondFinal ? 1 : 2); ++f) {
    button(x, top);
    button(x, top + H + gF);
    out.connectors.push_back(Right(sx + x, sy + top, W, H, gF));
    x += W + kColumnGap;
    top += (gF + 2 * H) / 2 - H / 2;
  }
  button(x, top);
  out.trophy = {x + W + kColumnGap, top};

  // The losers' rounds, mirrored to the left of the first round.
  int lx = ox - (W + kColumnGap), ltop = oy + (2 * H + 4) / 2 - H / 2, lgap = H + 14, lstep = 4 * H + 28;
  for (int i = 0; i < 2 * R - 2; ++i) {
    const bool odd = i % 2 == 1;
    // For n = 8 the counts are 2, 2, 1 and 1, which are the six losers' records 7 to 12 of
    // ButtonOrder.
    const int count = LosersRoundMatches(n, i);
    for (int m = 0; m < count; ++m) {
      const int y = ltop + m * lstep;
      button(lx, y);
      // An odd round's pair is drawn closer together. With H = 26 and lgap = 40 the second button
      // is 59 below the first, against 66 in an even round, and the stub is 36 below, which is
      // also the middle of the next column's button.
      button(lx, odd ? y + H + H / 2 + lgap / 2 : y + H + lgap);
      const int arc2 = odd ? y + 2 * H + lgap / 2 - 13 : y + H + lgap + H / 2 - 13;
      const int stub = odd ? y + H + lgap / 4 : y + H + lgap / 2;
      out.connectors.push_back(Left(sx + lx, sy + y + H / 2 + 14, sy + arc2, sy + stub));
    }
    lx -= W + kColumnGap;
    ltop += odd ? (lgap / 2 + 2 * H) / 2 - H / 2 : (lgap + 2 * H) / 2 - H / 2;
    if (odd) {
      // The spacing grows only after an odd round, because an even round is followed by one with
      // the same number of matches.
      lgap = lstep - H;
      lstep *= 2;
    }
  }
  button(lx, ltop);
  return out;
}

ScrollRanges Ranges(const Shape& s, int W, int H, int AW, int AH) {
  ScrollRanges r;
  const int n = s.players, R = s.rounds;
  if (!s.doubleElim) {
    r.hMax = std::max(0, (R + 2) * W + W / 4 - AW);
    r.vMax = std::max(0, (H + 7) * n + 40 - AH);
    return r;
  }
  const int LW = (2 * R - 1) * W + W / 2;
  const int RW = (R + 3 - (s.noSecondFinal ? 1 : 0)) * W + W / 2;
  r.hMin = -LW;
  r.hMax = std::max(0, RW - AW);
  r.vMax = std::max(0, static_cast<int>(1.35 * ((H + 7) * n + 10)) - AH);
  const int T = std::max(0, LW + RW);
  // For a positive W the range keeps hMin <= 0 <= hMax, as clamp needs. With LW = 550, RW = 650
  // and AW = 800, hMax is 0, T is 1200 and the bar starts at -300.
  r.firstH = std::clamp((r.hMax + T / 2) / 2 - T / 2, r.hMin, r.hMax);
  return r;
}

int NameWidth(int clientWidth) { return static_cast<int>(0.9 * (clientWidth - 20) + 0.5); }

}  // namespace tourneybracket
