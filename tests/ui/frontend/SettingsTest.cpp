// The settings dialog and its six value pages over a recording stand-in:
// texts at the defaults, every row's index-to-slot rule with stored values
// out of range, the apply, revert and graphics-test orders, the previews
// Cancel undoes, and the info area.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/ui/frontend/SettingsTestSupport.h"
#include "ui/frontend/settings/gwCameraSettings.h"
#include "ui/frontend/settings/gwControlSettings.h"
#include "ui/frontend/settings/gwGraphicSettings.h"
#include "ui/frontend/settings/gwKeyMap.h"
#include "ui/frontend/settings/gwMouseSettings.h"
#include "ui/frontend/settings/gwSoundSettings.h"
#include "ui/frontend/settings/gwTrackSettings.h"
#include "ui/toolkit/uiPictureButton.h"

using namespace settingstest;

namespace {

using Strings = std::vector<std::string>;

// The page accessors go through dlg on each call, so they follow the dialog that Reopen puts in
// its place; a page pointer kept across a Reopen would be stale. OK deletes the pages, so no list
// may be read through them after that.
class SettingsTest : public SettingsFixture {
 protected:
  gwCameraSettings* cam() { return dlg->CameraPage(); }
  gwGraphicSettings* gfx() { return dlg->GraphicsPage(); }
  gwMouseSettings* mouse() { return dlg->MousePage(); }
  gwControlSettings* misc() { return dlg->MiscPage(); }
  gwSoundSettings* sound() { return dlg->SoundPage(); }
  gwTrackSettings* track() { return dlg->TrackingPage(); }
  // Sends the click straight to the dialog's handler, with no mouse event. In the dialog 15 is OK
  // and 14 is Cancel.
  void Click(int id) { dlg->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, id), 0); }
  // Clears the stack with the same pop and tick as TearDown, then opens a new dialog. host.prefs
  // is left as it stands, so values stored before the call are what the new pages start from.
  void Reopen() {
    man.PopAll(true);
    uiInputEvent e;
    man.Tick(&e);
    Open();
  }
};

// Reads the dialog that SetUp opened over DefaultPrefs(). The text need not equal the slot: slot
// 22 holds 50 and brightness shows "5", slot 9 holds 8 and the fit time shows "1/8 sec".
TEST_F(SettingsTest, EachPageShowsTheDefaults) {
  struct Row {
    const char* what;
    std::function<uiTextList*()> list;
    const char* shown;
  };
  const Row rows[] = {
      {"Aiming", [&] { return cam()->m_aiming; }, "Last Distance"},
      {"Action", [&] { return cam()->m_action; }, "Auto Zoom"},
      {"Replay", [&] { return cam()->m_replay; }, "Do Nothing"},
      {"Adversary", [&] { return cam()->m_adversary; }, "Down Table"},
      {"FOV", [&] { return cam()->m_fov; }, "40"},
      {"Cam. Speed", [&] { return cam()->m_speed; }, "50"},
      {"English Effect", [&] { return cam()->m_english; }, "Pivot English"},
      {"Chin On Cue", [&] { return cam()->m_chin; }, "On"},
      {"Brightness", [&] { return gfx()->m_brightness; }, "5"},
      {"Vertical Sync", [&] { return gfx()->m_vsync; }, "Default Sync"},
      {"FPS Limit", [&] { return gfx()->m_fpsLimit; }, "120"},
      {"Anti-Aliasing", [&] { return gfx()->m_antiAliasing; }, "None"},
      {"Anisotropy", [&] { return gfx()->m_anisotropy; }, "0"},
      {"Texture Res.", [&] { return gfx()->m_textures; }, "High"},
      {"Poly Count", [&] { return gfx()->m_polyCount; }, "High"},
      {"Video Mode", [&] { return gfx()->m_videoMode; }, "Desktop Window"},
      {"Shooting", [&] { return mouse()->m_shooting; }, "50"},
      {"Rotation", [&] { return mouse()->m_rotation; }, "50"},
      {"Rotate Slew", [&] { return mouse()->m_slew; }, "50"},
      {"Velocity Comp", [&] { return mouse()->m_velocity; }, "Velocity Best Fit"},
      {"Fit Time", [&] { return mouse()->m_fit; }, "1/8 sec"},
      {"Accum Time", [&] { return mouse()->m_accum; }, "8 ms"},
      {"Felt Detail", [&] { return misc()->m_feltDetail; }, "On"},
      {"Table Color", [&] { return misc()->m_tableColor; }, "Default Color"},
      {"Background", [&] { return misc()->m_background; }, "On"},
      {"Training", [&] { return misc()->m_training; }, "On"},
      {"Status HUD", [&] { return misc()->m_statusHud; }, "Full HUD"},
      {"Game Font", [&] { return misc()->m_gameFont; }, "Normal"},
      {"Chat Font", [&] { return misc()->m_chatFont; }, "Normal"},
      {"Scale Menus", [&] { return misc()->m_scaleMenus; }, "Off"},
      {"Prompting", [&] { return misc()->m_prompting; }, "On"},
      {"Sound Effects", [&] { return sound()->m_effects; }, "10"},
      {"Music", [&] { return sound()->m_music; }, "10"},
      {"Track Visual", [&] { return track()->m_visual; }, "Tracking Paths"},
      {"Aim Line", [&] { return track()->m_aimLine; }, "Off"},
  };
  // Shown turns a null list into "<no list>", so a row whose control was not made fails under its
  // own name instead of crashing the run.
  for (const Row& r : rows) EXPECT_EQ(Shown(r.list()), r.shown) << r.what;
  // The device decides the lists that depend on it.
  EXPECT_EQ(gfx()->m_antiAliasing->GetCount(), 3);  // "None", "2", "4"
  // The host reports a maximum of 16, which gives the choices 0 to 16, 17 in number.
  EXPECT_EQ(gfx()->m_anisotropy->GetCount(), 17);
  EXPECT_EQ(gfx()->m_shadows->GetCount(), 3);
  EXPECT_FALSE(gfx()->m_shadows->GetStyle() & UI_WS_VISIBLE);
  // Opening shows no page; the advanced mouse rows start hidden.
  EXPECT_EQ(dlg->VisiblePage(), 0);
  EXPECT_FALSE(mouse()->m_velocity->GetStyle() & UI_WS_VISIBLE);
}

TEST_F(SettingsTest, EveryRowMapsItsSlotBothWaysAndOutOfRangeValuesFallToTheFirstChoice) {
  struct Row {
    int slot;
    int stored;
    // Looked up when called: the table is built before the first Reopen and each round has a new
    // dialog, so a plain pointer would belong to one already popped.
    std::function<uiTextList*()> list;
    const char* shown;
    // What OK puts back in the slot. It differs from stored where the value had no choice of its
    // own: brightness 95 shows "9" and comes back as 90, fit time 3 shows the first choice and
    // comes back as 16.
    int written;
  };
  const Row rows[] = {
      {1, 2, [&] { return cam()->m_aiming; }, "Standard Distance", 2},
      {1, 7, [&] { return cam()->m_aiming; }, "Last Distance", 0},
      {13, -1, [&] { return cam()->m_action; }, "Do Nothing", 0},
      {12, 5, [&] { return cam()->m_adversary; }, "User Defined", 5},
      {15, 30, [&] { return cam()->m_fov; }, "30", 30},
      {15, 90, [&] { return cam()->m_fov; }, "90", 90},
      {15, 29, [&] { return cam()->m_fov; }, "30", 30},
      {15, 91, [&] { return cam()->m_fov; }, "30", 30},
      {16, 100, [&] { return cam()->m_speed; }, "100", 100},
      {16, 0, [&] { return cam()->m_speed; }, "1", 1},
      {39, 2, [&] { return cam()->m_english; }, "None", 2},
      {22, 100, [&] { return gfx()->m_brightness; }, "10", 100},
      {22, 95, [&] { return gfx()->m_brightness; }, "9", 90},
      {22, 0, [&] { return gfx()->m_brightness; }, "1", 10},  // never a brightness of 0
      {22, -40, [&] { return gfx()->m_brightness; }, "1", 10},
      {28, 3, [&] { return gfx()->m_vsync; }, "Sync Every Other Frame", 3},
      {30, 30, [&] { return gfx()->m_fpsLimit; }, "30", 30},
      {30, 200, [&] { return gfx()->m_fpsLimit; }, "200", 200},
      {30, 10, [&] { return gfx()->m_fpsLimit; }, "30", 30},
      {30, 210, [&] { return gfx()->m_fpsLimit; }, "30", 30},
      {26, 2, [&] { return gfx()->m_antiAliasing; }, "4", 2},
      {26, 3, [&] { return gfx()->m_antiAliasing; }, "None", 0},
      {27, 16, [&] { return gfx()->m_anisotropy; }, "16", 16},
      {25, 0, [&] { return gfx()->m_textures; }, "Low", 0},
      {29, 0, [&] { return gfx()->m_polyCount; }, "Low", 0},
      {6, 1, [&] { return mouse()->m_shooting; }, "1", 1},
      {10, 100, [&] { return mouse()->m_rotation; }, "100", 100},
      {11, 101, [&] { return mouse()->m_slew; }, "1", 1},
      {7, 2, [&] { return mouse()->m_velocity; }, "Accelerated Best Fit", 2},
      {9, 4, [&] { return mouse()->m_fit; }, "1/4 sec", 4},
      {9, 16, [&] { return mouse()->m_fit; }, "1/16 sec", 16},
      {9, 3, [&] { return mouse()->m_fit; }, "1/16 sec", 16},
      {9, 17, [&] { return mouse()->m_fit; }, "1/16 sec", 16},
      {8, 2, [&] { return mouse()->m_accum; }, "2 ms", 2},
      {8, 9, [&] { return mouse()->m_accum; }, "2 ms", 2},
      {19, 6, [&] { return misc()->m_tableColor; }, "Dark Gray", 6},
      {37, 0, [&] { return misc()->m_statusHud; }, "Minimal HUD", 0},
      {24, 10, [&] { return misc()->m_gameFont; }, "+6", 10},
      {23, 10, [&] { return misc()->m_chatFont; }, "-4", 0},  // the chat font stops at "+5"
      {44, 3, [&] { return misc()->m_scaleMenus; }, "Unlimited", 3},
      {40, 0, [&] { return misc()->m_prompting; }, "Off", 0},
      {20, 0, [&] { return misc()->m_feltDetail; }, "Off", 0},
      {21, 0, [&] { return misc()->m_background; }, "Off", 0},
      {3, 95, [&] { return sound()->m_effects; }, "9", 90},
      {3, 0, [&] { return sound()->m_effects; }, "Off", 0},
      {2, 30, [&] { return sound()->m_music; }, "3", 30},
      {2, 120, [&] { return sound()->m_music; }, "Off", 0},
      {34, 3, [&] { return track()->m_visual; }, "Tracking Path with Ghost", 3},
      {34, 4, [&] { return track()->m_visual; }, "Tracking Lines", 0},
      {35, 1, [&] { return track()->m_aimLine; }, "On", 1},
  };
  // Rows of different slots share one opening: each round takes every row whose slot is still free.
  std::vector<bool> done(std::size(rows), false);
  // A pass takes at least the first row not yet done, because slots starts empty, so left reaches
  // 0. Slots 15 and 22 have four rows and no slot has more, so four openings cover the table.
  for (size_t left = std::size(rows); left > 0;) {
    // Back to the defaults, so that what the last round's OK wrote does not carry over into this
    // one.
    host.prefs = DefaultPrefs();
    std::vector<const Row*> round;
    std::set<int> slots;
    // The done test has to come before the insert: a finished row would otherwise claim its slot
    // and block the next row for it. For slot 1, the stored 2 goes in the first round and the 7 in
    // the second.
    for (size_t i = 0; i < std::size(rows); ++i)
      if (!done[i] && slots.insert(rows[i].slot).second) round.push_back(&rows[i]), done[i] = true, --left;
    for (const Row* r : round) host.prefs[r->slot] = r->stored;
    Reopen();
    // The shown texts must be read before the click, since OK deletes the pages.
    for (const Row* r : round)
      EXPECT_EQ(Shown(r->list()), r->shown) << "slot " << r->slot << " = " << r->stored;
    Click(15);
    // Without a finished OK the slots say nothing about what the pages write, so the test stops
    // here.
    ASSERT_TRUE(Closed());
    for (const Row* r : round)
      EXPECT_EQ(host.prefs[r->slot], r->written) << "slot " << r->slot << " = " << r->stored;
  }
}

// A plain OK still calls into the camera and the display, with values from the default slots: 50
// from slot 16, 40 from slot 15, 120 from slot 30. Fonts, table color, panels, video mode and
// device reset get no call, as nothing changed.
TEST_F(SettingsTest, OkWithoutEditsAppliesEveryPageInOrderAndRepeatsTheSideEffects) {
  // The whole map is compared at the end, so a page that adds a slot fails just like one that
  // changes a value.
  const auto before = host.prefs;
  Click(15);
  EXPECT_EQ(dlg->m_result, UI_RESULT_OK);
  EXPECT_EQ(dlg->CameraPage(), nullptr) << "the pages are deleted by the handler";
  const Strings want = {"set keys",
                        "camera speed 50",
                        "camera fov 40",
                        "setup view fov",
                        "gamma 50",
                        "vsync 1",
                        "table graphics invalidated",
                        "frame period 1/120",
                        "help line"};
  // Compares the full list, so the order counts and an extra call fails too.
  EXPECT_EQ(host.TakeCalls(), want);
  EXPECT_EQ(host.prefs, before);
}

TEST_F(SettingsTest, GraphicsOkResetsOnlyForAntiAliasingOrShadowsAndRequestsModesOnModeOrVSync) {
  struct Case {
    const char* what;
    std::function<void()> edit;
    Strings device;  // the reset and mode calls of the apply
    // Slot 30 after OK. Two steps take it from 120 to 140, so one step is 10.
    int period;
  };
  // The host gives mode number i the code 100 + i: the untouched "Desktop Window" is 100 and one
  // step on is 101. A vsync change alone requests the current mode again. The number after "reset
  // device" matches the anti-aliasing choice, 1 after one step and 0 where it was left alone.
  const Case cases[] = {
      {"new anti-aliasing", [&] { gfx()->m_antiAliasing->Next(0); }, {"reset device 1"}, 120},
      {"only the fps limit", [&] { gfx()->m_fpsLimit->Next(0), gfx()->m_fpsLimit->Next(0); }, {}, 140},
      {"new vsync, same mode", [&] { gfx()->m_vsync->Next(0); }, {"video mode 100"}, 120},
      {"new mode and vsync",
       [&] { gfx()->m_videoMode->Next(0), gfx()->m_vsync->Prev(0); },
       {"video mode 101"},
       120},
      {"shadows held 2, not max graphics", [&] { host.maxGraphics = false; }, {"reset device 0"}, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.prefs = DefaultPrefs();
    host.maxGraphics = true;
    // The label picks the case that starts with 2 in slot 31, so rewording it changes the setup.
    // The value has to be stored before Reopen builds the pages.
    if (std::string(c.what).find("shadows") != std::string::npos) host.prefs[31] = 2;
    Reopen();
    c.edit();
    // Drops whatever the edit itself recorded, so that the next take holds the calls of the apply
    // alone.
    host.TakeCalls();
    Click(15);
    Strings device;
    // rfind from position 0 is a prefix test; calls such as "gamma 50" are passed over, as the
    // plain OK test covers them.
    for (const std::string& s : host.TakeCalls())
      if (s.rfind("reset", 0) == 0 || s.rfind("video mode", 0) == 0) device.push_back(s);
    EXPECT_EQ(device, c.device);
    EXPECT_EQ(host.prefs[30], c.period);
  }
  // The last case stored 2 here and had maximum graphics off; its OK wrote 0.
  EXPECT_EQ(host.prefs[31], 0);
}

TEST_F(SettingsTest, CancelUndoesEveryPreviewAndOnlyAGameAsksForTheInGameMenu) {
  dlg->SelectPage(gwSettings2::PAGE_GRAPHICS);
  // A step previews at once: slot 22 goes from 50 to 60 to 70, and gamma is set both times.
  gfx()->m_brightness->Next(0);
  gfx()->m_brightness->Next(0);
  sound()->m_effects->Prev(0);
  sound()->m_music->Prev(0);
  mouse()->m_velocity->Next(0);
  EXPECT_EQ(host.prefs[22], 70);
  EXPECT_EQ(host.prefs[7], 2) << "the velocity method is written at once";
  EXPECT_EQ(host.TakeCalls(), (Strings{"gamma 60", "gamma 70", "effects volume 90", "music volume 90"}));
  Click(14);
  EXPECT_EQ(dlg->m_result, UI_RESULT_CANCEL);
  // Cancel goes back to the opening values in one call per setting, not step by step: gamma jumps
  // from 70 to 50.
  EXPECT_EQ(host.TakeCalls(), (Strings{"gamma 50", "effects volume 100", "music volume 100"}));
  EXPECT_EQ(host.prefs, DefaultPrefs());

  host.gameRunning = true;
  Reopen();
  Click(14);
  // No edit was made in this opening, yet Cancel repeats the three restoring calls. The menu
  // request comes after them and depends on the running game.
  EXPECT_EQ(host.TakeCalls(),
            (Strings{"gamma 50", "effects volume 100", "music volume 100", "in-game menu close"}));
  Reopen();
  Click(15);
  for (const std::string& s : host.TakeCalls()) EXPECT_NE(s, "in-game menu close");
}

TEST_F(SettingsTest, TheGraphicsTestAppliesWithoutTheKeyCheckOrRefusesInAGameOrOnline) {
  host.edit[2] = 'A';  // a conflict the test path does not ask about
  // Commands 1 and 2 now share 'A'. Both the edit array and the table entry are set, because
  // LoadEditKeys copies the table over the edit keys whenever it is called.
  host.commands[2].key = 'A';
  Reopen();
  gfx()->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, 35), 0);
  EXPECT_EQ(dlg->m_result, UI_RESULT_CANCEL);
  // Compared with OK, "set keys" moves from first place to just before the test run. The dialog
  // ends with the cancel result although the settings were applied.
  const Strings want = {"camera speed 50",    "camera fov 40", "setup view fov",
                        "gamma 50",           "vsync 1",       "table graphics invalidated",
                        "frame period 1/120", "help line",     "set keys",
                        "graphics test"};
  EXPECT_EQ(host.TakeCalls(), want);

  // One flag is set per round, never both, so each refusal text is tied to its own cause. The
  // refusal leaves the dialog open with result 0 and applies nothing.
  for (const bool online : {false, true}) {
    host.gameRunning = !online, host.online = online;
    Reopen();
    gfx()->OnAutoSet();
    EXPECT_EQ(TopBox(), online ? "Error / Can't run graphics performance test while online"
                               : "Error / Can't run graphics performance test while in a game");
    EXPECT_EQ(dlg->m_result, 0);
    EXPECT_TRUE(host.TakeCalls().empty());
  }
}

TEST_F(SettingsTest, CameraDefaultTakesEffectOnlyOnOkAndTheFovStopsAtItsEnds) {
  host.prefs[15] = 90;
  Reopen();
  // 90 is the last choice, so Next leaves the list there instead of wrapping round to 30.
  cam()->m_fov->Next(0);
  EXPECT_EQ(Shown(cam()->m_fov), "90");
  // Default changes what the lists show and not the slot: after Cancel it still holds 90, and it
  // takes an OK to write 40.
  cam()->OnDefault();
  Click(14);
  EXPECT_EQ(host.prefs[15], 90);
  Reopen();
  // Sent to the camera page, where 48 is the Default button. The dialog has a 48 of its own, a
  // category button, so Click(48) would show a page instead.
  cam()->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, 48), 0);
  Click(15);
  EXPECT_EQ(host.prefs[15], 40);
  // Taken once into a variable, because TakeCalls empties the list and both iterators must come
  // from the same vector.
  const Strings calls = host.TakeCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "camera fov 40"), calls.end());
}

TEST_F(SettingsTest, TheInfoAreaFollowsCategoriesPagesAndRows) {
  // Opening: the Graphics button holds the focus.
  EXPECT_EQ(dlg->InfoText(), "Setup graphics rendering parameters to best suit your graphics card.");
  // A focus notice, not a click: the icon changes as soon as the mouse category's button, 36, gets
  // the focus.
  dlg->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_SETFOCUS, 36), 0);
  EXPECT_EQ(dlg->InfoIcon(), "icons/MouseSettings_Icon.tga");
  Focus(track());
  EXPECT_EQ(dlg->InfoText(), "Set ball tracking visualization options.");
  EXPECT_EQ(dlg->InfoIcon(), "icons/TrackingLines_Icon.tga");
  track()->m_visual->Next(0);
  EXPECT_EQ(dlg->InfoIcon(), "icons/TrackingGhostBalls_Icon.tga");
  // Checks the start of the text alone, so the wording after it can change without breaking the
  // test.
  EXPECT_EQ(dlg->InfoText().rfind("Shows ball tracking as \"ghost\" balls.", 0), 0u);
  Focus(track()->m_aimLine);
  EXPECT_EQ(dlg->InfoIcon(), "icons/TrackingGhostBalls_Icon.tga") << "no icon leaves the last one";
  EXPECT_EQ(dlg->InfoText().rfind("Displays the aim line", 0), 0u);
  // Stepping the FOV says nothing; focusing it explains it.
  Focus(cam()->m_action);
  // The Action row had the focus before this step, so its text must still stand.
  cam()->m_fov->Next(0);
  EXPECT_EQ(dlg->InfoText(), "Action camera automatically zooms out to see action.");
  Focus(misc()->m_statusHud);
  EXPECT_EQ(dlg->InfoIcon(), "icons/HUD_Icon.tga");
  Focus(mouse()->m_fit);
  EXPECT_EQ(dlg->InfoIcon(), "icons/MouseSettings_Icon.tga");
}

TEST_F(SettingsTest, TheTrainingBitIsKeptApartFromTheOtherBits) {
  // Bit 0 is the training flag and 0x6 stands for bits that belong to others. The slot goes from
  // 0x7 to 0x6 when training is switched off, and back to 0x7 when it is switched on.
  host.prefs[32] = 0x6 | 1;
  Reopen();
  EXPECT_EQ(Shown(misc()->m_training), "On");
  misc()->m_training->Prev(0);
  Click(15);
  EXPECT_EQ(host.prefs[32], 0x6);
  // Saves twice with no edit: 0x6 must be read as "Off" and written back whole, with no bit lost
  // or added on the way.
  for (int i = 0; i < 2; ++i) {
    Reopen();
    Click(15);
    EXPECT_EQ(host.prefs[32], 0x6);
  }
  Reopen();
  misc()->m_training->Next(0);
  Click(15);
  EXPECT_EQ(host.prefs[32], 0x7);
}

TEST_F(SettingsTest, MiscRefreshWorkRunsOnlyForWhatChanged) {
  // Slot 23 goes from 4 to 5, so the chat font is set and the display resized, while the table
  // color and the panels are left alone.
  misc()->m_chatFont->Next(0);
  Click(15);
  // This local hides the misc() accessor for the rest of the test, hence this->misc() below.
  Strings misc;
  for (const std::string& s : host.TakeCalls())
    if (s.find("table color") == 0 || s.find("panels") != std::string::npos || s.find("chat") == 0 ||
        s.find("display") == 0)
      misc.push_back(s);
  EXPECT_EQ(misc, (Strings{"chat font 5", "display resize"}));
  Reopen();
  this->misc()->m_tableColor->Next(0);
  this->misc()->m_statusHud->Prev(0);
  Click(15);
  const Strings calls = host.TakeCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "table color 1"), calls.end());
  EXPECT_EQ(calls.back(), "reset panels") << "after the help line";
  EXPECT_EQ(calls[calls.size() - 2], "help line");
}

TEST_F(SettingsTest, TheEffectsPreviewPlaysEveryHalfSecondAtTheCameraUntilTheListLosesTheFocus) {
  sound()->m_effects->Prev(0);  // "9": the preview starts, the first sample due in 0.5 s
  // Drops the volume call made by the step, so the takes below hold sample calls alone.
  host.TakeCalls();
  uiInputEvent e;
  host.seconds = 10.4;
  man.Tick(&e);
  EXPECT_TRUE(host.TakeCalls().empty());
  host.seconds = 10.6;
  // 0.6 s after the step the sample is due. It plays at 100 although the list is at "9".
  man.Tick(&e);
  // Target (1, 2, 3), axis (0, 0, 1): (1 + 0, 3 + 40, -(2 + 0)).
  EXPECT_EQ(host.TakeCalls(), (Strings{"sound 3 at 100 (1, 43, -2)"}));
  // 0.4 s after the sample at 10.6 nothing is due, and 11.2 plays the next. The wait runs from the
  // last play; counted in fixed steps from 10.5, one would be due already at 11.0.
  host.seconds = 11.0;
  man.Tick(&e);
  EXPECT_TRUE(host.TakeCalls().empty());
  host.seconds = 11.2;
  man.Tick(&e);
  EXPECT_EQ(host.TakeCalls().size(), 1u);
  // Losing the focus ends the preview. The clock then jumps far past the next due time, so a
  // preview still running would be heard.
  Unfocus(sound()->m_effects);
  sound()->m_music->Prev(0);
  host.TakeCalls();
  host.seconds = 20.0;
  man.Tick(&e);
  EXPECT_TRUE(host.TakeCalls().empty()) << "stepping music never plays the sample";
}

TEST_F(SettingsTest, MouseCalibrationResultsShowAndCancelRestoresAllSixSlots) {
  mouse()->m_velocity->Prev(0);  // the calibration will read method 0
  // In the mouse page 37 starts the calibration; in the dialog the same number is a category
  // button. The host opens no window and just keeps the page pointer.
  mouse()->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, 37), 0);
  EXPECT_EQ(host.calibrationFor, mouse());
  EXPECT_EQ(host.prefs[7], 0);
  // The calibration writes five slots and tells the page.
  host.prefs[6] = 10, host.prefs[10] = 20, host.prefs[11] = 86, host.prefs[8] = 2, host.prefs[9] = 16;
  // The slots were changed without the page taking part; this message makes it read them again, so
  // slot 11 shows 86 instead of 50.
  mouse()->NotifyMsg(UIM_SETTINGS_MOUSE_REFRESH, 0, 0);
  EXPECT_EQ(Shown(mouse()->m_shooting), "10");
  EXPECT_EQ(Shown(mouse()->m_slew), "86");
  EXPECT_EQ(Shown(mouse()->m_fit), "1/16 sec");
  EXPECT_EQ(Shown(mouse()->m_velocity), "Velocity Average");
  Click(14);
  // Six slots go back: the five the calibration wrote and slot 7, which the velocity list changed.
  // The fit time, for one, returns from 16 to 8.
  EXPECT_EQ(host.prefs, DefaultPrefs());
  // Ticking "Show Advanced Settings" twice hides the rows again.
  Reopen();
  // The box is set before the click is sent, because the message carries no state of its own.
  for (int state : {1, 0}) {
    mouse()->m_check->SetCheck(state);
    mouse()->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, 39), 0);
    EXPECT_EQ((mouse()->m_fit->GetStyle() & UI_WS_VISIBLE) != 0, state == 1);
  }
}

TEST_F(SettingsTest, CategoriesShowOnePageAndTheDialogIgnoresEscape) {
  // Button id and the page it shows. 51 has to stay last, since the help text checked after the
  // loop belongs to page 7.
  const std::pair<int, int> categories[] = {{4, 1}, {35, 2}, {36, 3}, {41, 4}, {37, 5}, {48, 6}, {51, 7}};
  for (const auto& [id, page] : categories) {
    Click(id);
    EXPECT_EQ(dlg->VisiblePage(), page) << id;
  }
  EXPECT_EQ(dlg->InfoText(), gwKeyMap::StandardHelp());
  dlg->NotifyMsg(WM_KEYUP, UI_KEY_ESCAPE, 0);
  EXPECT_EQ(dlg->m_result, 0);
}

}  // namespace
