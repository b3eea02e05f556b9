/*
 * Drives the CD-audio functions against a fake drive that answers from plain fields and records
 * each play request. The functions keep their state between calls, so the fixture installs and
 * opens the drive before a test and takes it out again afterwards. The tests then compare the
 * ranges sent to the drive, the current track and the reported state, which depends on both the
 * last command and the drive's mode.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/cdaudio/CdAudio.h"
#include "app/cdaudio/CdDrive.h"
#include "tests/support/LogCapture.h"

namespace {

// Each call succeeds; a test changes audio, media or mode to alter what the drive reports.
struct FakeDrive : CdDrive {
  std::vector<bool> audio = {true, true, true};
  bool media = true;
  CdMode mode = CD_MODE_PLAYING;
  std::vector<std::pair<uint32_t, uint32_t>> plays;
  int stops = 0;
  bool Open() override { return true; }
  bool Stop() override {
    ++stops;
    return true;
  }
  bool SetTimeFormatTmsf() override { return true; }
  // A fixed place, 1 minute 30 seconds into track 2, which a resumed play has to start from.
  bool GetPosition(uint32_t* p) override {
    *p = CdTmsf(2, 1, 30, 0);
    return true;
  }
  bool Play(uint32_t from, uint32_t to) override {
    plays.push_back({from, to});
    return true;
  }
  bool IsMediaPresent(bool* p) override {
    *p = media;
    return true;
  }
  bool GetTrackCount(int* c) override {
    *c = (int)audio.size();
    return true;
  }
  // Tracks count from 1, so the range is checked before audio[t - 1] is read; a track outside it
  // is no audio track.
  bool IsAudioTrack(int t, bool* a) override {
    *a = t >= 1 && t <= (int)audio.size() && audio[t - 1];
    return true;
  }
  bool GetTrackLength(int, uint32_t* msf) override {
    *msf = 0x00201003;  // 3 minutes, 16 seconds, 32 frames
    return true;
  }
  bool GetMode(CdMode* m) override {
    *m = mode;
    return true;
  }
};

class CdAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    log.Logger().SetDebugLevel(7);
    // The drive has to be in place before CDOpen, which opens whichever one is set.
    CDSetDrive(&drive);
    ASSERT_TRUE(CDOpen());
  }
  // Runs before the drive member is destroyed, so no pointer to it is left for the next test.
  void TearDown() override { CDSetDrive(nullptr); }
  rhtest::LogCapture log;
  FakeDrive drive;
};

TEST(CdAudioSystem, TheSystemDriveHasNoCdAudio) {
  rhtest::LogCapture log;
  CDSetDrive(nullptr);
  EXPECT_FALSE(CDOpen());
  EXPECT_TRUE(log.Contains("CDOpen - this system has no CD-audio device"));
  EXPECT_FALSE(CDPlay(1));
  EXPECT_FALSE(CDPlayNext());
  EXPECT_EQ(CDGetState(), CD_CLOSED);
}

TEST_F(CdAudio, PlaysATrackToItsEndAndResumesWhereItPaused) {
  ASSERT_TRUE(CDPlay(2));
  ASSERT_EQ(drive.plays.size(), 1u);
  EXPECT_EQ(drive.plays[0].first, CdTmsf(2, 0, 0, 0));
  // The end is the track's length moved up one byte with the track in the low byte: 0x00201003
  // becomes 0x20100300, and track 2 makes it 0x20100302.
  EXPECT_EQ(drive.plays[0].second, 0x20100302u);
  EXPECT_TRUE(log.Contains("CD From 2, To 20100302"));
  EXPECT_EQ(CDGetState(), CD_PLAYING);
  ASSERT_TRUE(CDPause());
  // With -1 play goes on from the drive's position instead of the start of a track.
  EXPECT_TRUE(CDPlay(-1));
  EXPECT_EQ(drive.plays.back().first, CdTmsf(2, 1, 30, 0));
}

TEST_F(CdAudio, EveryReasonMustBeLiftedBeforePlayGoesOn) {
  ASSERT_TRUE(CDPlay(1));
  // Two reasons hold the pause at once. Play is refused meanwhile, lifting reason 1 changes
  // nothing because 2 still holds, and lifting 2 sends the second play request.
  EXPECT_TRUE(CDPauseFor(1));
  EXPECT_TRUE(CDPauseFor(2));
  EXPECT_FALSE(CDPlay(1));
  EXPECT_FALSE(CDResumeFor(1));
  EXPECT_EQ(drive.plays.size(), 1u);
  EXPECT_TRUE(CDResumeFor(2));
  EXPECT_EQ(drive.plays.size(), 2u);
}

TEST_F(CdAudio, NextSkipsDataTracksAndGivesUpAfterOneRound) {
  // Track 2 is data: next goes from 1 to 3, then wraps to 1, and previous wraps back to 3.
  drive.audio = {true, false, true};
  ASSERT_TRUE(CDPlay(1));
  ASSERT_TRUE(CDPlayNext());
  EXPECT_EQ(CDGetCurrentTrack(), 3);
  ASSERT_TRUE(CDPlayNext());
  EXPECT_EQ(CDGetCurrentTrack(), 1);
  ASSERT_TRUE(CDPlayPrevious());
  EXPECT_EQ(CDGetCurrentTrack(), 3);
  drive.audio = {false, false, false};
  // With no audio track left the search must end by itself, and without sending the drive
  // anything.
  const size_t plays = drive.plays.size();
  EXPECT_FALSE(CDPlayNext());
  EXPECT_EQ(drive.plays.size(), plays);
}

TEST_F(CdAudio, PollingTheDriveMode) {
  ASSERT_TRUE(CDPlay(1));
  // Stopped at the end of the disc while nothing paused it: still playing.
  drive.mode = CD_MODE_STOPPED;
  EXPECT_EQ(CDGetState(), CD_PLAYING);
  // The drive's own pause is reported although CDPause was never called.
  drive.mode = CD_MODE_PAUSED;
  EXPECT_EQ(CDGetState(), CD_PAUSED);
  drive.mode = CD_MODE_OPEN;
  EXPECT_EQ(CDGetState(), CD_STOPPED);
  // Stopped stays stopped whatever the drive says.
  drive.mode = CD_MODE_PLAYING;
  EXPECT_EQ(CDGetState(), CD_STOPPED);
  EXPECT_TRUE(CDClose());
  EXPECT_TRUE(log.Contains("*** CD ABORT ***"));
}

}  // namespace
