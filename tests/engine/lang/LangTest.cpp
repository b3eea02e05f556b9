/*
 * Checks how a language file is split into numbered strings and what remains after a failed load.
 * Each test gets a temp folder that holds both the texts and the log, with the global logger
 * pointed at it. The language list has one entry whose file is written on demand and one whose
 * file is never created.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log/geMessageLogger.h"
#include "engine/lang/geLang.h"
#include "tests/support/TestSupport.h"

namespace {

class LangTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = g_MessageLogger;
        m_logger = std::make_unique<geMessageLogger>(m_dir.str().c_str(), "message.log", "test", false, true, false);
        g_MessageLogger = m_logger.get();
        const geLang::Language list[] = {{"English", "en.txt"}, {"Missing", "missing.txt"}};
        m_lang.SetLanguages(list, 2, m_dir.str().c_str());
    }
    // Puts the old global logger back before the fixture's members, and with them this test's
    // logger, are destroyed.
    void TearDown() override { g_MessageLogger = m_saved; }

    // Rewrites the first language's file and reloads it, so repeated calls in one test also show
    // that a load replaces the earlier strings.
    std::vector<std::string> LoadText(const std::string& text)
    {
        rhtest::WriteWholeFile(m_dir.file("en.txt"), text);
        EXPECT_TRUE(m_lang.Load(0));
        std::vector<std::string> out;
        for (int i = 0; i < m_lang.GetStringCount(); ++i) out.push_back(m_lang.GetString(i));
        return out;
    }

    // Declared first and so destroyed last: the folder outlives the logger that writes into it.
    rhtest::TempDir m_dir;
    geLang m_lang;
    std::unique_ptr<geMessageLogger> m_logger;
    geMessageLogger* m_saved = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(LangTest, GetTextPassesTheSourceTextThrough)
{
    const char* text = "Break the rack";
    EXPECT_EQ(m_lang.GetText(text), text);
    EXPECT_STREQ(m_lang.GetLanguageName(), "English");
    EXPECT_STREQ(m_lang.GetLanguageFile(), "en.txt");
}

TEST_F(LangTest, SplitsEntriesOnEveryKindOfLineEnd)
{
    EXPECT_EQ(LoadText("A\r\n\r\nB\r\n"), (Lines{"A", "B"}));
    EXPECT_EQ(LoadText("A\nB\nC"), (Lines{"A", "B", "C"}));
    // Carriage returns alone: as many entries as lines, never more than counted.
    EXPECT_EQ(LoadText("one\rtwo\rthree\r\rfour"), (Lines{"one", "two", "three", "four"}));
    // A leading line end gives one empty entry and the second is swallowed with it, just as the
    // blank line between A and B above leaves no entry.
    EXPECT_EQ(LoadText("\n\nfirst\n"), (Lines{"", "first"}));
    EXPECT_EQ(LoadText(""), Lines{});
    EXPECT_EQ(LoadText("\r\n"), (Lines{""}));

    // An entry holds at most 1023 characters; the other 477 are dropped and do not spill into the
    // next entry.
    const std::string longLine(1500, 'x');
    EXPECT_EQ(LoadText(longLine + "\nnext"), (Lines{std::string(1023, 'x'), "next"}));
    EXPECT_STREQ(m_lang.GetString(2), "");
    EXPECT_STREQ(m_lang.GetString(-1), "");
}

TEST_F(LangTest, MissingFileIsLoggedAndKeepsEarlierTexts)
{
    LoadText("kept\n");
    EXPECT_FALSE(m_lang.Load(1));
    // The language number changes even though the load fails, so number and texts can belong to
    // different languages.
    EXPECT_EQ(m_lang.GetLanguage(), 1);
    EXPECT_EQ(m_lang.GetStringCount(), 1);
    EXPECT_STREQ(m_lang.GetString(0), "kept");
    const std::string log = rhtest::ReadWholeFile(m_dir.file("message.log"));
    EXPECT_NE(log.find("geLang::Load - file load error for " + m_dir.str() + "/missing.txt\n"), std::string::npos);

    EXPECT_FALSE(m_lang.Load(5));  // no such language
    EXPECT_EQ(m_lang.GetStringCount(), 1);
    m_lang.FreeStrings();
    EXPECT_EQ(m_lang.GetStringCount(), 0);
}

}  // namespace
