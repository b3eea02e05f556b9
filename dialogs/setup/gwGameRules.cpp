/*
 * Runs the dialog that edits the rules and handicap of one game type on its own copy of the
 * settings. CreateDlg builds the controls, and the init message fills them from the static tables
 * below and from the stored values, rule rows first because the handicap rows depend on them.
 * Later list notices go to OnSelector, which shows help on focus and refills dependent lists on a
 * row click. OnOK turns the selected rows back into settings and passes them to the opener, while
 * cancelling passes null. A read-only dialog shows the same rows but reports nothing to the
 * opener.
 */
#include "dialogs/setup/gwGameRules.h"

#include <cstdio>
#include <cstring>

#include "dialogs/interface/IFGameTypes.h"
#include "dialogs/interface/IFMessageBox.h"
#include "dialogs/setup/gwQuickPlay2.h"
#include "match/game/Game.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"
#include "ui/toolkit/uiTextList.h"

namespace {

// Defaults per game type 0 to 28: break (0 none, 1 winner, 3 alternate), call
// shot and three fouls (0 none, 1 off, 2 on) with whether they may change,
// first break (0 none, 1 coin flip).
struct TypeDefaults {
  // breakOrder indexes breakNames in FillRuleLists, and callShot and threeFouls index offOn there.
  // They supply the wording of the "Default (...)" row and are not written into the settings.
  int breakOrder, callShot;
  bool callChangeable;
  int threeFouls;
  bool foulsChangeable;
  int firstBreak;
};
// The position in the table is the game type. Entry 7, {3, 1, false, 2, true, 1}, means alternate
// break, call shot off and locked, three fouls on but changeable, and a coin flip for the first
// break.
constexpr TypeDefaults kDefaults[29] = {
    {0, 0, false, 0, false, 0}, {1, 2, true, 1, false, 1},  {1, 1, true, 2, true, 1},
    {1, 1, true, 2, true, 1},   {1, 2, true, 2, true, 1},   {1, 1, true, 2, true, 1},
    {1, 1, true, 2, true, 1},   {3, 1, false, 2, true, 1},  {3, 2, false, 2, true, 1},
    {1, 1, true, 1, true, 1},   {1, 2, true, 1, true, 1},   {3, 1, false, 2, true, 1},
    {1, 2, false, 1, true, 1},  {3, 2, true, 1, false, 1},  {1, 1, false, 2, true, 1},
    {3, 1, false, 1, false, 1}, {3, 1, false, 1, false, 1}, {3, 1, false, 1, false, 1},
    {1, 1, true, 1, false, 1},  {1, 1, true, 1, false, 1},  {3, 1, true, 1, false, 1},
    {3, 2, true, 1, false, 1},  {3, 1, false, 1, false, 1}, {3, 1, false, 1, false, 1},
    {3, 1, false, 1, false, 1}, {3, 1, false, 1, false, 1}, {3, 1, true, 1, false, 1},
    {3, 1, true, 1, false, 1},  {3, 1, true, 1, false, 1}};

// A type outside 0 to 28 falls back to entry 0, which has no named defaults and locks both the
// call shot and three foul rows.
const TypeDefaults& DefaultsOf(int type) { return kDefaults[type >= 0 && type < 29 ? type : 0]; }

// These groups decide which specific rows a type gets, how gameFlags is packed and which handicaps
// are offered, so a type moved between them changes the meaning of its stored flags.
bool MoneyGame(int t) { return t == 2 || t == 4 || t == 5; }
bool RackGame(int t) { return t == 8 || t == 12; }
bool PocketingGame(int t) { return t == 18 || t == 19 || t == 21; }
// Contains both rack games, whose lowest ball goal also depends on the rack row, see LowestGoal.
bool BallGoalGame(int t) { return t == 7 || t == 8 || t == 10 || t == 12; }

// The value is attached to the list row as item data, so what gets stored does not depend on the
// row's position.
struct Entry {
  const char* text;
  int value;
};
// One row of the dialog: its caption, its choices, and the help text and picture shown when it
// gets the focus.
struct SpecificRow {
  const char* label;
  const Entry* entries;
  int count;
  const char* help;
  const char* icon;
};
// The three Off/On tables differ in the bit used for On, so the rows of a money game can be
// combined with OR. Call Money On (1), Rack Money On (4) and No Pushouts (16) give 21.
constexpr Entry kOffOn1[] = {{"Off", 0}, {"On", 1}};
constexpr Entry kOffOn2[] = {{"Off", 0}, {"On", 2}};
constexpr Entry kOffOn4[] = {{"Off", 0}, {"On", 4}};
constexpr Entry kPushout[] = {{"After Break Only", 0}, {"No Pushouts", 16}, {"Push Anytime (2 Shot)", 32}};
constexpr Entry kRack[] = {{"Long Rack", 0}, {"Short Rack", 2}};
constexpr Entry kSequence[] = {{"Any Sequence", 0}, {"Alternate Balls and Billiards", 1}};
// The values skip 2, so they differ from the row numbers from the third row on. FillRuleLists
// needs a map to get from value to row.
constexpr Entry kReds[] = {{"15 Reds", 0}, {"10 Reds", 1}, {"6 Reds", 3}, {"3 Reds", 4}};
constexpr Entry kPocketing[] = {
    {"Any Pocket", 0}, {"Last Pocket", 1}, {"Banked", 2}, {"Opposite Pocket", 3}, {"Side Pocket", 4}};

const char* const kSpotMoneyHelp =
    "If Off, money balls made on the break count as a win. If On, the money ball is spotted when made on the "
    "break. ";
const char* const kPushoutHelp =
    "If \"After Break Only\", pushouts can only be done immediately after the break. If \"No Pushout\", then "
    "you "
    "can never push out. If \"Pushout Anytime\", you can push out anytime in the game which is the old 2 "
    "shot "
    "rules.";
const char* const kRackMoneyHelp =
    "If Off, the one ball is racked on the head spot. If On, the money ball is racked on the head spot.";

// The game-specific rows a type uses (0 to 4 of them).
int SpecificRows(int t, SpecificRow* out) {
  // The order of these four rows is fixed: FillRuleLists restores them by index, with 0 for call
  // money, 1 for spot money, 2 for pushout and 3 for rack money. The caller's array must have room
  // for four.
  if (MoneyGame(t)) {
    out[0] = {"Call Money", kOffOn1, 2,
              "If Off, the money ball is not called. If On, the money ball must be called. If the game "
              "generic Call "
              "Shot is On, the money ball is always called, unless it is a handicap ball then it won't count "
              "unless "
              "called.",
              "icons/CallMoney_Icon.tga"};
    out[1] = {"Spot Money", kOffOn2, 2, kSpotMoneyHelp, "icons/SpotMoney_Icon.tga"};
    out[2] = {"Pushout", kPushout, 3, kPushoutHelp, "icons/PushOut_Icon.tga"};
    out[3] = {"Rack Money", kOffOn4, 2, kRackMoneyHelp, "icons/RackMoney_Icon.tga"};
    return 4;
  }
  if (RackGame(t)) {
    out[0] = {"Rack", kRack, 2, "Either a 15 ball \"long rack\" or a 9 ball \"short\" rack.",
              "icons/Rack_Icon.tga"};
    return 1;
  }
  if (t == 11) {
    out[0] = {
        "Shot Seq.", kSequence, 2,
        "Determines required shot sequence for first 90 points. \"Any Sequence\" means that a billiard or a "
        "direct shot on an object ball can be scored. \"Alternate Balls and Billiards\" means that a "
        "billiard "
        "shot must follow a direct shot and vice versa. At the beginning of an inning it is the player's "
        "choice on which shot type shoot.",
        "icons/ShotSequence_Icon.tga"};
    return 1;
  }
  if (t == 15) {
    out[0] = {
        "Snooker Reds", kReds, 4,
        "The number of reds to use for a Snooker game. The rules call for 15 reds but quicker games can be "
        "played by using less reds.",
        "icons/SnookerReds_Icon.tga"};
    return 1;
  }
  if (PocketingGame(t)) {
    out[0] = {
        "8 Pocketing", kPocketing, 5,
        "Determines where the 8-ball must be pocketed:\n\"Any Pocket\"\n\"Last Pocket\" - where the last "
        "object ball was made \n\"Banked\" - banked one or more rails\n\"Opposite Pocket\" - cross corner or "
        "cross side to where the last object ball was made \n\"Side Pocket\" - in a side pocket.",
        "icons/8Pocketing_Icon.tga"};
    return 1;
  }
  return 0;
}

// Handicap types offered per game type.
int HandicapTypes(int t, int* out) {
  // Writes at most three types to out and returns how many. "None" comes first, so row 0 of the
  // handicap list means no handicap for each game type.
  int n = 0;
  out[n++] = 0;
  if (t == 0) return n;
  if (t == 1 || t == 13 || t == 16 || t == 17 || (t >= 22 && t <= 25)) {
    out[n++] = 2;
    return n;
  }
  // Types that get here offer games, plus at most one more kind: type 2 yields 0, 1, 3, type 7
  // yields 0, 1, 4, type 11 yields 0, 1, 2, and type 3 just 0, 1.
  out[n++] = 1;
  if (MoneyGame(t))
    out[n++] = 3;
  else if (BallGoalGame(t))
    out[n++] = 4;
  else if (t == 11 || t == 15)
    out[n++] = 2;
  return n;
}

// Indexed by the handicap type, not by the list row. Type 5 has an empty name here because
// HandicapTypes does not offer it, though it does have a description below.
const char* HandicapTypeName(int type) {
  static const char* const names[6] = {"None", "Games", "Points", "Multiple Money Balls", "Ball Goals", ""};
  return type >= 0 && type < 6 ? names[type] : "";
}

const char* HandicapDescription(int type) {
  static const char* const texts[6] = {"There is no handicap.",
                                       "Games towards match goal are given as a handicap.",
                                       "Points towards game point goal are given as a handicap.",
                                       "Extra money balls are given as a handicap",
                                       "How many balls each player needs to win are given as a handicap.",
                                       "The handicap is odds on the wager."};
  return type >= 0 && type < 6 ? texts[type] : "";
}

// Each ball has one bit, ball n using bit n-1, so the eight is 0x80. The "Out" entries join a ball
// with those above it: "Seven Out" is 0x40 | 0x80 = 0xC0. "Last Two" has a separate bit, 0x8000.
constexpr Entry kNineMoney[] = {{"Last Two", 0x8000}, {"Eight Ball", 0x80}, {"Seven Ball", 0x40},
                                {"Six Ball", 0x20},   {"Five Ball", 0x10},  {"Seven Out", 0xC0},
                                {"Six Out", 0xE0},    {"Five Out", 0xF0}};
constexpr Entry kTenMoney[] = {{"Last Two", 0x8000}, {"Nine Ball", 0x100}, {"Eight Ball", 0x80},
                               {"Seven Ball", 0x40}, {"Six Ball", 0x20},   {"Five Ball", 0x10},
                               {"Eight Out", 0x180}, {"Seven Out", 0x1C0}, {"Six Out", 0x1E0},
                               {"Five Out", 0x1F0}};
constexpr Entry kSixMoney[] = {{"Last Two", 0x8000}, {"Five Ball", 0x10}, {"Four Ball", 0x8},
                               {"Three Ball", 0x4},  {"Four Out", 0x18},  {"Three Out", 0x1C}};

// The comma expressions set the count and then yield the table. The counts are written by hand and
// must match the table lengths. Other types get just the first entry, "Last Two".
const Entry* MoneyEntries(int t, int* count) {
  if (t == 2) return *count = 8, kNineMoney;
  if (t == 4) return *count = 10, kTenMoney;
  if (t == 5) return *count = 6, kSixMoney;
  return *count = 1, kNineMoney;
}

// Reads a missing list or an empty selection as row 0. Code that must tell "nothing selected" from
// the first row has to ask GetCurSel itself, as OnOK does for the amount.
int Sel(const uiTextList* l) { return l && l->GetCurSel() >= 0 ? l->GetCurSel() : 0; }

}  // namespace

// The settings are copied, so edits stay inside the dialog until OnOK hands them over.
gwGameRules::gwGameRules(const GameSettings& settings, int playerCount, const char* names,
                         bool handicapsAllowed, bool readOnly)
    : m_settings(settings),
      m_playerCount(playerCount),
      m_handicapsAllowed(handicapsAllowed),
      m_readOnly(readOnly) {
  // Only the two names the opener gives are read, whatever the player count.
  if (names) {
    // names must be one block of two 128-byte slots, because a fixed 127 bytes are read from
    // offsets 0 and 128 whatever the string length. The last byte is set to zero so that a full
    // slot still ends.
    for (int i = 0; i < 2; ++i) {
      std::memcpy(m_names[i], names + 128 * i, 127);
      m_names[i][127] = 0;
    }
  }
  // Limits the "Player Getting" list: a count of 0 or 1 gives one name, anything higher gives two.
  m_nameCount = playerCount <= 1 ? 1 : 2;
}

// Returns false if the window or a required control could not be made. If the parent is not a
// gwQuickPlay2, m_opener is null and the result calls are skipped.
bool gwGameRules::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  // A dialog is a top-level window of the manager: the opener only gets the answer.
  m_opener = dynamic_cast<gwQuickPlay2*>(parent);
  if (!Create(display, nullptr, &setup::kFullScreen, "Dialog", UI_TYPE_DIALOG, 0x10000800, 0x200000,
              kDialogId, 0))
    return false;
  SetInputObjects(input, lang);
  SetFontByName("Verdana11K0_AA", setup::kArtFolder, setup::kArtArchive);
  SetBitmap("Montecarlo01.tga", setup::kArtFolder, setup::kArtArchive, 0);
  using setup::Make;
  bool ok = true;
  // Gathers failures instead of stopping at the first, so the remaining controls are still created
  // and ok is reported once at the end.
  auto need = [&](const void* w) { ok = ok && w != nullptr; };
  uiWnd* okButton = setup::MakeButton(display, this, ID_OK, "OK", {51296, 58496, 59552, 62506},
                                      "Glassy_Button.tga", "Times New Roman20K0_AA");
  uiWnd* cancel = setup::MakeButton(display, this, ID_CANCEL, "Cancel", {31328, 58496, 39584, 62506},
                                    "Glassy_Button.tga", "Times New Roman20K0_AA");
  uiWnd* reset = setup::MakeButton(display, this, ID_RESET, "Reset to Defaults", {25696, 32384, 39968, 34944},
                                   "Large_Button.tga");
  need(okButton), need(cancel), need(reset);
  m_gameIcon = Make<uiPicture>(display, this, UI_TYPE_PICTURE, {6048, 1322, 11168, 8149}, ID_GAME_ICON, "",
                               nullptr, "1_large.tga", 0x10000B11);
  m_gameName = Make<uiText>(display, this, UI_TYPE_TEXT, {12512, 1322, 61536, 8149}, ID_GAME_NAME,
                            "Straight Pool", "Verdana24K0_AA", nullptr, UI_WS_VISIBLE, UI_WSX_NOBACKGROUND);
  need(Make<uiPicture>(display, this, UI_TYPE_PICTURE, {26144, 41258, 64288, 57130}, 0, "", nullptr,
                       "Information_Window.tga", 0x10000B11));
  need(Make<uiText>(display, this, UI_TYPE_TEXT, {26592, 41514, 33632, 43306}, 0, "Information",
                    "Verdana11K0_AA", nullptr, UI_WS_VISIBLE, UI_WSX_NOBACKGROUND));
  m_infoPicture = Make<uiPicture>(display, this, UI_TYPE_PICTURE, {27744, 44757, 34528, 55594}, ID_INFO_ICON,
                                  "", nullptr, "1_large.tga", 0x10000B11);
  m_infoText = Make<uiText>(display, this, UI_TYPE_TEXT, {38048, 44330, 63648, 56277}, ID_INFO_TEXT, "",
                            "Verdana11K0_AA", nullptr, 0x10000001, UI_WSX_NOBACKGROUND);
  need(m_gameIcon), need(m_gameName), need(m_infoPicture), need(m_infoText);
  // Takes left, right, top, in that order, and gives each row the same height: top 12074 gives
  // bottom 14719.
  auto rect = [](int left, int right, int top) { return geRect{left, top, right, top + 2645}; };
  m_break = setup::MakeRow(display, this, "Break", 0, 0, ID_BREAK, rect(1184, 21536, 12074));
  m_callShot = setup::MakeRow(display, this, "Call Shot", 0, 0, ID_CALL_SHOT, rect(1184, 21536, 18816));
  m_threeFoul = setup::MakeRow(display, this, "3 Foul", 0, 0, ID_THREE_FOUL, rect(1184, 21536, 25557));
  m_firstBreak = setup::MakeRow(display, this, "First Break", 0, 0, ID_FIRST_BREAK, rect(1184, 21536, 32298));
  // The first column is the id of the list, which OnSelector switches on. The other two are the
  // ids passed ahead of it to MakeRow.
  const int specificIds[4][3] = {
      {ID_SPECIFIC1, 48, 49}, {ID_SPECIFIC2, 77, 79}, {ID_SPECIFIC3, 80, 82}, {ID_SPECIFIC4, 83, 85}};
  // Continues the left column at the spacing of the four rows above it, about 6741 units.
  const int tops[4] = {39040, 45781, 52522, 59264};
  for (int i = 0; i < 4; ++i)
    m_specific[i] = setup::MakeRow(display, this, "Game Specific", specificIds[i][1], specificIds[i][2],
                                   specificIds[i][0], rect(1184, 21536, tops[i]));
  m_handicap =
      setup::MakeRow(display, this, "Handicap Type", 59, 58, ID_HANDICAP_TYPE, rect(22624, 42976, 12074));
  m_getting =
      setup::MakeRow(display, this, "Player Getting", 89, 90, ID_PLAYER_GETTING, rect(22624, 42976, 18816));
  m_ballGoal = setup::MakeRow(display, this, "Ball Goal", 54, 52, ID_BALL_GOAL, rect(44064, 64416, 12074));
  m_amount = setup::MakeRow(display, this, "Handicap", 62, 63, ID_AMOUNT, rect(44064, 64416, 18816));
  // Just the lists are required. A missing label does not fail the creation, which is why labels
  // are checked for null wherever they are used.
  for (const setup::Row* r :
       {&m_break, &m_callShot, &m_threeFoul, &m_firstBreak, &m_specific[0], &m_specific[1], &m_specific[2],
        &m_specific[3], &m_handicap, &m_getting, &m_amount, &m_ballGoal})
    need(r->list);
  if (m_break.list) m_break.list->SetExStyle(m_break.list->GetExStyle() | UI_WSX_TABSTOP);
  uiWnd* const ring[] = {okButton,
                         cancel,
                         m_break.list,
                         m_callShot.list,
                         m_threeFoul.list,
                         m_firstBreak.list,
                         m_specific[0].list,
                         m_specific[1].list,
                         m_specific[2].list,
                         m_specific[3].list,
                         m_handicap.list,
                         m_getting.list,
                         m_amount.list,
                         m_ballGoal.list,
                         reset};
  setup::LinkRing(ring, (int)(sizeof ring / sizeof ring[0]));
  return ok;
}

// Gives null both when no child has the id and when the child is not a text list.
uiTextList* gwGameRules::List(int id) { return dynamic_cast<uiTextList*>(FindChild(id)); }

// Finds the row by the id of its list and returns the caption now shown, which for the amount and
// ball goal rows may be a player's name. An unknown id or a missing label gives an empty string.
const char* gwGameRules::Label(int listId) {
  for (const setup::Row* r :
       {&m_break, &m_callShot, &m_threeFoul, &m_firstBreak, &m_specific[0], &m_specific[1], &m_specific[2],
        &m_specific[3], &m_handicap, &m_getting, &m_amount, &m_ballGoal})
    if (r->list && r->list->GetId() == listId) return r->label ? r->label->GetCaption() : "";
  return "";
}

const char* gwGameRules::InfoText() const { return m_infoText ? m_infoText->GetCaption() : ""; }

// Checked against the two name slots and not against m_nameCount, so side 1 can be asked for even
// with one player.
const char* gwGameRules::SideName(int side) const { return side >= 0 && side < 2 ? m_names[side] : ""; }

// A null argument leaves that half of the information box as it is. OnSelector uses this to change
// the picture while UpdateHandicapText writes the text.
void gwGameRules::Info(const char* icon, const char* text) {
  if (icon) {
    m_infoIcon = icon;
    if (m_infoPicture) {
      m_infoPicture->SetBitmap(icon, setup::kArtFolder, setup::kArtArchive, 0);
      m_infoPicture->ShowWindow(5);
    }
  }
  if (text && m_infoText) m_infoText->SetWindowText(IFText(text));
}

int32_t gwGameRules::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  if (message == WM_COMMAND) {
    // The notice code is in the upper 16 bits of wParam and the control id in the lower 16.
    const uint32_t code = wParam >> 16;
    const int id = (int)(wParam & 0xFFFF);
    if (code == UI_CODE_CLICKED && id == ID_OK) return OnOK(), 1;
    if (code == UI_CODE_CLICKED && id == ID_CANCEL) return OnCancelButton(), 1;
    if (code == UI_CODE_CLICKED && id == ID_RESET) return OnReset(), 1;
    if (code == UI_CODE_SETFOCUS && id == ID_RESET)
      return Info("icons/Reset_Icon.tga",
                  "Press to reset rule options and handicapping to default settings."),
             1;
    // Both notices share one handler. The flag tells a changed row (true) from a list that just
    // got the focus (false).
    if (code == UI_CODE_ROWCLICK || code == UI_CODE_LISTSETFOCUS) {
      OnSelector(id, code == UI_CODE_ROWCLICK);
      return 1;
    }
  }
  // Commands not handled above also end up here, so the base dialog still sees them.
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

void gwGameRules::OnInitDialog() {
  const int t = m_settings.gameType;
  const char* name = IFGetGameName(t);
  if (m_gameName) m_gameName->SetWindowText(name ? IFText(name) : "");
  const char* icon = IFGetGameIcon(t);
  if (m_gameIcon && icon) m_gameIcon->SetBitmap(icon, setup::kArtFolder, setup::kArtArchive, 0);
  // Must be filled before FillRuleLists, because the ball goal handicap reads the selected
  // receiver to decide which stored goal belongs to which row. A stored side beyond the listed
  // names becomes 0.
  if (m_getting.list) {
    m_getting.list->ResetContent();
    for (int i = 0; i < m_nameCount; ++i) m_getting.list->AddString(m_names[i]);
    m_getting.list->SetCurSel(m_settings.handicap.side < m_nameCount ? m_settings.handicap.side : 0);
  }
  if (m_handicapsAllowed) {
    m_handicapType = m_settings.handicap.type;
  } else {
    m_handicapType = 0;
    m_handicap.Show(false);
  }
  FillRuleLists(t);
  // FillRuleLists has already shown the handicap controls by the stored type alone. This call has
  // to follow it to hide them again when handicaps are not allowed.
  ShowHandicapControls(m_settings.handicap.type != 0 && m_handicapsAllowed);
  // Viewing keeps the OK button, which then closes the dialog without storing anything. The lists
  // stay visible with their arrows off.
  if (m_readOnly) {
    for (setup::Row* r :
         {&m_handicap, &m_threeFoul, &m_break, &m_firstBreak, &m_callShot, &m_getting, &m_amount, &m_ballGoal,
          &m_specific[0], &m_specific[1], &m_specific[2], &m_specific[3]})
      if (r->list) r->list->m_arrowsDisabled = true;
    setup::Show(FindChild(ID_CANCEL), false);
    setup::Show(FindChild(ID_RESET), false);
  }
  // The box starts empty. Info shows the picture again the first time it is given an icon.
  if (m_infoPicture) m_infoPicture->ShowWindow(0);
  m_infoIcon.clear();
  if (m_infoText) m_infoText->SetWindowText("");
}

// Rebuilds all rule rows for type t from m_settings, then the handicap rows. It runs at start and
// again after a reset, so each list is emptied before it is filled.
void gwGameRules::FillRuleLists(int t) {
  const TypeDefaults& d = DefaultsOf(t);
  static const char* const breakNames[5] = {"", "Winner Breaks", "Loser Breaks", "Alternate Break",
                                            "Trailing Player"};
  static const char* const offOn[3] = {"", "Off", "On"};
  char text[128];
  // Builds the first row, such as "Default (Winner Breaks)" for breakOrder 1. All calls write to
  // the same buffer, so a result lasts until the next call.
  auto defaultEntry = [&](const char* value) {
    std::snprintf(text, sizeof(text), IFText("%s (%s)"), IFText("Default"), value[0] ? IFText(value) : "");
    return text;
  };
  // A stored value with no matching row selects row 0, the default.
  auto select = [](uiTextList* l, int v) {
    if (l) l->SetCurSel(v >= 0 && v < l->GetCount() ? v : 0);
  };
  const bool many = m_playerCount > 2;
  if (uiTextList* l = m_break.list) {
    l->ResetContent();
    l->AddString(defaultEntry(breakNames[d.breakOrder]));
    for (int i = 1; i < 5; ++i) l->AddString(breakNames[i]);
    select(l, m_settings.rules.breakOrder);
  }
  // Row 0 is the default, 1 is Off and 2 is On, so the row number is the stored value. With more
  // than two players a default of On is labelled Off: type 2 has threeFouls 2, yet three players
  // see "Default (Off)".
  auto onOffRow = [&](uiTextList* l, int def, bool changeable, int value) {
    if (!l) return;
    l->ResetContent();
    l->AddString(defaultEntry(offOn[def == 2 && many ? 1 : def]));
    l->AddString("Off");
    l->AddString("On");
    // A rule the type fixes still shows its value, but the arrows are off. The read-only state is
    // included because this line overwrites the flag.
    l->m_arrowsDisabled = !changeable || m_readOnly;
    select(l, value);
  };
  onOffRow(m_callShot.list, d.callShot, d.callChangeable, m_settings.rules.callShot);
  onOffRow(m_threeFoul.list, d.threeFouls, d.foulsChangeable, m_settings.rules.threeFouls);
  if (uiTextList* l = m_firstBreak.list) {
    l->ResetContent();
    l->AddString(defaultEntry(d.firstBreak ? "Coin Flip" : ""));
    for (const char* s : {"Coin Flip", "Lag Balls", "Lowest Rating"}) l->AddString(s);
    select(l, m_settings.rules.firstBreak);
  }
  // LowestGoal, PointMax and the handicap code below take the type from m_settings and not from t,
  // so it is stored before they run.
  m_settings.gameType = t;
  // All four rows are hidden first, as a type may use fewer of them than are showing now.
  for (setup::Row& r : m_specific) r.Show(false);
  SpecificRow rows[4];
  const int n = SpecificRows(t, rows);
  const uint32_t word = (uint32_t)m_settings.rules.gameFlags;
  for (int i = 0; i < n; ++i) {
    setup::Row& r = m_specific[i];
    r.Show(true);
    if (r.label) r.label->SetWindowText(IFText(rows[i].label));
    if (!r.list) continue;
    r.list->ResetContent();
    // The stored value travels as item data, which OnOK reads back. Row 0 is selected until the
    // flags are applied below.
    for (int e = 0; e < rows[i].count; ++e) {
      const int row = r.list->AddString(rows[i].entries[e].text);
      r.list->SetItemData(row, rows[i].entries[e].value);
    }
    r.list->m_arrowsDisabled = m_readOnly;
    r.list->SetCurSel(0);
  }
  // Unpacks the combined flags: 21 (0x15) selects Call Money On, Spot Money Off, Rack Money On and
  // "No Pushouts".
  if (MoneyGame(t)) {
    if (m_specific[0].list) m_specific[0].list->SetCurSel(word & 0x1 ? 1 : 0);
    if (m_specific[1].list) m_specific[1].list->SetCurSel(word & 0x2 ? 1 : 0);
    if (m_specific[3].list) m_specific[3].list->SetCurSel(word & 0x4 ? 1 : 0);
    if (uiTextList* push = m_specific[2].list) {
      // With more than two players pushouts are fixed to row 1, whatever was stored, and OnOK then
      // writes its value 16.
      if (many) {
        push->SetCurSel(1);
        push->m_arrowsDisabled = true;
      } else {
        // Bit 0x10 is tested first, so it wins if both pushout bits are set.
        push->SetCurSel(word & 0x10 ? 1 : word & 0x20 ? 2 : 0);
      }
    }
  } else if (RackGame(t)) {
    // Any nonzero word counts as the short rack, although the row itself stores 2.
    if (m_specific[0].list) m_specific[0].list->SetCurSel(word ? 1 : 0);
  } else if (t == 11 || PocketingGame(t)) {
    // In these tables the value equals the row number, so the word is used directly. One past the
    // end leaves row 0 selected.
    if (m_specific[0].list && (int)word < m_specific[0].list->GetCount())
      m_specific[0].list->SetCurSel((int)word);
  } else if (t == 15) {
    // Turns the stored value into a row of kReds: 3 becomes row 2 and 4 becomes row 3. The value 2
    // has no entry there, so row 0 stays.
    const int map[5] = {0, 1, -1, 2, 3};
    if (m_specific[0].list && word < 5 && map[word] >= 0) m_specific[0].list->SetCurSel(map[word]);
  }
  m_ballGoal.Show(false);
  // m_handicapValues remembers the type behind each row, because the list offers different types
  // for different games.
  m_handicapEntries = HandicapTypes(t, m_handicapValues);
  if (uiTextList* l = m_handicap.list) {
    l->ResetContent();
    for (int i = 0; i < m_handicapEntries; ++i) l->AddString(HandicapTypeName(m_handicapValues[i]));
    l->SetCurSel(0);
    // A stored type that is not offered, such as 5, leaves "None" selected.
    for (int i = 0; i < m_handicapEntries; ++i)
      if (m_handicapValues[i] == m_settings.handicap.type) l->SetCurSel(i);
  }
  // Passes the stored type and not that of the selected row. Type 5 therefore stays in
  // m_handicapType while the list shows "None", and OnOK depends on that to keep it.
  FillHandicapLists(m_settings.handicap.type);
}

// Turns a row of the handicap list into its type. A row outside the filled part counts as no
// handicap.
int gwGameRules::HandicapValue(int entry) const {
  return entry >= 0 && entry < m_handicapEntries ? m_handicapValues[entry] : 0;
}

// Reads the rack row as now selected, not the stored flags, so that row must be set before the
// goal list is built.
int gwGameRules::LowestGoal() const {
  const bool shortRack =
      RackGame(m_settings.gameType) && m_specific[0].list && m_specific[0].list->GetCurSel() == 1;
  return shortRack ? 5 : 8;
}

// The largest point handicap offered. Where the point goal decides, it is one below the goal, so a
// goal of 50 allows 49.
int gwGameRules::PointMax() const {
  const int t = m_settings.gameType;
  if (t == 11) return 101;
  if (t == 13) return 300;
  if (t == 15) {
    // Indexed by the row of the reds list, not by its stored value.
    static const int maxima[4] = {73, 48, 34, 24};
    const int entry = Sel(m_specific[0].list);
    return maxima[entry < 4 ? entry : 0];
  }
  return m_settings.pointGoal - 1;
}

// Offers the receiver 1 ball up to one less than the giver's goal, so the receiver's goal stays
// the lower one. With a lowest goal of 8 and goal row 2 the giver needs 10, which gives nine rows.
// keep is a row number: 12 would be cut to row 8, "9 Balls".
void gwGameRules::FillAmountForGoals(int keep) {
  uiTextList* amount = m_amount.list;
  if (!amount) return;
  const int giving = Sel(m_ballGoal.list) + m_lowestGoal;
  amount->ResetContent();
  char text[64];
  std::snprintf(text, sizeof(text), IFText("1 %s"), IFText("Ball"));
  amount->AddString(text);
  for (int v = 2; v < giving; ++v) {
    std::snprintf(text, sizeof(text), IFText("%d %s"), v, IFText("Balls"));
    amount->AddString(text);
  }
  int sel = keep < 0 ? 0 : keep;
  if (sel > amount->GetCount() - 1) sel = amount->GetCount() - 1;
  amount->SetCurSel(sel);
}

// Fills the amount list, and for type 4 the goal list, then makes type the current one. Without an
// amount list it returns early and m_handicapType keeps its old value.
void gwGameRules::FillHandicapLists(int type) {
  uiTextList* amount = m_amount.list;
  if (!amount) return;
  amount->ResetContent();
  HandicapOptions& h = m_settings.handicap;
  // The format of level depends on the type, so the stored level is used just when it was saved
  // for the type being shown.
  const bool mine = h.type == type;
  char text[64];
  switch (type) {
    case 1:
    case 2: {
      // Row n stands for n+1, so a match goal of 7 gives the rows 1 to 6. The first row is added
      // whatever the goal, and reads 0 when the goal is 1.
      const int goal = type == 1 ? m_settings.matchGoal : m_settings.pointGoal;
      const int last = type == 1 ? goal - 1 : PointMax();
      const char* one = type == 1 ? "Game" : "Point";
      const char* many = type == 1 ? "Games" : "Points";
      std::snprintf(text, sizeof(text), IFText(goal == 1 ? "0 %s" : "1 %s"), IFText(one));
      amount->AddString(text);
      for (int v = 2; v <= last; ++v) {
        std::snprintf(text, sizeof(text), IFText("%d %s"), v, IFText(many));
        amount->AddString(text);
      }
      if (mine) {
        // A point level above the present maximum is lowered in the settings too: 60 becomes 48
        // where 48 is the limit.
        if (type == 2 && h.level > last) h.level = last;
        // Level 0, or one past the list, selects nothing. Sel reads that as row 0, while OnOK
        // stores it as 0.
        amount->SetCurSel(h.level >= 1 && h.level - 1 < amount->GetCount() ? h.level - 1 : -1);
      }
      break;
    }
    case 3: {
      int count = 0;
      const Entry* entries = MoneyEntries(m_settings.gameType, &count);
      for (int i = 0; i < count; ++i) {
        const int row = amount->AddString(entries[i].text);
        amount->SetItemData(row, entries[i].value);
        if (mine && entries[i].value == h.level) amount->SetCurSel(row);
      }
      break;
    }
    case 4: {
      // Kept in a member because FillAmountForGoals, UpdateHandicapText and OnOK add it to the
      // goal row to get the number of balls. It must be current before those rows are built.
      m_lowestGoal = LowestGoal();
      const int highest = m_lowestGoal == 5 ? 9 : 15;
      if (uiTextList* goals = m_ballGoal.list) {
        goals->ResetContent();
        for (int v = m_lowestGoal; v <= highest; ++v) {
          std::snprintf(text, sizeof(text), IFText("%d %s"), v, IFText("Balls"));
          goals->AddString(text);
        }
        // The level holds side 0's goal in the low 16 bits and side 1's in the high 16. With side
        // 1 receiving, 0x0007000A means the giver needs 10 and the receiver 7. With a lowest goal
        // of 8 that selects goal row 2 and amount row 6.
        const int receiving = Sel(m_getting.list);
        const int giving = 1 - receiving;
        const uint32_t level = (uint32_t)h.level;
        const int goalOf[2] = {(int)(level & 0xFFFF), (int)(level >> 16)};
        int sel = 0;
        if (mine && goalOf[giving] - m_lowestGoal >= 0 &&
            goalOf[giving] - m_lowestGoal <= highest - m_lowestGoal)
          sel = goalOf[giving] - m_lowestGoal;
        goals->SetCurSel(sel);
        // Must follow the goal selection, since the number of amount rows comes from it.
        FillAmountForGoals(mine ? goalOf[receiving] - 1 : 0);
      }
      break;
    }
    default:
      break;
  }
  // Set before the controls are shown, because ShowHandicapControls chooses rows and captions by
  // it.
  m_handicapType = type;
  ShowHandicapControls(type != 0);
}

void gwGameRules::ShowHandicapControls(bool show) {
  m_amount.Show(show);
  m_getting.Show(show);
  const int t = m_settings.gameType;
  // For ball goals both rows carry player names as captions: the amount row is the receiver's goal
  // and the ball goal row the giver's. The other types get the plain captions back.
  if (m_handicapType == 4 && show && BallGoalGame(t)) {
    m_ballGoal.Show(true);
    const int receiving = Sel(m_getting.list);
    if (m_amount.label) m_amount.label->SetWindowText(SideName(receiving));
    if (m_ballGoal.label) m_ballGoal.label->SetWindowText(SideName(1 - receiving));
  } else {
    m_ballGoal.Show(false);
    if (m_handicapType != 4) {
      if (m_amount.label) m_amount.label->SetWindowText(IFText("Handicap"));
      if (m_ballGoal.label) m_ballGoal.label->SetWindowText(IFText("Ball Goal"));
    }
  }
}

// Rebuilds the sentence in the information box from the rows as selected now, not from the stored
// handicap.
void gwGameRules::UpdateHandicapText() {
  const int receiver = Sel(m_getting.list);
  const char* giverName = SideName(1 - receiver);
  const char* receiverName = SideName(receiver);
  char game[65] = {};
  std::snprintf(game, sizeof(game), "%s", m_gameName ? m_gameName->GetCaption() : "");
  // The formats go through IFText, so a translated one must keep the same placeholders in the same
  // order, or the arguments no longer match.
  char text[512];
  // Rows count from 0 and amounts from 1. For ball goals this is the number of balls the receiver
  // must pocket.
  const int amount = Sel(m_amount.list) + 1;
  const int t = m_settings.gameType;
  switch (m_handicapType) {
    case 1:
      std::snprintf(text, sizeof(text),
                    IFText("%s is giving  %s a handicap of %d Games, in a %s match to %d games."), giverName,
                    receiverName, amount, game, m_settings.matchGoal);
      break;
    case 2:
      // These types take their limit from PointMax without the point goal, so the sentence names
      // no target.
      if (t == 11 || t == 13 || t == 15)
        std::snprintf(text, sizeof(text), IFText("%s is giving  %s a handicap of %d Points."), giverName,
                      receiverName, amount);
      else
        std::snprintf(text, sizeof(text),
                      IFText("%s is giving  %s a handicap of %d Points, in a %s game to %d points."),
                      giverName, receiverName, amount, game, m_settings.pointGoal);
      break;
    case 3:
      std::snprintf(text, sizeof(text), IFText("%s is giving  %s a handicap of %s."), giverName, receiverName,
                    setup::SelectedText(m_amount.list));
      break;
    case 4:
      std::snprintf(
          text, sizeof(text),
          IFText("%s must pocket %d balls to win and %s must pocket %d balls to win, in a %s match to %d "
                 "games."),
          giverName, Sel(m_ballGoal.list) + m_lowestGoal, receiverName, amount, game, m_settings.matchGoal);
      break;
    // No handicap and type 5 have no sentence, so the text already in the box stays.
    default:
      return;
  }
  if (m_infoText) m_infoText->SetWindowText(text);
}

// step is true when the row changed and false when the list got the focus. Focus brings up help,
// and a step refreshes whatever depends on the row.
void gwGameRules::OnSelector(int id, bool step) {
  const int t = m_settings.gameType;
  switch (id) {
    case ID_BREAK:
      if (!step)
        Info("icons/Break_Icon.tga",
             "Determines which player breaks: winner, loser, alternate the break, player trailing in match, "
             "or "
             "default for this game.");
      break;
    case ID_CALL_SHOT:
      if (!step) Info("icons/CallShot_Icon.tga", "Turns call shot on, off, or default for this game.");
      break;
    case ID_THREE_FOUL:
      if (!step)
        Info("icons/3Foul_Icon.tga", "Turns 3 fouls in a row is a loss on, off, or default for this game.");
      break;
    case ID_FIRST_BREAK:
      if (!step)
        Info("icons/FirstBreak_Icon.tga",
             "Determines which player breaks at the start of the match: coin flip, lag balls, or default for "
             "this "
             "game.");
      break;
    case ID_SPECIFIC1: {
      if (step) {
        // Switching the rack moves the lowest goal between 8 and 5, so the goal and amount lists
        // have to be rebuilt.
        if (HandicapValue(Sel(m_handicap.list)) == 4 && RackGame(t)) FillHandicapLists(4);
        UpdateHandicapText();
      } else {
        SpecificRow rows[4];
        if (SpecificRows(t, rows) > 0) Info(rows[0].icon, rows[0].help);
      }
      break;
    }
    case ID_SPECIFIC2:
    case ID_SPECIFIC3:
    case ID_SPECIFIC4: {
      SpecificRow rows[4];
      const int i = id == ID_SPECIFIC2 ? 1 : id == ID_SPECIFIC3 ? 2 : 3;
      // SpecificRows fills just the entries the type uses, so the count is checked before entry i
      // is read.
      if (!step && SpecificRows(t, rows) > i) Info(rows[i].icon, rows[i].help);
      break;
    }
    case ID_HANDICAP_TYPE: {
      const int type = HandicapValue(Sel(m_handicap.list));
      if (step) {
        FillHandicapLists(type);
        // The null icon keeps the picture that is already showing.
        Info(nullptr, HandicapDescription(type));
      } else {
        Info("icons/HandicapType_Icon.tga", HandicapDescription(type));
      }
      break;
    }
    case ID_BALL_GOAL:
      // The giver's goal sets how many amount rows there are. The receiver's row is kept if it
      // still fits.
      if (step) FillAmountForGoals(Sel(m_amount.list));
      if (!step) Info("icons/GoesTo_Icon.tga", nullptr);
      UpdateHandicapText();
      break;
    case ID_AMOUNT:
      if (!step) Info("icons/HandicapLevel_Icon.tga", nullptr);
      UpdateHandicapText();
      break;
    case ID_PLAYER_GETTING:
      // Called for its captions: the two sides have just traded places, so in a ball goal handicap
      // the names must move too.
      ShowHandicapControls(true);
      if (!step) Info("icons/PlayerGiving_Icon.tga", nullptr);
      UpdateHandicapText();
      break;
    default:
      break;
  }
}

void gwGameRules::OnOK() {
  if (!m_readOnly) {
    RuleOptions& r = m_settings.rules;
    // In these four lists row 0 is the default and the row number is itself the stored value.
    r.breakOrder = (uint8_t)Sel(m_break.list);
    r.callShot = (uint8_t)Sel(m_callShot.list);
    r.threeFouls = (uint8_t)Sel(m_threeFoul.list);
    r.firstBreak = (uint8_t)Sel(m_firstBreak.list);
    const int t = m_settings.gameType;
    // Specific rows are stored by item data, because their values are flag bits or codes and not
    // row numbers.
    auto value = [&](int i) {
      return m_specific[i].list ? m_specific[i].list->GetItemData(Sel(m_specific[i].list)) : 0;
    };
    // Each money row uses its own bits, so OR loses nothing. Types without specific rows keep the
    // gameFlags they came with.
    if (MoneyGame(t))
      r.gameFlags = value(0) | value(1) | value(2) | value(3);
    else if (RackGame(t) || t == 11 || t == 15 || PocketingGame(t))
      r.gameFlags = value(0);
    if (m_handicapsAllowed) {
      HandicapOptions& h = m_settings.handicap;
      h.side = (uint8_t)Sel(m_getting.list);
      // Asked directly and not through Sel, so that an empty selection is stored as 0 and not as
      // 1.
      const bool amountSelected = m_amount.list && m_amount.list->GetCurSel() >= 0;
      switch (m_handicapType) {
        case 1:
        case 2:
          h.level = amountSelected ? m_amount.list->GetCurSel() + 1 : 0;
          break;
        case 3:
          if (MoneyGame(t) && amountSelected)
            h.level = m_amount.list->GetItemData(m_amount.list->GetCurSel());
          break;
        // Packs the goals the way FillHandicapLists unpacks them. Side 1 receiving with amount row
        // 6, goal row 2 and a lowest goal of 8 gives goals of 10 and 7, stored as 0x0007000A.
        case 4: {
          uint16_t goals[2];
          goals[h.side & 1] = (uint16_t)(Sel(m_amount.list) + 1);
          goals[1 - (h.side & 1)] = (uint16_t)(Sel(m_ballGoal.list) + m_lowestGoal);
          h.level = (int32_t)((uint32_t)goals[0] | (uint32_t)goals[1] << 16);
          break;
        }
        default:
          break;
      }
      // A stored type this dialog does not offer (odds) goes back unchanged.
      if (m_handicapType != 5) h.type = (uint8_t)m_handicapType;
    }
    // The pointer refers to this dialog's own member, so it is good just as long as the dialog
    // exists.
    if (m_opener) m_opener->OnRulesResult(&m_settings);
  }
  EndDialog(UI_RESULT_OK);
}

// Changes the dialog's copy alone; the opener hears of it when OK is pressed. The type is cleared
// first because FillRuleLists picks the handicap row from it.
void gwGameRules::OnReset() {
  m_settings.handicap.type = 0;
  if (g_Game) {
    const GameRuleOptions d = g_Game->GetDefaultRuleOptions(m_settings.gameType, m_playerCount);
    // The values are matched by position, so the order here must follow the field order of
    // RuleOptions.
    m_settings.rules = RuleOptions{d.breakRule, d.callShot, d.threeFoul, d.lag, d.variant};
  } else {
    m_settings.rules = RuleOptions{};
  }
  FillRuleLists(m_settings.gameType);
  ShowHandicapControls(false);
}

// Null tells the opener that nothing was accepted. As in OnOK, a read-only dialog does not call
// it.
void gwGameRules::OnCancelButton() {
  if (!m_readOnly)
    if (m_opener) m_opener->OnRulesResult(nullptr);
  EndDialog(UI_RESULT_CANCEL);
}
