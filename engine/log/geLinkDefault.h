#pragma once
// The defaults of the links (the interfaces a higher layer installs) report
// here when they are reached: once per method, at the error level, that the
// method is not wired, so that a missing install shows in the log instead of a
// silent "absent" answer.

// link and method: the names, e.g. "DialogsLink", "TogglePushOut".
void LinkNotWired(const char* link, const char* method);
