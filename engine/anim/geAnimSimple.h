#pragma once
// Moves a mesh part along a straight line from the mesh transform, with a
// constant acceleration along the direction of travel.
#include "engine/math/Vector3.h"
#include "engine/anim/geAnim.h"

class geAnimSimple : public geAnim {
public:
    // velocity: direction and speed (units per second); acceleration in
    // units per second squared.
    geAnimSimple(geMesh* target, const Vector3& velocity, float acceleration);

    // t = milliseconds / 1000; the part is set to the mesh transform moved by
    // t (acceleration t / 2 + speed) along the direction; then the speed grows
    // by t times the acceleration.
    void Update(float milliseconds, int part) override;
    void Rewind() override {}

    const Vector3& GetDirection() const { return m_direction; }
    float GetSpeed() const { return m_speed; }

private:
    Vector3 m_direction;
    float m_speed;
    float m_acceleration;
};
