// The video player's MP4 reader: the box structure, the sample tables and
// every sample of the video and audio tracks, in start-code form.
#include <cstdint>
#include <string>

#include "media/player/rhFileReader.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/media/player/Mp4BoxBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool seeded = [] {
    // The hand-made two-track file the reader's tests start from.
    const std::string made = playertest::BuildMp4(playertest::Mp4Spec{});
    rhfuzz::WriteSeed("made.mp4", made.data(), made.size());
    return true;
  }();
  (void)seeded;
  const std::string path = rhfuzz::WriteInput("movie.mp4", data, size);
  rhFileReader reader;
  if (reader.Open(path.c_str()) != 0) return 0;
  if (reader.Parse() != 0) return 0;
  reader.PreBuildOffsets();
  reader.GetWidth();
  for (int track : {reader.GetVideoTrack(), reader.GetAudioTrack()}) {
    if (track < 0) continue;
    const int count = reader.GetNumSamples(track);
    for (int i = 0; i < count && i < 4096; ++i) {
      uint8_t* sample = nullptr;
      int length = 0;
      if (track == reader.GetVideoTrack())
        reader.ReadVideoSample(track, i, &sample, &length);
      else
        reader.ReadAudioSample(track, i, &sample, &length);
      reader.GetSampleTime(track, i);
    }
  }
  return 0;
}
