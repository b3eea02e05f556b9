// A texture released after it was drawn leaves nothing bound to it: the next
// draw runs on (under the sanitizers a stale binding is a use after free).
#include <vector>

#include "tests/engine/DisplayFixture.h"

namespace {

TEST_F(DisplayFixture, ATextureReleasedAfterDrawingIsNeverBoundAgain) {
  std::vector<uint32_t> red(64, 0xFFFF0000u);
  geTexture* a = display->CreateTexture(8, 8, red.data(), nullptr, 8, 8, 32, 0, "released", false);
  ASSERT_NE(a, nullptr);
  const geRect left{10, 10, 40, 40}, middle{60, 10, 90, 40};
  display->BeginScene();
  display->DrawTexture(a, &left, nullptr, 0, true);
  display->EndScene();
  EXPECT_TRUE(display->ReleaseTexture(a));
  display->BeginScene();
  display->FillRect(&middle, 0, 0xFF00FF00u);
  display->EndScene();
  EXPECT_EQ(At(Back(), 75, 25), 0x00FF00u);
}

}  // namespace
