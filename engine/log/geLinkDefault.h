#pragma once
// The defaults of the links (the interfaces a higher layer installs) report
// here when they are reached: once per method, at the error level, that the
// method is not wired, so that a missing install shows in the log instead of a
// silent "absent" answer. The methods of subsystems this build does not have
// are named by the program (SetLinksNotInBuild); theirs log once, at the
// information level, that the service is not in this build.

// link and method: the names, e.g. "DialogsLink", "TogglePushOut".
void LinkNotWired(const char* link, const char* method);
// "Link::Method" names; null or 0 clears the list.
void SetLinksNotInBuild(const char* const* names, int count);
// True when the name ("Link::Method") is on the program's list.
bool LinkNotInBuild(const char* link, const char* method);
