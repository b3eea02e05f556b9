// Every generated movie read by the player's own MP4 reader: the eight
// career movies and the 75 lesson videos are there, each with its H.264
// track (640 x 360 or less, 24 pictures a second, 6 to 15 s), its AAC-LC
// track at 44.1 kHz in stereo, interleaved, the track flags the reader
// takes, and every sample readable.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/support/TestSupport.h"
#include "video/player/rhFileReader.h"

namespace fs = std::filesystem;

namespace {

TEST(ContentMovies, EveryGeneratedMovieReadsWithThePlayersReader) {
  const fs::path movies = fs::path(rhtest::BinaryDir()) / "game" / "movie";
  const std::set<std::string> careers = {"pcintro", "win",         "lose",      "hawgpen",
                                         "pitstop", "vaderaviviv", "hardtimes", "beachhouse"};
  int career = 0, lesson = 0;
  for (const auto& e : fs::recursive_directory_iterator(movies)) {
    if (!e.is_regular_file()) continue;
    const std::string name = e.path().filename().string(),
                      folder = e.path().parent_path().filename().string();
    SCOPED_TRACE(folder + "/" + name);
    ASSERT_EQ(e.path().extension(), ".mp4");
    if (folder == "career") {
      EXPECT_TRUE(careers.count(e.path().stem().string()));
      ++career;
    } else {
      ASSERT_EQ(folder, "lesson");
      EXPECT_EQ(name.rfind("rh4_", 0), 0u);
      EXPECT_NE(name.find("_Complete.mp4"), std::string::npos);
      EXPECT_NE(name, "rh4_204d_Complete.mp4");
      ++lesson;
    }
    rhFileReader r;
    ASSERT_EQ(r.Open(e.path().c_str()), 0);
    ASSERT_EQ(r.Parse(), 0);
    EXPECT_EQ(r.PreBuildOffsets(), 0) << "interleaved";
    const int video = r.GetVideoTrack(), audio = r.GetAudioTrack();
    ASSERT_GE(video, 0);
    ASSERT_GE(audio, 0);
    EXPECT_LE(r.GetWidth(), 640);
    EXPECT_LE(r.GetHeight(), 360);
    EXPECT_EQ(r.GetTrackHeader(video).versionFlags & 0xFFFFFF, 7u);
    EXPECT_EQ(r.GetTrackHeader(audio).versionFlags & 0xFFFFFF, 7u);
    const int pictures = r.GetNumSamples(video);
    EXPECT_GE(pictures, 17);
    const double seconds = double(pictures) / 24.0;
    EXPECT_GE(seconds, 6.0);
    EXPECT_LE(seconds, 15.0);
    // 24 a second: the second picture one 24th of a second after the first.
    EXPECT_NEAR(double(r.GetSampleTime(video, 1)) - double(r.GetSampleTime(video, 0)),
                r.GetTimeScale(video) / 24.0, 1.0);
    // AudioSpecificConfig: object type 2 (LC), rate index 4 (44,100 Hz), 2 channels.
    ASSERT_GE(r.GetAudioConfigSize(), 2);
    const uint8_t* c = r.GetAudioConfig();
    EXPECT_EQ(c[0] >> 3, 2);
    EXPECT_EQ((c[0] & 7) << 1 | c[1] >> 7, 4);
    EXPECT_EQ((c[1] >> 3) & 15, 2);
    EXPECT_EQ(r.GetTimeScale(audio), 44100.0);
    for (int i = 0; i < pictures; ++i) {
      uint8_t* data = nullptr;
      int length = 0;
      ASSERT_EQ(r.ReadVideoSample(video, i, &data, &length), 0) << "picture " << i;
      ASSERT_GT(length, 0);
    }
    for (int i = 0; i < r.GetNumSamples(audio); ++i) {
      uint8_t* data = nullptr;
      int length = 0;
      ASSERT_EQ(r.ReadAudioSample(audio, i, &data, &length), 0) << "sound " << i;
    }
  }
  EXPECT_EQ(career, 8);
  EXPECT_EQ(lesson, 75);
}

}  // namespace
