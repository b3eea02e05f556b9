/*
 * Builds the snooker spotting dialog as two windows, each with six colour cells above fifteen red
 * ones. In both m_on and m_off the colours take indexes 0 to 5 and the reds 6 to 20, and an equal
 * index means the same ball. One set of position tables serves both windows.
 */
#include "dialogs/status/gwSpotPocketSnooker.h"

bool gwSpotPocketSnooker::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiWnd* parent) {
  if (!BuildFrame(display, input, lang, parent, kDialogId, {48160, 3370, 63840, 8490})) return false;
  const bool ok =
      Picture(display, 0, {1568, 11818, 31456, 53888}, "SpotPocketSnooker_Window.tga", 0x10000A40) &&
      Label(display, {2592, 12074, 9632, 13866}, "On Table") &&
      Picture(display, 0, {4192, 12160, 28128, 29226}, "SpotPocketLowerGrid.tga", 0x10000A40) &&
      Picture(display, 0, {1120, 26837, 31904, 53802}, "SpotPocketUpperGrid.tga", 0x10000A40) &&
      Picture(display, 0, {34208, 11818, 64096, 53888}, "SpotPocketSnooker_Window.tga", 0x10000A40) &&
      Label(display, {35104, 12074, 42144, 13866}, "Off Table") &&
      Picture(display, 0, {36832, 12160, 60768, 29226}, "SpotPocketLowerGrid.tga", 0x10000A40) &&
      Picture(display, 0, {33824, 26837, 64608, 53802}, "SpotPocketUpperGrid.tga", 0x10000A40);
  if (!ok) return false;
  // These ids do not run in step with the Off Table ones: index 0 pairs 55 with 63 and index 1
  // pairs 57 with 62. Reordering one table without the other would link different balls.
  static constexpr int32_t kColourOn[6] = {55, 57, 58, 59, 60, 61};
  static constexpr int32_t kColourOff[6] = {63, 62, 64, 65, 66, 67};
  // The ids follow the index up to 13, then index 12 holds 17 where 14 would be expected.
  static constexpr int32_t kRedOn[15] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 17, 15, 16};
  static constexpr const char* kColourPictures[6] = {"BallYellow.tga", "BallGreen.tga", "BallBrown.tga",
                                                     "BallBlue.tga",   "BallPink.tga",  "BallBlack.tga"};
  static constexpr int32_t kColourAt[6][2] = {{11040, 14464}, {16800, 14464}, {5280, 22144},
                                              {11040, 22144}, {16800, 22144}, {22560, 22144}};
  static constexpr int32_t kRedTops[3] = {30592, 38272, 46037};
  static constexpr int32_t kRedLefts[5] = {2400, 8160, 13920, 19680, 25440};
  // Added to the left edge only: the yellow cell at 11040 has its Off Table partner at 43616.
  constexpr int32_t kShift = 32576;
  m_on.assign(kColourOn, kColourOn + 6);
  m_off.assign(kColourOff, kColourOff + 6);
  for (int i = 0; i < 15; ++i) m_on.push_back(kRedOn[i]), m_off.push_back(18 + i);
  // On Table cells: the colours, then the reds; then the Off Table cells.
  for (int off = 0; off < 2; ++off) {
    const int32_t dx = off ? kShift : 0;
    for (int i = 0; i < 6; ++i)
      if (!Cell(display, off ? kColourOff[i] : kColourOn[i], kColourAt[i][0] + dx, kColourAt[i][1],
                off ? "GlassBall.tga" : kColourPictures[i]))
        return false;
    // Five reds to a row: i = 7 gives column 2 of row 1, so left 13920 and top 38272.
    for (int i = 0; i < 15; ++i)
      if (!Cell(display, off ? 18 + i : kRedOn[i], kRedLefts[i % 5] + dx, kRedTops[i / 5],
                off ? "GlassBall.tga" : "BallRed.tga"))
        return false;
  }
  if (!Buttons(display)) return false;
  // Focus visits the reds before the colours in each window. Only this copy is reordered, since
  // m_on and m_off must keep the colours first.
  std::vector<int32_t> order(m_on.begin() + 6, m_on.end());
  order.insert(order.end(), m_on.begin(), m_on.begin() + 6);
  order.insert(order.end(), m_off.begin() + 6, m_off.end());
  order.insert(order.end(), m_off.begin(), m_off.begin() + 6);
  LinkFocus(order);
  return true;
}
