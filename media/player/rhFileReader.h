#pragma once
// The MP4 reader: the movie box of an ISO media file decoded in memory, up
// to 16 tracks with their sample tables, the video track (H.264 in avc1
// entries) and the audio track (AAC in mp4a entries), and single samples:
// AAC access units as stored, H.264 access units in start-code form with the
// parameter sets in front of sample 0. Only version 0 boxes are read; every
// count and length the file gives is bounded by the box that holds it.
#include <cstdint>
#include <memory>
#include <vector>

class rhMemFile;

class rhFileReader {
 public:
  static constexpr int kTracks = 16;
  static constexpr int kInterleaveBytes = 262144;

  struct MovieHeader {
    uint32_t versionFlags = 0, creation = 0, modification = 0, timeScale = 0, duration = 0, rate = 0;
    uint16_t volume = 0;
    uint32_t nextTrackId = 0;
  };
  struct TrackHeader {
    uint32_t versionFlags = 0, creation = 0, modification = 0, trackId = 0, duration = 0;
    uint16_t layer = 0, alternateGroup = 0, volume = 0;
    uint32_t matrix[9] = {};
    uint32_t width = 0, height = 0;  // 16.16 fixed point
  };
  struct MediaHeader {
    uint32_t versionFlags = 0, creation = 0, modification = 0, timeScale = 0, duration = 0;
    uint16_t language = 0, quality = 0;
  };
  struct Handler {
    uint32_t versionFlags = 0, preDefined = 0, type = 0;
    char name[32] = {};
  };
  struct VisualEntry {
    uint16_t width = 0, height = 0;
    uint32_t hResolution = 0, vResolution = 0;
    uint16_t frameCount = 0, depth = 0;
    char compressor[33] = {};
  };

  rhFileReader();
  virtual ~rhFileReader();
  rhFileReader(const rhFileReader&) = delete;
  rhFileReader& operator=(const rhFileReader&) = delete;

  int Open(const char* path);
  int Parse();
  // Builds the tables of the audio and video tracks; -1 (not fatal) when the
  // file does not seem to be interleaved.
  int PreBuildOffsets();
  // 0 with the reader's own buffer (valid until the next read) and its
  // length, or -1 with null and 0.
  int ReadVideoSample(int track, int index, uint8_t** data, int* length);
  int ReadAudioSample(int track, int index, uint8_t** data, int* length);
  void Close();

  int GetVideoTrack() const { return m_videoTrack; }
  int GetAudioTrack() const { return m_audioTrack; }
  int GetWidth() const;
  int GetHeight() const;
  double GetTimeScale(int track) const;
  int GetNumSamples(int track) const;
  // Video: media ticks; audio: milliseconds (once the tables are built).
  uint32_t GetSampleTime(int track, int index);
  uint32_t GetSampleOffset(int track, int index);
  uint32_t GetSampleSize(int track, int index) const;
  // The sample's bytes run past the end of the file (a file cut short): no
  // later read can give it.
  bool LiesPastEnd(int track, int index);
  const uint8_t* GetAudioConfig() const { return m_audioConfig.data(); }
  int GetAudioConfigSize() const { return static_cast<int>(m_audioConfig.size()); }
  const std::vector<uint8_t>& GetSPS(int track) const { return m_tracks[Slot(track)].sps; }
  const std::vector<uint8_t>& GetPPS(int track) const { return m_tracks[Slot(track)].pps; }
  const TrackHeader& GetTrackHeader(int track) const { return m_tracks[Slot(track)].header; }
  const Handler& GetHandler() const { return m_handler; }

 private:
  struct Track {
    bool used = false;
    TrackHeader header;
    MediaHeader media;
    std::vector<uint32_t> stts;  // pairs: count, delta
    std::vector<uint32_t> sizes;
    std::vector<uint32_t> stsc;  // triples: first chunk, samples per chunk, description
    std::vector<uint32_t> chunks;
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> times;
    bool built = false;
    std::vector<uint8_t> sps, pps;
  };
  struct Box;
  static int Slot(int track) { return track >= 0 && track < kTracks ? track : 0; }
  bool ValidTrack(int track) const { return track >= 0 && track < kTracks && m_tracks[track].used; }

  bool FindBox(uint32_t type, uint32_t* size);
  void SkipTo(int64_t position);
  int Walk(uint32_t parent, const uint8_t* data, uint32_t length);
  int Child(uint32_t parent, uint32_t type, const uint8_t* data, uint32_t length);
  int DecodeMVHD(const uint8_t* p, uint32_t n);
  int DecodeTKHD(const uint8_t* p, uint32_t n);
  int DecodeMDHD(const uint8_t* p, uint32_t n);
  int DecodeHDLR(const uint8_t* p, uint32_t n);
  int DecodeVMHD(const uint8_t* p, uint32_t n);
  int DecodeSMHD(const uint8_t* p, uint32_t n);
  int DecodeHMHD(const uint8_t* p, uint32_t n);
  int DecodeSTSD(const uint8_t* p, uint32_t n);
  int DecodeSTTS(const uint8_t* p, uint32_t n);
  int DecodeSTSC(const uint8_t* p, uint32_t n);
  int DecodeSTSZ(const uint8_t* p, uint32_t n);
  int DecodeSTCO(const uint8_t* p, uint32_t n);
  int DecodeAVC1(const uint8_t* p, uint32_t n);
  int DecodeAVCC(const uint8_t* p, uint32_t n);
  int DecodeMP4A(const uint8_t* p, uint32_t n);
  void Build(int track, bool audio);
  int ReadSample(int track, int index, std::vector<uint8_t>& into);

  int m_fileSize = 0;
  std::unique_ptr<rhMemFile> m_file;
  MovieHeader m_movie;
  Handler m_handler;
  VisualEntry m_visual;
  Track m_tracks[kTracks];
  int m_current = -1;
  int m_nextSpare = kTracks - 1;
  int m_videoTrack = -1;
  int m_audioTrack = -1;
  std::vector<uint8_t> m_out, m_raw;
  int m_nalLengthSize = 4;
  std::vector<uint8_t> m_audioConfig;
};
