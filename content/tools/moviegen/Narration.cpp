/*
 * Turns the record of a played shot into the spoken text of a lesson video, and a text into timed
 * subtitles. LessonNarration goes in the order a listener needs: the lesson's point, the layout
 * and aim, the stroke, what the cue ball did and what dropped. It picks its sentences by holding
 * the film's numbers against thresholds and adds them to one stream, while small helpers word the
 * balls, lengths and strokes. SubtitleCues stands apart from that: it breaks plain text into
 * lines, pairs the lines and shares out the time by length.
 */
#include "Narration.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace moviegen {

namespace {

constexpr double kInchesPerRadius = 1.125;

const char* const kNames[16] = {"cue ball",    "one ball",      "two ball",      "three ball",
                                "four ball",   "five ball",     "six ball",      "seven ball",
                                "eight ball",  "nine ball",     "ten ball",      "eleven ball",
                                "twelve ball", "thirteen ball", "fourteen ball", "fifteen ball"};

// Numbers outside 0 to 15, such as the -1 of an unset second ball, give a plain "ball" instead of
// reading past the table.
std::string BallName(int n) { return n >= 0 && n < 16 ? kNames[n] : "ball"; }

// The sign is dropped, so callers can pass a backward distance and word the direction themselves.
// The least answer is one inch, and from 24 inches it is told in whole feet: 27 radii are 30
// inches, and (30 + 6) / 12 gives 3 feet.
std::string Inches(double radii) {
  const int in = std::max(1, int(std::lround(std::fabs(radii) * kInchesPerRadius)));
  if (in >= 24) return std::to_string((in + 6) / 12) + " feet";
  return std::to_string(in) + (in == 1 ? " inch" : " inches");
}

std::string Stroke(const ShotFilm& f) {
  const char* pace = f.speed < 28   ? "a soft"
                     : f.speed < 45 ? "a medium"
                     : f.speed < 80 ? "a firm"
                                    : "a full power";
  std::string tip;
  // A negative height is above the centre. Offsets up to 0.15 count as centred, so a height of
  // -0.5 with a side of 0.2 gives "well above centre and right of centre".
  const bool high = f.height<-0.15f, low = f.height> 0.15f, right = f.side > 0.15f, left = f.side < -0.15f;
  if (!high && !low && !left && !right)
    tip = "the tip in the centre of the cue ball";
  else {
    tip = "the tip ";
    if (high) tip += std::fabs(f.height) > 0.45f ? "well above centre" : "above centre";
    if (low) tip += std::fabs(f.height) > 0.45f ? "well below centre" : "below centre";
    if ((high || low) && (left || right)) tip += " and ";
    if (right) tip += "right of centre";
    if (left) tip += "left of centre";
  }
  return std::string(pace) + " stroke with " + tip;
}

}  // namespace

std::string LessonNarration(const std::string& title, const std::string& point, int part, int parts,
                            const ShotFilm& f) {
  std::ostringstream s;
  // The title and part stand on the screen; the voice goes straight to the point.
  (void)title, (void)part, (void)parts;
  s << point;
  // The layout and the aim.
  const char* rail = std::fabs(std::fabs(f.bounceX) - float(f.halfWidth - 1)) < 0.5f ? "side" : "end";
  // The rail is a side one when the bounce is within half a radius of halfWidth - 1, where a
  // ball's centre is as it touches that cushion. Kinds 3 to 6 need a pocket and fall through to
  // the plain wording at -1; pockets from 4 up are side pockets.
  if (f.kind == 2) {
    s << " Here the way to the " << BallName(f.target) << " is blocked: the cue ball kicks off the " << rail
      << " cushion to reach it.";
  } else if (f.kind == 3 && f.pocket >= 0) {
    s << " Here the " << BallName(f.target) << " is banked off the " << rail << " cushion into the "
      << (f.pocket >= 4 ? "side" : "corner") << " pocket.";
  } else if (f.kind == 4 && f.pocket >= 0) {
    s << " Here the cue ball sends the " << BallName(f.target) << " into the " << BallName(f.second)
      << ": it glances off it into the " << (f.pocket >= 4 ? "side" : "corner") << " pocket.";
  } else if (f.kind == 5 && f.pocket >= 0) {
    s << " Here the cue ball glances off the " << BallName(f.target) << " into the " << BallName(f.second)
      << ", which drops in the " << (f.pocket >= 4 ? "side" : "corner") << " pocket.";
  } else if (f.kind == 6 && f.pocket >= 0 && f.chain.size() >= 2) {
    s << " Here the cue ball drives the " << BallName(f.chain[0]);
    // A chain of 1, 2, 3 reads "drives the one ball into the two ball, that into the three ball".
    for (size_t i = 1; i < f.chain.size(); ++i)
      s << (i == 1 ? " into the " : ", that into the ") << BallName(f.chain[i]);
    s << ", which drops in the " << (f.pocket >= 4 ? "side" : "corner") << " pocket.";
  } else if (f.pocket >= 0) {
    const char* pocket = f.pocket >= 4 ? "side" : "corner";
    const int cut = int(std::lround(f.cut));
    // The rounded angle is tested: 2.4 degrees is told as straight in, 2.6 as a cut of about 3.
    if (cut < 3)
      s << " Here the " << BallName(f.target) << " is straight in to the " << pocket
        << " pocket: aim the cue ball through its centre.";
    else
      s << " Here the " << BallName(f.target) << " is cut about " << cut << " degrees to the " << pocket
        << " pocket.";
  } else {
    s << " Here the cue ball is sent at the " << BallName(f.target) << ".";
  }
  s << " The shot is " << Stroke(f);
  if (f.raise >= 10) s << ", the butt raised " << int(std::lround(f.raise)) << " degrees";
  s << ".";
  // A jump: how high the cue ball left the cloth.
  float top = 0;
  // Heights are of the ball's centre, so the one radius it has on the bed comes off. Without balls
  // an empty list is walked and top stays 0.
  for (float y : f.balls.empty() ? std::vector<float>() : f.balls[0].y) top = std::max(top, y - 1.0f);
  if (top > 0.3f) s << " The cue ball leaves the cloth by " << Inches(top) << ".";
  // What the shot did.
  if (f.first > 0 && f.first != f.target) s << " The cue ball meets the " << BallName(f.first) << " first.";
  if (f.first == f.target && f.masse)
    s << " Aimed off to the side, it curves round the ball in the way to the " << BallName(f.target) << ".";
  else if (f.first == f.target && f.raise >= 10 && top > 0.3f) {
    // Still in the air at the hit, or down on the cloth again before it.
    const std::vector<float>& y = f.balls[0].y;
    // Reading balls[0] is sound here because top can only have passed 0.3 through it. A contact
    // picture outside the track counts as not landed.
    const bool landed = f.contact >= 0 && size_t(f.contact) < y.size() && y[size_t(f.contact)] - 1.0f < 0.1f;
    s << " It clears the ball in the way and " << (landed ? "lands before the " : "meets the ")
      << BallName(f.target) << (landed ? "." : " before it lands.");
  }
  // A miss goes first, as it has no way after the hit to tell. A cut of 6 degrees or more with a
  // known parting angle is told by that angle even when a cushion followed.
  if (f.contact < 0) {
    s << " The cue ball travels " << Inches(f.travel) << " without touching a ball.";
  } else if (f.cut >= 6 && f.parting >= 0) {
    // On a cut the cue ball leaves square to the ball's path with stun,
    // bent forward by follow and back by draw.
    const int a = int(std::lround(f.parting));
    s << " After the hit the cue ball leaves at " << a << " degrees to the object ball's path";
    if (a > 80 && a < 100)
      s << ": square, the stun line.";
    else if (a <= 80)
      s << ", bent forward by its roll.";
    else
      s << ", pulled back by its spin.";
  } else if (f.railAfter) {
    // Off a cushion the ball's end place says nothing of its spin: its way
    // to the cushion does.
    const char* rail = f.railAfter == 1 ? "a side" : "an end";
    if (f.toRail > 3)
      s << " After the hit the cue ball runs on about " << Inches(f.toRail) << " into " << rail
        << " cushion and comes back off it.";
    else if (f.toRail < -3)
      s << " After the hit the cue ball draws back about " << Inches(f.toRail) << " into " << rail
        << " cushion.";
    else
      s << " After the hit the cue ball goes off square into " << rail << " cushion.";
  } else {
    // Under 3 radii counts as no movement in that direction. With 10 along and -5 across the text
    // says about 11 inches on, then 6 inches to the right.
    if (f.afterAlong > 3)
      s << " After the hit the cue ball follows on about " << Inches(f.afterAlong) << ".";
    else if (f.afterAlong < -3)
      s << " After the hit the cue ball draws back about " << Inches(f.afterAlong) << ".";
    else if (std::fabs(f.afterAcross) < 3)
      s << " After the hit the cue ball stops almost dead.";
    if (std::fabs(f.afterAcross) >= 3)
      s << " It goes off " << Inches(f.afterAcross) << " to the " << (f.afterAcross > 0 ? "left" : "right")
        << " of the shot line.";
  }
  // Balls 1, 2 and 0 read "the one ball, the two ball and the cue ball, a scratch".
  if (!f.potted.empty()) {
    s << " Pocketed:";
    for (size_t i = 0; i < f.potted.size(); ++i)
      s << (i ? (i + 1 == f.potted.size() ? " and " : ", ") : " ")
        << (f.potted[i] == 0 ? "the cue ball, a scratch" : "the " + BallName(f.potted[i]));
    s << ".";
  } else if (f.pocket >= 0) {
    s << " The ball stays up: watch where it misses.";
  }
  s << " From above, follow the cue ball's path. Now try it yourself.";
  return s.str();
}

std::vector<Cue> SubtitleCues(const std::string& text, double start, double seconds, size_t width) {
  // Sentences, then lines of whole words within the width.
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string word, line;
  auto flush = [&] {
    if (!line.empty()) lines.push_back(line);
    line.clear();
  };
  while (words >> word) {
    // The 1 is the joining space. A word longer than the width is not split: it gets a line that
    // runs over.
    if (!line.empty() && line.size() + 1 + word.size() > width) flush();
    line += (line.empty() ? "" : " ") + word;
    const char last = word.back();
    // A sentence ends its line only past half the width; at width 40 a line of 20 characters or
    // fewer takes in the next sentence's words.
    if ((last == '.' || last == '?' || last == '!' || last == ':') && line.size() > width / 2) flush();
  }
  // The last line has no following word to push it out. Empty lines are never stored, which lets
  // the pairing below call back() on each.
  flush();
  // Two lines a cue, a new cue after a sentence that ends on the first line
  // when the next would not fit beside it.
  std::vector<std::string> groups;
  for (size_t i = 0; i < lines.size(); ++i) {
    const char last = lines[i].back();
    const bool ends = last == '.' || last == '?' || last == '!' || last == ':';
    // At width 40 a line that ends a sentence stays alone when the next has more than 30
    // characters; otherwise the two are paired and the second is skipped.
    if (i + 1 < lines.size() && !(ends && lines[i + 1].size() > width * 3 / 4)) {
      groups.push_back(lines[i] + "\n" + lines[i + 1]);
      ++i;
    } else {
      groups.push_back(lines[i]);
    }
  }
  size_t total = 0;
  // The 2 added to each group gives short cues a little more time. Groups of 28 and 58 characters
  // over 9 seconds weigh 30 and 60, so they get 3 and 6 seconds.
  for (const std::string& g : groups) total += g.size() + 2;
  std::vector<Cue> cues;
  double at = start;
  for (const std::string& g : groups) {
    const double d = total ? seconds * double(g.size() + 2) / double(total) : 0.0;
    cues.push_back({at, at + d, g});
    at += d;
  }
  return cues;
}

}  // namespace moviegen
