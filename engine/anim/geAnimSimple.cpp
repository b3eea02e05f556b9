/*
 * Computes the distance covered in each update from the current speed and acceleration, and
 * offsets the mesh transform by it.
 */
#include "engine/anim/geAnimSimple.h"

#include "engine/mesh/geMesh.h"

geAnimSimple::geAnimSimple(geMesh* target, const Vector3& velocity, float acceleration)
    : geAnim(target), m_direction(velocity), m_acceleration(acceleration)
{
    m_speed = m_direction.Normalize();
}

void geAnimSimple::Update(float milliseconds, int part)
{
    const float t = milliseconds / 1000;
    // At speed 2 and acceleration 4, 500 ms gives 0.5 * (4 * 0.5 / 2 + 2) = 1.5.
    const float d = t * (m_acceleration * t / 2 + m_speed);
    if (m_target) {
        geMatrix43 m = m_target->m_transform;
        m.m[3][0] += d * m_direction.x;
        m.m[3][1] += d * m_direction.y;
        m.m[3][2] += d * m_direction.z;
        m_target->SetSubmeshMatrix(m, part);
    }
    // Raised last, because the distance above needs the speed at the start of the step.
    m_speed += t * m_acceleration;
}
