// The player's MP4 reader: sample tables of generated clips against ffprobe,
// the start-code form of the video samples, and a table of damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>

#include "media/player/rhFileReader.h"
#include "tests/media/player/Mp4BoxBuilder.h"
#include "tests/media/player/PlayerClips.h"
#include "tests/support/LogCapture.h"

namespace {

// One row of ffprobe's output; dts is in ticks of the stream's time base and pos is a byte offset
// in the file.
struct Packet {
  int stream;
  long long dts;
  long long size;
  long long pos;
};

std::vector<Packet> Probe(const std::string& path) {
  std::vector<Packet> out;
  std::istringstream in(playertest::Capture(
      "ffprobe -v error -show_entries packet=stream_index,dts,size,pos -of csv=p=0 '" + path + "'"));
  std::string line;
  while (std::getline(in, line)) {
    Packet p{};
    // A row counts only if all four numbers parse, so one with a missing value is dropped and the
    // sample counts compared later would differ.
    if (std::sscanf(line.c_str(), "%d,%lld,%lld,%lld", &p.stream, &p.dts, &p.size, &p.pos) == 4)
      out.push_back(p);
  }
  return out;
}

// The parameter is ClipSpec's moovFirst: true puts the movie box in front of the media data.
class Mp4ClipTest : public ::testing::TestWithParam<bool> {
 protected:
  rhtest::LogCapture log;
};

// ffmpeg writes the movie box after the media data by default and in front
// of it with faststart: both are read.
TEST_P(Mp4ClipTest, SampleTablesMatchFfprobe) {
  // Open, Parse and PreBuildOffsets run in this order before any sample is asked for. The reader's
  // tables are then compared entry by entry with ffprobe's packets, and last a few samples are
  // read to check their bytes and lengths.
  const std::string path = log.Dir().file("clip.mp4");
  playertest::ClipSpec spec;
  spec.moovFirst = GetParam();
  ASSERT_TRUE(playertest::MakeClip(path, spec));
  rhFileReader reader;
  ASSERT_EQ(reader.Open(path.c_str()), 0);
  ASSERT_EQ(reader.Parse(), 0);
  EXPECT_EQ(reader.PreBuildOffsets(), 0);
  const int v = reader.GetVideoTrack(), a = reader.GetAudioTrack();
  ASSERT_GE(v, 0);
  ASSERT_GE(a, 0);
  EXPECT_EQ(reader.GetWidth(), 160);
  EXPECT_EQ(reader.GetHeight(), 96);

  const std::vector<Packet> packets = Probe(path);
  std::vector<Packet> video, audio;
  // Relies on the clip having its video as stream 0; every other packet is taken for sound.
  for (const Packet& p : packets) (p.stream == 0 ? video : audio).push_back(p);
  ASSERT_EQ(reader.GetNumSamples(v), static_cast<int>(video.size()));
  ASSERT_EQ(reader.GetNumSamples(a), static_cast<int>(audio.size()));
  ASSERT_FALSE(video.empty());
  ASSERT_FALSE(audio.empty());
  for (size_t i = 0; i < video.size(); ++i) {
    SCOPED_TRACE("video sample " + std::to_string(i));
    EXPECT_EQ(reader.GetSampleSize(v, int(i)), uint32_t(video[i].size));
    EXPECT_EQ(reader.GetSampleOffset(v, int(i)), uint32_t(video[i].pos));
    // Video times are compared in ticks, unscaled, and counted from the first packet because the
    // reader's times start at 0.
    EXPECT_EQ(reader.GetSampleTime(v, int(i)), uint32_t(video[i].dts - video[0].dts));
  }
  // ffprobe shifts the sound by its edit list; the reader keeps decoding time.
  const double scale = reader.GetTimeScale(a);
  EXPECT_EQ(scale, 44100.0);
  for (size_t i = 0; i < audio.size(); ++i) {
    SCOPED_TRACE("audio sample " + std::to_string(i));
    EXPECT_EQ(reader.GetSampleSize(a, int(i)), uint32_t(audio[i].size));
    EXPECT_EQ(reader.GetSampleOffset(a, int(i)), uint32_t(audio[i].pos));
    // Audio times are in milliseconds. The expected value is computed in float and cut to an
    // integer, because double arithmetic could fall on the other side of a whole millisecond and
    // differ by one.
    EXPECT_EQ(reader.GetSampleTime(a, int(i)),
              uint32_t(float(audio[i].dts - audio[0].dts) * (1000.0f / float(scale))));
  }
  // The AudioSpecificConfig of AAC-LC, 44.1 kHz, stereo.
  ASSERT_GE(reader.GetAudioConfigSize(), 2);
  // The bits are 00010 for the object type (2), 0100 for the rate index (4) and 0010 for the
  // channels (2), then three zeros: 0x12 0x10.
  EXPECT_EQ(reader.GetAudioConfig()[0], 0x12);
  EXPECT_EQ(reader.GetAudioConfig()[1], 0x10);

  // Sample 0 carries the parameter sets in front, in start-code form; later
  // samples start with a start code.
  uint8_t* data = nullptr;
  int length = 0;
  ASSERT_EQ(reader.ReadVideoSample(v, 0, &data, &length), 0);
  const std::vector<uint8_t>& sps = reader.GetSPS(v);
  ASSERT_FALSE(sps.empty());
  // The 8 is two start codes, one before each parameter set.
  ASSERT_GT(length, int(8 + sps.size()));
  EXPECT_EQ(std::memcmp(data, "\0\0\0\1", 4), 0);
  EXPECT_EQ(std::memcmp(data + 4, sps.data(), sps.size()), 0);
  EXPECT_EQ(std::memcmp(data + 4 + sps.size(), "\0\0\0\1", 4), 0);
  EXPECT_EQ(length, int(8 + sps.size() + reader.GetPPS(v).size() + video[0].size));
  ASSERT_EQ(reader.ReadVideoSample(v, 1, &data, &length), 0);
  EXPECT_EQ(std::memcmp(data, "\0\0\0\1", 4), 0);
  EXPECT_EQ(length, int(video[1].size));  // 4-byte lengths become 4-byte start codes
  ASSERT_EQ(reader.ReadAudioSample(a, 2, &data, &length), 0);
  EXPECT_EQ(length, int(audio[2].size));
  // One past the last sample is refused, and both outputs are cleared so that no earlier pointer
  // or length remains.
  EXPECT_EQ(reader.ReadVideoSample(v, int(video.size()), &data, &length), -1);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(length, 0);
}

INSTANTIATE_TEST_SUITE_P(MoovLast, Mp4ClipTest, ::testing::Values(false));
INSTANTIATE_TEST_SUITE_P(MoovFirst, Mp4ClipTest, ::testing::Values(true));

// ---- hand-made files

struct Outcome {
  // The results of one read. The reader is the caller's own, not owned here, so it must outlive
  // the outcome.
  int parse = 0, build = 0;
  rhFileReader* reader = nullptr;
  std::string log;
};

// Builds the file, writes it and takes it through the reader's three steps. A failing step does
// not stop the next; both results are recorded for the caller to judge.
Outcome Read(rhtest::LogCapture& log, const playertest::Mp4Spec& spec, rhFileReader& reader) {
  const std::string path = log.Dir().file("made.mp4");
  rhtest::WriteWholeFile(path, playertest::BuildMp4(spec));
  log.Logger().SetDebugLevel(5);
  // Takes the text logged so far, to keep it out of o.log.
  log.Logged();
  Outcome o;
  o.reader = &reader;
  EXPECT_EQ(reader.Open(path.c_str()), 0);
  o.parse = reader.Parse();
  o.build = reader.PreBuildOffsets();
  o.log = log.Logged();
  return o;
}

std::string Sample(rhFileReader& r, bool video, int index) {
  uint8_t* data = nullptr;
  int length = 0;
  const int track = video ? r.GetVideoTrack() : r.GetAudioTrack();
  const int got = video ? r.ReadVideoSample(track, index, &data, &length)
                        : r.ReadAudioSample(track, index, &data, &length);
  if (got != 0) return "<none>";
  return std::string(reinterpret_cast<char*>(data), size_t(length));
}

// One row of the damage table: a change to a default spec, the expected result of Parse, and
// optional checks of the log and of the reader afterwards.
struct DamageCase {
  const char* name;
  std::function<void(playertest::Mp4Spec&)> damage;
  int parse;
  const char* logged;  // a text the reader logs, or null
  std::function<void(rhFileReader&)> check;
};

class Mp4DamageTest : public ::testing::TestWithParam<DamageCase> {
 protected:
  rhtest::LogCapture log;
};

// Each case starts from a fresh default spec, so damage does not add up. The result of
// PreBuildOffsets is not compared here; Mp4Interleave does that.
TEST_P(Mp4DamageTest, ReadsWhatIsSoundAndRefusesTheRest) {
  const DamageCase& c = GetParam();
  playertest::Mp4Spec spec;
  c.damage(spec);
  rhFileReader reader;
  const Outcome o = Read(log, spec, reader);
  EXPECT_EQ(o.parse, c.parse);
  if (c.logged) {
    EXPECT_NE(o.log.find(c.logged), std::string::npos) << o.log;
  }
  if (c.check) c.check(reader);
}

const std::string kStart("\0\0\0\1", 4);

// Every row expects Parse to return 0: a bad field costs the part it describes, not the file. Some
// counts are chosen to wrap in 32 bits. The stts count becomes 0x20000001, and times 8 bytes an
// entry that is 8, the size of the one real entry; the stsz count 0x40000002 times 4 is also 8. A
// check on the wrapped product would let them through. Track slots are the id minus one, logged in
// hex: id 17 shows as 11 and 10.
const DamageCase kDamageCases[] = {
    {"Sound", [](playertest::Mp4Spec&) {}, 0, nullptr,
     [](rhFileReader& r) {
       EXPECT_EQ(r.GetVideoTrack(), 0);
       EXPECT_EQ(r.GetAudioTrack(), 1);
       EXPECT_EQ(r.GetNumSamples(0), 3);
       // Three units come out, each behind its own start code: SPS, PPS and the stored picture
       // data without its length.
       EXPECT_EQ(Sample(r, true, 0), kStart + std::string("\x67\x42\xc0\x1e\xd9", 5) + kStart +
                                         std::string("\x68\xce\x3c\x80", 4) + kStart + "\x65\x88\x84");
       EXPECT_EQ(Sample(r, true, 2), kStart + "\x41\x9b");
       EXPECT_EQ(Sample(r, false, 2), "cccccc");
       EXPECT_EQ(Sample(r, false, 3), "ddd");
       EXPECT_EQ(r.GetSampleTime(1, 3), 69u);  // 3,072 ticks at 44.1 kHz: 69.66 ms
       // Two steps of 3600 ticks; unlike the sound above, video time is not turned into
       // milliseconds.
       EXPECT_EQ(r.GetSampleTime(0, 2), 7200u);
       EXPECT_STREQ(r.GetHandler().name, "VideoHandler");
     }},
    {"MdatFirst", [](playertest::Mp4Spec& s) { s.mdatFirst = true; }, 0, nullptr,
     [](rhFileReader& r) { EXPECT_EQ(Sample(r, false, 1), "bbbbb"); }},
    {"StrayBytesEndTheMovieBox", [](playertest::Mp4Spec& s) { s.moovTail = "12345678"; }, 0, nullptr,
     [](rhFileReader& r) { EXPECT_EQ(r.GetNumSamples(1), 4); }},
    {"TrackId17TakesSlot15", [](playertest::Mp4Spec& s) { s.audioTrackId = 17; }, 0, "Bad track ID 11 10",
     [](rhFileReader& r) { EXPECT_EQ(r.GetAudioTrack(), 15); }},
    {"TrackIdAtIntsEndTakesASpareSlot", [](playertest::Mp4Spec& s) { s.audioTrackId = 0x80000000u; }, 0,
     "Bad track ID 80000000 7fffffff", [](rhFileReader& r) { EXPECT_EQ(r.GetAudioTrack(), 15); }},
    {"MdhdVersion1", [](playertest::Mp4Spec& s) { s.mdhdVersion = 1; }, 0,
     "Version 1 of MDHD is not supported",
     [](rhFileReader& r) { EXPECT_EQ(r.GetTimeScale(r.GetVideoTrack()), 0.0); }},
    {"TkhdFlags3", [](playertest::Mp4Spec& s) { s.tkhdFlags = 3; }, 0, "Version 3 of TKHD is not supported",
     [](rhFileReader& r) { EXPECT_EQ(r.GetWidth(), 0); }},
    {"HandlerNameCutTo31", [](playertest::Mp4Spec& s) { s.hdlrName = std::string(40, 'n'); }, 0, nullptr,
     [](rhFileReader& r) { EXPECT_EQ(std::string(r.GetHandler().name), std::string(31, 'n')); }},
    {"SttsCountPastItsBox", [](playertest::Mp4Spec& s) { s.sttsCountExtra = 0x20000000; }, 0,
     "STTS - entry count 536870913 larger than its box, 1 read",
     [](rhFileReader& r) { EXPECT_EQ(r.GetSampleTime(0, 1), 3600u); }},
    {"StszCountPastItsBox", [](playertest::Mp4Spec& s) { s.stszCountExtra = 0x3fffffff; }, 0,
     "STSZ - entry count", [](rhFileReader& r) { EXPECT_EQ(r.GetNumSamples(0), 3); }},
    {"StcoCountPastItsBox", [](playertest::Mp4Spec& s) { s.stcoCountExtra = 1000; }, 0, "STCO - entry count",
     [](rhFileReader& r) { EXPECT_EQ(Sample(r, true, 1), kStart + "\x41\x9a"); }},
    {"StscCountPastItsBox", [](playertest::Mp4Spec& s) { s.stscCountExtra = 0xffffff; }, 0,
     "STSC - entry count", nullptr},
    {"FirstChunkPastTheChunks", [](playertest::Mp4Spec& s) { s.stscFirstChunk = 9; }, 0, nullptr,
     [](rhFileReader& r) { EXPECT_EQ(Sample(r, true, 0), "<none>"); }},
    {"SampleRunsPastTheFile", [](playertest::Mp4Spec& s) { s.lastVideoSizeExtra = 1000; }, 0, nullptr,
     [](rhFileReader& r) {
       // The stored size is 1006 while only 6 bytes of the sample and 18 of sound are left in the
       // file. The samples before it stay readable.
       EXPECT_EQ(Sample(r, true, 2), "<none>");
       EXPECT_EQ(Sample(r, true, 1), kStart + "\x41\x9a");
     }},
    {"SpsLongerThanItsBox", [](playertest::Mp4Spec& s) { s.spsLengthExtra = 4000; }, 0,
     "AVCC - sequence parameter set longer than its box",
     [](rhFileReader& r) { EXPECT_TRUE(r.GetSPS(r.GetVideoTrack()).empty()); }},
    {"ConfigLongerThanItsBox", [](playertest::Mp4Spec& s) { s.configLengthExtra = 100; }, 0,
     "MP4A - decoder configuration longer than its box",
     [](rhFileReader& r) { EXPECT_EQ(r.GetAudioConfigSize(), 0); }},
    {"NalLengthPastTheSample",
     [](playertest::Mp4Spec& s) { s.videoSamples[1] = std::string("\0\0\0\2\x41\x9a\0\0\0\x50\x01", 11); }, 0,
     nullptr,
     [](rhFileReader& r) {
       // The second unit claims 0x50, or 80, bytes with one left. The unit before it is converted,
       // and the last five bytes come back as stored.
       EXPECT_EQ(Sample(r, true, 1), kStart + "\x41\x9a" + std::string("\0\0\0\x50\x01", 5));
     }},
    {"OneByteNalLengths",
     [](playertest::Mp4Spec& s) {
       s.nalLengthSize = 1;
       // Octal escapes are used because \x1a would read as one byte. Only this sample gets
       // one-byte lengths, so it is the only one checked.
       s.videoSamples[1] = std::string("\1a\1b\1c\1d\1e\1f\1g\1h", 16);
     },
     0, nullptr,
     [](rhFileReader& r) {
       // Every unit grows by three bytes, from 16 stored to 40 read, so the output needs more room
       // than the stored size.
       EXPECT_EQ(Sample(r, true, 1), kStart + "a" + kStart + "b" + kStart + "c" + kStart + "d" + kStart +
                                         "e" + kStart + "f" + kStart + "g" + kStart + "h");
     }},
    {"SeventeenTracks", [](playertest::Mp4Spec& s) { s.extraTracks = 15; }, 0,
     "no track slot left, track refused",
     [](rhFileReader& r) {
       // Ids 3 to 17 follow the usual two, which makes 17 tracks for 16 slots; the refusal must
       // leave the first two in place.
       EXPECT_EQ(r.GetVideoTrack(), 0);
       EXPECT_EQ(r.GetAudioTrack(), 1);
     }},
    {"NotInterleaved", [](playertest::Mp4Spec& s) { s.audioGap = 300000 - 19; }, 0,
     "MP4 file does not seem to be interleaved", nullptr},
};

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Mp4Reader, Mp4DamageTest, ::testing::ValuesIn(kDamageCases),
                         [](const ::testing::TestParamInfo<DamageCase>& i) {
                           return std::string(i.param.name);
                         });

TEST(Mp4Interleave, FirstSamplesAQuarterMegabyteApartPass) {
  rhtest::LogCapture log;
  playertest::Mp4Spec spec;
  // The default video samples take 7 + 6 + 6 = 19 bytes, so the first audio sample lies exactly
  // 262144 bytes after the first video sample. The second file puts them 300000 apart, which
  // fails.
  spec.audioGap = 262144 - 19;
  rhFileReader reader;
  const Outcome o = Read(log, spec, reader);
  EXPECT_EQ(o.build, 0);
  EXPECT_EQ(o.log.find("interleaved"), std::string::npos);
  spec.audioGap = 300000 - 19;
  rhFileReader far;
  EXPECT_EQ(Read(log, spec, far).build, -1);
}

// Box sizes that do not fit their parent, a file cut short, and an empty file.
TEST(Mp4Broken, StructureErrorsAreRefused) {
  rhtest::LogCapture log;
  const std::string good = playertest::BuildMp4(playertest::Mp4Spec{});
  // find gives the place of the type; the size field is the four bytes before it. This is the
  // video track, the first in the file.
  const size_t trak = good.find("trak") - 4;
  std::string grown = good;
  // Four bytes replace four, so nothing else moves and only the claimed size is wrong.
  grown.replace(trak, 4, playertest::Be32(0x7fffff00));
  struct Case {
    const char* name;
    // Half of the file ends inside moov, which is far larger than the media data after it. The
    // first 24 bytes are exactly the ftyp box, so there the search for the next box fails.
    std::string bytes;
    int parse;
    const char* logged;
  } cases[] = {
      {"TrakPastMoov", grown, -1, "Error decoding MOOV box"},
      {"Cut", good.substr(0, good.size() / 2), -1, "Error decoding MOOV box"},
      {"Empty", "", -1, "Read error trying to find 66747970 box"},
      {"NoMoov", good.substr(0, 24), -1, "Read error trying to find 6d6f6f76 box"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = log.Dir().file(std::string(c.name) + ".mp4");
    rhtest::WriteWholeFile(path, c.bytes);
    rhFileReader reader;
    log.Logged();
    // Opening succeeds even for the empty file; the error comes from Parse.
    ASSERT_EQ(reader.Open(path.c_str()), 0);
    EXPECT_EQ(reader.Parse(), c.parse);
    EXPECT_NE(log.Logged().find(c.logged), std::string::npos);
    // After a refused file, slot 0 must report no samples rather than part of a table.
    EXPECT_EQ(reader.GetNumSamples(0), 0);
  }
  rhFileReader missing;
  EXPECT_EQ(missing.Open(log.Dir().file("none.mp4").c_str()), -1);
  // Parse after a failed Open must also return an error.
  EXPECT_EQ(missing.Parse(), -1);
}

}  // namespace
