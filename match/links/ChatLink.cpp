/*
 * Hands out the chat link last set, or a default instance without one.
 */
#include "match/links/ChatLink.h"

namespace {
ChatLink g_absent;
ChatLink* g_link = nullptr;
}  // namespace

void SetChatLink(ChatLink* link) { g_link = link; }
ChatLink& GetChatLink() { return g_link ? *g_link : g_absent; }
