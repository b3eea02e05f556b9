// The players file: read into the season's table, written from a roster.
#include <cstdio>
#include <iterator>
#include <rapidxml/rapidxml.hpp>
#include <rapidxml/rapidxml_print.hpp>
#include <string>

#include "careers/protour/ProTourXml.h"
#include "careers/protour/RHSeason.h"
#include "careers/protour/RHTour.h"
#include "engine/files/geFile.h"
#include "engine/log/geMessageLogger.h"
#include "engine/strings/geStrings.h"
#include "engine/strings/geXmlDepth.h"

using Node = rapidxml::xml_node<char>;

namespace {

// A missing node and a missing attribute both come back as null, so the readers below need one
// test for either case. The text returned lies in the parsed document and is valid only as long as
// that document and its buffer.
const char* Attr(Node* n, const char* name) {
  if (!n) return nullptr;
  rapidxml::xml_attribute<char>* a = n->first_attribute(name);
  return a ? a->value() : nullptr;
}
// An absent attribute leaves the target as it was, so defaults set beforehand survive. An
// attribute that is present but empty does overwrite it, with an empty string.
void Text(Node* n, const char* name, std::string* into) {
  if (const char* v = Attr(n, name)) *into = v;
}
void Real(Node* n, const char* name, double* into) {
  if (const char* v = Attr(n, name)) *into = protourxml::ReadDouble(v);
}
// The number goes through Cut16 before it is stored, although the field itself is 32 bits wide.
void Int16(Node* n, const char* name, int32_t* into) {
  if (const char* v = Attr(n, name)) *into = protourxml::Cut16(protourxml::ReadInt(v));
}

}  // namespace

// Reads one player element into a local record, then appends it to the season's table. False means
// that the table is full and nothing was changed. A missing section or attribute is no failure:
// the record keeps its default for that value.
bool RHSeason::ReadPlayer(Node* player) {
  if (m_numOpponents >= kSeasonOpponentSlots) return false;
  RHOpponent r;
  r.ideas = ShotIdeaMaskFromName("I_SUCK_PLAYER_SHOT_IDEAS", 0);
  // Minus one marks a value the file did not give. For the tour it also decides the end of this
  // method: a player whose tour is still -1 enters the table but joins no tour.
  r.skill_level = -1;
  r.tour = -1;
  if (Node* n = player->first_node("names")) {
    Text(n, "name", &r.name);
    Text(n, "realname", &r.realname);
    Text(n, "nickname", &r.nickname);
  }
  if (Node* n = player->first_node("info")) {
    Text(n, "hometown", &r.hometown);
    Text(n, "url", &r.url);
    Text(n, "url2", &r.url2);
    if (const char* v = Attr(n, "flag_id")) r.flag_id = protourxml::ReadInt(v);
    Text(n, "desc", &r.desc);
  }
  if (Node* n = player->first_node("ideas")) r.ideas = ShotIdeaMaskFromName(n->value(), r.ideas);
  if (Node* n = player->first_node("shot_profile")) {
    Real(n, "jack_up", &r.jack_up);
    Real(n, "short", &r.short_);
    Real(n, "medium", &r.medium);
    Real(n, "long", &r.long_);
    Real(n, "english", &r.english);
    Real(n, "draw", &r.draw);
    Real(n, "follow", &r.follow);
    // reverse_english is written but never read: the record keeps -1.0.
    Real(n, "high_velocity", &r.high_velocity);
    Real(n, "combo", &r.combo);
    Real(n, "bank", &r.bank);
    Real(n, "kick", &r.kick);
    Real(n, "masse", &r.masse);
    Real(n, "jump", &r.jump);
    Real(n, "carom", &r.carom);
    Real(n, "billiard", &r.billiard);
    // The variance element is nested in shot_profile, so a file without a shot profile leaves the
    // variance bounds at their defaults too.
    if (Node* v = n->first_node("variance")) {
      Real(v, "aim_min", &r.aim_min);
      Real(v, "aim_max", &r.aim_max);
      Real(v, "english_min", &r.english_min);
      Real(v, "english_max", &r.english_max);
      Real(v, "draw_min", &r.draw_min);
      Real(v, "draw_max", &r.draw_max);
      Real(v, "follow_min", &r.follow_min);
      Real(v, "follow_max", &r.follow_max);
      Real(v, "butt_angle_min", &r.butt_angle_min);
      Real(v, "butt_angle_max", &r.butt_angle_max);
      Real(v, "velocity_percent", &r.velocity_percent);
    }
  }
  if (Node* n = player->first_node("cueball_shape_profile")) {
    Real(n, "cluster_break", &r.cluster_break);
    Real(n, "path_down_line", &r.path_down_line);
    Real(n, "path_length", &r.path_length);
    Real(n, "rail_hits", &r.rail_hits);
    Real(n, "object_angle", &r.object_angle);
  }
  if (Node* n = player->first_node("mental_profile")) {
    Real(n, "state", &r.state);
    Real(n, "choke", &r.choke);
    Real(n, "distraction", &r.distraction);
    Real(n, "safety", &r.safety);
    Real(n, "crunch_cash", &r.crunch_cash);
  }
  if (Node* n = player->first_node("cues")) Text(n, "play", &r.play);
  // Only the play cue is taken from the file, and its name fills the other cue slots as well. The
  // break, jump, shaft and play_uk names that the writer puts out do not come back through this
  // reader.
  r.break_ = r.jump_cue = r.shaft = r.play_uk = r.spare = r.play;
  if (Node* n = player->first_node("pro_career_profile")) {
    Int16(n, "skill_level", &r.skill_level);
    Int16(n, "tour", &r.tour);
    if (Node* p = n->first_node("propensity_turnup")) {
      Int16(p, "ranking_event", &r.ranking_event);
      Int16(p, "open_event", &r.open_event);
      Int16(p, "higher_open_event", &r.higher_open_event);
    }
  }
  // The id is the player's index in the table, so it depends on the order in which players are
  // added. A human added before the file is read takes an earlier index and shifts the file's
  // players by one.
  const int i = m_numOpponents;
  r.id = i;
  // These fields describe a running season, not the player, so they are set here whatever the file
  // says.
  r.computer = 1;
  r.winnings = 0;
  r.in_match = 0;
  // The record is stored and counted before the tour hears of it, because AddOpponent receives
  // only the index and the tours look players up in this table.
  m_opponents[static_cast<size_t>(i)] = r;
  ++m_numOpponents;
  if (r.tour != -1)
    if (RHTour* tour = GetTour(r.tour)) tour->AddOpponent(i);
  return true;
}

// Returns false when the file is missing or malformed, in both cases before a player has been
// added. A file with more players than the table holds still counts as loaded, with the surplus
// skipped.
bool RHSeason::LoadOpponents() {
  std::unique_ptr<char[]> text = OpenProTourFile("players.xml");
  if (!text) {
    LogXMLError("RHSeason::LoadOpponents - Null XML file");
    return false;
  }
  // The parser works inside the text buffer and its nodes point into it. The buffer is declared
  // before the document, so it is also destroyed after it.
  rapidxml::xml_document<char> doc;
  // The nesting depth is measured before parsing because rapidxml descends one call deeper for
  // each nested element. It has to come first for another reason too: parsing rewrites the text.
  bool parsed = geXmlDepthWithin(text.get());
  if (parsed) {
    try {
      doc.parse<0>(text.get());
    } catch (const rapidxml::parse_error&) {
      parsed = false;
    }
  }
  if (!parsed) {
    LogXMLError("RHSeason::LoadOpponents - XML parse error");
    return false;
  }
  // A full tour names the player it lets go: the tours must know the table first.
  RelinkOpponents();
  // Parsed with flags 0, the XML declaration produces no node, so the first node is the root
  // element. Its name is not checked; only its direct children named "player" are read.
  Node* root = doc.first_node();
  for (Node* n = root ? root->first_node() : nullptr; n; n = n->next_sibling()) {
    if (std::string(n->name()) != "player") continue;
    if (!ReadPlayer(n)) {
      geLogPrintf(
          g_MessageLogger, 0, 0,
          "RHSeason::LoadOpponents - Whut Whoa - the table holds %d players, the rest of the file is skipped",
          kSeasonOpponentSlots);
      // ReadPlayer refuses only when the table is full, so the players that follow would be
      // refused as well.
      break;
    }
  }
  return true;
}

namespace {

// Builds the document in its own pool: every value is copied there.
class PlayersDocument {
 public:
  // The declaration goes in before the root so that it is printed first. Names and values given
  // here as literals are not copied into the pool, which is fine because literals outlive the
  // document.
  PlayersDocument() {
    Node* decl = m_doc.allocate_node(rapidxml::node_declaration);
    decl->append_attribute(m_doc.allocate_attribute("version", "1.0"));
    decl->append_attribute(m_doc.allocate_attribute("encoding", "utf-8"));
    m_doc.append_node(decl);
    m_root = m_doc.allocate_node(rapidxml::node_element, "Players");
    m_doc.append_node(m_root);
  }
  Node* Root() { return m_root; }
  // Copies the value but not the element name, so callers must pass a name that lives as long as
  // the document, such as a literal. A null value gives an element without text.
  Node* Child(Node* parent, const char* name, const char* value = nullptr) {
    Node* n =
        m_doc.allocate_node(rapidxml::node_element, name, value ? m_doc.allocate_string(value) : nullptr);
    parent->append_node(n);
    return n;
  }
  void Text(Node* n, const char* name, const std::string& value) {
    // The value passes through a fixed buffer, which limits an attribute to 1023 characters and
    // the terminator.
    char cut[1024];
    GE_strcpy_s(cut, sizeof(cut), value.c_str());
    n->append_attribute(m_doc.allocate_attribute(name, m_doc.allocate_string(cut)));
  }
  void Real(Node* n, const char* name, double value) {
    // Large enough for the longest "%f" result: the largest double has 309 digits before the
    // point, plus a sign, the point and six decimals. Those six decimals are also the precision
    // kept in the file: 0.0224 is written as 0.022400.
    char text[400];
    std::snprintf(text, sizeof(text), "%f", value);
    n->append_attribute(m_doc.allocate_attribute(name, m_doc.allocate_string(text)));
  }
  void Int(Node* n, const char* name, int32_t value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    n->append_attribute(m_doc.allocate_attribute(name, m_doc.allocate_string(text)));
  }
  std::string Print() const {
    std::string out;
    rapidxml::print(std::back_inserter(out), m_doc);
    return out;
  }

 private:
  // Owns the memory of the whole tree; m_root points into it, and callers keep node pointers only
  // while this object lives.
  rapidxml::xml_document<char> m_doc;
  Node* m_root;
};

}  // namespace

// Writes count records under one Players root, using the element and attribute names that
// ReadPlayer looks for; a renamed one must change on both sides. The document is finished in
// memory before the file is opened. With a count of 0 the root is written without players.
bool Write_PlayersXML(const RHOpponent* records, int count, const char* path) {
  PlayersDocument d;
  for (int i = 0; i < count; ++i) {
    const RHOpponent& r = records[i];
    Node* p = d.Child(d.Root(), "player");
    Node* n = d.Child(p, "names");
    d.Text(n, "name", r.name);
    d.Text(n, "realname", r.realname);
    d.Text(n, "nickname", r.nickname);
    n = d.Child(p, "info");
    d.Text(n, "hometown", r.hometown);
    d.Text(n, "url", r.url);
    d.Text(n, "url2", r.url2);
    d.Int(n, "flag_id", r.flag_id);
    d.Text(n, "desc", r.desc);
    d.Child(p, "ideas", ShotIdeaMaskName(r.ideas));
    n = d.Child(p, "shot_profile");
    d.Real(n, "jack_up", r.jack_up);
    d.Real(n, "short", r.short_);
    d.Real(n, "medium", r.medium);
    d.Real(n, "long", r.long_);
    d.Real(n, "english", r.english);
    d.Real(n, "draw", r.draw);
    d.Real(n, "follow", r.follow);
    d.Real(n, "reverse_english", r.reverse_english);
    d.Real(n, "high_velocity", r.high_velocity);
    d.Real(n, "combo", r.combo);
    d.Real(n, "bank", r.bank);
    d.Real(n, "kick", r.kick);
    d.Real(n, "masse", r.masse);
    d.Real(n, "jump", r.jump);
    d.Real(n, "carom", r.carom);
    d.Real(n, "billiard", r.billiard);
    Node* v = d.Child(n, "variance");
    d.Real(v, "aim_min", r.aim_min);
    d.Real(v, "aim_max", r.aim_max);
    d.Real(v, "english_min", r.english_min);
    d.Real(v, "english_max", r.english_max);
    d.Real(v, "draw_min", r.draw_min);
    d.Real(v, "draw_max", r.draw_max);
    d.Real(v, "follow_min", r.follow_min);
    d.Real(v, "follow_max", r.follow_max);
    d.Real(v, "butt_angle_min", r.butt_angle_min);
    d.Real(v, "butt_angle_max", r.butt_angle_max);
    d.Real(v, "velocity_percent", r.velocity_percent);
    n = d.Child(p, "cueball_shape_profile");
    d.Real(n, "cluster_break", r.cluster_break);
    d.Real(n, "path_down_line", r.path_down_line);
    d.Real(n, "path_length", r.path_length);
    d.Real(n, "rail_hits", r.rail_hits);
    d.Real(n, "object_angle", r.object_angle);
    n = d.Child(p, "mental_profile");
    d.Real(n, "state", r.state);
    d.Real(n, "choke", r.choke);
    d.Real(n, "distraction", r.distraction);
    d.Real(n, "safety", r.safety);
    d.Real(n, "crunch_cash", r.crunch_cash);
    n = d.Child(p, "cues");
    d.Text(n, "play", r.play);
    d.Text(n, "break", r.break_);
    d.Text(n, "jump", r.jump_cue);
    d.Text(n, "shaft", r.shaft);
    d.Text(n, "play_uk", r.play_uk);
    d.Text(n, "spare", "");
    n = d.Child(p, "pro_career_profile");
    d.Int(n, "skill_level", r.skill_level);
    d.Int(n, "tour", r.tour);
    Node* t = d.Child(n, "propensity_turnup");
    d.Int(t, "ranking_event", r.ranking_event);
    d.Int(t, "open_event", r.open_event);
    d.Int(t, "higher_open_event", r.higher_open_event);
  }
  const std::string text = d.Print();
  geFile file;
  // The path is tested before Open sees it, so a null path is reported as a failure with an empty
  // name in the log.
  if (!path || !file.Open(path, geFile::kWrite | geFile::kCreate, geFile::kShareNone)) {
    geLogPrintf(g_MessageLogger, 0, 0, "Write_PlayersXML - can't open %s for writing", path ? path : "");
    return false;
  }
  const int wrote = file.Write(text.data(), static_cast<int>(text.size()));
  // The file is closed before the byte count is judged, so the handle is released on success and
  // on a short write alike.
  file.Close();
  if (wrote != static_cast<int>(text.size())) {
    geLogPrintf(g_MessageLogger, 0, 0, "Write_PlayersXML - can't write %s", path);
    return false;
  }
  return true;
}
