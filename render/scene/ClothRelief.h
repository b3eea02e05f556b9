#pragma once
// The cloth's relief map with its detail texture folded into its grey (the
// relief's alpha, which is the cloth's colour): a pixel of cloth then reads
// one texture where it read two. The detail repeats six times across the
// relief, as the bump effect lays it, and scales the grey by 0.75 + 0.5 x its
// red, as the effect does.
#include <cstdint>
#include <vector>

class geDisplayD3D;
class geTexture;

namespace clothrelief {

// How many times the detail repeats across the relief.
constexpr int kDetailRepeats = 6;

// The folded picture (32-bit BGRA, w x h, each a power of two: the display
// pads other sizes, which would break the wrap) from the relief's and the
// detail's 32-bit pixels; false when a size is 0 or the result would be
// larger than maxSize on a side.
bool Fold(const uint8_t* relief, int reliefW, int reliefH, const uint8_t* detail, int detailW, int detailH,
          int maxSize, std::vector<uint8_t>* out, int* w, int* h);

// A new mipmapped texture of the display holding the fold of the two (the
// caller releases it through the display), or none when either picture
// cannot be read as 32-bit pixels.
geTexture* Make(geDisplayD3D* display, geTexture* relief, geTexture* detail);

}  // namespace clothrelief
