#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/math/geRandom.h"

namespace {

// Expected outputs (times 32768) worked out by hand from the generator:
// draws 1-97 discarded, 98-194 fill the table, 195 is the first index source.
struct SeedCase {
    int seed;
    float seedReturn;  // draw 195
    std::vector<int> outputs;
};

const SeedCase kSeedCases[] = {
    {1, 17807, {18588, 27506, 19668, 29168, 1999, 4639, 5021, 28745}},
    {12345, 15822, {21143, 30284, 268, 530, 20864, 7387, 4308, 13328}},
    // The sixth output (17983) is draw 196, put into slot 90 by the first call
    // and picked again by the sixth.
    {-7, 30444, {22092, 32662, 20848, 25862, 30664, 17983, 8254, 1128}},
};

std::vector<int> Draw(int n)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(static_cast<int>(RandomFloat() * 32768.0f));
    return v;
}

} // namespace

TEST(Random, SeededSequencesMatchTheShuffle)
{
    for (const SeedCase& c : kSeedCases) {
        EXPECT_EQ(RandomSeed(c.seed), c.seedReturn) << c.seed;
        EXPECT_EQ(g_RandomSeed, c.seed);
        EXPECT_EQ(RandomDrawCount(), 0u);
        EXPECT_EQ(Draw(8), c.outputs) << c.seed;
        EXPECT_EQ(RandomDrawCount(), 8u);
        // Same seed, same sequence.
        RandomSeed(c.seed);
        EXPECT_EQ(Draw(8), c.outputs) << c.seed;
    }
}

TEST(Random, ValuesAreSteppedAndBelowOne)
{
    RandomSeed(2024);
    float highest = 0.0f;
    for (int i = 0; i < 200000; ++i) {
        const float r = (i % 2) ? RandomFloat() : RandomFloatBelowOne();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        const float scaled = r * 32768.0f;
        ASSERT_EQ(scaled, std::floor(scaled));
        highest = std::max(highest, r);
    }
    EXPECT_EQ(highest, 32767.0f / 32768.0f);
}

TEST(Random, WorkerThreadsHaveTheirOwnGeneratorAndLeaveTheMainSequenceAlone)
{
    const SeedCase& main = kSeedCases[1];
    RandomSeed(main.seed);
    std::vector<int> mainOut = Draw(3);

    std::vector<int> workerFirst;
    std::vector<int> workerReseeded;
    std::thread worker([&] {
        // A new thread starts as if seeded with 1, whatever the main thread did.
        workerFirst = Draw(8);
        for (int i = 0; i < 5000; ++i)
            RandomFloat();
        RandomSeed(-7);
        workerReseeded = Draw(8);
    });
    worker.join();

    EXPECT_EQ(workerFirst, kSeedCases[0].outputs);
    EXPECT_EQ(workerReseeded, kSeedCases[2].outputs);
    // The worker's seeding does not touch the main thread's recorded seed.
    EXPECT_EQ(g_RandomSeed, main.seed);

    std::vector<int> rest = Draw(5);
    mainOut.insert(mainOut.end(), rest.begin(), rest.end());
    EXPECT_EQ(mainOut, main.outputs);
}

TEST(Random, ConcurrentWorkersGetIdenticalIndependentSequences)
{
    std::vector<std::vector<int>> results(4);
    std::vector<std::thread> threads;
    for (auto& r : results)
        threads.emplace_back([&r] {
            RandomSeed(12345);
            r = Draw(8);
            for (int i = 0; i < 20000; ++i)
                RandomFloat();
        });
    for (auto& t : threads)
        t.join();
    for (const auto& r : results)
        EXPECT_EQ(r, kSeedCases[1].outputs);
}
