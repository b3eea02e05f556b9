/*
 * Draws shuffled random numbers: the last output picks a table slot, whose value becomes the next
 * output and is replaced by a fresh NextDraw. The public functions reach their state through
 * CurrentState. Output depends on the table, the last value and the integer state together, so one
 * extra draw shifts the rest of the sequence.
 */
#include "engine/math/geRandom.h"

#include <ctime>

#include "platform/thread/PlatformThreadId.h"

int g_RandomSeed = 0;

namespace {

constexpr int kTableSize = 97;
constexpr float kScale = 32768.0f;

struct RandomState {
    float table[kTableSize] = {};
    float last = 0.0f;          // the last output y, 0 to 32767
    uint32_t count = 0;         // draws since seeding
    int seed = 0;
    uint32_t intState = 1;      // the integer generator, unseeded state 1
    bool seeded = false;
};

int NextDraw(RandomState& s)
{
    // Unsigned arithmetic wraps modulo 2^32, as the generator needs. State 1 becomes 2745024,
    // which draws 41.
    s.intState = s.intState * 214013u + 2531011u;
    return static_cast<int>((s.intState >> 16) & 0x7FFF);
}

float Seed(RandomState& s, int seed)
{
    s.seed = seed;
    s.count = 0;
    s.intState = static_cast<uint32_t>(seed);
    for (int i = 0; i < kTableSize; ++i)
        NextDraw(s);
    for (int i = 0; i < kTableSize; ++i)
        s.table[i] = static_cast<float>(NextDraw(s));
    s.last = static_cast<float>(NextDraw(s));
    s.seeded = true;
    return s.last;
}

RandomState g_mainState;

RandomState& CurrentState()
{
    // The main state is handed out without seeding on first use; RandomSeed has to fill its table.
    if (platform::IsMainThread())
        return g_mainState;
    thread_local RandomState workerState;
    if (!workerState.seeded)
        Seed(workerState, 1);
    return workerState;
}

} // namespace

float RandomSeed(int seed)
{
    const bool main = platform::IsMainThread();
    if (main)
        g_RandomSeed = seed;
    return Seed(CurrentState(), seed);
}

float RandomSeedFromClock()
{
    return RandomSeed(static_cast<int>(std::time(nullptr)));
}

float RandomFloat()
{
    RandomState& s = CurrentState();
    // Scales 0..32767 to a slot 0..96: last = 16384 gives 48.5, so slot 48.
    int j = static_cast<int>(static_cast<float>(kTableSize) * s.last / kScale);
    if (j < 0 || j >= kTableSize)
        j = 0;  // unreachable for outputs 0..32767; keeps the index in the table
    s.last = s.table[j];
    s.table[j] = static_cast<float>(NextDraw(s));
    ++s.count;
    return s.last / kScale;
}

float RandomFloatBelowOne()
{
    float r = RandomFloat();
    while (r >= 1.0f)
        r = RandomFloat();
    return r;
}

uint32_t RandomDrawCount()
{
    return CurrentState().count;
}
