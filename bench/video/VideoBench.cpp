// The video player: the decode rate of a 640 x 360 H.264 clip on one decode
// thread, and the processor time the whole pipeline (reader, decode threads,
// audio service, mixer) takes while it plays such a clip in real time, each
// held to 8 and to 2 cores. The clip is made by ffmpeg when the bench starts.
// The last lines print the figures.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "media/player/rhAudioOutput.h"
#include "media/player/rhBaseOutput.h"
#include "media/player/rhCodec.h"
#include "media/player/rhFileReader.h"
#include "media/player/rhInput.h"
#include "platform/sound/SoundMixer.h"
#include "tests/support/TestSupport.h"

// POSIX leaves this declaration to the program. posix_spawnp gets it so that ffmpeg runs with the
// environment of the bench itself.
extern char** environ;

namespace {

// Length of both the picture and the sound source in seconds. At 25 pictures/s it makes a clip of
// about 150 pictures.
constexpr double kSeconds = 6.0;

// The static initialiser runs ffmpeg on the first call, and later calls return the same path. The
// directory is declared before the path because the path's initialiser writes into it, and both
// last until the program ends.
const std::string& Clip() {
  static rhtest::TempDir dir;
  static const std::string path = [] {
    const std::string p = dir.file("bench.mp4");
    const std::string d = std::to_string(kSeconds);
    std::vector<std::string> args = {"ffmpeg",
                                     "-nostdin",
                                     "-loglevel",
                                     "error",
                                     "-y",
                                     "-f",
                                     "lavfi",
                                     "-i",
                                     "testsrc2=s=640x360:r=25:d=" + d,
                                     "-f",
                                     "lavfi",
                                     "-i",
                                     "sine=frequency=440:sample_rate=44100:duration=" + d,
                                     "-c:v",
                                     "libx264",
                                     "-bf",
                                     "0",
                                     "-pix_fmt",
                                     "yuv420p",
                                     "-b:v",
                                     "1200k",
                                     "-c:a",
                                     "aac",
                                     "-ac",
                                     "2",
                                     "-ar",
                                     "44100",
                                     p};
    // The pointers lead into the strings of args, so args must not grow or change before the
    // spawn. The closing null marks the end of the list.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 1;
    if (posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
    std::string bytes = rhtest::ReadWholeFile(p);
    // In an MP4 track header the version byte and three flag bytes follow the four letters of the
    // box type. Each one found is set to version 0 and flags 7. The replacement is as long as what
    // it replaces, so offsets stored elsewhere in the file still hold.
    for (size_t at = bytes.find("tkhd"); at != std::string::npos; at = bytes.find("tkhd", at + 4))
      bytes.replace(at + 4, 4, std::string("\0\0\0\7", 4));
    rhtest::WriteWholeFile(p, bytes);
    return p;
  }();
  return path;
}

// Holds the calling thread to the first CPUs for as long as the object lives, then puts the saved
// mask back for the next benchmark. On Linux a new thread inherits the mask of its creator, so
// this must come before the pipeline starts its threads.
struct Affinity {
  explicit Affinity(int cores) {
    sched_getaffinity(0, sizeof saved, &saved);
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c = 0; c < cores; ++c) CPU_SET(c, &set);
    sched_setaffinity(0, sizeof set, &set);
  }
  ~Affinity() { sched_setaffinity(0, sizeof saved, &saved); }
  cpu_set_t saved;
};

// Processor time summed over all threads of the process, so over an interval it can grow faster
// than the wall clock.
double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The first of the three values is the average over the last minute. It is printed beside the
// figures to show how busy the machine was.
double Load() {
  double load[3] = {};
  getloadavg(load, 3);
  return load[0];
}

// Every iteration decodes the whole clip with a decoder of its own, and the fastest pass is the
// figure reported, as the one least disturbed by other work.
void BM_DecodeRate(benchmark::State& state) {
  const int cores = int(state.range(0));
  Affinity hold(cores);
  rhFileReader reader;
  if (reader.Open(Clip().c_str()) != 0 || reader.Parse() != 0) {
    state.SkipWithError("no clip");
    return;
  }
  reader.PreBuildOffsets();
  const int track = reader.GetVideoTrack();
  const int count = reader.GetNumSamples(track);
  // The samples in memory first: the rate is the decoder's.
  std::vector<std::vector<uint8_t>> samples;
  for (int i = 0; i < count; ++i) {
    uint8_t* data = nullptr;
    int length = 0;
    reader.ReadVideoSample(track, i, &data, &length);
    samples.emplace_back(data, data + length);
  }
  rhDiscardOutput output;
  double best = 0;
  for (auto _ : state) {
    // A new decoder per pass carries nothing over from the pass before. It is set up before t0, so
    // the rate leaves out the set-up that the benchmark's own time includes.
    rhFFH264Dec dec(false);
    dec.SetVideoOutput(&output);
    dec.SetTimeScale(float(reader.GetTimeScale(track)));
    dec.Reset();
    const auto t0 = std::chrono::steady_clock::now();
    int pictures = 0;
    for (int i = 0; i < count; ++i) {
      rhSample s;
      s.data = samples[size_t(i)].data();
      s.length = int(samples[size_t(i)].size());
      s.time = int(reader.GetSampleTime(track, i));
      // Calls that return 1 are left out of the count, so with 150 samples and one such return the
      // rate is worked out from 149 pictures.
      if (dec.Decode(s) != 1) ++pictures;
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    best = std::max(best, pictures / secs);
  }
  state.counters["pictures_per_s"] = best;
  std::printf("video decode, 640 x 360 H.264 on one thread (%d cores): %.0f pictures/s [load %.1f]\n", cores,
              best, Load());
}
BENCHMARK(BM_DecodeRate)->Arg(8)->Arg(2)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// A surface the size of the picture, as the null output keeps.
class SurfaceOutput : public rhDiscardOutput {
 public:
  // One full-size plane and two of a quarter the size take width x height x 3 / 2 bytes: 640 x 360
  // gives 345600.
  int SetVideoFormat(const rhPictureFormat& f) override {
    rhBaseOutput::SetVideoFormat(f);
    surface.assign(size_t(f.width) * size_t(f.height) * 3 / 2, 0);
    return 0;
  }
  int GetBuffer(uint8_t** buffer, int* pitch) override {
    *pitch = m_format.width;
    *buffer = surface.empty() ? nullptr : surface.data();
    return 0;
  }
  // Each release counts as one picture shown. The counter is atomic so that it can be raised on
  // one thread and read on another.
  int ReleaseBuffer() override {
    ++shown;
    return 0;
  }
  std::vector<uint8_t> surface;
  std::atomic<int> shown{0};
};

void BM_PlaybackCpu(benchmark::State& state) {
  const int cores = int(state.range(0));
  Affinity hold(cores);
  // Makes the clip before the timed loop if no earlier benchmark has, so that the run of ffmpeg is
  // not measured.
  Clip();
  double cpuShare = 0;
  int shown = 0;
  for (auto _ : state) {
    platform::SoundMixer mixer;
    rhBaseAudioOutput::SetMixer(&mixer);
    rhFFH264Dec video(false);
    rhACCDec audio;
    rhAudioOutputDS sound;
    SurfaceOutput output;
    video.SetVideoOutput(&output);
    rhFileInput input;
    input.SetLinks(&video, &audio, &sound, &output);
    // The sound device mixes on its own thread (SDL's dummy driver when
    // the machine has no sound card).
    if (!mixer.OpenDevice()) {
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      mixer.OpenDevice();
    }
    // Both clocks start after the sound device is open and stop before the teardown, so only Init
    // and the playing count.
    const double cpu0 = ProcessSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    // After a successful Init, Process is polled about every 5 ms until it reports the end. The
    // limit of 60 seconds ends the loop if that report does not come.
    if (input.Init(Clip().c_str(), false) != 0) {
      state.SkipWithError("the clip does not play");
    } else {
      // The host's input loop.
      while (input.Process() != RH_STREAMIN_PLAYDONE &&
             std::chrono::steady_clock::now() - t0 < std::chrono::seconds(60))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double cpu = ProcessSeconds() - cpu0;
    // The input ends first, then the device closes, and the shared mixer pointer is cleared last.
    // The mixer is local to this iteration, so the pointer must not outlive it.
    input.Term(false);
    mixer.CloseDevice();
    rhBaseAudioOutput::SetMixer(nullptr);
    // For example, 0.9 s of processor time over 6 s of playing is 15 %. With several threads at
    // work the figure can pass 100.
    cpuShare = cpu / wall * 100.0;
    shown = output.shown;
    state.counters["cpu_percent_of_a_core"] = cpuShare;
  }
  std::printf(
      "video playback, 640 x 360 at 25 pictures/s with AAC sound in real time (%d cores): %.1f %% of one "
      "core, "
      "%d pictures shown [load %.1f]\n",
      cores, cpuShare, shown, Load());
}
// One iteration is enough, since each plays the clip through in real time.
BENCHMARK(BM_PlaybackCpu)->Arg(8)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
