#include "dialogs/status/gwStatus.h"

#include "match/game/Game.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiText.h"

gwStatus* g_Status = nullptr;

namespace {
constexpr const char* kFolder = "art/ui";
constexpr const char* kArchive = "res.ark";
}  // namespace

bool gwStatus::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiWnd* parent) {
  SetInputObjects(input, lang);
  const geRect whole{32, 42, 65568, 65578};
  if (!Create(display, parent, &whole, "Dialog", UI_TYPE_DIALOG, UI_WS_VISIBLE, 0, kDialogId, 0))
    return false;
  SetTextColor(0xFFFFFF00);
  SetBkColor(0xFF000000);
  SetShadowColor(0xFF000000);

  const geRect banner{50784, -213, 62496, 5589}, divider{47776, 5589, 65312, 6613},
      text{47840, 7381, 65312, 13184}, picture{53984, 640, 63584, 13440};
  uiPicture* b = new uiPicture();
  if (!b->Create(display, this, &banner, "", UI_TYPE_PICTURE, 0x10000B11, 0, ID_BANNER, 0)) return false;
  b->SetBitmap("Foul_IconHi.tga", kFolder, kArchive, 0);
  uiPicture* d = new uiPicture();
  if (!d->Create(display, this, &divider, "", UI_TYPE_PICTURE, 0x10000B11, 0, ID_DIVIDER, 0)) return false;
  d->SetBitmap("RedDividerHi.tga", kFolder, kArchive, 0);
  uiText* t = new uiText();
  if (!t->Create(display, this, &text, "", UI_TYPE_TEXT, 0x10000001, 0, ID_BANNER_TEXT, 0)) return false;
  t->SetFontByName("Verdana12K0_AA", kFolder, kArchive);
  t->SetTextColor(0xFFFFFFFF);
  t->SetShadowColor(0xCC000000);
  uiPicture* p = new uiPicture();
  if (!p->Create(display, this, &picture, "", UI_TYPE_PICTURE, 0x10800B11, 0x800, ID_PICTURE, 0))
    return false;
  HideStatusBanner();
  p->ShowWindow(0);
  return true;
}

void gwStatus::ShowShotResult() {
  if (!g_Game) return;
  const Game& g = *g_Game;
  const int who = g.h_ResultPlayer;
  const char* name = who >= 0 && who < kMaxPlayers ? g.h_QuickPlaySettings.names[who].name : "";
  if (g.h_ResultCode == 1) {
    // Game over: the banner with the winner's text (the match-over box and the
    // careers' texts are not built yet).
    ShowShotResult(1, 0, nullptr);
    if (uiWnd* t = GetDlgItem(ID_BANNER_TEXT)) {
      t->SetWindowText(status::GameOverText(g.h_GameType, (int8_t)g.h_ResultDetail, name, false).c_str());
      t->ShowWindow(5);
    }
    return;
  }
  ShowShotResult(g.h_ResultCode, (int8_t)g.h_ResultDetail, name);
}

void gwStatus::ShowShotResult(int resultCode, int foulCode, const char* concernedName) {
  const status::Banner b = status::BannerFor(resultCode, foulCode, concernedName);
  if (!b.changes || b.messageBox) return;
  uiWnd* picture = GetDlgItem(ID_BANNER);
  uiWnd* text = GetDlgItem(ID_BANNER_TEXT);
  if (!picture || !text) return;
  picture->SetBitmap(b.picture, kFolder, kArchive, 0);
  picture->SetTextColor(b.colour);
  picture->ShowWindow(5);
  if (uiWnd* d = GetDlgItem(ID_DIVIDER)) d->ShowWindow(5);
  if (uiWnd* p = GetDlgItem(ID_PICTURE)) p->ShowWindow(0);
  text->ShowWindow(0);
  if (b.textShown) {
    text->SetWindowText(b.text.c_str());
    text->ShowWindow(5);
  }
  SetDirty(2);
}

void gwStatus::HideStatusBanner() {
  for (int32_t id : {ID_BANNER, ID_DIVIDER, ID_BANNER_TEXT})
    if (uiWnd* w = GetDlgItem(id)) w->ShowWindow(0);
  SetDirty(2);
}
