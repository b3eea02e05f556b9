/*
 * Checks the logger by reading back the file it writes and by capturing the standard streams. The
 * fixture creates a logger, notes how long the file is once the header is written, and compares
 * only what follows. The tests cover record format, detail levels, the sink chosen by the kind
 * number, callbacks, trace mode, failures and writing from two threads. Loggers built outside the
 * fixture's helper are used for paths that cannot be opened or written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/geMessageLogger.h"
#include "tests/support/TestSupport.h"

namespace {

// Matches the ctime layout without its line feed; the day may be padded with a space, as in "Mon
// Jan  5 09:03:07".
const char kCtime[] = "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}";

// A logger writing into a temp folder, made the global one for the test.
class MessageLoggerTest : public ::testing::Test {
 protected:
  // May be called repeatedly in a test: the previous logger is deleted first, and the new one
  // opens the same file. The header size is taken after construction, so with newFile off it also
  // covers everything from the earlier run.
  void Make(bool timePrefix, bool newFile = true) {
    delete m_logger;
    m_logger = new geMessageLogger(m_dir.str().c_str(), "message.log", "Starting up of Test", timePrefix, newFile,
                                   true);
    g_MessageLogger = m_logger;
    m_headerSize = Log().size();
  }
  void TearDown() override {
    // Cleared before the delete, so the global never points at a destroyed logger.
    g_MessageLogger = nullptr;
    delete m_logger;
  }
  std::string Log() const { return rhtest::ReadWholeFile(m_dir.file("message.log")); }
  // What was written after the header.
  std::string Body() const { return Log().substr(m_headerSize); }

  rhtest::TempDir m_dir;
  geMessageLogger* m_logger = nullptr;
  size_t m_headerSize = 0;
};

TEST_F(MessageLoggerTest, HeaderRecordsAndTimePrefixFormat) {
  Make(false);
  EXPECT_TRUE(m_logger->IsFileAvailable());
  EXPECT_EQ(m_logger->GetLogPath(), m_dir.str() + "/message.log");
  const std::regex plain(std::string("\n\nStarting up of Test\n\n\nLog Time GMT - ") + kCtime + "\n\n\n");
  EXPECT_TRUE(std::regex_match(Log(), plain)) << Log();

  Make(true);
  const std::string p = std::string(kCtime) + ": ";
  // The header is two records, the title and the log time, so the prefix appears twice.
  const std::regex prefixed(p + "\n\nStarting up of Test\n\n" + p + "\nLog Time GMT - " + kCtime + "\n\n\n");
  EXPECT_TRUE(std::regex_match(Log(), prefixed)) << Log();
  geLogPrintf(m_logger, 1, 0, "value %d", 42);
  EXPECT_TRUE(std::regex_match(Body(), std::regex(p + "value 42\n"))) << Body();
}

// A record is written when its level is not above the debug level, which starts at 0; negative
// levels therefore pass too. Raising the level writes a line of its own, which the second
// expectation includes.
TEST_F(MessageLoggerTest, LevelsAgainstDebugLevel) {
  Make(false);
  geLogPrintf(m_logger, 1, 0, "zero");
  geLogPrintf(m_logger, 1, 1, "one");
  geLogPrintf(m_logger, 1, -3, "negative");
  EXPECT_EQ(Body(), "zero\nnegative\n");

  m_logger->SetDebugLevel(3);
  geLogPrintf(m_logger, 1, 3, "three");
  geLogPrintf(m_logger, 1, 4, "four");
  EXPECT_EQ(Body(), "zero\nnegative\nDebug level is 3\n\nthree\n");
}

TEST_F(MessageLoggerTest, SinkKinds) {
  Make(false);
  // Expected text per sink for the message "m". Kinds 0, 2 and 3 put an extra line feed in the
  // file, kind 1 writes to the file alone with a single one, and kinds 5 and 7 go nowhere.
  struct Case {
    int kind;
    std::string file, out, err;
  } cases[] = {
      {0, "m\n\n", "m\n", "m\n"}, {1, "m\n", "", ""}, {2, "m\n\n", "", "m\n"},
      {3, "m\n\n", "m\n", "m\n"}, {5, "", "", ""},    {7, "", "", ""},
  };
  for (const Case& c : cases) {
    // The file keeps growing through the loop, so each case compares only the part added after
    // this point.
    const size_t before = Log().size();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    geLogPrintf(m_logger, c.kind, 0, "%s", "m");
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Log().substr(before), c.file) << "kind " << c.kind;
    EXPECT_EQ(out, c.out) << "kind " << c.kind;
    EXPECT_EQ(err, c.err) << "kind " << c.kind;
  }
}

// Global because the callbacks are plain functions with no access to the fixture; each test that
// uses it clears it first.
std::vector<std::string> g_calls;
void TextCb(const char* t) { g_calls.push_back(std::string("text:") + t); }
void ValueCb(const char* t, uint32_t v) { g_calls.push_back(std::string("value:") + t + ":" + std::to_string(v)); }

TEST_F(MessageLoggerTest, CallbackKindPrefersTextCallback) {
  Make(false);
  g_calls.clear();
  geLogPrintf(m_logger, 4, 0, "none");  // neither callback: nowhere
  m_logger->SetCallbackWithUserData(ValueCb, 77);
  geLogPrintf(m_logger, 4, 0, "a%d", 1);
  // The value callback is still set here, so "text:b" alone shows that the text callback takes
  // precedence.
  m_logger->SetCallback(TextCb);
  geLogPrintf(m_logger, 4, 0, "b");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"value:a1:77", "text:b"}));
  EXPECT_EQ(Body(), "");
}

TEST_F(MessageLoggerTest, TraceModeSendsEverythingToTheFileOnly) {
  Make(false);
  g_calls.clear();
  m_logger->SetCallback(TextCb);
  m_logger->TraceOn();
  testing::internal::CaptureStderr();
  geLogPrintf(m_logger, 4, 0, "cb");
  // Kind 2 normally reaches stderr and adds a blank line in the file; under trace it gives one
  // plain line in the file.
  geLogPrintf(m_logger, 2, 0, "dbg");
  // Trace overrides the sink but not the filters: kind 5 is still dropped, and so is a level above
  // the debug level.
  geLogPrintf(m_logger, 5, 0, "never");
  geLogPrintf(m_logger, 1, 1, "too detailed");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(Body(), "TRACE ON\ncb\ndbg\n");
}

TEST_F(MessageLoggerTest, FormattingLimit) {
  Make(false);
  // 4093 characters is the longest text that gets through; at 4094 the whole text is replaced by
  // an empty one, not cut, and only the line feed is written.
  const std::string fits(4093, 'x');
  geLogPrintf(m_logger, 1, 0, "%s", fits.c_str());
  EXPECT_EQ(Body(), fits + "\n");
  const size_t before = Log().size();
  geLogPrintf(m_logger, 1, 0, "%sy", fits.c_str());  // one too many: the empty text
  EXPECT_EQ(Log().substr(before), "\n");
}

TEST_F(MessageLoggerTest, AbortLogsBannerAndMessageTwice) {
  Make(false);
  testing::internal::CaptureStdout();
  // The call returns, so the test can inspect the file. The first banner and message each end in
  // two line feeds, the second pair in one, with three line feeds between the passes.
  geLogAbort(m_logger, "cannot go on: %d", 9);
  testing::internal::GetCapturedStdout();
  const std::string banner = "\n**************************\nABORT - Program terminating";
  EXPECT_EQ(Body(), banner + "\n\n" + "cannot go on: 9\n\n" + "\n\n\n" + banner + "\n" + "cannot go on: 9\n");
  geLogAbort(nullptr, "dropped");  // no logger: nothing, no crash
}

TEST_F(MessageLoggerTest, NullLoggerAndMissingFolderAreHarmless) {
  geLogPrintf(nullptr, 0, 0, "dropped");
  // A null file name falls back to "message.log", as the path check below shows, and the path is
  // kept even though the file cannot be opened.
  geMessageLogger lost((m_dir.str() + "/no/such/folder").c_str(), nullptr, "t", true, true, false);
  EXPECT_FALSE(lost.IsFileAvailable());
  EXPECT_EQ(std::string(lost.GetLogPath()), m_dir.str() + "/no/such/folder/message.log");
  geLogPrintf(&lost, 1, 0, "dropped");
  lost.SetDebugLevel(2);
  EXPECT_FALSE(lost.IsFileAvailable());

  // No folder: the current folder, never the root.
  const std::filesystem::path cwd = std::filesystem::current_path();
  // A bare file name resolves against the current folder, so the test moves into the temp folder
  // first and moves back before that folder goes away.
  std::filesystem::current_path(m_dir.path());
  // The cast gives both list items the same type; a bare nullptr beside "" would not compile here.
  for (const char* folder : {static_cast<const char*>(nullptr), ""}) {
    geMessageLogger here(folder, "here.log", "t", false, true, false);
    EXPECT_STREQ(here.GetLogPath(), "here.log");
    EXPECT_TRUE(here.IsFileAvailable());
  }
  std::filesystem::current_path(cwd);
  EXPECT_NE(rhtest::ReadWholeFile(m_dir.file("here.log")).find("\n\nt\n"), std::string::npos);
}

TEST_F(MessageLoggerTest, NewFileOffAppendsToThePreviousRun) {
  Make(false);
  geLogPrintf(m_logger, 1, 0, "first run");
  Make(false, false);
  const std::string log = Log();
  EXPECT_NE(log.find("first run\n"), std::string::npos);
  EXPECT_LT(log.find("Starting up of Test"), log.find("first run\n"));
  // Finding the text between the first and the last header proves that the second run was appended
  // after it.
  EXPECT_LT(log.find("first run\n"), log.rfind("Starting up of Test"));
  Make(false, true);
  EXPECT_EQ(Log().find("first run"), std::string::npos);
}

TEST_F(MessageLoggerTest, ThreadsWriteWholeRecords) {
  Make(true);
  constexpr int kPerThread = 150;
  auto worker = [this](char c) {
    // Each record is 300 equal letters, so a line mixing the two threads, or a prefix landing
    // inside a text, fails the match.
    const std::string text(300, c);
    for (int i = 0; i < kPerThread; ++i) geLogPrintf(m_logger, 1, 0, "%s", text.c_str());
  };
  std::thread a(worker, 'a'), b(worker, 'b');
  a.join();
  b.join();
  const std::regex line(std::string(kCtime) + ": (a{300}|b{300})");
  std::string body = Body();
  int count = 0;
  for (size_t start = 0; start < body.size();) {
    const size_t end = body.find('\n', start);
    ASSERT_NE(end, std::string::npos);
    EXPECT_TRUE(std::regex_match(body.substr(start, end - start), line));
    ++count;
    start = end + 1;
  }
  // Two threads of 150 records make 300 lines, so none was lost or merged.
  EXPECT_EQ(count, 2 * kPerThread);
}

TEST(MessageLoggerWriteFailure, FailedWriteIsReportedWithoutRecursion) {
  // /dev/full accepts the open and refuses every write: the report of each
  // failure is shown once and never written back into the failing file.
  geMessageLogger full("/dev", "full", "t", true, false, true);
  geMessageLogger* saved = g_MessageLogger;
  // The failing logger is also the global one, the setup in which a report about a write could
  // lead back to the same file.
  g_MessageLogger = &full;
  // Capture starts after construction, so failures while writing the header are not counted.
  testing::internal::CaptureStdout();
  geLogPrintf(&full, 1, 0, "lost");
  const std::string out = testing::internal::GetCapturedStdout();
  g_MessageLogger = saved;
  // One report per write of the record (prefix, text, line feed), none about the reports.
  const std::string report = "Write failed = No space left on device\n";
  size_t count = 0;
  for (size_t at = out.find(report); at != std::string::npos; at = out.find(report, at + 1)) ++count;
  EXPECT_EQ(count, 3u) << out;
}

}  // namespace
