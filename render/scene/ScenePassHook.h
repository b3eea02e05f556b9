#pragma once
// A measuring tool learns where each pass of the 3-D world begins: the scene
// calls the hook with the pass's name before it draws the pass, and with none
// after its last. With no hook installed the scene draws as ever.
using ScenePassHookFn = void (*)(const char* pass);
void SetScenePassHook(ScenePassHookFn hook);
