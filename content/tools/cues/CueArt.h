#pragma once
// The art of one cue: its description, the butt and shaft lathes (inches, the
// tip at the shaft's most negative z, each part ending at z = 0), their painted
// textures and the catalogue picture; and the cue shadow.
#include <cstdint>
#include <string>
#include <vector>

namespace cueart {

enum class Wood { Maple, Ebony, Rosewood, Cocobolo, Ash, Birdseye, Purpleheart };

struct CueDesign {
  std::string base, name, type, desc;
  int price;
  int deflect;    // catalogue units: degrees x 22
  float boost;    // 0: the type's default
  float length;   // inches
  float tipMm;    // tip diameter
  float buttDia;  // inches at the butt end
  Wood forearm, sleeve;
  uint32_t wrap;     // ARGB of the wrap, 0 for none (UK cues)
  uint32_t inlay;    // ARGB of the points and rings
  int points;        // inlaid points on the forearm
  uint32_t ferrule;  // ARGB
  uint32_t tip;      // ARGB
};

const std::vector<CueDesign>& Catalogue();
// Writes "<base>.xml", the two meshes, their textures and "<base>.tga" into dir.
bool WriteCue(const CueDesign& design, const std::string& dir);
// "cue_shadow.DAE" and its soft alpha texture.
bool WriteShadow(const std::string& dir);
std::string DescriptionXml(const CueDesign& design);

}  // namespace cueart
