/*
 * Reads MP4 files: it turns the movie box into per-track tables and hands out single audio and
 * video samples. Open comes first, then Parse, which loads the whole movie box into memory and
 * sends its boxes through Walk and Child to the decoders. The track header picks the slot in
 * m_current, and the decoders after it store their tables there. Build expands those tables into
 * an offset and a time for each sample, either ahead through PreBuildOffsets or on first use. The
 * sample readers then check a sample against the file size and return it in a buffer the reader
 * owns.
 */
#include "media/player/rhFileReader.h"

#include <algorithm>
#include <cstring>

#include "engine/log/geMessageLogger.h"
#include "media/player/rhFile.h"

namespace {

// Packs four characters in the order they stand in the file, so the result compares directly with
// U32 of a box header: Tag("moov") is 0x6d6f6f76. The array size of 5 counts the terminator, and
// constexpr lets Child use it in case labels.
constexpr uint32_t Tag(const char (&s)[5]) {
  return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
         uint32_t(uint8_t(s[3]));
}

constexpr uint32_t kFTYP = Tag("ftyp"), kMOOV = Tag("moov"), kMVHD = Tag("mvhd"), kTRAK = Tag("trak"),
                   kTKHD = Tag("tkhd"), kMDIA = Tag("mdia"), kHDLR = Tag("hdlr"), kMDHD = Tag("mdhd"),
                   kMINF = Tag("minf"), kSTBL = Tag("stbl"), kVMHD = Tag("vmhd"), kSMHD = Tag("smhd"),
                   kDINF = Tag("dinf"), kHMHD = Tag("hmhd"), kDREF = Tag("dref"), kSTSD = Tag("stsd"),
                   kSTTS = Tag("stts"), kSTSC = Tag("stsc"), kSTSZ = Tag("stsz"), kSTCO = Tag("stco"),
                   kMP4A = Tag("mp4a"), kAVC1 = Tag("avc1"), kBTRT = Tag("btrt"), kAVCC = Tag("avcC"),
                   kESDS = Tag("esds");

// Big-endian, as MP4 stores its numbers. There is no length check, so the caller must know that
// four bytes are there.
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

void Log(int level, const char* text) { geLogPrintf(g_MessageLogger, 0, level, "%s", text); }

// The texts of each container: its own, the skip text and the error text.
struct Container {
  uint32_t type;
  const char* decode;
  const char* skip;
  const char* error;
};
// Walk and Child use the row they look up without a null check, so a type passed to Walk must have
// a row here. The skip texts are format strings that receive the box type as their one argument.
const Container kContainers[] = {
    {kMOOV, "DecodeMOOV", "\tskip(%d)", "Error decoding MOOV box"},
    {kTRAK, "\tDecodeTRAK", "\t\tskip(%d)", "Error decoding TRAK box"},
    {kMDIA, "\t\tDecodeMDIA", "\t\t\tskip(%d)", "Error decoding MDIA box"},
    {kMINF, "\t\t\tDecodeMINF", "\t\t\t\tskip(%d)", "Error decoding MINF box"},
    {kDINF, "\t\t\t\tDecodeDINF", "\t\t\t\t\tskip(%d)", "Error decoding DINF box"},
    {kSTBL, "\t\t\t\tDecodeSTBL", "\t\t\t\t\tskip(%d)", "Error decoding MOOV box"},
    {kSTSD, "\t\t\t\t\tDecodeSTSD", "\t\t\t\t\t\tskip(%d)", "Error decoding MOOV box"},
};

const Container* FindContainer(uint32_t type) {
  for (const Container& c : kContainers)
    if (c.type == type) return &c;
  return nullptr;
}

// An MPEG-4 descriptor length: up to 4 bytes of 7 bits, high bit = more.
bool DescriptorLength(const uint8_t*& p, const uint8_t* end, uint32_t* length) {
  // Each byte adds seven bits at the low end: 0x81 0x00 gives 1, then 1 << 7 | 0 = 128. After a
  // fourth byte the loop stops even if its high bit is set. On failure p has still moved.
  uint32_t n = 0;
  for (int i = 0; i < 4; ++i) {
    if (p >= end) return false;
    const uint8_t b = *p++;
    n = n << 7 | (b & 0x7f);
    if (!(b & 0x80)) break;
  }
  *length = n;
  return true;
}

}  // namespace

rhFileReader::rhFileReader() = default;

rhFileReader::~rhFileReader() { Close(); }

// Only opens the file; the tables stay as they are until Parse. A failed open drops the object, so
// a non-null m_file means an open file.
int rhFileReader::Open(const char* path) {
  m_file = std::make_unique<rhMemFile>();
  if (!m_file->Open(path, rhFile::kRead, rhFile::kShareRead, 0)) {
    m_file.reset();
    return -1;
  }
  return 0;
}

// The parsed tables survive, so counts and sizes still answer, but sample reads fail because
// m_file is null. A second call does nothing.
void rhFileReader::Close() {
  if (m_file) m_file->Close();
  m_file.reset();
}

// A skip past the end stops at the end (the next read then fails).
void rhFileReader::SkipTo(int64_t position) {
  // Needs m_fileSize, which Parse sets first. The minimum also keeps the position within int for
  // the cast.
  m_file->Seek(static_cast<int>(std::min<int64_t>(position, m_fileSize)), 0);
}

// Steps over sibling boxes from the current position until one has the wanted type. On success the
// file stands just after the 8-byte header and *size still includes that header. Every round reads
// 8 bytes or fails, so the search ends at the end of the file.
bool rhFileReader::FindBox(uint32_t type, uint32_t* size) {
  for (;;) {
    uint8_t head[8];
    if (m_file->Read(head, 8) < 8) {
      geLogPrintf(g_MessageLogger, 0, 0, "Read error trying to find %x box", type);
      return false;
    }
    const uint32_t s = U32(head);
    if (U32(head + 4) == type) {
      *size = s;
      // Callers subtract 8 from the size without a check of their own, so a smaller one must fail
      // here.
      return s >= 8;
    }
    // A size below the header's own 8 bytes would make s - 8 wrap to a huge skip.
    if (s < 8) return false;
    // Position() gives the file offset, whereas Seek's result is relative to the window. For a box
    // of 32 bytes, 8 are already read and 24 are skipped.
    SkipTo(int64_t(m_file->Position()) + (s - 8));
  }
}

// Returns -1 when the file type box or the movie box is missing, damaged or cut short. Damage
// inside a child of the movie box does not change the result, because Walk ignores what Child
// returns.
int rhFileReader::Parse() {
  if (!m_file) return -1;
  // Set before any search, since SkipTo clamps to it and DecodeSTSZ and the sample readers check
  // against it.
  m_fileSize = m_file->Size();
  m_file->Seek(0, 0);
  uint32_t size = 0;
  if (!FindBox(kFTYP, &size)) return -1;
  SkipTo(int64_t(m_file->Position()) + (size - 8));
  if (!FindBox(kMOOV, &size)) return -1;
  const uint32_t payload = size - 8;
  // The movie box must lie inside the file.
  if (static_cast<int64_t>(payload) > static_cast<int64_t>(m_fileSize) - m_file->Position()) {
    Log(0, "Error decoding MOOV box");
    return -1;
  }
  // Lives only until this method returns, so the decoders must copy whatever they keep.
  std::vector<uint8_t> moov(payload);
  if (payload > 0 && m_file->Read(moov.data(), static_cast<int>(payload)) != static_cast<int>(payload))
    return -1;
  return Walk(kMOOV, moov.data(), payload);
}

// Steps through the boxes packed in data and hands each payload to Child. Nested containers come
// back here, and since Child accepts a container only under its fixed parent, the depth ends at
// six levels, from moov down to stsd.
int rhFileReader::Walk(uint32_t parent, const uint8_t* data, uint32_t length) {
  const Container* c = FindContainer(parent);
  Log(5, c->decode);
  if (parent == kTRAK) m_current = -1;  // boxes before the track header belong to no slot
  uint32_t at = 0;
  // at never passes length, so the unsigned difference cannot wrap. A last box of exactly 8 bytes
  // has no payload and is not visited.
  while (length - at > 8) {
    const uint32_t s = U32(data + at);
    const uint32_t type = U32(data + at + 4);
    // A box must cover its own header and end inside its parent. This check lets the decoders rely
    // on p and n.
    if (s < 8 || s > length - at) {
      Log(0, c->error);
      return -1;
    }
    // The result is dropped on purpose of the walk going on: one unreadable box does not cost its
    // siblings.
    Child(parent, type, data + at + 8, s - 8);
    at += s;
  }
  return 0;
}

// Chooses by parent and type together, so a known box in an unexpected place is skipped like an
// unknown one. The comma expressions log first and then return the decoder's result.
int rhFileReader::Child(uint32_t parent, uint32_t type, const uint8_t* p, uint32_t n) {
  const Container* c = FindContainer(parent);
  auto walk = [&](const char* text) {
    Log(5, text);
    return Walk(type, p, n);
  };
  switch (parent) {
    case Tag("moov"):
      if (type == kMVHD) return Log(5, "\tTAG_MVHD"), DecodeMVHD(p, n);
      if (type == kTRAK) return walk("\tTAG_TRAK");
      break;
    case Tag("trak"):
      if (type == kTKHD) return Log(5, "\t\tTAG_TKHD"), DecodeTKHD(p, n);
      if (type == kMDIA) return walk("\t\tTAG_MDIA");
      break;
    case Tag("mdia"):
      if (type == kHDLR) return Log(5, "\t\t\tTAG_HDLR"), DecodeHDLR(p, n);
      if (type == kMDHD) return Log(5, "\t\t\tTAG_MDHD"), DecodeMDHD(p, n);
      if (type == kMINF) return walk("\t\t\tTAG_MINF");
      break;
    case Tag("minf"):
      if (type == kSTBL) return walk("\t\t\t\tTAG_STBL");
      if (type == kVMHD) return Log(5, "\t\t\t\tTAG_VMHD"), DecodeVMHD(p, n);
      if (type == kSMHD) return Log(5, "\t\t\t\tTAG_SMHD"), DecodeSMHD(p, n);
      if (type == kDINF) return walk("\t\t\t\tTAG_DINF");
      if (type == kHMHD) return Log(5, "\t\t\t\tTAG_HMHD"), DecodeHMHD(p, n);
      break;
    case Tag("dinf"):
      // Logged and accepted, but its contents are not read.
      if (type == kDREF) return Log(5, "\t\t\t\t\tTAG_DREF"), 0;
      break;
    case Tag("stbl"):
      if (type == kSTSD) return Log(5, "\t\t\t\t\tTAG_STSD"), DecodeSTSD(p, n);
      if (type == kSTTS) return Log(5, "\t\t\t\t\tTAG_STTS"), DecodeSTTS(p, n);
      if (type == kSTSC) return Log(5, "\t\t\t\t\tTAG_STSC"), DecodeSTSC(p, n);
      if (type == kSTSZ) return Log(5, "\t\t\t\t\tTAG_STSZ"), DecodeSTSZ(p, n);
      if (type == kSTCO) return Log(5, "\t\t\t\t\tTAG_STCO"), DecodeSTCO(p, n);
      break;
    case Tag("stsd"):
      if (type == kMP4A) return Log(5, "\t\t\t\t\t\tTAG_MP4A"), DecodeMP4A(p, n);
      if (type == kAVC1) return Log(5, "\t\t\t\t\t\tTAG_AVC1"), DecodeAVC1(p, n);
      if (type == kBTRT) return Log(5, "\t\t\t\t\t\tTAG_BTRT"), 0;
      if (type == kAVCC) return Log(5, "\t\t\t\t\t\tTAG_AVCC"), 0;
      break;
    default:
      break;
  }
  // Reached by breaking out of the switch; the type is logged as a plain number and the walk goes
  // on.
  geLogPrintf(g_MessageLogger, 0, 5, c->skip, static_cast<int>(type));
  return 0;
}

int rhFileReader::DecodeMVHD(const uint8_t* p, uint32_t n) {
  Log(5, "\tDecodeMVHD");
  // The last field read is at 96 and takes four bytes, hence 100.
  if (n < 100) return Log(0, "Error decoding MOOV box"), -1;
  // Only the version byte is tested, so the flags in the other three bytes may hold any value.
  if (p[0] != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "Version %d of MVHD is not supported", p[0]);
    return -1;
  }
  m_movie.versionFlags = U32(p);
  m_movie.creation = U32(p + 4);
  m_movie.modification = U32(p + 8);
  m_movie.timeScale = U32(p + 12);
  m_movie.duration = U32(p + 16);
  m_movie.rate = U32(p + 20);
  m_movie.volume = U16(p + 24);
  m_movie.nextTrackId = U32(p + 96);
  return 0;
}

// Assigns the track its slot: id 1 goes to slot 0, id 2 to slot 1. Later decoders of the same
// track write to m_current, so this box must come before them.
int rhFileReader::DecodeTKHD(const uint8_t* p, uint32_t n) {
  Log(5, "\t\tDecodeTKHD");
  // Cleared first, so that after a short header the track's other boxes find no slot and do not
  // write into the previous track.
  m_current = -1;
  if (n < 84) return Log(0, "Error decoding TRAK box"), -1;
  const uint32_t id = U32(p + 12);
  const bool inRange = id >= 1 && id <= static_cast<uint32_t>(kTracks);
  // An id past int's range must not reach signed arithmetic.
  const int slot = inRange ? static_cast<int>(id) - 1 : -1;
  // A valid id also lands here when its slot is taken, by a duplicate id or by an earlier track
  // that was given it as a spare.
  if (!inRange || m_tracks[slot].used) {
    geLogPrintf(g_MessageLogger, 0, 0, "Bad track ID %x %x", id, id - 1u);
    // A spare slot, counting down; once all 16 are taken the track is refused.
    while (m_nextSpare >= 0 && m_tracks[m_nextSpare].used) --m_nextSpare;
    if (m_nextSpare < 0) {
      Log(0, "rhFileReader - no track slot left, track refused");
      return -1;
    }
    // A track in a spare slot still gets its media tables, but its header fields are not filled
    // in.
    m_current = m_nextSpare--;
    m_tracks[m_current].used = true;
    return 0;
  }
  // Claimed before the version test: with an unsupported header the track keeps its slot, and its
  // sample tables are still read.
  m_current = slot;
  m_tracks[slot].used = true;
  const uint32_t vf = U32(p);
  // Compares the whole word, version and flags together, so only version 0 with one of these flag
  // values passes.
  if (vf != 0 && vf != 1 && vf != 7 && vf != 15) {
    geLogPrintf(g_MessageLogger, 0, 0, "Version %d of TKHD is not supported", static_cast<int>(vf));
    return -1;
  }
  TrackHeader& h = m_tracks[slot].header;
  h.versionFlags = vf;
  h.creation = U32(p + 4);
  h.modification = U32(p + 8);
  h.trackId = id;
  h.duration = U32(p + 20);
  h.layer = U16(p + 32);
  h.alternateGroup = U16(p + 34);
  h.volume = U16(p + 36);
  for (int i = 0; i < 9; ++i) h.matrix[i] = U32(p + 40 + 4 * i);
  // Width and height are 16.16 fixed point; GetWidth and GetHeight shift the fraction away.
  h.width = U32(p + 76);
  h.height = U32(p + 80);
  return 0;
}

int rhFileReader::DecodeMDHD(const uint8_t* p, uint32_t n) {
  Log(5, "\t\t\tDecodeMDHD");
  // Without a slot from the track header there is nowhere to store the fields.
  if (n < 24 || m_current < 0) return -1;
  if (p[0] != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "Version %d of MDHD is not supported", p[0]);
    return -1;
  }
  MediaHeader& m = m_tracks[m_current].media;
  m.versionFlags = U32(p);
  m.creation = U32(p + 4);
  m.modification = U32(p + 8);
  // Units per second for this track. Build uses it to turn audio times into milliseconds.
  m.timeScale = U32(p + 12);
  m.duration = U32(p + 16);
  m.language = U16(p + 20);
  m.quality = U16(p + 22);
  return 0;
}

int rhFileReader::DecodeHDLR(const uint8_t* p, uint32_t n) {
  Log(5, "\t\t\tDecodeHDLR");
  if (n < 24) return -1;
  if (p[0] != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "Version %d of HDLR is not supported", p[0]);
    return -1;
  }
  // There is one handler for the whole reader, so a later track replaces it. Clearing it first
  // zeroes the name, which gives the copy below its terminator.
  m_handler = Handler{};
  m_handler.versionFlags = U32(p);
  m_handler.preDefined = U32(p + 4);
  m_handler.type = U32(p + 8);
  if (n >= 25) {
    // At most 31 bytes, so the name stays terminated.
    const uint32_t take = std::min<uint32_t>(n - 24, sizeof m_handler.name - 1);
    std::memcpy(m_handler.name, p + 24, take);
  }
  return 0;
}

int rhFileReader::DecodeVMHD(const uint8_t* p, uint32_t n) {
  Log(5, "\t\t\t\tDecodeVMHD");
  if (n < 12 || m_current < 0) return -1;
  if (U32(p) != 1) {
    geLogPrintf(g_MessageLogger, 0, 0, "Version %d of VMHD is not supported", static_cast<int>(U32(p)));
    return -1;
  }
  // The media header box marks the track as video, not the handler type. With several such tracks
  // the last one wins.
  m_videoTrack = m_current;
  return 0;
}

int rhFileReader::DecodeSMHD(const uint8_t* p, uint32_t n) {
  Log(5, "\t\t\t\tDecodeSMHD");
  if (n < 8 || m_current < 0) return -1;
  if (U32(p) != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "Version %d of SMHD is not supported", static_cast<int>(U32(p)));
    return -1;
  }
  // Likewise for sound: the last track with a readable sound header becomes the audio track.
  m_audioTrack = m_current;
  return 0;
}

// Only checks the box and stores nothing from it.
int rhFileReader::DecodeHMHD(const uint8_t* p, uint32_t n) {
  Log(5, "\t\t\t\tDecodeHMHD");
  if (n < 4) return -1;
  if (U32(p) > 1) {
    geLogPrintf(g_MessageLogger, 0, 0, "Version %d of HMHD is not supported", static_cast<int>(U32(p)));
    return -1;
  }
  return 0;
}

int rhFileReader::DecodeSTSD(const uint8_t* p, uint32_t n) {
  if (n < 8) return -1;
  // Skips the version word and the entry count. The count is not needed, as the entries are boxes
  // themselves and Walk goes on until the bytes run out.
  return Walk(kSTSD, p + 8, n - 8);
}

// Entry counts are bounded by what the box holds.
static uint32_t Bounded(uint32_t count, uint32_t payload, uint32_t head, uint32_t entryBytes,
                        const char* box) {
  // For a payload of 40 bytes with an 8-byte head and 8-byte entries there is room for 4, so a
  // count of 10 becomes 4. This keeps reads inside the box and keeps the callers' count * 2 and
  // count * 3 from overflowing.
  const uint32_t room = payload > head ? (payload - head) / entryBytes : 0;
  if (count <= room) return count;
  geLogPrintf(g_MessageLogger, 0, 0, "%s - entry count %u larger than its box, %u read", box, count, room);
  return room;
}

int rhFileReader::DecodeSTTS(const uint8_t* p, uint32_t n) {
  Log(5, "\t\t\t\t\t\tDecodeSTTS");
  if (n < 8 || m_current < 0) return -1;
  if (p[0] != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "Version %d of STTS is not supported", p[0]);
    return -1;
  }
  const uint32_t count = Bounded(U32(p + 4), n, 8, 8, "STTS");
  std::vector<uint32_t>& t = m_tracks[m_current].stts;
  // Flat pairs: how many samples in a row, then the duration of each. Build adds them up into
  // times.
  t.resize(size_t(count) * 2);
  for (uint32_t i = 0; i < count * 2; ++i) t[i] = U32(p + 8 + 4 * i);
  return 0;
}

int rhFileReader::DecodeSTSC(const uint8_t* p, uint32_t n) {
  Log(5, "\t\t\t\t\t\tDecodeSTSC");
  if (n < 8 || m_current < 0) return -1;
  if (p[0] != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "Version %d of STSC is not supported", p[0]);
    return -1;
  }
  const uint32_t count = Bounded(U32(p + 4), n, 8, 12, "STSC");
  std::vector<uint32_t>& t = m_tracks[m_current].stsc;
  // Flat triples: first chunk, samples per chunk, description index. Build uses the first two to
  // place the samples.
  t.resize(size_t(count) * 3);
  for (uint32_t i = 0; i < count * 3; ++i) t[i] = U32(p + 8 + 4 * i);
  return 0;
}

// Fills one size per sample. The length of this table is the track's sample count everywhere else.
int rhFileReader::DecodeSTSZ(const uint8_t* p, uint32_t n) {
  Log(5, "\t\t\t\t\t\tDecodeSTSZ");
  if (n < 12 || m_current < 0 || p[0] != 0) return -1;
  // Zero means that a table with one size per sample follows; any other value is the size of every
  // sample.
  const uint32_t fixed = U32(p + 4);
  uint32_t count = U32(p + 8);
  std::vector<uint32_t>& t = m_tracks[m_current].sizes;
  if (fixed == 0) {
    count = Bounded(count, n, 12, 4, "STSZ");
    t.resize(count);
    for (uint32_t i = 0; i < count; ++i) t[i] = U32(p + 12 + 4 * i);
  } else {
    // Samples of one size: no more than the file can hold.
    const uint32_t room = static_cast<uint32_t>(m_fileSize) / fixed;
    if (count > room) {
      geLogPrintf(g_MessageLogger, 0, 0, "STSZ - %u samples of %u bytes do not fit the file", count, fixed);
      count = room;
    }
    t.assign(count, fixed);
  }
  return 0;
}

int rhFileReader::DecodeSTCO(const uint8_t* p, uint32_t n) {
  Log(5, "\t\t\t\t\t\tDecodeSTCO");
  if (n < 8 || m_current < 0) return -1;
  if (p[0] != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "Version %d of STCO is not supported", p[0]);
    return -1;
  }
  const uint32_t count = Bounded(U32(p + 4), n, 8, 4, "STCO");
  // File offsets of the chunks. The sample-to-chunk table numbers them from 1, so chunk 1 is
  // element 0.
  std::vector<uint32_t>& t = m_tracks[m_current].chunks;
  t.resize(count);
  for (uint32_t i = 0; i < count; ++i) t[i] = U32(p + 8 + 4 * i);
  return 0;
}

int rhFileReader::DecodeAVC1(const uint8_t* p, uint32_t n) {
  Log(5, "\t\t\t\t\t\tDecodeAVC1");
  // The fixed part of the entry takes 78 bytes. The slot test also covers DecodeAVCC, which
  // indexes m_tracks with no test of its own.
  if (n < 78 || m_current < 0) return -1;
  if (U32(p) != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "Version %d of AVC1 is not supported", static_cast<int>(U32(p)));
    return -1;
  }
  m_visual = VisualEntry{};
  m_visual.width = U16(p + 24);
  m_visual.height = U16(p + 26);
  m_visual.hResolution = U32(p + 28);
  m_visual.vResolution = U32(p + 32);
  m_visual.frameCount = U16(p + 40);
  std::memcpy(m_visual.compressor, p + 42, 32);
  m_visual.depth = U16(p + 74);
  // Child boxes follow the fixed fields. The first avcC ends the search, and a box with a bad size
  // ends it without an error.
  for (uint32_t at = 78; n - at >= 8;) {
    const uint32_t s = U32(p + at);
    if (s < 8 || s > n - at) break;
    if (U32(p + at + 4) == kAVCC) return DecodeAVCC(p + at + 8, s - 8);
    at += s;
  }
  return 0;
}

int rhFileReader::DecodeAVCC(const uint8_t* p, uint32_t n) {
  // version, profile, compatibility, level, length size, SPS count
  if (n < 8) return -1;
  // The low two bits hold the size minus one, so 0xff gives 3 + 1 = 4 bytes. ReadVideoSample needs
  // this value to find the unit boundaries.
  m_nalLengthSize = (p[4] & 3) + 1;
  uint32_t at = 6;
  const uint32_t spsLength = U16(p + at);
  at += 2;
  // at is 8 here and n at least 8, so the difference cannot wrap.
  if (spsLength > n - at) return Log(0, "AVCC - sequence parameter set longer than its box"), -1;
  Track& t = m_tracks[m_current];
  t.sps.assign(p + at, p + at + spsLength);
  at += spsLength;
  // Three bytes are needed: the count and a 16-bit length. With a 20-byte sequence set, at is 28,
  // the length is at 29 and the picture set starts at 31.
  if (n - at < 3) return Log(0, "AVCC - no picture parameter set"), -1;
  at += 1;  // the picture parameter set count
  const uint32_t ppsLength = U16(p + at);
  at += 2;
  if (ppsLength > n - at) return Log(0, "AVCC - picture parameter set longer than its box"), -1;
  // One set of each kind is kept, the first; later ones in the box are not read.
  t.pps.assign(p + at, p + at + ppsLength);
  return 0;
}

// Looks for the decoder configuration inside the esds box and copies it to m_audioConfig. An entry
// without one returns 0 and leaves m_audioConfig as it was.
int rhFileReader::DecodeMP4A(const uint8_t* p, uint32_t n) {
  Log(5, "\t\t\t\t\t\tDecodeMP4A");
  const uint8_t* end = p + n;
  const uint8_t* at = p;
  while (end - at >= 4 && U32(at) != kESDS) ++at;
  // The search goes byte by byte, so it does not depend on the size of the fields before esds.
  // Fewer than 4 bytes left means it was not found.
  if (end - at < 4) return 0;
  at += 4 + 4;  // the tag, the version and flags
  if (at >= end || *at != 3) return 0;
  ++at;
  uint32_t length = 0;
  if (!DescriptorLength(at, end, &length)) return 0;
  // Narrows the range to this descriptor. A length that claims more than the box holds is ignored
  // and the box's end stays the limit.
  if (length < static_cast<uint32_t>(end - at)) end = at + length;
  at += 3;  // ES id, flags
  while (at < end) {
    if (*at == 4) {
      ++at;
      if (!DescriptorLength(at, end, &length)) return 0;
      // Passes the fixed fields of the tag 4 descriptor, after which a tag 5 descriptor with the
      // configuration may follow.
      at += 13;
      if (at < end && *at == 5) {
        ++at;
        if (!DescriptorLength(at, end, &length)) return 0;
        if (length > static_cast<uint32_t>(end - at)) {
          Log(0, "MP4A - decoder configuration longer than its box");
          return -1;
        }
        m_audioConfig.assign(at, at + length);
        return 0;
      }
    } else if (*at == 6) {
      ++at;
      if (!DescriptorLength(at, end, &length)) return 0;
      if (length > static_cast<uint32_t>(end - at)) return 0;
      at += length;
    } else {
      // An unknown byte is stepped over singly, so the loop always moves forward.
      ++at;
    }
  }
  return 0;
}

// Expands the compact tables of a track into one offset and one time per sample. It starts both
// tables afresh, so running it again gives the same result.
void rhFileReader::Build(int track, bool audio) {
  Track& t = m_tracks[track];
  const uint32_t samples = static_cast<uint32_t>(t.sizes.size());
  t.offsets.assign(samples, 0);
  t.times.assign(samples, 0);
  const uint32_t chunkCount = static_cast<uint32_t>(t.chunks.size());
  const uint32_t entries = static_cast<uint32_t>(t.stsc.size() / 3);
  uint32_t sample = 0;
  for (uint32_t e = 0; e < entries && sample < samples; ++e) {
    // First chunks count from 1 and are bounded by the chunks there are.
    const uint32_t first = t.stsc[e * 3];
    const uint32_t perChunk = t.stsc[e * 3 + 1];
    // An entry holds until the next entry's first chunk, and the last one through the final chunk.
    // With 4 chunks and entries (1, 3 samples) and (3, 2 samples), chunks 1 and 2 hold 3 each and
    // chunks 3 and 4 hold 2 each, 10 in all.
    const uint32_t next = e + 1 < entries ? t.stsc[(e + 1) * 3] : chunkCount + 1;
    if (first == 0 || first > chunkCount) break;
    const uint32_t last = std::min(next, chunkCount + 1);
    for (uint32_t chunk = first; chunk < last && sample < samples; ++chunk) {
      // Samples lie back to back inside a chunk. The sum is 64-bit and is capped below, so that an
      // overflow cannot wrap round to a believable offset.
      uint64_t offset = t.chunks[chunk - 1];
      for (uint32_t k = 0; k < perChunk && sample < samples; ++k) {
        t.offsets[sample] = offset > 0xffffffffu ? 0xffffffffu : static_cast<uint32_t>(offset);
        offset += t.sizes[sample];
        ++sample;
      }
    }
  }
  // Samples no chunk places are unreadable: their offset lies past the file.
  for (uint32_t s = sample; s < samples; ++s) t.offsets[s] = 0xffffffffu;
  // Times are the running sum of durations: pairs (3, 100) and (2, 50) give 0, 100, 200, 300, 350.
  uint64_t time = 0;
  uint32_t k = 0;
  for (size_t e = 0; e + 1 < t.stts.size() && k < samples; e += 2)
    for (uint32_t i = 0; i < t.stts[e] && k < samples; ++i) {
      t.times[k++] = static_cast<uint32_t>(time);
      time += t.stts[e + 1];
    }
  // Samples the table does not cover share the total reached so far.
  for (; k < samples; ++k) t.times[k] = static_cast<uint32_t>(time);
  if (audio) {
    const uint32_t scale = t.media.timeScale;
    // Audio times become milliseconds: at 8000 units per second the factor is 0.125, so 4000
    // becomes 500. A scale of 0 gives 0 instead of a division by zero. Video times stay in track
    // units, which GetTimeScale reports.
    const float factor = scale ? 1000.0f / static_cast<float>(scale) : 0.0f;
    for (uint32_t& v : t.times) v = static_cast<uint32_t>(static_cast<float>(v) * factor);
  }
  t.built = true;
}

// Builds both tracks ahead of playback and compares where their first samples lie. The -1 reports
// a distance over kInterleaveBytes; the tables are built all the same.
int rhFileReader::PreBuildOffsets() {
  if (ValidTrack(m_audioTrack)) Build(m_audioTrack, true);
  if (ValidTrack(m_videoTrack)) Build(m_videoTrack, false);
  if (ValidTrack(m_audioTrack) && ValidTrack(m_videoTrack) && !m_tracks[m_audioTrack].offsets.empty() &&
      !m_tracks[m_videoTrack].offsets.empty()) {
    // Signed 64-bit, because the difference of two unsigned offsets would wrap when the video
    // comes first.
    const int64_t a = m_tracks[m_audioTrack].offsets[0];
    const int64_t v = m_tracks[m_videoTrack].offsets[0];
    if (std::abs(a - v) > kInterleaveBytes) {
      Log(0, "ERROR - rhFileReader::PreBuildOffsets - MP4 file does not seem to be interleaved");
      return -1;
    }
  }
  return 0;
}

int rhFileReader::GetWidth() const {
  // The upper half is the whole number of pixels: 0x05000000 >> 16 is 1280.
  return ValidTrack(m_videoTrack) ? static_cast<int>(m_tracks[m_videoTrack].header.width >> 16) : 0;
}

int rhFileReader::GetHeight() const {
  return ValidTrack(m_videoTrack) ? static_cast<int>(m_tracks[m_videoTrack].header.height >> 16) : 0;
}

double rhFileReader::GetTimeScale(int track) const {
  return ValidTrack(track) ? static_cast<double>(m_tracks[track].media.timeScale) : 0.0;
}

int rhFileReader::GetNumSamples(int track) const {
  // Returns 0 for an invalid track. The index tests in the methods below rely on this to refuse
  // bad tracks too.
  return ValidTrack(track) ? static_cast<int>(m_tracks[track].sizes.size()) : 0;
}

uint32_t rhFileReader::GetSampleTime(int track, int index) {
  if (index < 0 || index >= GetNumSamples(track)) return 0;
  // Built on first use. The second argument makes the times milliseconds only for the audio track.
  if (!m_tracks[track].built) Build(track, track == m_audioTrack);
  return m_tracks[track].times[index];
}

// A bad index gives 0, while a sample that no chunk places gives 0xffffffff.
uint32_t rhFileReader::GetSampleOffset(int track, int index) {
  if (index < 0 || index >= GetNumSamples(track)) return 0;
  if (!m_tracks[track].built) Build(track, track == m_audioTrack);
  return m_tracks[track].offsets[index];
}

uint32_t rhFileReader::GetSampleSize(int track, int index) const {
  if (index < 0 || index >= GetNumSamples(track)) return 0;
  // Sizes come straight from the file's table, so no Build is needed.
  return m_tracks[track].sizes[index];
}

bool rhFileReader::LiesPastEnd(int track, int index) {
  if (index < 0 || index >= GetNumSamples(track)) return false;
  // 64-bit, so an offset of 0xffffffff plus a size stays past the end instead of wrapping to a
  // small number.
  const uint64_t end = uint64_t(GetSampleOffset(track, index)) + GetSampleSize(track, index);
  return end > uint64_t(m_fileSize);
}

// The caller must have checked the index and built the track, since neither is tested here.
// Returns the sample's size, or -1.
int rhFileReader::ReadSample(int track, int index, std::vector<uint8_t>& into) {
  const uint32_t offset = m_tracks[track].offsets[index];
  const uint32_t size = m_tracks[track].sizes[index];
  // Offsets and sizes the file cannot hold are refused before any read.
  if (!m_file || uint64_t(offset) + size > uint64_t(m_fileSize) || size > 0x7fffffffu) return -1;
  // The buffer only grows, so its size may exceed the sample's; the returned size is the valid
  // length.
  if (into.size() < size) into.resize(size);
  // The result is a position inside the window, so only a negative value means anything here. The
  // check above ensures that the offset fits in int.
  if (m_file->Seek(static_cast<int>(offset), 0) < 0) return -1;
  if (size > 0 && m_file->Read(into.data(), static_cast<int>(size)) != static_cast<int>(size)) return -1;
  return static_cast<int>(size);
}

// The data pointer refers to m_out and holds until the next audio or video read, as both write
// there. An empty sample succeeds with length 0.
int rhFileReader::ReadAudioSample(int track, int index, uint8_t** data, int* length) {
  if (data) *data = nullptr;
  if (length) *length = 0;
  if (index < 0 || index >= GetNumSamples(track)) return -1;
  if (!m_tracks[track].built) Build(track, true);
  const int size = ReadSample(track, index, m_out);
  if (size < 0) return -1;
  if (data) *data = m_out.data();
  if (length) *length = size;
  return 0;
}

// Replaces the length before each NAL unit with a 00 00 00 01 start code. The raw sample goes to
// m_raw and the result to m_out, which the next audio or video read overwrites. Unlike audio, an
// empty sample is an error.
int rhFileReader::ReadVideoSample(int track, int index, uint8_t** data, int* length) {
  if (data) *data = nullptr;
  if (length) *length = 0;
  if (index < 0 || index >= GetNumSamples(track)) return -1;
  if (!m_tracks[track].built) Build(track, false);
  const int size = ReadSample(track, index, m_raw);
  if (size <= 0) return -1;
  const Track& t = m_tracks[track];
  const uint32_t lengthSize = static_cast<uint32_t>(m_nalLengthSize);
  const uint8_t* raw = m_raw.data();
  const uint32_t n = static_cast<uint32_t>(size);
  // The output's size from the NAL units really there.
  size_t need = index == 0 ? 8 + t.sps.size() + t.pps.size() : 0;
  // First pass, which only measures. It must take the same decisions as the copying loop below, or
  // the copies would overrun m_out. With 2-byte lengths, units of 10 and 6 take 20 bytes in and 24
  // out.
  for (uint32_t at = 0; at < n;) {
    if (n - at < lengthSize) {
      need += n - at;
      break;
    }
    uint32_t nal = 0;
    for (uint32_t i = 0; i < lengthSize; ++i) nal = nal << 8 | raw[at + i];
    // Compares with what remains instead of adding to at, which could overflow on a huge length. A
    // unit that does not fit is counted as raw bytes, and so is the rest of the sample.
    if (nal > n - at - lengthSize) {
      need += n - at;
      break;
    }
    need += 4 + nal;
    at += lengthSize + nal;
  }
  if (m_out.size() < need) m_out.resize(need);
  uint8_t* out = m_out.data();
  size_t w = 0;
  static const uint8_t kStart[4] = {0, 0, 0, 1};
  // The first sample carries the parameter sets in front, so that a decoder has them before the
  // first picture. Both start codes are written even for an empty set, matching the 8 counted
  // above.
  if (index == 0) {
    std::memcpy(out + w, kStart, 4), w += 4;
    if (!t.sps.empty()) std::memcpy(out + w, t.sps.data(), t.sps.size()), w += t.sps.size();
    std::memcpy(out + w, kStart, 4), w += 4;
    if (!t.pps.empty()) std::memcpy(out + w, t.pps.data(), t.pps.size()), w += t.pps.size();
  }
  for (uint32_t at = 0; at < n;) {
    uint32_t nal = 0;
    if (n - at >= lengthSize)
      for (uint32_t i = 0; i < lengthSize; ++i) nal = nal << 8 | raw[at + i];
    // The same cases as in the measuring pass: a cut length field or an oversized unit is copied
    // unchanged, without a start code.
    if (n - at < lengthSize || nal > n - at - lengthSize) {
      std::memcpy(out + w, raw + at, n - at);
      w += n - at;
      break;
    }
    std::memcpy(out + w, kStart, 4), w += 4;
    std::memcpy(out + w, raw + at + lengthSize, nal), w += nal;
    at += lengthSize + nal;
  }
  if (data) *data = out;
  // w gives the valid length; m_out may be larger from an earlier sample.
  if (length) *length = static_cast<int>(w);
  return 0;
}
