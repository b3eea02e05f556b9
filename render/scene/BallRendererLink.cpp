#include "render/scene/BallRendererLink.h"

namespace {
BallRendererLink* s_link = nullptr;
}  // namespace

void SetBallRendererLink(BallRendererLink* link) { s_link = link; }

BallRendererLink& GetBallRendererLink() {
  static BallRendererLink none;
  return s_link ? *s_link : none;
}
