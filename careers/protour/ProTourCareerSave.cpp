// The career blob: the whole season as the profile keeps it (version 4), and
// its reader, which also takes the older opponent entries of versions 0 to 2.
// The reader trusts nothing it is given: every length, count, size and id is
// checked before anything is allocated or indexed by it.
#include <cstdint>
#include <cstring>
#include <limits>

#include "careers/protour/RHEvent.h"
#include "careers/protour/RHMatch.h"
#include "careers/protour/RHSeason.h"
#include "careers/protour/RHTour.h"
#include "engine/files/geMemStream.h"
#include "engine/log/geMessageLogger.h"

namespace {

// Written as the first field of the blob. Raise it when the layout changes, and teach ReadCareer
// the difference, since it chooses the opponent layout by this number.
constexpr int kCareerVersion = 4;

}  // namespace

// Writes into one buffer of the write limit with a moving cursor; past the
// limit it takes nothing more and reports the overflow.
class CareerBlobWriter {
 public:
  // Discards what the vector held and takes the full write limit at once, so no later write
  // reallocates it. Finish must be called to cut off the unused zeros.
  explicit CareerBlobWriter(std::vector<uint8_t>* out) : m_out(out) {
    m_out->assign(static_cast<size_t>(RHSeason::kCareerWriteLimit), 0);
  }
  // The bytes are laid out by shifts, lowest first, so the stored number does not depend on the
  // machine's byte order.
  void I32(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    const uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
    Bytes(b, 4);
  }
  void U8(uint8_t v) { Bytes(&v, 1); }
  // The bit pattern is stored as an integer, so the float comes back exactly as it was.
  void F32(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    I32(static_cast<int32_t>(u));
  }
  // A byte length and then the characters, without a closing zero; an empty text takes four bytes.
  void Text(const std::string& s) {
    I32(static_cast<int32_t>(s.size()));
    Bytes(s.data(), s.size());
  }
  void Doubles(const double* const* values, int n) {
    // The prefix counts bytes, not values: 27 doubles are announced as 216. BlobReader::Block
    // relies on it to accept a block of another length.
    I32(n * 8);
    for (int i = 0; i < n; ++i) Bytes(values[i], 8);
  }
  void Bytes(const void* p, size_t n) {
    // A field goes in whole or not at all. The flag stays set, so a small field cannot slip in
    // after a larger one that was dropped and shift everything behind it.
    if (m_overflow || m_used + n > m_out->size()) {
      m_overflow = true;
      return;
    }
    // An empty source may hand over a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (n) std::memcpy(m_out->data() + m_used, p, n);
    m_used += n;
  }
  bool Overflow() const { return m_overflow; }
  // Cuts the buffer to what was written; its size, or -1 (empty) after an overflow.
  int Finish() {
    // After an overflow the vector is emptied, so a caller that overlooks the -1 does not find a
    // career cut short in it.
    m_out->resize(m_overflow ? 0 : m_used);
    return m_overflow ? -1 : static_cast<int>(m_used);
  }

 private:
  std::vector<uint8_t>* m_out;
  size_t m_used = 0;
  bool m_overflow = false;
};

namespace {

// Reads fields with a failure that sticks: after the first one the cursor stays put and numbers
// come back as zero. A caller can therefore read a run of fields and test Ok once, but must do so
// before using them as an index or a size.
class BlobReader {
 public:
  explicit BlobReader(geMemStream& s) : m_s(s) {}
  int Left() const { return m_s.m_size - m_s.Tell(); }
  bool Ok() const { return m_ok; }
  // Stops the read with a log line naming what was wrong.
  bool Fail(const char* what) {
    // Only the first failure is logged, since those that follow are its consequences.
    if (m_ok)
      geLogPrintf(g_MessageLogger, 0, 0, "RHSeason::ReadCareer - Whut Whoa - %s at byte %d", what,
                  m_s.Tell());
    m_ok = false;
    return false;
  }
  bool Take(void* p, int n) {
    if (!m_ok) return false;
    // The length is compared with what is left instead of being added to the position, so a huge
    // stored length cannot overflow the sum.
    if (n < 0 || n > Left()) return Fail("field runs past the end");
    m_s.Read(p, n);
    return true;
  }
  bool Skip(int n) {
    if (!m_ok) return false;
    if (n < 0 || n > Left()) return Fail("field runs past the end");
    m_s.Seek(n, 1);
    return true;
  }
  int32_t I32() {
    uint8_t b[4] = {};
    if (!Take(b, 4)) return 0;
    // Each byte is widened to unsigned first; shifting a byte of 128 or more by 24 as a signed int
    // would not fit.
    return static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                                uint32_t(b[3]) << 24);
  }
  uint8_t U8() {
    uint8_t b = 0;
    Take(&b, 1);
    return b;
  }
  float F32() {
    const uint32_t u = static_cast<uint32_t>(I32());
    float f;
    std::memcpy(&f, &u, 4);
    return f;
  }
  // A count that must lie within 0 to max.
  int32_t Count(int32_t max, const char* what) {
    const int32_t n = I32();
    // Answers zero on failure, so a loop or an allocation driven by the count does nothing.
    if (m_ok && (n < 0 || n > max)) {
      Fail(what);
      return 0;
    }
    return n;
  }
  std::string Text(size_t keep = std::numeric_limits<size_t>::max()) {
    const int32_t n = I32();
    if (!m_ok) return {};
    if (n < 0 || n > Left()) {
      Fail("text runs past the end");
      return {};
    }
    // The length was checked against the bytes left, so the string is built straight from the
    // stream's memory.
    std::string s(reinterpret_cast<const char*>(m_s.m_cursor), static_cast<size_t>(n));
    m_s.Seek(n, 1);
    // The limit trims the text but not the cursor: of 600 stored characters with a limit of 511,
    // 511 are kept and all 600 are passed.
    if (s.size() > keep) s.resize(keep);
    return s;
  }
  // A block: the first bytes up to the field's size are copied (the rest of
  // the field stays zero), and the cursor moves on by the stored length.
  bool Block(void* field, int fieldSize) {
    const int32_t n = I32();
    if (!m_ok) return false;
    if (n < 0 || n > Left()) return Fail("block runs past the end");
    // A stored block of 100 bytes read into 216 fills the first 100 and leaves 116 zeros; one of
    // 300 fills all 216 and the cursor still moves by 300.
    std::memset(field, 0, static_cast<size_t>(fieldSize));
    std::memcpy(field, m_s.m_cursor, static_cast<size_t>(n < fieldSize ? n : fieldSize));
    m_s.Seek(n, 1);
    return true;
  }
  bool Doubles(double* const* values, int n) {
    // Sized for the largest group, the 27 profile values, so n must not exceed 27. The detour
    // through a buffer allows the target doubles to lie anywhere in the record.
    uint8_t bytes[27 * 8];
    if (!Block(bytes, n * 8)) return false;
    for (int i = 0; i < n; ++i) std::memcpy(values[i], bytes + 8 * i, 8);
    return true;
  }

 private:
  geMemStream& m_s;
  bool m_ok = true;
};

// The 27 profile doubles of the variance and shot profile, then the 5 of the
// cue-ball shape and the 5 mental values, in the record's order.
template <class O, class D>
void ProfileFields(O& o, D* variance[27], D* shape[5], D* mental[5]) {
  // This order is the save format. Writer and reader both take it from here, so moving an entry
  // would put old saves' values into the wrong fields. The template serves a const opponent when
  // writing and a changeable one when reading.
  D* v[27] = {&o.aim_min,
              &o.aim_max,
              &o.english_min,
              &o.english_max,
              &o.draw_min,
              &o.draw_max,
              &o.follow_min,
              &o.follow_max,
              &o.butt_angle_min,
              &o.butt_angle_max,
              &o.velocity_percent,
              &o.jack_up,
              &o.short_,
              &o.medium,
              &o.long_,
              &o.english,
              &o.draw,
              &o.follow,
              &o.reverse_english,
              &o.high_velocity,
              &o.combo,
              &o.bank,
              &o.kick,
              &o.masse,
              &o.jump,
              &o.carom,
              &o.billiard};
  D* s[5] = {&o.cluster_break, &o.path_down_line, &o.path_length, &o.rail_hits, &o.object_angle};
  D* m[5] = {&o.state, &o.choke, &o.distraction, &o.safety, &o.crunch_cash};
  // Copies the pointers, not the doubles. The sizes are taken from the local arrays because the
  // array parameters are really pointers, whose sizeof would be that of one pointer.
  std::memcpy(variance, v, sizeof v);
  std::memcpy(shape, s, sizeof s);
  std::memcpy(mental, m, sizeof m);
}

void WriteOpponent(CareerBlobWriter& w, const RHOpponent& o) {
  w.I32(o.id);
  for (const std::string* s : {&o.name, &o.realname, &o.nickname, &o.hometown, &o.url, &o.url2}) w.Text(*s);
  w.I32(o.flag_id);
  w.I32(o.ideas);
  const double *v[27], *s[5], *m[5];
  ProfileFields(o, v, s, m);
  w.Doubles(v, 27);
  w.Doubles(s, 5);
  w.Doubles(m, 5);
  for (const std::string* c : {&o.play, &o.break_, &o.jump_cue, &o.shaft, &o.play_uk, &o.spare}) w.Text(*c);
  w.Text(o.desc);
  // Length of the tail that follows: three numbers (12 bytes), the match flag padded to 4, and
  // four more numbers (16).
  w.I32(32);
  const int32_t before[3] = {o.computer, o.skill_level, o.winnings};
  for (int32_t x : before) {
    const uint32_t u = static_cast<uint32_t>(x);
    const uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
    w.Bytes(b, 4);
  }
  // The flag needs one byte, but the three zeros after it keep the tour at offset 16, where
  // ReadOpponent looks for it.
  const uint8_t inMatch[4] = {o.in_match, 0, 0, 0};
  w.Bytes(inMatch, 4);
  for (int32_t x : {o.tour, o.ranking_event, o.open_event, o.higher_open_event}) {
    const uint32_t u = static_cast<uint32_t>(x);
    const uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
    w.Bytes(b, 4);
  }
}

int32_t Le32(const uint8_t* b) {
  return static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                              uint32_t(b[3]) << 24);
}

bool ReadOpponent(BlobReader& r, RHOpponent& o, bool older) {
  // Starts from defaults, because an older entry has no home town, links or flag and those fields
  // would otherwise keep the slot's former values.
  o = RHOpponent();
  o.id = r.I32();
  o.name = r.Text();
  o.realname = r.Text();
  o.nickname = r.Text();
  if (!older) {
    o.hometown = r.Text();
    o.url = r.Text();
    o.url2 = r.Text();
    o.flag_id = r.I32();
  }
  o.ideas = r.I32();
  double *v[27], *s[5], *m[5];
  ProfileFields(o, v, s, m);
  // The three results can be ignored: a failure sticks in the reader and is answered at the end.
  r.Doubles(v, 27);
  r.Doubles(s, 5);
  r.Doubles(m, 5);
  // Large enough for the older tail of 36 bytes; the current one uses 32.
  uint8_t tail[36] = {};
  if (older) {
    const int32_t n = r.I32();
    // The stored length is two short of the bytes to pass over: 10 skips 12, and -2 skips none.
    // Skip checks the end again, since a length that just fits may not fit with the two added.
    if (r.Ok() && (n < -2 || n > r.Left())) return r.Fail("length out of range");
    r.Skip(n + 2);
    // The bytes stepped over above are not interpreted, so an older entry gets these fixed values
    // in the six fields that the current layout stores as texts.
    o.play = "c100";
    o.break_ = "c104";
    o.jump_cue = "c121";
    o.shaft = "c100";
    o.play_uk = "c153";
    o.spare = "";
    o.desc = r.Text(511);
    r.Block(tail, 36);
    o.computer = Le32(tail);
    // The older tail has four more bytes after the first number, which are not used, so this field
    // and those after it lie four bytes further on than in the current tail.
    o.skill_level = Le32(tail + 8);
    o.winnings = Le32(tail + 12);
    o.in_match = tail[16];
    o.tour = Le32(tail + 20);
    o.ranking_event = Le32(tail + 24);
    o.open_event = Le32(tail + 28);
    o.higher_open_event = Le32(tail + 32);
  } else {
    for (std::string* c : {&o.play, &o.break_, &o.jump_cue, &o.shaft, &o.play_uk, &o.spare}) *c = r.Text();
    o.desc = r.Text();
    r.Block(tail, 32);
    // These offsets mirror the tail built in WriteOpponent; change both together.
    o.computer = Le32(tail);
    o.skill_level = Le32(tail + 4);
    o.winnings = Le32(tail + 8);
    o.in_match = tail[12];
    o.tour = Le32(tail + 16);
    o.ranking_event = Le32(tail + 20);
    o.open_event = Le32(tail + 24);
    o.higher_open_event = Le32(tail + 28);
  }
  // Skill comes from the players file's 16-bit field.
  if (r.Ok() && (o.skill_level < INT16_MIN || o.skill_level > INT16_MAX)) return r.Fail("skill out of range");
  return r.Ok();
}

// An id of a season player: inside the table, or -1 (empty) or -2 (a bye).
bool ValidId(int32_t id, int32_t count) { return id >= -2 && id < count; }

}  // namespace

// ---- match

void RHMatch::WriteCareer(CareerBlobWriter& w) const {
  // ReadMatchEntry takes the first three of these numbers and steps over the other five as 20
  // bytes, so their count and order must stay in step with it.
  for (int32_t v : {m_player1, m_player2, m_index, m_game, m_raceTo, m_pointsTarget, m_maxGames, m_tourIndex})
    w.I32(v);
  w.U8(m_over);
  w.U8(m_winnerBreaks);
  w.I32(m_bracket);
  // No game count is stored per list. The reader uses the m_maxGames of its rebuilt match, so both
  // sides must work out the same number. Each game takes 15 bytes.
  for (const std::vector<RHGameRecord>* games : {&m_games1, &m_games2})
    for (int g = 0; g < m_maxGames; ++g) {
      const RHGameRecord& x = (*games)[static_cast<size_t>(g)];
      w.U8(x.won);
      w.U8(x.broke);
      w.U8(x.played);
      w.U8(x.opponentScoreless);
      w.I32(x.points);
      w.I32(x.highRun);
      w.U8(x.breakAndRun);
      w.U8(x.goldenBreak);
      w.U8(x.threeFoulWin);
    }
  // m_settled is not stored; the reader derives it from m_over and the season's state.
  for (int32_t v : {m_score1, m_score2, m_round, m_position, m_defendingChampion}) w.I32(v);
}

// ---- event

void RHEvent::WriteCareer(CareerBlobWriter& w) const {
  // A fixed marker, like 222, 333, 444 and 999 further down. The reader passes over each one
  // without comparing it, but they take four bytes and so belong to the layout.
  w.I32(888);
  w.Text(m_name);
  w.I32(m_eventNumber);
  w.Text(m_location);
  for (int32_t v : {m_fieldSize, m_reserved, m_game, m_entryFee, m_format}) w.I32(v);
  w.U8(m_handicapped);
  for (int32_t v : {m_type, m_tourIndex, m_week}) w.I32(v);
  w.U8(m_complete);
  for (int32_t v : {m_winnersRaceTo, m_losersRaceTo, m_winnersPoints, m_losersPoints}) w.I32(v);
  w.I32(m_numEntrants);
  for (int i = 0; i < m_numEntrants; ++i) w.I32(m_opponentIDs[static_cast<size_t>(i)]);
  w.I32(m_defendingChampion);
  w.I32(m_winner);
  // The reader passes over this count and walks the matches of the bracket it rebuilds, so the
  // field and races written above must lead to the same bracket.
  w.I32(m_numMatches);
  for (const std::unique_ptr<RHMatch>& m : m_matches) m->WriteCareer(w);
  w.I32(m_playerFirstMatch);
  w.I32(222);
  w.I32(NumPayouts());
  for (const std::unique_ptr<RHPayout>& p : m_payouts) {
    w.I32(p->position);
    w.I32(p->points);
    w.I32(p->cash);
    w.Text(p->label);
  }
  w.I32(333);
  // The results carry no count of their own: there is one for each place of the field size stored
  // above.
  for (int i = 0; i < m_fieldSize; ++i) {
    const RHEventResult& r = m_results[static_cast<size_t>(i)];
    for (int32_t v : {r.id, r.place, r.cash, r.points}) w.I32(v);
    w.Text(r.label);
    w.I32(r.racksPlayed);
    w.I32(r.racksWon);
  }
  w.I32(444);
  // This part exists only for the two qualifier types. The type is written earlier, so the reader
  // knows whether to expect it.
  if (m_type == kEventTourQualifier || m_type == kEventQualifier) {
    w.I32(m_qualifierSpots);
    w.I32(m_numQualified);
    for (int i = 0; i < m_numQualified; ++i) w.I32(m_qualified[static_cast<size_t>(i)]);
  }
  for (int32_t v : {m_autoQualifiers, m_currentRound, m_lastRound, m_roundStart, m_roundMatches}) w.I32(v);
  w.I32(999);
}

// ---- tour

void RHTour::WriteCareer(CareerBlobWriter& w) const {
  w.Text(name);
  for (int32_t v : {id, nPlayers, fieldSize, startCash, nTotalSpots}) w.I32(v);
  // One count serves both lists, the members and then the rankings.
  w.I32(memberCount);
  for (int i = 0; i < memberCount; ++i) w.I32(members[static_cast<size_t>(i)]);
  for (int i = 0; i < memberCount; ++i) {
    const RankingEntry& e = rankings[static_cast<size_t>(i)];
    // Lost racks and the rack difference are left out, since the reader works them out from these
    // two rack numbers.
    for (int32_t v : {e.id, e.points, e.cash, e.racksPlayed, e.racksWon}) w.I32(v);
  }
  w.I32(333);
  w.I32(qualifierPlayers);
  w.I32(nQualifierSpots);
  w.F32(playerFunction);
  w.Text(qualifierName);
  const std::vector<int32_t>* lists[3] = {&promotedIn, &relegatedIn, &qualifiedIn};
  const int32_t outs[3] = {promotedOut, relegatedOut, qualifiedOut};
  const int32_t markers[3] = {777, 666, 555};
  for (int k = 0; k < 3; ++k) {
    w.I32(static_cast<int32_t>(lists[k]->size()));
    for (int32_t v : *lists[k]) w.I32(v);
    w.I32(outs[k]);
    w.I32(markers[k]);
  }
  // A presence byte, because a tour may have no qualifier; the event follows only after a 1.
  w.U8(tourQualifier ? 1 : 0);
  if (tourQualifier) tourQualifier->WriteCareer(w);
  w.I32(EventCount());
  for (const std::unique_ptr<RHEvent>& e : events) e->WriteCareer(w);
  w.I32(currentEvent);
}

// ---- season

int RHSeason::WriteCareer(std::vector<uint8_t>* out) const {
  // The achievements append to a vector of their own, so they are gathered here first and then
  // copied in under the writer's limit.
  std::vector<uint8_t> part;
  CareerBlobWriter w(out);
  w.I32(kCareerVersion);
  uint8_t header[kHeaderSize];
  WriteHeader(header);
  w.I32(kHeaderSize);
  w.Bytes(header, kHeaderSize);
  // The week is written here and again after the tours; on reading, the later copy replaces this
  // one.
  w.I32(m_fixtureWeek);
  w.I32(m_numOpponents);
  for (int i = 0; i < m_numOpponents; ++i) WriteOpponent(w, m_opponents[static_cast<size_t>(i)]);
  m_achievements.Write(&part);
  w.Bytes(part.data(), part.size());
  w.I32(NumTours());
  for (const std::unique_ptr<RHTour>& t : m_tours) t->WriteCareer(w);
  w.I32(m_fixtureWeek);
  w.I32(m_lastTourIndex);
  // Pointers cannot be stored, so the tour goes out as its id, the event as its number and the
  // match as its index, with -1 for none.
  w.I32(m_currentTour ? m_currentTour->id : -1);
  w.I32(m_currentEvent ? m_currentEvent->m_eventNumber : -1);
  // Only a match of the current event can be found again.
  const bool inEvent =
      m_currentMatch && m_currentEvent && m_currentEvent->GetMatch(m_currentMatch->m_index) == m_currentMatch;
  w.I32(inEvent ? m_currentMatch->m_index : -1);
  w.I32(m_currentGame);
  w.I32(m_reserved1);
  w.I32(m_reserved2);
  w.I32(m_reserved3);
  if (w.Overflow())
    geLogPrintf(g_MessageLogger, 0, 0, "RHSeason::WriteCareer - Whut Whoa - the career does not fit %d bytes",
                kCareerWriteLimit);
  return w.Finish();
}

namespace {

bool ReadMatchEntry(BlobReader& r, RHMatch& m, int32_t players) {
  m.m_player1 = r.I32();
  m.m_player2 = r.I32();
  m.m_index = r.I32();
  // Keeps what the bracket set up in the match: these values size the game lists below, so the
  // stored copies are not allowed to replace them.
  r.Skip(5 * 4);  // game, race, points target, games and tour come from the bracket
  m.m_over = r.U8();
  r.U8();
  r.I32();
  // Checked before the ids are judged, because a failed read yields zeros that would look like a
  // valid player.
  if (!r.Ok()) return false;
  if (!ValidId(m.m_player1, players) || !ValidId(m.m_player2, players))
    return r.Fail("match player out of range");
  for (std::vector<RHGameRecord>* games : {&m.m_games1, &m.m_games2})
    for (int g = 0; g < m.m_maxGames; ++g) {
      RHGameRecord& x = (*games)[static_cast<size_t>(g)];
      x.won = r.U8();
      x.broke = r.U8();
      x.played = r.U8();
      x.opponentScoreless = r.U8();
      x.points = r.I32();
      x.highRun = r.I32();
      x.breakAndRun = r.U8();
      x.goldenBreak = r.U8();
      x.threeFoulWin = r.U8();
      if (r.Ok() && (x.points < -kMaxGamePoints || x.points > kMaxGamePoints))
        return r.Fail("game points out of range");
    }
  m.m_score1 = r.I32();
  m.m_score2 = r.I32();
  // The race itself is the highest score allowed: in a race to 7, a 7 passes and an 8 is refused.
  if (r.Ok() && (m.m_score1 < 0 || m.m_score2 < 0 || m.m_score1 > m.m_raceTo || m.m_score2 > m.m_raceTo))
    return r.Fail("match score out of range");
  const int32_t round = r.I32();
  const int32_t position = r.I32();
  m.SetSlot(round, position);
  m.m_defendingChampion = r.I32();
  // A decided match is booked in the call that decides it (see LoadCareer for
  // the human's match of a round in play).
  m.m_settled = m.m_over;
  return r.Ok();
}

// A power of two has a single bit set, so clearing its lowest bit leaves zero: 64 & 63 is 0, while
// 48 & 47 is 32 and is refused.
bool IsPowerOfTwo(int32_t n) { return n >= 2 && n <= 1024 && (n & (n - 1)) == 0; }

bool ReadEventEntry(BlobReader& r, RHEvent& e, int32_t players) {
  r.I32();
  // The values that shape the bracket are collected here for Setup, while type, tour, week and
  // completion go straight into the event.
  RHEventSetup s;
  s.name = r.Text();
  s.eventNumber = r.I32();
  s.location = r.Text();
  const int32_t field = r.I32();
  s.reserved = r.I32();
  s.game = r.I32();
  s.entryFee = r.I32();
  s.format = r.I32();
  s.handicapped = r.U8();
  e.m_type = r.I32();
  e.m_tourIndex = r.I32();
  e.m_week = r.I32();
  e.m_complete = r.U8();
  s.winnersRaceTo = r.I32();
  s.losersRaceTo = r.I32();
  s.winnersPoints = r.I32();
  s.losersPoints = r.I32();
  if (!r.Ok()) return false;
  // Field and races are checked before Setup, because they decide how large a bracket it builds.
  if (!IsPowerOfTwo(field)) return r.Fail("event field not a power of two up to 1,024");
  if (s.winnersRaceTo < 1 || s.losersRaceTo < 1 || s.winnersRaceTo > kMaxRaceTo ||
      s.losersRaceTo > kMaxRaceTo)
    return r.Fail("event race out of range");
  if (s.winnersPoints < -1 || s.losersPoints < -1 || s.winnersPoints > kMaxGamePoints ||
      s.losersPoints > kMaxGamePoints)
    return r.Fail("event points target out of range");
  // The bracket is rebuilt for the field (a field of 1,024 is sized from 1,000 players).
  s.nPlayers = field < kMaxEventPlayers ? field : kMaxEventPlayers;
  // The field must come out exactly as stored. Otherwise the loops over matches and results would
  // walk a different layout from the one that was written.
  if (!e.Setup(s) || e.m_fieldSize != field) return r.Fail("event set-up refused");
  const int32_t entrants = r.Count(field, "entrant count out of range");
  for (int i = 0; i < entrants && r.Ok(); ++i) {
    const int32_t id = r.I32();
    if (r.Ok() && !ValidId(id, players)) return r.Fail("entrant out of range");
    e.m_opponentIDs[static_cast<size_t>(i)] = id;
  }
  e.m_numEntrants = entrants;
  e.m_defendingChampion = r.I32();
  e.m_winner = r.I32();
  // The stored match count is read only to move on; the rebuilt bracket decides how many entries
  // follow.
  r.I32();
  if (!r.Ok()) return false;
  if (!ValidId(e.m_defendingChampion, players) || !ValidId(e.m_winner, players))
    return r.Fail("event winner out of range");
  for (const std::unique_ptr<RHMatch>& m : e.m_matches)
    if (!ReadMatchEntry(r, *m, players)) return false;
  e.m_playerFirstMatch = r.I32();
  r.I32();
  const int32_t payouts = r.Count(2 * 1024, "payout count out of range");
  for (int i = 0; i < payouts && r.Ok(); ++i) {
    RHPayout p;
    p.position = r.I32();
    p.points = r.I32();
    p.cash = r.I32();
    p.label = r.Text();
    // Added only when its last field was read, so an entry cut off halfway does not join the
    // payouts.
    if (r.Ok()) e.AddPayout(p);
  }
  r.I32();
  for (int i = 0; i < field && r.Ok(); ++i) {
    RHEventResult& x = e.m_results[static_cast<size_t>(i)];
    x.id = r.I32();
    x.place = r.I32();
    x.cash = r.I32();
    x.points = r.I32();
    x.label = r.Text();
    x.racksPlayed = r.I32();
    x.racksWon = r.I32();
    // With 10 racks played and 7 won, 3 are lost and the difference is 4. The subtraction is done
    // in 64 bits, so extreme stored values cannot overflow before TallySum takes the result.
    x.racksLost = TallySum(int64_t{x.racksPlayed} - x.racksWon);
    x.rackDifference = TallySum(int64_t{x.racksWon} - x.racksLost);
    if (r.Ok() && !ValidId(x.id, players)) return r.Fail("result player out of range");
  }
  r.I32();
  if (e.m_type == kEventTourQualifier || e.m_type == kEventQualifier) {
    const int32_t spots = r.Count(kMaxEventPlayers, "qualifier places out of range");
    if (!r.Ok()) return false;
    // The places are set up before the qualified ids are read, and the count of those ids may not
    // exceed the places: with 8 places a ninth id is refused.
    e.SetQualifierPlaces(spots);
    const int32_t qualified = r.Count(spots, "more qualified than places");
    for (int i = 0; i < qualified && r.Ok(); ++i) {
      const int32_t id = r.I32();
      if (r.Ok() && !ValidId(id, players)) return r.Fail("qualified player out of range");
      e.m_qualified[static_cast<size_t>(i)] = id;
    }
    e.m_numQualified = qualified;
  }
  e.m_autoQualifiers = r.I32();
  e.m_currentRound = r.I32();
  e.m_lastRound = r.I32();
  e.m_roundStart = r.I32();
  e.m_roundMatches = r.I32();
  r.I32();
  if (!r.Ok()) return false;
  // The matches of the round are compared with what remains after its start, which avoids a sum
  // that could overflow. With 63 matches and a start of 32, at most 31 are accepted.
  if (e.m_roundStart < 0 || e.m_roundMatches < 0 || e.m_roundStart > e.m_numMatches ||
      e.m_roundMatches > e.m_numMatches - e.m_roundStart)
    return r.Fail("round slots out of range");
  // The rounds are the bracket's: its last is its final. Play stands at most
  // where the walk of a player who is out (four steps a round, from past a
  // second final) leaves it, so no round loop runs long.
  if (e.m_lastRound != e.m_finalRound || e.m_currentRound < 0 ||
      e.m_currentRound > e.m_finalRound + 2 + 4 * (e.m_finalRound + 3))
    return r.Fail("round out of the bracket");
  return true;
}

bool ReadTourEntry(BlobReader& r, RHTour& t, RHSeason& season, int32_t players) {
  const std::string name = r.Text();
  const int32_t id = r.I32();
  const int32_t nPlayers = r.Count(kSeasonOpponentSlots, "tour size out of range");
  const int32_t field = r.I32();
  const int32_t cash = r.I32();
  const int32_t spots = r.I32();
  if (!r.Ok()) return false;
  // Init must come before the lists are filled. The career game is not stored per tour but taken
  // from the season, whose header has been read by then.
  t.Init(name, id, nPlayers, field, season.m_careerGame, cash, spots);
  // Bounded by the tour's own size, not just by the table of players, since the ids go into the
  // slots of this tour.
  const int32_t members = r.Count(nPlayers, "more members than the tour holds");
  for (int i = 0; i < members && r.Ok(); ++i) {
    const int32_t who = r.I32();
    if (r.Ok() && !ValidId(who, players)) return r.Fail("member out of range");
    t.members[static_cast<size_t>(i)] = who;
  }
  t.memberCount = members;
  for (int i = 0; i < members && r.Ok(); ++i) {
    RankingEntry& e = t.rankings[static_cast<size_t>(i)];
    e.id = r.I32();
    e.points = r.I32();
    e.cash = r.I32();
    e.racksPlayed = r.I32();
    e.racksWon = r.I32();
    e.racksLost = TallySum(int64_t{e.racksPlayed} - e.racksWon);
    e.rackDifference = TallySum(int64_t{e.racksWon} - e.racksLost);
    if (r.Ok() && !ValidId(e.id, players)) return r.Fail("ranking entry out of range");
  }
  r.I32();
  const int32_t qualifierPlayers = r.I32();
  const int32_t qualifierSpots = r.I32();
  const float function = r.F32();
  const std::string qualifierName = r.Text();
  t.InitQualifier(qualifierName, qualifierSpots, qualifierPlayers, function);
  // Same order as in RHTour::WriteCareer: promoted, relegated, qualified, each list followed by
  // its number going out and a marker.
  std::vector<int32_t>* lists[3] = {&t.promotedIn, &t.relegatedIn, &t.qualifiedIn};
  int32_t* outs[3] = {&t.promotedOut, &t.relegatedOut, &t.qualifiedOut};
  for (int k = 0; k < 3 && r.Ok(); ++k) {
    const int32_t n = r.Count(kSeasonOpponentSlots, "arrival list out of range");
    for (int i = 0; i < n && r.Ok(); ++i) {
      const int32_t who = r.I32();
      if (r.Ok() && !ValidId(who, players)) return r.Fail("arrival out of range");
      // Appends, so the tour passed in must be a new one with empty lists.
      lists[k]->push_back(who);
    }
    *outs[k] = r.I32();
    r.I32();
  }
  const uint8_t hasQualifier = r.U8();
  if (!r.Ok()) return false;
  if (hasQualifier == 1) {
    auto q = std::make_unique<RHEvent>();
    // These links are not in the blob, so each event gets them from its tour and season before its
    // entry is read.
    q->m_achievements = t.achievements;
    q->m_season = &season;
    q->m_opponents = t.opponents;
    if (!ReadEventEntry(r, *q, players)) return false;
    t.SetTourQualifier(std::move(q));
  }
  const int32_t count = r.Count(kSeasonWeeks * 4, "event count out of range");
  for (int i = 0; i < count && r.Ok(); ++i) {
    auto e = std::make_unique<RHEvent>();
    e->m_achievements = t.achievements;
    e->m_season = &season;
    e->m_opponents = t.opponents;
    if (!ReadEventEntry(r, *e, players)) return false;
    // The event is handed over only once its entry has been read and checked; until then the local
    // pointer owns it and drops it on failure.
    t.AddEvent(std::move(e));
  }
  t.currentEvent = r.I32();
  // A value equal to the number of events is allowed: it stands just past the last one.
  if (r.Ok() && (t.currentEvent < 0 || t.currentEvent > t.EventCount()))
    return r.Fail("current event out of range");
  return r.Ok();
}

}  // namespace

// Expects the stream just behind the version number, as LoadCareer leaves it. A false answer can
// come after many fields have been overwritten, so the season must not be used afterwards.
bool RHSeason::ReadCareer(geMemStream& stream, int version) {
  BlobReader r(stream);
  // The cast turns a negative version into a very large one, so just 0, 1 and 2 count as older;
  // any other number is read in the current layout.
  const bool older = static_cast<uint32_t>(version) <= 2;
  // The first 36 bytes of the stored header go over the fields; a longer one is stepped over.
  uint8_t header[kHeaderSize];
  // The buffer starts with the season's present values, so a stored header of 20 bytes replaces
  // those 20 and leaves the other 16 as they were.
  WriteHeader(header);
  const int32_t headerSize = r.I32();
  if (r.Ok() && headerSize < 0) return r.Fail("negative header size");
  if (!r.Take(header, headerSize < kHeaderSize ? headerSize : kHeaderSize)) return false;
  // A stored header of 40 bytes gives its first 36 to the fields, and the remaining 4 are passed
  // over here.
  if (!r.Skip(headerSize > kHeaderSize ? headerSize - kHeaderSize : 0)) return false;
  // Must happen before the tours are read, because ReadTourEntry hands the career game from this
  // header to each tour.
  ReadHeader(header);
  m_fixtureWeek = r.I32();
  const int32_t count = r.Count(kSeasonOpponentSlots, "opponent count above 1,000");
  if (!r.Ok()) return false;
  for (int i = 0; i < count; ++i)
    if (!ReadOpponent(r, m_opponents[static_cast<size_t>(i)], older)) return false;
  // Set only after all the entries were read, so the count does not cover opponents that failed to
  // load.
  m_numOpponents = count;
  // The block has the same form in every blob version, hence the fixed 2. It is read directly from
  // the stream, which shares its cursor with the reader.
  if (!m_achievements.ReadVersioned(stream, 2)) return r.Fail("achievements cut short");
  const int32_t tours = r.Count(16, "tour count out of range");
  RHTour* previous = nullptr;
  for (int i = 0; i < tours && r.Ok(); ++i) {
    auto* t = new RHTour();
    t->opponents = m_opponents.data();
    t->achievements = &m_achievements;
    t->season = this;
    // The tour is handed over and linked before its entry is read, since its events copy the links
    // from it.
    AddTour(t);
    if (!ReadTourEntry(r, *t, *this, count)) return false;
    // The tours are stored from the lowest up, so each one read becomes the tour above its
    // predecessor.
    if (previous) {
      previous->SetTourAbove(t);
      t->SetTourBelow(previous);
    }
    previous = t;
  }
  // This second copy of the week replaces the one read before the opponents.
  m_fixtureWeek = r.I32();
  m_lastTourIndex = r.I32();
  const int32_t tour = r.I32();
  const int32_t event = r.I32();
  const int32_t match = r.I32();
  m_currentGame = r.I32();
  m_reserved1 = r.I32();
  m_reserved2 = r.I32();
  m_reserved3 = r.I32();
  if (!r.Ok()) return false;
  // Ids become pointers again from the top down. An id that no tour has leaves the tour null, and
  // then event and match stay null as well.
  m_currentTour = nullptr;
  for (int i = 0; i < NumTours() && tour != -1; ++i)
    if (GetTour(i)->id == tour) m_currentTour = GetTour(i);
  m_currentEvent = m_currentTour && event != -1 ? m_currentTour->GetEvent(event) : nullptr;
  m_currentMatch = m_currentEvent && match != -1 ? m_currentEvent->GetMatch(match) : nullptr;
  // Where the human stands must name the table and the tours.
  if (!(m_playerID >= 0 && m_playerID < count) || m_playerTour < -1 || m_playerTour >= NumTours() ||
      m_careerGame < 0 || m_careerGame >= kProTourCareerGames || m_state < 0 || m_state > 4 ||
      m_fixtureWeek < 0 || m_fixtureWeek > kSeasonWeeks || m_currentGame < -1 ||
      m_currentGame > 2 * kMaxRaceTo)
    return r.Fail("season header out of range");
  // The human's match of a round in play is booked when the round completes.
  if (m_state == 3 && m_currentMatch) m_currentMatch->m_settled = 0;
  // Fixtures and links are set up last, when tours, opponents and the header have passed their
  // checks, so neither step runs on a season that was refused.
  SetupFixtures();
  RelinkOpponents();
  return true;
}

bool RHSeason::LoadCareer(const char* data, int size) {
  // Four bytes are the least that can hold the version number.
  if (!data || size < 4) {
    geLogPrintf(g_MessageLogger, 0, 0, "RHSeason::LoadCareer - Whut Whoa - no career data");
    return false;
  }
  // The stream wants a changeable pointer, but this path only reads and moves its cursor, so the
  // caller's data stays as it is.
  geMemStream stream(const_cast<char*>(data), size);
  BlobReader r(stream);
  const int32_t version = r.I32();
  const bool ok = ReadCareer(stream, version);
  // The achievements were registered with their starting values when they were built; this repeats
  // it with the loaded ones, and only when the whole career was accepted.
  if (ok) m_achievements.RegisterWithStore();
  return ok;
}
