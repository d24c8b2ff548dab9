#pragma once

#include <array>
#include <cmath>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;

  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;

  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(Vec3 a, Vec3 b) = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  Vec2 xy() const { return {x, y}; }
  static Vec3 one() { return {1, 1, 1}; }
};

inline float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
// The z of the 3D cross product: positive when B turns left of A.
inline float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float distanceToSegment(Vec2 p, Vec2 a, Vec2 b);
// Whether POINT lies inside the quad whose corners go round it in order, either
// way round; an edge-on quad contains nothing. The one hit test of the UI.
bool quadContains(const std::array<Vec2, 4>& quad, Vec2 point);

inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 lerp(Vec2 a, Vec2 b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
  return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t)};
}

// Four floats in 0..1; opaque white is the default.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  friend bool operator==(const Color&, const Color&) = default;
  friend Color operator*(Color c, Color d) { return {c.r * d.r, c.g * d.g, c.b * d.b, c.a * d.a}; }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  // From 0xRRGGBB, opaque.
  static constexpr Color hex(unsigned rgb, float alpha = 1) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f,
            alpha};
  }
};

// Column-vector 4x4 matrix, m[row][col]. Affine transforms only.
struct Mat4 {
  std::array<std::array<float, 4>, 4> m{};

  static Mat4 identity();
  static Mat4 translation(Vec3 t);
  static Mat4 scale(Vec3 s);
  // Euler angles in degrees, applied Z first, then X, then Y (R = Ry * Rx * Rz):
  // the one order used for every rotation in the engine.
  static Mat4 rotationEuler(Vec3 degrees);
  // translation(t) * rotationEuler(degrees) * scale(s), built directly.
  static Mat4 trs(Vec3 t, Vec3 degrees, Vec3 s);

  friend Mat4 operator*(const Mat4& a, const Mat4& b);
  Vec3 transformPoint(Vec3 p) const;
  Vec3 translationPart() const { return {m[0][3], m[1][3], m[2][3]}; }
  // Inverse of an affine matrix (upper 3x3 invertible).
  Mat4 inverseAffine() const;
  // Column lengths of the upper 3x3: the scale of a rotation-times-scale matrix.
  Vec3 scalePart() const;
  // Euler angles (degrees, 0..360) of the rotation in the upper 3x3 after removing scale.
  Vec3 eulerDegrees() const;
};

// Wraps an angle into [0, 360).
float wrapDegrees(float degrees);

}  // namespace engine
