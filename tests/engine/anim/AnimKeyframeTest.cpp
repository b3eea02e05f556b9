#include <gtest/gtest.h>

#include "engine/anim/geAnimKeyframe.h"
#include "engine/anim/geAnimSimple.h"
#include "engine/mesh/geMesh.h"

namespace {

geAnimTrack Track(std::vector<geAnimPositionKey> keys)
{
    geAnimTrack t;
    t.positionKeys = std::move(keys);
    return t;
}

void ExpectPos(const Vector3& p, float x, float y, float z)
{
    EXPECT_NEAR(p.x, x, 1e-4f);
    EXPECT_NEAR(p.y, y, 1e-4f);
    EXPECT_NEAR(p.z, z, 1e-4f);
}

class AnimKeyframeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_mesh.AddSubmesh("body");
        m_mesh.AddSubmesh("lid");
    }
    const geMatrix43& Matrix(int part) { return m_mesh.Submesh(part).matrix; }
    geMesh m_mesh;
};

TEST_F(AnimKeyframeTest, InterpolatesBetweenKeysAndLoops)
{
    geAnimSet set;
    set.tracks.push_back(Track({{0, 0, 0, 100}, {10, 20, 30, 100}}));
    set.tracks[0].rotationKeys = {{{1, 0, 0, 0}, 40}, {{0, 1, 0, 0}, 60}};
    geAnimKeyframe anim(&m_mesh, std::move(set));
    EXPECT_EQ(anim.GetTrack(), 0);
    EXPECT_EQ(anim.GetPositionDuration(), 200);
    EXPECT_EQ(anim.GetRotationDuration(), 100);
    EXPECT_FALSE(anim.IsOnce());
    EXPECT_TRUE(anim.IsKeep());

    anim.Update(250, 1);  // 250 less the total 200: halfway into the first key
    EXPECT_EQ(anim.GetKeyIndex(), 0);
    EXPECT_FLOAT_EQ(anim.GetKeyTime(), 50);
    ExpectPos(anim.GetPosition(), 5, 10, 15);
    // The part's matrix: the rotation the rewind left (identity), the position as translation.
    const geMatrix43& m = Matrix(1);
    EXPECT_FLOAT_EQ(m.m[0][0], 1);
    EXPECT_FLOAT_EQ(m.m[1][1], 1);
    EXPECT_FLOAT_EQ(m.m[2][2], 1);
    EXPECT_FLOAT_EQ(m.m[0][1], 0);
    EXPECT_FLOAT_EQ(m.m[3][0], 5);
    EXPECT_FLOAT_EQ(m.m[3][1], 10);
    EXPECT_FLOAT_EQ(m.m[3][2], 15);
    EXPECT_FLOAT_EQ(Matrix(0).m[3][0], 0);  // other parts untouched

    anim.Update(75, 1);  // into the second key, which leads back to the first
    EXPECT_EQ(anim.GetKeyIndex(), 1);
    EXPECT_FLOAT_EQ(anim.GetKeyTime(), 25);
    ExpectPos(anim.GetPosition(), 7.5f, 15, 22.5f);
    anim.Update(100, 1);  // wraps from the last key to the first
    EXPECT_EQ(anim.GetKeyIndex(), 0);
    ExpectPos(anim.GetPosition(), 2.5f, 5, 7.5f);
    anim.Update(400, 1);  // whole loops bring it back to the same place
    ExpectPos(anim.GetPosition(), 2.5f, 5, 7.5f);
    EXPECT_EQ(anim.GetRotation(), (QuatF{1, 0, 0, 0}));

    anim.Rewind();
    EXPECT_EQ(anim.GetKeyIndex(), 0);
    EXPECT_EQ(anim.GetKeyTime(), 0);
    ExpectPos(anim.GetPosition(), 0, 0, 0);
}

TEST_F(AnimKeyframeTest, DegenerateTracks)
{
    geAnimSet set;
    set.tracks.push_back(Track({{1, 1, 1, 0}, {2, 2, 2, 100}, {3, 3, 3, 0}, {4, 4, 4, 100}}));
    set.tracks.push_back(Track({{7, 8, 9, 0}, {1, 1, 1, 0}}));
    set.tracks.push_back(Track({}));
    set.tracks.push_back(Track({{0, 0, 0, -50}, {10, 0, 0, 100}}));
    geAnimKeyframe anim(&m_mesh, std::move(set));

    // Keys of duration 0 are passed over.
    anim.Update(150, 0);
    EXPECT_EQ(anim.GetKeyIndex(), 3);
    ExpectPos(anim.GetPosition(), 4 - 3 * 0.5f, 4 - 3 * 0.5f, 4 - 3 * 0.5f);
    anim.Update(50, 0);
    EXPECT_EQ(anim.GetKeyIndex(), 3);
    ExpectPos(anim.GetPosition(), 1, 1, 1);

    anim.Play(1);  // no time at all: stays at the first key
    anim.Update(30, 0);
    ExpectPos(anim.GetPosition(), 7, 8, 9);
    EXPECT_FLOAT_EQ(Matrix(0).m[3][2], 9);

    anim.Play(2);  // no keys: nothing moves
    anim.Update(30, 0);
    ExpectPos(anim.GetPosition(), 0, 0, 0);

    anim.Play(3);  // a negative duration counts as none
    EXPECT_EQ(anim.GetPositionDuration(), 100);
    anim.Update(50, 0);
    ExpectPos(anim.GetPosition(), 5, 0, 0);

    anim.PlayOnce(0, false);
    EXPECT_TRUE(anim.IsOnce());
    EXPECT_FALSE(anim.IsKeep());
    EXPECT_EQ(anim.GetTrack(), 0);
    anim.Play(0);
    EXPECT_FALSE(anim.IsOnce());

    // Dropping the track (or asking for one that does not exist) stops all updates.
    for (int track : {-1, 9}) {
        anim.Play(track);
        EXPECT_EQ(anim.GetTrack(), -1);
        m_mesh.Submesh(0).matrix.m[3][0] = 42;
        anim.Update(10, 0);
        EXPECT_FLOAT_EQ(Matrix(0).m[3][0], 42);
    }
    // Nor does an animation without tracks move anything.
    geAnimKeyframe empty(&m_mesh, geAnimSet{});
    EXPECT_EQ(empty.GetTrack(), -1);
    empty.Update(10, 0);
    EXPECT_FLOAT_EQ(Matrix(0).m[3][0], 42);
}

TEST_F(AnimKeyframeTest, SimpleAnimationMovesWithConstantAcceleration)
{
    geMatrix43 t = geMatrix43::Identity();
    t.m[3][0] = 1;
    t.m[3][1] = 1;
    t.m[3][2] = 1;
    m_mesh.SetTransform(t);
    geAnimSimple anim(&m_mesh, {3, 0, 4}, 2);
    ExpectPos(anim.GetDirection(), 0.6f, 0, 0.8f);
    EXPECT_FLOAT_EQ(anim.GetSpeed(), 5);

    anim.Update(500, 1);  // d = 0.5 (2 * 0.5 / 2 + 5) = 2.75 from the mesh transform
    EXPECT_FLOAT_EQ(Matrix(1).m[3][0], 1 + 2.75f * 0.6f);
    EXPECT_FLOAT_EQ(Matrix(1).m[3][1], 1);
    EXPECT_FLOAT_EQ(Matrix(1).m[3][2], 1 + 2.75f * 0.8f);
    EXPECT_FLOAT_EQ(Matrix(1).m[0][0], 1);
    EXPECT_FLOAT_EQ(anim.GetSpeed(), 6);
    anim.Update(500, 1);  // d = 0.5 (0.5 + 6) = 3.25
    EXPECT_FLOAT_EQ(Matrix(1).m[3][2], 1 + 3.25f * 0.8f);

    geAnimSimple still(&m_mesh, {0, 0, 0}, 0);
    EXPECT_EQ(still.GetSpeed(), 0);
    still.Update(100, 0);
    EXPECT_FLOAT_EQ(Matrix(0).m[3][0], 1);
}

}  // namespace
