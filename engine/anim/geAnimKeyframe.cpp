/*
 * Turns the position keys of the current track into one interpolated position and hands it to the
 * target mesh as a matrix. Play selects the track, and Rewind restarts the clock and sums the
 * durations. StepPosition relies on those sums and on a valid track index, so Update checks the
 * track first. Between updates, progress is held as the current key plus the time spent in it.
 */
#include "engine/anim/geAnimKeyframe.h"

#include <cmath>

#include "engine/log/geMessageLogger.h"
#include "engine/math/QuatCurveHelpers.h"
#include "engine/mesh/geMesh.h"

namespace {

// Durations come from data: a negative one counts as 0.
int64_t Duration(int32_t d) { return d > 0 ? d : 0; }

}  // namespace

geAnimKeyframe::geAnimKeyframe(geMesh* target, geAnimSet set) : geAnim(target), m_set(std::move(set))
{
    m_track = m_set.tracks.empty() ? -1 : 0;
    Rewind();
}

void geAnimKeyframe::Rewind()
{
    m_keyTime = 0;
    m_key = 0;
    m_positionDuration = 0;
    m_rotationDuration = 0;
    if (m_track >= 0) {
        const geAnimTrack& t = m_set.tracks[static_cast<size_t>(m_track)];
        // The sums are 64-bit, so many long 32-bit durations can be added without overflow.
        for (const geAnimPositionKey& k : t.positionKeys) m_positionDuration += Duration(k.duration);
        for (const geAnimRotationKey& k : t.rotationKeys) m_rotationDuration += Duration(k.duration);
    }
    m_position = {0, 0, 0};
    m_rotation = {1, 0, 0, 0};
}

void geAnimKeyframe::Play(int track)
{
    if (track == -1) {
        // Dropping the track skips Rewind, so position, key, time and flags stay as they were.
        m_track = -1;
        return;
    }
    if (track < 0 || track >= static_cast<int>(m_set.tracks.size())) {
        geLogPrintf(g_MessageLogger, 0, 0, "geAnimKeyframe::Play - ERROR - no track %d of %d", track,
                    static_cast<int>(m_set.tracks.size()));
        m_track = -1;
        return;
    }
    m_track = track;
    m_once = false;
    Rewind();
}

void geAnimKeyframe::PlayOnce(int track, bool keep)
{
    // Play must come first because it clears the once flag. Both flags are set even if Play
    // refused the index.
    Play(track);
    m_once = true;
    m_keep = keep;
}

void geAnimKeyframe::StepPosition(float milliseconds)
{
    const std::vector<geAnimPositionKey>& keys = m_set.tracks[static_cast<size_t>(m_track)].positionKeys;
    if (keys.empty()) return;
    // Without a positive duration the loop below would find no key to stop on.
    if (m_positionDuration == 0) {
        m_position = {keys[0].x, keys[0].y, keys[0].z};
        return;
    }
    // A NaN, infinite or negative step counts as no time passing.
    if (!std::isfinite(milliseconds) || milliseconds < 0) milliseconds = 0;
    const float total = static_cast<float>(m_positionDuration);
    // Cutting off whole loops bounds the key walk to come: with a total of 1000, a step of 2500
    // becomes 500.
    if (milliseconds > total) {
        milliseconds = std::fmod(milliseconds, total);
        if (milliseconds == 0) milliseconds = total;  // a whole number of loops ends where it began
    }
    m_keyTime += milliseconds;

    const int n = static_cast<int>(keys.size());
    if (m_key >= n) m_key = 0;
    // Passes keys that are over, wrapping; keys of duration 0 are passed over.
    while (Duration(keys[static_cast<size_t>(m_key)].duration) < m_keyTime ||
           Duration(keys[static_cast<size_t>(m_key)].duration) == 0) {
        m_keyTime -= static_cast<float>(Duration(keys[static_cast<size_t>(m_key)].duration));
        m_key = (m_key + 1) % n;
    }
    const geAnimPositionKey& a = keys[static_cast<size_t>(m_key)];
    const geAnimPositionKey& b = keys[static_cast<size_t>((m_key + 1) % n)];
    // The divisor is positive because keys of duration 0 were passed over. With two keys of 100
    // and 200 ms, a step of 150 from the start leaves 50 ms in key 1, so f is 0.25 on the way back
    // to key 0. A time equal to the duration stays on its key with f = 1.
    const float f = m_keyTime / static_cast<float>(Duration(a.duration));
    m_position = {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
}

void geAnimKeyframe::Update(float milliseconds, int part)
{
    if (m_track < 0) return;
    StepPosition(milliseconds);
    // Without a target the position has still advanced.
    if (!m_target) return;
    float r[3][3];
    QuatToMatrix3F(r, m_rotation);
    geMatrix43 m;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) m.m[i][j] = r[i][j];
    }
    m.m[3][0] = m_position.x;
    m.m[3][1] = m_position.y;
    m.m[3][2] = m_position.z;
    m_target->SetSubmeshMatrix(m, part);
}
