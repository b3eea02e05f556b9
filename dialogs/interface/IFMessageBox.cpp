/*
 * Translates the title, body and button labels of a message box, packs them with its flags into a
 * MessageBoxSpec and pushes that through links::Dialogs().
 */
#include "dialogs/interface/IFMessageBox.h"

#include "engine/lang/geLang.h"

const char* IFText(const char* text) {
  if (!text) return "";
  // Without a language table the English text itself is shown.
  return g_LangGm ? g_LangGm->GetText(text) : text;
}

int IFMessageBox(IFMessageCallback callback, int userValue, const char* title, const char* body,
                 const char* first, const char* second, const char* third, bool hideScene, bool atBottom,
                 int requestCode, bool escape, bool large, int align) {
  MessageBoxSpec box;
  box.callback = callback;
  box.userValue = userValue;
  box.title = IFText(title);
  box.body = IFText(body);
  // An empty label skips the lookup and stays empty, because emptiness is what hides the button.
  box.first = first && *first ? IFText(first) : "";
  box.second = second && *second ? IFText(second) : "";
  box.third = third && *third ? IFText(third) : "";
  box.hideScene = hideScene;
  box.atBottom = atBottom;
  box.requestCode = requestCode > 0 ? requestCode : 0;
  box.escape = escape;
  box.large = large;
  box.align = align;
  return links::Dialogs().PushMessageBox(box);
}

int IFMessageBoxOK(const char* title, const char* body) {
  return IFMessageBox(nullptr, 0, title, body, "OK", nullptr, nullptr, false, false, 0, true, false, 1);
}
