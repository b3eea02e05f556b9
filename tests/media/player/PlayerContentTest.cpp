// Every generated movie read by the player's own MP4 reader: the eight
// career movies and the 75 lesson videos are there, each with its H.264
// track (854 x 480, 12 pictures a second; a career movie 6 to 20 s,
// a lesson video 15 to 60 s and long enough for its narration), its AAC-LC
// track at 44.1 kHz in stereo, interleaved, the track flags the reader
// takes, and every sample readable; no two lesson videos open on the same
// picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "media/player/rhBaseOutput.h"
#include "media/player/rhCodec.h"
#include "media/player/rhFileReader.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr double kFps = 12.0;

// The generator's note of each movie's narration length, by file name.
std::map<std::string, double> NarrationSeconds() {
  std::map<std::string, double> out;
  std::ifstream in(fs::path(rhtest::BinaryDir()) / "content-gen" / "moviegen" / "movie" / ".timing.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream row(line);
    std::string path;
    double narration = 0, seconds = 0;
    if (row >> path >> narration >> seconds) out[fs::path(path).filename().string()] = narration;
  }
  return out;
}

TEST(ContentMovies, EveryGeneratedMovieReadsWithThePlayersReader) {
  const fs::path movies = fs::path(rhtest::BinaryDir()) / "game" / "movie";
  const std::set<std::string> careers = {"pcintro", "win",         "lose",      "hawgpen",
                                         "pitstop", "vaderaviviv", "hardtimes", "beachhouse"};
  const std::map<std::string, double> narration = NarrationSeconds();
  ASSERT_EQ(narration.size(), 83u) << "the generator's timing note";
  std::map<std::string, std::string> firstPictures;  // bytes -> video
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
    EXPECT_EQ(r.GetWidth(), 854);
    EXPECT_EQ(r.GetHeight(), 480);
    EXPECT_EQ(r.GetTrackHeader(video).versionFlags & 0xFFFFFF, 7u);
    EXPECT_EQ(r.GetTrackHeader(audio).versionFlags & 0xFFFFFF, 7u);
    const int pictures = r.GetNumSamples(video);
    EXPECT_GE(pictures, 17);
    const double seconds = double(pictures) / kFps;
    EXPECT_GE(seconds, folder == "career" ? 6.0 : 15.0);
    EXPECT_LE(seconds, folder == "career" ? 20.0 : 60.0);
    // 12 a second: the second picture one 12th of a second after the first.
    EXPECT_NEAR(double(r.GetSampleTime(video, 1)) - double(r.GetSampleTime(video, 0)),
                r.GetTimeScale(video) / kFps, 1.0);
    // The narration (spoken from 0.6 s) ends before the video does, and a
    // lesson's leaves no long silence after it.
    const auto spoken = narration.find(name);
    ASSERT_NE(spoken, narration.end()) << "no narration noted";
    EXPECT_GT(spoken->second, 4.0) << "spoken";
    EXPECT_GE(seconds, 0.6 + spoken->second);
    if (folder == "lesson") {
      EXPECT_LE(seconds, std::max(15.0, 0.6 + spoken->second + 25.0));
    }
    // The sound runs as long as the pictures.
    EXPECT_NEAR(double(r.GetNumSamples(audio)) * 1024.0 / 44100.0, seconds, 0.5);
    if (folder == "lesson") {
      uint8_t* data = nullptr;
      int length = 0;
      ASSERT_EQ(r.ReadVideoSample(video, 0, &data, &length), 0);
      const std::string first(reinterpret_cast<const char*>(data), size_t(length));
      const auto same = firstPictures.emplace(first, name);
      EXPECT_TRUE(same.second) << "opens on the same picture as " << same.first->second;
    }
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

// Whether an H.264 sample as the reader gives it (NAL units behind start
// codes) holds an IDR picture: one that decodes without those before it.
bool IsKeyPicture(const uint8_t* data, int length) {
  for (int at = 0; at + 3 < length; ++at)
    if (data[at] == 0 && data[at + 1] == 0 && data[at + 2] == 1 && (data[at + 3] & 0x1F) == 5) return true;
  return false;
}

// Every lesson's key pictures through the player's own decoder: the rows
// under the picture are a band with no colour in it (no cloth, no ball, no
// rail: the words lie on black), and the narration's words show in that band.
TEST(ContentMovies, LessonSubtitlesLieInABandBelowTheTable) {
  constexpr int kPictureRows = 400;
  const fs::path lessons = fs::path(rhtest::BinaryDir()) / "game" / "movie" / "lesson";
  int videos = 0;
  for (const auto& e : fs::directory_iterator(lessons)) {
    if (e.path().extension() != ".mp4") continue;
    SCOPED_TRACE(e.path().filename().string());
    ++videos;
    rhFileReader r;
    ASSERT_EQ(r.Open(e.path().c_str()), 0);
    ASSERT_EQ(r.Parse(), 0);
    const int track = r.GetVideoTrack();
    ASSERT_GE(track, 0);
    rhDiscardOutput output;
    rhFFH264Dec dec(false);
    dec.SetVideoOutput(&output);
    dec.Reset();
    dec.SetTimeScale(float(r.GetTimeScale(track)));
    int looked = 0, worded = 0, clothAbove = 0;
    bool opened = false;
    for (int i = 0; i < r.GetNumSamples(track); ++i) {
      rhSample s;
      uint8_t* data = nullptr;
      ASSERT_EQ(r.ReadVideoSample(track, i, &data, &s.length), 0);
      if (!IsKeyPicture(data, s.length)) continue;
      s.data = data;
      s.time = int(r.GetSampleTime(track, i));
      if (!opened) {
        // The first sample opens the decoder; the same again gives its picture.
        ASSERT_EQ(dec.Decode(s), 1);
        opened = true;
      }
      dec.Decode(s);
      const uint8_t *y = dec.GetY(), *u = dec.GetU(), *v = dec.GetV();
      ASSERT_NE(y, nullptr);
      ASSERT_EQ(dec.GetWidth(), 854);
      ++looked;
      int coloured = 0, bright = 0;
      for (int row = kPictureRows; row < 480; row += 2)
        for (int x = 0; x < 854; x += 2) {
          const int c = (row / 2) * dec.GetUVLineSize() + x / 2;
          if (std::abs(u[c] - 128) > 10 || std::abs(v[c] - 128) > 10) ++coloured;
          if (y[row * dec.GetYLineSize() + x] > 180) ++bright;
        }
      EXPECT_EQ(coloured, 0) << "colour in the subtitle band at picture " << i;
      if (bright > 60) ++worded;
      // The cloth (green: blue and red differences both low) comes down near the band.
      bool near = false;
      for (int row = kPictureRows - 100; row < kPictureRows && !near; row += 8) {
        int green = 0;
        for (int x = 0; x < 854; x += 2) {
          const int c = (row / 2) * dec.GetUVLineSize() + x / 2;
          if (u[c] < 124 && v[c] < 124) ++green;
        }
        near = green > 854 / 2 / 3;
      }
      if (near) ++clothAbove;
    }
    ASSERT_GE(looked, 5);
    EXPECT_GE(worded * 2, looked) << "words in the band in " << worded << " of " << looked << " pictures";
    EXPECT_GE(clothAbove * 2, looked)
        << "the cloth just above the band in " << clothAbove << " of " << looked;
  }
  EXPECT_EQ(videos, 75);
}

}  // namespace
