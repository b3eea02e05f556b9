// The download box on the headless display: its layout and texts, the wheel's
// eight generated frames turning once per dialog tick, a new asset name while
// it is open, and the frames shared by two boxes, opened and closed apart.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "online/dialogs/gwDownload.h"
#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/toolkit/uiDlgMan.h"

namespace {

class DownloadBox : public uitest::UiFixture {
 protected:
  void TearDown() override {
    man.PopAll(true);
    man.DeleteDeferred();
    UiFixture::TearDown();
  }
  gwDownload* Open(const char* asset) {
    auto* box = new gwDownload(asset);
    EXPECT_TRUE(box->CreateDlg(&display, nullptr, nullptr, nullptr));
    man.Push(box, 0);
    return box;
  }
  void Tick() {
    uiInputEvent e;
    e.time = ++now;
    man.Tick(&e);
  }
  static std::string Text(uiDlg* d, int id) {
    uiWnd* w = d->GetDlgItem(id);
    return w ? w->GetCaption() : "<none>";
  }
  static geTexture* Shown(uiDlg* d) { return d->GetDlgItem(gwDownload::ID_SPINNER)->GetBitmap(0); }
  uiDlgMan man{nullptr};
  uint32_t now = 100;
};

TEST_F(DownloadBox, OpensWithItsTextsAndTurnsOneFramePerTick) {
  gwDownload* box = Open("tables/oak_hall.ark");
  EXPECT_EQ(box->GetId(), gwDownload::kDialogId);
  EXPECT_EQ(box->GetCaption(), std::string("Message Box"));
  EXPECT_EQ(Text(box, gwDownload::ID_TITLE), "Downloading");
  EXPECT_EQ(Text(box, gwDownload::ID_BODY), "Downloading asset tables/oak_hall.ark, please wait");
  // All eight generated frames load, each its own image; frame 0 shows first.
  for (int i = 0; i < gwDownload::kFrames; ++i) {
    ASSERT_NE(gwDownload::Frame(i), nullptr) << "spinner frame " << i;
    for (int j = 0; j < i; ++j) EXPECT_NE(gwDownload::Frame(i), gwDownload::Frame(j));
  }
  EXPECT_EQ(Shown(box), gwDownload::Frame(0));
  EXPECT_EQ(box->NextFrame(), 0);
  // Tick k shows frame (k - 1) mod 8: the ninth shows the first image again.
  for (int tick = 1; tick <= 17; ++tick) {
    Tick();
    EXPECT_EQ(Shown(box), gwDownload::Frame((tick - 1) % 8)) << "tick " << tick;
  }
  // Without buttons it never ends itself.
  EXPECT_EQ(man.GetTop(), box);
  EXPECT_FALSE(log.Contains("Could not load texture"));
}

TEST_F(DownloadBox, ANewAssetRewritesOnlyTheBodyAndLongNamesAreCut) {
  gwDownload* box = Open("first.ark");
  for (int i = 0; i < 3; ++i) Tick();
  box->SetAsset("second.ark");
  EXPECT_EQ(Text(box, gwDownload::ID_BODY), "Downloading asset second.ark, please wait");
  EXPECT_EQ(Text(box, gwDownload::ID_TITLE), "Downloading");
  EXPECT_EQ(box->NextFrame(), 3);
  Tick();
  EXPECT_EQ(Shown(box), gwDownload::Frame(3));
  // The name keeps 260 characters; the body shows 255 of them.
  const std::string longName(300, 'x');
  box->SetAsset(longName.c_str());
  EXPECT_EQ(box->Asset(), std::string(260, 'x'));
  EXPECT_EQ(Text(box, gwDownload::ID_BODY), "Downloading asset " + std::string(255, 'x') + ", please wait");
  gwDownload fromCtor(longName.c_str());
  EXPECT_EQ(fromCtor.Asset().size(), 260u);
  gwDownload none(nullptr);
  EXPECT_EQ(none.Asset(), "");
}

TEST_F(DownloadBox, BoxesShareTheFramesAndEachReleasesOnlyItsOwn) {
  gwDownload* first = Open("a.ark");
  geTexture* frame0 = gwDownload::Frame(0);
  {
    // A box made but never opened holds no frames and releases none.
    gwDownload unopened("b.ark");
    ASSERT_TRUE(unopened.CreateDlg(&display, nullptr, nullptr, nullptr));
  }
  auto second = std::make_unique<gwDownload>("c.ark");
  ASSERT_TRUE(second->CreateDlg(&display, nullptr, nullptr, nullptr));
  second->NotifyMsg(WM_INITDIALOG, 0, 0);
  EXPECT_EQ(gwDownload::Frame(0), frame0);
  EXPECT_EQ(Shown(second.get()), frame0);
  // Closing the first leaves the second's frames alive (the sanitizers see any use after free).
  man.Pop(true);
  man.DeleteDeferred();
  ASSERT_NE(gwDownload::Frame(0), nullptr);
  for (int i = 0; i < 9; ++i) second->OnTick(0, 0);
  EXPECT_EQ(Shown(second.get()), gwDownload::Frame(0));
  EXPECT_EQ(Shown(second.get())->m_fileName, std::string("spin1_large.tga"));
  // The last box to go empties the table.
  second.reset();
  for (int i = 0; i < gwDownload::kFrames; ++i) EXPECT_EQ(gwDownload::Frame(i), nullptr) << i;
  (void)first;
}

}  // namespace
