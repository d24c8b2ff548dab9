/*
 * Measures and hit-tests 2D shapes, and builds, multiplies, inverts and takes apart affine
 * matrices. trs composes a matrix from a translation, Euler angles and a scale, while eulerDegrees
 * and scalePart recover the last two from its upper 3x3. Both directions rely on the same rotation
 * order, so changing a product in trs means changing the matching formula in eulerDegrees. Angles
 * are degrees at the interface and radians inside.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <numbers>

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
}  // namespace

// Projects P onto the line through A and B, then clamps to the ends. For p (5,3), a (0,0), b
// (4,0), t is 20/16 = 1.25, cut to 1, so the distance is measured to b. A segment of zero length
// takes t = 0 and avoids the division.
float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float span = dot(ab, ab);
  const float t = span > 0 ? std::clamp(dot(p - a, ab) / span, 0.0f, 1.0f) : 0;
  return (p - (a + ab * t)).length();
}

bool quadContains(const std::array<Vec2, 4>& quad, Vec2 point) {
  // The cross product of the diagonals is twice the signed area, so its sign tells which way round
  // the corners go.
  const float area = cross(quad[2] - quad[0], quad[3] - quad[1]);
  if (std::fabs(area) < 1e-3f) return false;
  const float orientation = area > 0 ? 1.0f : -1.0f;
  for (int i = 0; i < 4; ++i) {
    const Vec2 edge = quad[(i + 1) % 4] - quad[i];
    // An inside point is on the same side of each edge. Zero passes, so a point exactly on an edge
    // counts as inside.
    if (cross(edge, point - quad[i]) * orientation < 0) return false;
  }
  return true;
}

float wrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  // fmod keeps the sign of its input: -90 stays -90 and becomes 270 here.
  if (wrapped < 0) wrapped += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which the half-open range excludes.
  if (wrapped >= 360.0f) wrapped -= 360.0f;
  return wrapped;
}

Mat4 Mat4::identity() {
  Mat4 r;
  for (int i = 0; i < 4; ++i) r.m[i][i] = 1;
  return r;
}

Mat4 Mat4::translation(Vec3 t) {
  Mat4 r = identity();
  r.m[0][3] = t.x;
  r.m[1][3] = t.y;
  r.m[2][3] = t.z;
  return r;
}

Mat4 Mat4::scale(Vec3 s) {
  Mat4 r = identity();
  r.m[0][0] = s.x;
  r.m[1][1] = s.y;
  r.m[2][2] = s.z;
  return r;
}

Mat4 Mat4::rotationEuler(Vec3 degrees) { return trs({}, degrees, {1, 1, 1}); }

Mat4 Mat4::trs(Vec3 t, Vec3 degrees, Vec3 s) {
  Mat4 r = identity();
  // Without rotation the matrix is diagonal, so the trigonometry is skipped and the scale is
  // stored exactly.
  if (degrees.x == 0 && degrees.y == 0 && degrees.z == 0) {
    r.m[0][0] = s.x, r.m[1][1] = s.y, r.m[2][2] = s.z;
  } else {
    const float x = degrees.x * kDegToRad, y = degrees.y * kDegToRad, z = degrees.z * kDegToRad;
    const float cx = std::cos(x), sx = std::sin(x);
    const float cy = std::cos(y), sy = std::sin(y);
    const float cz = std::cos(z), sz = std::sin(z);
    // Ry * Rx * Rz, each column scaled.
    r.m[0][0] = (cy * cz + sy * sx * sz) * s.x;
    r.m[0][1] = (-cy * sz + sy * sx * cz) * s.y;
    r.m[0][2] = sy * cx * s.z;
    r.m[1][0] = cx * sz * s.x;
    r.m[1][1] = cx * cz * s.y;
    r.m[1][2] = -sx * s.z;
    r.m[2][0] = (-sy * cz + cy * sx * sz) * s.x;
    r.m[2][1] = (sy * sz + cy * sx * cz) * s.y;
    r.m[2][2] = cy * cx * s.z;
  }
  r.m[0][3] = t.x, r.m[1][3] = t.y, r.m[2][3] = t.z;
  return r;
}

// With column vectors, a * b applies b first, then a.
Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
      r.m[i][j] = sum;
    }
  return r;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
  return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
          m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
          m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Mat4 Mat4::inverseAffine() const {
  // Invert the 3x3 part by cofactors, then the translation.
  const auto& a = m;
  const float det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                    a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                    a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  Mat4 r = identity();
  // A flattened matrix, such as one with a zero scale, has no inverse; the caller gets the
  // identity, without the translation.
  if (std::fabs(det) < 1e-20f) return r;
  const float inv = 1.0f / det;
  r.m[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) * inv;
  r.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * inv;
  r.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * inv;
  r.m[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) * inv;
  r.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * inv;
  r.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * inv;
  r.m[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) * inv;
  r.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * inv;
  r.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * inv;
  const Vec3 t = translationPart();
  // From q = Rp + t follows p = R'q - R't, where R' is the inverse just stored in r, so the 3x3
  // part must be filled in first.
  for (int i = 0; i < 3; ++i) r.m[i][3] = -(r.m[i][0] * t.x + r.m[i][1] * t.y + r.m[i][2] * t.z);
  return r;
}

Vec3 Mat4::scalePart() const {
  auto column = [this](int j) {
    return std::sqrt(m[0][j] * m[0][j] + m[1][j] * m[1][j] + m[2][j] * m[2][j]);
  };
  return {column(0), column(1), column(2)};
}

Vec3 Mat4::eulerDegrees() const {
  const Vec3 s = scalePart();
  auto r = [&](int i, int j) {
    const float sj = j == 0 ? s.x : j == 1 ? s.y : s.z;
    // A column of zero length holds no direction; zeros here avoid dividing by it.
    return sj > 1e-12f ? m[i][j] / sj : 0.0f;
  };
  // R = Ry * Rx * Rz: r12 = -sin(x), r02 = cos(x) sin(y), r22 = cos(x) cos(y),
  // r10 = cos(x) sin(z), r11 = cos(x) cos(z).
  const float sinX = std::fmax(-1.0f, std::fmin(1.0f, -r(1, 2)));
  // Rounding can push the sine just past 1, where asin gives NaN, hence the clamp. asin covers
  // only -90 to 90, so other angles return as an equal rotation: (120, 0, 0) becomes (60, 180,
  // 180).
  const float x = std::asin(sinX);
  float y, z;
  if (std::fabs(sinX) < 0.99999f) {
    y = std::atan2(r(0, 2), r(2, 2));
    z = std::atan2(r(1, 0), r(1, 1));
  } else {
    // Gimbal lock: fold the whole turn about the vertical into y.
    y = std::atan2(-r(2, 0), r(0, 0));
    // Near x = 90 only y - z can be recovered, and near -90 only y + z: (90, 50, 20) comes back as
    // (90, 30, 0).
    z = 0;
  }
  return {wrapDegrees(x * kRadToDeg), wrapDegrees(y * kRadToDeg), wrapDegrees(z * kRadToDeg)};
}

}  // namespace engine
