/*
 * Builds a box of pictures and texts in CreateDlg, then fills it when WM_INITDIALOG arrives: the
 * real title and body go in and the wheel's images are loaded into a table shared by all
 * instances. From then on each tick puts one image on the spinner and steps the index. The spinner
 * only borrows those images, so the destructor first hands it back its own and then drops this
 * box's references.
 */
#include "online/dialogs/gwDownload.h"

#include <cstdio>

#include "engine/display/geDisplay.h"
#include "engine/image/geTexture.h"
#include "profiles/dialogs/ProfileDialogParts.h"
#include "ui/toolkit/uiMessages.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiText.h"

using namespace profdlg;

namespace {

const char* const kFrameFiles[gwDownload::kFrames] = {
    "spin1_large.tga", "spin3_large.tga",  "spin5_large.tga",  "spin7_large.tga",
    "spin9_large.tga", "spin11_large.tga", "spin13_large.tga", "spin15_large.tga"};
// Loaded by every box that opens: the display's cache counts the references,
// so the table stays valid while any box holds its frames.
geTexture* g_frames[gwDownload::kFrames] = {};

const uint32_t kPanelShades[5] = {0x100FFF, 0xC8C8B8, 0x909080, 0x787868, 0x101000};

// A null pointer gives an empty string. The limit counts bytes: a name of 300 bytes cut at 260
// keeps its first 260.
std::string Clip(const char* s, size_t n) {
  std::string out = s ? s : "";
  if (out.size() > n) out.resize(n);
  return out;
}

}  // namespace

gwDownload::gwDownload(const char* asset) : m_asset(Clip(asset, kMaxAsset)) {}

gwDownload::~gwDownload() {
  geDisplay* d = GetDisplay();
  // The picture releases its own image when it goes, never one of the shared frames.
  if (m_spinner) m_spinner->SetBitmapTexture(m_spinnerOwn, false, 0);
  // Gives back only what this box took. An entry is cleared only when ReleaseTexture returns true;
  // until then the pointer stays in the table for the other boxes.
  if (d && m_loaded)
    for (geTexture*& t : g_frames)
      if (t && d->ReleaseTexture(t)) t = nullptr;
  m_loaded = false;
}

geTexture* gwDownload::Frame(int index) { return index >= 0 && index < kFrames ? g_frames[index] : nullptr; }

bool gwDownload::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  (void)parent;
  const geRect rect{9248, 15573, 56352, 49962};
  if (!Create(display, nullptr, &rect, "Message Box", UI_TYPE_DIALOG, 0x10000800, 0x20, kDialogId, 0))
    return false;
  SetInputObjects(input, lang);
  SetFontByName("Verdana11K0_AA", kArtFolder, kArtArchive);
  SetTextColor(0xFFFFFF00);
  SetBkColor(0xFFD3D3D3);
  SetShadowColor(0xFF000000);
  SetShadowOffset(11, 15);
  SetShadowMode(1);
  const uint32_t frame[5] = {0xFFFFFF, 0xB8B8B8, 0x808080, 0x686868, 0};
  SetFrameColors(frame);
  // Children are laid out in the box's own 16.16 space, offset from the box.
  const int64_t w = rect.right - rect.left, h = rect.bottom - rect.top;
  // Scales 65536ths of the box to its real size, 47104 by 34389. The spinner's left edge, 28768,
  // becomes 28768 * 47104 >> 16 = 20677. The 64-bit w and h matter, because 65536 * 47104 no
  // longer fits in 32 signed bits.
  auto in = [&](int32_t l, int32_t t, int32_t r, int32_t b) {
    return geRect{(int32_t)(l * w >> 16), (int32_t)(t * h >> 16), (int32_t)(r * w >> 16),
                  (int32_t)(b * h >> 16)};
  };
  uiPicture* panel =
      MakePicture(display, this, 0, "MessageBox_Window.tga", in(0, 0, 65536, 65536), 0x10000241);
  if (panel) panel->SetFrameColors(kPanelShades);
  m_title = MakeText(display, this, ID_TITLE, "Message Box Title", in(2000, 2000, 63536, 10000), 0x10000201,
                     0xFFFFFFFF, "Verdana20K0_AA");
  if (m_title) m_title->SetExStyle(0x200020), m_title->SetShadowOffset(15, 15);
  m_body = MakeText(display, this, ID_BODY,
                    "This is the message box 'body' of text. Many sentences must be able to fit within this "
                    "window.",
                    in(3000, 13000, 62536, 38000), 0x10001201, 0xFFFFFFFF, "Verdana11K0_AA");
  if (m_body) m_body->SetExStyle(0x100820);
  uiPicture* divider =
      MakePicture(display, this, 0, "Divider.tga", in(2000, 10500, 63536, 11500), 0x10000211);
  uiPicture* spinner =
      MakePicture(display, this, ID_SPINNER, "1_large.tga", in(28768, 41000, 36768, 58000), 0x10000001);
  if (spinner) spinner->SetFrameColors(kPanelShades), spinner->SetShadowMode(0);
  m_spinner = spinner;
  // Must be read before OnInitDialog puts a shared frame on the picture.
  m_spinnerOwn = spinner ? spinner->GetBitmap(0) : nullptr;
  return panel && m_title && m_body && divider && spinner;
}

int32_t gwDownload::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

void gwDownload::OnInitDialog() {
  if (m_title) m_title->SetWindowText("Downloading");
  UpdateBody();
  geDisplay* d = GetDisplay();
  // The flag keeps a repeated WM_INITDIALOG from taking second references, which the destructor,
  // releasing once, would never return.
  if (d && !m_loaded) {
    // Each load takes a reference (the cache hands back the frame another box loaded).
    for (int i = 0; i < kFrames; ++i)
      g_frames[i] = d->LoadTexture(kFrameFiles[i], kArtFolder, kArtArchive, 0, 1, 1);
    m_loaded = true;
  }
  m_frame = 0;
  if (m_spinner && g_frames[0]) m_spinner->SetBitmapTexture(g_frames[0], false, 0);
}

// Shows first and steps afterwards, so m_frame names the image of the next tick, and after 7 comes
// 0. A frame that did not load leaves the previous image up while the index still moves on.
void gwDownload::OnTick(uint32_t wParam, uint32_t time) {
  (void)wParam, (void)time;
  if (m_spinner && g_frames[m_frame])
    m_spinner->SetBitmapTexture(g_frames[m_frame], false, 0), m_spinner->Invalidate(false);
  m_frame = (m_frame + 1) % kFrames;
}

void gwDownload::SetAsset(const char* asset) {
  m_asset = Clip(asset, kMaxAsset);
  UpdateBody();
}

void gwDownload::UpdateBody() {
  char text[512];
  // The fixed words take 31 characters, so with at most 255 from the name the text fits in the
  // buffer.
  std::snprintf(text, sizeof text, "Downloading asset %s, please wait", Clip(m_asset.c_str(), 255).c_str());
  if (m_body) m_body->SetWindowText(text);
}
