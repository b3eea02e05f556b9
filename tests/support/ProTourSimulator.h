#pragma once
// A Pro Tour season driven headless through the engine's own calls: the
// season and players files of the program folder, the warm-up season a new
// career plays, then seasons with a human on a tour whose games a script
// decides, round by round as the career plays them.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "careers/protour/RHEvent.h"
#include "careers/protour/RHMatch.h"
#include "careers/protour/RHSeason.h"
#include "careers/protour/RHTour.h"

namespace rhtest {

class ProTourSimulator {
 public:
  // Whether the human wins game g of his match m.
  using GameScript = std::function<bool(const RHMatch& m, int g)>;

  bool Load(int careerGame) {
    season.m_careerGame = careerGame;
    if (!season.LoadSeason()) return false;
    season.SetupFixtures();
    if (!season.LoadOpponents()) return false;
    season.RelinkOpponents();
    return true;
  }

  // The season a new career plays before the human's first: four quarters.
  void WarmUp() {
    season.BeginSeason();
    for (int q = 0; q < 4; ++q) season.PlayFixtures(13 * q, 13 * q + 13);
    for (int t = 0; t < season.NumTours(); ++t) season.GetTour(t)->AwardSeasonRanking();
    season.SetAchievementTargets();
  }

  // A record of the human's on tour t; its id.
  int AddHuman(int tour, int skill) {
    const int id = season.m_numOpponents++;
    RHOpponent& o = season.m_opponents[static_cast<size_t>(id)];
    o = RHOpponent();
    o.id = id;
    o.name = "Human";
    o.computer = 0;
    o.skill_level = skill;
    o.tour = tour;
    season.m_playerID = id;
    season.m_playerTour = tour;
    season.GetTour(tour)->AddOpponent(id);
    return id;
  }

  // Season end: promotion and relegation, top boundary first.
  void EndSeason() {
    for (int t = season.NumTours() - 1; t >= 0; --t) season.relegateAndPromoteForTour(t);
  }

  // The next season: tour qualifiers and their moves, then the tours begin.
  void StartSeason() {
    for (int t = season.NumTours() - 1; t >= 0; --t) {
      season.PlayTourQualifier(t);
      season.moveQualifiersForTour(t);
    }
    season.BeginSeason();
  }

  // Every remaining week; afterStep runs after each of the human's events.
  int PlayHumanSeason(const std::function<void()>& afterStep = {}) {
    int events = 0;
    while (RHEvent* e = season.NextPlayerEvent()) {
      PlayHumanEvent(season.GetTour(season.m_playerTour), e);
      ++events;
      if (afterStep) afterStep();
    }
    return events;
  }

  // One of the human's tour's events, the human's matches decided by the script.
  void PlayHumanEvent(RHTour* tour, RHEvent* e) {
    e->Reset();
    tour->FillEventEntrants(tour->currentEvent);
    e->DoRandomDraw();
    if (!e->RoundHasPlayer(0)) {
      e->PlayAllMatches();
    } else {
      for (int guard = 0; !e->m_complete && guard < 4 * (e->m_finalRound + 2); ++guard) PlayRoundWithHuman(e);
    }
    tour->FinishCurrentEvent();
    if (tour->IsSeasonOver()) tour->AwardSeasonRanking();
  }

  void PlayRoundWithHuman(RHEvent* e) {
    const int c = e->m_currentRound;
    e->BeginRound();
    RHMatch* m = e->FindPlayerMatch();
    if (m && !m->m_over) {
      const int human = season.m_playerID;
      if (!m->ResolveBye()) PlayHumanMatch(e, m);
      e->PlayCurrentRound(-1);
      const bool won = m->GetWinner() == human;
      ++humanMatches;
      if (won) ++humanWins;
      e->AdvancePlayerRound(won);
      if (!e->IsQualifier()) {
        e->AwardRoundReached(won);
        m->EvaluateAchievements();
      }
      return;
    }
    // The human is out (or idle this round): the round is settled without him.
    if (c < e->m_finalRound) {
      e->PlayCurrentRound(-1);
      e->FinishRound();
    } else if (c == e->m_finalRound) {
      e->FinishFinal();
    } else if (e->NeedsSecondFinal() && !e->m_complete) {
      e->FinishSecondFinal();
    } else {
      ++e->m_currentRound;
    }
  }

  void PlayHumanMatch(RHEvent* e, RHMatch* m) {
    const bool first = m->IsPlayer1Human();
    while (!m->m_over) {
      const int g = m->m_score1 + m->m_score2;
      if (g >= m->m_maxGames) break;
      const bool humanWins = script ? script(*m, g) : true;
      const bool firstWins = humanWins == first;
      RHGameRecord* w =
          firstWins ? &m->m_games1[static_cast<size_t>(g)] : &m->m_games2[static_cast<size_t>(g)];
      RHGameRecord* l =
          firstWins ? &m->m_games2[static_cast<size_t>(g)] : &m->m_games1[static_cast<size_t>(g)];
      w->points = m->IsPointsRace() ? m->m_pointsTarget : 1;
      l->points = 0;
      if (firstWins)
        m->RecordGameWon1(g, false);
      else
        m->RecordGameWon2(g, false);
      // A points race is one game: its score is settled by that game.
      if (m->IsPointsRace()) m->MarkOver();
      e->PlayCurrentRound(g + 1);
    }
  }

  // The engine's invariants over the whole season; an empty list when they hold.
  std::vector<std::string> Violations() const {
    std::vector<std::string> out;
    std::set<int> seen;
    for (int t = 0; t < season.NumTours(); ++t) {
      const RHTour* tour = season.GetTour(t);
      if (tour->memberCount > tour->nPlayers) out.push_back(tour->name + " has more members than slots");
      for (int i = 0; i < tour->GetTotalPlayers(); ++i) {
        const int id = tour->GetPlayerByIndex(i);
        if (id < 0) continue;
        if (id >= season.m_numOpponents) out.push_back(tour->name + " names id " + std::to_string(id));
        if (!seen.insert(id).second) out.push_back("id " + std::to_string(id) + " on two tours");
      }
    }
    return out;
  }

  // Real players drawn into an event's field.
  static int RealEntrants(const RHEvent& e) {
    int n = 0;
    for (int id : e.m_opponentIDs) n += id >= 0 ? 1 : 0;
    return n;
  }

  RHSeason season;
  GameScript script;
  int humanMatches = 0, humanWins = 0;
};

}  // namespace rhtest
