// The settings dialog in the program: synthetic SDL input opens it from the
// real main menu, steps Brightness and FPS Limit, rebinds a key and presses
// OK; the preferences written when the window closes are read back by the
// next start.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/FrameD3DApp.h"
#include "app/Registry.h"
#include "app/ShellServices.h"
#include "app/keys/CommandTable.h"
#include "app/keys/KeymapStore.h"
#include "engine/display/geDisplayD3D.h"
#include "engine/prefs/UserPrefs.h"
#include "engine/strings/geStrings.h"
#include "platform/window/rhEventPump.h"
#include "platform/window/rhWindow.h"
#include "program/ProgramLinks.h"
#include "program/ProgramSettingsHost.h"
#include "render/scene/BumpMesh.h"
#include "tests/platform/gfx/GfxFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/toolkit/SdlTestEvents.h"
#include "ui/frontend/gwMainMenu.h"
#include "ui/frontend/settings/gwGraphicSettings.h"
#include "ui/frontend/settings/gwKeyMap.h"
#include "ui/frontend/settings/gwSettings2.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiTextList.h"

namespace {

constexpr int kW = 1024, kH = 768;

std::vector<std::string> boxes;
// Stands in for the system's message box: it keeps the box as "caption - text" and returns 1 at
// once, so a box cannot hold up the run. TearDown then fails the test if one was recorded.
int RecordBox(rhWindow*, const char* text, const char* caption, uint32_t) {
  boxes.push_back(std::string(caption) + " - " + text);
  return 1;
}

// Drives dialogs with synthetic input. An SDL event goes through the pump, comes out as window
// messages, becomes a uiInputEvent for the dialog manager, and a frame is drawn before the next
// message. That drawing matters because the arrows and list rows a test clicks get their places
// there.
class SettingsProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both directories are the test's own temporary ones and are set before a test reads
    // preferences, so the player's own files stay out of it.
    setenv("XDG_CONFIG_HOME", config.str().c_str(), 1);
    setenv("XDG_DATA_HOME", data.str().c_str(), 1);
    SetSystemMessageBoxFunction(RecordBox);
    window = rhWindow::Create("settings program test", kW, kH, false);
    ASSERT_NE(window, nullptr) << "no window (is DISPLAY set / Xvfb running?)";
    // The frame application's display, so the program's settings host can
    // reach it (through g_FrmApp) where a test asks for that.
    frame = new FrameD3DApp;
    // The same object under its base type. It is deleted once, through frame.
    display = frame;
    const std::string game = rhtest::BinaryDir() + "/game";
    GE_strcpy_s(display->m_baseFolder, sizeof(display->m_baseFolder), game.c_str());
    ASSERT_EQ(display->Init(window, kW, kH, 32, nullptr), 0) << log.Text();
    PinLoadedLibraries();
    display->SetScreenProjection(kW, kH, 1.0f, 1.0f, 1.0f);
    pump.SetMainWindow(window);
  }
  void TearDown() override {
    // The dialogs are popped and the manager gets one more tick with an empty event while the
    // display and window they were made on still exist.
    man.PopAll(true);
    uiInputEvent e;
    man.Tick(&e);
    SetSystemMessageBoxFunction(nullptr);
    // The streamed message is evaluated just when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    RemoveProgramSettings();
    RemoveProgramLinks();
    delete g_UserPrefs;
    g_UserPrefs = nullptr;
    // A test that needs the program's settings host to reach the device sets g_FrmApp to this
    // frame; it must not outlive the frame.
    if (g_FrmApp == frame) g_FrmApp = nullptr;
    // After a failed ASSERT in SetUp, gtest skips the test body but still runs TearDown, so frame
    // can be null here.
    if (frame) {
      // The qualified name calls geDisplayD3D's own Term, without virtual dispatch, and does so
      // before the frame and then the window are deleted.
      frame->geDisplayD3D::Term();
      delete frame;
    }
    delete window;
  }
  // One frame: the dialogs drawn (which places list rows and arrows).
  void Frame() {
    display->Clear();
    display->BeginScene();
    man.Draw();
    display->EndScene();
  }
  // One SDL event may yield several messages or none. Each one handed on gets its own tick, 16
  // more on the clock and a frame.
  void Feed(const SDL_Event& ev) {
    uitest::TranslateOnly(pump, ev, now);
    rhMsg m;
    while (pump.PeekMessage(&m, true)) {
      uiInputEvent e;
      e.time = now;
      if (m.message >= WM_MOUSEMOVE && m.message <= WM_MOUSEWHEEL) {
        // Remembered because a key message brings no position, while the key event built below has
        // to carry one.
        pointer = {RH_GET_X_LPARAM(m.lParam), RH_GET_Y_LPARAM(m.lParam)};
        e.message = m.message;
        e.wParam = (uint32_t)m.wParam;
        e.lParam = (uint32_t)m.lParam;
      } else if (m.message == WM_KEYUP) {
        // As the game frame hands keys on: the key code above, the character below.
        const uint32_t vk = (uint32_t)m.wParam & 0xFF;
        e.message = WM_KEYUP;
        // For the key A, code 0x41, this gives 0x00410041.
        e.wParam = vk << 16 | vk;
        // The position is packed as in a mouse message, x in the low half and y in the high half:
        // (300, 200) becomes 0x00C8012C.
        e.lParam = (uint32_t)(pointer.x & 0xFFFF) | ((uint32_t)pointer.y << 16);
      } else {
        // Other messages, key-down among them, are dropped without a tick, so the dialogs see a
        // key when it is released.
        continue;
      }
      man.Tick(&e);
      now += 16;
      Frame();
    }
  }
  // Clicks the middle of the rectangle; with left 100 and right 140 the x is 120. The rectangle
  // must come from a control that has already been drawn.
  void Click(const geRect& r) {
    for (const SDL_Event& ev : uitest::LeftClick((r.left + r.right) / 2, (r.top + r.bottom) / 2)) Feed(ev);
  }
  void Key(SDL_Keycode sym, SDL_Scancode scan) {
    for (uint32_t type : {SDL_KEYDOWN, SDL_KEYUP}) Feed(uitest::KeyEvent(type, sym, scan));
  }
  // The right arrow of a value selector.
  static geRect NextArrow(uiTextList* l) {
    // A selector with picture buttons has the next arrow as button 1 and the previous one as
    // button 0; a selector without them gives the hit rectangle it keeps itself.
    if (uiPictureButton* b = l->GetButton(1)) return b->GetScreenRect();
    return l->GetNextHit();
  }
  static geRect PreviousArrow(uiTextList* l) {
    if (uiPictureButton* b = l->GetButton(0)) return b->GetScreenRect();
    return l->GetPrevHit();
  }

  rhtest::TempDir config, data;
  rhtest::LogCapture log;
  rhWindow* window = nullptr;
  FrameD3DApp* frame = nullptr;
  geDisplayD3D* display = nullptr;
  uiDlgMan man{nullptr};
  rhEventPump pump;
  // A clock of the test's own, moved on by Feed, so event times do not depend on how fast the test
  // runs.
  uint32_t now = 1000;
  gePoint pointer{0, 0};
};

TEST_F(SettingsProgram, SettingsFromTheMainMenuReachThePreferencesFileAndTheNextStart) {
  // A player who has run the game before: the first start made the file.
  ASSERT_TRUE(ReadPreferencesFromRegistry(kProgramRegistryKey));
  ASSERT_TRUE(WritePreferencesToRegistry());
  ResetRegistryRunState();
  ASSERT_TRUE(ReadPreferencesFromRegistry(kProgramRegistryKey));
  ASSERT_FALSE(IsFirstRun());
  SetupCommandTable();
  InstallProgramLinks();
  InstallProgramSettings();
  const int brightness = g_UserPrefs->Get(UP_GRAPHICS_BRIGHTNESS), fps = g_UserPrefs->Get(UP_FPS_LIMIT);
  // The checks below expect each value to rise by 10, so neither may start at its upper end.
  ASSERT_LT(brightness, 100);
  ASSERT_LT(fps, 200);

  auto* menu = new gwMainMenu();
  ASSERT_TRUE(menu->CreateDlg(display, nullptr, nullptr, nullptr)) << log.Text();
  man.Push(menu, 0);
  Frame();
  Click(menu->GetDlgItem(6)->GetScreenRect());  // Settings
  auto* settings = dynamic_cast<gwSettings2*>(man.GetTop());
  ASSERT_NE(settings, nullptr) << "the main menu's Settings entry opened no settings dialog";

  Click(settings->GetDlgItem(35)->GetScreenRect());  // Graphics
  ASSERT_EQ(settings->VisiblePage(), gwSettings2::PAGE_GRAPHICS);
  gwGraphicSettings* gfx = settings->GraphicsPage();
  Click(NextArrow(gfx->m_brightness));
  Click(NextArrow(gfx->m_fpsLimit));
  // Row 0 stands for 10, so the row number after one step equals the old value divided by 10: from
  // 50 the step leads to 60, which is row 5.
  EXPECT_EQ(gwSettingsPage::Index(gfx->m_brightness), brightness / 10);
  EXPECT_EQ(g_UserPrefs->Get(UP_GRAPHICS_BRIGHTNESS), brightness + 10) << "the brightness preview";

  Click(settings->GetDlgItem(51)->GetScreenRect());  // Key Mapping
  ASSERT_EQ(settings->VisiblePage(), gwSettings2::PAGE_KEYMAP);
  gwKeyMap* km = settings->KeyMapPage();
  ASSERT_GT(km->m_list->GetCount(), 0);
  const int command = km->m_rowCommands[0];
  // A letter no shown command uses.
  uint16_t letter = 0;
  // KM_FindCommand gives kCommandCount for a key without a command. The loop ends at the first
  // such letter; if every letter is taken, letter stays 0 and the next check stops the test.
  for (uint16_t c = 'A'; c <= 'Z' && !letter; ++c)
    if (KM_FindCommand(c) == kCommandCount) letter = c;
  ASSERT_NE(letter, 0);
  Click(km->m_list->GetRowButton(0)->GetScreenRect());
  ASSERT_EQ(km->m_list->GetCurSel(), 0);
  // SDL numbers the letters consecutively in both its key codes and its scan codes, so one offset
  // serves both: J is 9 past A.
  Key((SDL_Keycode)(letter - 'A' + SDLK_a), (SDL_Scancode)(letter - 'A' + SDL_SCANCODE_A));
  // The page edits a separate set of keys. The new key shows there first, while the live command
  // table keeps the old one until OK.
  EXPECT_EQ(KM_EditKeys()[command], letter);
  EXPECT_NE(KM_GetCommandKey(command), letter) << "the binding waits for OK";

  // From here on settings, gfx and km point to deleted objects, so the checks below go through the
  // manager, the menu and the globals.
  Click(settings->GetDlgItem(15)->GetScreenRect());  // OK: the dialog ends and is deleted in that tick
  EXPECT_EQ(man.GetTop(), menu);
  EXPECT_EQ(KM_GetCommandKey(command), letter);
  EXPECT_EQ(g_UserPrefs->Get(UP_GRAPHICS_BRIGHTNESS), brightness + 10);
  EXPECT_EQ(g_UserPrefs->Get(UP_FPS_LIMIT), fps + 10);

  // The window closes: the preferences reach the file; the next start (a new
  // command table on its built-in keys) reads them back.
  const uint16_t before = KM_GetCommand(command).defaultKey;
  ASSERT_TRUE(WritePreferencesToRegistry());
  ResetRegistryRunState();
  SetupCommandTable();
  // Shows that the rebuilt table has lost the new key, so finding it again below proves that it
  // came from the stored preferences.
  ASSERT_EQ(KM_GetCommandKey(command), before);
  ASSERT_TRUE(ReadPreferencesFromRegistry(kProgramRegistryKey));
  KM_LoadStoredKeys();
  EXPECT_EQ(g_UserPrefs->Get(UP_GRAPHICS_BRIGHTNESS), brightness + 10);
  EXPECT_EQ(g_UserPrefs->Get(UP_FPS_LIMIT), fps + 10);
  EXPECT_EQ(KM_GetCommandKey(command), letter) << "the rebound key";
  EXPECT_EQ(KM_GetCommand(command).defaultKey, before);
  int moved = 0;
  // Each comparison adds 1 where the live key differs from the default, so the total is the number
  // of rebound commands.
  for (int c = 0; c < kCommandCount; ++c) moved += KM_GetCommandKey(c) != KM_GetCommand(c).defaultKey;
  EXPECT_EQ(moved, 1) << "every other command keeps its default key";
}

TEST_F(SettingsProgram, AntiAliasingOffersTheDevicesTypesAndOkResetsTheDeviceToTheChosenOne) {
  ASSERT_TRUE(ReadPreferencesFromRegistry(kProgramRegistryKey));
  SetupCommandTable();
  InstallProgramLinks();
  InstallProgramSettings();
  g_FrmApp = frame;
  uint32_t types[16] = {};
  const int count = frame->GetMultiSampleTypes(types, 16);
  ASSERT_GT(count, 1) << "the driver offers no multisampling (Mesa's software driver has 4x)";
  // The device must start without multisampling, or the change after OK would prove nothing.
  ASSERT_EQ(frame->GetDevice()->GetPresentParameters().MultiSampleType, 0u);

  ASSERT_TRUE(OpenSettingsDialog(&man, display, nullptr, nullptr, false, true));
  auto* settings = dynamic_cast<gwSettings2*>(man.GetTop());
  ASSERT_NE(settings, nullptr);
  // The dialog was opened directly and not by a click, so no frame has placed its arrows yet.
  Frame();
  gwGraphicSettings* gfx = settings->GraphicsPage();
  uiTextList* aa = gfx->m_antiAliasing;
  ASSERT_EQ(aa->GetCount(), count);
  char text[32];
  aa->GetText(0, text, sizeof text);
  EXPECT_STREQ(text, "None");
  for (int i = 1; i < count; ++i) {
    aa->GetText(i, text, sizeof text);
    EXPECT_EQ(text, std::to_string(types[i])) << i;
  }

  // Step to 4x where the driver has it (else the first multisampled type) and press OK.
  int want = 1;
  // With types 0, 2, 4, 8 this picks row 2, reached by two clicks from row 0. The preference then
  // holds the row, 2, while the device gets the type, 4.
  for (int i = 1; i < count; ++i)
    if (types[i] == 4) want = i;
  for (int i = 0; i < want; ++i) Click(NextArrow(aa));
  ASSERT_EQ(gwSettingsPage::Index(aa), want);
  Click(settings->GetDlgItem(15)->GetScreenRect());  // OK
  // No menu lies beneath the dialog in this test, so closing it leaves the manager empty.
  EXPECT_EQ(man.GetTop(), nullptr);
  EXPECT_EQ(g_UserPrefs->Get(UP_FSAA), want);
  EXPECT_EQ(frame->GetDevice()->GetPresentParameters().MultiSampleType, types[want]);
  EXPECT_TRUE(frame->IsDeviceReady());
}

// OK on the graphics page decides whether the table's meshes light the room
// with several lights: only with anisotropy above 7, some anti-aliasing, the
// high polygon count and high-resolution textures together.
TEST_F(SettingsProgram, OkOnTheGraphicsPageDecidesMaximumGraphics) {
  // The flag is shared by all meshes and outlasts the test. The destructor puts the old value back
  // even when a failed ASSERT leaves the test early.
  struct KeepMaxGraphics {
    bool was = BumpMesh::IsMaxGraphics();
    ~KeepMaxGraphics() { BumpMesh::SetMaxGraphics(was); }
  } keep;
  ASSERT_TRUE(ReadPreferencesFromRegistry(kProgramRegistryKey));
  SetupCommandTable();
  InstallProgramLinks();
  InstallProgramSettings();
  g_FrmApp = frame;
  ASSERT_TRUE(frame->CheckShaderModel(3));
  uint32_t types[16] = {};
  ASSERT_GT(frame->GetMultiSampleTypes(types, 16), 1) << "the driver offers no multisampling";
  // Anisotropy has to get above 7 for the one case that expects maximum graphics.
  ASSERT_GE((int)frame->m_caps.MaxAnisotropy, 8);
  struct Case {
    int anisotropySteps, antiAliasingSteps;
    // The cases depend on their order. Anisotropy and anti-aliasing are steps from where the
    // previous case left them: up in the second case, anisotropy one back in the fifth, then one
    // up again in the sixth while anti-aliasing goes back. Textures and polygons are absolute
    // choices.
    bool textures, polygons, max;
  } cases[] = {{0, 0, true, true, false},  {8, 1, true, true, true},   {0, 0, true, false, false},
               {0, 0, false, true, false}, {-1, 0, true, true, false}, {1, -1, true, true, false}};
  for (const Case& c : cases) {
    ASSERT_TRUE(OpenSettingsDialog(&man, display, nullptr, nullptr, false, true));
    auto* settings = dynamic_cast<gwSettings2*>(man.GetTop());
    ASSERT_NE(settings, nullptr);
    Frame();
    gwGraphicSettings* gfx = settings->GraphicsPage();
    // A positive count clicks the next arrow and a negative one the previous arrow; for zero
    // neither loop runs.
    auto step = [&](uiTextList* list, int steps) {
      for (int i = 0; i < steps; ++i) Click(NextArrow(list));
      for (int i = 0; i > steps; --i) Click(PreviousArrow(list));
    };
    step(gfx->m_anisotropy, c.anisotropySteps);
    step(gfx->m_antiAliasing, c.antiAliasingSteps);
    // The difference between the wanted and the current row is the number of steps: wanting row 0
    // while on row 1 gives -1, one click back.
    step(gfx->m_textures, (c.textures ? 1 : 0) - gwSettingsPage::Index(gfx->m_textures));
    step(gfx->m_polyCount, (c.polygons ? 1 : 0) - gwSettingsPage::Index(gfx->m_polyCount));
    Click(settings->GetDlgItem(15)->GetScreenRect());  // OK
    ASSERT_EQ(man.GetTop(), nullptr);
    EXPECT_EQ(BumpMesh::IsMaxGraphics(), c.max)
        << "anisotropy " << g_UserPrefs->Get(UP_ANISOTROPIC) << ", anti-aliasing "
        << g_UserPrefs->Get(UP_FSAA) << ", textures " << c.textures << ", polygons " << c.polygons;
  }
}

}  // namespace
