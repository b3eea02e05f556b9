/*
 * Builds the shared look of the Pro Tour screens and works out the texts, picture paths and season
 * figures they show. The functions that make a control go through the setup helpers with fixed
 * styles and art, and return null when the control cannot be created. Px and SetScaledColumns both
 * start from the 1024-wide reference, but give display fractions and display pixels respectively.
 * The alignment helpers measure with TextWidth and pad with spaces. SeasonEndMoves only reads the
 * season and returns counts; it moves nobody.
 */
#include "careers/protour/dialogs/ProTourLook.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "careers/protour/ProTourScreensLink.h"
#include "careers/protour/RHSeason.h"
#include "careers/protour/RHTour.h"
#include "dialogs/interface/IFFolders.h"
#include "dialogs/interface/IFGameTypes.h"
#include "dialogs/interface/IFMessageBox.h"
#include "dialogs/setup/SetupBuild.h"
#include "engine/display/geDisplay.h"
#include "engine/files/geARKMan.h"
#include "engine/log/geMessageLogger.h"
#include "ui/toolkit/uiDlg.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiScrollBar.h"
#include "ui/toolkit/uiText.h"

namespace protourui {

geRect Px(int left, int top, int right, int bottom) {
  auto x = [](int p) { return static_cast<int32_t>((static_cast<int64_t>(p) * 65536 + 512) / 1024); };
  auto y = [](int p) { return static_cast<int32_t>((static_cast<int64_t>(p) * 65536 + 384) / 768); };
  return geRect{x(left), y(top), x(right), y(bottom)};
}

// When Create fails, nothing more is called on the dialog and the caller gets false. A null
// background leaves the window without a bitmap.
bool CreateScreen(uiDlg* dialog, geDisplay* display, geInput* input, geLang* lang, int32_t id,
                  const char* background, uint32_t textColour, const char* font) {
  const geRect whole{0, 0, 65536, 65536};
  if (!dialog->Create(display, nullptr, &whole, "Dialog", UI_TYPE_DIALOG, 0x10000800, 0x200000, id, 0))
    return false;
  dialog->SetInputObjects(input, lang);
  dialog->SetFontByName(font, kArtFolder, kArtArchive);
  if (background) dialog->SetBitmap(background, kArtFolder, kArtArchive, 0);
  dialog->SetTextColor(textColour);
  dialog->SetBkColor(0xFFD3D3D3);
  dialog->SetShadowColor(0xFF000000);
  dialog->SetShadowOffset(11, 15);
  dialog->SetShadowMode(1);
  return true;
}

bool MakeHeader(geDisplay* display, uiWnd* parent, int dividerId, int bandId, const char* title) {
  bool ok = MakePicture(display, parent, dividerId, "HeaderDivider.tga", Px(0, 76, 1024, 94)) != nullptr;
  // The call stands before "&& ok" so that a failed picture does not stop the later ones from
  // being created; only the result remembers the failure.
  ok = MakePicture(display, parent, bandId, "HeaderBG.tga", Px(270, 2, 1023, 85)) && ok;
  ok = MakePicture(display, parent, 0, "HeaderLogo.tga", Px(39, 22, 182, 92)) && ok;
  // Title pictures are up to 334 pixels wide (drawn at their size): all stay on the screen.
  ok = MakePicture(display, parent, 0, title, Px(680, 14, 1000, 74)) && ok;
  return ok;
}

uiPicture* MakePicture(geDisplay* display, uiWnd* parent, int id, const char* picture, const geRect& rect,
                       const char* caption) {
  return setup::Make<uiPicture>(display, parent, UI_TYPE_PICTURE, rect, id, caption, "Verdana11K0_AA",
                                picture && *picture ? picture : nullptr, 0x10000A41);
}

uiPicture* MakeFrame(geDisplay* display, uiWnd* parent, int id, const char* picture, const geRect& rect,
                     bool pill) {
  // A null or empty picture name is passed on as null, as in MakePicture, so a caller may hand
  // over the "" that MultiplierPicture returns for no badge.
  uiPicture* p = setup::Make<uiPicture>(display, parent, UI_TYPE_PICTURE, rect, id, "", "Verdana11K0_AA",
                                        picture && *picture ? picture : nullptr, 0x10000A01);
  if (p) p->SetStretchedMiddle(pill);
  return p;
}

uiText* MakeText(geDisplay* display, uiWnd* parent, int id, const char* caption, const geRect& rect,
                 uint32_t colour, const char* font, uint32_t style, uint32_t exStyle) {
  // The no-background flag is added to whatever exStyle the caller gives, so it cannot be left out
  // by passing other flags.
  uiText* t = setup::Make<uiText>(display, parent, UI_TYPE_TEXT, rect, id, caption, font, nullptr, style,
                                  UI_WSX_NOBACKGROUND | exStyle);
  if (t) t->SetTextColor(colour);
  return t;
}

uiText* MakeHeaderText(geDisplay* display, uiWnd* parent, int id, const char* caption, const geRect& rect,
                       uint32_t colour, const char* font) {
  return MakeText(display, parent, id, caption, rect, colour, font);
}

uiPictureButton* MakeSmallButton(geDisplay* display, uiWnd* parent, int id, const char* caption,
                                 const geRect& rect) {
  uiPictureButton* b =
      setup::MakeButton(display, parent, id, caption, rect, "Small_Button.tga", "Verdana11K0_AA", 0x10010841);
  if (b) b->SetTextColor(0xFFFFFFFF);
  return b;
}

uiPictureButton* MakeLargeButton(geDisplay* display, uiWnd* parent, int id, const char* caption,
                                 const geRect& rect, const char* picture, const char* font) {
  uiPictureButton* b =
      setup::MakeButton(display, parent, id, caption, rect, picture, font, 0x10010841, 0x200000);
  if (b) {
    b->SetTextColor(0xFFFFFFFF);
    b->SetShadowColor(0x99000000);
    b->SetShadowOffset(11, 22);
    b->SetShadowMode(4);
  }
  return b;
}

void StretchToRect(uiPictureButton* b) {
  if (!b) return;
  b->SetStyle(b->GetStyle() & ~UI_PS_IMAGESIZE);
  b->SetStretchedMiddle(true);
  // The layout is recalculated last, once both the style bit and the stretch setting have changed.
  b->ReCalcLayout();
}

// The stops array must hold at least count entries. On a display 1280 wide, a stop at 101 becomes
// 126 (126.25 rounded). Without a display, or with a width of 0, the width counts as 1024 and the
// stops stay as given.
void SetScaledColumns(uiWnd* list, int count, const int32_t* stops) {
  if (!list || count <= 0) return;
  const geDisplay* d = list->GetDisplay();
  const int width = d && d->m_width > 0 ? d->m_width : 1024;
  std::vector<int32_t> scaled(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    scaled[static_cast<size_t>(i)] =
        static_cast<int32_t>((static_cast<int64_t>(stops[i]) * width + 512) / 1024);
  list->SetColumns(count, scaled.data());
}

uiListBox* MakeList(geDisplay* display, uiWnd* parent, int id, const geRect& rect, const char* evenStrip,
                    const char* oddStrip) {
  // Without the keep-bars style: a kept bar is one pixel wide, its arrows are
  // drawn past the list's edge and no click reaches them.
  uiListBox* list = setup::Make<uiListBox>(display, parent, UI_TYPE_LISTBOX, rect, id, "Test ListBox",
                                           "Verdana11K0_AA", nullptr, 0x102190C0 & ~UI_LBS_KEEPBARS,
                                           UI_WSX_TABSTOP | UI_WSX_RICHTEXT | UI_WSX_NOBACKGROUND);
  if (!list) return nullptr;
  const char* const art[5] = {"ScrollPosition_Button.tga", "ScrollUpArrow_Button.tga",
                              "ScrollDownArrow_Button.tga", evenStrip, oddStrip};
  // The art goes into bitmap slots 2 to 6: position, up arrow and down arrow in 2 to 4, as in
  // MakeScrollBar, then the even and odd strips in 5 and 6. The order of the array therefore
  // matters.
  for (int i = 0; i < 5; ++i) list->SetBitmap(art[i], kArtFolder, kArtArchive, i + 2);
  list->SetTextColor(0xFFFFFFFF);
  list->SetShadowMode(0);
  list->SetMargins(5, 30, 32, 0, 0);
  return list;
}

uiScrollBar* MakeScrollBar(geDisplay* display, uiWnd* parent, int id, const geRect& rect, bool vertical) {
  uiScrollBar* b = setup::Make<uiScrollBar>(
      display, parent, UI_TYPE_SCROLLBAR, rect, id, "ScrollBar", nullptr, nullptr,
      UI_WS_VISIBLE | UI_SBS_KIND_PICTURES | (vertical ? UI_SBS_VERT : 0u), 0x800000);
  if (!b) return nullptr;
  if (vertical) {
    b->SetBitmap("ScrollPosition_Button.tga", kArtFolder, kArtArchive, 2);
    b->SetBitmap("ScrollUpArrow_Button.tga", kArtFolder, kArtArchive, 3);
    b->SetBitmap("ScrollDownArrow_Button.tga", kArtFolder, kArtArchive, 4);
  } else {
    b->SetBitmap("ScrollPositionHorizontal_Button.tga", kArtFolder, kArtArchive, 2);
    b->SetBitmap("ScrollLeftArrow_Button.tga", kArtFolder, kArtArchive, 3);
    b->SetBitmap("ScrollRightArrow_Button.tga", kArtFolder, kArtArchive, 4);
  }
  return b;
}

// The index order here must match kNames in DisciplinePicture, and both tables have seven entries
// with the same range check. An unknown career game gives -1, which CareerGameName passes on to
// the name lookup.
int GameCodeOf(int careerGame) {
  static const int kCodes[7] = {2, 4, 15, 21, 28, 27, 1};
  return careerGame >= 0 && careerGame < 7 ? kCodes[careerGame] : -1;
}

const char* CareerGameName(int careerGame) { return IFGetGameNameOrUnknown(GameCodeOf(careerGame)); }

// Career games 3, 4 and 5 share one picture, and an index out of range falls back to straight
// pool. Game 1 at size 96 gives "icons/protour/96/Discipline_10Ball.tga".
std::string DisciplinePicture(int careerGame, int size) {
  static const char* const kNames[7] = {"9Ball", "10Ball", "Snooker",     "8Ball",
                                        "8Ball", "8Ball",  "StraightPool"};
  const char* name = careerGame >= 0 && careerGame < 7 ? kNames[careerGame] : "StraightPool";
  return "icons/protour/" + std::to_string(size) + "/Discipline_" + name + ".tga";
}

std::string MultiplierPicture(int target, int size) {
  if (target <= 0) return "";
  return "icons/protour/" + std::to_string(size) + "/" + std::to_string(target) + "_Multiplier.tga";
}

// Without a display or a font the width is 0. AlignRight then has a limit of 0 and returns its
// text unpadded.
int TextWidth(geDisplay* display, geFont* font, const char* text) {
  int w = 0, h = 0;
  if (display && font) display->MeasureText(font, text, &w, &h, false);
  return w;
}

// Stopping half a space early puts the text within about half a space of the reference width,
// short or over. With a space 5 wide and a reference 50 wide, halfSpace is 3 and the limit 47, so
// a text 30 wide gets four spaces and ends at 50.
std::string AlignRight(geDisplay* display, geFont* font, const std::string& text, const char* reference) {
  const int halfSpace = static_cast<int>(TextWidth(display, font, " ") * 0.5 + 0.5);
  const int limit = TextWidth(display, font, reference) - halfSpace;
  std::string out = text;
  // Bounded: a font without widths would never reach the limit.
  for (int guard = 0; guard < 64 && TextWidth(display, font, out.c_str()) < limit; ++guard)
    out.insert(0, 1, ' ');
  return out;
}

std::string AlignedMoney(geDisplay* display, geFont* font, int amount, const char* reference) {
  return AlignRight(display, font, IFFormatMoney(amount, false), reference);
}

std::string AlignedPoints(geDisplay* display, geFont* font, int points) {
  return AlignRight(display, font, std::to_string(points), "0000");
}

bool IsPictureName(const std::string& name) {
  if (name.empty() || name.find("..") != std::string::npos) return false;
  // The loop variable is unsigned so that bytes of 128 and up, as in UTF-8 letters, are not taken
  // for negative values and refused by the test against 32.
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 32 || c == 127) return false;
  return true;
}

// The file name is cleared first and set only after a successful load, so on every failure it is
// empty, if the caller asked for it. A name refused by IsPictureName is logged; an empty one or a
// missing display returns null quietly.
geTexture* LoadHumanPicture(geDisplay* display, const std::string& name, std::string* file) {
  if (file) file->clear();
  if (!display || name.empty()) return nullptr;
  if (!IsPictureName(name)) {
    geLogPrintf(g_MessageLogger, 0, 0, "ProTour screens - no picture for the name \"%s\"", name.c_str());
    return nullptr;
  }
  char title[260];
  // The buffer has room for a name of 255 bytes with ".jpg" and the terminator; anything longer is
  // cut.
  std::snprintf(title, sizeof title, "%s.jpg", name.c_str());
  std::string folder = IFGetFolderPath(3, true, 0, "");
  folder += "/";
  folder += kIFPicturesSubFolder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  geARKMan* files = display->m_arkMan;
  // With a file manager the folder is a base path for this one load and LoadTexture gets an empty
  // folder; without one the folder is passed directly. Every push needs its pop, so no return may
  // come between them.
  if (files) files->PushBasePath(folder.c_str());
  geTexture* t = display->LoadTexture(title, files ? "" : folder.c_str(), nullptr, 0, false, false);
  if (files) files->PopBasePath();
  if (t && file) *file = title;
  return t;
}

void BackToCareers(const char* title, const char* text) {
  links::ProScreens().ShowCareerManager();
  IFMessageBox(nullptr, 0, title, text, "OK", nullptr, nullptr, false, false, 0, true, false, 1);
}

// The id is checked against both the stored count and the vector's real size, so a count larger
// than the vector cannot index past its end. With nickname "unknown" and an empty name, the civil
// name is returned. A bad id and an opponent without a usable name both end in the log line.
std::string ResolvePlayerName(const RHSeason& season, int id) {
  if (id >= 0 && id < season.m_numOpponents && id < static_cast<int>(season.m_opponents.size())) {
    const RHOpponent& o = season.m_opponents[static_cast<size_t>(id)];
    for (const std::string* s : {&o.nickname, &o.name, &o.realname})
      if (!s->empty() && *s != "unknown") return *s;
  }
  geLogPrintf(g_MessageLogger, 0, 0, "ProTour::ResolvePlayerName - Whut Whoa -player not found, id = %d", id);
  return "Unknown Player";
}

std::string TourName(const RHSeason& season, int index) {
  const RHTour* t = season.GetTour(index);
  return t ? t->name : std::string();
}

// Each tour's figures depend on what the tours handled before it sent down or took up, so the
// whole pass runs even though one tour is asked for. An index out of range gives zero moves.
TourMoves SeasonEndMoves(const RHSeason& season, int tour) {
  const int n = season.NumTours();
  std::vector<int> in(static_cast<size_t>(n), 0), out(static_cast<size_t>(n), 0);
  std::vector<TourMoves> moves(static_cast<size_t>(n));
  auto indexOf = [&](const RHTour* t) {
    for (int i = 0; i < n; ++i)
      if (season.GetTour(i) == t) return i;
    return -1;
  };
  auto live = [](const RHTour* t) {
    int m = 0;
    // Only entries with an id of 0 or more count as members; the others are empty places.
    for (const RankingEntry& e : t->rankings) m += e.id >= 0;
    return m;
  };
  // The pass runs top tour first; each tour's relegations arrive below before
  // the tour below takes its own turn.
  for (int i = n - 1; i >= 0; --i) {
    const RHTour* t = season.GetTour(i);
    if (!t) continue;
    // The tour's own count for next season, plus members already relegated into it, less those
    // already promoted out of it.
    const int next = t->GetNextSeasonCount() + in[static_cast<size_t>(i)] - out[static_cast<size_t>(i)];
    const int surplus = next - t->fieldSize;
    const int relegate = t->nTotalSpots + surplus;
    // The surplus cancels out, leaving nTotalSpots - nQualifierSpots. With a field of 32, next =
    // 34, 8 total spots and 2 qualifier spots, relegate is 10 and promote 6; 34 - 10 + 6 = 30
    // leaves two places open for qualifiers.
    const int promote = relegate - t->nQualifierSpots - surplus;
    const int below = indexOf(t->GetTourBelow());
    // A tour with none below it, such as the lowest, relegates nobody and takes nobody up.
    if (below < 0) continue;
    // Members already counted as promoted cannot also go down. Their number was itself limited to
    // the tour's live members, so the upper bound is not negative, as std::clamp requires.
    const int down = std::clamp(relegate, 0, live(t) - moves[static_cast<size_t>(i)].promoted);
    // No more come up than relegate allows, and no more than the tour below has; a negative figure
    // becomes 0.
    const int up = std::clamp(std::min(promote, relegate), 0, live(season.GetTour(below)));
    moves[static_cast<size_t>(i)].relegated = down;
    // Promotions are recorded under the tour the members leave, so the count belongs to the tour
    // below.
    moves[static_cast<size_t>(below)].promoted = up;
    in[static_cast<size_t>(below)] += down;
    out[static_cast<size_t>(below)] += up;
  }
  return tour >= 0 && tour < n ? moves[static_cast<size_t>(tour)] : TourMoves{};
}

}  // namespace protourui
