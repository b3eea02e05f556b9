// Archives: the directory, member views and reads of every member.
#include "engine/files/geAFile.h"
#include "engine/files/geARKMan.h"
#include "engine/files/geFile.h"
#include "tests/fuzz/FuzzSupport.h"

// Writes the input to disk as an archive and drives one geARKMan over it: a member read by name,
// then members by index, then the archive's id.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rhfuzz::ClearScratch();
  rhfuzz::WriteInput("a/f.ark", data, size);
  geARKMan ark;
  ark.SetBasePath(rhfuzz::ScratchDir().c_str());
  char buf[4096];
  if (geFile* f = ark.Open("member", "a", "f.ark", geFile::kRead, geFile::kShareReadWrite)) {
    while (f->Read(buf, sizeof buf) > 0) {
    }
    delete f;
  }
  // Members are taken in index order until the first null, at most 64 per archive, so a huge
  // directory cannot stretch one input.
  for (int a = 0; a < ark.GetArchiveCount(); ++a)
    for (int e = 0; e < 64; ++e) {
      geAFile* m = ark.OpenMember(a, e);
      if (!m) break;
      m->Seek(0, 2);
      m->Seek(-1, 1);
      m->Seek(0, 0);
      while (m->Read(buf, sizeof buf) > 0) {
      }
      delete m;
    }
  uint8_t id[16];
  ark.ReadArchiveId((rhfuzz::ScratchDir() / "a/f.ark").c_str(), id);
  return 0;
}
