#include "careers/protour/RHEvent.h"

bool RHEvent::Setup(const RHEventSetup& s) {
  m_name = s.name;
  m_eventNumber = s.eventNumber;
  m_location = s.location;
  m_winnersRaceTo = s.winnersRaceTo;
  m_losersRaceTo = s.losersRaceTo;
  m_winnersPoints = s.winnersPoints;
  m_losersPoints = s.losersPoints;
  if (s.nPlayers < 2 || s.nPlayers > kMaxEventPlayers) return false;
  // Each slot records 2 x race - 1 games per player.
  if (s.winnersRaceTo < 1 || s.winnersRaceTo > kMaxRaceTo || s.losersRaceTo < 1 ||
      s.losersRaceTo > kMaxRaceTo)
    return false;
  int32_t n = 1;
  while (n < s.nPlayers) n *= 2;
  m_fieldSize = n;
  m_opponentIDs.assign(static_cast<size_t>(n), -1);
  m_results.assign(static_cast<size_t>(n), RHEventResult());
  ClearEntrants();
  m_reserved = s.reserved;
  m_game = s.game;
  m_entryFee = s.entryFee;
  m_format = s.format;
  m_handicapped = s.handicapped;
  if (m_format == 1) {
    m_numMatches = 2 * n - 1;
    m_singleFinal = 0;
  } else {
    m_numMatches = n - 1;
    m_singleFinal = 1;
  }
  BuildBracket();
  return true;
}

void RHEvent::SetQualifierPlaces(int n) {
  m_qualifierSpots = n;
  m_qualified.assign(static_cast<size_t>(n > 0 ? n : 0), -1);
}

void RHEvent::ClearEntrants() {
  for (int32_t& id : m_opponentIDs) id = -1;
  for (RHEventResult& r : m_results) r = RHEventResult();
  m_numEntrants = 0;
  m_defendingChampion = m_winner;
  m_winner = -1;
}

void RHEvent::CreateMatches() {
  const int32_t n = m_fieldSize;
  int32_t a = 0;
  for (int32_t h = n; h > 1; h /= 2) ++a;
  m_numRounds = a;
  m_matches.clear();
  auto add = [this](int32_t round, int32_t position) {
    auto m = std::make_unique<RHMatch>();
    m->SetSlot(round, position);
    m->m_index = static_cast<int32_t>(m_matches.size());
    m_matches.push_back(std::move(m));
  };
  for (int32_t r = 0; r < a; ++r)
    for (int32_t p = 0; p < (n >> (r + 1)); ++p) add(r, p);
  if (m_format == 1) {
    m_numLosersRounds = 2 * a - 2;
    m_losersStartRound = a;
    m_finalRound = 3 * a - 2;
    for (int32_t k = 0; k < 2 * a - 2; ++k)
      for (int32_t p = 0; p < (1 << ((2 * a - 3 - k) / 2)); ++p) add(a + k, p);
    add(3 * a - 2, 0);
    add(3 * a - 1, 0);
  } else {
    m_finalRound = a - 1;
  }
}

void RHEvent::BuildBracket() {
  CreateMatches();
  m_lastRound = m_finalRound;
  const bool ranked = m_type >= kEventRanking && m_type <= kEventEliteChamps;
  for (const std::unique_ptr<RHMatch>& m : m_matches) {
    const int32_t r = m->m_round;
    if (m_format == 1 && r >= m_numRounds && r < m_finalRound) {
      m->Init(m_game, m_losersRaceTo, m_losersPoints, true, m_tourIndex, 1);
    } else {
      const int side = r == m_finalRound ? 2 : (m_format == 1 && r == m_finalRound + 1 ? 3 : 0);
      m->Init(m_game, m_winnersRaceTo, m_winnersPoints, true, m_tourIndex, side);
    }
    m->m_opponents = m_opponents;
    m->m_achievements = m_achievements;
    m->m_season = m_season;
    m->m_defendingChampion = ranked ? m_defendingChampion : -1;
  }
}

RHMatch* RHEvent::GetMatch(int i) const {
  return i >= 0 && i < static_cast<int>(m_matches.size()) ? m_matches[static_cast<size_t>(i)].get() : nullptr;
}
