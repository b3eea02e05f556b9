/*
 * Holds the installed opponent link and falls back to a do-nothing default.
 */
#include "match/links/OpponentLink.h"

namespace {
OpponentLink g_absent;
OpponentLink* g_link = nullptr;
}  // namespace

void SetOpponentLink(OpponentLink* link) { g_link = link; }
OpponentLink& GetOpponentLink() { return g_link ? *g_link : g_absent; }
