// Text dump of one slot's simulation for inspection: the stick, every ball's
// chain of events, the physics values and every object a ball touched.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "physics/bdeInternal.h"

using namespace bde;

namespace bdedump {

// Each writer appends to a line buffer and returns the characters written.

int write_int(char* out, long long v) { return std::sprintf(out, " %lld", v); }

// Writes a blank, a sign if negative, and up to seven decimals with trailing zeros cut. Half a
// unit of the seventh place is added first, so that the truncating casts below round to nearest.
// For 2.5, a is 2.50000005, ip is 2, frac is 5000000 and the text is " 2.5".
int write_short_real(char* out, double x) {
  if (!std::isfinite(x)) return std::sprintf(out, " %s", std::isnan(x) ? "nan" : (x < 0 ? "-inf" : "inf"));
  char* p = out;
  *p++ = ' ';
  // The sign is taken from x before rounding: -0.0 prints as 0, but -1e-9 prints as -0.
  if (x < 0.0) *p++ = '-';
  const double a = std::fabs(x) + 5e-8;
  // Past the integer range the digits would overrun the line buffer's room.
  if (a >= 9.2e18) return (int)(p - out) + std::sprintf(p, "%.7e", a);
  const long long ip = (long long)a;
  p += std::sprintf(p, "%lld", ip);
  long long frac = (long long)((a - (double)ip) * 10000000.0);
  // A fraction that rounds to nothing drops the point too, so whole numbers read as integers. The
  // test also ensures a nonzero digit for the loop that strips zeros.
  if (frac > 0) {
    char digits[24];
    // The leading zeros carry the place value: 0.05 gives frac 500000, which has to become 0500000
    // before it is stripped to .05.
    std::sprintf(digits, "%07lld", frac);
    int n = 7;
    while (n > 0 && digits[n - 1] == '0') --n;
    *p++ = '.';
    std::memcpy(p, digits, (size_t)n);
    p += n;
  }
  *p = '\0';
  // The terminator is not counted, so the next piece appended to the line overwrites it.
  return (int)(p - out);
}

// Fills fourteen columns so that table rows line up. Below 10000 that is five for sign and integer
// part (-9999 is the widest), the point and eight decimals. Larger values switch to a mantissa and
// exponent of the same width. Further digits are cut, not rounded.
int write_fixed_real(char* out, double x) {
  if (!std::isfinite(x)) return std::sprintf(out, "%14s", std::isnan(x) ? "nan" : (x < 0 ? "-inf" : "inf"));
  const double a = std::fabs(x);
  if (a < 10000.0) {
    const long long ip = (long long)a;
    long long frac = (long long)((a - (double)ip) * 100000000.0);
    // If the product rounds up to 100000000, a ninth digit would push the rest of the row out of
    // line.
    if (frac > 99999999) frac = 99999999;
    char ipart[8];
    // The minus is added as text because ip may be 0: for -0.5 the integer alone would lose it.
    std::sprintf(ipart, x < 0.0 ? "-%lld" : "%lld", ip);
    return std::sprintf(out, "%5s.%08lld", ipart, frac);
  }
  // 0.ddddddd x 10^e
  int e = (int)std::floor(std::log10(a)) + 1;
  // For 250000, log10 is about 5.4, so e is 6, m is 0.25 and the text is " 0.2500000E+06".
  double m = a / std::pow(10.0, e);
  // log10 and pow round, so close to a power of ten m can fall just outside 0.1 to 1. One step of
  // e brings it back.
  if (m >= 1.0) {
    m /= 10.0;
    ++e;
  } else if (m < 0.1) {
    m *= 10.0;
    --e;
  }
  long long digits = (long long)(m * 10000000.0);
  if (digits > 9999999) digits = 9999999;
  // The plus can be fixed text because values below 10000 have already returned, leaving e at 5 or
  // more. An exponent of 100 or more makes the field one column wider.
  return std::sprintf(out, "%c0.%07lldE+%02d", x < 0.0 ? '-' : ' ', digits, e);
}

// Fills 22 columns with fourteen decimals, for the second set of ball tables, where small
// differences between runs must show. Unlike write_fixed_real it leaves the rounding to printf.
int write_wide_real(char* out, double x) {
  if (!std::isfinite(x)) return std::sprintf(out, "%22s", std::isnan(x) ? "nan" : (x < 0 ? "-inf" : "inf"));
  const char sign = x < 0.0 ? '-' : ' ';
  const double a = std::fabs(x);
  // Magnitudes under 1e-300 are shown as zero, keeping the minus of a negative one.
  if (a < 1e-300) return std::sprintf(out, "%c0.00000000000000E+000", sign == '-' && a > 0.0 ? '-' : ' ');
  char tmp[40];
  std::snprintf(tmp, sizeof tmp, "%.14e", a);  // d.ddddddddddddddde[+-]xx
  const char* ep = std::strchr(tmp, 'e');
  const int exponent = ep ? std::atoi(ep + 1) : 0;
  // The first sixteen characters are the digit, the point and fourteen decimals. The exponent is
  // rewritten with three digits because printf uses two or three: 0.5 becomes "
  // 5.00000000000000E-001".
  return std::sprintf(out, "%c%.16sE%c%03d", sign, tmp, exponent < 0 ? '-' : '+', std::abs(exponent));
}

int write_two_digits(char* out, long long v) { return std::sprintf(out, "%2lld", v); }

// The names are padded to eight characters for the table column. The state is the index, so their
// order must follow the numeric state values.
const char* state_name(int state) {
  static const char* const names[6] = {"POCKETED", " STOPPED", "TWIRLING",
                                       " ROLLING", " SLIDING", "  FLYING"};
  return state >= 0 && state < 6 ? names[state] : " UNKNOWN";
}

}  // namespace bdedump

namespace {

using namespace bdedump;

// One fixed buffer per line; a line's numbers are appended piece by piece.
struct LineWriter {
  // Borrowed: bde_dump_events opens the stream, sets it here before the first write and closes it.
  std::FILE* f = nullptr;
  char line[1024] = {};
  int len = 0;

  void text(const char* t) {
    const size_t n = std::strlen(t);
    // Pending text goes out first, so an overlong string written straight to the file below still
    // lands in order.
    if (len + n + 1 >= sizeof line) flush();
    if (n + 1 >= sizeof line) {
      std::fwrite(t, 1, n, f);
      return;
    }
    std::memcpy(line + len, t, n);
    len += (int)n;
  }
  template <typename Fn, typename V>
  void number(Fn fn, V v) {
    // The writers print without knowing the space left, so 64 bytes are kept free for a number and
    // its terminator.
    if (len + 64 >= (int)sizeof line) flush();
    len += fn(line + len, v);
  }
  void end() {
    text("\r\n");
    flush();
  }
  void flush() {
    if (len > 0) std::fwrite(line, 1, (size_t)len, f);
    len = 0;
  }
};

// The label needs no trailing blank, since write_short_real starts with one.
void labelled_short(LineWriter& w, const char* label, double v) {
  w.text(label);
  w.number(write_short_real, v);
}

void write_object(LineWriter& w, const BDEMaterial* m, int cat, int index, int flags, int shape) {
  w.end();  // the empty line before each object
  w.text("cat");
  w.number(write_int, (long long)cat);
  w.text(" index");
  w.number(write_int, (long long)index);
  w.text(" flags");
  w.number(write_int, (long long)flags);
  w.text(" shape");
  w.number(write_int, (long long)shape);
  // Without a material the entry is just its head line.
  if (m == nullptr) {
    w.end();
    return;
  }
  labelled_short(w, " min_bounce", m->min_bounce);
  w.text(" points");
  w.number(write_int, (long long)m->restitution_points);
  w.number(write_int, (long long)m->friction_points);
  w.number(write_int, (long long)m->third_points);
  w.end();
  w.text("restitution");
  // The loops write whole arrays, whatever the point counts above say. Seven decimals hide the
  // float error: 0.1f widens to 0.10000000149 and still prints as 0.1.
  for (float v : m->restitution_velocity) w.number(write_short_real, (double)v);
  w.text("   ");
  for (float v : m->restitution) w.number(write_short_real, (double)v);
  w.end();
  w.text("friction");
  for (float v : m->friction_velocity) w.number(write_short_real, (double)v);
  w.text("   ");
  for (float v : m->friction) w.number(write_short_real, (double)v);
  w.end();
  // The same third curve is stored for both cases; the flag decides which name it gets.
  w.text((flags & BDE_OBJ_TANGENTIAL) ? "tangential_restitution" : "damping");
  for (float v : m->tangential_velocity) w.number(write_short_real, (double)v);
  w.text("   ");
  for (float v : m->tangential) w.number(write_short_real, (double)v);
  w.end();
}

const char* const kHeadCommon[] = {"  C  I  V", "    state", "           time", "      impact vel"};
const char* const kNarrowLabels[] = {"       location.x", "     location.y", "     location.z",
                                     "       velocity.x", "     velocity.y", "     velocity.z",
                                     "       rotation.x", "     rotation.y", "     rotation.z"};
const char* const kWideLabels[] = {
    "               location.x", "             location.y", "             location.z",
    "               velocity.x", "             velocity.y", "             velocity.z",
    "               rotation.x", "             rotation.y", "             rotation.z"};

// Follows one ball's chain from its head, events[ball], through next, one row per event.
void write_ball_table(LineWriter& w, const Slot& s, int ball, bool wide) {
  w.text("\r\n");
  w.number(write_two_digits, (long long)ball);
  for (const char* h : kHeadCommon) w.text(h);
  for (const char* h : wide ? kWideLabels : kNarrowLabels) w.text(h);
  w.end();
  // The choice affects location, velocity and rotation; time and impact speed keep the narrow
  // format in both tables.
  int (*real)(char*, double) = wide ? write_wide_real : write_fixed_real;
  // The chain can hold at most the buffer's events; the bound guards a damaged link.
  int guard = BDE_MAX_EVENTS;
  for (const BDEEvent* e = &s.events[ball]; e != nullptr && guard-- > 0; e = e->next) {
    w.number(write_two_digits, (long long)e->ball);
    w.text(" ");
    w.number(write_two_digits, (long long)e->kind);
    w.text(" ");
    w.number(write_two_digits, (long long)e->other);
    w.text(" ");
    w.number(write_two_digits, (long long)e->outcome);
    w.text(" ");
    w.text(state_name(e->state));
    w.text(" ");
    w.number(write_fixed_real, e->time);
    w.text(" |");
    w.number(write_fixed_real, (double)e->impact_speed);
    w.text(" | ");
    for (double v : e->location) {
      w.number(real, v);
      w.text(" | ");
    }
    for (double v : e->velocity) {
      w.number(real, v);
      w.text(" | ");
    }
    for (double v : e->rotation) {
      w.number(real, v);
      w.text(" ");
    }
    w.end();
  }
}

}  // namespace

int32_t bde_dump_events(uint32_t slot, const char* file_name) {
  // The slot is checked before the engine is initialised, so a bad number has no side effects.
  if (slot >= (uint32_t)BDE_SLOT_COUNT) return BDE_ERR_SLOT;
  if (!g_engine.initialised) bde_init();
  if (file_name == nullptr) return BDE_OK;
  std::FILE* f = std::fopen(file_name, "wb");
  if (f == nullptr) return BDE_OK;  // a dump that cannot be created is simply not written
  const Slot& s = g_slots[slot];
  const Engine& E = g_engine;
  LineWriter w;
  w.f = f;

  w.text("stick shape");
  w.number(write_int, (long long)s.stick_index);
  labelled_short(w, "  half_width", s.stick[ST_HALF_WIDTH]);
  labelled_short(w, "  radius", s.stick[ST_RADIUS]);
  w.end();
  labelled_short(w, "boost", s.stick[ST_BOOST]);
  labelled_short(w, "  pinch", s.stick[ST_PINCH]);
  labelled_short(w, "  deflection", s.stick[ST_DEFLECTION]);
  w.end();
  labelled_short(w, "miscue_limit", s.stick[ST_MISCUE_LIMIT]);
  labelled_short(w, "  length", s.stick[ST_LENGTH]);
  labelled_short(w, "  butt_radius", s.stick[ST_BUTT_RADIUS]);
  w.end();

  const BDEStickVelocity& sv = s.stick_velocity;
  w.text("\r\n");
  labelled_short(w, "stick velocity", sv.velocity);
  labelled_short(w, "  english_x", sv.english_x);
  labelled_short(w, "  english_y", sv.english_y);
  w.end();
  labelled_short(w, "aim_x", sv.aim_x);
  labelled_short(w, "  aim_z", sv.aim_z);
  labelled_short(w, "  butt_cos", sv.butt_cos);
  labelled_short(w, "  butt_sin", sv.butt_sin);
  w.end();

  // A count out of range is treated as no balls: the tables and touched objects drop out, while
  // the stick and physics values are still written.
  const int balls = s.ball_count > 0 && s.ball_count <= BDE_MAX_BALLS ? s.ball_count : 0;
  for (int b = 0; b < balls; ++b)
    if (s.events[b].state != POCKETED) write_ball_table(w, s, b, false);

  w.end();
  labelled_short(w, "mass_ratio", E.mass_ratio);
  labelled_short(w, "  gravity", E.gravity);
  w.end();
  labelled_short(w, "bed_slide_friction", E.kinetic_friction);
  labelled_short(w, "  bed_roll_friction", E.rolling_resistance);
  w.end();
  labelled_short(w, "near_simul_time", E.simul_time_limit);
  labelled_short(w, "  near_simul_dist", E.simul_dist_limit);
  w.end();
  labelled_short(w, "tran_die_velocity", E.transition_die_velocity);
  labelled_short(w, "  ver_ball_cof_mul", E.ver_ball_cof_mul);
  w.end();
  labelled_short(w, "bumper_bed_dist", E.bumper_bed_dist);
  labelled_short(w, "  bumper_bed_norm", E.bumper_bed_vel_norm);
  labelled_short(w, "  bumper_bed_min", E.bumper_bed_min);
  w.end();

  // Ball contacts are skipped in the scan below, so the ball material gets its entry here.
  if (E.record != nullptr) write_object(w, E.ball_material, 1, 0, 0, BDE_SHAPE_SPHERE_OUTSIDE);

  // Each touched object once. The shared object lists are not marked: other
  // slots may be simulating on them on other threads.
  const BDEObject* written[BDE_MAX_EVENTS];
  // Objects are told apart by address and listed in order of first touch, ball by ball. One hit
  // three times is written at the first hit.
  int written_count = 0;
  for (int b = 0; b < balls; ++b) {
    if (s.events[b].state == POCKETED) continue;
    int guard = BDE_MAX_EVENTS;
    for (const BDEEvent* e = &s.events[b]; e != nullptr && guard-- > 0; e = e->next) {
      if (e->kind <= BDE_KIND_BALL || e->object == nullptr) continue;
      bool seen = false;
      for (int i = 0; i < written_count && !seen; ++i) seen = written[i] == e->object;
      if (seen || written_count >= BDE_MAX_EVENTS) continue;
      written[written_count++] = e->object;
      const BDEObject& o = *e->object;
      write_object(w, o.material, o.cat, o.index, o.flags, o.shape);
    }
  }

  // The narrow tables again in full precision. Just the first event's state is tested, so a ball
  // pocketed during the simulation is still included.
  for (int b = 0; b < balls; ++b)
    if (s.events[b].state != POCKETED) write_ball_table(w, s, b, true);
  w.flush();
  std::fclose(f);
  return BDE_OK;
}
