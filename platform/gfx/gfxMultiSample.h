#pragma once
// Multisample counts of the back buffer: what the GL driver can really store
// for the colour and depth formats the device draws into.
#include <cstdint>
#include <vector>

// The sample counts from 2 to 16 (ascending) that both the colour (RGBA8) and
// the depth (D24S8) renderbuffers of the current context accept.
std::vector<uint32_t> gfxQuerySampleCounts();
// The same without a context of the caller's: the current one when there is
// one, else a hidden window's own made for the question. Empty when GL
// cannot be reached (logged on stderr).
std::vector<uint32_t> gfxProbeSampleCounts();
