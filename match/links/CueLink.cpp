#include "match/links/CueLink.h"

#include <cmath>

// Without a cue the default round tip (half width 0.2, radius 0.3) applies:
// the contact lies on the tip's edge beyond the point where edge and dome
// meet, on the dome inside it.
void CueLink::GetContactOffset(const double in[3], double out[3]) {
  const double w = 0.2, r = 0.3;
  out[0] = in[0];
  out[1] = in[1];
  out[2] = in[2];
  const double m = std::sqrt(in[0] * in[0] + in[1] * in[1]);
  if (m <= 0.0) return;
  const double k = (r + 1.0) * w / r;
  const double scale = m >= k ? (m - w) / m : 1.0 / (r + 1.0);
  out[0] *= scale;
  out[1] *= scale;
}
