#pragma once
// What the match model asks of its drawing side (match/draw): the hand marker
// and the cue and aim-aid drawing read the model; the model only tells it to hide
// or refresh.
#include "match/links/LinkSlot.h"

class DrawLink {
 public:
  virtual ~DrawLink() = default;
  virtual void HideHandBox() {}
  virtual void ShowHandBox() {}
};

namespace links {
inline DrawLink& Draw() { return LinkSlot<DrawLink>::Get(); }
}  // namespace links
