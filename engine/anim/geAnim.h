#pragma once
// Animations that move one part (submesh) of a mesh by setting its matrix.
class geMesh;

class geAnim {
public:
    explicit geAnim(geMesh* target) : m_target(target) {}
    virtual ~geAnim();
    geAnim(const geAnim&) = delete;
    geAnim& operator=(const geAnim&) = delete;

    // Advances by milliseconds and sets the matrix of the given part.
    virtual void Update(float milliseconds, int part);
    virtual void Rewind() = 0;

    geMesh* GetTarget() const { return m_target; }

protected:
    geMesh* m_target;
};
