#pragma once
// The whole state of one Pro Tour career season: tours with their events,
// the table of players, the fixtures, the achievements. This side sets a
// season up from the season file and the players file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "careers/protour/ProTourAchievements.h"
#include "careers/protour/RHOpponent.h"

namespace rapidxml {
template <class Ch>
class xml_node;
}

class RHTour;
class RHEvent;
class geMemStream;
class RHMatch;

constexpr int kSeasonOpponentSlots = 1000;
constexpr int kSeasonWeeks = 52;

struct RHFixture {
  int32_t week = 0;
  int32_t tour = -1;
  int32_t event = -1;
};

// Winners' race, losers' race, winners' points, losers' points per career game.
using RHMatchLengths = int32_t[7][4];

class RHSeason {
 public:
  RHSeason();
  ~RHSeason();
  RHSeason(const RHSeason&) = delete;
  RHSeason& operator=(const RHSeason&) = delete;

  void AddTour(RHTour* tour);
  // The human's record at the end of the table (its id becomes m_playerID); state -1.
  void AddHumanPlayer(const char* name, const char* realname, const char* nickname);
  RHTour* GetTour(int i) const;
  int NumTours() const { return static_cast<int>(m_tours.size()); }
  // Points every tour, event, tour qualifier and match at the opponent table.
  void RelinkOpponents();

  // The header's nine fields as the career save holds them: 36 bytes,
  // little-endian, in field order.
  static constexpr int kHeaderSize = 36;
  void WriteHeader(uint8_t out[kHeaderSize]) const;
  void ReadHeader(const uint8_t in[kHeaderSize]);

  // The career blob (version 4): written whole into out, its size returned;
  // -1 (out empty, logged) when it would pass kCareerWriteLimit bytes.
  static constexpr int kCareerWriteLimit = 10000000;
  int WriteCareer(std::vector<uint8_t>* out) const;
  // Reads a blob of size bytes into this season, which must be freshly
  // constructed; false (logged) for a blob cut short or holding a count,
  // size or id out of range.
  bool LoadCareer(const char* data, int size);
  bool ReadCareer(geMemStream& stream, int version);

  void SetupFixtures();
  void BeginSeason();
  // Weeks from to to - 1, without the human; the week cursor stays.
  void PlayFixtures(int from, int to);
  // The human's next event, playing the other tours' weeks on the way; null
  // after the last week.
  RHEvent* NextPlayerEvent();
  void PlayTourQualifier(int tourIndex);
  RHTour* FindTourOfPlayer(int id) const;
  void SetAchievementTargets();
  void relegateAndPromoteForTour(int tourIndex);
  void moveQualifiersForTour(int tourIndex);

  // Reads "season.xml" of the Pro Tour data folder into tours and events.
  // False when the file is missing or not XML, or any event error was logged.
  bool LoadSeason();
  // Appends a record per player of "players.xml" and places it on its tour.
  // False when the file is missing or not XML.
  bool LoadOpponents();

  // The whole file of the data folder with a terminating zero, or null.
  static std::unique_ptr<char[]> OpenProTourFile(const char* fileName);
  static void LogXMLError(const char* text);
  void LogEventError(const std::string& tour, const std::string& event, const std::string& text);
  bool ReadMatchLength(RHMatchLengths& table, rapidxml::xml_node<char>* element, const std::string& tour,
                       const std::string& event);
  bool ReadPayouts(RHEvent* event, rapidxml::xml_node<char>* first, const std::string& tour,
                   const std::string& eventName, int format, int nPlayers);

  // The season header.
  int32_t m_playerID = -1;
  int32_t m_seasonYear = 2011;
  int32_t m_playerTour = -1;
  int32_t m_playerMoveMark = -1;
  int32_t m_careerGame = -1;
  int32_t m_chosenTour = -1;
  int32_t m_rankingEventsWon = 0;
  uint8_t m_wonMasters = 0;
  uint8_t m_wonChampionship = 0;
  uint8_t m_headerPad[2] = {0, 0};
  int32_t m_state = -1;

  ProTourAchievements m_achievements;
  std::vector<RHOpponent> m_opponents;  // kSeasonOpponentSlots records
  int32_t m_numOpponents = 0;
  std::vector<std::unique_ptr<RHTour>> m_tours;
  RHFixture m_fixtures[kSeasonWeeks];
  int32_t m_fixtureWeek = 0;
  uint8_t m_eventError = 0;
  int32_t m_lastTourIndex = -1;
  RHEvent* m_currentEvent = nullptr;
  RHTour* m_currentTour = nullptr;
  RHMatch* m_currentMatch = nullptr;
  int32_t m_currentGame = -1;
  int32_t m_reserved1 = -1, m_reserved2 = -1, m_reserved3 = -1;

 private:
  void ReadTour(rapidxml::xml_node<char>* node, RHTour* previous);
  void ReadEvent(rapidxml::xml_node<char>* node, RHTour* tour, int32_t* lastWeek, int32_t* eventNumber);
  bool ReadPlayer(rapidxml::xml_node<char>* node);
};

// Writes the records as a players file at path (created or emptied); false
// (logged) when it cannot be written.
bool Write_PlayersXML(const RHOpponent* records, int count, const char* path);
