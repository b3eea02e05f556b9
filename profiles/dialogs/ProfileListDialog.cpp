/*
 * Builds the page common to the profile list dialogs and fills its list from the profile files.
 * CreatePage has to come first, since it makes the list; without one, FillProfileList returns 0
 * and adds nothing. FillProfileList stores each file's index as its row's item data, and
 * ProfileOfRow turns a row back into that index.
 */
#include "profiles/dialogs/ProfileListDialog.h"

#include "dialogs/interface/IFMessageBox.h"
#include "profiles/dialogs/ProfileDialogParts.h"
#include "profiles/profile/PlayerProfile.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPictureButton.h"

using namespace profdlg;

bool ProfileListDialog::CreatePage(geDisplay* display, geInput* input, geLang* lang, int32_t id,
                                   const char* background, const char* title, const geRect& titleRect,
                                   const char* action) {
  if (!CreateFullScreen(this, display, input, lang, id, background, 0xFFFFFF00)) return false;
  if (!MakeHeader(display, this, 9, 10, title, titleRect)) return false;
  uiPictureButton* cancel = MakeGlassButton(display, this, ID_CANCEL, "Cancel", {31328, 58496, 39584, 62506});
  uiPictureButton* second = MakeGlassButton(display, this, ID_ACTION, action, {51296, 58496, 59552, 62506});
  if (!cancel || !second) return false;
  if (!MakePicture(display, this, 0, "LoadGame_Window.tga", {16544, 13098, 61536, 52693})) return false;
  if (!MakeText(display, this, 0, "Careers", {18016, 13354, 25056, 15146}, 0x10000200, 0xFF7EE477))
    return false;
  m_list = MakeList(display, this, ID_LIST, {16544, 15061, 49120, 52522}, 0x100220, 5, 30);
  if (!m_list) return false;
  cancel->SetFocusLink(LINK_3, second), cancel->SetFocusLink(LINK_4, m_list);
  second->SetFocusLink(LINK_3, m_list), second->SetFocusLink(LINK_4, cancel);
  m_list->SetFocusLink(LINK_3, second), m_list->SetFocusLink(LINK_4, cancel);
  uiWnd* const ring[] = {m_list, second, cancel};
  setup::LinkRing(ring, 3);
  return true;
}

// A profile counts as loaded when the object exists, its player id is not negative and it holds
// data. FillProfileList takes the empty string to mean that no row should be matched.
std::string ProfileListDialog::LoadedProfileName() {
  if (!g_PlayerProfile || g_PlayerProfile->playerId() < 0 || !g_PlayerProfile->HasData()) return "";
  return g_PlayerProfile->GetProfileName();
}

int ProfileListDialog::ProfileFileCount() { return g_PlayerProfile ? g_PlayerProfile->io().count() : 0; }

int ProfileListDialog::FillProfileList(int careerKind) {
  if (!m_list) return 0;
  m_list->ResetContent();
  if (!g_PlayerProfile) return 0;
  ProfileIO& io = g_PlayerProfile->io();
  // The scan precedes the loop so that the indexes stored in the rows belong to the current file
  // list. After a later scan they may no longer fit, and the list has to be refilled.
  io.Scan();
  const std::string loaded = LoadedProfileName();
  int select = -1;
  for (int i = 0; i < io.count(); ++i) {
    // Skipped files make rows and file indexes drift apart: with files 0, 1 and 2 and file 1
    // filtered out, file 2 sits on row 1 with item data 2.
    if ((careerKind == 0 || careerKind == 1) && !g_PlayerProfile->IsCareerProfile(i, careerKind)) continue;
    std::string name;
    if (!io.GetName(i, &name)) continue;
    name = name.substr(0, 128);
    // The count before the add is the row the new entry will get, which holds only while the list
    // appends its entries.
    if (!loaded.empty() && name == loaded) select = m_list->GetCount();
    const int row = m_list->AddStringData(PlayerProfile::ProfileNameToDisplay(name.c_str()), i);
    (void)row;
  }
  m_list->SetCurSel(select >= 0 ? select : 0);
  return m_list->GetCount();
}

int ProfileListDialog::ProfileOfRow(int row) const {
  if (!m_list || row < 0 || row >= m_list->GetCount()) return -1;
  return m_list->GetItemData(row);
}

void ProfileListDialog::SelectedRowText(char* out, int size) const {
  ListText(m_list, m_list ? m_list->GetCurSel() : -1, out, size);
}
