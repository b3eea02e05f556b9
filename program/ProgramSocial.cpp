/*
 * Puts the main menu, the dialogs and the post window in touch with the frame's social operations.
 * Calls go straight to g_FrmApp, and without a frame the yes/no questions answer false and the
 * texts come back empty. Posting a picture runs the other way round: OpenPostPicture gets g_poster
 * and calls back through it for the upload name, the upload and the feed entry. Two drawing
 * helpers for the dialogs are here too: one renders the scene alone, the other decodes an
 * interface picture into plain 32-bit pixels.
 */
#include "program/ProgramSocial.h"

#include <cstring>

#include "app/FrameD3DApp.h"
#include "app/WinMain.h"
#include "app/game/FrontEndLink.h"
#include "engine/display/geDisplay.h"
#include "engine/files/geARKMan.h"
#include "engine/files/geFile.h"
#include "engine/image/gePixelType.h"
#include "engine/image/geTexture.h"
#include "engine/lang/geLang.h"
#include "engine/log/geMessageLogger.h"
#include "online/dialogs/gwFBPostPicture.h"
#include "online/social/FaceBook.h"
#include "program/ProgramDialogs.h"
#include "program/ProgramFrontEnd.h"
#include "program/ProgramHost.h"
#include "ui/frontend/gwMainMenu.h"
#include "ui/toolkit/uiDlgMan.h"

namespace {

// Null until both the frame and its FaceBook object exist, so callers test the pointer before
// reading a member. It points into that object and is fetched anew at each use instead of being
// kept.
const SocialSettings* Settings() {
  return g_FrmApp && g_FrmApp->GetFaceBook() ? &g_FrmApp->GetFaceBook()->Settings() : nullptr;
}

class FramePoster : public SocialPoster {
 public:
  std::string MakeUploadName(const char* path) override {
    // Zero-filled first, so without a frame the name returned is an empty string.
    char out[260] = {};
    if (g_FrmApp) g_FrmApp->FBMakeUploadName(path, out, sizeof out);
    return out;
  }
  int UpLoadFile(const char* path, const char* uploadName) override {
    return g_FrmApp ? g_FrmApp->FBUpLoadFile(path, uploadName) : 1;
  }
  bool PostToFeed(const char* target, const char* message, const char* upload, const char* upload2) override {
    return g_FrmApp && g_FrmApp->FBPostToFeed(target, message, upload, upload2, false);
  }
  std::string PageId() override { return Settings() ? Settings()->pageId : ""; }
  void ShowBusy(bool busy) override {
    // Only the turn to busy draws a frame, and only on a ready device; the turn back draws nothing
    // here.
    if (!busy || !g_FrmApp || !g_FrmApp->IsDeviceReady()) return;
    g_FrmApp->Render();
  }
  void FailureBox() override {
    GetFrontEndLink()->MessageBox("Facebook Error", "Facebook transaction failed for unknown reason.", "OK");
  }
};

// The post dialog is handed this object's address, so it lives as long as the program. It keeps no
// data and looks the frame up at each call.
FramePoster g_poster;

}  // namespace

bool ProgramHost::SocialLoggedIn() { return g_FrmApp && g_FrmApp->FBIsLoggedIn(); }
bool ProgramHost::SocialConnect() { return g_FrmApp && g_FrmApp->FBConnect(); }
void ProgramHost::SocialLogout() {
  if (g_FrmApp) g_FrmApp->FBLogout();
}
std::string ProgramHost::FanPageAddress() { return Settings() ? Settings()->fanPage : ""; }
std::string ProgramHost::SupportAddress() { return Settings() ? Settings()->supportPage : ""; }

bool ProgramDialogs::SocialVerify() { return g_FrmApp && g_FrmApp->FBVerify(); }
void ProgramDialogs::UpdateLoginButtons() {
  // The cast is unchecked: the dialog found under these two numbers must be a gwMainMenu. While
  // the menu is not up nothing happens.
  if (auto* menu = static_cast<gwMainMenu*>(g_DlgMan ? g_DlgMan->FindDialog(1000, 3) : nullptr))
    menu->UpdateLoginButtons();
}

void ProgramDialogs::RenderSceneOnly() {
  if (!g_FrmApp || !g_FrmApp->IsDeviceReady()) return;
  // The flag is up for this one render only; left on, the frames after it would be drawn in
  // scene-only mode too.
  g_FrmApp->SetSceneOnly(true);
  g_FrmApp->Render();
  g_FrmApp->SetSceneOnly(false);
}

// The outputs are written only once the picture has passed its checks, so after false the caller's
// vector and sizes are as they were.
bool ProgramDialogs::LoadArtPixels(const char* name, std::vector<uint32_t>* pixels, int* width, int* height) {
  if (!pixels || !width || !height || !name || !*name || !g_Display || !g_Display->m_arkMan) return false;
  // Decoded on its own, not through the display's texture cache: a cached
  // texture may hold other pixels or have given its pixels to the device.
  geFile* file = g_Display->m_arkMan->Open(name, "art/ui", "res.ark", 0x80000000u, 3);
  if (!file) {
    geLogPrintf(g_MessageLogger, 0, 0, "ProgramDialogs::LoadArtPixels - %s is not in the interface art",
                name);
    return false;
  }
  geTexture picture;
  const int result = picture.Load(file, 0, GE_PIXEL_BGRA32);
  // Closed and deleted before the result is looked at, so the failure path below has no file left
  // to release.
  file->Close();
  delete file;
  // The cast comes before the product, which is then formed in size_t. A 64 x 32 picture gives
  // 2048 pixels, and the check below asks for at least 8192 bytes.
  const size_t count = static_cast<size_t>(picture.m_width) * picture.m_height;
  if (result != 0 || picture.m_pixelType != GE_PIXEL_BGRA32 || !picture.m_pixels || count == 0 ||
      picture.m_pixelBytes < count * 4) {
    geLogPrintf(g_MessageLogger, 0, 0, "ProgramDialogs::LoadArtPixels - %s cannot be read", name);
    return false;
  }
  pixels->resize(count);
  // A copy, because the texture is a local and ends with this function.
  std::memcpy(pixels->data(), picture.m_pixels, count * 4);
  *width = picture.m_width;
  *height = picture.m_height;
  return true;
}

bool OpenProgramPostPicture(const DialogRequest& request) {
  const int mode = request.ints[0];
  // The last argument is false for mode 2 alone.
  return OpenPostPicture(g_DlgMan, g_Display, g_Input, g_LangUI, &g_poster, request.texts[0].c_str(), mode,
                         request.texts[1].c_str(), mode != 2);
}

bool ProgramFrontEnd::PostScreenShot(const char* path) {
  // A screen shot is posted as mode 0 without a second text; the flag is the one
  // OpenProgramPostPicture would give for that mode.
  return OpenPostPicture(g_DlgMan, g_Display, g_Input, g_LangUI, &g_poster, path, 0, nullptr, true);
}
