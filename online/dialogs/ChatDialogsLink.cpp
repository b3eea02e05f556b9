#include "online/dialogs/ChatDialogsLink.h"

#include <strings.h>

#include "engine/log/geMessageLogger.h"

bool OpenChatLink(const char* url) {
  // Another user's text may carry any scheme, and an empty web base turns a
  // card's page into a local path: only web addresses leave the game.
  const bool web = url && (strncasecmp(url, "http://", 7) == 0 || strncasecmp(url, "https://", 8) == 0);
  if (!web) {
    geLogPrintf(g_MessageLogger, 0, 0, "OpenChatLink - not a web address, ignored: %s", url ? url : "");
    return false;
  }
  return links::ChatDialogs().OpenAddress(url);
}
