/*
 * Builds the dialog as two pictured grids, On Table and Off Table, with one cell for each ball in
 * both. Ball n sits at index n - 1 of m_on and m_off, so an equal index links its two cells. A
 * control that cannot be created makes CreateDlg return false at once.
 */
#include "dialogs/status/gwSpotPocket.h"

#include <cstdio>

#include "dialogs/status/SpotPocketGrid.h"

bool gwSpotPocket::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiWnd* parent) {
  if (!BuildFrame(display, input, lang, parent, kDialogId, {48160, 3370, 63840, 8490})) return false;
  const bool ok = Picture(display, 0, {5792, 15317, 31392, 50304}, "SpotPocket_Window.tga", 0x10000A40) &&
                  Label(display, {6944, 15573, 13984, 17365}, "On Table") &&
                  Picture(display, 0, {5856, 18304, 31264, 50389}, "SpotPocketGrid.tga", 0x10000A40) &&
                  Picture(display, 0, {34272, 15317, 59872, 50304}, "SpotPocket_Window.tga", 0x10000A40) &&
                  Label(display, {35168, 15573, 42208, 17365}, "Off Table") &&
                  Picture(display, 0, {34400, 18304, 59808, 50389}, "SpotPocketGrid.tga", 0x10000A40);
  if (!ok) return false;
  m_on.assign(spotgrid::kOnIds, spotgrid::kOnIds + 15);
  m_off.assign(spotgrid::kOffIds, spotgrid::kOffIds + 15);
  // Ball 9 takes the id m_on[8] and the picture Ball9.tga.
  for (int ball = 1; ball <= 15; ++ball) {
    int32_t left, top;
    spotgrid::CellOrigin(ball, false, &left, &top);
    char buf[32];
    std::snprintf(buf, sizeof buf, "Ball%d.tga", ball);
    const char* name = buf;
    if (!Cell(display, m_on[ball - 1], left, top, name)) return false;
  }
  for (int ball = 1; ball <= 15; ++ball) {
    int32_t left, top;
    spotgrid::CellOrigin(ball, true, &left, &top);
    if (!Cell(display, m_off[ball - 1], left, top, "GlassBall.tga")) return false;
  }
  if (!Buttons(display)) return false;
  // Focus visits the fifteen On Table cells before the Off Table ones, so both lists must be
  // filled by now.
  std::vector<int32_t> order(m_on);
  order.insert(order.end(), m_off.begin(), m_off.end());
  LinkFocus(order);
  return true;
}
