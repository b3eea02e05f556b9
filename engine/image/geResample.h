#pragma once

#include <cstdint>

typedef double (*geResampleKernel)(double x);

double geFilterBell(double x);
double geFilterBox(double x);
double geFilterCatmullRom(double x);
double geFilterHann(double x);
double geFilterCubic3(double x);
double geFilterBSpline(double x);
double geFilterHermite(double x);
double geFilterLanczos3(double x);
double geFilterLanczos8(double x);
double geFilterMitchell(double x);
double geFilterQuadratic(double x);
double geFilterQuadraticBSpline(double x);
double geFilterTriangle(double x);

// Kernel and support radius of filter 0 to 12.
bool geGetResampleFilter(int number, geResampleKernel* kernel, double* support);
// Number of 8-bit channels (1 to 4, from byte 0) of each 32-bit pixel the resampler processes.
void geSetResampleChannels(int count);

bool geResampleImageWithFilter(const uint32_t* source, int sourceWidth, int sourceHeight,
                               uint32_t* destination, int destinationWidth, int destinationHeight,
                               geResampleKernel filter, double support);
// Box-filter resample; returns the destination.
uint32_t* geResampleImage(int sourceWidth, int sourceHeight, int destinationWidth, int destinationHeight,
                          const uint32_t* source, uint32_t* destination);

// Byte 0 to 3 of the pixel at (x, y), both clamped into the image.
int geGetPixelChannel(int x, int y, int width, int height, const uint32_t* pixels, int channel);
