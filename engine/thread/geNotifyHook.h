#pragma once

// A process-wide hook through which the dialog code reports user-interface
// events (small integer codes) to an optional listener.
using geNotifyHookFunction = int (*)(int code);

void geSetNotifyHook(geNotifyHookFunction hook);
// The hook's result, or 0 when none is installed.
int geNotifyHook(int code);
