#pragma once
// What every settings page offers the settings dialog and what it shares: a
// child dialog of the host, rows of three controls (a value box, a label and
// an arrow list) on a grid of two columns and five rows, the texts it sends to
// the host's info area, and the apply and revert operations the host calls.
#include <cstdint>
#include <initializer_list>

#include "ui/toolkit/uiDlg.h"

class geDisplay;
class geInput;
class geLang;
class gwSettings2;
class uiTextList;

// The looks of the settings dialog's window, which the pages share.
void SettingsWindowLooks(uiWnd* w);

class gwSettingsPage : public uiDlg {
 public:
  // Writes the page's values to the preferences and the running systems (OK, graphics test).
  virtual void Apply() = 0;
  // Undoes the page's previews (Cancel).
  virtual void Revert() {}

  // The row grid: column 0 left, 1 right; rows 1 to 5.
  static geRect LabelRect(int column, int row);
  static geRect BoxRect(int column, int row);
  static geRect ListRect(int column, int row);
  // Selects index when it is one of the list's choices, else the first choice, so a stored
  // value outside a row's range never reaches the preferences on OK.
  static void Select(uiTextList* list, int index);
  static void Fill(uiTextList* list, std::initializer_list<const char*> texts, geLang* lang);
  // "first" to "last" in steps, each formatted by format.
  static void FillNumbers(uiTextList* list, int first, int last, int step, const char* format);
  static int Index(const uiTextList* list);

 protected:
  bool CreatePage(geDisplay* display, geInput* input, geLang* lang, gwSettings2* host, const geRect& rect,
                  int id, const char* background);
  struct RowIds {
    int list = 0, label = 0, box = 0;
  };
  // One row of the template on the grid; null when a control could not be made.
  uiTextList* MakeRow(const RowIds& ids, const char* label, int column, int row, bool visible = true);
  uiTextList* MakeRowAt(const RowIds& ids, const char* label, const geRect& labelRect, const geRect& boxRect,
                        const geRect& listRect, bool visible, uint32_t boxStyle = 0x10000A41);
  // The host's info area (message 1024): icon file or none, and the text.
  void Info(const char* icon, const char* text);
  const char* Tx(const char* text) const;

  gwSettings2* m_host = nullptr;
  bool m_built = true;  // every control of the page was made
};
