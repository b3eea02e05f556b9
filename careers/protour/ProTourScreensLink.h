#pragma once
// The Pro Tour's screens as the career controller opens them: the between-
// seasons choice, the schedule, an event's bracket, the rankings, a player's
// fixtures and profile card, the achievements, the end-of-season message, the
// achievement flash and the careers list. The screens' library implements it
// and the program installs that. The base keeps a career going without them:
// the between-seasons choice, the schedule, the bracket, the season-end
// message and the careers list are plain boxes (or the new-profile dialog)
// whose "OK" goes on as the screen would; the others are recorded and log
// "ProTourScreens::<operation> - not available".
#include "match/links/LinkSlot.h"

class RHEvent;

class ProTourScreens {
 public:
  virtual ~ProTourScreens() = default;

  // The choice of the next tour or its qualifier; tour is the one shown first.
  virtual void ShowBetweenSeasons(int tour);
  // The season's schedule; its continue button calls ProTour::NextSeason when
  // seasonOver is set, else ProTour::PlayNextEvent.
  virtual void ShowSchedule(bool seasonOver);
  // The bracket of one event; when it closes it calls ProTour::BracketTakenDown.
  virtual void ShowBrackets(RHEvent* event);
  // The achievements of a career game (0 to 6) by tour.
  virtual void ShowAchievements(int careerGame);
  // The rankings of the four tours.
  virtual void ShowRankings();
  // A player's events with place, points and money.
  virtual void ShowFixtures(int playerId);
  // A player's profile card.
  virtual void ShowPlayerProfile(int playerId);
  // The end-of-season message with the picture of a newly earned achievement.
  virtual void ShowSeasonEnd(int kind, int careerGame, int tour, const char* title, const char* text);
  // The short flash over the table of an achievement just unlocked.
  virtual void FlashAchievement(int kind, int careerGame, int tour);
  // The career player's statistics.
  virtual void ShowCareerStats();
  // The Pro Tour careers list (load, create, delete a career).
  virtual void ShowCareerManager();

  // What the defaults recorded: how many calls, and the last one's operation name.
  int Calls() const { return m_calls; }
  const char* LastCall() const { return m_last; }

 protected:
  // Records the call and logs that the screen is not available.
  void NotAvailable(const char* operation);
  // Records the call of a screen the base stands in for.
  void Record(const char* operation);

 private:
  int m_calls = 0;
  const char* m_last = "";
};

namespace links {
inline ProTourScreens& ProScreens() { return LinkSlot<ProTourScreens>::Get(); }
}  // namespace links
