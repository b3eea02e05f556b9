#pragma once
// The online-match interface: the match asks it before any online step and
// tells it the local actions the other side must see. The program installs the
// online session's answers (no match is online in this program); uninstalled,
// no match is online either.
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
  // Notifications: a turn change chosen here (player now at the table, the
  // choice's reason), and the shooter's resignation before it is applied.
  virtual void SendChangeTurn(int player, int choice, int value) {
    LinkNotWired("OnlineLink", "SendChangeTurn");
    (void)player, (void)choice, (void)value;
  }
  virtual void SendResign() { LinkNotWired("OnlineLink", "SendResign"); }
};

namespace links {
inline OnlineLink& Online() { return LinkSlot<OnlineLink>::Get(); }
}  // namespace links
