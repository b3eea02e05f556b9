#pragma once

// Single-precision 3-vector: mesh vertices and animation paths.
struct Vector3 {
  float x;
  float y;
  float z;

  float Length() const;
  // Normalises in place and returns the former length; a zero vector
  // becomes exactly (0, 0, 0) and 0 is returned.
  float Normalize();
};

inline Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 operator*(const Vector3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vector3 operator*(float s, const Vector3& a) { return {a.x * s, a.y * s, a.z * s}; }
inline bool operator==(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// a.x b.x + a.y b.y + a.z b.z in single precision.
float Vec3fDot(const Vector3& a, const Vector3& b);
