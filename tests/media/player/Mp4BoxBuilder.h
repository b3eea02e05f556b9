/*
 * Turns a plain struct of field values into the bytes of an MP4 file, with no encoder involved.
 * The integer helpers write big-endian fields, Box puts size and type in front of a payload, and
 * nesting those calls gives each parent a size that matches its real content. Trak makes the boxes
 * that tracks share; BuildMp4 makes the sample tables and codec boxes and lays out the file. The
 * spec's fields ending in Extra change only a stored count or length, not the bytes behind it,
 * which is how a box comes to claim more than it holds.
 */
#pragma once
// Hand-made MP4 files for the reader's tests: boxes assembled from their
// fields, so a test can damage one field and see what the reader does.
#include <cstdint>
#include <string>
#include <vector>

namespace playertest {

// Most significant byte first, each cast keeping the low eight bits: 20 gives 00 00 00 14.
inline std::string Be32(uint32_t v) {
  return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}
// Stores only the low 16 bits of its argument: 4005 gives 0f a5.
inline std::string Be16(uint32_t v) { return std::string{char(v >> 8), char(v)}; }
// The size counts itself and the type, so a 12-byte payload gives 20. Exactly four characters of
// type are read.
inline std::string Box(const char* type, const std::string& payload) {
  return Be32(uint32_t(payload.size() + 8)) + std::string(type, 4) + payload;
}
inline std::string Zeros(size_t n) { return std::string(n, '\0'); }

// The fields of a two-track file (video track 1, audio track 2) that the
// tests damage; the defaults make a sound file of 3 video and 4 audio samples.
struct Mp4Spec {
  uint32_t videoTrackId = 1, audioTrackId = 2;
  // Written as the whole first word of tkhd, so the top byte is the version and the rest are the
  // flags.
  uint32_t tkhdFlags = 7;
  uint32_t mdhdVersion = 0;
  uint32_t videoScale = 90000, audioScale = 44100;
  std::string sps = std::string("\x67\x42\xc0\x1e\xd9", 5), pps = std::string("\x68\xce\x3c\x80", 4);
  int spsLengthExtra = 0;  // added to the stored SPS length
  // Changes only the size declared in avcC, stored there as size minus one. The samples keep their
  // own prefixes, so a test that sets this must also rewrite the samples it reads.
  uint8_t nalLengthSize = 4;
  // Each sample is a length followed by that many bytes. The explicit string sizes are needed
  // because the text starts with a NUL, where a plain literal would end.
  std::vector<std::string> videoSamples = {std::string("\0\0\0\3\x65\x88\x84", 7),
                                           std::string("\0\0\0\2\x41\x9a", 6),
                                           std::string("\0\0\0\2\x41\x9b", 6)};
  std::vector<std::string> audioSamples = {"aaaa", "bbbbb", "cccccc", "ddd"};
  // These raise the entry counts of the video track's tables only; no entries are added.
  uint32_t sttsCountExtra = 0, stszCountExtra = 0, stcoCountExtra = 0, stscCountExtra = 0;
  // Chunk numbers start at 1. There is one video chunk per sample, so with three samples a value
  // of 9 covers no chunk.
  uint32_t stscFirstChunk = 1;
  uint32_t lastVideoSizeExtra = 0;  // added to the last video sample's stored size
  uint32_t audioDelta = 1024;
  std::string hdlrName = "VideoHandler";
  std::string audioConfig = std::string("\x12\x10", 2);
  int configLengthExtra = 0;
  int extraTracks = 0;    // further empty tracks, ids from 3
  std::string moovTail;   // stray bytes at the end of moov
  uint32_t audioGap = 0;  // bytes between the video and the audio data
  bool mdatFirst = false;
};

// The handler picks the time scale: "vide" takes videoScale, all others audioScale. The 160 x 96
// size, in 16.16 fixed point, and hdlrName go into every track, sound included.
inline std::string Trak(uint32_t id, const Mp4Spec& s, const std::string& handler,
                        const std::string& mediaHeader, const std::string& stsd, const std::string& stbl) {
  std::string tkhd = Be32(s.tkhdFlags) + Be32(0) + Be32(0) + Be32(id) + Be32(0) + Be32(1000) + Zeros(8) +
                     Be16(0) + Be16(0) + Be16(0x100) + Be16(0) + Be32(0x10000) + Zeros(12) + Be32(0x10000) +
                     Zeros(12) + Be32(0x40000000) + Be32(160u << 16) + Be32(96u << 16);
  std::string mdhd = Be32(s.mdhdVersion << 24) + Be32(0) + Be32(0) +
                     Be32(handler == "vide" ? s.videoScale : s.audioScale) + Be32(1000) + Be16(0x55c4) +
                     Be16(0);
  // Brings the box from 24 to the 36 bytes of a version 1 header; the fields in front keep their
  // version 0 places.
  if (s.mdhdVersion == 1) mdhd += Zeros(12);
  std::string hdlr = Be32(0) + Be32(0) + handler + Zeros(12) + s.hdlrName + std::string(1, '\0');
  std::string minf = mediaHeader + Box("dinf", Box("dref", Be32(0) + Be32(0))) + Box("stbl", stsd + stbl);
  return Box("trak",
             Box("tkhd", tkhd) + Box("mdia", Box("mdhd", mdhd) + Box("hdlr", hdlr) + Box("minf", minf)));
}

// The whole file; offsets of the samples follow from the layout.
inline std::string BuildMp4(const Mp4Spec& s) {
  const std::string ftyp = Box("ftyp", std::string("isom") + Be32(0x200) + "isomavc1");
  std::string videoData, audioData;
  for (const auto& v : s.videoSamples) videoData += v;
  for (const auto& a : s.audioSamples) audioData += a;
  const std::string mdatPayload = videoData + Zeros(s.audioGap) + audioData;

  // Builds moov for media data whose box starts at mdatStart; the 8 added below skips that box's
  // header. With mdat right after the 24-byte ftyp, video starts at 32 and, with the default
  // samples and no gap, audio at 51.
  auto make = [&](uint32_t mdatStart) {
    const uint32_t videoAt = mdatStart + 8, audioAt = videoAt + uint32_t(videoData.size()) + s.audioGap;
    // Video: one sample per chunk; audio: two chunks of two samples.
    std::string avcc = std::string("\x01\x42\xc0\x1e", 4) + char(0xfc | (s.nalLengthSize - 1)) + char(0xe1) +
                       Be16(uint32_t(int(s.sps.size()) + s.spsLengthExtra)) + s.sps + char(1) +
                       Be16(uint32_t(s.pps.size())) + s.pps;
    std::string avc1 = Zeros(6) + Be16(1) + Zeros(16) + Be16(160) + Be16(96) + Be32(0x480000) +
                       Be32(0x480000) + Be32(0) + Be16(1) + Zeros(32) + Be16(24) + Be16(0xffff) +
                       Box("avcC", avcc);
    std::string videoStsd = Box("stsd", Be32(0) + Be32(1) + Box("avc1", avc1));
    const uint32_t nv = uint32_t(s.videoSamples.size());
    // The second word is the common sample size; 0 means that a size for each sample follows.
    std::string stsz = Be32(0) + Be32(0) + Be32(nv + s.stszCountExtra);
    for (size_t i = 0; i < s.videoSamples.size(); ++i)
      stsz += Be32(uint32_t(s.videoSamples[i].size()) +
                   (i + 1 == s.videoSamples.size() ? s.lastVideoSizeExtra : 0));
    std::string stco = Be32(0) + Be32(nv + s.stcoCountExtra);
    uint32_t at = videoAt;
    // The comma writes the offset before moving on by the sample's real size, so
    // lastVideoSizeExtra shifts no offset.
    for (const auto& v : s.videoSamples) stco += Be32(at), at += uint32_t(v.size());
    std::string videoStbl =
        Box("stts", Be32(0) + Be32(1 + s.sttsCountExtra) + Be32(nv) + Be32(3600)) +
        Box("stsc", Be32(0) + Be32(1 + s.stscCountExtra) + Be32(s.stscFirstChunk) + Be32(1) + Be32(1)) +
        Box("stsz", stsz) + Box("stco", stco);
    std::string video =
        Trak(s.videoTrackId, s, "vide", Box("vmhd", Be32(1) + Zeros(8)), videoStsd, videoStbl);

    const std::string config = s.audioConfig;
    // A descriptor is a tag, a one-byte length and its content. Only this innermost length takes
    // configLengthExtra; the outer ones are computed from the real bytes.
    std::string dec = std::string(1, '\x05') + char(int(config.size()) + s.configLengthExtra) + config;
    std::string dcd =
        std::string("\x04", 1) + char(13 + dec.size()) + std::string("\x40\x15", 2) + Zeros(11) + dec;
    std::string es = Be16(1) + std::string(1, '\0') + dcd + std::string("\x06\x01\x02", 3);
    std::string esds = Be32(0) + std::string("\x03", 1) + char(es.size()) + es;
    std::string mp4a = Zeros(6) + Be16(1) + Zeros(8) + Be16(2) + Be16(16) + Zeros(4) + Be32(44100u << 16) +
                       Box("esds", esds);
    std::string audioStsd = Box("stsd", Be32(0) + Be32(1) + Box("mp4a", mp4a));
    const uint32_t na = uint32_t(s.audioSamples.size());
    std::string asz = Be32(0) + Be32(0) + Be32(na);
    for (const auto& a : s.audioSamples) asz += Be32(uint32_t(a.size()));
    // The second chunk starts after two samples, at audioAt + 9 by default. The tables below
    // describe two chunks of two, so audioSamples should hold four entries.
    const uint32_t second = audioAt + uint32_t(s.audioSamples[0].size() + s.audioSamples[1].size());
    std::string audioStbl = Box("stts", Be32(0) + Be32(1) + Be32(na) + Be32(s.audioDelta)) +
                            Box("stsc", Be32(0) + Be32(1) + Be32(1) + Be32(2) + Be32(1)) + Box("stsz", asz) +
                            Box("stco", Be32(0) + Be32(2) + Be32(audioAt) + Be32(second));
    std::string audio = Trak(s.audioTrackId, s, "soun", Box("smhd", Be32(0) + Be32(0)), audioStsd, audioStbl);

    std::string extra;
    for (int i = 0; i < s.extraTracks; ++i)
      extra += Trak(uint32_t(3 + i), s, "hint", Box("hmhd", Be32(0) + Zeros(16)),
                    Box("stsd", Be32(0) + Be32(0)), "");
    std::string mvhd = Be32(0) + Be32(0) + Be32(0) + Be32(1000) + Be32(1000) + Be32(0x10000) + Be16(0x100) +
                       Zeros(10) + Zeros(36) + Zeros(24) + Be32(3);
    return Box("moov", Box("mvhd", mvhd) + video + audio + extra + s.moovTail);
  };
  // Here the media position is known before moov is built, so one pass is enough.
  if (s.mdatFirst) return ftyp + Box("mdat", mdatPayload) + make(uint32_t(ftyp.size()));
  // The movie box's size does not depend on the offsets: build it twice.
  const std::string probe = make(0);
  return ftyp + make(uint32_t(ftyp.size() + probe.size())) + Box("mdat", mdatPayload);
}

}  // namespace playertest
