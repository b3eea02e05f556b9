/*
 * Checks a stack of 32-bit values and one of pointers: growth in fixed steps, zero or null from an
 * empty stack, and removal from the middle with the order of the rest kept.
 */
#include <gtest/gtest.h>

#include "engine/containers/geStack.h"
#include "engine/containers/geStackPtr.h"
#include "tests/support/LogCapture.h"

TEST(Stack, GrowsByExactlyTheStepAndEmptyReadsGiveZero)
{
    geStack s(2, 3);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.Pop(), 0u);
    EXPECT_EQ(s.Top(), 0u);
    s.Push(10);
    s.Push(20);
    EXPECT_EQ(s.GetCapacity(), 2);
    s.Push(30);
    // The third push exceeds capacity 2 and adds one step of 3; the sixth takes 5 to 8.
    EXPECT_EQ(s.GetCapacity(), 5);
    for (uint32_t v = 40; v <= 60; v += 10)
        s.Push(v);
    EXPECT_EQ(s.GetCapacity(), 8);
    EXPECT_EQ(s.GetCount(), 6);
    EXPECT_EQ(s.Top(), 60u);
    EXPECT_EQ(s.Pop(), 60u);
    EXPECT_EQ(s.GetCount(), 5);

    // Leaves 10, 30, 40, 50, which the pops return in reverse.
    EXPECT_TRUE(s.Remove(20));
    EXPECT_FALSE(s.Remove(20));
    EXPECT_EQ(s.Pop(), 50u);
    EXPECT_EQ(s.Pop(), 40u);
    EXPECT_EQ(s.Pop(), 30u);
    EXPECT_EQ(s.Pop(), 10u);
    EXPECT_TRUE(s.IsEmpty());

    s.Push(1);
    s.Clear();
    EXPECT_EQ(s.GetCount(), 0);
    // Clear drops the entries but keeps the storage.
    EXPECT_EQ(s.GetCapacity(), 8);
}

TEST(Stack, ZeroCapacityAndZeroStepStillGrow)
{
    rhtest::LogCapture log;
    geStack s(0, 0);
    for (uint32_t v = 1; v <= 5; ++v)
        s.Push(v);
    EXPECT_EQ(s.GetCount(), 5);
    // A step of 1 from capacity 0 makes room for one value per push.
    EXPECT_EQ(s.GetCapacity(), 5);
    EXPECT_EQ(s.Pop(), 5u);
    EXPECT_TRUE(log.Contains("geStack::geStack - ERROR - growth step 0, using 1")) << log.Text();
}

TEST(StackPtr, RemoveTakesOnlyTheFirstOfARepeatedPointer)
{
    int a = 1, b = 2;
    geStackPtr s(16, 16);
    EXPECT_EQ(s.Pop(), nullptr);
    EXPECT_EQ(s.Top(), nullptr);
    s.Push(&a);
    s.Push(&b);
    s.Push(&a);
    EXPECT_TRUE(s.Remove(&a));
    EXPECT_EQ(s.GetCount(), 2);
    EXPECT_EQ(s.Pop(), &a);  // the later copy moved down and stays
    EXPECT_EQ(s.Pop(), &b);
    EXPECT_FALSE(s.Remove(&b));
}
