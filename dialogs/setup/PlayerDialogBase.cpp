/*
 * Builds the full-screen player page from setup controls and carries the player's picture from
 * choice to final file. CreatePage must run first, since it fills the control pointers that Help
 * and ShowPicture write to; both do nothing to a pointer that is still null. A chosen picture
 * arrives as one temporary file in the pictures folder. OnSetPicture or OnPictureListClosed shows
 * it and sets m_pictureChosen, and TakeChosenPicture renames it to the nickname's own file. An
 * empty folder or path string means failure, and the callers here test for it before going on.
 */
#include "dialogs/setup/PlayerDialogBase.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dialogs/interface/IFFolders.h"
#include "dialogs/interface/IFMessageBox.h"
#include "dialogs/setup/SetupBuild.h"
#include "dialogs/setup/SetupLink.h"
#include "dialogs/setup/gwQuickPlay2.h"
#include "engine/log/geMessageLogger.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

namespace {
// 4 << 20 is 4,194,304 bytes, or 4 MiB; a file of exactly that size still passes the test in
// ShowPicture.
constexpr off_t kMaxPictureBytes = 4 << 20;
}  // namespace

using setup::Make;

// Reads the caption back from the control, so it gives the text as IFText returned it to Help.
// Without the control the answer is an empty string.
const char* PlayerDialogBase::HelpText() const { return m_helpText ? m_helpText->GetCaption() : ""; }

std::string PlayerDialogBase::PicturesFolder() {
  std::string folder = IFGetFolderPath(3, true, 0, kIFPicturesSubFolder);
  // The slash is added only when missing, because callers append the file name directly. An empty
  // result stays empty and does not turn into the root folder.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::string PlayerDialogBase::PicturePath(const char* nickname) {
  // The name is checked before it becomes part of a path, and null never reaches IFIsLegalName.
  if (!nickname || !IFIsLegalName(nickname)) return "";
  const std::string folder = PicturesFolder();
  return folder.empty() ? "" : folder + nickname + ".jpg";
}

void PlayerDialogBase::ReportToQuickPlay(int value) {
  // The dialog's own manager comes first and the global one is the fallback. With neither, or with
  // no quick-play dialog found, the message is dropped.
  uiDlgMan* man = m_manager ? m_manager : g_DlgMan;
  uiDlg* quick = man ? man->FindDialog(gwQuickPlay2::kDialogId, 3) : nullptr;
  if (quick) quick->NotifyMsg(gwQuickPlay2::kMsgPlayerChanged, (uint32_t)m_list, (uint32_t)value);
}

bool PlayerDialogBase::CreatePage(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent, int32_t id,
                                  const char* background, const char* title, const geRect& titleRect,
                                  const geRect& labelRect, const geRect& frameRect, int headerIds[2]) {
  (void)parent;  // a top-level window of the manager
  if (!Create(display, nullptr, &setup::kFullScreen, "Dialog", UI_TYPE_DIALOG, 0x10000800, 0x200000, id, 0))
    return false;
  SetInputObjects(input, lang);
  SetFontByName("Verdana11K0_AA", setup::kArtFolder, setup::kArtArchive);
  SetBitmap(background, setup::kArtFolder, setup::kArtArchive, 0);
  bool ok = true;
  // Collects failures instead of stopping, so the remaining controls are still created after one
  // fails. The page then answers false although its window exists.
  auto need = [&](const void* w) { ok = ok && w != nullptr; };
  need(setup::MakeButton(display, this, ID_OK, "OK", {51296, 58496, 59552, 62506}, "Glassy_Button.tga",
                         "Times New Roman20K0_AA"));
  need(setup::MakeButton(display, this, ID_CANCEL, "Cancel", {31328, 58496, 39584, 62506},
                         "Glassy_Button.tga", "Times New Roman20K0_AA"));
  need(Make<uiPicture>(display, this, UI_TYPE_PICTURE, {32, 6528, 65568, 8064}, headerIds[0], "", nullptr,
                       "HeaderDivider.tga", 0x10000B11));
  need(Make<uiPicture>(display, this, UI_TYPE_PICTURE, {17312, 128, 65440, 7296}, headerIds[1], "", nullptr,
                       "HeaderBG.tga", 0x10000B11));
  need(Make<uiPicture>(display, this, UI_TYPE_PICTURE, {2528, 1920, 11680, 7893}, 0, "", nullptr,
                       "HeaderLogo.tga", 0x10000B11));
  need(Make<uiPicture>(display, this, UI_TYPE_PICTURE, titleRect, 0, "", nullptr, title, 0x10000B11));
  need(Make<uiPicture>(display, this, UI_TYPE_PICTURE, {1952, 20437, 40608, 21717}, 0, "", nullptr,
                       "Divider.tga", 0x10000B11));
  need(Make<uiPicture>(display, this, UI_TYPE_PICTURE, {26144, 41258, 64288, 57130}, 0, "", nullptr,
                       "Information_Window.tga", 0x10000B11));
  need(Make<uiText>(display, this, UI_TYPE_TEXT, {26592, 41514, 33632, 43306}, 0, "Information",
                    "Verdana11K0_AA", nullptr, UI_WS_VISIBLE, UI_WSX_NOBACKGROUND));
  m_helpPicture = Make<uiPicture>(display, this, UI_TYPE_PICTURE, {27296, 44672, 29344, 47402}, ID_HELP_ICON,
                                  "", "Verdana10K0_AA", "1_large.tga", 0x10000B11);
  m_helpText = Make<uiText>(display, this, UI_TYPE_TEXT, {36448, 44330, 63712, 56362}, ID_HELP_TEXT, "",
                            "Verdana11K0_AA", nullptr, 0x10000001, UI_WSX_NOBACKGROUND);
  need(m_helpPicture), need(m_helpText);
  // The nickname's frame reaches under its label: drawn first, the label sits on its left end.
  uiPicture* frame = Make<uiPicture>(display, this, UI_TYPE_PICTURE, frameRect, 0, "", nullptr,
                                     "OvalTextBox.tga", 0x10000A01);
  if (frame) frame->SetStretchedMiddle(true);
  need(frame);
  need(Make<uiPicture>(display, this, UI_TYPE_PICTURE, labelRect, 0, "Nickname", "Verdana11K0_AA",
                       "GreenGlassyTextBoxSmall.tga", 0x10000B11));
  m_picture = Make<uiPicture>(display, this, UI_TYPE_PICTURE, {3616, 28714, 11808, 39637}, ID_PICTURE, "",
                              nullptr, "silhouette.tga", 0x10800B11);
  need(m_picture);
  // Set by hand because the control was created with its picture directly, without ShowPicture,
  // which otherwise keeps m_pictureFile in step.
  m_pictureFile = "silhouette.tga";
  need(setup::MakeButton(display, this, ID_SET_PICTURE, "Set Picture", {3104, 24618, 12384, 27178},
                         "Small_Button.tga"));
  return ok;
}

void PlayerDialogBase::Help(const char* icon, const char* text) {
  m_helpIcon = icon;
  if (m_helpPicture) m_helpPicture->SetBitmap(icon, setup::kArtFolder, setup::kArtArchive, 0);
  if (m_helpText) m_helpText->SetWindowText(IFText(text));
}

void PlayerDialogBase::OnSetPictureFocus() {
  Help("icons/HeadShot_Icon.tga",
       "Sets your player picture to a picture of your choice! A square picture or close to square will work "
       "better. You can select any jpeg format (.jpg) picture on your computer.");
}

void PlayerDialogBase::ShowPicture(const std::string& path) {
  if (!m_picture) return;
  m_picture->SetBitmapTexture(nullptr, true, 0);
  struct stat st {};
  const size_t slash = path.rfind('/');
  // SetBitmap takes name and folder apart, so the path is split after its last slash:
  // "/pics/p1.jpg" has it at index 5 and gives "p1.jpg" and "/pics/". The tests run left to right,
  // so a load is tried only for an existing regular file within the size limit; any miss ends at
  // the silhouette.
  if (!path.empty() && slash != std::string::npos && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
      st.st_size <= kMaxPictureBytes &&
      m_picture->SetBitmap(path.c_str() + slash + 1, path.substr(0, slash + 1).c_str(), nullptr, 0)) {
    m_pictureFile = path;
  } else {
    m_picture->SetBitmap("silhouette.tga", setup::kArtFolder, setup::kArtArchive, 0);
    m_pictureFile = "silhouette.tga";
  }
  m_picture->ShowWindow(5);
}

void PlayerDialogBase::OnSetPicture() {
  const std::string folder = PicturesFolder();
  if (folder.empty()) return;
  const std::string tmp = folder + kIFTemporaryPictureName;
  // A false answer from the chooser leaves the shown picture and m_pictureChosen as they were.
  if (!links::Setup().ChoosePlayerPicture(tmp.c_str())) return;
  ShowPicture(tmp);
  m_pictureChosen = true;
}

void PlayerDialogBase::OnPictureListClosed(uint32_t result) {
  if (result != (uint32_t)UI_RESULT_OK) return;
  const std::string folder = PicturesFolder();
  if (folder.empty()) return;
  ShowPicture(folder + kIFTemporaryPictureName);
  m_pictureChosen = true;
}

bool PlayerDialogBase::TakeChosenPicture(const char* nickname) {
  const std::string target = PicturePath(nickname);
  if (target.empty()) return false;
  const std::string tmp = PicturesFolder() + kIFTemporaryPictureName;
  // Both paths lie in the pictures folder, and on POSIX the rename replaces a picture already
  // stored under that nickname. The temporary file is gone afterwards, so a second call needs a
  // new choice to succeed.
  if (std::rename(tmp.c_str(), target.c_str()) != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "PlayerDialog - cannot move the chosen picture to %s (errno %d)",
                target.c_str(), errno);
    return false;
  }
  return true;
}
