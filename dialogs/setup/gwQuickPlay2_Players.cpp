// The quick-play dialog's two player columns: filling and keeping them apart,
// the computer's skill filter, the pictures and the player dialogs.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "dialogs/interface/IFFolders.h"
#include "dialogs/interface/IFMessageBox.h"
#include "dialogs/setup/QuickPlayTexts.h"
#include "dialogs/setup/gwEditPlayer.h"
#include "dialogs/setup/gwNewPlayer.h"
#include "dialogs/setup/gwQuickPlay2.h"
#include "engine/log/geMessageLogger.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiTextList.h"

namespace {
// A player picture larger than this is refused before it is decoded.
constexpr off_t kMaxPictureBytes = 4 << 20;
// Each column puts its own built-in name at the top and then loops over the cached players, so
// this test keeps that name from being listed twice. It also keeps "Player 2" out of the first
// column and "Player 1" out of the second.
bool IsDefaultPlayer(const std::string& name) { return name == "Player 1" || name == "Player 2"; }
}  // namespace

const char* gwQuickPlay2::SelectedName(int id) { return setup::SelectedText(List(id)); }

// Adds a built-in player only when the lookup gives a negative index, so calling it again makes no
// duplicates.
void gwQuickPlay2::EnsureDefaultPlayers() {
  SetupLink& link = links::Setup();
  for (const char* name : {"Player 1", "Player 2"})
    if (link.FindPlayer(name) < 0) link.AddPlayer(name, 0);
}

void gwQuickPlay2::LoadPlayerCache() {
  // The built-in players must exist before the list is read, or the snapshot in m_players would
  // lack them.
  EnsureDefaultPlayers();
  links::Setup().PlayerList(&m_players);
  m_playersLoaded = true;
}

// Rebuilds the columns for the current play mode. The first column is refilled only when the
// player cache has been dropped. The second holds human players in mode 2 and computer opponents
// of the chosen skill in mode 3. With refreshing set, an existing mode 2 list is kept, while the
// mode 3 list is rebuilt in either case because its content depends on m_skill.
void gwQuickPlay2::FillPlayerLists(bool refreshing) {
  uiTextList* one = m_player1Row.list;
  uiTextList* two = m_player2Row.list;
  if (!m_playersLoaded) {
    LoadPlayerCache();
    if (one) {
      one->ResetContent();
      one->AddString("Player 1");
      for (const SetupPlayerRecord& p : m_players)
        if (p.kind == 0 && !IsDefaultPlayer(p.name)) one->AddString(p.name.c_str());
      if (!m_slots[0].Empty()) {
        const int row = one->FindString(m_slots[0].name);
        if (row >= 0) one->SetCurSel(row);
      }
    }
  }
  // These modes have no second player, so the column is hidden and the method ends before the name
  // clash and picture steps.
  if (m_playMode == 0 || m_playMode == 1) {
    m_player2Row.Show(false);
    return;
  }
  m_player2Row.Show(true);
  if (!two) return;
  if (m_playMode == 2 && !refreshing) {
    two->ResetContent();
    two->AddString("Player 2");
    for (const SetupPlayerRecord& p : m_players)
      if (p.kind == 0 && !IsDefaultPlayer(p.name)) two->AddString(p.name.c_str());
    // Rows may have gone into alphabetical order: start on "Player 2" wherever it is.
    two->SetCurSel(std::max(0, two->FindString("Player 2")));
  } else if (m_playMode == 3) {
    SetupLink& link = links::Setup();
    // A skill without opponents may fall back once: 5 becomes 4 and 0 becomes 1. Neither 4 nor 1
    // meets the retry condition, so the loop runs at most twice. If skill 5 is empty, the skill
    // row moves to 4 and the list is filled again; if 4 is empty too, the list stays empty.
    for (;;) {
      two->ResetContent();
      two->SetStyle(two->GetStyle() | UI_TLS_SORTED);
      for (int i = 0, n = link.OpponentCount(); i < n; ++i) {
        const std::string name = link.OpponentName(i);
        // An opponent profile counts only if a player of the same name exists.
        if (link.FindPlayer(name.c_str()) < 0) continue;
        if (qp::GetSkillFromCode(link.OpponentSkillCode(i)) == m_skill) two->AddString(name.c_str());
      }
      if (two->GetCount() > 0 || (m_skill != 5 && m_skill != 0)) break;
      m_skill = m_skill == 5 ? 4 : 1;
      if (m_skillRow.list) m_skillRow.list->SetCurSel(m_skill);
    }
    if (two->GetCount() == 0) two->SetCurSel(-1);
  }
  // The remembered second player takes precedence over the current row. Only when that name is not
  // found are the two columns compared, and a shared name moves the second one: from row 3 to row
  // 0, or from row 0 to row 1.
  int row = -1;
  if (!m_slots[1].Empty()) row = two->FindString(m_slots[1].name);
  // SelectedName answers in one buffer: take a copy before the second call.
  const std::string first = SelectedName(ID_PLAYER1);
  if (row >= 0) {
    two->SetCurSel(row);
  } else if (one && two->GetCount() > 0 && first == SelectedName(ID_PLAYER2)) {
    two->SetCurSel(two->GetCurSel() >= 1 ? 0 : 1);
  }
  SetPlayer1Picture();
  SetPlayer2Picture();
}

// Moves the list that was just changed off a name the other column already shows, one row further
// in the direction it last travelled. The ends bounce back: in a list of five, going down from row
// 4 gives 5 and lands on row 3, and going up from row 0 lands on row 1. A list with a single row
// works out to -1 and is left alone.
void gwQuickPlay2::KeepPlayersApart(uiTextList* list, const uiTextList* other) {
  if (!list || !other || list->GetCurSel() < 0) return;
  char mine[64], theirs[64];
  list->GetText(list->GetCurSel(), mine, sizeof(mine));
  if (other->GetCurSel() < 0 || other->GetText(other->GetCurSel(), theirs, sizeof(theirs)) < 0) return;
  if (std::strcmp(mine, theirs) != 0) return;
  int row = list->GetCurSel() + (list->m_lastDirection ? 1 : -1);
  if (row < 0) row = 1;
  if (row > list->GetCount() - 1) row = list->GetCount() - 2;
  if (row >= 0) list->SetCurSel(row);
}

void gwQuickPlay2::OnPlayer1SelChange() {
  // The second column only counts while it is shown.
  if (m_playMode >= 2) KeepPlayersApart(m_player1Row.list, m_player2Row.list);
  // Comes after the columns are pushed apart, so the picture belongs to the row finally selected.
  SetPlayer1Picture();
}

void gwQuickPlay2::OnPlayer1Focus() {
  Help("icons/HeadShot_Icon.tga", "Select your player name, or enter a new one.");
}

// Shared by the selection and focus handlers of the second column. In mode 3 it finds the
// opponent's profile by the selected name and builds both the icon path and the skill sentence
// from it. An empty or unselected list, or a name without a profile, leaves the help as it was.
void gwQuickPlay2::Player2Help() {
  if (m_playMode == 2) {
    Help(m_helpIcon.c_str(), "Select the second player name or enter a new one.");
    return;
  }
  uiTextList* two = m_player2Row.list;
  if (m_playMode != 3 || !two || two->GetCount() == 0 || two->GetCurSel() < 0) return;
  const char* name = SelectedName(ID_PLAYER2);
  const int profile = FindOpponent(name);
  if (profile < 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "gwQuickPlay2::OnPlayer2SelChange - Whut Whoa - Player %s not in DB",
                name);
    return;
  }
  SetupLink& link = links::Setup();
  const std::string profileName = link.OpponentName(profile);
  char icon[96], text[160];
  std::snprintf(icon, sizeof(icon), "COPic/%s.jpg", profileName.c_str());
  std::snprintf(text, sizeof(text), IFText("%s has a skill level of %s."), profileName.c_str(),
                qp::SkillName(qp::GetSkillFromCode(link.OpponentSkillCode(profile))));
  Help(icon, text);
}

void gwQuickPlay2::OnPlayer2SelChange() {
  if (m_playMode == 2) {
    Player2Help();
    KeepPlayersApart(m_player2Row.list, m_player1Row.list);
  } else {
    Player2Help();
  }
  SetPlayer2Picture();
}

void gwQuickPlay2::OnPlayer2Focus() {
  Player2Help();
  // Set after Player2Help so that the head shot replaces the icon requested there while the help
  // text stays.
  m_helpIcon = "icons/HeadShot_Icon.tga";
  if (m_helpPicture) m_helpPicture->SetBitmap(m_helpIcon.c_str(), setup::kArtFolder, setup::kArtArchive, 0);
}

void gwQuickPlay2::OnSkillSelChange() {
  const int row = m_skillRow.list ? m_skillRow.list->GetCurSel() : 0;
  Help(qp::SkillIcon(row), nullptr);
  // The filter below reads m_skill, so it must be stored first. FillPlayerLists may then change it
  // again when no opponent has this skill.
  m_skill = row;
  FillPlayerLists(true);
}

void gwQuickPlay2::OnSkillFocus() {
  const int row = m_skillRow.list ? m_skillRow.list->GetCurSel() : 0;
  Help(qp::SkillIcon(row), "Selects the skill of the computer opponents in the player 2 list");
}

// Returns true only when the requested file was loaded. On success, shown receives the full path
// of a player picture or the bare name of an art file; otherwise the placeholder is loaded and its
// name stored. A null picture leaves shown untouched.
bool gwQuickPlay2::ShowPicture(uiPicture* picture, const char* file, bool playersFolder, std::string* shown) {
  if (!picture) return false;
  if (!*file) {
    // nothing to load: the placeholder below
  } else if (playersFolder) {
    std::string base = IFGetFolderPath(3, true, 0, kIFPicturesSubFolder);
    if (!base.empty() && base.back() != '/') base += '/';
    // Points into base, so base must not change from here until SetBitmap has returned.
    const char* folder = base.c_str();
    const std::string path = base + file;
    struct stat st {};
    // The order matters: size and file type are checked before SetBitmap reads anything. A file of
    // exactly 4194304 bytes still passes; one byte more gets the placeholder.
    if (*folder && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxPictureBytes &&
        picture->SetBitmap(file, folder, nullptr, 0)) {
      *shown = path;
      return true;
    }
  } else if (picture->SetBitmap(file, setup::kArtFolder, setup::kArtArchive, 0)) {
    *shown = file;
    return true;
  }
  picture->SetBitmap("silhouette.tga", setup::kArtFolder, setup::kArtArchive, 0);
  *shown = "silhouette.tga";
  return false;
}

// With no selection, or a name that has no player record, the present picture stays.
void gwQuickPlay2::SetPlayer1Picture() {
  const char* name = SelectedName(ID_PLAYER1);
  if (!*name || links::Setup().FindPlayer(name) < 0) return;
  // Fits a name of 59 characters plus ".jpg" and the terminator. For a longer one snprintf returns
  // 64 or more, and the placeholder is shown rather than a file with a cut-off name.
  char file[64];
  // Only a legal nickname names a file.
  if (IFIsLegalName(name) && std::snprintf(file, sizeof(file), "%s.jpg", name) < (int)sizeof(file))
    ShowPicture(m_pictures[0], file, true, &m_picture1);
  else
    ShowPicture(m_pictures[0], "", false, &m_picture1);
}

// Opponents' pictures come from the art folder under COPic, human players' pictures from the
// pictures folder.
void gwQuickPlay2::SetPlayer2Picture() {
  uiTextList* two = m_player2Row.list;
  char file[96];
  if (m_playMode == 3 && two && two->GetCount() > 0) {
    const char* name = SelectedName(ID_PLAYER2);
    const int profile = FindOpponent(name);
    if (profile < 0) {
      geLogPrintf(g_MessageLogger, 0, 0, "gwQuickPlay2::SetPlayer2Picture - Whut Whoa - Player %s not in DB",
                  name);
      return;
    }
    std::snprintf(file, sizeof(file), "COPic/%s.jpg", links::Setup().OpponentName(profile).c_str());
    ShowPicture(m_pictures[1], file, false, &m_picture2);
    return;
  }
  // The old picture is cleared before the name is looked up, so a name without a player record
  // leaves the frame empty instead of showing the previous player.
  if (m_pictures[1]) m_pictures[1]->SetBitmapTexture(nullptr, true, 0);
  m_picture2.clear();
  if (!two || two->GetCurSel() < 0) {
    ShowPicture(m_pictures[1], "", false, &m_picture2);
    return;
  }
  const char* name = SelectedName(ID_PLAYER2);
  if (links::Setup().FindPlayer(name) < 0) return;
  if (IFIsLegalName(name) && std::snprintf(file, sizeof(file), "%s.jpg", name) < (int)sizeof(file))
    ShowPicture(m_pictures[1], file, true, &m_picture2);
  else
    ShowPicture(m_pictures[1], "", false, &m_picture2);
}

// The dialog belongs to this method until Push. If there is no manager or creation fails, it is
// deleted here; after Push it is no longer touched.
void gwQuickPlay2::OnCreatePlayer(int list) {
  auto* d = new gwNewPlayer(list);
  uiDlgMan* man = m_manager ? m_manager : g_DlgMan;
  if (!man || !d->CreateDlg(GetDisplay(), m_input, m_lang, nullptr)) {
    delete d;
    return;
  }
  man->Push(d, 0);
}

void gwQuickPlay2::OnEditPlayer(int list) {
  const char* name = SelectedName(list == 1 ? ID_PLAYER1 : ID_PLAYER2);
  auto* d = new gwEditPlayer(list, *name ? name : nullptr);
  uiDlgMan* man = m_manager ? m_manager : g_DlgMan;
  if (!man || !d->CreateDlg(GetDisplay(), m_input, m_lang, nullptr)) {
    delete d;
    return;
  }
  man->Push(d, 0);
}

// Here value is either one of two markers or the number of a player record. A deletion drops the
// cache, which makes FillPlayerLists reload the players and rebuild the first column too.
void gwQuickPlay2::OnPlayerChanged(int list, int value) {
  if (value == kPlayerDeleted) {
    m_players.clear();
    m_playersLoaded = false;
    FillPlayerLists(false);
    return;
  }
  if (value == kPictureChanged) {
    list == 1 ? SetPlayer1Picture() : SetPlayer2Picture();
    return;
  }
  SetupPlayerRecord record;
  uiTextList* target = list == 1 ? m_player1Row.list : m_player2Row.list;
  if (!target || !links::Setup().PlayerRecord(value, &record)) return;
  target->AddString(record.name.c_str());
  // Searches for the name just added because a sorted list may have placed it on any row.
  const int row = target->FindString(record.name.c_str());
  if (row >= 0) target->SetCurSel(row);
  list == 1 ? SetPlayer1Picture() : SetPlayer2Picture();
}
