/*
 * Draws the status display over a match: player rows, scores, ball trays, result banner, training
 * texts, legend and indicators. BuildSpecs describes the controls as data, CreateControls turns
 * that list into windows, and the rest of the code reaches them by id through small helpers that
 * tolerate a missing control. OnTick refreshes the timed parts at a limited rate, ResetPanels and
 * UpdateAll refill the panels, and Paint draws the result. The record bar, quick reference and
 * in-game menu are child dialogs, each held in a pointer that is null while it is closed.
 */
#include "dialogs/status/gwStatus.h"

#include <cstring>
#include <initializer_list>
#include <vector>

#include "dialogs/status/StatusInputs.h"
#include "dialogs/status/StatusTexts.h"
#include "engine/display/geDisplay.h"
#include "engine/display/geFont.h"
#include "engine/image/geTexture.h"
#include "engine/log/geMessageLogger.h"
#include "match/game/Game.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiMessages.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

// The defaulted constructor does not fill this in; the destructor clears it.
gwStatus* g_Status = nullptr;

namespace {

constexpr const char* kFolder = "art/ui";
constexpr const char* kArchive = "res.ark";

enum Kind { TEXT, PICTURE, BUTTON };

// One control to build. The order of the list matters as well as its contents, because later
// controls lie over earlier ones.
struct ControlSpec {
  int32_t id;
  Kind kind;
  geRect rect;
  const char* content;  // caption of a text or button, picture of a picture
  const char* font;     // null: the dialog's
  uint32_t colour;      // 0: white
  uint32_t style;       // 0: the kind's default
};

constexpr uint32_t kPictureStyle = 0x10000B11;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kYellow = 0xFFFFFF00;
constexpr uint32_t kBlueTitle = 0xFFAABDFF;
constexpr uint32_t kGreen = 0xFF6EBD64;

// Icons of the trays: 1,664 by 2,219 units (26 by 26 pixels at 1024 x 768).
constexpr int32_t kIconW = 1664, kIconH = 2219, kIconStep = 1728;

// Rectangles are left, top, right and bottom in layout units, with 65,536 units to the display
// each way. At 1024 x 768 a pixel is therefore 64 units across and about 85.3 down.
std::vector<ControlSpec> BuildSpecs() {
  std::vector<ControlSpec> s;
  auto text = [&](int32_t id, geRect r, const char* caption, const char* font, uint32_t colour = kWhite,
                  uint32_t style = 0) {
    s.push_back({id, TEXT, r, caption, font, colour, style});
  };
  auto pic = [&](int32_t id, geRect r, const char* picture, uint32_t style = kPictureStyle) {
    s.push_back({id, PICTURE, r, picture, nullptr, kWhite, style});
  };
  // For a button the content field carries the picture. The caption is not stored, only marked as
  // used, and CreateControls supplies it by id.
  auto button = [&](int32_t id, geRect r, const char* caption, const char* picture, const char* font,
                    uint32_t style) {
    s.push_back({id, BUTTON, r, picture, font, kWhite, style}), (void)caption;
  };
  // Top and bottom of the two player rows. The frames, texts, icons and group trays of a row all
  // take their height from here, so moving a row means changing just this pair.
  const int32_t row1[2] = {1920, 4480}, row2[2] = {5589, 8149};

  // Player rows: the frames first, so that the texts and icons lie on them.
  pic(200, {672, row1[0], 17600, row1[1]}, "PlayerInfoShort_WindowHi.tga");
  pic(198, {672, row2[0], 17600, row2[1]}, "PlayerInfoShort_WindowHi.tga");
  pic(59, {672, row1[0], 26016, row1[1]}, "PlayerInfoLong_WindowHi.tga");
  pic(67, {672, row2[0], 26016, row2[1]}, "PlayerInfoLong_WindowHi.tga");
  pic(79, {41696, row1[0], 47520, row1[1]}, "Match_WindowHi.tga");
  pic(184, {41696, row2[0], 47520, row2[1]}, "Match_WindowHi.tga");
  pic(102, {41184, -896, 41376, 10368}, "VerticalDivider.tga");

  // Header row.
  const char* h7 = "Verdana7K0_AA";
  text(64, {1056, 640, 3744, 1920}, "Type", h7);
  text(65, {3744, 640, 14112, 1920}, "Player", h7);
  text(61, {14176, 640, 17184, 1920}, "Rating", h7);
  text(14, {17952, 640, 20192, 1920}, "Col1", h7);
  text(17, {20768, 640, 23008, 1920}, "Col2", h7);
  text(18, {23584, 640, 25824, 1920}, "Col3", h7);
  text(81, {41824, 810, 47520, 1920}, "Match", h7);
  text(181, {25888, 554, 40800, 1749}, "9-Ball", "Verdana8K0_AA", kBlueTitle);
  text(182, {42720, 4394, 47520, 5674}, "Handicap", h7);

  const int32_t* rows[2] = {row1, row2};
  const int32_t typeIds[2] = {28, 9}, nameIds[2] = {4, 5}, ratingIds[2] = {86, 88};
  for (int r = 0; r < 2; ++r) {
    // The type icon is inset by 170 units at both ends: in the first row it runs from 2090 to
    // 4310, which is within a unit of the usual icon height.
    const int32_t top = rows[r][0], bottom = rows[r][1];
    pic(typeIds[r], {1056, top + 170, 2976, bottom - 170},
        r == 0 ? "Stripes_IconHi.tga" : "Solids_IconHi.tga");
    text(nameIds[r], {3744, top, 14112, bottom}, "Player Name", nullptr);
    // Numbers are one line: a wrapped number would lose its last digits
    // under the row when the field is narrow (a small display).
    const uint32_t number = UI_WS_VISIBLE | UI_TS_SINGLELINE;
    text(ratingIds[r], {14176, top, 17184, bottom}, "1500", nullptr, kWhite, number);
    // The same left edges and 2,240 width as the Col1 to Col3 headers above; the two sets must be
    // moved together.
    const int32_t x[3] = {17952, 20768, 23584};
    for (int c = 0; c < 3; ++c)
      text(gwStatus::kScoreIds[r][c], {x[c], top, x[c] + 2240, bottom}, "0", nullptr, kWhite, number);
  }
  text(103, {41824, row1[0], 47648, row1[1]}, "9 games", "Verdana10K0_AA");
  text(183, {41824, row2[0], 47648, row2[1]}, "P1, 2 gms", "Verdana10K0_AA");

  // Ball-on column and its label.
  const int32_t ballOnTop[5] = {9600, 12245, 14890, 17536, 20181};
  for (int i = 0; i < 5; ++i)
    pic(gwStatus::kBallOnIds[i], {1056, ballOnTop[i], 2976, ballOnTop[i] + 2560}, "Stripes_IconHi.tga");
  text(216, {672, 8234, 7072, 9514}, "Touching", h7);

  // 15-ball tray.
  pic(72, {26400, 1920, 40672, 7296}, "15Ball_WindowHi.tga");
  // Balls 1 to 8 fill the upper row and 9 to 15 the lower one, which starts half a step (864
  // units) further in so that its seven icons sit centred under the eight. Ball 10 lands at x
  // 29248, y 4736.
  for (int n = 1; n <= 15; ++n) {
    const bool first = n <= 8;
    const int32_t x = first ? 26656 + (n - 1) * kIconStep : 27520 + (n - 9) * kIconStep;
    const int32_t y = first ? 2346 : 4736;
    pic(gwStatus::kTray15Ids[n - 1], {x, y, x + kIconW, y + kIconH},
        n == 1   ? "Ball1Med.tga"
        : n == 2 ? "Ball2Med.tga"
        : n == 3 ? "Ball3Med.tga"
                 : "Stripes_IconHi.tga");
  }
  // Group trays.
  pic(71, {26016, row1[0], 40928, row1[1]}, "8Ball_WindowHi.tga");
  pic(69, {26016, row2[0], 40928, row2[1]}, "8Ball_WindowHi.tga");
  for (int r = 0; r < 2; ++r)
    for (int i = 0; i < 8; ++i) {
      // Eight icons fit the frame: the last starts at 38512 and ends at 40176, short of the
      // frame's right edge at 40928.
      const int32_t x = 26416 + i * kIconStep, y = rows[r][0] + 170;
      pic(gwStatus::kGroupTrayIds[r][i], {x, y, x + kIconW, y + kIconH}, "Ball1Med.tga");
    }
  // Snooker tray: two rows of reds, then the colours.
  pic(148, {26400, 1920, 40608, 9002}, "SnookerBall_WindowHi.tga");
  const char* colours[6] = {"BallYellowMed.tga", "BallGreenMed.tga", "BallBrownMed.tga",
                            "BallBlueMed.tga",   "BallPinkMed.tga",  "BallBlackMed.tga"};
  // In kSnookerIds the colours come first and the reds start at index 6, although the reds are
  // laid out first here. The rows split eight and seven, as in the 15-ball tray.
  for (int i = 0; i < 15; ++i) {
    const bool first = i < 8;
    const int32_t x = first ? 26656 + i * kIconStep : 27520 + (i - 8) * kIconStep;
    const int32_t y = first ? 2090 : 4138;
    pic(gwStatus::kSnookerIds[6 + i], {x, y, x + kIconW, y + kIconH}, "BallRedMed.tga");
  }
  for (int i = 0; i < 6; ++i) {
    const int32_t x = 27100 + i * 2200;
    pic(gwStatus::kSnookerIds[i], {x, 6613, x + kIconW, 8832}, colours[i]);
  }
  // Bowlliards pins: a triangle of 4, 3, 2 and 1.
  pic(186, {33184, 1920, 40608, 10709}, "Bowlliards_WindowHi.tga");
  {
    // Counts through the whole triangle, so the rows take indexes 0 to 3, 4 to 6, 7 to 8 and 9.
    int k = 0;
    for (int row = 0; row < 4; ++row)
      for (int i = 0; i < 4 - row; ++i, ++k) {
        // A row is one pin shorter than the one before and starts half a step further right, which
        // keeps the triangle symmetrical. The last pin, in row 3, lands at x 36092, y 8390.
        const int32_t x = 33500 + row * (kIconStep / 2) + i * kIconStep, y = 2090 + row * 2100;
        pic(gwStatus::kPinIds[k], {x, y, x + kIconW, y + kIconH}, "Ball1Med.tga");
      }
  }

  // Result banner and the player picture it covers.
  pic(26, {50784, -213, 62496, 5589}, "Foul_IconHi.tga");
  pic(101, {47776, 5589, 65312, 6613}, "RedDividerHi.tga");
  text(27, {47840, 7381, 65312, 13184}, "", "Verdana12K0_AA", kWhite, 0x10000001);
  pic(34, {53984, 640, 63584, 13440}, "", 0x10800B11);

  // Training texts.
  // The title after the body: it is drawn over the body's band, not under it.
  text(50, {32, 42, 65568, 14549}, "", nullptr);
  text(49, {32, 42, 65568, 1834}, "", "Verdana13K0_AA", kBlueTitle);

  // Other lines.
  text(209, {5280, 9770, 26016, 16256}, "", nullptr, kYellow);
  text(211, {1184, 1664, 39584, 5504}, "", nullptr);
  text(217, {1312, 23509, 16672, 57642}, "", nullptr, 0xFFFF6103);
  text(207, {8480, 58496, 57568, 62762}, "", nullptr, kYellow);
  button(213, {6944, 58410, 8224, 60117}, "", "CloseTab_Button.tga", "Times New Roman12K0_AA", 0x10010841);
  button(206, {992, 60373, 8096, 62336}, "Menu", "Small_Button.tga", "Times New Roman12K0_AA", 0x10000911);

  // Bottom legend.
  pic(93, {5088, 62848, 16672, 65066}, "Mode_WindowHi.tga");
  pic(97, {21344, 62848, 38560, 65066}, "Mouse_WindowHi.tga");
  // Pushed by hand because pic always stores white, and this box needs a colour of its own for its
  // caption.
  s.push_back({90,
               PICTURE,
               {992, 62848, 6304, 65066},
               "BlueGlassyTextBoxMed.tga",
               nullptr,
               0xFFF9B43B,
               kPictureStyle});
  s.push_back({92,
               PICTURE,
               {17312, 62848, 22624, 65066},
               "BlueGlassyTextBoxMed.tga",
               nullptr,
               0xFFF9B43B,
               kPictureStyle});
  text(10, {6816, 62848, 16672, 65066}, "Aim", nullptr);
  text(11, {23136, 62848, 38560, 65066}, "", nullptr);

  // Indicators at the bottom right.
  pic(203, {39200, 62933, 49824, 64896}, "shotclockback.tga");
  // Back, clock and border share one rectangle, so their order in the list is what keeps the
  // border on top and the back underneath.
  pic(51, {39200, 62933, 49824, 64896}, "shotclock.tga");
  pic(205, {39200, 62933, 49824, 64896}, "shotclockborder.tga");
  text(46, {50528, 63360, 53344, 64981}, "", nullptr, 0xFFFF80FF, 0x10000002);
  pic(58, {53984, 62677, 55904, 65237}, "DVDRecord.tga");
  pic(35, {39200, 62677, 41120, 65237}, "spin1_large.tga");
  pic(96, {56416, 62933, 64800, 65066}, "Record_WindowHi.tga");
  pic(99, {56416, 62933, 64800, 65066}, "Record_WindowHi.tga");
  text(43, {57248, 62933, 61536, 65066}, "Replay", nullptr);
  text(100, {57248, 62933, 61728, 65066}, "Angle:", nullptr);
  text(12, {61536, 62933, 64800, 65066}, "1", nullptr, kGreen);
  text(13, {61728, 62933, 64864, 65066}, "0.0", nullptr, kGreen);
  pic(144, {59232, 54656, 64800, 62080}, "AngleDevice_IconHi.tga");
  pic(146, {59616, 61482, 64800, 62080}, "MedCue_Icon.tga");
  return s;
}

}  // namespace

gwStatus::gwStatus() = default;

// Releases the font and spinner textures this object holds, detaches textures from the controls,
// and closes two of the child dialogs through the same calls used during play.
gwStatus::~gwStatus() {
  // Fonts and textures can only be given back through the display; without one the font pointer is
  // just dropped.
  geDisplay* display = GetDisplay();
  if (display) {
    if (m_drawFont) display->ReleaseFont(m_drawFont);
    for (geTexture*& t : m_spinner)
      if (t) display->ReleaseTexture(t), t = nullptr;
  }
  m_drawFont = nullptr;
  // The spinner control may still be set to one of the frames released above, so it gets a picture
  // loaded by name in place of that texture.
  if (uiWnd* spinner = GetDlgItem(ID_SPINNER)) {
    spinner->SetBitmapTexture(nullptr, false, 0);
    spinner->SetBitmap("Stripes_IconHi.tga", kFolder, kArchive, 0);
  }
  if (uiWnd* p = GetDlgItem(ID_PICTURE)) p->SetBitmapTexture(nullptr, false, 0);
  ShowQuickRef(false);
  ShowRecordBar(false);
  // Another status display may have taken over the global by now, and its pointer must survive.
  if (g_Status == this) g_Status = nullptr;
}

bool gwStatus::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiWnd* parent) {
  SetInputObjects(input, lang);
  // Kept because child dialogs and achievement flashes are created much later and need the same
  // input and language objects.
  m_input = input;
  m_lang = lang;
  // Spans 65,536 units each way, set off by about half a pixel at 1024 x 768: 32 of 64 units
  // across and 42 of about 85 down.
  const geRect whole{32, 42, 65568, 65578};
  if (!Create(display, parent, &whole, "Dialog", UI_TYPE_DIALOG, UI_WS_VISIBLE, 0, kDialogId, 0))
    return false;
  SetTextColor(0xFFFFFF00);
  SetBkColor(0xFF000000);
  SetShadowColor(0xFF000000);
  SetShadowMode(1);
  SetFontByName("Verdana11K0_AA", kFolder, kArchive);
  return CreateControls(display);
}

// Builds the controls in list order and styles each one as soon as it exists. A pointer of the
// exact class is needed for Create; after that the shared base pointer w is enough.
bool gwStatus::CreateControls(geDisplay* display) {
  for (const ControlSpec& c : BuildSpecs()) {
    uiWnd* w = nullptr;
    bool ok = false;
    if (c.kind == TEXT) {
      uiText* t = new uiText();
      w = t;
      // Texts lie straight on the scene with a shadow; the training body has a
      // picture of its own; the names carry inline grey marks in team play.
      uint32_t ex = c.id == ID_TRAIN_BODY ? 0 : UI_WSX_NOBACKGROUND | UI_WSX_SHADOW;
      if (c.id == ID_NAME_1 || c.id == ID_NAME_2) ex |= UI_WSX_RICHTEXT;
      ok = t->Create(display, this, &c.rect, c.content, UI_TYPE_TEXT, c.style ? c.style : UI_WS_VISIBLE, ex,
                     c.id, 0);
    } else if (c.kind == PICTURE) {
      uiPicture* p = new uiPicture();
      w = p;
      ok = p->Create(display, this, &c.rect, "", UI_TYPE_PICTURE, c.style, c.id == ID_PICTURE ? 0x800 : 0,
                     c.id, 0);
    } else {
      uiPictureButton* b = new uiPictureButton();
      w = b;
      // The caption is chosen by id because the spec of a button has no room for it.
      ok = b->Create(display, this, &c.rect, c.id == ID_MENU ? "Menu" : "", UI_TYPE_PICTUREBUTTON, c.style, 0,
                     c.id, 0);
    }
    // Only the control that failed is deleted here. Those created before it stay with the dialog,
    // and the false result travels back through CreateDlg.
    if (!ok) {
      geLogPrintf(g_MessageLogger, 0, 0, "gwStatus::CreateDlg - control %d cannot be created", (int)c.id);
      delete w;
      return false;
    }
    if (c.kind == TEXT) {
      if (c.font) w->SetFontByName(c.font, kFolder, kArchive);
      w->SetTextColor(c.colour);
      // Three of the texts get a shadow of 80 percent opacity (0xCC of 0xFF); the others get an
      // opaque one.
      w->SetShadowColor(c.id == 27 || c.id == 207 || c.id == 209 ? 0xCC000000 : 0xFF000000);
      w->SetShadowMode(1);
      // The font name is compared by content, since two equal literals need not share an address.
      // The header font gets a sideways shadow offset of 15 and the rest 11.
      w->SetShadowOffset(c.font && std::strcmp(c.font, "Verdana7K0_AA") == 0 ? 15 : 11, 15);
    } else {
      // An empty name means no bitmap yet, so the control starts without a picture.
      if (c.content && *c.content) w->SetBitmap(c.content, kFolder, kArchive, 0);
      if (c.font) w->SetFontByName(c.font, kFolder, kArchive);
      w->SetTextColor(c.colour);
      // These two are pictures that also carry a caption, so their text, font and shadow are set
      // here and not in the branch for texts.
      if (c.id == ID_MODE_BOX || c.id == ID_MOUSE_BOX) {
        w->SetWindowText(c.id == ID_MODE_BOX ? "Mode" : "Mouse");
        w->SetFontByName("Verdana11K0_AA", kFolder, kArchive);
        w->SetShadowColor(0x40000000);
      }
    }
    if (c.id == ID_PICTURE) {
      const uint32_t frame[5] = {0xFF808080, 0xFF808080, 0xFF808080, 0xFF808080, 0xFF808080};
      w->SetFrameColors(frame);
    }
    if (c.id == ID_TRAIN_BODY) {
      w->SetBitmap("PlayChoiceTop.tga", kFolder, kArchive, 0);
      w->SetMargins(8, 8, 5, 5, 0);
    }
  }
  m_mouseColour = kWhite;
  return true;
}

// By the Win32 convention WM_COMMAND holds the control id in the low word and the notification
// code in the high word. Only code 0, a click, is handled for the two buttons; other messages and
// ids go on to uiDlg.
int32_t gwStatus::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  if (message == WM_COMMAND && (wParam >> 16) == 0) {
    if ((wParam & 0xFFFF) == ID_MENU) return OnOK() ? 1 : 0;
    if ((wParam & 0xFFFF) == ID_HELP_CLOSE) return OnCloseHelp() ? 1 : 0;
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

// The menu button becomes an Escape key press, so button and key share one path. The base class is
// not called, and the status dialog stays open.
bool gwStatus::OnOK() {
  links::StatusIn().PutEscapeKey();
  return true;
}

// Clears the preference itself, so the choice lasts beyond the line shown at the moment.
bool gwStatus::OnCloseHelp() {
  links::StatusIn().SetPref(UP_PROMPTS, 0);
  UpdateHelpLine();
  return true;
}

// Hides the parts that wait for an event and loads the spinner frames, then leaves the panels
// blank through ResetPanels.
void gwStatus::OnInitDialog() {
  Show(ID_PICTURE, false);
  SetStyle(GetStyle() | UI_WS_FOLLOWDISPLAY);
  SetExStyle(GetExStyle() | 0x20);
  Show(ID_SPINNER, false);
  m_spinnerFrame = 0;
  static const char* const kSpinner[8] = {"spin1_large.tga",  "spin3_large.tga", "spin5_large.tga",
                                          "spin7_large.tga",  "spin9_large.tga", "spin11_large.tga",
                                          "spin13_large.tga", "spin15_large.tga"};
  // Only empty slots are loaded, so running this again does not load a second copy of a frame that
  // is already held.
  if (geDisplay* d = GetDisplay())
    for (int i = 0; i < 8; ++i)
      if (!m_spinner[i]) m_spinner[i] = d->LoadTexture(kSpinner[i], kFolder, kArchive, 0, 1, 1);
  ShowReplayInfo(false);
  UpdateAngleReadout();
  UpdatePlayerPicture();
  ShowTrainingText(false);
  Show(ID_MENU, false);
  Show(ID_FRAME_RATE, false);
  UpdateHelpLine();
  UpdateRecordingIcon();
  // The sample captions never show: the panels start empty until a game fills them.
  ResetPanels();
}

void gwStatus::OnTick(uint32_t wParam, uint32_t time) {
  (void)wParam;
  // The unsigned difference stays right when the counter wraps: from 0xFFFFFFF0 to 0x40 it gives
  // 80, which is over the limit. Calls that come sooner skip the whole refresh.
  if ((uint32_t)(time - m_lastTick) > 66u) {
    m_lastTick = time;
    UpdateReplayRate();
    UpdateLegend();
    UpdateAngleReadout();
    CheckShotClock();
    // In control mode 13 the spinner moves on one frame per refresh and starts over after eight. A
    // frame that failed to load keeps the previous picture up, but the count still advances.
    if (links::StatusIn().ControlMode() == 13) {
      Show(ID_SPINNER, true);
      if (uiWnd* s = GetDlgItem(ID_SPINNER))
        if (m_spinner[m_spinnerFrame]) s->SetBitmapTexture(m_spinner[m_spinnerFrame], false, 0);
      m_spinnerFrame = (m_spinnerFrame + 1) % 8;
      SetDirty(1);
    } else {
      Show(ID_SPINNER, false);
    }
    UpdateRecordingIcon();
  }
  // Stands outside the rate limit, so it runs on the very first call whatever the time value is.
  if (m_firstTick) {
    m_firstTick = false;
    Show(ID_SIDE_TEXT, false);
    SetDirty(1);
  }
}

// Gathers the HUD preference, display mode and recorder state, and leaves the decision to the
// shared rule in status. Paint asks with level 3 for the legend and level 1 for the Bowlliards
// scorecard.
bool gwStatus::PanelsShown(int level) {
  status::ViewState v;
  v.hudLevel = links::StatusIn().Pref(UP_STATUS_HUD);
  v.displayMode = m_displayMode;
  v.recorderState = links::StatusIn().RecorderState();
  return status::PanelsShown(v, level);
}

bool gwStatus::OnlineWithoutSession() {
  // No online session exists in this program: a game marked online keeps what it shows.
  return g_Game && (g_Game->h_PlayerKinds & PK_REMOTE) != 0;
}

// Asking for the current mode does nothing unless forced. The new mode must be stored before the
// panels are rebuilt, because PanelsShown reads it.
void gwStatus::SetDisplayMode(int mode, bool force) {
  if (mode == m_displayMode && !force) return;
  m_displayMode = mode;
  ResetPanels();
  // ResetPanels has just hidden the banner, so the last result is put back. The flag is up for
  // this one call only, marking it as a repeat and not a new shot.
  m_reshowing = true;
  ShowShotResult();
  m_reshowing = false;
  SetDirty(3);
}

// Blanks and hides the panels first, then lets the update calls bring back what applies. The order
// matters: hiding after the updates would wipe out what they had just shown.
void gwStatus::ResetPanels() {
  ClearPlayerPicture();
  for (int32_t id : std::initializer_list<int32_t>{ID_NAME_1, ID_NAME_2, ID_RATING_1, ID_RATING_2})
    SetText(id, "");
  // The ratings stay visible with empty text, unlike the frames and headings below, which are
  // hidden.
  Show(ID_RATING_1, true);
  Show(ID_RATING_2, true);
  for (int32_t id :
       std::initializer_list<int32_t>{ID_LONG_FRAME_1, ID_LONG_FRAME_2, ID_SHORT_FRAME_1, ID_SHORT_FRAME_2})
    Show(id, false);
  for (int32_t id : std::initializer_list<int32_t>{ID_HEAD_COL1, ID_HEAD_COL2, ID_HEAD_COL3}) SetText(id, "");
  for (int32_t id : std::initializer_list<int32_t>{
           ID_TYPE_ICON_1, ID_TYPE_ICON_2, 29, 30, 31, 32, 33, ID_GAME_TITLE, ID_HEAD_RATING, ID_HEAD_PLAYER,
           ID_HEAD_TYPE, ID_VERTICAL_DIVIDER, ID_RACE_TEXT, ID_HEAD_MATCH, ID_MATCH_FRAME_1, ID_HANDICAP_TEXT,
           ID_HANDICAP_LABEL, ID_MATCH_FRAME_2})
    Show(id, false);
  UpdateMatchPanel();
  UpdatePlayerPanels();
  UpdateScores();
  UpdateBallOn();
  UpdateBallsPanel();
  HideStatusBanner();
  // The title may be null or empty; both mean there is no trick shot to announce.
  const char* trick = links::StatusIn().NextShotTitle();
  if (trick && *trick)
    ShowTrickTitle(trick);
  else
    Show(ID_TRICK_TITLE, false);
  UpdateHelpLine();
  if (!links::StatusIn().DemoRunning() && OnlineWithoutSession() && m_trainingShown)
    Show(ID_GAME_TITLE, false);
  DisplayResize();
}

// Refreshes the panels in place, without the blanking that ResetPanels does first. It does not
// call the match panel or help line updates.
void gwStatus::UpdateAll() {
  UpdatePlayerPanels();
  UpdateScores();
  UpdateBallOn();
  UpdateBallsPanel();
  UpdatePlayNotice();
}

// With shotClockOnly just the clock is redrawn, and m_dirty is left alone so that a pending full
// repaint is not lost. The clock comes last in both cases, on top of the controls.
void gwStatus::Paint(bool shotClockOnly) {
  if (!shotClockOnly) {
    ShowLegend(PanelsShown(3));
    // The whole display as the window covers it: its layout rectangle stays
    // 1,024 x 768 while the client follows the mode, and controls past it
    // (the quick reference's bars at 1,280 x 1,024) would not be drawn.
    const geRect all = GetScreenRect();
    SetUpdateRect(all, false);
    // Brought up to date before OnPaint so that this same pass draws the new state.
    UpdateCueAngleIcon();
    uiDlg::OnPaint(&all, false);
    // Drawn after the controls, since it is painted straight onto the display and would otherwise
    // be covered by them.
    if (g_Game && g_Game->h_GameType == GT_BOWLLIARDS && PanelsShown(1)) DrawScorecard();
    m_dirty = 0;
  }
  DrawShotClock();
}

// ---- children

uiDlg* gwStatus::OpenChild(int kind) {
  // The child is created without a parent, initialised, and only then added to this dialog. On
  // failure the caller stores null, so the next request tries again.
  uiDlg* child = links::StatusIn().CreateChild(kind, GetDisplay(), m_input, m_lang, nullptr);
  if (!child) {
    geLogPrintf(g_MessageLogger, 0, 2, "gwStatus: child dialog %d not available", kind);
    return nullptr;
  }
  child->InitDialog();
  AddChild(child);
  return child;
}

// Takes the address of the member so that it can be nulled along with the removal; the Show
// methods use null to tell that a child may be opened. An already closed child is ignored.
void gwStatus::CloseChild(uiDlg** child) {
  if (!*child) return;
  RemoveChild(*child, false);
  *child = nullptr;
}

// Asking for a bar that is already open changes nothing, in contrast to the quick reference below.
void gwStatus::ShowRecordBar(bool show) {
  if (show && !m_recordBar)
    m_recordBar = OpenChild(StatusInputs::CHILD_RECORD_BAR);
  else if (!show)
    CloseChild(&m_recordBar);
  SetDirty(1);
}

void gwStatus::ShowQuickRef(bool show) {
  if (show && !m_quickRef) {
    m_quickRef = OpenChild(StatusInputs::CHILD_QUICK_REF);
    // It was built before it had this parent: now it can take its place by the client's right edge.
    if (m_quickRef) m_quickRef->ReCalcLayout(), UpdateFonts();
  } else if (m_quickRef) {
    // Closing, or asking again while it is open: true toggles.
    CloseChild(&m_quickRef);
    // The cursor is given up only when neither the record bar nor the in-game menu is open, as
    // they may still need it.
    if (!m_recordBar && !m_inGameMenu) links::StatusIn().SetGameCursor(false);
  }
  SetDirty(1);
}

void gwStatus::ShowInGameMenu(bool show) {
  if (show && !m_inGameMenu) {
    m_inGameMenu = OpenChild(StatusInputs::CHILD_IN_GAME_MENU);
  } else if (!show && m_inGameMenu) {
    // Has to come first, while the pointer is still valid: CloseChild removes the menu and clears
    // the member.
    links::StatusIn().CloseInGameMenu(m_inGameMenu);
    CloseChild(&m_inGameMenu);
  }
  SetDirty(1);
}

// Codes that arrive while the bar is closed are dropped.
void gwStatus::UpdateRecordBar(int code) {
  if (m_recordBar) links::StatusIn().UpdateRecordBar(m_recordBar, code);
}

// Shows an achievement in the lowest of four free slots; with slots 0 and 2 taken it uses slot 1.
// When all four are taken the flash is logged and dropped, not queued.
void gwStatus::FlashAchievement(int kind, int careerGame, int tour) {
  int slot = -1;
  for (int i = 0; i < 4 && slot < 0; ++i)
    if (!m_flash[i]) slot = i;
  if (slot < 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "gwStatus::FlashAchievement - Whut Whoa, out of spots");
    return;
  }
  uiDlg* flash = links::StatusIn().CreateFlash(kind, careerGame, tour, slot, GetDisplay(), m_input, m_lang);
  if (!flash) return;
  // Recorded only once the flash exists, so a failed creation leaves the slot free. The dialog
  // manager runs it as a modeless dialog, not as a child of this one.
  m_flash[slot] = flash;
  if (g_DlgMan) g_DlgMan->AddModeless(flash, 0);
  SetDirty(1);
}

// Forgets the pointer without deleting the dialog. Until this is called the slot counts as taken,
// and a slot number outside 0 to 3 is ignored.
void gwStatus::ReleaseFlashSlot(int slot) {
  if (slot >= 0 && slot < 4) m_flash[slot] = nullptr;
}

int gwStatus::FlashSlotsUsed() const {
  int n = 0;
  for (uiDlg* f : m_flash) n += f != nullptr;
  return n;
}

// ---- small helpers

void gwStatus::Show(int32_t id, bool show) {
  // An id without a control is skipped, so callers can run through long lists of ids without
  // checking them.
  if (uiWnd* w = GetDlgItem(id)) w->ShowWindow(show ? 5 : 0);
}

void gwStatus::SetText(int32_t id, const char* text) {
  // Null is shown as empty text, which lets callers pass on a missing string.
  if (uiWnd* w = GetDlgItem(id)) w->SetWindowText(text ? text : "");
}

void gwStatus::SetPicture(int32_t id, const char* picture) {
  if (uiWnd* w = GetDlgItem(id)) w->SetBitmap(picture, kFolder, kArchive, 0);
}

// Tests the control's own visible bit, so it says nothing about a hidden parent. A missing control
// counts as not shown.
bool gwStatus::IsShown(int32_t id) {
  uiWnd* w = GetDlgItem(id);
  return w && (w->GetStyle() & UI_WS_VISIBLE) != 0;
}
