/*
 * Builds a career season from season.xml and then drives it. Each Tour element becomes a tour
 * holding its events and qualifiers; the season owns the tours and the one opponent table that
 * they point into. SetupFixtures then maps weeks to events, and play walks that map through
 * m_fixtureWeek, simulating the tours the human is not on. The career game must be set before
 * loading, because it picks the match lengths. Errors in the elements are logged and remembered in
 * m_eventError, so reading carries on and the load fails only at its end.
 */
#include "careers/protour/RHSeason.h"

#include <algorithm>
#include <rapidxml/rapidxml.hpp>

#include "careers/protour/ProTourXml.h"
#include "careers/protour/RHEvent.h"
#include "careers/protour/RHTour.h"
#include "dialogs/interface/IFFolders.h"
#include "engine/files/geFile.h"
#include "engine/log/geMessageLogger.h"
#include "engine/strings/geStrings.h"
#include "engine/strings/geXmlDepth.h"

using Node = rapidxml::xml_node<char>;

// Gives the opponent table all its slots at once, so adding a player fills a slot and never moves
// the storage that tours, events and matches point into.
RHSeason::RHSeason() : m_opponents(static_cast<size_t>(kSeasonOpponentSlots)) {
  for (int w = 0; w < kSeasonWeeks; ++w) m_fixtures[w].week = w;
}

// Defined here, where RHTour is a complete type, because destroying the list of unique_ptr deletes
// the tours.
RHSeason::~RHSeason() = default;

// Puts the human into the next free slot, so the id equals the index in the table. A full table is
// logged and leaves the season as it was. Null texts become empty ones.
void RHSeason::AddHumanPlayer(const char* name, const char* realname, const char* nickname) {
  if (m_numOpponents >= kSeasonOpponentSlots) {
    geLogPrintf(g_MessageLogger, 0, 0, "RHSeason::AddHumanPlayer - Whut Whoa - the table is full");
    return;
  }
  const int id = m_numOpponents;
  RHOpponent& o = m_opponents[static_cast<size_t>(id)];
  // Resets the whole slot first, so no profile value it held before is passed on to the human.
  o = RHOpponent();
  o.id = id;
  o.name = name ? name : "";
  o.realname = realname ? realname : "";
  o.nickname = nickname ? nickname : "";
  o.computer = 0;
  o.skill_level = 100;
  o.winnings = 0;
  o.in_match = 0;
  o.tour = 0;
  m_playerID = id;
  m_state = -1;
  ++m_numOpponents;
}

// Takes ownership of the tour. The order of the calls fixes each tour's index, which fixtures and
// GetTour use; a null tour is ignored and takes no index.
void RHSeason::AddTour(RHTour* tour) {
  if (tour) m_tours.emplace_back(tour);
}

// Any index outside the list gives null. NextPlayerEvent relies on this, as it passes a fixture's
// tour without checking it first.
RHTour* RHSeason::GetTour(int i) const {
  return i >= 0 && i < NumTours() ? m_tours[static_cast<size_t>(i)].get() : nullptr;
}

// The links are raw pointers into the vector's storage, so they dangle after anything that moves
// or replaces that storage until this has run. Event qualifiers sit in the tour's event list and
// are reached there; only the tour qualifier is held apart and needs its own call.
void RHSeason::RelinkOpponents() {
  RHOpponent* table = m_opponents.data();
  auto relinkEvent = [table](RHEvent* e) {
    if (!e) return;
    e->m_opponents = table;
    for (const std::unique_ptr<RHMatch>& m : e->m_matches) m->m_opponents = table;
  };
  for (const std::unique_ptr<RHTour>& t : m_tours) {
    t->opponents = table;
    for (const std::unique_ptr<RHEvent>& e : t->events) relinkEvent(e.get());
    relinkEvent(t->tourQualifier.get());
  }
}

// Reads a whole file into a buffer the caller owns, or gives null when the path cannot be
// formatted, the file does not open or its size is negative. The buffer has one byte more than the
// file for the terminator the parser needs.
std::unique_ptr<char[]> RHSeason::OpenProTourFile(const char* fileName) {
  char path[260];
  if (GE_snprintf(path, sizeof(path), "%s/%s/%s", IFGetFolderPath(0, false, 0, ""), "dezoriv/protour",
                  fileName) < 0)
    return nullptr;
  geFile file;
  if (!file.Open(path, geFile::kRead, geFile::kShareReadWrite)) return nullptr;
  const int size = file.Size();
  if (size < 0) return nullptr;
  std::unique_ptr<char[]> text(new char[static_cast<size_t>(size) + 1]);
  const int got = file.Read(text.get(), size);
  // Ends the text at the count actually read, not at the file size, so a short read leaves no
  // uninitialised bytes in it and a failed read gives an empty text.
  text[static_cast<size_t>(got > 0 ? got : 0)] = '\0';
  file.Close();
  return text;
}

// Only logs: unlike LogEventError it leaves m_eventError alone, and LoadSeason returns false by
// itself after calling it.
void RHSeason::LogXMLError(const char* text) {
  char line[256];
  std::string all = std::string("XML ") + " error: " + (text ? text : "");
  GE_strncpy(line, sizeof(line), all.c_str(), 255);
  geLogPrintf(g_MessageLogger, 0, 0, "RHSeason::LogXMLError - ERROR - %s", line);
}

// Besides logging, sets m_eventError, which stays set until the next LoadSeason and turns that
// load's result to false. Callers therefore need not pass a failure back.
void RHSeason::LogEventError(const std::string& tour, const std::string& event, const std::string& text) {
  m_eventError = 1;
  std::string all = "tour " + tour + ", event " + event + " error: " + text;
  if (all.size() > 255) all.resize(255);
  geLogPrintf(g_MessageLogger, 0, 0, "RHSeason::LogEventError - ERROR - %s", all.c_str());
}

namespace {

// Parses text in place; false (the reader's message logged) when it is not
// well-formed XML or nests deeper than the parser may recurse.
bool ParseInPlace(rapidxml::xml_document<char>* doc, char* text) {
  if (!geXmlDepthWithin(text)) return false;
  try {
    // The parser writes into the buffer, and the names and values of the nodes point into it, so
    // the text must outlive the document and every node taken from it.
    doc->parse<0>(text);
  } catch (const rapidxml::parse_error&) {
    return false;
  }
  return true;
}

// A reader of one element's attributes: each missing value logged with its
// first message, each invalid one with its second, through the season.
class AttributeReader {
 public:
  AttributeReader(RHSeason* season, Node* node, const std::string& tour, const std::string& event)
      : m_season(season), m_node(node), m_tour(tour), m_event(event) {}
  // Until the element's name has been read, errors are logged under the event name given at
  // construction; afterwards they carry the real one.
  void SetEvent(const std::string& event) { m_event = event; }

  // Only an absent attribute is logged; one that is present but empty passes silently as an empty
  // text.
  std::string Text(const char* name, const char* missing) {
    const char* v = Value(name, missing);
    return v ? v : "";
  }
  // Invalid when -1 or outside lo to hi.
  int32_t Int(const char* name, const char* missing, const char* invalid, int64_t lo = INT32_MIN,
              int64_t hi = INT32_MAX) {
    // -1 doubles as the mark for no value, so a genuine -1 cannot be given. A missing attribute
    // logs both messages. An out-of-range value is logged but still returned: with lo 2, a count
    // of 1 comes back as 1, so callers that size something with it must test it again.
    const char* v = Value(name, missing);
    const int32_t value = v ? protourxml::ReadInt(v) : -1;
    if (value == -1 || value < lo || value > hi) Error(invalid);
    return value;
  }
  float Real(const char* name, const char* missing, const char* invalid) {
    const char* v = Value(name, missing);
    const float value = v ? protourxml::ReadReal(v) : -1.0f;
    if (value == -1.0f) Error(invalid);
    return value;
  }
  // strict: every text but the two formats is invalid; else only an empty one.
  int32_t Format(const char* name, const char* missing, const char* invalid, bool strict) {
    const char* v = Value(name, missing);
    const int32_t value = v ? protourxml::ReadFormat(v) : -1;
    if (strict ? value == -1 : !v || !*v) Error(invalid);
    return value;
  }
  bool Flag(const char* name, const char* missing, const char* invalid) {
    // Only the exact text "true" is true. Another non-empty text, such as "True" or "1", reads as
    // false without a log.
    const char* v = Value(name, missing);
    if (!v || !*v) Error(invalid);
    return v && std::string(v) == "true";
  }
  int32_t Class(const char* name, const char* missing, const char* invalid) {
    const char* v = Value(name, missing);
    if (!v || !*v) Error(invalid);
    return v ? protourxml::ReadEventClass(v) : -1;
  }
  void Error(const char* text) { m_season->LogEventError(m_tour, m_event, text); }

 private:
  // Logs the absence itself, so a null result needs no further "missing" message. The text
  // returned belongs to the parsed buffer, not to the reader.
  const char* Value(const char* name, const char* missing) {
    rapidxml::xml_attribute<char>* a = m_node->first_attribute(name);
    if (!a) {
      Error(missing);
      return nullptr;
    }
    return a->value();
  }

  RHSeason* m_season;
  Node* m_node;
  std::string m_tour;
  std::string m_event;
};

void ClearLengths(RHMatchLengths& t) {
  // -1 in the first column marks a row as unset, which is what ReadMatchLength later looks for
  // when it fills in the general lengths.
  for (auto& row : t)
    for (int32_t& v : row) v = -1;
}

// The career game's row of a match-length table, for the event set-up.
void FillRaces(RHEventSetup* s, const RHMatchLengths& t, int game) {
  // A game without a row gives -1 throughout, which RacesValid then rejects.
  if (game < 0 || game > 6) {
    s->winnersRaceTo = s->losersRaceTo = s->winnersPoints = s->losersPoints = -1;
    return;
  }
  s->winnersRaceTo = t[game][0];
  s->losersRaceTo = t[game][1];
  s->winnersPoints = t[game][2];
  s->losersPoints = t[game][3];
}

// Races below 1 would size no games and the points race of straight pool
// would divide by a target below 1; races above the longest are not taken.
bool RacesValid(const RHEventSetup& s, int game) {
  if (s.winnersRaceTo < 1 || s.winnersRaceTo > kMaxRaceTo || s.losersRaceTo < 1 ||
      s.losersRaceTo > kMaxRaceTo)
    return false;
  if (s.winnersPoints > kMaxGamePoints || s.losersPoints > kMaxGamePoints) return false;
  // Only game 6 needs points of at least 1. A row of another game set by its own element keeps -1
  // in both point columns, and that must pass.
  return game != 6 || (s.winnersPoints >= 1 && s.losersPoints >= 1);
}

}  // namespace

// Reads the tours in file order and links each to the one before it. A false result can also
// follow a complete read in which an event error was logged; the tours read are then still in the
// season, so the caller must not go on with them as a good set-up.
bool RHSeason::LoadSeason() {
  m_eventError = 0;
  std::unique_ptr<char[]> text = OpenProTourFile("season.xml");
  if (!text) {
    LogXMLError("RHSeason::LoadSeason - Null XML file");
    return false;
  }
  // Declared after the text, so it is destroyed first and never refers to a freed buffer.
  rapidxml::xml_document<char> doc;
  if (!ParseInPlace(&doc, text.get())) {
    // Not the end of the program: the set-up gives up and the player's files stay.
    LogXMLError("RHSeason::LoadSeason - XML parse error");
    return false;
  }
  RHTour* previous = nullptr;
  if (Node* root = doc.first_node()) {
    for (Node* n = root->first_node(); n; n = n->next_sibling()) {
      if (std::string(n->name()) != "Tour") continue;
      ReadTour(n, previous);
      // ReadTour has just appended its tour, so the last one in the list is the lower neighbour of
      // the next: the file lists tours from the bottom up.
      previous = GetTour(NumTours() - 1);
    }
  }
  return !m_eventError;
}

// Reads the attributes and the optional qualifier, sets up the tour, reads its events, and only
// then hands it to the season. The running week and event number start afresh for each tour.
void RHSeason::ReadTour(Node* node, RHTour* previous) {
  auto tour = std::make_unique<RHTour>();
  tour->season = this;
  tour->achievements = &m_achievements;
  int32_t lastWeek = -1, eventNumber = 0;

  // This reader serves the name alone; the next one is built with that name so that its errors can
  // say which tour they belong to.
  AttributeReader t(this, node, "unknown", "unknown");
  const std::string name = t.Text("name", "missing name");
  AttributeReader a(this, node, name, "unknown");
  const int32_t id = a.Int("id", "missing id", " invalid tour ID");
  const int32_t nPlayers =
      a.Int("nPlayers", "missing no. players", " invalid no. players", 2, kSeasonOpponentSlots);
  const int32_t fieldSize = a.Int("fieldSize", "missing field size", " invalid field size");
  const int32_t startCash = a.Int("startCash", "missing start cash", " invalid start cash");
  const int32_t nTotalSpots = a.Int("nTotalSpots", "missing no. total spots", " invalid no. total spots");

  if (Node* q = node->first_node("Qualifier")) {
    AttributeReader qa(this, q, name, "unknown");
    const std::string qName = qa.Text("qualifierName", "Qualifier missing name");
    qa.SetEvent(qName);
    const int32_t qPlayers = qa.Int("nPlayers", "Qualifier missing no. players",
                                    "Qualifier has invalid no. players", 2, kMaxEventPlayers);
    const int32_t qSpots =
        qa.Int("nQualifierSpots", "Qualifier missing no. spots", "Qualifier has invalid no. qualifier spots",
               0, qPlayers >= 2 ? qPlayers : 0);
    const float function = qa.Real("playerFunction", "Qualifier missing player function",
                                   "Qualifier has invalid player selection function");
    const int32_t format = qa.Format("qualifierType", "Qualifier missing type", "Qualifier has format", true);
    const int32_t entry =
        qa.Int("qualifierEntry", "Qualifier missing entry fee", "Qualifier has invalid entry fee");
    const bool handicapped =
        qa.Flag("qualifierHandicapped", "Qualifier missing handicapped", "Qualifier has invalid handicapped");
    const std::string location = qa.Text("qualifierlocation", "Qualifier missing location");
    RHMatchLengths lengths;
    ClearLengths(lengths);
    ReadMatchLength(lengths, q, name, qName);
    // Counts that would size the qualifier's tables wrongly size nothing.
    const bool playersOk = qPlayers >= 2 && qPlayers <= kMaxEventPlayers;
    const bool spotsOk = playersOk && qSpots >= 0 && qSpots <= qPlayers;
    tour->InitQualifier(qName, spotsOk ? qSpots : 0, playersOk ? qPlayers : 0, function);

    auto event = std::make_unique<RHEvent>();
    event->m_season = this;
    event->m_achievements = &m_achievements;
    RHEventSetup s;
    s.name = qName;
    // The tour qualifier takes no number from eventNumber, so the tour's own events still count
    // from 0.
    s.eventNumber = 9999;
    s.location = location;
    s.nPlayers = qPlayers;
    s.reserved = 0;
    s.game = m_careerGame;
    s.entryFee = entry;
    s.format = format;
    FillRaces(&s, lengths, m_careerGame);
    s.handicapped = handicapped ? 1 : 0;
    // An unusable length is logged and not skipped, so the rest of the file is still checked; the
    // logged error makes LoadSeason return false.
    if (!RacesValid(s, m_careerGame)) qa.Error("Invalid match length");
    event->Setup(s);
    event->m_type = kEventTourQualifier;
    event->m_tourIndex = id;
    if (Node* p = q->first_node("Payout"))
      ReadPayouts(event.get(), p, name, qName, format, qPlayers);
    else
      qa.Error("Missing Payouts");
    tour->SetTourQualifier(std::move(event));
  }

  // A player count outside the range goes in as 0; the reader has already logged it.
  tour->Init(name, id, nPlayers >= 2 && nPlayers <= kSeasonOpponentSlots ? nPlayers : 0, fieldSize,
             m_careerGame, startCash, nTotalSpots);

  RHTour* added = tour.get();
  // first_node finds the first Event by name, but next_sibling without a name steps to any
  // element, so each one is tested again.
  for (Node* e = node->first_node("Event"); e; e = e->next_sibling())
    if (std::string(e->name()) == "Event") ReadEvent(e, added, &lastWeek, &eventNumber);

  // The season takes over the same object, so added stays valid for the links below.
  AddTour(tour.release());
  if (previous) {
    previous->SetTourAbove(added);
    added->SetTourBelow(previous);
  }
}

// Reads one event and, where it has one, its qualifier. The qualifier takes the lower number and
// goes into the tour first: when the tour's first Event has one, the qualifier is number 0 and the
// event number 1. The last week and the event number live in ReadTour, so they run on from one
// event to the next.
void RHSeason::ReadEvent(Node* node, RHTour* tour, int32_t* lastWeek, int32_t* eventNumber) {
  const std::string& tourName = tour->name;
  auto event = std::make_unique<RHEvent>();
  event->m_season = this;
  event->m_achievements = &m_achievements;

  AttributeReader a(this, node, tourName, "unknown");
  const std::string name = a.Text("name", "Missing event name");
  a.SetEvent(name);
  const int32_t format = a.Format("type", "Missing event type", "Invalid event format", false);
  const bool handicapped = a.Flag("handicapped", "Missing event handicapped", "Invalid event handicapped");
  const int32_t entry = a.Int("entry", "Missing event entry", "Invalid event entry fee");
  const int32_t type = a.Class("class", "Missing event class", "Invalid event type");
  const int32_t nPlayers =
      a.Int("nPlayers", "Missing event no. players", "Invalid event no. players", 2, kMaxEventPlayers);
  // A week indexes the season's 52 fixtures.
  const int32_t week = a.Int("week", "Missing event week", "Invalid event week", 0, kSeasonWeeks - 1);
  const std::string location = a.Text("location", "Missing event location");
  RHMatchLengths lengths;
  ClearLengths(lengths);
  ReadMatchLength(lengths, node, tourName, name);

  // Stays null when the event has no qualifier; otherwise it is held here until the event itself
  // is ready, and both are added together at the end.
  std::unique_ptr<RHEvent> qualifier;
  if (Node* q = node->first_node("Event_Qualifier")) {
    AttributeReader qa(this, q, tourName, "uknown event qualifier");
    const std::string qName = qa.Text("qualifierName", "Missing event qualifier name");
    qa.SetEvent(qName);
    const int32_t qPlayers = qa.Int("nPlayers", "Missing event qualifier no. players",
                                    "Invalid event qualifier no. players", 2, kMaxEventPlayers);
    const int32_t qSpots = qa.Int("nQualifierSpots", "Missing event qualifier no. spots",
                                  "Invalid event qualifier no. spots", 0, qPlayers >= 2 ? qPlayers : 0);
    const int32_t qFormat =
        qa.Format("qualifierType", "Missing event qualifier type", "Invalid event qualifier format", true);
    const int32_t qEntry =
        qa.Int("qualifierEntry", "Missing event qualifier entry fee", "Invalid event qualifier entry fee");
    const bool qHandicapped = qa.Flag("qualifierHandicapped", "Missing event qualifier handicapped",
                                      "Invalid event qualifier handicapped");
    const int32_t autoQualifiers = qa.Int("nAutoQualifiers", "Missing event qualifier no. seeds",
                                          "Invalid event qualifier no. auto qualifiers");
    const int32_t qWeek =
        qa.Int("week", "Missing event qualifier week", "Invalid event qualifier week", 0, kSeasonWeeks - 1);
    const std::string qLocation = qa.Text("qualifierlocation", "Missing event qualifier location");
    RHMatchLengths qLengths;
    ClearLengths(qLengths);
    ReadMatchLength(qLengths, q, tourName, qName);
    // The count stands in the qualifier's element but is kept on the main event, not on the
    // qualifier.
    event->m_autoQualifiers = autoQualifiers;

    qualifier = std::make_unique<RHEvent>();
    qualifier->m_season = this;
    qualifier->m_achievements = &m_achievements;
    RHEventSetup s;
    s.name = qName;
    s.eventNumber = (*eventNumber)++;
    s.location = qLocation;
    s.nPlayers = qPlayers;
    s.reserved = 0;
    s.game = m_careerGame;
    s.entryFee = qEntry;
    s.format = qFormat;
    FillRaces(&s, qLengths, m_careerGame);
    s.handicapped = qHandicapped ? 1 : 0;
    if (!RacesValid(s, m_careerGame)) qa.Error("Invalid match length");
    qualifier->Setup(s);
    qualifier->m_type = kEventQualifier;
    qualifier->m_tourIndex = tour->id;
    // Places outside 0 to the number of players become 0, as with 9 places for 8 players.
    qualifier->SetQualifierPlaces(qSpots >= 0 && qSpots <= (qPlayers >= 2 ? qPlayers : 0) ? qSpots : 0);
    qualifier->m_week = qWeek;
    if (Node* p = q->first_node("Payout"))
      ReadPayouts(qualifier.get(), p, tourName, qName, qFormat, qPlayers);
    else
      qa.Error("Missing Payouts");
    // Wrong week order is logged directly and not through LogEventError, so it does not fail the
    // load. Equal weeks pass: week 10 after 10 is silent, 9 after 10 is logged.
    if (qWeek < *lastWeek)
      geLogPrintf(
          g_MessageLogger, 0, 0,
          "Whut Whoa - ERROR - tour %s, event %s has invalid event qualifier week, events must be listed in "
          "week order, event qualifiers weeks should be before the event they qualify",
          tourName.c_str(), name.c_str());
    *lastWeek = qWeek;
  }

  if (week < *lastWeek)
    geLogPrintf(g_MessageLogger, 0, 0,
                "Whut Whoa - ERROR - tour %s, event %s has invalid week events must be listed in week order",
                tourName.c_str(), name.c_str());
  *lastWeek = week;

  RHEventSetup s;
  s.name = name;
  s.eventNumber = (*eventNumber)++;
  s.location = location;
  s.nPlayers = nPlayers;
  s.reserved = 0;
  s.game = m_careerGame;
  s.entryFee = entry;
  s.format = format;
  FillRaces(&s, lengths, m_careerGame);
  s.handicapped = handicapped ? 1 : 0;
  if (!RacesValid(s, m_careerGame)) a.Error("Invalid match length");
  event->m_type = type;  // the bracket's slots learn the defending champion by the type
  event->Setup(s);
  event->m_tourIndex = tour->id;
  event->m_week = week;
  if (Node* p = node->first_node("Payout"))
    ReadPayouts(event.get(), p, tourName, name, format, nPlayers);
  else
    a.Error("Qualifier missing Payouts");

  if (qualifier) tour->AddEvent(std::move(qualifier));
  tour->AddEvent(std::move(event));
}

// Fills the table from the per-game elements first and then gives the general lengths to the rows
// left unset. With general races 9 and 7 and a Snooker element of 5 and 3, row 2 holds 5, 3, -1,
// -1 and the other rows 9, 7, 50, 30.
bool RHSeason::ReadMatchLength(RHMatchLengths& table, Node* element, const std::string& tour,
                               const std::string& event) {
  // The first column alone decides whether a row is unset, and filling replaces all four values.
  // Points given for a row that has no winners' race are therefore replaced by 50 and 30.
  auto fillUnset = [&table](int32_t w, int32_t l) {
    for (auto& row : table)
      if (row[0] == -1) {
        row[0] = w;
        row[1] = l;
        row[2] = 50;
        row[3] = 30;
      }
  };
  Node* length = element->first_node("MatchLength");
  if (!length) {
    LogEventError(tour, event, "Missing Match Length Node");
    // Gives the rows usable lengths so that the event can still be set up and the reading go on.
    fillUnset(7, 5);
    return true;
  }
  // A missing attribute is logged and leaves *into as it was.
  auto integer = [this, &tour, &event](Node* n, const char* name, const char* missing, int32_t* into) {
    if (rapidxml::xml_attribute<char>* at = n->first_attribute(name)) {
      *into = protourxml::ReadInt(at->value());
      return true;
    }
    LogEventError(tour, event, missing);
    return false;
  };
  int32_t winners = -1, losers = -1;
  integer(length, "winnersRaceTo", "Missing event winners race to", &winners);
  integer(length, "losersRaceTo", "Missing event losers race to", &losers);
  for (Node* g = length->first_node(); g; g = g->next_sibling()) {
    const std::string game = g->name();
    // -1 means no row; EightBallPub is the one name that fills two. No name leads to rows 0 and 1,
    // so those take the general lengths.
    int rows[2] = {-1, -1};
    if (game == "EightBall") {
      rows[0] = 3;
    } else if (game == "EightBallPub") {
      rows[0] = 4;
      rows[1] = 5;
    } else if (game == "Snooker") {
      rows[0] = 2;
    } else if (game == "Straight") {
      rows[0] = 6;
    } else {
      LogEventError(tour, event, "Unknown Game Type");
      continue;
    }
    int32_t w = -1, l = -1;
    const bool hasW = integer(g, "winnersRaceTo", "Game missing event winners race to", &w);
    const bool hasL = integer(g, "losersRaceTo", "Game missing event losers race to", &l);
    for (int row : rows) {
      if (row < 0) continue;
      // Written only when the attribute was there, so a row with a missing winners' race stays
      // unset and is filled after the loop.
      if (hasW) table[row][0] = w;
      if (hasL) table[row][1] = l;
    }
    if (game == "Straight") {
      int32_t wp = -1, lp = -1;
      const bool hasWp = integer(g, "winnersPoints", "Game missing event winners points", &wp);
      const bool hasLp = integer(g, "losersPoints", "Game missing event losers points", &lp);
      if (hasWp) table[6][2] = wp;
      if (hasLp) table[6][3] = lp;
    }
  }
  fillUnset(winners, losers);
  return true;
}

// Adds the payouts in file order and checks that each is for the place the format expects. The
// first wrong place ends the reading with false, and the payouts before it stay in the event.
// Callers need not test the result, since the error has been logged.
bool RHSeason::ReadPayouts(RHEvent* event, Node* first, const std::string& tour, const std::string& eventName,
                           int format, int nPlayers) {
  int k = 1;
  int64_t previousPlace = -1, step = 1;
  for (Node* p = first; p; p = p->next_sibling()) {
    if (std::string(p->name()) != "Payout") continue;
    AttributeReader a(this, p, tour, eventName);
    RHPayout payout;
    payout.position = a.Int("position", "Payout missing position", "Payout invalid position");
    payout.label = a.Text("label", "Payout missing label");
    payout.cash = a.Int("cash", "Payout missing cash", "Payout invalid cash");
    payout.points = a.Int("points", "Payout missing points", "Payout invalid points");
    bool placeOk = true;
    // For a format other than 0 and 1 the places are not checked.
    if (format == 0 || format == 1) {
      if (k <= 3) {
        placeOk = payout.position == k;
      } else if (format == 0) {
        // From the fourth payout on, the places are one above a power of two: 5, 9, 17 for k of 4,
        // 5, 6. The limit on the shift keeps the expected place within the 32 bits of a position.
        placeOk = k - 2 < 31 && payout.position == (int64_t{1} << (k - 2)) + 1;
      } else {
        placeOk = payout.position == previousPlace + step;
        // The step doubles after every second payout from the fifth on, so the places run 1, 2, 3,
        // 4, 5, 7, 9, 13, 17, 25, 33. The cap keeps the step from overflowing in a very long list.
        if (placeOk && k >= 5 && k % 2 == 1 && step < (int64_t{1} << 32)) step *= 2;
      }
    }
    if (!placeOk) {
      static const char* const kFirstThree[3] = {"Payout, first payout not for place 1",
                                                 "Payout, second payout not for place 2",
                                                 "Payout, third payout not for place 3"};
      LogEventError(tour, eventName, k <= 3 ? kFirstThree[k - 1] : "Payout, payout position error");
      return false;
    }
    previousPlace = payout.position;
    if (payout.position > nPlayers) LogEventError(tour, eventName, "Payout, too many payouts");
    event->AddPayout(payout);
    ++k;
  }
  int r = 0;
  // Counts the halvings of the field down to 2. For 32 players h runs 16, 8, 4, 2, so r is 4 and
  // the least number of payouts is 6 in format 0 (places 1, 2, 3, 5, 9, 17) and 10 otherwise.
  for (int h = nPlayers / 2; h > 1; h /= 2) ++r;
  const int read = k - 1;
  if (read < (format == 0 ? r + 2 : 2 * r + 2)) LogEventError(tour, eventName, "Payout, not enough payouts");
  return true;
}

namespace {

// Writes the low byte first whatever the machine's byte order, so the header reads back the same
// anywhere: 258 becomes 2, 1, 0, 0. The unsigned copy keeps the shifts well defined for negative
// values such as -1.
void Put32(uint8_t* at, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t Get32(const uint8_t* at) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(at[i]) << (8 * i);
  return static_cast<int32_t>(u);
}

}  // namespace

// Lays out seven integers in bytes 0 to 27, four single bytes in 28 to 31 and the state in 32 to
// 35. ReadHeader must mirror any change of order or offset. The pad bytes are written as they were
// read, so a header passes through unchanged.
void RHSeason::WriteHeader(uint8_t out[kHeaderSize]) const {
  const int32_t first[7] = {m_playerID,   m_seasonYear, m_playerTour,      m_playerMoveMark,
                            m_careerGame, m_chosenTour, m_rankingEventsWon};
  for (int i = 0; i < 7; ++i) Put32(out + 4 * i, first[i]);
  out[28] = m_wonMasters;
  out[29] = m_wonChampionship;
  out[30] = m_headerPad[0];
  out[31] = m_headerPad[1];
  Put32(out + 32, m_state);
}

// Takes the values without a range check, so code that indexes by them has to test them, as
// FillRaces and SetAchievementTargets do for the career game.
void RHSeason::ReadHeader(const uint8_t in[kHeaderSize]) {
  int32_t* first[7] = {&m_playerID,   &m_seasonYear, &m_playerTour,      &m_playerMoveMark,
                       &m_careerGame, &m_chosenTour, &m_rankingEventsWon};
  for (int i = 0; i < 7; ++i) *first[i] = Get32(in + 4 * i);
  m_wonMasters = in[28];
  m_wonChampionship = in[29];
  m_headerPad[0] = in[30];
  m_headerPad[1] = in[31];
  m_state = Get32(in + 32);
}

// Records which tour and event each week belongs to. It stores indices, so the tours and their
// events must be loaded beforehand and keep their order afterwards. Entries are not cleared first:
// a second run over the same table would report every week in use as overlapping.
void RHSeason::SetupFixtures() {
  for (int i = 0; i < NumTours(); ++i) {
    const RHTour* tour = GetTour(i);
    for (int j = 0; j < tour->EventCount(); ++j) {
      const int w = tour->GetEvent(j)->m_week;
      if (w < 0 || w >= kSeasonWeeks) {
        geLogPrintf(g_MessageLogger, 0, 0,
                    "RHSeason::SetupFixtures - Whut Whoa - tour %s, event %d has week %d", tour->name.c_str(),
                    j, w);
        continue;
      }
      // An overlap is only logged; the later tour or event takes the week, and the earlier one is
      // no longer reached through the fixtures.
      if (m_fixtures[w].event != -1)
        geLogPrintf(g_MessageLogger, 0, 0,
                    "RHSeason::SetupFixtures - Whut Whoa - overlapping tournaments for week %d", w);
      m_fixtures[w].event = j;
      m_fixtures[w].tour = i;
    }
  }
}

// Puts the week cursor back to the start, which NextPlayerEvent needs before its first call of a
// season. Without tours the last index becomes -1.
void RHSeason::BeginSeason() {
  m_fixtureWeek = 0;
  for (int i = 0; i < NumTours(); ++i) GetTour(i)->BeginTour();
  m_lastTourIndex = NumTours() - 1;
}

// Simulates the weeks from up to but not including to, held within the season: -3 to 2 plays weeks
// 0 and 1. The human's tour is simulated like the others, and the week cursor of NextPlayerEvent
// does not move.
void RHSeason::PlayFixtures(int from, int to) {
  for (int w = std::max(from, 0); w < to && w < kSeasonWeeks; ++w) {
    const RHFixture& f = m_fixtures[w];
    if (f.tour < 0 || f.event < 0) continue;
    if (RHTour* t = GetTour(f.tour)) t->SimulateEvent(f.event);
  }
}

// Simulates the other tours' events on the way to the human's next one, which it returns unplayed;
// null means the season has no further week. The cursor has already passed the returned week, so
// the next call does not offer that event again.
RHEvent* RHSeason::NextPlayerEvent() {
  while (m_fixtureWeek < kSeasonWeeks) {
    const RHFixture& f = m_fixtures[m_fixtureWeek++];
    RHTour* t = GetTour(f.tour);
    if (!t || f.event < 0) continue;
    if (f.tour == m_playerTour) return t->GetEvent(f.event);
    t->SimulateEvent(f.event);
    // Reached only for tours the human is not on, because his own tour returns above; its ranking
    // is not awarded here.
    if (t->IsSeasonOver()) t->AwardSeasonRanking();
  }
  return nullptr;
}

void RHSeason::PlayTourQualifier(int tourIndex) {
  // The human is passed only to the qualifier of the tour he chose; the others get -1 in his
  // place.
  if (RHTour* t = GetTour(tourIndex)) t->RunTourQualifier(tourIndex == m_chosenTour ? m_playerID : -1);
}

RHTour* RHSeason::FindTourOfPlayer(int id) const {
  for (const std::unique_ptr<RHTour>& t : m_tours)
    if (t->FindOpponent(id, nullptr)) return t.get();
  return nullptr;
}

// Derives the targets for the career game from the size of each tour's programme: n events, k
// ranking events, a rounds, and b rounds times race. Two events of 5 rounds with a race to 7 give
// a = 10 and b = 70, hence 28 for target 12 and 6 for target 37, fractions being dropped.
void RHSeason::SetAchievementTargets() {
  static const float kTourFactor[4] = {0.03f, 0.05f, 0.08f, 0.12f};
  static const float kGameFactor[7] = {1.0f, 0.8f, 0.0f, 0.55f, 0.5f, 0.5f, 0.0f};
  const int game = m_careerGame;
  // Stops at four because kTourFactor has four entries.
  for (int i = 0; i < 4; ++i) {
    const RHTour* tour = GetTour(i);
    if (!tour) continue;  // a season of fewer tours sets what it has
    int n = 0, k = 0, a = 0, b = 0;
    for (int e = 0; e < tour->EventCount(); ++e) {
      const RHEvent* ev = tour->GetEvent(e);
      ++n;
      if (ev->IsRankingEvent()) ++k;
      a += ev->m_numRounds;
      // The race of the first match stands for all rounds of the event; an event without matches
      // adds nothing to b.
      const RHMatch* first = ev->GetMatch(0);
      b += ev->m_numRounds * (first ? first->m_raceTo : 0);
    }
    m_achievements.SetTarget(54, game, i, k);
    m_achievements.SetTarget(53, game, i, k / 2);
    m_achievements.SetTarget(58, game, i, n);
    m_achievements.SetTarget(12, game, i, static_cast<int>(b * 0.4));
    m_achievements.SetTarget(37, game, i, static_cast<int>(a * 0.65));
    const double g = game >= 0 && game < 7 ? static_cast<double>(kGameFactor[game]) : 0.0;
    // Never below 1, even where the game's factor is 0 as for games 2 and 6. With b = 70, tour 3
    // and game 0 give 70 x 0.12 = 8.4, so 8.
    m_achievements.SetTarget(11, game, i,
                             std::max(1, static_cast<int>(b * static_cast<double>(kTourFactor[i]) * g)));
  }
}

// Exchanges players between a tour and the one below. The surplus cancels out of promote, leaving
// total spots less qualifier spots: with 8 spots, 2 of them for qualifiers, and a surplus of 1, 9
// go down and 6 come up. With the 2 qualifiers that makes 8 arrivals for 9 departures, which takes
// the surplus off.
void RHSeason::relegateAndPromoteForTour(int tourIndex) {
  RHTour* t = GetTour(tourIndex);
  if (!t) return;
  RHTour* lower = t->GetTourBelow();
  const int surplus = t->GetSurplus();
  const int relegate = t->nTotalSpots + surplus;
  const int promote = relegate - t->nQualifierSpots - surplus;
  t->CheckAvoidedRelegation(relegate);
  geLogPrintf(g_MessageLogger, 0, 3, "Tour %s, relegating %d spots", t->name.c_str(), relegate);
  if (lower) geLogPrintf(g_MessageLogger, 0, 3, "Tour %s, promoting %d spots", lower->name.c_str(), promote);
  for (int k = 0; k < relegate; ++k) {
    // The call must stay first in the condition, since it does the moving and has to run for every
    // k. The test of m_playerID keeps a result of -1 from matching a season without a human.
    if (t->RelegateOpponent(k) == m_playerID && m_playerID >= 0) {
      // NextPlayerEvent compares m_playerTour with an index in the list, while an id is stored
      // here, so each tour's id in season.xml must equal its place in the file counted from 0.
      // From the lowest tour the human goes to tour 0.
      m_playerTour = lower ? lower->id : 0;
      m_playerMoveMark = 0;
    }
    // Promotion also happens inside the condition, after the checks that there is a spot and a
    // lower tour; moving it behind the test of m_playerID would stop promotions in a season
    // without a human.
    if (k < promote && lower && lower->PromoteOpponent(k) == m_playerID && m_playerID >= 0) {
      m_playerTour = t->id;
      m_playerMoveMark = 0;
    }
  }
}

// Moves the players who came through a tour's qualifier onto that tour. The qualifier must have
// been played first, as its count and its ids are read here; a tour without one is left alone.
void RHSeason::moveQualifiersForTour(int tourIndex) {
  RHTour* t = GetTour(tourIndex);
  if (!t || !t->tourQualifier) return;
  const RHEvent* q = t->tourQualifier.get();
  const int n = q->m_numQualified;
  geLogPrintf(g_MessageLogger, 0, 3, "Tour %s - %d qualifiers", t->name.c_str(), n);
  for (int k = 0; k < n; ++k) {
    const int id = q->GetQualifier(k);
    // A negative id is a place nobody took, so it is passed over.
    if (id < 0) continue;
    if (id == m_playerID) {
      m_playerTour = tourIndex;
      m_playerMoveMark = 0;
    }
    const char* who =
        id < kSeasonOpponentSlots ? m_opponents[static_cast<size_t>(id)].name.c_str() : "unknown";
    // The old tour is looked up and left before the player joins the new one; after joining, the
    // search could find the new tour instead. A player found on no tour is logged and still added.
    if (RHTour* from = FindTourOfPlayer(id)) {
      from->RemoveQualified(id);
      geLogPrintf(g_MessageLogger, 0, 3, "%s qualified from %s", who, from->name.c_str());
    } else {
      geLogPrintf(g_MessageLogger, 0, 3, "RHSeason::moveQualifiersForTour - no from tour for %s", who);
    }
    t->AddQualifiedIn(id);
  }
}
