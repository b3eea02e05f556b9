#include "render/scene/BallRendererLink.h"

#include "engine/log/LinkRegistry.h"

namespace {
BallRendererLink* s_link = nullptr;
// Entered at load: the run-time check sees the link whether or not it is installed.
[[maybe_unused]] const bool g_entered =
    LinkRegistry::Add({&typeid(BallRendererLink), nullptr, []() -> const void* { return s_link; }});
}  // namespace

void SetBallRendererLink(BallRendererLink* link) { s_link = link; }

BallRendererLink& GetBallRendererLink() {
  static BallRendererLink none;
  return s_link ? *s_link : none;
}
