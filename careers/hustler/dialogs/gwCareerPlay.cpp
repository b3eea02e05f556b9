/*
 * Runs the career map: plaques for six rooms and the cue shop, a preview of the chosen one, and
 * the way into it. One index, 0 to 5 for the rooms and 6 for the shop, ties together the plaque
 * table, the control ids, the buttons and the selection. UpdateRoomButtons derives the highest
 * open room from the career state, SelectRoom uses it to show or hide "Enter", and OnEnter tests
 * it again before opening a room. "Career on Hold" replaces the map with the careers dialog.
 */
#include "careers/hustler/dialogs/gwCareerPlay.h"

#include "careers/hustler/CareerPlay.h"
#include "careers/hustler/dialogs/gwBilliardShop2.h"
#include "careers/hustler/dialogs/gwCareerManager.h"
#include "careers/hustler/dialogs/gwCareerRoom.h"
#include "dialogs/interface/IFMessageBox.h"
#include "engine/log/geMessageLogger.h"
#include "profiles/dialogs/ProfileDialogParts.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

using namespace profdlg;

namespace {
// An entry's place in the table is its index everywhere, so reordering the table means reordering
// kEntryIds as well, and the rooms must stay in the order they unlock.
struct Entry {
  const char* button;
  const char* picture;
  const char* name;
  int x, y;  // the plaque's centre on the map at 1024 x 768
};
// The map's road runs through the rooms in this order (content/tools/titleart paints it).
const Entry kEntries[7] = {
    {"Garage_Button.tga", "career/Garage01_CM.tga", "Garage", 144, 492},
    {"HawgPen_Button.tga", "career/Hawgpen01_CM.tga", "Hawg Pen", 330, 352},
    {"PitStop_Button.tga", "career/Pitstop01_CM.tga", "Pit Stop", 144, 252},
    {"VadeRaviviv_Button.tga", "career/Vaderaviviv01_CM.tga", "Deep Pockets", 519, 231},
    {"HardTimes_Button.tga", "career/Hardtimes01_CM.tga", "Hard Times", 519, 422},
    {"BeachHouse_Button.tga", "career/Beachhouse01_CM.tga", "Beach House", 330, 576},
    {"CueShop_Button.tga", "career/Billiardshop01_CM.tga", "Cue Shop", 519, 617},
};
// A 164 x 60 plaque round its centre, in 16.16 fractions of the display.
geRect PlaqueRect(const Entry& e) {
  // The Garage at (144, 492) gives left 62 * 64 = 3968 and top 462 * 65536 / 768 = 39424, so its
  // right is 14464 and its bottom 44544. Multiplying before dividing keeps the fraction that 65536
  // / 768 would lose.
  const int32_t left = (e.x - 82) * 65536 / 1024, top = (e.y - 30) * 65536 / 768;
  return {left, top, left + 164 * 64, top + 5120};
}
}  // namespace

// Before C++17 a static constexpr array indexed at run time needs this definition outside the
// class to link; the values stay in the header.
constexpr int32_t gwCareerPlay::kEntryIds[7];

const char* gwCareerPlay::EntryName(int entry) { return entry >= 0 && entry < 7 ? kEntries[entry].name : ""; }

bool gwCareerPlay::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  (void)parent;
  if (!CreateFullScreen(this, display, input, lang, kDialogId, "CareerMap.tga", 0xFFFFFFFF)) return false;
  geDisplay* d = display;
  bool ok = MakePicture(d, this, 44, "CareerHeaderBG.tga", {17312, 128, 65440, 7296}) != nullptr;
  ok = MakePicture(d, this, 43, "CareerHeaderDivider.tga", {32, 6528, 65568, 8064}) && ok;
  ok = MakePicture(d, this, 0, "Career Map.tga", {45000, 1400, 64000, 6400}) && ok;
  for (int i = 0; i < 7; ++i) {
    // The toggle button's check state carries the plaque's look: UpdateRoomButtons and SelectRoom
    // set it, and Look reads it back.
    m_entries[i] = setup::MakeButton(d, this, kEntryIds[i], "", PlaqueRect(kEntries[i]), kEntries[i].button,
                                     "Verdana11K0_AA", 0x10010841 | UI_PS_TOGGLE, 0);
    ok = ok && m_entries[i];
  }
  // The preview starts on entry 0 and keeps it until SelectRoom accepts an entry.
  m_preview = MakePicture(d, this, ID_PREVIEW, kEntries[0].picture, {43000, 14000, 65000, 36000});
  m_previewName = MakeText(d, this, ID_PREVIEW_NAME, "Garage", {43000, 37000, 65000, 41000}, 0x10000201,
                           0xFFFFD870, "Verdana22K0_AA");
  m_enter =
      MakeGlassButton(d, this, ID_ENTER, "Enter", {46000, 50000, 62000, 54480}, "GlassyLarge_Button.tga");
  uiPictureButton* hold = MakeGlassButton(d, this, ID_ON_HOLD, "Career on Hold", {46000, 57000, 62000, 61480},
                                          "GlassyLarge_Button.tga");
  if (!(ok && m_preview && m_previewName && m_enter && hold)) return false;
  // Both buttons are wider than their picture, so that "Career on Hold" fits
  // between the round ends: the ends keep their shape, the middle stretches.
  for (uiPictureButton* b : {m_enter, hold}) {
    // The fixed image size is dropped and the stretching set before ReCalcLayout, so that the new
    // layout takes both into account.
    b->SetStyle(b->GetStyle() & ~UI_PS_IMAGESIZE);
    b->SetStretchedMiddle(true);
    b->ReCalcLayout();
  }
  // "Career on Hold", the rooms in order, the cue shop, "Enter", and round again.
  uiWnd* cycle[9] = {hold};
  for (int i = 0; i < 7; ++i) cycle[i + 1] = m_entries[i];
  cycle[8] = m_enter;
  setup::LinkRing(cycle, 9);
  return true;
}

int32_t gwCareerPlay::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  // The high word is the notification code and the low word the control id. "Enter" and "Career on
  // Hold" answer only to a real click, while plaques also accept a greyed press.
  const uint32_t code = wParam >> 16;
  if (message == WM_COMMAND && (code == UI_CODE_CLICKED || code == UI_CODE_GREYEDPRESS)) {
    const int id = (int)(wParam & 0xFFFF);
    if (id == ID_ENTER && code == UI_CODE_CLICKED) return OnEnter(), 1;
    if (id == ID_ON_HOLD && code == UI_CODE_CLICKED) return OnCareerOnHold(), 1;
    // A locked room's plaque is pressed, not clicked: it is still looked at.
    for (int i = 0; i < 7; ++i)
      if (id == kEntryIds[i]) return SelectRoom(i), 1;
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

void gwCareerPlay::OnInitDialog() {
  geLogPrintf(g_MessageLogger, 0, 3, "gwCareerPlay - the career map is open");
  const int h = UpdateRoomButtons();
  // Starts on the furthest open room. The cap at 5 keeps a larger count from selecting the shop at
  // 6; without a career h is -1, which SelectRoom ignores.
  SelectRoom(h > 5 ? 5 : h);
}

// Counts the set bits of unlockedRooms, clearing the lowest one each turn. Three set bits, as in
// 0x0007, make m_highest 2 and lock entries 3 to 5. It is the count that matters, not which bits
// are set, so rooms are taken to open in sequence.
int gwCareerPlay::UpdateRoomButtons() {
  int open = 0;
  if (g_CareerPlay)
    for (uint16_t bits = g_CareerPlay->GetState()->unlockedRooms; bits; bits &= (uint16_t)(bits - 1)) ++open;
  m_highest = open - 1;
  // Entry 0 and the shop are never drawn locked, even without a career, when m_highest is -1.
  for (int i = 0; i < 7; ++i)
    if (m_entries[i]) m_entries[i]->SetCheck(i < 6 && i > 0 && i > m_highest ? LOOK_LOCKED : LOOK_NORMAL);
  return m_highest;
}

// Gives -1 for an index outside the table or a plaque that was not created.
int32_t gwCareerPlay::Look(int entry) const {
  return entry >= 0 && entry < 7 && m_entries[entry] ? m_entries[entry]->GetCheck() : -1;
}

bool gwCareerPlay::EnterShown() const { return m_enter && (m_enter->GetStyle() & UI_WS_VISIBLE); }

void gwCareerPlay::SelectRoom(int entry) {
  if (entry < 0 || entry > kShop) return;
  m_selection = entry;
  // Resets all plaques first, which clears the previous selection's look; the new one must be
  // marked after this call or it would be wiped.
  UpdateRoomButtons();
  // A locked room can still be selected and previewed, but "Enter" is hidden for it.
  if (m_enter) m_enter->ShowWindow(entry == kShop || entry <= m_highest ? 5 : 0);
  if (m_entries[entry]) m_entries[entry]->SetCheck(LOOK_SELECTED);
  m_previewPicture = kEntries[entry].picture;
  m_previewTitle = IFText(kEntries[entry].name);
  if (m_preview) m_preview->SetBitmap(kEntries[entry].picture, kArtFolder, kArtArchive, 0);
  if (m_previewName) m_previewName->SetWindowText(m_previewTitle.c_str());
}

void gwCareerPlay::OnEnter() {
  uiDlgMan* man = m_manager ? m_manager : g_DlgMan;
  // The shop is handled before the room checks, so it opens whatever the unlocked rooms are.
  if (m_selection == kShop) {
    auto* shop = new gwBilliardShop2(0);
    if (!man || !shop->CreateDlg(GetDisplay(), m_input, m_lang, nullptr)) {
      geLogPrintf(g_MessageLogger, 0, 0, "gwCareerPlay::OnEnter - the cue shop cannot be opened");
      delete shop;
      return;
    }
    man->Push(shop, 0);
    return;
  }
  // "Enter" is already hidden for such a room; this keeps the rule if OnEnter is reached another
  // way.
  if (m_selection > m_highest) {
    IFMessageBoxOK("Can't Enter Room",
                   "You are denied entry to this pool room because it is locked. Beating a room boss unlocks "
                   "the next pool room in sequence.");
    return;
  }
  if (!g_CareerPlay || !man) return;
  // The list is rebuilt before the lookup so that item numbers match the current unlocks. The
  // selection serves as the item number: with three rooms open, 0 to 2 are valid. A negative id
  // opens nothing.
  g_CareerPlay->BuildOpenRoomList();
  const int16_t room = g_CareerPlay->GetRoomIdOfItem(static_cast<int16_t>(m_selection));
  if (room < 0) return;
  // On a tournament day the offer comes first; it opens the room when declined.
  if (g_CareerPlay->IsTournamentToday(room)) {
    g_CareerPlay->OfferTournament(room);
    return;
  }
  // The career enters the room before the room's dialog is built.
  g_CareerPlay->EnterRoom(room);
  auto* dialog = new gwCareerRoom();
  if (!dialog->CreateDlg(GetDisplay(), m_input, m_lang, nullptr)) {
    geLogPrintf(g_MessageLogger, 0, 0, "gwCareerPlay::OnEnter - the room cannot be opened");
    delete dialog;
    return;
  }
  man->Push(dialog, 0);
}

void gwCareerPlay::OnCareerOnHold() {
  delete g_CareerPlay;
  uiDlgMan* man = m_manager ? m_manager : g_DlgMan;
  geDisplay* display = GetDisplay();
  // The map goes first: only the top dialog of the stack can close.
  if (man && man->GetTop() == this)
    man->Pop(true);
  else
    OnCancel();
  auto* careers = new gwCareerManager();
  if (man && careers->CreateDlg(display, m_input, m_lang, nullptr)) {
    man->Push(careers, 0);
  } else {
    // Without a manager, or when CreateDlg fails, the dialog was never pushed, so it is freed
    // here.
    geLogPrintf(g_MessageLogger, 0, 0, "gwCareerPlay::OnCareerOnHold - the careers dialog cannot be opened");
    delete careers;
  }
}
