#include "careers/protour/RHMatch.h"

#include <algorithm>

void RHMatch::Init(int game, int raceTo, int pointsTarget, bool winnerBreaks, int tour, int side) {
  m_game = game;
  m_raceTo = raceTo;
  m_pointsTarget = pointsTarget;
  m_winnerBreaks = winnerBreaks ? 1 : 0;
  m_tourIndex = tour;
  m_bracket = side;
  m_maxGames = 2 * raceTo - 1;
  const size_t games = static_cast<size_t>(std::max(0, m_maxGames));
  m_games1.assign(games, RHGameRecord());
  m_games2.assign(games, RHGameRecord());
  ClearGames();
}

void RHMatch::ClearGames() {
  m_over = 0;
  m_score1 = m_score2 = 0;
  for (std::vector<RHGameRecord>* games : {&m_games1, &m_games2})
    for (RHGameRecord& g : *games) {
      const uint8_t broke = g.broke;
      g = RHGameRecord();
      g.broke = broke;
    }
}
