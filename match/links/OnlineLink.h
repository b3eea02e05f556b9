#pragma once
// The online-match interface. Online play comes later: uninstalled, no match is
// online.
#include "engine/log/geLinkDefault.h"
#include "match/links/LinkSlot.h"

class OnlineLink {
 public:
  virtual ~OnlineLink() = default;
  virtual bool IsOnline() {
    LinkNotWired("OnlineLink", "IsOnline");
    return false;
  }
  // During an online lag, whether the remote side's lag shot is played here.
  virtual bool RemoteLagShot() {
    LinkNotWired("OnlineLink", "RemoteLagShot");
    return false;
  }
};

namespace links {
inline OnlineLink& Online() { return LinkSlot<OnlineLink>::Get(); }
}  // namespace links
