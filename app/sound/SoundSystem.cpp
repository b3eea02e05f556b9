/*
 * Owns the mixer, the slot table of loaded sounds and the queue of delayed plays, all in one
 * global state. SoundInit must succeed before sounds load; SetSoundArchive chooses where LoadSound
 * reads, and the slot it returns is what the play functions take. A play is scaled to an
 * attenuation, then either starts at once or waits in the queue until SoundUpdate finds it due.
 * SoundTerm takes everything down, while the volume factors and archive names stay for a later
 * start.
 */
#include "app/sound/SoundSystem.h"

#include <memory>
#include <string>

#include "app/sound/SoundObject.h"
#include "app/sound/SoundQueue.h"
#include "engine/files/geARKMan.h"
#include "engine/log/geMessageLogger.h"
#include "engine/time/geGameClock.h"
#include "media/music/MediaMusic.h"
#include "platform/sound/SoundMixer.h"

namespace {

// The first freeCount entries of freeSlots form a stack of unused slots. The slots own their
// objects; the queue merely points to them.
struct SoundSystemState {
  std::unique_ptr<platform::SoundMixer> mixer;
  bool ready = false;
  bool mixOnCaller = false;
  SoundObject* slots[kSoundSlots] = {};
  int freeSlots[kSoundSlots] = {};
  int freeCount = 0;
  std::unique_ptr<SoundQueue> queue;
  bool muted = false;
  float interfaceFactor = 1.0f;
  float chatFactor = 1.0f;
  float effectsFactor = 1.0f;
  std::unique_ptr<geARKMan> archives;
  std::string folder = "sound";
  std::string archive = "sound.ark";
  std::string set;
};
SoundSystemState g_sound;

void PlayNow(SoundObject& object, int attenuation) {
  if (!PlaySoundObject(object, attenuation)) geLogPrintf(g_MessageLogger, 0, 0, "Sound Play Failed");
}

// A factor of zero drops the play before the slot is looked up, so a muted group logs nothing for
// an empty slot.
void Play(int slot, int volume, double due, bool effect) {
  const float factor = effect ? g_sound.effectsFactor : g_sound.interfaceFactor;
  if (!g_sound.ready || factor == 0.0f || !g_sound.mixer) return;
  SoundObject* object = SoundGetObject(slot);
  if (object == nullptr) {
    geLogPrintf(g_MessageLogger, 0, 0, "DSP sound NULL");
    return;
  }
  // The attenuation is fixed here, so a volume change made while the play waits does not affect
  // it.
  const int attenuation = effect ? EffectAttenuation(volume, factor) : InterfaceAttenuation(volume, factor);
  if (due > 0.0) {
    // With all 128 entries taken the play is dropped silently, as the result of Add is not used.
    g_sound.queue->Add(effect ? SoundQueue::kEffects : SoundQueue::kInterface, due, object, attenuation);
    return;
  }
  if (effect && g_sound.muted) return;
  PlayNow(*object, attenuation);
}

void PlayGroup(int slot, int volume, double due, float factor) {
  // Chat sounds scale by their own factor but play like interface sounds.
  const float saved = g_sound.interfaceFactor;
  // Play reads the factor before it returns, even for a delayed sound, so the swap can be undone
  // right after the call.
  g_sound.interfaceFactor = factor;
  Play(slot, volume, due, false);
  g_sound.interfaceFactor = saved;
}

// Raising a volume from zero starts the sound system if it is not running yet.
void SetFactor(float& factor, int volume) {
  if (volume > 0 && factor == 0.0f && !g_sound.ready) SoundInit();
  factor = static_cast<float>(volume) / 100.0f;
}

}  // namespace

// The new mixer stays local until device and format are accepted, so a failure leaves
// g_sound.mixer null and a later call can try again.
bool DSEnable() {
  if (g_sound.mixer) {
    geLogPrintf(g_MessageLogger, 0, 0, "DSEnable, already enabled");
    return true;
  }
  auto mixer = std::make_unique<platform::SoundMixer>();
  // When mixing on the caller no device is opened, so SoundSetMixOnCaller has to come before the
  // first start.
  if (!g_sound.mixOnCaller && !mixer->OpenDevice()) {
    // No audio device: the failure code of the missing device object.
    geLogPrintf(g_MessageLogger, 0, 0, "DirectSoundCreate FAILED, %x", 1u);
    geLogPrintf(g_MessageLogger, 0, 0, "%s", mixer->GetLastError().c_str());
    return false;
  }
  const platform::SoundMixer::Caps caps = mixer->GetCaps();
  platform::SoundWaveFormat primary;
  primary.channels = caps.primaryStereo ? 2 : 1;
  primary.bitsPerSample = caps.primary16Bit ? 16 : 8;
  primary.samplesPerSec = 22050;
  // Bytes per frame: stereo at 16 bits gives 2 * 16 / 8 = 4, hence 88200 bytes per second.
  primary.blockAlign = static_cast<uint16_t>(primary.channels * primary.bitsPerSample / 8);
  primary.avgBytesPerSec = 22050 * primary.blockAlign;
  if (!mixer->SetPrimaryFormat(primary)) {
    geLogPrintf(g_MessageLogger, 0, 0, "SetFormat For Primary Buffer FAILED");
    return false;
  }
  g_sound.mixer = std::move(mixer);
  return true;
}

// Calling this again while running changes nothing and returns true.
bool SoundInit() {
  DSEnable();
  if (!g_sound.mixer) return false;
  if (!g_sound.ready) {
    g_sound.ready = true;
    g_sound.queue = std::make_unique<SoundQueue>();
    g_sound.freeCount = 0;
    // Pushed in descending order, so slot 0 is popped first and loads count upwards.
    for (int s = kSoundSlots - 1; s >= 0; --s) g_sound.freeSlots[g_sound.freeCount++] = s;
    if (!g_sound.archives) g_sound.archives = std::make_unique<geARKMan>();
  }
  return true;
}

bool SoundTerm() {
  if (!g_sound.ready) return false;
  // The order matters: the queue points to the objects, and the objects hold buffers made by the
  // mixer, so each goes before what it depends on.
  g_sound.queue.reset();
  for (SoundObject*& object : g_sound.slots) {
    FreeSoundObject(object);
    object = nullptr;
  }
  MediaSetMixer(nullptr);  // the music must not outlive the mixer it plays into
  g_sound.mixer.reset();
  g_sound.archives.reset();
  g_sound.ready = false;
  g_sound.muted = false;
  return true;
}

bool SoundIsReady() { return g_sound.ready; }
void SoundSetMixOnCaller(bool onCaller) { g_sound.mixOnCaller = onCaller; }
platform::SoundMixer* SoundGetMixer() { return g_sound.mixer.get(); }

// Null covers an index out of range, an unused slot and a slot whose file failed to load.
SoundObject* SoundGetObject(int slot) {
  if (slot < 0 || slot >= kSoundSlots) return nullptr;
  return g_sound.slots[slot];
}

// May be called before SoundInit, which keeps an existing archive manager. SoundTerm discards the
// manager and its base folder, so this must be called again after a restart.
void SetSoundArchive(const char* baseFolder, const char* folder, const char* archive, const char* setName) {
  if (!g_sound.archives) g_sound.archives = std::make_unique<geARKMan>();
  g_sound.archives->SetBasePath(baseFolder);
  g_sound.folder = folder;
  g_sound.archive = archive;
  g_sound.set = setName;
}

int LoadSound(SoundRecord& record) {
  if (!g_sound.ready || g_sound.freeCount == 0) return 0;
  const int slot = g_sound.freeSlots[--g_sound.freeCount];
  const SoundSource source{g_sound.archives.get(), g_sound.folder.c_str(), g_sound.archive.c_str(),
                           g_sound.set.c_str()};
  g_sound.slots[slot] = OpenSoundFile(*g_sound.mixer, source, record.file, record.buffers, record.flags);
  // A failed load still uses up its slot, which keeps the following effects aligned with their
  // enum values; UnloadSound gives it back.
  if (g_sound.slots[slot] == nullptr) geLogPrintf(g_MessageLogger, 0, 0, "Can't load sound %s", record.file);
  return slot;
}

void UnloadSound(int slot) {
  if (!g_sound.ready || slot < 0 || slot >= kSoundSlots) return;
  // Pushing a slot twice would later hand it to two sounds.
  for (int i = 0; i < g_sound.freeCount; ++i)
    if (g_sound.freeSlots[i] == slot) return;  // already free
  if (g_sound.slots[slot] != nullptr) {
    // Waiting plays hold a raw pointer to the object and must leave the queue before it is freed.
    g_sound.queue->Forget(g_sound.slots[slot]);
    FreeSoundObject(g_sound.slots[slot]);
    g_sound.slots[slot] = nullptr;
  }
  g_sound.freeSlots[g_sound.freeCount++] = slot;
}

// Results are hundredths of a decibel, 0 being full volume. At factor 1, volume 50 gives 1750 -
// 3500 = -1750 for effects and 1250 - 2500 = -1250 for interface sounds.
int EffectAttenuation(int volume, float factor) { return static_cast<int>(volume * 35 * factor) - 3500; }
int InterfaceAttenuation(int volume, float factor) { return static_cast<int>(volume * 25 * factor) - 2500; }

void PlayEffectSound(int slot, int volume, double due) { Play(slot, volume, due, true); }
void PlayInterfaceSound(int slot, int volume, double due) { Play(slot, volume, due, false); }
void PlayChatSound(int slot, int volume, double due) { PlayGroup(slot, volume, due, g_sound.chatFactor); }

// Takes effect at the next SoundUpdate: sounds already playing go on, and effects queued before
// that update are dropped as well.
void StopEffectSounds() {
  if (g_sound.queue) g_sound.queue->Cancel(SoundQueue::kEffects);
}
void CancelInterfaceSounds() {
  if (g_sound.queue) g_sound.queue->Cancel(SoundQueue::kInterface);
}
void SetEffectsMuted(bool muted) { g_sound.muted = muted; }
bool GetEffectsMuted() { return g_sound.muted; }
int SoundQueuedCount() { return g_sound.queue ? g_sound.queue->Count() : 0; }

// Delayed sounds start from here, so it has to be called regularly. Entries that come due while
// muted, or with play false, are discarded rather than held back.
void SoundUpdate(bool play) {
  if (!g_sound.ready) return;
  const double now = GameClockGetSeconds();
  g_sound.queue->Pass(now, g_sound.muted || !play, PlayNow);
}

void SetEffectsVolume(int volume) { SetFactor(g_sound.effectsFactor, volume); }
void SetInterfaceVolume(int volume) { SetFactor(g_sound.interfaceFactor, volume); }
void SetChatVolume(int volume) { SetFactor(g_sound.chatFactor, volume); }
