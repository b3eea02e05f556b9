#pragma once
// The program's short sounds: 128 slots of loaded sounds on the software
// mixer, three volume groups (game effects, interface sounds, chat sounds)
// and the due-sound queue that plays a sound when the game clock reaches its
// time. Main thread only.
#include <cstdint>

#include "app/sound/SoundRecord.h"

struct SoundObject;
namespace platform {
class SoundMixer;
}

constexpr int kSoundSlots = 128;

// Starts the mixer on the audio device; false when there is none afterwards.
bool DSEnable();
bool SoundInit();
bool SoundTerm();
bool SoundIsReady();
// Without a device the mixer runs when its owner calls Mix (tests, and a
// machine that should stay silent); takes effect at the next SoundInit.
void SoundSetMixOnCaller(bool onCaller);
platform::SoundMixer* SoundGetMixer();
// The slot's object, or null.
SoundObject* SoundGetObject(int slot);

void SetSoundArchive(const char* baseFolder, const char* folder, const char* archive, const char* setName);
int LoadSound(SoundRecord& record);
void UnloadSound(int slot);

void PlayEffectSound(int slot, int volume, double due);
void PlayInterfaceSound(int slot, int volume, double due);
void PlayChatSound(int slot, int volume, double due);
void StopEffectSounds();
void CancelInterfaceSounds();
void SetEffectsMuted(bool muted);
bool GetEffectsMuted();
void SoundUpdate(bool play);
int SoundQueuedCount();

void SetEffectsVolume(int volume);
void SetInterfaceVolume(int volume);
void SetChatVolume(int volume);

// Attenuations in hundredths of a decibel for a volume of 0 to 100 and a
// group factor: effects reach -35 dB, interface and chat sounds -25 dB.
int EffectAttenuation(int volume, float factor);
int InterfaceAttenuation(int volume, float factor);
