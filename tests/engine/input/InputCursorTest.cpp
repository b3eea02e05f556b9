/*
 * Checks that a cursor with clipping on keeps its whole image inside the clip rectangle, and that
 * only the position call asked to notify reaches the callback.
 */
#include <gtest/gtest.h>

#include "engine/image/geTexture.h"
#include "engine/input/geCursor.h"

TEST(InputCursor, KeepsItsImageInsideTheClip)
{
    geTexture image;
    image.m_imageWidth = image.m_imageHeight = 32;
    const geRect clip{0, 0, 640, 480};
    struct Case {
        bool clipping;
        int x, y, ex, ey;
    };
    // With a 32-pixel image, x 630 is pulled back to 640 - 32 = 608, while -5 becomes 1, not 0.
    const Case cases[] = {
        {true, 630, 10, 608, 10}, {true, -5, 10, 1, 10},   {true, 10, 470, 10, 448},
        {true, 608, 448, 608, 448}, {false, 630, -5, 630, -5},
    };
    for (const Case& c : cases) {
        geCursor cursor(c.clipping);
        cursor.m_image = &image;
        cursor.SetClipRect(&clip);
        cursor.SetPosition(c.x, c.y, false);
        EXPECT_EQ(cursor.GetPosition().x, c.ex) << c.x;
        EXPECT_EQ(cursor.GetPosition().y, c.ey) << c.y;
        EXPECT_EQ(cursor.m_farX, c.ex + 32);
        cursor.m_image = nullptr;
    }
    // Static, so the lambda can write it without a capture and still convert to a plain function
    // pointer.
    static int seenX = 0;
    geCursor cursor(true);
    cursor.m_image = &image;
    cursor.SetClipRect(&clip);
    cursor.SetCallback([](int x, int) { seenX = x; });
    cursor.SetPosition(100, 100, true);
    EXPECT_EQ(seenX, 100);
    cursor.Move(5, 0);  // moves without notifying
    EXPECT_EQ(cursor.GetPosition().x, 105);
    EXPECT_EQ(seenX, 100);
    cursor.m_image = nullptr;
}

