/*
 * Builds the card's controls once in CreateDlg, then refills them for the roster index in m_shown.
 * OnInitDialog, OnNextPlayer and OnPrevPlayer all end in ShowPlayer, which has one branch for the
 * human and one for an opponent. m_texture is set only in the human's branch, so ReleasePicture
 * has to run before the next picture goes in and before the card closes. The biography does not
 * scroll by messages: OnTick compares the bar with m_bioOffset and moves the text when they
 * differ.
 */
#include "careers/protour/dialogs/gwProTourProfile.h"

#include <cstdio>
#include <cstring>

#include "careers/protour/RHSeason.h"
#include "careers/protour/RHTour.h"
#include "careers/protour/dialogs/ProTourLook.h"
#include "careers/protour/dialogs/ProTourScreenHost.h"
#include "dialogs/interface/IFFolders.h"
#include "engine/display/geDisplay.h"
#include "engine/files/geARKMan.h"
#include "engine/log/geMessageLogger.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiScrollBar.h"
#include "ui/toolkit/uiText.h"

using namespace protourui;

// Covers a card destroyed without OnOK. After OnOK m_texture is already null, so the texture is
// not given back twice.
gwProTourProfile::~gwProTourProfile() { ReleasePicture(); }

// Stops at the first control that fails and returns false, which leaves the later members null.
// ShowPlayer uses most of them without a check, so the dialog may run only after a true result.
bool gwProTourProfile::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  (void)parent;
  if (!CreateScreen(this, display, input, lang, kDialogId, "Montecarlo02.tga", 0xFFFFFFFF)) return false;
  geDisplay* d = display;
  // The boxes behind the texts, left column then right.
  const geRect boxes[4] = {Px(330, 218, 620, 246), Px(650, 218, 940, 246), Px(330, 276, 570, 304),
                           Px(330, 334, 620, 362)};
  for (const geRect& b : boxes)
    if (!MakeFrame(d, this, 0, "TextboxLarge.tga", b, true)) return false;
  if (!MakeHeader(d, this, 23, 24, "PlayerProfile_Title.tga")) return false;
  uiPictureButton* ok = MakeLargeButton(d, this, ID_OK, "OK", Px(850, 705, 1000, 755));
  if (!ok) return false;
  m_picture = MakePicture(d, this, ID_PICTURE, "silhouette.tga", Px(123, 207, 287, 369));
  if (!m_picture) return false;
  if (!MakeFrame(d, this, 0, "PlayerProfile_Window.tga", Px(123, 376, 891, 653))) return false;
  uiText* info = MakeText(d, this, 0, "Info", Px(123, 380, 400, 398), 0xFF7EE477);
  if (!info) return false;
  info->SetMargins(10, 0, 0, 0, 0);
  m_biography = MakeText(d, this, ID_BIOGRAPHY, "", Px(140, 404, 858, 640), 0xFFFFFFFF, "Verdana11K0_AA",
                         0x10000000, UI_WSX_RICHTEXT);
  if (!m_biography) return false;
  struct Label {
    const char* caption;
    const char* gem;
    geRect rect;
  };
  const Label labels[5] = {{"Name", "GemPurple.tga", Px(330, 197, 520, 216)},
                           {"Nick Name", "GemPurple.tga", Px(650, 197, 840, 216)},
                           {"From", "GemPurple.tga", Px(330, 255, 520, 274)},
                           {"Website", "GemPurple.tga", Px(650, 255, 840, 274)},
                           {"Tour", "GemGreen.tga", Px(330, 313, 520, 332)}};
  for (const Label& l : labels) {
    uiPicture* p = MakePicture(d, this, 0, l.gem, l.rect, l.caption);
    if (!p) return false;
    p->SetTextColor(0xFFFFFFFF);
    p->SetMargins(28, 0, 0, 0, 0);
  }
  m_bioScroll = MakeScrollBar(d, this, ID_BIO_SCROLL, Px(862, 404, 880, 640), true);
  if (!m_bioScroll) return false;
  // Returns null when the control fails; the margin call is guarded here and the results are
  // tested together further down. The texts reuse the rectangles of the boxes, so moving a box
  // moves its text with it.
  auto text = [&](int id, const geRect& r) {
    uiText* t = MakeText(d, this, id, "", r, 0xFFFFFFFF);
    if (t) t->SetMargins(15, 0, 0, 0, 0);
    return t;
  };
  m_name = text(ID_NAME, boxes[0]);
  m_nickname = text(ID_NICKNAME, boxes[1]);
  m_flag = MakeFrame(d, this, ID_FLAG, nullptr, Px(576, 277, 620, 303));
  m_hometown = text(ID_HOMETOWN, boxes[2]);
  m_tour = text(ID_TOUR, boxes[3]);
  if (!m_name || !m_nickname || !m_flag || !m_hometown || !m_tour) return false;
  // Both captions start empty and are filled by ShowLinks. The caption is also the data: OpenLink
  // reads it back to form the address.
  m_link1 = MakeLargeButton(d, this, ID_LINK1, "", Px(650, 276, 940, 304), "HyperLongOval_Button.tga",
                            "Verdana11K0_AA");
  m_link2 = MakeLargeButton(d, this, ID_LINK2, "", Px(650, 308, 940, 336), "HyperLongOval_Button.tga",
                            "Verdana11K0_AA");
  if (!m_link1 || !m_link2) return false;
  m_link1->SetMargins(15, 15, 0, 0, 0);
  m_link2->SetMargins(15, 15, 0, 0, 0);
  uiPictureButton* next =
      MakeLargeButton(d, this, ID_NEXT, "Next Player", Px(430, 700, 630, 755), "GlassyLarge_Button.tga");
  uiPictureButton* prev =
      MakeLargeButton(d, this, ID_PREV, "Prev Player", Px(210, 700, 410, 755), "GlassyLarge_Button.tga");
  if (!next || !prev) return false;
  // OK, Next and Prev form a ring, each naming its two neighbours; the picture leads to OK both
  // ways. A new button has to be put into both neighbours' links as well as its own.
  ok->SetFocusLinks(prev, next);
  next->SetFocusLinks(ok, prev);
  prev->SetFocusLinks(next, ok);
  m_picture->SetFocusLinks(ok, ok);
  return true;
}

int32_t gwProTourProfile::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  // The high 16 bits of wParam carry the notification code and the low 16 the control's id. Other
  // codes and ids fall through to uiDlg.
  if (message == WM_COMMAND && (wParam >> 16) == UI_CODE_CLICKED) {
    switch (wParam & 0xFFFF) {
      case ID_OK:
        return OnOK(), 1;
      case ID_LINK1:
        return OnWebLink1(), 1;
      case ID_LINK2:
        return OnWebLink2(), 1;
      case ID_NEXT:
        return OnNextPlayer(), 1;
      case ID_PREV:
        return OnPrevPlayer(), 1;
      default:
        break;
    }
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

void gwProTourProfile::OnInitDialog() {
  m_bioOffset = 0;
  ShowPlayer();
}

// Empties the picture: the human's texture is ours to give back, an
// opponent's picture the window's own.
void gwProTourProfile::ReleasePicture() {
  // The texture is taken out of the picture before it is released, so the control never holds a
  // released one. The second argument is true only when the bitmap shown is not m_texture, since
  // that one is released by the next line instead.
  if (m_picture) m_picture->SetBitmapTexture(nullptr, m_picture->GetBitmap(0) != m_texture, 0);
  if (m_texture && GetDisplay()) GetDisplay()->ReleaseTexture(m_texture);
  m_texture = nullptr;
}

void gwProTourProfile::OnOK() {
  ReleasePicture();
  EndDialog(UI_RESULT_OK);
}

// Takes the address from the button's caption at the moment of the click; an empty caption opens
// nothing.
void gwProTourProfile::OpenLink(uiWnd* button) {
  if (!button) return;
  char caption[256];
  button->GetWindowText(caption, sizeof caption);
  if (!caption[0]) return;
  // "http://www.%s" in 256 bytes: a longer caption is cut.
  std::string address = std::string("http://www.") + caption;
  // The prefix takes 11 characters, so at most 244 characters of the caption remain.
  if (address.size() > 255) address.resize(255);
  links::ProTourHost().OpenAddress(address.c_str());
}

void gwProTourProfile::ShowLinks(const std::string& first, const std::string& second) {
  // The links from the top: a card with only a second link shows it in the
  // first place, and a button without a link is not shown (an empty bar).
  const std::string& top = first.empty() ? second : first;
  // One arm is a temporary, so the expression yields a new string in both cases; the const
  // reference keeps it alive to the end of the function. With first "" and second "b", top is "b"
  // and below is "".
  const std::string& below = first.empty() ? std::string() : second;
  m_link1->SetWindowText(top.c_str());
  m_link1->ShowWindow(top.empty() ? 0 : 5);
  m_link2->SetWindowText(below.c_str());
  m_link2->ShowWindow(below.empty() ? 0 : 5);
}

void gwProTourProfile::OnWebLink1() { OpenLink(m_link1); }
void gwProTourProfile::OnWebLink2() { OpenLink(m_link2); }

void gwProTourProfile::OnNextPlayer() {
  RHSeason* season = links::ProTourHost().Season();
  if (!season) return;
  // Wraps at the end: with 30 players, 29 is followed by 0. The human's index is part of the
  // round.
  m_shown = m_shown + 1 >= season->m_numOpponents ? 0 : m_shown + 1;
  ShowPlayer();
}

void gwProTourProfile::OnPrevPlayer() {
  RHSeason* season = links::ProTourHost().Season();
  if (!season) return;
  // The wrap the other way: with 30 players, 0 goes to 29.
  m_shown = m_shown - 1 < 0 ? season->m_numOpponents - 1 : m_shown - 1;
  ShowPlayer();
}

void gwProTourProfile::OnTick(uint32_t wParam, uint32_t time) {
  uiDlg::OnTick(wParam, time);
  uiScrollInfo info;
  if (!m_bioScroll || !m_biography || !m_bioScroll->GetScrollInfo(&info)) return;
  // The text moves up as the bar goes down, hence the minus sign. ShowPlayer resets only the bar,
  // so this step also brings a new biography back to its top: with m_bioOffset 120 and position 0,
  // the offset becomes 0.
  if (info.position != m_bioOffset) {
    m_biography->SetTextOffset(-info.position);
    m_bioOffset = info.position;
  }
}

void gwProTourProfile::ShowPlayer() {
  RHSeason* season = links::ProTourHost().Season();
  // An index out of range leaves the card as it was. Both branches then index m_opponents by
  // m_shown unchecked, so the vector must hold at least m_numOpponents entries.
  if (!season || m_shown < 0 || m_shown >= season->m_numOpponents) return;
  geDisplay* d = GetDisplay();
  // Cleared first, so that the name stays empty when no picture can be loaded below.
  m_pictureFile.clear();
  if (m_shown == season->m_playerID) {
    m_hometown->SetWindowText("Unknown");
    m_name->SetWindowText("Unknown");
    const std::string nickname = season->m_opponents[static_cast<size_t>(m_shown)].nickname;
    m_nickname->SetWindowText(nickname.c_str());
    ReleasePicture();
    const std::string record = links::ProTourHost().HumanRecordName();
    // The record name becomes part of a file name, so it is used only if IsPictureName accepts it.
    // A refused name is logged; an empty one is passed over silently.
    if (!record.empty() && IsPictureName(record)) {
      char file[260];
      std::snprintf(file, sizeof file, "%s.jpg", record.c_str());
      // The product's folder in the local data, then the pictures folder.
      std::string folder = IFGetFolderPath(3, true, 0, "");
      folder += "/";
      folder += kIFPicturesSubFolder;
      while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
      geARKMan* files = d->m_arkMan;
      // With an archive manager the folder is pushed as a base path and the load gets an empty
      // folder; without one the folder is passed directly. The pop has to follow the load at once,
      // or later lookups would still see this folder.
      if (files) files->PushBasePath(folder.c_str());
      m_texture = d->LoadTexture(file, files ? "" : folder.c_str(), nullptr, 0, false, false);
      if (files) files->PopBasePath();
      if (m_texture) {
        // False leaves the ownership with m_texture, which ReleasePicture gives back.
        m_picture->SetBitmapTexture(m_texture, false, 0);
        m_pictureFile = file;
      }
    } else if (!record.empty()) {
      geLogPrintf(g_MessageLogger, 0, 0, "gwProTourProfile - no picture for the name \"%s\"", record.c_str());
    }
    m_tour->SetWindowText(TourName(*season, season->m_playerTour).c_str());
    ShowLinks(links::ProTourHost().SocialPageAddress(), "");
    // The human has no flag, so this removes the one left by the opponent shown before.
    m_flag->SetBitmapTexture(nullptr, true, 0);
    RHTour* current = season->m_currentTour;
    char bio[512];
    // Without a current tour the name is blank and the rank -1. Text beyond 511 characters is cut.
    std::snprintf(bio, sizeof bio, "%s is currently playing on the %s and has a rank of %d.",
                  nickname.c_str(), current ? current->name.c_str() : "",
                  current ? current->GetRankPosition(season->m_playerID) : -1);
    m_biography->SetWindowText(bio);
  } else {
    const RHOpponent& o = season->m_opponents[static_cast<size_t>(m_shown)];
    m_hometown->SetWindowText(o.hometown.c_str());
    m_name->SetWindowText(o.name.c_str());
    m_nickname->SetWindowText(o.nickname.c_str());
    m_tour->SetWindowText(TourName(*season, o.tour).c_str());
    // Runs before the new picture is tried, so neither the human's picture nor the last opponent's
    // stays on the card if both files below fail.
    ReleasePicture();
    bool shown = false;
    if (IsPictureName(o.name)) {
      char file[256];
      std::snprintf(file, sizeof file, "COProTour/%s.tga", o.name.c_str());
      // The tga is tried first and the jpg only if it fails; m_pictureFile records the one that
      // loaded.
      shown = m_picture->SetBitmap(file, kArtFolder, kArtArchive, 0);
      if (shown) m_pictureFile = file;
      if (!shown) {
        std::snprintf(file, sizeof file, "COPic/%s.jpg", o.name.c_str());
        shown = m_picture->SetBitmap(file, kArtFolder, kArtArchive, 0);
        if (shown) m_pictureFile = file;
      }
    } else {
      geLogPrintf(g_MessageLogger, 0, 0, "gwProTourProfile - no picture for the name \"%s\"", o.name.c_str());
    }
    ShowLinks(o.url, o.url2);
    m_biography->SetWindowText(o.desc.c_str());
    char flag[64];
    std::snprintf(flag, sizeof flag, "profileFlags/%d.tga", o.flag_id);
    // A flag that cannot be loaded blanks the control, so the previous player's flag does not
    // remain.
    if (!m_flag->SetBitmap(flag, kArtFolder, kArtArchive, 0)) m_flag->SetBitmapTexture(nullptr, true, 0);
    // The wrapped height of the biography over its box's width.
    geRect client;
    m_biography->GetClientRect(&client);
    // w goes in as the width to wrap at, and h comes back as the height of the wrapped text.
    int w = client.right - client.left, h = 0;
    d->MeasureText(m_biography->GetFont(), o.desc.c_str(), &w, &h, true);
    m_bioScroll->SetScrollRange(0, h, true);
  }
  m_bioScroll->SetScrollPos(0, true);
}
