/*
 * Reads a table's text file into measurements and look values, and writes the XML description that
 * joins the two. ReadTableFile goes through the lines itself for the look keys and a few checks,
 * then gives the whole text to the measurement parser, and last compares the ball set with the
 * table type that parser found. Its errors name the file, and the line where it knows it.
 * Description checks nothing: it indexes the name arrays with the table and cloth types, so it
 * should get only what ReadTableFile accepted.
 */
#include "content/tools/tabledesign/TableLook.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "physics/table/TableParameters.h"

namespace tabledesign {

namespace {

// Indexed by tableType, so the order must follow the values of the TABLE_ constants.
const char* const kTypeNames[6] = {"TABLE_POOL_CHAMP", "TABLE_SNOOKER",  "TABLE_BILLIARDS",
                                   "TABLE_POOL_BAR",   "TABLE_POOL_PUB", "TABLE_POOL_TENFOOT"};
const char* const kFeltNames[3] = {"FELT_TYPE_SMOOTH", "FELT_TYPE_FUZZY", "FELT_TYPE_SMOOTH_FINE"};
// BallFitsTable relies on these positions: 0 to 7 are the pool sets, 8 snooker, 9 billiards, 10
// pub.
const char* const kBallNames[11] = {"BALL_POOL_STYLE1", "BALL_POOL_STYLE2", "BALL_POOL_STYLE3",
                                    "BALL_POOL_STYLE4", "BALL_POOL_STYLE5", "BALL_POOL_STYLE6",
                                    "BALL_POOL_STYLE7", "BALL_POOL_STYLE8", "BALL_SNOOKER",
                                    "BALL_BILLIARDS",   "BALL_PUB"};
const char* const kConditionNames[4] = {"BALL_CONDITION_DIRTY", "BALL_CONDITION_NORMAL",
                                        "BALL_CONDITION_CLEAN", "BALL_CONDITION_PRISTINE"};
// The scene clears its cube maps with trunc(shinyness x 200) as a byte of alpha.
constexpr float kMaxShinyness = 255.0f / 200.0f;

// Also drops the carriage return that getline leaves on files with Windows line ends. Text of
// blanks only gives an empty string.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r") + 1 - a);
}

int IndexOf(const std::string& s, const char* const* names, int count) {
  for (int i = 0; i < count; ++i)
    if (s == names[i]) return i;
  return -1;
}

// Exactly `count` finite numbers separated by blanks, each within [lo, hi]
// (above lo when `open`).
bool Numbers(const std::string& text, int count, float lo, float hi, bool open, float* out,
             std::string* why) {
  const char* p = text.c_str();
  for (int i = 0; i < count; ++i) {
    char* end = nullptr;
    const float v = std::strtof(p, &end);
    // Three refusals: nothing was parsed, the value is infinite or not a number, or something
    // other than a blank follows it, as in "0.5x" or "0.1,0.2". Too few numbers end here as well:
    // for "0.1 0.2" with a count of 3, the third strtof finds nothing.
    if (end == p || !std::isfinite(v) || (*end != '\0' && *end != ' ' && *end != '\t')) {
      *why = count == 1 ? "not a number: " + text : "needs " + std::to_string(count) + " numbers: " + text;
      return false;
    }
    if (v < lo || v > hi || (open && v == lo)) {
      char range[96];
      std::snprintf(range, sizeof range, open ? " must be above %g and at most %g" : " must be from %g to %g",
                    lo, hi);
      *why = Trim(std::string(p, static_cast<const char*>(end))) + range;
      return false;
    }
    // Stored as it is read, so when a later number is refused the earlier ones have already
    // replaced the defaults.
    out[i] = v;
    p = end;
  }
  // Catches extra text: "1 2" with a count of 1 passes the loop and is refused here.
  if (!Trim(p).empty()) {
    *why = "needs " + std::to_string(count) + (count == 1 ? " number: " : " numbers: ") + text;
    return false;
  }
  return true;
}

// Six significant digits hide the float's rounding: 0.35f is written as 0.35 and not as
// 0.349999994.
std::string Fmt(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

// Goes through the input once, so the "&" of an entity just added is not escaped again. Quotes are
// included because the result is also used inside attributes.
std::string XmlEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The ball set a table type is built for: its mesh and cloth are scaled by it.
bool BallFitsTable(int ball, int32_t tableType) {
  switch (tableType) {
    case TABLE_SNOOKER:
      return ball == 8;
    case TABLE_BILLIARDS:
      return ball == 9;
    case TABLE_POOL_PUB:
      return ball == 10;
    default:
      return ball >= 0 && ball <= 7;
  }
}

}  // namespace

int32_t TableLook::ProCue(int32_t tableType) const {
  // A value given in the file wins, 0 included; only the default of -1 falls back to the table
  // type.
  return useProCue >= 0 ? useProCue : (tableType == TABLE_SNOOKER ? 1 : 0);
}

bool ReadTableFile(const std::string& file, const std::string& text, TableMeasurements* m, TableLook* look,
                   std::string* error) {
  int lineNo = 0;
  // Holds lineNo by reference and so reports the line being read at the time of the call. It
  // returns false to allow `return fail(...)`.
  auto fail = [&](const std::string& why) {
    if (error) *error = file + ": line " + std::to_string(lineNo) + ": " + why;
    return false;
  };
  // Each entry points into *look, so Numbers writes straight to the field. A count of 3 must go
  // with an array of three floats.
  struct LookKey {
    const char* key;
    int count;
    float lo, hi;
    bool open;  // the low end itself is refused (the renderer takes 0 for unset)
    float* value;
  } keys[] = {{"feltDetailAlpha", 1, 0.0f, 1.0f, false, &look->feltDetailAlpha},
              {"bottomBrightness", 3, 0.0f, 1.0f, false, look->bottomBrightness},
              {"bottomContrast", 1, 0.0f, 4.0f, true, &look->bottomContrast},
              {"bedShadowContrast", 1, 0.0f, 4.0f, true, &look->bedShadowContrast},
              {"bedShadowBrightness", 3, 0.0f, 1.0f, false, look->bedShadowBrightness},
              {"bedSpecularAdjust", 1, 0.0f, 4.0f, true, &look->bedSpecularAdjust},
              {"bedSpecularPowerAdjust", 1, 0.0f, 4.0f, true, &look->bedSpecularPowerAdjust}};
  std::vector<std::string> seen;
  int ballLine = 0;
  int ball = 0;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    ++lineNo;
    std::string body = Trim(line);
    // Must be tested before the comment is cut off, as the cut at "#" would remove the whole line.
    // "#= bottomContrast = 1.5 # body" loses its first two characters, then everything from the
    // next "#", and leaves "bottomContrast = 1.5".
    const bool lookLine = body.rfind("#=", 0) == 0;
    if (lookLine) body = body.substr(2);
    const size_t hash = body.find('#');
    if (hash != std::string::npos) body.erase(hash);
    body = Trim(body);
    if (body.empty()) {
      if (lookLine) return fail("expected #= key = value");
      continue;
    }
    const size_t eq = body.find('=');
    if (eq == std::string::npos) {
      if (lookLine) return fail("expected #= key = value");
      continue;  // the measurement reader reports it
    }
    const std::string key = Trim(body.substr(0, eq)), value = Trim(body.substr(eq + 1));
    std::string why;
    if (!lookLine) {
      // Measurement lines the description copies: checked here, read by the measurement reader.
      if (key == "ballType") {
        // The index and its line are kept for the check after the loop, because the table type is
        // not known yet.
        ball = IndexOf(value, kBallNames, 11);
        if (ball < 0) return fail("unknown ball type " + value);
        ballLine = lineNo;
      } else if (key == "condition") {
        if (IndexOf(value, kConditionNames, 4) < 0) return fail("unknown ball condition " + value);
      } else if (key == "shinyness") {
        float s = 0.0f;
        if (!Numbers(value, 1, 0.0f, kMaxShinyness, false, &s, &why)) return fail("shinyness " + why);
      }
      continue;
    }
    // Only look keys are compared here; measurement lines have already left through the continue
    // above.
    for (const std::string& k : seen)
      if (k == key) return fail(key + " given twice");
    seen.push_back(key);
    if (key == "useProCue") {
      if (value != "0" && value != "1") return fail("useProCue must be 0 or 1: " + value);
      look->useProCue = value == "1" ? 1 : 0;
      continue;
    }
    bool known = false;
    for (const LookKey& k : keys)
      if (key == k.key) {
        known = true;
        if (!Numbers(value, k.count, k.lo, k.hi, k.open, k.value, &why)) return fail(key + " " + why);
      }
    if (!known) return fail("unknown look key " + key);
  }
  std::string measurementError;
  // Gets the unchanged text, look lines included, which it takes for comments. It runs after the
  // loop, so a bad look line is reported before a bad measurement.
  if (!m->Parse(text, &measurementError)) {
    if (error) *error = file + ": " + measurementError;
    return false;
  }
  if (!BallFitsTable(ball, m->tableType)) {
    // Turns the counter back so that the message points at the ball line and not at the end of the
    // file.
    lineNo = ballLine;
    return fail(std::string(kBallNames[ball]) + " does not suit a " + kTypeNames[m->tableType] + " table");
  }
  return true;
}

std::string Description(const TableMeasurements& m, const TableLook& look) {
  // Reads c[0] to c[2], so the pointer must lead to three floats.
  auto rgb = [](const char* name, const float* c) {
    return std::string("    <") + name + " r=\"" + Fmt(c[0]) + "\" g=\"" + Fmt(c[1]) + "\" b=\"" + Fmt(c[2]) +
           "\"/>\n";
  };
  auto value = [](const char* name, float v) {
    return std::string("    <") + name + ">" + Fmt(v) + "</" + name + ">\n";
  };
  std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<RH4TableDesc>\n  <TableData>\n";
  s += "    <tableName>" + XmlEscape(m.name) + "</tableName>\n";
  s += "    <tableDisplayName>" + XmlEscape(m.displayName) + "</tableDisplayName>\n";
  s += "    <tableDesc>" + XmlEscape(m.description) + "</tableDesc>\n";
  s += std::string("    <tableType>") + kTypeNames[m.tableType] + "</tableType>\n";
  s += rgb("feltColor", m.feltColor);
  s += std::string("    <feltType>") + kFeltNames[m.feltType] + "</feltType>\n";
  s += value("feltDetailAlpha", look.feltDetailAlpha);
  // ProCue settles the -1 default here, so that marker is never written to the file.
  s += "    <ballInfo type=\"" + XmlEscape(m.ballType) + "\" condition=\"" + XmlEscape(m.condition) +
       "\" shinyness=\"" + Fmt(m.shinyness) + "\" useProCue=\"" + std::to_string(look.ProCue(m.tableType)) +
       "\"/>\n";
  s += rgb("bottomBrightness", look.bottomBrightness);
  s += value("bottomContrast", look.bottomContrast);
  s += value("bedShadowContrast", look.bedShadowContrast);
  s += rgb("bedShadowBrightness", look.bedShadowBrightness);
  s += value("bedSpecularAdjust", look.bedSpecularAdjust);
  s += value("bedSpecularPowerAdjust", look.bedSpecularPowerAdjust);
  s += "  </TableData>\n</RH4TableDesc>\n";
  return s;
}

}  // namespace tabledesign
