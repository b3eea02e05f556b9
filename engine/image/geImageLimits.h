#pragma once

#include <cstdint>

// The largest picture side a compressed image file may declare. A few hundred bytes can announce a
// picture of gigabytes, so the readers check the header against this before decoding. It starts at
// 4096 (pictures that never become textures) and the display sets it to the device's largest texture.
constexpr int GE_IMAGE_DEFAULT_MAX_SIDE = 4096;
int geImageMaxSide();
void geSetImageMaxSide(int side);  // below 1: back to the default

// True when a declared size fits; otherwise logs "<reader> - image of W x H is larger than M x M".
bool geImageSizeAllowed(const char* reader, uint64_t width, uint64_t height);
