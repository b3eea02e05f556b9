/*
 * Lets the player write a comment and choose targets, then uploads one or two files and makes a
 * feed post for each chosen target. OpenPostPicture constructs the dialog, has CreateDlg build the
 * controls and passes it to the dialog manager; WM_INITDIALOG then opens the comment for typing.
 * OnOK does the whole job in a single call through SocialPoster and closes the dialogs afterwards.
 * CreateDlg fails if a control is missing, which is why the later methods use the control pointers
 * without testing them.
 */
#include "online/dialogs/gwFBPostPicture.h"

#include "dialogs/interface/IFMessageBox.h"
#include "engine/log/geMessageLogger.h"
#include "profiles/dialogs/ProfileDialogParts.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiEditBox.h"
#include "ui/toolkit/uiMessages.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

using namespace profdlg;

namespace {
// The box, in 65536ths of the display; its controls are placed in 65536ths
// of the box (a child's layout is in display units from its parent's corner).
constexpr int32_t kBoxL = 12000, kBoxT = 12000, kBoxR = 53536, kBoxB = 53536;
// The box measures 41536 each way, so a left edge of 4000 becomes 4000 * 41536 / 65536 = 2535. The
// sizes are 64-bit because 65536 * 41536 would overflow 32 signed bits.
geRect In(const geRect& r) {
  const int64_t w = kBoxR - kBoxL, h = kBoxB - kBoxT;
  return {(int32_t)(r.left * w / 65536), (int32_t)(r.top * h / 65536), (int32_t)(r.right * w / 65536),
          (int32_t)(r.bottom * h / 65536)};
}
}  // namespace

// Null file names become empty strings. The names are copied, but the poster is kept as a plain
// pointer, so it has to outlive the dialog.
gwFBPostPicture::gwFBPostPicture(const char* file, int mode, const char* file2, SocialPoster* poster)
    : m_file(file ? file : ""), m_file2(file2 ? file2 : ""), m_mode(mode), m_poster(poster) {}

bool gwFBPostPicture::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  const geRect box{kBoxL, kBoxT, kBoxR, kBoxB};
  if (!Create(display, parent, &box, "Message Box", UI_TYPE_DIALOG, 0x10000800, 0x200000, kDialogId, 0))
    return false;
  SetInputObjects(input, lang);
  SetFontByName("Verdana11K0_AA", kArtFolder, kArtArchive);
  geDisplay* d = display;
  bool ok = MakePicture(d, this, 0, "TournamentMessage_Window.tga", In({0, 0, 65536, 65536})) != nullptr;
  m_title = MakeText(d, this, ID_TITLE, IFText("Facebook Post"), In({4000, 2500, 61500, 8000}), 0x10000201,
                     0xFFFFFFFF, "Verdana20K0_AA");
  m_explain = MakeText(
      d, this, ID_EXPLAIN,
      IFText("You can share this post to your Facebook wall, and/or the Rackhall 4 Facebook Fan Page."),
      In({4000, 8500, 61500, 16000}), 0x10000000, 0xFFFFFFFF, "Verdana11K0_AA");
  // From here on ok collects the parts that have no member pointer. The call stands to the left of
  // &&, so each part is still made after an earlier one failed.
  ok = MakePicture(d, this, 0, "Divider.tga", In({4000, 16500, 61500, 17200})) && ok;
  ok = MakeText(d, this, 0, IFText("Post To:"), In({4000, 36000, 30000, 40000}), 0x10000200, 0xFFFFFFFF,
                "Verdana16K0_AA") &&
       ok;
  ok = MakePicture(d, this, 0, "OvalTextBox.tga", In({4000, 18000, 61500, 34000})) && ok;
  ok = MakePicture(d, this, 0, "GreenGlassyTextBox.tga", In({5000, 19000, 60500, 33000}), 0x10000A41,
                   IFText("Comment"), "Verdana11K0_AA") &&
       ok;
  // Typed from the keyboard (no on-screen keys); read only until the dialog starts.
  m_comment =
      setup::Make<uiEditBox>(d, this, UI_TYPE_EDITBOX, In({6000, 21000, 59500, 32500}), ID_COMMENT, "",
                             "Verdana11K0_AA", nullptr, 0x10000000 | UI_ES_NOKEYBOARD | UI_ES_READONLY);
  ok = MakePicture(d, this, 0, "TeamVersus_Window.tga", In({4000, 41000, 31000, 50000})) && ok;
  ok = MakePicture(d, this, 0, "fb_32.tga", In({5000, 42500, 10000, 48500})) && ok;
  m_myWall = setup::MakeButton(d, this, ID_MY_WALL, IFText("My Wall"), In({11000, 42500, 30000, 48500}),
                               "Chalk_Button.tga", "Verdana11K0_AA", 0x10011841, 0x200000);
  ok = MakePicture(d, this, 0, "TeamVersus_Window.tga", In({34000, 41000, 61500, 50000})) && ok;
  ok = MakePicture(d, this, 0, "fb_32.tga", In({35000, 42500, 40000, 48500})) && ok;
  m_page = setup::MakeButton(d, this, ID_PAGE, IFText("RH4 Page"), In({41000, 42500, 60500, 48500}),
                             "Chalk_Button.tga", "Verdana11K0_AA", 0x10011841, 0x200000);
  uiPictureButton* cancel = MakeGlassButton(d, this, ID_CANCEL, "Cancel", In({24000, 55000, 41000, 61500}),
                                            "Glassy_Button.tga", "Times New Roman18K0_AA");
  m_post = MakeGlassButton(d, this, ID_POST, "Post", In({43500, 55000, 60500, 61500}), "Glassy_Button.tga",
                           "Times New Roman18K0_AA");
  if (!(ok && m_title && m_explain && m_comment && m_myWall && m_page && cancel && m_post)) return false;
  // The ring runs comment, targets, Post, Cancel, which differs from the order of creation. The
  // count passed below must match this array.
  uiWnd* ring[] = {m_comment, m_myWall, m_page, m_post, cancel};
  setup::LinkRing(ring, 5);
  return true;
}

int32_t gwFBPostPicture::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  // The comma runs the handler and then yields 1, so these three messages do not reach the base
  // class.
  if (message == WM_INITDIALOG) return OnInitDialog(), 1;
  if (message == WM_COMMAND && wParam == uiCommand(UI_CODE_CLICKED, ID_POST)) return OnOK(), 1;
  if (message == WM_COMMAND && wParam == uiCommand(UI_CODE_CLICKED, ID_CANCEL)) return OnCancel(), 1;
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

void gwFBPostPicture::OnInitDialog() {
  // Both targets start ticked; pressing Post straight away goes to the wall and the page.
  for (uiPictureButton* b : {m_myWall, m_page}) {
    b->SetCheck(1);
    b->Invalidate(false);
  }
  m_comment->SetLimitWidth(0);
  m_comment->SetLimitText(kCommentLimit);
  m_comment->SetText("");
  // Removes just the read-only bit set at creation and keeps the rest of the style.
  m_comment->SetStyle(m_comment->GetStyle() & ~UI_ES_READONLY);
  // The comment box takes the keys at once.
  m_comment->Click();
}

// Reads the controls, uploads, posts and closes, in that order. Every path through it ends this
// dialog and, if there is a manager, pops all the others too.
void gwFBPostPicture::OnOK() {
  // At most 420 characters, of up to four bytes each.
  char comment[uiEditBox::kTextBytes] = {};
  m_comment->GetText(comment, sizeof comment);
  const bool wall = m_myWall->GetCheck() != 0, page = m_page->GetCheck() != 0;
  uiDlgMan* man = m_manager ? m_manager : g_DlgMan;
  // Mode 0 sends one file, modes 1 and 2 send two. With no target, no poster or another mode, the
  // dialogs close without an upload or a message.
  if ((!wall && !page) || !m_poster || (m_mode < 0 || m_mode > 2)) {
    EndDialog(1);
    if (man) man->PopAll(true);
    return;
  }
  IFMessageBox(nullptr, 0, "Facebook Info", "Posting to Facebook, should be done in a few seconds", nullptr,
               nullptr, nullptr, false, false, 0, false, false, 1);
  m_poster->ShowBusy(true);
  // The same generated name serves the upload and the later post, so the post refers to the file
  // just sent.
  const std::string first = m_poster->MakeUploadName(m_file.c_str());
  std::string second;
  // Posts are made only once their files are on the upload server.
  bool uploaded = m_poster->UpLoadFile(m_file.c_str(), first.c_str()) == 0;
  if (m_mode != 0) {
    second = m_poster->MakeUploadName(m_file2.c_str());
    // The upload comes before && so that the second file is sent even if the first failed; both
    // must return 0 for a post to be made.
    uploaded = m_poster->UpLoadFile(m_file2.c_str(), second.c_str()) == 0 && uploaded;
  }
  if (!uploaded) {
    // Ends a dialog lying above this one before the failure box is asked for. This dialog itself
    // stays until the common ending below.
    if (man && man->GetTop() && man->GetTop() != this) man->GetTop()->EndDialog(1);
    m_poster->FailureBox();
  } else {
    // In mode 0 there is no second file, and the post gets null rather than an empty name.
    const char* picture = m_mode == 0 ? nullptr : second.c_str();
    if (wall) m_poster->PostToFeed("me", comment, first.c_str(), picture);
    if (page) m_poster->PostToFeed(m_poster->PageId().c_str(), comment, first.c_str(), picture);
  }
  m_poster->ShowBusy(false);
  EndDialog(1);
  if (man) man->PopAll(true);
}

// The dialog is deleted here only if it was never handed over; after ReplaceTop or Push this
// function leaves it alone. A null poster does not stop it from opening, but OnOK then closes
// without posting.
bool OpenPostPicture(uiDlgMan* manager, geDisplay* display, geInput* input, geLang* lang,
                     SocialPoster* poster, const char* file, int mode, const char* file2, bool replaceTop) {
  auto* dialog = new gwFBPostPicture(file, mode, file2, poster);
  // The null tests come first, so CreateDlg never runs with a null display.
  if (!manager || !display || !dialog->CreateDlg(display, input, lang, nullptr)) {
    geLogPrintf(g_MessageLogger, 0, 0, "OpenPostPicture - the post dialog cannot be opened");
    delete dialog;
    return false;
  }
  if (replaceTop)
    manager->ReplaceTop(dialog, 0);
  else
    manager->Push(dialog, 0);
  return true;
}
