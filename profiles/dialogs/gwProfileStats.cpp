/*
 * Builds a full-screen statistics page and fills it once from the player record of the loaded
 * profile. CreateDlg makes the controls with sample texts and keeps pointers to those that change.
 * OnInitDialog then writes name, cues, common figures and tournament rows, hides the game panel
 * from row 4 down, and lets FillPage show again the rows that the game type needs. Text and row
 * contents come from the profstats functions; the code here decides only where they go.
 */
#include "profiles/dialogs/gwProfileStats.h"

#include <cstring>
#include <string>

#include "dialogs/interface/IFGameTypes.h"
#include "dialogs/interface/IFMessageBox.h"
#include "engine/display/geFont.h"
#include "match/cues/CueManager.h"
#include "profiles/dialogs/ProfileDialogParts.h"
#include "profiles/dialogs/ProfileDialogsLink.h"
#include "profiles/dialogs/ProfileStatsText.h"
#include "profiles/players/UIDatabase.h"
#include "profiles/profile/PlayerProfile.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

using namespace profdlg;

namespace {
constexpr uint32_t kLabelStyle = 0x10000200, kValueStyle = 0x10000202, kBoxStyle = 0x10000201;
constexpr uint32_t kGreen = 0xFF7EE477, kWhite = 0xFFFFFFFF, kBoxColour = 0xFFE6AC5A;
// Tops of the game panel's rows, indexed from 1 like the control ids; entry 0 is unused. Rows are
// about 1963 apart but 2475 high, so neighbours overlap: row 1 ends at 24448 and row 2 starts at
// 23936.
constexpr int32_t kRowTop[16] = {0,     21973, 23936, 25898, 27861, 29824, 31786, 33749,
                                 35712, 37674, 39637, 41600, 43562, 45525, 47488, 49450};
constexpr int32_t kRowBottom[16] = {0,     24448, 26410, 28373, 30336, 32298, 34261, 36224,
                                    38186, 40149, 42112, 44074, 46037, 48000, 49962, 51925};
// Each divider starts in the middle of the overlap of two rows: between 23936 and 24448 that is
// 24192. There are 14, since the last row has no line below it.
constexpr int32_t kDividerTop[15] = {0,     24192, 26154, 28117, 30080, 32042, 34005, 35968,
                                     37930, 39893, 41856, 43818, 45781, 47744, 49706};
constexpr int32_t kDividerBottom[15] = {0,     24277, 26240, 28202, 30165, 32128, 34090, 36053,
                                        38016, 39978, 41941, 43904, 45866, 47829, 49792};

// The default margin suits the row labels; the headings of the common, game and cue panels pass 12
// instead.
uiText* Label(geDisplay* d, uiWnd* p, int id, const char* text, const geRect& r, uint32_t colour = kGreen,
              int margin = 16) {
  uiText* t = MakeText(d, p, id, text, r, kLabelStyle, colour);
  if (t) t->SetMargins(margin, 0, 0, 0, 0);
  return t;
}

uiText* Value(geDisplay* d, uiWnd* p, int id, const char* text, const geRect& r) {
  uiText* t = MakeText(d, p, id, text, r, kValueStyle, kWhite);
  if (t) t->SetMargins(0, 8, 0, 0, 0);
  return t;
}

uiText* BoxText(geDisplay* d, uiWnd* p, int id, const char* text, const geRect& r) {
  return MakeText(d, p, id, text, r, kBoxStyle, kBoxColour, "Verdana12K0_AA");
}

// The text fitted into a fraction of the control's client width.
std::string Fit(uiText* text, const char* value, float fraction) {
  char out[256];
  geFont* font = text ? text->GetFont() : nullptr;
  // Without a loaded font nothing can be measured, so the text goes back unshortened.
  if (!font || !font->IsLoaded()) return value;
  geRect client{};
  text->GetClientRect(&client);
  // A client width of 300 and a fraction of 0.95 leave 285 for the text. The result also has to
  // fit the 256 bytes of out.
  font->FitText(out, value, sizeof(out), (int)((float)(client.right - client.left) * fraction));
  return out;
}
}  // namespace

bool gwProfileStats::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  (void)parent;
  if (!CreateFullScreen(this, display, input, lang, kDialogId, "Vovarazova02.tga", kWhite)) return false;
  geDisplay* d = display;
  bool ok = MakeHeader(d, this, 48, 49, "CareerStats_Title.tga", {48480, 3370, 64288, 7637});
  uiPictureButton* okButton = MakeGlassButton(d, this, ID_OK, "OK", {51296, 58496, 59552, 62506});
  if (!ok || !okButton) return false;
  okButton->SetExStyle(0x300000);
  // Notes a missing control without stopping: the argument is evaluated before the call, so the
  // later controls are still created and the failure shows only in the final result.
  auto need = [&](const void* w) { ok = ok && w != nullptr; };

  need(MakePicture(d, this, 0, "ProfileGame_Window.tga", {28832, 15061, 43808, 18560}));
  m_game = BoxText(d, this, 0, "8-Ball US1", {28832, 15061, 43808, 18560});
  need(m_game);
  need(Label(d, this, 55, "Game", {28832, 13013, 40928, 15488}, kWhite));
  need(MakePicture(d, this, 0, "ProfileDifficulty_Window.tga", {44832, 15061, 55968, 18560}));
  m_difficulty = BoxText(d, this, 0, "Normal", {44832, 15061, 55968, 18560});
  need(m_difficulty);
  need(Label(d, this, 57, "Difficulty", {44832, 13013, 55968, 15488}, kWhite));

  need(MakePicture(d, this, 0, "ProfilePersonal_Window.tga", {9632, 19669, 31776, 27008}));
  need(Label(d, this, 0, "Personal", {9632, 19669, 21728, 22144}, kWhite, 16));
  need(Label(d, this, 0, "Total Money Won", {9760, 21973, 22112, 24448}));
  need(Label(d, this, 0, "Rank", {9760, 24192, 22112, 26666}));
  m_money = Value(d, this, 6, "$123,456,000", {22176, 21973, 31776, 24448});
  m_rank = Value(d, this, 42, "Rookie", {22176, 24192, 31776, 26666});
  need(m_money), need(m_rank);
  need(MakePicture(d, this, 0, "ProfileDivider.tga", {9632, 24277, 30304, 24363}));

  need(MakePicture(d, this, 0, "ProfileCommonStats_Window.tga", {9632, 27605, 31776, 40576}));
  need(Label(d, this, 0, "Common Stats", {9632, 27605, 21728, 30080}, kWhite, 12));
  struct CommonRow {
    const char* label;
    int id;
    int32_t top, bottom;
    const char* sample;
  };
  // Labels are fixed here and FillCommonStats later sets only the values, by index. The order must
  // therefore stay that of profstats::CommonRows, or figures would stand beside the wrong label.
  const CommonRow common[5] = {{"Games Played", 136, 29994, 32469, "100"},
                               {"Games Won", 7, 31957, 34432, "103"},
                               {"Win Percentage", 67, 34005, 36480, "80%"},
                               {"Shots Attempted", 69, 36053, 38528, "300"},
                               {"Ball Making Average", 65, 38016, 40490, "0.904"}};
  for (const CommonRow& r : common) need(Label(d, this, 0, r.label, {9632, r.top, 21984, r.bottom}));
  for (int i = 0; i < 5; ++i) {
    m_common[i] =
        Value(d, this, common[i].id, common[i].sample, {22176, common[i].top, 31776, common[i].bottom});
    need(m_common[i]);
  }
  // Rectangles are fractions of the display in 65536ths, so a height of 86 is about one pixel on a
  // display 768 lines high (86 * 768 / 65536 = 1.008).
  for (int32_t top : {32042, 34090, 36053, 38101})
    need(MakePicture(d, this, 0, "ProfileDivider.tga", {9632, top, 30304, top + 86}));

  need(MakePicture(d, this, 74, "ProfileGameStats_Window.tga", {33824, 19669, 55968, 52266}));
  m_title = Label(d, this, 135, "Straight Pool Stats", {33824, 19669, 45920, 22144}, kWhite, 12);
  need(m_title);
  // Creates all 15 rows up front, because the game type is not looked at until the dialog opens.
  // Label and value rectangles overlap between 46368 and 49184, so a long label and a long value
  // in one row can meet there.
  for (int r = 1; r <= kRows; ++r) {
    m_label[r] = Label(d, this, LabelId(r), "Average Run", {33824, kRowTop[r], 49184, kRowBottom[r]});
    m_value[r] = Value(d, this, ValueId(r), "2.3", {46368, kRowTop[r], 55968, kRowBottom[r]});
    if (r < kRows)
      m_divider[r] = MakePicture(d, this, DividerId(r), "ProfileDivider.tga",
                                 {33824, kDividerTop[r], 54496, kDividerBottom[r]});
    need(m_label[r]), need(m_value[r]);
    if (r < kRows) need(m_divider[r]);
  }

  need(MakePicture(d, this, 0, "ProfileCues_Window.tga", {9632, 41173, 31776, 52266}));
  need(Label(d, this, 0, "Cues", {9632, 41173, 21728, 43648}, kWhite, 12));
  struct CueRow {
    const char* label;
    int labelId, valueId;
    int32_t top, bottom;
    const char* sample;
  };
  // The order playing, break, jump, shaft is the index order of m_cues, which FillCues relies on.
  const CueRow cues[4] = {{"Playing", 32, 14, 43562, 46037, "RCP Special 1001"},
                          {"Break", 33, 15, 45525, 48000, "Brennick 501"},
                          {"Jump", 34, 16, 47488, 49962, "Jumpy 201"},
                          {"Shaft", 71, 73, 49450, 51925, "Tiger ProX"}};
  for (int i = 0; i < 4; ++i) {
    need(Label(d, this, cues[i].labelId, cues[i].label, {9632, cues[i].top, 21984, cues[i].bottom}));
    // Cue names start at 14624, well left of the 22176 used for the figures above, which gives
    // long names more room beside their short labels.
    m_cues[i] = Value(d, this, cues[i].valueId, cues[i].sample, {14624, cues[i].top, 31776, cues[i].bottom});
    need(m_cues[i]);
  }
  for (int32_t top : {45696, 47658, 49621})
    need(MakePicture(d, this, 0, "ProfileDivider.tga", {9632, top, 30304, top + 86}));

  need(Label(d, this, 31, "Name", {9632, 13013, 21728, 15488}, kWhite));
  need(MakePicture(d, this, 0, "ProfileName_Window.tga", {9632, 15061, 27808, 18560}));
  m_name = BoxText(d, this, 0, "Character Name", {9632, 15061, 27808, 18560});
  need(m_name);
  return ok;
}

int32_t gwProfileStats::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  if (message == WM_COMMAND && wParam == uiCommand(UI_CODE_CLICKED, ID_OK)) {
    OnOK();
    return 1;
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

void gwProfileStats::OnOK() { EndDialog(UI_RESULT_OK); }

// Accepts a null control, so the fill methods need not check each pointer.
void gwProfileStats::Set(uiText* text, const char* value) {
  if (text) text->SetWindowText(value);
}

const char* gwProfileStats::TextOf(int32_t id) {
  uiWnd* w = FindChild(id);
  return w ? w->GetCaption() : "";
}

// Tests the control's own visible bit only; a hidden parent is not taken into account.
bool gwProfileStats::IsShown(int32_t id) {
  uiWnd* w = FindChild(id);
  return w && (w->GetStyle() & UI_WS_VISIBLE);
}

void gwProfileStats::OnInitDialog() {
  // A record is fetched only when g_PlayerProfile exists, so once the record check has passed the
  // rest of the method can use the profile without testing it again.
  const UIPlayerInfo* record = g_PlayerProfile ? UI_GetPlayerRecord(g_PlayerProfile->playerId()) : nullptr;
  if (!record) return;
  // Held in a named string, so the characters stay valid while nickname is in use, even if it
  // points into them.
  const std::string profileName = g_PlayerProfile->HasData() ? g_PlayerProfile->GetProfileName() : "";
  const char* nickname = UI_StripPlayerName(profileName.c_str());
  Set(m_name, Fit(m_name, nickname, 0.95f).c_str());
  const int g = record->gameCode;
  FillCues(*record, g);
  Set(m_game, IFGetGameNameOrUnknown(g));
  Set(m_difficulty, g_PlayerProfile->GetDifficultyName());
  FillCommonStats(*record, g);
  FillTournamentStats(*record, g);
  Set(m_title, Fit(m_title, IFGetGameNameOrUnknown(g), 0.9f).c_str());
  // Rows 1 to 3 belong to the tournament figures and stay visible. The others must be hidden
  // before FillPage runs, since it only shows rows and hides none.
  for (int r = 4; r <= kRows; ++r) {
    setup::Show(m_label[r], false);
    setup::Show(m_value[r], false);
    if (r < kRows) setup::Show(m_divider[r], false);
  }
  FillPage(*record, g);
}

void gwProfileStats::FillCues(const UIPlayerInfo& record, int g) {
  // The length is bounded by the slot's size, so a code that fills its slot with no terminating
  // zero is still read correctly.
  auto code = [&](int slot) {
    return std::string(record.cues[slot], strnlen(record.cues[slot], sizeof(record.cues[slot])));
  };
  // The playing cue has two slots, and the game type decides which one is shown.
  const std::string codes[4] = {code(CueManager::GameUsesUKCue(g) ? CUE_UK_PLAY : CUE_PLAY), code(CUE_BREAK),
                                code(CUE_JUMP), code(CUE_SHAFT)};
  for (int i = 0; i < 4; ++i) {
    const std::string name = links::ProfileDialogs().CueName(codes[i].c_str());
    // A code without a name falls back by position: the playing and break cues read "House Cue",
    // the jump cue and shaft "None".
    Set(m_cues[i], !name.empty() ? name.c_str() : IFText(i < 2 ? "House Cue" : "None"));
  }
}

namespace {
// The block of a code the record holds; a zero block for any other code, which then has no page.
const UIStatBlock& BlockOf(const UIPlayerInfo& record, int gameCode) {
  // Static because the function returns a reference, which must stay valid after the return.
  static const UIStatBlock zero{};
  const UIStatBlock* b = record.Block(gameCode);
  return b ? *b : zero;
}
}  // namespace

void gwProfileStats::FillCommonStats(const UIPlayerInfo& record, int gameCode) {
  const UIStatBlock& b = BlockOf(record, gameCode);
  // The Pro Tour figure comes from the block of this game type, the other from the profile itself.
  const long long money = links::ProfileDialogs().ProTourExists() ? b.v[STAT_TOURNAMENT_MONEY]
                                                                  : g_PlayerProfile->GetCareerMoney();
  Set(m_money, profstats::Money(money).c_str());
  Set(m_rank, profstats::RankName(b.v[STAT_RATING]));
  const std::vector<profstats::Row> rows = profstats::CommonRows(b);
  // Only the five controls of m_common are filled, even if more rows are supplied.
  for (size_t i = 0; i < rows.size() && i < 5; ++i) Set(m_common[i], rows[i].value.c_str());
}

void gwProfileStats::FillTournamentStats(const UIPlayerInfo& record, int gameCode) {
  const std::vector<profstats::Row> rows = profstats::TournamentRows(BlockOf(record, gameCode));
  for (size_t i = 0; i < rows.size(); ++i) {
    // Rows count from 0 and the panel from 1, so the first tournament row lands in m_label[1].
    Set(m_label[i + 1], rows[i].label.c_str());
    Set(m_value[i + 1], rows[i].value.c_str());
  }
}

void gwProfileStats::FillPage(const UIPlayerInfo& record, int gameCode) {
  // Here a missing block ends the work, where the other fill methods go on with zeros: the rows
  // from 4 down stay hidden.
  if (!record.Block(gameCode)) return;
  const std::vector<profstats::Row> rows = profstats::PageRows(*record.Block(gameCode), gameCode);
  // Row 0 goes to panel row 4 and row 11 to the last, 15; a page therefore shows at most 12 rows
  // and further ones are dropped.
  for (size_t i = 0; i < rows.size() && i + 4 <= (size_t)kRows; ++i) {
    const int r = (int)i + 4;
    Set(m_label[r], rows[i].label.c_str());
    Set(m_value[r], rows[i].value.c_str());
    setup::Show(m_label[r], true);
    setup::Show(m_value[r], true);
    // A divider lies below its row, so it is shown only if the row asks for it and is not the last
    // of the panel.
    if (r < kRows && rows[i].divider) setup::Show(m_divider[r], true);
  }
}
