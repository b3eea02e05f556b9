/*
 * Asks for a new name for one file and renames it. The constructor supplies the file type and old
 * name, and OnInitDialog puts the old title into the instruction and empties the edit box. OnOK
 * trims and checks the typed text before RenameGameFile gets it. Only a successful rename closes
 * the dialog as OK; each refusal shows a box and leaves the dialog open for another try.
 */
#include "profiles/dialogs/gwRenameFile.h"

#include <cstdio>

#include "dialogs/interface/IFFolders.h"
#include "dialogs/interface/IFMessageBox.h"
#include "engine/files/gePaths.h"
#include "profiles/dialogs/GameFileNames.h"
#include "profiles/dialogs/ProfileDialogParts.h"
#include "ui/toolkit/uiEditBox.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

using namespace profdlg;

bool gwRenameFile::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  (void)parent;
  const geRect rect{9248, 15573, 56352, 49962};
  if (!Create(display, nullptr, &rect, "Message Box", UI_TYPE_DIALOG, 0x10000800, 32, kDialogId, 0))
    return false;
  SetInputObjects(input, lang);
  SetFontByName("Verdana11K0_AA", kArtFolder, kArtArchive);
  SetBitmap("MessageBox_Window.tga", kArtFolder, kArtArchive, 0);
  geDisplay* d = display;
  // Children are placed in the dialog's own 16.16 space; windows take their
  // rectangles in fractions of the display, offset from the dialog.
  const int64_t w = rect.right - rect.left, h = rect.bottom - rect.top;
  // Turns 65536ths of the dialog into the units of its own rectangle: with w = 47104, a left of
  // 2000 becomes 1437. The 64-bit w and h matter, because 65536 * 47104 is 3087007744, more than
  // an int32_t holds.
  auto in = [&](int32_t l, int32_t t, int32_t r, int32_t b) {
    return geRect{(int32_t)(l * w >> 16), (int32_t)(t * h >> 16), (int32_t)(r * w >> 16),
                  (int32_t)(b * h >> 16)};
  };
  // The dialog draws no background of its own (extended style 32): its panel is a picture.
  bool ok = MakePicture(d, this, 0, "MessageBox_Window.tga", in(0, 0, 65536, 65536), 0x10000A01) != nullptr;
  m_title = MakeText(d, this, ID_TITLE, "Rename File", in(2000, 2000, 63536, 10000), 0x10000201, 0xFFFFFFFF,
                     "Verdana20K0_AA");
  ok = ok && m_title != nullptr;
  ok = ok && MakePicture(d, this, 0, "Divider.tga", in(2000, 10500, 63536, 11500), 0x10000B11);
  m_instruction =
      MakeText(d, this, ID_INSTRUCTION, "", in(3000, 13000, 62536, 25000), 0x10000001, 0xFFFFFFFF);
  ok = ok && m_instruction;
  ok = ok && MakePicture(d, this, 0, "GreenGlassyTextBox.tga", in(3000, 28000, 20000, 34000), 0x10000B11,
                         IFText("New Name"), "Verdana11K0_AA");
  uiPicture* frame = MakePicture(d, this, 0, "OvalTextBox.tga", in(20000, 28000, 62536, 34000), 0x10000A01);
  if (frame) frame->SetStretchedMiddle(true);
  ok = ok && frame;
  // Narrower than its frame on both sides (22000 to 61000 inside 20000 to 62536), so the typed
  // text keeps clear of the rounded ends.
  m_name = Make<uiEditBox>(d, this, UI_TYPE_EDITBOX, in(22000, 28000, 61000, 34000), ID_NAME, "",
                           "Verdana11K0_AA", nullptr, 0x10018000, 0x900020);
  uiWnd* cancel = MakeGlassButton(d, this, ID_CANCEL, "Cancel", in(6000, 50000, 26000, 61000),
                                  "Glassy_Button.tga", "Times New Roman18K0_AA");
  uiWnd* rename = MakeGlassButton(d, this, ID_RENAME, "Rename", in(39536, 50000, 59536, 61000),
                                  "Glassy_Button.tga", "Times New Roman18K0_AA");
  ok = ok && m_name && cancel && rename;
  // The array order is the order of the focus ring: Rename, Cancel, name box.
  uiWnd* const ring[] = {rename, cancel, m_name};
  setup::LinkRing(ring, 3);
  return ok;
}

int32_t gwRenameFile::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  if (message == WM_COMMAND) {
    if (wParam == uiCommand(UI_CODE_CLICKED, ID_RENAME)) return OnOK(), 1;
    if (wParam == uiCommand(UI_CODE_CLICKED, ID_CANCEL)) return OnCancelButton(), 1;
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

const char* gwRenameFile::Instruction() const { return m_instruction ? m_instruction->GetCaption() : ""; }

void gwRenameFile::OnInitDialog() {
  // The constructor cuts the old name to 259 characters, so its title fits here with the
  // terminating zero.
  char title[260];
  geGetFileTitle(m_oldName.c_str(), title);
  char text[128];
  // The format passes through IFText, so any replacement text must keep exactly one %s. A long
  // title is cut at 127 characters in all.
  std::snprintf(text, sizeof(text), IFText("To rename %s, type in the new filename below"), title);
  if (m_instruction) m_instruction->SetWindowText(text);
  if (m_name) {
    m_name->SetStyle(m_name->GetStyle() | 0x400);
    m_name->SetLimitText(63);
    m_name->SetText("");
    m_name->Click();
  }
}

void gwRenameFile::OnOK() {
  char name[260] = {};
  if (m_name) m_name->GetText(name, sizeof(name));
  // Trimming comes before the checks, so a name of spaces only is judged as an empty one.
  IFTrimSpaces(name);
  // A typed game-file extension is dropped: the old one is added back.
  if (IFGetFileTypeFromExt(name) != 0) geGetFileTitle(name, name);
  const NameCheck check = CheckGameFileName(name);
  if (check == NameCheck::Empty) {
    IFMessageBoxOK("Name required", "You must enter a game name");
    return;
  }
  if (check == NameCheck::Illegal) {
    ShowIllegalName(name);
    return;
  }
  std::string newName;
  // The name goes in without an extension, and the file type and old name tell which file is
  // meant. Exists and Failed get separate texts, and neither ends the dialog.
  switch (RenameGameFile(m_type, m_oldName.c_str(), name, &newName)) {
    case RenameResult::Renamed:
      EndDialog(UI_RESULT_OK);
      return;
    case RenameResult::Exists: {
      char body[360];
      // Here too the translated format needs its single %s; snprintf cuts a text that is too long
      // for body.
      std::snprintf(body, sizeof(body), IFText("A file with the name %s already exists"), name);
      IFMessageBoxOK("File Rename Error", body);
      return;
    }
    case RenameResult::Failed:
      IFMessageBoxOK("File Rename Error", "File rename failed");
      return;
  }
}
