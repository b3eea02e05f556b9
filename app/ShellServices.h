#pragma once
// Message boxes, the version notice and the file choosers.
#include <cstdint>

class rhWindow;

// System message-box flags and answers.
constexpr uint32_t RH_MB_OK = 0x00;
constexpr uint32_t RH_MB_YESNO = 0x04;
constexpr uint32_t RH_MB_ICONERROR = 0x10;
constexpr uint32_t RH_MB_ICONQUESTION = 0x20;
constexpr uint32_t RH_MB_ICONWARNING = 0x30;
constexpr uint32_t RH_MB_ICONINFORMATION = 0x40;
constexpr int RH_IDOK = 1;
constexpr int RH_IDYES = 6;
constexpr int RH_IDNO = 7;

// Every system box of the program goes through this one function (an SDL
// message box); tests replace it. Returns the button pressed.
using SystemMessageBoxFunction = int (*)(rhWindow* owner, const char* text, const char* caption,
                                         uint32_t flags);
int SystemMessageBox(rhWindow* owner, const char* text, const char* caption, uint32_t flags);
// Null restores the SDL box.
void SetSystemMessageBoxFunction(SystemMessageBoxFunction function);

void InformationMessage(const char* text);
void WarningMessage(const char* text);
void ErrorMessage(const char* text);
void FatalErrorMessage(const char* text);

// With confirm (the main menu's "Check For Update"): says that this build cannot check.
int CheckForNewVersion(int confirm);
// The open-file chooser for files ending in extension; the chosen path
// (260 characters) in path. False when cancelled or no chooser is installed.
bool ChooseFile(rhWindow* owner, const char* extension, char* path);
// The player-picture chooser: the picture the user picks is made into the
// thumbnail at outPath by makeThumbnail; false when cancelled, when no chooser
// is installed or when the picture cannot be read (told in a box).
bool ChoosePlayerPicture(const char* outPath, bool (*makeThumbnail)(const char* picture, const char* out));
// Whether the desktop's file chooser is installed (it can be started).
bool FileChooserAvailable();
const char* GetProductTitle();
void AssertLog(const char* text);
// 0 equal, 1 the first lower, 2 the first higher ("d.d.d.d" texts).
int CompareVersionText(const char* a, const char* b);
struct PrefRect;
bool PointInRect(int x, int y, const PrefRect& rect);

// The chooser program and its arguments (tests point it at a stand-in).
void SetFileChooserProgram(const char* path);
