#pragma once
// JPEG thumbnails of pictures, the two-player versus picture and icon overlays.

// A JPEG thumbnail whose larger side is size pixels (at least 1 pixel a side).
bool IFMakeThumbnail(const char* picture, const char* thumbnail, int size);
// The thumbnail of size 256 under "<picture without extension>_thumb.jpg", a
// name with a folder part, or a bare (legal) name in the picture's folder.
// Its path (a static buffer), or null on failure.
const char* IFMakeThumbnailFile(const char* picture, const char* name);
// The two pictures side by side, each with its larger side size / 2; the
// first picture's width through seam.
bool IFMakePairPicture(const char* first, const char* second, const char* out, int size, int* seam);
// Blends a 32-bit icon onto the JPEG picture, centred on centreX.
bool IFOverlayIcon(const char* picture, const char* icon, int centreX, const char* out);
// The versus picture of two player pictures; the out path, or null.
const char* IFMakeVersusPicture(const char* first, const char* second, const char* out);
