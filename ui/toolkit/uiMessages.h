#pragma once
// Message numbers the toolkit's windows pass to each other: the window
// messages of the platform layer, the three dialog messages it has no use for,
// and the toolkit's own. They travel only inside the toolkit: the dialog
// manager feeds one input event per frame into the dialogs.
#include <cstdint>

#include "platform/window/rhMessages.h"

constexpr uint32_t WM_INITDIALOG = 0x0110;
constexpr uint32_t WM_HSCROLL = 0x0114;
constexpr uint32_t WM_VSCROLL = 0x0115;
// The toolkit's own messages.
constexpr uint32_t UIM_DLGCLOSED = 0x319;
constexpr uint32_t UIM_TICK = 0x380;
