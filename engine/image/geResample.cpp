/*
 * Resizes 32-bit images with weighted filters, one axis at a time. geGetResampleFilter turns a
 * number into a kernel and its support radius. geResampleImageWithFilter builds a weight list for
 * each destination column, filters the rows into a temporary image, then builds the lists for the
 * rows and filters that image's columns into the destination. Combine does the weighted sum for
 * both passes and reads a file-wide channel count, so geSetResampleChannels has to be called
 * before the resize it is meant for.
 */
#include "engine/image/geResample.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;
// Shared by later resizes until it is set again. Combine leaves the bytes above the count at 0,
// while the equal-size copy keeps all four.
int g_resampleChannels = 4;

// index is a position along the axis being filtered; Combine multiplies it by the stride to reach
// the pixel.
struct Contribution {
  int index;
  double weight;
};

// sum is the divisor in Combine. It makes up for neighbours dropped at the image edges and for
// weights that do not add up to 1.
struct ContributionList {
  std::vector<Contribution> items;
  double sum = 0.0;
};

// Weights of every destination position along one axis.
bool BuildContributions(int srcSize, int dstSize, geResampleKernel filter, double support,
                        std::vector<ContributionList>& lists) {
  try {
    // Replaces whatever the first pass left, because the caller uses one vector for both axes.
    lists.assign((size_t)dstSize, ContributionList());
  } catch (const std::exception&) {
    return false;
  }
  const double scale = (double)dstSize / (double)srcSize;
  double width, filterScale;
  // Enlarging uses the kernel at its own size. Reducing stretches it by 1 / scale so that it spans
  // the source pixels being merged: 8 to 4 with support 0.5 gives scale 0.5 and width 1.
  if (scale > 1.0) {
    width = support;
    filterScale = 1.0;
  } else {
    width = support / scale;
    filterScale = scale;
  }
  for (int i = 0; i < dstSize; ++i) {
    const double centre = i / scale;
    // For 8 to 4 with the box filter, i = 1 has centre 2, left 1 and right 3; all three pixels get
    // weight 1, so sum is 3.
    const int left = (int)(centre + 0.5 - width);
    const int right = (int)(left + 2.0 * width);
    ContributionList& list = lists[(size_t)i];
    for (int j = left; j <= right; ++j) {
      if (j < 0 || j >= srcSize) continue;
      const double w = filter((centre - j) * filterScale);
      if (w == 0.0) continue;
      try {
        list.items.push_back({j, w});
      } catch (const std::exception&) {
        return false;
      }
      list.sum += w;
    }
  }
  return true;
}

// stride is 1 along a row and the image width down a column, so one routine serves both passes.
uint32_t Combine(const ContributionList& list, const uint32_t* line, ptrdiff_t stride) {
  uint32_t out = 0;
  for (int c = 0; c < g_resampleChannels; ++c) {
    double acc = 0.0;
    for (const Contribution& k : list.items)
      acc += k.weight * (double)((line[k.index * stride] >> (8 * c)) & 0xFF);
    double v = list.sum != 0.0 ? acc / list.sum : 0.0;
    int iv = (int)v;  // truncated toward zero
    // Kernels with negative weights can overshoot in both directions, and an unclamped value would
    // spill into the neighbouring channel's bits.
    if (iv < 0) iv = 0;
    if (iv > 255) iv = 255;
    out |= (uint32_t)iv << (8 * c);
  }
  return out;
}

}  // namespace

double geFilterBell(double x) {
  x = std::fabs(x);
  if (x < 0.5) return 0.75 - x * x;
  if (x < 1.5) return 0.5 * (x - 1.5) * (x - 1.5);
  return 0.0;
}

double geFilterBox(double x) { return std::fabs(x) <= 0.5 ? 1.0 : 0.0; }

// The weight is 1 at 0 and 0 at 1 and 2, so a source pixel hit exactly keeps its value when
// enlarging. Between 1 and 2 it is negative, for example -0.0625 at 1.5.
double geFilterCatmullRom(double x) {
  x = std::fabs(x);
  if (x <= 1.0) return 1.5 * x * x * x - 2.5 * x * x + 1.0;
  if (x <= 2.0) return -0.5 * x * x * x + 2.5 * x * x - 4.0 * x + 2.0;
  return 0.0;
}

double geFilterHann(double x) {
  if (x >= -1.0 && x <= 1.0) return (std::cos(kPi * x) + 1.0) / 2.0;
  return 0.0;
}

double geFilterCubic3(double x) {
  x = std::fabs(x);
  if (x <= 1.0) return (4.0 / 3.0) * x * x * x - (7.0 / 3.0) * x * x + 1.0;
  if (x <= 2.0) return 3.0 * x * x - (7.0 / 12.0) * x * x * x - (59.0 / 12.0) * x + 2.5;
  if (x <= 3.0) return (1.0 / 12.0) * x * x * x - (2.0 / 3.0) * x * x + 1.75 * x - 1.5;
  return 0.0;
}

// Weights at whole distances are 1/6, 2/3 and 1/6, so this smooths even where a source pixel is
// hit exactly.
double geFilterBSpline(double x) {
  x = std::fabs(x);
  if (x < 1.0) return 0.5 * x * x * x - x * x + 2.0 / 3.0;
  if (x < 2.0) {
    const double t = 2.0 - x;
    return t * t * t / 6.0;
  }
  return 0.0;
}

double geFilterHermite(double x) {
  x = std::fabs(x);
  if (x < 1.0) return 2.0 * x * x * x - 3.0 * x * x + 1.0;
  return 0.0;
}

static double Lanczos(double x, double n) {
  x = std::fabs(x);
  // The formula below would be 0 / 0 here; its limit is 1.
  if (x == 0.0) return 1.0;
  if (x < n) return n * std::sin(kPi * x) * std::sin(kPi * x / n) / ((kPi * x) * (kPi * x));
  return 0.0;
}

double geFilterLanczos3(double x) { return Lanczos(x, 3.0); }

double geFilterLanczos8(double x) { return Lanczos(x, 8.0); }

double geFilterMitchell(double x) {
  x = std::fabs(x);
  if (x < 1.0) return (7.0 * x * x * x - 12.0 * x * x + 16.0 / 3.0) / 6.0;
  if (x < 2.0) return (-(7.0 / 3.0) * x * x * x + 12.0 * x * x - 20.0 * x + 32.0 / 3.0) / 6.0;
  return 0.0;
}

double geFilterQuadratic(double x) {
  x = std::fabs(x);
  if (x <= 0.5) return 1.0 - 2.0 * x * x;
  if (x <= 1.5) return x * x - 2.5 * x + 1.5;
  return 0.0;
}

// The same curve as geFilterBell, with the square multiplied out.
double geFilterQuadraticBSpline(double x) {
  x = std::fabs(x);
  if (x <= 0.5) return 0.75 - x * x;
  if (x <= 1.5) return 0.5 * x * x - 1.5 * x + 1.125;
  return 0.0;
}

double geFilterTriangle(double x) {
  x = std::fabs(x);
  return x < 1.0 ? 1.0 - x : 0.0;
}

bool geGetResampleFilter(int number, geResampleKernel* kernel, double* support) {
  // The position in the table is the number callers pass, so the order must stay. Each support is
  // the distance beyond which its kernel is 0; a smaller one would cut the kernel off.
  static const struct {
    geResampleKernel kernel;
    double support;
  } kFilters[] = {
      {geFilterBell, 1.5},     {geFilterBox, 0.5},       {geFilterCatmullRom, 2.0},
      {geFilterHann, 1.0},     {geFilterCubic3, 3.0},    {geFilterBSpline, 2.0},
      {geFilterHermite, 1.0},  {geFilterLanczos3, 3.0},  {geFilterLanczos8, 8.0},
      {geFilterMitchell, 2.0}, {geFilterQuadratic, 1.5}, {geFilterQuadraticBSpline, 1.5},
      {geFilterTriangle, 1.0},
  };
  if (number < 0 || number >= (int)(sizeof(kFilters) / sizeof(kFilters[0]))) {
    std::fputs("Error - invalid filter number\n", stdout);
    return false;
  }
  // Either output may be null, and a refused number leaves both untouched.
  if (kernel) *kernel = kFilters[number].kernel;
  if (support) *support = kFilters[number].support;
  return true;
}

void geSetResampleChannels(int count) {
  if (count >= 1 && count <= 4) g_resampleChannels = count;
}

bool geResampleImageWithFilter(const uint32_t* source, int sourceWidth, int sourceHeight,
                               uint32_t* destination, int destinationWidth, int destinationHeight,
                               geResampleKernel filter, double support) {
  if (sourceWidth < 1 || sourceHeight < 1 || destinationWidth < 1 || destinationHeight < 1 || !source ||
      !destination || !filter)
    return false;
  // Equal sizes bypass the kernel, so even a smoothing filter leaves the image unchanged.
  if (sourceWidth == destinationWidth && sourceHeight == destinationHeight) {
    std::memcpy(destination, source, (size_t)sourceWidth * sourceHeight * 4);
    return true;
  }
  std::vector<uint32_t> temp;
  std::vector<ContributionList> lists;
  try {
    // Already at the destination width, still at the source height.
    temp.resize((size_t)destinationWidth * sourceHeight);
  } catch (const std::exception&) {
    return false;
  }
  if (!BuildContributions(sourceWidth, destinationWidth, filter, support, lists)) return false;
  for (int y = 0; y < sourceHeight; ++y) {
    const uint32_t* line = source + (size_t)y * sourceWidth;
    for (int x = 0; x < destinationWidth; ++x)
      temp[(size_t)y * destinationWidth + x] = Combine(lists[(size_t)x], line, 1);
  }
  if (!BuildContributions(sourceHeight, destinationHeight, filter, support, lists)) return false;
  // The destination is first written here, so a failure in the steps above leaves it as it was.
  for (int x = 0; x < destinationWidth; ++x) {
    const uint32_t* column = temp.data() + x;
    for (int y = 0; y < destinationHeight; ++y)
      destination[(size_t)y * destinationWidth + x] = Combine(lists[(size_t)y], column, destinationWidth);
  }
  return true;
}

uint32_t* geResampleImage(int sourceWidth, int sourceHeight, int destinationWidth, int destinationHeight,
                          const uint32_t* source, uint32_t* destination) {
  geResampleKernel kernel = nullptr;
  double support = 0.0;
  geGetResampleFilter(1, &kernel, &support);
  geResampleImageWithFilter(source, sourceWidth, sourceHeight, destination, destinationWidth,
                            destinationHeight, kernel, support);
  return destination;
}

int geGetPixelChannel(int x, int y, int width, int height, const uint32_t* pixels, int channel) {
  if (!pixels || width < 1 || height < 1 || channel < 0 || channel > 3) return 0;
  // Positions outside take the nearest edge pixel: x = -3 reads column 0.
  if (x < 0) x = 0;
  if (x >= width) x = width - 1;
  if (y < 0) y = 0;
  if (y >= height) y = height - 1;
  return (int)((pixels[(size_t)y * width + x] >> (8 * channel)) & 0xFF);
}
