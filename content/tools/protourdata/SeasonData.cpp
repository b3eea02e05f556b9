/*
 * Builds the season's XML text in memory from two constant tables, one of the tours and one of
 * their events. SeasonXml walks the tours in order and appends each with its qualifier and events,
 * while helpers turn a tour's race lengths into a match length block and a purse into a ladder of
 * paid places. The helpers get the indent of their nesting depth, so the order of the appends is
 * the structure of the file. No state is kept between calls.
 */
#include "content/tools/protourdata/SeasonData.h"

#include <cstdio>

namespace protourdata {

namespace {

struct TourPlan {
  const char* name;
  int players, startCash, totalSpots;
  // Race lengths grow with the tour: winners', losers', snooker, pub, points.
  int winners, losers, snooker, pub, points;
  int purse;  // the winner's prize of a ranking event
  int rooms[2];
};

const TourPlan kTours[4] = {
    {"Local Tour", 64, 2000, 8, 3, 2, 2, 3, 50, 2000, {0, 1}},
    {"Regional Tour", 64, 5000, 8, 4, 3, 3, 4, 75, 6000, {2, 3}},
    {"National Tour", 32, 15000, 4, 5, 4, 4, 5, 100, 20000, {4, 5}},
    {"World Tour", 32, 40000, 4, 7, 5, 5, 6, 150, 60000, {6, 7}},
};

std::string Attr(const char* name, const std::string& value) {
  return std::string(" ") + name + "=\"" + value + "\"";
}
// A bool would land here and be written as 0 or 1, so SeasonXml passes "false" as text.
std::string Attr(const char* name, int value) { return Attr(name, std::to_string(value)); }

// Each step of extra adds one to the races and 25 points to Straight. The Local Tour with extra 1
// gives EightBall 4 and 3, Snooker 3 and 2, and Straight 75 and 62, as 50 * 3 / 4 is cut to 37
// first. Snooker and pub must stay at 2 or more after extra, or the losers race to 0.
std::string MatchLength(const TourPlan& t, int extra, const std::string& indent) {
  const int w = t.winners + extra, l = t.losers + extra;
  return indent + "<MatchLength" + Attr("winnersRaceTo", w) + Attr("losersRaceTo", l) + ">\n" + indent +
         "\t<EightBall" + Attr("winnersRaceTo", w) + Attr("losersRaceTo", l) + "/>\n" + indent +
         "\t<EightBallPub" + Attr("winnersRaceTo", t.pub + extra) + Attr("losersRaceTo", t.pub + extra - 1) +
         "/>\n" + indent + "\t<Snooker" + Attr("winnersRaceTo", t.snooker + extra) +
         Attr("losersRaceTo", t.snooker + extra - 1) + "/>\n" + indent + "\t<Straight" +
         Attr("winnersRaceTo", 1) + Attr("losersRaceTo", 1) + Attr("winnersPoints", t.points + 25 * extra) +
         Attr("losersPoints", t.points * 3 / 4 + 25 * extra) + "/>\n" + indent + "</MatchLength>\n";
}

// The paid places of a field: single elimination 1, 2, 3, 5, 9, ...;
// double elimination 1, 2, 3, 4, 5, 7, 9, 13, ...
std::string Payouts(int format, int players, int purse, int points, const std::string& indent) {
  std::vector<int> places = {1, 2, 3};
  if (format == 0) {
    // The losers sharing a place double with each round: 32 players give 5, 9 and 17, and 33 is
    // past the field.
    for (int p = 5; p <= players; p = 2 * p - 1) places.push_back(p);
  } else {
    // k counts the places, and the step doubles after each odd one from 5 on, because losers'
    // rounds come in pairs that knock out equally many. For 32 players this gives 4, 5, 7, 9, 13,
    // 17, 25.
    int step = 1, k = 4;
    for (int p = 4; p <= players; p += step, ++k) {
      places.push_back(p);
      if (k >= 5 && k % 2 == 1) step *= 2;
    }
  }
  auto label = [&](size_t i) -> std::string {
    const int first = places[i];
    // A shared place runs up to the next one, or to the end of the field: with 32 players in
    // double elimination, 9 reads 9th-12th and 25 reads 25th-32nd.
    const int last = i + 1 < places.size() ? places[i + 1] - 1 : players;
    if (first == 1) return "Winner";
    if (first == 2) return "Runner-up";
    if (format == 0) {
      const char* names[] = {"Semi-finalist", "Quarter-finalist", "Last 16",
                             "Last 32",       "Last 64",          "Last 128"};
      // i is at least 2 here, since places 1 and 2 have returned. The six names reach a field of
      // 128; place 129 of 256 becomes "Last 256".
      return i - 2 < 6 ? names[i - 2] : "Last " + std::to_string(last);
    }
    auto nth = [](int n) {
      const char* suffix = n % 100 >= 11 && n % 100 <= 13 ? "th"
                           : n % 10 == 1                  ? "st"
                           : n % 10 == 2                  ? "nd"
                           : n % 10 == 3                  ? "rd"
                                                          : "th";
      return std::to_string(n) + suffix;
    };
    return first == last ? nth(first) : nth(first) + "-" + nth(last);
  };
  std::string out;
  // The running values keep their fractions and only the written ones are cut, cash to a multiple
  // of 10. A purse of 2000 pays 2000, 1000, 600, 360, then 210 from 216.
  double cash = purse, pts = points;
  for (size_t i = 0; i < places.size(); ++i) {
    out += indent + "<Payout" + Attr("position", places[i]) + Attr("label", label(i)) +
           Attr("cash", static_cast<int>(cash) / 10 * 10) + Attr("points", static_cast<int>(pts)) + "/>\n";
    cash *= i == 0 ? 0.5 : 0.6;
    pts *= i == 0 ? 0.6 : 0.65;
  }
  return out;
}

const char* Format(int f) { return f == 0 ? "single elim" : "double elim"; }

// A null suffix ends a tour's list early, so the filled rows must come first.
struct EventPlan {
  const char* suffix;
  const char* cls;
  int format;
  int slot;       // the tour's nth week of its own
  int qualifier;  // players of its event qualifier, 0 for none
  int extra;      // added to the race lengths
  double purse;   // share of the tour's purse
};

// Weeks: tour t plays in the weeks 4k + t, so the tours never meet in a week.
const EventPlan kEvents[4][7] = {
    {{"Spring Classic", "ranking", 0, 0, 0, 0, 1.0},
     {"Open", "open", 0, 2, 0, 0, 0.6},
     {"Summer Classic", "ranking", 1, 4, 0, 0, 1.0},
     {"Elite Invitational", "elite", 0, 7, 32, 0, 0.8},
     {"Masters", "ranking_masters", 0, 9, 0, 1, 1.5},
     {"Championship", "ranking_champs", 1, 11, 0, 1, 2.0},
     {nullptr, nullptr, 0, 0, 0, 0, 0}},
    {{"Grand Prix", "ranking", 0, 0, 0, 0, 1.0},
     {"Open", "open", 1, 2, 0, 0, 0.6},
     {"Autumn Classic", "ranking", 0, 4, 0, 0, 1.0},
     {"Open Masters", "open_masters", 0, 6, 0, 0, 1.2},
     {"Elite Masters", "elite_masters", 1, 9, 32, 1, 1.4},
     {"Championship", "ranking_champs", 1, 11, 0, 1, 2.0},
     {nullptr, nullptr, 0, 0, 0, 0, 0}},
    {{"Grand Prix", "ranking", 0, 0, 0, 0, 1.0},
     {"Open", "open", 0, 2, 0, 0, 0.6},
     {"International", "ranking", 1, 3, 0, 0, 1.0},
     {"Elite Invitational", "elite", 0, 6, 32, 0, 0.8},
     {"Masters", "ranking_masters", 1, 8, 0, 1, 1.5},
     {"Open Championship", "open_champs", 0, 10, 0, 0, 1.2},
     {"Championship", "ranking_champs", 1, 12, 0, 1, 2.0}},
    {{"World Grand Prix", "ranking", 0, 0, 0, 0, 1.0},
     {"World Open", "open", 1, 2, 0, 0, 0.6},
     {"World Classic", "ranking", 0, 4, 0, 0, 1.0},
     {"World Elite Masters", "elite_masters", 0, 7, 32, 1, 1.4},
     {"World Elite Championship", "elite_champs", 1, 9, 32, 1, 1.6},
     {"World Masters", "ranking_masters", 1, 11, 0, 1, 1.5},
     {"World Championship", "ranking_champs", 1, 12, 0, 2, 2.0}},
};

}  // namespace

std::string SeasonXml(const std::vector<std::string>& rooms) {
  auto room = [&](int i) {
    // The index wraps round a short list, and an empty list gives an empty name instead of a
    // division by zero.
    return rooms.empty() ? std::string() : rooms[static_cast<size_t>(i) % rooms.size()];
  };
  std::string x = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Season>\n";
  for (int t = 0; t < 4; ++t) {
    const TourPlan& tp = kTours[t];
    const std::string short_ = std::string(tp.name).substr(0, std::string(tp.name).find(' '));
    x += "\t<Tour" + Attr("name", tp.name) + Attr("id", t) + Attr("nPlayers", tp.players) +
         Attr("fieldSize", tp.players) + Attr("startCash", tp.startCash) +
         Attr("nTotalSpots", tp.totalSpots) + ">\n";
    if (t > 0) {
      // Players of the tours below play for places on this tour.
      const int spots = t == 1 ? 4 : 2;
      // rooms[0] - 1 is the second room of the tour below, 1 for the Regional Tour. On tour 0 it
      // would be -1, which the test above rules out.
      x += "\t\t<Qualifier" + Attr("qualifierName", short_ + " Tour Qualifier") + Attr("nPlayers", 32) +
           Attr("nQualifierSpots", spots) +
           Attr("playerFunction", t == 1 ? "1.0" : (t == 2 ? "0.6" : "0.5")) +
           Attr("qualifierType", "double elim") + Attr("qualifierEntry", tp.startCash / 10) +
           Attr("qualifierHandicapped", "false") + Attr("qualifierlocation", room(tp.rooms[0] - 1)) + ">\n";
      x += MatchLength(tp, 0, "\t\t\t");
      x += Payouts(1, 32, 0, 0, "\t\t\t");
      x += "\t\t</Qualifier>\n";
    }
    int played = 0;
    for (const EventPlan& e : kEvents[t]) {
      if (!e.suffix) break;
      ++played;
      // Slots 0 to 12 stay within weeks 0 to 51. An event with a qualifier also needs the slot
      // before it free: the Local elite event in slot 7 is week 28, its qualifier week 24.
      const int week = 4 * e.slot + t;
      // The World Tour's suffixes hold the tour's word already; a suffix starting with W on
      // another tour would go without its tour's name.
      const std::string name = e.suffix[0] == 'W' ? std::string(e.suffix) : short_ + " " + e.suffix;
      const int players = e.qualifier ? 32 : tp.players;
      const bool elite = std::string(e.cls).rfind("elite", 0) == 0;
      const std::string location = room(tp.rooms[played % 2]);
      x += "\t\t<Event" + Attr("name", name) + Attr("type", Format(e.format)) + Attr("handicapped", "false") +
           Attr("entry", tp.startCash / 20 * (elite ? 2 : 1)) + Attr("class", e.cls) +
           Attr("nPlayers", players) + Attr("week", week) + Attr("location", location) + ">\n";
      x += MatchLength(tp, e.extra, "\t\t\t");
      if (e.qualifier) {
        // Half the field comes straight from the top of the ranking, half through the qualifier.
        x += "\t\t\t<Event_Qualifier" + Attr("qualifierName", name + " Qualifier") +
             Attr("nPlayers", e.qualifier) + Attr("nQualifierSpots", players / 2) +
             Attr("qualifierType", "single elim") + Attr("qualifierEntry", tp.startCash / 40) +
             Attr("qualifierHandicapped", "false") + Attr("nAutoQualifiers", players / 2) +
             Attr("week", week - 4) + Attr("qualifierlocation", room(tp.rooms[(played + 1) % 2])) + ">\n";
        // One shorter than the tour's races, except on the Local Tour, where Snooker would come
        // out as 1 and 0.
        x += MatchLength(tp, -1 + (tp.losers > 2 ? 0 : 1), "\t\t\t\t");
        x += Payouts(0, e.qualifier, tp.purse / 10, 0, "\t\t\t\t");
        x += "\t\t\t</Event_Qualifier>\n";
      }
      const bool ranking = std::string(e.cls).rfind("ranking", 0) == 0;
      x += Payouts(e.format, players, static_cast<int>(tp.purse * e.purse), ranking ? 200 + 100 * t : 0,
                   "\t\t\t");
      x += "\t\t</Event>\n";
    }
    x += "\t</Tour>\n";
  }
  x += "</Season>\n";
  return x;
}

}  // namespace protourdata
