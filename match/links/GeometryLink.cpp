/*
 * Hands out the geometry link last set; setting null brings back the default instance.
 */
#include "match/links/GeometryLink.h"

namespace {
GeometryLink g_absent;
GeometryLink* g_link = nullptr;
}  // namespace

void SetGeometryLink(GeometryLink* link) { g_link = link; }
GeometryLink& GetGeometryLink() { return g_link ? *g_link : g_absent; }
