#include "ui/frontend/gwLoading.h"

#include <cstring>
#include <set>

#include "engine/display/geDisplay.h"
#include "engine/image/geTexture.h"
#include "engine/log/geMessageLogger.h"
#include "ui/frontend/FrontEndHost.h"
#include "ui/frontend/feBuild.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiMessages.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiText.h"

gwLoading* g_LoadingDialog = nullptr;

namespace {

void Pictures(const uiWnd* w, std::set<geTexture*>* out) {
  if (!w) return;
  for (int slot = 0; slot < uiWnd::kBitmapSlots; ++slot)
    if (geTexture* t = w->GetBitmap(slot)) out->insert(t);
  for (uint32_t i = 0; i < w->GetChildCount(); ++i) Pictures(w->GetChild(i), out);
}

}  // namespace

// The dialogs under the splash are not drawn while it is up, nor those closed
// and waiting for deletion (the menus the load was started from): the device
// copies of their file pictures go for the load (a full-screen background is
// 4 MB), and come back from their files when a dialog is drawn again.
void gwLoading::DropPicturesBelow() {
  if (!m_manager || !GetDisplay()) return;
  std::set<geTexture*> own, below;
  Pictures(this, &own);
  for (int32_t i = 0; i < m_manager->GetStackCount(); ++i)
    if (uiDlg* d = m_manager->GetStackEntry(i); d != this) Pictures(d, &below);
  for (int32_t i = 0; i < m_manager->GetQueuedCount(); ++i) Pictures(m_manager->GetQueuedEntry(i), &below);
  for (geTexture* t : below)
    if (t->m_reloadable && t->m_deviceTexture && !own.count(t)) GetDisplay()->ReleaseDeviceTexture(t);
}

gwLoading::gwLoading() { g_LoadingDialog = this; }
gwLoading::~gwLoading() {
  if (g_LoadingDialog == this) g_LoadingDialog = nullptr;
  geLogPrintf(g_MessageLogger, 0, 3, "gwLoading - the loading splash is gone");
}

bool gwLoading::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  const geRect all = fe::Frac(0, 0, 1, 1);
  if (!Create(display, parent, &all, "Dialog", UI_TYPE_DIALOG, UI_WS_VISIBLE | UI_DS_CENTER, 0, kDialogId, 0))
    return false;
  SetInputObjects(input, lang);
  SetFontByName("Verdana11K0_AA", fe::kArtFolder, fe::kArtArchive);
  SetBitmap("Beachhouse01.tga", fe::kArtFolder, fe::kArtArchive, 0);
  m_label = fe::Make<uiText>(display, this, UI_TYPE_TEXT, fe::Frac(0.29, 0.70, 0.84, 0.79), 2,
                             "Loading .....", "Verdana32K0_AA", nullptr, UI_WS_VISIBLE, UI_WSX_SHADOW);
  if (m_label) {
    m_label->SetTextColor(0xFFD8C8F0);
    m_label->SetShadowColor(0xFF201830);
    // The offsets are shares of the font's height: the default (15 of 100)
    // puts a 32-point word's shadow a quarter of a letter away, where it reads
    // as a second word.
    m_label->SetShadowOffset(kShadowOffset, kShadowOffset);
  }
  uiWnd* logo = fe::Make<uiPicture>(display, this, UI_TYPE_PICTURE, fe::Frac(0.05, 0.08, 0.43, 0.33), 0, "",
                                    nullptr, "rh4.tga");
  return m_label && logo;
}

int32_t gwLoading::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    geLogPrintf(g_MessageLogger, 0, 3, "gwLoading - the loading splash is up");
    DropPicturesBelow();
    std::strcpy(m_text, "Loading.");
    if (m_label) {
      m_label->SetWindowText(m_text);
      m_label->SetStyle(m_label->GetStyle() | 0x4);
    }
    FEHost().RenderNow();
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

void gwLoading::OnTick(uint32_t wParam, uint32_t time) {
  (void)wParam, (void)time;
  const size_t n = std::strlen(m_text);
  if (n + 1 < sizeof(m_text)) m_text[n] = '.', m_text[n + 1] = 0;
  if (m_label) m_label->SetWindowText(m_text);
  FEHost().RenderNow();
}

void UpdateLoadingDialog() {
  if (g_LoadingDialog) g_LoadingDialog->OnTick(0, 0);
}
