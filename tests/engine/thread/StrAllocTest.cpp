#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/thread/geNotifyHook.h"
#include "engine/thread/geStrAlloc.h"

TEST(StrAlloc, DupReplaceAndAlloc)
{
    EXPECT_EQ(geStrDup(nullptr), nullptr);
    char* ten = geStrDup("0123456789");
    EXPECT_STREQ(ten, "0123456789");

    char* reused = geStrReplace(ten, "abcd");
    EXPECT_EQ(reused, ten);
    EXPECT_STREQ(reused, "abcd");

    // Now holding 4 characters: a 20-character text needs a new allocation.
    char* grown = geStrReplace(reused, "abcdefghijklmnopqrst");
    EXPECT_STREQ(grown, "abcdefghijklmnopqrst");
    // A text taken from the allocation itself is moved, not copied over itself.
    char* inner = geStrDup("abcdefgh");
    EXPECT_EQ(geStrReplace(inner, inner), inner);
    EXPECT_STREQ(inner, "abcdefgh");
    EXPECT_EQ(geStrReplace(inner, inner + 3), inner);
    EXPECT_STREQ(inner, "defgh");
    std::free(inner);

    char* fromNone = geStrReplace(nullptr, "x");
    EXPECT_STREQ(fromNone, "x");
    std::free(fromNone);
    EXPECT_EQ(geStrReplace(grown, nullptr), nullptr);  // freed

    char* empty = geStrAlloc(0);
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty, "");
    std::free(empty);
    char* buf = geStrAlloc(64);
    EXPECT_STREQ(buf, "");
    buf[63] = 'x';  // all 64 bytes are usable
    std::free(buf);
}

TEST(NotifyHook, CallsTheInstalledHookOrAnswersZero)
{
    EXPECT_EQ(geNotifyHook(2), 0);
    geSetNotifyHook([](int code) { return code * 10; });
    EXPECT_EQ(geNotifyHook(5), 50);
    geSetNotifyHook(nullptr);
    EXPECT_EQ(geNotifyHook(5), 0);
}
