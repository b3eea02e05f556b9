// Multisample counts from the driver. The internal-format query names the
// exact counts a format supports; without it every power of two up to the
// maximum is taken, as GL promises those up to GL_MAX_SAMPLES.
#include "platform/gfx/gfxMultiSample.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>

namespace {

// Asks for the number of counts first, then fetches that many. An empty result means the driver
// reported none for this format. A GL context must be current.
std::vector<uint32_t> CountsOf(GLenum internalFormat) {
  std::vector<uint32_t> counts;
  GLint n = 0;
  glGetInternalformativ(GL_RENDERBUFFER, internalFormat, GL_NUM_SAMPLE_COUNTS, 1, &n);
  if (n <= 0) return counts;
  std::vector<GLint> raw((size_t)n);
  glGetInternalformativ(GL_RENDERBUFFER, internalFormat, GL_SAMPLES, n, raw.data());
  for (GLint c : raw)
    if (c >= 2 && c <= 16) counts.push_back((uint32_t)c);
  // GL reports the counts in descending order, while std::set_intersection in gfxQuerySampleCounts
  // needs both lists ascending.
  std::sort(counts.begin(), counts.end());
  return counts;
}

}  // namespace

std::vector<uint32_t> gfxQuerySampleCounts() {
  std::vector<uint32_t> counts;
  // The query is core from GL 4.2, which epoxy reports as 42; older contexts need the extension.
  if (epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_internalformat_query")) {
    const std::vector<uint32_t> colour = CountsOf(GL_RGBA8), depth = CountsOf(GL_DEPTH24_STENCIL8);
    // Colour and depth are drawn into together, so only counts both formats accept are of use: {2,
    // 4, 8} and {2, 4} give {2, 4}.
    std::set_intersection(colour.begin(), colour.end(), depth.begin(), depth.end(),
                          std::back_inserter(counts));
    return counts;
  }
  GLint maximum = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maximum);
  // A maximum of 8 gives 2, 4 and 8; a maximum below 2 gives an empty list.
  for (uint32_t c = 2; c <= 16 && (GLint)c <= maximum; c *= 2) counts.push_back(c);
  return counts;
}

std::vector<uint32_t> gfxProbeSampleCounts() {
  if (SDL_GL_GetCurrentContext()) return gfxQuerySampleCounts();
  // SDL reads these attributes when the window and context are created, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) {
    std::fprintf(stderr, "gfxMultiSample: no window to ask the driver: %s\n", SDL_GetError());
    return {};
  }
  std::vector<uint32_t> counts;
  if (SDL_GLContext ctx = SDL_GL_CreateContext(window)) {
    counts = gfxQuerySampleCounts();
    // The context is released from the thread before it is deleted, and the window goes last
    // because the context was made for it.
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(ctx);
  } else {
    std::fprintf(stderr, "gfxMultiSample: no OpenGL 3.3 core context to ask the driver: %s\n",
                 SDL_GetError());
  }
  SDL_DestroyWindow(window);
  return counts;
}
