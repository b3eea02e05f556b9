/*
 * Checks at the start that the needed archives can be read, clears leftovers of interrupted saves,
 * and holds notices back until they can be shown. CheckProgramContent asks ProgramArchiveUsable
 * about one archive after another and reports the outcome in a single system box. Notices pile up
 * in g_notices through QueueStartNotice until ShowStartNotices takes the whole list.
 */
#include "program/ProgramStartChecks.h"

#include <utility>
#include <vector>

#include "app/ShellServices.h"
#include "app/WinMain.h"
#include "dialogs/interface/IFFolders.h"
#include "dialogs/interface/IFMessageBox.h"
#include "engine/files/geARKMan.h"
#include "engine/files/geFile.h"
#include "engine/log/geMessageLogger.h"

namespace {

std::vector<std::pair<std::string, std::string>> g_notices;

// No archive holds a member of this name: asking for it reads the directory only.
constexpr const char* kProbe = "~archive check~";

}  // namespace

bool ProgramArchiveUsable(geARKMan* manager, const char* folder, const char* archive, std::string* why) {
  geARKMan local;
  // Without a manager a temporary one, based on the program folder, does the check and ends with
  // this function.
  geARKMan* m = manager;
  if (!m) {
    local.SetBasePath(GetProgramFolder());
    m = &local;
  }
  // The probe is not expected to be found, and deleting a null result is harmless. The verdict
  // comes from the manager's last result, which must be read before another Open on it.
  delete m->Open(kProbe, folder, archive, 0x80000000u, 3);
  switch (m->GetLastResult()) {
    case geARKMan::kArchiveNotOpened:
      if (why) *why = "missing";
      return false;
    case geARKMan::kBadArchive:
      if (why) *why = "damaged";
      return false;
    // A whole archive lands here, since the probe's name merely being absent from the directory is
    // no fault of the archive.
    default:
      return true;
  }
}

bool CheckProgramContent(geARKMan* manager) {
  struct Needed {
    const char* folder;
    const char* archive;
  } const needed[] = {
      {"art/ui", "res.ark"}, {"shader", "shader.ark"}, {"art/misc", "misc.ark"}, {"art/balls", "balls.ark"}};
  bool usable = true;
  for (const Needed& n : needed) {
    std::string why;
    // The loop goes on after a bad archive, so the log names each one that fails while the player
    // gets one box.
    if (ProgramArchiveUsable(manager, n.folder, n.archive, &why)) continue;
    geLogPrintf(g_MessageLogger, 0, 0, "Program content - %s/%s is %s: the program must be re-installed",
                n.folder, n.archive, why.c_str());
    usable = false;
  }
  // The system's box: without the front end's archive the game's own boxes cannot be drawn.
  if (!usable)
    SystemMessageBox(GetMainWindow(), kProgramContentBoxText, kProgramContentBoxTitle,
                     RH_MB_OK | RH_MB_ICONERROR);
  return usable;
}

void RemoveStaleTemporaries() {
  const int n = IFRemoveStaleTemporaries();
  if (n > 0)
    geLogPrintf(g_MessageLogger, 0, 0, "Program - %d temporary file(s) of a cut-off save removed", n);
}

void QueueStartNotice(const char* title, const std::string& text) {
  geLogPrintf(g_MessageLogger, 0, 0, "Program - notice for the start: %s - %s", title, text.c_str());
  g_notices.emplace_back(title ? title : "", text);
}

void ShowStartNotices() {
  std::vector<std::pair<std::string, std::string>> notices;
  // The list is emptied before the first box opens. A notice queued while a box is up then waits
  // for the next call instead of changing the vector being walked.
  notices.swap(g_notices);
  for (const auto& n : notices) IFMessageBoxOK(n.first.c_str(), n.second.c_str());
}
