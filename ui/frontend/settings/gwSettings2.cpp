/*
 * Runs the settings dialog: a column of category buttons, one settings page shown at a time, an
 * info panel, and OK and Cancel. OnInitDialog creates all the pages up front, and SelectPage
 * switches between them by changing their visible style. A page that cannot be created stays null,
 * so code that walks the pages goes through PageAt and tests the result. OnOK checks the key
 * assignments and then applies every page, while OnCancelButton reverts them. Both delete the
 * pages before the dialog ends.
 */
#include "ui/frontend/settings/gwSettings2.h"

#include "engine/lang/geLang.h"
#include "ui/frontend/feBuild.h"
#include "ui/frontend/settings/SettingsHost.h"
#include "ui/frontend/settings/gwCameraSettings.h"
#include "ui/frontend/settings/gwControlSettings.h"
#include "ui/frontend/settings/gwGraphicSettings.h"
#include "ui/frontend/settings/gwKeyMap.h"
#include "ui/frontend/settings/gwMouseSettings.h"
#include "ui/frontend/settings/gwSoundSettings.h"
#include "ui/frontend/settings/gwTrackSettings.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

namespace {

// Links a page number to the control id of its button and to the text and icon of the info panel.
// Adding a category also needs a button in CreateDlg and a case in PageAt.
struct Category {
  int page, id;
  const char* text;
  const char* icon;
};
constexpr Category kCategories[7] = {
    {gwSettings2::PAGE_CAMERA, 4, "Set camera preferences for action, replay, and opponent shooting.",
     "icons/CameraSettings_Icon.tga"},
    {gwSettings2::PAGE_GRAPHICS, 35, "Setup graphics rendering parameters to best suit your graphics card.",
     "icons/GraphicsSettings_Icon.tga"},
    {gwSettings2::PAGE_MOUSE, 36,
     "Set the mouse controls up for your particular mouse and computer. This can vary depending on the mouse "
     "type, DPI, sample speed, mouse pad, mouse sensor type, computer speed, etc.",
     "icons/MouseSettings_Icon.tga"},
    {gwSettings2::PAGE_SOUND, 41, "Set sound volume for pool sounds and background music and sounds.",
     "icons/AudioSettings_Icon.tga"},
    {gwSettings2::PAGE_MISC, 37,
     "Set game control parameters for aiming and training, plus other miscellaneous player preferences.",
     "icons/MiscSettings_Icon.tga"},
    {gwSettings2::PAGE_TRACKING, 48, "Set ball tracking visualization options.",
     "icons/TrackingLines_Icon.tga"},
    {gwSettings2::PAGE_KEYMAP, 51, "Set key and mouse function mapping.", "icons/KeyMapping_Icon.tga"},
};

const Category* CategoryOf(int page) {
  for (const Category& c : kCategories)
    if (c.page == page) return &c;
  return nullptr;
}

}  // namespace

// An unknown page gives an empty text here but a null icon below, and SetInfo takes a null icon as
// a request to keep the present one.
const char* SettingsCategoryText(int page) {
  const Category* c = CategoryOf(page);
  return c ? c->text : "";
}
const char* SettingsCategoryIcon(int page) {
  const Category* c = CategoryOf(page);
  return c ? c->icon : nullptr;
}

// Matches a control id to its page. NotifyMsg uses the result as a condition, so PAGE_NONE has to
// be zero for OK and Cancel to be told apart from categories.
int gwSettings2::PageOfCategory(int id) {
  for (const Category& c : kCategories)
    if (c.id == id) return c.page;
  return PAGE_NONE;
}

// Covers the ways of closing that have not deleted the pages yet, such as the graphics test. After
// OnOK or OnCancelButton the pointers are already null.
gwSettings2::~gwSettings2() { DeletePages(); }

bool gwSettings2::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  const geRect rect{32, 42, 65568, 65578};
  if (!Create(display, parent, &rect, "", UI_TYPE_DIALOG, 0x10000800, 0x200000, 1008, 0)) return false;
  SetInputObjects(input, lang);
  SettingsWindowLooks(this);
  SetFontByName("Verdana11K0_AA", fe::kArtFolder, fe::kArtArchive);
  SetBitmap("Vaderaviviv01.tga", fe::kArtFolder, fe::kArtArchive, 0);
  // Falls back to the untranslated text when there is no language object.
  auto tx = [&](const char* t) { return lang ? lang->GetText(t) : t; };
  // All the category buttons share one left edge, width and height, and only the top differs.
  // Camera at 15573 therefore ends at 15573 + 2560 = 18133.
  auto category = [&](int id, const char* caption, int32_t top, uint32_t exStyle) {
    uiWnd* b =
        fe::Make<uiPictureButton>(display, this, UI_TYPE_PICTUREBUTTON, geRect{6112, top, 15392, top + 2560},
                                  id, tx(caption), "Verdana11K0_AA", "Small_Button.tga", 0x10010841, exStyle);
    if (b) {
      b->SetTextColor(0xFFFFFFFF);
      b->SetShadowColor(0xFF000000);
      b->SetShadowOffset(11, 15);
      b->SetShadowMode(1);
    }
    return b;
  };
  auto picture = [&](const geRect& r, int id, const char* file, uint32_t style = 0x10000A41,
                     const char* font = "Verdana11K0_AA") {
    return fe::Make<uiPicture>(display, this, UI_TYPE_PICTURE, r, id, "", font, file, style, 0x200000);
  };
  auto glassy = [&](const geRect& r, int id, const char* caption) {
    uiWnd* b = fe::Make<uiPictureButton>(display, this, UI_TYPE_PICTUREBUTTON, r, id, tx(caption),
                                         "Times New Roman20K0_AA", "Glassy_Button.tga", 0x10010841, 0);
    if (b) {
      b->SetShadowColor(0x99000000);
      b->SetShadowOffset(11, 22);
      b->SetShadowMode(4);
    }
    return b;
  };
  // In creation order; one failure ends the building.
  if (!category(4, "Camera", 15573, 0) || !category(35, "Graphics", 10709, UI_WSX_TABSTOP) ||
      !category(36, "Mouse", 20437, 0) || !category(37, "Misc.", 35029, 0) ||
      !category(41, "Sound", 25301, 0) || !picture(geRect{32, 6528, 65568, 8064}, 42, "HeaderDivider.tga") ||
      !picture(geRect{17312, 128, 65440, 7296}, 43, "HeaderBG.tga") ||
      !picture(geRect{2528, 1920, 11680, 7893}, 0, "HeaderLogo.tga") ||
      !picture(geRect{53664, 3370, 64288, 8490}, 0, "Settings_Title.tga") ||
      !glassy(geRect{51296, 58496, 59552, 62506}, 15, "OK") ||
      !glassy(geRect{31328, 58496, 39584, 62506}, 14, "Cancel") || !category(48, "Tracking", 39893, 0) ||
      !category(51, "Key Mapping", 30165, 0) ||
      !picture(geRect{26144, 41258, 64288, 57130}, 0, "Information_Window.tga", 0x10000B41))
    return false;
  uiWnd* title = fe::Make<uiText>(display, this, UI_TYPE_TEXT, geRect{27936, 41429, 34976, 43221}, 0,
                                  tx("Info"), nullptr, nullptr, 0x10000200, 0x20);
  if (!title) return false;
  title->SetTextColor(0xFF7EE477);
  if (!picture(geRect{27296, 44416, 34080, 55253}, 50, "Computer_Icon.tga", 0x10000A41, "Verdana10K0_AA"))
    return false;
  uiWnd* info = fe::Make<uiText>(display, this, UI_TYPE_TEXT, geRect{38048, 44330, 63648, 56277}, 17, "",
                                 nullptr, nullptr, 0x10000000, 0x820);
  if (!info) return false;
  info->SetTextColor(0xFFFFFFFF);
  info->SetBkColor(0xFFFFFF00);
  // Records the picture that control 50 was just created with, so the member and the screen agree
  // before the first SetInfo.
  m_infoIcon = "Computer_Icon.tga";

  // Looked up by id because the chained creation above tests the results without keeping them.
  m_cancel = GetDlgItem(14);
  m_ok = GetDlgItem(15);
  m_info = GetDlgItem(17);
  m_icon = GetDlgItem(50);
  // One ring in the column's visual order.
  const int ring[9] = {35, 4, 36, 41, 51, 37, 48, 15, 14};
  // Adding 8 modulo 9 steps back by one without going negative. For i = 0 the neighbours are
  // ring[8], Cancel, and ring[1], Camera; for i = 8 the next one wraps to ring[0], Graphics.
  for (int i = 0; i < 9; ++i)
    if (uiWnd* w = GetDlgItem(ring[i]))
      w->SetFocusLinks(GetDlgItem(ring[(i + 8) % 9]), GetDlgItem(ring[(i + 1) % 9]));
  return true;
}

int32_t gwSettings2::OnInitDialog() {
  geDisplay* d = GetDisplay();
  // Creates and prepares one page. A failed page is deleted and returned as null, so the dialog
  // still opens with the remaining pages.
  auto start = [&](auto* page) {
    if (!page->CreateDlg(d, m_input, m_lang, this)) {
      delete page;
      return (decltype(page))nullptr;
    }
    // Runs only after CreateDlg has succeeded, since the pages fill controls that must already
    // exist.
    page->InitDialog();
    page->SetCursor(GetCursor());
    return page;
  };
  m_camera = start(new gwCameraSettings());
  m_graphics = start(new gwGraphicSettings());
  m_mouse = start(new gwMouseSettings());
  m_sound = start(new gwSoundSettings());
  m_misc = start(new gwControlSettings());
  m_keyMap = start(new gwKeyMap());
  m_tracking = start(new gwTrackSettings());
  // Opens with no page showing; one appears when a category button is clicked.
  SelectPage(PAGE_NONE);
  SetInfo(nullptr, "");
  return 1;
}

gwSettingsPage* gwSettings2::PageAt(int page) const {
  switch (page) {
    case PAGE_CAMERA:
      return m_camera;
    case PAGE_GRAPHICS:
      return m_graphics;
    case PAGE_MOUSE:
      return m_mouse;
    case PAGE_SOUND:
      return m_sound;
    case PAGE_MISC:
      return m_misc;
    case PAGE_TRACKING:
      return m_tracking;
    case PAGE_KEYMAP:
      return m_keyMap;
    default:
      return nullptr;
  }
}

// Hides all pages and then shows the requested one. PAGE_NONE has no page behind it, so it leaves
// them all hidden.
void gwSettings2::SelectPage(int page) {
  // Keys pressed on another page must never reach the hidden key list.
  if (page != PAGE_KEYMAP && m_keyMap && m_keyMap->m_list && GetKeyFocusWindow() == m_keyMap->m_list)
    m_keyMap->m_list->ReleaseCapture(2);
  // Walks the page numbers from PAGE_CAMERA to PAGE_KEYMAP, so the constants for all pages must
  // lie in that range. Gaps do no harm, because PageAt gives null for them.
  for (int p = PAGE_CAMERA; p <= PAGE_KEYMAP; ++p)
    if (gwSettingsPage* w = PageAt(p)) w->SetStyle(w->GetStyle() & ~UI_WS_VISIBLE);
  if (gwSettingsPage* w = PageAt(page)) {
    w->SetStyle(w->GetStyle() | UI_WS_VISIBLE);
    // Gives the key list the focus and drops a mouse assignment left pending from an earlier
    // visit. It also replaces the info text, which matters to OnOK.
    if (page == PAGE_KEYMAP) m_keyMap->Refresh();
  }
  Invalidate(false);
}

// Derives the answer from the window styles rather than a stored number, so it cannot disagree
// with what SelectPage set.
int gwSettings2::VisiblePage() const {
  for (int p = PAGE_CAMERA; p <= PAGE_KEYMAP; ++p)
    if (gwSettingsPage* w = PageAt(p); w && (w->GetStyle() & UI_WS_VISIBLE)) return p;
  return PAGE_NONE;
}

void gwSettings2::ShowCategoryInfo(int page) {
  const Category* c = CategoryOf(page);
  if (!c) return;
  SetInfo(c->icon, m_lang ? m_lang->GetText(c->text) : c->text);
}

// A null text clears the panel, but a null or empty icon leaves the last one in place. Pages use
// this to change the help text without naming an icon each time.
void gwSettings2::SetInfo(const char* icon, const char* text) {
  m_infoText = text ? text : "";
  if (m_info) m_info->SetWindowText(m_infoText.c_str());
  if (icon && *icon) {
    m_infoIcon = icon;
    if (m_icon) m_icon->SetBitmap(icon, fe::kArtFolder, fe::kArtArchive, 0);
  }
}

// Each pointer is cleared right after its delete, so a second call, such as the one from the
// destructor, does nothing.
void gwSettings2::DeletePages() {
  // Key Mapping, Camera, Graphics, Mouse, Misc., Sound, Tracking.
  delete m_keyMap, m_keyMap = nullptr;
  delete m_camera, m_camera = nullptr;
  delete m_graphics, m_graphics = nullptr;
  delete m_mouse, m_mouse = nullptr;
  delete m_misc, m_misc = nullptr;
  delete m_sound, m_sound = nullptr;
  delete m_tracking, m_tracking = nullptr;
}

void gwSettings2::OnOK() {
  // Checked before anything is applied, so a shared key stops OK with no page written and the
  // dialog still open.
  if (m_keyMap && !m_keyMap->CheckKeys()) {
    SelectPage(PAGE_KEYMAP);
    ShowCategoryInfo(PAGE_KEYMAP);
    // Repeated for its message: SelectPage and ShowCategoryInfo have just replaced the info text,
    // and this call puts the list of clashing functions back.
    m_keyMap->CheckKeys();
    return;
  }
  // All pages are applied before any is deleted, because Apply reads the choices from the pages'
  // own controls and members.
  for (int p : {PAGE_KEYMAP, PAGE_CAMERA, PAGE_GRAPHICS, PAGE_MOUSE, PAGE_MISC, PAGE_SOUND, PAGE_TRACKING})
    if (gwSettingsPage* w = PageAt(p)) w->Apply();
  DeletePages();
  EndDialog(UI_RESULT_OK);
}

void gwSettings2::OnCancelButton() {
  // Reverting is needed because some pages act before OK, such as the mouse page with its velocity
  // method. The key page has nothing to undo here, since its changes are still only in the edit
  // array.
  for (int p : {PAGE_CAMERA, PAGE_GRAPHICS, PAGE_MOUSE, PAGE_MISC, PAGE_SOUND, PAGE_KEYMAP, PAGE_TRACKING})
    if (gwSettingsPage* w = PageAt(p)) w->Revert();
  DeletePages();
  // With a game running, the in-game menu is asked to close too, not only this dialog.
  if (StHost().GameRunning()) StHost().RequestInGameMenuClose();
  uiDlg::OnCancel();
}

void gwSettings2::RunGraphicsTest() {
  // The choices are applied first, so they are already in place when the test is requested at the
  // end.
  for (int p : {PAGE_CAMERA, PAGE_GRAPHICS, PAGE_MOUSE, PAGE_MISC, PAGE_SOUND, PAGE_KEYMAP, PAGE_TRACKING})
    if (gwSettingsPage* w = PageAt(p)) w->Apply();
  // The request comes from a click on the Graphics page, which is still on the call stack: the
  // pages are hidden now and deleted with the dialog, never under the handler that asked.
  SelectPage(PAGE_NONE);
  uiDlg::OnCancel();
  StHost().RunGraphicsPerformanceTest();
}

int32_t gwSettings2::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return OnInitDialog();
    case WM_COMMAND: {
      const uint32_t code = wParam >> 16;
      const int id = (int)(wParam & 0xFFFF);
      if (code == UI_CODE_CLICKED) {
        // Categories are tried first; an id that belongs to none gives PAGE_NONE and falls through
        // to the OK and Cancel tests.
        if (const int page = PageOfCategory(id)) {
          SelectPage(page);
          return 1;
        }
        if (id == 15) return OnOK(), 1;
        if (id == 14) return OnCancelButton(), 1;
      } else if (code == UI_CODE_SETFOCUS) {
        // Moving the focus to a category button only previews its description; the visible page
        // changes on a click.
        if (const int page = PageOfCategory(id)) ShowCategoryInfo(page);
      }
      return 0;
    }
    case UIM_SETTINGS_GRAPHICS_TEST:
      // Leaves the switch instead of returning, so the base class also gets this message after the
      // test has been requested.
      RunGraphicsTest();
      break;
    default:
      break;
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}
