/*
 * Turns an event's matches into bracket geometry by arithmetic alone, without touching a window.
 * ShapeOf sorts match indices into rounds, and the resulting Shape feeds BoxOrder, ConnectorCount,
 * LayOut and ComputeExtents. BoxOrder and LayOut walk the shape in the same order, so box n of one
 * belongs to box n of the other; a change to either walk needs the same change in the other.
 * FitName and ScoreRectangle both take their width from NameWidth.
 */
#include "careers/protour/dialogs/ProTourBracketLayout.h"

#include <algorithm>
#include <cmath>

#include "careers/protour/RHEvent.h"

namespace protourbracket {

namespace {

// Also bounds the padding loop in FitName, which would never end with a font that measures a space
// as zero wide. It counts bytes, not letters.
constexpr int kMaxNameChars = 240;
Connector Shifted(Connector c, int ax, int ay) {
  for (Point& p : c.p) p = {p.x + static_cast<float>(ax), p.y + static_cast<float>(ay)};
  return c;
}

}  // namespace

// Negative round counts give empty lists, and a match whose round fits no range is left out. With
// the losers' rounds starting at 3, a match of round 5 goes to losers[2]. For each final the first
// match found is kept.
Shape ShapeOf(const RHEvent& e) {
  Shape s;
  s.doubleElim = e.m_format == 1;
  s.players = e.m_fieldSize;
  s.winners.resize(static_cast<size_t>(std::max(0, e.m_numRounds)));
  if (s.doubleElim) s.losers.resize(static_cast<size_t>(std::max(0, e.m_numLosersRounds)));
  for (int i = 0; i < e.m_numMatches; ++i) {
    const RHMatch* m = e.GetMatch(i);
    if (!m) continue;
    const int r = m->m_round;
    if (r >= 0 && r < e.m_numRounds) {
      s.winners[static_cast<size_t>(r)].push_back(i);
    } else if (s.doubleElim && r >= e.m_losersStartRound && r < e.m_losersStartRound + e.m_numLosersRounds) {
      s.losers[static_cast<size_t>(r - e.m_losersStartRound)].push_back(i);
    } else if (s.doubleElim && r == e.m_finalRound && s.grandFinal < 0) {
      s.grandFinal = i;
    } else if (s.doubleElim && r == e.m_finalRound + 1 && !e.m_singleFinal && s.secondFinal < 0) {
      s.secondFinal = i;
    }
  }
  s.secondFinalNeeded = s.secondFinal >= 0 && e.NeedsSecondFinal();
  return s;
}

std::vector<BoxSlot> BoxOrder(const Shape& s) {
  std::vector<BoxSlot> out;
  int last = -1;
  auto pair = [&](int match, bool hide) {
    out.push_back({match, 0, hide});
    out.push_back({match, 1, hide});
    last = match;
  };
  for (const std::vector<int>& round : s.winners)
    for (int m : round) pair(m, false);
  if (!s.doubleElim) {
    out.push_back({last, -1, false});
    return out;
  }
  for (const std::vector<int>& round : s.losers)
    for (int m : round) pair(m, false);
  // The last pair pushed is the deciding match of the losers' bracket, so this champion box shows
  // its winner.
  out.push_back({last, -1, false});
  pair(s.grandFinal, false);
  int deciding = s.grandFinal;
  if (s.secondFinal >= 0) {
    // An unneeded second final keeps its two boxes, with the names hidden, because LayOut places
    // them whenever the match exists.
    pair(s.secondFinal, !s.secondFinalNeeded);
    if (s.secondFinalNeeded) deciding = s.secondFinal;
  }
  out.push_back({deciding, -1, false});
  return out;
}

// Must agree with what LayOut pushes. Eight players in double elimination with a second final: 7
// winners' matches, 4 extra for the first round, 6 losers' matches and 2 finals make 19.
int ConnectorCount(const Shape& s) {
  int n = 0;
  for (const std::vector<int>& round : s.winners) n += static_cast<int>(round.size());
  if (!s.doubleElim) return n;
  if (!s.winners.empty()) n += static_cast<int>(s.winners[0].size());
  for (const std::vector<int>& round : s.losers) n += static_cast<int>(round.size());
  return n + (s.grandFinal >= 0 ? 1 : 0) + (s.secondFinal >= 0 ? 1 : 0);
}

// The arms start just below the first box's middle and just above the second's, and the stub
// leaves from the middle of the gap. With h = 40 and g = 4 they lie 34, 51 and 42 below y1.
Connector RightConnector(float x, float y1, int g, int w, int h) {
  return uiBracketConnector::Right(x + static_cast<float>(w), y1 + static_cast<float>(h / 2 + 14),
                                   y1 + static_cast<float>(h / 2 + h + g - 13),
                                   y1 + static_cast<float>(h + g / 2));
}

Connector LeftConnector(float x, float y1, int g, int w, int h, bool oddLosers) {
  (void)w;
  // In an odd losers' round the second box stands higher, so the lower arm and the stub move up
  // with it. With h = 40 and g = 54 that box starts at 87, the arm ends at 94 and the stub lies at
  // 53, the middle of the next round's box.
  const int lowerY = oddLosers ? 2 * h + g / 2 - 13 : h / 2 + h + g - 13;
  const int stubY = oddLosers ? h + g / 4 : h + g / 2;
  return uiBracketConnector::Left(x, y1 + static_cast<float>(h / 2 + 14), y1 + static_cast<float>(lowerY),
                                  y1 + static_cast<float>(stubY));
}

Layout LayOut(const Shape& s, int w, int h, int trophyHeight, int ox, int oy, int ax, int ay) {
  Layout out;
  const int step = w + kColumnGap;
  auto box = [&](int x, int y) { out.boxes.push_back({x + ox, y + oy}); };
  auto right = [&](int x, int y1, int g) {
    out.connectors.push_back(
        Shifted(RightConnector(static_cast<float>(x + ox), static_cast<float>(y1 + oy), g, w, h), ax, ay));
  };
  auto left = [&](int x, int y1, int g, bool odd) {
    out.connectors.push_back(Shifted(
        LeftConnector(static_cast<float>(x + ox), static_cast<float>(y1 + oy), g, w, h, odd), ax, ay));
  };

  // Winners' bracket (every round of a single-elimination event), left to right.
  int x = 0, y0 = 0, g = 4, p = 2 * h + 14;
  // Each round is centred on the pairs before it. With h = 40, round 0 has boxes at 0, 44, 94 and
  // 138; then y0 = 22, g = 54 and p = 188, so round 1 starts with boxes at 22 and 116, the middles
  // of those two pairs.
  for (size_t r = 0; r < s.winners.size(); ++r) {
    for (size_t k = 0; k < s.winners[r].size(); ++k) {
      const int y1 = y0 + static_cast<int>(k) * p;
      box(x, y1);
      box(x, y1 + h + g);
      right(x, y1, g);
      if (s.doubleElim && r == 0) left(x, y1, g, false);
    }
    x += step;
    y0 += (g + 2 * h) / 2 - h / 2;
    g = p - h;
    p *= 2;
  }
  int trophyLeft = 0, trophyTop = 0, resultsLeft = 0;
  if (!s.doubleElim) {
    box(x, y0);
    trophyLeft = x + step;
    trophyTop = y0 - trophyHeight / 2;
    resultsLeft = trophyLeft - w;
  } else {
    // Losers' bracket, right to left beside the winners'.
    int xL = -step, y0L = (2 * h + 4) / 2 - h / 2;
    // The same top, gap and pitch as the winners' second round, so the first losers' round lines
    // up with it.
    g = h + 14;
    p = 2 * (g + h);
    for (size_t i = 0; i < s.losers.size(); ++i) {
      const bool odd = i % 2 == 1;
      for (size_t k = 0; k < s.losers[i].size(); ++k) {
        const int y1 = y0L + static_cast<int>(k) * p;
        box(xL, y1);
        box(xL, odd ? y1 + h + h / 2 + g / 2 : y1 + h + g);
        left(xL, y1, g, odd);
      }
      xL -= step;
      y0L += odd ? (g / 2 + 2 * h) / 2 - h / 2 : (g + 2 * h) / 2 - h / 2;
      // An odd round keeps the pitch of the even round before it, one pair beside each earlier
      // pair, so the spacing doubles only after the odd one. With h = 40 the first boxes of rounds
      // 0, 1 and 2 stand at 22, 69 and 102.
      if (odd) {
        g = p - h;
        p *= 2;
      }
    }
    box(xL, y0L);
    // The finals, right of the winners' bracket.
    const int gF = h + 14;
    box(x, y0);
    box(x, y0 + h + gF);
    right(x, y0, gF);
    int x2 = x + step, y2 = y0 + (gF + 2 * h) / 2 - h / 2;
    if (s.secondFinal >= 0) {
      box(x2, y2);
      box(x2, y2 + h + gF);
      right(x2, y2, gF);
      x2 += step;
      y2 += (gF + 2 * h) / 2 - h / 2;
    }
    box(x2, y2);
    trophyLeft = x2 + step;
    trophyTop = y2 - trophyHeight / 2;
    resultsLeft = trophyLeft - 2 * w;
  }
  out.trophy = {trophyLeft + ox, trophyTop + oy};
  out.results = {resultsLeft + ox, oy};
  return out;
}

// The factor (h + 7) * 2 is the first round's pitch in LayOut. For 3 winners' and 4 losers' rounds
// with a second final, w = 100 and an area 800 wide, contentWidth is 1350, hMin -600 and hMax 0,
// so firstH becomes 337 - 675 = -338.
Extents ComputeExtents(const Shape& s, int w, int h, int areaWidth, int areaHeight) {
  Extents e;
  const int rounds = static_cast<int>(s.winners.size());
  const int half = s.players / 2;
  if (!s.doubleElim) {
    e.hMax = std::max(0, (rounds + 3) * w + w / 4 - areaWidth);
    e.vMax = std::max(0, half * (h + 7) * 2 + 40 - areaHeight);
    return e;
  }
  const int losers = static_cast<int>(s.losers.size());
  const int second = s.secondFinal >= 0 ? 1 : 0;
  e.contentWidth = std::max(0, (rounds + 3 + second) * w + w / 2 + (losers + 2) * w);
  e.hMin = -(losers + 2) * w;
  e.hMax = std::max(0, (rounds + 3 + second) * w + w / 2 - areaWidth);
  e.vMax = std::max(0, (half + 1) * (h + 7) * 2 - areaHeight);
  const int t2 = e.contentWidth / 2;
  e.firstH = std::clamp((e.hMax + t2) / 2 - t2, e.hMin, e.hMax);
  return e;
}

int NameWidth(int clientWidth) { return static_cast<int>(0.9 * (clientWidth - 20) + 0.5); }

std::string FitName(const std::string& text, int clientWidth, const Measure& measure) {
  const int c = NameWidth(clientWidth);
  std::string out = measure.fit(text, c);
  if (out.size() > kMaxNameChars) out.resize(kMaxNameChars);
  while (out.size() < kMaxNameChars && measure.width(out) < c) out += ' ';
  return out;
}

// Text taller than the box gives a negative d, which plain division would round towards zero; the
// second branch rounds down, so d = -3 gives top = -2.
ScoreRect ScoreRectangle(int clientWidth, int clientHeight, int textHeight) {
  const int d = clientHeight - textHeight;
  const int top = d >= 0 ? d / 2 : -((1 - d) / 2);
  return {clientWidth - NameWidth(clientWidth), top, clientWidth - 10, top + textHeight + 1};
}

}  // namespace protourbracket
