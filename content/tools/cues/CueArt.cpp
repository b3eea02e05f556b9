/*
 * Builds the art of each cue from one table row: a butt mesh, a shaft mesh, their two textures, a
 * side-view picture and an XML description. WriteCue lays out a profile of rings for each half,
 * and Lathe turns it into a solid around the z axis. ButtColour and ShaftColour give the colour at
 * a point of the surface, and they are sampled for the textures and again for the picture, so the
 * two agree. Each half has its own v from 0 to 1 and ends at z = 0. WriteShadow stands apart and
 * needs no design.
 */
#include "content/tools/cues/CueArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/tools/cursor/CursorPainter.h"
#include "content/tools/meshwrite/MeshBuilder.h"

namespace cueart {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kInchPerMm = 1.0f / 25.4f;

struct Rgb {
  float r, g, b;
};

// The top byte, alpha, is dropped.
Rgb FromArgb(uint32_t c) {
  return {float((c >> 16) & 255) / 255.f, float((c >> 8) & 255) / 255.f, float(c & 255) / 255.f};
}
Rgb Scale(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }

// Smooth value noise from a hashed lattice.
float Hash(int x, int y) {
  // Unsigned arithmetic makes the overflow wrap in a defined way, so the same lattice point gives
  // the same value on every run, between 0 and 1.
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return float((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}
float Noise(float x, float y) {
  // floor rather than a plain cast keeps fx and fy in 0 to 1 for negative coordinates too.
  const int ix = int(std::floor(x)), iy = int(std::floor(y));
  const float fx = x - float(ix), fy = y - float(iy);
  // The fade 3f² - 2f³ is flat at both ends of a cell, so neighbouring cells join without a
  // visible crease; f = 0.25 becomes about 0.156.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = Hash(ix, iy), b = Hash(ix + 1, iy), c = Hash(ix, iy + 1), d = Hash(ix + 1, iy + 1);
  // Bilinear blend multiplied out: with sx = sy = 1 the a, b and c terms cancel and d is left.
  return a + (b - a) * sx + (c - a) * sy + (a - b - c + d) * sx * sy;
}

Rgb WoodBase(Wood w) {
  switch (w) {
    case Wood::Maple:
      return {0.86f, 0.74f, 0.55f};
    case Wood::Birdseye:
      return {0.88f, 0.77f, 0.58f};
    case Wood::Ebony:
      return {0.10f, 0.08f, 0.07f};
    case Wood::Rosewood:
      return {0.42f, 0.20f, 0.12f};
    case Wood::Cocobolo:
      return {0.62f, 0.30f, 0.14f};
    case Wood::Ash:
      return {0.80f, 0.68f, 0.48f};
    case Wood::Purpleheart:
      return {0.42f, 0.16f, 0.28f};
  }
  return {0.8f, 0.7f, 0.5f};
}

// Grain runs along the cue (v), waving slowly around it (u); u wraps at 1.
Rgb WoodAt(Wood w, float u, float v, float lengthIn) {
  const Rgb base = WoodBase(w);
  // Working in inches keeps the grain the same size on a short jump cue as on a full-length one.
  const float along = v * lengthIn;
  const float wave = 0.35f * Noise(u * 6.0f, along * 0.15f) + 0.08f * std::sin(along * 0.9f + u * 20.0f);
  // Eleven bands around the cue, pushed sideways by wave, so that the lines wander as they run
  // along it.
  const float rings = 0.5f + 0.5f * std::sin(2.0f * kPi * (u * 11.0f + wave * 3.0f));
  const float fine = Noise(u * 90.0f, along * 1.5f);
  // With rings in 0 to 1 and fine centred on zero, k stays between 0.78 and 1.0, so the grain
  // darkens the base colour but does not brighten it.
  float k = 0.82f + 0.14f * rings + 0.08f * (fine - 0.5f);
  // The sixth power leaves only the crests of rings: 0.5 falls to about 0.016, while 1 stays 1.
  // That turns broad bands into thin dark lines.
  if (w == Wood::Ash) k = 0.98f - 0.25f * std::pow(rings, 6.0f) + 0.06f * (fine - 0.5f);  // open dark grain
  Rgb c = Scale(base, k);
  if (w == Wood::Birdseye) {
    const float eye = Noise(u * 40.0f, along * 3.0f);
    // Only the peaks of the noise pass the threshold, which gives separate spots instead of a
    // pattern all over.
    if (eye > 0.82f) c = Scale(c, 0.7f);
  }
  return c;
}

struct Image {
  int w, h;
  std::vector<uint8_t> bgra;
  // Every byte starts at 255, so a pixel that is not set is opaque white.
  Image(int width, int height) : w(width), h(height), bgra(size_t(width) * size_t(height) * 4, 255) {}
  void Set(int x, int y, Rgb c, float a = 1.0f) {
    uint8_t* p = &bgra[(size_t(y) * size_t(w) + size_t(x)) * 4];
    // Clamping comes first because a colour scaled above 1 would not fit a byte; adding 0.5 rounds
    // to nearest, so 0.5 is stored as 128.
    auto q = [](float f) { return uint8_t(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    p[0] = q(c.b), p[1] = q(c.g), p[2] = q(c.r), p[3] = q(a);
  }
  Rgb Get(int x, int y) const {
    const uint8_t* p = &bgra[(size_t(y) * size_t(w) + size_t(x)) * 4];
    return {p[2] / 255.0f, p[1] / 255.0f, p[0] / 255.0f};
  }
};

// A file that cannot be opened leaves the stream in a failed state, the write then does nothing,
// and false is returned.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
  return bool(out);
}
bool WriteTga(const std::string& path, const Image& img) {
  // Rows go bottom-up in the file, as the texture's v runs.
  return WriteFile(path, cursorpaint::EncodeTga(img.bgra, img.w, img.h));
}

// Zones of the butt along v (0 at the joint, 1 at the butt end).
constexpr float kForearmEnd = 0.44f, kWrapStart = 0.47f, kWrapEnd = 0.80f, kSleeveStart = 0.83f,
                kBumper = 0.985f;

// The zones are tested in order and the first match wins. The bumper must come before the sleeve,
// whose test is also true there and would paint it as wood.
Rgb ButtColour(const CueDesign& d, float u, float v, float lb) {
  const Rgb inlay = FromArgb(d.inlay);
  if (v < 0.012f) return inlay;  // joint collar
  if (v >= kBumper) return {0.05f, 0.05f, 0.05f};
  // Zero is a marker for a UK cue, not a colour: a black wrap is written 0xFF000000, which differs
  // from 0.
  const bool uk = d.wrap == 0;
  if (!uk && v >= kWrapStart && v < kWrapEnd) {
    // Linen wrap: a fine crossed thread.
    const Rgb wrap = FromArgb(d.wrap);
    // Two sets of diagonals leaning opposite ways; their product gives the crossing. 48 half-waves
    // around the cue are 24 whole ones, so both sines meet themselves at u = 1.
    const float t1 = std::sin((u * 48.0f + v * lb * 9.0f) * kPi),
                t2 = std::sin((u * 48.0f - v * lb * 9.0f) * kPi);
    return Scale(wrap, 0.8f + 0.1f * t1 * t2 + 0.1f * Noise(u * 200.0f, v * 900.0f));
  }
  if ((v >= kForearmEnd && v < kWrapStart) || (v >= kWrapEnd && v < kSleeveStart)) {
    // The pattern repeats every quarter inch, an eighth of inlay and then an eighth of dark. On a
    // 29 inch butt each band is about 0.87 inch long, or some three and a half repeats.
    const float r = std::fmod(v * lb * 4.0f, 1.0f);
    return r < 0.5f ? inlay : Scale(inlay, 0.25f);  // rings
  }
  // Without a wrap the sleeve wood starts where the wrap would have, just past the first ring
  // band.
  if (v >= kSleeveStart || (uk && v >= kWrapStart)) return WoodAt(d.sleeve, u, v, lb);
  // Forearm with points rising from the handle towards the joint.
  if (d.points > 0 && v > 0.06f) {
    const float reach = (v - 0.06f) / (kForearmEnd - 0.06f);  // 0 at the point tips, 1 at their bases
    for (int i = 0; i < d.points; ++i) {
      // Points sit in the middle of equal shares of the turn: four of them are centred at 0.125,
      // 0.375, 0.625 and 0.875.
      const float centre = (float(i) + 0.5f) / float(d.points);
      float du = std::fabs(u - centre);
      // Takes the shorter way around: from u = 0.98 to a centre at 0.125 is 0.145, not 0.855.
      du = std::min(du, 1.0f - du);
      // At its base a point fills 0.9 of its share, so neighbours do not touch: with four points,
      // half is at most 0.1125 against a share's half of 0.125.
      const float half = 0.45f / float(d.points) * reach;
      // The outer 0.012 of u on each side is the inlay border. Near the tip, where half is below
      // 0.012, the whole width is inlay. Adding 0.37 to u takes the point's grain from another
      // part of the pattern.
      if (du < half) return du > half - 0.012f ? inlay : WoodAt(d.sleeve, u + 0.37f, v, lb);
    }
  }
  return WoodAt(d.forearm, u, v, lb);
}

// Along the shaft v runs from the tip (0) to the joint (1).
Rgb ShaftColour(const CueDesign& d, float u, float v, float ls, float tipIn, float ferruleIn) {
  // Tip and ferrule are measured in inches, so they keep their true size whatever the cue's
  // length.
  const float inches = v * ls;
  if (inches < tipIn) {
    const Rgb tip = FromArgb(d.tip);
    return Scale(tip, 0.85f + 0.15f * Noise(u * 60.0f, inches * 80.0f));
  }
  if (inches < tipIn + ferruleIn)
    return Scale(FromArgb(d.ferrule), 0.96f + 0.04f * Noise(u * 30.0f, inches * 10.0f));
  if (v > 0.985f) return FromArgb(d.inlay);  // joint collar
  // The wrap alone chooses the shaft's wood; the forearm and sleeve woods colour the butt only.
  Wood shaftWood = d.wrap == 0 ? Wood::Ash : Wood::Maple;
  return WoodAt(shaftWood, u, v, ls);
}

// One circle of the profile, r and z in inches. A crease marks the start of a new face: its normal
// ignores the ring before it, and that ring's normal ignores the crease, so shading does not blend
// across the edge.
struct Ring {
  float r, z, v;
  bool crease;
};

// Turns a profile about the z axis; the profile runs with increasing z.
void Lathe(meshwrite::MeshBuilder& mb, const std::vector<Ring>& prof, int segments) {
  const size_t n = prof.size();
  std::vector<uint32_t> idx((size_t)(segments + 1) * n);
  for (size_t i = 0; i < n; ++i) {
    size_t a = i > 0 ? i - 1 : i, b = i + 1 < n ? i + 1 : i;
    if (prof[i].crease) a = i;
    if (i + 1 < n && prof[i + 1].crease) b = i;
    float dr = prof[b].r - prof[a].r, dz = prof[b].z - prof[a].z;
    // A ring cut off from both neighbours, or lying at the same place as them, has no direction.
    // Setting dz to 1 gives a normal pointing straight out and avoids dividing by zero below.
    if (dr == 0 && dz == 0) dz = 1;
    // The normal is the profile's direction turned a quarter: a straight side (dr = 0, dz > 0)
    // gives (1, 0), pointing outward. This is why the profile must run with increasing z.
    float nr = dz, nz = -dr;
    const float l = std::hypot(nr, nz);
    nr /= l, nz /= l;
    for (int s = 0; s <= segments; ++s) {
      // The seam needs an extra column because u is 0 on one side and 1 on the other. The modulo
      // gives both the very same angle, so no crack opens between them.
      const float ang = 2.0f * kPi * float(s % segments) / float(segments);
      const float c = std::cos(ang), sn = std::sin(ang);
      // v is stored negated: the stick loader negates it back.
      meshwrite::Vertex v{{prof[i].r * c, prof[i].r * sn, prof[i].z},
                          {nr * c, nr * sn, nz},
                          float(s) / float(segments),
                          -prof[i].v};
      idx[(size_t)s * n + i] = mb.AddVertex(v);
    }
  }
  for (int s = 0; s < segments; ++s)
    for (size_t i = 0; i + 1 < n; ++i) {
      // Rings doubled for a crease lie at one place, and the band between them would have no area.
      if (prof[i].r == prof[i + 1].r && prof[i].z == prof[i + 1].z) continue;
      const uint32_t a = idx[(size_t)s * n + i], b = idx[(size_t)s * n + i + 1];
      const uint32_t c = idx[(size_t)(s + 1) * n + i], d = idx[(size_t)(s + 1) * n + i + 1];
      // On the axis a whole ring shrinks to one point, so one triangle of each quad would be flat;
      // only the other is added.
      if (prof[i].r > 0) mb.AddTriangle(a, b, c);
      if (prof[i + 1].r > 0) mb.AddTriangle(b, d, c);
    }
}

float ShaftRadius(const CueDesign& d, float fromTip, float ls) {
  // A pro taper: straight for the first 12 inches past the ferrule, then opening to the joint.
  const float tipR = d.tipMm * kInchPerMm / 2.0f, jointR = d.wrap == 0 ? 0.40f : 0.425f;
  // Measured from the very end of the cue, so this length includes the tip and ferrule.
  const float straight = d.wrap == 0 ? 4.0f : 12.0f;
  if (fromTip <= straight) return tipR;
  const float t = (fromTip - straight) / (ls - straight);
  // The curve reaches 0 and 1 at its ends but lags between them: t = 0.5 gives 0.4. A 13 mm tip
  // (radius 0.256) is then about 0.324 halfway to a 0.425 joint.
  return tipR + (jointR - tipR) * t * (0.6f + 0.4f * t);
}

}  // namespace

// Built on the first call and shared afterwards. Rows are filled by position, so their values must
// follow the field order. A wrap of 0 selects the UK shape throughout: ash shaft, narrower joint,
// rounder tip and no linen.
const std::vector<CueDesign>& Catalogue() {
  static const std::vector<CueDesign> cues = {
      // base, name, type, description, price, deflect, boost, length, tip, butt, forearm, sleeve, wrap,
      // inlay, points, ferrule, tip
      {"c100", "House Cue", "CUE_TYPE_PLAY", "A plain maple house cue with a black linen wrap.", 0, 26, 0, 58,
       13, 1.22f, Wood::Maple, Wood::Maple, 0xFF202020, 0xFF101010, 0, 0xFFF2F0EA, 0xFF2A5DA8},
      {"standard", "Standard Shaft", "CUE_TYPE_SHAFT", "The shaft that comes with the cue.", 0, 26, 0, 58, 13,
       1.22f, Wood::Maple, Wood::Maple, 0xFF202020, 0xFF101010, 0, 0xFFF2F0EA, 0xFF2A5DA8},
      {"c110", "Club Player", "CUE_TYPE_PLAY", "Rosewood forearm, four maple points, green wrap.", 120, 24, 0,
       58, 13, 1.24f, Wood::Rosewood, Wood::Rosewood, 0xFF1E5C2E, 0xFFE8E0C8, 4, 0xFFF4F2EC, 0xFF3060B0},
      {"c120", "Midnight", "CUE_TYPE_PLAY", "Ebony and birdseye maple with silver rings.", 280, 22, 0, 58, 13,
       1.25f, Wood::Birdseye, Wood::Ebony, 0xFF151515, 0xFFC8C8D0, 4, 0xFFF4F2EC, 0xFF23407A},
      {"c130", "Red Baron", "CUE_TYPE_PLAY", "Cocobolo points in ebony, red linen wrap.", 520, 21, 0, 58, 13,
       1.25f, Wood::Ebony, Wood::Cocobolo, 0xFF8A1A1A, 0xFFE8D8B0, 6, 0xFFF6F4EE, 0xFF8A4A28},
      {"c140", "Royal", "CUE_TYPE_PLAY", "Purpleheart forearm, six ebony points with ivory veneers.", 950, 20,
       0, 58, 13, 1.26f, Wood::Purpleheart, Wood::Ebony, 0xFF202040, 0xFFF0EADA, 6, 0xFFF8F6F0, 0xFF704020},
      {"c150", "Heirloom", "CUE_TYPE_PLAY", "Birdseye maple with eight cocobolo points and a gold wrap.",
       1800, 19, 0, 57.5f, 13, 1.25f, Wood::Birdseye, Wood::Cocobolo, 0xFF9A7A30, 0xFF302010, 8, 0xFFF8F6F0,
       0xFF603818},
      {"c153", "Club Snooker Cue", "CUE_TYPE_PLAY_UK",
       "An ash cue with four ebony splices and an ebony butt.", 0, 24, 0, 57, 9.5f, 1.15f, Wood::Ash,
       Wood::Ebony, 0, 0xFFB89040, 4, 0xFFC8A040, 0xFF2A5DA8},
      {"c160", "Century", "CUE_TYPE_PLAY_UK", "Ash shaft and forearm, four rosewood splices, rosewood butt.",
       420, 22, 0, 57, 9.5f, 1.16f, Wood::Ash, Wood::Rosewood, 0, 0xFFC8A040, 4, 0xFFC8A040, 0xFF704020},
      {"b200", "Hammer Break", "CUE_TYPE_BREAK", "A hard phenolic tip for the break.", 180, 30, 0, 58, 13.5f,
       1.25f, Wood::Maple, Wood::Ebony, 0xFF1E3A7A, 0xFFE0E0E0, 0, 0xFFECECEC, 0xFF303030},
      {"b210", "Thunder Break", "CUE_TYPE_BREAK", "Heavy ebony break cue.", 340, 28, 1.55f, 58, 13.5f, 1.27f,
       Wood::Ebony, Wood::Cocobolo, 0xFF000000, 0xFFD0A040, 4, 0xFFEEEEEE, 0xFF1A1A1A},
      {"j300", "Hop Jump", "CUE_TYPE_JUMP", "Short and light for jumping balls.", 150, 32, 0, 41, 14, 1.1f,
       Wood::Maple, Wood::Maple, 0xFF3A3A3A, 0xFF101010, 0, 0xFFE8E8E8, 0xFF202020},
      {"j310", "Sky Jump", "CUE_TYPE_JUMP", "A cocobolo jump cue with a phenolic tip.", 260, 30, 1.5f, 41, 14,
       1.12f, Wood::Cocobolo, Wood::Ebony, 0xFF202060, 0xFFE0E0E0, 4, 0xFFEEEEEE, 0xFF151515},
      {"s400", "Low Deflection Shaft", "CUE_TYPE_SHAFT", "A lighter end for less squirt.", 300, 12, 0, 58,
       12.75f, 1.22f, Wood::Maple, Wood::Maple, 0xFF202020, 0xFF101010, 0, 0xFFF0F0F0, 0xFF2A5DA8},
      {"s410", "Carbon Shaft", "CUE_TYPE_SHAFT", "A stiff carbon shaft with a short ferrule.", 650, 8, 1.32f,
       58, 12.5f, 1.22f, Wood::Ebony, Wood::Ebony, 0xFF202020, 0xFF101010, 0, 0xFF202020, 0xFF23407A},
  };
  return cues;
}

// Values go in unescaped, so a design's text must not contain & or <. The logo name must match the
// picture that WriteCue saves.
std::string DescriptionXml(const CueDesign& d) {
  std::ostringstream x;
  x << "<RH4CueDesc>\n  <cueName>" << d.name << "</cueName>\n  <baseName>" << d.base
    << "</baseName>\n  <logoName>" << d.base << ".tga</logoName>\n  <price>" << d.price
    << "</price>\n  <rotation>0.0</rotation>\n  <cueType>" << d.type << "</cueType>\n  <cueDesc>" << d.desc
    << "</cueDesc>\n  <cueDeflect>" << d.deflect << "</cueDeflect>\n";
  // A boost of 0 means the cue has none, and the element is left out.
  if (d.boost > 0) x << "  <strokeBoost>" << d.boost << "</strokeBoost>\n";
  x << "</RH4CueDesc>\n";
  return x.str();
}

// Stops at the first file that fails and leaves those already written in place. The folder must
// exist beforehand, since opening a file does not create it.
bool WriteCue(const CueDesign& d, const std::string& dir) {
  const float lb = d.length / 2.0f, ls = d.length / 2.0f;
  // These joint radii must equal the ones in ShaftRadius, or butt and shaft would meet with a
  // step.
  const float buttR = d.buttDia / 2.0f, jointR = d.wrap == 0 ? 0.40f : 0.425f;
  const float tipW = d.tipMm * kInchPerMm / 2.0f;
  // Dome of a "nickel" (pool) or a slightly rounder (UK) radius; the tip's side
  // below the rim stays a hair narrower, so the rim is the widest ring of the tip.
  const float domeR = d.wrap == 0 ? 0.33f : 0.42f, domeH = domeR - std::sqrt(domeR * domeR - tipW * tipW);
  // The tip's length includes its dome. The short 0.3 ferrule is picked by type and exact ferrule
  // colour, so changing that colour in the table also changes the shape.
  const float tipLen = 0.42f,
              ferrule =
                  d.wrap == 0 ? 0.6f : (d.type == "CUE_TYPE_SHAFT" && d.ferrule == 0xFF202020 ? 0.3f : 0.75f);

  // Butt.
  {
    meshwrite::MeshBuilder mb;
    const int mat =
        mb.AddMaterial("butt", meshwrite::MeshBuilder::Colour(1, 1, 1, 1, 0.6f, 40), d.base + "_butt.tga");
    mb.BeginSubmesh("butt");
    mb.BeginPart(mat);
    std::vector<Ring> p;
    const float z0 = -lb;
    p.push_back({0.0f, z0, 0.0f, false});
    p.push_back({jointR, z0, 0.0f, true});
    p.push_back({jointR, z0, 0.0f, true});
    const int steps = 40;
    for (int i = 1; i <= steps; ++i) {
      const float t = float(i) / float(steps);
      // The power opens the taper sooner than a straight line: halfway, about 0.57 of the growth
      // is done. The catalogue picture repeats this formula, so change both together.
      float r = jointR + (buttR - jointR) * std::pow(t, 0.8f);
      // Sinks the wrap slightly. With rings every 0.025 this catches steps 19 to 31, and the
      // surface slopes down and up over one step at each end.
      if (d.wrap != 0 && t > kWrapStart && t < kWrapEnd) r -= 0.004f;
      p.push_back({r, z0 + lb * t, t, false});
    }
    // Same place as the last ring of the side, but its normal comes from the end cap, which keeps
    // the rim sharp.
    p.push_back({buttR, 0.0f, 1.0f, true});
    p.push_back({0.0f, 0.0f, 1.0f, false});
    Lathe(mb, p, 32);
    if (!mb.Write(dir + "/" + d.base + "_butt.DAE")) return false;
    Image tex(128, 512);
    // The 0.5 offsets sample each pixel at its centre.
    for (int y = 0; y < tex.h; ++y)
      for (int x = 0; x < tex.w; ++x)
        tex.Set(x, y, ButtColour(d, (float(x) + 0.5f) / float(tex.w), (float(y) + 0.5f) / float(tex.h), lb));
    if (!WriteTga(dir + "/" + d.base + "_butt.tga", tex)) return false;
  }
  // Shaft: the tip at z = -ls.
  {
    meshwrite::MeshBuilder mb;
    const int mat =
        mb.AddMaterial("shaft", meshwrite::MeshBuilder::Colour(1, 1, 1, 1, 0.5f, 30), d.base + "_shaft.tga");
    mb.BeginSubmesh("shaft");
    mb.BeginPart(mat);
    std::vector<Ring> p;
    const float z0 = -ls;
    // The angle at which the dome's radius reaches tipW, about 0.65 for a 13 mm tip. tipW must not
    // exceed domeR, here or in the root for domeH; the widest tip in the table, 14 mm, gives 0.276
    // against 0.42.
    const float phiMax = std::asin(tipW / domeR);
    const int dome = 8;
    for (int i = 0; i <= dome; ++i) {
      const float phi = phiMax * float(i) / float(dome);
      const float r = domeR * std::sin(phi), z = z0 + domeR * (1.0f - std::cos(phi));
      p.push_back({r, z, (z - z0) / ls, false});
    }
    p.push_back({tipW * 0.995f, z0 + domeH + 0.02f, (domeH + 0.02f) / ls, false});
    p.push_back({tipW * 0.995f, z0 + tipLen, tipLen / ls, false});
    // Steps out to the full radius at the same z, and the crease gives the ferrule its own
    // shading.
    p.push_back({tipW, z0 + tipLen, tipLen / ls, true});
    p.push_back({tipW, z0 + tipLen + ferrule, (tipLen + ferrule) / ls, false});
    const int steps = 40;
    // Starts at 1 because the ring at the end of the ferrule is already there. The last step lands
    // on z = 0 with the joint radius.
    for (int i = 1; i <= steps; ++i) {
      const float from = tipLen + ferrule + (ls - tipLen - ferrule) * float(i) / float(steps);
      p.push_back({std::max(tipW, ShaftRadius(d, from, ls)), z0 + from, from / ls, false});
    }
    p.push_back({jointR, 0.0f, 1.0f, true});
    p.push_back({0.0f, 0.0f, 1.0f, false});
    Lathe(mb, p, 24);
    if (!mb.Write(dir + "/" + d.base + "_shaft.DAE")) return false;
    Image tex(64, 1024);
    for (int y = 0; y < tex.h; ++y)
      for (int x = 0; x < tex.w; ++x)
        tex.Set(x, y,
                ShaftColour(d, (float(x) + 0.5f) / float(tex.w), (float(y) + 0.5f) / float(tex.h), ls, tipLen,
                            ferrule));
    if (!WriteTga(dir + "/" + d.base + "_shaft.tga", tex)) return false;
  }
  // Catalogue picture: the whole cue from the side, tip on the right.
  {
    Image pic(512, 64);
    const float total = lb + ls, maxR = 0.7f;
    for (int y = 0; y < pic.h; ++y)
      for (int x = 0; x < pic.w; ++x) pic.Set(x, y, {0.12f, 0.12f, 0.14f}, 0.0f);
    for (int x = 0; x < pic.w; ++x) {
      // Column 0 is the butt end, and along falls to nearly 0 at the right edge.
      const float along = (1.0f - (float(x) + 0.5f) / float(pic.w)) * total;  // from the tip
      float r;
      bool inShaft = along < ls;
      if (inShaft)
        r = along < tipLen ? tipW : ShaftRadius(d, std::max(along, tipLen + ferrule), ls);
      else
        r = jointR + (buttR - jointR) * std::pow((along - ls) / lb, 0.8f);
      // Half the thickness in pixels: a radius of 0.7 inch would fill the picture's height. Height
      // has a larger scale than length, so a 58 inch cue looks about five times thicker than life.
      const float half = r / maxR * float(pic.h) / 2.0f;
      for (int y = 0; y < pic.h; ++y) {
        // The floor of half a pixel avoids dividing by a tiny number.
        const float dy = (float(y) + 0.5f - float(pic.h) / 2.0f) / std::max(half, 0.5f);
        if (std::fabs(dy) > 1.0f) continue;
        // Shows one half of the turn, u from 0 at one edge to 0.5 at the other.
        const float u = 0.25f + 0.25f * dy;
        Rgb c = inShaft ? ShaftColour(d, u, along / ls, ls, tipLen, ferrule)
                        : ButtColour(d, u, (along - ls) / lb, lb);
        // Shades the strip as a round bar: the root is 1 on the centre line and 0 at the edges,
        // where 0.55 of the light remains.
        c = Scale(c, 0.55f + 0.45f * std::sqrt(std::max(0.0f, 1.0f - dy * dy)));
        pic.Set(x, y, c, 1.0f);
      }
    }
    if (!WriteTga(dir + "/" + d.base + ".tga", pic)) return false;
  }
  // The description is written last, once the meshes, textures and picture have succeeded.
  std::ofstream xml(dir + "/" + d.base + ".xml", std::ios::trunc);
  xml << DescriptionXml(d);
  return bool(xml);
}

bool WriteShadow(const std::string& dir) {
  meshwrite::MeshBuilder mb;
  const int mat =
      mb.AddMaterial("shadow", meshwrite::MeshBuilder::Colour(0, 0, 0, 1, 0, 1), "_cue_shadow.tga");
  mb.BeginSubmesh("shadow");
  mb.BeginPart(mat);
  // Tip left, middle, butt left, butt right, tip right; rewritten at every placement.
  const float pts[5][3] = {{-0.2f, 0, -50}, {0, 0, -33}, {-0.5f, 0, 0}, {0.5f, 0, 0}, {0.2f, 0, -50}};
  const float uv[5][2] = {{0, 0}, {0.5f, 0.33f}, {0, 1}, {1, 1}, {1, 0}};
  uint32_t v[5];
  for (int i = 0; i < 5; ++i)
    v[i] = mb.AddVertex({{pts[i][0], pts[i][1], pts[i][2]}, {0, 1, 0}, uv[i][0], -uv[i][1]});
  // Four triangles share the middle vertex and wind the same way, facing up like their normals.
  // They refer to vertices by index, so the order of pts must stay as it is.
  mb.AddTriangle(v[0], v[1], v[4]);
  mb.AddTriangle(v[0], v[2], v[1]);
  mb.AddTriangle(v[1], v[2], v[3]);
  mb.AddTriangle(v[1], v[3], v[4]);
  if (!mb.Write(dir + "/cue_shadow.DAE")) return false;
  // Soft across the stick, dark along it.
  Image tex(64, 64);
  for (int y = 0; y < tex.h; ++y)
    for (int x = 0; x < tex.w; ++x) {
      const float across = std::fabs((float(x) + 0.5f) / 32.0f - 1.0f);
      // Only alpha varies, and only with x: 0.85 on the centre line, about 0.55 halfway out and
      // close to 0 at the sides.
      const float a = 0.85f * std::pow(std::max(0.0f, 1.0f - across * across), 1.5f);
      tex.Set(x, y, {0, 0, 0}, a);
    }
  return WriteTga(dir + "/_cue_shadow.tga", tex);
}

}  // namespace cueart
