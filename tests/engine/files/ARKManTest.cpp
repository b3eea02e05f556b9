/*
 * Tests of how the archive manager finds members by name, falls back to loose files, refuses
 * damaged archives and names that climb out, and hands out views into archives. Archives are built
 * byte by byte in memory and written below a temporary base folder, then opened through the
 * manager and read back as text. Expectations combine that text with the last result code, the
 * number of open archives and the log. Many steps depend on the ones before them, because an
 * archive stays open after its first successful use and later requests then take a different path.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/files/geAFile.h"
#include "engine/files/geARKMan.h"
#include "engine/files/geFile.h"
#include "engine/log/geMessageLogger.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kRead = 0x80000000u;

// Appends the value low byte first whatever the host's byte order, so 0x102 becomes 02 01 00 00.
void Put32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
}

struct RawEntry {
    std::string name;  // up to 48 bytes, padded with zeros
    std::string data;
};

// An archive laid out by hand, so tests can also damage it.
std::string BuildArk(const std::vector<RawEntry>& entries, uint32_t version = 0x102, const std::string& id = "")
{
    // The header is a zero word, the version, a 16-byte identifier in version 0x103 alone, then
    // the entry count. The count thus sits at byte 8 in version 0x102 and at byte 24 in 0x103,
    // positions the damage tests patch directly.
    std::string s;
    Put32(s, 0);
    Put32(s, version);
    if (version == 0x103) s += id.empty() ? std::string(16, 'I') : id;
    Put32(s, static_cast<uint32_t>(entries.size()));
    // Offsets count from the start of the file, and an entry takes 48 + 4 + 4 = 56 bytes. Two
    // entries in version 0x102 put the first member at 12 + 112 = 124.
    uint32_t offset = static_cast<uint32_t>(s.size() + entries.size() * 56);
    for (const RawEntry& e : entries) {
        std::string name = e.name;
        // Pads with zeros but also cuts a longer name, and a name of exactly 48 bytes ends up with
        // no terminator.
        name.resize(48, '\0');
        s += name;
        Put32(s, offset);
        Put32(s, static_cast<uint32_t>(e.data.size()));
        offset += static_cast<uint32_t>(e.data.size());
    }
    for (const RawEntry& e : entries) s += e.data;
    return s;
}

// Reads from the view's current position, not from its start, so a test can use it to collect what
// an earlier partial read left over. A result of zero or less ends the loop.
std::string ReadAll(geFile* f)
{
    std::string out;
    char buf[7];  // small on purpose: several reads per member
    int n;
    while ((n = f->Read(buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    return out;
}

// Gives each test its own base folder, log folder and manager. The global logger is swapped for
// one writing into the log folder, so tests can check messages by reading that file.
class ARKManTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = g_MessageLogger;
        m_logger = std::make_unique<geMessageLogger>(m_log.str().c_str(), "message.log", "test", false, true, false);
        g_MessageLogger = m_logger.get();
        m_ark.SetBasePath(m_base.str().c_str());
    }
    // Runs before the members are destroyed, so the global pointer no longer refers to the test's
    // logger by the time that logger is freed.
    void TearDown() override { g_MessageLogger = m_saved; }

    void Write(const std::string& rel, const std::string& bytes)
    {
        fs::path p = m_base.path() / rel;
        fs::create_directories(p.parent_path());
        rhtest::WriteWholeFile(p.string(), bytes);
    }
    std::string Log() const { return rhtest::ReadWholeFile(m_log.file("message.log")); }

    // Opens and reads a whole member (or loose file); "<none>" when nothing opened.
    std::string OpenText(const char* member, const char* folder, const char* archive)
    {
        std::unique_ptr<geFile> f(m_ark.Open(member, folder, archive, kRead, 3));
        return f ? ReadAll(f.get()) : "<none>";
    }

    rhtest::TempDir m_base;
    rhtest::TempDir m_log;
    geARKMan m_ark;
    std::unique_ptr<geMessageLogger> m_logger;
    geMessageLogger* m_saved = nullptr;
};

TEST_F(ARKManTest, OpensMembersOfBothVersionsMatchingNamesWithoutCaseOrSeparatorDifferences)
{
    std::vector<RawEntry> entries = {
        {"Ball.TGA", "ball pixels"},
        {"dirt\\d1.tga", "dirt one"},    // stored with a backslash
        {"sub//deep/x.bin", "deep"},     // stored with a doubled separator
        {"empty.txt", ""},
    };
    Write("art/balls/balls.ark", BuildArk(entries, 0x102));
    Write("art/v3/v3.ark", BuildArk(entries, 0x103));

    for (const char* archive : {"balls", "v3"}) {
        SCOPED_TRACE(archive);
        std::string folder = std::string("art/") + (archive[0] == 'b' ? "balls" : "v3");
        std::string file = std::string(archive) + ".ark";
        EXPECT_EQ(OpenText("ball.tga", folder.c_str(), file.c_str()), "ball pixels");
        EXPECT_EQ(m_ark.GetLastResult(), geARKMan::kFound);
        EXPECT_EQ(OpenText("DIRT/D1.TGA", folder.c_str(), file.c_str()), "dirt one");
        EXPECT_EQ(OpenText("sub/deep/x.bin", folder.c_str(), file.c_str()), "deep");
        // Requests are normalised too, so data written with '\' still finds its member.
        EXPECT_EQ(OpenText("sub\\deep\\x.bin", folder.c_str(), file.c_str()), "deep");
        EXPECT_EQ(OpenText("empty.txt", folder.c_str(), file.c_str()), "");
    }
    // Five lookups went to each archive, yet two are open: later requests reuse the archive
    // instead of opening it again.
    EXPECT_EQ(m_ark.GetArchiveCount(), 2);
    // Folder and archive names are normalised before the open archives are searched.
    EXPECT_EQ(OpenText("ball.tga", "art\\balls\\", "BALLS.ark"), "ball pixels");
    EXPECT_EQ(m_ark.GetArchiveCount(), 2);
}

// The order of requests matters here. The first one naming misc.ark opens it, so a miss reports
// the "new archive" result; the same miss later reports the "open archive" one. In both cases the
// loose file is still delivered.
TEST_F(ARKManTest, FallsBackToLooseFilesWithTheResultOfEachCase)
{
    Write("art/misc/misc.ark", BuildArk({{"in.txt", "from archive"}, {"both.txt", "archive wins"}}));
    Write("art/misc/loose.txt", "loose file");
    Write("art/misc/both.txt", "loose copy");
    Write("art/other/only.txt", "no archive here");

    EXPECT_EQ(OpenText("only.txt", "art/other", "other.ark"), "no archive here");
    EXPECT_EQ(m_ark.GetLastResult(), geARKMan::kArchiveNotOpened);

    EXPECT_EQ(OpenText("loose.txt", "art/misc", "misc.ark"), "loose file");
    EXPECT_EQ(m_ark.GetLastResult(), geARKMan::kNoMemberInNewArchive);

    // This name exists both packed and loose, with different text, which shows that the archive is
    // searched first.
    EXPECT_EQ(OpenText("both.txt", "art/misc", "misc.ark"), "archive wins");
    EXPECT_EQ(m_ark.GetLastResult(), geARKMan::kFound);

    EXPECT_EQ(OpenText("loose.txt", "art/misc", "misc.ark"), "loose file");
    EXPECT_EQ(m_ark.GetLastResult(), geARKMan::kNoMemberInOpenArchive);

    EXPECT_EQ(OpenText("nowhere.txt", "art/misc", "misc.ark"), "<none>");
    EXPECT_EQ(m_ark.GetLastResult(), geARKMan::kNoMemberInOpenArchive);
    EXPECT_EQ(OpenText(std::string(600, 'n').c_str(), "art/misc", "misc.ark"), "<none>");  // too long for a path

    // A missing archive is tried again: once it exists, its members are found.
    Write("art/other/other.ark", BuildArk({{"only.txt", "now packed"}}));
    EXPECT_EQ(OpenText("only.txt", "art/other", "other.ark"), "now packed");

    // Loose files with an empty folder, and through a pushed base folder.
    Write("top.txt", "top");
    EXPECT_EQ(OpenText("top.txt", "", "none.ark"), "top");
    // With this folder pushed, an empty folder argument resolves to art/misc. OpenLooseFile takes
    // no archive name, so the packed members play no part.
    m_ark.PushBasePath((m_base.path() / "art/misc").c_str());
    std::unique_ptr<geFile> f(m_ark.OpenLooseFile("loose.txt", "", kRead, 3));
    ASSERT_TRUE(f);
    EXPECT_EQ(ReadAll(f.get()), "loose file");
    m_ark.PopBasePath();
}

// Unlike a missing archive, one that exists but cannot be accepted stops the search, even though a
// loose a.txt lies beside it. The failed archive is not kept in the open list, so replacing the
// file on disk is enough for the next request to succeed.
TEST_F(ARKManTest, BadHeaderHidesLooseFilesAndIsRetried)
{
    std::string bad = BuildArk({{"a.txt", "packed"}});
    bad[0] = 1;  // first word not zero
    Write("d/d.ark", bad);
    Write("d/a.txt", "loose");
    EXPECT_EQ(OpenText("a.txt", "d", "d.ark"), "<none>");
    EXPECT_EQ(m_ark.GetLastResult(), geARKMan::kBadArchive);
    EXPECT_EQ(m_ark.GetArchiveCount(), 0);

    // The layout is otherwise intact; 0x104 is simply neither of the two accepted versions.
    Write("d/d.ark", BuildArk({{"a.txt", "packed"}}, 0x104));
    EXPECT_EQ(OpenText("a.txt", "d", "d.ark"), "<none>");
    EXPECT_EQ(m_ark.GetLastResult(), geARKMan::kBadArchive);
    EXPECT_NE(Log().find("*** ERROR"), std::string::npos);

    Write("d/d.ark", BuildArk({{"a.txt", "packed"}}));
    EXPECT_EQ(OpenText("a.txt", "d", "d.ark"), "packed");
}

TEST_F(ARKManTest, DamagedDirectoriesAreRefusedWithoutReadingPastTheFile)
{
    // The header takes 12 bytes and the directory 112, so a.txt occupies bytes 124 to 133 and
    // b.txt 134 to 136, for a file of 137 bytes. The damaged copies below are derived from this
    // layout.
    const std::string good = BuildArk({{"a.txt", "0123456789"}, {"b.txt", "abc"}});
    // Replaces the entry count alone. A count of 3 would need a directory ending at 12 + 3 x 56 =
    // 180, past the 137 bytes present.
    auto withCount = [&](uint32_t n) {
        std::string s = good;
        std::string c;
        Put32(c, n);
        s.replace(8, 4, c);
        return s;
    };
    // Field 0 is the offset and field 1 the size, both behind the 48-byte name. Entry 1, field 1
    // is at 12 + 56 + 48 + 4 = 120; setting it to 4 makes b.txt end at 138, one byte past the
    // file.
    auto withEntryField = [&](int entry, int field, uint32_t v) {
        std::string s = good;
        std::string c;
        Put32(c, v);
        s.replace(static_cast<size_t>(12 + entry * 56 + 48 + field * 4), 4, c);
        return s;
    };
    std::string unterminated = good;
    // Fills the second entry's name field completely, leaving no zero byte inside it.
    unterminated.replace(12 + 56, 48, std::string(48, 'n'));
    std::string hugeV3 = BuildArk({{"a.txt", "x"}}, 0x103);
    hugeV3.replace(24, 4, std::string(4, '\xff'));

    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"header cut after the version", good.substr(0, 8)},
        {"identifier of version 0x103 cut short", BuildArk({}, 0x103).substr(0, 20)},
        {"directory cut short", good.substr(0, 12 + 56 + 20)},
        {"count larger than the file holds", withCount(3)},
        {"huge count", withCount(0xFFFFFFFFu)},
        {"huge count in version 0x103", hugeV3},
        {"unterminated name", unterminated},
        {"member running past the end", withEntryField(1, 1, 4)},
        {"offset beyond the end", withEntryField(0, 0, static_cast<uint32_t>(good.size()) + 1)},
        {"offset plus size wrapping in 32 bits", withEntryField(1, 0, 0xFFFFFFF0u)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("bad/bad.ark", c.bytes);
        Write("bad/a.txt", "loose");
        EXPECT_EQ(OpenText("a.txt", "bad", "bad.ark"), "<none>");
        EXPECT_EQ(m_ark.GetLastResult(), geARKMan::kBadArchive);
        EXPECT_EQ(m_ark.GetArchiveCount(), 0);
    }
    // The last byte of the file may be a member's last byte.
    Write("bad/bad.ark", good);
    // Here offset plus size equals the file size exactly, 134 + 3 = 137, so the bounds check must
    // accept equality.
    EXPECT_EQ(OpenText("b.txt", "bad", "bad.ark"), "abc");
}

// A view is a window onto one member with its own position, while the file handle belongs to the
// archive. Closing or deleting a view therefore must not disturb the others.
TEST_F(ARKManTest, ViewsReadWithinTheirMemberAndShareTheHandle)
{
    // Other members follow these 40 bytes in the file, so a request for 100 would return their
    // data if the view did not stop at its own end.
    const std::string forty(40, 'F');
    Write("v/v.ark", BuildArk({{"forty", forty}, {"one", "first member"}, {"two", "SECOND MEMBER"}}));

    std::unique_ptr<geFile> f(m_ark.Open("forty", "v", "v.ark", kRead, 3));
    ASSERT_TRUE(f);
    char buf[100];
    EXPECT_EQ(f->Size(), 40);
    EXPECT_EQ(f->Read(buf, 100), 40);
    EXPECT_EQ(f->Read(buf, 100), 0);
    EXPECT_EQ(f->Tell(), 40);

    std::unique_ptr<geFile> a(m_ark.Open("one", "v", "v.ark", kRead, 3));
    std::unique_ptr<geFile> b(m_ark.Open("two", "v", "v.ark", kRead, 3));
    ASSERT_TRUE(a && b);
    std::string ra, rb;
    // Reads alternate, one byte from the first view and two from the second, which works only if
    // each view restores its own position on the shared handle. Seven rounds give 7 bytes of
    // "first member" and 14 attempts on a 13-byte member, the last of which returns nothing.
    for (int i = 0; i < 7; ++i) {
        char c;
        if (a->Read(&c, 1) == 1) ra += c;
        if (b->Read(&c, 1) == 1) rb += c;
        b->Read(&c, 1) == 1 ? void(rb += c) : void();
    }
    EXPECT_EQ(ra, "first m");
    EXPECT_EQ(rb, "SECOND MEMBER");
    a->Close();  // does not close the shared handle
    b.reset();   // nor does deleting a view
    EXPECT_EQ(ReadAll(a.get()), "ember");

    // Seeks from each origin, kept within the member.
    EXPECT_EQ(a->Seek(6, 0), 6);
    EXPECT_EQ(ReadAll(a.get()), "member");
    EXPECT_EQ(a->Seek(-6, 2), 6);
    EXPECT_EQ(a->Seek(-1, 1), 5);
    EXPECT_EQ(a->Read(buf, 2), 2);
    EXPECT_EQ(std::string(buf, 2), " m");
    EXPECT_EQ(a->Seek(-100, 1), 0);
    EXPECT_EQ(a->Seek(100, 0), 12);
    EXPECT_EQ(a->Read(buf, 10), 0);
    // Writing through the read-only handle fails.
    EXPECT_EQ(a->Write("x", 1), 0);
}

// Covers both ways an archive can go away under a live view: its manager is destroyed, or the
// archive is closed explicitly. The view must notice this rather than use a handle number that may
// now belong to another file.
TEST_F(ARKManTest, ViewsOutlivingTheirArchiveReadNothing)
{
    Write("c/c.ark", BuildArk({{"m", "member"}}));
    std::unique_ptr<geFile> early(m_ark.Open("m", "c", "c.ark", kRead, 3));
    std::unique_ptr<geFile> late;
    {
        geARKMan other;
        other.SetBasePath(m_base.str().c_str());
        late.reset(other.Open("m", "c", "c.ark", kRead, 3));
        ASSERT_TRUE(late);
        EXPECT_NE(late->GetTime(2), 0u);
    }
    m_ark.CloseArchive("c", "c.ark", false);
    // The handle numbers are free again: a new file may now hold them.
    rhtest::WriteWholeFile(m_base.file("victim.txt"), "victim");
    geFile victim;
    // Stays open through the loop, so a stale view writing "xx" through a reused handle would
    // change the text compared afterwards.
    ASSERT_TRUE(victim.Open(m_base.file("victim.txt").c_str(), 0xC0000000u, 3));
    for (geFile* f : {early.get(), late.get()}) {
        char buf[16];
        EXPECT_EQ(f->Read(buf, sizeof buf), 0);
        EXPECT_EQ(f->Write("xx", 2), 0);
        EXPECT_EQ(f->GetTime(2), 0u);
    }
    EXPECT_EQ(rhtest::ReadWholeFile(m_base.file("victim.txt")), "victim");
    EXPECT_NE(Log().find("was closed before its view"), std::string::npos);
}

TEST_F(ARKManTest, RefusesNamesThatLeaveTheBaseFolder)
{
    // A file beside the base folder that a climbing name would reach.
    const std::string outside = m_base.str() + "-outside.txt";
    rhtest::WriteWholeFile(outside, "secret");
    const std::string outsideName = fs::path(outside).filename().string();
    Write("in/in.ark", BuildArk({{"x", "x"}}));
    Write("in/sub/ok.txt", "ok");

    struct Case {
        std::string member, folder, archive;
    } cases[] = {
        {"../" + outsideName, "", "none.ark"},
        {"in/../../" + outsideName, "", "none.ark"},
        {"..\\" + outsideName, "", "none.ark"},
        {outside, "", "none.ark"},
        {"\\" + outsideName, "", "none.ark"},
        {outsideName, "..", "none.ark"},
        {outsideName, "in/../..", "none.ark"},
        {"x", "in", "../in/in.ark"},
        {"x", "", (m_base.path() / "in/in.ark").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member + " | " + c.folder + " | " + c.archive);
        EXPECT_EQ(OpenText(c.member.c_str(), c.folder.c_str(), c.archive.c_str()), "<none>");
        std::unique_ptr<geFile> loose(m_ark.OpenLooseFile(c.member.c_str(), c.folder.c_str(), kRead, 3));
        // The last two cases put the bad path in the archive name, which OpenLooseFile does not
        // receive, so its result is checked just for the others.
        if (c.archive == "none.ark") {
            EXPECT_FALSE(loose);
        }
    }
    EXPECT_NE(Log().find("geARKMan::Open - ERROR - refused"), std::string::npos);
    // Dots inside names, and a folder beginning with '/', stay inside and are fine.
    Write("in/..x.txt", "dots");
    // The name begins with two dots but is not a ".." component, so it must pass.
    EXPECT_EQ(OpenText("..x.txt", "in", "in.ark"), "dots");
    EXPECT_EQ(OpenText("sub\\ok.txt", "/in/", "in.ark"), "ok");
}

TEST_F(ARKManTest, BaseFolderStackKeepsFourAndIgnoresTheRest)
{
    m_ark.SetBasePath("base");
    for (const char* f : {"one", "two", "three", "four"}) m_ark.PushBasePath(f);
    EXPECT_EQ(m_ark.GetBaseDepth(), 4);
    // The stack is full, so this push has no effect and is not counted. The next pop therefore
    // removes "four", not a placeholder for "five".
    m_ark.PushBasePath("five");
    EXPECT_STREQ(m_ark.GetBasePath(), "four");
    m_ark.PopBasePath();
    EXPECT_STREQ(m_ark.GetBasePath(), "three");
    // Three folders remain, so the last three of these six pops meet an empty stack and must leave
    // the folder given to SetBasePath in place.
    for (int i = 0; i < 6; ++i) m_ark.PopBasePath();
    EXPECT_STREQ(m_ark.GetBasePath(), "base");
    EXPECT_EQ(m_ark.GetBaseDepth(), 0);
}

TEST_F(ARKManTest, WithoutBaseFolderPathsStayRelative)
{
    // Without a base folder, "folder/name" is relative to the current folder,
    // never "/folder/name" at the root.
    const fs::path cwd = fs::current_path();
    fs::current_path(m_base.path());
    geARKMan bare;
    Write("f/f.ark", BuildArk({{"m", "member"}}));
    Write("f/loose", "loose");
    std::unique_ptr<geFile> m(bare.Open("m", "f", "f.ark", kRead, 3));
    std::unique_ptr<geFile> l(bare.Open("loose", "f", "f.ark", kRead, 3));
    // The current folder is shared by the whole process. It is restored before the assertion,
    // because a failing ASSERT returns at once and would leave later tests inside this temporary
    // folder.
    fs::current_path(cwd);
    ASSERT_TRUE(m && l);
    EXPECT_EQ(ReadAll(m.get()), "member");
    EXPECT_EQ(ReadAll(l.get()), "loose");
    EXPECT_STREQ(bare.GetArchivePath(0), "f/f.ark");
}

TEST_F(ARKManTest, PathLimitsOfArchivesAndLooseFiles)
{
    // Loose files are joined into 256 characters, archive paths into 260.
    const int base = static_cast<int>(m_base.str().size());
    // Subtracts the separator after the base and the "/x" at the end. With a base of 20 characters
    // this gives 232, and 20 + 1 + 232 + 2 = 255, which leaves room for the terminator in 256.
    const std::string fits(static_cast<size_t>(255 - base - 3), 'f');   // "base/f.../x": 255 characters
    const std::string tooLong = fits + "g";                             // 256 characters
    Write(fits + "/x", "fits");
    Write(tooLong + "/x", "too long");
    EXPECT_EQ(OpenText("x", fits.c_str(), "none.ark"), "fits");
    // The file was written and exists, so it is the length limit that makes this open fail.
    EXPECT_EQ(OpenText("x", tooLong.c_str(), "none.ark"), "<none>");
    EXPECT_NE(Log().find("path too long"), std::string::npos);

    // Makes the whole path 259 characters: base, separator, the letters and the 4 of ".ark". That
    // is longer than a loose path may be, yet still fits 260 with its terminator.
    const std::string archive = std::string(static_cast<size_t>(259 - base - 1 - 4), 'a') + ".ark";
    Write(archive, BuildArk({{"m", "member"}}));
    EXPECT_EQ(OpenText("m", "", archive.c_str()), "member");
}

TEST_F(ARKManTest, ArchiveIdAndClosingArchives)
{
    const std::string id = "0123456789abcdef";
    Write("a/one.ark", BuildArk({{"m", "one"}}, 0x103, id));
    Write("a/two.ark", BuildArk({{"m", "two"}}));
    Write("a/three.ark", BuildArk({{"m", "three"}}));

    uint8_t got[16];
    EXPECT_TRUE(m_ark.ReadArchiveId((m_base.path() / "a/one.ark").c_str(), got));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(got), 16), id);
    EXPECT_FALSE(m_ark.ReadArchiveId((m_base.path() / "a/two.ark").c_str(), got));
    // The buffer still held the first archive's identifier, so the zeros show that a failed read
    // clears it. A version 0x102 archive has no identifier to return.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(got), 16), std::string(16, '\0'));
    EXPECT_FALSE(m_ark.ReadArchiveId((m_base.path() / "a/missing.ark").c_str(), got));

    for (const char* name : {"one.ark", "two.ark", "three.ark"}) OpenText("m", "a", name);
    ASSERT_EQ(m_ark.GetArchiveCount(), 3);
    // Removes the middle archive, matched without regard to case; the remaining two keep their
    // order and close up to indexes 0 and 1.
    m_ark.CloseArchive("a", "TWO.ark", false);
    ASSERT_EQ(m_ark.GetArchiveCount(), 2);
    EXPECT_NE(std::string(m_ark.GetArchivePath(0)).find("one.ark"), std::string::npos);
    EXPECT_NE(std::string(m_ark.GetArchivePath(1)).find("three.ark"), std::string::npos);
    // With true as the last argument the folder is given as a full path including the base; with
    // false, as above, it is relative to the base.
    m_ark.CloseArchive((m_base.path() / "a").c_str(), "three.ark", true);
    EXPECT_EQ(m_ark.GetArchiveCount(), 1);
    // A closed archive opens again on demand.
    EXPECT_EQ(OpenText("m", "a", "two.ark"), "two");
    EXPECT_EQ(m_ark.GetArchiveCount(), 2);
}

}  // namespace
