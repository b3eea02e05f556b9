/*
 * Shared helpers that create front-end controls, link their focus order and form file paths. The
 * Make template allocates the control and MakeWnd creates its window and applies font and picture.
 */
#include "ui/frontend/feBuild.h"

#include <cstdio>
#include <string>

#include "engine/log/geMessageLogger.h"
#include "ui/frontend/FrontEndHost.h"

namespace fe {

geRect Frac(double left, double top, double right, double bottom) {
  // Adding a half rounds to the nearest 1/65536 for the non-negative fractions used here.
  auto f = [](double v) { return (int32_t)(v * 65536.0 + 0.5); };
  return geRect{f(left), f(top), f(right), f(bottom)};
}

uiWnd* MakeWnd(uiWnd* w, geDisplay* display, uiWnd* parent, int type, const geRect& layout, int id,
               const char* caption, const char* font, const char* picture, uint32_t style, uint32_t exStyle) {
  // The front end's texts sit on their dialog's art: no box of their own.
  if (type == UI_TYPE_TEXT) exStyle |= UI_WSX_NOBACKGROUND;
  if (!w->Create(display, parent, &layout, caption ? caption : "", type, style, exStyle, id, 0)) {
    geLogPrintf(g_MessageLogger, 0, 0, "front end: cannot create control %d", id);
    if (!parent) delete w;
    return nullptr;
  }
  if (font) w->SetFontByName(font, kArtFolder, kArtArchive);
  if (picture) w->SetBitmap(picture, kArtFolder, kArtArchive, 0);
  return w;
}

void LinkCycle(uiWnd* const* cycle, int count) {
  uiWnd* live[32];
  int n = 0;
  for (int i = 0; i < count && n < 32; ++i)
    if (cycle[i]) live[n++] = cycle[i];
  // Adding n before the modulo keeps the index from going negative. With three controls the first
  // gets the third before it and the second after it; a lone control links to itself.
  for (int i = 0; i < n; ++i) live[i]->SetFocusLinks(live[(i + n - 1) % n], live[(i + 1) % n]);
}

void ProgramPath(const char* file, char* out, int size) {
  // The temporary string lives until the call ends, and a path that is too long is cut but still
  // terminated.
  std::snprintf(out, (size_t)size, "%s/%s", FEHost().ProgramFolder().c_str(), file);
}

}  // namespace fe
