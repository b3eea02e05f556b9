#pragma once
// Plays key tracks on a mesh part: positions interpolated linearly from key
// to key, looping over the track. Rotation keys are kept and timed, but the
// part turns only by the rotation the rewind leaves (the identity).
#include <cstdint>
#include <vector>

#include "engine/math/QuatF.h"
#include "engine/math/Vector3.h"
#include "engine/anim/geAnim.h"

struct geAnimPositionKey {
    float x, y, z;
    int32_t duration;  // milliseconds
};

struct geAnimRotationKey {
    QuatF rotation;
    int32_t duration;  // milliseconds
};

struct geAnimTrack {
    std::vector<geAnimPositionKey> positionKeys;
    std::vector<geAnimRotationKey> rotationKeys;
};

// The tracks of one animation, owned by the geAnimKeyframe playing them.
struct geAnimSet {
    std::vector<geAnimTrack> tracks;
};

class geAnimKeyframe : public geAnim {
public:
    // The first track becomes current and loops.
    geAnimKeyframe(geMesh* target, geAnimSet set);

    // Nothing without a current track; otherwise advances the position and
    // sets the part's matrix: the rotation, with the position as translation.
    void Update(float milliseconds, int part) override;
    // Time 0, key 0, totals summed again, position (0, 0, 0), rotation identity.
    void Rewind() override;
    // -1 drops the current track; another index plays that track, looping.
    virtual void Play(int track);
    // As Play, with the once flag set and the keep flag given.
    virtual void PlayOnce(int track, bool keep);

    int GetTrack() const { return m_track; }
    int GetKeyIndex() const { return m_key; }
    float GetKeyTime() const { return m_keyTime; }
    const Vector3& GetPosition() const { return m_position; }
    const QuatF& GetRotation() const { return m_rotation; }
    int64_t GetPositionDuration() const { return m_positionDuration; }
    int64_t GetRotationDuration() const { return m_rotationDuration; }
    bool IsOnce() const { return m_once; }
    bool IsKeep() const { return m_keep; }
    const geAnimSet& GetSet() const { return m_set; }

private:
    void StepPosition(float milliseconds);

    geAnimSet m_set;
    int m_track = -1;  // current track, -1 for none
    float m_keyTime = 0;
    int m_key = 0;
    bool m_once = false;
    bool m_keep = true;
    QuatF m_rotation{1, 0, 0, 0};
    Vector3 m_position{0, 0, 0};
    int64_t m_positionDuration = 0;
    int64_t m_rotationDuration = 0;
};
