#pragma once
// The computer opponents' portraits for the set-up's player pictures: a
// painted head-and-shoulders figure against a studio backdrop, its looks
// (face, skin, hair, facial hair, glasses, clothes, backdrop) chosen from a
// seed made from the name, so that each player keeps the same picture from
// build to build, and told apart from every player given before it.
#include <cstdint>
#include <string>
#include <vector>

#include "content/tools/uiart/UiArtPainter.h"

namespace uiart {

// What a portrait shows: indexes into the painter's tables and shapes.
struct PortraitLook {
  int skin = 0, hairColour = 0;
  int hair =
      0;  // 0 short, 1 receding, 2 long, 3 flat cap, 4 cropped, 5 quiff, 6 curls, 7 bald, 8 ponytail, 9 bob
  int beard = 0;    // 0 none, 1 moustache, 2 full beard, 3 goatee, 4 stubble
  int outfit = 0;   // 0 jacket and bow tie, 1 jacket and tie, 2 polo, 3 pullover, 4 T-shirt, 5 waistcoat
  int glasses = 0;  // 0 none, 1 round, 2 square, 3 tinted
  int cloth = 0, shirt = 0, tie = 0, iris = 0, back = 0, cap = 0;
  int mouth = 0;                                                 // 0 smile, 1 straight, 2 half smile
  float faceWidth = 0, jaw = 0, brow = 0, eyeGap = 0, nose = 0;  // 0..1
  bool woman = false;                                            // no beard, a woman's hair, lashes, earrings
};

// Two players' looks differ by at least this much (LookDifference, DistinctLooks).
constexpr int kDistinctTraits = 4;

// Whether the name's first name is a woman's (the game's rosters' own names).
bool IsWomansName(const std::string& name);
PortraitLook LookFromSeed(uint32_t seed, bool woman);
// How far apart the traits one sees first set two looks: one a trait, two
// for the backdrop's and the clothes' colours.
int LookDifference(const PortraitLook& a, const PortraitLook& b);
// A look per name, in order: each from its name's seed, seeded again while it
// is too close to one given before (the same name gets the same look).
std::vector<PortraitLook> DistinctLooks(const std::vector<std::string>& names);

// An opaque portrait, size x size.
Picture PaintPortrait(const PortraitLook& look, int size);
// The portrait of the look seeded from the name alone.
Picture PaintPortrait(const std::string& name, int size);
// The picture as a baseline JPEG (quality 0..100); empty when it cannot be encoded.
std::vector<uint8_t> EncodeJPEG(const Picture& picture, int quality);
// "COPic/<name>.jpg" for every name the picture loader can open, the looks
// told apart in the order given. players[i], when given, is the player whose
// face names[i] shows (a nickname shows its player's).
void AddPortraits(const std::vector<std::string>& names, std::vector<Output>* out,
                  const std::vector<std::string>& players = {});

}  // namespace uiart
