// The season file reader: every message against the exact log line, the
// value rules of each kind, the match lengths, the payout place rules, and
// what the reader builds.
#include <gtest/gtest.h>

#include <functional>
#include <rapidxml/rapidxml.hpp>

#include "careers/protour/RHEvent.h"
#include "careers/protour/RHSeason.h"
#include "careers/protour/RHTour.h"
#include "tests/careers/protour/ProTourTestSupport.h"

namespace {

using protourtest::DataFolder;
using protourtest::Lines;
using protourtest::RecordingStore;

// Start of the lines that LogEventError writes, kept here once because the tests compare whole
// lines. The XML error lines and the week-order line begin differently, so their cases spell them
// out in full.
const char* const kE = "RHSeason::LogEventError - ERROR - ";

// Payouts for a single elimination of 8. The losers of one round share a place, so the two
// semi-finalists take 3 and the next entry is 5. Under the double elimination rules the 5 right
// after the 3 would be a place error.
std::string Payouts8() {
  return "<Payout position=\"1\" label=\"Winner\" cash=\"1000\" points=\"100\"/>"
         "<Payout position=\"2\" label=\"Runner-up\" cash=\"500\" points=\"60\"/>"
         "<Payout position=\"3\" label=\"Semi-finals\" cash=\"250\" points=\"30\"/>"
         "<Payout position=\"5\" label=\"Quarter-finals\" cash=\"100\" points=\"10\"/>";
}

// An event of 8 players with its match length and payouts; attrs replace or add attributes.
std::string Event(const std::string& attrs =
                      "name=\"Open A\" type=\"single elim\" handicapped=\"false\" "
                      "entry=\"50\" class=\"ranking\" nPlayers=\"8\" week=\"3\" "
                      "location=\"Garage\"",
                  const std::string& inside = "<MatchLength winnersRaceTo=\"5\" losersRaceTo=\"3\"/>" +
                                              Payouts8()) {
  // The attrs string takes the place of the whole default list, so a case that changes one value
  // has to repeat the others. Any attribute left out shows up as a "Missing" message.
  return "<Event " + attrs + ">" + inside + "</Event>";
}
// An event where just the name and week vary, for the week rules. Its class is "open", so it does
// not add to the tour's rankingEventCount.
std::string EventAt(int week, const std::string& name) {
  return Event("name=\"" + name +
               "\" type=\"single elim\" handicapped=\"false\" entry=\"50\" class=\"open\" "
               "nPlayers=\"8\" week=\"" +
               std::to_string(week) + "\" location=\"Garage\"");
}
// The default id is 0, the index of the first tour in the season. A document with a second tour
// has to pass its own attributes with id 1. As with Event, attrs replaces the full list.
std::string Tour(const std::string& inside,
                 const std::string& attrs =
                     "name=\"Local\" id=\"0\" nPlayers=\"8\" fieldSize=\"8\" startCash=\"500\" "
                     "nTotalSpots=\"2\"") {
  return "<Tour " + attrs + ">" + inside + "</Tour>";
}
std::string Doc(const std::string& tours) { return "<?xml version=\"1.0\"?><Season>" + tours + "</Season>"; }
// A tour qualifier in double elimination. Eight players need six payouts at places 1, 2, 3, 4, 5
// and 7, as two players go out together at 5 and again at 7. The attribute "qualifierlocation" has
// a small l, and XML names are matched by case.
std::string Qualifier(const std::string& attrs =
                          "qualifierName=\"Local Q\" nPlayers=\"8\" nQualifierSpots=\"2\" "
                          "playerFunction=\"0.5\" qualifierType=\"double elim\" "
                          "qualifierEntry=\"20\" qualifierHandicapped=\"true\" "
                          "qualifierlocation=\"Hawg Pen\"") {
  return "<Qualifier " + attrs +
         "><MatchLength winnersRaceTo=\"4\" losersRaceTo=\"3\"/>"
         "<Payout position=\"1\" label=\"W\" cash=\"0\" points=\"0\"/>"
         "<Payout position=\"2\" label=\"R\" cash=\"0\" points=\"0\"/>"
         "<Payout position=\"3\" label=\"3rd\" cash=\"0\" points=\"0\"/>"
         "<Payout position=\"4\" label=\"4th\" cash=\"0\" points=\"0\"/>"
         "<Payout position=\"5\" label=\"5th\" cash=\"0\" points=\"0\"/>"
         "<Payout position=\"7\" label=\"7th\" cash=\"0\" points=\"0\"/></Qualifier>";
}

// What one load gave back: the return value of LoadSeason and the log lines in the order they were
// written.
struct Loaded {
  bool result = false;
  std::vector<std::string> lines;
};

// Writes the text as season.xml and loads it through the program folder, the way the reader finds
// its file. The career game goes in before the load because tours and events take their game from
// it. The folder is gone when this returns, so checks can use only what the season itself holds.
Loaded Load(RHSeason* season, const std::string& text, int careerGame = 0) {
  DataFolder folder;
  folder.Write("season.xml", text);
  // The capture starts after the file is written, so it holds the lines of the load alone.
  rhtest::LogCapture log;
  season->m_careerGame = careerGame;
  Loaded out;
  out.result = season->LoadSeason();
  out.lines = Lines(log);
  return out;
}

// Builds the expected lines for several messages about one tour and event. The text "Invalid match
// length" for tour T and event E becomes the prefix plus "tour T, event E error: Invalid match
// length". A text that starts with a blank, such as " invalid tour ID", gives two blanks after the
// colon, and that is intended.
std::vector<std::string> Errors(const std::string& tour, const std::string& event,
                                const std::vector<std::string>& texts) {
  std::vector<std::string> out;
  for (const std::string& t : texts)
    out.push_back(kE + ("tour " + tour + ", event " + event + " error: " + t));
  return out;
}

// One row of the table. The lines must match in full and in order, and a null check means that
// only the lines and the result count. careerGame comes last with a default, so a row may leave it
// out.
struct Case {
  const char* what;
  std::string document;
  std::vector<std::string> lines;
  bool result;
  std::function<void(const RHSeason&)> check;
  int careerGame = 0;
};

// The parameter is an index into Cases(), not the case itself.
class SeasonMessages : public ::testing::TestWithParam<int> {};

// Every row that expects lines from Errors also expects a false result, while the week-order line
// alone leaves the result true. Keep that in mind when adding rows: a logged event error fails the
// load even though the tours and events are still built.
std::vector<Case> Cases() {
  std::vector<Case> c;
  c.push_back({"a sound tour", Doc(Tour(Event())), {}, true, [](const RHSeason& s) {
                 const RHEvent* e = s.GetTour(0)->GetEvent(0);
                 EXPECT_EQ(e->m_entryFee, 50);
                 // The formats are 0 for "single elim", 1 for "double elim" and -1 for a text that
                 // is neither.
                 EXPECT_EQ(e->m_format, 0);
                 EXPECT_EQ(e->m_type, kEventRanking);
               }});
  c.push_back({"a tour without id",
               Doc(Tour(Event(),
                        "name=\"Local\" nPlayers=\"8\" fieldSize=\"8\" startCash=\"500\" nTotalSpots=\"2\"")),
               Errors("Local", "unknown", {"missing id", " invalid tour ID"}), false, [](const RHSeason& s) {
                 // A missing id is kept as -1 and passed on to the events as their tour index. The
                 // tour is still added, so it can be looked up by its position.
                 EXPECT_EQ(s.GetTour(0)->id, -1);
                 EXPECT_EQ(s.GetTour(0)->GetEvent(0)->m_tourIndex, -1);
               }});
  c.push_back({"a tour with no attributes", Doc(Tour("", "")),
               [] {
                 // Only the line about the missing name says "unknown". The later ones carry the
                 // name as it was read, which is empty, so the expected lines come from two calls
                 // with different tour names.
                 std::vector<std::string> l = Errors("unknown", "unknown", {"missing name"});
                 for (const std::string& e :
                      Errors("", "unknown",
                             {"missing id", " invalid tour ID", "missing no. players", " invalid no. players",
                              "missing field size", " invalid field size", "missing start cash",
                              " invalid start cash", "missing no. total spots", " invalid no. total spots"}))
                   l.push_back(e);
                 return l;
               }(),
               false, [](const RHSeason& s) { EXPECT_EQ(s.GetTour(0)->nPlayers, 0); }});
  // "free" has no digits and reads as 0. Zero is a valid entry fee, so nothing is logged and the
  // load succeeds.
  c.push_back(
      {"an integer without digits reads 0",
       Doc(Tour(Event("name=\"E\" type=\"single elim\" handicapped=\"false\" entry=\"free\" class=\"open\" "
                      "nPlayers=\"8\" week=\"3\" location=\"Garage\""))),
       {},
       true,
       [](const RHSeason& s) { EXPECT_EQ(s.GetTour(0)->GetEvent(0)->m_entryFee, 0); }});
  // The number is read past the leading blank and up to the first character that is not a digit,
  // so " -1x" is -1. A fee of -1 is refused just as a missing one is, but without the "Missing"
  // line.
  c.push_back(
      {"-1 is invalid",
       Doc(Tour(Event("name=\"E\" type=\"single elim\" handicapped=\"false\" entry=\" -1x\" class=\"open\" "
                      "nPlayers=\"8\" week=\"3\" location=\"Garage\""))),
       Errors("Local", "E", {"Invalid event entry fee"}), false, nullptr});
  c.push_back(
      {"an event with nothing", Doc(Tour("<Event/>")),
       [] {
         // Most missing values give two lines, one for the absence and one for the value that
         // results. Name and location have no value check and give one line each. As with tours,
         // "unknown" appears only in the line about the name.
         std::vector<std::string> l = Errors("Local", "unknown", {"Missing event name"});
         for (const std::string& e :
              Errors("Local", "",
                     {"Missing event type", "Invalid event format", "Missing event handicapped",
                      "Invalid event handicapped", "Missing event entry", "Invalid event entry fee",
                      "Missing event class", "Invalid event type", "Missing event no. players",
                      "Invalid event no. players", "Missing event week", "Invalid event week",
                      "Missing event location", "Missing Match Length Node", "Qualifier missing Payouts"}))
           l.push_back(e);
         return l;
       }(),
       false,
       [](const RHSeason& s) {
         const RHEvent* e = s.GetTour(0)->GetEvent(0);
         ASSERT_NE(e, nullptr) << "still created and added";
         EXPECT_EQ(e->m_fieldSize, 0);
         EXPECT_EQ(e->m_week, -1);
       }});
  // The payout count is still checked for an unknown format, and then the double elimination count
  // applies: 8 players want 6 payouts, and the default four are too few.
  c.push_back(
      {"a format of other capitals: no message, no place checks",
       Doc(Tour(Event("name=\"E\" type=\"Single Elim\" handicapped=\"false\" entry=\"5\" class=\"open\" "
                      "nPlayers=\"8\" week=\"3\" location=\"Garage\""))),
       Errors("Local", "E", {"Payout, not enough payouts"}), false,
       [](const RHSeason& s) { EXPECT_EQ(s.GetTour(0)->GetEvent(0)->m_format, -1); }});
  // An empty type is reported as invalid, whereas a wrong word is not. The attribute is present,
  // so there is no "Missing" line either.
  c.push_back({"an empty format",
               Doc(Tour(Event("name=\"E\" type=\"\" handicapped=\"false\" entry=\"5\" class=\"open\" "
                              "nPlayers=\"8\" week=\"3\" location=\"Garage\""))),
               Errors("Local", "E", {"Invalid event format", "Payout, not enough payouts"}), false, nullptr});
  c.push_back(
      {"a class of other capitals",
       Doc(Tour(Event("name=\"E\" type=\"single elim\" handicapped=\"false\" entry=\"5\" class=\"Ranking\" "
                      "nPlayers=\"8\" week=\"3\" location=\"Garage\""))),
       {},
       true,
       [](const RHSeason& s) {
         // The class is matched by case. An unknown one leaves -1 without a message, and the event
         // then does not count as a ranking event.
         EXPECT_EQ(s.GetTour(0)->GetEvent(0)->m_type, -1);
         EXPECT_EQ(s.GetTour(0)->rankingEventCount, 0);
       }});
  c.push_back(
      {"a flag of another word",
       Doc(Tour(Event("name=\"E\" type=\"single elim\" handicapped=\"yes\" entry=\"5\" class=\"elite\" "
                      "nPlayers=\"8\" week=\"3\" location=\"Garage\""))),
       {},
       true,
       [](const RHSeason& s) {
         // Only a missing or unusable flag is reported; another word such as "yes" quietly reads
         // as 0.
         EXPECT_EQ(s.GetTour(0)->GetEvent(0)->m_handicapped, 0);
         EXPECT_EQ(s.GetTour(0)->GetEvent(0)->m_type, kEventElite);
       }});
  // Unlike an event, a tour qualifier does report a type that it does not know. Its six payouts
  // fit the count for 8 players, so no payout line follows.
  c.push_back(
      {"a qualifier of another type",
       Doc(Tour(
           Qualifier("qualifierName=\"Q\" nPlayers=\"8\" nQualifierSpots=\"2\" playerFunction=\"0.5\" "
                     "qualifierType=\"Double Elim\" qualifierEntry=\"20\" qualifierHandicapped=\"maybe\" "
                     "qualifierlocation=\"Garage\"") +
           Event())),
       Errors("Local", "Q", {"Qualifier has format"}), false, [](const RHSeason& s) {
         const RHEvent* q = s.GetTour(0)->tourQualifier.get();
         ASSERT_NE(q, nullptr);
         EXPECT_EQ(q->m_format, -1);
         EXPECT_EQ(q->m_handicapped, 0);
         EXPECT_EQ(q->NumPayouts(), 6) << "no place checks for an unknown format";
       }});
  // The texts for a tour qualifier differ from those for an event, down to "Missing Payouts" here
  // against "Qualifier missing Payouts" there. They are compared exactly, so do not make them
  // alike in the table.
  c.push_back(
      {"a qualifier with nothing", Doc(Tour("<Qualifier/>" + Event())),
       [] {
         std::vector<std::string> l = Errors("Local", "unknown", {"Qualifier missing name"});
         for (const std::string& e :
              Errors("Local", "",
                     {"Qualifier missing no. players", "Qualifier has invalid no. players",
                      "Qualifier missing no. spots", "Qualifier has invalid no. qualifier spots",
                      "Qualifier missing player function", "Qualifier has invalid player selection function",
                      "Qualifier missing type", "Qualifier has format", "Qualifier missing entry fee",
                      "Qualifier has invalid entry fee", "Qualifier missing handicapped",
                      "Qualifier has invalid handicapped", "Qualifier missing location",
                      "Missing Match Length Node", "Missing Payouts"}))
           l.push_back(e);
         return l;
       }(),
       false, nullptr});
  // Two events may share a week, so B and C pass. D in week 4 comes after week 5 and is the one
  // reported. The order of weeks is a warning: the events stay and the load succeeds.
  c.push_back(
      {"weeks 3, 5, 5, 4",
       Doc(Tour(EventAt(3, "A") + EventAt(5, "B") + EventAt(5, "C") + EventAt(4, "D"))),
       {"Whut Whoa - ERROR - tour Local, event D has invalid week events must be listed in week order"},
       true,
       nullptr});
  c.push_back(
      {"an event qualifier after its event's week",
       Doc(Tour(Event("name=\"Main\" type=\"single elim\" handicapped=\"false\" entry=\"5\" class=\"elite\" "
                      "nPlayers=\"8\" week=\"6\" location=\"Garage\"",
                      "<MatchLength winnersRaceTo=\"5\" losersRaceTo=\"3\"/>"
                      "<Event_Qualifier qualifierName=\"Main Q\" nPlayers=\"8\" nQualifierSpots=\"4\" "
                      "qualifierType=\"single elim\" qualifierEntry=\"10\" qualifierHandicapped=\"false\" "
                      "nAutoQualifiers=\"4\" week=\"7\" qualifierlocation=\"Garage\">"
                      "<MatchLength winnersRaceTo=\"3\" losersRaceTo=\"2\"/>" +
                          Payouts8() + "</Event_Qualifier>" + Payouts8()))),
       {"Whut Whoa - ERROR - tour Local, event Main has invalid week events must be listed in week order"},
       true,
       [](const RHSeason& s) {
         // The event qualifier becomes an event of its own, placed before the event that holds it,
         // so it gets number 0 and the main event number 1. Its week 7 is then followed by week 6,
         // which is why the line names Main. The 4 qualifier spots start as -1, and with the 4
         // automatic places they fill the field of 8.
         const RHTour* t = s.GetTour(0);
         ASSERT_EQ(t->EventCount(), 2);
         EXPECT_EQ(t->GetEvent(0)->m_type, kEventQualifier);
         EXPECT_EQ(t->GetEvent(0)->m_eventNumber, 0);
         EXPECT_EQ(t->GetEvent(0)->m_qualifierSpots, 4);
         EXPECT_EQ(t->GetEvent(0)->m_qualified, std::vector<int32_t>(4, -1));
         EXPECT_EQ(t->GetEvent(0)->m_winnersRaceTo, 3);
         EXPECT_EQ(t->GetEvent(1)->m_eventNumber, 1);
         EXPECT_EQ(t->GetEvent(1)->m_autoQualifiers, 4);
       }});
  c.push_back(
      {"an event qualifier with nothing",
       Doc(Tour(
           Event("name=\"Main\" type=\"single elim\" handicapped=\"false\" entry=\"5\" class=\"elite\" "
                 "nPlayers=\"8\" week=\"6\" location=\"Garage\"",
                 "<MatchLength winnersRaceTo=\"5\" losersRaceTo=\"3\"/><Event_Qualifier/>" + Payouts8()))),
       [] {
         // The spelling of "uknown" is part of the expected line. The main event around the
         // qualifier is complete and adds no lines.
         std::vector<std::string> l =
             Errors("Local", "uknown event qualifier", {"Missing event qualifier name"});
         for (const std::string& e :
              Errors("Local", "",
                     {"Missing event qualifier no. players", "Invalid event qualifier no. players",
                      "Missing event qualifier no. spots", "Invalid event qualifier no. spots",
                      "Missing event qualifier type", "Invalid event qualifier format",
                      "Missing event qualifier entry fee", "Invalid event qualifier entry fee",
                      "Missing event qualifier handicapped", "Invalid event qualifier handicapped",
                      "Missing event qualifier no. seeds", "Invalid event qualifier no. auto qualifiers",
                      "Missing event qualifier week", "Invalid event qualifier week",
                      "Missing event qualifier location", "Missing Match Length Node", "Missing Payouts"}))
           l.push_back(e);
         return l;
       }(),
       false, nullptr});
  // Unknown elements are put at each level: in the season, in a tour and between payouts. The
  // second qualifier has only a name, so it would log many missing values if it were read; the
  // empty list of lines shows that it is not.
  c.push_back(
      {"other elements are skipped; second qualifiers ignored",
       Doc("<Note/>" +
           Tour(Qualifier() + "<Qualifier qualifierName=\"Second\"/>" + EventAt(2, "A") + "<Break/>" +
                Event("name=\"B\" type=\"single elim\" handicapped=\"false\" entry=\"5\" class=\"open\" "
                      "nPlayers=\"8\" week=\"4\" location=\"Garage\"",
                      "<MatchLength winnersRaceTo=\"5\" losersRaceTo=\"3\"/>"
                      "<Payout position=\"1\" label=\"W\" cash=\"9\" points=\"9\"/><Gap/>"
                      "<Payout position=\"2\" label=\"R\" cash=\"5\" points=\"5\"/>"
                      "<Payout position=\"3\" label=\"S\" cash=\"2\" points=\"2\"/>"
                      "<Payout position=\"5\" label=\"Q\" cash=\"1\" points=\"1\"/>")) +
           "<Tour_Note/>" +
           Tour(EventAt(9, "C"),
                "name=\"Regional\" id=\"1\" nPlayers=\"8\" fieldSize=\"8\" "
                "startCash=\"900\" nTotalSpots=\"2\"")),
       {},
       true,
       [](const RHSeason& s) {
         ASSERT_EQ(s.NumTours(), 2);
         const RHTour* t = s.GetTour(0);
         EXPECT_EQ(t->qualifierName, "Local Q");
         // The tour qualifier has the fixed number 9999, and GetEvent finds it by that number. It
         // stays outside the event list, so EventCount is 2 here and not 3.
         EXPECT_EQ(t->tourQualifier->m_eventNumber, 9999);
         EXPECT_EQ(t->GetEvent(9999), t->tourQualifier.get());
         EXPECT_EQ(t->EventCount(), 2);
         EXPECT_EQ(t->GetEvent(1)->NumPayouts(), 4);
         // The tour above is the next one in the file, and the link works in both directions.
         EXPECT_EQ(t->GetTourAbove(), s.GetTour(1));
         EXPECT_EQ(s.GetTour(1)->GetTourBelow(), t);
         EXPECT_EQ(s.GetTour(1)->GetEvent(0)->m_tourIndex, 1);
       }});
  c.push_back({"a root without tours", Doc("<Nothing/>"), {}, true, [](const RHSeason& s) {
                 EXPECT_EQ(s.NumTours(), 0);
               }});
  // Text that parses but has no root element counts as an empty season and not as an error.
  c.push_back({"a document without an element", "<?xml version=\"1.0\"?><!-- none -->", {}, true, nullptr});
  // The parser reads the whole text before any tour is built, so the broken end leaves no tours,
  // even though the start tag of Local was well formed.
  c.push_back({"an unclosed element",
               "<Season><Tour name=\"Local\">",
               {"RHSeason::LogXMLError - ERROR - XML  error: RHSeason::LoadSeason - XML parse error"},
               false,
               [](const RHSeason& s) { EXPECT_EQ(s.NumTours(), 0); }});
  // Values that index the fixtures or size the brackets.
  c.push_back({"a week past the season", Doc(Tour(EventAt(52, "Late"))),
               Errors("Local", "Late", {"Invalid event week"}), false, nullptr});
  // Four payouts at places 1 to 4 are right for a double elimination of 4, so the race is the only
  // error. The event is kept, but its bracket is not built: the field size stays 0 and there are
  // no matches.
  c.push_back(
      {"a race of 0 sizes nothing",
       Doc(Tour(Event("name=\"E\" type=\"double elim\" handicapped=\"false\" entry=\"5\" class=\"open\" "
                      "nPlayers=\"4\" week=\"3\" location=\"Garage\"",
                      "<MatchLength winnersRaceTo=\"0\" losersRaceTo=\"3\"/>"
                      "<Payout position=\"1\" label=\"W\" cash=\"9\" points=\"9\"/>"
                      "<Payout position=\"2\" label=\"R\" cash=\"5\" points=\"5\"/>"
                      "<Payout position=\"3\" label=\"S\" cash=\"2\" points=\"2\"/>"
                      "<Payout position=\"4\" label=\"F\" cash=\"1\" points=\"1\"/>"))),
       Errors("Local", "E", {"Invalid match length"}), false, [](const RHSeason& s) {
         const RHEvent* e = s.GetTour(0)->GetEvent(0);
         EXPECT_EQ(e->m_fieldSize, 0);
         EXPECT_TRUE(e->m_matches.empty());
       }});
  // Career game 6 selects the Straight row of the match lengths. The races of 1 are fine there,
  // but winnersPoints is 0, and straight pool is played to points.
  c.push_back(
      {"straight pool needs points",
       Doc(Tour(Event("name=\"E\" type=\"single elim\" handicapped=\"false\" entry=\"5\" class=\"open\" "
                      "nPlayers=\"8\" week=\"3\" location=\"Garage\"",
                      "<MatchLength winnersRaceTo=\"1\" losersRaceTo=\"1\"><Straight winnersRaceTo=\"1\" "
                      "losersRaceTo=\"1\" winnersPoints=\"0\" losersPoints=\"40\"/></MatchLength>" +
                          Payouts8()))),
       Errors("Local", "E", {"Invalid match length"}), false, nullptr, 6});
  // The field size falls back to 0, so no bracket of that size is built. The payout check still
  // runs and finds four payouts too few.
  c.push_back(
      {"more than 1,000 players",
       Doc(Tour(Event("name=\"Big\" type=\"single elim\" handicapped=\"false\" entry=\"5\" class=\"open\" "
                      "nPlayers=\"1001\" week=\"3\" location=\"Garage\""))),
       Errors("Local", "Big", {"Invalid event no. players", "Payout, not enough payouts"}), false,
       [](const RHSeason& s) { EXPECT_EQ(s.GetTour(0)->GetEvent(0)->m_fieldSize, 0); }});
  c.push_back(
      {"more qualifier spots than players",
       Doc(Tour(Qualifier("qualifierName=\"Q\" nPlayers=\"8\" nQualifierSpots=\"9\" playerFunction=\"0.5\" "
                          "qualifierType=\"double elim\" qualifierEntry=\"20\" qualifierHandicapped=\"true\" "
                          "qualifierlocation=\"Garage\"") +
                Event())),
       Errors("Local", "Q", {"Qualifier has invalid no. qualifier spots"}), false, nullptr});
  return c;
}

TEST_P(SeasonMessages, LogsExactlyAndResults) {
  RecordingStore store;
  // Cases() returns a temporary table, so the row is copied out of it; a reference would dangle
  // after this statement.
  const Case c = Cases()[static_cast<size_t>(GetParam())];
  SCOPED_TRACE(c.what);
  RHSeason season;
  const Loaded got = Load(&season, c.document, c.careerGame);
  EXPECT_EQ(got.lines, c.lines);
  EXPECT_EQ(got.result, c.result);
  if (c.check) c.check(season);
}

// The range comes from the size of the table, so a new row is run without changing a count here.
INSTANTIATE_TEST_SUITE_P(Table, SeasonMessages, ::testing::Range(0, static_cast<int>(Cases().size())));

// The folder exists but season.xml was never written. The reader logs "Null XML file", which tells
// this case apart from a parse error.
TEST(SeasonFile, MissingFileIsLoggedAndFails) {
  RecordingStore store;
  DataFolder folder;
  rhtest::LogCapture log;
  RHSeason season;
  EXPECT_FALSE(season.LoadSeason());
  EXPECT_EQ(Lines(log),
            std::vector<std::string>{
                "RHSeason::LogXMLError - ERROR - XML  error: RHSeason::LoadSeason - Null XML file"});
  EXPECT_EQ(season.NumTours(), 0);
}

TEST(SeasonFile, BuildsToursEventsAndBrackets) {
  RecordingStore store;
  RHSeason season;
  const Loaded got = Load(&season, Doc(Tour(Qualifier() + Event())), 3);
  ASSERT_TRUE(got.result);
  const RHTour* t = season.GetTour(0);
  ASSERT_NE(t, nullptr);
  // An index past the end or below 0 gives null, so callers can probe for a tour.
  EXPECT_EQ(season.GetTour(1), nullptr);
  EXPECT_EQ(season.GetTour(-1), nullptr);
  EXPECT_EQ(t->name, "Local");
  EXPECT_EQ(t->nPlayers, 8);
  // There is one member slot for each player of the tour, and -1 marks a slot that is not filled
  // yet.
  EXPECT_EQ(t->members, std::vector<int32_t>(8, -1));
  EXPECT_EQ(t->startCash, 500);
  EXPECT_EQ(t->gameCode, 3);
  EXPECT_EQ(t->nQualifierSpots, 2);
  EXPECT_EQ(t->qualifierPlayers, 8);
  EXPECT_FLOAT_EQ(t->playerFunction, 0.5f);
  EXPECT_EQ(t->achievements, &season.m_achievements);
  EXPECT_EQ(t->rankingEventCount, 1);
  const RHEvent* q = t->tourQualifier.get();
  EXPECT_EQ(q->m_type, kEventTourQualifier);
  EXPECT_EQ(q->m_format, 1);
  EXPECT_EQ(q->m_numMatches, 15) << "double elimination of 8: 2 x 8 - 1 slots";
  EXPECT_EQ(q->m_location, "Hawg Pen");
  EXPECT_EQ(q->m_handicapped, 1);
  EXPECT_EQ(q->m_entryFee, 20);
  const RHEvent* e = t->GetEvent(0);
  EXPECT_EQ(e->m_fieldSize, 8);
  // Eight players meet in 4 + 2 + 1 = 7 matches over 3 rounds. Rounds count from 0, so the final
  // is round 2 and match 6 is the last slot.
  EXPECT_EQ(e->m_numMatches, 7);
  EXPECT_EQ(e->m_numRounds, 3);
  EXPECT_EQ(e->m_finalRound, 2);
  EXPECT_EQ(e->m_week, 3);
  EXPECT_EQ(e->m_game, 3);
  EXPECT_EQ(e->m_winnersRaceTo, 5);
  EXPECT_EQ(e->m_season, &season);
  EXPECT_EQ(e->GetMatch(6)->m_bracket, 2) << "the final";
  // A race to 5 can reach 4-4 before the deciding game, which gives 2 x 5 - 1 = 9 games at most.
  EXPECT_EQ(e->GetMatch(0)->m_maxGames, 9);
  ASSERT_EQ(e->NumPayouts(), 4);
  // The index of a payout is not its place: entry 3 is the fourth payout and stands for place 5.
  EXPECT_EQ(e->GetPayout(3)->position, 5);
  EXPECT_EQ(e->GetPayout(3)->label, "Quarter-finals");
  EXPECT_EQ(e->GetPayout(0)->cash, 1000);
  EXPECT_EQ(e->GetPayout(0)->points, 100);
  // Matches hold a plain pointer to the storage of the season's opponents, so it has to be set
  // again once that storage has moved. The last slot of the qualifier is checked too, because the
  // qualifier is not in the event list and could be missed by a loop over it.
  season.RelinkOpponents();
  EXPECT_EQ(e->GetMatch(3)->m_opponents, season.m_opponents.data());
  EXPECT_EQ(q->GetMatch(14)->m_opponents, season.m_opponents.data());
}

TEST(SeasonFile, EventErrorTextIsCutTo255) {
  RecordingStore store;
  rhtest::LogCapture log;
  RHSeason season;
  season.LogEventError(std::string(300, 't'), "e", "x");
  const std::vector<std::string> lines = Lines(log);
  ASSERT_EQ(lines.size(), 1u);
  // The limit covers the text after the prefix: "tour " takes 5 characters and leaves room for 250
  // of the 300 letters. The event name and the message are cut off entirely.
  EXPECT_EQ(lines[0], kE + ("tour " + std::string(250, 't')));
  EXPECT_EQ(season.m_eventError, 1);
}

// The match-length table of one element.
struct LengthRun {
  RHMatchLengths table;
  std::vector<std::string> lines;
};
// Runs ReadMatchLength alone on the children of one Event element and returns the table with the
// lines logged.
LengthRun Lengths(const std::string& inside) {
  // rapidxml parses in place and its nodes point into this string, so the text must be writable
  // and must outlive the document.
  std::string text = "<Event>" + inside + "</Event>";
  rapidxml::xml_document<> doc;
  doc.parse<0>(text.data());
  RecordingStore store;
  RHSeason season;
  rhtest::LogCapture log;
  LengthRun run;
  // Every cell starts as -1, the mark for unset. A -1 in an expected row therefore means that the
  // reader found no value for that cell.
  for (auto& row : run.table)
    for (int32_t& v : row) v = -1;
  season.ReadMatchLength(run.table, doc.first_node(), "T", "E");
  run.lines = Lines(log);
  return run;
}
// One row of the table, one for each game from 0 to 6: winners' race, losers' race, winners'
// points, losers' points.
std::vector<int32_t> Row(const LengthRun& r, int i) {
  return {r.table[i][0], r.table[i][1], r.table[i][2], r.table[i][3]};
}

TEST(SeasonMatchLength, Rows) {
  const LengthRun only = Lengths("<MatchLength winnersRaceTo=\"9\" losersRaceTo=\"7\"/>");
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Row(only, i), (std::vector<int32_t>{9, 7, 50, 30}));
  EXPECT_TRUE(only.lines.empty());

  const LengthRun none = Lengths("");
  // Without a MatchLength element every game gets 7 and 5 with points 50 and 30, and the absence
  // is logged once, not once per game.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Row(none, i), (std::vector<int32_t>{7, 5, 50, 30}));
  EXPECT_EQ(none.lines, Errors("T", "E", {"Missing Match Length Node"}));

  const LengthRun games = Lengths(
      "<MatchLength winnersRaceTo=\"9\" losersRaceTo=\"7\"><EightBallPub winnersRaceTo=\"5\" "
      "losersRaceTo=\"4\"/>"
      "<EightBall winnersRaceTo=\"6\" losersRaceTo=\"5\"/><Snooker winnersRaceTo=\"4\"/><Rotation/>"
      "<Straight winnersRaceTo=\"1\" losersRaceTo=\"1\" winnersPoints=\"100\" "
      "losersPoints=\"75\"/></MatchLength>");
  // Rows 0 and 1 have no element of their own here and take the general race of 9 and 7.
  EXPECT_EQ(Row(games, 0), (std::vector<int32_t>{9, 7, 50, 30}));
  EXPECT_EQ(Row(games, 1), (std::vector<int32_t>{9, 7, 50, 30}));
  // A row with its own element takes no defaults, so the absent losers' race stays -1 and is
  // logged, and the points stay -1 without a line.
  EXPECT_EQ(Row(games, 2), (std::vector<int32_t>{4, -1, -1, -1}));
  EXPECT_EQ(Row(games, 3), (std::vector<int32_t>{6, 5, -1, -1}));
  // EightBallPub fills two rows, 4 and 5, while EightBall fills only row 3.
  EXPECT_EQ(Row(games, 4), (std::vector<int32_t>{5, 4, -1, -1}));
  EXPECT_EQ(Row(games, 5), (std::vector<int32_t>{5, 4, -1, -1}));
  EXPECT_EQ(Row(games, 6), (std::vector<int32_t>{1, 1, 100, 75}));
  EXPECT_EQ(games.lines, Errors("T", "E", {"Game missing event losers race to", "Unknown Game Type"}));

  // A game element without its winners' race counts as unset and takes every default.
  const LengthRun unset =
      Lengths("<MatchLength><Snooker losersRaceTo=\"3\"/><Straight winnersRaceTo=\"2\"/></MatchLength>");
  // The losers' race of 3 is overwritten, since the winners' race alone decides whether a row is
  // set. The general races are missing too and come in as -1, not as the 7 and 5 used when there
  // is no MatchLength at all.
  EXPECT_EQ(Row(unset, 2), (std::vector<int32_t>{-1, -1, 50, 30}));
  EXPECT_EQ(Row(unset, 6), (std::vector<int32_t>{2, -1, -1, -1}));
  EXPECT_EQ(unset.lines, Errors("T", "E",
                                {"Missing event winners race to", "Missing event losers race to",
                                 "Game missing event winners race to", "Game missing event losers race to",
                                 "Game missing event winners points", "Game missing event losers points"}));
}

// Payouts at these places for a field of n players.
struct PayoutRun {
  int added = 0;
  bool result = false;
  std::vector<std::string> lines;
};
// Runs ReadPayouts alone on a list of places. The order of the list is the order in the document,
// which the place rules depend on.
PayoutRun Pay(const std::vector<int>& places, int format, int nPlayers) {
  std::string text = "<Event>";
  for (int p : places)
    text += "<Payout position=\"" + std::to_string(p) + "\" label=\"L\" cash=\"10\" points=\"1\"/>";
  text += "</Event>";
  rapidxml::xml_document<> doc;
  doc.parse<0>(text.data());
  RecordingStore store;
  RHSeason season;
  RHEvent event;
  rhtest::LogCapture log;
  PayoutRun run;
  // The reader gets the first payout itself, not the Event around it, and goes on through the
  // siblings.
  run.result = season.ReadPayouts(&event, doc.first_node()->first_node(), "T", "E", format, nPlayers);
  run.added = event.NumPayouts();
  run.lines = Lines(log);
  return run;
}

TEST(SeasonPayouts, PlaceRulesOfBothFormats) {
  struct Row {
    std::vector<int> places;
    int format, players, added;
    bool result;
    std::vector<std::string> lines;
  };
  // For 64 players, single elimination wants 1 + 6 = 7 payouts and double elimination 2 x 6 = 12.
  // A wrong place stops the reading: the payouts before it stay, the result is false and no count
  // line follows. A wrong count is only logged and leaves the result true. Format -1 skips the
  // place rules, so 7, 1, 3 are all added, but 3 players still want 2 payouts.
  const Row rows[] = {
      {{1, 2, 3, 5, 9, 17, 33}, 0, 64, 7, true, {}},
      {{1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49}, 1, 64, 12, true, {}},
      {{1, 2, 3, 5}, 1, 64, 3, false, {"Payout, payout position error"}},
      {{1, 2, 3, 5, 9, 17, 33}, 0, 32, 7, true, {"Payout, too many payouts"}},
      {{1, 2, 3, 5, 9, 17}, 0, 64, 6, true, {"Payout, not enough payouts"}},
      {{1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33}, 1, 64, 11, true, {"Payout, not enough payouts"}},
      {{2, 1}, 0, 8, 0, false, {"Payout, first payout not for place 1"}},
      {{1, 3}, 1, 8, 1, false, {"Payout, second payout not for place 2"}},
      {{1, 2, 4}, 0, 8, 2, false, {"Payout, third payout not for place 3"}},
      {{1, 2, 3, 4}, 0, 8, 3, false, {"Payout, payout position error"}},
      {{7, 1, 3}, -1, 3, 3, true, {"Payout, too many payouts"}},
      {{1, 2}, -1, 3, 2, true, {}},
      {{1}, -1, 3, 1, true, {"Payout, not enough payouts"}},
  };
  for (const Row& r : rows) {
    const PayoutRun got = Pay(r.places, r.format, r.players);
    SCOPED_TRACE(::testing::Message() << "format " << r.format << ", " << r.players << " players, "
                                      << r.places.size() << " payouts");
    EXPECT_EQ(got.added, r.added);
    EXPECT_EQ(got.result, r.result);
    // An empty list of texts gives an empty list of lines, so rows without messages also prove
    // that nothing was logged.
    EXPECT_EQ(got.lines, Errors("T", "E", r.lines));
  }
}

TEST(SeasonPayouts, MissingValuesAreLogged) {
  // The first payout has no attributes and the second has an unusable value in each number. A
  // missing label is logged but an empty one is not. Format -1 with 2 players wants exactly 2
  // payouts, so no place or count line mixes in.
  std::string text = "<Event><Payout/><Payout position=\"-1\" label=\"\" cash=\"-1\" points=\"-1\"/></Event>";
  rapidxml::xml_document<> doc;
  doc.parse<0>(text.data());
  RecordingStore store;
  RHSeason season;
  RHEvent event;
  rhtest::LogCapture log;
  EXPECT_TRUE(season.ReadPayouts(&event, doc.first_node()->first_node(), "T", "E", -1, 2));
  EXPECT_EQ(Lines(log), Errors("T", "E",
                               {"Payout missing position", "Payout invalid position", "Payout missing label",
                                "Payout missing cash", "Payout invalid cash", "Payout missing points",
                                "Payout invalid points", "Payout invalid position", "Payout invalid cash",
                                "Payout invalid points"}));
  // Bad values do not drop a payout: both are added and the call still returns true.
  EXPECT_EQ(event.NumPayouts(), 2);
}

}  // namespace
